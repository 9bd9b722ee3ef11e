/*
 * Builds the serial communication panel on a page: a machine list read from the machines ini file,
 * buttons that add, edit and delete machines through a TFAddMaschine dialog, a connect toggle, and
 * sending of the active document with progress and cancelling. The dialog holds the settings of
 * the selected machine, and connecting, sending, error texts and the receive terminator all read
 * them from it. A send runs to its end inside ButtonSendDataClick, pumping events through
 * callbacks while a SendInputFilter holds back other input. Received bytes go through receiver_
 * and are appended as lines to the active or a new document. The flags sending_, receiving_,
 * cancelRequested_ and quietLost_ keep these paths from running into each other.
 */
#include "comm/widgets/commpanel.h"

#include "comm/widgets/tfaddmaschine.h"
#include "common/ini.h"
#include "common/language.h"
#include "shell/logic/userio.h"
#include "shell/widgets/kit/named.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace velmora::comm {

namespace {

// Language section holding every panel message looked up by message().
const QString kMessages = QStringLiteral("Messages");

// A language text with its "%s"/"%d" placeholders filled in order.
QString formatText(QString pattern, const QStringList &args) {
    qsizetype from = 0;
    for (const QString &a : args) {
        qsizetype i = from;
        // The scan stops at a "%" followed by s or d, or at the end. A "%" as the last character
        // ends the filling through the break below.
        while ((i = pattern.indexOf(u'%', i)) >= 0 && i + 1 < pattern.size() && pattern[i + 1] != u's' &&
               pattern[i + 1] != u'd')
            i += 1;
        if (i < 0 || i + 1 >= pattern.size())
            break;
        pattern.replace(i, 2, a);
        // The search resumes after the inserted text, so a "%s" inside an argument is never filled
        // again.
        from = i + a.size();
    }
    return pattern;
}

QString message(const char *key, const QStringList &args = {}) {
    return formatText(languageText(kMessages, QLatin1String(key)), args);
}

// While a send runs, the window stays drawn and the cancel button (or Esc)
// works; every other click, key and close waits until the send is over.
class SendInputFilter : public QObject {
public:
    // The filter is installed on the whole application for its lifetime. It blocks only while an
    // instance exists, which in ButtonSendDataClick is the block around the send.
    SendInputFilter(QWidget *cancel, std::function<void()> onCancel) : cancel_(cancel), onCancel_(std::move(onCancel)) {
        qApp->installEventFilter(this);
    }
    ~SendInputFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        switch (e->type()) {
        // Shortcuts are swallowed everywhere, the cancel button's own included.
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        // Closing any top-level window is refused during the send.
        case QEvent::Close:
            if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow()) {
                e->ignore();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            // Esc on any widget cancels the send; its key release is then held back like other
            // input.
            if (qobject_cast<QWidget *>(o) && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
                onCancel_();
                return true;
            }
            [[fallthrough]];
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu: {
            // Window-level events pass: they become the widget events filtered here.
            auto *w = qobject_cast<QWidget *>(o);
            // Input reaches only the cancel button and widgets inside it. Objects that are not
            // widgets are let through.
            return w && w != cancel_ && !cancel_->isAncestorOf(w);
        }
        default:
            return false;
        }
    }

private:
    // Not owned; the panel keeps the button alive longer than the filter.
    QWidget *cancel_;
    std::function<void()> onCancel_;
};

} // namespace

CommPanel::CommPanel(Host &host, QWidget *page) : QObject(page), host_(host), comm1_(new TComm(this)) {
    setObjectName(QStringLiteral("Comm1Panel"));
    comm1_->setObjectName(QStringLiteral("Comm1"));
    // The page's existing vertical layout is reused, and a new one is made only when the page has
    // none of that kind.
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    if (!layout)
        layout = new QVBoxLayout(page);

    info_ = new QLabel(page);
    info_->setObjectName(QStringLiteral("LabelInfo"));
    info_->setWordWrap(true);
    machines_ = new QComboBox(page);
    machines_->setObjectName(QStringLiteral("ComboBoxMaschine"));
    QPushButton *add = named<QPushButton>(QStringLiteral("ButtonAddMachine"), QStringLiteral("Přidat stroj"), page);
    QPushButton *edit = named<QPushButton>(QStringLiteral("ButtonEditMachine"), QStringLiteral("Editovat stroj"), page);
    QPushButton *del = named<QPushButton>(QStringLiteral("ButtonDelMachine"), QStringLiteral("Smazat stroj"), page);
    connect_ = named<QPushButton>(QStringLiteral("ButtonConnect"), QStringLiteral("Connect"), page);
    send_ = named<QPushButton>(QStringLiteral("ButtonSendData"), QStringLiteral("Vyslat data"), page);
    QPushButton *send = send_;
    cancel_ = named<QPushButton>(QStringLiteral("ButtonCancelSend"), QStringLiteral("Přerušit"), page);
    // Enabled only while a send runs.
    cancel_->setEnabled(false);
    sendState_ = new QLabel(page);
    sendState_->setObjectName(QStringLiteral("LabelSendState"));
    sendState_->setWordWrap(true);
    // Shown only while the machine holds the send back (see showHeld).
    sendState_->hide();
    progress_ = new QProgressBar(page);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0 to 1 at value 0 shows an empty, idle bar; the send sets the real range.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    layout->addWidget(machines_);
    auto *machineRow = new QHBoxLayout;
    machineRow->addWidget(add);
    machineRow->addWidget(edit);
    machineRow->addWidget(del);
    layout->addLayout(machineRow);
    auto *lineRow = new QHBoxLayout;
    lineRow->addWidget(connect_);
    lineRow->addWidget(send);
    layout->addLayout(lineRow);
    layout->addWidget(cancel_);
    layout->addWidget(info_);
    layout->addStretch(1);
    layout->addWidget(sendState_);
    layout->addWidget(progress_);

    // The validator returns an empty string for a name that is not blank after trimming. For a
    // blank name it shows NoMachineName and returns a non-empty text.
    dialog_ = new TFAddMaschine(host.mainWindow());
    dialog_->setValidator([this](const MachineSettings &m) {
        if (!m.name.trimmed().isEmpty())
            return QString();
        host_.userIO().error(message("NoMachineName"));
        return QStringLiteral("empty");
    });

    // Every machine and port button runs its handler through host_.runCommand rather than
    // directly.
    auto run = [this](void (CommPanel::*f)()) { return [this, f] { host_.runCommand([this, f] { (this->*f)(); }); }; };
    connect(add, &QPushButton::clicked, this, run(&CommPanel::ButtonAddMachineClick));
    connect(edit, &QPushButton::clicked, this, run(&CommPanel::ButtonEditMachineClick));
    connect(del, &QPushButton::clicked, this, run(&CommPanel::ButtonDelMachineClick));
    connect(connect_, &QPushButton::clicked, this, run(&CommPanel::ButtonConnectClick));
    connect(send, &QPushButton::clicked, this, run(&CommPanel::ButtonSendDataClick));
    // The cancel button only sets the flag; the send's callbacks read it while events are being
    // processed.
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
    // activated fires only on a user's choice, so fillMachineList calls ComboBoxMaschineChange
    // itself.
    connect(machines_, &QComboBox::activated, this, [this] { ComboBoxMaschineChange(); });
    connect(comm1_, &TComm::rxChar, this, &CommPanel::Comm1RxChar);
    connect(comm1_, &TComm::deviceLost, this, &CommPanel::deviceLost);

    fillMachineList();
}

// The port is closed explicitly when the panel goes away.
CommPanel::~CommPanel() { comm1_->close(); }

QString CommPanel::currentMachine() const { return machines_->currentIndex() < 0 ? QString() : machines_->currentText(); }

// The first machine is selected and loaded into the dialog. With no machines the index is -1 and
// the dialog keeps whatever settings it had.
void CommPanel::fillMachineList() {
    const IniFile ini(machinesIniPath());
    machines_->clear();
    machines_->addItems(machineNames(ini));
    machines_->setCurrentIndex(machines_->count() > 0 ? 0 : -1);
    if (machines_->count() > 0)
        ComboBoxMaschineChange();
}

// Reloading from the ini on every change keeps the dialog holding the selected machine's saved
// settings, since connect and send read them from there.
void CommPanel::ComboBoxMaschineChange() {
    info_->clear();
    const QString name = currentMachine();
    if (name.isEmpty())
        return;
    dialog_->setSettings(readMachine(IniFile(machinesIniPath()), name));
}

bool CommPanel::ApplyPortSettings() {
    // s starts as the port's current settings, and portSettingsFromMachine fills it from the
    // machine. Each problem it reports goes on its own line after the machine name.
    PortSettings s = comm1_->settings();
    QStringList problems;
    const MachineSettings m = dialog_->settings();
    if (!portSettingsFromMachine(m, s, &problems)) {
        commError(QStringLiteral("%1: %2").arg(m.name, problems.join(QStringLiteral("\n"))));
        return false;
    }
    if (!comm1_->setSettings(s)) {
        commError(comm1_->lastError());
        return false;
    }
    return true;
}

void CommPanel::commError(const QString &detail) {
    // The device name belongs to the message; the reason follows on its own line.
    const QString device = dialog_->settings().port;
    QString text = languageText(kMessages, QStringLiteral("ErrorComm"));
    // A language text without %s gets the device in parentheses: for example, device COM1 gives
    // the text followed by " (COM1)".
    text = text.contains(QLatin1String("%s")) ? formatText(text, {device}) : text + QStringLiteral(" (%1)").arg(device);
    if (!detail.isEmpty())
        text += QStringLiteral("\n") + detail;
    host_.userIO().error(text);
}

void CommPanel::disconnectPort() {
    // The unfinished received line is written to the document before closing, so it is not lost.
    keepPendingLine();
    comm1_->close();
    connect_->setText(languageText(QStringLiteral("Editor"), QStringLiteral("ButtonConnect")));
    info_->clear();
}

void CommPanel::ButtonConnectClick() {
    if (comm1_->isOpen()) {
        // A line that has not been ended yet is kept, not dropped.
        disconnectPort();
        return;
    }
    // The receiver starts each connection empty.
    receiver_.clear();
    if (currentMachine().isEmpty()) {
        host_.userIO().error(message("NoMachine"));
        return;
    }
    // The selected machine is read again so the port gets its saved settings, not unsaved dialog
    // contents.
    ComboBoxMaschineChange();
    if (!ApplyPortSettings())
        return;
    if (!comm1_->open()) {
        commError(comm1_->lastError());
        return;
    }
    info_->setText(connectionInfo(dialog_->settings()));
    connect_->setText(languageText(QStringLiteral("Editor"), QStringLiteral("ButtonConnect2")));
}

void CommPanel::ButtonAddMachineClick() {
    dialog_->prepareAdd();
    dialog_->refreshPorts();
    info_->clear();
    // An open port is closed before the dialog can change the settings it was opened with.
    if (comm1_->isOpen())
        disconnectPort();
    if (dialog_->exec() != QDialog::Accepted)
        return;
    const MachineSettings m = dialog_->settings();
    IniFile ini(machinesIniPath());
    if (!saveMachine(ini, m)) {
        host_.userIO().error(message("ErrorSaveMachine", {ini.path(), ini.lastError()}));
        return;
    }
    // Refilling selects the first machine again, not the one just added.
    fillMachineList();
}

void CommPanel::ButtonEditMachineClick() {
    const QString name = currentMachine();
    if (name.isEmpty()) {
        host_.userIO().error(message("NoMachine"));
        return;
    }
    if (comm1_->isOpen())
        disconnectPort();
    else
        info_->clear();
    dialog_->prepareEdit(readMachine(IniFile(machinesIniPath()), name));
    dialog_->refreshPorts();
    if (dialog_->exec() != QDialog::Accepted)
        return;
    MachineSettings m = dialog_->settings();
    // The name is forced back to the selected one, so the dialog saves the machine's settings
    // under its old name and cannot rename it.
    m.name = name;
    IniFile ini(machinesIniPath());
    if (!saveMachine(ini, m))
        host_.userIO().error(message("ErrorSaveMachine", {ini.path(), ini.lastError()}));
}

void CommPanel::ButtonDelMachineClick() {
    const QString name = currentMachine();
    if (name.isEmpty()) {
        host_.userIO().error(message("NoMachine"));
        return;
    }
    // The question names the machine, also with a language text that has no place for it.
    QString question = languageText(kMessages, QStringLiteral("DelMachine"));
    question = question.contains(QLatin1String("%s")) ? formatText(question, {name}) : question + QLatin1Char('\n') + name;
    if (!host_.userIO().confirm(question))
        return;
    IniFile ini(machinesIniPath());
    if (!deleteMachine(ini, name)) {
        host_.userIO().error(message("ErrorSaveMachine", {ini.path(), ini.lastError()}));
        return;
    }
    // After deletion nothing is selected, so connect and edit ask for a machine until one is
    // chosen.
    machines_->clear();
    machines_->addItems(machineNames(ini));
    machines_->setCurrentIndex(-1);
}

void CommPanel::ButtonSendDataClick() {
    // Without a document the send stops here.
    Document *doc = host_.requireDocument();
    if (!doc)
        return;
    if (!comm1_->isOpen()) {
        // Sending on a closed port offers to connect first. If connecting fails, its own error has
        // been shown and the send stops.
        if (host_.userIO().message(MessageKind::Warning, message("NoComm"), kYesNo) != Answer::Yes)
            return;
        ButtonConnectClick();
        if (!comm1_->isOpen())
            return;
    }
    const MachineSettings m = dialog_->settings();
    SendPlan plan;
    QString error;
    // The plan is checked against the machine's settings before anything is sent. A line it cannot
    // send is named in SendBadChar and nothing goes out.
    if (!makeSendPlan(doc->lines(), m, plan, &error)) {
        host_.userIO().error(message("SendBadChar", {error}));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sending_ = true;
    cancelRequested_ = false;
    cancel_->setEnabled(true);
    send_->setEnabled(false);
    connect_->setEnabled(false);
    // qMax keeps the maximum at least 1. An empty plan would otherwise give a range of 0 to 0,
    // which QProgressBar shows as a busy bar.
    progress_->setRange(0, qMax(1, int(plan.lines.size())));
    progress_->setValue(0);
    // repaint draws the bar at once, because the event loop does not run until the first callback.
    progress_->repaint();
    SendResult r;
    {
        const SendInputFilter filter(cancel_, [this] { cancelRequested_ = true; });
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        SendControl control;
        // Events are pumped at most about every 50 ms, which keeps a send of many short lines from
        // spending its time in the event loop.
        control.progress = [&](int sent) {
            progress_->setValue(sent);
            // The window is drawn and the cancel button heard about every 50 ms.
            if (sinceEvents.elapsed() >= 50) {
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
        };
        // Called while the machine holds the send back. It shows the held state, lets the cancel
        // button be heard, and returns false to stop waiting once cancelling was asked for.
        control.waiting = [&](bool held) {
            showHeld(held);
            QCoreApplication::processEvents();
            sinceEvents.restart();
            return !cancelRequested_;
        };
        control.cancelled = [this] { return cancelRequested_; };
        // Maps the port's result for sendPlan: -1 with err set on failure, kWriteCancelled when
        // the wait was cancelled, otherwise the count of bytes written.
        const WriteFn write = [&](const QByteArray &bytes, QString &err) -> qint64 {
            const TComm::WriteResult w = comm1_->write(bytes, control.waiting);
            if (w.failed) {
                err = comm1_->lastError();
                return -1;
            }
            return w.cancelled ? kWriteCancelled : w.written;
        };
        r = sendPlan(plan, write, control);
    }
    // The panel returns to its idle state whatever the result, after the filter has already been
    // removed at the end of the block above.
    showHeld(false);
    sending_ = false;
    cancel_->setEnabled(false);
    send_->setEnabled(true);
    connect_->setEnabled(true);
    progress_->setValue(0);
    QApplication::restoreOverrideCursor();
    // Bytes that came in while sending are taken now.
    if (comm1_->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, [this] { Comm1RxChar(0); }, Qt::QueuedConnection);
    if (r.complete())
        return;
    if (r.cancelled) {
        host_.userIO().information(message("SendCancelled", {QString::number(r.linesSent), QString::number(r.lineCount)}));
        return;
    }
    // Without an error text from the port, the send is taken to have timed out, and the message
    // names the port's write timeout.
    const QString reason = !r.error.isEmpty()
                               ? r.error
                               : message("SendTimeout", {QString::number(comm1_->writeTimeout())});
    // A vanished device is closed by the port itself; this message covers it.
    quietLost_ = comm1_->deviceFailed();
    host_.userIO().error(message("SendIncomplete", {QString::number(r.linesSent), QString::number(r.lineCount)}) +
                         QStringLiteral("\n") + reason);
}

void CommPanel::showHeld(bool held) {
    // Nothing changes when the label's visibility already matches.
    if (held == !sendState_->isHidden())
        return;
    sendState_->setText(held ? message("SendHeld") : QString());
    sendState_->setVisible(held);
}

void CommPanel::addReceivedLine(const QString &text) {
    Document *doc = host_.activeDocument();
    if (!doc) {
        // With no active document a new one is made. Events are processed so it can become ready
        // before the line is inserted.
        doc = host_.newDocument();
        QCoreApplication::processEvents();
    }
    if (!doc)
        return;
    // Received lines always go to the end of the document, which is then marked modified.
    doc->insertLine(doc->lineCount(), text);
    doc->setModified(true);
}

void CommPanel::keepPendingLine() {
    // takePending gives the line received so far that has no terminator yet.
    const QString rest = receiver_.takePending();
    if (!rest.isEmpty())
        addReceivedLine(rest);
}

void CommPanel::Comm1RxChar(int) {
    // The handler lets window events run; bytes that arrive meanwhile wait
    // and are taken here in order, never by a nested call.
    if (receiving_ || sending_)
        return;
    receiving_ = true;
    if (!host_.activeDocument()) {
        host_.newDocument();
        QCoreApplication::processEvents();
    }
    // The loop runs until no bytes are left, so bytes that arrived during processEvents are also
    // taken here, in order.
    while (comm1_->bytesAvailable() > 0) {
        const QByteArray bytes = comm1_->read(comm1_->bytesAvailable());
        // The terminator comes from the machine's end-of-line setting. A Line event appends its
        // text; any other event only shows a fixed information message.
        for (const ReceiveEvent &e : receiver_.feed(bytes, receiveTerminator(dialog_->settings().endLine))) {
            if (e.kind == ReceiveEvent::Line) {
                addReceivedLine(e.text);
                QCoreApplication::processEvents();
            } else {
                host_.userIO().information(QStringLiteral("Data byla přijmuta"));
            }
        }
    }
    receiving_ = false;
}

void CommPanel::deviceLost(const QString &reason) {
    // Everything that arrived goes into the document, the unfinished line too.
    Comm1RxChar(0);
    disconnectPort();
    if (std::exchange(quietLost_, false))
        return;
    host_.userIO().error(message("CommLost", {dialog_->settings().port}) + QStringLiteral("\n") + reason);
}

} // namespace velmora::comm
