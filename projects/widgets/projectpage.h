#pragma once
// The "Projekt" page of the source panel and the commands of the menu "Projekty".
//
// Component names (keys of section "Editor" of the language files): the tree
// "TreeViewProject", its tool bar "ToolBarProject" with the buttons
// "ToolButton45" (into the project), "ToolButton47" (out of the project) and
// "ToolButton40" (project information). The command "ActionOpenProjectFile"
// opens the project file named by its data (the file browser's double click).
#include "projects/logic/projecttree.h"

#include <QObject>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {

class Host;
class TFProjectInfo;
class UserIO;

class ProjectController : public QObject {
    Q_OBJECT
public:
    explicit ProjectController(Host &host);
    ~ProjectController() override;

    const ProjectTree &tree() const { return tree_; }
    const ProjectInfo &info() const { return info_; }
    bool isOpen() const { return tree_.isOpen(); }

    // The commands.
    void newProject();
    void openProject();
    bool openProjectFile(const QString &path);
    bool saveProject();
    bool saveProjectTo();
    void closeProject();
    void renameProject();
    void showInformation();

    // What documents and tool tables tell the project; nothing while none is open.
    void registerOpenedFile(const QString &path);
    void addEntry(const QString &pathOrCaption, bool fromFile);
    void renameEntry(const QString &oldText, const QString &newPath);

    // The page: the node a tree item stands for, the double click, the tool bar.
    int nodeOf(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *itemOf(int node) const;
    void activate(int node);
    void moveIntoProject();
    void moveOutOfProject();

private:
    UserIO &io();
    // Closes every document as "Zavřít vše" does; false when one stays open.
    bool closeAllDocuments();
    bool writeTo(const QString &path);
    void showTree();
    void selectionChanged();
    int selectedNode() const;

    Host &host_;
    ProjectTree tree_;
    ProjectInfo info_;
    QTreeWidget *view_ = nullptr;
    QToolButton *intoButton_ = nullptr;  // ToolButton45
    QToolButton *outOfButton_ = nullptr; // ToolButton47
    QToolButton *infoButton_ = nullptr;  // ToolButton40
    TFProjectInfo *infoWindow_ = nullptr;
};

} // namespace velmora
