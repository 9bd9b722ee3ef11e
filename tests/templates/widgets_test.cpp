// The template windows in the main window as a user drives them: the panel's
// filters, a new set, the template editor, and the Dialog assistant's form.
#include "common/programfolder.h"
#include "shell/logic/setup.h"
#include "shell/widgets/host.h"
#include "shell/widgets/languagemenu.h"
#include "shell/widgets/tfsetup.h"
#include "templates/logic/jpeg.h"
#include "templates/widgets/install.h"
#include "templates/widgets/templatepanel.h"
#include "templates/widgets/tfcreatesabl.h"
#include "templates/widgets/tfdialog.h"
#include "templates/widgets/tfsablony.h"
#include "tests/shell/shellfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace velmora;

namespace {

// The final empty string becomes the file's last line, which the panel never inserts.
const QStringList kIsoSet = {"[popis | popis]", "iso: ISO TNC 426", "info: ", "dialog:none", "[VRT | Vrtani]",
                             "G81 X|0 Y0", "G80", "[KON | Konec]", "M30", ""};

// There are two parameter styles and one plain section. Section 200 has "Qnnn=value ;text" lines
// joined by "~". Section 1 has "CYCL DEF 1.x WORD value" lines. Start has no parameters.
const QStringList kDialogSet = {"[popis | popis]",
                                "dlg: Heidenhain Dialog",
                                "info: ",
                                "dialog:dialog\\",
                                "[200 | Vrtani]",
                                "CYCL DEF 200 VRTANI ~",
                                "Q200=2 ;BEZP. VZDALENOST ~",
                                "Q201=-20 ;HLOUBKA ~",
                                "Q206=150 ;POSUV PRISUVU",
                                "[1 | Hluboke vrtani]",
                                "CYCL DEF 1.0 HLUBOKE VRTANI",
                                "CYCL DEF 1.1 VZDAL. 2",
                                "CYCL DEF 1.3 PRISUV 5 F80",
                                "[Start | Zacatek]",
                                "BEGIN PGM X MM",
                                ""};

// Gives a uniformly grey JPEG of the given size, since only its dimensions matter to the form's
// picture panel.
QByteArray jpegOf(int width, int height) {
    RgbPicture p;
    p.width = width;
    p.height = height;
    p.rgb = QByteArray(qsizetype(width) * height * 3, char(200));
    return encodeJpeg(p, 85);
}

class Templates : public test::Shell {
protected:
    // Both sets are written before every test, so each window start reads the same two files.
    void SetUp() override {
        Shell::SetUp();
        folder.write("sablony/iso.sab", test::cp1250Lines(kIsoSet));
        folder.write("sablony/dlg.sab", test::cp1250Lines(kDialogSet));
    }
    void startWithTemplates(bool assistant = true) {
        // The [Editor] Dialog key switches the assistant on or off. It is written before
        // startWindow so that the start reads it.
        folder.write("SetupCNC.ini", assistant ? "[Editor]\r\nDialog=1\r\n" : "[Editor]\r\nDialog=0\r\n");
        startWindow();
    }
    // The order copies the program's start-up. The panel exists before the stored layout is
    // applied. Setup is installed after finishStartup, and followTemplateSets then ties its set
    // list to the panel's tab visibility.
    void startWindow() {
        w = std::make_unique<TFEditor>(&io);
        templatePanel = installTemplatePanel(w->host());
        w->applyStoredLayout();
        w->finishStartup();
        setup = installSetup(w->host());
        followTemplateSets(*setup, *templatePanel);
        installTemplates(w->host(), *templatePanel);
    }
    TemplatePanel *templatePanel = nullptr;
    TFSetup *setup = nullptr;
    // The tab widget is found by its object name inside the panel's scroll area.
    QTabWidget *tabs() { return templatePanel->widget()->findChild<QTabWidget *>("PageControl1"); }
    TemplatePanel *panel() { return templatePanel; }
    int tabOf(const QString &caption) {
        for (int i = 0; i < tabs()->count(); ++i)
            if (tabs()->tabText(i) == caption)
                return i;
        return -1;
    }
    // Callers pass captions that exist. An unknown one would ask about index -1.
    bool shown(const QString &caption) { return tabs()->isTabVisible(tabOf(caption)); }
    // Gives the first tool button whose text matches, or nullptr.
    QToolButton *button(const QString &caption) {
        for (QToolButton *b : templatePanel->widget()->findChildren<QToolButton *>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }
    // The document is marked unmodified so that tests can see whether an insertion sets the flag.
    // The caret column is 1.
    Document *documentWith(const QStringList &lines, int caretLine) {
        Document *doc = w->host().newDocument();
        doc->setLines(lines);
        doc->setModified(false);
        doc->setCaret(caretLine, 1);
        return doc;
    }
    // Runs `step` on the modal window once it is shown; a window the test did
    // not expect is closed so that the test ends instead of waiting.
    template <class Window>
    void whenShown(std::function<void(Window *)> step) {
        // The click that opens a modal window blocks in its event loop, and a zero-delay timer
        // fires inside that loop. The step must close the window, or the click never returns.
        QTimer::singleShot(0, [this, step] {
            auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
            if (!window) {
                ADD_FAILURE() << "expected window not shown";
                // Closing the unexpected window lets the blocked click return, so the test fails
                // instead of hanging.
                if (QWidget *other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            step(window);
        });
    }
    // Fails when any modal window is shown by the action that follows.
    void noWindowExpected() {
        // Fires at the next event-loop turn, inside any modal loop the following action starts,
        // and closes what it finds.
        QTimer::singleShot(0, [] {
            if (QWidget *other = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "unexpected window " << other->objectName().toStdString();
                other->close();
            }
        });
    }
    static QString rowText(TFDialog *d, const char *kind, int n) {
        auto *l = d->findChild<QLabel *>(QString::fromLatin1(kind) + QString::number(n));
        return l ? l->text() : QStringLiteral("<none>");
    }
    // input() takes a 0-based row, while the label names count from 1.
    static void type(TFDialog *d, int row, const QString &value) { qobject_cast<QLineEdit *>(d->input(row))->setText(value); }
};

} // namespace

TEST_F(Templates, QStyleFormHasARowPerParameterAndWritesTheCycleBeforeTheCaretLine) {
    startWithTemplates();
    Document *doc = documentWith({"N10", "N20"}, 2);
    bool seen = false;
    whenShown<TFDialog>([&](TFDialog *d) {
        seen = true;
        EXPECT_EQ(d->windowTitle(), "Dialog -  Vrtani");
        EXPECT_EQ(d->size(), QSize(756, 473));
        EXPECT_EQ(d->LabelNadpis->text(), "CYCL DEF 200 VRTANI ~");
        ASSERT_EQ(d->rowCount(), 3);
        EXPECT_EQ(rowText(d, "Label", 1), "Q200=");
        EXPECT_EQ(rowText(d, "StaticText", 1), ";BEZP. VZDALENOST ");
        EXPECT_EQ(rowText(d, "Label", 3), "Q206=");
        EXPECT_EQ(rowText(d, "StaticText", 3), ";POSUV PRISUVU");
        // No picture file: the form says so in the picture panel and still offers its rows.
        EXPECT_TRUE(d->Panel1->picture().isNull());
        // The picture file name is built from the description with its leading blank, giving
        // "image/ Vrtani.jpg".
        EXPECT_TRUE(d->Panel1->note().contains("image/ Vrtani.jpg"));
        EXPECT_FALSE(d->Panel1->ScrollBarH->isEnabled());
        type(d, 0, "2");
        type(d, 1, "-20");
        type(d, 2, "150");
        // BitBtn1 accepts the form and writes the cycle.
        d->BitBtn1->click();
    });
    button("200")->click();
    ASSERT_TRUE(seen);
    // A picture file that does not exist shows no message, unlike the broken file in the test
    // further down.
    EXPECT_TRUE(io.shown.isEmpty());
    // Each value is padded to 12 characters before its comment. "Q200=2" gets six blanks and
    // "Q201=-20" gets four, so every comment starts in the same column.
    EXPECT_EQ(doc->lines(), QStringList({"N10", "CYCL DEF 200 VRTANI ~", "Q200=2      ;BEZP. VZDALENOST ~",
                                         "Q201=-20    ;HLOUBKA ~", "Q206=150    ;POSUV PRISUVU", "N20"}));
    // The caret ends on the cycle's first line, where N20 stood before.
    EXPECT_EQ(doc->caretLine(), 2);
    EXPECT_TRUE(doc->isModified());
    // The form is emptied after use, and the whole insertion is one undo step.
    auto *form = w->findChild<TFDialog *>();
    EXPECT_EQ(form->rowCount(), 0);
    EXPECT_TRUE(form->LabelNadpis->text().isEmpty());
    trigger("Undo");
    EXPECT_EQ(doc->lines(), QStringList({"N10", "N20"}));
}

TEST_F(Templates, CyclStyleFormWithAPictureThatScrolls) {
    folder.write("image/ Hluboke vrtani.jpg", jpegOf(600, 400));
    startWithTemplates();
    Document *doc = documentWith({"N10"}, 1);
    whenShown<TFDialog>([&](TFDialog *d) {
        EXPECT_EQ(d->Panel1->picture().size(), QSize(600, 400));
        EXPECT_TRUE(d->Panel1->ScrollBarH->isEnabled());
        // The viewport is 408 by 313 pixels, so a 600x400 picture scrolls by 600 - 408 = 192
        // horizontally and 400 - 313 = 87 vertically.
        EXPECT_EQ(d->Panel1->ScrollBarH->maximum(), 600 - 408);
        EXPECT_TRUE(d->Panel1->ScrollBarV->isEnabled());
        EXPECT_EQ(d->Panel1->ScrollBarV->maximum(), 400 - 313);
        EXPECT_EQ(d->Panel1->ScrollBarH->value(), 0);
        ASSERT_EQ(d->rowCount(), 3);
        // The title line is not a row. "CYCL DEF 1.3 PRISUV 5 F80" gives two rows, PRISUV and then
        // an F row with an empty label, so two parameter lines make three rows.
        EXPECT_EQ(rowText(d, "Label", 1), "CYCL DEF 1.1");
        EXPECT_EQ(rowText(d, "StaticText", 1), "VZDAL.");
        EXPECT_EQ(rowText(d, "StaticText", 2), "PRISUV");
        EXPECT_EQ(rowText(d, "Label", 3), "");
        EXPECT_EQ(rowText(d, "StaticText", 3), "POSUV PRISUVU");
        type(d, 0, "2");
        type(d, 1, "5");
        type(d, 2, "80");
        d->BitBtn1->click();
    });
    button("1")->click();
    // Each value is written two blanks after its word, and the F value is written back after its
    // letter as "F80".
    EXPECT_EQ(doc->lines(), QStringList({"CYCL DEF 1.0 HLUBOKE VRTANI", "CYCL DEF 1.1 VZDAL.  2", "CYCL DEF 1.3 PRISUV  5 F80", "N10"}));

    // A picture that fits leaves both scroll bars off.
    folder.write("image/ Hluboke vrtani.jpg", jpegOf(300, 200));
    whenShown<TFDialog>([&](TFDialog *d) {
        EXPECT_EQ(d->Panel1->picture().size(), QSize(300, 200));
        EXPECT_FALSE(d->Panel1->ScrollBarH->isEnabled());
        EXPECT_FALSE(d->Panel1->ScrollBarV->isEnabled());
        // BitBtn2 cancels, so the line count below stays 4.
        d->BitBtn2->click();
    });
    button("1")->click();
    EXPECT_EQ(doc->lineCount(), 4);
}

TEST_F(Templates, BrokenPictureIsReportedAndTheFormOpensWithoutIt) {
    // The first 300 bytes of a JPEG make a truncated file that the form's decoder refuses.
    folder.write("image/ Vrtani.jpg", jpegOf(200, 100).left(300));
    startWithTemplates();
    Document *doc = documentWith({"N10"}, 1);
    whenShown<TFDialog>([&](TFDialog *d) {
        EXPECT_TRUE(d->Panel1->picture().isNull());
        EXPECT_EQ(d->rowCount(), 3);
        d->BitBtn2->click();
    });
    button("200")->click();
    ASSERT_EQ(io.shown.size(), 1);
    EXPECT_EQ(io.shown[0].kind, MessageKind::Error);
    // The error names the picture file with its leading blank.
    EXPECT_TRUE(io.shown[0].text.contains("image/ Vrtani.jpg")) << io.shown[0].text.toStdString();
    EXPECT_TRUE(io.shown[0].text.contains("bez obrázku")) << io.shown[0].text.toStdString();
    // Cancel writes nothing; the document was marked modified when the button was pressed.
    EXPECT_EQ(doc->lines(), QStringList({"N10"}));
    // The modified flag is set when the button is pressed, before the form is answered.
    EXPECT_TRUE(doc->isModified());
}

TEST_F(Templates, HelpShowsTheTextNamedAfterTheDescriptionOrSaysItIsMissing) {
    startWithTemplates();
    documentWith({"N10"}, 1);
    whenShown<TFDialog>([&](TFDialog *d) {
        // BitBtn3 asks for help. With no text file there is one information message with only a
        // cancel button, and the help window stays hidden.
        d->BitBtn3->click();
        ASSERT_EQ(io.shown.size(), 1);
        EXPECT_EQ(io.shown[0].text, "Soubor neexistuje.");
        EXPECT_EQ(io.shown[0].kind, MessageKind::Information);
        EXPECT_EQ(io.shown[0].buttons, kCancel);
        EXPECT_FALSE(d->help->isVisible());
        // The help text drops the description's leading blank; the picture keeps it.
        folder.write("image/Vrtani.txt", test::cp1250Lines({"Vrtání jedním přísuvem.", "Q200 bezpečná vzdálenost"}));
        d->BitBtn3->click();
        EXPECT_TRUE(d->help->isVisible());
        EXPECT_EQ(d->help->windowTitle(), "Pomoc pro Dialog");
        EXPECT_EQ(d->help->Memo1->toPlainText(), "Vrtání jedním přísuvem.\nQ200 bezpečná vzdálenost");
        d->help->close();
        d->BitBtn2->click();
    });
    button("200")->click();
    // The second help request found its file, so no further message was added.
    EXPECT_EQ(io.shown.size(), 1);
}

TEST_F(Templates, WithoutTheAssistantOrWithoutParametersTheSectionGoesInAsItStands) {
    startWithTemplates(false);
    Document *doc = documentWith({"N10"}, 1);
    noWindowExpected();
    button("200")->click();
    EXPECT_EQ(doc->lines(), QStringList({"CYCL DEF 200 VRTANI ~", "Q200=2 ;BEZP. VZDALENOST ~", "Q201=-20 ;HLOUBKA ~",
                                         "Q206=150 ;POSUV PRISUVU", "N10"}));
    // processEvents lets the pending noWindowExpected timer fire now, so each check belongs to its
    // own click.
    QCoreApplication::processEvents();

    // With the assistant switched on in the file, the Start section still has no parameters and
    // must go in without a window.
    folder.write("SetupCNC.ini", "[Editor]\r\nDialog=1\r\n");
    doc->setLines({"N10"});
    doc->setCaret(1, 1);
    noWindowExpected();
    button("Start")->click();
    EXPECT_EQ(doc->lines(), QStringList({"BEGIN PGM X MM", "N10"}));
    QCoreApplication::processEvents();

    // ISO sets never go to the assistant; the caret goes where the set marked it.
    noWindowExpected();
    button("VRT")->click();
    EXPECT_EQ(doc->lines(), QStringList({"G81 X0 Y0", "G80", "BEGIN PGM X MM", "N10"}));
    EXPECT_EQ(doc->caretLine(), 1);
    EXPECT_EQ(doc->caretColumn(), 6);
    QCoreApplication::processEvents();
}

TEST_F(Templates, ShowMenuFiltersTheTabsByKindAndBySettings) {
    startWithTemplates();
    // The items keep their texts, blanks included, when the Czech file is applied.
    ASSERT_TRUE(applyLanguageFile(folder.file("Language/Cestina.lng")));
    TemplatePanel *p = panel();
    ASSERT_TRUE(p);
    EXPECT_EQ(tabs()->contextMenuPolicy(), Qt::CustomContextMenu);
    auto *show = p->popupMenu()->findChild<QMenu *>("PUPShow");
    ASSERT_TRUE(show);
    // The title keeps its trailing blanks as the language file gives them.
    EXPECT_EQ(show->title(), "Zobrazit     ");
    // Below the filters, the two commands of the menu "Šablony".
    const QList<QAction *> items = p->popupMenu()->actions();
    // The menu holds three items: the Show submenu, then the host's shared NewSabl and EditSabl
    // actions.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->menu(), show);
    EXPECT_EQ(items[1], w->host().action("NewSabl"));
    EXPECT_EQ(items[1]->text(), "Nová šablona");
    EXPECT_EQ(items[2], w->host().action("EditSabl"));
    EXPECT_EQ(p->PUPShowI->text(), "Šablony na  ISO");
    EXPECT_TRUE(p->PUPShowA->isChecked());

    const struct {
        QAction *item;
        bool iso, dialog;
    } steps[] = {{p->PUPShowI, true, false}, {p->PUPShowD, false, true}, {p->PUPShowA, true, true}};
    for (const auto &s : steps) {
        s.item->trigger();
        EXPECT_TRUE(s.item->isChecked());
        // The three filter items act as an exclusive group, so exactly one is checked after each
        // trigger.
        EXPECT_EQ(int(p->PUPShowI->isChecked()) + int(p->PUPShowD->isChecked()) + int(p->PUPShowA->isChecked()), 1);
        EXPECT_EQ(shown(" ISO TNC 426"), s.iso) << s.item->objectName().toStdString();
        EXPECT_EQ(shown(" Heidenhain Dialog"), s.dialog) << s.item->objectName().toStdString();
    }
    // A set unchecked in the settings' set list stays hidden whatever the filter, without OK.
    auto *list = setup->findChild<QListWidget *>("CheckListBox1");
    ASSERT_TRUE(list);
    // List items carry the caption without its leading blank, while tab texts keep it.
    const QList<QListWidgetItem *> dialogItems = list->findItems("Heidenhain Dialog", Qt::MatchExactly);
    ASSERT_EQ(dialogItems.size(), 1);
    // Unchecking the item in the settings list, without pressing OK, hides the Dialog tab under
    // the Dialog and All filters alike.
    dialogItems[0]->setCheckState(Qt::Unchecked);
    for (QAction *item : {p->PUPShowD, p->PUPShowA}) {
        item->trigger();
        EXPECT_FALSE(shown(" Heidenhain Dialog"));
    }
    EXPECT_TRUE(shown(" ISO TNC 426"));
}

TEST_F(Templates, TheSettingsOkShowsTheTabsAsTheSetListChecksThem) {
    startWithTemplates();
    documentWith({"N10"}, 1);
    whenShown<TFSetup>([](TFSetup *d) {
        auto *list = d->findChild<QListWidget *>("CheckListBox1");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        list->findItems("ISO TNC 426", Qt::MatchExactly).value(0)->setCheckState(Qt::Unchecked);
        d->findChild<QPushButton *>("ButtonOK")->click();
    });
    trigger("Setup");
    EXPECT_FALSE(shown(" ISO TNC 426"));
    EXPECT_TRUE(shown(" Heidenhain Dialog"));
    // Visibility is stored under [Visible] with the tab caption, blank included, as the key. Each
    // default is the opposite of the expected value, so a missing key fails.
    EXPECT_FALSE(setupIni().readBool("Visible", " ISO TNC 426", true));
    EXPECT_TRUE(setupIni().readBool("Visible", " Heidenhain Dialog", false));
    // Checked again: shown again.
    whenShown<TFSetup>([](TFSetup *d) {
        d->findChild<QListWidget *>("CheckListBox1")->findItems("ISO TNC 426", Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
        d->findChild<QPushButton *>("ButtonOK")->click();
    });
    trigger("Setup");
    EXPECT_TRUE(shown(" ISO TNC 426"));
}

TEST_F(Templates, NewSetIsCheckedWrittenAndGetsItsTab) {
    const QByteArray abc = test::cp1250Lines({"[popis | popis]", "abc: Stará", "info: ", "dialog:none", "[A | B]", "G0", ""});
    folder.write("sablony/abc.sab", abc);
    startWithTemplates();
    documentWith({"N10"}, 1);
    // The Czech file in force, as at start-up: its section "FSablony" reaches this window too.
    ASSERT_TRUE(applyLanguageFile(folder.file("Language/Cestina.lng")));
    const int before = tabs()->count();
    whenShown<TFCreateSabl>([&](TFCreateSabl *c) {
        EXPECT_EQ(c->windowTitle(), "Vytvoření šablony pro CNC systém");
        EXPECT_EQ(c->LabelName->text(), "Název šablony (8 znaků)");
        EXPECT_TRUE(c->RadioNe->isChecked());
        EXPECT_FALSE(c->Edit973->isEnabled());
        EXPECT_EQ(c->Edit971->maxLength(), 8);
        const struct {
            const char *name, *description;
            const char *message;
        } refused[] = {
            {"", "Popis", "Zadejte název i popis šablony."},
            {"abc", "Jiná", "Šablona tohoto názvu již existuje."},
            {"1abc", "Jiná", "Název šablony smí mít nejvýše 8 znaků"},
            {"nova", "Stará", "Šablona s tímto popisem již existuje."},
        };
        // Each refusal shows an error through io and leaves the window open, and messages are
        // compared only by their start.
        for (const auto &r : refused) {
            c->Edit971->setText(QString::fromUtf8(r.name));
            c->Edit972->setText(QString::fromUtf8(r.description));
            c->ButtonOK->click();
            ASSERT_FALSE(io.shown.isEmpty());
            EXPECT_EQ(io.shown.last().kind, MessageKind::Error);
            EXPECT_TRUE(io.shown.last().text.startsWith(QString::fromUtf8(r.message))) << io.shown.last().text.toStdString();
            EXPECT_TRUE(c->isVisible()) << r.name; // stays open with what was typed
        }
        // The name is trimmed to give nova.sab, and RadioAno makes it a Dialog set, hence
        // "dialog:dialog\\".
        c->Edit971->setText(" nova ");
        c->Edit972->setText("Nová sada");
        c->RadioAno->setChecked(true);
        c->ButtonOK->click();
    });
    trigger("NewSabl");
    // Only the four refusals produced messages. The accepted set showed none.
    EXPECT_EQ(io.shown.size(), 4);
    EXPECT_EQ(folder.read("sablony/abc.sab"), abc);
    EXPECT_EQ(folder.read("sablony/nova.sab"), test::cp1250Lines({"[popis | popis]", "nova: Nová sada", "info: ", "dialog:dialog\\"}));
    ASSERT_EQ(tabs()->count(), before + 1);
    // The rebuilt panel selects the new set's tab.
    EXPECT_EQ(tabs()->currentWidget()->objectName(), "nova");
    EXPECT_EQ(tabs()->tabText(tabs()->currentIndex()), " Nová sada");
    EXPECT_TRUE(templatePanel->widget()->isEnabled());
    EXPECT_TRUE(shown(" Nová sada"));
    // The filter holds for the rebuilt tabs too.
    panel()->PUPShowI->trigger();
    whenShown<TFCreateSabl>([&](TFCreateSabl *c) {
        c->Edit971->setText("iso2");
        c->Edit972->setText("ISO druhá");
        c->ButtonOK->click();
    });
    trigger("NewSabl");
    EXPECT_EQ(tabs()->count(), before + 2);
    EXPECT_FALSE(shown(" Nová sada"));
    EXPECT_TRUE(shown(" ISO druhá"));
    EXPECT_EQ(tabs()->currentWidget()->objectName(), "iso2");

    // The dialog starts empty at the next use.
    whenShown<TFCreateSabl>([&](TFCreateSabl *c) {
        // The fields typed at the last use are cleared when the window opens again.
        EXPECT_TRUE(c->Edit971->text().isEmpty());
        EXPECT_TRUE(c->RadioNe->isChecked());
        c->ButtonCancel->click();
    });
    trigger("NewSabl");
}

TEST_F(Templates, EditorEditsSectionsAndWritesThemBack) {
    startWithTemplates();
    documentWith({"N10"}, 1);
    const int iso = tabOf(" ISO TNC 426");
    whenShown<TFSablony>([&](TFSablony *e) {
        // The combo box lists the sets in tab order, so a tab index also selects the set there.
        ASSERT_EQ(e->ComboBox1->count(), tabs()->count());
        EXPECT_EQ(e->ComboBox1->currentIndex(), 0);
        e->ComboBox1->setCurrentIndex(iso);
        ASSERT_EQ(e->ListView1->topLevelItemCount(), 2);
        EXPECT_EQ(e->ListView1->topLevelItem(0)->text(0), "VRT ");
        EXPECT_EQ(e->ListView1->topLevelItem(0)->text(1), " Vrtani");
        e->selectRow(1);
        // The last section's body includes the file's final empty line, so the box shows "M30\n".
        EXPECT_EQ(e->Memo1->toPlainText(), "M30\n");
        e->selectRow(0);
        EXPECT_EQ(e->Memo1->toPlainText(), "G81 X|0 Y0\nG80");

        // Changing the code and leaving the box writes the set.
        e->Memo1->setPlainText("G83 X|0 Y0\nG80");
        QFocusEvent out(QEvent::FocusOut);
        // The focus-out event is what writes the set back to its file.
        QApplication::sendEvent(e->Memo1, &out);
        EXPECT_EQ(folder.read("sablony/iso.sab"),
                  test::cp1250Lines({"[popis | popis]", "iso: ISO TNC 426", "info: ", "dialog:none", "[VRT | Vrtani]",
                                     "G83 X|0 Y0", "G80", "[KON | Konec]", "M30", ""}));

        // "Přidat": the new section is written, selected, and the code box takes its lines.
        whenShown<TFAddEditSabl>([](TFAddEditSabl *a) {
            EXPECT_EQ(a->windowTitle(), "Přidat");
            EXPECT_TRUE(a->Edit971->text().isEmpty());
            a->Edit971->setText(" ZAV ");
            a->Edit972->setText(" Závitování ");
            a->ButtonOK->click();
        });
        // ButtonAddClick blocks in the nested modal window, and the whenShown timer queued just
        // before it fills that window.
        e->ButtonAddClick();
        ASSERT_EQ(e->ListView1->topLevelItemCount(), 3);
        EXPECT_EQ(e->selectedRow(), 2);
        e->Memo1->setPlainText("G84 P01 2");
        QApplication::sendEvent(e->Memo1, &out);
        // The raw file bytes are compared, so the expected header and code are given in the set
        // file's single-byte encoding with CRLF line ends. The header holds the trimmed texts.
        EXPECT_TRUE(folder.read("sablony/iso.sab").endsWith("[ZAV | Z\xE1vitov\xE1n\xED]\r\nG84 P01 2\r\n\r\n"));

        // "Editovat" shows the trimmed texts and renames the header, here the set's last header but one line.
        whenShown<TFAddEditSabl>([](TFAddEditSabl *a) {
            EXPECT_EQ(a->windowTitle(), "Editace");
            EXPECT_EQ(a->Edit971->text(), "ZAV");
            EXPECT_EQ(a->Edit972->text(), "Závitování");
            a->Edit971->setText("VRT"); // taken: refused, the window comes again
            a->ButtonOK->click();
        });
        // After the refused name the window comes up again. This later timer finds it and enters a
        // free name, so the click returns.
        QTimer::singleShot(5, [] {
            if (auto *a = qobject_cast<TFAddEditSabl *>(QApplication::activeModalWidget())) {
                a->Edit971->setText("ZAV8");
                a->ButtonOK->click();
            }
        });
        e->ButtonEditClick();
        // The refusal is shown through io, so it does not block.
        EXPECT_EQ(io.shown.last().text, "Šablona tohoto názvu v systému již je.");
        EXPECT_EQ(e->ListView1->topLevelItem(2)->text(0), "ZAV8 ");
        EXPECT_TRUE(folder.read("sablony/iso.sab").endsWith("[ZAV8 | Z\xE1vitov\xE1n\xED]\r\nG84 P01 2\r\n\r\n"));

        // "Smazat" asks first.
        e->selectRow(1);
        // io.answers scripts the confirmation. No keeps three rows, and Yes removes row 1 and
        // writes the file without KON.
        io.answers = {Answer::No};
        e->ButtonDelClick();
        EXPECT_EQ(e->ListView1->topLevelItemCount(), 3);
        io.answers = {Answer::Yes};
        e->ButtonDelClick();
        EXPECT_EQ(io.shown.last().text, "Opravdu smazat vybranou šablonu?");
        EXPECT_EQ(e->ListView1->topLevelItemCount(), 2);
        EXPECT_FALSE(folder.read("sablony/iso.sab").contains("[KON"));
        e->ButtonOK->click();
    });
    trigger("EditSabl");
    // OK rebuilt the panel: the new button is there, the deleted one is gone.
    EXPECT_TRUE(button("ZAV8"));
    EXPECT_FALSE(button("KON"));
}

TEST_F(Templates, EditorRemembersItsSetAndWritesItBackInALaterUse) {
    startWithTemplates();
    const int iso = tabOf(" ISO TNC 426");
    whenShown<TFSablony>([&](TFSablony *e) {
        e->ComboBox1->setCurrentIndex(iso);
        e->selectRow(0);
        // Typed but not left: the change stays in memory when the editor is cancelled.
        e->Memo1->setPlainText("G82 X|0 Y0\nG80");
        e->selectRow(1);
        e->ButtonCancel->click();
    });
    trigger("EditSabl");
    EXPECT_TRUE(folder.read("sablony/iso.sab").contains("G81 X|0 Y0"));
    // The next use chooses the first set, and the set loaded before goes back to its file.
    whenShown<TFSablony>([&](TFSablony *e) {
        EXPECT_EQ(e->ComboBox1->currentIndex(), 0);
        e->ButtonCancel->click();
    });
    trigger("EditSabl");
    // At the next use the set held from before is written to its file as the editor loads the
    // first set.
    EXPECT_TRUE(folder.read("sablony/iso.sab").contains("G82 X|0 Y0\r\nG80"));
    // A set file that cannot be read leaves the editor empty and is never written over.
    QFile::remove(folder.file("sablony/dlg.sab"));
    // A directory in place of the set file makes reading it fail.
    QDir().mkpath(folder.file("sablony/dlg.sab"));
    whenShown<TFSablony>([&](TFSablony *e) {
        e->ComboBox1->setCurrentIndex(tabOf(" Heidenhain Dialog"));
        EXPECT_EQ(e->ListView1->topLevelItemCount(), 0);
        // With no set loaded, the editor offers no rows and disables Add.
        EXPECT_FALSE(e->ButtonAdd->isEnabled());
        e->ComboBox1->setCurrentIndex(iso);
        e->ButtonCancel->click();
    });
    trigger("EditSabl");
    // The failed set is never written, so the path is still a directory.
    EXPECT_TRUE(QFileInfo(folder.file("sablony/dlg.sab")).isDir());
    ASSERT_FALSE(io.shown.isEmpty());
    EXPECT_TRUE(io.shown.last().text.startsWith("Soubor ")) << io.shown.last().text.toStdString();
}

TEST_F(Templates, RebuiltPanelKeepsEachSetsVisibilityByItsCaption) {
    startWithTemplates();
    // The saved settings hide the ISO set before the restart.
    folder.write("SetupCNC.ini", "[Editor]\r\nDialog=1\r\n[Visible]\r\n ISO TNC 426=0\r\n");
    w.reset();
    startWindow();
    ASSERT_FALSE(shown(" ISO TNC 426"));
    // New sets appear among the old ones in whatever order the folder lists them.
    for (const char *name : {"a1", "a2", "a3", "z9"})
        folder.write(QString("sablony/%1.sab").arg(name),
                     test::cp1250Lines({"[popis | popis]", QString("%1: Sada %1").arg(name), "info: ", "dialog:none", "[A | B]", "G0", ""}));
    whenShown<TFSablony>([](TFSablony *e) { e->ButtonOK->click(); });
    trigger("EditSabl");
    // Two original sets plus four new ones give six tabs.
    ASSERT_EQ(tabs()->count(), 6);
    EXPECT_FALSE(shown(" ISO TNC 426"));
    EXPECT_TRUE(shown(" Sada a1"));
    // What the settings keep at the close belongs to the same captions.
    ASSERT_TRUE(closeProgram());
    const IniFile ini = setupIni();
    EXPECT_FALSE(ini.readBool("Visible", " ISO TNC 426", true));
    // The default is false, so each new caption must have been saved as visible at the close.
    for (const char *caption : {" Heidenhain Dialog", " Sada a1", " Sada a2", " Sada a3", " Sada z9"})
        EXPECT_TRUE(ini.readBool("Visible", caption, false)) << caption;
}
