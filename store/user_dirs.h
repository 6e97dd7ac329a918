// Where the game's files go in the player's home, by the XDG base directory
// rules: a variable that is unset, empty or relative is ignored, and the
// directory under the home is taken in its place. The environment's bytes
// are kept as they are, whatever their encoding.
#pragma once

#include <string>

namespace vuvoza {

// $HOME when it is an absolute path, else the password database's entry, as
// Qt's QDir::homePath() falls back; "/" when neither names one.
std::string HomeDirectory();

// The value of the XDG variable `variable` when it is an absolute path, else
// HomeDirectory() + "/" + underHome (".config", ".cache", ".local/share").
std::string UserBaseDirectory(const char* variable, const char* underHome);

// Where the hint's tables are kept: $XDG_CACHE_HOME/vuvoza, or
// ~/.cache/vuvoza.
std::string TableCacheDirectory();

}  // namespace vuvoza
