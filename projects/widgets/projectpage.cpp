/*
 * Joins the project tree to the window: a tool bar and a tree view on the project page, the
 * project menu commands, and the host's document events. Every change goes to tree_ first, and
 * when it reports a change, showTree rebuilds the whole view from the flat node list, storing each
 * node's index in its item. info_ holds the header texts and is handed to the information window
 * after each change. Commands that replace or drop the project close all documents first and give
 * up if any stays open.
 */
#include "projects/widgets/projectpage.h"

#include "common/language.h"
#include "common/programfolder.h"
#include "shell/logic/setup.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "shell/widgets/kit/badge.h"
#include "projects/widgets/tfprojectinfo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The item data role holding the node's index in tree_; these indices shift with any tree change,
// so the view is rebuilt after each change.
constexpr int kNodeRole = Qt::UserRole + 1;

QString newPrjText() { return languageText(QStringLiteral("Messages"), QStringLiteral("NewPrj")); }
QString otherText() { return languageText(QStringLiteral("Messages"), QStringLiteral("Other")); }
QString untitledText() { return languageText(QStringLiteral("Messages"), QStringLiteral("Untitled")); }
QString nowText() { return projectTimeText(QDateTime::currentDateTime()); }

// The root and the group get their own icons and entries the file icon; kPictureNone and any other
// index show no icon.
QIcon pictureIcon(int picture) {
    QStyle *s = QApplication::style();
    switch (picture) {
    case kPictureEntry: return s->standardIcon(QStyle::SP_FileIcon);
    case kPictureProject: return badgeIcon(QStringLiteral("P"), QColor(0x2a, 0x6f, 0xb0));
    case kPictureOther: return s->standardIcon(QStyle::SP_DirIcon);
    default: return QIcon();
    }
}

} // namespace

ProjectController::ProjectController(Host &host) : QObject(&host), host_(host) {
    QMainWindow *main = host.mainWindow();
    QWidget *page = host.sourcePage(SourcePage::Project);
    // The bar and the view are stacked in a vertical layout, created here only when the page has
    // none.
    if (page && !page->layout())
        new QVBoxLayout(page);

    auto *bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("ToolBarProject"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto button = [&](const char *name, QStyle::StandardPixmap pixmap, const char *hint, auto handler) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QApplication::style()->standardIcon(pixmap));
        b->setToolTip(QString::fromUtf8(hint));
        b->setAutoRaise(true);
        bar->addWidget(b);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    intoButton_ = button("ToolButton45", QStyle::SP_ArrowUp, "Přesunout do projektu", [this] { moveIntoProject(); });
    outOfButton_ = button("ToolButton47", QStyle::SP_ArrowDown, "Vyjmout z projektu", [this] { moveOutOfProject(); });
    bar->addSeparator();
    infoButton_ = button("ToolButton40", QStyle::SP_MessageBoxInformation, "Informace o projektu", [this] { showInformation(); });
    // Both move buttons stay off until selectionChanged finds a suitable node.
    intoButton_->setEnabled(false);
    outOfButton_->setEnabled(false);

    view_ = new QTreeWidget(page);
    view_->setObjectName(QStringLiteral("TreeViewProject"));
    view_->setHeaderHidden(true);
    view_->setColumnCount(1);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double-click opens the node's file through activate instead of folding the node.
    view_->setExpandsOnDoubleClick(false);
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(view_, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    connect(view_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int) { activate(nodeOf(item)); });
    if (page) {
        page->layout()->addWidget(bar);
        page->layout()->addWidget(view_);
    }

    infoWindow_ = new TFProjectInfo(main);

    // Each menu command is bound by the name of its host action.
    const auto command = [&](const char *name, auto handler) { host.attach(QString::fromLatin1(name), handler); };
    command("ActionNewProject", [this] { newProject(); });
    command("ActionOpenProject", [this] { openProject(); });
    command("ActionSaveProject", [this] { saveProject(); });
    command("ActionSaveProjectTo", [this] { saveProjectTo(); });
    command("ActionCloseProject", [this] { closeProject(); });
    command("ActionRemProject", [this] { renameProject(); });
    command("MPropPRojekt", [this] { showInformation(); });
    // The file browser opens a project file through this command, with the path as its data.
    host.attach(QStringLiteral("ActionOpenProjectFile"), [this] {
        if (openProjectFile(host_.action(QStringLiteral("ActionOpenProjectFile"))->data().toString()))
            host_.showSourcePage(SourcePage::Project);
    });

    // The host's document events keep the tree in step: files opened, new untitled documents, and
    // documents saved under a new name.
    connect(&host, &Host::fileOpenedByUser, this, [this](const QString &path) { registerOpenedFile(path); });
    connect(&host, &Host::untitledDocumentCreated, this, [this](const QString &caption) { addEntry(caption, false); });
    connect(&host, &Host::documentSavedAs, this,
            [this](const QString &previousCaption, const QString &path) { renameEntry(previousCaption, path); });
}

ProjectController::~ProjectController() = default;

UserIO &ProjectController::io() { return host_.userIO(); }

// Triggers CloseAll only when documents are open; callers treat false as a cancel and leave the
// project untouched.
bool ProjectController::closeAllDocuments() {
    if (!host_.documents().isEmpty())
        host_.action(QStringLiteral("CloseAll"))->trigger();
    // A document whose save was cancelled or failed stays, and so does the project.
    return host_.documents().isEmpty();
}

// --- the tree on the page ---------------------------------------------------------------------

void ProjectController::showTree() {
    view_->clear();
    QList<QTreeWidgetItem *> atDepth;
    for (int i = 0; i < tree_.size(); ++i) {
        const ProjectNode &n = tree_.node(i);
        // atDepth holds the last item seen at each depth, so a node of depth L hangs under
        // atDepth[L-1]; resizing to L before appending drops deeper items. For depths 0,1,2,1 the
        // last node finds [i0,i1,i2], cuts it to [i0] and leaves [i0,i3].
        QTreeWidgetItem *item = n.level == 0 ? new QTreeWidgetItem(view_) : new QTreeWidgetItem(atDepth.value(n.level - 1));
        item->setText(0, n.text);
        item->setData(0, kNodeRole, i);
        item->setIcon(0, pictureIcon(n.picture));
        atDepth.resize(n.level);
        atDepth.append(item);
    }
    view_->expandAll();
    // The rebuilt view starts with no selection, so the buttons are brought in line with it.
    selectionChanged();
}

int ProjectController::nodeOf(const QTreeWidgetItem *item) const {
    return item ? item->data(0, kNodeRole).toInt() : -1;
}

// A linear scan comparing each item's stored index; nullptr when none matches.
QTreeWidgetItem *ProjectController::itemOf(int node) const {
    for (QTreeWidgetItemIterator it(view_); *it; ++it)
        if (nodeOf(*it) == node)
            return *it;
    return nullptr;
}

int ProjectController::selectedNode() const {
    const QList<QTreeWidgetItem *> selected = view_->selectedItems();
    // -1 when nothing is selected; with single selection the first item is the only one.
    return selected.isEmpty() ? -1 : nodeOf(selected.first());
}

void ProjectController::selectionChanged() {
    const int node = selectedNode();
    intoButton_->setEnabled(tree_.isOtherFile(node));
    outOfButton_->setEnabled(tree_.isEntry(node));
}

void ProjectController::activate(int node) {
    if (node < 0 || node >= tree_.size())
        return;
    const QString text = tree_.node(node).text;
    // Any node whose text equals an open document's caption switches to that document; only
    // entries go on to open a file.
    for (Document *doc : host_.documents()) {
        if (doc->caption() == text) {
            host_.activateDocument(doc);
            return;
        }
    }
    if (!tree_.isEntry(node))
        return;
    const QString path = tree_.entryPath(node);
    const QString ext = QFileInfo(path).suffix().toLower();
    // The suffix picks the opener: an entry named "TOOL" maps to "tool.t" and so opens as a tool
    // table, and every other suffix opens as a document.
    if (ext == QLatin1String("tnc") || ext == QLatin1String("t"))
        host_.openToolTableFile(path);
    else
        host_.openDocument(path);
}

void ProjectController::moveIntoProject() {
    if (tree_.moveIntoProject(selectedNode()))
        showTree();
}

void ProjectController::moveOutOfProject() {
    // Only a regular file present on disk joins the other group when its entry leaves the project.
    if (tree_.moveOutOfProject(selectedNode(), [](const QString &path) { return QFileInfo(path).isFile(); }))
        showTree();
}

// --- what documents and tool tables tell ----------------------------------------------------------

void ProjectController::registerOpenedFile(const QString &path) {
    if (tree_.registerOpenedFile(path))
        showTree();
}

void ProjectController::addEntry(const QString &pathOrCaption, bool fromFile) {
    if (tree_.addEntry(pathOrCaption, fromFile))
        showTree();
}

void ProjectController::renameEntry(const QString &oldText, const QString &newPath) {
    if (tree_.renameEntry(oldText, newPath))
        showTree();
}

// --- the commands ---------------------------------------------------------------------------------

void ProjectController::newProject() {
    QString name = newPrjText();
    // The prompt starts from the default name; cancelling leaves everything as it was.
    if (!io().inputText(newPrjText(), QStringLiteral("Název"), name))
        return;
    // Documents close before the tree is replaced, so a cancelled close keeps the old project.
    if (!closeAllDocuments())
        return;
    tree_.start(name, otherText());
    // No file path yet, so the first saveProject goes through saveProjectTo.
    info_ = {name, QString(), nowText(), QString()};
    infoWindow_->setInfo(info_);
    showTree();
    host_.newDocument(); // its entry joins the project
    host_.showSourcePage(SourcePage::Project);
}

void ProjectController::openProject() {
    // The file is chosen first: a cancelled dialog leaves the project and the documents alone.
    const QString folder = localFolder(readWorkingFolders().value(6));
    const QString path = io().openFileName(languageText(QStringLiteral("Messages"), QStringLiteral("OpenTitlePrj")), dialogFilter(5), folder);
    if (path.isEmpty())
        return;
    if (openProjectFile(path))
        host_.showSourcePage(SourcePage::Project);
}

bool ProjectController::openProjectFile(const QString &path) {
    if (path.isEmpty() || !closeAllDocuments())
        return false;
    tree_.clear();
    const ProjectReadResult r = readProjectFile(path);
    // info_ takes whatever header texts were read, even from a read that failed.
    info_ = r.info;
    tree_.load(r.nodes, otherText());
    // A whole header with no nodes still names the project.
    if (!tree_.isOpen() && r.headerRead)
        tree_.start(r.info.name, otherText());
    infoWindow_->setInfo(info_);
    showTree();
    // A read that stopped at a fault still keeps what it read; the result is true only if that
    // left a project open.
    if (!r.ok) {
        io().error(notAProjectText());
        return tree_.isOpen();
    }
    return true;
}

bool ProjectController::writeTo(const QString &path) {
    // A copy is filled first, so info_ and the info window change only after the write succeeds.
    ProjectInfo next = info_;
    next.name = tree_.name();
    next.filePath = QDir::toNativeSeparators(path);
    next.lastSaved = nowText();
    QString error;
    // Entries of documents never saved are left out of the file.
    if (!writeProjectFile(path, next, tree_.savedNodes(untitledText()), &error)) {
        // The previous file and the project as it was stay.
        io().error(languageText(QStringLiteral("Messages"), QStringLiteral("ErrorSavePrj")) + QLatin1Char('\n') + QDir::toNativeSeparators(path) +
                   QStringLiteral(": ") + error);
        return false;
    }
    info_ = next;
    infoWindow_->setInfo(info_);
    return true;
}

bool ProjectController::saveProject() {
    if (!isOpen())
        return false;
    if (info_.filePath.isEmpty())
        return saveProjectTo();
    // The path is stored with native separators and turned back before writing.
    return writeTo(QDir::fromNativeSeparators(info_.filePath));
}

bool ProjectController::saveProjectTo() {
    if (!isOpen())
        return false;
    // The dialog opens in the program's "Projekty" folder, which is created when missing.
    const QString folder = programFile(QStringLiteral("Projekty"));
    QDir().mkpath(folder);
    const QString chosen = io().saveFileName(languageText(QStringLiteral("Messages"), QStringLiteral("SaveTitlePrj")), dialogFilter(5), folder + QLatin1Char('/'));
    if (chosen.isEmpty())
        return false;
    // A name without the extension gets it, so "plan" becomes "plan.prj".
    const QString path = withProjectExtension(chosen);
    // The dialog asked about the name chosen; a file under the changed name was not asked about.
    if (path != chosen && QFileInfo::exists(path)) {
        QString q = languageText(QStringLiteral("Messages"), QStringLiteral("Save1"));
        // The "%s" placeholder of the language text takes the path.
        q.replace(QStringLiteral("%s"), QDir::toNativeSeparators(path));
        if (!io().confirm(q))
            return false;
    }
    return writeTo(path);
}

void ProjectController::closeProject() {
    // A cancelled document close keeps the project open.
    if (!isOpen() || !closeAllDocuments())
        return;
    tree_.clear();
    info_ = {};
    infoWindow_->setInfo(info_);
    showTree();
}

void ProjectController::renameProject() {
    if (!isOpen())
        return;
    QString name = tree_.name();
    if (!io().inputText(newPrjText(), QStringLiteral("Název"), name))
        return;
    // Both the root node and info_ take the new name; it reaches the file only on the next save.
    tree_.setName(name);
    info_.name = name;
    infoWindow_->setInfo(info_);
    showTree();
}

void ProjectController::showInformation() {
    // Refreshed before the modal dialog runs.
    infoWindow_->setInfo(info_);
    infoWindow_->exec();
}

} // namespace velmora
