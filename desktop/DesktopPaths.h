#pragma once
// Where the desktop program finds its resources and keeps its save file. Pure functions of the file system
// and the environment; nothing here changes either.
#include <optional>
#include <string>
#include <vector>

namespace wobblet::desktop {

// The directory of the running program (from /proc/self/exe); empty when it cannot be told.
std::string executableDirectory();
// Where to look for Resources/, in order: next to the program ("Resources", then the installed layout
// "../share/wobblet/Resources"), the source tree it was built from, the install prefix.
std::vector<std::string> resourceRootCandidates(const std::string& executableDir);
// The first candidate that is a directory with the game's config/ folder in it.
std::optional<std::string> firstResourceRoot(const std::vector<std::string>& candidates);
// $XDG_DATA_HOME/wobblet/ when XDG_DATA_HOME is an absolute path, else ~/.local/share/wobblet/; empty
// when neither is known.
std::string defaultDataDirectory();

} // namespace wobblet::desktop
