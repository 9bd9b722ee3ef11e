/*
 * Finds the program folder and the files inside it. programFolder takes a folder set through
 * setProgramFolder first, then the executable's location once a QCoreApplication exists, and
 * otherwise the working folder. programFile and setupIniPath pass that folder to findFileNoCase.
 * findFileNoCase tries the exact path first and only then walks the path's components without
 * regard to letter case.
 */
#include "common/programfolder.h"

#include "common/userfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmora {
namespace {

// A function-local static, so it exists before first use; empty means that no override is set.
QString &folderOverride() {
    static QString f;
    return f;
}

QString withSlash(QString s) {
    if (!s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s;
}

} // namespace

QString localFolder(const QString &stored) {
    const QString f = stored.trimmed();
    // A blank text, or one naming no existing folder, falls back to the home folder.
    if (!f.isEmpty() && QFileInfo(f).isDir())
        return QFileInfo(f).absoluteFilePath();
    return QDir::homePath();
}

QString programFolder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    // currentProgramLocation is used only once an application object exists; before that, the
    // working folder stands in.
    if (QCoreApplication::instance())
        return currentProgramLocation().folder;
    return withSlash(QDir::currentPath());
}

void setProgramFolder(const QString &folder) {
    // An empty folder clears the override; any other is made absolute and given a trailing slash,
    // so callers can append file names directly.
    folderOverride() = folder.isEmpty() ? QString() : withSlash(QDir(folder).absolutePath());
}

QString findFileNoCase(const QString &base, const QString &relative) {
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString direct = withSlash(base) + rel;
    if (QFileInfo::exists(direct))
        return direct;
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = withSlash(base);
    for (int i = 0; i < parts.size(); ++i) {
        const QDir dir(cur);
        QString found;
        if (dir.exists()) {
            const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &n : names) {
                // A case-insensitive match is kept, but the search goes on for an exact one;
                // without an exact match, the last case-insensitive match in the listing wins.
                if (n.compare(parts[i], Qt::CaseInsensitive) == 0) {
                    found = n;
                    if (n == parts[i])
                        break;
                }
            }
        }
        // One missing component ends the search, and the exact-case path base + relative is
        // returned, so a caller creating the file gets that name.
        if (found.isEmpty())
            return direct;
        cur += found;
        // No slash after the last component, so a file path never ends in "/".
        if (i + 1 < parts.size())
            cur += QLatin1Char('/');
    }
    return cur;
}

QString programFile(const QString &relative) { return findFileNoCase(programFolder(), relative); }

QString setupIniPath() { return programFile(QStringLiteral("SetupCNC.ini")); }

} // namespace velmora
