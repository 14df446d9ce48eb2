#pragma once

// The way out of an editor that a finger left open, as a child finds it: the question the editor asks is answered
// first, then the editor is closed with its own button, until the way back to the map shows again.

#include "drive/player.h"

#include <array>
#include <functional>
#include <string>

namespace dv::drive {

/// The button that leaves a location for the map.
inline constexpr auto LEAVE_BUTTON = "BackToMap";
/// The map's own way back to the title, the sign that the map is back: the map comes back slid to the house that was
/// left, so another house's floor buttons may lie off the screen.
inline constexpr auto MAP_BACK_BUTTON = "BackToTitle";

/// The buttons that take away what covers the way back to the map, in the order a child taps them: the "no" of the
/// character editor's question whether a slot's character goes, which lies over the whole window until it is answered
/// and keeps the character; the room editor's exit; the character editor's close button.
inline constexpr std::array EDITOR_CLOSE_BUTTONS{"ConfirmDelete/Window/No", "TopLeft/Exit", "Close"};

/// Taps every button of `EDITOR_CLOSE_BUTTONS` within reach, and again after a pause, until the way back to the map
/// can be reached or the tries run out. Tells each tap to `tapped`. True if the way back can be reached at the end.
bool closeEditors(Player& player, const std::function<void(const std::string&)>& tapped = {}, int tries = 3);

} // namespace dv::drive
