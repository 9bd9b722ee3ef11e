/*
 * Exports the active document as HTML. The user chooses a file name, htmlFileName adjusts it, and
 * the highlighter's syntax, colours and keyword lists steer exportHtml. The result is written
 * atomically. installHtmlExport binds the export to the MExportToHTML command.
 */
#include "nctext/widgets/html.h"

#include "common/language.h"
#include "common/textfile.h"
#include "nctext/logic/html.h"
#include "nctext/widgets/lexers.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"

#include <QAction>

namespace velmora {

// Returns the path written, or an empty string when the user cancels or the write fails.
QString exportDocumentToHtml(Document &doc, UserIO &io) {
    const QString chosen = io.saveFileName(QStringLiteral("Uložit HTML do ..."),
                                           QStringLiteral("HTML Document (*.htm,*.html)|*.htm;*.html"));
    if (chosen.isEmpty())
        return QString();
    const QString path = htmlFileName(chosen);
    HtmlExportOptions o;
    o.syntax = syntaxOf(doc.highlighter());
    o.style = highlighterStyle(doc.highlighter());
    o.lists = keywordListsFor(o.syntax);
    QString error;
    if (!saveBytesAtomically(path, exportHtml(doc.lines(), o), &error)) {
        QString text = languageText(QStringLiteral("Messages"), QStringLiteral("ErrorExport"));
        // The language text may hold a %s placeholder for the path; without one, the path is
        // appended after a blank.
        if (text.contains(QLatin1String("%s")))
            text.replace(QLatin1String("%s"), path);
        else
            text += QLatin1Char(' ') + path;
        if (!error.isEmpty())
            text += QLatin1Char('\n') + error;
        io.error(text);
        return QString();
    }
    return path;
}

void installHtmlExport(Host &host) {
    host.attach(QStringLiteral("MExportToHTML"), [&host] {
        // A null from requireDocument means there is no document to export, and nothing happens.
        host.runCommand([&host] {
            if (Document *doc = host.requireDocument())
                exportDocumentToHtml(*doc, host.userIO());
        });
    });
}

} // namespace velmora
