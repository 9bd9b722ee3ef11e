// velmora-cli spacing: blanks after every number, or no blanks outside comments.
#include "cli/cli.h"
#include "cli/shared_options.h"

#include "common/numbers.h"
#include "nctext/logic/coordinates.h"

namespace velmora::cli {
namespace {

// Option errors stop the command with a UsageError before any file is read. --blanks defaults to
// "1", and a value that tryParseInteger rejects, such as "x", is refused. The text that passed the
// check is what applySpacing receives.
int runSpacing(const QStringList &args) {
    // "in-place" is only tested with has(). "blanks" and "to" are read with value().
    const Options opts(args, {"in-place"}, {"blanks", "to"});
    if (opts.positional().isEmpty())
        throw UsageError{QStringLiteral("give one or more program files")};
    const QString blanks = opts.value(QStringLiteral("blanks"), QStringLiteral("1"));
    int count = 0;
    if (!tryParseInteger(blanks, count))
        throw UsageError{QStringLiteral("--blanks: '%1' is not a valid integer value").arg(blanks)};
    // Without --to, each program is worked only up to its first line holding M30.
    const EndMarker to = endMarkerOption(opts, EndMarker::M30);

    const bool inPlace = opts.has(QStringLiteral("in-place"));
    // Each file is read, spaced and written on its own. Without --in-place, writeResult prints the
    // result instead of rewriting the file.
    for (const QString &file : opts.positional()) {
        QStringList lines = readProgram(file);
        applySpacing(lines, blanks, to);
        writeResult(file, lines, inPlace);
    }
    return 0;
}

} // namespace

VELMORA_CLI_COMMAND(
    "spacing", "put blanks after numbers, or remove blanks",
    "velmora-cli spacing [--blanks N] [--to M30|M2|all] [--in-place] FILE...\n"
    "\n"
    "Rewrites each program as \"Mezery v NC kodu\" does.\n"
    "\n"
    "  --blanks N       blanks put after every number that another character\n"
    "                   follows (default 1); 0 removes every blank outside\n"
    "                   comments (from the first \"(\", else \";\", else '\"')\n"
    "  --to M30|M2|all  stop after the first line holding M30 or M2, or work to\n"
    "                   the end (default M30)\n"
    "  --in-place       rewrite each file (atomically) instead of printing",
    runSpacing);

} // namespace velmora::cli
