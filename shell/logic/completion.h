#pragma once
// Code completion (Ctrl+Space) and template expansion (Ctrl+J): the rules,
// and the lists the main window keeps between uses.
//
// Completion offers the function catalogue (see catalogue.h) of the system
// of the active template set: the ISO catalogue in data/, or for a set whose
// fourth line names a folder ("dialog:dialog\") the catalogue in that folder
// below data/. Inside an ISO block that holds a G function the catalogue
// knows, it offers that function's parameters the block does not use yet.
//
// Expansion replaces the word before the caret by the text of an entry of
// the active template set's file.
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// --- completion --------------------------------------------------------------------------------

// The system of a template set: line 4 of its file from the eighth character
// on ("dialog:none" gives "none", "dialog:dialog\" gives "dialog\"), without
// trailing blanks. A set without that text is an ISO set: "none".
QString templateSystem(const QStringList &setLines);
// Whether a system names a catalogue folder of its own (anything but "none").
bool isCatalogueSystem(const QString &system);

// The G code of a block: "G" and the digits right after the first capital
// "G" of the line; just "G" when there is no "G" or no digit follows it.
QString gCodeOfLine(const QString &line);

// The entries a popup offers: the lines shown and, for each, the text it inserts.
struct CompletionList {
    QStringList display;
    QStringList insert;
};
// The text choosing entry `index` inserts: its insert line; a display line
// without one (a shorter insert file) inserts its first word.
QString insertTextOf(const CompletionList &list, int index);

// Takes out of `list`, from the last entry to the first, every parameter
// whose insert line occurs in `blockText`.
void dropUsedParameters(CompletionList &list, const QString &blockText);

// A missing or unreadable catalogue file; `reason` is empty for a missing one.
struct CatalogueFileProblem {
    QString path;
    QString reason;
};

// The lists of the main window: they change when another template tab is
// chosen and at each Ctrl+Space. Files are read from the program folder.
class CompletionLists {
public:
    // The active template tab changed (or a document was created or opened):
    // `setLines` are the lines of its set file. Returns the catalogue files
    // that could not be read (their lists are then empty). `dialog` tells
    // whether the set has a system of its own, for which the Dialog
    // highlighter is chosen.
    QList<CatalogueFileProblem> templateSetChosen(const QStringList &setLines, bool *dialog = nullptr);

    // What Ctrl+Space shows for the caret's line: the popup's title and its
    // entries. A missing parameter file leaves the function list; nothing is reported.
    struct Popup {
        QString title;
        CompletionList list;
    };
    Popup prepare(const QString &line);

    const CompletionList &lists() const { return lists_; }
    const QStringList &catalogueNames() const { return catalogue_; }
    const QStringList &expansionLines() const { return expansion_; }
    bool hasSystem() const { return systemFlag_; }
    QString system() const { return system_; }

private:
    CompletionList lists_;
    QStringList catalogue_;
    QStringList expansion_;
    QString system_;
    bool systemFlag_ = false;
};

// --- expansion ---------------------------------------------------------------------------------

struct ExpansionEntry {
    QString name;
    QString comment;
    QStringList text;
};

// The entries of a template set's lines. When the first line begins with "[",
// every line beginning with "[" starts an entry: "[name | comment]" (the name
// runs to the first blank; without a blank a final "]" is not part of it),
// and the lines up to the next such line are its text; the first line itself
// is the set's heading ("[popis | popis]") and no entry. Otherwise each
// non-empty line not beginning with "=" starts an entry named by the whole
// line, and each following line beginning with "=" adds a line to its text.
QList<ExpansionEntry> expansionEntries(const QStringList &lines);

// The word Ctrl+J expands: the text before the caret back to the first blank,
// control character or one of "()[]{}.".
QString expansionToken(QStringView textBeforeCaret);

// The entry a token names: searched from the last to the first without regard
// to case, an entry whose name equals the token; else the one entry whose
// name begins with it; else none (-1).
int findExpansionEntry(const QList<ExpansionEntry> &entries, const QString &token);

// The text that replaces the token: the entry's lines, every line after the
// first indented by `indent` blanks (the characters before the token in its
// line). The first "|" is taken out and marks the caret; without one the
// caret stands after the text. `caretColumn` counts from the token's start on
// the first line and from the line's start on the others (0-based).
struct ExpandedText {
    QStringList lines;
    int caretLine = 0;
    int caretColumn = 0;
};
ExpandedText expandEntry(const ExpansionEntry &entry, int indent);

} // namespace velmora
