/*
 * Creates the NC text command object with its dialogs and text search, and binds each host command
 * name to one of its methods. Each command takes the active document from requireDocument.
 * Commands with a dialog run it modally first, then change a copy of the lines inside
 * host.runCommand, write them back with rewriteLines and refresh the status bar. The coordinate
 * check and the coordinate edit use fixed Czech texts, not the language file.
 */
#include "nctext/widgets/install.h"

#include "nctext/logic/coordinates.h"
#include "nctext/logic/renumber.h"
#include "nctext/widgets/commands.h"
#include "nctext/widgets/dialogs.h"
#include "shell/widgets/kit/radiogroup.h"
#include "nctext/widgets/search.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>

namespace velmora {

namespace {

// The coordinate check and the coordinate edit speak with texts of their own, whatever the language file.
QString coordinateError(QChar letter) {
    // I, J and K count as parameters and get the parameter message; every other letter gets the
    // coordinate message.
    const bool parameter = letter == u'I' || letter == u'J' || letter == u'K';
    return (parameter ? QStringLiteral("Chyba parametru %1 na : ") : QStringLiteral("Chyba souřadnice %1 na : ")).arg(letter);
}
const char *const kContinueCheck = "Pokračovat ?";
const char *const kCoordinatesOk = "OK chyba nenalezena v žádnem XYZRIJK.";
const char *const kEditCaption = "Editace souřadnice ";
const char *const kEditPrompt = "Prodloužit, zkrátit o :";

} // namespace

// The dialogs are parented to the main window, while the command object is a child of the host and
// owns the text search.
NcTextCommands::NcTextCommands(Host &host) : QObject(&host), host_(host) {
    QWidget *main = host.mainWindow();
    precislovani_ = new TFPrecislovani(host.userIO(), main);
    spacing_ = new TFSpacing(main);
    compare_ = new TFCompare(host.userIO(), main);
    search_ = new TextSearch(host, this);
}

// The document is required before the dialog opens, so without a document no dialog appears.
void NcTextCommands::RenumberExecute() {
    Document *doc = host_.requireDocument();
    if (!doc || precislovani_->exec() != QDialog::Accepted)
        return;
    renumberDocument(host_, doc, precislovani_->options(), precislovani_->selectionOnly());
}

void renumberDocument(Host &host, Document *doc, const RenumberOptions &o, bool selectionOnly) {
    host.runCommand([&] {
        QStringList lines = doc->lines();
        int from = 0, to = int(lines.size()) - 1;
        if (selectionOnly && o.page != RenumberPage::Heidenhain) {
            // The selected lines, or the caret line when nothing is selected.
            int l1, c1, l2, c2;
            doc->selection(l1, c1, l2, c2);
            from = std::min(l1, l2) - 1;
            to = std::max(l1, l2) - 1;
        }
        renumber(lines, o, from, to);
        doc->rewriteLines(std::move(lines));
        host.updateStatusBar();
    });
}

void NcTextCommands::SpacingExecute() {
    Document *doc = host_.requireDocument();
    if (!doc || spacing_->exec() != QDialog::Accepted)
        return;
    // The dialog fields are read right after exec returns, before the text change begins.
    const QString blanks = spacing_->Edit971->text();
    const EndMarker to = endMarkerFromIndex(spacing_->RadioGroup1->itemIndex());
    host_.runCommand([&] {
        QStringList lines = doc->lines();
        applySpacing(lines, blanks, to);
        doc->rewriteLines(std::move(lines));
        host_.updateStatusBar();
    });
}

void NcTextCommands::ConltrolXYZExecute() {
    Document *doc = host_.requireDocument();
    if (!doc)
        return;
    // The check runs inside runCommand, and the messages are shown afterwards. lines is kept so
    // that each message can quote the offending line.
    QList<CoordinateFinding> findings;
    QStringList lines;
    host_.runCommand([&] {
        lines = doc->lines();
        findings = checkCoordinates(lines);
    });
    UserIO &io = host_.userIO();
    for (const CoordinateFinding &f : findings) {
        // f.line is a 0-based index, while setCaret takes a 1-based line, hence the +1. Declining
        // the question ends the check; the all-clear appears only when nothing was found.
        io.message(MessageKind::Plain, coordinateError(f.letter) + lines.at(f.line), kOk);
        doc->setCaret(f.line + 1, doc->caretColumn());
        if (!io.confirm(QString::fromUtf8(kContinueCheck)))
            return;
    }
    if (findings.isEmpty())
        io.information(QString::fromUtf8(kCoordinatesOk));
}

void NcTextCommands::AddExecute() {
    Document *doc = host_.requireDocument();
    if (!doc)
        return;
    // The caret's line and column are 1-based; both are turned into 0-based indexes for the
    // document and wordAt. A cancelled or empty input leaves the text unchanged.
    const int index = doc->caretLine() - 1;
    const QString line = doc->line(index);
    const QString word = wordAt(line, doc->caretColumn() - 1, doc->highlighter() != Highlighter::None);
    QString amount;
    if (!host_.userIO().inputText(QString::fromUtf8(kEditCaption) + word, QString::fromUtf8(kEditPrompt), amount) || amount.isEmpty())
        return;
    host_.runCommand([&] {
        const QString changed = editCoordinate(line, word, amount);
        // The column is taken before the line is replaced so the caret can go back to the same
        // place afterwards.
        const int column = doc->caretColumn();
        doc->rewriteLines(index, 1, {changed});
        doc->setCaret(index + 1, column);
        host_.updateStatusBar();
    });
}

void NcTextCommands::FileCompareExecute() { compare_->exec(); }

// Each lambda holds the raw pointer c, which stays valid while the host, its QObject parent,
// exists. Find, FindNextText and Replace forward to the TextSearch.
NcTextCommands *installNcText(Host &host) {
    auto *c = new NcTextCommands(host);
    host.attach(QStringLiteral("Renumber"), [c] { c->RenumberExecute(); });
    host.attach(QStringLiteral("Spacing"), [c] { c->SpacingExecute(); });
    host.attach(QStringLiteral("ConltrolXYZ"), [c] { c->ConltrolXYZExecute(); });
    host.attach(QStringLiteral("Add"), [c] { c->AddExecute(); });
    host.attach(QStringLiteral("FileCompare"), [c] { c->FileCompareExecute(); });
    host.attach(QStringLiteral("Find"), [c] { c->textSearch()->find(); });
    host.attach(QStringLiteral("FindNextText"), [c] { c->textSearch()->findNext(); });
    host.attach(QStringLiteral("Replace"), [c] { c->textSearch()->replace(); });
    return c;
}

} // namespace velmora
