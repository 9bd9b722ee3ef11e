#include "shell/widgets/tfeditor.h"

#include "common/language.h"
#include "common/numbers.h"
#include "common/programfolder.h"
#include "common/setupkeys.h"
#include "common/textfile.h"
#include "shell/widgets/kit/qtuserio.h"
#include "shell/logic/setup.h"
#include "shell/widgets/commands.h"
#include "shell/widgets/document.h"
#include "shell/widgets/documents.h"
#include "shell/widgets/editcommands.h"
#include "shell/widgets/filebrowser.h"
#include "shell/widgets/host.h"
#include "shell/widgets/locks.h"
#include "shell/widgets/statuspanels.h"
#include "shell/widgets/tfaboutreg.h"
#include "shell/widgets/tfshow.h"

#include <Qsci/qsciscintilla.h>

#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

const char *kMailAddress = "mailto:autor@velmora.example";
const char *kHomePage = "https://velmora.example/";

const char *const kSourcePages[] = {"TabSheetSoubory", "TabSheetAdresare", "TabSheetNastroje", "TabSheetRS232",
                                    "TabSheetProjekt"};
const char *const kSourcePageCaptions[] = {"Soubory", "Adresáře programů", "Výpis nástrojů", "RS 232", "Projekt"};

} // namespace

// The main window as the subsystems see it: each call goes to the part that does the job.
class MainHost : public Host {
public:
    explicit MainHost(TFEditor *w) : w_(w) {}
    QMainWindow *mainWindow() override { return w_; }
    QAction *action(const QString &name) override { return w_->commands().action(name); }
    QAction *attach(const QString &name, std::function<void()> handler) override {
        return w_->commands().attach(name, std::move(handler));
    }
    QMenu *menu(const QString &name) override { return w_->commands().menu(name); }
    QWidget *sourcePage(SourcePage page) override { return w_->sourcePage(int(page)); }
    void showSourcePage(SourcePage page) override {
        if (auto *tabs = qobject_cast<QTabWidget *>(w_->sourcePanel()))
            tabs->setCurrentIndex(int(page));
    }
    QWidget *templateArea() override { return w_->templateArea(); }
    Document *activeDocument() override { return w_->documents().activeDocument(); }
    QList<Document *> documents() override { return w_->documents().documents(); }
    Document *requireDocument() override {
        Document *doc = activeDocument();
        if (!doc)
            w_->userIO().error(languageText(u"Messages"_s, u"NoProgram"_s));
        return doc;
    }
    Document *newDocument() override { return w_->documents().newDocument(); }
    Document *openDocument(const QString &path) override { return w_->documents().openDocument(path); }
    void activateDocument(Document *document) override { w_->documents().activateDocument(document); }
    void addRecentFile(const QString &path) override { w_->documents().addRecentFile(path); }
    void updateStatusBar() override { w_->statusPanels().show(activeDocument()); }
    void readIniSetings(Document *document) override { w_->documents().readIniSetings(document); }
    void setToolTableOpener(std::function<void(const QString &)> opener) override {
        w_->documents().setToolTableOpener(std::move(opener));
    }
    void openToolTableFile(const QString &path) override { w_->documents().openToolTableFile(path); }
    void addCloseQuestion(std::function<bool()> mayClose) override { w_->addCloseQuestion(std::move(mayClose)); }
    void addShutdownStep(std::function<void()> step) override { w_->addShutdownStep(std::move(step)); }
    void addSettingsWriter(std::function<void(SetupWriter &)> writer) override { w_->addSettingsWriter(std::move(writer)); }
    bool writeSettings() override { return w_->writeIniSetings(); }
    UserIO &userIO() override { return w_->userIO(); }
    void runCommand(const std::function<void()> &command) override { w_->runCommand(command); }

private:
    TFEditor *w_;
};

struct TFEditor::Private {
    std::unique_ptr<QtUserIO> ownIO;
    UserIO *io = nullptr;
    std::unique_ptr<MainHost> host;
    TFShow *splash = nullptr;

    Commands *commands = nullptr;
    Documents *documents = nullptr;
    EditCommands *editing = nullptr;
    FileBrowser *fileBrowser = nullptr;
    StatusPanels *status = nullptr;

    QWidget *templateArea = nullptr;
    QTabWidget *sourceTabs = nullptr; // PageControl
    QSplitter *splitter = nullptr;
    QList<QWidget *> sourcePages;

    QTimer splashTimer;
    int splashTicks = 0;

    QList<std::function<bool()>> closeQuestions;
    QList<std::function<void()>> shutdownSteps;
    QList<std::function<void(SetupWriter &)>> settingsWriters;
    bool shutDown = false;
    std::unique_ptr<TFAboutReg> about;
};

// ---------------------------------------------------------------------------------------------

TFEditor::TFEditor(UserIO *io, QWidget *parent) : QMainWindow(parent), d(new Private) {
    setObjectName(u"TFEditor"_s);
    if (!io) {
        d->ownIO = std::make_unique<QtUserIO>(this);
        io = d->ownIO.get();
    }
    d->io = io;
    d->host = std::make_unique<MainHost>(this);
    setWindowTitle(u"Velmora ( verze 1.4.5 )"_s);
    d->commands = new Commands(this, *io);
    createPanels();
    d->status = new StatusPanels(this, d->commands->menu(u"SyntaxMenu"_s));
    d->editing = new EditCommands(
        *d->documents, *d->commands, *io, [this](const std::function<void()> &c) { runCommand(c); }, [this] { focusNextChild(); },
        [this] { d->host->updateStatusBar(); }, this);
    Documents *docs = d->documents;
    connect(docs, &Documents::statusChanged, this, [this] { d->host->updateStatusBar(); });
    connect(docs, &Documents::activeDocumentChanged, d->host.get(), &Host::activeDocumentChanged);
    connect(docs, &Documents::documentOpened, d->host.get(), &Host::documentOpened);
    connect(docs, &Documents::fileOpenedByUser, d->host.get(), &Host::fileOpenedByUser);
    connect(docs, &Documents::untitledDocumentCreated, d->host.get(), &Host::untitledDocumentCreated);
    connect(docs, &Documents::documentSavedAs, d->host.get(), &Host::documentSavedAs);
    fitToContents();
    attachOwnCommands();
    d->about = std::make_unique<TFAboutReg>(this);
}

TFEditor::~TFEditor() {
    // Documents go before the lexers' factory and the host.
    QTabWidget *tabs = d->documents->tabs();
    while (tabs->count() > 0) {
        QWidget *w = tabs->widget(0);
        tabs->removeTab(0);
        delete w;
    }
}

Host &TFEditor::host() { return *d->host; }
UserIO &TFEditor::userIO() { return *d->io; }
Commands &TFEditor::commands() { return *d->commands; }
Documents &TFEditor::documents() { return *d->documents; }
FileBrowser &TFEditor::fileBrowser() { return *d->fileBrowser; }
StatusPanels &TFEditor::statusPanels() { return *d->status; }

QWidget *TFEditor::sourcePanel() const { return d->sourceTabs; }
QWidget *TFEditor::sourcePage(int page) { return d->sourcePages.value(page); }
QWidget *TFEditor::templateArea() const { return d->templateArea; }

// --- construction ----------------------------------------------------------------------------

void TFEditor::createPanels() {
    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // The template panel's place: one row above the editing area.
    d->templateArea = new QWidget(central);
    auto *strip = new QVBoxLayout(d->templateArea);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    v->addWidget(d->templateArea);

    d->splitter = new QSplitter(Qt::Horizontal, central);
    d->splitter->setObjectName(u"Splitter1"_s);
    d->documents = new Documents(d->splitter, *d->commands, *d->io);
    d->sourceTabs = new QTabWidget(d->splitter);
    d->sourceTabs->setObjectName(u"PageControl"_s);
    for (int i = 0; i < int(std::size(kSourcePages)); ++i) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(kSourcePages[i]));
        d->sourceTabs->addTab(page, QString::fromUtf8(kSourcePageCaptions[i]));
        d->sourcePages << page;
    }
    d->fileBrowser = new FileBrowser(*d->host, d->sourcePages[0], d->sourcePages[1]);
    for (int i = 2; i < d->sourcePages.size(); ++i) {
        auto *l = new QVBoxLayout(d->sourcePages[i]);
        l->setContentsMargins(2, 2, 2, 2);
    }
    d->splitter->addWidget(d->documents->tabs());
    d->splitter->addWidget(d->sourceTabs);
    d->splitter->setStretchFactor(0, 1);
    d->splitter->setStretchFactor(1, 0);
    d->splitter->setCollapsible(0, false);
    d->splitter->setSizes({828 - 230, 230});
    d->sourceTabs->setCurrentIndex(1);
    v->addWidget(d->splitter, 1);
    setCentralWidget(central);
}

void TFEditor::fitToContents() {
    // 828 by 712, or wider where the four toolbars need it in one row; on a
    // screen too narrow for that the "Výpočty" toolbar starts a second row.
    const QList<QToolBar *> &bars = d->commands->toolBars();
    int toolbars = 0;
    for (QToolBar *tb : bars)
        toolbars += tb->sizeHint().width() + 8;
    const int needed = std::max({828, toolbars + 16, statusBar()->minimumSizeHint().width()});
    QRect screen(0, 0, needed, 712);
    if (QScreen *s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    const int frame = 16; // the window frame the system adds
    int w = needed;
    if (w + frame > screen.width()) {
        insertToolBarBreak(bars[2]);
        w = qMax(828, qMin(w, screen.width() - frame));
    }
    const int h = qMin(712, qMax(400, screen.height() - 48));
    resize(w, h);
    move(screen.center() - QPoint(w / 2, h / 2));
    d->splitter->setSizes({w - 230, 230});
}

void TFEditor::attachOwnCommands() {
    Commands &c = *d->commands;
    c.attach(u"Konec"_s, [this] { close(); });
    QAction *panel = c.action(u"PanelZdroju"_s);
    c.attach(u"PanelZdroju"_s, [this, panel] {
        const bool shown = panel->isChecked();
        d->sourceTabs->setVisible(shown);
        if (shown && d->splitter->sizes().value(1) < 40)
            d->splitter->setSizes({width() - 230, 230});
    });
    c.attach(u"Help"_s, [this] { userIO().message(MessageKind::Information, languageText(u"Messages"_s, u"Help"_s), kOk); });
    c.attach(u"About"_s, [this] { d->about->exec(); });
    c.attach(u"MailAutor"_s, [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMailAddress))); });
    c.attach(u"HomePage"_s, [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage))); });
}

// --- start-up --------------------------------------------------------------------------------

void TFEditor::setSplash(TFShow *splash) {
    d->splash = splash;
    if (!splash)
        return;
    // The splash window closes on the third tick of a one-second timer.
    d->splashTicks = 0;
    d->splashTimer.setInterval(1000);
    connect(&d->splashTimer, &QTimer::timeout, this, [this] {
        if (++d->splashTicks >= 3) {
            d->splashTimer.stop();
            if (d->splash)
                d->splash->close();
        }
    });
    connect(splash, &QObject::destroyed, this, [this] { d->splash = nullptr; });
    d->splashTimer.start();
}

void TFEditor::splashStep() {
    if (d->splash && d->splash->isVisible()) {
        d->splash->step();
        QCoreApplication::processEvents();
    }
}

void TFEditor::checkRequiredFiles() {
    QStringList missing;
    // The keyword files of Kody/ are named by the settings dialog, which reads them next.
    const QString filters = programFile(u"pripony.ext"_s);
    if (!QFileInfo(filters).isFile())
        missing << filters;
    const QDir sab(programFile(u"sablony"_s));
    if (sab.entryList({u"*.sab"_s}, QDir::Files).isEmpty())
        missing << programFolder() + u"sablony/*.sab"_s;
    for (const QString &m : missing)
        userIO().error(missingFileText(m));
}

void TFEditor::splashPauses(int argumentCount, int templateFiles) {
    if (!d->splash)
        return;
    const int maximum = d->splash->position() + templateFiles;
    d->splash->setMaximum(maximum);
    for (int i = 0; i < maximum - argumentCount - 3; ++i) {
        QThread::msleep(100);
        splashStep();
    }
}

void TFEditor::applyStoredLayout() {
    using namespace setupini;
    const IniFile ini = setupIni();
    // The "Výpočty" toolbar: a stored position below the first row starts a row of its own.
    const QList<QToolBar *> &bars = d->commands->toolBars();
    const int top = readSetupInteger(ini, toolbar3::Top);
    if (top > 26 + 13 && !toolBarBreak(bars[2])) {
        removeToolBar(bars[2]);
        addToolBarBreak();
        addToolBar(bars[2]);
        bars[2]->show();
        removeToolBar(bars[3]);
        addToolBar(bars[3]);
        bars[3]->show();
    }
    d->sourceTabs->setVisible(readSetupBool(ini, editor::PanelVisible));
    const int width = qBound(60, readSetupInteger(ini, editor::PanelSirka), 2000);
    d->splitter->setSizes({qMax(100, this->width() - width), width});
    d->sourceTabs->setCurrentIndex(qBound(0, readSetupInteger(ini, editor::PanelPole), d->sourceTabs->count() - 1));
    d->documents->readRecentFiles();
    if (readSetupBool(ini, editor::Keyb))
        switchToEnglishKeyboard();
    d->fileBrowser->applyStoredLayout();
}

void TFEditor::openStartupFiles(const QStringList &files) {
    for (const QString &f : files) {
        splashStep();
        d->documents->openDocument(QFileInfo(f).absoluteFilePath());
    }
}

void TFEditor::finishStartup() {
    if (readSetupBool(setupini::editor::Line))
        setWindowState(windowState() | Qt::WindowMaximized);
    // The source panel is shown after start-up whatever was stored.
    d->sourceTabs->show();
    d->commands->action(u"PanelZdroju"_s)->setChecked(true);
    if (d->splitter->sizes().value(1) < 40)
        d->splitter->setSizes({width() - 230, 230});
    d->documents->setStartingUp(false);
    if (Document *doc = d->documents->activeDocument())
        doc->editor()->setFocus();
}

// --- settings --------------------------------------------------------------------------------

bool TFEditor::writeIniSetings() {
    using namespace setupini;
    IniFile ini = setupIni();
    SetupWriter w(ini);
    // The layout only while "Ukládat nastavení při ukončení programu" is on.
    if (readSetupBool(editor::Form)) {
        const int width = d->sourceTabs->isVisible() ? d->splitter->sizes().value(1, 230) : readSetupInteger(ini, editor::PanelSirka);
        w.set(editor::PanelPole, QString::number(d->sourceTabs->currentIndex()));
        w.set(editor::PanelSirka, QString::number(width > 0 ? width : 230));
        w.set(editor::PanelVisible, d->sourceTabs->isVisible() ? u"1"_s : u"0"_s);
    }
    QToolBar *calc = d->commands->toolBars()[2];
    w.set(toolbar3::Left, QString::number(qMax(1, calc->x())));
    w.set(toolbar3::Top, QString::number(toolBarBreak(calc) ? 52 : 26));
    for (const auto &writer : d->settingsWriters)
        writer(w);
    QString error;
    if (w.commit(&error))
        return true;
    userIO().error(languageText(u"Messages"_s, u"ErrorWriteSettings"_s, u"Nastavení nelze uložit do souboru %1: %2"_s)
                       .arg(QDir::toNativeSeparators(ini.path()), error));
    return false;
}

void TFEditor::addSettingsWriter(std::function<void(SetupWriter &)> writer) { d->settingsWriters << std::move(writer); }

// --- hooks -----------------------------------------------------------------------------------

bool TFEditor::event(QEvent *event) {
    // Hints of menu items and buttons never take the place of the status bar's panels.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

void TFEditor::addCloseQuestion(std::function<bool()> mayClose) { d->closeQuestions << std::move(mayClose); }
void TFEditor::addShutdownStep(std::function<void()> step) { d->shutdownSteps << std::move(step); }

void TFEditor::runCommand(const std::function<void()> &command) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        command();
    } catch (const ConversionError &e) {
        QApplication::restoreOverrideCursor();
        userIO().error(e.message());
        return;
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        userIO().error(QString::fromUtf8(e.what()));
        return;
    }
    // A command on a long program frees a million small lines at once: give
    // the pages back instead of keeping them as free heap.
    malloc_trim(0);
    QApplication::restoreOverrideCursor();
}

void TFEditor::closeEvent(QCloseEvent *event) {
    writeIniSetings();
    for (const auto &q : d->closeQuestions) {
        if (!q()) {
            event->ignore();
            return;
        }
    }
    if (!d->documents->mayCloseAll()) {
        event->ignore();
        return;
    }
    if (!d->shutDown) {
        d->shutDown = true;
        for (const auto &step : d->shutdownSteps)
            step();
    }
    event->accept();
}

} // namespace velmora
