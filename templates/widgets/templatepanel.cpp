#include "templates/widgets/templatepanel.h"

#include "common/programfolder.h"
#include "common/textfile.h"
#include "shell/logic/setup.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "templates/logic/dialogform.h"
#include "templates/logic/templateset.h"
#include "templates/widgets/tfdialog.h"
#include "templates/widgets/tfsablony.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>

namespace velmora {

// Until the settings dialog keeps the set list and the assistant's check box,
// both are read from SetupCNC.ini, where the program stores them.
bool uncheckedInSettings(const QString &caption) { return !setupIni().readBool(QStringLiteral("Visible"), caption, true); }

bool dialogAssistantEnabled() { return setupIni().readBool(QStringLiteral("Editor"), QStringLiteral("Dialog"), false); }

TemplatePanel::TemplatePanel(Host &host, TFDialog *dialog, QObject *parent)
    : QObject(parent), host_(host), dialog_(dialog) {
    QMainWindow *main = host.mainWindow();
    menu_ = new QMenu(main);
    menu_->setObjectName(QStringLiteral("PopupMenuSablony"));
    QMenu *show = menu_->addMenu(QStringLiteral("Zobrazit     "));
    show->setObjectName(QStringLiteral("PUPShow"));
    auto *group = new QActionGroup(menu_);
    group->setExclusive(true);
    auto item = [&](const char *name, const QString &caption, SetFilter f) {
        QAction *a = show->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, f] { setFilter(f); });
        return a;
    };
    PUPShowD = item("PUPShowD", QStringLiteral("Šablony na Dialog"), SetFilter::Dialog);
    PUPShowI = item("PUPShowI", QStringLiteral("Šablony na  ISO"), SetFilter::Iso);
    PUPShowA = item("PUPShowA", QStringLiteral("Šablony na Vše"), SetFilter::All);
    PUPShowA->setChecked(true);

    if (QTabWidget *t = tabs()) {
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(t, &QWidget::customContextMenuRequested, this, [this](const QPoint &) { menu_->popup(QCursor::pos()); });
    }
    host.setTemplateInserter([this](const QString &setName, const QString &section, const QString &hint) {
        return insert(setName, section, hint);
    });
}

QTabWidget *TemplatePanel::tabs() const {
    return host_.mainWindow()->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
}

void TemplatePanel::setFilter(SetFilter filter) {
    filter_ = filter;
    QAction *item = filter == SetFilter::Dialog ? PUPShowD : filter == SetFilter::Iso ? PUPShowI : PUPShowA;
    item->setChecked(true);
    applyFilter();
}

void TemplatePanel::applyFilter() {
    QTabWidget *t = tabs();
    if (!t)
        return;
    const QList<SetTableEntry> table =
        filter_ == SetFilter::All ? QList<SetTableEntry>() : readSetTable(programFile(QStringLiteral("sablony")));
    for (int i = 0; i < t->count(); ++i) {
        const QString caption = t->tabText(i);
        t->setTabVisible(i, tabPassesFilter(filter_, caption, table, uncheckedInSettings(caption)));
    }
}

void TemplatePanel::rebuild(const QString &select) {
    QTabWidget *t = tabs();
    QString current = select;
    if (current.isEmpty() && t && t->currentWidget())
        current = t->currentWidget()->objectName();
    host_.rebuildTemplatePanel();
    t = tabs();
    if (!t)
        return;
    for (int i = 0; i < t->count(); ++i)
        if (t->widget(i)->objectName() == current)
            t->setCurrentIndex(i);
    applyFilter();
}

QList<EditorSet> TemplatePanel::sets() const {
    QList<EditorSet> out;
    if (QTabWidget *t = tabs())
        for (int i = 0; i < t->count(); ++i)
            out << EditorSet{t->widget(i)->objectName(), t->tabText(i)};
    return out;
}

bool TemplatePanel::insert(const QString &setName, const QString &section, const QString &hint) {
    Document *doc = host_.activeDocument();
    if (!doc || !dialogAssistantEnabled())
        return false;
    const LoadResult r = loadTextFile(programFile(QStringLiteral("sablony/") + setName + QStringLiteral(".sab")));
    if (!r.ok || isIsoTemplateSet(r.lines))
        return false; // the panel reports a file it cannot read
    const TemplateBody body = templateBody(r.lines, section, hint);
    const DialogForm form = buildDialogForm(body.lines);
    if (form.rows.isEmpty())
        return false; // nothing to fill in: the section goes in as it stands
    doc->setModified(true);
    host_.updateStatusBar();
    QStringList lines;
    if (!dialog_->run(form, hint, &lines))
        return true;
    // The cycle goes in front of the caret's line as one undo step; the caret keeps its line number.
    const int line = doc->caretLine(), column = doc->caretColumn();
    doc->beginUndoGroup();
    doc->replaceLines(line - 1, 0, lines);
    doc->endUndoGroup();
    doc->setModified(true);
    doc->setCaret(line, column);
    doc->editor()->setFocus();
    host_.updateStatusBar();
    return true;
}

} // namespace velmora
