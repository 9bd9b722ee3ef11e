/*
 * Edits Heidenhain fixed-width tool tables as lists of text lines. The free functions pick the
 * table kind from the file size, give each kind's column layout, read and write blank-padded
 * fields, parse a diameter out of a tool name and check that the column headings match the layout.
 * A file passes ToolTable::check (header and line count) and then columnMismatch, both run by
 * checkToolTableFile, before load keeps its lines. ToolTable looks its layout up from kind_ on
 * every call and changes only the name, radius, drill and tool-number fields through writeField,
 * so every other character of a line stays as read.
 */
#include "tooltables/logic/tooltable.h"

#include <cmath>

#include "common/numbers.h"

namespace velmora {

ToolTableKind toolTableKindForSize(qint64 size) {
    // Integer division groups sizes in blocks of 128: 21200 / 128 is 165 (the 0.625 is dropped),
    // so 21200 bytes gives Tnc407, while 21248 / 128 is 166 and gives Itnc530.
    return size / 128 == 165 ? ToolTableKind::Tnc407 : ToolTableKind::Itnc530;
}

const ToolTableLayout &toolTableLayout(ToolTableKind kind) {
    // In field order: nameStart, nameWidth, radiusStart, radiusWidth, tableNameWidth, drillStart,
    // drillWidth, extension. A drillStart of -1 makes isDrill, setDrill and columnMismatch skip
    // the drill column for 407/426 tables.
    static const ToolTableLayout tnc407{5, 17, 34, 12, 8, -1, 0, QStringLiteral(".tnc")};
    static const ToolTableLayout itnc530{8, 17, 37, 12, 7, 186, 12, QStringLiteral(".t")};
    return kind == ToolTableKind::Tnc407 ? tnc407 : itnc530;
}

bool writeField(QString &line, int start, int width, const QString &text) {
    if (line.size() < start + width)
        line = line.leftJustified(start + width, u' ');
    const bool cut = text.size() > width;
    // The replacement is always exactly `width` characters long, so a line that already reaches
    // the field keeps its length. For example, "VRTAK" in a 12-wide field becomes "VRTAK" followed
    // by seven blanks.
    line.replace(start, width, text.left(width).leftJustified(width, u' '));
    return cut;
}

QString readField(const QString &line, int start, int width) { return line.mid(start, width); }

// For example, "FREZA D20" skips to the "2" and reads "20", and "VRTAK 12,5" reads "12", the mark
// and "5", giving 12.5.
double DiameterFromName(const QString &name) {
    qsizetype i = 0;
    while (i < name.size() && !name[i].isDigit())
        ++i;
    if (i == name.size())
        return 0;
    // The number as typed, its decimal mark given as the user's one. A second
    // mark ends the number ("D6.5.1" is 6,5), so a stray dot never makes a
    // name unusable.
    QString number;
    bool mark = false;
    for (; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c >= u'0' && c <= u'9') {
            number += c;
        } else if ((c == u'.' || c == u',') && !mark && name[i - 1].isDigit()) {
            number += kDecimalMark;
            mark = true;
        } else {
            break;
        }
    }
    // A run of digits too long for a number names no diameter.
    double value = 0;
    if (!tryParseFloat(number, value, kDecimalMark) || !std::isfinite(value))
        return 0;
    return value;
}

// Only trailing blanks are dropped, so "  R5  " gives "  R5".
QString withoutTrailingBlanks(QString field) {
    qsizetype n = field.size();
    while (n > 0 && field[n - 1] == u' ')
        --n;
    field.truncate(n);
    return field;
}

QString radiusTextFromName(const QString &name, QChar decimalMark) {
    // No "-" is ever read into the diameter, so the value is never negative, and the fixed "+"
    // gives the radius its sign.
    return QStringLiteral("+") + formatGeneral(DiameterFromName(name) / 2, decimalMark);
}

// For example, "T12 VRTAK D10" gives "VRTAK D10" and a lone "T12" gives an empty text. A node that
// begins with any other character, such as "FREZA D8", is put in whole.
QString droppedToolText(const QString &nodeText) {
    if (!nodeText.startsWith(u'T') && !nodeText.startsWith(u';'))
        return nodeText;
    qsizetype i = nodeText.indexOf(u' ');
    if (i < 0)
        return QString();
    while (i < nodeText.size() && nodeText[i] == u' ')
        ++i;
    return nodeText.mid(i);
}

ToolTable::ToolTable(ToolTableKind kind) : kind_(kind) {}

ColumnMismatch columnMismatch(const QStringList &lines, ToolTableKind kind) {
    const QString heading = lines.value(1);
    const ToolTableLayout &l = toolTableLayout(kind);
    // A heading stands alone: blanks (or the line's ends) on both sides.
    const auto at = [&](const QString &word, int start) {
        // The size check comes before heading[start - 1] is indexed. The end of the line counts as
        // a blank after the word.
        const bool before = start == 0 || (start <= heading.size() && heading[start - 1] == u' ');
        const int end = start + int(word.size());
        const bool after = end >= heading.size() || heading[end] == u' ';
        return before && after && heading.mid(start, word.size()) == word;
    };
    struct Field {
        const char *heading;
        int start;
    };
    // The fields are tried in this order, so only the first one that is missing is reported. Its
    // column is start + 1, for example R at 34 on a 407/426 table gives column 35.
    const Field fields[] = {{"NAME", l.nameStart}, {"R", l.radiusStart}, {"TT:R-OFFS", l.drillStart}};
    for (const Field &f : fields) {
        if (f.start < 0)
            continue;
        const QString word = QString::fromLatin1(f.heading);
        if (!at(word, f.start))
            return ColumnMismatch{word, f.start + 1};
    }
    return ColumnMismatch{};
}

QString columnMismatchText(const ColumnMismatch &m) {
    return QStringLiteral("line 2: no column heading \"%1\" at column %2, where this table format has the field; "
                          "a table of another layout is not edited (nothing would land in the right columns)")
        .arg(m.heading)
        .arg(m.column);
}

TableProblem checkToolTableFile(const QStringList &lines, ToolTableKind kind) {
    const TableProblem p = ToolTable::check(lines);
    if (p != TableProblem::None)
        return p;
    return columnMismatch(lines, kind).column != 0 ? TableProblem::WrongColumns : TableProblem::None;
}

TableProblem ToolTable::check(const QStringList &lines) {
    const QString header = lines.value(0);
    // The size check guards header[1]. A header such as "BEGIN ..." passes on its "B" alone.
    const bool looksLikeTable = header.startsWith(u'B') || (header.size() > 1 && header[1] == u'E');
    if (!looksLikeTable)
        return TableProblem::NotTable;
    // A table cut short would lose its tool lines on saving.
    if (lines.size() < kToolTableLines)
        return TableProblem::TooShort;
    return TableProblem::None;
}

bool ToolTable::load(const QStringList &lines, TableProblem *problem) {
    const TableProblem p = check(lines);
    // On success, `problem` is set to None as well. On failure, lines_ keeps the table loaded
    // before.
    if (problem)
        *problem = p;
    if (p != TableProblem::None)
        return false;
    lines_ = lines;
    return true;
}

QString ToolTable::headerName() const {
    const QString header = lines_.value(0);
    // For example, a 407/426 header "BEGIN 0000" gives "0000" here and "0000.tnc" as the result.
    // An unloaded table gives the extension alone.
    QString name = kind_ == ToolTableKind::Tnc407 ? header.mid(6, 8) : header.mid(6);
    const qsizetype blank = name.indexOf(u' ');
    if (blank >= 0)
        name.truncate(blank);
    return name + layout().extension;
}

bool ToolTable::setHeaderName(const QString &baseName) {
    // The field width comes from the layout: 8 for 407/426 and 7 for iTNC 530. A longer base name
    // is cut to that width, and true is returned.
    return writeField(lines_[0], 6, layout().tableNameWidth, baseName);
}

QString ToolTable::number(int line) const { return readField(lines_.value(line), 0, 3); }

QString ToolTable::name(int line) const {
    return readField(lines_.value(line), layout().nameStart, layout().nameWidth);
}

QString ToolTable::radius(int line) const {
    return readField(lines_.value(line), layout().radiusStart, layout().radiusWidth);
}

bool ToolTable::isDrill(int line) const {
    if (layout().drillStart < 0)
        return false;
    const QString l = lines_.value(line);
    // On an iTNC 530 table, a line too short to reach position 187 counts as a drill, as does any
    // character other than "R" there.
    return l.size() <= layout().drillStart || l[layout().drillStart] != u'R';
}

bool ToolTable::setName(int line, const QString &text) {
    return writeField(lines_[line], layout().nameStart, layout().nameWidth, text);
}

bool ToolTable::setRadius(int line, const QString &text) {
    return writeField(lines_[line], layout().radiusStart, layout().radiusWidth, text);
}

void ToolTable::setDrill(int line, bool drill) {
    if (layout().drillStart < 0)
        return;
    // The drill is written as "+0" and a non-drill as "R". Only the first character is what
    // isDrill reads back.
    writeField(lines_[line], layout().drillStart, layout().drillWidth,
               drill ? QStringLiteral("+0") : QStringLiteral("R"));
}

void ToolTable::insertTool(int n) {
    // Tool n is on line n + 2. The new line is copied from tool n's line, so it keeps that tool's
    // number and every field other than the name and the radius.
    const int at = n + 2;
    QString blank = lines_[at];
    writeField(blank, layout().nameStart, layout().nameWidth, QString());
    writeField(blank, layout().radiusStart, layout().radiusWidth, QStringLiteral("+0"));
    // Lines move down from the end; tool 100 falls off the table.
    for (int i = kLastToolLine - 1; i >= at; --i) {
        lines_[i + 1] = lines_[i];
        writeField(lines_[i + 1], 0, 3, QString::number(i - 1));
    }
    lines_[at] = blank;
}

void ToolTable::deleteTool(int n) {
    const int at = n + 2;
    // The line that tool n leaves is reused, numbered "100", with its name cleared and a radius of
    // "+0", as the new last tool.
    QString blank = lines_[at];
    writeField(blank, 0, 3, QStringLiteral("100"));
    writeField(blank, layout().nameStart, layout().nameWidth, QString());
    writeField(blank, layout().radiusStart, layout().radiusWidth, QStringLiteral("+0"));
    for (int i = at + 1; i <= kLastToolLine; ++i) {
        lines_[i - 1] = lines_[i];
        writeField(lines_[i - 1], 0, 3, QString::number(i - 3));
    }
    lines_[kLastToolLine] = blank;
}

ToolNumberProblem checkToolNumber(int n) {
    // A number from 1 to kMaxTools puts the tool line at n + 2, from 3 to 102, so insertTool and
    // deleteTool stay within the tool lines.
    if (n <= 0)
        return ToolNumberProblem::NotPositive;
    if (n > kMaxTools)
        return ToolNumberProblem::AboveHundred;
    return ToolNumberProblem::None;
}

} // namespace velmora
