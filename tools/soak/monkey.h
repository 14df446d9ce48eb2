#pragma once

#include "drive/player.h"
#include "soak/world_checks.h"

#include <atomic>
#include <deque>
#include <random>

namespace dv::engine {
class SpriteRenderer;
} // namespace dv::engine

namespace dv::soak {

/// A vehicle that is ordered with a button and brought in once its wait is over.
struct Delivery;

/// Plays the game as a four-year-old would, with a hand full of fingers. Its dice are its own, so that a seed gives the
/// same play whatever the game draws. It outlasts the game's launches.
class Monkey {
public:
    /// It reads the frame to say when it did what, and to keep its play to its length.
    Monkey(std::uint64_t seed, const std::atomic<std::uint64_t>& frame);

    /// From the start of a launch, visit after visit, until it wants a restart or `isTimeUp`.
    void playOneLaunch(const std::function<bool()>& isTimeUp);

    /// What it did last, oldest first, a line each. It changes only when the monkey acts, so a signal handler may
    /// write it out while the game hangs.
    std::string_view lastActions() const { return _lastActions; }

    int drags = 0;
    int snaps = 0;
    /// How often it set out on each errand, and how often the errand's button took the tap (as "<errand> in reach"; for
    /// the emotions menu, how often the menu opened; for the taxi and the truck, how often they were ordered, and how
    /// often brought in with their timer, as "<errand> brought in").
    std::map<std::string, int> errands;

    /// Why an errand that it set out on came to nothing, and how often, by errand.
    std::map<std::string, std::map<std::string, int>> misses;

    /// How often it went to each floor of the map.
    std::map<std::string, int> visits;

    /// The errands that it sets out on now and then, each named as a child would.
    static const std::vector<std::string>& errandNames();

private:
    static constexpr int FINGERS = 5;
    static constexpr std::size_t ACTIONS_KEPT = 12;

    /// A place on the screen, and the name of the thing that it was meant to hit, if any.
    struct Aim {
        Vector2 point;
        std::string thing;
    };

    /// What one finger is in the middle of. Times are frames since it came down.
    struct Gesture {
        Vector2 from;
        Vector2 to;
        int movesAt;
        int arrivesAt;
        int liftsAt;
        std::string thing;
        int age = 0;
    };

    bool chance(float probability);
    int between(int low, int high);
    /// Mostly a real thing. It stays clear of the button that leaves. What can be touched is looked for at most once
    /// a gesture, in `touchables`: both ends of a drag are chosen in the same frame, and finding it is costly.
    Aim aim(Option<std::vector<drive::Touchable>>& touchables);
    void note(std::string action);

    void enterLocation();
    /// So many frames of play, with errands among them, or less once `isTimeUp`.
    void romp(int frames, const std::function<bool()>& isTimeUp);
    /// One frame of random touches with the first `fingers` fingers.
    void playFrame(int fingers);
    /// A few seconds of random touches, and every finger lifted after.
    void playAWhile();
    /// Sets out on one of the errands whose button is in reach: an editor, the drawer's editor tab, the emotions menu
    /// or a vehicle's button.
    void runErrand();
    /// Taps the named object if a finger can reach it.
    bool tapIfInReach(const std::string& name);
    /// Pans the location along its ceiling until the named object is in sight, as far as a few drags go.
    bool bringIntoView(const std::string& name);
    /// Pans a few drags along the ceiling, one way or the other, as a child looks along a floor for what else is on it.
    void panAlong();
    /// Does what the taxi or the truck waits for: brings it in once its wait is over, takes out what it brought, and
    /// orders it again once it shows its order button. The truck is ordered with a choice of goods. Whether it was
    /// ordered; when it was not, why not is counted among the errand's misses.
    bool serve(const Delivery& delivery, const std::string& errand);
    /// Lifts a thing or character out of the vehicle, and lets go of it on the floor beside the vehicle's body, on the
    /// side of the floor's middle. Why a finger could not take it, if it could not; empty if it could.
    std::string takeOut(const Handle<game::InteractableObjectBaseInit>& thing, const engine::SpriteRenderer& body);
    /// The floor of the next visit: as often one where a vehicle stands as one of the others, and of each kind every
    /// floor once in a round, in an order of its own each round.
    std::string nextFloor();
    /// The ambulance has no order button: a patient lifted out of its bed sends it for the next, if there is one.
    /// Whether the bed was emptied.
    bool sendTheAmbulance();
    /// Counts the reason why the errand came to nothing. Always false.
    bool missed(const std::string& errand, const std::string& why);
    /// Where a finger reaches one of the location's characters that the emotions menu may serve, if any is on the
    /// screen.
    Option<Aim> aCharacter();
    /// The location's character with that spawned id, if it is there.
    Handle<game::InteractableObjectBaseInit> characterNamed(const std::string& id);
    /// Whether the emotions menu's button is in reach for a character that it serves.
    bool emotionsMenuButtonShows();
    /// Whether the drawer, a popup or an editor covers the game, so that the emotions menu serves nobody.
    static bool emotionsMenuIsCovered();
    /// Closes an open editor with its own button.
    void closeEditors();
    void interrupt();
    void startGesture(int finger);
    void moveFingers();
    /// Whether any finger was down.
    bool liftFingers();
    void check();
    void leaveLocation();

    const std::atomic<std::uint64_t>& _frame;
    std::mt19937_64 _dice;
    drive::Player _player;
    std::array<Option<Gesture>, FINGERS> _gestures;
    World _world;
    /// The map's button of the last visit.
    std::string _floorButton;
    /// The floors of this round that it has not visited yet, without and with a vehicle.
    std::vector<std::string> _floorsLeft;
    std::vector<std::string> _vehicleFloorsLeft;
    /// What that visit saved, until the next has been compared with it.
    Option<World> _saved;
    std::deque<std::string> _actions;
    std::string _lastActions;
};

} // namespace dv::soak
