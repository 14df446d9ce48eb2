#pragma once

#include <iosfwd>
#include <string_view>

namespace dv::drive {

class Player;

/// The commands, one to a line, for a help text.
std::string_view scriptHelp();

/// Plays a script line by line, and prints what `list` finds to `output`. The first command that is malformed or cannot
/// be done throws a `PlayError` that names its line.
void playScript(Player& player, std::string_view script, std::ostream& output);

} // namespace dv::drive
