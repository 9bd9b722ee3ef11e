// velmora-cli circle: the NC blocks of holes on a pitch circle.
#include "cli/cli.h"
#include "cli/shared_options.h"

#include "calculators/logic/circle.h"
#include "calculators/logic/options.h"
#include "common/numbers.h"

namespace velmora::cli {
namespace {

int runCircle(const QStringList &args) {
    // Only the two flags and the listed value options are accepted; any other option throws before
    // anything is computed.
    const Options opts(args, {"polar", "yes"},
                       {"diameter", "holes", "start-angle", "step-angle", "centre", "hole-diameter", "plane",
                        "decimals", "prefix"});
    if (!opts.positional().isEmpty())
        throw UsageError{QStringLiteral("circle reads no files")};

    calc::CircleInput in;
    // Each fallback is the field's value in a freshly constructed CircleInput, so the defaults
    // live in that struct and not here.
    in.diameter = opts.fieldNumber(QStringLiteral("diameter"), in.diameter);
    // The hole count goes through integer, not fieldNumber, so "8.5" is refused; the parsed
    // integer is turned back into the text the input field holds.
    in.holes = QString::number(opts.integer(QStringLiteral("holes"), 8));
    in.startAngle = opts.fieldNumber(QStringLiteral("start-angle"), in.startAngle);
    in.stepAngle = opts.fieldNumber(QStringLiteral("step-angle"), in.stepAngle);
    in.holeDiameter = opts.fieldNumber(QStringLiteral("hole-diameter"), in.holeDiameter);
    // --centre is parsed only when given; otherwise centre1 and centre2 keep the struct's
    // defaults.
    if (opts.has(QStringLiteral("centre")) &&
        !calc::parseCoordinatePair(opts.value(QStringLiteral("centre")), in.centre1, in.centre2))
        throw UsageError{QStringLiteral("--centre: '%1' is no pair C1,C2 (or C1;C2)").arg(opts.value(QStringLiteral("centre")))};
    // Only the flag's presence matters.
    in.polar = opts.has(QStringLiteral("polar"));
    in.plane = planeOption(opts, in.plane);
    const int decimals = decimalsOption(opts);
    const QString prefix = prefixOption(opts);

    const calc::CircleTexts texts = calc::CircleTexts::czech();
    calc::CircleCalculator calculator(texts, decimals);
    const bool yes = opts.has(QStringLiteral("yes"));
    bool stopped = false;
    try {
        // The callback is the calculator's question whether to go on. With --yes it answers true.
        // Without it, it answers false and records the stop, so the warning below goes to standard
        // error while the blocks computed before the stop are still printed.
        calculator.calculate(in, [&] {
            stopped = !yes;
            return yes;
        });
    } catch (const ConversionError &e) {
        throw UsageError{e.message()};
    }
    if (stopped)
        writeError(QStringLiteral("velmora-cli circle: the holes beyond 361 degrees would overlap; "
                                  "stopped before them (--yes goes on)"));
    // The blocks are built from the finished report, with the same texts the calculator used and
    // the prefix chosen above.
    writeLines(calc::circleBlocks(calculator.report(), texts, prefix));
    return 0;
}

} // namespace

VELMORA_CLI_COMMAND(
    "circle", "NC blocks of holes on a pitch circle",
    "velmora-cli circle [options]\n"
    "\n"
    "Prints the blocks \"Vypocet bodu na kruznici\" inserts into a program: a\n"
    "comment with the hole diameter, then one block per hole, Cartesian in the\n"
    "plane chosen or Heidenhain ISO polar (G10 R H around the centre as pole).\n"
    "\n"
    "  --diameter D       pitch-circle diameter (default 100)\n"
    "  --holes N          number of holes (default 8)\n"
    "  --start-angle A    angle of the first hole in degrees (default 30)\n"
    "  --step-angle S     angle between holes (default 45)\n"
    "  --centre C1,C2     centre in the plane's two coordinates (default 0,0);\n"
    "                     with \",\" between them use \".\" in the numbers, or\n"
    "                     write C1;C2\n"
    "  --hole-diameter D  hole diameter, written into the comment (default 8)\n"
    "  --polar            polar blocks (pole I J in XY, I K in XZ, J K in YZ)\n"
    "  --plane xy|xz|yz   machining plane (default xy)\n"
    "  --decimals 2|3|4   rounding of the coordinates (default 3)\n"
    "  --prefix TEXT      block prefix (default: EnterText of SetupCNC.ini, N1)\n"
    "  --yes              go on when holes pass 361 degrees and would overlap;\n"
    "                     without it the holes stop there",
    runCircle);

} // namespace velmora::cli
