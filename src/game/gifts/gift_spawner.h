#pragma once

#include "core/async/task.h"
#include "engine/scene/component.h"

namespace dv::engine {
class Sprite;
class Transform;
class UiImage;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game {

/// Plays the arrival of a new gift at a place of the seasonal gift bar: the gift's picture, animated by the spawner's
/// own tween. The bar awaits it, resets it, and then shows the gift in its slot.
/// The gift bar calls `SpawnGift` at its next slot, and `Reset` once it has ended.
class ChristmasGiftSpawner final : public Component {
public:
    static void describe(TypeBuilder<ChristmasGiftSpawner>& type);

    /// Ends when the animation has.
    Task<> SpawnGift(Handle<Transform> position, Handle<Sprite> gift);
    /// Stops the animation and puts it back at its start.
    void Reset();

private:
    Handle<kit::FlowTweenManagerV2> _spawnTweenManager;
    Handle<UiImage> _image;
};

} // namespace dv::game
