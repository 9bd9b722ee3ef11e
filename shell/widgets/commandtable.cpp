// The command catalogue of the main window: every command, menu and toolbar
// in one place. Captions and hints are the built-in Czech texts; a language
// file replaces them by component name (section "Editor").
#include "shell/widgets/commands.h"

namespace velmora {

namespace {

// Rows use these two helpers for their picture column. A standard picture leaves the sign null, so
// pictureOf() in commands.cpp shows the style's pixmap.
constexpr CommandPicture standard(QStyle::StandardPixmap pixmap) { return {pixmap, nullptr, 0}; }
// SP_CustomBase marks "no standard picture". That makes pictureOf() fall through to a badge drawn
// with this sign and colour; a null sign as well would give no icon at all.
constexpr CommandPicture badge(const char *sign, QRgb colour) { return {QStyle::SP_CustomBase, sign, colour}; }

// The colours of the command groups.
constexpr QRgb kFiles = 0x2a6fb0, kClose = 0xa04040, kPrint = 0x505a66, kTables = 0x2f8a4a, kTables530 = 0x1f7a7a,
               kEdit = 0x606060, kSearch = 0xb07a10, kNcText = 0x7a3fa0, kCalculators = 0xc05020;

// These are short names for the check column, which the Commands constructor maps onto
// setCheckable() and setChecked(). NormalniVyber starts checked while its two neighbours in the
// Výběr submenu do not. Nothing in the catalogue or in Commands groups such commands, so keeping
// only one checked is up to the code that attaches their handlers. The same holds for the four
// Syntaxe commands, none of which starts checked, and for the three PUPShow filters, of which only
// PUPShowA starts checked.
constexpr Check kCheck = Check::Checkable;
constexpr Check kChecked = Check::CheckedAtStart;
constexpr Check kPlain = Check::None;

} // namespace

// Rows are aggregates, so columns left out keep the defaults of CommandRow. For example,
// {"SaveTo", "Uložit do..."} gets no shortcut and an empty hint, so the caption becomes the tool
// tip; it also gets no check mark, no picture and no drop-down menu. The order here is the order
// in which Commands makes the actions and in which actions() returns them. Each name is also what
// container entries refer to, so an entry naming a command with no row here is reported and left
// out of its menu or toolbar.
std::span<const CommandRow> commandCatalogue() {
    // The array is static so the rows, and the string literals they point to, live for the whole
    // program. Commands and commandIcon() scan it by name on each lookup, so a lookup costs one
    // pass over the rows. A name listed twice would give two actions, and the name map would keep
    // only the later one.
    static const CommandRow rows[] = {
        // name, caption, shortcut, hint, check mark, picture, drop-down menu of its tool button
        {"New", "Nový", "Ctrl+N", "Nový program", kPlain, standard(QStyle::SP_FileIcon)},
        {"Open", "Otevřít", "Ctrl+O", "Otevřít program nebo TNC soubor", kPlain, standard(QStyle::SP_DialogOpenButton),
         "OpenRecentMenu"},
        {"Save", "Uložit", "Ctrl+S", "Uložit program", kPlain, standard(QStyle::SP_DialogSaveButton)},
        {"SaveTo", "Uložit do..."},
        {"SaveAll", "Uložit vše", "", "Uložit všechny programy", kPlain, badge("S*", kFiles)},
        {"NewTable", "Nový TNC", "", "Nové tabulky nástrojů", kPlain, badge("T+", kTables)},
        {"SaveTable", "Uložit TNC", "", "Uložit tabulky nástrojů", kPlain, badge("TS", kTables)},
        {"PrintTnc", "Tisk TNC tabulek", "Ctrl+T", "Tisk TNC tabulek", kPlain, badge("TP", kTables)},
        {"NewTable530", "Nový i530 TNC", "", "", kPlain, badge("i+", kTables530)},
        {"SaveTable530", "Uložit i530 TNC", "", "", kPlain, badge("iS", kTables530)},
        {"CloseOne", "Zavřít", "", "Zavřít aktivní okno", kPlain, standard(QStyle::SP_DialogCloseButton)},
        {"CloseAll", "Zavřít vše", "", "Zavře všechny okna", kPlain, badge("X*", kClose)},
        {"Print", "Tisk", "Ctrl+P", "Tisk", kPlain, badge("P", kPrint)},
        {"PrintPreview", "Ukázka před tiskem", "", "", kPlain, badge("P?", kPrint)},
        {"Konec", "Konec", "Alt+F4"},
        {"Undo", "O krok zpět", "Alt+Backspace", "O krok zpět", kPlain, standard(QStyle::SP_ArrowBack)},
        {"Redo", "O krok dopředu", "Alt+Shift+Backspace", "O krok dopředu", kPlain, standard(QStyle::SP_ArrowForward)},
        {"Cut", "Vystřihnout", "Ctrl+X", "Vystřihnout", kPlain, badge("\u2702", kEdit)},
        {"CopyA", "Kopírovat", "Ctrl+C", "Kopírovat", kPlain, badge("C", kEdit)},
        {"Paste", "Vložit", "Ctrl+V", "Vložit", kPlain, badge("V", kEdit)},
        {"SelectAll", "Označit vše", "Ctrl+A"},
        {"Find", "Najdi", "Ctrl+F", "Najdi", kPlain, badge("?", kSearch)},
        {"FindNextText", "Najdi další", "F3"},
        {"Replace", "Nahradit", "Ctrl+R", "Nahradit", kPlain, badge("?\u2192", kSearch)},
        {"NormalniVyber", "Normální", "", "", kChecked},
        {"SloupcovyVyber", "Sloupcové", "", "", kCheck},
        {"RadkovyVyber", "Rádkové", "", "", kCheck},
        {"ViewToolBar1", "Soubory", "", "", kChecked},
        {"ViewToolBar2", "Editace", "", "", kChecked},
        {"ViewToolBar3", "Nástroje a výpočty", "", "", kChecked},
        {"ViewToolBar5", "Projekty", "", "", kChecked},
        {"PanelZdroju", "Panel zdrojů", "", "", kChecked},
        {"Funkce", "Panel šablon", "", "", kChecked},
        {"ConltrolXYZ", "Kontrola XYZ"},
        {"WriteToolIntoPanelMazak", "Vypsat nástroje do panelu - Mazak"},
        {"ToolTable", "Tabulka nástrojů Heidenhain", "F11", "", kCheck},
        {"ToolTable530", "Tabulka nástrojů Heidenhain i530", "Ctrl+F11", "", kCheck},
        {"InsertLine", "Vložit řádku do tabulky nástrojů"},
        {"DeleteLine", "Zrušit řadku v tabulce nástrojů"},
        {"WriteToolIntoPanelHeiden", "Vypsat nástroje do panelu - Heidenhain"},
        {"MSpecialChars", "Zobrazit řídící znaky", "", "", kCheck},
        {"MRemoveLeftChars", "Odstranit prázdné znaky vlevo"},
        {"Spacing", "Mezery v NC kodu"},
        {"Add", "Editace souřadnice", "F2"},
        {"Renumber", "Přečíslovat", "F10", "Přečíslovat", kPlain, badge("N#", kNcText)},
        {"FileCompare", "Porovnání souborů"},
        {"SyntaxeISO", "ISO", "Ctrl+1", "", kCheck},
        {"SyntaxeISO2", "ISO2", "Ctrl+2", "", kCheck},
        {"SyntaxeDialog", "Heidenhain Dialog", "Ctrl+3", "", kCheck},
        {"SyntaxeNone", "Žádná", "Ctrl+4", "", kCheck},
        {"Setup", "Nastavení", "F8", "Nastavení", kPlain, badge("\u2699", kPrint)},
        {"MExportToHTML", "Export do HTML"},
        {"Otacky", "Výpočet otáček", "F6", "Výpočet otáček", kPlain, badge("S", kCalculators)},
        {"Posuv", "Výpočet posuvů", "F7", "Výpočet posuv", kPlain, badge("F", kCalculators)},
        {"Vrchlik", "Výpočet vrchliku", "", "Vrchlík", kPlain, badge("\u2228", kCalculators)},
        {"Kruznice", "Výpočet bodů na kružnici", "", "Body na kružnici", kPlain, badge("\u25CB", kCalculators)},
        {"Primka", "Výpočet bodů na přímce", "", "Body na přímce", kPlain, badge("\u2500", kCalculators)},
        {"drzka", "Drážky", "", "Drážky", kPlain, badge("\u2337", kCalculators)},
        {"NewSabl", "Nová šablona"},
        {"EditSabl", "Editovat šablonu"},
        // The filters of the template panel's pop-up menu (exclusive; the panel groups them).
        {"PUPShowD", "Šablony na Dialog", "", "", kCheck},
        {"PUPShowI", "Šablony na  ISO", "", "", kCheck},
        {"PUPShowA", "Šablony na Vše", "", "", kChecked},
        {"ActionOpenProject", "Otevřít projekt", "Ctrl+Shift+O", "Otevře projekt", kPlain, standard(QStyle::SP_DirOpenIcon)},
        {"ActionNewProject", "Nový projekt", "Ctrl+Shift+N", "Otevře nový Projekt", kPlain,
         standard(QStyle::SP_FileDialogNewFolder)},
        {"ActionSaveProject", "Uložit Projekt", "Ctrl+Shift+S", "Uloží projekt", kPlain, badge("PS", kFiles)},
        {"ActionSaveProjectTo", "Uložit projekt do ..."},
        {"ActionCloseProject", "Zavřít projekt", "", "Zavře projekt", kPlain, badge("PX", kClose)},
        {"ActionRemProject", "Přejmenovat projekt"},
        {"MPropPRojekt", "Vlastnosti projektu"},
        {"Help", "Pomoc", "F1"},
        {"About", "O aplikaci Velmora"},
        {"MailAutor", "&Mail autor"},
        {"HomePage", "&Velmora home page"},
        {"SmazatSeznam", "Smazat seznam"},
        // Keys of the documents, in no menu: code completion and template expansion.
        {"CodeCompletion", "Doplnění kódu", "Ctrl+Space"},
        {"TemplateExpansion", "Rozvinutí šablony", "Ctrl+J"},
        // Commands of the subsystems that stand outside the main menu's table.
        {"PUPMENoFormat", "Vypsat nástroje do panelu - neformatované"}, // the editor's menu (tool lists)
        {"Torvel", "Torvel 50"},                                         // "Výpočty" (calculators)
        // Opens the project file in the action's data (the file browser); no menu shows it.
        {"ActionOpenProjectFile", "ActionOpenProjectFile"},
    };
    // The span takes its length from the array, so adding or removing a row needs no count kept in
    // step.
    return rows;
}

// Main menus enter the menu bar in the order listed. Popup menus stand apart and are reached by
// name through Commands::menu(). A SubMenu row is built only where some menu's entries name it, so
// its place in this list does not matter. One command can stand in several containers as the same
// action: SyntaxeISO sits in BarevnaSyntaxe and in SyntaxMenu and shows one check mark in both. An
// empty entry is a separator in menus and toolbars alike. Toolbar entries are looked up only as
// commands, never as submenus.
std::span<const ContainerRow> commandContainers() {
    using enum ContainerKind;
    // A static array of its own: the entries' lists live as long as the table.
    static const ContainerRow rows[] = {
        {MainMenu, "Soubor", "Soubor",
         {"New", "Open", "NaposledyOtevrene", "", "Save", "SaveTo", "SaveAll", "", "NewTable", "SaveTable", "PrintTnc", "",
          "NewTable530", "SaveTable530", "", "CloseOne", "CloseAll", "", "Print", "PrintPreview", "", "Konec"}},
        // The recent files (the documents put them in front of the dash).
        {SubMenu, "NaposledyOtevrene", "Naposledy otevřené", {"", "SmazatSeznam"}},
        {MainMenu, "Editace", "Editace",
         {"Undo", "Redo", "", "Cut", "CopyA", "Paste", "SelectAll", "", "Find", "FindNextText", "Replace", "Vyber"}},
        {SubMenu, "Vyber", "Výběr", {"NormalniVyber", "SloupcovyVyber", "RadkovyVyber"}},
        {MainMenu, "Nastroje", "Nástroje",
         {"PanelIkon", "PanelZdroju", "Funkce", "", "Mazak", "Heidenhain", "", "Text", "Add", "Renumber", "FileCompare",
          "BarevnaSyntaxe", "", "Setup", "MExportToHTML"}},
        {SubMenu, "PanelIkon", "Panel ikon", {"ViewToolBar1", "ViewToolBar2", "ViewToolBar3", "ViewToolBar5"}},
        {SubMenu, "Mazak", "Mazak", {"ConltrolXYZ", "WriteToolIntoPanelMazak"}},
        {SubMenu, "Heidenhain", "Heidenhain",
         {"ToolTable", "ToolTable530", "", "InsertLine", "DeleteLine", "", "WriteToolIntoPanelHeiden"}},
        {SubMenu, "Text", "Text", {"MSpecialChars", "MRemoveLeftChars", "Spacing"}},
        {SubMenu, "BarevnaSyntaxe", "Barevná syntaxe", {"SyntaxeISO", "SyntaxeISO2", "SyntaxeDialog", "SyntaxeNone"}},
        {MainMenu, "Vypocty", "Výpočty", {"Otacky", "Posuv", "Vrchlik", "Kruznice", "Primka", "drzka", "Torvel"}},
        {MainMenu, "Sablony", "Šablony", {"NewSabl", "EditSabl"}},
        {MainMenu, "Projekty", "Projekty",
         {"ActionOpenProject", "ActionNewProject", "ActionSaveProject", "ActionSaveProjectTo", "ActionCloseProject", "",
          "ActionRemProject", "MPropPRojekt"}},
        {MainMenu, "Simulace", "Simulace", {}}, // one item per procedure of the plug-ins
        {MainMenu, "Jazyk", "Jazyk", {}},       // one item per language file
        {MainMenu, "Pomoc", "Pomoc", {"Help", "About", "", "MailAutor", "HomePage"}},
        // The editor's context menu.
        {PopupMenu, "EditorMenu", "",
         {"Undo", "Redo", "", "Cut", "CopyA", "Paste", "SelectAll", "", "Renumber", "ToolTable", "",
          "WriteToolIntoPanelMazak", "WriteToolIntoPanelHeiden", "PUPMENoFormat"}},
        // The template panel's pop-up menu.
        {PopupMenu, "PopupMenuSablony", "", {"PUPShow", "NewSabl", "EditSabl"}},
        {SubMenu, "PUPShow", "Zobrazit     ", {"PUPShowD", "PUPShowI", "PUPShowA"}},
        // The highlighter menu of the status bar.
        {PopupMenu, "SyntaxMenu", "", {"SyntaxeISO", "SyntaxeISO2", "SyntaxeDialog", "SyntaxeNone"}},
        // The recent files under the "Open" tool button (the documents fill it).
        {PopupMenu, "OpenRecentMenu", "", {}},
        {ToolBar, "ToolBar1", "Soubory",
         {"New", "Open", "", "Save", "SaveAll", "", "CloseOne", "CloseAll", "", "Print", "PrintPreview", "", "NewTable",
          "SaveTable", "PrintTnc", "", "NewTable530", "SaveTable530"},
         "ViewToolBar1"},
        {ToolBar, "ToolBar2", "Editace", {"Undo", "Redo", "", "Cut", "CopyA", "Paste", "", "Find", "Replace"}, "ViewToolBar2"},
        {ToolBar, "ToolBar3", "Výpočty",
         {"Renumber", "Setup", "", "Kruznice", "Primka", "drzka", "Vrchlik", "", "Posuv", "Otacky"},
         "ViewToolBar3"},
        {ToolBar, "ToolBar5", "Projekt",
         {"ActionNewProject", "", "ActionOpenProject", "ActionSaveProject", "", "ActionCloseProject"},
         "ViewToolBar5"},
    };
    // The last field of each toolbar names the checkable command that shows or hides it. Those
    // four View commands start checked, and build() attaches their handlers itself. As a result
    // they are enabled without any subsystem attaching them, and toggling one hides or shows its
    // toolbar at once.
    return rows;
}

} // namespace velmora
