// Projects through the real main window, as a user works with them: the menu
// "Projekty", the "Projekt" page, and the documents and tool tables that keep
// the tree current.
#include "common/language.h"
#include "common/programfolder.h"
#include "projects/logic/projectfile.h"
#include "projects/widgets/install.h"
#include "projects/widgets/projectpage.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "shell/widgets/tfeditor.h"
#include "tests/support/testutil.h"
#include "tooltables/widgets/install.h"
#include "shell/widgets/documents.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

class ProjectWindow : public ::testing::Test {
protected:
    ProjectWindow() : folder(true) {
        // The language file is set before the editor is built so that menus, prompts and messages
        // come up in Czech, which is the text every test in this fixture compares against.
        setCurrentLanguageFile(QStringLiteral("Cestina.lng"));
        // The editor keeps a pointer to io and asks it every question, so io must outlive it;
        // member order and the explicit reset in the destructor ensure that.
        editor = std::make_unique<TFEditor>(&io);
        installToolTables(editor->host());
        installProjects(editor->host());
        // The controller is looked up on the host only after installProjects, because that call is
        // what puts it there.
        projects = editor->host().findChild<ProjectController *>();
        view = editor->findChild<QTreeWidget *>(QStringLiteral("TreeViewProject"));
        // Both tool buttons are found by object name; the first test asserts that these lookups
        // and the tree view are non-null.
        into = editor->findChild<QToolButton *>(QStringLiteral("ToolButton45"));
        outOf = editor->findChild<QToolButton *>(QStringLiteral("ToolButton47"));
        // Save answers such as folder.file("nc/p1.nc") need an existing folder, while the
        // failed-save test relies on "no/such/folder" staying absent.
        QDir().mkpath(folder.file("nc"));
    }
    ~ProjectWindow() override {
        // Modified flags are cleared first so that destroying the editor finds no document to ask
        // about, since no scripted answer is left for such a question.
        for (Document *d : editor->host().documents())
            d->setModified(false);
        editor.reset();
        // The global language is reset after the editor is gone, so the next test starts with no
        // language file set.
        setCurrentLanguageFile(QString());
    }
    // A fatal assertion inside a void helper returns only from the helper, so the calling test
    // goes on after a missing or disabled action has been reported.
    void trigger(const char *name) {
        QAction *a = editor->host().action(QString::fromLatin1(name));
        ASSERT_TRUE(a && a->isEnabled()) << name;
        a->trigger();
    }
    // The tree on the page: one "  "-indented line per item.
    QStringList shown() const {
        QStringList out;
        // The iterator walks the tree in pre-order and depth is counted by climbing parents; a
        // folder line under an entry under the root has depth 2 and so gets four blanks.
        for (QTreeWidgetItemIterator it(view); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                ++depth;
            out << QString(2 * depth, u' ') + (*it)->text(0);
        }
        return out;
    }
    QTreeWidgetItem *item(const QString &text) const {
        // This returns the first exact match anywhere in the tree, so when a path is listed twice
        // in the other group only the upper item is found.
        const QList<QTreeWidgetItem *> found = view->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void doubleClick(const QString &text) {
        QTreeWidgetItem *i = item(text);
        ASSERT_TRUE(i) << text.toStdString();
        // The signal is emitted directly instead of simulating a mouse, so the page's handler runs
        // before this call returns.
        emit view->itemDoubleClicked(i, 0);
    }
    QStringList messages() const {
        QStringList out;
        // This collects every message shown through the scripted io, in order, so the counts in
        // later tests are running totals.
        for (const auto &m : io.shown)
            out << m.text;
        return out;
    }
    QString program(const char *name, const QStringList &lines) {
        // The lines are written encoded as cp1250 into the scratch folder, and the absolute path
        // is returned for use as a dialog answer.
        folder.write(QString::fromLatin1(name), test::cp1250Lines(lines));
        return folder.file(QString::fromLatin1(name));
    }
    QString info(const char *label) const {
        auto *l = editor->findChild<QLabel *>(QString::fromLatin1(label));
        return l ? l->text() : QStringLiteral("<none>");
    }

    test::ScratchFolder folder;
    ScriptedUserIO io;
    std::unique_ptr<TFEditor> editor;
    ProjectController *projects = nullptr;
    QTreeWidget *view = nullptr;
    QToolButton *into = nullptr;
    QToolButton *outOf = nullptr;
};

} // namespace

TEST_F(ProjectWindow, ANewProjectIsSavedWithItsSavedDocumentsAndOpensAgain) {
    ASSERT_TRUE(projects && view && into && outOf);
    QMenu *menu = editor->host().menu(QStringLiteral("Projekty"));
    ASSERT_TRUE(menu);
    QStringList items;
    for (QAction *a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('|') + a->shortcut().toString());
    EXPECT_EQ(items, (QStringList{"Otevřít projekt|Ctrl+Shift+O", "Nový projekt|Ctrl+Shift+N", "Uložit Projekt|Ctrl+Shift+S",
                                  "Uložit projekt do ...|", "Zavřít projekt|", "-", "Přejmenovat projekt|",
                                  "Vlastnosti projektu|"}));
    for (QAction *a : menu->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    // This answer fills the name prompt; the next assertions check that exactly one prompt was
    // asked, with this title and label.
    io.inputs = {QStringLiteral("Díl 7")};
    trigger("ActionNewProject");
    ASSERT_EQ(io.asked.size(), 1);
    EXPECT_EQ(io.asked[0].title, "Nový projekt");
    EXPECT_EQ(io.asked[0].prompt, "Název");
    ASSERT_EQ(editor->host().documents().size(), 1);
    // A new project opens one untitled document and lists it as an entry whose child reads "Cesta"
    // until the document gets a path.
    EXPECT_EQ(shown(), (QStringList{"Díl 7", "  Bez názvu 1", "    Cesta", "Ostatní soubory"}));
    EXPECT_EQ(info("LabelName"), "Díl 7");
    EXPECT_TRUE(info("LabelFile").isEmpty());
    EXPECT_FALSE(info("LabelCreated").isEmpty());

    // Saved before the document is: the root alone.
    io.files = {folder.file("Projekty/dil7")};
    // The project is saved before its only document is, so the untitled entry is left out and the
    // file holds the root alone; ".prj" is added to the chosen name.
    trigger("ActionSaveProject");
    const QString prj = folder.file("Projekty/dil7.prj");
    ProjectReadResult r = readProjectFile(prj);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.nodes, (QList<ProjectNode>{{0, QStringLiteral("Díl 7"), 38}}));
    EXPECT_EQ(r.info.filePath, prj);
    EXPECT_EQ(info("LabelFile"), prj);
    EXPECT_FALSE(info("LabelSaved").isEmpty());

    // The document saved under a name renames its entry; saving the project writes it there.
    editor->host().activeDocument()->setLines({"N10 G0 X0", "N20 M30"});
    io.files = {folder.file("nc/p1.nc")};
    // Saving the document turns its entry into the file name, with the folder, trailing slash
    // included, as its child.
    trigger("SaveTo");
    EXPECT_EQ(shown(), (QStringList{"Díl 7", "  p1.nc", "    " + folder.file("nc/"), "Ostatní soubory"}));
    trigger("ActionSaveProject");
    r = readProjectFile(prj);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.nodes, (QList<ProjectNode>{{0, QStringLiteral("Díl 7"), 38},
                                           {1, QStringLiteral("p1.nc"), 37},
                                           {2, folder.file("nc/"), -1}}));

    io.inputs = {QStringLiteral("Díl 8")};
    // This action renames the project, taking the new name from io.inputs; both the root item and
    // the name label follow it.
    trigger("ActionRemProject");
    EXPECT_EQ(shown().value(0), "Díl 8");
    EXPECT_EQ(info("LabelName"), "Díl 8");

    // Closing the project closes its unmodified document without a question and empties the tree
    // and the labels.
    trigger("ActionCloseProject");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(editor->host().documents().isEmpty());
    EXPECT_TRUE(info("LabelName").isEmpty());
    EXPECT_FALSE(projects->isOpen());

    // Opened again: the tree only; a double click opens the file, a second one shows its tab.
    io.files = {prj};
    // Reopening restores the tree but opens no document until an entry is double-clicked.
    trigger("ActionOpenProject");
    EXPECT_EQ(shown(), (QStringList{"Díl 7", "  p1.nc", "    " + folder.file("nc/"), "Ostatní soubory"}));
    EXPECT_EQ(info("LabelName"), "Díl 7");
    EXPECT_TRUE(editor->host().documents().isEmpty());
    doubleClick("p1.nc");
    ASSERT_EQ(editor->host().documents().size(), 1);
    EXPECT_EQ(editor->host().activeDocument()->lines(), (QStringList{"N10 G0 X0", "N20 M30"}));
    editor->host().newDocument();
    ASSERT_EQ(editor->host().documents().size(), 2);
    // The file is already open, so a second double click only activates its tab; the document
    // count stays at 2.
    doubleClick("p1.nc");
    EXPECT_EQ(editor->host().documents().size(), 2);
    EXPECT_EQ(editor->host().activeDocument()->caption(), "p1.nc");
    // The whole round trip must end without a single message shown to the user.
    EXPECT_EQ(messages(), QStringList{});
}

TEST_F(ProjectWindow, OpenedFilesJoinTheOtherGroupAndMoveInAndOut) {
    const QString a = program("nc/a.nc", {"N10 M30"});
    // No project: nothing to follow.
    io.files = {a};
    trigger("Open");
    EXPECT_TRUE(shown().isEmpty());

    io.inputs = {QStringLiteral("P")};
    // The document opened earlier is unchanged, so starting a project closes it without a
    // question; it is not carried into the other group.
    trigger("ActionNewProject"); // closes the unchanged document without a question
    io.files = {a};
    trigger("Open");
    // Opening the same path again through the recent-files route adds a second line for it under
    // the other group.
    editor->documents().openRecentFile(a);
    EXPECT_EQ(shown(), (QStringList{"P", "  Bez názvu 1", "    Cesta", "Ostatní soubory", "  " + a, "  " + a}));
    // With no item selected, neither button is enabled.
    EXPECT_FALSE(into->isEnabled());
    EXPECT_FALSE(outOf->isEnabled());

    // An item under the other group allows only the move into the project.
    view->setCurrentItem(view->topLevelItem(1)->child(0));
    EXPECT_TRUE(into->isEnabled());
    EXPECT_FALSE(outOf->isEnabled());
    into->click();
    EXPECT_EQ(shown(), (QStringList{"P", "  Bez názvu 1", "    Cesta", "  a.nc", "    " + folder.file("nc/"),
                                    "Ostatní soubory", "  " + a}));
    view->setCurrentItem(item("a.nc"));
    EXPECT_FALSE(into->isEnabled());
    EXPECT_TRUE(outOf->isEnabled());
    // The file exists, so it leaves the project and is added to the end of the other group, next
    // to its earlier duplicate.
    outOf->click();
    EXPECT_EQ(shown(), (QStringList{"P", "  Bez názvu 1", "    Cesta", "Ostatní soubory", "  " + a, "  " + a}));
    // An entry whose file has gone leaves without joining the other group.
    view->setCurrentItem(item("Bez názvu 1"));
    // The untitled document has no file on disk, so its entry and its "Cesta" child simply vanish.
    outOf->click();
    EXPECT_EQ(shown(), (QStringList{"P", "Ostatní soubory", "  " + a, "  " + a}));
}

TEST_F(ProjectWindow, ToolTablesBecomeEntriesAndOpenFromTheTree) {
    io.inputs = {QStringLiteral("T")};
    trigger("ActionNewProject");
    io.files = {folder.file("nc/NOVA"), folder.file("nc/DILNA2")};
    // io.files holds two answers: the first names the new table, which is listed with a ".tnc"
    // suffix, and the second is left for SaveTable.
    trigger("NewTable");
    EXPECT_EQ(shown(), (QStringList{"T", "  Bez názvu 1", "    Cesta", "  NOVA.tnc", "    " + folder.file("nc/"),
                                    "Ostatní soubory"}));
    trigger("SaveTable");
    // Saving the table under another name renames the entry in place; it stays the fourth line.
    EXPECT_EQ(shown().value(3), "  DILNA2.tnc");
    ASSERT_TRUE(QFile::exists(folder.file("nc/DILNA2.tnc")));

    // "TOOL" stands for "tool.t", opened as an iTNC 530 table.
    QFile::copy(programFile(QStringLiteral("tool.t")), folder.file("nc/tool.t"));
    // The entry is added straight through the controller, bypassing any dialog, under the bare
    // name "TOOL".
    projects->addEntry(folder.file("nc/TOOL"), true);
    auto *panel530 = editor->findChild<QWidget *>(QStringLiteral("Panel530"));
    ASSERT_TRUE(panel530);
    EXPECT_FALSE(panel530->isVisible());
    doubleClick("TOOL");
    EXPECT_TRUE(editor->host().action(QStringLiteral("ToolTable530"))->isChecked());
    // Opening the table through the tree switches the table view, checked through its action, and
    // adds no text document.
    EXPECT_EQ(editor->host().documents().size(), 1); // no text document for a table
}

TEST_F(ProjectWindow, ClosingAsksAboutModifiedDocumentsAsCloseAllDoes) {
    io.inputs = {QStringLiteral("A")};
    trigger("ActionNewProject");
    // Typing into the document makes it modified, which is what makes the close ask its question.
    editor->host().activeDocument()->insertAtCaret(QStringLiteral("N10"));
    ASSERT_TRUE(editor->host().activeDocument()->isModified());

    // Yes, then the save dialog cancelled: the document stays, so does the project.
    io.answers = {Answer::Yes};
    // An empty file answer stands for a cancelled save dialog.
    io.files = {QString()};
    trigger("ActionCloseProject");
    EXPECT_EQ(messages(), QStringList{languageText("Messages", "Save5")});
    EXPECT_EQ(editor->host().documents().size(), 1);
    EXPECT_TRUE(projects->isOpen());

    // A new project or another project file asks the same way first.
    io.inputs = {QStringLiteral("B")};
    io.answers = {Answer::Yes};
    io.files = {QString()};
    // The same question and the same cancelled save stop the new project, so the root still reads
    // "A".
    trigger("ActionNewProject");
    EXPECT_EQ(shown().value(0), "A");

    io.answers = {Answer::No};
    // Answering No discards the document, so the close goes ahead; the count of 3 includes the two
    // earlier questions.
    trigger("ActionCloseProject");
    EXPECT_EQ(messages().size(), 3);
    EXPECT_TRUE(editor->host().documents().isEmpty());
    EXPECT_FALSE(projects->isOpen());
}

TEST_F(ProjectWindow, BadFilesAndFailedSavesSayWhat) {
    // A text file: the message, and no project.
    const QString text = program("nc/a.prj", {"N10 G0 X0", "N20 M30"});
    io.files = {text};
    trigger("ActionOpenProject");
    // The text is not a project file, so it is reported as an error and no project is opened.
    EXPECT_EQ(messages(), QStringList{"Soubor nemí projekt pro Velmora"});
    EXPECT_EQ(io.shown.value(0).kind, MessageKind::Error);
    EXPECT_FALSE(projects->isOpen());

    // A file cut short keeps the nodes read; the file browser opens it through its command.
    QByteArray bytes = encodeProjectFile({QStringLiteral("C"), QString(), QString(), QString()},
                                         {{0, QStringLiteral("C"), 38},
                                          {1, QStringLiteral("a.nc"), 37},
                                          {2, folder.file("nc/"), -1},
                                          {1, QStringLiteral("b.nc"), 37}});
    // Chopping the last 6 bytes cuts into the final node, so "b.nc" is lost while the three nodes
    // before it are kept.
    bytes.chop(6);
    folder.write("cut.prj", bytes);
    QAction *openFile = editor->host().action(QStringLiteral("ActionOpenProjectFile"));
    ASSERT_TRUE(openFile->isEnabled());
    // This action takes its path from its data rather than from a dialog.
    openFile->setData(folder.file("cut.prj"));
    openFile->trigger();
    // The cut file adds exactly one message, and the nodes read before the cut are still shown.
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(shown(), (QStringList{"C", "  a.nc", "    " + folder.file("nc/"), "Ostatní soubory"}));

    // Saving into a folder that does not exist: the error, and the project keeps no such path.
    io.files = {folder.file("no/such/folder/c.prj")};
    trigger("ActionSaveProjectTo");
    ASSERT_EQ(messages().size(), 3);
    // The error text begins with the language's save-error message; the assertion prints the whole
    // text if it does not.
    EXPECT_TRUE(messages()[2].startsWith(languageText("Messages", "ErrorSavePrj"))) << messages()[2].toStdString();
    EXPECT_TRUE(info("LabelFile").isEmpty());
    EXPECT_TRUE(projects->info().filePath.isEmpty());
    // A name without ".prj" gets it.
    io.files = {folder.file("c.txt")};
    trigger("ActionSaveProjectTo");
    // The project is read back from c.prj, so the chosen ".txt" suffix is replaced rather than
    // kept.
    EXPECT_TRUE(readProjectFile(folder.file("c.prj")).ok);
    // A successful save adds no message to the three already shown.
    EXPECT_EQ(messages().size(), 3);
}
