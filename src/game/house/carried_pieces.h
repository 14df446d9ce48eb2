#pragma once

// The pieces that a storey is built with and that belong to its wall chain: what hangs on or stands against one wall,
// as Home's windows, light switches, kitchen units and lift, goes with that wall wherever the chain lays it, and what
// closes the chain at either end, as the house's brick walls, follows that end.

#include "core/values/option.h"
#include "engine/scene/transform.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace dv::engine {
class SpriteRenderer;
}

namespace dv::game {

class RoomEditorWall;

/// Where a straight wall of the chain stands: its centre and its two ends, and the lift openings that a child has put
/// on it.
struct RoomEditorWallSpan {
    Handle<RoomEditorWall> wall;
    float x = 0;
    float left = 0;
    float right = 0;
    std::vector<Handle<Transform>> openings;
};

class RoomEditorCarriedPieces final {
public:
    /// Each piece's local x, by its key: what the floor's record keeps of them.
    using Places = std::map<std::string, float>;
    /// The keys of the windows that are put away, as the floor's record keeps them.
    using PutAway = std::set<std::string>;

    /// Takes the pieces as they are authored, before any record is restored. `windows` and `onWalls` go with a wall,
    /// and the windows hang side by side, never one over another; `leftEnds` and `rightEnds` follow the chain's ends;
    /// `across` are tiled pictures that reach from the one end to the other.
    /// `liftDoors`, where the storey has its own lift, are what no other piece may come to stand in front of. Where
    /// they are only a mark, with no pictures of their own, `liftWidth` is how wide the cabin that stops there is, so
    /// that the mark takes up as much of its wall as the cabin does.
    void Capture(const std::vector<Handle<Transform>>& windows, const std::vector<Handle<Transform>>& onWalls,
                 const std::vector<Handle<Transform>>& leftEnds, const std::vector<Handle<Transform>>& rightEnds,
                 const std::vector<Handle<engine::SpriteRenderer>>& across, const Handle<Transform>& liftDoors = {},
                 float liftWidth = 0);
    bool empty() const { return _pieces.empty() && _ends.empty() && _across.empty(); }

    Places Save() const;
    PutAway SavePutAway() const;
    /// Puts each piece where the record has it, and where it has none, as from a record of before the pieces went
    /// with their walls or from a preset, where the storey has it authored, and puts away the windows that it has put
    /// away. Each then finds its wall again. `chainWas` is where the chain started and ended when the record's limits
    /// were set: the first layout after it moves the limits as far as the chain's ends have moved since.
    void Restore(const Option<Places>& places, const PutAway& putAway = {},
                 Option<std::pair<float, float>> chainWas = None);
    /// Where the chain started and ended at the latest layout, or as the record restored gave it, where the storey has
    /// pieces at its ends, which the floor's limits go with.
    Option<std::pair<float, float>> chainSeen() const { return _ends.empty() ? None : _chainSeen; }

    /// Once the chain is laid out from `chainStart` to `chainEnd`, with the walls where `spans` has them now: each
    /// piece moves as far as its wall moved, and is kept on it as far as it was on it when it found it; a piece wider
    /// than its wall is centred on it, as far as the chain's ends let it: it keeps inside them as far as it did when it
    /// found its wall, since past the house's end it would stand behind the brick wall and out of the view's reach,
    /// and it keeps off the storey's own lift, where it was clear of it, on whichever side has room nearer to where
    /// it would be, since in front of the lift's doors it would hide them and the buttons beside them. It keeps to
    /// its own wall's side of the lift, so as not to stand in front of the next room's things: where that side has
    /// room for it only with the lift's frame, it stands as far from the lift as the chain's ends let it, in front of
    /// the side of the frame; where even there it would hide the doors, a row of units stays there and puts away, with
    /// what stands on them and in them, the units that would stand in front of the doors or past them, until its wall
    /// has room for them again, and any other piece stands past the lift. A piece without a wall in the chain, as at
    /// the first layout after a record, takes the one that it hangs over, or else the nearest, and stays where it is:
    /// the record has it where the chain that it lays out has its wall. A piece whose wall has gone from the chain, as
    /// when a child deletes it, goes onto the nearest wall that has room for it beside what it carries, as near as it
    /// can be to where it was, together with what overlaps it there, as a lift's stop does its frame; where no wall has
    /// room, onto the nearest, where it covers the least of what is there; a window that would cover another window or
    /// a lift opening there, or hang past the ends of that wall, is put away instead, and comes back as soon as a wall
    /// has room for it beside what it carries. A lift opening that a child has put on a wall is kept clear as the
    /// storey's own lift is: what stood clear of it does not come to stand in front of it, and what is given a wall
    /// finds room beside it, where it stands once its wall is laid out.
    void FollowWalls(const std::vector<RoomEditorWallSpan>& spans, float chainStart, float chainEnd);
    /// The chain now starts at `start` and ends at `end`, where the storey has it authored from `authoredStart` to
    /// `authoredEnd`. Gives how far each end moved since the layout before, or since the record that restored the
    /// storey was made, and where the storey has pieces at its ends: so far the floor's limits go with them.
    std::pair<float, float> FollowEnds(float start, float end, float authoredStart, float authoredEnd);

private:
    /// One of the units that a piece is a row of, as the kitchen is of its fridge, counters, sink, stove, shelf and
    /// cupboard.
    struct Part {
        Handle<Transform> transform;
        std::string key;
        /// It has no room beside the lift and is not shown, with what stands on it or in it.
        bool isPutAway = false;
    };
    struct Piece {
        Handle<Transform> transform;
        std::string key;
        float authoredX = 0;
        Handle<RoomEditorWall> wall;
        float wallX = 0;
        /// How far it reached past either end of its wall when it found it.
        float overLeft = 0;
        float overRight = 0;
        /// How far it reached past either end of the chain when it found its wall.
        float overStart = 0;
        float overEnd = 0;
        /// It has found a wall since the pieces were last restored: where that wall goes from the chain, it has lost
        /// it.
        bool placed = false;
        /// The stretch that it takes up as the latest layout left it, before its pictures have been drawn there.
        std::pair<float, float> laid;
        /// It holds the storey's own lift's doors.
        bool isLift = false;
        /// It stood clear of the lift when it found its wall.
        bool clearOfLift = false;
        /// It stood clear of the lift's doors then, if not of all of the lift, as one that a narrowed wall left in
        /// front of the side of the lift's frame does.
        bool clearOfLiftDoors = false;
        /// It is one of the storey's windows.
        bool isWindow = false;
        /// A window that has no room on the walls, and is not shown; `laid` is where it was put away, which it takes up
        /// from its x as it did then.
        bool isPutAway = false;
        std::pair<float, float> awayFromX;
        /// A window that the latest layout gave a wall without room for it, and that hangs past the ends of that wall
        /// or in front of a lift opening on it.
        bool hangsWithoutRoom = false;
        /// The units that it is a row of, where it is one. Where its wall's side of the lift has no room for all of
        /// them, it stands as far from the lift as the chain's ends let it, and those that would stand in front of the
        /// lift's doors, or past them, are put away until the wall has room for them again.
        std::vector<Part> parts;
    };
    struct End {
        Handle<Transform> transform;
        float authoredX = 0;
        bool isLeft = true;
    };
    struct Across {
        Handle<engine::SpriteRenderer> renderer;
        float authoredX = 0;
        float authoredWidth = 0;
    };

    /// The stretch of x that a piece takes up, a mark of the lift's stop as wide as the cabin.
    std::pair<float, float> ExtentOf(Transform& transform, bool isLift) const;
    /// The same of a piece, with its units that are put away or without them.
    std::pair<float, float> ExtentOf(const Piece& piece, bool withPutAway) const;
    /// Shows each unit of each piece that is not put away, and hides each that is.
    void ShowParts();
    /// The stretch that the storey's own lift takes up as the pieces stand now, where it has one.
    Option<std::pair<float, float>> LiftNow() const;
    /// The part of that stretch that its doors take up, inside the frame that holds them.
    Option<std::pair<float, float>> LiftDoorsNow() const;
    /// The lift openings on the walls of `spans`, each where it comes to stand on its wall: inside it, or centred on it
    /// where it is wider.
    static std::vector<std::pair<Handle<Transform>, std::pair<float, float>>>
    OpeningsOn(const std::vector<RoomEditorWallSpan>& spans);
    /// The wall that the piece hangs over, or else the nearest, where each of `spans` stands now.
    void FindWall(Piece& piece, const std::vector<RoomEditorWallSpan>& spans, float chainStart, float chainEnd);
    /// Gives the pieces whose walls have gone other walls, and moves them onto them.
    void GiveWalls(std::vector<Piece*> lost, const std::vector<RoomEditorWallSpan>& spans, float chainStart,
                   float chainEnd);
    /// Puts away each window that hangs over another, those that kept their walls before those that were given one,
    /// and each that was given a wall without room for it and hangs past its ends or in front of an opening; shows
    /// again each window put away that now hangs as a window may.
    void KeepWindowsApart(const std::vector<Piece*>& given);
    void PutAwayWindow(Piece& piece);
    void ShowWindow(Piece& piece);
    /// The stretch that a window put away takes up from where it is now.
    static std::pair<float, float> AwayExtent(const Piece& piece);

    std::vector<Piece> _pieces;
    std::vector<End> _ends;
    std::vector<Across> _across;
    Handle<Transform> _liftDoors;
    float _liftWidth = 0;
    /// How far the lift's doors lie inside either side of the lift, as authored, shut.
    std::pair<float, float> _liftDoorsInset;
    /// Where the chain started and ended at the latest layout.
    Option<std::pair<float, float>> _chainSeen;
    /// The lift openings on the walls, and where they stood, at the latest layout.
    std::vector<std::pair<Handle<Transform>, std::pair<float, float>>> _openingsSeen;
};

} // namespace dv::game
