// The "RS 232" tab driven through the main window, against a socat peer.
#include "comm/logic/tcomm.h"
#include "comm/widgets/install.h"
#include "comm/widgets/tfaddmaschine.h"
#include "common/ini.h"
#include "common/language.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "shell/widgets/tfeditor.h"
#include "tests/comm/ptypair.h"
#include "tests/support/modal.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::child;
using velmora::test::click;
using velmora::test::onModal;

namespace {

// Sets a combo box inside w, found by object name: an editable combo takes the text directly, and
// any other combo selects the item with that text. If no item matches, findText gives -1, which
// clears the selection.
void chooseText(QWidget *w, const char *name, const QString &text) {
    auto *c = child<QComboBox>(w, name);
    if (c->isEditable())
        c->setEditText(text);
    else
        c->setCurrentIndex(c->findText(text));
}

// Fixture that builds a TFEditor with the comm tab installed over a scratch folder holding
// stroje.ini. It also owns a pseudo-terminal pair for a peer and a ScriptedUserIO that records
// every message shown and answers questions from its queue.
class Rs232Tab : public ::testing::Test {
protected:
    Rs232Tab() : folder(true) {
        // The Czech language file is selected before any widget is built, so the texts checked
        // below are the Czech ones.
        setCurrentLanguageFile(QStringLiteral("Cestina.lng"));
    }
    ~Rs232Tab() override {
        // The editor is released before the language file is cleared, so its widgets are gone
        // while the Czech file is still current and the next test starts with no language file.
        editor.reset();
        setCurrentLanguageFile(QString());
    }
    // Must run once per test before page or port() are used. It writes the machine list as cp1250
    // lines, builds the editor on io, installs the comm tab into the host and looks up the RS 232
    // page; page stays null until then.
    void start(const QStringList &strojeIni) {
        folder.write("stroje.ini", test::cp1250Lines(strojeIni));
        editor = std::make_unique<TFEditor>(&io);
        installComm(editor->host());
        page = editor->host().sourcePage(SourcePage::Rs232);
    }
    // A machine on the test's pseudo-terminal.
    QStringList peerMachine(const QString &extra = {}) {
        // The port is our end of the pty. CharBefore=#2 and CharAfter=#3 frame each send with the
        // bytes 0x02 and 0x03, which the send test reads back.
        QStringList l{"[Peer]", "Port=" + pty.ours(), "Rychlost=15200", "Parita=None", "DataBits=8", "TokDat=None",
                      "Chars=1", "CharBefore=#2", "CharAfter=#3"};
        if (!extra.isEmpty())
            l << extra;
        return l;
    }
    // Machine names in combo order, which is how the tab lists the sections of stroje.ini.
    QStringList machineList() {
        QStringList out;
        auto *c = child<QComboBox>(page, "ComboBoxMaschine");
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // Unlike test::click, this looks the button up by name on the RS 232 page only.
    void click(const char *name) { child<QPushButton>(page, name)->click(); }
    // Joins the texts of all recorded messages; used to explain assertion failures.
    QStringList messages() const {
        QStringList out;
        for (const auto &m : io.shown)
            out << m.text;
        return out;
    }
    // The serial port is looked up by the object name Comm1 among the editor's children and may be
    // null, so tests assert on it before use.
    comm::TComm *port() { return editor->findChild<comm::TComm *>("Comm1"); }

    test::ScratchFolder folder;
    test::PtyPair pty;
    ScriptedUserIO io;
    std::unique_ptr<TFEditor> editor;
    QWidget *page = nullptr;
};

} // namespace

TEST_F(Rs232Tab, AddsEditsAndDeletesMachinesInStrojeIni) {
    // The one existing section has odd parity and a data-bit count of 9.
    start({"[Mill]", "Parita=odd", "DataBits=9"});
    EXPECT_EQ(machineList(), QStringList{"Mill"});
    auto *dialog = editor->findChild<comm::TFAddMaschine *>("TFAddMaschine");
    ASSERT_TRUE(dialog);
    // The chosen machine is loaded into the window's fields: no data-bit choice, "Odd".
    EXPECT_EQ(child<QComboBox>(dialog, "ComboBoxDBits")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(dialog, "ComboBoxParity")->currentText(), "Odd");

    // An empty description is refused; then the machine is added.
    onModal([&](QWidget *w) {
        EXPECT_FALSE(child<QLineEdit>(w, "Edit1")->isReadOnly());
        EXPECT_EQ(child<QComboBox>(w, "ComboBoxParity")->currentText(), "Even"); // start choice
        // OK with an empty Edit1 shows a message and leaves the dialog open, which the next line
        // checks.
        child<QPushButton>(w, "BitBtnOK")->click();
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        child<QLineEdit>(w, "Edit1")->setText("Lathe");
        chooseText(w, "ComboBoxBaud", "15200");
        chooseText(w, "ComboBoxPort", "/dev/ttyUSB3");
        child<QLineEdit>(w, "EditXon")->setText("A");
        child<QPushButton>(w, "BitBtnOK")->click();
    });
    click("ButtonAddMachine");
    // Only the refusal was shown; the successful add shows no message.
    ASSERT_EQ(io.shown.size(), 1);
    EXPECT_EQ(io.shown[0].text, "Zadejte popis stroje.");
    EXPECT_EQ(machineList(), (QStringList{"Mill", "Lathe"}));
    const IniFile ini(folder.file("stroje.ini"));
    EXPECT_EQ(ini.readString("Lathe", "Rychlost"), "15200");
    EXPECT_EQ(ini.readString("Lathe", "Port"), "/dev/ttyUSB3");
    EXPECT_EQ(ini.readString("Lathe", "XOn"), "A");
    // The data-bit choice was never touched in the dialog and is saved as 7.
    EXPECT_EQ(ini.readString("Lathe", "DataBits"), "7");

    // Editing keeps the name.
    child<QComboBox>(page, "ComboBoxMaschine")->setCurrentIndex(1);
    onModal([&](QWidget *w) {
        EXPECT_TRUE(child<QLineEdit>(w, "Edit1")->isReadOnly());
        EXPECT_EQ(child<QComboBox>(w, "ComboBoxPort")->currentText(), "/dev/ttyUSB3");
        chooseText(w, "ComboBoxELine", "LF");
        child<QPushButton>(w, "BitBtnOK")->click();
    });
    click("ButtonEditMachine");
    EXPECT_EQ(ini.readString("Lathe", "EndLine"), "LF");

    // Deleting asks with the machine's name; No keeps it, Yes removes it.
    io.answers = {Answer::No, Answer::Yes, Answer::Yes};
    io.shown.clear();
    click("ButtonDelMachine");
    ASSERT_EQ(io.shown.size(), 1);
    EXPECT_EQ(io.shown[0].text, "Opravdu smazat stroj Lathe?");
    EXPECT_EQ(io.shown[0].buttons, kYesNo);
    EXPECT_EQ(machineList().size(), 2);
    click("ButtonDelMachine");
    EXPECT_EQ(machineList(), QStringList{"Mill"});
    // After a delete no machine is selected, so Mill has to be reselected before it can be
    // deleted.
    EXPECT_EQ(child<QComboBox>(page, "ComboBoxMaschine")->currentIndex(), -1);
    child<QComboBox>(page, "ComboBoxMaschine")->setCurrentIndex(0);
    click("ButtonDelMachine");
    EXPECT_TRUE(machineList().isEmpty());
    EXPECT_EQ(io.shown.last().text, "Opravdu smazat stroj Mill?");
    // A language file whose question has no place for the name still names it.
    folder.write("Language/Bare.lng", "[Messages]\r\nDelMachine=Smazat?\r\n");
    setCurrentLanguageFile(QStringLiteral("Bare.lng"));
    // The combo is empty after Mill was deleted, so Drill is written to the ini and added by hand;
    // index 0 then picks it.
    IniFile(folder.file("stroje.ini")).writeString("Drill", "Port", "COM1");
    child<QComboBox>(page, "ComboBoxMaschine")->addItem("Drill");
    child<QComboBox>(page, "ComboBoxMaschine")->setCurrentIndex(0);
    io.answers = {Answer::No};
    click("ButtonDelMachine");
    EXPECT_EQ(io.shown.last().text, "Smazat?\nDrill");
}

TEST_F(Rs232Tab, SendingAsksToConnectAndWritesTheDocumentsBytes) {
    ASSERT_TRUE(pty.ok()) << pty.error().toStdString();
    test::Peer peer(pty.peer());
    start(peerMachine());
    Document *doc = editor->host().newDocument();
    doc->setLines({"%", "M30"});
    // With the port closed, sending asks whether to connect; Yes opens it and the send goes ahead.
    io.answers = {Answer::Yes}; // connect?
    click("ButtonSendData");
    ASSERT_EQ(io.shown.size(), 1) << messages().join("|").toStdString();
    EXPECT_EQ(io.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(io.shown[0].text, "Sériový port není připojen.");
    // Each document line goes out with CR LF, and the whole text is framed by the CharBefore and
    // CharAfter bytes from peerMachine.
    EXPECT_EQ(peer.read(), QByteArray("\x02%\r\nM30\r\n\x03"));
    // The info label joins the connection settings with " ;"; CR/LF is shown for the end-line
    // because the section sets none.
    EXPECT_EQ(child<QLabel>(page, "LabelInfo")->text(), pty.ours() + " ;15200 ;None ;8 ;1 ;None ;CR/LF");
    EXPECT_EQ(child<QPushButton>(page, "ButtonConnect")->text(), "Odpojit");
    ASSERT_TRUE(port());
    EXPECT_EQ(port()->settings().baudRate, 115200);

    // Clicking Connect while connected disconnects: the port closes, the caption goes back and the
    // info label is cleared.
    click("ButtonConnect");
    EXPECT_FALSE(port()->isOpen());
    EXPECT_EQ(child<QPushButton>(page, "ButtonConnect")->text(), "Připojit");
    EXPECT_TRUE(child<QLabel>(page, "LabelInfo")->text().isEmpty());
}

TEST_F(Rs232Tab, ReceivesIntoANewDocumentAndReportsTheEndOfText) {
    ASSERT_TRUE(pty.ok()) << pty.error().toStdString();
    test::Peer peer(pty.peer());
    start(peerMachine());
    click("ButtonConnect");
    ASSERT_TRUE(port()->isOpen()) << messages().join("|").toStdString();
    // No document is open before data arrives; receiving creates one.
    ASSERT_EQ(editor->host().activeDocument(), nullptr);
    // "AB" has no line end, so only two complete lines appear until more arrives.
    peer.write("N10 G0\r\nN20 M30\r\nAB");
    ASSERT_TRUE(test::waitUntil([&] {
        Document *d = editor->host().activeDocument();
        return d && d->lineCount() == 2;
    }));
    Document *doc = editor->host().activeDocument();
    EXPECT_EQ(doc->lines(), (QStringList{"N10 G0", "N20 M30"}));
    EXPECT_TRUE(doc->isModified());
    // "C\r" completes the pending line as ABC, and the 0x03 end byte finishes the transfer, which
    // shows the received message.
    peer.write("C\r\x03");
    ASSERT_TRUE(test::waitUntil([&] { return !io.shown.isEmpty(); }));
    EXPECT_EQ(io.shown[0].text, "Data byla přijmuta");
    EXPECT_EQ(doc->lines(), (QStringList{"N10 G0", "N20 M30", "ABC"}));
}

TEST_F(Rs232Tab, AVanishedDeviceEndsTheTransferAndKeepsWhatArrived) {
    ASSERT_TRUE(pty.ok()) << pty.error().toStdString();
    test::Peer peer(pty.peer());
    start(peerMachine());
    click("ButtonConnect");
    ASSERT_TRUE(port()->isOpen());
    // "N20 X1" has no line end, so only one line is complete when the wait ends.
    peer.write("N10 G0\r\nN20 X1");
    ASSERT_TRUE(test::waitUntil([&] { return editor->host().activeDocument() &&
                                             editor->host().activeDocument()->lineCount() == 1; }));
    // Killing the pty makes the device vanish. The tab reports the broken connection with the
    // port's name, keeps the unfinished last line and closes the port.
    pty.kill();
    ASSERT_TRUE(test::waitUntil([&] { return !io.shown.isEmpty(); }));
    EXPECT_TRUE(io.shown[0].text.startsWith("Spojení se zařízením " + pty.ours() + " bylo přerušeno."))
        << io.shown[0].text.toStdString();
    EXPECT_EQ(editor->host().activeDocument()->lines(), (QStringList{"N10 G0", "N20 X1"}));
    EXPECT_FALSE(port()->isOpen());
    EXPECT_EQ(child<QPushButton>(page, "ButtonConnect")->text(), "Připojit");

    // The program goes on: sending now asks to connect, which fails with a message.
    io.answers = {Answer::Yes};
    click("ButtonSendData");
    ASSERT_EQ(io.shown.size(), 3);
    EXPECT_TRUE(io.shown[2].text.startsWith("Chyba sériového portu.")) << io.shown[2].text.toStdString();
}

TEST_F(Rs232Tab, ASendThatStallsSaysHowManyLinesWent) {
    ASSERT_TRUE(pty.ok()) << pty.error().toStdString();
    // The peer reads nothing, so once the pty buffer fills, writes block.
    test::Peer peer(pty.peer()); // reads nothing
    start(peerMachine());
    Document *doc = editor->host().newDocument();
    QStringList lines;
    // 40000 long lines are far more than the pty buffer holds, so the send has to stall.
    for (int i = 0; i < 40000; ++i)
        lines << QStringLiteral("N%1 G1 X100.000 Y200.000 Z-5.000 F1000 (a long line)").arg(i);
    doc->setLines(lines);
    click("ButtonConnect");
    ASSERT_TRUE(port()->isOpen());
    // This 200 ms write timeout is the value quoted in the error text.
    port()->setWriteTimeout(200);
    click("ButtonSendData");
    ASSERT_EQ(io.shown.size(), 1);
    EXPECT_EQ(io.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(io.shown[0].text.contains(" z 40000 řádků.")) << io.shown[0].text.toStdString();
    EXPECT_TRUE(io.shown[0].text.contains("Zařízení nepřevzalo data do 200 ms.")) << io.shown[0].text.toStdString();
}

TEST_F(Rs232Tab, SettingsTheDeviceCannotTakeAreReportedOnConnecting) {
    ASSERT_TRUE(pty.ok()) << pty.error().toStdString();
    // The first machine asks for 1.5 stop bits. The second, NoBits, has DataBits=9, which the
    // error reports as an empty data-bit choice.
    start(peerMachine("StopBits=1.5") + QStringList{"[NoBits]", "Port=" + pty.ours(), "DataBits=9"});
    click("ButtonConnect");
    ASSERT_EQ(io.shown.size(), 1);
    EXPECT_TRUE(io.shown[0].text.contains("1.5 stop bits")) << io.shown[0].text.toStdString();
    // Rejected settings leave the port closed.
    EXPECT_FALSE(port()->isOpen());
    child<QComboBox>(page, "ComboBoxMaschine")->setCurrentIndex(1);
    click("ButtonConnect");
    ASSERT_EQ(io.shown.size(), 2);
    EXPECT_TRUE(io.shown[1].text.contains("data bits: '' is not a valid choice")) << io.shown[1].text.toStdString();
    EXPECT_EQ(child<QPushButton>(page, "ButtonConnect")->text(), "Connect");
}

TEST_F(Rs232Tab, WhileTheMachineHoldsTheLineTheSendWaitsSaysSoAndCanBeStopped) {
    ASSERT_TRUE(pty.ok()) << pty.error().toStdString();
    test::Peer peer(pty.peer());
    // TokDat=Software turns on XON/XOFF handling. With Chars=0 and no CharBefore or CharAfter,
    // only the CR/LF lines are sent, as read back below.
    start({"[Drip]", "Port=" + pty.ours(), "Rychlost=15200", "Parita=None", "DataBits=8", "TokDat=Software",
           "EndLine=CR/LF", "Chars=0"});
    Document *doc = editor->host().newDocument();
    doc->setLines({"%", "N10 G0 X1", "N20 M30"});
    click("ButtonConnect");
    ASSERT_TRUE(port()->isOpen()) << messages().join("|").toStdString();
    auto *state = child<QLabel>(page, "LabelSendState");
    auto *cancel = child<QPushButton>(page, "ButtonCancelSend");
    // The cancel button is enabled only while a send is running.
    EXPECT_FALSE(cancel->isEnabled());

    // XOFF for two seconds, then XON: the send waits, shows it, and completes.
    peer.write("\x13");
    // Sending starts only after the port has registered the XOFF.
    ASSERT_TRUE(test::waitUntil([&] { return port()->isHeld(); }));
    QString shownWhileHeld;
    bool cancelEnabled = false;
    // The send click below blocks until the send ends, so these timers fire during it: at 1 s they
    // capture the state label and the cancel button, and at 2 s XON releases the line.
    QTimer::singleShot(1000, [&] {
        shownWhileHeld = state->isHidden() ? QString() : state->text();
        cancelEnabled = cancel->isEnabled();
    });
    QTimer::singleShot(2000, [&] { peer.write("\x11"); });
    click("ButtonSendData");
    // A completed send shows no message.
    EXPECT_TRUE(io.shown.isEmpty()) << messages().join("|").toStdString();
    EXPECT_EQ(shownWhileHeld, "Stroj pozastavil příjem dat; vysílání čeká, až bude stroj pokračovat. "
                              "Vysílání lze přerušit tlačítkem Přerušit.");
    EXPECT_TRUE(cancelEnabled);
    EXPECT_EQ(peer.read(), QByteArray("%\r\nN10 G0 X1\r\nN20 M30\r\n"));
    // After the send the state label is hidden and cancel is disabled again.
    EXPECT_TRUE(state->isHidden());
    EXPECT_FALSE(cancel->isEnabled());

    // Held again: the cancel button stops the send and says how far it got.
    peer.write("\x13");
    ASSERT_TRUE(test::waitUntil([&] { return port()->isHeld(); }));
    // Cancel comes at 800 ms while the line is still held, so no line was sent: "odesláno 0 z 3
    // řádků".
    QTimer::singleShot(800, [&] { cancel->click(); });
    click("ButtonSendData");
    ASSERT_EQ(io.shown.size(), 1);
    EXPECT_EQ(io.shown[0].kind, MessageKind::Information);
    EXPECT_EQ(io.shown[0].text, "Vysílání bylo přerušeno: odesláno 0 z 3 řádků.");
    // Nothing reaches the peer after the cancel.
    EXPECT_TRUE(peer.read(-1, 300, 600).isEmpty());
    // Cancelling leaves the port open and the document unchanged.
    EXPECT_TRUE(port()->isOpen());
    EXPECT_EQ(doc->lines(), QStringList({"%", "N10 G0 X1", "N20 M30"}));
}
