// The template panel above the editing area: its tabs and buttons, what a
// button inserts, the tabs shown, and the splash bar's share of its files.
#include "common/ini.h"
#include "shell/logic/setup.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "shell/widgets/tfsetup.h"
#include "shell/widgets/tfshow.h"
#include "templates/widgets/templatepanel.h"
#include "tests/shell/shellfixture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

using namespace velmora;

namespace {

class TemplatePanelTest : public test::Shell {
protected:
    TemplatePanel *panel = nullptr;
};

} // namespace

TEST_F(TemplatePanelTest, TabsAreHiddenBySectionVisible) {
    for (const char *name : {"iso", "dialog"})
        folder.write(QString("sablony/%1.sab").arg(name),
                     QString("[popis | popis]\r\n%1: Set %1\r\ninfo: \r\ndialog:none\r\n[S | Start]\r\nN10\r\n\r\n").arg(name).toLatin1());
    // The key as a user writes it, with the caption's leading blank.
    folder.write("SetupCNC.ini", "[Visible]\r\n Set iso=0\r\n");
    const auto startWithTemplates = [this] {
        w = std::make_unique<TFEditor>(&io);
        panel = installTemplatePanel(w->host());
        w->applyStoredLayout();
        w->finishStartup();
        followTemplateSets(*installSetup(w->host()), *panel);
    };
    const auto shown = [this](const QString &caption) {
        auto *tabs = panel->tabs();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                return tabs->isTabVisible(i);
        ADD_FAILURE() << "no tab " << caption.toStdString();
        return false;
    };
    startWithTemplates();
    EXPECT_FALSE(shown(" Set iso"));
    EXPECT_TRUE(shown(" Set dialog"));
    // The keys the program writes itself (the settings dialog's set list) hide the same tab at the next start.
    ASSERT_TRUE(closeProgram());
    EXPECT_FALSE(setupIni().readBool("Visible", " Set iso", true));
    w.reset();
    startWithTemplates();
    EXPECT_FALSE(shown(" Set iso"));
    EXPECT_TRUE(shown(" Set dialog"));
}

TEST_F(TemplatePanelTest, SplashBarEndsFullWithTemplateFilesAndArguments) {
    for (const char *name : {"a", "b", "c"})
        folder.write(QString("sablony/%1.sab").arg(name),
                     QString("[popis | popis]\r\n%1: Set %1\r\ninfo: \r\ndialog:none\r\n[S | Start]\r\nN10\r\n\r\n").arg(name).toLatin1());
    for (int arguments : {0, 2}) {
        auto *splash = new TFShow;
        splash->show();
        w = std::make_unique<TFEditor>(&io);
        w->setSplash(splash);
        for (int i = 0; i < 3; ++i) // the keyword lists
            w->splashStep();
        panel = installTemplatePanel(w->host());
        EXPECT_EQ(panel->fileCount(), 3);
        w->splashPauses(arguments, panel->fileCount());
        EXPECT_EQ(splash->maximum(), 6);
        EXPECT_EQ(splash->position(), 6 - arguments);
        QStringList files;
        for (int i = 0; i < arguments; ++i)
            files << program(QString("arg%1.nc").arg(i), {"N10"});
        w->openStartupFiles(files);
        EXPECT_EQ(splash->position(), 6);
        EXPECT_EQ(w->host().documents().size(), arguments);
        delete splash;
    }
}

TEST_F(TemplatePanelTest, AButtonInsertsItsSectionBeforeTheCaretLine) {
    folder.write("sablony/iso.sab", QByteArray("[popis | popis]\r\niso: ISO set\r\ninfo: \r\ndialog:none\r\n"
                                               "[VRT | Vrtani]\r\nG81 X|0 Y0\r\n\r\nG80\r\n[KON | Konec]\r\nM30\r\nlast\r\n"));
    start();
    panel = installTemplatePanel(w->host());
    // Disabled while no document is open.
    EXPECT_FALSE(panel->widget()->isEnabled());
    Document *doc = w->host().newDocument();
    EXPECT_TRUE(panel->widget()->isEnabled());
    doc->setLines({"N10", "N20"});
    doc->setModified(false);
    doc->setCaret(2, 2);
    const auto buttons = panel->widget()->findChildren<QToolButton *>();
    auto button = [&](const QString &caption) {
        for (QToolButton *b : buttons)
            if (b->text() == caption)
                return b;
        return static_cast<QToolButton *>(nullptr);
    };
    ASSERT_TRUE(button("VRT") && button("KON"));
    EXPECT_EQ(button("VRT")->toolTip(), " Vrtani");
    button("VRT")->click();
    // The empty body line goes in as one blank; the "|" is taken out and marks the caret.
    EXPECT_EQ(doc->lines(), QStringList({"N10", "G81 X0 Y0", " ", "G80", "N20"}));
    EXPECT_EQ(doc->caretLine(), 2);
    EXPECT_EQ(doc->caretColumn(), 6);
    EXPECT_TRUE(doc->isModified());
    trigger("Undo");
    EXPECT_EQ(doc->lines(), QStringList({"N10", "N20"}));
    // The last section: the file's last line is never inserted; without a mark the caret keeps its line.
    doc->setCaret(1, 1);
    button("KON")->click();
    EXPECT_EQ(doc->lines(), QStringList({"M30", "N10", "N20"}));
    EXPECT_EQ(doc->caretLine(), 1);
    // Closing the last document disables the panel again; "Funkce" hides and shows it.
    doc->setModified(false);
    trigger("CloseOne");
    EXPECT_FALSE(panel->widget()->isEnabled());
    w->show();
    trigger("Funkce");
    EXPECT_FALSE(panel->widget()->isVisible());
    trigger("Funkce");
    EXPECT_TRUE(panel->widget()->isVisible());
}

TEST_F(TemplatePanelTest, TheTabControlIsFortyPixelsWideForEachButtonOfTheActiveTabPlusTwenty) {
    folder.write("sablony/a.sab", test::cp1250Lines({"[popis | popis]", "a: Tři", "info: ", "dialog:none", "[A | a]", "G0", "[B | b]",
                                                     "G1", "[C | c]", "G2", ""}));
    QStringList many = {"[popis | popis]", "b: Dvacet", "info: ", "dialog:none"};
    for (int i = 0; i < 20; ++i)
        many << QString("[S%1 | s]").arg(i) << "G0";
    folder.write("sablony/b.sab", test::cp1250Lines(many));
    w = std::make_unique<TFEditor>(&io);
    panel = installTemplatePanel(w->host());
    w->finishStartup();
    QTabWidget *tabs = panel->tabs();
    QScrollArea *scroller = panel->widget();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        const int buttons = int(tabs->currentWidget()->findChildren<QToolButton *>().size());
        EXPECT_EQ(tabs->minimumWidth(), 40 * buttons + 20) << buttons;
    }
    // The scroll area scrolls as far as the active tab's buttons reach, and no further.
    w->resize(700, 500);
    w->show();
    const auto tabOf = [tabs](const char *set) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == QLatin1String(set))
                return i;
        return -1;
    };
    tabs->setCurrentIndex(tabOf("a")); // three buttons
    QApplication::processEvents();
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
    tabs->setCurrentIndex(tabOf("b")); // twenty
    QApplication::processEvents();
    EXPECT_GT(scroller->horizontalScrollBar()->maximum(), 0);
}
