#include "templates/widgets/templatepanel.h"

#include "common/language.h"
#include "common/programfolder.h"
#include "common/setupkeys.h"
#include "common/textfile.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "templates/logic/templateset.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velmora {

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

    host.attach(u"Funkce"_s, [this] { scroller_->setVisible(host_.action(u"Funkce"_s)->isChecked()); });
    connect(&host, &Host::documentOpened, this, [this] { followDocuments(); });
    connect(&host, &Host::activeDocumentChanged, this, [this] { followDocuments(); });
    host.addSettingsWriter([this](SetupWriter &writer) { writeSettings(writer); });
}

void TemplatePanel::followDocuments() { scroller_->setEnabled(!host_.documents().isEmpty()); }

void TemplatePanel::build() {
    tabs_->clear();
    files_.clear();
    const QDir dir(programFile(u"sablony"_s));
    const QStringList files = dir.entryList({u"*.sab"_s}, QDir::Files, QDir::NoSort);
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
        tab->setMinimumWidth(40 * k + 20);
        tabs_->addTab(tab, set.caption);
        files_ << path;
    }
    scroller_->setEnabled(false);
    applyStoredLayout();
}

void TemplatePanel::applyStoredLayout() {
    using namespace setupini;
    const IniFile ini(setupIniPath());
    const int templateTab = readSetupInteger(ini, editor::StrojeIndex);
    if (templateTab >= 0 && templateTab < tabs_->count())
        tabs_->setCurrentIndex(templateTab);
    visible_.clear();
    for (int i = 0; i < tabs_->count(); ++i) {
        const bool shown = readSetupBool(ini, visible::Tab, tabs_->tabText(i));
        visible_ << shown;
        tabs_->setTabVisible(i, shown);
    }
}

void TemplatePanel::writeSettings(SetupWriter &w) const {
    using namespace setupini;
    if (readSetupBool(w.stored(), editor::Form))
        w.set(editor::StrojeIndex, QString::number(qMax(0, tabs_->currentIndex())));
    w.replaceSection(visible::Tab);
    for (int i = 0; i < tabs_->count(); ++i)
        w.set(visible::Tab, tabs_->tabText(i), visible_.value(i, true) ? u"1"_s : u"0"_s);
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

TemplatePanel *installTemplatePanel(Host &host) {
    auto *panel = new TemplatePanel(host);
    panel->build();
    return panel;
}

} // namespace velmora
