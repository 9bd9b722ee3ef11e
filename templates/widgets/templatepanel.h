#pragma once
// What this subsystem adds to the main window's template panel ("PageControl1"):
// the pop-up menu "Zobrazit     " with its three filters, rebuilding the tabs
// after a set was created or edited, and the Dialog assistant for the buttons
// of Dialog sets.
//
// Component names (main window, language section "Editor"): the pop-up menu
// "PopupMenuSablony" with the submenu "PUPShow" and its items "PUPShowD"
// ("Šablony na Dialog"), "PUPShowI" ("Šablony na  ISO"), "PUPShowA"
// ("Šablony na Vše").
#include "templates/logic/setfolder.h"

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QTabWidget;

namespace velmora {

class Host;
class TFDialog;
struct EditorSet;

class TemplatePanel : public QObject {
    Q_OBJECT
public:
    TemplatePanel(Host &host, TFDialog *dialog, QObject *parent = nullptr);

    QTabWidget *tabs() const;
    QMenu *popupMenu() const { return menu_; }
    QAction *PUPShowD, *PUPShowI, *PUPShowA;

    SetFilter filter() const { return filter_; }
    void setFilter(SetFilter filter); // checks the item and applies it
    // Shows or hides every tab by the filter and the settings' set list.
    void applyFilter();
    // Rebuilds the tabs from sablony/*.sab, keeps the active set when it is still
    // there (or makes `select` active) and applies the filter.
    void rebuild(const QString &select = QString());

    // The sets of the tabs in tab order, as the template editor lists them.
    QList<EditorSet> sets() const;

    // A pressed button, before the panel's own insertion: a Dialog set with the
    // assistant on goes through the form; false leaves the insertion to the panel.
    bool insert(const QString &setName, const QString &section, const QString &hint);

private:
    Host &host_;
    TFDialog *dialog_;
    QMenu *menu_;
    SetFilter filter_ = SetFilter::All;
};

// Whether the settings' set list leaves a tab unchecked (section "Visible" of SetupCNC.ini).
bool uncheckedInSettings(const QString &caption);
// "Povolit vytvářeni dialogu pro Heidenhain" (key "Dialog" of section "Editor").
bool dialogAssistantEnabled();

} // namespace velmora
