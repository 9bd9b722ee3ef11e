/*
 * Provides code completion and text expansion for the editor. CompletionLists reads the function
 * list files named by the chosen template set, and prepare rereads them each time a popup opens.
 * For the common data folder, prepare narrows the list to the parameters of the block's G function
 * and drops those the line already uses. The expansion helpers parse a set's lines into entries,
 * take the token before the caret, pick an entry by exact or unique prefix name, and lay out its
 * text with the caret at the first '|'.
 */
#include "shell/logic/completion.h"

#include "common/programfolder.h"
#include "common/textfile.h"

#include <QFileInfo>

namespace velmora {

namespace {

// A set whose system is "none", compared without regard to case, has no catalogue of its own.
const QString kNone = QStringLiteral("none");

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Reads one list file of the catalogue; a missing or unreadable one gives no lines.
QStringList readList(const QString &relative, QList<CatalogueFileProblem> *problems) {
    // A missing file is reported with an empty reason, and a folder at that path with a reason.
    // `problems` may be null, as prepare passes it.
    const QString path = programFile(relative);
    const QFileInfo fi(path);
    if (!fi.exists()) {
        if (problems)
            problems->append({path, QString()});
        return {};
    }
    const LoadResult r = fi.isFile() ? loadTextFile(path) : LoadResult{false, {}, QStringLiteral("není to soubor")};
    if (!r.ok) {
        if (problems)
            problems->append({path, r.error});
        return {};
    }
    return r.lines;
}

// isFile, so a folder of that name does not count.
bool fileExists(const QString &relative) { return QFileInfo(programFile(relative)).isFile(); }

QString dataFile(const QString &system, const QString &name) { return QStringLiteral("data/") + system + name; }

} // namespace

// --- completion --------------------------------------------------------------------------------

QString templateSystem(const QStringList &setLines) {
    // The system is what follows the first seven characters of the fourth line, with trailing
    // blanks cut. Fewer than four lines, or an empty rest, gives "none".
    if (setLines.size() < 4)
        return kNone;
    QString system = setLines[3].mid(7);
    while (!system.isEmpty() && isBlank(system.back()))
        system.chop(1);
    return system.isEmpty() ? kNone : system;
}

bool isCatalogueSystem(const QString &system) { return system.compare(kNone, Qt::CaseInsensitive) != 0; }

// For example, "N10 G81 X5" gives "G81". Only the first upper-case 'G' counts. A line without one,
// or a 'G' not followed by a digit, gives plain "G".
QString gCodeOfLine(const QString &line) {
    QString code = QStringLiteral("G");
    const qsizetype g = line.indexOf(QLatin1Char('G'));
    if (g < 0)
        return code;
    for (qsizetype i = g + 1; i < line.size() && line[i] >= QLatin1Char('0') && line[i] <= QLatin1Char('9'); ++i)
        code += line[i];
    return code;
}

QString insertTextOf(const CompletionList &list, int index) {
    // Past the end of the insert list, the text falls back to the display line up to its first
    // blank, so a shorter insert file still yields names. Past both lists it is empty.
    if (index >= 0 && index < list.insert.size())
        return list.insert[index];
    if (index < 0 || index >= list.display.size())
        return QString();
    const QString &shown = list.display[index];
    qsizetype end = 0;
    while (end < shown.size() && !isBlank(shown[end]))
        ++end;
    return shown.left(end);
}

void dropUsedParameters(CompletionList &list, const QString &blockText) {
    // Walks from the end so removals do not shift the indices still to visit. An item goes from
    // both lists when its insert text occurs anywhere in the block, case-sensitively. An empty
    // insert text occurs in every string, so such an item is always dropped.
    for (int i = int(qMax(list.display.size(), list.insert.size())) - 1; i >= 0; --i) {
        if (!blockText.contains(insertTextOf(list, i)))
            continue;
        if (i < list.display.size())
            list.display.removeAt(i);
        if (i < list.insert.size())
            list.insert.removeAt(i);
    }
}

QList<CatalogueFileProblem> CompletionLists::templateSetChosen(const QStringList &setLines, bool *dialog) {
    QList<CatalogueFileProblem> problems;
    const QString system = templateSystem(setLines);
    // The function list comes from the system's files, or from the common data files when the
    // system is "none". system_ changes only for an own system; a later "none" set just clears
    // systemFlag_.
    const bool own = isCatalogueSystem(system);
    const QString folder = own ? system : QString();
    lists_.display = readList(dataFile(folder, QStringLiteral("funkce.cfg")), &problems);
    lists_.insert = readList(dataFile(folder, QStringLiteral("funkce_i.cfg")), &problems);
    expansion_ = setLines;
    systemFlag_ = own;
    if (own)
        system_ = system;
    if (dialog)
        *dialog = own;
    return problems;
}

CompletionLists::Popup CompletionLists::prepare(const QString &line) {
    Popup popup;
    popup.title = QStringLiteral("Velmora");
    if (systemFlag_) {
        // The whole function list of the system.
        if (fileExists(dataFile(system_, QStringLiteral("funkce_i.cfg")))) {
            lists_.display = readList(dataFile(system_, QStringLiteral("funkce.cfg")), nullptr);
            lists_.insert = readList(dataFile(system_, QStringLiteral("funkce_i.cfg")), nullptr);
        }
        popup.list = lists_;
        return popup;
    }
    const QString insertFile = dataFile(QString(), QStringLiteral("funkce_i.cfg"));
    // Without the common insert file, the lists read last are shown unchanged.
    if (!fileExists(insertFile)) {
        popup.list = lists_;
        return popup;
    }
    catalogue_ = readList(insertFile, nullptr);
    lists_.display = readList(dataFile(QString(), QStringLiteral("funkce.cfg")), nullptr);
    lists_.insert = catalogue_;
    if (!line.isEmpty()) {
        const QString code = gCodeOfLine(line);
        popup.title = QStringLiteral("Funkce : ") + code;
        // The first catalogue name contained in the code decides, as a substring: "G8" matches
        // "G81". The loop stops there even without a help file, leaving the whole function list.
        for (const QString &name : std::as_const(catalogue_)) {
            if (!code.contains(name))
                continue;
            // The parameters of the block's G function, without those the block uses.
            const QString help = dataFile(QString(), code + QStringLiteral("_h.ca"));
            if (fileExists(help)) {
                lists_.display = readList(help, nullptr);
                lists_.insert = readList(dataFile(QString(), code + QStringLiteral(".ca")), nullptr);
                QString rest = line;
                // Removing the code from the line keeps parameter texts that occur within the code
                // itself, such as "G", from counting as used. Only the first occurrence is
                // removed.
                if (const qsizetype at = rest.indexOf(code); at >= 0)
                    rest.remove(at, code.size());
                dropUsedParameters(lists_, rest);
            }
            break;
        }
    }
    popup.list = lists_;
    return popup;
}

// --- expansion ---------------------------------------------------------------------------------

QList<ExpansionEntry> expansionEntries(const QStringList &lines) {
    QList<ExpansionEntry> entries;
    if (lines.isEmpty())
        return entries;
    // Bracket form: the first line starts with '['. That line is the set's own heading, and lines
    // before the first entry belong to no entry.
    if (lines.first().startsWith(QLatin1Char('['))) {
        bool heading = true;
        for (const QString &line : lines) {
            if (!line.startsWith(QLatin1Char('['))) {
                if (!heading && !entries.isEmpty())
                    entries.last().text << line;
                continue;
            }
            if (heading) { // "[popis | popis]" opens the set, its lines are the set's own
                heading = false;
                continue;
            }
            ExpansionEntry e;
            // Traced: "[for | loop]" gives name "for" and comment "loop"; "[end]" gives name "end"
            // and an empty comment.
            qsizetype blank = 1;
            while (blank < line.size() && line[blank] != QLatin1Char(' '))
                ++blank;
            e.name = line.mid(1, blank - 1);
            if (blank == line.size() && e.name.endsWith(QLatin1Char(']')))
                e.name.chop(1);
            QStringView rest = QStringView(line).mid(blank);
            while (!rest.isEmpty() && rest.front() == QLatin1Char(' '))
                rest = rest.mid(1);
            if (rest.startsWith(QLatin1Char('|')))
                rest = rest.mid(1);
            while (!rest.isEmpty() && rest.front() == QLatin1Char(' '))
                rest = rest.mid(1);
            if (rest.endsWith(QLatin1Char(']')))
                rest.chop(1);
            e.comment = rest.toString();
            entries << e;
        }
        return entries;
    }
    // Plain form: each non-empty line not starting with '=' names an entry. '=' lines add their
    // text without the '=' to the last entry; those before any name are dropped.
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('='))) {
            if (!entries.isEmpty())
                entries.last().text << line.mid(1);
        } else if (!line.isEmpty()) {
            entries << ExpansionEntry{line, QString(), {}};
        }
    }
    return entries;
}

QString expansionToken(QStringView textBeforeCaret) {
    // The token runs back to a character with code 32 or below, or one of ()[]{}. For example, "x
    // = foo(bar" gives "bar".
    qsizetype start = textBeforeCaret.size();
    while (start > 0) {
        const QChar c = textBeforeCaret[start - 1];
        if (c.unicode() <= 32 || QStringView(u"()[]{}.").contains(c))
            break;
        --start;
    }
    return textBeforeCaret.mid(start).toString();
}

int findExpansionEntry(const QList<ExpansionEntry> &entries, const QString &token) {
    if (token.isEmpty())
        return -1;
    // An exact match without regard to case wins, and the last such entry in the list counts.
    // Otherwise exactly one prefix match is needed; "fo" with both "for" and "foreach" gives -1.
    for (int i = int(entries.size()) - 1; i >= 0; --i)
        if (entries[i].name.compare(token, Qt::CaseInsensitive) == 0)
            return i;
    int found = -1;
    for (int i = int(entries.size()) - 1; i >= 0; --i) {
        if (!entries[i].name.startsWith(token, Qt::CaseInsensitive))
            continue;
        if (found >= 0)
            return -1; // more than one: the token says too little
        found = i;
    }
    return found;
}

ExpandedText expandEntry(const ExpansionEntry &entry, int indent) {
    ExpandedText out;
    // The first line stays unindented because it continues the caret's line. Later lines get
    // `indent` spaces; a negative indent counts as zero.
    const QString pad(qMax(0, indent), QLatin1Char(' '));
    for (int i = 0; i < entry.text.size(); ++i)
        out.lines << (i == 0 ? entry.text[i] : pad + entry.text[i]);
    if (out.lines.isEmpty())
        out.lines << QString();
    // Only the first '|' in the text is removed and marks the caret. With none, the caret goes to
    // the end of the last line; an empty text gives one empty line with the caret at 0, 0.
    for (int i = 0; i < out.lines.size(); ++i) {
        const qsizetype bar = out.lines[i].indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            out.lines[i].remove(bar, 1);
            out.caretLine = i;
            out.caretColumn = int(bar);
            return out;
        }
    }
    out.caretLine = int(out.lines.size()) - 1;
    out.caretColumn = int(out.lines.last().size());
    return out;
}

} // namespace velmora
