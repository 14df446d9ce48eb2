#pragma once

#include "game/objects/property.h"
#include "game/touch/touch_traits.h"

namespace dv::engine {
class ParticleSystem;
}

namespace dv::game {

/// Marks its object as something that draws, such as a crayon, and holds the emitter that leaves its marks. A drawing
/// surface switches the emitter on while the tool is over it. It stays interactive while the stack it rides on is
/// dragged.
class DrawingTool final : public ISerializedInteractable, public IDrawingTool {
public:
    static void describe(TypeBuilder<DrawingTool>& type);

    const Handle<ParticleSystem>& particleEmitter() const { return _particleEmitter; }
    void SetActive(bool active) const;

private:
    Handle<ParticleSystem> _particleEmitter;
};

} // namespace dv::game
