#include "game/house/whole_floor_sorting.h"

#include "core/values/hash.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/room_items.h"
#include "game/house/room_parts.h"
#include "game/house/side_wall.h"
#include "game/house/wall.h"
#include "game/house/whole_floor.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/records.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/sorting/sorting_helpers.h"
#include "game/surfaces/surface.h"
#include "kit/buttons/ui_button.h"

#include <algorithm>
#include <cmath>

namespace dv::game {
namespace {

/// A level counts as reached within this.
constexpr float REACH_TOLERANCE = 0.001f;
/// A straight wall this close to a floor area's back edge is its back wall, not a neighbour.
constexpr float BACK_WALL_DISTANCE = 0.1f;
/// The reach of a floor area that has no neighbour on that side.
constexpr float NO_REACH = -9999;
/// The bottom of the lowest groups.
constexpr float NO_LOWER_LEVEL = -99;
/// How far a group's box stays inside the floor areas it covers, so that neighbouring boxes do not touch.
constexpr float GROUP_BOX_INSET = 0.1f;

float worldX(const InteractableObjectBaseInit& object) {
    return object.getTransform().position2D().x;
}

/// One cell of the reach table: a floor area at a level.
struct Reach {
    bool top = false;
    bool left = false;
    bool right = false;
};

} // namespace

void RoomEditorWholeFloor::CalcCommonSortingStuff(bool /*forHandles*/) {
    using WallSortedData = RoomEditorWallSortedData;
    using FloorData = RoomEditorFloorData;
    using GroupData = RoomEditorGroupData;

    // The pieces on the floor, by kind.
    std::vector<WallSortedData> wallsSorted;
    std::vector<Handle<RoomEditorFloorVisual>> visuals;
    std::vector<Handle<RoomEditorFloorSeparatorVisual>> separators;
    Handle<InteractableObjectBaseInit> background;
    Handle<InteractableObjectBaseInit> elevatorOpening;
    std::vector<Handle<RoomEditorAnalyticsZone>> analyticsZones;
    const RoomEditorRoomParts& parts = roomEditorRoomParts();
    for (const SnappedState& state : _snapperHolder->currentlySnapped().value()) {
        const Handle<InteractableObjectBaseInit>& object = state.holderData.snapperObject;
        if (!object) {
            continue;
        }
        if (const auto wall = object->GetProperty<RoomEditorWall>()) {
            wallsSorted.push_back({object, object->sortingPosition().worldPos().y, worldX(*object),
                                   wall->leftSideBottomTr().position().x, wall->rightSideBottomTr().position().x,
                                   false});
            // A later opening replaces an earlier one, also across walls.
            const auto holder =
                wall->snapperHolderForwarder() ? wall->snapperHolderForwarder()->GetProperty() : nullptr;
            if (holder && parts.elevatorOpening) {
                for (const SnappedState& onWall : holder->currentlySnapped().value()) {
                    if (const auto& item = onWall.holderData.snapperObject; item && parts.elevatorOpening(*item)) {
                        elevatorOpening = item;
                    }
                }
            }
        } else if (const auto side = object->GetProperty<RoomEditorWallSide>()) {
            const float a = side->leftSideBottomTr().position().x;
            const float b = side->rightSideBottomTr().position().x;
            wallsSorted.push_back({object, object->sortingPosition().worldPos().y, worldX(*object), std::min(a, b),
                                   std::max(a, b), true});
        } else if (const auto visual = object->GetProperty<RoomEditorFloorVisual>()) {
            visuals.push_back(visual);
        } else if (const auto separator = object->GetProperty<RoomEditorFloorSeparatorVisual>()) {
            separators.push_back(separator);
        } else if (parts.isBackground && parts.isBackground(*object)) {
            background = object;
        } else if (const auto zone = object->GetProperty<RoomEditorAnalyticsZone>()) {
            analyticsZones.push_back(zone);
        }
    }
    // Walls without a floor visual, as when every wall draws a floor edge, are still laid out: keeping the data of
    // the floor as it was before would leave what this rebuild spawned out of the sort (see the one group below).
    if (wallsSorted.empty()) {
        return;
    }

    std::ranges::stable_sort(wallsSorted, {}, &WallSortedData::xCenter);
    std::ranges::stable_sort(visuals, {}, [](const auto& visual) { return worldX(visual->owner()); });
    std::ranges::stable_sort(separators, {}, [](const auto& separator) { return worldX(separator->owner()); });
    std::vector<float> levels;
    for (const WallSortedData& wall : wallsSorted) {
        // Levels are told apart exactly.
        if (std::ranges::find(levels, wall.bottomY) == levels.end()) {
            levels.push_back(wall.bottomY);
        }
    }
    std::ranges::sort(levels, std::greater{});

    // Floor areas and walls in one order, areas first on a tie.
    using Mixed = Either<Handle<RoomEditorFloorColliders>, int>;
    std::vector<std::pair<float, Mixed>> mixed;
    for (const Handle<RoomEditorFloorColliders>& colliders : currentFloorColliders) {
        if (colliders && colliders->hasOwner()) {
            mixed.emplace_back(worldX(colliders->owner()), Mixed::Left(colliders));
        }
    }
    for (int w = 0; w < static_cast<int>(wallsSorted.size()); ++w) {
        mixed.emplace_back(wallsSorted[w].xCenter, Mixed::Right(w));
    }
    std::ranges::stable_sort(mixed, {}, [](const auto& entry) { return entry.first; });

    std::vector<FloorData> floors;
    const auto neighbourWall = [&](int from, int step, float topY) -> Option<std::pair<float, float>> {
        for (int n = 1; n <= 3; ++n) {
            const int at = from + step * n;
            if (at < 0 || at >= static_cast<int>(mixed.size())) {
                continue;
            }
            if (const int* w = mixed[at].second.ifRight()) {
                const WallSortedData& wall = wallsSorted[*w];
                if (wall.isSide || std::abs(wall.bottomY - topY) > BACK_WALL_DISTANCE) {
                    return std::pair(wall.bottomY, wall.xCenter);
                }
            }
        }
        return None;
    };
    for (int idx = 0; idx < static_cast<int>(mixed.size()); ++idx) {
        if (const Handle<RoomEditorFloorColliders>* colliders = mixed[idx].second.ifLeft()) {
            const RoomEditorFloorColliders& area = **colliders;
            const float topY = area.topY();
            floors.push_back({worldX(area.owner()), topY, area.bottomY(), std::min(area.leftX1(), area.leftX2()),
                              std::max(area.rightX1(), area.rightX2()), neighbourWall(idx, -1, topY),
                              neighbourWall(idx, 1, topY), *colliders, -1});
        }
    }
    std::ranges::stable_sort(floors, {}, &FloorData::x);

    // Which floor area reaches which level, on top and towards each side.
    const int levelCount = static_cast<int>(levels.size());
    const int floorCount = static_cast<int>(floors.size());
    std::vector<std::vector<Reach>> reach(levelCount, std::vector<Reach>(floorCount));
    for (int u = 0; u < levelCount; ++u) {
        const float y = levels[u];
        for (int i = 0; i < floorCount; ++i) {
            const float l = floors[i].leftWallY ? floors[i].leftWallY->first : i > 0 ? floors[i - 1].topY : NO_REACH;
            const float r = floors[i].rightWallY ? floors[i].rightWallY->first
                            : i + 1 < floorCount ? floors[i + 1].topY
                                                 : NO_REACH;
            reach[u][i] = {floors[i].topY + REACH_TOLERANCE >= y, l + REACH_TOLERANCE >= y, r + REACH_TOLERANCE >= y};
        }
    }

    std::vector<GroupData> groupDatas;
    for (int u = 0; u < levelCount; ++u) {
        for (int i = 0; i < floorCount; ++i) {
            if (!reach[u][i].top) {
                continue;
            }
            int until = i;
            while (until + 1 < floorCount && reach[u][until + 1].top && reach[u][until + 1].left &&
                   reach[u][until].right) {
                ++until;
            }
            int end = u;
            while (end + 1 < levelCount) {
                bool same = true;
                for (int c = i; c <= until; ++c) {
                    const Reach& below = reach[end + 1][c];
                    same = same && below.top && below.left == reach[u][c].left && below.right == reach[u][c].right;
                }
                if (!same) {
                    break;
                }
                ++end;
            }
            const float topY = levels[u];
            const float bottomY = end + 1 < levelCount ? levels[end + 1] : NO_LOWER_LEVEL;
            const float left = floors[i].minLeftX + GROUP_BOX_INSET;
            const float right = floors[until].maxRightX - GROUP_BOX_INSET;
            const float boxTop = topY + (bottomY - topY) * 0.05f;
            float groupMidX;
            if (left <= midX && midX <= right) {
                groupMidX = midX;
            } else {
                groupMidX = floors[until].x < midX ? floors[until].x : floors[i].x;
            }
            groupDatas.push_back({Vector3((left + right) * 0.5f, (bottomY + boxTop) * 0.5f, 0),
                                  Vector3(right - left, boxTop - bottomY, 0.1f), groupMidX, topY, bottomY,
                                  std::make_shared<OrderedSet<int>>(), std::make_shared<OrderedSet<int>>(), i, until,
                                  -1, -1});
            for (int v = u; v <= end; ++v) {
                for (int c = i; c <= until; ++c) {
                    reach[v][c].top = false;
                }
            }
        }
    }

    // A floor whose walls all draw floor edges has no floor area, so no group stands under its walls. One group over
    // the whole floor draws them and their separators, or the sort would keep the data of the floor as it was before
    // and leave out what the rebuild spawned since.
    if (groupDatas.empty()) {
        const float left = std::ranges::min(wallsSorted, {}, &WallSortedData::xMin).xMin;
        const float right = std::ranges::max(wallsSorted, {}, &WallSortedData::xMax).xMax;
        const float topY = levels.front();
        groupDatas.push_back({Vector3((left + right) * 0.5f, (NO_LOWER_LEVEL + topY) * 0.5f, 0),
                              Vector3(right - left, topY - NO_LOWER_LEVEL, 0.1f), (left + right) * 0.5f, topY,
                              NO_LOWER_LEVEL, std::make_shared<OrderedSet<int>>(), std::make_shared<OrderedSet<int>>(),
                              0, -1, -1, -1});
    }

    // Far from the middle first, then higher boxes first.
    std::ranges::stable_sort(groupDatas, [this](const GroupData& a, const GroupData& b) {
        const float da = std::abs(a.midX - midX);
        const float db = std::abs(b.midX - midX);
        if (da != db) {
            return da > db;
        }
        return a.center.y > b.center.y;
    });
    for (int g = 0; g < static_cast<int>(groupDatas.size()); ++g) {
        for (int j = groupDatas[g].floorIdxFrom; j <= groupDatas[g].floorIdxUntil; ++j) {
            if (floors[j].groupIdx < 0) {
                floors[j].groupIdx = g;
            }
        }
    }

    // Runs of walls, each drawn with one group.
    std::vector<std::pair<int, int>> floorSeparatorGroups;
    std::vector<std::vector<Handle<RoomEditorDoor>>> doorGroups;
    OrderedMap<int, int> floorVisualsAssignedToGroups;
    const auto spans = [](const GroupData& group, float x) {
        return group.center.x - group.size.x / 2 <= x && x <= group.center.x + group.size.x / 2;
    };
    const auto groupUnder = [&](float x, float bottom) -> int {
        int best = -1;
        for (int g = 0; g < static_cast<int>(groupDatas.size()); ++g) {
            if (spans(groupDatas[g], x) &&
                (best < 0 || std::abs(groupDatas[g].topY - bottom) < std::abs(groupDatas[best].topY - bottom))) {
                best = g;
            }
        }
        if (best >= 0) {
            return best;
        }
        // A wall narrower than the boxes' inset has its middle in the floor area at its feet but outside that area's
        // box, and a wall made a floor edge has no floor area in front of it at all, however wide it is. Either goes
        // with the nearest box, so that it and its floor are still drawn rather than left out of the sort.
        float bestDistance = 0;
        for (int g = 0; g < static_cast<int>(groupDatas.size()); ++g) {
            const GroupData& group = groupDatas[g];
            const float distance = std::max(std::abs(x - group.center.x) - std::max(group.size.x, 0.f) / 2, 0.f);
            if (best < 0 || distance < bestDistance ||
                (distance == bestDistance &&
                 std::abs(group.topY - bottom) < std::abs(groupDatas[best].topY - bottom))) {
                best = g;
                bestDistance = distance;
            }
        }
        return best;
    };
    // The straight wall that each separator stands on. A new side wall takes its width from the walls beside it only
    // once the chain has been laid out, so in the rebuild after it is added its corners reach over the walls on either
    // side, and the run that it ends over a separator on the thin wall beyond. A separator goes with the run of the
    // wall under it, or, standing on none, with the first run that reaches it, and is drawn by one group only.
    std::vector<int> separatorWall(separators.size(), -1);
    for (int s = 0; s < static_cast<int>(separators.size()); ++s) {
        const float x = separators[s]->midPt().position().x;
        for (int w = 0; w < static_cast<int>(wallsSorted.size()); ++w) {
            if (!wallsSorted[w].isSide && wallsSorted[w].xMin <= x && x <= wallsSorted[w].xMax) {
                separatorWall[s] = w;
                break;
            }
        }
    }
    std::vector<bool> separatorTaken(separators.size(), false);
    const auto assignRun = [&](int min, int max) {
        int top = min;
        for (int w = min; w <= max; ++w) {
            if (wallsSorted[w].bottomY >= wallsSorted[top].bottomY) {
                top = w;
            }
        }
        const float anchorX = wallsSorted[top].xCenter;
        const float anchorBottom = wallsSorted[top].bottomY;
        const int runGroup = groupUnder(anchorX, anchorBottom);

        // Floor visuals.
        if (runGroup >= 0) {
            const float a = wallsSorted[min].xMin;
            const float b = wallsSorted[max].xMax;
            std::vector<int> taken;
            for (int v = 0; v < static_cast<int>(visuals.size()); ++v) {
                const float x = visuals[v]->topPt().position().x;
                if (taken.empty()) {
                    if (x >= a) {
                        taken.push_back(v);
                    }
                } else if (x < b) {
                    taken.push_back(v);
                } else {
                    break;
                }
            }
            for (const int v : taken) {
                if (int* assigned = floorVisualsAssignedToGroups.find(v)) {
                    const GroupData& old = groupDatas[*assigned];
                    if (std::abs(old.topY - anchorBottom) <= std::abs(groupDatas[runGroup].topY - anchorBottom)) {
                        continue;
                    }
                    old.maybeFloorVisualGroupIdx->erase(v);
                    *assigned = runGroup;
                } else {
                    floorVisualsAssignedToGroups[v] = runGroup;
                }
                groupDatas[runGroup].maybeFloorVisualGroupIdx->insert(v);
            }
        }

        // Floor separators.
        if (!separators.empty()) {
            const float xFrom = wallsSorted[min].xMin;
            const float xUntil = wallsSorted[max].xMax;
            int group = -1;
            for (int g = 0; g < static_cast<int>(groupDatas.size()); ++g) {
                const float x = groupDatas[g].center.x;
                if (xFrom <= x && x <= xUntil && (group < 0 || groupDatas[g].center.y > groupDatas[group].center.y)) {
                    group = g;
                }
            }
            // A run can be narrower than every group under it, as a thin wall standing alone between two walls of
            // another height is: no group's middle then lies within it. Its separators go with the group that its
            // walls are drawn with, or they would be drawn with none.
            if (group < 0) {
                group = runGroup;
            }
            if (group >= 0) {
                int least = -1;
                int greatest = -1;
                for (int s = 0; s < static_cast<int>(separators.size()); ++s) {
                    const float x = separators[s]->midPt().position().x;
                    const bool inRun = separatorWall[s] >= 0 ? min <= separatorWall[s] && separatorWall[s] <= max
                                                             : xFrom <= x && x <= xUntil;
                    if (inRun && !separatorTaken[s]) {
                        least = least < 0 ? s : least;
                        greatest = s;
                    }
                }
                if (least >= 0) {
                    const int old = groupDatas[group].maybeFloorSeparatorGroupIdx;
                    if (old >= 0) {
                        // A group under several runs keeps the separators of each: its one range grows to hold both
                        // unless that would take in a separator that another group draws.
                        const int from = std::min(floorSeparatorGroups[old].first, least);
                        const int until = std::max(floorSeparatorGroups[old].second, greatest);
                        const bool takesOthers = std::ranges::any_of(groupDatas, [&](const GroupData& other) {
                            const int index = other.maybeFloorSeparatorGroupIdx;
                            return index >= 0 && index != old && floorSeparatorGroups[index].first <= until &&
                                   from <= floorSeparatorGroups[index].second;
                        });
                        if (takesOthers) {
                            Log::Error(format("aaa2.maybeFloorSeparatorGroupIdx already assigned: {}", old));
                        } else {
                            least = from;
                            greatest = until;
                        }
                    }
                    groupDatas[group].maybeFloorSeparatorGroupIdx = static_cast<int>(floorSeparatorGroups.size());
                    floorSeparatorGroups.emplace_back(least, greatest);
                    std::fill(separatorTaken.begin() + least, separatorTaken.begin() + greatest + 1, true);
                }
            }
        }

        // Walls.
        if (runGroup >= 0) {
            for (int w = min; w <= max; ++w) {
                groupDatas[runGroup].maybeWallGroupIdx->insert(w);
            }
        }

        // The doors on the run's straight walls go with the frontmost group under the run.
        const float doorsFrom = wallsSorted[min].xCenter;
        const float doorsUntil = wallsSorted[max].xCenter;
        int doorGroup = -1;
        for (int g = 0; g < static_cast<int>(groupDatas.size()); ++g) {
            const GroupData& group = groupDatas[g];
            const bool overlaps =
                group.center.x - group.size.x / 2 <= doorsUntil && doorsFrom <= group.center.x + group.size.x / 2;
            if (overlaps && (doorGroup < 0 || group.center.y < groupDatas[doorGroup].center.y)) {
                doorGroup = g;
            }
        }
        if (doorGroup < 0) {
            return;
        }
        std::vector<Handle<RoomEditorDoor>> doors;
        for (int w = min; w <= max; ++w) {
            const Handle<InteractableObjectBaseInit>& object = wallsSorted[w].i;
            const auto wall = object && !wallsSorted[w].isSide ? object->GetProperty<RoomEditorWall>() : nullptr;
            const auto holder =
                wall && wall->snapperHolderForwarder() ? wall->snapperHolderForwarder()->GetProperty() : nullptr;
            if (!holder) {
                continue;
            }
            for (const SnappedState& state : holder->currentlySnapped().value()) {
                const Handle<InteractableObjectBaseInit>& snapped = state.holderData.snapperObject;
                if (const auto door = snapped ? snapped->GetProperty<RoomEditorDoor>() : nullptr) {
                    doors.push_back(door);
                }
            }
        }
        if (!doors.empty()) {
            groupDatas[doorGroup].maybeDoorGroupIdx = static_cast<int>(doorGroups.size());
            doorGroups.push_back(std::move(doors));
        }
    };

    const int wallCount = static_cast<int>(wallsSorted.size());
    const auto shouldContinue = [&](int a, int b) { return wallsSorted[a].bottomY >= wallsSorted[b].bottomY - 0.01f; };
    int start = 0;
    for (int w = 1; w < wallCount; ++w) {
        if (std::abs(midX - wallsSorted[w].xCenter) < std::abs(midX - wallsSorted[start].xCenter)) {
            start = w;
        }
    }
    int firstMin = start;
    while (firstMin > 0 && shouldContinue(firstMin, firstMin - 1)) {
        --firstMin;
    }
    int firstMax = start;
    while (firstMax + 1 < wallCount && shouldContinue(firstMax, firstMax + 1)) {
        ++firstMax;
    }
    assignRun(firstMin, firstMax);
    for (int until = firstMin - 1; until >= 0;) {
        int from = until;
        while (from > 0 && shouldContinue(from, from - 1)) {
            --from;
        }
        assignRun(from, until);
        until = from - 1;
    }
    // The runs to the right reach the floor's last wall as those to the left reach its first: an edge wall beyond the
    // last floor area, in a run of its own, would lie under no group and be left out of the sort.
    for (int from = firstMax + 1; from < wallCount;) {
        int until = from;
        while (until + 1 < wallCount && shouldContinue(until, until + 1)) {
            ++until;
        }
        assignRun(from, until);
        from = until + 1;
    }
    // A run takes the visuals whose top points lie along its walls. A floor area that reaches past the floor's last
    // wall, as the one behind a low wall that a taller wall follows at the end of the walls does, has its top point
    // beyond every run: its visual goes with the group that owns its area, or no group would draw it.
    for (int v = 0; v < static_cast<int>(visuals.size()); ++v) {
        if (floorVisualsAssignedToGroups.find(v)) {
            continue;
        }
        const auto entry = std::ranges::find_if(floors, [&](const FloorData& floor) {
            return floor.groupIdx >= 0 && floor.floorColliders && floor.floorColliders->maybeFloorVisual == visuals[v];
        });
        if (entry != floors.end()) {
            floorVisualsAssignedToGroups[v] = entry->groupIdx;
            groupDatas[entry->groupIdx].maybeFloorVisualGroupIdx->insert(v);
        }
    }

    auto data = std::make_shared<RoomEditorWholeFloorDataForSorting>();
    data->bgOpt = background;
    data->elevatorOpeningOpt = elevatorOpening;
    data->analyticsZones = std::move(analyticsZones);
    data->wallsSorted = std::move(wallsSorted);
    data->floorVisualsSorted = std::move(visuals);
    data->floorSeparatorsSorted = std::move(separators);
    data->floorSeparatorGroups = std::move(floorSeparatorGroups);
    data->doorGroups = std::move(doorGroups);
    data->floors = std::move(floors);
    data->groups = std::move(groupDatas);
    data->ysTopToBottom = std::move(levels);
    dataForSorting = std::move(data);
}

Option<RoomLayers> RoomEditorWholeFloor::roomLayers() const {
    if (dataForSorting) {
        return RoomLayers{dataForSorting->bgOpt, dataForSorting->elevatorOpeningOpt};
    }
    return isDirty ? Some(RoomLayers{}) : None;
}

Option<float> RoomEditorWholeFloor::depthInFrontOfWallsAt(Vector2 place) const {
    // The group whose box reaches over the place, with its floor line nearest to it; else the nearest box.
    const auto distance = [&](const WallsFront& front) {
        return std::pair(std::max({front.left - place.x, place.x - front.right, 0.f}), std::abs(front.topY - place.y));
    };
    const auto nearest = std::ranges::min_element(_wallsFronts, {}, distance);
    return nearest == _wallsFronts.end() ? None : Some(nearest->z);
}

std::int32_t RoomEditorGroupData::GetHashCode() const {
    std::int32_t hash = 0;
    const auto add = [&](std::int32_t value) { hash = hash * 397 ^ value; };
    add(HashOf(center.x) ^ HashOf(center.y) ^ HashOf(center.z));
    add(HashOf(size.x) ^ HashOf(size.y) ^ HashOf(size.z));
    add(HashOf(midX));
    add(HashOf(topY));
    add(HashOf(bottomY));
    add(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(maybeWallGroupIdx.get())));
    add(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(maybeFloorVisualGroupIdx.get())));
    add(floorIdxFrom);
    add(floorIdxUntil);
    add(maybeFloorSeparatorGroupIdx);
    add(maybeDoorGroupIdx);
    return hash;
}

std::string RoomEditorGroupData::ToString() const {
    const auto indices = [](const std::shared_ptr<OrderedSet<int>>& set) {
        std::string text;
        if (set) {
            for (const int index : *set) {
                text += (text.empty() ? "" : ", ") + std::to_string(index);
            }
        }
        return "[" + text + "]";
    };
    return format("GroupData(center: {}, size: {}, midX: {}, topY: {}, bottomY: {}, maybeWallGroupIdx: {}, "
                  "maybeFloorVisualGroupIdx: {}, floorIdxFrom: {}, floorIdxUntil: {}, maybeFloorSeparatorGroupIdx: {}, "
                  "maybeDoorGroupIdx: {})",
                  dv::ToString(center), dv::ToString(size), midX, topY, bottomY, indices(maybeWallGroupIdx),
                  indices(maybeFloorVisualGroupIdx), floorIdxFrom, floorIdxUntil, maybeFloorSeparatorGroupIdx,
                  maybeDoorGroupIdx);
}

std::int32_t RoomItemForSorting::GetHashCode() const {
    std::int32_t value = 0;
    if (const auto* wall = std::get_if<0>(&_value)) {
        value = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(wall->get()));
    } else if (const auto* side = std::get_if<1>(&_value)) {
        value = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(side->get()));
    } else {
        const auto& [a, b, c, d] = std::get<2>(_value);
        value = HashFields(a, b, c, d);
    }
    return MixHash(HashOf(getCase()), value);
}

std::string RoomItemForSorting::ToString() const {
    static constexpr std::array NAMES{"Wall", "SideWall", "FloorColliderItems"};
    std::string value;
    if (const auto* wall = std::get_if<0>(&_value)) {
        value = dv::ToString(*wall);
    } else if (const auto* side = std::get_if<1>(&_value)) {
        value = dv::ToString(*side);
    } else {
        const auto& [a, b, c, d] = std::get<2>(_value);
        value = format("({}, {}, {}, {})", a, b, c, d);
    }
    return format("RoomItemForSorting({}, {})", NAMES.at(_value.index()), value);
}

} // namespace dv::game

namespace dv::game {
namespace {

using SortingHelpers::SortObjectsV2;

ISortable* sortableOf(const Handle<InteractableObjectBaseInit>& object) {
    return object ? object.get() : nullptr;
}

float place(InteractableObjectBaseInit& object, int recursionDepth, float zSoFar) {
    return object.SortItself(recursionDepth + 1, zSoFar);
}

bool isOneOf(const Handle<SnapType>& type, std::span<const Handle<SnapType>> types) {
    return type && std::ranges::find(types, type) != types.end();
}

/// How deep each of the walls' own pictures is laid out: as thin as a wall.
constexpr float WALL_FIXTURE_DEPTH = 0.01f;

/// How far out into the room from a wall's foot the fixtures and furniture stand that a lift's opening at that foot is
/// drawn in front of.
constexpr float AGAINST_THE_WALL = 0.6f;

/// Whether a thing keeps its place while the room editor is closed, as the kitchen's units and the furniture do,
/// unlike a toy or a person.
bool standsFixed(const InteractableObjectBaseInit& object) {
    if (object.isCharacter()) {
        return false;
    }
    const auto draggable = object.GetProperty<IDraggable>();
    const Option<ObjectEnableDragFlags> flags = draggable ? draggable->roomEditorEnableDragOverride() : None;
    return !draggable || (flags && !hasFlag(*flags, ObjectEnableDragFlags::NonRoomEditor));
}

/// Orders the lift's opening among what stands on the floor: just in front of the fixtures and furniture that stand
/// against its wall across it, as the kitchen's counters do, so that the opening and the lift that stops in it are
/// drawn over them where a child let it go, and behind whatever stands further out in the room.
void placeAmongTheStanding(InteractableObjectBaseInit& opening,
                           std::span<const Handle<InteractableObjectBaseInit>> standing) {
    const Vector2 foot = opening.position2D();
    const Rect box = opening.currentSortingData().ToRendererBounds(opening.transform()).rect();
    float y = foot.y;
    for (const Handle<InteractableObjectBaseInit>& object : standing) {
        if (!object || object.get() == &opening || !standsFixed(*object)) {
            continue;
        }
        const float at = object->sortingPosition().worldPos().y;
        if (at < foot.y - AGAINST_THE_WALL || at >= y ||
            !object->currentSortingData().ToRendererBounds(object->transform()).rect().overlaps(box)) {
            continue;
        }
        y = at;
    }
    const float sortY = y - REACH_TOLERANCE;
    if (std::abs(opening.sortingPosition().worldPos().y - sortY) > REACH_TOLERANCE / 2) {
        opening.SetLocalSortingPosition(
            SortingPosition::InferParentFromWp(opening.transform(), Vector3(foot.x, sortY, 0)));
    }
}

/// How far a wall's own pictures may reach past its ends, as the lines of a banded paint do, and still be drawn in its
/// turn among the walls beside it.
constexpr float OWN_REACH = 0.05f;

/// Whether a straight wall's own pictures reach over the walls beside it, as the column between two of Home's rooms
/// does with its curtains and the caps of its rail and skirting. What hangs on the wall is not its own.
bool reachesOverTheWallsBeside(const RoomEditorWallSortedData& wall) {
    if (wall.isSide || !wall.i) {
        return false;
    }
    const InteractableObjectHolder* own = &wall.i->holder();
    for (const engine::Renderer* renderer : wall.i->sceneObject().componentsInChildren<engine::Renderer>()) {
        const Rect box = renderer->bounds().rect();
        // A picture with nothing to draw yet, as the lines of a paint without bands, has no place to reach from.
        if (!renderer->isActiveAndEnabled() || box.width <= 0 ||
            renderer->sceneObject().componentInParents<InteractableObjectHolder>() != own) {
            continue;
        }
        if (box.xMin() < wall.xMin - OWN_REACH || box.xMax() > wall.xMax + OWN_REACH) {
            return true;
        }
    }
    return false;
}

/// The walls of a group in the order in which they are drawn: from the left, but those whose pictures reach over the
/// walls beside them after all the others, so that no wall beside one covers a part of it.
std::vector<int> wallsInDrawingOrder(const RoomEditorWholeFloorDataForSorting& data, const RoomEditorGroupData& group) {
    std::vector<int> order;
    for (const int index : *group.maybeWallGroupIdx) {
        if (index >= 0 && index < static_cast<int>(data.wallsSorted.size())) {
            order.push_back(index);
        }
    }
    std::ranges::stable_partition(order,
                                  [&](int index) { return !reachesOverTheWallsBeside(data.wallsSorted[index]); });
    return order;
}

} // namespace

std::vector<std::vector<Handle<Transform>>>
RoomEditorWholeFloor::wallFixturesByWall(const RoomEditorWholeFloorDataForSorting& data) const {
    const int wallCount = static_cast<int>(data.wallsSorted.size());
    std::vector<std::vector<Handle<Transform>>> byWall(wallCount);
    if (!_wallFixtures) {
        return byWall;
    }
    // The straight walls in the order in which the groups draw them, each with its group.
    std::vector<std::pair<int, int>> drawn;
    for (int group = 0; group < static_cast<int>(data.groups.size()); ++group) {
        for (const int index : wallsInDrawingOrder(data, data.groups[group])) {
            if (!data.wallsSorted[index].isSide && data.wallsSorted[index].i) {
                drawn.emplace_back(index, group);
            }
        }
    }
    if (drawn.empty()) {
        return byWall;
    }
    for (int c = 0; c < _wallFixtures->childCount(); ++c) {
        Transform& fixture = _wallFixtures->child(c);
        float left = fixture.position().x;
        float right = left;
        for (const engine::Renderer* renderer : fixture.sceneObject().componentsInChildren<engine::Renderer>()) {
            const Rect box = renderer->bounds().rect();
            left = std::min(left, box.xMin());
            right = std::max(right, box.xMax());
        }
        // The last drawn of the walls that it lies over, so that none of them covers a part of it, but of the first
        // group that draws one of them: what hangs on a group's walls is drawn after all of them, so that what hangs
        // on any of those walls shows over it, where a child has given them heights that part them into groups too.
        // Over none, as where a child has narrowed the walls, the nearest.
        int behind = -1;
        int behindGroup = -1;
        int nearest = -1;
        float nearestGap = 0;
        for (const auto& [index, group] : drawn) {
            const RoomEditorWallSortedData& wall = data.wallsSorted[index];
            const float gap = std::max(wall.xMin - right, left - wall.xMax);
            if (gap < 0 && (behind < 0 || group == behindGroup)) {
                behind = index;
                behindGroup = group;
            }
            if (nearest < 0 || gap < nearestGap) {
                nearest = index;
                nearestGap = gap;
            }
        }
        byWall[behind >= 0 ? behind : nearest].emplace_back(fixture);
    }
    return byWall;
}

bool RoomEditorWholeFloor::sortsItsItemsElsewhere() const {
    return _floorItemsSortedWith && _floorItemsSortedWith->GetProperty();
}

void RoomEditorWholeFloor::collectFloorItems(
    const RoomEditorFloorColliders& area,
    std::vector<std::pair<Handle<InteractableObjectBaseInit>, float>>& into) const {
    const auto surface = area.surfaceForwarder() ? area.surfaceForwarder()->GetProperty() : nullptr;
    if (!surface) {
        return;
    }
    const auto& ridersOf = roomEditorRoomParts().ridersOf;
    for (const Handle<InteractableObjectBaseInit>& object : surface->currentlySnapped().value()) {
        if (!object) {
            continue;
        }
        into.emplace_back(object, object->sortingPosition().worldPos().y);
        // A vehicle or a truck stands where it is, not where its spot is.
        for (const Handle<InteractableObjectBaseInit>& rider :
             ridersOf ? ridersOf(*object) : std::vector<Handle<InteractableObjectBaseInit>>()) {
            if (rider) {
                into.emplace_back(rider, rider->position2D().y);
            }
        }
    }
    for (const Handle<InteractableObjectBaseInit>& object : surface->objectsToSortAdditionally()) {
        if (object) {
            into.emplace_back(object, object->sortingPosition().worldPos().y);
        }
    }
}

void RoomEditorWholeFloor::collectStanding(LyingObjects& into) const {
    // As in its own sort, a floor that waits for its first rebuild leaves its things at their depth.
    if (!sortsItsItemsElsewhere() || (!dataForSorting && isDirty)) {
        return;
    }
    std::vector<std::pair<Handle<InteractableObjectBaseInit>, float>> items;
    for (const Handle<RoomEditorFloorColliders>& area : currentFloorColliders) {
        if (area && area->hasOwner()) {
            collectFloorItems(*area, items);
        }
    }
    for (const auto& [object, y] : items) {
        into.push_back(object);
    }
    const Handle<InteractableObjectBaseInit> opening =
        dataForSorting ? dataForSorting->elevatorOpeningOpt : Handle<InteractableObjectBaseInit>();
    // Only while it stands on the wall: carried, it is sorted with what the fingers hold.
    const auto onTheWall = opening ? opening->GetProperty<ICustomSnapper>() : nullptr;
    if (onTheWall && onTheWall->IsSnapped()) {
        std::vector<Handle<InteractableObjectBaseInit>> standing = into;
        if (const auto ground = _floorItemsSortedWith->GetProperty()) {
            const LyingObjects onTheGround = ground->snappedObjects();
            standing.insert(standing.end(), onTheGround.begin(), onTheGround.end());
        }
        placeAmongTheStanding(*opening, standing);
        into.push_back(opening);
    }
}

float RoomEditorWholeFloor::placeOverStanding(int recursionDepth, float zSoFar) {
    // Its own sort has placed the darkness at the back of the floor, where the walls and the floor areas cover it. It
    // moves here, in front of the room and of all that stands in it, the furniture, what lies on that and a door at
    // the wall alike: a dark room is dark whatever is in it. A floor that waits for its first rebuild keeps
    // everything where it was, as in its own sort.
    if (!sortsItsItemsElsewhere() || (!dataForSorting && isDirty)) {
        return zSoFar;
    }
    for (const Handle<RoomEditorDarknessOverlay>& overlay : currentDarknessOverlays) {
        if (overlay && overlay->hasOwner() && !overlay->owner().wasDestroyed()) {
            zSoFar = place(overlay->owner(), recursionDepth, zSoFar);
        }
    }
    return zSoFar;
}

float RoomEditorWholeFloor::SortItself(int recursionDepth, float zSoFar) {
    // A floor that waits for its first rebuild is not laid out yet: what is on it keeps its depth until the rebuild,
    // which asks for a sort of the scene when it ends.
    if (!dataForSorting && isDirty) {
        return zSoFar;
    }
    ObjectResolver* resolver = owner().maybeObjectResolver().get();
    OrderedSet<Handle<RoomEditorWall>> notSortedWalls;
    OrderedSet<Handle<RoomEditorWallSide>> notSortedSideWalls;
    OrderedSet<Handle<RoomEditorFloorVisual>> notSortedFloorVisuals;
    OrderedSet<Handle<RoomEditorFloorSeparatorVisual>> notSortedFloorSeparators;
    const SnappedList snapped = _snapperHolder->currentlySnapped().value();
    for (const SnappedState& state : snapped) {
        const Handle<InteractableObjectBaseInit>& object = state.holderData.snapperObject;
        if (!object) {
            continue;
        }
        if (const auto wall = object->GetProperty<RoomEditorWall>()) {
            notSortedWalls.insert(wall);
        } else if (const auto side = object->GetProperty<RoomEditorWallSide>()) {
            notSortedSideWalls.insert(side);
        } else if (const auto visual = object->GetProperty<RoomEditorFloorVisual>()) {
            notSortedFloorVisuals.insert(visual);
        } else if (const auto separator = object->GetProperty<RoomEditorFloorSeparatorVisual>()) {
            notSortedFloorSeparators.insert(separator);
        }
    }

    // What stands on each floor area, with its height.
    OrderedMap<Handle<RoomEditorFloorColliders>, std::vector<std::pair<Handle<InteractableObjectBaseInit>, float>>>
        floorsChildren;
    zSoFar = SortingHelpers::SortItselfWithoutCheckingForObjGroupStatic(zSoFar, owner().getTransform(),
                                                                        owner().currentSortingData());
    for (const Handle<RoomEditorDarknessOverlay>& overlay : currentDarknessOverlays) {
        if (overlay && overlay->hasOwner()) {
            zSoFar = place(overlay->owner(), recursionDepth, zSoFar);
        }
    }
    for (const Handle<RoomEditorFloorColliders>& area : currentFloorColliders) {
        if (!area || !area->hasOwner()) {
            continue;
        }
        zSoFar = area->owner().SortItselfWithoutCheckingForObjGroup(zSoFar);
        auto& children = floorsChildren[area];
        if (!sortsItsItemsElsewhere()) {
            collectFloorItems(*area, children);
        }
    }
    if (!dataForSorting) {
        Log::Error("sortingData is null in RoomEditorWholeFloor.SortItself");
        return zSoFar;
    }
    const RoomEditorWholeFloorDataForSorting& data = *dataForSorting;
    _wallsFronts.clear();
    const std::vector<std::vector<Handle<Transform>>> fixturesOfWall = wallFixturesByWall(data);

    for (int gr2Idx = 0; gr2Idx < static_cast<int>(data.groups.size()); ++gr2Idx) {
        const RoomEditorGroupData& g = data.groups[gr2Idx];
        // Floor visuals.
        for (const int index : *g.maybeFloorVisualGroupIdx) {
            const Handle<RoomEditorFloorVisual>& visual = data.floorVisualsSorted[index];
            if (visual && visual->hasOwner()) {
                zSoFar = place(visual->owner(), recursionDepth, zSoFar);
            }
            notSortedFloorVisuals.erase(visual);
        }
        // Floor separators.
        if (g.maybeFloorSeparatorGroupIdx >= 0) {
            const auto [from, until] = data.floorSeparatorGroups[g.maybeFloorSeparatorGroupIdx];
            for (int index = from; index <= until; ++index) {
                const Handle<RoomEditorFloorSeparatorVisual>& separator = data.floorSeparatorsSorted[index];
                if (!separator || !separator->hasOwner()) {
                    continue;
                }
                zSoFar = place(separator->owner(), recursionDepth, zSoFar);
                if (!notSortedFloorSeparators.erase(separator)) {
                    Log::Error("Floor separator `" + separator->owner().name() + "` was already sorted before!");
                }
            }
        }
        // Walls, and what is on them.
        std::vector<Handle<InteractableObjectBaseInit>> posters;
        std::vector<Handle<InteractableObjectBaseInit>> wallItems;
        std::vector<Handle<InteractableObjectBaseInit>> sideItems;
        std::vector<Handle<InteractableObjectBaseInit>> itemsToPlaceOnTopOfOthers;
        Handle<InteractableObjectBaseInit> openingOfGroup;
        const auto addIfAbove = [&](const Handle<InteractableObjectBaseInit>& item) {
            if (item->sortingPriority() >= 1) {
                itemsToPlaceOnTopOfOthers.push_back(item);
            }
            if (const auto group = item->GetProperty<ObjectGroup>()) {
                for (const Handle<InteractableObjectBaseInit>& member : group->GetAllObjects(true)) {
                    if (member && member->sortingPriority() >= 1) {
                        itemsToPlaceOnTopOfOthers.push_back(member);
                    }
                }
            }
        };
        for (const int index : wallsInDrawingOrder(data, g)) {
            const Handle<InteractableObjectBaseInit>& object = data.wallsSorted[index].i;
            if (!object) {
                continue;
            }
            if (const auto wall = object->GetProperty<RoomEditorWall>()) {
                zSoFar = object->SortItselfWithoutCheckingForObjGroup(zSoFar);
                // What is painted on it, in front of it and behind all that hangs there.
                for (const Handle<Transform>& fixture : fixturesOfWall[index]) {
                    if (fixture) {
                        zSoFar = SortingHelpers::SetWorldPosForSorting(MovableAbstraction(fixture), zSoFar,
                                                                       WALL_FIXTURE_DEPTH, 0);
                    }
                }
                if (const auto holder =
                        wall->snapperHolderForwarder() ? wall->snapperHolderForwarder()->GetProperty() : nullptr) {
                    for (const SnappedState& state : holder->currentlySnapped().value()) {
                        const Handle<InteractableObjectBaseInit>& item = state.holderData.snapperObject;
                        if (!item) {
                            continue;
                        }
                        // The lift's opening is ordered with what stands on the floor, in front of the wall.
                        if (item == data.elevatorOpeningOpt) {
                            openingOfGroup = item;
                            continue;
                        }
                        (isOneOf(state.holderData.resolvedPair.maybeDefaultSnapType(), _posterTypes) ? posters
                                                                                                     : wallItems)
                            .push_back(item);
                        addIfAbove(item);
                    }
                    for (const Handle<InteractableObjectBaseInit>& item : holder->objectsToSortAdditionally()) {
                        if (item) {
                            wallItems.push_back(item);
                            addIfAbove(item);
                        }
                    }
                }
                notSortedWalls.erase(wall);
            } else if (const auto side = object->GetProperty<RoomEditorWallSide>()) {
                zSoFar = object->SortItselfWithoutCheckingForObjGroup(zSoFar);
                for (const Handle<SnapperHolderForwarder>& forwarder : side->snapperHolderForwarders()) {
                    if (const auto holder = forwarder ? forwarder->GetProperty() : nullptr) {
                        for (const SnappedState& state : holder->currentlySnapped().value()) {
                            if (state.holderData.snapperObject) {
                                sideItems.push_back(state.holderData.snapperObject);
                            }
                        }
                    }
                }
                notSortedSideWalls.erase(side);
            }
        }
        if (!posters.empty()) {
            zSoFar = SortObjectsV2(posters, sortableOf, zSoFar, SortingType::OldestToNewest, nullptr, recursionDepth,
                                   resolver);
        }
        if (!wallItems.empty()) {
            zSoFar = SortObjectsV2(wallItems, sortableOf, zSoFar, SortingType::YPositionReversed, nullptr,
                                   recursionDepth, resolver);
        }
        if (!itemsToPlaceOnTopOfOthers.empty()) {
            zSoFar = SortObjectsV2(itemsToPlaceOnTopOfOthers, sortableOf, zSoFar, SortingType::YPosition, nullptr,
                                   recursionDepth, resolver);
        }
        if (!sideItems.empty()) {
            zSoFar =
                SortObjectsV2(sideItems, sortableOf, zSoFar, SortingType::YPosition, nullptr, recursionDepth, resolver);
        }
        // Halfway through the gap that is left before the next slot, where nothing else is drawn.
        _wallsFronts.push_back(
            {g.center.x - g.size.x / 2, g.center.x + g.size.x / 2, g.topY, zSoFar + SortingHelpers::DEPTH_PADDING / 2});

        // The doors and the things standing on the floor areas that this group claims.
        std::vector<Handle<InteractableObjectBaseInit>> items;
        if (g.maybeDoorGroupIdx >= 0 && g.maybeDoorGroupIdx < static_cast<int>(data.doorGroups.size())) {
            for (const Handle<RoomEditorDoor>& door : data.doorGroups[g.maybeDoorGroupIdx]) {
                if (door && door->hasOwner()) {
                    items.emplace_back(door->owner());
                }
            }
        }
        for (int j = g.floorIdxFrom; j <= g.floorIdxUntil; ++j) {
            const RoomEditorFloorData& entry = data.floors[j];
            auto* children = floorsChildren.find(entry.floorColliders);
            if (!children) {
                continue;
            }
            const float top = entry.groupIdx == gr2Idx ? entry.floorColliders->owner().position2D().y
                              : entry.groupIdx >= 0    ? data.groups[entry.groupIdx].bottomY
                                                       : g.bottomY;
            for (std::size_t c = 0; c < children->size();) {
                const auto [object, y] = (*children)[c];
                if (g.bottomY <= y && y <= top) {
                    items.push_back(object);
                    (*children)[c] = children->back();
                    children->pop_back();
                } else {
                    ++c;
                }
            }
            if (children->empty()) {
                floorsChildren.erase(entry.floorColliders);
            }
        }
        // Among what stands on the floor here, unless another surface lays that out, which takes the opening too.
        if (openingOfGroup && !sortsItsItemsElsewhere()) {
            placeAmongTheStanding(*openingOfGroup, items);
            items.push_back(openingOfGroup);
        }
        if (!items.empty()) {
            zSoFar =
                SortObjectsV2(items, sortableOf, zSoFar, SortingType::YPosition, nullptr, recursionDepth, resolver);
        }
    }

    // What no group claimed.
    const float minFloorY = data.ysTopToBottom.empty() ? 0 : data.ysTopToBottom.back();
    std::vector<Handle<InteractableObjectBaseInit>> below;
    for (const auto& [area, children] : floorsChildren) {
        for (const auto& [object, y] : children) {
            if (y < minFloorY - 0.01f) {
                below.push_back(object);
                continue;
            }
            std::string lines;
            for (int k = 0; k < static_cast<int>(data.groups.size()); ++k) {
                for (int j = data.groups[k].floorIdxFrom; j <= data.groups[k].floorIdxUntil; ++j) {
                    if (data.floors[j].floorColliders == area) {
                        lines += format("\n#{}, t={:.5f}, b={:.5f}", k, data.groups[k].topY, data.groups[k].bottomY);
                    }
                }
            }
            Log::Error(format("Not sorted child `{}` of floor collider `{}`. y={:.5f}, vals:\n{}", object->name(),
                              area->owner().name(), y, lines.empty() ? "" : lines.substr(1)),
                       &object->transform());
        }
    }
    if (!below.empty()) {
        zSoFar = SortObjectsV2(below, sortableOf, zSoFar, SortingType::YPosition, nullptr, recursionDepth, resolver);
    }
    const float leftLimit = cameraLeftLimitX.value();
    const float rightLimit = cameraRightLimitX.value();
    const auto report = [&](const auto& set, const std::string& what) {
        for (const auto& item : set) {
            if (item && item->hasOwner()) {
                const float x = item->owner().position2D().x;
                if (leftLimit <= x && x <= rightLimit) {
                    Log::Error("Not sorted " + what + " `" + item->owner().name() + "`", &item->owner().transform());
                }
            }
        }
    };
    // Pieces that a rebuild spawned or that were snapped on since it ran are not in the sorting data until the next
    // rebuild, which is pending while the floor is dirty and asks for a sort again when it ends: only a settled floor
    // reports what it left out.
    if (!isDirty) {
        report(notSortedFloorVisuals, "floor visual");
        report(notSortedFloorSeparators, "floor separator");
        report(notSortedWalls, "wall");
        report(notSortedSideWalls, "wall side");
    }

    for (const SnappedState& state : snapped) {
        if (state.holderData.snapperObject &&
            isOneOf(state.holderData.resolvedPair.maybeDefaultSnapType(), _ceilingTypes)) {
            zSoFar = place(*state.holderData.snapperObject, recursionDepth, zSoFar);
        }
    }
    for (const Handle<RoomEditorAnalyticsZone>& zone : data.analyticsZones) {
        if (zone && zone->hasOwner()) {
            zSoFar = place(zone->owner(), recursionDepth, zSoFar);
        }
    }
    for (const Handle<kit::UIButton>& button :
         {_midButtonX, _mainPivotButton, _leftSideCameraLimitButton, _rightSideCameraLimitButton,
          _betweenFloorsVisualsButtonMinX, _betweenFloorsVisualsButtonMaxX}) {
        if (button) {
            zSoFar = SortingHelpers::SetWorldPosForSorting(MovableAbstraction(button->transform()), zSoFar, 0.1f, 0);
        }
    }
    return zSoFar;
}

} // namespace dv::game
