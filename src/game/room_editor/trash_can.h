#pragma once

// The trash can that stands beside the catalogue while the room editor is open.

#include "core/reactive/rx_val.h"
#include "engine/scene/component.h"
#include "game/forward.h"

namespace dv::engine {
class Collider;
}

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game {

class RoomEditorSceneData;
class RoomEditorUI;

/// The trash can's own parts, on its template.
class RoomEditorTrashCan final : public Component {
public:
    static void describe(TypeBuilder<RoomEditorTrashCan>& type);

    const Handle<Collider>& collider() const { return _collider; }
    /// Forwards while something can be thrown away, backwards otherwise.
    const Handle<kit::FlowTweenManagerV2>& availableTween() const { return _availableTween; }

private:
    Handle<Collider> _collider;
    Handle<kit::FlowTweenManagerV2> _availableTween;
};

/// Spawns the trash can under the screen's place for it until the editor's tracker ends, and tells through
/// `availableToDeleteRx` whether something picked up may be thrown away. Without a trash can in the settings, nothing
/// is spawned and the flag stays false.
Option<Handle<InteractableObjectBaseInit>> SetupTrashCan(RxVal<bool>& availableToDeleteRx, RoomEditorUI& screen,
                                                         RoomEditorSceneData& sceneData,
                                                         const PostLoadInitCommonArgs& commonArgs,
                                                         const ITracker& tracker);

} // namespace dv::game
