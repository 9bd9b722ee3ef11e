/*
 * Reads and writes the text files of the completion catalogue. Each list is read from its display
 * file one entry per non-blank line. Each change is made on a copy of the list in memory, written
 * to the display and insert files together by writePair, and only then adopted. Catalogue keeps
 * the function list, the result of reading it, the chosen function's index, and that function's
 * parameters with their own read result. chooseFunction must come before any parameter change, and
 * load drops the choice. An Unreadable read result blocks later writes, so a file that could not
 * be read is not written over.
 */
#include "shell/logic/catalogue.h"

#include "common/programfolder.h"
#include "common/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace velmora {

namespace {

// With 1-based columns the ISO description begins at index 8 and the Dialog description at index
// 16.
constexpr int kIsoDescriptionColumn = 9;     // 1-based
constexpr int kDialogDescriptionColumn = 17; // 1-based

// Only space and tab count as blanks; any other white space is part of a name or description.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString withoutLeadingBlanks(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return s.mid(i).toString();
}

QString withoutTrailingBlanks(QStringView s) {
    qsizetype n = s.size();
    while (n > 0 && isBlank(s[n - 1]))
        --n;
    return s.left(n).toString();
}

// An empty line also counts as blank, since the loop then finds nothing.
bool isEmptyLine(const QString &line) {
    for (QChar c : line)
        if (!isBlank(c))
            return false;
    return true;
}

CatalogueResult failure(CatalogueResult::Kind kind, const QString &path, const QString &reason = QString()) {
    CatalogueResult r;
    r.kind = kind;
    r.path = path;
    r.reason = reason;
    return r;
}

CatalogueResult badName(NameProblem problem) {
    CatalogueResult r;
    r.kind = CatalogueResult::BadName;
    r.name = problem;
    return r;
}

// Reads a display file; blank lines carry nothing and are left out.
CatalogueResult readDisplayFile(const QString &path, bool dialogForm, QList<CatalogueEntry> &out) {
    // The list is cleared first, so any failure below leaves it empty.
    out.clear();
    const QFileInfo fi(path);
    if (!fi.exists())
        return failure(CatalogueResult::Missing, path);
    // A path that exists but is a folder counts as Unreadable, so the list read from it can then
    // not be written back.
    if (!fi.isFile())
        return failure(CatalogueResult::Unreadable, path, QStringLiteral("není to soubor"));
    const LoadResult loaded = loadTextFile(path);
    if (!loaded.ok)
        return failure(CatalogueResult::Unreadable, path, loaded.error);
    for (const QString &line : loaded.lines)
        if (!isEmptyLine(line))
            out << (dialogForm ? readDialogFunctionLine(line) : readIsoLine(line));
    return {};
}

// A display file and its insert file, written from one list. Both are encoded
// before either is written; when the second cannot be written the first gets
// its previous contents back.
CatalogueResult writePair(const QString &displayPath, const QString &insertPath, const QList<CatalogueEntry> &list,
                          bool dialogForm) {
    // Both line lists are built from the same loop, so line i of each file is the same entry.
    QStringList display, insert;
    for (const CatalogueEntry &e : list) {
        display << (dialogForm ? dialogFunctionLine(e) : isoLine(e));
        insert << e.name;
    }
    QByteArray displayBytes, insertBytes;
    const auto encode = [](const QString &path, const QStringList &lines, QByteArray &bytes) {
        const SaveResult encoded = encodeLines(lines, bytes);
        if (encoded.ok)
            return CatalogueResult();
        CatalogueResult r = failure(CatalogueResult::Encoding, path, encoded.error);
        r.line = encoded.badLine;
        r.column = encoded.badColumn;
        return r;
    };
    // Both files are encoded before either is written, so an Encoding failure leaves both files
    // untouched.
    if (CatalogueResult r = encode(displayPath, display, displayBytes); !r.ok())
        return r;
    if (CatalogueResult r = encode(insertPath, insert, insertBytes); !r.ok())
        return r;
    QDir().mkpath(QFileInfo(displayPath).absolutePath());
    // The old display bytes are kept so they can be put back if the insert file cannot be written.
    // If they cannot be read, nothing is written at all.
    const bool hadDisplay = QFileInfo(displayPath).isFile();
    QByteArray previous;
    if (hadDisplay) {
        QFile f(displayPath);
        if (!f.open(QIODevice::ReadOnly))
            return failure(CatalogueResult::Unwritable, displayPath, f.errorString());
        previous = f.readAll();
    }
    QString error;
    if (!saveBytesAtomically(displayPath, displayBytes, &error))
        return failure(CatalogueResult::Unwritable, displayPath, error);
    if (!saveBytesAtomically(insertPath, insertBytes, &error)) {
        // Undoes the display write: the old bytes go back, or a display file created just now is
        // removed.
        if (hadDisplay)
            saveBytesAtomically(displayPath, previous);
        else
            QFile::remove(displayPath);
        return failure(CatalogueResult::Unwritable, insertPath, error);
    }
    return {};
}

// Names compare without regard to case, because a function name becomes a file name.
bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// `except` keeps an entry that is being edited from clashing with itself; -1 excludes no entry.
int indexOfName(const QList<CatalogueEntry> &list, const QString &name, int except) {
    for (int i = 0; i < list.size(); ++i)
        if (i != except && sameName(list[i].name, name))
            return i;
    return -1;
}

} // namespace

QString catalogueFolder(CatalogueKind kind) {
    return kind == CatalogueKind::Dialog ? QStringLiteral("data/dialog/") : QStringLiteral("data/");
}

// For example, "G01   Linear" gives name "G01" and description "Linear". A line without a blank is
// all name, with an empty description.
CatalogueEntry readIsoLine(const QString &line) {
    qsizetype blank = 0;
    while (blank < line.size() && !isBlank(line[blank]))
        ++blank;
    return {line.left(blank), withoutLeadingBlanks(QStringView(line).mid(blank))};
}

CatalogueEntry readDialogFunctionLine(const QString &line) {
    const QStringView v(line);
    // The first 15 characters with trailing blanks cut form the name; index 15 is skipped. A line
    // of 16 characters or fewer gives an empty description.
    return {withoutTrailingBlanks(v.left(kDialogNameWidth)), withoutLeadingBlanks(v.mid(kDialogDescriptionColumn - 1))};
}

QString isoLine(const CatalogueEntry &entry) {
    // Blanks = max(1, 8 − name length). "G1" gets 6 blanks, so the description starts at column 9.
    // A name of 8 or more characters still gets one blank, so readIsoLine can split the line
    // again.
    const int blanks = qMax(1, int(kIsoDescriptionColumn - 1 - entry.name.size()));
    return entry.name + QString(blanks, QLatin1Char(' ')) + entry.description;
}

QString dialogFunctionLine(const CatalogueEntry &entry) {
    // The name is padded with blanks to 16 characters, or cut to 16, so the description starts at
    // column 17. The 15-character limit keeps column 16 blank for new names.
    return entry.name.leftJustified(kDialogDescriptionColumn - 1, QLatin1Char(' '), true) + entry.description;
}

bool isFileNameSafe(const QString &name) {
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c))
            return false;
    return true;
}

// The order of the checks decides which problem is reported; a name of only blanks is Empty, never
// Duplicate. Blanks are refused only for ISO, whose lines split at the first blank. Length is
// limited only for Dialog names, which must fit columns 1 to 15.
NameProblem functionNameProblem(CatalogueKind kind, const QString &name, const QList<CatalogueEntry> &functions, int except) {
    if (name.trimmed().isEmpty())
        return NameProblem::Empty;
    if (!isFileNameSafe(name))
        return NameProblem::FileNameCharacter;
    if (kind == CatalogueKind::Iso && std::any_of(name.begin(), name.end(), isBlank))
        return NameProblem::Blank;
    if (kind == CatalogueKind::Dialog && name.size() > kDialogNameWidth)
        return NameProblem::TooLong;
    if (indexOfName(functions, name, except) >= 0)
        return NameProblem::Duplicate;
    return NameProblem::None;
}

// Parameter names name no file, so file name characters are allowed. Blanks are refused because
// parameter files use the ISO line form, which splits at the first blank.
NameProblem parameterNameProblem(const QString &name, const QList<CatalogueEntry> &parameters, int except) {
    if (name.trimmed().isEmpty())
        return NameProblem::Empty;
    if (std::any_of(name.begin(), name.end(), isBlank))
        return NameProblem::Blank;
    if (indexOfName(parameters, name, except) >= 0)
        return NameProblem::Duplicate;
    return NameProblem::None;
}

// --- Catalogue ---------------------------------------------------------------------------------

Catalogue::Catalogue(CatalogueKind kind) : kind_(kind) {}

QString Catalogue::file(const QString &name) const { return programFile(catalogueFolder(kind_) + name); }
QString Catalogue::displayFile() const { return file(QStringLiteral("funkce.cfg")); }
QString Catalogue::insertFile() const { return file(QStringLiteral("funkce_i.cfg")); }
// For example, a function "G81" has "G81_h.ca" (display form) and "G81.ca" (insert form) in the
// catalogue's folder.
QString Catalogue::parameterDisplayFile(const QString &function) const { return file(function + QStringLiteral("_h.ca")); }
QString Catalogue::parameterInsertFile(const QString &function) const { return file(function + QStringLiteral(".ca")); }

CatalogueResult Catalogue::load() {
    // The choice and the parameters are reset before reading. The read result is kept so that
    // functionsEditable can refuse later writes.
    chosen_ = -1;
    parameters_.clear();
    parametersRead_ = {};
    functionsRead_ = readDisplayFile(displayFile(), kind_ == CatalogueKind::Dialog, functions_);
    return functionsRead_;
}

CatalogueResult Catalogue::functionsEditable() const {
    // Only Unreadable blocks changes; after Missing a write may create the files.
    return functionsRead_.kind == CatalogueResult::Unreadable ? functionsRead_ : CatalogueResult();
}

CatalogueResult Catalogue::writeFunctions(const QList<CatalogueEntry> &list) const {
    if (CatalogueResult r = functionsEditable(); !r.ok())
        return r;
    return writePair(displayFile(), insertFile(), list, kind_ == CatalogueKind::Dialog);
}

CatalogueResult Catalogue::addFunction(CatalogueEntry entry) {
    if (CatalogueResult r = functionsEditable(); !r.ok())
        return r;
    // The entry is taken by value so it can be trimmed before its name is checked.
    entry.name = entry.name.trimmed();
    entry.description = entry.description.trimmed();
    if (const NameProblem p = functionNameProblem(kind_, entry.name, functions_); p != NameProblem::None)
        return badName(p);
    QList<CatalogueEntry> list = functions_;
    list << entry;
    // The parameter files must be possible before the list names the function.
    const QString paths[] = {parameterDisplayFile(entry.name), parameterInsertFile(entry.name)};
    for (const QString &path : paths)
        if (QFileInfo(path).exists() && !QFileInfo(path).isFile())
            return failure(CatalogueResult::Unwritable, path, QStringLiteral("není to soubor"));
    if (CatalogueResult r = writeFunctions(list); !r.ok())
        return r;
    // The list is adopted once both list files are written, before the parameter files are
    // created.
    functions_ = list;
    for (const QString &path : paths) {
        if (QFileInfo::exists(path))
            continue; // a file left from an earlier function of that name keeps its lines
        QString error;
        // An empty byte array creates an empty parameter file.
        if (!saveBytesAtomically(path, QByteArray(), &error))
            return failure(CatalogueResult::Unwritable, path, error);
    }
    return {};
}

CatalogueResult Catalogue::setDescription(int index, const QString &description) {
    // An index out of range changes nothing and reports Ok.
    if (index < 0 || index >= functions_.size())
        return {};
    QList<CatalogueEntry> list = functions_;
    list[index].description = description.trimmed();
    if (CatalogueResult r = writeFunctions(list); !r.ok())
        return r;
    functions_ = list;
    return {};
}

CatalogueResult Catalogue::removeFunction(int index, QStringList *notDeleted) {
    if (index < 0 || index >= functions_.size())
        return {};
    QList<CatalogueEntry> list = functions_;
    const QString name = list.takeAt(index).name;
    if (CatalogueResult r = writeFunctions(list); !r.ok())
        return r;
    functions_ = list;
    // Keeps the choice pointing at the same function. Removing the chosen function drops its
    // parameters; removing an earlier one shifts the index down, so chosen 3 becomes 2 after
    // removing 1.
    if (chosen_ == index) {
        chosen_ = -1;
        parameters_.clear();
        parametersRead_ = {};
    } else if (chosen_ > index) {
        --chosen_;
    }
    // A name that cannot be a file name (read from a file edited by hand) has no parameter files.
    if (!isFileNameSafe(name))
        return {};
    // Deletion happens only after the list files are written. A file that stays, including a
    // folder at that path, is reported through notDeleted, and the result is still Ok.
    for (const QString &path : {parameterDisplayFile(name), parameterInsertFile(name)}) {
        const QFileInfo fi(path);
        if (!fi.exists())
            continue;
        if (!fi.isFile() || !QFile::remove(path)) {
            if (notDeleted)
                *notDeleted << path;
        }
    }
    return {};
}

CatalogueResult Catalogue::chooseFunction(int index) {
    // Parameters are cleared first so a failed read leaves them empty. An index out of range
    // clears the choice and reports Ok.
    parameters_.clear();
    parametersRead_ = {};
    chosen_ = index >= 0 && index < functions_.size() ? index : -1;
    if (chosen_ < 0)
        return {};
    const QString name = functions_[chosen_].name;
    if (!isFileNameSafe(name)) {
        // Recording NoParameterFiles here makes parametersEditable refuse every change for this
        // function.
        parametersRead_ = failure(CatalogueResult::NoParameterFiles, QString());
        return parametersRead_;
    }
    // Parameter display files are always in ISO form. A missing file gives Missing, yet the
    // function stays chosen and its parameters stay editable.
    parametersRead_ = readDisplayFile(parameterDisplayFile(name), false, parameters_);
    return parametersRead_;
}

CatalogueResult Catalogue::parametersEditable() const {
    if (chosen_ < 0)
        return failure(CatalogueResult::NoParameterFiles, QString());
    if (parametersRead_.kind == CatalogueResult::Unreadable || parametersRead_.kind == CatalogueResult::NoParameterFiles)
        return parametersRead_;
    return {};
}

CatalogueResult Catalogue::writeParameters(const QList<CatalogueEntry> &list) const {
    if (CatalogueResult r = parametersEditable(); !r.ok())
        return r;
    // chosen_ is valid here because parametersEditable has checked it, and removeFunction keeps it
    // in step with the list.
    const QString name = functions_[chosen_].name;
    return writePair(parameterDisplayFile(name), parameterInsertFile(name), list, false);
}

CatalogueResult Catalogue::addParameter(CatalogueEntry entry) {
    if (CatalogueResult r = parametersEditable(); !r.ok())
        return r;
    entry.name = entry.name.trimmed();
    entry.description = entry.description.trimmed();
    if (const NameProblem p = parameterNameProblem(entry.name, parameters_); p != NameProblem::None)
        return badName(p);
    QList<CatalogueEntry> list = parameters_;
    list << entry;
    if (CatalogueResult r = writeParameters(list); !r.ok())
        return r;
    parameters_ = list;
    return {};
}

CatalogueResult Catalogue::setParameter(int index, CatalogueEntry entry) {
    // The index is checked before editability, so an index out of range reports Ok even when
    // nothing may be changed. Passing it as `except` lets the edited parameter keep its own name.
    if (index < 0 || index >= parameters_.size())
        return {};
    if (CatalogueResult r = parametersEditable(); !r.ok())
        return r;
    entry.name = entry.name.trimmed();
    entry.description = entry.description.trimmed();
    if (const NameProblem p = parameterNameProblem(entry.name, parameters_, index); p != NameProblem::None)
        return badName(p);
    QList<CatalogueEntry> list = parameters_;
    list[index] = entry;
    if (CatalogueResult r = writeParameters(list); !r.ok())
        return r;
    parameters_ = list;
    return {};
}

CatalogueResult Catalogue::removeParameter(int index) {
    if (index < 0 || index >= parameters_.size())
        return {};
    QList<CatalogueEntry> list = parameters_;
    list.removeAt(index);
    // Editability is checked inside writeParameters, before anything is written.
    if (CatalogueResult r = writeParameters(list); !r.ok())
        return r;
    parameters_ = list;
    return {};
}

} // namespace velmora
