/*
 * Reads settings through SetupKey rows and collects writes to SetupCNC.ini. The overloads taking
 * an IniFile read that file with the row's default. The row-only overloads ask the live SetupStore
 * first, when one is set and holds the row, and otherwise open SetupCNC.ini afresh on each call.
 * SetupWriter gathers keys per section, and commit writes the sections of the table in its order,
 * then any others in the order they were first set.
 */
#include "common/setupkeys.h"

#include "common/programfolder.h"
#include "common/setupstore.h"

namespace velmora {

namespace setupini {

QStringList sectionOrder() {
    return {QStringLiteral("Editor"),   QStringLiteral("Color"),    QStringLiteral("Color2"),  QStringLiteral("Geometrie"),
            QStringLiteral("Adresar"),  QStringLiteral("Adresare"), QStringLiteral("ToolBar3"), QStringLiteral("Visible"),
            QStringLiteral("LastOpen"), QStringLiteral("Format"),   QStringLiteral("Language"), QStringLiteral("Precislovani")};
}

} // namespace setupini

namespace {

// A family row has no key of its own, so the caller's key names it; for a keyed row, `key` is
// ignored.
QString keyOf(const SetupKey &row, const QString &key) { return row.key ? row.keyName() : key; }

// A number the settings in force hold for a row; the row's default when the
// text is no integer, as in the file.
int storedInteger(const SetupKey &row, const QString &text) {
    // Text that is no integer gives the parsed default instead; if the default is no integer
    // either, 0 stays.
    int value = 0;
    if (!parseIniInteger(text, value))
        parseIniInteger(row.defaultValue(), value);
    return value;
}

} // namespace

QString readSetup(const IniFile &ini, const SetupKey &row, const QString &key) {
    return ini.readString(row.sectionName(), keyOf(row, key), row.defaultValue());
}

int readSetupInteger(const IniFile &ini, const SetupKey &row, const QString &key) {
    int def = 0;
    // def stays 0 when the default text is no integer, such as a colour name.
    parseIniInteger(row.defaultValue(), def);
    return ini.readInteger(row.sectionName(), keyOf(row, key), def);
}

bool readSetupBool(const IniFile &ini, const SetupKey &row, const QString &key) {
    // A missing key reads false only when the default is exactly "0"; Trim's "1" reads true.
    return ini.readBool(row.sectionName(), keyOf(row, key), row.defaultValue() != QLatin1String("0"));
}

ColorValue readSetupColour(const IniFile &ini, const SetupKey &row) {
    // Falls back from the stored text to the default's colour, and from a default that is no
    // colour to 0.
    return colorOr(readSetup(ini, row), colorOr(row.defaultValue(), 0));
}

bool hasSetup(const IniFile &ini, const SetupKey &row) { return ini.hasKey(row.sectionName(), row.keyName()); }

QString readSetup(const SetupKey &row, const QString &key) {
    if (const SetupStore *store = liveSetup())
        if (const std::optional<QString> v = store->find(row, key))
            return *v;
    return readSetup(IniFile(setupIniPath()), row, key);
}

int readSetupInteger(const SetupKey &row, const QString &key) {
    if (const SetupStore *store = liveSetup())
        if (const std::optional<QString> v = store->find(row, key))
            return storedInteger(row, *v);
    return readSetupInteger(IniFile(setupIniPath()), row, key);
}

bool readSetupBool(const SetupKey &row, const QString &key) {
    if (const SetupStore *store = liveSetup())
        if (const std::optional<QString> v = store->find(row, key))
            return storedInteger(row, *v) != 0;
    return readSetupBool(IniFile(setupIniPath()), row, key);
}

ColorValue readSetupColour(const SetupKey &row) {
    if (const SetupStore *store = liveSetup())
        if (const std::optional<QString> v = store->find(row))
            return colorOr(*v, colorOr(row.defaultValue(), 0));
    return readSetupColour(IniFile(setupIniPath()), row);
}

SetupWriter::Section &SetupWriter::section(const char *name) {
    const QString n = QString::fromLatin1(name);
    // Each name appears once in sections_, so repeated set calls for one section append to the
    // same list of values.
    for (Section &s : sections_)
        if (s.name == n)
            return s;
    sections_.append(Section{n, false, {}});
    return sections_.last();
}

void SetupWriter::set(const SetupKey &row, const QString &value) { section(row.section).values.append({row.keyName(), value}); }

void SetupWriter::set(const SetupKey &row, const QString &key, const QString &value) {
    section(row.section).values.append({keyOf(row, key), value});
}

// Reads ini_ before commit has written anything, so the value kept is the one the file held.
void SetupWriter::keep(const SetupKey &row) { set(row, readSetup(ini_, row)); }

void SetupWriter::replaceSection(const SetupKey &row) { section(row.section).replace = true; }

bool SetupWriter::commit(QString *error) {
    QList<Section> ordered;
    // Known sections go first, in the table's order; the second loop then adds sections the table
    // does not list.
    for (const QString &name : setupini::sectionOrder())
        for (const Section &s : sections_)
            if (s.name == name)
                ordered << s;
    for (const Section &s : sections_)
        if (!setupini::sectionOrder().contains(s.name))
            ordered << s;
    bool ok = true;
    for (const Section &s : ordered) {
        // Erasing first leaves a replaced section with only the keys set now; a replaced section
        // with no values is just erased.
        if (s.replace)
            ok = ini_.eraseSection(s.name) && ok;
        if (!s.values.isEmpty())
            ok = ini_.writeSection(s.name, s.values) && ok;
        // Only the first failure's message is stored, and only into an error text that is still
        // empty.
        if (!ok && error && error->isEmpty())
            *error = ini_.lastError();
    }
    // Cleared even after a failure, so the writer starts empty for the next commit.
    sections_.clear();
    return ok;
}

} // namespace velmora
