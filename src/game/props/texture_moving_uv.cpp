/*
 * Scrolls a texture by shifting its offset a little every frame. The component creates its mover
 * on demand in GetInit, and the update subscribed there drives it; the speed comes from _speed for
 * an autonomous one and otherwise from whoever calls GetInit.
 */
#include "game/props/texture_moving_uv.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::game {

void TextureMovingUV::describe(TypeBuilder<TextureMovingUV>& type) {
    type.base<Component>();
    type.field("_moveDirection", &TextureMovingUV::_moveDirection);
    type.field("_renderer", &TextureMovingUV::_renderer).notNull();
    type.field("_isAutonomous", &TextureMovingUV::_isAutonomous);
    type.field("_speed", &TextureMovingUV::_speed);
}

void TextureMovingUV::onWake() {
    if (_isAutonomous) {
        GetInit(AsDisposableTracker(*this)).SetSpeed(_speed);
    }
}

// Only the first call's tracker counts. Later calls return the same mover and ignore theirs, so
// they cannot prolong the scrolling.
TextureMovingUVInit& TextureMovingUV::GetInit(const ITracker& tracker) {
    if (!_init) {
        _init = makeOwned<TextureMovingUVInit>(_renderer->ownMaterial(), _moveDirection);
        // Like any behaviour, it rests while it is switched off or its object is inactive.
        ASync::onUpdate().Subscribe(tracker, [self = Handle(this)] {
            // The tracker is the caller's and may outlive this component or its renderer, hence
            // the checks before use.
            if (self && self->_renderer && self->isActiveAndEnabled()) {
                self->_init->CustomUpdate();
            }
        });
    }
    return *_init;
}

TextureMovingUVInit::TextureMovingUVInit(Material& material, TextureMovingUV::Direction direction)
    : _material(material), _direction(direction) {}

void TextureMovingUVInit::CustomUpdate() {
    // The remainder keeps the offset between -1 and 1, so it does not lose precision as it runs
    // on. From -0.95, a step of 0.1 gives -1.05, which becomes -0.05; on a repeating texture the
    // two look alike.
    _currentOffset = std::fmod(_currentOffset - clocks().deltaTime() * _speed, 1.f);
    _material->setTextureOffset(MAIN_TEXTURE, _direction == TextureMovingUV::Direction::U ? Vector2(_currentOffset, 0)
                                                                                          : Vector2(0, _currentOffset));
}

} // namespace dv::game
