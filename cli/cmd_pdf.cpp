// velmora-cli pdf: a program printed to a PDF file as Velmora prints a document.
#include "cli/cli.h"
#include "cli/shared_options.h"

#include "shell/print/printjob.h"

#include <QFileInfo>

namespace velmora::cli {
namespace {

int runPdf(const QStringList &args) {
    // --color and --no-color are both flags; "syntax" and the output name "o" take values.
    const Options opts(args, {"color", "no-color"}, {"syntax", "o"});
    if (opts.positional().size() != 1)
        throw UsageError{QStringLiteral("pdf: give exactly one program file")};
    const QString out = opts.value(QStringLiteral("o"));
    // An absent -o and an empty value are refused alike, because value returns an empty string in
    // both cases.
    if (out.isEmpty())
        throw UsageError{QStringLiteral("pdf: give the PDF file to write with -o OUT.pdf")};
    if (opts.has(QStringLiteral("color")) && opts.has(QStringLiteral("no-color")))
        throw UsageError{QStringLiteral("pdf: --color and --no-color exclude each other")};
    const QString file = opts.positional().constFirst();
    // canonicalFilePath needs an existing file, so the self-overwrite check applies only when both
    // files exist; a new OUT cannot replace the program.
    const QFileInfo input(file), output(out);
    if (output.exists() && input.exists() && output.canonicalFilePath() == input.canonicalFilePath())
        throw UsageError{QStringLiteral("%1: the PDF would replace the program itself; choose another -o").arg(out)};

    const Syntax syntax = syntaxOption(opts);

    // --color wins, --no-color forces black, and with neither flag the stored colour-print setting
    // decides.
    const bool colours = opts.has(QStringLiteral("color")) || (!opts.has(QStringLiteral("no-color")) && colourPrintSetting());
    // The job is given the absolute input path, which is the text the page header shows.
    const PrintJob job = programFileJob(readProgram(file), input.absoluteFilePath(), syntax, colours);

    QString error;
    // A zero result from printToPdf counts as failure; error then holds the reason.
    if (printToPdf(job, out, &error) == 0)
        throw UsageError{QStringLiteral("%1: cannot be written: %2").arg(out, error)};
    return 0;
}

} // namespace

// The trailing true sets needsGui, so this command runs under a QGuiApplication on the offscreen
// platform, which the painting needs.
VELMORA_CLI_COMMAND(
    "pdf", "print a program to a PDF file",
    "velmora-cli pdf [--syntax iso|iso2|dialog|none] [--color | --no-color] -o OUT.pdf FILE\n"
    "\n"
    "Prints the program to a PDF file exactly as Velmora prints a document\n"
    "(Tisk, Ctrl+P): A4, margins 25 mm left, 15 mm right, 20 mm top; a header\n"
    "with the program's full path on the left and the page counter \"1/3\" on\n"
    "the right; the editor's font (DejaVu Sans Mono at the size of SetupCNC.ini,\n"
    "Editor/VelikostPisma) and tab width (Editor/TabWidth). Lines longer than\n"
    "the page is wide are wrapped; each continuation row is marked with \"»\"\n"
    "in the left margin.\n"
    "\n"
    "  --syntax NAME  the highlighter: iso, iso2, dialog or none; default: the\n"
    "                 one documents get (SetupCNC.ini, Editor/Prirazeni)\n"
    "  --color        the highlighter's colours (the user's colours of\n"
    "                 SetupCNC.ini sections Color and Color2 for ISO and ISO2)\n"
    "  --no-color     all text black\n"
    "                 default for both: the setting \"Barevný tisk\"\n"
    "                 (SetupCNC.ini, Editor/ColorPrint)\n"
    "  -o OUT.pdf     the file to write; it is replaced only when the whole PDF\n"
    "                 was written",
    runPdf, true);

} // namespace velmora::cli
