// The icon that flies between the emotions menu and the character.

#include "game/emotions_menu/particle_flight.h"

namespace dv::game {
namespace {

// Drives a particle by hand through Spawn and Update, so no real clock is involved, and checks how
// its flights end. The flight's callbacks and the completion handler hold one Landing by
// reference: they read targetIsThere from it and write the count and the result into it. A Landing
// therefore has to outlive its flight, and a test can change targetIsThere while the particle is
// in the air.
struct Landing {
    bool targetIsThere = true;
    int landings = 0;
    Option<FlightResult> result;
};

ParticleFlight flightTo(Vector2 end, Landing& landing) {
    return {{0, 0},
            end,
            [&landing] { return landing.targetIsThere; },
            [&landing] {
                ++landing.landings;
                return Future<Unit>();
            }};
}

Future<FlightResult> spawn(SingleFlyingParticle& particle, Vector2 end, Landing& landing) {
    auto future = particle.Spawn(flightTo(end, landing));
    // An empty completion leaves landing.result unset, so a test can tell it from a real
    // FlightResult.
    future.nowAndOnComplete([&landing](const Option<FlightResult>& result) {
        if (result) {
            landing.result = result;
        }
    });
    return future;
}

TEST(ParticleFlight, ItMovesAndGrowsAlongItsEasesAndLandsAtTheEnd) {
    SingleFlyingParticle particle({.duration = 1, .scaleEase = [](float t) { return t * t; }, .startScale = 0});
    Landing landing;
    spawn(particle, {100, -50}, landing);
    // Half of the duration gives t = 0.5: the position is halfway, while the scale ease gives 0.5
    // * 0.5 = 0.25.
    particle.Update(0.5f);
    EXPECT_EQ(particle.position(), Vector2(50, -25));
    EXPECT_FLOAT_EQ(particle.scale(), 0.25f);
    EXPECT_FALSE(landing.result);
    particle.Update(0.5f);
    EXPECT_EQ(landing.result, FlightResult::Landed);
    EXPECT_EQ(landing.landings, 1);
    EXPECT_FALSE(particle.isFlying());
}

TEST(ParticleFlight, ASecondTapCutsTheFirstFlightShortAndOnlyTheSecondLands) {
    SingleFlyingParticle particle({.duration = 1});
    Landing first, second;
    spawn(particle, {1, 0}, first);
    particle.Update(0.4f);
    spawn(particle, {2, 0}, second);
    // Checked before the next Update, because the second Spawn itself must complete the first
    // future.
    EXPECT_EQ(first.result, FlightResult::CutShort);
    particle.Update(1);
    EXPECT_EQ(first.landings, 0);
    EXPECT_EQ(second.result, FlightResult::Landed);
    EXPECT_EQ(second.landings, 1);
}

TEST(ParticleFlight, NothingLandsOnATargetThatWentAwayInFlight) {
    SingleFlyingParticle particle({.duration = 1});
    Landing landing;
    spawn(particle, {1, 0}, landing);
    landing.targetIsThere = false;
    // The step of 2 overshoots the duration of 1 and must still end the flight.
    particle.Update(2);
    EXPECT_EQ(landing.result, FlightResult::TargetGone);
    EXPECT_EQ(landing.landings, 0);

    // The end of the menu ends a flight in the air.
    Landing cut;
    {
        SingleFlyingParticle gone({.duration = 1});
        // Leaving this scope destroys the particle in flight; cut is declared outside it because
        // the handler writes there during destruction.
        spawn(gone, {1, 0}, cut);
    }
    EXPECT_EQ(cut.result, FlightResult::CutShort);
}

TEST(ParticleFlight, AFlightWithoutDurationLandsAtOnce) {
    SingleFlyingParticle particle({.duration = 0});
    Landing landing;
    spawn(particle, {1, 0}, landing);
    // No Update has run, so Spawn alone must finish the flight.
    EXPECT_EQ(landing.result, FlightResult::Landed);
}

TEST(ParticleFlight, AViewportPointIsPlacedAroundTheCanvasCentre) {
    EXPECT_EQ(ViewportToCanvas({0.5f, 0.5f}, {800, 600}), Vector2(0, 0));
    // (1 - 0.5) * 800 = 400 and (0 - 0.5) * 600 = -300; y keeps its direction.
    EXPECT_EQ(ViewportToCanvas({1, 0}, {800, 600}), Vector2(400, -300));
}

} // namespace
} // namespace dv::game
