#pragma once
// The documents of the main window: the editing area ("PageControl2", one
// tab per document), new, open, save, save as, close and their questions,
// the recent files of "Naposledy otevřené" and of the "Open" tool button, the
// editor options every document is set up with, the current file name and
// the untitled counter.
#include <QObject>
#include <QPointer>
#include <QTabWidget>
#include <QStringList>

#include <functional>

class QsciScintilla;
class QWidget;

namespace velmora {

class Commands;
class Document;
class UserIO;

class Documents : public QObject {
    Q_OBJECT
public:
    // The editing area is made in `parent`; the commands New, Open, Save,
    // SaveTo, SaveAll, CloseOne, CloseAll and SmazatSeznam are attached.
    Documents(QWidget *parent, Commands &commands, UserIO &io);
    ~Documents() override;

    QTabWidget *tabs() const { return tabs_; }

    Document *activeDocument() const;
    QList<Document *> documents() const;
    Document *newDocument();
    // Opens a file as a text document; null when it cannot be read (reported).
    Document *openDocument(const QString &path);
    // ".tnc" and ".t" files to the tool table opener, others as text documents.
    void openFileByType(const QString &path);
    void activateDocument(Document *doc);
    bool saveDocument(Document *doc);   // Save
    bool saveDocumentAs(Document *doc); // SaveTo
    void saveAll();
    bool closeDocument(Document *doc);  // CloseOne for that document; false when it stays open
    void closeAll();
    // The program's close: the question for each modified document; false when the program is to stay open.
    bool mayCloseAll();

    // The full path of the active document, empty for an unsaved one.
    QString currentFileName() const { return currentFile_; }
    int untitledCounter() const { return untitled_; }
    // Whether files are opened as the program starts (the editor then keeps the focus where it is).
    void setStartingUp(bool on) { startingUp_ = on; }

    // Recent files as both menus show them, newest first.
    QStringList recentFiles() const { return recent_; }
    void addRecentFile(const QString &path);
    void openRecentFile(const QString &path);
    void clearRecentFiles();
    // Reads the list from SetupCNC.ini again.
    void readRecentFiles();

    // ReadIniSetings: the editor options of SetupCNC.ini applied to a document.
    void readIniSetings(Document *doc);

    void setToolTableOpener(std::function<void(const QString &)> opener) { toolTableOpener_ = std::move(opener); }
    void openToolTableFile(const QString &path);

signals:
    // A new or opened document is set up (editor options read) and about to be shown.
    void documentSetUp(velmora::Document *document);
    void activeDocumentChanged(velmora::Document *document);
    void documentOpened(velmora::Document *document);
    void fileOpenedByUser(const QString &path);
    void untitledDocumentCreated(const QString &caption);
    void documentSavedAs(const QString &previousCaption, const QString &path);
    // The status bar is to show the active document again.
    void statusChanged();

private:
    Document *setUpDocument();
    void releaseCommandKeys(QsciScintilla *editor) const;
    void afterDocumentCreated(Document *doc);
    bool writeDocument(Document *doc, const QString &path);
    void rebuildRecentMenus();
    void currentTabChanged();

    Commands &commands_;
    UserIO &io_;
    // The tab widget belongs to the window's widget tree, which may delete it first.
    QPointer<QTabWidget> tabs_;
    QStringList recent_;
    QString currentFile_;
    int untitled_ = 1;
    bool startingUp_ = true;
    std::function<void(const QString &)> toolTableOpener_;
};

} // namespace velmora
