/*
 * Holds the settings dialog's values as texts, keyed by the lowercased "section/key" of every row
 * fields() lists. The constructor fills in the defaults, read() replaces them with the file's
 * values normalised by kind, and the setters change only rows the store holds. A store registered
 * with setLiveSetup is what readSetup consults first. The template tabs' visibility is kept apart
 * in tabs_, and write() hands both to a SetupWriter, writing the "Visible" section anew.
 */
#include "common/setupstore.h"

#include "common/ini.h"

#include <cstring>

namespace velmora {

namespace {

// Chooses how read() takes a field from the file and which text form it keeps.
enum class Kind { Text, Number, Flag, Colour };

struct Field {
    SetupKey row;
    Kind kind;
};

// Every field of the settings dialog by its row, in the order of the file.
const QList<Field> &fields() {
    using namespace setupini;
    // Built once, on the first call.
    static const QList<Field> list = [] {
        QList<Field> out;
        const auto flags = {editor::Line,     editor::Enter,  editor::Tab,       editor::DragDrop, editor::ShowInfoLine,
                            editor::DragToolTable, editor::UpCase, editor::Overwrite, editor::Dialog, editor::ColorPrint,
                            editor::Form,     editor::Trim,   editor::Keyb,      geometrie::Auto};
        const auto numbers = {editor::Cursor, editor::Spacing, editor::TabWidth, editor::VelikostPisma, editor::Prirazeni,
                              format::Radek,  format::Pocet};
        // Rows in neither list are Text when their key is EnterText's and Colour otherwise;
        // geometrie::Auto is a Flag, the other geometrie rows are colours.
        const auto kindOf = [&](const SetupKey &row) {
            const auto same = [&row](const SetupKey &other) {
                // strcmp needs non-null keys; every row passed here comes from the keyed lists
                // below.
                return std::strcmp(row.section, other.section) == 0 && std::strcmp(row.key, other.key) == 0;
            };
            for (const SetupKey &k : flags)
                if (same(k))
                    return Kind::Flag;
            for (const SetupKey &k : numbers)
                if (same(k))
                    return Kind::Number;
            return std::strcmp(row.key, editor::EnterText.key) == 0 ? Kind::Text : Kind::Colour;
        };
        for (const SetupKey &row : editor::options)
            out << Field{row, kindOf(row)};
        for (const SetupKey &row : color::all)
            out << Field{row, Kind::Colour};
        for (const SetupKey &row : color2::all)
            out << Field{row, Kind::Colour};
        for (const SetupKey &row : geometrie::all)
            out << Field{row, kindOf(row)};
        // The format rows are both numbers, so they skip kindOf.
        out << Field{format::Radek, Kind::Number} << Field{format::Pocet, Kind::Number};
        return out;
    }();
    return list;
}

// Lowercased, so rows that differ only in letter case share one value, in step with fieldOf's
// case-insensitive comparison.
QString slot(const SetupKey &row) { return (row.sectionName() + QLatin1Char('/') + row.keyName()).toLower(); }

const Field *fieldOf(const SetupKey &row) {
    // A family row, with no key, is never a field.
    if (!row.key)
        return nullptr;
    for (const Field &f : fields())
        if (qstricmp(f.row.section, row.section) == 0 && qstricmp(f.row.key, row.key) == 0)
            return &f;
    return nullptr;
}

int defaultNumber(const SetupKey &row) {
    int v = 0;
    parseIniInteger(row.defaultValue(), v);
    return v;
}

// Null until setLiveSetup stores a pointer; nothing here deletes the store.
SetupStore *&live() {
    static SetupStore *store = nullptr;
    return store;
}

} // namespace

const QList<SetupKey> &SetupStore::rows() {
    static const QList<SetupKey> list = [] {
        QList<SetupKey> out;
        for (const Field &f : fields())
            out << f.row;
        return out;
    }();
    return list;
}

bool SetupStore::holds(const SetupKey &row) { return fieldOf(row) != nullptr; }

SetupStore::SetupStore() {
    // Every field starts at its default text, so value() finds each slot even before read().
    for (const Field &f : fields())
        values_.insert(slot(f.row), f.row.defaultValue());
}

void SetupStore::read(const IniFile &ini) {
    for (const Field &f : fields()) {
        QString v;
        switch (f.kind) {
        case Kind::Text: v = readSetup(ini, f.row); break;
        // Numbers and flags are kept as their digit texts and colours as colorToString's text, so
        // the file's own spelling is not kept.
        case Kind::Number: v = QString::number(readSetupInteger(ini, f.row)); break;
        case Kind::Flag: v = readSetupBool(ini, f.row) ? QStringLiteral("1") : QStringLiteral("0"); break;
        case Kind::Colour: v = colorToString(readSetupColour(ini, f.row)); break;
        }
        values_.insert(slot(f.row), v);
    }
}

// A row that is no field gives its default.
QString SetupStore::value(const SetupKey &row) const { return values_.value(slot(row), row.defaultValue()); }

void SetupStore::setValue(const SetupKey &row, const QString &value) {
    // Rows without a field are ignored, so values_ holds only field slots.
    if (holds(row))
        values_.insert(slot(row), value);
}

bool SetupStore::flag(const SetupKey &row) const { return number(row) != 0; }

void SetupStore::setFlag(const SetupKey &row, bool on) { setValue(row, on ? QStringLiteral("1") : QStringLiteral("0")); }

int SetupStore::number(const SetupKey &row) const {
    int v = 0;
    // A value that is no integer gives the default; a TabWidth set to "x" reads as 8.
    return parseIniInteger(value(row), v) ? v : defaultNumber(row);
}

void SetupStore::setNumber(const SetupKey &row, int value) { setValue(row, QString::number(value)); }

ColorValue SetupStore::colour(const SetupKey &row) const { return colorOr(value(row), colorOr(row.defaultValue(), 0)); }

void SetupStore::setColour(const SetupKey &row, ColorValue value) { setValue(row, colorToString(value)); }

void SetupStore::setTemplateTabs(const QStringList &captions, const IniFile &ini) {
    QList<TemplateTab> next;
    for (const QString &caption : captions) {
        const std::optional<bool> listed = tabShown(caption);
        // A caption already in tabs_ keeps its current state, while a new caption reads its
        // "Visible" key, shown by default; captions left out of the list are dropped.
        next << TemplateTab{caption, listed ? *listed : readSetupBool(ini, setupini::visible::Tab, caption)};
    }
    tabs_ = next;
}

void SetupStore::setTabShown(int index, bool shown) {
    if (index >= 0 && index < tabs_.size())
        tabs_[index].shown = shown;
}

std::optional<bool> SetupStore::tabShown(const QString &caption) const {
    for (const TemplateTab &t : tabs_)
        if (t.caption == caption)
            return t.shown;
    return std::nullopt;
}

void SetupStore::setDecimals(int decimals) {
    // A value outside 2 to 4 is ignored, and the previous decimals_ stays.
    if (decimals >= 2 && decimals <= 4)
        decimals_ = decimals;
}

std::optional<QString> SetupStore::find(const SetupKey &row, const QString &key) const {
    // Family rows are answered only for "Visible", by tab caption; an unknown caption returns
    // nullopt, so readSetup falls back to the file.
    if (!row.key) {
        if (qstrcmp(row.section, setupini::visible::Tab.section) != 0)
            return std::nullopt;
        if (const std::optional<bool> shown = tabShown(key))
            return *shown ? QStringLiteral("1") : QStringLiteral("0");
        return std::nullopt;
    }
    // A keyed row without a field returns nullopt, so readSetup reads the file instead.
    if (!holds(row))
        return std::nullopt;
    return value(row);
}

void SetupStore::write(SetupWriter &writer) const {
    for (const Field &f : fields())
        writer.set(f.row, value(f.row));
    // Writing the section anew drops the keys of captions no longer in tabs_; with no tabs, the
    // section is erased.
    writer.replaceSection(setupini::visible::Tab);
    for (const TemplateTab &t : tabs_)
        writer.set(setupini::visible::Tab, t.caption, t.shown ? QStringLiteral("1") : QStringLiteral("0"));
}

SetupStore *liveSetup() { return live(); }

void setLiveSetup(SetupStore *store) { live() = store; }

} // namespace velmora
