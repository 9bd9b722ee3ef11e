#pragma once
// The folder of template sets (sablony/*.sab) as a whole: the set table the
// panel filters use, the filter rules, and making a new set.
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// One set as the panel filters see it: the tab caption (line 2 after the
// first ":") and whether line 4 lacks "none" (a Dialog set). A file with
// fewer than four lines has no "none" in line 4 and counts as a Dialog set.
struct SetTableEntry {
    QString name;    // line 2 before the ":" (the tab's name)
    QString caption; // line 2 after the ":", leading blank included
    bool dialog = false;
};

// The entry of one set file's lines; false when the file has fewer than two lines.
bool setTableEntry(const QStringList &lines, const QString &fallbackName, SetTableEntry &entry);

// The set table of a folder: every readable "*.sab" (any letter case) in the
// order of templateSetFiles. The tables have no fixed size.
QList<SetTableEntry> readSetTable(const QString &folder);

// The set files of a folder in the order the panel shows them: by name, letter
// case aside, so that every machine shows the same tabs in the same order.
QStringList templateSetFiles(const QString &folder);

// The panel's "Zobrazit" choice.
enum class SetFilter { Dialog, Iso, All };

// Whether a tab is shown: it must not be unchecked in the settings' set list,
// and for the Dialog and ISO filters the table must hold an entry with its
// caption and that kind.
bool tabPassesFilter(SetFilter filter, const QString &caption, const QList<SetTableEntry> &table,
                     bool uncheckedInSettings);

// --- a new set -------------------------------------------------------------

struct NewSet {
    QString name;        // at most 8 characters; the file's base name
    QString description; // the tab caption, written after ": "
    QString info;        // the information text ("Informace o systému")
    bool dialog = false; // "dialog:dialog\" rather than "dialog:none"
};

enum class NewSetProblem {
    None,
    Missing,          // name or description empty (language text NoCreate)
    BadName,          // not a name a set file and a tab can have
    BadDescription,   // a character the settings file cannot keep in a key
    CaptionTaken,     // another set already has this caption
    Exists,           // the set file exists (language text TExists)
};

// A set name is at most 8 characters: a letter or "_" first, then letters,
// digits or "_" (ASCII), and none of the device names a file cannot have
// (CON, PRN, AUX, NUL, COM1..9, LPT1..9).
bool isValidSetName(const QString &name);

// Checks a new set against the folder and the captions of the sets there.
// The name is compared trimmed and without regard to letter case.
NewSetProblem checkNewSet(const NewSet &set, const QString &folder, const QStringList &captions);

// The four lines of a new set file.
QStringList newSetLines(const NewSet &set);

// The path a set of that name is written to (the existing file of any letter case, else name + ".sab").
QString setFilePath(const QString &folder, const QString &name);

} // namespace velmora
