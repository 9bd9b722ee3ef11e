/*
 * Registers the calculator commands with the Host under fixed names. TFOtacky, TFPosuv, TFVrchliky
 * and TFPopisDrazek are created once here, with the main window as parent, and every run reuses
 * them. TFKruznice, TFPrimka and TFDrazka are created for each run and destroyed after it. Otacky
 * can pass its speed on to the Posuv flow instead of inserting it. Each command lambda holds host
 * by reference, so host must outlive them.
 */
#include "calculators/widgets/install.h"

#include "calculators/logic/settings.h"
#include "calculators/widgets/cutting.h"
#include "calculators/widgets/drazka.h"
#include "calculators/widgets/insert.h"
#include "calculators/widgets/kruznice.h"
#include "calculators/widgets/primka.h"
#include "shell/widgets/host.h"
#include "shell/widgets/kit/languagetexts.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <functional>
#include <memory>

namespace velmora {

namespace {

// Runs a calculator window made for this use, and destroys it after; the
// lines it produced go before the caret when it was closed with "insert".
template <class Window>
void runGeometryWindow(Host &host, const QString &section, CaretAfterInsert caret, std::function<Window *()> make) {
    // make hands over ownership, and the unique_ptr destroys the window on every path, including
    // the early return.
    std::unique_ptr<Window> window(make());
    applyWindowSection(window.get(), section);
    const int result = window->exec();
    // The blocks are copied out before reset because the window that builds them is destroyed
    // first, and only then is the document touched.
    const QStringList blocks = result == CloseInsert ? window->blocks() : QStringList();
    window.reset();
    if (result != CloseInsert)
        return;
    if (Document *doc = host.requireDocument())
        insertLinesBeforeCaret(host, doc, blocks, caret);
}

} // namespace

void installCalculators(Host &host) {
    QMainWindow *main = host.mainWindow();
    UserIO &io = host.userIO();
    auto *otacky = new TFOtacky(io, main);
    auto *posuv = new TFPosuv(io, main);
    auto *vrchliky = new TFVrchliky(io, main);
    auto *popis = new TFPopisDrazek(main);

    // The Posuv command and Otacky's CloseFeed path share this lambda, so both insert the F word
    // the same way.
    auto posuvExecute = [&host, posuv] {
        if (posuv->exec() == CloseInsert)
            insertWordAtCaret(host, QLatin1Char('F'), posuv->feedToInsert());
    };
    host.attach(QStringLiteral("Otacky"), [&host, otacky, posuv, posuvExecute] {
        const int result = otacky->exec();
        // Read whichever button closed the window; on CloseFeed the text goes to the feed window
        // before that window opens.
        const QString speed = otacky->Edit973->text();
        if (result == CloseInsert) {
            insertWordAtCaret(host, QLatin1Char('S'), speed);
        } else if (result == CloseFeed) {
            posuv->setSpeed(speed);
            posuvExecute();
        }
    });
    host.attach(QStringLiteral("Posuv"), posuvExecute);
    host.attach(QStringLiteral("Vrchlik"), [vrchliky] { vrchliky->exec(); });

    host.attach(QStringLiteral("Kruznice"), [&host, main] {
        runGeometryWindow<TFKruznice>(host, QStringLiteral("FKruznice"), CaretAfterInsert::Keep,
                                      [&host, main] { return new TFKruznice(host, main); });
    });
    host.attach(QStringLiteral("Primka"), [&host, main] {
        runGeometryWindow<TFPrimka>(host, QStringLiteral("FPrimka"), CaretAfterInsert::LastInserted,
                                    [&host, main] { return new TFPrimka(host, main); });
    });
    host.attach(QStringLiteral("drzka"), [&host, main, popis] {
        runGeometryWindow<TFDrazka>(host, QStringLiteral("FDrazka"), CaretAfterInsert::Keep,
                                    [&host, main, popis] { return new TFDrazka(host, popis, main); });
    });

    host.attach(QStringLiteral("Torvel"), [&host] { runTorvelCommand(host); });
}

} // namespace velmora
