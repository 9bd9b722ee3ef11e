#include "shell/logic/setup.h"

#include "common/programfolder.h"
#include "common/textfile.h"

#include <QRegularExpression>

namespace velmora {

IniFile setupIni() { return IniFile(setupIniPath()); }

EditorOptions readEditorOptions() {
    using namespace setupini;
    const IniFile ini = setupIni();
    EditorOptions o;
    o.cursor = readSetupInteger(ini, editor::Cursor);
    o.tabInText = readSetupBool(ini, editor::Tab);
    o.tabWidth = readSetupInteger(ini, editor::TabWidth);
    if (o.tabWidth < 1 || o.tabWidth > 64)
        o.tabWidth = 8;
    o.spacing = qBound(0, readSetupInteger(ini, editor::Spacing), 40);
    o.dragDrop = readSetupBool(ini, editor::DragDrop);
    o.showInfoLine = readSetupBool(ini, editor::ShowInfoLine);
    o.trim = readSetupBool(ini, editor::Trim);
    o.fontSize = readSetupInteger(ini, editor::VelikostPisma);
    if (o.fontSize < 4 || o.fontSize > 72)
        o.fontSize = 10;
    o.background = readSetupColour(ini, color::Podklad);
    return o;
}

void keepEditorOptions(SetupWriter &writer) {
    using namespace setupini;
    const auto is = [](const SetupKey &row, const SetupKey &other) { return qstrcmp(row.key, other.key) == 0; };
    for (const SetupKey &row : editor::options) {
        const bool stored = hasSetup(writer.stored(), row);
        if (is(row, editor::EnterText)) // the default as it is written, with its blank
            writer.set(row, stored ? readSetup(writer.stored(), row) : row.defaultValue());
        else if (!is(row, editor::Trim) || stored) // "Trim" only once it exists
            writer.keep(row);
    }
}

bool enterInsertsBlock() { return readSetupBool(setupini::editor::Enter); }
bool upperCaseOnly() { return readSetupBool(setupini::editor::UpCase); }
bool askBeforeOverwrite() { return readSetupBool(setupini::editor::Overwrite); }
QString blockPrefix() { return readSetup(setupini::editor::EnterText); }
int defaultHighlighterChoice() { return readSetupInteger(setupini::editor::Prirazeni); }

QStringList workingFolderKeys() {
    QStringList out;
    for (const SetupKey &k : setupini::adresar::all)
        out << k.keyName();
    return out;
}

QStringList builtInFolderCaptions() {
    QStringList out;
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
    return ini.writeSection(rows[0].sectionName(), values);
}

bool clearRecentFiles(IniFile &ini) {
    QList<QPair<QString, QString>> values;
    for (int k = kRecentCount - 1; k >= 0; --k)
        values.append({setupini::lastopen::all[k].keyName(), QString()});
    return ini.writeSection(setupini::lastopen::all[0].sectionName(), values);
}

QStringList readDialogFilters(bool *ok) {
    const QString path = programFile(QStringLiteral("pripony.ext"));
    const LoadResult r = loadTextFile(path);
    if (ok)
        *ok = r.ok;
    return r.ok ? r.lines : QStringList();
}

QString dialogFilter(int index, const QString &builtIn) {
    const QStringList lines = readDialogFilters();
    if (index >= 0 && index < lines.size() && !lines[index].trimmed().isEmpty())
        return lines[index];
    return builtIn;
}

QString qtFileFilter(const QString &filter) {
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList fields = filter.split(QLatin1Char('|'));
    QStringList out;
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
