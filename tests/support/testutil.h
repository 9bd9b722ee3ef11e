#pragma once
// Small helpers shared by the tests.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace velmora::test {

// A scratch program folder: a temporary directory set as the program folder for
// the lifetime of the object, optionally filled with a copy of the built program folder's data.
class ScratchFolder {
public:
    explicit ScratchFolder(bool withProgramData = false);
    ~ScratchFolder();
    QString path() const;                 // with a trailing "/"
    QString file(const QString &name) const;
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// Text as Windows-1250 bytes with CR LF after each line.
QByteArray cp1250Lines(const QStringList &lines);

// One run of velmora-cli as a script runs it: the exit status, standard output
// as bytes and standard error (UTF-8).
struct CliRun {
    int code = -1;
    QByteArray out;
    QString err;
    QString outText() const { return QString::fromUtf8(out); }
};
// Runs the built velmora-cli, or `program` when given (a copy in another folder),
// and waits up to a minute for it to end.
CliRun runCli(const QStringList &args, const QString &program = QString());

} // namespace velmora::test
