// The whole start-up of the program in a fresh program folder, as a new user meets it.
#include "app/startup.h"
#include "common/ini.h"
#include "common/language.h"
#include "common/programfolder.h"
#include "shell/logic/userio.h"
#include "shell/widgets/commands.h"
#include "shell/widgets/tfeditor.h"
#include "tests/support/testutil.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A copy of the built program folder without SetupCNC.ini (and without plug-ins,
// which have tests of their own).
class FreshProgramFolder : public ::testing::Test {
protected:
    test::ScratchFolder folder{true};
    ScriptedUserIO io;

    void SetUp() override {
        QDir(folder.file("Plugin")).removeRecursively();
        ASSERT_FALSE(QFileInfo::exists(folder.file("SetupCNC.ini")));
    }
    void TearDown() override { setCurrentLanguageFile(QString()); }

    QStringList shownTexts() const {
        QStringList out;
        for (const auto &s : io.shown)
            out << s.text;
        return out;
    }
};

// Every text a user can see in the windows of the program: captions, menu
// items, hints, tab and column titles, list entries.
QStringList visibleTexts() {
    QStringList out;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        out << top->windowTitle();
        for (QAction *a : top->findChildren<QAction *>())
            out << a->text() << a->toolTip();
        for (QMenu *m : top->findChildren<QMenu *>())
            out << m->title();
        for (QWidget *w : top->findChildren<QWidget *>()) {
            out << w->toolTip();
            if (w->isWindow())
                out << w->windowTitle();
            if (auto *l = qobject_cast<QLabel *>(w))
                out << l->text();
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                out << b->text();
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                out << g->title();
            else if (auto *c = qobject_cast<QComboBox *>(w))
                for (int i = 0; i < c->count(); ++i)
                    out << c->itemText(i);
            else if (auto *t = qobject_cast<QTabWidget *>(w))
                for (int i = 0; i < t->count(); ++i)
                    out << t->tabText(i);
            else if (auto *tree = qobject_cast<QTreeWidget *>(w))
                for (int i = 0; i < tree->columnCount(); ++i)
                    out << tree->headerItem()->text(i);
        }
    }
    return out;
}

} // namespace

TEST_F(FreshProgramFolder, TheFirstStartSpeaksCzechEverywhere) {
    const std::unique_ptr<TFEditor> w = startVelmora({}, &io);
    EXPECT_TRUE(io.shown.isEmpty()) << shownTexts().join('|').toStdString();
    // The shipped Czech file is in force and stored as the choice.
    EXPECT_EQ(currentLanguageFile(), "Cestina.lng");
    EXPECT_EQ(IniFile(setupIniPath()).readString("Language", "lng"), "Cestina");
    QAction *czech = w->host().menu("Jazyk")->findChild<QAction *>("Cestina");
    ASSERT_TRUE(czech);
    EXPECT_TRUE(czech->isChecked());

    Document *doc = w->host().newDocument();
    EXPECT_EQ(doc->caption(), "Bez názvu 1");
    QStringList withError;
    for (const QString &t : visibleTexts())
        if (t.contains("Error", Qt::CaseInsensitive))
            withError << t;
    EXPECT_TRUE(withError.isEmpty()) << withError.join('|').toStdString();

    // A question and a command's message read as texts.
    doc->setLines({"N20 G1 X10"});
    io.answers = {Answer::Ok, Answer::No};
    w->host().action("ConltrolXYZ")->trigger();
    EXPECT_EQ(shownTexts(), QStringList({"Chyba souřadnice X na : N20 G1 X10", "Pokračovat ?"}));
    io.shown.clear();
    io.answers = {Answer::No};
    doc->setModified(true);
    w->host().action("CloseOne")->trigger();
    EXPECT_EQ(shownTexts(), QStringList({"Program byl změněn. Uložit změny?"}));
}

TEST_F(FreshProgramFolder, AStoredChoiceStaysAndAVanishedFileFallsBackToCzech) {
    folder.write("SetupCNC.ini", "[Language]\r\nlng=English\r\n");
    {
        const std::unique_ptr<TFEditor> w = startVelmora({}, &io);
        EXPECT_EQ(currentLanguageFile(), "English.lng");
        EXPECT_EQ(w->host().newDocument()->caption(), "Untitled 1");
    }
    QFile::remove(folder.file("Language/English.lng"));
    const std::unique_ptr<TFEditor> w = startVelmora({}, &io);
    EXPECT_EQ(currentLanguageFile(), "Cestina.lng");
    EXPECT_EQ(w->host().newDocument()->caption(), "Bez názvu 1");
    // The user's choice is kept for when the file comes back.
    EXPECT_EQ(IniFile(setupIniPath()).readString("Language", "lng"), "English");
    EXPECT_TRUE(io.shown.isEmpty()) << shownTexts().join('|').toStdString();
}

TEST_F(FreshProgramFolder, StartUpMessagesNameTheFileAndCarryTheirText) {
    QFile::remove(folder.file("Kody/funkce_M.txt"));
    const QString missing = folder.file("nic/zadny.nc");
    const QString folderArg = folder.file("sablony");
    for (bool withLanguage : {true, false}) {
        io.shown.clear();
        if (!withLanguage) // not even the language files are there
            QDir(folder.file("Language")).removeRecursively();
        const std::unique_ptr<TFEditor> w = startVelmora({missing, folderArg}, &io);
        const QStringList m = shownTexts();
        ASSERT_EQ(m.size(), 3) << m.join('|').toStdString();
        EXPECT_TRUE(m[0].startsWith("Soubor " + missing + " nelze otevřít: ")) << m[0].toStdString();
        EXPECT_TRUE(m[1].startsWith("Soubor " + folderArg + " nelze otevřít: ")) << m[1].toStdString();
        // The settings dialog, made after the main window, names the keyword file it cannot fill its field from.
        EXPECT_EQ(m[2], "Chybí soubor " + QDir::toNativeSeparators(folder.file("Kody/funkce_M.txt")) + ".");
        for (const QString &t : m)
            EXPECT_FALSE(t.contains("Error")) << t.toStdString();
        EXPECT_TRUE(w->host().documents().isEmpty());
    }
}

TEST_F(FreshProgramFolder, TheStandardDialogsSpeakTheLanguageInForce) {
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_cs.qm"))
        GTEST_SKIP() << "Qt's Czech translations are not installed (Debian package qt6-translations-l10n, see dev.sh)";
    const std::unique_ptr<TFEditor> w = startVelmora({}, &io);
    // The buttons of message boxes, input boxes and file dialogs.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ano");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Zrušit");
    // The English file names no Qt translation: the buttons are Qt's own again.
    w->host().menu("Jazyk")->findChild<QAction *>("English")->trigger();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
    w->host().menu("Jazyk")->findChild<QAction *>("Cestina")->trigger();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ano");
}

TEST_F(FreshProgramFolder, ClosingWritesEverySubsystemsSectionsInTheTableOrder) {
    {
        const std::unique_ptr<TFEditor> w = startVelmora({}, &io);
        ASSERT_TRUE(w->close());
    }
    // "Language" is the choice stored at the first start; the rest is WriteIniSetings.
    const IniFile ini(setupIniPath());
    EXPECT_EQ(ini.sections(), QStringList({"Language", "Editor", "Color", "Color2", "Geometrie", "Adresar", "Adresare",
                                           "ToolBar3", "Visible", "Format"}));
    EXPECT_EQ(ini.readString("Editor", "Prirazeni"), "3");
    EXPECT_EQ(ini.readString("Color", "Podklad"), "clCream");
    EXPECT_EQ(ini.readString("Geometrie", "Podklad"), "clSilver");
    EXPECT_EQ(ini.readString("Adresare", "1"), "Ověřené programy");
    EXPECT_TRUE(io.shown.isEmpty()) << shownTexts().join('|').toStdString();
}

TEST_F(FreshProgramFolder, EveryCommandHasItsHandler) {
    const std::unique_ptr<TFEditor> w = startVelmora({}, &io);
    QStringList waiting;
    for (QAction *a : w->commands().actions()) {
        EXPECT_EQ(a->isEnabled(), w->commands().isAttached(a->objectName())) << a->objectName().toStdString();
        if (!w->commands().isAttached(a->objectName()))
            waiting << a->objectName();
    }
    // Every subsystem is in: no command waits.
    EXPECT_EQ(waiting, QStringList());
    EXPECT_TRUE(io.shown.isEmpty()) << shownTexts().join('|').toStdString();
}
