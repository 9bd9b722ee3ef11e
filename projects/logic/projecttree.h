#pragma once
// The project tree: the project root with one entry per file of the project
// (the file name, and under it the file's folder), then the group of other
// files opened while the project is open (their full paths).
//
// The nodes are kept in depth-first order, each with its depth, so that every
// operation runs without recursion whatever a file holds. No project is open
// while the tree is empty.
#include "projects/logic/projectfile.h"

#include <QList>
#include <QString>
#include <functional>

namespace velmora {

// The child of an entry that stands for a document never saved.
inline constexpr char kUnsavedFolderText[] = "Cesta";

// A path split into its folder (with the trailing separator) and its file name;
// "/" and "\" both separate.
struct SplitPath {
    QString folder;
    QString fileName;
};
SplitPath splitProjectPath(const QString &path);

class ProjectTree {
public:
    const QList<ProjectNode> &nodes() const { return nodes_; }
    bool isOpen() const { return !nodes_.isEmpty(); }
    int size() const { return int(nodes_.size()); }
    const ProjectNode &node(int i) const { return nodes_[i]; }

    void clear();
    // A new project: the root with `name` and the group of other files named `otherText`.
    void start(const QString &name, const QString &otherText);
    // The nodes a file held (their levels as written), rebuilt by levels; the
    // group of other files follows them. Without nodes the tree stays empty.
    void load(const QList<ProjectNode> &fileNodes, const QString &otherText);

    // The project root (the first node) and the group of other files (the last
    // top-level node, added by start and load); -1 when there is none.
    int root() const { return isOpen() ? 0 : -1; }
    int otherGroup() const { return other_ ? lastTopLevel() : -1; }
    QString name() const;
    void setName(const QString &name);

    int parent(int i) const;          // -1 for a top-level node
    int subtreeEnd(int i) const;      // the index after the node and its descendants
    int firstChild(int i) const;      // -1 without children
    QList<int> children(int i) const;

    // A file of the project: a node with the entry picture.
    bool isEntry(int i) const { return i >= 0 && i < size() && nodes_[i].picture == kPictureEntry; }
    // A full path of the group of other files.
    bool isOtherFile(int i) const { return i >= 0 && i < size() && otherGroup() >= 0 && parent(i) == otherGroup(); }
    // The file an entry stands for: its folder child followed by its name ("TOOL" is "tool.t").
    QString entryPath(int i) const;

    // The nodes a project file stores: those before the group of other files,
    // without the entries of documents never saved (an entry bearing the
    // `untitledText` with no folder) and their children. Levels are depths.
    QList<ProjectNode> savedNodes(const QString &untitledText) const;

    // --- what documents and tool tables tell the project -----------------------------------
    // Each does nothing while no project is open and returns whether the tree changed.
    // A file opened: its full path joins the group of other files.
    bool registerOpenedFile(const QString &path);
    // A new document (its caption, not from a file) or a new tool table (its path):
    // an entry under the root with the file name (or the caption) and the folder (or "Cesta").
    bool addEntry(const QString &pathOrCaption, bool fromFile);
    // A document or table saved under a new name: the first entry whose text is
    // `oldText` gets the new file name, its first child the new folder.
    bool renameEntry(const QString &oldText, const QString &newPath);

    // --- the page's tool bar ---------------------------------------------------------------
    // A file of the other group becomes an entry of the project.
    bool moveIntoProject(int i);
    // An entry leaves the project; its file joins the other group when `exists` says it is there.
    bool moveOutOfProject(int i, const std::function<bool(const QString &path)> &exists);

private:
    int lastTopLevel() const;
    void insertEntry(const QString &name, const QString &folder);
    void removeSubtree(int i);

    QList<ProjectNode> nodes_;
    bool other_ = false; // the last top-level node is the group of other files
};

} // namespace velmora
