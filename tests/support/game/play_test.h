#pragma once

#include "drive/game_things.h"
#include "drive/player.h"
#include "support/engine/app_test.h"

#include <initializer_list>
#include <map>
#include <set>
#include <span>

namespace dv::game {
class GameControllerInit;
class InteractableObjectBaseInit;
class PostLoadInitCommonArgs;
} // namespace dv::game

namespace dv::test {

/// Runs each test against the real game with its real content, from the first scene on, and plays it by touch.
///
///     play("until Play \n tap Play");
///     player.drag("Apple", "Table");
///     restart();      // the next launch, with the same saves
///
/// A command that cannot be done throws, which fails the test; so does an error that the game logs.
class PlayTest : public AppTest {
protected:
    /// Plays a script of the driver's, and gives what its `list` commands printed.
    std::string play(std::string_view script);

    /// From the launch to the map, past the privacy popup of a first start.
    void showMap();
    /// From the map to a floor, such as "HomeGroundFloor" or "ClinicWards", until it can be played. The map is slid
    /// sideways first, on a screen of any size, if that floor's house is off it.
    void visit(const std::string& floorButton);
    /// Back to the map, which saves.
    void leave();
    /// Folds the emotions menu when its strip is open: the strip lies along the bottom, over whatever stands there.
    void foldEmotionsMenu();

    /// The location that is open or opening. Both throw when it is not that far.
    static game::GameControllerInit& location();
    static const game::PostLoadInitCommonArgs& commonArgs();
    /// The thing of the open location with that spawned id, or the scene object with that scene id, or else the first
    /// whose spawned id ends in "%" and that name; empty when there is none or it has been destroyed.
    static Handle<game::InteractableObjectBaseInit> find(std::string_view id);
    /// The same, and throws when there is none.
    static game::InteractableObjectBaseInit& thing(std::string_view id);
    /// Where a point of the world is on the screen now.
    static Vector2 screen(Vector2 world);
    static float cameraX();
    /// Where a part of a thing is in the world, by its path below the thing, such as "Figure/Head/Grip".
    static Vector2 partOf(std::string_view id, std::string_view path);
    /// Where on the screen a finger reaches the part of a thing with that name, such as a toy's "Left" arrow; throws
    /// when it is out of reach.
    static Vector2 touchPointOf(game::InteractableObjectBaseInit& thing, std::string_view part);
    /// The spawned things of the open location that a holder takes whose name begins so, such as the ambulance's "Bed"
    /// or the truck's "Crate".
    static std::vector<Handle<game::InteractableObjectBaseInit>> heldIn(std::string_view holderName);
    /// The id of whoever lies in a holder named "Bed", such as the ambulance's, or nothing.
    static std::string patientInBed();
    /// The middle of a thing's footprint, in the world.
    static Vector2 middleOf(const game::InteractableObjectBaseInit& thing);
    /// The ids, as `find` takes them, of the characters that stand within `within` of `point`.
    static std::vector<std::string> charactersNear(Vector2 point, float within);
    /// How much of the box `behind` the box `before` leaves in sight, as a share of its area, or of the strip of it
    /// from its bottom up to `upTo` when that is given.
    static float shownOf(const Bounds& behind, const Bounds& before, Option<float> upTo = None);
    /// How much of the box `behind` all the boxes `before` together leave in sight, as a share of its area.
    static float shownOf(const Bounds& behind, std::span<const Bounds> before);
    /// How much of a thing a finger reaches: the share of it where a finger that comes down meets it, or a part that
    /// comes with it, before anything else, as the touches find it, and what it meets first on the rest, by name.
    struct FingersReach {
        float share = 0;
        std::set<std::string> under;
    };
    /// That of each spawned thing of the open location that a finger can take, as a save or a floor's furniture puts
    /// it there, by its id. Only what is on the screen now and clear of its sides is measured; what is switched off, as
    /// what a shut cupboard hides, is left out.
    static std::map<std::string, FingersReach> sharesAFingerReaches();
    /// The most that a finger reaches of each, with the view taken along the floor from x `from` to `to`.
    std::map<std::string, FingersReach> sharesAFingerReachesAlong(float from, float to);
    /// Expects each of those things to lie on a shelf, or another surface, with the bottom of its footprint within the
    /// surface's thin strip, where a thing let go over it lands: neither sunk through the board nor floating above it.
    static void expectStandingOnTheirBoards(std::initializer_list<std::string_view> ids);
    /// Picks a thing up and carries it in small steps until its middle is at `to`. Gives where the finger is then; it
    /// is still down. The finger comes down at `from`, or else at the thing's middle; a thing turned with what holds
    /// it, as a mask with a lying head, needs a point on its picture, since its middle does not turn with it.
    Vector2 pickUpAndCarry(game::InteractableObjectBaseInit& thing, Vector2 to, Option<Vector2> from = None);

    /// Pans by dragging along the screen, that many pixels below its top, until x is in the middle, or the pans run
    /// out; on a screen of any size. The default is a finger along the ceiling, where nothing is in the way.
    void lookAt(float x, float belowTop = 10, int pans = 4);
    /// Carries somebody by the head until the hips are at `to`, lets go, and waits while they settle.
    void carryByHead(std::string_view id, Vector2 to, float settleSeconds = 2);
    /// Puts a finger down on somebody at `finger`, lifts her straight up off what she stands or sits on (a finger that
    /// goes sideways first would scroll an open drawer), and carries her until her `part` is at `to`, or with no part
    /// until the finger is; lets go `framesBeforeLetGo` frames later and waits while she settles.
    void liftAndCarry(std::string_view id, Vector2 finger, Option<std::string_view> part, Vector2 to,
                      int framesBeforeLetGo, float settleSeconds);

    /// Lets the developer console open to the swipe series and PIN that `openTheDevConsole` gives; called from a
    /// test's `onStarted`, before the game starts.
    static void allowTheDevConsole();
    /// Swipes the series over the screen's quarters and, once its keys show, types the PIN.
    void openTheDevConsole();
    /// How many slots of the character editor's file on disk hold a character.
    static int charactersOnDisk();

    void registerTypes(TypeRegistry& types) override;
    void onStarted() override;

    drive::Player player{drive::gameThingOf, drive::gamePansAt};
    /// Set before the start: the first-start tutorials are shown, as to a child who has not seen them.
    bool showTutorials = false;
};

} // namespace dv::test
