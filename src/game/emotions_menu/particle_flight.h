#pragma once

// The small copy of an icon that flies between the menu and the character. Only one flies at a time: a new one cuts
// the one before short. A flight advances with the frames and, when it arrives, lands only if what it flies to and
// the menu are still there.

#include "core/async/future.h"

#include <functional>

namespace dv::game {

enum class FlightResult {
    /// It arrived, and its landing ran.
    Landed,
    /// A newer flight, or the end of the menu, cut it short: what it stood for happens now.
    CutShort,
    /// What it flew to, or the menu, went away in flight: nothing lands.
    TargetGone,
};

struct ParticleFlightSettings {
    float duration = 0.5f;
    std::function<float(float)> ease = [](float t) { return t; };
    std::function<float(float)> scaleEase = [](float t) { return t; };
    float startScale = 1;
    float endScale = 1;
};

struct ParticleFlight {
    Vector2 start;
    Vector2 end;
    /// Whether the character or held thing, and the menu, still exist.
    std::function<bool()> targetIsThere;
    /// Runs at the landing, with nothing gone. The flight has landed once what it gives completes.
    std::function<Future<Unit>()> landingActions;
};

/// The one particle that may be in flight.
class SingleFlyingParticle {
public:
    explicit SingleFlyingParticle(ParticleFlightSettings settings);
    /// A flight still going is cut short.
    ~SingleFlyingParticle();
    SingleFlyingParticle(const SingleFlyingParticle&) = delete;
    SingleFlyingParticle& operator=(const SingleFlyingParticle&) = delete;

    /// Ends the flight before, whose future completes with `CutShort` before this returns.
    Future<FlightResult> Spawn(ParticleFlight flight);
    /// One frame of the flight.
    void Update(float deltaTime);
    /// Ends the flight in the air, or a landing whose actions still run, as the menu's end does.
    void Dispose();

    bool isFlying() const { return _current.isSome(); }
    Vector2 position() const;
    float scale() const;

private:
    /// The landing of the flight that arrived last, while its actions run.
    Option<Promise<FlightResult>> _landing;
    struct Current {
        ParticleFlight flight;
        Promise<FlightResult> promise;
        float elapsed = 0;
    };
    float progress() const;

    ParticleFlightSettings _settings;
    Option<Current> _current;
};

/// A world point seen by the camera as `viewport` (0 to 1 on both axes), in a canvas of that size whose origin is its
/// centre.
Vector2 ViewportToCanvas(Vector2 viewport, Vector2 canvasSize);

} // namespace dv::game
