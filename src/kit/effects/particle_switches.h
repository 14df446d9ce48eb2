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

/// Particles a second, from now on.
void EmitionRateOverTime(ParticleSystem& particle, float value);

/// Every particle starts in this colour.
void SetStartColor(ParticleSystem& particle, Color color);
// The lower and the upper colour of a start between two colours; the way the colour is chosen stays as it is.
void SetStartColorMin(ParticleSystem& particle, Color color);
void SetStartColorMax(ParticleSystem& particle, Color color);
/// The single start colour, which is also the upper of two.
Color GetStartColor(const ParticleSystem& particle);

/// Each particle starts at a size drawn between the two.
void SetStartSize(ParticleSystem& particle, float min, float max);

} // namespace dv::kit
