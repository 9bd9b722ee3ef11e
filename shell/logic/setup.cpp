/*
 * Reads and writes the shell's settings and the file-dialog filters of pripony.ext. The editor
 * options come from one template that takes three row readers, so the stored file
 * (readEditorOptions) and the settings in force (currentEditorOptions) go through the same range
 * checks. The folder and recent-file lists walk the rows of their sections in the order the key
 * tables list them. A filter line is split into description and pattern entries and rebuilt from
 * them, which lets storeDialogFilter compare lines. qtFileFilter turns a line into the ";;" form
 * of Qt's dialogs.
 */
#include "shell/logic/setup.h"

#include "common/programfolder.h"
#include "common/textfile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace velmora {

IniFile setupIni() { return IniFile(setupIniPath()); }

namespace {

// The options through a reader of rows: `number(row)`, `flag(row)`, `colour(row)`.
template <class Number, class Flag, class Colour>
EditorOptions editorOptions(Number number, Flag flag, Colour colour) {
    using namespace setupini;
    EditorOptions o;
    o.cursor = number(editor::Cursor);
    o.tabInText = flag(editor::Tab);
    o.tabWidth = number(editor::TabWidth);
    // A stored width outside 1..64 is reset, not clamped: 0 or 100 both give 8.
    if (o.tabWidth < 1 || o.tabWidth > 64)
        o.tabWidth = 8;
    // Spacing is clamped instead: 55 becomes 40 and -3 becomes 0.
    o.spacing = qBound(0, number(editor::Spacing), 40);
    o.dragDrop = flag(editor::DragDrop);
    o.showInfoLine = flag(editor::ShowInfoLine);
    o.trim = flag(editor::Trim);
    o.fontSize = number(editor::VelikostPisma);
    if (o.fontSize < 4 || o.fontSize > 72)
        o.fontSize = 10;
    o.background = colour(color::Podklad);
    return o;
}

} // namespace

EditorOptions readEditorOptions() {
    const IniFile ini = setupIni();
    // The lambdas hold the ini by reference, which is safe to do here only because editorOptions
    // calls them before this function returns.
    return editorOptions([&ini](const SetupKey &row) { return readSetupInteger(ini, row); },
                         [&ini](const SetupKey &row) { return readSetupBool(ini, row); },
                         [&ini](const SetupKey &row) { return readSetupColour(ini, row); });
}

EditorOptions currentEditorOptions() {
    return editorOptions([](const SetupKey &row) { return readSetupInteger(row); },
                         [](const SetupKey &row) { return readSetupBool(row); },
                         [](const SetupKey &row) { return readSetupColour(row); });
}

bool enterInsertsBlock() { return readSetupBool(setupini::editor::Enter); }
bool upperCaseOnly() { return readSetupBool(setupini::editor::UpCase); }
bool askBeforeOverwrite() { return readSetupBool(setupini::editor::Overwrite); }
QString blockPrefix() { return readSetup(setupini::editor::EnterText); }
int defaultHighlighterChoice() { return readSetupInteger(setupini::editor::Prirazeni); }

QStringList workingFolderKeys() {
    QStringList out;
    // The keys come in the order of the rows, so entry k here, in readWorkingFolders and in
    // readFolderCaptions belongs to the same folder.
    for (const SetupKey &k : setupini::adresar::all)
        out << k.keyName();
    return out;
}

QStringList builtInFolderCaptions() {
    QStringList out;
    // The built-in caption of each folder is the default value of its row.
    for (const SetupKey &k : setupini::adresare::all)
        out << k.defaultValue();
    return out;
}

QStringList readWorkingFolders() {
    const IniFile ini = setupIni();
    QStringList out;
    for (const SetupKey &k : setupini::adresar::all)
        out << readSetup(ini, k);
    return out;
}

QStringList readFolderCaptions() {
    const IniFile ini = setupIni();
    QStringList out;
    for (const SetupKey &k : setupini::adresare::all)
        out << readSetup(ini, k);
    return out;
}

QStringList readRecentFiles() {
    const IniFile ini = setupIni();
    QStringList out;
    for (const SetupKey &k : setupini::lastopen::all) {
        const QString v = readSetup(ini, k);
        // Empty keys are skipped, so a position in the result need not match a key number: if only
        // keys 1 and 3 are set, the list has two entries.
        if (!v.isEmpty())
            out << v;
    }
    return out;
}

bool addRecentFile(IniFile &ini, const QString &path) {
    const auto &rows = setupini::lastopen::all;
    QString keys[kRecentCount];
    for (int k = 0; k < kRecentCount; ++k)
        keys[k] = readSetup(ini, rows[k]);
    // next starts as a copy of the stored values, so a key whose upper neighbour is empty keeps
    // its old value, and the last key's old value drops off.
    QString next[kRecentCount];
    for (int k = 0; k < kRecentCount; ++k)
        next[k] = keys[k];
    // "4" to "5" first, "1" to "2" last; empty keys are not copied.
    for (int k = kRecentCount - 2; k >= 0; --k)
        if (!keys[k].isEmpty())
            next[k + 1] = keys[k];
    next[0] = path;
    QList<QPair<QString, QString>> values;
    for (int k = 0; k < kRecentCount; ++k)
        values.append({rows[k].keyName(), next[k]});
    // The whole section is written in one call, and its result is the result of this function.
    return ini.writeSection(rows[0].sectionName(), values);
}

bool clearRecentFiles(IniFile &ini) {
    QList<QPair<QString, QString>> values;
    // Every key of the section is written empty, from the last to the first.
    for (int k = kRecentCount - 1; k >= 0; --k)
        values.append({setupini::lastopen::all[k].keyName(), QString()});
    return ini.writeSection(setupini::lastopen::all[0].sectionName(), values);
}

QString dialogFilter(int index, const QString &builtIn, QString *error) {
    const LoadResult r = loadTextFile(programFile(QStringLiteral("pripony.ext")));
    // A missing file is no error: only a file that exists but cannot be read sets `error`, and
    // either way `builtIn` is returned.
    if (!r.ok && error && QFileInfo::exists(programFile(QStringLiteral("pripony.ext"))))
        *error = r.error;
    // A line of only blanks counts as missing, e.g. index 2 ("Geometrie kružnice") with a blank
    // third line gives `builtIn`.
    if (r.ok && index >= 0 && index < r.lines.size() && !r.lines[index].trimmed().isEmpty())
        return r.lines[index];
    return builtIn;
}

QStringList fileDialogNames() {
    return {QStringLiteral("Otevírání souboru"), QStringLiteral("Ukládání souborů"), QStringLiteral("Geometrie kružnice"),
            QStringLiteral("Geometrie přímka"),   QStringLiteral("Výpis nástrojů"),   QStringLiteral("Projekt")};
}

// Trace: "A|*.a|B" gives {A, *.a} and {B, ""}; "A|*.a|" ends at the final bar and gives only {A,
// *.a}.
QList<FilterEntry> splitFilterLine(const QString &line) {
    QList<FilterEntry> out;
    qsizetype p = 0;
    while (p < line.size()) {
        const qsizetype bar = line.indexOf(QLatin1Char('|'), p);
        FilterEntry e;
        if (bar < 0) {
            e.description = line.mid(p);
            out << e;
            break;
        }
        e.description = line.mid(p, bar - p);
        const qsizetype next = line.indexOf(QLatin1Char('|'), bar + 1);
        e.pattern = next < 0 ? line.mid(bar + 1) : line.mid(bar + 1, next - bar - 1);
        out << e;
        if (next < 0)
            break;
        p = next + 1;
    }
    return out;
}

// {A, *.a} and {B, ""} give "A|*.a|B||".
QString buildFilterLine(const QList<FilterEntry> &entries) {
    QString line;
    for (const FilterEntry &e : entries)
        if (!e.description.isEmpty() || !e.pattern.isEmpty())
            line += e.description + QLatin1Char('|') + e.pattern + QLatin1Char('|');
    return line;
}

FilterStore storeDialogFilter(int index, const QString &line) {
    FilterStore out;
    const QString path = programFile(QStringLiteral("pripony.ext"));
    QStringList lines;
    if (QFileInfo::exists(path)) {
        const LoadResult r = loadTextFile(path);
        if (!r.ok) {
            out.ok = false;
            out.error = r.error;
            return out;
        }
        lines = r.lines;
    }
    // A line that says the same already (a line written by hand may lack the final "|") stays as it is.
    if (index < 0 || (index < lines.size() && buildFilterLine(splitFilterLine(lines[index])) == line) ||
        (index >= lines.size() && line.isEmpty()))
        return out;
    while (lines.size() <= index)
        lines << QString();
    lines[index] = line;
    const SaveResult s = saveTextFile(path, lines);
    out.ok = s.ok;
    out.written = s.ok;
    out.error = s.error;
    // badColumn is copied only when the save reports a line it could not encode.
    if (s.badLine >= 0)
        out.badColumn = s.badColumn;
    return out;
}

// A filter without "|" is taken to be in Qt's form already and is returned unchanged.
QString qtFileFilter(const QString &filter) {
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList fields = filter.split(QLatin1Char('|'));
    QStringList out;
    // Fields are taken in pairs, so the empty field after a final "|" is dropped:
    // "Programy|*.nc;*.h|" gives "Programy (*.nc *.h)".
    for (int i = 0; i + 1 < fields.size(); i += 2) {
        const QString desc = fields[i].trimmed();
        QString patterns = fields[i + 1].trimmed();
        if (desc.isEmpty() && patterns.isEmpty())
            continue;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt shows the patterns from the parentheses; a description that names them already keeps its text.
        if (desc.contains(QLatin1Char('(')))
            out << QStringLiteral("%1 (%2)").arg(QString(desc).remove(QRegularExpression(QStringLiteral("\\s*\\(.*\\)\\s*$"))), patterns);
        else
            out << QStringLiteral("%1 (%2)").arg(desc, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace velmora
