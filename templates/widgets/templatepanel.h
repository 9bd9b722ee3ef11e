#pragma once
// The template panel of the main window: "PageControl1" in the scroll area
// "PageScroller1" above the editing area, one tab per template set of
// sablony/*.sab (the tab named after its set, captioned with the set's
// description), each a row of buttons that insert their template before the
// caret's line of the active document; for a Dialog set with the assistant
// switched on ("Dialog" of section "Editor") the button goes through the
// Dialog assistant's form instead. The panel is disabled while no document
// is open, shown and hidden by the command "Funkce", and keeps its active tab
// ("stroje_index") in SetupCNC.ini. Which tabs are shown is the settings
// dialog's set list (section "Visible"), and the filter of the pop-up menu.
//
// Its pop-up menu is "PopupMenuSablony" of the command catalogue: the submenu
// "PUPShow" ("Zobrazit     ") with the three exclusive filters "PUPShowD"
// ("Šablony na Dialog"), "PUPShowI" ("Šablony na  ISO") and "PUPShowA"
// ("Šablony na Vše"), then "NewSabl" and "EditSabl".
#include "templates/logic/setfolder.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QScrollArea;
class QTabWidget;

namespace velmora {

class CodeCompletion;
class Host;
class SetupWriter;
class TFDialog;
class TFSetup;
struct EditorSet;

class TemplatePanel : public QObject {
    Q_OBJECT
public:
    explicit TemplatePanel(Host &host);

    // Start-up: one tab per template file in name order (templateSetFiles),
    // the tab chosen and the tabs shown as SetupCNC.ini has them; disabled
    // until a document is open.
    void build();
    // After a set was created or edited: the tabs made again from the folder.
    // Each set is shown by the check of its caption in the settings' set list
    // (a caption new to the list by its "Visible" key), the active set stays
    // active when it is still there (or `select` becomes active), and the
    // filter holds.
    void rebuild(const QString &select = QString());

    // The template files the panel was built from.
    int fileCount() const { return int(files_.size()); }
    QScrollArea *widget() const { return scroller_; }
    QTabWidget *tabs() const { return tabs_; }
    // The tab captions in tab order.
    QStringList captions() const;
    // The set of the active tab (the base name of its file); empty without tabs.
    QString currentSet() const;
    // The sets of the tabs in tab order, as the template editor lists them.
    QList<EditorSet> sets() const;

    QMenu *popupMenu() const;
    QAction *PUPShowD = nullptr, *PUPShowI = nullptr, *PUPShowA = nullptr;
    SetFilter filter() const { return filter_; }
    void setFilter(SetFilter filter); // checks its item and applies it
    // Shows or hides every tab by the filter and the settings' set list.
    void applyFilter();

    // The Dialog assistant the buttons of Dialog sets go through (made by installTemplates).
    void setDialogAssistant(TFDialog *dialog) { dialog_ = dialog; }

signals:
    // The active tab changed, or the tabs were made again: the set now active.
    void templateTabChanged(const QString &setName);
    // The tabs were made again (a set was created or edited).
    void setsRebuilt();

private:
    void makeTabs();
    void insertTemplate(const QString &setName, const QString &section, const QString &hint);
    bool insertThroughAssistant(const QStringList &setLines, const QString &section, const QString &hint);
    void applyStoredLayout();
    void fitToActiveTab();
    void writeSettings(SetupWriter &writer) const;
    void followDocuments();

    Host &host_;
    QScrollArea *scroller_;
    QTabWidget *tabs_;
    QStringList files_;    // the set file of each tab
    SetFilter filter_ = SetFilter::All;
    TFDialog *dialog_ = nullptr;
};

// Makes the template panel in the main window's template area and builds it.
TemplatePanel *installTemplatePanel(Host &host);
// The completion's lists follow the panel's active set: the set active now
// (taken over by the first document), then every change of the tab.
void followTemplateTabs(CodeCompletion &completion, TemplatePanel &panel);

// The settings dialog's set list shows the panel's tabs, and follows them
// when they are made again.
void followTemplateSets(TFSetup &setup, TemplatePanel &panel);

// Whether the settings' set list leaves a tab unchecked (the settings in
// force: the dialog's list, else section "Visible" of SetupCNC.ini).
bool uncheckedInSettings(const QString &caption);
// "Povolit vytvářeni dialogu pro Heidenhain" (key "Dialog" of section "Editor").
bool dialogAssistantEnabled();

} // namespace velmora
