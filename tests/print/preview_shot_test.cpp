// The preview window on a real X server, with a screenshot in the build folder.
#include "common/language.h"
#include "nctext/widgets/lexers.h"
#include "shell/logic/userio.h"
#include "shell/print/widgets/printing.h"
#include "shell/print/widgets/tfpreviewprint.h"
#include "shell/widgets/host.h"
#include "shell/widgets/tfeditor.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;

TEST(PreviewShot, TheFirstPageOfAProgramOnTheScreen) {
    // Only the xcb platform can grab the screen. Other platforms skip the test.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (the test command runs it under xvfb-run)";
    test::ScratchFolder folder(true);
    // ColorPrint=1 makes the preview colour its words, which the coloured-pixel count below relies
    // on.
    folder.write("SetupCNC.ini", "[Editor]\r\nColorPrint=1\r\nPrirazeni=0\r\n");
    setCurrentLanguageFile("Cestina.lng");
    ScriptedUserIO io;
    TFEditor w(&io);
    installHighlighting(w.host());
    installPrinting(w.host());
    w.applyStoredLayout();
    w.openStartupFiles({folder.file("priklady/ukazka_iso.nc")});
    w.finishStartup();
    w.show();
    ASSERT_NE(w.host().activeDocument(), nullptr);
    QImage shot;
    int pages = 0;
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<TFPreviewPrint *>(QApplication::activeModalWidget());
        if (!preview) {
            ADD_FAILURE() << "no preview came up";
            return;
        }
        // About half a second of event processing, 25 rounds of 20 ms, lets the preview lay out
        // and paint its pages before the grab.
        for (int i = 0; i < 25; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        pages = preview->pageCount();
        // grabWindow(0) grabs the whole screen, and the image is saved to the build folder.
        shot = preview->screen()->grabWindow(0).toImage();
        preview->closeAction->trigger();
    });
    w.host().action("PrintPreview")->trigger();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(shot.save(QStringLiteral(VELMORA_SHOT)));
    // A white sheet with dark text and coloured words on it.
    int white = 0, dark = 0, coloured = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            const int spread = qMax(c.red(), qMax(c.green(), c.blue())) - qMin(c.red(), qMin(c.green(), c.blue()));
            white += c.red() > 250 && c.green() > 250 && c.blue() > 250;
            dark += qGray(c.rgb()) < 100 && spread < 40;
            coloured += spread > 80;
        }
    const int samples = (shot.width() / 2) * (shot.height() / 2);
    EXPECT_GT(white, samples / 5);
    EXPECT_GT(dark, 100);
    EXPECT_GT(coloured, 20);
    EXPECT_TRUE(io.shown.isEmpty());
    // Resets the language so later tests in the same process do not run in Czech.
    setCurrentLanguageFile(QString());
}
