#pragma once
// The first two pages of the source panel: the file browser ("Soubory": the
// folder list "ComboBox1", the folder tree "ShellTreeView1", the file list
// "ShellListView1" with its menu "FileOpen", "FileProperties") and the seven
// working folders ("Adresáře programů": captions "LabelAdr1".., fields
// "EditAdr1".., browse buttons "ButtonAdr1"..). It reads and writes the
// sections "Adresar" and "Adresare" and the key "Panel_combo".
#include <QList>
#include <QObject>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeView;
class QWidget;

namespace velmora {

class FolderTree;
class Host;
class SetupWriter;

class FileBrowser : public QObject {
    Q_OBJECT
public:
    // Fills `filesPage` and `foldersPage` (both empty) and registers the settings writer.
    FileBrowser(Host &host, QWidget *filesPage, QWidget *foldersPage);

    // The folders and captions of SetupCNC.ini, the folder list, its chosen entry and the tree's root.
    void applyStoredLayout();

    // Folder captions of the "Adresáře programů" tab and the file browser's folder list.
    QStringList folderCaptions() const;
    QStringList folderListEntries() const;
    // Asks for a new name of caption `index` (0 to 6), writes the settings and rebuilds the folder list.
    void renameFolderCaption(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createBrowser(QWidget *page);
    void createFolderPage(QWidget *page);
    void showStoredFolders();
    void rebuildFolderList();
    void setBrowserRoot(int entry);
    void openFromBrowser(const QString &path, bool byType);
    void showProperties();
    void writeSettings(SetupWriter &writer) const;

    Host &host_;
    QComboBox *folderList_ = nullptr;
    FolderTree *folderTree_ = nullptr;
    QTreeView *fileList_ = nullptr;
    QFileSystemModel *dirModel_ = nullptr;
    QFileSystemModel *fileModel_ = nullptr;
    QMenu *fileMenu_ = nullptr;
    QList<QLabel *> folderCaptions_;
    QList<QLineEdit *> folderFields_;
};

} // namespace velmora
