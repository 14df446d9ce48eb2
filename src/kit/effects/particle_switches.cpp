/*
 * Thin setters and getters over a particle system's emission and start settings, and over the
 * renderer on the same object. They write straight through and keep no state here.
 */
#include "kit/effects/particle_switches.h"

#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"

namespace dv::kit {

void EnableEmission(ParticleSystem& particle, bool value, bool withChildren) {
    // Without children the list holds just this system.
    for (ParticleSystem* system :
         withChildren ? particle.sceneObject().componentsInChildren<ParticleSystem>() : std::vector{&particle}) {
        system->emission().enabled = value;
    }
}

void EnableRenderer(ParticleSystem& particle, bool value) {
    particle.sceneObject().requireComponent<ParticleRenderer>().setEnabled(value);
}

bool IsEnabledRenderer(const ParticleSystem& particle) {
    return particle.sceneObject().requireComponent<ParticleRenderer>().isEnabled();
}

void EmitionRateOverTime(ParticleSystem& particle, float value) {
    particle.emission().perSecond = value;
}

void SetStartColor(ParticleSystem& particle, Color color) {
    // Replaces the whole range, including how the colour is chosen, whereas the next two setters
    // each change one end of it.
    particle.start().color = ColorRange::of(color);
}

void SetStartColorMin(ParticleSystem& particle, Color color) {
    particle.start().color.minColor = color;
}

void SetStartColorMax(ParticleSystem& particle, Color color) {
    particle.start().color.color = color;
}

Color GetStartColor(const ParticleSystem& particle) {
    // Reads the upper colour, so a call to `SetStartColorMin` does not change this result.
    return particle.start().color.color;
}

void SetStartSize(ParticleSystem& particle, float min, float max) {
    particle.start().size = {min, max};
}

} // namespace dv::kit
