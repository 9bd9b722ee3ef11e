#pragma once
// Where an installed Velmora keeps its program folder, and how that folder is
// made and kept up to date from the installed contents.
//
// Run from a build folder (or any folder that holds the executable next to
// its data), the folder of the executable is the program folder, as always.
// An installed copy finds its shipped contents beside its executables
// (<prefix>/share/velmora/ for <prefix>/bin/) and works in a folder of the
// user's own instead: <XDG data home>/velmora/ (~/.local/share/velmora/).
// That folder is made from the shipped contents on the first start; a newer
// install adds what is missing and updates the files the user never changed,
// and never overwrites a file the user did change. A record of what was
// copied (hidden file ".velmora-shipped") tells the two apart.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// Where the program folder of a run is.
struct ProgramLocation {
    QString folder;  // the program folder, with a trailing "/"
    QString shipped; // installed copy: the shipped contents (read-only), with "/"; else empty
    QString plugins; // installed copy: the installed plug-in folder, with "/"; else empty
    bool installed() const { return !shipped.isEmpty(); }
};

// The location for an executable in `executableFolder`, with the user's data
// home `dataHome` (XDG_DATA_HOME or ~/.local/share). Installed when the
// shipped contents lie at their place relative to the executable's folder
// (their pripony.ext tells them) and the executable's folder is no program
// folder itself.
ProgramLocation locateProgramFolder(const QString &executableFolder, const QString &dataHome);

// The location of this process (the running executable, the user's data home).
// Computed once; the plug-ins compute the same, as they live in the same process.
const ProgramLocation &currentProgramLocation();

// What a new install does with one shipped file.
enum class SyncStep {
    Copy,    // missing in the user's folder: copy it
    Replace, // the user's copy is the one copied last time, unchanged: take the new one
    Record,  // the user's file equals the shipped one: only note it as shipped
    Leave,   // the user's own (changed by him, or never copied by us): keep it
};

// The rule for one file, applied when the installed contents differ from
// those of the last start (a first start, a new install); a start with the
// same installed contents looks at no file, so a file the user deleted comes
// back only with the next install. `shipped`: hash of the installed file;
// `user`: hash of the user's file, none when it is missing; `recorded`: hash
// of what was copied there last, none when nothing was.
SyncStep syncStep(const QByteArray &shipped, const std::optional<QByteArray> &user,
                  const std::optional<QByteArray> &recorded);

// The record kept in the user's folder: the fingerprint of the installed
// contents last synchronised, and per relative path the hash of the file copied.
struct ShippedRecord {
    QByteArray fingerprint;
    QHash<QString, QByteArray> files;

    static ShippedRecord parse(const QByteArray &text); // unreadable lines are skipped
    QByteArray serialise() const;
};

// The name of the record inside the user's folder.
QString shippedRecordName();

// What went wrong while the user's folder was being made or brought up to date.
struct UserFolderError {
    QString path;   // the folder or file concerned
    QString reason; // as the system says it
};

// What a synchronisation did, for tests and messages.
struct SyncReport {
    QStringList copied, replaced, kept; // relative paths; kept: the user's changed files
    bool skipped = false;               // the same installed contents as last time: nothing looked at
    std::optional<UserFolderError> error;
    bool ok() const { return !error.has_value(); }
};

// Makes `userFolder` from `shippedFolder`, or brings it up to date, by the rule
// of syncStep; makes its Plugin/ folder; checks that it can be written. Each
// file is written atomically and the record last, so a start that is cut
// short leaves whole files and is finished by the next one.
SyncReport syncUserProgramFolder(const QString &shippedFolder, const QString &userFolder);

// The folders searched for plug-ins, in load order: for an installed copy the
// installed plug-in folder (its libraries come and go with the install), then
// Plugin/ of the program folder (the user's own plug-ins, and the settings
// files such as Plugin/Simdra.ini); else that Plugin/ alone.
QStringList pluginFolders();

// syncUserProgramFolder for this process when it is an installed copy; for a
// run from a build folder nothing is done (and the report is ok).
SyncReport prepareProgramFolder();

} // namespace velmora
