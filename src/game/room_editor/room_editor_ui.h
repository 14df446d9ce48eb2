#pragma once

// The screens and helpers of the room editor that the house and its settings refer to.

#include "engine/scene/component.h"

namespace dv::game {

/// The editor's overlay, which the HUD loads when the player opens it.
class RoomEditorUI : public Component {};

/// The panel of one category of the catalogue.
class RoomEditorCategoryUI : public Component {};

/// Bakes outline copies of sprites, meshes and interface images.
class OutlineMonoHelper : public Component {};

} // namespace dv::game
