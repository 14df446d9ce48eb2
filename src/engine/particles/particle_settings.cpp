/*
 * Registers the fields of the four settings structs under the names by which the type system knows
 * them. Each struct has its own `describe`, and a field left out of it would be unknown to that
 * system.
 */
#include "engine/particles/particle_settings.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite_renderer.h"

namespace dv::engine {

// By default `burst`, `perSecond` and `perUnit` are all 0, so one of them must be set before
// anything is emitted.
void ParticleEmission::describe(TypeBuilder<ParticleEmission>& type) {
    type.field("enabled", &ParticleEmission::enabled);
    type.field("playOnEnable", &ParticleEmission::playOnEnable);
    type.field("delay", &ParticleEmission::delay);
    type.field("duration", &ParticleEmission::duration);
    type.field("loop", &ParticleEmission::loop);
    type.field("burst", &ParticleEmission::burst);
    type.field("perSecond", &ParticleEmission::perSecond);
    type.field("perUnit", &ParticleEmission::perUnit);
    type.field("maxCount", &ParticleEmission::maxCount);
}

// Fields are registered whatever the `kind`, and unlike in `ColorRange` no copy hook resets those
// that it leaves unused.
void ParticleShape::describe(TypeBuilder<ParticleShape>& type) {
    type.field("kind", &ParticleShape::kind);
    type.field("size", &ParticleShape::size);
    type.field("radius", &ParticleShape::radius);
    type.field("arc", &ParticleShape::arc);
    type.field("sprite", &ParticleShape::sprite);
    type.field("direction", &ParticleShape::direction);
    type.field("spread", &ParticleShape::spread);
}

void ParticleStart::describe(TypeBuilder<ParticleStart>& type) {
    type.field("lifetime", &ParticleStart::lifetime);
    type.field("speed", &ParticleStart::speed);
    type.field("size", &ParticleStart::size);
    type.field("rotation", &ParticleStart::rotation);
    type.field("spin", &ParticleStart::spin);
    type.field("color", &ParticleStart::color);
}

void ParticleLife::describe(TypeBuilder<ParticleLife>& type) {
    type.field("gravity", &ParticleLife::gravity);
    type.field("drag", &ParticleLife::drag);
    // `ParticleRenderer` multiplies by this: a start size of 0.2 where the curve gives 0.5 is
    // drawn 0.1 wide.
    type.field("size", &ParticleLife::size);
    type.field("color", &ParticleLife::color);
    type.field("followsSystem", &ParticleLife::followsSystem);
}

} // namespace dv::engine
