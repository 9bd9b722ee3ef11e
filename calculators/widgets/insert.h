#pragma once
// How the calculators write into the active document.
#include <QString>
#include <QStringList>

namespace velmora {

class Document;
class Host;

// Writes word W with value V at the caret of the active document (the S and F
// words of the speed and feed calculators); the no-document message when none is open.
void insertWordAtCaret(Host &host, QChar word, const QString &value);

enum class CaretAfterInsert { Keep, LastInserted };
// Inserts whole lines before the caret's line of `doc` as one undo step, the
// first taking that line's index, marks the document modified and refreshes
// the status bar.
void insertLinesBeforeCaret(Host &host, Document *doc, const QStringList &lines, CaretAfterInsert caret);

// The Torvel 50 command: runs the generator library and inserts its lines
// before the caret's line of the active document (a new one when none is
// open) as one undo step.
void runTorvelCommand(Host &host);

} // namespace velmora
