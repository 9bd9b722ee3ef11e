#pragma once
// What the main window offers to every subsystem. Subsystems reach the active
// document, the commands, the panels and the user only through this interface.
//
// A subsystem comes with one function, installX(Host &host), that the
// start-up calls (app/startup.cpp): it makes the subsystem's windows, attaches
// its handlers to its commands by name, fills its pages and registers its
// settings writer and close hooks. A new dialog needs a row in the command
// catalogue (shell/widgets/commandtable.cpp) for its command and nothing of
// the main window itself.
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

namespace velmora {

class Document;
class SetupWriter;
class UserIO;

enum class SourcePage { Files = 0, Folders = 1, Tools = 2, Rs232 = 3, Project = 4 };

class Host : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Host() override = default;

    virtual QMainWindow *mainWindow() = 0;

    // The named command ("Renumber", "SaveTable530") of the command catalogue
    // (shell/widgets/commandtable.cpp), shared by its menu items, tool button
    // and shortcut. A name the catalogue does not have is reported as an error
    // and gives null. Commands whose subsystem is not installed stay disabled.
    virtual QAction *action(const QString &name) = 0;
    // Attaches a subsystem's handler to the named command and enables it;
    // returns the command (null as action() for a name the catalogue does not have).
    virtual QAction *attach(const QString &name, std::function<void()> handler) = 0;
    // Menus by name: "Simulace", "Jazyk", "EditorMenu" (the editor's context menu), and
    // the main menus "Soubor", "Editace", "Nastroje", "Vypocty", "Sablony", "Projekty", "Pomoc".
    virtual QMenu *menu(const QString &name) = 0;
    // An empty page of the source panel (with a QVBoxLayout) for the subsystem that fills it.
    virtual QWidget *sourcePage(SourcePage page) = 0;
    virtual void showSourcePage(SourcePage page) = 0;
    // The empty strip above the editing area (with a QVBoxLayout) where the template panel goes.
    virtual QWidget *templateArea() = 0;

    // Documents.
    virtual Document *activeDocument() = 0;
    virtual QList<Document *> documents() = 0;
    // The active document, or the no-document message and null when none is open.
    virtual Document *requireDocument() = 0;
    virtual Document *newDocument() = 0;
    virtual Document *openDocument(const QString &path) = 0; // null when the file cannot be read (reported)
    // Makes the document's tab the selected one.
    virtual void activateDocument(Document *document) = 0;
    virtual void addRecentFile(const QString &path) = 0;
    virtual void updateStatusBar() = 0;
    // ReadIniSetings: the editor options of SetupCNC.ini (caret, tabs, spacing,
    // font size, background, trimming) put on a document again, after they changed.
    virtual void readIniSetings(Document *document) = 0;

    // Opening ".tnc" and ".t" files (installed by the tool table subsystem).
    virtual void setToolTableOpener(std::function<void(const QString &path)> opener) = 0;
    virtual void openToolTableFile(const QString &path) = 0;

    // Program close: questions asked after the settings are written and before the
    // documents' questions (return false to keep the program open), and steps run
    // after the documents' questions (the plug-in unload).
    virtual void addCloseQuestion(std::function<bool()> mayClose) = 0;
    virtual void addShutdownStep(std::function<void()> step) = 0;

    // Settings: WriteIniSetings (at program close, when a folder caption is
    // renamed, and for the settings dialog's OK) writes SetupCNC.ini; each
    // writer adds the keys of the sections its subsystem owns.
    virtual void addSettingsWriter(std::function<void(SetupWriter &)> writer) = 0;
    // False when the file cannot be written (the user was told).
    virtual bool writeSettings() = 0;

    virtual UserIO &userIO() = 0;

    // Runs a command: a conversion error it does not catch ends it with its
    // message in an error box, and the program goes on. Shows a busy cursor.
    virtual void runCommand(const std::function<void()> &command) = 0;

signals:
    void activeDocumentChanged(velmora::Document *document);
    void documentOpened(velmora::Document *document);
    void aboutToClose();
    // The settings dialog closed with OK: the settings are written and its
    // keyword files saved; each subsystem applies what it shows of them now
    // (the highlighters' keyword lists and colours, the template tabs).
    void settingsApplied();
    // What an open project follows: a file opened by the open command or from the
    // recent-files list, a new document with its caption, and a document saved
    // under a new name with "Uložit do..." (its caption before and its new path).
    void fileOpenedByUser(const QString &path);
    void untitledDocumentCreated(const QString &caption);
    void documentSavedAs(const QString &previousCaption, const QString &path);
};

} // namespace velmora
