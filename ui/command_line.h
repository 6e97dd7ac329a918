// The game's command line: --help, --version and a deal code.
//
// Read before the window's application object exists (under a plain core one
// that carries the translator), so that both answer on a machine without a
// display, as a terminal program is expected to. Anything
// else on the line is Qt's (-platform, -style, -display ... as Qt defines
// them) or is ignored: a launcher that passes a file name or an option of its
// own must not keep the game from starting.
#pragma once

#include <optional>

#include "game/deal_code.h"

namespace vuvoza {

// Looks for -h/--help and -v/--version in argv. Nothing when the game should
// start; otherwise the exit status (0) after the answer has been written to
// stdout: the help text, or "Vuvoza 1.0.0".
std::optional<int> HandleCommandLine(int argc, char* argv[]);

// Whether an argument is read as a deal code: letters and digits only, at
// least one digit among them (every code has one; Qt's option values such
// as "offscreen" or "fusion" have none).
bool IsDealCodeArgument(const char* argument);

// The first argument read as a deal code, decoded; where it is
// refused, one line on stderr says why and nothing is dealt. Read before the
// window's application object exists, like the options above.
std::optional<CodedDeal> ReadDealCode(int argc, char* argv[]);

// To be called with what the application object left of argv once it took
// its own options out: names what is left but the first deal code, if
// anything, in one line on stderr. The game starts all the same.
void SayIgnoredArguments(int argc, char* argv[]);

}  // namespace vuvoza
