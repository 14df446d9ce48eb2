#pragma once

namespace dv::engine {
class ParticleSystem;
}

namespace dv::kit {

/// `withChildren` takes in the systems on active descendants.
void EnableEmission(ParticleSystem& particle, bool value, bool withChildren = true);

// For the renderer beside the system.
void EnableRenderer(ParticleSystem& particle, bool value);
bool IsEnabledRenderer(const ParticleSystem& particle);

/// Every particle starts in this colour.
void SetStartColor(ParticleSystem& particle, Color color);

} // namespace dv::kit
