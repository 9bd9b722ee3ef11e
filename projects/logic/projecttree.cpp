/*
 * Keeps the project tree as one flat list of nodes in depth-first order, each with its depth, and
 * answers parent, child and subtree questions by scanning that list. The root sits at index 0;
 * after start or load, the group of other files is the last top-level node, and other_ records
 * that it is there. Entries go in between at depth 1, with their folder at depth 2, while opened
 * files go under the group at depth 1. Saving and renaming stop at the group, so its paths are
 * never stored or renamed.
 */
#include "projects/logic/projecttree.h"

#include <algorithm>

namespace velmora {

// Takes whichever separator comes last, so mixed paths split too: "C:\a/b\c.t" cuts at the final
// "\", giving folder "C:\a/b\" and name "c.t"; with no separator the folder is empty.
SplitPath splitProjectPath(const QString &path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (cut < 0)
        return {QString(), path};
    return {path.left(cut + 1), path.mid(cut + 1)};
}

void ProjectTree::clear() {
    nodes_.clear();
    other_ = false;
}

void ProjectTree::start(const QString &name, const QString &otherText) {
    clear();
    nodes_.append({0, name, kPictureProject});
    nodes_.append({0, otherText, kPictureOther});
    other_ = true;
}

// Depth starts at -1 so the first node becomes top level, and each later depth follows from its
// file level and the depth before it; an empty list leaves other_ false and the tree closed.
void ProjectTree::load(const QList<ProjectNode> &fileNodes, const QString &otherText) {
    clear();
    int depth = -1;
    for (const ProjectNode &n : fileNodes) {
        depth = projectNodeDepth(n.level, depth);
        nodes_.append({depth, n.text, n.picture});
    }
    if (nodes_.isEmpty())
        return;
    nodes_.append({0, otherText, kPictureOther});
    other_ = true;
}

// Scans from the end, so while other_ is set this finds the group of other files.
int ProjectTree::lastTopLevel() const {
    for (int i = size() - 1; i >= 0; --i)
        if (nodes_[i].level == 0)
            return i;
    return -1;
}

QString ProjectTree::name() const { return isOpen() ? nodes_[0].text : QString(); }

void ProjectTree::setName(const QString &name) {
    if (isOpen())
        nodes_[0].text = name;
}

// The nearest earlier node with a smaller depth; an index out of range gives -1.
int ProjectTree::parent(int i) const {
    if (i < 0 || i >= size())
        return -1;
    const int depth = nodes_[i].level;
    for (int p = i - 1; p >= 0; --p)
        if (nodes_[p].level < depth)
            return p;
    return -1;
}

// Expects a valid index and stops at the first node not deeper than i; for depths 0,1,2,1,
// subtreeEnd(1) is 3.
int ProjectTree::subtreeEnd(int i) const {
    const int depth = nodes_[i].level;
    int end = i + 1;
    while (end < size() && nodes_[end].level > depth)
        ++end;
    return end;
}

int ProjectTree::firstChild(int i) const {
    if (i < 0 || i + 1 >= size())
        return -1;
    return nodes_[i + 1].level > nodes_[i].level ? i + 1 : -1;
}

QList<int> ProjectTree::children(int i) const {
    QList<int> out;
    const int end = subtreeEnd(i);
    // Steps from child to child by skipping each child's subtree; for depths 0,1,2,1, children(0)
    // yields 1, then 3.
    for (int c = i + 1; c < end; c = subtreeEnd(c))
        out << c;
    return out;
}

QString ProjectTree::entryPath(int i) const {
    if (!isEntry(i))
        return QString();
    const int folder = firstChild(i);
    QString name = nodes_[i].text;
    if (name == QLatin1String("TOOL"))
        name = QStringLiteral("tool.t");
    return (folder >= 0 ? nodes_[folder].text : QString()) + name;
}

QList<ProjectNode> ProjectTree::savedNodes(const QString &untitledText) const {
    QList<ProjectNode> out;
    const int end = other_ ? lastTopLevel() : size();
    for (int i = 0; i < end;) {
        const ProjectNode &n = nodes_[i];
        const int folder = firstChild(i);
        // An entry of a document never saved: its caption, and "Cesta" or nothing beneath.
        const bool unsaved = n.level == 1 && !untitledText.isEmpty() && n.text.contains(untitledText) &&
                             (folder < 0 || nodes_[folder].text == QLatin1String(kUnsavedFolderText));
        // Skipping the whole subtree drops its "Cesta" child as well.
        if (unsaved) {
            i = subtreeEnd(i);
            continue;
        }
        out.append(n);
        ++i;
    }
    return out;
}

bool ProjectTree::registerOpenedFile(const QString &path) {
    const int group = otherGroup();
    if (group < 0)
        return false;
    // Inserted at the end of the group's subtree, so it becomes the group's last child; a path
    // already listed is added again.
    nodes_.insert(subtreeEnd(group), {nodes_[group].level + 1, path, kPictureNone});
    return true;
}

void ProjectTree::insertEntry(const QString &name, const QString &folder) {
    // Just after the root's descendants, which is before the group of other files; the tree must
    // be open.
    const int at = subtreeEnd(0);
    nodes_.insert(at, {1, name, kPictureEntry});
    nodes_.insert(at + 1, {2, folder, kPictureNone});
}

bool ProjectTree::addEntry(const QString &pathOrCaption, bool fromFile) {
    if (!isOpen())
        return false;
    if (fromFile) {
        const SplitPath p = splitProjectPath(pathOrCaption);
        insertEntry(p.fileName, p.folder);
    } else {
        insertEntry(pathOrCaption, QString::fromLatin1(kUnsavedFolderText));
    }
    return true;
}

bool ProjectTree::renameEntry(const QString &oldText, const QString &newPath) {
    const int end = other_ ? lastTopLevel() : size();
    for (int i = 0; i < end; ++i) {
        // The root and the folders never name a document.
        if (nodes_[i].level == 0 || nodes_[i].text != oldText)
            continue;
        const SplitPath p = splitProjectPath(newPath);
        nodes_[i].text = p.fileName;
        const int folder = firstChild(i);
        // An entry with no folder child gets one, so entryPath can still rebuild its full path.
        if (folder >= 0)
            nodes_[folder].text = p.folder;
        else
            nodes_.insert(i + 1, {nodes_[i].level + 1, p.folder, kPictureNone});
        return true;
    }
    return false;
}

void ProjectTree::removeSubtree(int i) { nodes_.remove(i, subtreeEnd(i) - i); }

bool ProjectTree::moveIntoProject(int i) {
    if (!isOtherFile(i))
        return false;
    // Copied before removeSubtree erases the node.
    const QString path = nodes_[i].text;
    removeSubtree(i);
    const SplitPath p = splitProjectPath(path);
    insertEntry(p.fileName, p.folder);
    return true;
}

bool ProjectTree::moveOutOfProject(int i, const std::function<bool(const QString &path)> &exists) {
    if (!isEntry(i) || nodes_[i].level == 0)
        return false;
    // Built before the removal erases the folder child; with an empty exists callback the entry is
    // only removed.
    const QString path = entryPath(i);
    removeSubtree(i);
    if (exists && exists(path))
        registerOpenedFile(path);
    return true;
}

} // namespace velmora
