/*
 * Implements the shared test helpers. ScratchFolder owns a QTemporaryDir, registers it with
 * setProgramFolder on construction, clears that on destruction, and can first fill it with a copy
 * of the built program data. cp1250Lines wraps encodeLines into a fresh array, and runCli starts
 * the CLI as a child process and collects its status and both output streams.
 */
#include "tests/support/testutil.h"

#include "common/programfolder.h"
#include "common/textfile.h"

#include <QDir>
#include <QProcess>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace velmora::test {

#ifndef VELMORA_PROGRAM_DIR
#define VELMORA_PROGRAM_DIR ""
#endif
#ifndef VELMORA_CLI
#define VELMORA_CLI ""
#endif

ScratchFolder::ScratchFolder(bool withProgramData) : dir_(std::make_unique<QTemporaryDir>()) {
    if (withProgramData) {
        const QString src = QStringLiteral(VELMORA_PROGRAM_DIR);
        QDirIterator it(src, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString rel = QDir(src).relativeFilePath(f);
            // SetupCNC.ini is skipped, so the copied folder starts without one.
            if (rel == QLatin1String("SetupCNC.ini"))
                continue;
            QDir().mkpath(QFileInfo(dir_->filePath(rel)).path());
            QFile::copy(f, dir_->filePath(rel));
        }
    }
    setProgramFolder(dir_->path());
}

ScratchFolder::~ScratchFolder() { setProgramFolder(QString()); }

QString ScratchFolder::path() const { return dir_->path() + QLatin1Char('/'); }

QString ScratchFolder::file(const QString &name) const { return dir_->filePath(name); }

void ScratchFolder::write(const QString &name, const QByteArray &bytes) const {
    // Creates any parent folders named in name, e.g. Kody/x.txt makes Kody first.
    QDir().mkpath(QFileInfo(file(name)).path());
    QFile f(file(name));
    // A file that cannot be opened is left unwritten, with no error reported.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray ScratchFolder::read(const QString &name) const {
    QFile f(file(name));
    // A missing file reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray cp1250Lines(const QStringList &lines) {
    QByteArray out;
    encodeLines(lines, out);
    return out;
}

CliRun runCli(const QStringList &args, const QString &program) {
    QProcess p;
    // An empty program means the built tool at VELMORA_CLI.
    p.start(program.isEmpty() ? QStringLiteral(VELMORA_CLI) : program, args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace velmora::test
