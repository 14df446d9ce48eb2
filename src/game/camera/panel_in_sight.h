#pragma once

#include "game/forward.h"

namespace dv::engine {
class UiRect;
}

namespace dv::game {

/// Brings a panel that opens at a place in the world wholly into sight, clear of the HUD's buttons at the sides of the
/// screen: the view glides sideways as far as that takes, and where the floor ends first, the panel moves sideways the
/// rest of the way. `panel` is the rectangle of the panel's world canvas, which is put back at `authoredLocalPosition`
/// first, so that each opening starts from where the panel belongs.
/// Where a rectangle of a canvas lies on the screen, in pixels from the bottom left.
Rect screenRectOf(const engine::UiRect& rect);

void KeepPanelInSight(engine::UiRect& panel, Vector3 authoredLocalPosition, const PostLoadInitCommonArgs& commonArgs);

} // namespace dv::game
