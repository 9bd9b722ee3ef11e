#include "cli/shared_options.h"

#include "calculators/logic/settings.h"

namespace velmora::cli {

EndMarker endMarkerOption(const Options &opts, EndMarker def) {
    if (!opts.has(QStringLiteral("to")))
        return def;
    EndMarker m;
    if (!endMarkerFromName(opts.value(QStringLiteral("to")), m))
        throw UsageError{QStringLiteral("--to: '%1' is not one of M30, M2, all").arg(opts.value(QStringLiteral("to")))};
    return m;
}

calc::Plane planeOption(const Options &opts, calc::Plane def) {
    if (!opts.has(QStringLiteral("plane")))
        return def;
    calc::Plane p;
    if (!calc::planeFromName(opts.value(QStringLiteral("plane")), p))
        throw UsageError{QStringLiteral("--plane: '%1' is not one of xy, xz, yz").arg(opts.value(QStringLiteral("plane")))};
    return p;
}

int decimalsOption(const Options &opts) {
    const int decimals = opts.integer(QStringLiteral("decimals"), calc::geometryDecimals());
    if (decimals < 2 || decimals > 4)
        throw UsageError{QStringLiteral("--decimals: give 2, 3 or 4")};
    return decimals;
}

QString prefixOption(const Options &opts) { return opts.value(QStringLiteral("prefix"), calc::blockPrefix()); }

} // namespace velmora::cli
