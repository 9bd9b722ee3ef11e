#include "common/userfolder.h"

#include "common/programfolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sys/stat.h>

// Where the installed contents lie relative to the folder of the installed
// executables; the build sets both from its install layout.
#ifndef VELMORA_SHIPPED_FROM_BIN
#define VELMORA_SHIPPED_FROM_BIN "../share/velmora"
#endif
#ifndef VELMORA_PLUGINS_FROM_BIN
#define VELMORA_PLUGINS_FROM_BIN "../lib/velmora/Plugin"
#endif

namespace velmora {
namespace {

QString withSlash(QString s) {
    if (!s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s;
}

QString cleanFolder(const QString &base, const QString &relative) {
    return withSlash(QDir::cleanPath(withSlash(base) + relative));
}

// The file that marks a folder as holding program-folder contents.
bool holdsProgramFiles(const QString &folder) { return QFileInfo(folder + QStringLiteral("pripony.ext")).isFile(); }

// Relative paths of every file below `folder`, sorted.
QStringList filesBelow(const QString &folder) {
    QStringList out;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(base.relativeFilePath(it.next()));
    std::sort(out.begin(), out.end());
    return out;
}

// Names, sizes and times (of the last change of the contents and of the
// file itself, to the nanosecond) of the installed files: any new install
// changes it, and a start without one reads no file.
QByteArray fingerprintOf(const QString &folder, const QStringList &files) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString &rel : files) {
        h.addData(rel.toUtf8());
        struct stat st {};
        if (::stat(QFile::encodeName(folder + rel).constData(), &st) == 0)
            h.addData(QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
                      QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' ' + QByteArray::number(qint64(st.st_ctim.tv_sec)) +
                      '.' + QByteArray::number(qint64(st.st_ctim.tv_nsec)));
        h.addData("\n");
    }
    return h.result().toHex();
}

std::optional<QByteArray> hashOf(const QString &path, QString *reason = nullptr) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = f.errorString();
        return std::nullopt;
    }
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) {
        if (reason)
            *reason = f.errorString();
        return std::nullopt;
    }
    return h.result().toHex();
}

// mkdir -p; when it fails, `failed` is the path that could not be made and
// `reason` says why.
bool makeFolder(const QString &folder, QString &failed, QString &reason) {
    const QString clean = QDir::cleanPath(folder);
    const QFileInfo info(clean);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink()) {
        failed = clean;
        reason = QStringLiteral("it is a file, not a folder");
        return false;
    }
    const QString parent = info.path();
    if (parent != clean && !makeFolder(parent, failed, reason))
        return false;
    if (::mkdir(QFile::encodeName(clean).constData(), 0777) != 0 && !(errno == EEXIST && QFileInfo(clean).isDir())) {
        failed = clean;
        reason = qt_error_string(errno);
        return false;
    }
    return true;
}

bool writeAtomically(const QString &path, const QByteArray &bytes, QString &reason) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        reason = out.errorString();
        return false;
    }
    return true;
}

} // namespace

ProgramLocation locateProgramFolder(const QString &executableFolder, const QString &dataHome) {
    ProgramLocation loc;
    const QString exe = withSlash(QDir::cleanPath(executableFolder));
    const QString shipped = cleanFolder(exe, QStringLiteral(VELMORA_SHIPPED_FROM_BIN));
    if (holdsProgramFiles(exe) || !holdsProgramFiles(shipped) || dataHome.isEmpty()) {
        loc.folder = exe;
        return loc;
    }
    loc.shipped = shipped;
    loc.plugins = cleanFolder(exe, QStringLiteral(VELMORA_PLUGINS_FROM_BIN));
    loc.folder = cleanFolder(dataHome, QStringLiteral("velmora"));
    return loc;
}

const ProgramLocation &currentProgramLocation() {
    // Needs the application object for the executable's folder; the plug-ins
    // and the tools always run after it is made.
    static const ProgramLocation loc = [] {
        const QString exe =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        return locateProgramFolder(exe, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    }();
    return loc;
}

SyncStep syncStep(const QByteArray &shipped, const std::optional<QByteArray> &user,
                  const std::optional<QByteArray> &recorded) {
    if (!user)
        return SyncStep::Copy;
    if (*user == shipped)
        return SyncStep::Record;
    if (recorded && *recorded == *user)
        return SyncStep::Replace;
    return SyncStep::Leave;
}

QString shippedRecordName() { return QStringLiteral(".velmora-shipped"); }

ShippedRecord ShippedRecord::parse(const QByteArray &text) {
    ShippedRecord r;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype space = line.indexOf(' ');
        if (space <= 0 || space + 1 >= line.size())
            continue;
        const QByteArray key = line.left(space);
        const QByteArray value = line.mid(space + 1);
        if (key == "install")
            r.fingerprint = value;
        else if (key.size() == 64 && std::all_of(key.begin(), key.end(), [](char c) { return std::isxdigit(uchar(c)); }))
            r.files.insert(QString::fromUtf8(value), key);
    }
    return r;
}

QByteArray ShippedRecord::serialise() const {
    QByteArray out = "# Velmora: the installed files as last copied into this folder (do not edit).\n";
    out += "install " + fingerprint + '\n';
    QStringList paths = files.keys();
    std::sort(paths.begin(), paths.end());
    for (const QString &p : paths)
        out += files.value(p) + ' ' + p.toUtf8() + '\n';
    return out;
}

SyncReport syncUserProgramFolder(const QString &shippedFolder, const QString &userFolder) {
    SyncReport report;
    const QString shipped = withSlash(shippedFolder);
    const QString user = withSlash(userFolder);
    auto fail = [&](const QString &path, const QString &reason) {
        report.error = UserFolderError{QDir::toNativeSeparators(path), reason};
        return report;
    };

    QString reason, failed;
    if (!makeFolder(user + QStringLiteral("Plugin"), failed, reason))
        return fail(failed, reason);
    if (!QFileInfo(user).isWritable())
        return fail(user, QStringLiteral("the folder cannot be written"));

    const QStringList files = filesBelow(shipped);
    const QByteArray fingerprint = fingerprintOf(shipped, files);
    const QString recordPath = user + shippedRecordName();
    ShippedRecord record;
    {
        QFile f(recordPath);
        if (f.open(QIODevice::ReadOnly))
            record = ShippedRecord::parse(f.readAll());
    }
    if (record.fingerprint == fingerprint) {
        report.skipped = true;
        return report;
    }
    for (const QString &rel : files) {
        const std::optional<QByteArray> shippedHash = hashOf(shipped + rel, &reason);
        if (!shippedHash)
            return fail(shipped + rel, reason);
        const QString target = user + rel;
        const std::optional<QByteArray> userHash =
            QFileInfo::exists(target) ? hashOf(target, &reason) : std::optional<QByteArray>();
        if (QFileInfo::exists(target) && !userHash)
            return fail(target, reason);
        const auto it = record.files.constFind(rel);
        const std::optional<QByteArray> recorded =
            it == record.files.constEnd() ? std::optional<QByteArray>() : std::optional<QByteArray>(*it);

        const SyncStep step = syncStep(*shippedHash, userHash, recorded);
        if (step == SyncStep::Copy || step == SyncStep::Replace) {
            QFile in(shipped + rel);
            if (!in.open(QIODevice::ReadOnly))
                return fail(shipped + rel, in.errorString());
            const QByteArray bytes = in.readAll();
            if (!makeFolder(QFileInfo(target).path(), failed, reason))
                return fail(failed, reason);
            if (!writeAtomically(target, bytes, reason))
                return fail(target, reason);
            (step == SyncStep::Copy ? report.copied : report.replaced).append(rel);
        } else if (step == SyncStep::Leave && userHash) {
            report.kept.append(rel);
        }
        if (step != SyncStep::Leave)
            record.files.insert(rel, *shippedHash);
    }
    record.fingerprint = fingerprint;
    if (!writeAtomically(recordPath, record.serialise(), reason))
        return fail(recordPath, reason);
    return report;
}

QStringList pluginFolders() {
    QStringList folders;
    const ProgramLocation &loc = currentProgramLocation();
    // Not when a test or tool pointed the program folder elsewhere.
    if (loc.installed() && programFolder() == loc.folder)
        folders.append(loc.plugins);
    folders.append(programFile(QStringLiteral("Plugin")));
    return folders;
}

SyncReport prepareProgramFolder() {
    const ProgramLocation &loc = currentProgramLocation();
    if (!loc.installed())
        return SyncReport{};
    return syncUserProgramFolder(loc.shipped, loc.folder);
}

} // namespace velmora
