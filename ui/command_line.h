// The game's command line: --help and --version, and nothing else.
//
// Read before any application object exists, so that both answer on a
// machine without a display, as a terminal program is expected to.
#pragma once

#include <optional>

namespace vuvoza {

// Parses argv. Nothing when the game should start; otherwise the exit status
// after the answer has been written: 0 for --help (to stdout) and --version
// ("Vuvoza 1.0.0" to stdout), 2 for an unknown option or any argument, with
// one line on stderr. Qt's own options (-platform, -style ...) count as
// unknown: the environment (QT_QPA_PLATFORM ...) serves for those.
std::optional<int> HandleCommandLine(int argc, char* argv[]);

}  // namespace vuvoza
