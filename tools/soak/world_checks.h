#pragma once

#include "game/forward.h"

namespace dv::soak {

/// Something is wrong with the game. The message says what.
class SoakFailure : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Where one object is.
struct Whereabouts {
    std::string name;
    /// The ids of the objects that it hangs on and lies on; each empty for none.
    std::string holder;
    std::string surface;
    /// Counted from its surface, if it is on one.
    Vector2 position;
    /// Where it is in the location, and the index of the floor there; -1 in a location of one floor.
    Vector2 world;
    int floor = -1;
    /// A black hole has begun to swallow it, or has it within reach and swallows it at its next look. The swallowing
    /// goes on when the location is next opened, and so the thing may be gone by the time the loaded location is
    /// looked at.
    bool isBeingSwallowed = false;
    /// For a lift that a child placed, the stop of the floor that is shown. Such a lift follows the player from floor
    /// to floor, and so comes to that stop when its location is opened on another floor than the one it was left on.
    Option<Vector2> shownFloorsStop;
    /// A robot that drives along its track after the view. A location opens its view where the child comes in, not
    /// where it was left, and the robot sets off after it as soon as the location has loaded, so it may be found
    /// further along its track.
    bool drivesAfterTheView = false;
    /// While it falls, or slides along the surface that it falls onto as what a vehicle that has just parked puts out
    /// beside it, where that ends, counted from its surface. A save lands it first, there, which may be far along that
    /// surface from where it is now.
    Option<Vector2> fallEnd;
};

/// Every object of a location, by id.
using World = std::map<std::string, Whereabouts>;

/// Throws for a position that is not a number, and for an object that two others list as theirs. `floors` is empty
/// for a location of one floor.
World inspect(const game::ObjectResolver& resolver, const Handle<game::FloorManagerInit>& floors);

/// Throws unless the same objects are on the same things, and those on surfaces in the same places. What lay on
/// nothing, as a print that sticks out of its printer, is landed by the load: it may be found on a surface below where
/// it was, on the same floor. A placed lift left on another floor than the one that is opened is found at the shown
/// floor's stop, on what it stood on. A robot that drives after the view may be found elsewhere on its track. What
/// was falling onto a surface is found on that surface, where its fall was to end or below where it was.
void requireSameWorld(const World& saved, const World& loaded);

/// Reads the saves in the data folder, and throws for a spawned thing or character that two of them hold, for two
/// records of one object in one file, and for a visitor whom the patients file places where no file has her, or
/// nowhere while a file has her. A character made in the character editor counts where the editor's file has it: it
/// must be there, and it may be in no other file but that of a location it was taken back from, which drops it when it
/// next opens. So may a visitor, and what is tied to her, that the patients file places in another of those files:
/// she was brought from there, and it drops its copy when it next opens. Gives the file of each spawned thing found,
/// by its id.
std::map<std::string, std::string> requireEveryThingOnce();

/// Throws for a spawned thing or character that the location holds twice.
void requireEveryThingOnceIn(const game::ObjectResolver& resolver);

/// Throws for a visitor, or a thing tied to one, that the location at `sceneAddress` holds while the
/// patients file places it in another location: opening the location must have dropped that copy.
void requireNoStrayVisitorIn(const game::ObjectResolver& resolver, const std::string& sceneAddress);

/// How many of those things are characters.
int countCharacters(const std::map<std::string, std::string>& things);

} // namespace dv::soak
