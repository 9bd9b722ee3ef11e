#pragma once
// Options that several commands read alike: the end marker of the NC text
// commands, the highlighter of the commands that colour a program, and the
// plane, rounding and block prefix of the calculators that write NC blocks.
// A bad value throws UsageError naming the option.
#include "calculators/logic/options.h"
#include "cli/cli.h"
#include "nctext/logic/highlight.h"
#include "nctext/logic/nctext.h"

namespace velmora::cli {

// --to M30|M2|all; `def` when not given.
EndMarker endMarkerOption(const Options &opts, EndMarker def);
// --syntax iso|iso2|dialog|none; when not given, the highlighter new documents
// get (SetupCNC.ini, Editor/Prirazeni). For ISO and Dialog the keyword lists
// are loaded, each one that cannot be read named in a warning on standard error.
Syntax syntaxOption(const Options &opts);
// --plane xy|xz|yz; `def` when not given.
calc::Plane planeOption(const Options &opts, calc::Plane def);
// --decimals 2|3|4; the rounding the windows use when not given.
int decimalsOption(const Options &opts);
// --prefix TEXT; the block prefix of SetupCNC.ini when not given.
QString prefixOption(const Options &opts);

} // namespace velmora::cli
