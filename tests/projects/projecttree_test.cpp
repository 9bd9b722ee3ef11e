// The project tree as documents, tool tables and the page's tool bar change it.
#include "projects/logic/projecttree.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

const QString kOther = QStringLiteral("Ostatní soubory");
const QString kUntitled = QStringLiteral("Bez názvu");

// The tree as "depth:text:picture" per node.
QStringList dump(const ProjectTree &t) {
    QStringList out;
    for (const ProjectNode &n : t.nodes())
        out << QStringLiteral("%1:%2:%3").arg(n.level).arg(n.text).arg(n.picture);
    return out;
}

} // namespace

TEST(ProjectTree, DocumentsAndTablesKeepTheTreeCurrent) {
    ProjectTree t;
    // Nothing changes while no project is open.
    EXPECT_FALSE(t.registerOpenedFile(QStringLiteral("/a/x.nc")));
    EXPECT_FALSE(t.addEntry(QStringLiteral("/a/x.nc"), true));
    EXPECT_FALSE(t.renameEntry(QStringLiteral("x.nc"), QStringLiteral("/b/y.nc")));
    EXPECT_FALSE(t.isOpen());

    t.start(QStringLiteral("Díl 7"), kOther);
    t.addEntry(QStringLiteral("Bez názvu 1"), false);
    t.registerOpenedFile(QStringLiteral("/home/u/other.nc"));
    t.addEntry(QStringLiteral("/home/u/tab/DIL.t"), true);
    t.registerOpenedFile(QStringLiteral("/home/u/second.h"));
    EXPECT_EQ(dump(t), (QStringList{"0:Díl 7:38", "1:Bez názvu 1:37", "2:Cesta:-1", "1:DIL.t:37", "2:/home/u/tab/:-1",
                                    "0:Ostatní soubory:39", "1:/home/u/other.nc:-1", "1:/home/u/second.h:-1"}));
    // Saving the document under a name renames its entry; a name no entry bears changes nothing.
    EXPECT_TRUE(t.renameEntry(QStringLiteral("Bez názvu 1"), QStringLiteral("/home/u/nc/p1.nc")));
    EXPECT_FALSE(t.renameEntry(QStringLiteral("Bez názvu 1"), QStringLiteral("/home/u/nc/p2.nc")));
    EXPECT_FALSE(t.renameEntry(QStringLiteral("Díl 7"), QStringLiteral("/home/u/nc/p2.nc"))); // the root is no entry
    EXPECT_TRUE(t.renameEntry(QStringLiteral("DIL.t"), QStringLiteral("/home/u/tab2/DIL2.t")));
    EXPECT_EQ(dump(t).mid(0, 5),
              (QStringList{"0:Díl 7:38", "1:p1.nc:37", "2:/home/u/nc/:-1", "1:DIL2.t:37", "2:/home/u/tab2/:-1"}));
    EXPECT_EQ(t.entryPath(1), QStringLiteral("/home/u/nc/p1.nc"));
}

TEST(ProjectTree, SavedNodesLeaveOutUnsavedDocumentsAndTheOtherGroup) {
    ProjectTree t;
    t.start(QStringLiteral("A"), kOther);
    t.addEntry(QStringLiteral("Bez názvu 1"), false);
    t.addEntry(QStringLiteral("/nc/p1.nc"), true);
    t.addEntry(QStringLiteral("Bez názvu 2"), false);
    // A file that happens to bear the caption word is a saved file all the same.
    t.addEntry(QStringLiteral("/nc/Bez názvu 3"), true);
    t.registerOpenedFile(QStringLiteral("/nc/o.nc"));
    const QList<ProjectNode> saved = t.savedNodes(kUntitled);
    QStringList texts;
    for (const ProjectNode &n : saved)
        texts << QStringLiteral("%1:%2:%3").arg(n.level).arg(n.text).arg(n.picture);
    EXPECT_EQ(texts, (QStringList{"0:A:38", "1:p1.nc:37", "2:/nc/:-1", "1:Bez názvu 3:37", "2:/nc/:-1"}));
}

TEST(ProjectTree, ThePageMovesFilesInAndOut) {
    ProjectTree t;
    t.start(QStringLiteral("A"), kOther);
    t.registerOpenedFile(QStringLiteral("/w/a.nc"));
    t.registerOpenedFile(QStringLiteral("/w/TOOL"));
    ASSERT_EQ(t.otherGroup(), 1);
    EXPECT_TRUE(t.isOtherFile(2));
    EXPECT_FALSE(t.isOtherFile(1));
    EXPECT_FALSE(t.isEntry(2));
    EXPECT_FALSE(t.moveIntoProject(0));
    EXPECT_FALSE(t.moveOutOfProject(2, nullptr)); // no entry

    ASSERT_TRUE(t.moveIntoProject(2));
    EXPECT_EQ(dump(t), (QStringList{"0:A:38", "1:a.nc:37", "2:/w/:-1", "0:Ostatní soubory:39", "1:/w/TOOL:-1"}));
    ASSERT_TRUE(t.moveIntoProject(4));
    ASSERT_TRUE(t.isEntry(3));
    EXPECT_EQ(t.entryPath(3), QStringLiteral("/w/tool.t")); // an entry "TOOL" stands for "tool.t"

    // Out again: an existing file joins the other group, a missing one only leaves.
    QStringList asked;
    const auto exists = [&](const QString &p) {
        asked << p;
        return p == QLatin1String("/w/a.nc");
    };
    ASSERT_TRUE(t.moveOutOfProject(3, exists));
    ASSERT_TRUE(t.moveOutOfProject(1, exists));
    EXPECT_EQ(asked, (QStringList{"/w/tool.t", "/w/a.nc"}));
    EXPECT_EQ(dump(t), (QStringList{"0:A:38", "0:Ostatní soubory:39", "1:/w/a.nc:-1"}));
    EXPECT_FALSE(t.moveOutOfProject(0, exists)); // the root stays
}

TEST(ProjectTree, ALoadedProjectGetsTheOtherGroup) {
    ProjectTree t;
    t.start(QStringLiteral("old"), kOther);
    t.load({}, kOther);
    EXPECT_FALSE(t.isOpen()); // nothing read: no project
    t.load({{0, QStringLiteral("N"), 38}, {1, QStringLiteral("a.nc"), 37}}, kOther);
    EXPECT_EQ(dump(t), (QStringList{"0:N:38", "1:a.nc:37", "0:Ostatní soubory:39"}));
    EXPECT_EQ(t.name(), QStringLiteral("N"));
    t.setName(QStringLiteral("M"));
    EXPECT_EQ(t.savedNodes(kUntitled).value(0).text, QStringLiteral("M"));
    EXPECT_EQ(t.parent(1), 0);
    EXPECT_EQ(t.parent(2), -1);
    t.clear();
    EXPECT_FALSE(t.isOpen());
    EXPECT_EQ(t.otherGroup(), -1);
}
