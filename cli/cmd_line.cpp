// velmora-cli line: the NC blocks of holes along a straight line.
#include "cli/cli.h"
#include "cli/shared_options.h"

#include "calculators/logic/linepoints.h"
#include "calculators/logic/options.h"
#include "common/numbers.h"

namespace velmora::cli {
namespace {

int runLine(const QStringList &args) {
    // Only the listed value options are accepted, and no flags.
    const Options opts(args, {}, {"start", "angle", "spacing", "holes", "hole-diameter", "plane", "decimals", "prefix"});
    if (!opts.positional().isEmpty())
        throw UsageError{QStringLiteral("line reads no files")};

    calc::LineInput in;
    // --start is parsed only when given; otherwise x0 and y0 keep LineInput's defaults.
    if (opts.has(QStringLiteral("start")) && !calc::parseCoordinatePair(opts.value(QStringLiteral("start")), in.x0, in.y0))
        throw UsageError{QStringLiteral("--start: '%1' is no pair C1,C2 (or C1;C2)").arg(opts.value(QStringLiteral("start")))};
    // Each absent numeric option keeps the text LineInput starts with.
    in.angle = opts.fieldNumber(QStringLiteral("angle"), in.angle);
    in.spacing = opts.fieldNumber(QStringLiteral("spacing"), in.spacing);
    // The hole count goes through integer, so a fractional count is refused; the integer is turned
    // back into field text.
    in.holes = QString::number(opts.integer(QStringLiteral("holes"), 15));
    in.holeDiameter = opts.fieldNumber(QStringLiteral("hole-diameter"), in.holeDiameter);
    // Plane, decimals and prefix use the same shared helpers as circle, so these options parse and
    // default alike in both commands.
    in.plane = planeOption(opts, in.plane);
    const int decimals = decimalsOption(opts);
    const QString prefix = prefixOption(opts);

    const calc::LineTexts texts = calc::LineTexts::czech();
    calc::LineCalculator calculator(texts, decimals);
    try {
        // Unlike circle, calculate takes no callback here, so there is no prompt to stop part-way.
        calculator.calculate(in);
    } catch (const ConversionError &e) {
        throw UsageError{e.message()};
    }
    // The blocks are built from the finished report, with the same texts the calculator used and
    // the chosen prefix.
    writeLines(calc::lineBlocks(calculator.report(), texts, prefix));
    return 0;
}

} // namespace

VELMORA_CLI_COMMAND(
    "line", "NC blocks of holes along a straight line",
    "velmora-cli line [options]\n"
    "\n"
    "Prints the blocks \"Vypocet bodu na primce\" inserts into a program: a\n"
    "comment with the hole diameter, then one Cartesian block per hole.\n"
    "\n"
    "  --start C1,C2      first hole in the plane's two coordinates (default\n"
    "                     0,0); with \",\" between them use \".\" in the numbers,\n"
    "                     or write C1;C2\n"
    "  --angle A          direction of the line in degrees (default 30)\n"
    "  --spacing S        distance between neighbouring holes (default 20)\n"
    "  --holes N          number of holes (default 15)\n"
    "  --hole-diameter D  hole diameter, written into the comment (default 6)\n"
    "  --plane xy|xz|yz   machining plane (default xy)\n"
    "  --decimals 2|3|4   rounding of the coordinates (default 3)\n"
    "  --prefix TEXT      block prefix (default: EnterText of SetupCNC.ini, N1)",
    runLine);

} // namespace velmora::cli
