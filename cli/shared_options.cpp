/*
 * Turns the options several commands share into values. Each helper returns a given default, or a
 * setting read through the calculators or SetupCNC.ini, when its option is absent, and throws
 * UsageError naming the option when the given text is not accepted. syntaxOption also loads the
 * keyword lists the ISO and Dialog highlighters use, warning on standard error for each list it
 * cannot read.
 */
#include "cli/shared_options.h"

#include "calculators/logic/settings.h"
#include "common/setupkeys.h"

namespace velmora::cli {

EndMarker endMarkerOption(const Options &opts, EndMarker def) {
    if (!opts.has(QStringLiteral("to")))
        return def;
    // m is left uninitialised; it gets a value only when endMarkerFromName succeeds, and otherwise
    // the throw below means it is never read.
    EndMarker m;
    if (!endMarkerFromName(opts.value(QStringLiteral("to")), m))
        throw UsageError{QStringLiteral("--to: '%1' is not one of M30, M2, all").arg(opts.value(QStringLiteral("to")))};
    return m;
}

Syntax syntaxOption(const Options &opts) {
    // Syntax::None stays for an explicit "none" and for any setting other than 0, 1 or 2.
    Syntax syntax = Syntax::None;
    if (opts.has(QStringLiteral("syntax"))) {
        const QString name = opts.value(QStringLiteral("syntax"));
        if (name == QLatin1String("iso"))
            syntax = Syntax::ISO;
        else if (name == QLatin1String("iso2"))
            syntax = Syntax::ISO2;
        else if (name == QLatin1String("dialog"))
            syntax = Syntax::Dialog;
        else if (name != QLatin1String("none"))
            throw UsageError{QStringLiteral("--syntax: '%1' is not one of iso, iso2, dialog, none").arg(name)};
    } else {
        // Editor/Prirazeni: 0 ISO, 1 ISO2, 2 Dialog, 3 none.
        switch (readSetupInteger(setupini::editor::Prirazeni)) {
        case 0: syntax = Syntax::ISO; break;
        case 1: syntax = Syntax::ISO2; break;
        case 2: syntax = Syntax::Dialog; break;
        // 3 and any other stored value keep Syntax::None.
        default: break;
        }
    }
    // Keyword lists are loaded only for ISO and Dialog, not for ISO2 or none. A list that cannot
    // be read only warns, and the command still runs.
    if (syntax == Syntax::ISO || syntax == Syntax::Dialog) {
        for (const QString &missing : loadKeywordLists())
            writeError(QStringLiteral("warning: keyword list %1 cannot be read; the built-in words are used").arg(missing));
    }
    return syntax;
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
    // The range check also covers the default. A geometryDecimals() outside 2 to 4 therefore fails
    // even when --decimals is not given, with the same message.
    const int decimals = opts.integer(QStringLiteral("decimals"), calc::geometryDecimals());
    if (decimals < 2 || decimals > 4)
        throw UsageError{QStringLiteral("--decimals: give 2, 3 or 4")};
    return decimals;
}

// Any text, the empty one included, is taken as the prefix; only its absence selects
// blockPrefix().
QString prefixOption(const Options &opts) { return opts.value(QStringLiteral("prefix"), calc::blockPrefix()); }

} // namespace velmora::cli
