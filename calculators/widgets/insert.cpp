/*
 * Writes calculator results into documents: either one word placed into the caret's line, or whole
 * lines inserted before that line. Caret lines are 1-based while rewriteLines takes a 0-based
 * index, so each function subtracts one. Each function then puts the caret back and refreshes the
 * status bar.
 */
#include "calculators/widgets/insert.h"

#include "calculators/logic/cutting.h"
#include "calculators/logic/torvel.h"
#include "common/programfolder.h"
#include "common/textfile.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"

#include <QFileInfo>

namespace velmora {

void insertWordAtCaret(Host &host, QChar word, const QString &value) {
    Document *doc = host.requireDocument();
    if (!doc)
        return;
    const int caretLine = doc->caretLine(), caretColumn = doc->caretColumn();
    const int index = caretLine - 1;
    const QString line = doc->line(index);
    const QString changed = calc::insertWord(line, doc->wordAtCaret(), caretColumn, word, value);
    // An empty document gets its first line. The document asks to be saved
    // afterwards, or the change would be lost on closing.
    doc->rewriteLines(index, 1, {changed});
    doc->setCaret(caretLine, caretColumn);
    host.updateStatusBar();
}

void insertLinesBeforeCaret(Host &host, Document *doc, const QStringList &lines, CaretAfterInsert caret) {
    const int caretLine = doc->caretLine();
    const int caretColumn = doc->caretColumn();
    const int at = qMin(caretLine - 1, doc->lineCount());
    doc->rewriteLines(at, 0, lines);
    if (caret == CaretAfterInsert::LastInserted && !lines.isEmpty())
        doc->setCaret(at + int(lines.size()), caretColumn);
    else
        doc->setCaret(caretLine, caretColumn);
    host.updateStatusBar();
}

void runTorvelCommand(Host &host) {
    const calc::TorvelRun run = calc::runTorvel(calc::torvelLibraryPath());
    if (run.status == calc::TorvelRun::NotLoaded) {
        host.userIO().error(calc::torvelMissingText());
        return;
    }
    if (run.status != calc::TorvelRun::Done)
        return; // a library without the generator's entries
    Document *doc = host.activeDocument();
    if (!doc)
        doc = host.newDocument();
    if (!doc)
        return;
    const int caretLine = doc->caretLine();
    // Uses the same clamp as insertLinesBeforeCaret, and column 1 of the old caret line is then
    // the start of the first generated line.
    doc->rewriteLines(qMin(caretLine - 1, doc->lineCount()), 0, run.lines);
    doc->setCaret(caretLine, 1);
    host.updateStatusBar();
}

} // namespace velmora
