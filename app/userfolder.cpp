/*
 * Tells the desktop which entry and icon the program runs under, then prepares the program folder.
 * If that fails, the user is shown the folder and the failing path with its reason, and the caller
 * gets false.
 */
#include "app/userfolder.h"

#include "common/userfolder.h"
#include "shell/widgets/kit/qtuserio.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>

namespace velmora {

bool prepareInstalledRun() {
    const ProgramLocation &location = currentProgramLocation();
    // A run from outside an installation skips both the desktop setup and the folder preparation
    // and always goes on.
    if (!location.installed())
        return true;
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("velmora")));

    const SyncReport report = prepareProgramFolder();
    if (report.ok())
        return true;
    QtUserIO io;
    io.error(QStringLiteral("Velmora si nemůže připravit složku programu\n%1\n\n%2:\n%3\n\nProgram bude ukončen.")
                 .arg(QDir::toNativeSeparators(location.folder), report.error->path, report.error->reason));
    return false;
}

} // namespace velmora
