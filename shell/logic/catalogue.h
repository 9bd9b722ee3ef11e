#pragma once
// The function catalogue of code completion: one list of NC functions per
// control system, each function with its own list of parameters.
//
// Files, all in the program folder (names found without regard to case):
//   data/funkce.cfg          ISO functions, display form: the name, blanks up
//                            to column 9 (at least one), the description
//   data/funkce_i.cfg        ISO functions, insert form: the name alone
//   data/<name>_h.ca         parameters of one function, display form as above
//   data/<name>.ca           the same parameters, insert form
//   data/dialog/funkce.cfg   Dialog functions: the name in columns 1 to 15,
//                            column 16 blank, the description from column 17
//   data/dialog/funkce_i.cfg and data/dialog/<name>_h.ca, <name>.ca likewise
//
// A list lives twice, as a display file and an insert file written anew from
// the list at every change; the display file is the one read back. The name
// of a function names its parameter files, so names are unique in a list
// (compared without regard to case, as file names are).
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

enum class CatalogueKind { Iso, Dialog };

struct CatalogueEntry {
    QString name;
    QString description;
    bool operator==(const CatalogueEntry &) const = default;
};

// The catalogue's folder below the program folder: "data/" or "data/dialog/".
QString catalogueFolder(CatalogueKind kind);

// The longest name of a Dialog function: the columns before the description.
constexpr int kDialogNameWidth = 15;

// One display line of the ISO function list or of any parameter file: the
// name runs to the first blank (a tab counts as one), the description is the
// rest without its leading blanks.
CatalogueEntry readIsoLine(const QString &line);
// One display line of the Dialog function list: the name is columns 1 to 15
// without trailing blanks, column 16 is skipped, the description is the text
// from column 17 without leading blanks.
CatalogueEntry readDialogFunctionLine(const QString &line);
// The display lines written for an entry.
QString isoLine(const CatalogueEntry &entry);
QString dialogFunctionLine(const CatalogueEntry &entry);

// Why a name typed for a function or a parameter cannot be taken.
enum class NameProblem {
    None,
    Empty,             // nothing but blanks
    Blank,             // a blank inside a name read up to its first blank
    TooLong,           // a Dialog function name beyond 15 characters
    FileNameCharacter, // a character no file name may hold: < > : " / \ | ? * or a control character
    Duplicate,         // the list holds that name already
};
// A function name, checked against the list it is to join; `except` is the
// index of the entry being edited (-1 for a new one). The name is taken as
// typed: trim it first.
NameProblem functionNameProblem(CatalogueKind kind, const QString &name, const QList<CatalogueEntry> &functions, int except = -1);
NameProblem parameterNameProblem(const QString &name, const QList<CatalogueEntry> &parameters, int except = -1);
// Whether a name can stand in a file name: not empty and without the characters above.
bool isFileNameSafe(const QString &name);

// The outcome of reading or changing a catalogue file.
struct CatalogueResult {
    enum Kind {
        Ok,
        BadName,    // `name` says why; no file was touched
        Missing,    // `path` does not exist
        Unreadable, // `path` exists but cannot be read (`reason`); it is never written over
        Unwritable, // `path` cannot be written (`reason`); the files and the list are as before
        Encoding,   // a character Windows-1250 cannot hold, at `line`/`column` (0-based) of `path`
        NoParameterFiles, // no function is chosen, or its name (from a file edited by hand) cannot name a file
    };
    Kind kind = Ok;
    NameProblem name = NameProblem::None;
    QString path;
    QString reason;
    int line = -1;
    int column = -1;
    bool ok() const { return kind == Ok; }
};

// One catalogue as the settings pages edit it: the function list and the
// parameters of the function chosen last. Every change is written at once;
// a change that cannot be written leaves the list and the files as they were.
class Catalogue {
public:
    explicit Catalogue(CatalogueKind kind);

    CatalogueKind kind() const { return kind_; }
    // Full paths of the files, found without regard to case.
    QString displayFile() const;
    QString insertFile() const;
    QString parameterDisplayFile(const QString &function) const;
    QString parameterInsertFile(const QString &function) const;

    // --- functions ----------------------------------------------------------
    // Reads the function list from its display file and forgets the chosen
    // function. A missing or unreadable file leaves the list empty; after an
    // unreadable one every change is refused with the same result, so the
    // file is never written over.
    CatalogueResult load();
    const QList<CatalogueEntry> &functions() const { return functions_; }
    // Whether the function list may be changed: not after an unreadable display file.
    CatalogueResult functionsEditable() const;
    // Appends a function, writes both list files and creates its two parameter
    // files where they do not exist yet (existing ones keep their lines).
    CatalogueResult addFunction(CatalogueEntry entry);
    CatalogueResult setDescription(int index, const QString &description);
    // Removes a function, writes both list files and deletes its two
    // parameter files; the paths of those that could not be deleted go to
    // `notDeleted`. When the list cannot be written nothing is deleted.
    CatalogueResult removeFunction(int index, QStringList *notDeleted = nullptr);

    // --- parameters of one function ------------------------------------------
    // Reads the parameters of function `index` from its display parameter
    // file and makes it the chosen function (also when the file is missing).
    CatalogueResult chooseFunction(int index);
    int chosenFunction() const { return chosen_; }
    const QList<CatalogueEntry> &parameters() const { return parameters_; }
    // Whether the chosen function's parameters may be changed: a function is
    // chosen, its name can name a file, and its display file was not unreadable.
    CatalogueResult parametersEditable() const;
    // Changes of the chosen function's parameters, both parameter files written.
    CatalogueResult addParameter(CatalogueEntry entry);
    CatalogueResult setParameter(int index, CatalogueEntry entry);
    CatalogueResult removeParameter(int index);

private:
    QString file(const QString &name) const;
    CatalogueResult writeFunctions(const QList<CatalogueEntry> &list) const;
    CatalogueResult writeParameters(const QList<CatalogueEntry> &list) const;

    CatalogueKind kind_;
    QList<CatalogueEntry> functions_;
    CatalogueResult functionsRead_;   // Unreadable blocks every change of the list
    int chosen_ = -1;
    QList<CatalogueEntry> parameters_;
    CatalogueResult parametersRead_;  // the same for the chosen function's parameters
};

} // namespace velmora
