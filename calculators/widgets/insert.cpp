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
    if (index >= doc->lineCount())
        doc->insertLine(doc->lineCount(), changed); // an empty document gets its first line
    else
        doc->replaceLine(index, changed);
    doc->setCaret(caretLine, caretColumn);
    // The line changed: the document must ask to be saved, or the change is lost on closing.
    doc->setModified(true);
    host.updateStatusBar();
}

void insertLinesBeforeCaret(Host &host, Document *doc, const QStringList &lines, CaretAfterInsert caret) {
    const int caretLine = doc->caretLine();
    const int caretColumn = doc->caretColumn();
    const int at = qMin(caretLine - 1, doc->lineCount());
    for (int i = 0; i < lines.size(); ++i)
        doc->insertLine(at + i, lines[i]);
    if (caret == CaretAfterInsert::LastInserted && !lines.isEmpty())
        doc->setCaret(at + int(lines.size()), caretColumn);
    else
        doc->setCaret(caretLine, caretColumn);
    doc->setModified(true);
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
    const int at = qMin(caretLine - 1, doc->lineCount());
    doc->beginUndoGroup();
    for (int i = 0; i < run.lines.size(); ++i) {
        doc->insertLine(at + i, QString());
        doc->setCaret(at + i + 1, 1);
        doc->insertAtCaret(run.lines[i]);
    }
    doc->endUndoGroup();
    doc->setCaret(caretLine, 1);
    host.updateStatusBar();
}

QString geometryFilter(int index, const QString &builtIn, QString *error) {
    const QString path = programFile(QStringLiteral("pripony.ext"));
    const LoadResult r = loadTextFile(path);
    if (!r.ok) {
        if (error)
            *error = r.error.isEmpty() ? QStringLiteral("%1: the file cannot be read").arg(path) : r.error;
        return builtIn;
    }
    if (index < r.lines.size() && !r.lines[index].trimmed().isEmpty())
        return r.lines[index];
    return builtIn;
}

} // namespace velmora
