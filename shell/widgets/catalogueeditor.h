#pragma once
// The two catalogue pages of the settings dialog, "Pomocník ISO" and
// "Pomocník Heidenhain dialog": the function list, the parameter list of the
// selected function, and under each list "Přidat", "Editovat" and "Smazat".
// Every change goes through TFAddFunction and is written to the catalogue
// files at once (see shell/logic/catalogue.h).
//
// Component names (keys of section "FSetup" of the language files):
//   ISO page "TabSheet3": LabelFunctionsISO, ListViewFISO, ButtonAddF,
//     ButtonEditF, ButtonDelF, LabelParamsISO, ListViewPISO, ButtonAddP,
//     ButtonEditP, ButtonDelP;
//   Dialog page "TabSheet4": LabelFunctionsDialog, ListViewFDialog,
//     ButtonAddF2, ButtonEditF2, ButtonDelF2, LabelParamsDialog,
//     ListViewPDialog, ButtonAddP2, ButtonEditP2, ButtonDelP2.
#include "shell/logic/catalogue.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace velmora {

class TFAddFunction;
class UserIO;

class CatalogueEditor : public QWidget {
    Q_OBJECT
public:
    // `dialog` is the edit window shared by both pages.
    CatalogueEditor(CatalogueKind kind, TFAddFunction *dialog, UserIO &io, QWidget *parent = nullptr);

    // Fills the function list from its display file and empties the parameter
    // list; the settings dialog calls it each time it is opened. A missing or
    // unreadable file is reported and leaves the list empty.
    void reload();

    CatalogueKind kind() const { return catalogue_.kind(); }
    QTreeWidget *functionList() const { return functions_; }
    QTreeWidget *parameterList() const { return parameters_; }

    // The buttons' work, also for a caller that drives the page.
    void addFunction();
    void editFunction();
    void deleteFunction();
    void addParameter();
    void editParameter();
    void deleteParameter();

private:
    void functionChosen();
    void fillFunctions(int select);
    void fillParameters(int select);
    void updateButtons();
    int currentFunction() const;
    int currentParameter() const;
    // Tells the user what went wrong; true when nothing did. `name` is the
    // name typed for a function or (`parameter`) a parameter.
    bool report(const CatalogueResult &result, bool parameter = false, const QString &name = QString());
    QString functionHeading(int index) const;

    Catalogue catalogue_;
    TFAddFunction *dialog_;
    UserIO &io_;
    QTreeWidget *functions_, *parameters_;
    QPushButton *addF_, *editF_, *delF_, *addP_, *editP_, *delP_;
};

} // namespace velmora
