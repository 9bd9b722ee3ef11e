// Opens the main window on a real X server with the shipped example program and keeps a screenshot.
#include "common/language.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "shell/widgets/tfeditor.h"
#include "templates/widgets/templatepanel.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QThread>

#include <gtest/gtest.h>

using namespace velmora;

// Skipped on any platform but xcb, since the grab below needs a real X display to draw into.
TEST(WindowSmoke, MainWindowWithAProgramOnTheScreen) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (the test command runs it under xvfb-run)";
    test::ScratchFolder folder;
    // Each file is copied from the built program folder into the same relative path of the scratch
    // folder, so the window loads its language, extensions and template sets from there.
    for (const char *f : {"Language/Cestina.lng", "priklady/ukazka_iso.nc", "pripony.ext", "sablony/iso.sab", "sablony/tnc.sab"}) {
        QDir().mkpath(QFileInfo(folder.file(f)).path());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_PROGRAM_DIR "/") + f, folder.file(f))) << f;
    }
    setCurrentLanguageFile("Cestina.lng");
    ScriptedUserIO io;
    TFEditor w(&io);
    installTemplatePanel(w.host());
    w.applyStoredLayout();
    w.openStartupFiles({folder.file("priklady/ukazka_iso.nc")});
    w.finishStartup();
    w.show();
    // About twenty rounds of event processing with short sleeps let the layout and the first paint
    // happen before the window is grabbed.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    ASSERT_NE(w.host().activeDocument(), nullptr);
    EXPECT_GT(w.host().activeDocument()->lineCount(), 5);
    EXPECT_EQ(w.menuBar()->actions().value(0)->text(), "Soubor");
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(VELMORA_SHOT)));
    // Something is drawn: many different colours, not one empty surface.
    QSet<QRgb> colours;
    // Sampling every seventh pixel in both directions keeps the set small while still spanning the
    // whole grab.
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    EXPECT_TRUE(io.shown.isEmpty());
    // The language choice is global, so it is cleared for the tests that run after this one.
    setCurrentLanguageFile(QString());
}
