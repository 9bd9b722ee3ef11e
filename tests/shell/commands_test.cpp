// The command catalogue: one row per command, each command reachable and by
// its own key, and a name it does not have is an error.
#include "shell/widgets/commands.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QSet>

using namespace velmora;
using velmora::test::Shell;

TEST(CommandCatalogue, EveryNameIsKnownOnceAndEveryKeyBelongsToOneCommand) {
    QSet<QString> commands, containers;
    QMap<QString, QString> keys;
    for (const CommandRow &row : commandCatalogue()) {
        EXPECT_FALSE(commands.contains(row.name)) << row.name << " twice";
        commands << row.name;
        const QKeySequence key(QString::fromLatin1(row.shortcut));
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(keys.contains(key.toString())) << row.name << " and " << keys.value(key.toString()).toStdString();
        keys[key.toString()] = row.name;
    }
    for (const ContainerRow &row : commandContainers()) {
        EXPECT_FALSE(containers.contains(row.name) || commands.contains(row.name)) << row.name << " twice";
        containers << row.name;
    }
    // Every entry of a menu or toolbar names a command or a submenu; every command but
    // the file browser's project opener stands somewhere a user reaches it, in a
    // menu, on a toolbar or on a key.
    QSet<QString> placed;
    for (const ContainerRow &row : commandContainers()) {
        for (const char *entry : row.entries) {
            if (!*entry)
                continue;
            EXPECT_TRUE(commands.contains(entry) || containers.contains(entry)) << row.name << ": " << entry;
            placed << entry;
        }
    }
    for (const ContainerRow &row : commandContainers()) {
        if (row.kind == ContainerKind::ToolBar) {
            EXPECT_TRUE(row.view && commands.contains(row.view)) << row.name << " has no show/hide command";
        }
        if (row.kind == ContainerKind::SubMenu) {
            EXPECT_TRUE(placed.contains(row.name)) << row.name << " stands in no menu";
        }
    }
    // The documents' two keys are reached by their key alone.
    for (const QString &name : commands - placed) {
        if (name == "CodeCompletion" || name == "TemplateExpansion")
            EXPECT_TRUE(keys.values().contains(name)) << name.toStdString() << " has no key";
        else
            EXPECT_EQ(name, "ActionOpenProjectFile") << name.toStdString() << " stands in no menu and no toolbar";
    }
}

TEST_F(Shell, AnUnknownCommandNameIsAnErrorThatNamesIt) {
    start();
    EXPECT_EQ(w->host().attach("Rennumber", [] {}), nullptr);
    EXPECT_EQ(w->host().action("SaveTable531"), nullptr);
    EXPECT_EQ(shownTexts().size(), 2);
    EXPECT_TRUE(shownTexts().value(0).contains("Rennumber")) << shownTexts().value(0).toStdString();
    EXPECT_TRUE(shownTexts().value(1).contains("SaveTable531"));
    EXPECT_EQ(io.shown.value(0).kind, MessageKind::Error);
    // A known command waits disabled for its subsystem, which attaches by name.
    QAction *renumber = w->host().action("Renumber");
    ASSERT_TRUE(renumber);
    EXPECT_FALSE(renumber->isEnabled());
    EXPECT_FALSE(w->commands().isAttached("Renumber"));
    int runs = 0;
    EXPECT_EQ(w->host().attach("Renumber", [&runs] { ++runs; }), renumber);
    EXPECT_TRUE(renumber->isEnabled());
    EXPECT_TRUE(w->commands().isAttached("Renumber"));
    renumber->trigger();
    EXPECT_EQ(runs, 1);
    // The menu item, the tool button and the editor's menu show that one command.
    EXPECT_TRUE(w->host().menu("Nastroje")->actions().contains(renumber));
    EXPECT_TRUE(w->host().menu("EditorMenu")->actions().contains(renumber));
}
