/*
 * Turns a template's body lines into a dialog form, and writes a cycle back from the values typed
 * into that form. buildDialogForm walks the lines in order and appends every row through one
 * RowMaker, whose lastSlot and the shared extraRows counter carry positions across lines.
 * writeDialogCycle matches values to rows by index, groups them by each row's line, and rebuilds
 * each line from the prefix and keyword kept at build time. The values must therefore follow the
 * order of form.rows.
 */
#include "templates/logic/dialogform.h"

namespace velmora {

namespace {

// Only lengthens the string and never cuts it: "Q200=2" padded to 12 gains six blanks, while a
// longer head stays as it is.
QString padded(QString s, int width) {
    if (s.size() < width)
        s += QString(width - s.size(), QLatin1Char(' '));
    return s;
}

bool isSingleLetterKeyword(const QString &k) {
    // These are the exact keywords that the single-letter rules of parseCyclLine store, so rows
    // with such keywords are written without padding.
    static const QStringList letters = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                                        QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("F")};
    return letters.contains(k);
}

// Index of the n-th blank (1-based) of a line, -1 when it has fewer.
qsizetype nthBlank(const QString &s, int n) {
    // Starting at -1 makes the first search begin at index 0. For example, "CYCL DEF 1.3 PRISUV 5"
    // with n = 3 gives 12.
    qsizetype at = -1;
    for (int k = 0; k < n; ++k) {
        at = s.indexOf(QLatin1Char(' '), at + 1);
        if (at < 0)
            return -1;
    }
    return at;
}

// Holds lastSlot across every line of one form, so slots only ever increase.
struct RowMaker {
    DialogForm &form;
    int lastSlot = 0;
    void add(int line, FormField field, int slot, const QString &left, const QString &right) {
        FormRow r;
        r.line = line;
        r.field = field;
        // Rows of different lines may claim the same position (only the plunge
        // feed row moves the later ones down): such a row goes below the last one.
        r.slot = qMax(slot, lastSlot + 1);
        lastSlot = r.slot;
        r.left = left;
        r.right = right;
        form.rows << r;
    }
};

void parseQLine(FormLine &line, int i, RowMaker &rows) {
    const QString &t = line.text;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return; // "Q" without a value: not a parameter
    line.kind = FormLineKind::Q;
    // The prefix keeps the "=", so "Q200=2 ;BEZP. VZDALENOST ~" gives "Q200=". The keyword runs
    // from the ";" and, after the chop, keeps its trailing blank.
    line.prefix = t.left(eq + 1);
    line.continued = t.endsWith(QLatin1Char('~'));
    const qsizetype semi = t.indexOf(QLatin1Char(';'));
    if (semi >= 0) {
        line.keyword = t.mid(semi);
        if (line.continued)
            line.keyword.chop(1);
    }
    // Q rows ignore extraRows. A Q slot that is already taken is pushed down by RowMaker.
    rows.add(i, FormField::Main, i + 1, line.prefix, line.keyword);
}

// The keyword rules of a CYCL DEF block, tried in order on the rest R of the line.
void parseCyclLine(FormLine &line, int i, int &extraRows, RowMaker &rows) {
    const QString &t = line.text;
    const qsizetype third = nthBlank(t, 3);
    if (third < 0)
        return; // "CYCL CALL" and other short blocks carry no parameter
    const QString prefix = t.left(third);
    // The leading blank lets rest texts such as " X+0" reach the length limit of 4 used by the
    // single-letter rules.
    QString r = QLatin1Char(' ') + t.mid(third + 1);
    bool made = false;
    // A line has one main value: when a later rule names another keyword, the
    // row it made already takes that keyword instead of a second input.
    int mainRow = -1;
    auto row = [&](const QString &keyword) {
        line.keyword = keyword;
        made = true;
        // A later matching rule only relabels the row that already exists. It does not add a
        // second Main row.
        if (mainRow >= 0) {
            rows.form.rows[mainRow].right = keyword;
            return;
        }
        mainRow = int(rows.form.rows.size());
        rows.add(i, FormField::Main, i + 1 + extraRows, prefix, keyword);
    };
    auto has = [&r](const char *s) { return r.contains(QLatin1String(s)); };

    // Each word that matches replaces r with the word alone. The later rules then test only that
    // word, and its six characters fail every r.size() <= 4 check.
    for (const char *word : {"VZDAL.", "HLOUBK", "STOUPN", "PRODLV"}) {
        if (has(word)) {
            r = QLatin1String(word);
            row(r);
        }
    }
    if (has("PRISUV")) {
        row(QStringLiteral("PRISUV"));
        if (has("F")) {
            ++extraRows;
            line.extra = QStringLiteral("POSUV PRISUVU");
            rows.add(i, FormField::Feed, i + 1 + extraRows, QString(), line.extra);
        }
    }
    // For example, "CYCL DEF 7.1 X+0" gives r = " X+0" (size 4) and one X row. X wins over Y, and
    // Y wins over Z.
    if ((has("X") || has("Y") || has("Z")) && r.size() <= 4) {
        r = has("X") ? QStringLiteral("X") : has("Y") ? QStringLiteral("Y") : QStringLiteral("Z");
        row(r);
    }
    if ((has("A") || has("C")) && r.size() <= 4) {
        r = has("A") ? QStringLiteral("A") : QStringLiteral("C");
        row(r);
    }
    if (has("F") && r.size() <= 4) {
        r = QStringLiteral("F");
        row(r);
    }
    if (has("RADIUS") && !has("DR")) {
        r = QStringLiteral("RADIUS");
        row(r);
    }
    // Setting r to "RADIUS" at the end removes the "F" and "DR" texts. This stops the rule below
    // from adding a second direction row.
    if (has("RADIUS") && has("DR") && has("F")) {
        row(QStringLiteral("F"));
        line.extra = QStringLiteral("SMER");
        // The direction and radius slots do not raise extraRows, so the next line's main slot is
        // pushed below them by RowMaker.
        rows.add(i, FormField::Direction, i + 2 + extraRows, QString(), line.extra);
        line.radius = QStringLiteral("RADIUS");
        rows.add(i, FormField::Radius, i + 3 + extraRows, QString(), line.radius);
        r = QStringLiteral("RADIUS");
    }
    if (has("F") && has("DR")) {
        row(QStringLiteral("F"));
        line.extra = QStringLiteral("SMER");
        rows.add(i, FormField::Direction, i + 2 + extraRows, QString(), line.extra);
    }
    // A line that made no row stays Plain with an empty prefix, and it is written back verbatim.
    if (made) {
        line.kind = FormLineKind::Cycl;
        line.prefix = prefix;
    }
}

} // namespace

DialogForm buildDialogForm(const QStringList &body) {
    DialogForm form;
    RowMaker rows{form};
    int extraRows = 0;
    for (int i = 0; i < body.size(); ++i) {
        FormLine line;
        line.text = body[i];
        if (i == 0) {
            line.kind = FormLineKind::Title;
            form.title = line.text;
            form.style = FormStyle::None;
        } else if (line.text.startsWith(QLatin1Char('Q'))) {
            parseQLine(line, i, rows);
            // The style reflects only the last line, because each branch overwrites it.
            form.style = line.kind == FormLineKind::Q ? FormStyle::Q : FormStyle::None;
        } else if (line.text.startsWith(QLatin1Char('C'))) {
            parseCyclLine(line, i, extraRows, rows);
            // Cycl is set even when the block made no row.
            form.style = FormStyle::Cycl;
        } else {
            form.style = FormStyle::None;
        }
        form.lines << line;
    }
    return form;
}

QStringList directionItems() { return {QStringLiteral("DR+"), QStringLiteral("DR-")}; }

QStringList writeDialogCycle(const DialogForm &form, const QStringList &values) {
    QStringList out;
    if (form.lines.isEmpty())
        return out;
    // The values of each line by field.
    struct Values {
        QString main, feed, direction, radius;
        bool hasFeed = false, hasDirection = false, hasRadius = false;
    };
    // Every row's line was a valid index into form.lines when the form was built, so these lists
    // can be indexed by r.line.
    QList<Values> byLine(form.lines.size());
    QList<bool> hasRow(form.lines.size(), false);
    for (int k = 0; k < form.rows.size(); ++k) {
        const FormRow &r = form.rows[k];
        // A missing value becomes empty.
        const QString v = values.value(k);
        Values &lv = byLine[r.line];
        hasRow[r.line] = true;
        switch (r.field) {
        case FormField::Main: lv.main = v; break;
        case FormField::Feed: lv.feed = v; lv.hasFeed = true; break;
        case FormField::Direction:
            // An empty direction falls back to "DR+", the first item.
            lv.direction = v.isEmpty() ? directionItems().first() : v;
            lv.hasDirection = true;
            break;
        case FormField::Radius: lv.radius = v; lv.hasRadius = true; break;
        }
    }
    out << form.title;
    for (int i = 1; i < form.lines.size(); ++i) {
        const FormLine &l = form.lines[i];
        const Values &v = byLine[i];
        // This covers the Plain lines, the Q lines without "=", and the CYCL blocks that made no
        // row.
        if (!hasRow[i]) {
            out << l.text;
        } else if (l.kind == FormLineKind::Q) {
            const QString head = l.prefix + v.main;
            // A line with no comment and no "~" is written without padding.
            if (l.keyword.isEmpty() && !l.continued)
                out << head;
            else
                out << padded(head, 12) + l.keyword + (l.continued ? QStringLiteral("~") : QString());
        } else {
            QString s = l.prefix + QLatin1Char(' ') + l.keyword;
            // For example, "CYCL DEF 1.3 PRISUV" (19 characters) gains two blanks and then "5
            // F80", while "CYCL DEF 7.1 X" stays unpadded.
            if (!isSingleLetterKeyword(l.keyword))
                s = padded(s, 21);
            // Every input of the line is written, also when a later rule
            // changed the line's extra (a plunge feed and a direction together).
            s += v.main;
            if (v.hasFeed)
                s += QStringLiteral(" F") + v.feed;
            if (v.hasDirection)
                s += QLatin1Char(' ') + v.direction;
            if (v.hasRadius)
                s += QStringLiteral(" RADIUS ") + v.radius;
            out << s;
        }
    }
    return out;
}

// Leading blanks stay in the picture name: "  VRTANI" gives "image/  VRTANI.jpg".
QString cyclePictureFile(const QString &description) {
    return QStringLiteral("image/") + description + QStringLiteral(".jpg");
}

QString cycleHelpFile(const QString &description) {
    // Only the help name drops leading blanks: "  VRTANI" gives "image/VRTANI.txt".
    qsizetype lead = 0;
    while (lead < description.size() && description[lead] == u' ')
        ++lead;
    return QStringLiteral("image/") + description.mid(lead) + QStringLiteral(".txt");
}

} // namespace velmora
