// The Simdra library as the host loads it: its own copies of the shared code
// inside, nothing of the main window, and only its three entries visible.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString nm(const QStringList &args) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("nm")), args + QStringList{QStringLiteral(SIMDRA_PATH)});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(SimdraLibrary, ExportsItsThreeEntriesAndHoldsNothingOfTheMainWindow) {
    if (QStandardPaths::findExecutable(QStringLiteral("nm")).isEmpty())
        GTEST_SKIP() << "nm (binutils) is not installed";
    QStringList exported;
    for (const QString &line : nm({QStringLiteral("-D"), QStringLiteral("--defined-only")}).split(u'\n', Qt::SkipEmptyParts))
        exported << line.section(u' ', 2);
    exported.sort();
    EXPECT_EQ(exported, QStringList({"H407", "Initialize", "RegisterProcs"}));

    const QString symbols = nm({QStringLiteral("-C")});
    // The check below sees the library's own symbols: the window and the kit it links are there.
    ASSERT_TRUE(symbols.contains(QStringLiteral("velmora::sim::TForm1::")));
    ASSERT_TRUE(symbols.contains(QStringLiteral("velmora::QtUserIO::")));
    for (const char *mainWindow : {"velmora::TFEditor", "velmora::Host::", "velmora::Document::", "velmora::MainHost"})
        EXPECT_FALSE(symbols.contains(QLatin1String(mainWindow))) << mainWindow;
}
