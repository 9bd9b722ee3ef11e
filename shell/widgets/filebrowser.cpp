/*
 * Builds two pages of the source panel: a file browser and an editor for the working folders. The
 * browser puts a folder list, a folder tree over a model that holds only folders, and a file list
 * over a model that holds only files. Picking a folder in the tree re-roots the file list, and
 * activating a file opens it through openFromBrowser. The folder page gives each working folder a
 * caption, a path field and a browse button; the captions go through eventFilter. Each field keeps
 * its raw stored value in a property, so writeSettings can write back that form. applyStoredLayout
 * must run after construction to fill the fields, the list and the roots.
 */
#include "shell/widgets/filebrowser.h"

#include "common/programfolder.h"
#include "common/setupkeys.h"
#include "shell/logic/setup.h"
#include "shell/logic/userio.h"
#include "shell/widgets/host.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velmora {

// The folder tree shows that it takes files dragged from the file list; dropping them does nothing more.
class FolderTree : public QTreeView {
public:
    using QTreeView::QTreeView;
    QWidget *source = nullptr;

protected:
    void dragEnterEvent(QDragEnterEvent *e) override {
        if (e->source() == source)
            e->acceptProposedAction();
        else
            e->ignore();
    }
    // Qt asks again on every move over the view, so accepting only on entry would not keep the
    // drop allowed.
    void dragMoveEvent(QDragMoveEvent *e) override {
        if (e->source() == source)
            e->acceptProposedAction();
        else
            e->ignore();
    }
    // The drop is accepted so the drag ends as a success, but nothing is copied or moved; both
    // models are read-only.
    void dropEvent(QDropEvent *e) override { e->acceptProposedAction(); }
};

namespace {

// A folder field shows the folder the stored value stands for; the stored
// value stays in the settings as long as the field still shows that folder.
void showStoredFolder(QLineEdit *field, const QString &stored) {
    // The property keeps the value exactly as stored, while the text shows the local folder it
    // resolves to, with native separators.
    field->setProperty("velmoraStored", stored);
    field->setText(QDir::toNativeSeparators(localFolder(stored)));
}

QString folderToStore(const QLineEdit *field) {
    const QString stored = field->property("velmoraStored").toString();
    // Both sides are trimmed and cleaned before comparing, so a field showing "C:\Prog\" still
    // matches a stored value that resolves to "C:/Prog" and the stored form is kept.
    const QString shown = QDir::cleanPath(QDir::fromNativeSeparators(field->text().trimmed()));
    if (shown == QDir::cleanPath(localFolder(stored)))
        return stored;
    return field->text();
}

QString permissionText(QFile::Permissions p) {
    QString perms;
    // The flags read in owner, group, other order, so ReadOwner|WriteOwner|ReadGroup|ReadOther
    // gives "rw-r--r--".
    perms += (p & QFile::ReadOwner) ? u'r' : u'-';
    perms += (p & QFile::WriteOwner) ? u'w' : u'-';
    perms += (p & QFile::ExeOwner) ? u'x' : u'-';
    perms += (p & QFile::ReadGroup) ? u'r' : u'-';
    perms += (p & QFile::WriteGroup) ? u'w' : u'-';
    perms += (p & QFile::ExeGroup) ? u'x' : u'-';
    perms += (p & QFile::ReadOther) ? u'r' : u'-';
    perms += (p & QFile::WriteOther) ? u'w' : u'-';
    perms += (p & QFile::ExeOther) ? u'x' : u'-';
    return perms;
}

} // namespace

FileBrowser::FileBrowser(Host &host, QWidget *filesPage, QWidget *foldersPage) : QObject(filesPage), host_(host) {
    createBrowser(filesPage);
    createFolderPage(foldersPage);
    // Each Host::writeSettings call then adds this object's keys through writeSettings.
    host.addSettingsWriter([this](SetupWriter &writer) { writeSettings(writer); });
}

void FileBrowser::createBrowser(QWidget *page) {
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    folderList_ = new QComboBox(page);
    folderList_->setObjectName(u"ComboBox1"_s);
    l->addWidget(folderList_);
    auto *split = new QSplitter(Qt::Vertical, page);
    split->setObjectName(u"Splitter2"_s);
    dirModel_ = new QFileSystemModel(this);
    // Folders and drives only, without "." and "..", so the tree cannot list files; read-only
    // keeps items from being renamed or moved.
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirModel_->setReadOnly(true);
    folderTree_ = new FolderTree(split);
    folderTree_->setObjectName(u"ShellTreeView1"_s);
    folderTree_->setModel(dirModel_);
    // Only the name column stays; size, type and date are hidden.
    for (int c = 1; c < dirModel_->columnCount(); ++c)
        folderTree_->hideColumn(c);
    folderTree_->setHeaderHidden(true);
    folderTree_->setAcceptDrops(true);
    folderTree_->setDragDropMode(QAbstractItemView::DropOnly);
    fileModel_ = new QFileSystemModel(this);
    fileModel_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    fileModel_->setReadOnly(true);
    fileList_ = new QTreeView(split);
    fileList_->setObjectName(u"ShellListView1"_s);
    fileList_->setModel(fileModel_);
    fileList_->setRootIsDecorated(false);
    fileList_->setItemsExpandable(false);
    fileList_->setSortingEnabled(true);
    fileList_->sortByColumn(0, Qt::AscendingOrder);
    fileList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fileList_->setDragEnabled(true);
    fileList_->setDragDropMode(QAbstractItemView::DragOnly);
    fileList_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    fileList_->setColumnWidth(0, 140);
    // The tree accepts drags only from the file list.
    folderTree_->source = fileList_;
    split->addWidget(folderTree_);
    split->addWidget(fileList_);
    l->addWidget(split, 1);

    connect(folderTree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &idx) {
        const QString path = dirModel_->filePath(idx);
        // The file list has its own model, so it shows the files of the folder picked in the tree.
        fileList_->setRootIndex(fileModel_->setRootPath(path));
    });
    connect(fileList_, &QTreeView::activated, this, [this](const QModelIndex &idx) {
        // The current index is preferred, falling back to the activated one; opening by type sends
        // tool tables and projects to their own handlers.
        openFromBrowser(fileModel_->filePath(fileList_->currentIndex().isValid() ? fileList_->currentIndex() : idx), true);
    });
    // Only a choice made by the user emits activated; code that sets the index must call
    // setBrowserRoot itself.
    connect(folderList_, &QComboBox::activated, this, [this](int i) { setBrowserRoot(i); });

    fileMenu_ = new QMenu(page);
    QAction *open = fileMenu_->addAction(u"Otevřít"_s);
    open->setObjectName(u"FileOpen"_s);
    QAction *props = fileMenu_->addAction(u"Vlastnosti"_s);
    props->setObjectName(u"FileProperties"_s);
    fileList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fileList_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { fileMenu_->popup(fileList_->viewport()->mapToGlobal(p)); });
    connect(open, &QAction::triggered, this, [this] {
        const QModelIndex idx = fileList_->currentIndex();
        if (idx.isValid())
            openFromBrowser(fileModel_->filePath(idx), false);
    });
    connect(props, &QAction::triggered, this, [this] { showProperties(); });
}

void FileBrowser::showProperties() {
    const QModelIndex idx = fileList_->currentIndex();
    if (!idx.isValid())
        return;
    const QFileInfo fi(fileModel_->filePath(idx));
    // The Czech locale groups the digits of the size and writes the date in its short form.
    const QLocale cz(QLocale::Czech, QLocale::CzechRepublic);
    host_.userIO().message(MessageKind::Information,
                           u"%1\n\nSložka: %2\nVelikost: %3 B\nZměněno: %4\nVlastník: %5\nPráva: %6"_s.arg(
                               fi.fileName(), fi.absolutePath(), cz.toString(fi.size()),
                               cz.toString(fi.lastModified(), QLocale::ShortFormat), fi.owner(), permissionText(fi.permissions())),
                           kOk, u"Vlastnosti"_s);
}

void FileBrowser::createFolderPage(QWidget *page) {
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < kWorkingFolderCount; ++i) {
        auto *caption = new QLabel(page);
        caption->setObjectName(u"LabelAdr%1"_s.arg(i + 1));
        // The property gives eventFilter the caption's index for the rename on a double click.
        caption->installEventFilter(this);
        caption->setProperty("velmoraFolder", i);
        auto *field = new QLineEdit(page);
        field->setObjectName(u"EditAdr%1"_s.arg(i + 1));
        auto *browse = new QToolButton(page);
        browse->setObjectName(u"ButtonAdr%1"_s.arg(i + 1));
        browse->setText(u"..."_s);
        connect(browse, &QToolButton::clicked, this, [this, field] {
            const QString f = host_.userIO().folderName(u"Nastavit adresář"_s, localFolder(u"c:\\"_s));
            // A cancelled dialog gives an empty string and leaves the field as it was.
            if (!f.isEmpty())
                field->setText(f);
        });
        // Editing the folder that the list shows now re-roots the browser at once; other folders
        // wait until they are picked.
        connect(field, &QLineEdit::editingFinished, this, [this, i] {
            if (folderList_->currentIndex() == i)
                setBrowserRoot(i);
        });
        // Each folder takes two rows: for i = 2 the caption is on row 4, and the field and button
        // are on row 5.
        grid->addWidget(caption, i * 2, 0, 1, 2);
        grid->addWidget(field, i * 2 + 1, 0);
        grid->addWidget(browse, i * 2 + 1, 1);
        folderCaptions_ << caption;
        folderFields_ << field;
    }
    // A stretching row below the last pair keeps the rows at the top of the page.
    grid->setRowStretch(kWorkingFolderCount * 2, 1);
    showStoredFolders();
}

void FileBrowser::showStoredFolders() {
    const QStringList folders = readWorkingFolders();
    const QStringList captions = readFolderCaptions();
    for (int i = 0; i < kWorkingFolderCount; ++i) {
        // Both lists are read up to kWorkingFolderCount, so each must have at least that many
        // entries.
        showStoredFolder(folderFields_[i], folders[i]);
        folderCaptions_[i]->setText(captions[i]);
    }
}

void FileBrowser::applyStoredLayout() {
    showStoredFolders();
    rebuildFolderList();
    const int combo = readSetupInteger(setupini::editor::PanelCombo);
    // The stored index is clamped to the list: with 9 entries, 12 becomes 8 and -3 becomes 0.
    folderList_->setCurrentIndex(qBound(0, combo, folderList_->count() - 1));
    // setCurrentIndex does not emit activated, so the root is set here.
    setBrowserRoot(folderList_->currentIndex());
}

void FileBrowser::writeSettings(SetupWriter &w) const {
    using namespace setupini;
    if (readSetupBool(editor::Form))
        w.set(editor::PanelCombo, QString::number(qMax(0, folderList_->currentIndex())));
    for (int i = 0; i < kWorkingFolderCount; ++i) {
        // The working folder goes under adresar and its caption under adresare, both at the same
        // index.
        w.set(adresar::all[i], folderToStore(folderFields_[i]));
        w.set(adresare::all[i], folderCaptions_[i]->text());
    }
}

QStringList FileBrowser::folderCaptions() const {
    QStringList out;
    for (QLabel *l : folderCaptions_)
        out << l->text();
    return out;
}

QStringList FileBrowser::folderListEntries() const {
    QStringList out;
    for (int i = 0; i < folderList_->count(); ++i)
        out << folderList_->itemText(i);
    return out;
}

void FileBrowser::rebuildFolderList() {
    // clear() drops the choice, so it is kept here and put back when the list had one.
    const int current = folderList_->currentIndex();
    folderList_->clear();
    folderList_->addItems(folderCaptions());
    folderList_->addItem(u"Plocha počítače"_s);
    folderList_->addItem(u"Tento Počítač"_s);
    if (current >= 0)
        folderList_->setCurrentIndex(current);
}

// With kWorkingFolderCount at 7, entries 0 to 6 are working folders, 7 is the desktop (or the home
// folder when the desktop is missing) and anything else, -1 included, is the file system root.
void FileBrowser::setBrowserRoot(int entry) {
    QString root;
    if (entry >= 0 && entry < kWorkingFolderCount) {
        root = localFolder(folderFields_[entry]->text());
    } else if (entry == kWorkingFolderCount) {
        root = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (!QFileInfo(root).isDir())
            root = QDir::homePath();
    } else {
        root = QDir::rootPath();
    }
    const QModelIndex idx = dirModel_->setRootPath(root);
    folderTree_->setRootIndex(idx);
    folderTree_->setCurrentIndex(idx);
    // Making idx the current index changes nothing when it already was current, so the file list
    // is re-rooted here as well.
    fileList_->setRootIndex(fileModel_->setRootPath(root));
}

void FileBrowser::renameFolderCaption(int index) {
    if (index < 0 || index >= kWorkingFolderCount)
        return;
    QString name = folderCaptions_[index]->text();
    // inputText edits name in place; when it returns false the caption is left as it was.
    if (!host_.userIO().inputText(u"Zadej text"_s, u"Nový název"_s, name))
        return;
    folderCaptions_[index]->setText(name);
    // The settings are written at once so the new caption is stored; rebuilding the list keeps its
    // current entry.
    host_.writeSettings();
    rebuildFolderList();
}

void FileBrowser::openFromBrowser(const QString &path, bool byType) {
    // Empty paths and folders are ignored.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    if (byType) {
        // The suffix is lowercased, so "PROG.TNC" also opens as a tool table.
        const QString ext = QFileInfo(path).suffix().toLower();
        if (ext == u"tnc"_s || ext == u"t"_s) {
            host_.openToolTableFile(path);
            host_.addRecentFile(path);
            return;
        }
        if (ext == u"prj"_s) {
            // The project closes the documents itself, asking about changes.
            if (QAction *a = host_.action(u"ActionOpenProjectFile"_s); a && a->isEnabled()) {
                a->setData(path);
                a->trigger();
                host_.showSourcePage(SourcePage::Project);
                return;
            }
        }
    }
    // Only a file that actually opened is added to the recent files.
    if (host_.openDocument(path))
        host_.addRecentFile(path);
}

bool FileBrowser::eventFilter(QObject *watched, QEvent *event) {
    // Folder captions: underline and blue under the mouse, a new name on a double click.
    if (auto *label = qobject_cast<QLabel *>(watched); label && folderCaptions_.contains(label)) {
        switch (event->type()) {
        case QEvent::Enter:
            label->setStyleSheet(u"QLabel { color: blue; text-decoration: underline; }"_s);
            label->setCursor(Qt::PointingHandCursor);
            break;
        case QEvent::Leave:
            label->setStyleSheet(u"QLabel { color: black; }"_s);
            label->unsetCursor();
            break;
        case QEvent::MouseButtonDblClick:
            renameFolderCaption(label->property("velmoraFolder").toInt());
            // The double click is consumed, while Enter and Leave fall through to the label's own
            // handling.
            return true;
        default: break;
        }
        return false;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
