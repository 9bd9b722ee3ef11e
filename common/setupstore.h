#pragma once
// The settings in force while the program runs. The settings dialog keeps
// the user's settings in its fields; this store holds what the fields hold,
// by the rows of common/setupkeys.h, and the fields edit it as the user types
// or clicks. The readers of those settings (the one-argument readSetup*
// functions of setupkeys.h) read the store whenever one is in force and the
// file otherwise: before the settings dialog exists at start-up, in
// velmora-cli and in tests without the dialog. So what the user entered is
// seen at once, also after Cancel, while only WriteIniSetings puts it into
// SetupCNC.ini.
//
// The store is no copy of the file: it is read from it once, when the
// dialog is made, and every key without a field is read from the file each
// time, as before.
#include "common/colour.h"
#include "common/setupkeys.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

class IniFile;

class SetupStore {
public:
    // The rows the dialog has a field for: the editor options of section
    // "Editor" (not the window layout), "Color", "Color2", "Geometrie" and
    // "Format". Section "Visible" is the template tab list below.
    static const QList<SetupKey> &rows();
    static bool holds(const SetupKey &row);

    SetupStore();

    // Every field from the file, with the defaults of the table; a value of
    // the wrong kind (a colour that is no colour, a number that is none)
    // gives the default as well. Numbers and check marks are held as the
    // file would hold them ("1", "0").
    void read(const IniFile &ini);

    // The value of a field as the reader sees it: a text field holds what was
    // typed (blanks included), a colour its colour string.
    QString value(const SetupKey &row) const;
    void setValue(const SetupKey &row, const QString &value);
    bool flag(const SetupKey &row) const;
    void setFlag(const SetupKey &row, bool on);
    int number(const SetupKey &row) const;
    void setNumber(const SetupKey &row, int value);
    ColorValue colour(const SetupKey &row) const;
    void setColour(const SetupKey &row, ColorValue value);

    // The template tab list: one entry per tab of the template panel, in tab
    // order, checked when the tab is to be shown.
    struct TemplateTab {
        QString caption;
        bool shown = true;
    };
    const QList<TemplateTab> &templateTabs() const { return tabs_; }
    // The list for these captions: a caption already listed keeps its check,
    // a new one is checked unless its key in section "Visible" of `ini` is 0.
    void setTemplateTabs(const QStringList &captions, const IniFile &ini);
    void setTabShown(int index, bool shown);
    // The check of a listed caption; nothing for a caption not in the list.
    std::optional<bool> tabShown(const QString &caption) const;

    // "Zaokrouhlení": the decimals of the calculators' coordinates, 2, 3 or 4.
    // It is never stored: every run starts with 3. Other values are ignored.
    int decimals() const { return decimals_; }
    void setDecimals(int decimals);

    // The value a reader of `row` (and of `key` in a family row) gets from the
    // store; nothing when the store has no field for it.
    std::optional<QString> find(const SetupKey &row, const QString &key = QString()) const;

    // WriteIniSetings: every field to its key, and section "Visible" erased
    // and written anew with one key per entry of the tab list.
    void write(SetupWriter &writer) const;

private:
    QHash<QString, QString> values_;
    QList<TemplateTab> tabs_;
    int decimals_ = 3;
};

// The store in force: the settings dialog's while it exists, else none.
SetupStore *liveSetup();
// Puts a store in force (null: none); the dialog does it when it is made and
// again with null when it goes.
void setLiveSetup(SetupStore *store);

} // namespace velmora
