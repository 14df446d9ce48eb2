/*
 * Moves one particle in a straight line from start to end, timed by frame deltas, and reports
 * through a future how the flight ended. Spawn stores the flight with its promise, and Update adds
 * time until progress reaches 1, then settles the promise or starts the landing actions. Position
 * and scale read that same progress, each through its own easing. Once landing actions start, the
 * promise is held in `_landing` instead of `_current`, so Dispose looks at both.
 */
#include "game/emotions_menu/particle_flight.h"

namespace dv::game {
namespace {

float clamp01(float value) {
    return std::clamp(value, 0.f, 1.f);
}

} // namespace

SingleFlyingParticle::SingleFlyingParticle(ParticleFlightSettings settings) : _settings(std::move(settings)) {}

SingleFlyingParticle::~SingleFlyingParticle() {
    Dispose();
}

void SingleFlyingParticle::Dispose() {
    // The member is emptied before its promise completes, so a continuation that calls back in
    // finds nothing left to cut short.
    if (auto landing = std::exchange(_landing, None)) {
        landing->TryComplete(FlightResult::CutShort);
    }
    if (auto current = std::exchange(_current, None)) {
        current->promise.TryComplete(FlightResult::CutShort);
    }
}

Future<FlightResult> SingleFlyingParticle::Spawn(ParticleFlight flight) {
    Dispose();
    Current current{std::move(flight), {}, 0};
    const Future<FlightResult> future = current.promise.future();
    _current = std::move(current);
    // With no duration progress is 1 at once, so the flight lands before Spawn returns.
    if (_settings.duration <= 0) {
        Update(0);
    }
    return future;
}

float SingleFlyingParticle::progress() const {
    if (!_current || _settings.duration <= 0) {
        return 1;
    }
    // With a duration of 0.5, an elapsed time of 0.2 gives 0.4.
    return clamp01(_current->elapsed / _settings.duration);
}

void SingleFlyingParticle::Update(float deltaTime) {
    if (!_current) {
        return;
    }
    _current->elapsed += deltaTime;
    if (progress() < 1) {
        return;
    }
    // The landing may start the next flight, so the finished one leaves first.
    Current landed = *std::exchange(_current, None);
    if (!landed.flight.targetIsThere || !landed.flight.targetIsThere()) {
        landed.promise.TryComplete(FlightResult::TargetGone);
        return;
    }
    if (!landed.flight.landingActions) {
        landed.promise.TryComplete(FlightResult::Landed);
        return;
    }
    // Stored before the actions start, so a Spawn or Dispose made by them can still cut this
    // landing short.
    _landing = landed.promise;
    const Future<Unit> actions = landed.flight.landingActions();
    actions.nowAndOnComplete([promise = landed.promise](const Option<Unit>& done) {
        if (done) {
            promise.TryComplete(FlightResult::Landed);
        }
    });
}

Vector2 SingleFlyingParticle::position() const {
    if (!_current) {
        return {};
    }
    const ParticleFlight& flight = _current->flight;
    // An easing that overshoots is clamped, so the particle stays between start and end.
    return flight.start + (flight.end - flight.start) * clamp01(_settings.ease(progress()));
}

float SingleFlyingParticle::scale() const {
    return _settings.startScale +
           (_settings.endScale - _settings.startScale) * clamp01(_settings.scaleEase(progress()));
}

Vector2 ViewportToCanvas(Vector2 viewport, Vector2 canvasSize) {
    return {viewport.x * canvasSize.x - canvasSize.x / 2, viewport.y * canvasSize.y - canvasSize.y / 2};
}

} // namespace dv::game
