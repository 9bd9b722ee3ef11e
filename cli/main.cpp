// velmora-cli COMMAND [options] FILE...: the program's own logic on files.
#include "cli/cli.h"

#include "common/programfolder.h"
#include "common/userfolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

using namespace velmora;

// An installed copy works in the user's program folder, as Velmora does; the
// tool only reads it, so when the folder cannot be made it says so and reads
// the installed contents instead.
static void prepareUserFolder() {
    const ProgramLocation &location = currentProgramLocation();
    const SyncReport report = prepareProgramFolder();
    if (report.ok())
        return;
    QString text = QStringLiteral("velmora-cli: warning: cannot prepare the program folder %1 (%2: %3)")
                       .arg(location.folder, report.error->path, report.error->reason);
    if (!QFileInfo(location.folder + QStringLiteral("pripony.ext")).isFile()) {
        setProgramFolder(location.shipped);
        text += QStringLiteral("; reading the installed files in %1").arg(location.shipped);
    }
    cli::writeError(text);
}

static void printOverview() {
    QString text = QStringLiteral(
        "usage: velmora-cli COMMAND [options] FILE...\n"
        "       velmora-cli COMMAND --help\n\n"
        "Runs Velmora's own logic on NC programs and tool tables, for scripts and batch work.\n"
        "Program text goes to standard output in Windows-1250 with CR LF, as Velmora saves files;\n"
        "--utf8 prints UTF-8 with LF instead. Numbers in options accept \".\" or \",\".\n"
        "Exit status: 0 all well; 1 the command found something; 2 bad usage or bad input.\n\n"
        "Commands:\n");
    for (const auto &kv : cli::registry())
        text += QStringLiteral("  %1%2\n").arg(kv.first, -16).arg(kv.second.summary);
    if (cli::registry().empty())
        text += QStringLiteral("  (none yet)\n");
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

// A program of a million lines is a million small strings: with the allocator on
// transparent huge pages the kernel maps them in large pieces instead of one page
// fault per 4 KiB, which halves the time of a whole-file command. The allocator
// reads the setting only when a process starts, so the tool starts itself once more
// with it; when that fails it simply goes on.
static void useHugePages(char **argv) {
    if (std::getenv("VELMORA_CLI_RESTARTED"))
        return;
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb"))
        return;
    std::string value = tunables && *tunables ? std::string(tunables) + ":glibc.malloc.hugetlb=1" : "glibc.malloc.hugetlb=1";
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
    setenv("VELMORA_CLI_RESTARTED", "1", 1);
    execv("/proc/self/exe", argv);
    // Still here: the restart failed; the settings of this process stay as they were.
    if (tunables)
        setenv("GLIBC_TUNABLES", tunables, 1);
    else
        unsetenv("GLIBC_TUNABLES");
}

// The command named on the command line (after any --utf8), null when none is known.
static const cli::Command *commandNamed(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--utf8") == 0)
            continue;
        const auto it = cli::registry().find(QString::fromLocal8Bit(argv[i]));
        return it == cli::registry().end() ? nullptr : &it->second;
    }
    return nullptr;
}

// Commands that paint get a QGuiApplication (on the offscreen platform unless
// one is chosen), every other command the plain core application.
static std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv, const cli::Command *command) {
    if (!command || !command->needsGui)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's notes (no XDG_RUNTIME_DIR, ...) are no concern of a script:
    // standard error holds the command's own message only.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            cli::writeError(message);
    });
    return std::make_unique<QGuiApplication>(argc, argv);
}

int main(int argc, char **argv) {
    // Painting grows large buffers page by page: huge pages only cost it their clearing.
    const cli::Command *command = commandNamed(argc, argv);
    if (!command || !command->needsGui)
        useHugePages(argv);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv, command);
    QStringList args = app->arguments().mid(1);
    if (args.removeAll(QStringLiteral("--utf8")) > 0)
        cli::setUtf8Output(true);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h") ||
        args.first() == QLatin1String("help")) {
        printOverview();
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    auto it = cli::registry().find(name);
    if (it == cli::registry().end()) {
        cli::writeError(QStringLiteral("velmora-cli: unknown command '%1' (see velmora-cli --help)").arg(name));
        return 2;
    }
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        const QByteArray b = (it->second.help + QLatin1Char('\n')).toUtf8();
        std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
        return 0;
    }
    prepareUserFolder();
    try {
        return it->second.run(args);
    } catch (const cli::UsageError &e) {
        cli::writeError(QStringLiteral("velmora-cli %1: %2").arg(name, e.message));
        return 2;
    }
}
