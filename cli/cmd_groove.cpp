// velmora-cli groove: the NC program of a straight groove with rounded ends.
#include "cli/cli.h"

#include "calculators/logic/groove.h"
#include "calculators/logic/options.h"
#include "common/numbers.h"

namespace velmora::cli {
namespace {

int runGroove(const QStringList &args) {
    const Options opts(args, {}, {"start", "length", "width", "angle", "approach", "direction", "centres"});
    if (!opts.positional().isEmpty())
        throw UsageError{QStringLiteral("groove reads no files")};

    calc::GrooveInput in;
    // --start is parsed only when given; otherwise x0 and y0 keep GrooveInput's defaults.
    if (opts.has(QStringLiteral("start")) && !calc::parseCoordinatePair(opts.value(QStringLiteral("start")), in.x0, in.y0))
        throw UsageError{QStringLiteral("--start: '%1' is no pair X,Y (or X;Y)").arg(opts.value(QStringLiteral("start")))};
    // Each absent numeric option keeps the text GrooveInput starts with.
    in.length = opts.fieldNumber(QStringLiteral("length"), in.length);
    in.width = opts.fieldNumber(QStringLiteral("width"), in.width);
    in.angle = opts.fieldNumber(QStringLiteral("angle"), in.angle);
    // The approach is compared as exact text, so "2" passes but "02" or " 2" do not; an absent
    // option's default goes through the same test.
    in.approach = opts.value(QStringLiteral("approach"), in.approach);
    if (!QStringList({"1", "2", "3", "4"}).contains(in.approach))
        throw UsageError{QStringLiteral("--approach: '%1' is not one of 1, 2, 3, 4").arg(in.approach)};
    // The names map to the numbers the input takes, climb 0 and conventional 1; the comparison is
    // case-sensitive, so "Climb" throws.
    const QString dir = opts.value(QStringLiteral("direction"), QStringLiteral("climb"));
    if (dir == QLatin1String("climb"))
        in.direction = 0;
    else if (dir == QLatin1String("conventional"))
        in.direction = 1;
    else
        throw UsageError{QStringLiteral("--direction: '%1' is not one of climb, conventional").arg(dir)};
    // Same pattern: relative gives 0 and absolute gives 1, and any other text throws.
    const QString centres = opts.value(QStringLiteral("centres"), QStringLiteral("relative"));
    if (centres == QLatin1String("relative"))
        in.centres = 0;
    else if (centres == QLatin1String("absolute"))
        in.centres = 1;
    else
        throw UsageError{QStringLiteral("--centres: '%1' is not one of relative, absolute").arg(centres)};
    try {
        // grooveText builds the program text from the input and grooveNcLines turns it into the
        // lines written; a conversion failure in either becomes UsageError.
        writeLines(calc::grooveNcLines(calc::grooveText(in)));
    } catch (const ConversionError &e) {
        throw UsageError{e.message()};
    }
    return 0;
}

} // namespace

VELMORA_CLI_COMMAND(
    "groove", "NC blocks milling a straight groove with rounded ends",
    "velmora-cli groove [options]\n"
    "\n"
    "Prints the blocks \"Drazky\" inserts into a program: a separator and a\n"
    "comment, rapid move, plunge to Z-3 at F100, approach with cutter radius\n"
    "compensation, the two sides and the two half circles, departure.\n"
    "\n"
    "  --start X,Y              centre of the start arc (default 0,0); with \",\"\n"
    "                           between them use \".\" in the numbers, or X;Y\n"
    "  --length L               distance between the two arc centres (default 25)\n"
    "  --width W                groove width (default 14)\n"
    "  --angle A                direction in degrees (default 0)\n"
    "  --approach 1..4          approach point: 1 and 4 on the right-hand side\n"
    "                           at the end and the start, 2 and 3 on the\n"
    "                           left-hand side at the end and the start (default 2)\n"
    "  --direction climb|conventional   G41 with G3 arcs, or G42 with G2 arcs\n"
    "                           (default climb)\n"
    "  --centres relative|absolute      I and J from the arc start, or the arc\n"
    "                           centres themselves (default relative)",
    runGroove);

} // namespace velmora::cli
