#include "game/house/carried_pieces.h"

#include "engine/particles/particle_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/house/wall.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/sorting_data.h"
#include "game/props/door.h"
#include "kit/transforms/movable_abstraction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace dv::game {
namespace {

/// Less than this, as the rounding of laying out the same chain again gives, moves nothing.
constexpr float NO_MOVE = 1e-4f;
/// The space that a piece given another wall keeps from what that wall carries already.
constexpr float ROOM_BESIDE = 0.1f;
/// How far the lift's frame may reach over the end of the wall beside it, as the frame of Home's lift, a little wider
/// than the wall that it stands in, does.
constexpr float BESIDE_THE_LIFT = 0.05f;
/// How much worse a window that hangs over another window or a lift opening is than one that covers as much of anything
/// else.
constexpr float WINDOW_OVER_WINDOW = 1000.f;

/// A piece that is a thing of the world moves as the game moves things, through its body where it has one.
MovableAbstraction movableOf(Transform& transform) {
    if (const InteractableObjectHolder* holder = transform.sceneObject().component<InteractableObjectHolder>()) {
        if (const Handle<InteractableObjectBaseInit>& init = holder->interactableObject().init()) {
            return init->getTransform();
        }
    }
    return MovableAbstraction(transform);
}

/// The stretch of x that some pictures' boxes take up together, or a point where none has a width.
struct XStretch {
    float from = std::numeric_limits<float>::max();
    float until = std::numeric_limits<float>::lowest();

    void take(const Rect& box) {
        if (box.width > 0) {
            from = std::min(from, box.xMin());
            until = std::max(until, box.xMax());
        }
    }
    std::pair<float, float> orAt(float x) const { return from > until ? std::pair{x, x} : std::pair{from, until}; }
};

/// The stretch of x that the piece takes up: a thing of the world by its box, where it has one, as a lamp does, whose
/// glow reaches further; any other by its own pictures, without what drifts about it, as motes do, or what a child has
/// put on it; a mark by its own x. A door's pictures are left out, open or shut: shut, a door lies within what holds
/// it, and open, it swings out into the room in front of the wall, so that the room that the piece takes on its wall
/// is the same whether a child has left the fridge open or not.
/// `putAway` are units of the piece that are put away: their pictures are counted as if they were shown where
/// `withPutAway`, and left out otherwise, whether or not they have been hidden yet.
std::pair<float, float> extentOf(Transform& transform, const std::vector<const Transform*>& putAway = {},
                                 bool withPutAway = false) {
    if (const InteractableObjectHolder* holder = transform.sceneObject().component<InteractableObjectHolder>()) {
        if (const Handle<InteractableObjectBaseInit>& init = holder->interactableObject().init()) {
            const SortingData& box = init->currentSortingData();
            if (const float width = box.collisionSize2D().x; width > 0) {
                const float middle = init->position2D().x + box.localCollisionCenterOffset2D().x;
                return {middle - 0.5f * width, middle + 0.5f * width};
            }
        }
    }
    // The unit put away that a picture belongs to, where it belongs to one, and whether it is shown but for that.
    const auto underPutAway = [&](const engine::Renderer& renderer) -> std::pair<bool, bool> {
        bool shown = renderer.isEnabled();
        for (const Transform* up = &renderer.transform(); up && up != &transform; up = up->parent()) {
            if (std::ranges::find(putAway, up) != putAway.end()) {
                return {true, shown};
            }
            shown = shown && up->sceneObject().isActiveSelf();
        }
        return {false, false};
    };
    XStretch stretch;
    for (const engine::Renderer* renderer : transform.sceneObject().componentsInChildren<engine::Renderer>(
             putAway.empty() ? engine::Inactive::Skip : engine::Inactive::Include)) {
        if (dynamic_cast<const engine::ParticleRenderer*>(renderer)) {
            continue;
        }
        const InteractableObjectHolder* owner = renderer->sceneObject().componentInParents<InteractableObjectHolder>();
        const Handle<InteractableObjectBaseInit> ownerInit =
            owner ? owner->interactableObject().init() : Handle<InteractableObjectBaseInit>();
        if (ownerInit && (ownerInit->objectId().AsSpawnableObjectId() || ownerInit->GetProperty<Door>())) {
            continue;
        }
        const auto [isPutAway, shownButForIt] = underPutAway(*renderer);
        if (isPutAway ? withPutAway && shownButForIt : renderer->isActiveAndEnabled()) {
            stretch.take(renderer->bounds().rect());
        }
    }
    return stretch.orAt(transform.position().x);
}

/// The stretch of x that a window's own pictures take up, whether they are shown or not.
std::pair<float, float> picturesExtent(Transform& transform) {
    XStretch stretch;
    for (const engine::Renderer* renderer :
         transform.sceneObject().componentsInChildren<engine::Renderer>(engine::Inactive::Include)) {
        if (!dynamic_cast<const engine::ParticleRenderer*>(renderer)) {
            stretch.take(renderer->bounds().rect());
        }
    }
    return stretch.orAt(transform.position().x);
}

void moveBy(Transform& transform, float dx) {
    const MovableAbstraction movable = movableOf(transform);
    movable.SetPosition2D(movable.position2D() + Vector2(dx, 0));
}

void setLocalX(Transform& transform, float x) {
    const MovableAbstraction movable = movableOf(transform);
    const Vector3 local = movable.localPosition();
    if (std::abs(local.x - x) >= NO_MOVE) {
        movable.SetLocalPosition(Vector3(x, local.y, local.z));
    }
}

} // namespace

void RoomEditorCarriedPieces::Capture(const std::vector<Handle<Transform>>& windows,
                                      const std::vector<Handle<Transform>>& onWalls,
                                      const std::vector<Handle<Transform>>& leftEnds,
                                      const std::vector<Handle<Transform>>& rightEnds,
                                      const std::vector<Handle<engine::SpriteRenderer>>& across,
                                      const Handle<Transform>& liftDoors, float liftWidth) {
    _liftDoors = liftDoors;
    _liftWidth = std::max(0.f, liftWidth);
    _pieces.clear();
    _ends.clear();
    _across.clear();
    std::map<std::string, int> seen;
    std::vector<std::pair<Handle<Transform>, bool>> all;
    for (const Handle<Transform>& window : windows) {
        all.emplace_back(window, true);
    }
    for (const Handle<Transform>& piece : onWalls) {
        all.emplace_back(piece, false);
    }
    for (const auto& [transform, isWindow] : all) {
        if (!transform) {
            continue;
        }
        const std::string& name = transform->sceneObject().name();
        const int count = ++seen[name];
        std::string key = count == 1 ? name : format("{}#{}", name, count);
        bool isLift = false;
        for (const Transform* up = liftDoors.get(); up && !isLift; up = up->parent()) {
            isLift = up == transform.get();
        }
        // A row of units, each a thing of the world of its own, as the kitchen's.
        std::vector<Part> parts;
        if (!isWindow && !isLift) {
            for (int c = 0; c < transform->childCount(); ++c) {
                Transform& child = transform->child(c);
                if (child.sceneObject().component<InteractableObjectHolder>()) {
                    parts.push_back({.transform = Handle<Transform>(child),
                                     .key = format("{}/{}", key, child.sceneObject().name())});
                }
            }
            if (parts.size() < 2) {
                parts.clear();
            }
        }
        _pieces.push_back({.transform = transform,
                           .key = std::move(key),
                           .authoredX = transform->localPosition().x,
                           .isLift = isLift,
                           .isWindow = isWindow && !isLift,
                           .parts = std::move(parts)});
    }
    // The lift's first, so that the others find where it stands.
    std::ranges::stable_partition(_pieces, &Piece::isLift);
    // The lift's widest picture is the frame, and the others, its doors and what shows above them, lie inside it.
    _liftDoorsInset = {};
    if (liftDoors) {
        std::vector<Rect> boxes;
        for (const engine::Renderer* renderer : liftDoors->sceneObject().componentsInChildren<engine::Renderer>()) {
            if (!dynamic_cast<const engine::ParticleRenderer*>(renderer) && renderer->isActiveAndEnabled() &&
                renderer->bounds().rect().width > 0) {
                boxes.push_back(renderer->bounds().rect());
            }
        }
        const auto frame = std::ranges::max_element(boxes, {}, &Rect::width);
        XStretch doors;
        for (auto box = boxes.begin(); box != boxes.end(); ++box) {
            if (box != frame) {
                doors.take(*box);
            }
        }
        if (frame != boxes.end() && doors.from <= doors.until) {
            _liftDoorsInset = {std::max(0.f, doors.from - frame->xMin()), std::max(0.f, frame->xMax() - doors.until)};
        }
    }
    for (const bool isLeft : {true, false}) {
        for (const Handle<Transform>& transform : isLeft ? leftEnds : rightEnds) {
            if (transform) {
                _ends.push_back({.transform = transform, .authoredX = transform->localPosition().x, .isLeft = isLeft});
            }
        }
    }
    for (const Handle<engine::SpriteRenderer>& renderer : across) {
        if (renderer) {
            _across.push_back({.renderer = renderer,
                               .authoredX = renderer->transform().localPosition().x,
                               .authoredWidth = renderer->size().x});
        }
    }
}

RoomEditorCarriedPieces::Places RoomEditorCarriedPieces::Save() const {
    Places places;
    for (const Piece& piece : _pieces) {
        if (piece.transform) {
            places[piece.key] = movableOf(*piece.transform).localPosition().x;
        }
    }
    return places;
}

RoomEditorCarriedPieces::PutAway RoomEditorCarriedPieces::SavePutAway() const {
    PutAway away;
    for (const Piece& piece : _pieces) {
        if (piece.transform && piece.isPutAway) {
            away.insert(piece.key);
        }
        for (const Part& part : piece.parts) {
            if (part.transform && part.isPutAway) {
                away.insert(part.key);
            }
        }
    }
    return away;
}

void RoomEditorCarriedPieces::Restore(const Option<Places>& places, const PutAway& putAway,
                                      Option<std::pair<float, float>> chainWas) {
    for (Piece& piece : _pieces) {
        if (!piece.transform) {
            continue;
        }
        if (piece.isPutAway) {
            ShowWindow(piece);
        }
        float x = piece.authoredX;
        if (places) {
            if (const auto found = places->find(piece.key); found != places->end()) {
                x = found->second;
            }
        }
        setLocalX(*piece.transform, x);
        piece.wall = {};
        piece.placed = false;
        if (piece.isWindow && putAway.contains(piece.key)) {
            piece.laid = picturesExtent(*piece.transform);
            PutAwayWindow(piece);
        }
        // Units are hidden or shown once the chain is laid out, after what stands on them has been put back there.
        for (Part& part : piece.parts) {
            part.isPutAway = putAway.contains(part.key);
        }
    }
    // The record's limits were set with the chain where it was then; its walls may lay it out otherwise now, as those
    // of a record of before the limits went with the ends do, and the limits follow.
    _chainSeen = chainWas;
    _openingsSeen.clear();
}

void RoomEditorCarriedPieces::FollowWalls(const std::vector<RoomEditorWallSpan>& spans, float chainStart,
                                          float chainEnd) {
    const auto openings = OpeningsOn(spans);
    // Where an opening stood before this layout, or where it stands now, for one that a child has only just put up.
    const auto openingBefore = [&](const std::pair<Handle<Transform>, std::pair<float, float>>& opening) {
        const auto seen = std::ranges::find(_openingsSeen, opening.first, &decltype(_openingsSeen)::value_type::first);
        return seen != _openingsSeen.end() ? seen->second : opening.second;
    };
    const auto apart = [](std::pair<float, float> a, std::pair<float, float> b) {
        return a.second <= b.first + NO_MOVE || a.first >= b.second - NO_MOVE;
    };
    // The pieces whose wall has gone from the chain, and the windows put away, which look for room again.
    std::vector<Piece*> lost;
    for (Piece& piece : _pieces) {
        if (!piece.transform) {
            continue;
        }
        if (piece.isPutAway) {
            piece.laid = AwayExtent(piece);
            lost.push_back(&piece);
            continue;
        }
        const auto kept = piece.placed ? std::ranges::find(spans, piece.wall, &RoomEditorWallSpan::wall) : spans.end();
        if (kept == spans.end()) {
            piece.laid = ExtentOf(piece, false);
            if (!piece.parts.empty() && std::ranges::all_of(piece.parts, &Part::isPutAway)) {
                // Nothing of it is shown: it takes up no room, where it would stand.
                const auto [wholeFrom, wholeUntil] = ExtentOf(piece, true);
                piece.laid = {0.5f * (wholeFrom + wholeUntil), 0.5f * (wholeFrom + wholeUntil)};
            }
            if (piece.placed) {
                lost.push_back(&piece);
            } else {
                FindWall(piece, spans, chainStart, chainEnd);
            }
            continue;
        }
        const float x = kept->x;
        const float dx = x - piece.wallX;
        // A row of units as if every unit were shown, so that one put away comes back where there is room for it.
        auto [from, until] = ExtentOf(piece, true);
        from += dx;
        until += dx;
        const float left = kept->left - piece.overLeft;
        const float right = kept->right + piece.overRight;
        float shift = 0;
        if (until - from > right - left) {
            shift = x - 0.5f * (from + until);
        } else if (from < left) {
            shift = left - from;
        } else if (until > right) {
            shift = right - until;
        }
        const float lowest = chainStart - piece.overStart;
        const float highest = chainEnd + piece.overEnd;
        if (until - from <= highest - lowest) {
            if (from + shift < lowest) {
                shift = lowest - from;
            } else if (until + shift > highest) {
                shift = highest - until;
            }
        }
        // Off the lift, and off the openings that it stood clear of, to the side where it fits inside the chain's
        // ends and clear of them all, the nearest where more than one has room; where none has, it stays where it
        // would be. A lift whose wall has gone is given a place beside what the walls carry once they are laid, so
        // what stays on its wall does not make way for where the lift stood. The lift comes first, so it is among the
        // lost by now where it is lost.
        std::vector<std::pair<float, float>> keptClear;
        bool someUnitsPutAway = false;
        float shownFrom = 0;
        float shownUntil = 0;
        const bool liftIsLost = std::ranges::any_of(lost, &Piece::isLift);
        // One that stood in front of the side of the lift's frame, as one that a wall narrowed under it leaves there,
        // keeps off the doors alone.
        const Option<std::pair<float, float>> lift = liftIsLost ? None : LiftNow();
        const Option<std::pair<float, float>> liftKept = !lift                    ? None
                                                         : piece.clearOfLift      ? lift
                                                         : piece.clearOfLiftDoors ? LiftDoorsNow()
                                                                                  : None;
        if (liftKept) {
            keptClear.push_back(*liftKept);
        }
        if (!piece.isLift && piece.laid.second - piece.laid.first > NO_MOVE) {
            for (const auto& opening : openings) {
                if (apart(piece.laid, openingBefore(opening))) {
                    keptClear.push_back(opening.second);
                }
            }
        }
        const auto coversAny = [&](float by) {
            return std::ranges::any_of(keptClear, [&](const std::pair<float, float>& clear) {
                return until + by > clear.first + NO_MOVE && from + by < clear.second - NO_MOVE;
            });
        };
        if (coversAny(shift)) {
            // Beside each stretch kept clear, the nearest; beside the lift, which stands between two rooms, on the side
            // of it where the wall is, and only failing that past it, beside all of it.
            Option<float> aside;
            Option<float> past;
            for (std::size_t k = 0; k < keptClear.size(); ++k) {
                const auto [clearFrom, clearUntil] = keptClear[k];
                const bool isLift = k == 0 && liftKept;
                const bool wallBefore = x < 0.5f * (clearFrom + clearUntil);
                const std::pair<float, float> beside = isLift ? *lift : keptClear[k];
                for (const bool before : {true, false}) {
                    const bool ownSide = !isLift || before == wallBefore;
                    const float by = ownSide ? (before ? clearFrom - until : clearUntil - from)
                                             : (before ? beside.first - until : beside.second - from);
                    Option<float>& best = ownSide ? aside : past;
                    if (from + by >= lowest - NO_MOVE && until + by <= highest + NO_MOVE && !coversAny(by) &&
                        (!best || std::abs(by - shift) < std::abs(*best - shift))) {
                        best = Some(by);
                    }
                }
            }
            // On the wall's side of the lift, where there is room for it only with the side of the lift's frame, as
            // far from the lift as the chain's ends let it, where it leaves the doors and all else kept clear clear.
            const Option<std::pair<float, float>> doors = liftKept ? LiftDoorsNow() : None;
            if (!aside && doors) {
                const bool wallBefore = x < 0.5f * (keptClear.front().first + keptClear.front().second);
                const float by = wallBefore ? lowest - from : highest - until;
                const bool clearOfDoors =
                    wallBefore ? until + by <= doors->first + NO_MOVE : from + by >= doors->second - NO_MOVE;
                const bool clearOfTheRest = std::ranges::none_of(
                    keptClear.begin() + 1, keptClear.end(), [&](const std::pair<float, float>& clear) {
                        return until + by > clear.first + NO_MOVE && from + by < clear.second - NO_MOVE;
                    });
                if (until - from <= highest - lowest && clearOfDoors && clearOfTheRest) {
                    aside = Some(by);
                }
            }
            if (aside) {
                shift = *aside;
            } else if (!piece.parts.empty() && doors) {
                // A row of units that has no room on its wall's side even so stands as far from the lift as the
                // chain's ends let it, rather than past the lift before the next room's things, and puts away the
                // units that would stand before the doors or past them, and those before anything else kept clear.
                const bool wallBefore = x < 0.5f * (keptClear.front().first + keptClear.front().second);
                shift = wallBefore ? lowest - from : highest - until;
                shownFrom = std::numeric_limits<float>::max();
                shownUntil = std::numeric_limits<float>::lowest();
                for (Part& part : piece.parts) {
                    if (!part.transform) {
                        continue;
                    }
                    const auto [partFrom, partUntil] = extentOf(*part.transform);
                    const float start = partFrom + dx + shift;
                    const float end = partUntil + dx + shift;
                    const bool beforeDoors =
                        wallBefore ? end > doors->first + NO_MOVE : start < doors->second - NO_MOVE;
                    const bool beforeTheRest = std::ranges::any_of(
                        keptClear.begin() + 1, keptClear.end(), [&](const std::pair<float, float>& clear) {
                            return end > clear.first + NO_MOVE && start < clear.second - NO_MOVE;
                        });
                    part.isPutAway = beforeDoors || beforeTheRest;
                    if (!part.isPutAway) {
                        shownFrom = std::min(shownFrom, start);
                        shownUntil = std::max(shownUntil, end);
                    }
                }
                someUnitsPutAway = true;
            } else if (past) {
                shift = *past;
            }
        }
        // Every unit of a row that has room for all of them is shown.
        if (!someUnitsPutAway) {
            for (Part& part : piece.parts) {
                part.isPutAway = false;
            }
        }
        // Where the wall has not moved, the piece keeps to where it was noted, so that the rounding of many layouts
        // adds up to nothing.
        piece.laid = {from + shift, until + shift};
        if (std::abs(dx + shift) >= NO_MOVE) {
            moveBy(*piece.transform, dx + shift);
            piece.wallX = x;
        } else {
            piece.laid = {from - dx, until - dx};
        }
        // A row with units put away takes up only what is shown of it, or nothing where none is.
        if (someUnitsPutAway) {
            const float middle = 0.5f * (piece.laid.first + piece.laid.second);
            piece.laid = shownFrom <= shownUntil ? std::pair(shownFrom, shownUntil) : std::pair(middle, middle);
        }
        // A window does not hang behind a lift opening, as behind one that has come onto its wall from a wall that a
        // child has deleted since, after the windows of that wall found their places: it looks for room beside what
        // the walls carry, as if its wall had gone.
        if (piece.isWindow &&
            std::ranges::any_of(openings, [&](const auto& opening) { return !apart(piece.laid, opening.second); })) {
            lost.push_back(&piece);
        }
    }
    if (!lost.empty()) {
        GiveWalls(lost, spans, chainStart, chainEnd);
    }
    KeepWindowsApart(lost);
    ShowParts();
    _openingsSeen = openings;
}

void RoomEditorCarriedPieces::ShowParts() {
    for (const Piece& piece : _pieces) {
        for (const Part& part : piece.parts) {
            if (part.transform && part.transform->sceneObject().isActiveSelf() == part.isPutAway) {
                part.transform->sceneObject().setActive(!part.isPutAway);
            }
        }
    }
}

void RoomEditorCarriedPieces::GiveWalls(std::vector<Piece*> lost, const std::vector<RoomEditorWallSpan>& spans,
                                        float chainStart, float chainEnd) {
    std::vector<const RoomEditorWallSpan*> walls;
    for (const RoomEditorWallSpan& span : spans) {
        if (span.wall) {
            walls.push_back(&span);
        }
    }
    if (walls.empty()) {
        return;
    }
    // Left to right, and what overlaps goes together, so that a lift's frame and its stop stay one.
    std::ranges::sort(lost, {}, [](const Piece* piece) { return piece->laid.first; });
    std::vector<std::vector<Piece*>> groups;
    float reached = std::numeric_limits<float>::lowest();
    for (Piece* piece : lost) {
        if (piece->isPutAway) {
            continue;
        }
        if (groups.empty() || piece->laid.first > reached) {
            groups.emplace_back();
        }
        groups.back().push_back(piece);
        reached = std::max(reached, piece->laid.second);
    }
    // The lift's last: what hangs on the walls keeps to its walls, and where it has taken their room, the lift may
    // still stand clear of it further along the floor.
    std::ranges::stable_partition(
        groups, [](const std::vector<Piece*>& group) { return std::ranges::none_of(group, &Piece::isLift); });
    // A window put away looks for room by itself once all else has found its place.
    for (Piece* piece : lost) {
        if (piece->isPutAway) {
            groups.push_back({piece});
        }
    }
    const auto isWaiting = [&](const Piece& piece, std::size_t fromGroup) {
        for (std::size_t g = fromGroup; g < groups.size(); ++g) {
            if (std::ranges::find(groups[g], &piece) != groups[g].end()) {
                return true;
            }
        }
        return false;
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<Piece*>& group = groups[g];
        float from = std::numeric_limits<float>::max();
        float until = std::numeric_limits<float>::lowest();
        for (const Piece* piece : group) {
            from = std::min(from, piece->laid.first);
            until = std::max(until, piece->laid.second);
        }
        const float width = until - from;
        const float middle = 0.5f * (from + until);
        // The nearest first, and of two that it hangs over, the wider.
        const auto gapOf = [middle](const RoomEditorWallSpan& span) {
            return middle < span.left ? span.left - middle : middle > span.right ? middle - span.right : 0.f;
        };
        std::ranges::stable_sort(walls, [&](const RoomEditorWallSpan* a, const RoomEditorWallSpan* b) {
            const float gapA = gapOf(*a);
            const float gapB = gapOf(*b);
            return gapA != gapB ? gapA < gapB : a->right - a->left > b->right - b->left;
        });
        // What a wall carries already (or all the walls, without one), without the marks, which take no room, and
        // without what is still to come.
        const auto takenOn = [&](const RoomEditorWallSpan* span) {
            std::vector<std::pair<float, float>> taken;
            for (const Piece& other : _pieces) {
                if (other.transform && other.placed && (!span || other.wall == span->wall) && !isWaiting(other, g) &&
                    other.laid.second > other.laid.first) {
                    taken.push_back(other.laid);
                }
            }
            // The lift openings that a child has put on the walls, where they come to stand.
            for (const RoomEditorWallSpan* wall : walls) {
                if (!span || wall == span) {
                    for (const auto& [opening, stretch] : OpeningsOn({*wall})) {
                        taken.push_back(stretch);
                    }
                }
            }
            std::ranges::sort(taken);
            return taken;
        };
        // Of the stretches between `left` and `right` clear of what is taken, with a little space beside each, and
        // wide enough, how far the piece goes to the place nearest to where it was.
        const auto nearestRoom = [&](const std::vector<std::pair<float, float>>& taken, float left,
                                     float right) -> Option<float> {
            Option<float> best;
            const auto tryStretch = [&](float start, float end) {
                if (end - start >= width - NO_MOVE) {
                    const float by = std::clamp(from, start, std::max(start, end - width)) - from;
                    if (!best || std::abs(by) < std::abs(*best)) {
                        best = Some(by);
                    }
                }
            };
            float cursor = left;
            for (const auto& [start, end] : taken) {
                tryStretch(cursor, std::min(right, start - ROOM_BESIDE));
                cursor = std::max(cursor, end + ROOM_BESIDE);
            }
            tryStretch(cursor, right);
            return best;
        };
        const RoomEditorWallSpan* given = nullptr;
        float shift = 0;
        bool hasRoom = true;
        std::vector<std::pair<float, float>> openingsThere;
        for (const RoomEditorWallSpan* span : walls) {
            if (const Option<float> best = nearestRoom(takenOn(span), span->left, span->right)) {
                given = span;
                shift = *best;
                break;
            }
        }
        if (!given && std::ranges::any_of(group, &Piece::isLift)) {
            // The lift stands on the floor, in front of the walls: where no wall has room for it, it may stand
            // across the ends of walls, as long as it is inside the chain and clear of all that the walls carry.
            if (const Option<float> best = nearestRoom(takenOn(nullptr), chainStart, chainEnd)) {
                shift = *best;
                const float there = middle + shift;
                const auto gapAt = [there](const RoomEditorWallSpan& span) {
                    return there < span.left ? span.left - there : there > span.right ? there - span.right : 0.f;
                };
                given =
                    *std::ranges::min_element(walls, {}, [&](const RoomEditorWallSpan* span) { return gapAt(*span); });
            }
        }
        if (!given) {
            // No wall has room beside what it carries: the nearest takes it, inside its ends, or centred on it where
            // it is narrower, at the place where it covers the least of what is there, and of those the nearest. A
            // window covers another window or a lift opening only where nothing else is left to it, and is then put
            // away, as it is where it would hang past the ends of that wall.
            hasRoom = false;
            given = walls.front();
            const std::vector<std::pair<float, float>> taken = takenOn(given);
            std::vector<std::pair<float, float>> windows;
            if (std::ranges::any_of(group, &Piece::isWindow)) {
                for (const Piece& other : _pieces) {
                    if (other.transform && other.isWindow && other.placed && other.wall == given->wall &&
                        !isWaiting(other, g)) {
                        windows.push_back(other.laid);
                    }
                }
                for (const auto& [opening, stretch] : OpeningsOn({*given})) {
                    windows.push_back(stretch);
                    openingsThere.push_back(stretch);
                }
            }
            const auto overlapOf = [&](const std::vector<std::pair<float, float>>& stretches, float by) {
                float sum = 0;
                for (const auto& [start, end] : stretches) {
                    sum += std::max(0.f, std::min(end, until + by) - std::max(start, from + by));
                }
                return sum;
            };
            const auto covered = [&](float by) {
                return overlapOf(taken, by) + WINDOW_OVER_WINDOW * overlapOf(windows, by);
            };
            std::vector<float> places;
            if (width >= given->right - given->left) {
                places.push_back(given->x - middle);
            } else {
                const auto inside = [&](float start) {
                    return std::clamp(start, given->left, given->right - width) - from;
                };
                places.push_back(inside(from));
                for (const auto& [start, end] : taken) {
                    places.push_back(inside(start - ROOM_BESIDE - width));
                    places.push_back(inside(end + ROOM_BESIDE));
                }
            }
            shift = places.front();
            for (const float by : places) {
                const float less = covered(by);
                const float least = covered(shift);
                if (less < least - NO_MOVE || (less <= least + NO_MOVE && std::abs(by) < std::abs(shift))) {
                    shift = by;
                }
            }
        }
        for (Piece* piece : group) {
            if (std::abs(shift) >= NO_MOVE) {
                moveBy(*piece->transform, shift);
            }
            piece->laid = {piece->laid.first + shift, piece->laid.second + shift};
            piece->placed = true;
            const auto [pieceFrom, pieceUntil] = piece->laid;
            piece->hangsWithoutRoom =
                !hasRoom && piece->isWindow &&
                (pieceFrom < given->left - NO_MOVE || pieceUntil > given->right + NO_MOVE ||
                 std::ranges::any_of(openingsThere, [&](const std::pair<float, float>& opening) {
                     return pieceUntil > opening.first + NO_MOVE && pieceFrom < opening.second - NO_MOVE;
                 }));
            piece->wall = given->wall;
            piece->wallX = given->x;
            piece->overLeft = std::max(0.f, given->left - piece->laid.first);
            piece->overRight = std::max(0.f, piece->laid.second - given->right);
            piece->overStart = std::max(0.f, chainStart - piece->laid.first);
            piece->overEnd = std::max(0.f, piece->laid.second - chainEnd);
        }
    }
}

void RoomEditorCarriedPieces::KeepWindowsApart(const std::vector<Piece*>& given) {
    std::vector<Piece*> windows;
    for (const bool wasGiven : {false, true}) {
        for (Piece& piece : _pieces) {
            if (piece.transform && piece.isWindow && (std::ranges::find(given, &piece) != given.end()) == wasGiven) {
                windows.push_back(&piece);
            }
        }
    }
    std::vector<std::pair<float, float>> hung;
    for (Piece* window : windows) {
        const auto [from, until] = window->laid;
        // One put away that has been given no wall, as where the chain has none left, stays put away.
        if (until - from <= NO_MOVE || (window->isPutAway && !window->placed)) {
            continue;
        }
        const bool isOver =
            window->hangsWithoutRoom || std::ranges::any_of(hung, [&](const std::pair<float, float>& other) {
                return until > other.first + NO_MOVE && from < other.second - NO_MOVE;
            });
        if (isOver) {
            PutAwayWindow(*window);
        } else {
            if (window->isPutAway) {
                ShowWindow(*window);
            }
            hung.push_back(window->laid);
        }
    }
}

void RoomEditorCarriedPieces::PutAwayWindow(Piece& piece) {
    const float x = movableOf(*piece.transform).position2D().x;
    piece.awayFromX = {piece.laid.first - x, piece.laid.second - x};
    piece.isPutAway = true;
    piece.placed = false;
    piece.wall = {};
    piece.transform->sceneObject().setActive(false);
}

void RoomEditorCarriedPieces::ShowWindow(Piece& piece) {
    piece.isPutAway = false;
    piece.transform->sceneObject().setActive(true);
}

std::pair<float, float> RoomEditorCarriedPieces::AwayExtent(const Piece& piece) {
    const float x = movableOf(*piece.transform).position2D().x;
    return {x + piece.awayFromX.first, x + piece.awayFromX.second};
}

std::pair<float, float> RoomEditorCarriedPieces::ExtentOf(Transform& transform, bool isLift) const {
    const std::pair<float, float> extent = extentOf(transform);
    if (!isLift || extent.second - extent.first > NO_MOVE || _liftWidth <= NO_MOVE) {
        return extent;
    }
    const float x = 0.5f * (extent.first + extent.second);
    return {x - 0.5f * _liftWidth, x + 0.5f * _liftWidth};
}

std::pair<float, float> RoomEditorCarriedPieces::ExtentOf(const Piece& piece, bool withPutAway) const {
    std::vector<const Transform*> putAway;
    for (const Part& part : piece.parts) {
        if (part.transform && part.isPutAway) {
            putAway.push_back(part.transform.get());
        }
    }
    if (putAway.empty()) {
        return ExtentOf(*piece.transform, piece.isLift);
    }
    return extentOf(*piece.transform, putAway, withPutAway);
}

std::vector<std::pair<Handle<Transform>, std::pair<float, float>>>
RoomEditorCarriedPieces::OpeningsOn(const std::vector<RoomEditorWallSpan>& spans) {
    std::vector<std::pair<Handle<Transform>, std::pair<float, float>>> openings;
    for (const RoomEditorWallSpan& span : spans) {
        for (const Handle<Transform>& opening : span.openings) {
            if (!opening) {
                continue;
            }
            // It goes with its wall, and its wall keeps it on itself as the wall's width changes.
            const auto [from, until] = extentOf(*opening);
            float shift = 0;
            if (until - from >= span.right - span.left) {
                shift = span.x - 0.5f * (from + until);
            } else if (from < span.left) {
                shift = span.left - from;
            } else if (until > span.right) {
                shift = span.right - until;
            }
            if (until - from > NO_MOVE) {
                openings.emplace_back(opening, std::pair(from + shift, until + shift));
            }
        }
    }
    return openings;
}

Option<std::pair<float, float>> RoomEditorCarriedPieces::LiftNow() const {
    float from = std::numeric_limits<float>::max();
    float until = std::numeric_limits<float>::lowest();
    for (const Piece& piece : _pieces) {
        if (piece.isLift && piece.transform) {
            from = std::min(from, piece.laid.first);
            until = std::max(until, piece.laid.second);
        }
    }
    if (from > until && _liftDoors) {
        std::tie(from, until) = ExtentOf(*_liftDoors, true);
    }
    return until - from > NO_MOVE ? Some(std::pair(from, until)) : None;
}

Option<std::pair<float, float>> RoomEditorCarriedPieces::LiftDoorsNow() const {
    const Option<std::pair<float, float>> lift = LiftNow();
    if (!lift) {
        return None;
    }
    const float from = lift->first + _liftDoorsInset.first;
    const float until = lift->second - _liftDoorsInset.second;
    return until - from > NO_MOVE ? Some(std::pair(from, until)) : lift;
}

void RoomEditorCarriedPieces::FindWall(Piece& piece, const std::vector<RoomEditorWallSpan>& spans, float chainStart,
                                       float chainEnd) {
    // A row of units finds its wall as if every unit were shown, as it is laid out, and is clear of the lift where
    // what is shown of it is, or where none of it is.
    const auto [from, until] = ExtentOf(piece, true);
    if (!piece.isLift) {
        const auto [shownFrom, shownUntil] = ExtentOf(piece, false);
        const bool noneShown = !piece.parts.empty() && std::ranges::all_of(piece.parts, &Part::isPutAway);
        const auto clearOf = [&](const Option<std::pair<float, float>>& stretch) {
            return noneShown ||
                   (shownUntil - shownFrom > NO_MOVE &&
                    (!stretch || shownUntil <= stretch->first + NO_MOVE || shownFrom >= stretch->second - NO_MOVE));
        };
        piece.clearOfLift = clearOf(LiftNow());
        piece.clearOfLiftDoors = clearOf(LiftDoorsNow());
    }
    const float middle = 0.5f * (from + until);
    const RoomEditorWallSpan* behind = nullptr;
    float nearestGap = std::numeric_limits<float>::max();
    for (const RoomEditorWallSpan& span : spans) {
        if (!span.wall) {
            continue;
        }
        const float gap = middle < span.left ? span.left - middle : middle > span.right ? middle - span.right : 0;
        // Of two walls that it hangs over, as where one ends at its middle, the wider.
        if (gap < nearestGap ||
            (gap == nearestGap && behind && span.right - span.left > behind->right - behind->left)) {
            behind = &span;
            nearestGap = gap;
        }
    }
    // A row with units put away has been pushed from the lift, with what is shown of it, or where nothing is, with its
    // end, against the end of the chain on its wall's side: its wall is the one beside the lift on that side, whatever
    // of the lift's or the next room's walls the units put away would reach over.
    if (const Option<std::pair<float, float>> lift = LiftNow();
        lift && std::ranges::any_of(piece.parts, &Part::isPutAway)) {
        const auto [shownFrom, shownUntil] = ExtentOf(piece, false);
        const bool noneShown = std::ranges::all_of(piece.parts, &Part::isPutAway);
        const bool before = noneShown ? from - chainStart <= chainEnd - until
                                      : 0.5f * (shownFrom + shownUntil) < 0.5f * (lift->first + lift->second);
        const RoomEditorWallSpan* beside = nullptr;
        for (const RoomEditorWallSpan& span : spans) {
            if (span.wall &&
                (before ? span.right <= lift->first + BESIDE_THE_LIFT : span.left >= lift->second - BESIDE_THE_LIFT) &&
                (!beside || (before ? span.right > beside->right : span.left < beside->left))) {
                beside = &span;
            }
        }
        if (beside) {
            behind = beside;
        }
    }
    piece.wall = behind ? behind->wall : Handle<RoomEditorWall>();
    piece.placed = static_cast<bool>(behind);
    if (behind) {
        piece.wallX = behind->x;
        piece.overLeft = std::max(0.f, behind->left - from);
        piece.overRight = std::max(0.f, until - behind->right);
        piece.overStart = std::max(0.f, chainStart - from);
        piece.overEnd = std::max(0.f, until - chainEnd);
    }
}

std::pair<float, float> RoomEditorCarriedPieces::FollowEnds(float start, float end, float authoredStart,
                                                            float authoredEnd) {
    const auto shiftOf = [](float by) { return std::abs(by) < NO_MOVE ? 0.f : by; };
    const float leftShift = shiftOf(start - authoredStart);
    const float rightShift = shiftOf(end - authoredEnd);
    for (const End& piece : _ends) {
        if (piece.transform) {
            setLocalX(*piece.transform, piece.authoredX + (piece.isLeft ? leftShift : rightShift));
        }
    }
    for (const Across& across : _across) {
        if (across.renderer) {
            setLocalX(across.renderer->transform(), across.authoredX + leftShift);
            const float width = std::max(0.f, across.authoredWidth + rightShift - leftShift);
            if (std::abs(across.renderer->size().x - width) >= NO_MOVE) {
                across.renderer->setSize(Vector2(width, across.renderer->size().y));
            }
        }
    }
    const Option<std::pair<float, float>> seen = std::exchange(_chainSeen, Some(std::pair(start, end)));
    if (!seen || _ends.empty()) {
        return {0.f, 0.f};
    }
    const auto movedBy = [](float now, float before) { return std::abs(now - before) < NO_MOVE ? 0.f : now - before; };
    return {movedBy(start, seen->first), movedBy(end, seen->second)};
}

} // namespace dv::game
