/*
 * Manages the tabs of the editing area and wires the file commands to creating, opening, saving
 * and closing Document tabs. Every new tab goes through setUpDocument (tab, status relay, context
 * menu, freed editor keys) and then afterDocumentCreated (editor options, then the set-up, opened
 * and active signals), so listeners of documentSetUp get a configured document. currentFile_
 * mirrors the active tab's path and is refreshed on a tab change, on save-as and on close. recent_
 * is kept newest first and capped at kRecentCount; it is written through setupIni and rebuilt into
 * both recent menus after each change.
 */
#include "shell/widgets/documents.h"

#include "common/language.h"
#include "common/textfile.h"
#include "shell/logic/setup.h"
#include "shell/logic/userio.h"
#include "shell/widgets/commands.h"
#include "shell/widgets/document.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace velmora {

Documents::Documents(QWidget *parent, Commands &commands, UserIO &io)
    : QObject(parent), commands_(commands), io_(io), tabs_(new QTabWidget(parent)) {
    tabs_->setObjectName(u"PageControl2"_s);
    tabs_->setDocumentMode(true);
    tabs_->setMovable(false);
    // Adding or removing tabs can also change the current tab, so currentFile_ and the status
    // follow every switch, not only clicks.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) { currentTabChanged(); });

    commands.attach(u"New"_s, [this] { newDocument(); });
    commands.attach(u"Open"_s, [this] {
        // dialogFilter(0) is the open filter; an empty path means the dialog was left without a
        // file, and nothing is opened or recorded.
        const QString path = io_.openFileName(languageText(u"Messages"_s, u"OpenTitle"_s), dialogFilter(0));
        if (path.isEmpty())
            return;
        openFileByType(path);
        addRecentFile(path);
        emit fileOpenedByUser(path);
    });
    commands.attach(u"Save"_s, [this] {
        if (Document *doc = activeDocument())
            saveDocument(doc);
    });
    commands.attach(u"SaveTo"_s, [this] {
        if (Document *doc = activeDocument())
            saveDocumentAs(doc);
    });
    commands.attach(u"SaveAll"_s, [this] { saveAll(); });
    commands.attach(u"CloseOne"_s, [this] {
        if (Document *doc = activeDocument())
            closeDocument(doc);
    });
    commands.attach(u"CloseAll"_s, [this] { closeAll(); });
    commands.attach(u"SmazatSeznam"_s, [this] { clearRecentFiles(); });
    readRecentFiles();
}

Documents::~Documents() {
    // Documents go before the lexers' factory and the host.
    while (tabs_ && tabs_->count() > 0) {
        QWidget *w = tabs_->widget(0);
        tabs_->removeTab(0);
        delete w;
    }
}

// --- the tabs --------------------------------------------------------------------------------

Document *Documents::activeDocument() const { return qobject_cast<Document *>(tabs_->currentWidget()); }

// Tab order is kept, and a page that is not a Document is skipped.
QList<Document *> Documents::documents() const {
    QList<Document *> out;
    for (int i = 0; i < tabs_->count(); ++i)
        if (auto *doc = qobject_cast<Document *>(tabs_->widget(i)))
            out << doc;
    return out;
}

void Documents::activateDocument(Document *doc) {
    // A null document, or one that is not a tab here, leaves the current tab unchanged.
    if (doc && tabs_->indexOf(doc) >= 0)
        tabs_->setCurrentWidget(doc);
}

void Documents::currentTabChanged() {
    Document *doc = activeDocument();
    currentFile_ = doc ? doc->filePath() : QString();
    emit statusChanged();
    emit activeDocumentChanged(doc);
}

void Documents::releaseCommandKeys(QsciScintilla *e) const {
    // A key the editor binds itself wins over a window shortcut while the editor
    // has the focus (Ctrl+T would swap two lines instead of printing the tool
    // sheet): every binding that a command's shortcut uses is taken away.
    const QList<QsciCommand *> bindings = e->standardCommands()->commands();
    for (QAction *a : commands_.actions()) {
        for (const QKeySequence &seq : a->shortcuts()) {
            // A Scintilla binding is one key combination, so only single-chord shortcuts can
            // clash; toCombined gives key plus modifiers as one int, the form QsciCommand::key
            // uses.
            if (seq.count() != 1)
                continue;
            const int key = seq[0].toCombined();
            // Every command is checked, primary and alternate key alike, because several may carry
            // the same key; key 0 removes the binding.
            for (QsciCommand *c : bindings) {
                if (c->key() == key)
                    c->setKey(0);
                if (c->alternateKey() == key)
                    c->setAlternateKey(0);
            }
        }
    }
}

Document *Documents::setUpDocument() {
    auto *doc = new Document(tabs_);
    QsciScintilla *e = doc->editor();
    // Only the active document's status changes reach the status bar; a background tab's caret
    // moves are dropped.
    connect(doc, &Document::statusChanged, this, [this, doc] {
        if (doc == activeDocument())
            emit statusChanged();
    });
    releaseCommandKeys(e);
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu *editorMenu = commands_.menu(u"EditorMenu"_s);
    connect(e, &QWidget::customContextMenuRequested, this, [editorMenu, e](const QPoint &p) { editorMenu->popup(e->mapToGlobal(p)); });
    // The tab starts without text because the caption is known only later; making it current lets
    // activeDocument() return it during the rest of the set-up.
    const int index = tabs_->addTab(doc, QString());
    tabs_->setCurrentIndex(index);
    return doc;
}

void Documents::afterDocumentCreated(Document *doc) {
    // Options are read before documentSetUp, so its listeners see the configured editor.
    readIniSetings(doc);
    emit documentSetUp(doc);
    emit statusChanged();
    emit documentOpened(doc);
    emit activeDocumentChanged(doc);
}

Document *Documents::newDocument() {
    Document *doc = setUpDocument();
    // The caption is the Untitled text, a space and the counter: with untitled_ at 1 the number is
    // "1" and the counter becomes 2, so numbers are not reused within a run.
    doc->setCaption(languageText(u"Messages"_s, u"Untitled"_s) + u' ' + QString::number(untitled_));
    ++untitled_;
    tabs_->setTabText(tabs_->indexOf(doc), doc->caption());
    doc->setFilePath(QString());
    currentFile_.clear();
    // Unmodified, so a fresh empty document closes without the save question.
    doc->setModified(false);
    afterDocumentCreated(doc);
    doc->editor()->setFocus();
    emit untitledDocumentCreated(doc->caption());
    return doc;
}

Document *Documents::openDocument(const QString &path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QByteArray text;
    QString error;
    // A directory is refused before any read; when the loader gives no error text, a fixed message
    // is reported instead.
    if (QFileInfo(path).isDir() || !loadTextFileUtf8(path, text, &error)) {
        QApplication::restoreOverrideCursor();
        if (error.isEmpty())
            error = u"není to soubor"_s;
        io_.error(fileReadErrorText(QDir::toNativeSeparators(path), error));
        return nullptr;
    }
    // The tab is made only after the file was read, so a failed open leaves no empty tab.
    Document *doc = setUpDocument();
    currentFile_ = path;
    doc->setFilePath(path);
    doc->setCaption(QFileInfo(path).fileName());
    const int index = tabs_->indexOf(doc);
    tabs_->setTabText(index, doc->caption());
    tabs_->setTabToolTip(index, path);
    doc->loadUtf8Text(text);
    // The file's bytes are released once the editor holds the text.
    text.clear();
    afterDocumentCreated(doc);
    QApplication::restoreOverrideCursor();
    // While files are opened at start-up the focus stays where it is.
    if (!startingUp_)
        doc->editor()->setFocus();
    return doc;
}

void Documents::openFileByType(const QString &path) {
    // The suffix is lowercased, so "PART.TNC" also goes to the tool table.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"tnc"_s || ext == u"t"_s)
        openToolTableFile(path);
    else
        openDocument(path);
}

void Documents::openToolTableFile(const QString &path) {
    // Without an opener a tool table is opened as plain text.
    if (toolTableOpener_)
        toolTableOpener_(path);
    else
        openDocument(path);
}

// --- saving and closing ----------------------------------------------------------------------

bool Documents::writeDocument(Document *doc, const QString &path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SaveResult r = saveTextFile(path, doc->lines());
    QApplication::restoreOverrideCursor();
    if (r.ok)
        return true;
    if (r.badLine >= 0) {
        io_.error(languageText(u"Messages"_s, u"ErrorEncoding"_s)
                      .arg(QDir::toNativeSeparators(path))
                      .arg(r.badLine + 1)
                      .arg(r.badColumn + 1));
        doc->setCaret(r.badLine + 1, r.badColumn + 1);
    } else {
        io_.error(languageText(u"Messages"_s, u"ErrorWrite"_s).arg(QDir::toNativeSeparators(path), r.error));
    }
    return false;
}

bool Documents::saveDocument(Document *doc) {
    // A document never saved goes to Save As instead.
    if (doc->filePath().isEmpty())
        return saveDocumentAs(doc);
    const QString path = doc->filePath();
    // The overwrite question only appears when the setting asks for it and the file exists; "%s"
    // in the text becomes the path.
    if (askBeforeOverwrite() && QFileInfo::exists(path)) {
        QString q = languageText(u"Messages"_s, u"Save1"_s);
        q.replace(u"%s"_s, path);
        if (io_.message(MessageKind::Confirmation, q, kYesNo) != Answer::Yes)
            return false;
    }
    const bool ok = writeDocument(doc, path);
    // A failed write keeps the modified flag, so the changes still count as unsaved.
    if (ok)
        doc->setModified(false);
    emit statusChanged();
    return ok;
}

bool Documents::saveDocumentAs(Document *doc) {
    const QString path = io_.saveFileName(languageText(u"Messages"_s, u"SaveTitle"_s), dialogFilter(1), doc->caption());
    bool ok = false;
    // The caption before renaming is kept for documentSavedAs.
    const QString previousCaption = doc->caption();
    if (!path.isEmpty() && writeDocument(doc, path)) {
        ok = true;
        // currentFile_ tracks only the active tab, so a background document's new path is not
        // stored there.
        if (doc == activeDocument())
            currentFile_ = path;
        doc->setCaption(QFileInfo(path).fileName());
        doc->setFilePath(path);
        const int index = tabs_->indexOf(doc);
        tabs_->setTabText(index, doc->caption());
        tabs_->setTabToolTip(index, path);
        doc->setModified(false);
        addRecentFile(path);
        emit documentSavedAs(previousCaption, path);
    }
    emit statusChanged();
    return ok;
}

void Documents::saveAll() {
    for (Document *doc : documents()) {
        // Unmodified documents with a path are skipped; an untitled one is still offered the Save
        // As dialog even when unmodified.
        if (!doc->isModified() && !doc->filePath().isEmpty())
            continue;
        if (!doc->filePath().isEmpty()) {
            if (writeDocument(doc, doc->filePath()))
                doc->setModified(false);
        } else {
            saveDocumentAs(doc);
        }
        emit statusChanged();
    }
}

bool Documents::closeDocument(Document *doc) {
    if (doc->isModified()) {
        // The tab is made current so the question is asked with that document in view; answering
        // No closes it without saving.
        tabs_->setCurrentWidget(doc);
        if (io_.message(MessageKind::Confirmation, languageText(u"Messages"_s, u"Save5"_s), kYesNo) == Answer::Yes) {
            // A save that fails or is cancelled keeps the document and its changes.
            if (!saveDocument(doc))
                return false;
        }
    }
    tabs_->removeTab(tabs_->indexOf(doc));
    // Deletion waits for the event loop; hide keeps the detached page out of sight until then.
    doc->deleteLater();
    doc->hide();
    emit statusChanged();
    // The tab now current, or none after the last close, decides the file name and the
    // active-document signal.
    currentFile_ = activeDocument() ? activeDocument()->filePath() : QString();
    emit activeDocumentChanged(activeDocument());
    return true;
}

void Documents::closeAll() {
    const QList<Document *> docs = documents();
    // The list is a copy taken before closing and is walked from the last tab back; a document
    // whose save fails stays open and the loop goes on with the rest.
    for (int i = int(docs.size()) - 1; i >= 0; --i)
        closeDocument(docs[i]);
    emit statusChanged();
}

bool Documents::mayCloseAll() {
    for (Document *doc : documents()) {
        if (!doc->isModified())
            continue;
        QString q = languageText(u"Messages"_s, u"Save3"_s);
        q.replace(u"%s"_s, doc->caption());
        const Answer a = io_.message(MessageKind::Confirmation, q, kYesNoCancel);
        // None, the dialog closed without a button, counts as Cancel; No moves on without saving.
        if (a == Answer::Cancel || a == Answer::None)
            return false;
        // A save that fails or is cancelled keeps the program open with the work in it.
        if (a == Answer::Yes && !saveDocument(doc))
            return false;
    }
    return true;
}

// --- recent files ----------------------------------------------------------------------------

void Documents::readRecentFiles() {
    recent_ = ::velmora::readRecentFiles();
    rebuildRecentMenus();
}

void Documents::addRecentFile(const QString &path) {
    // The path goes to the ini file, and the list in memory gets it at the front and is trimmed to
    // kRecentCount.
    IniFile ini = setupIni();
    ::velmora::addRecentFile(ini, path);
    recent_.prepend(path);
    while (recent_.size() > kRecentCount)
        recent_.removeLast();
    rebuildRecentMenus();
}

void Documents::openRecentFile(const QString &path) {
    // A missing file is reported and the list stays as it is.
    if (!QFileInfo::exists(path)) {
        io_.error(languageText(u"Messages"_s, u"ErrorLastOpen"_s));
        return;
    }
    openFileByType(path);
    emit fileOpenedByUser(path);
}

void Documents::clearRecentFiles() {
    // An empty list returns early, so the ini file is not written.
    if (recent_.isEmpty())
        return;
    recent_.clear();
    IniFile ini = setupIni();
    ::velmora::clearRecentFiles(ini);
    rebuildRecentMenus();
}

void Documents::rebuildRecentMenus() {
    QMenu *recentMenu = commands_.menu(u"NaposledyOtevrene"_s);
    QMenu *buttonMenu = commands_.menu(u"OpenRecentMenu"_s);
    recentMenu->clear();
    buttonMenu->clear();
    int n = 0;
    for (const QString &path : recent_) {
        // n counts from 1, so the actions are named LastOpen1, LastOpen2 and so on, the same names
        // in both menus.
        ++n;
        for (QMenu *m : {recentMenu, buttonMenu}) {
            QAction *a = m->addAction(path);
            a->setData(path);
            a->setObjectName(u"LastOpen%1"_s.arg(n));
            connect(a, &QAction::triggered, this, [this, path] { openRecentFile(path); });
        }
    }
    // Only the main recent menu ends with the separator and the clear command.
    recentMenu->addSeparator();
    recentMenu->addAction(commands_.action(u"SmazatSeznam"_s));
}

// --- editor options --------------------------------------------------------------------------

void Documents::readIniSetings(Document *doc) {
    // A null document is ignored.
    if (doc)
        doc->setEditorOptions(readEditorOptions());
}

} // namespace velmora
