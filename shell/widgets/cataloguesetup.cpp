/*
 * Builds the catalogue windows once and hooks the "Setup" command to them. One TFAddFunction is
 * shared by an ISO page and a Dialog page, which sit as tabs of a modal dialog with OK and Cancel.
 * Each run of the command centres the dialog, reloads both pages from the catalogue files, and
 * then blocks in exec() until the dialog closes.
 */
#include "shell/widgets/cataloguesetup.h"

#include "shell/widgets/catalogueeditor.h"
#include "shell/widgets/host.h"
#include "shell/widgets/kit/named.h"
#include "shell/widgets/tfaddfunction.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velmora {

CatalogueWindows installCatalogue(Host &host) {
    CatalogueWindows out;
    out.editWindow = new TFAddFunction(host.mainWindow());

    // Stand-in for the settings dialog: its two catalogue pages, OK and Cancel.
    auto *setup = new QDialog(host.mainWindow());
    setup->setObjectName(u"TFSetup"_s);
    setup->setWindowTitle(u"Nastavení"_s);
    setup->setModal(true);
    auto *tabs = named<QTabWidget>(u"PageControlSetup"_s, setup);
    for (CatalogueKind kind : {CatalogueKind::Iso, CatalogueKind::Dialog}) {
        // The page is made without a parent; addTab() reparents it into the tab widget, which owns
        // it from then on.
        auto *page = new CatalogueEditor(kind, out.editWindow, host.userIO());
        tabs->addTab(page, kind == CatalogueKind::Iso ? u"Pomocník ISO"_s : u"Pomocník Heidenhain dialog"_s);
        out.pages << page;
    }
    auto *ok = namedButton(u"ButtonOK"_s, u"OK"_s, setup);
    auto *cancel = namedButton(u"ButtonCancel"_s, u"Zrušit"_s, setup);
    QObject::connect(ok, &QPushButton::clicked, setup, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, setup, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *v = new QVBoxLayout(setup);
    v->addWidget(tabs, 1);
    v->addLayout(buttons);
    setup->resize(602, 466);

    // The list is copied so the lambda holds its own; out is returned by value and does not
    // outlive this call.
    const QList<CatalogueEditor *> pages = out.pages;
    host.attach(u"Setup"_s, [setup, pages] {
        // Moves the top-left corner so the dialog's centre meets the screen's: at 602×466 that is
        // the screen centre minus (300, 232). With no primary screen the dialog stays where it
        // was.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            setup->move(screen->availableGeometry().center() - setup->rect().center());
        // The catalogue files are the only store: the lists show them as they are now.
        for (CatalogueEditor *page : pages)
            page->reload();
        setup->exec();
    });
    return out;
}

} // namespace velmora
