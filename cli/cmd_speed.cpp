// velmora-cli speed: the spindle speed of the speed calculator.
#include "cli/cli.h"

#include "calculators/logic/cutting.h"
#include "calculators/logic/options.h"
#include "common/numbers.h"

namespace velmora::cli {
namespace {

// Takes no files. For example, the defaults vc 100 and D 10 give 100 * 1000 / (10 * pi) ≈ 3183.1,
// which tens rounding turns into 3180, printed as "3180".
int runSpeed(const QStringList &args) {
    const Options opts(args, {}, {"vc", "diameter", "round"});
    if (!opts.positional().isEmpty())
        throw UsageError{QStringLiteral("speed reads no files")};
    const double vc = opts.number(QStringLiteral("vc"), 100);
    const double d = opts.number(QStringLiteral("diameter"), 10);
    // Tens is only the starting value. speedRoundingFromName overwrites it when the name is one of
    // none, whole, tens, and otherwise reports failure.
    calc::SpeedRounding rounding = calc::SpeedRounding::Tens;
    const QString r = opts.value(QStringLiteral("round"), QStringLiteral("tens"));
    if (!calc::speedRoundingFromName(r, rounding))
        throw UsageError{QStringLiteral("--round: '%1' is not one of none, whole, tens").arg(r)};
    // A ConversionError from the calculation or the formatting becomes a UsageError, so the
    // command exits with status 2 and the library's message.
    try {
        // formatGeneral is given '.' as the decimal mark, whatever the locale, so scripts get one
        // form.
        writeLines({formatGeneral(calc::roundSpeed(calc::spindleSpeed(vc, d), rounding), u'.')});
    } catch (const ConversionError &e) {
        throw UsageError{e.message()};
    }
    return 0;
}

} // namespace

VELMORA_CLI_COMMAND(
    "speed", "spindle speed from cutting speed and diameter",
    "velmora-cli speed [--vc V] [--diameter D] [--round none|whole|tens]\n"
    "\n"
    "Prints the spindle speed n = vc * 1000 / (D * pi) as \"Vypocet otacek\"\n"
    "computes it, with \".\" as the decimal mark: the value the window writes\n"
    "after S.\n"
    "\n"
    "  --vc V        cutting speed in m/min (default 100)\n"
    "  --diameter D  diameter in mm (default 10)\n"
    "  --round R     none; whole (halves to even); tens (halves up, 1275 gives\n"
    "                1280); default tens",
    runSpeed);

} // namespace velmora::cli
