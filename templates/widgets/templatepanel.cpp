#include "templates/widgets/templatepanel.h"

#include "common/language.h"
#include "common/programfolder.h"
#include "common/setupkeys.h"
#include "common/textfile.h"
#include "shell/logic/userio.h"
#include "shell/widgets/completion.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "shell/widgets/tfsetup.h"
#include "templates/logic/dialogform.h"
#include "templates/logic/setfolder.h"
#include "templates/logic/templateset.h"
#include "templates/widgets/tfdialog.h"
#include "templates/widgets/tfsablony.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velmora {

namespace {
// The number of buttons on a tab page.
const char *const kButtonCount = "velmoraButtonCount";
} // namespace

bool uncheckedInSettings(const QString &caption) { return !readSetupBool(setupini::visible::Tab, caption); }

bool dialogAssistantEnabled() { return readSetupBool(setupini::editor::Dialog); }

TemplatePanel::TemplatePanel(Host &host) : QObject(&host), host_(host) {
    QWidget *area = host.templateArea();
    scroller_ = new QScrollArea(area);
    scroller_->setObjectName(u"PageScroller1"_s);
    scroller_->setWidgetResizable(true);
    scroller_->setFixedHeight(56);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setFrameShape(QFrame::NoFrame);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(u"PageControl1"_s);
    tabs_->setDocumentMode(true);
    scroller_->setWidget(tabs_);
    scroller_->setEnabled(false);
    area->layout()->addWidget(scroller_);
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        fitToActiveTab();
        emit templateTabChanged(currentSet());
    });

    // The pop-up menu and its three exclusive filters.
    tabs_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabs_, &QWidget::customContextMenuRequested, this, [this](const QPoint &) {
        if (QMenu *menu = popupMenu())
            menu->popup(QCursor::pos());
    });
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    const auto filterItem = [&](const QString &name, SetFilter f) {
        QAction *a = host.attach(name, [this, f] { setFilter(f); });
        if (a)
            group->addAction(a);
        return a;
    };
    PUPShowD = filterItem(u"PUPShowD"_s, SetFilter::Dialog);
    PUPShowI = filterItem(u"PUPShowI"_s, SetFilter::Iso);
    PUPShowA = filterItem(u"PUPShowA"_s, SetFilter::All);

    host.attach(u"Funkce"_s, [this] { scroller_->setVisible(host_.action(u"Funkce"_s)->isChecked()); });
    connect(&host, &Host::documentOpened, this, [this] { followDocuments(); });
    connect(&host, &Host::activeDocumentChanged, this, [this] { followDocuments(); });
    host.addSettingsWriter([this](SetupWriter &writer) { writeSettings(writer); });
    // The settings dialog's OK: the tabs as its set list checks them.
    connect(&host, &Host::settingsApplied, this, &TemplatePanel::applyFilter);
}

void TemplatePanel::followDocuments() { scroller_->setEnabled(!host_.documents().isEmpty()); }

QMenu *TemplatePanel::popupMenu() const { return host_.menu(u"PopupMenuSablony"_s); }

QString TemplatePanel::currentSet() const {
    const QWidget *tab = tabs_->currentWidget();
    return tab ? tab->objectName() : QString();
}

QStringList TemplatePanel::captions() const {
    QStringList out;
    for (int i = 0; i < tabs_->count(); ++i)
        out << tabs_->tabText(i);
    return out;
}

QList<EditorSet> TemplatePanel::sets() const {
    QList<EditorSet> out;
    for (int i = 0; i < tabs_->count(); ++i)
        out << EditorSet{tabs_->widget(i)->objectName(), tabs_->tabText(i)};
    return out;
}

// The tabs and their buttons from sablony/*.sab; the old pages go with their buttons.
void TemplatePanel::makeTabs() {
    const QSignalBlocker quiet(tabs_);
    while (tabs_->count() > 0) {
        QWidget *page = tabs_->widget(0);
        tabs_->removeTab(0);
        delete page;
    }
    files_.clear();
    const QDir dir(programFile(u"sablony"_s));
    const QStringList files = templateSetFiles(dir.path());
    for (const QString &f : files) {
        const QString path = dir.filePath(f);
        const LoadResult r = loadTextFile(path);
        TemplateSet set;
        if (!r.ok || !parseTemplateSet(r.lines, QFileInfo(f).completeBaseName(), set))
            continue;
        const QString name = set.name;
        auto *tab = new QWidget;
        tab->setObjectName(name);
        tab->setFixedHeight(26);
        int k = 0;
        for (const TemplateButton &button : set.buttons) {
            const QString section = button.section, hint = button.hint;
            auto *b = new QToolButton(tab);
            b->setAutoRaise(true);
            QFont small = b->font();
            small.setPointSize(7);
            b->setFont(small);
            b->setText(section);
            b->setToolTip(hint);
            b->setGeometry(2 + 40 * k, 1, 40, 24);
            ++k;
            connect(b, &QToolButton::clicked, this, [this, name, section, hint] { insertTemplate(name, section, hint); });
        }
        tab->setProperty(kButtonCount, k);
        tabs_->addTab(tab, set.caption);
        files_ << path;
    }
}

void TemplatePanel::build() {
    makeTabs();
    scroller_->setEnabled(false);
    applyStoredLayout();
    applyFilter();
    fitToActiveTab();
}

void TemplatePanel::fitToActiveTab() {
    // The tab control is 40 pixels wide for every button of the active tab,
    // plus 20; the scroll area scrolls as far as that, and a wider window
    // widens the control to its own width.
    const QWidget *tab = tabs_->currentWidget();
    tabs_->setMinimumWidth(tab ? 40 * tab->property(kButtonCount).toInt() + 20 : 0);
}

void TemplatePanel::rebuild(const QString &select) {
    const QString active = select.isEmpty() ? currentSet() : select;
    makeTabs();
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->widget(i)->objectName() == active) {
            const QSignalBlocker quiet(tabs_);
            tabs_->setCurrentIndex(i);
        }
    }
    emit setsRebuilt();
    // Each set is shown as the settings' set list checks its caption.
    applyFilter();
    fitToActiveTab();
    followDocuments();
    // The lists of the completion follow the set, whose file may have changed too.
    if (tabs_->count() > 0)
        emit templateTabChanged(currentSet());
}

void TemplatePanel::applyStoredLayout() {
    using namespace setupini;
    const IniFile ini(setupIniPath());
    const int templateTab = readSetupInteger(ini, editor::StrojeIndex);
    if (templateTab >= 0 && templateTab < tabs_->count())
        tabs_->setCurrentIndex(templateTab);
}

void TemplatePanel::setFilter(SetFilter filter) {
    filter_ = filter;
    if (QAction *item = filter == SetFilter::Dialog ? PUPShowD : filter == SetFilter::Iso ? PUPShowI : PUPShowA)
        item->setChecked(true);
    applyFilter();
}

void TemplatePanel::applyFilter() {
    const QList<SetTableEntry> table =
        filter_ == SetFilter::All ? QList<SetTableEntry>() : readSetTable(programFile(u"sablony"_s));
    for (int i = 0; i < tabs_->count(); ++i) {
        const QString caption = tabs_->tabText(i);
        tabs_->setTabVisible(i, tabPassesFilter(filter_, caption, table, uncheckedInSettings(caption)));
    }
}

void TemplatePanel::writeSettings(SetupWriter &w) const {
    // Section "Visible" is the settings dialog's set list.
    using namespace setupini;
    if (readSetupBool(editor::Form))
        w.set(editor::StrojeIndex, QString::number(qMax(0, tabs_->currentIndex())));
}

void TemplatePanel::insertTemplate(const QString &setName, const QString &section, const QString &hint) {
    Document *doc = host_.requireDocument();
    if (!doc)
        return;
    const LoadResult r = loadTextFile(programFile(u"sablony/"_s + setName + u".sab"_s));
    if (!r.ok) {
        host_.userIO().error(fileReadErrorText(setName + u".sab"_s, r.error));
        return;
    }
    if (insertThroughAssistant(r.lines, section, hint))
        return;
    // The body goes in front of the caret's line, as one undo step; the caret
    // stays on its line number or goes where the set marked it.
    const TemplateBody body = templateBody(r.lines, section, hint);
    const int line = doc->caretLine(), column = doc->caretColumn();
    doc->rewriteLines(line - 1, 0, body.lines);
    if (body.caretLine >= 0)
        doc->setCaret(line + body.caretLine, body.caretColumn + 1);
    else
        doc->setCaret(line, column);
    doc->editor()->setFocus();
    host_.updateStatusBar();
}

// A button of a Dialog set with the assistant on goes through the form; false
// leaves the insertion to the plain way (an ISO set, the assistant off, or a
// section with nothing to fill in).
bool TemplatePanel::insertThroughAssistant(const QStringList &setLines, const QString &section, const QString &hint) {
    Document *doc = host_.activeDocument();
    if (!doc || !dialog_ || isIsoTemplateSet(setLines) || !dialogAssistantEnabled())
        return false;
    const DialogForm form = buildDialogForm(templateBody(setLines, section, hint).lines);
    if (form.rows.isEmpty())
        return false;
    doc->setModified(true);
    host_.updateStatusBar();
    QStringList lines;
    if (!dialog_->run(form, hint, &lines))
        return true;
    // The cycle goes in front of the caret's line as one undo step; the caret keeps its line number.
    const int line = doc->caretLine(), column = doc->caretColumn();
    doc->rewriteLines(line - 1, 0, lines);
    doc->setCaret(line, column);
    doc->editor()->setFocus();
    host_.updateStatusBar();
    return true;
}

TemplatePanel *installTemplatePanel(Host &host) {
    auto *panel = new TemplatePanel(host);
    panel->build();
    return panel;
}

void followTemplateSets(TFSetup &setup, TemplatePanel &panel) {
    setup.setTemplateTabs(panel.captions());
    QObject::connect(&panel, &TemplatePanel::setsRebuilt, &setup, [&setup, &panel] { setup.setTemplateTabs(panel.captions()); });
}

void followTemplateTabs(CodeCompletion &completion, TemplatePanel &panel) {
    completion.setTemplateSet(panel.currentSet());
    QObject::connect(&panel, &TemplatePanel::templateTabChanged, &completion, &CodeCompletion::templateTabChanged);
}

} // namespace velmora
