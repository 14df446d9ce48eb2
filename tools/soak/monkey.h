#pragma once

#include "drive/player.h"
#include "soak/world_checks.h"

#include <random>

namespace dv::soak {

/// Plays the game as a four-year-old would, with a hand full of fingers. Its dice are its own, so that a seed gives the
/// same play whatever the game draws. It outlasts the game's launches.
class Monkey {
public:
    explicit Monkey(std::uint64_t seed);

    /// From the start of a launch, visit after visit, until it wants a restart or `isTimeUp`.
    void playOneLaunch(const std::function<bool()>& isTimeUp);

    int drags = 0;
    int snaps = 0;

private:
    static constexpr int FINGERS = 5;

    /// What one finger is in the middle of. Times are frames since it came down.
    struct Gesture {
        Vector2 from;
        Vector2 to;
        int movesAt;
        int arrivesAt;
        int liftsAt;
        int age = 0;
    };

    bool chance(float probability);
    int between(int low, int high);
    /// Mostly a real thing. It stays clear of the button that leaves.
    Vector2 aim();

    void enterLocation();
    void romp(int frames);
    void interrupt();
    void startGesture(int finger);
    void moveFingers();
    void liftFingers();
    void check();
    void leaveLocation();

    std::mt19937_64 _dice;
    drive::Player _player;
    std::array<Option<Gesture>, FINGERS> _gestures;
    World _world;
    /// The map's button of the last visit.
    std::string _floorButton;
    /// What that visit saved, until the next has been compared with it.
    Option<World> _saved;
};

} // namespace dv::soak
