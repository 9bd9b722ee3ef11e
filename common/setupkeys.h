#pragma once
// SetupCNC.ini in one table: every section and key the program reads or
// writes there, with its one default. Each subsystem reads and writes the
// sections it owns through these rows, so that a key is spelt once and has
// the same default wherever it is read:
//
//   section        owner
//   Editor         the editor options: fields of the settings dialog (read
//                  by documents, the editor's key rules and others); its
//                  layout keys belong to the main window ("Panel_pole",
//                  "Panel_sirka", "Panel_visible"), the file browser
//                  ("Panel_combo") and the template panel ("stroje_index")
//   Color, Color2  the settings dialog (read by syntax highlighting, nctext)
//   Geometrie      the settings dialog (read by the calculators' previews)
//   Adresar,       the file browser and the folder page (shell)
//   Adresare
//   ToolBar3       the main window's toolbars (shell)
//   Visible        the settings dialog's set list (read by the template panel)
//   LastOpen       the documents' recent files (shell)
//   Format         the settings dialog (read by the tool lists, tooltables)
//   Language       the language menu (shell)
//   Precislovani   the renumbering dialog (nctext)
//
// The sections stand in the order in which WriteIniSetings writes them, so a
// new file is written in that order. While the program runs, the settings
// dialog's fields are the settings in force (common/setupstore.h).
#include "common/colour.h"
#include "common/ini.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace velmora {

struct SetupKey {
    const char *section;
    const char *key; // null for a family whose keys are named at run time (section "Visible")
    const char *def; // the default as the file would hold it (UTF-8)

    QString sectionName() const { return QString::fromLatin1(section); }
    QString keyName() const { return QString::fromLatin1(key); }
    QString defaultValue() const { return QString::fromUtf8(def); }
};

namespace setupini {

namespace editor {
inline constexpr SetupKey Cursor{"Editor", "Cursor", "0"};
inline constexpr SetupKey Line{"Editor", "Line", "0"};
inline constexpr SetupKey Enter{"Editor", "Enter", "0"};
// Read as "N1": the reading rule drops a default's trailing blanks.
inline constexpr SetupKey EnterText{"Editor", "EnterText", "N1 "};
inline constexpr SetupKey Spacing{"Editor", "Spacing", "0"};
inline constexpr SetupKey Tab{"Editor", "Tab", "0"};
inline constexpr SetupKey TabWidth{"Editor", "TabWidth", "8"};
inline constexpr SetupKey DragDrop{"Editor", "DragDrop", "1"};
inline constexpr SetupKey ShowInfoLine{"Editor", "ShowInfoLine", "1"};
inline constexpr SetupKey DragToolTable{"Editor", "DragToolTable", "0"};
inline constexpr SetupKey UpCase{"Editor", "UpCase", "0"};
inline constexpr SetupKey Overwrite{"Editor", "Overwrite", "0"};
inline constexpr SetupKey VelikostPisma{"Editor", "VelikostPisma", "10"};
// The highlighter of new and opened documents: 0 ISO, 1 ISO2, 2 Dialog, 3 none.
inline constexpr SetupKey Prirazeni{"Editor", "Prirazeni", "3"};
inline constexpr SetupKey Dialog{"Editor", "Dialog", "0"};
inline constexpr SetupKey ColorPrint{"Editor", "ColorPrint", "0"};
inline constexpr SetupKey Form{"Editor", "Form", "1"};
// Documents trim when the key is missing, and the settings dialog's box says so.
inline constexpr SetupKey Trim{"Editor", "Trim", "1"};
inline constexpr SetupKey Keyb{"Editor", "Keyb", "0"};
inline constexpr SetupKey PanelPole{"Editor", "Panel_pole", "1"};
inline constexpr SetupKey PanelSirka{"Editor", "Panel_sirka", "230"};
inline constexpr SetupKey PanelVisible{"Editor", "Panel_visible", "1"};
inline constexpr SetupKey PanelCombo{"Editor", "Panel_combo", "0"};
inline constexpr SetupKey StrojeIndex{"Editor", "stroje_index", "0"};
// The editor options, the settings dialog's fields of this section, in the file's order.
inline constexpr SetupKey options[] = {Cursor,   Line,          Enter,     EnterText,     Spacing, Tab,
                                       TabWidth, DragDrop,      ShowInfoLine, DragToolTable, UpCase, Overwrite,
                                       VelikostPisma, Prirazeni, Dialog,    ColorPrint,    Form,    Trim,
                                       Keyb};
} // namespace editor

// The colours of the ISO highlighter ("Color") and of ISO2 ("Color2").
namespace color {
inline constexpr SetupKey Podklad{"Color", "Podklad", "clCream"}; // the editor's background, for every document
inline constexpr SetupKey G{"Color", "G", "clBlack"};
inline constexpr SetupKey M{"Color", "M", "clBlue"};
inline constexpr SetupKey Komentar{"Color", "Komentar", "clGreen"};
inline constexpr SetupKey FS{"Color", "FS", "clRed"};
inline constexpr SetupKey Souradnice{"Color", "Souradnice", "clMaroon"};
inline constexpr SetupKey Bloky{"Color", "Bloky", "clBlack"};
inline constexpr SetupKey all[] = {Podklad, G, M, Komentar, FS, Souradnice, Bloky};
} // namespace color
namespace color2 {
inline constexpr SetupKey G{"Color2", "G", "clBlack"};
inline constexpr SetupKey M{"Color2", "M", "clBlue"};
inline constexpr SetupKey Komentar{"Color2", "Komentar", "clGreen"};
inline constexpr SetupKey FS{"Color2", "FS", "clRed"};
inline constexpr SetupKey Souradnice{"Color2", "Souradnice", "clMaroon"};
inline constexpr SetupKey Bloky{"Color2", "Bloky", "clBlack"};
inline constexpr SetupKey all[] = {G, M, Komentar, FS, Souradnice, Bloky};
} // namespace color2

namespace geometrie {
inline constexpr SetupKey Auto{"Geometrie", "Auto", "0"};
inline constexpr SetupKey RKruznice{"Geometrie", "RKruznice", "clRed"};
inline constexpr SetupKey Kruznice{"Geometrie", "Kruznice", "clBlue"};
inline constexpr SetupKey Podklad{"Geometrie", "Podklad", "clSilver"};
inline constexpr SetupKey all[] = {Auto, RKruznice, Kruznice, Podklad};
} // namespace geometrie

// The seven working folders and their captions, in the order of the folder page.
namespace adresar {
inline constexpr SetupKey OverProg{"Adresar", "OverProg", "c:\\"};
inline constexpr SetupKey NeoverProg{"Adresar", "NeoverProg", "c:\\"};
inline constexpr SetupKey TabulkyO{"Adresar", "TabulkyO", "c:\\"};
inline constexpr SetupKey TabulkyN{"Adresar", "TabulkyN", "c:\\"};
inline constexpr SetupKey PracAdr{"Adresar", "PracAdr", "c:\\"};
inline constexpr SetupKey Geometrie{"Adresar", "Geometrie", "c:\\"};
inline constexpr SetupKey Projekty{"Adresar", "Projekty", "c:\\"};
inline constexpr SetupKey all[] = {OverProg, NeoverProg, TabulkyO, TabulkyN, PracAdr, Geometrie, Projekty};
} // namespace adresar
namespace adresare {
inline constexpr SetupKey all[] = {
    {"Adresare", "1", "Ověřené programy"},           {"Adresare", "2", "Neověřené programy"},
    {"Adresare", "3", "Tabulky nástrojů ověřené"},   {"Adresare", "4", "Tabulky nástrojů neověřené"},
    {"Adresare", "5", "Pracovní adresář"},           {"Adresare", "6", "Geometrie"},
    {"Adresare", "7", "Projekty"}};
} // namespace adresare

namespace toolbar3 {
inline constexpr SetupKey Left{"ToolBar3", "Left", "1"};
inline constexpr SetupKey Top{"ToolBar3", "Top", "26"};
} // namespace toolbar3

namespace visible {
// One key per template tab, named by the tab's caption.
inline constexpr SetupKey Tab{"Visible", nullptr, "1"};
} // namespace visible

namespace lastopen {
// "1" is the newest.
inline constexpr SetupKey all[] = {
    {"LastOpen", "1", ""}, {"LastOpen", "2", ""}, {"LastOpen", "3", ""}, {"LastOpen", "4", ""}, {"LastOpen", "5", ""}};
} // namespace lastopen

namespace format {
inline constexpr SetupKey Radek{"Format", "Radek", "0"}; // 1: the last comment line names a tool
inline constexpr SetupKey Pocet{"Format", "Pocet", "1"}; // 0: the listing formatted to 17 characters
} // namespace format

namespace language {
inline constexpr SetupKey Lng{"Language", "lng", ""};
} // namespace language

namespace precislovani {
inline constexpr SetupKey Prvni{"Precislovani", "Prvni", "10"};
inline constexpr SetupKey Dalsi{"Precislovani", "Dalsi", "10"};
inline constexpr SetupKey K{"Precislovani", "K", "0"};
inline constexpr SetupKey H{"Precislovani", "H", "0"};
inline constexpr SetupKey MaxRadek{"Precislovani", "MaxRadek", "999"};
} // namespace precislovani

// The sections in the order of the table.
QStringList sectionOrder();

} // namespace setupini

// Reading through a row, with the row's default. `key` names the key of a
// family row (section "Visible").
QString readSetup(const IniFile &ini, const SetupKey &row, const QString &key = QString());
int readSetupInteger(const IniFile &ini, const SetupKey &row, const QString &key = QString());
bool readSetupBool(const IniFile &ini, const SetupKey &row, const QString &key = QString());
// A colour; the default's colour when the stored text is no colour.
ColorValue readSetupColour(const IniFile &ini, const SetupKey &row);
bool hasSetup(const IniFile &ini, const SetupKey &row);
// The setting in force: while the settings dialog exists, the value of its
// field for the row (common/setupstore.h), else the key of SetupCNC.ini of
// the program folder. Every reader of a setting that the user changes while
// the program runs reads it this way, at the moment it needs it.
QString readSetup(const SetupKey &row, const QString &key = QString());
int readSetupInteger(const SetupKey &row, const QString &key = QString());
bool readSetupBool(const SetupKey &row, const QString &key = QString());
ColorValue readSetupColour(const SetupKey &row);

// What WriteIniSetings writes: every owner adds the keys of its sections,
// reading what it keeps from `stored()`; commit() then writes each section
// once, in the order of the table.
class SetupWriter {
public:
    explicit SetupWriter(IniFile &ini) : ini_(ini) {}

    // The file as it stands before anything is written.
    const IniFile &stored() const { return ini_; }
    void set(const SetupKey &row, const QString &value);
    void set(const SetupKey &row, const QString &key, const QString &value); // a key of a family row
    // Writes the stored value again (after the reading rule), or the default.
    void keep(const SetupKey &row);
    // The section is erased and written anew with the keys set (none: it goes).
    void replaceSection(const SetupKey &row);

    // False with the file's error when a section cannot be written; the rest is still written.
    bool commit(QString *error = nullptr);

private:
    struct Section {
        QString name;
        bool replace = false;
        QList<QPair<QString, QString>> values;
    };
    Section &section(const char *name);
    IniFile &ini_;
    QList<Section> sections_;
};

} // namespace velmora
