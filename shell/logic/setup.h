#pragma once
// SetupCNC.ini as the shell reads and writes it, through the rows of
// common/setupkeys.h. Nothing is cached: every call opens the file, reads
// what it needs and closes it.
#include "common/colour.h"
#include "common/ini.h"
#include "common/setupkeys.h"

#include <QString>
#include <QStringList>

#include <iterator>

namespace velmora {

IniFile setupIni();

// The editor options a document is set up with.
struct EditorOptions {
    int cursor = 0;          // 0 horizontal line, 1 vertical line, other values leave the caret alone
    bool tabInText = false;  // Tab goes into the text (else it moves the focus)
    int tabWidth = 8;
    int spacing = 0;         // extra pixels between lines
    bool dragDrop = true;
    bool showInfoLine = true;
    bool trim = true;        // trailing blanks go as a line is edited
    int fontSize = 10;
    ColorValue background = clCream;
};
EditorOptions readEditorOptions();
// The editor options of section "Editor" as WriteIniSetings writes them until
// the settings dialog holds them: each stored value again, or its default.
void keepEditorOptions(SetupWriter &writer);

bool enterInsertsBlock();   // "Enter"
bool upperCaseOnly();       // "UpCase"
bool askBeforeOverwrite();  // "Overwrite"
// The block prefix ("EnterText", default "N1 ", which reads as "N1").
QString blockPrefix();
// The highlighter given to new and opened documents ("Prirazeni"): 0 ISO, 1 ISO2, 2 Dialog, 3 none.
int defaultHighlighterChoice();

// The seven working folders (section "Adresar") and their captions (section "Adresare").
constexpr int kWorkingFolderCount = int(std::size(setupini::adresar::all));
QStringList workingFolderKeys();          // "OverProg", ..., "Projekty"
QStringList builtInFolderCaptions();      // "Ověřené programy", ...
QStringList readWorkingFolders();
QStringList readFolderCaptions();

// Recent files, section "LastOpen", key "1" the newest.
constexpr int kRecentCount = int(std::size(setupini::lastopen::all));
QStringList readRecentFiles();            // newest first, empty keys skipped
// Moves keys 4..1 one down (each non-empty one) and writes the path to key 1.
bool addRecentFile(IniFile &ini, const QString &path);
bool clearRecentFiles(IniFile &ini);

// pripony.ext: one file-dialog filter per line ("Description|*.ext;*.x|..."), read from the program folder.
// A missing file gives no lines.
QStringList readDialogFilters(bool *ok = nullptr);
QString dialogFilter(int index, const QString &builtIn = QString()); // 0-based line, or builtIn when missing
// Turns a "Description|pattern|..." filter into the form of Qt's file dialogs.
QString qtFileFilter(const QString &filter);

} // namespace velmora
