// velmora-cli html: the HTML export of a program.
#include "cli/cli.h"
#include "cli/shared_options.h"

#include "common/textfile.h"
#include "nctext/logic/html.h"

#include <QFileInfo>

namespace velmora::cli {
namespace {

int runHtml(const QStringList &args) {
    // -o is listed as the value option "o", the name under which Options stores it.
    const Options opts(args, {}, {"syntax", "o"});
    if (opts.positional().size() != 1)
        throw UsageError{QStringLiteral("html: give exactly one program file")};
    // syntaxOption picks the highlighter, and htmlOptionsFor turns that choice into the export
    // options used below.
    const Syntax syntax = syntaxOption(opts);
    const QStringList lines = readProgram(opts.positional().constFirst());
    const QByteArray html = exportHtml(lines, htmlOptionsFor(syntax));
    if (opts.has(QStringLiteral("o"))) {
        // htmlFileName may change the given name; the changed name is both the file written and
        // the one named in any error.
        const QString out = htmlFileName(opts.value(QStringLiteral("o")));
        QString error;
        // On failure, error receives the reason, which is quoted together with the final file
        // name.
        if (!saveBytesAtomically(out, html, &error))
            throw UsageError{QStringLiteral("%1: cannot be written: %2").arg(out, error)};
    } else {
        writeRaw(html); // UTF-8, as the file's head declares
    }
    return 0;
}

} // namespace

VELMORA_CLI_COMMAND(
    "html", "export a program as coloured HTML",
    "velmora-cli html [--syntax iso|iso2|dialog|none] FILE [-o OUT]\n"
    "\n"
    "Writes the program as an HTML page coloured by a highlighter: the token\n"
    "colours and styles of the editor (the user's colours of SetupCNC.ini\n"
    "sections Color and Color2 for ISO and ISO2), in a <pre> block.\n"
    "\n"
    "  --syntax NAME  iso, iso2, dialog or none; default: the highlighter that\n"
    "                 new documents get (SetupCNC.ini, Editor/Prirazeni)\n"
    "  -o OUT         write the file OUT (\".html\" is appended when OUT has no\n"
    "                 extension); default: standard output\n"
    "\n"
    "The HTML is UTF-8, as its head declares; every character of the program\n"
    "is written as itself, only \" & < > become entities.",
    runHtml);

} // namespace velmora::cli
