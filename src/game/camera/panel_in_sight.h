#pragma once

#include "game/forward.h"

#include <span>

namespace dv::engine {
class UiRect;
}

namespace dv::game {

/// The room left between a panel and an edge of the screen or a button, in pixels of a screen 720 high.
constexpr float PANEL_GAP = 12;
/// A button whose middle lies within this share of the screen's width from an edge stands at that side.
constexpr float HUD_SIDE_SHARE = 1.f / 3;

/// Where a rectangle of a canvas lies on the screen, in pixels from the bottom left.
Rect screenRectOf(const engine::UiRect& rect);

/// How far in from the screen's left and right edges the parts that stand at its sides reach, in pixels: a part
/// stands at the side within `HUD_SIDE_SHARE` of the screen's width from which its middle lies.
Vector2 ReachFromTheSides(std::span<const Rect> parts, float screenWidth);

/// Brings a panel that opens at a place in the world wholly into sight, clear of the HUD's buttons at the sides of the
/// screen: the view glides sideways as far as that takes, and where the floor ends first, the panel moves sideways the
/// rest of the way. `panel` is the rectangle of the panel's world canvas, which is put back at `authoredLocalPosition`
/// first, so that each opening starts from where the panel belongs.
void KeepPanelInSight(engine::UiRect& panel, Vector3 authoredLocalPosition, const PostLoadInitCommonArgs& commonArgs);

} // namespace dv::game
