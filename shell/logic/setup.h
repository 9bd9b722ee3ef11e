#pragma once
// SetupCNC.ini as the shell reads and writes it, through the rows of
// common/setupkeys.h. Nothing is cached: every call reads the settings in
// force (the settings dialog's fields, else the file) or opens the file,
// reads what it needs and closes it.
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
// ReadIniSetings: the options as SetupCNC.ini holds them. A document is set
// up with what was stored, so that settings entered in the settings dialog
// and left with Cancel are not applied.
EditorOptions readEditorOptions();
// The options the settings dialog holds now (the settings in force), which
// its OK puts on the active document.
EditorOptions currentEditorOptions();

// The settings in force (common/setupstore.h), read at each use.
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

// pripony.ext: one file-dialog filter per line ("Description|*.ext;*.x|..."),
// read from the program folder each time a dialog opens.
// The line of one dialog (0-based, in the order of fileDialogNames()), or
// `builtIn` when the file lacks it or the line is empty; `error` receives the
// reason when the file is there but cannot be read.
QString dialogFilter(int index, const QString &builtIn = QString(), QString *error = nullptr);
// The dialogs by their lines: "Otevírání souboru", "Ukládání souborů",
// "Geometrie kružnice", "Geometrie přímka", "Výpis nástrojů", "Projekt".
QStringList fileDialogNames();
// Turns a "Description|pattern|..." filter into the form of Qt's file dialogs.
QString qtFileFilter(const QString &filter);

// One entry of a filter line: a description and its pattern ("*.nc;*.h").
struct FilterEntry {
    QString description;
    QString pattern;
    bool operator==(const FilterEntry &) const = default;
};
// Splits a line into its entries: from the start, the text up to the next "|"
// is a description and the text up to the following "|" (or the end) its
// pattern; a description without a pattern gets an empty one.
QList<FilterEntry> splitFilterLine(const QString &line);
// A line from entries, each giving its description, "|", its pattern, "|".
// An entry with neither a description nor a pattern gives nothing.
QString buildFilterLine(const QList<FilterEntry> &entries);

struct FilterStore {
    bool ok = true;
    bool written = false; // the file was written (false also when the line was already so)
    QString error;         // why the file could not be read or written
    int badColumn = -1;    // 0-based position of a character Windows-1250 cannot hold
};
// Puts `line` as the line of dialog `index` into pripony.ext. Lines before it
// that the file lacks are added empty (an empty line stands for the dialog's
// built-in filter), so that nothing the user entered is dropped. A file that
// is there but cannot be read is never written.
FilterStore storeDialogFilter(int index, const QString &line);

} // namespace velmora
