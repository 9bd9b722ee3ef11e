#pragma once
// The main window: the frame that holds the commands, the template panel
// area, the source panel, the editing area and the status bar, the start-up
// steps and the close sequence. Its jobs live in classes of their own:
//
//   Commands      the command catalogue, menus and toolbars (commands.h, commandtable.cpp)
//   Documents     the editing area: new, open, save, close, recent files (documents.h)
//   EditCommands  the editing commands and the editor's key rules (editcommands.h)
//   FileBrowser   the "Soubory" and "Adresáře programů" pages (filebrowser.h)
//   StatusPanels  the status bar (statuspanels.h)
//
// and subsystems reach all of it through Host (host.h).
//
// Component names of the window itself (keys of section "Editor" of the
// language files): window "TFEditor"; source panel "PageControl" with pages
// "TabSheetSoubory", "TabSheetAdresare", "TabSheetNastroje", "TabSheetRS232",
// "TabSheetProjekt"; splitter "Splitter1".
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

namespace velmora {

class Commands;
class Documents;
class FileBrowser;
class Host;
class SetupWriter;
class StatusPanels;
class TFShow;
class UserIO;

class TFEditor : public QMainWindow {
    Q_OBJECT
public:
    // `io` answers every question; null means the Qt dialogs. The window does not own `io`.
    explicit TFEditor(UserIO *io = nullptr, QWidget *parent = nullptr);
    ~TFEditor() override;

    Host &host();
    UserIO &userIO();
    Commands &commands();
    Documents &documents();
    FileBrowser &fileBrowser();
    StatusPanels &statusPanels();

    // Start-up: the splash window that advances while the window is built (may be null).
    void setSplash(TFShow *splash);
    void splashStep();
    // The splash bar's pauses once the template panel is built from `templateFiles` files.
    void splashPauses(int argumentCount, int templateFiles);
    // The stored layout: the "Výpočty" toolbar, the source panel, the recent
    // files, the keyboard layout, the folders and the file browser.
    void applyStoredLayout();
    // The files named on the command line, opened as text documents, then the rest of the layout.
    void openStartupFiles(const QStringList &files);
    void finishStartup();
    // Reports the data files start-up needs and cannot find.
    void checkRequiredFiles();

    // WriteIniSetings: the window's own keys, then every writer a subsystem
    // registered. A file that cannot be written is reported; false then.
    bool writeIniSetings();
    void addSettingsWriter(std::function<void(SetupWriter &)> writer);

    QWidget *sourcePanel() const;
    QWidget *sourcePage(int page);
    QWidget *templateArea() const;

    // Program close hooks.
    void addCloseQuestion(std::function<bool()> mayClose);
    void addShutdownStep(std::function<void()> step);
    void runCommand(const std::function<void()> &command);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;

    void createPanels();
    void fitToContents();
    void attachOwnCommands();
};

} // namespace velmora
