/*
 * Shows a gift's picture at a given place and plays a tween over it. `SpawnGift` places the
 * spawner, sets the picture and lasts as long as the tween does; `Reset` then makes the tween
 * ready for the next gift.
 */
#include "game/gifts/gift_spawner.h"

#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_image.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

using Action = kit::FlowTweenManagerV2::Action;

void ChristmasGiftSpawner::describe(TypeBuilder<ChristmasGiftSpawner>& type) {
    type.base<Component>();
    type.field("_spawnTweenManager", &ChristmasGiftSpawner::_spawnTweenManager).notNull();
    type.field("_image", &ChristmasGiftSpawner::_image).notNull();
}

Task<> ChristmasGiftSpawner::SpawnGift(Handle<Transform> position, Handle<Sprite> gift) {
    if (position) {
        transform().setPosition(position->position());
    }
    if (_image) {
        _image->setSprite(gift);
    }
    if (!_spawnTweenManager) {
        co_return;
    }
    _spawnTweenManager->Run(Action::PlayForwards);
    const CancellationToken token = lifetime();
    // Looked at once a frame. The spawner and its tween are checked again after each wait, as
    // either may be destroyed meanwhile.
    while (isAlive() && _spawnTweenManager && _spawnTweenManager->manager().isPlaying()) {
        co_await nextFrame(token);
    }
}

void ChristmasGiftSpawner::Reset() {
    if (_spawnTweenManager) {
        // Stopped first, so that a running tween does not play on from the start.
        _spawnTweenManager->Run(Action::Stop);
        _spawnTweenManager->Run(Action::Rewind);
    }
}

} // namespace dv::game
