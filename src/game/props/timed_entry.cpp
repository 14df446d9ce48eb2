/*
 * Describes one variant of a timed prop and the steps that lead from one variant to another. An
 * entry joins the rules for when it applies with its actions, its look and the goods it lays out
 * on surfaces. A step gets the old and the new entry in an EntrySwitch and calls back into
 * whichever it concerns, doing nothing for one that is null. Goods carry no mark of their entry:
 * they are recognised by template address when cleared and by position after a load.
 */
#include "game/props/timed_entry.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/init_parameters.h"
#include "game/saving/spawning.h"
#include "game/surfaces/surface.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

constexpr int POSED_FRAMES = 21;

// Makes places comparable by plain equality despite small float differences: 0.25 and 0.2501 both
// become 250.
Vector2 inThousandths(Vector2 place) {
    return {std::nearbyint(place.x * 1000), std::nearbyint(place.y * 1000)};
}

// When skippable, the run is let go and this task ends at once, so the next step starts while the
// actions may still be going. The invocation result is dropped either way.
Task<> waitIf(bool isNonSkippable, Task<InvocationResult> run) {
    if (isNonSkippable) {
        co_await run;
    } else {
        std::move(run).forget();
    }
}

} // namespace

void SurfaceToSpawnItemsOn::SpawnPoint::describe(TypeBuilder<SpawnPoint>& type) {
    type.field("_offset", &SpawnPoint::offset);
    type.field("_rotation", &SpawnPoint::rotation);
    type.field("_scale", &SpawnPoint::scale);
    type.field("_flipX", &SpawnPoint::flipX);
}

// Leaves the position and the z scale as they are. The flip is a negative x scale: a scale of 2
// with flipX gives (-2, 2).
void SurfaceToSpawnItemsOn::SpawnPoint::pose(Transform& item) const {
    item.setLocalEulerAngles({0, 0, rotation});
    item.setLocalScale({flipX ? -scale : scale, scale, item.localScale().z});
}

void SurfaceToSpawnItemsOn::describe(TypeBuilder<SurfaceToSpawnItemsOn>& type) {
    type.field("_surface", &SurfaceToSpawnItemsOn::surface).notNull();
    type.field("_itemsToSpawn", &SurfaceToSpawnItemsOn::itemsToSpawn);
    type.field("_spawnPoints", &SurfaceToSpawnItemsOn::spawnPoints);
}

// For each point the item is spawned, snapped, moved to its exact place and only then given its
// sorting position and culling update, since both of these should see where it ended up. The scene
// sort is scheduled once, after the loop.
void SurfaceToSpawnItemsOn::SpawnItems(const PostLoadInitCommonArgs& commonArgs) const {
    Surface& shelf = *surface->GetProperty();
    std::vector<std::pair<Handle<Transform>, SpawnPoint>> spawned;
    for (std::size_t index = 0; index < spawnPoints.size(); ++index) {
        const SpawnPoint& point = spawnPoints[index];
        // The remainder deals the templates out in turn: two templates over five points go 0, 1,
        // 0, 1, 0. With no templates the max avoids a division by zero, and at(0) then throws if
        // there is a point to fill.
        const auto holder = Spawning::Spawn(
            shelf.snapParent().transformPoint(Vector3(point.offset, 0)),
            itemsToSpawn.at(index % std::max<std::size_t>(itemsToSpawn.size(), 1)).address(), commonArgs);
        if (!holder) {
            continue;
        }
        InteractableObjectBaseInit& item = holder->interactableInit();
        shelf.SnapSomethingToIt(item, true);
        Transform& place = item.transform();
        // Set after the snap so that the point has the last word on x and y. The z is the one the
        // snap left.
        place.setLocalPosition(Vector3(point.offset, place.localPosition().z));
        place.setLocalEulerAngles({0, 0, point.rotation});
        // The sorting offset follows the item's mirroring: at x = 1 with an offset of 0.3, an item
        // whose x scale is negative sorts at 0.7.
        const Vector2 mirror(place.localScale().x < 0 ? -1 : 1, 1);
        item.SetLocalSortingPosition({point.offset + item.localOffsetForSorting() * mirror, place.parent()});
        spawned.emplace_back(place, point);
        commonArgs.cullingManager().UpdateObject(item, true, false);
    }
    commonArgs.ScheduleSceneSort();

    // The surface's own landing animation turns and scales them for a few frames.
    ASync::EveryFrame([spawned, framesLeft = POSED_FRAMES]() mutable {
        for (const auto& [place, point] : spawned) {
            // The callback outlives this call, so it holds copies of the points and checks each
            // handle in case the item has been destroyed meanwhile.
            if (place) {
                point.pose(*place);
            }
        }
        // Counted down before the comparison, so the pose is applied 21 times and the last of them
        // returns false.
        return --framesLeft > 0;
    });
}

void SurfaceToSpawnItemsOn::ClearItems(const PostLoadInitCommonArgs& commonArgs) const {
    struct SortingPause {
        // The destructor turns sorting back on however the function is left, by an exception too.
        // It sets false and not the earlier value, so a pause begun by a caller ends here as well.
        ~SortingPause() { isDisabled.setValue(false); }
        RxRef<bool> isDisabled;
    };
    const SortingPause pause{commonArgs.disableSortingWhenDropped};
    pause.isDisabled.setValue(true);
    for (const auto& item : surface->GetProperty()->snappedObjects()) {
        if (!item) {
            continue;
        }
        item->TrySurfaceUnsnap();
        const Option<TemplateAddress> address = item->maybeTemplateAddress();
        // An item without a template address never equals Some(address), so it is unsnapped but
        // kept.
        if (std::ranges::any_of(itemsToSpawn, [&](const auto& own) { return address == Some(own.address()); })) {
            Spawning::Destroy(*item, *commonArgs.resolver, Spawning::DeletePurpose::Destroy, 0);
        }
    }
    commonArgs.ScheduleSceneSort();
}

void SurfaceToSpawnItemsOn::EnableFromSave(const PostLoadInitCommonArgs& commonArgs) const {
    // Waits a frame before looking at what lies on the surface. The surface and the arguments may
    // be gone by then, so both are checked, and the points are copied instead of reached through
    // this.
    ASync::NextFrame([shelf = surface->GetProperty(), points = spawnPoints, args = CommonArgs(commonArgs)] {
        if (!shelf || !args) {
            return;
        }
        for (const auto& item : shelf->snappedObjects()) {
            // Goods are matched to points by x and y alone. An item that lies on none of the
            // points keeps its pose; if two points round to the same place, the first one wins.
            const auto point = std::ranges::find(points, inThousandths(Vector2(item->localPosition())),
                                                 [](const SpawnPoint& one) { return inThousandths(one.offset); });
            if (point != points.end()) {
                point->pose(item->transform());
                args->cullingManager().UpdateObject(*item, true, false);
            }
        }
    });
}

void TimedEntry::describe(TypeBuilder<TimedEntry>& type) {
    type.field("_devTitle", &TimedEntry::devTitle);
    type.field("_devDescription", &TimedEntry::devDescription);
    type.field("_enabled", &TimedEntry::enabled);
    type.field("_whenToApply", &TimedEntry::whenToApply).notNull();
    type.field("_effectsToApply", &TimedEntry::effectsToApply);
    type.field("_onEnable", &TimedEntry::onEnable);
    type.field("_onDisable", &TimedEntry::onDisable);
    type.field("_onClick", &TimedEntry::onClick);
    type.field("_surfacesToSpawnItemsOn", &TimedEntry::surfacesToSpawnItemsOn);
}

// Starts with one rule, so a newly made entry does not run into the exception in
// minSecondsToCheck.
TimedEntry::TimedEntry() {
    whenToApply.push_back(makeOwned<Frequency::Constant>(true));
}

bool TimedEntry::PassesTimeCheck() const {
    // The time is read once, so all rules judge the same moment even if midnight passes in
    // between. An empty list of rules would pass.
    return enabled &&
           std::ranges::all_of(whenToApply, [now = clocks().localNow()](const auto& rule) { return rule->Check(now); });
}

// The strictest rule sets the pace: rules asking for 60 and 3600 seconds give 60. A disabled entry
// returns a huge number so that it does not shorten the minimum taken over all entries in
// followRules.
int TimedEntry::minSecondsToCheck() const {
    if (!enabled) {
        return 9999999;
    }
    if (whenToApply.empty()) {
        throw std::runtime_error(format("The timed entry `{}` has no rule.", devTitle));
    }
    return std::ranges::min(whenToApply |
                            std::views::transform([](const auto& rule) { return rule->checkEveryXSeconds(); }));
}

Task<InvocationResult> TimedEntry::InvokeActions(bool enable, bool isImmediate,
                                                 const PostLoadInitCommonArgs& commonArgs) {
    return (enable ? onEnable : onDisable).InvokeAction(commonArgs, {.isImmediate = isImmediate});
}

void TimedEntry::ApplyStateToggle(bool enable, bool isImmediate, const ITracker& tracker) {
    // The tracker matters only to the gradual transition.
    isImmediate ? effectsToApply.SetInstant(enable) : effectsToApply.DoTransition(enable, tracker);
}

void SwitchAnimationStep::describe(TypeBuilder<SwitchAnimationStep>& type) {
    type.field("_devComment", &SwitchAnimationStep::devComment);
}

namespace SwitchStep {

Task<> ClearOldItems::Run(EntrySwitch change) {
    if (change.previous) {
        for (const SurfaceToSpawnItemsOn& goods : change.previous->surfacesToSpawnItemsOn) {
            goods.ClearItems(*change.commonArgs);
        }
    }
    return {};
}

Task<> SpawnNewItems::Run(EntrySwitch change) {
    if (change.next) {
        for (const SurfaceToSpawnItemsOn& goods : change.next->surfacesToSpawnItemsOn) {
            goods.SpawnItems(*change.commonArgs);
        }
    }
    // The posing that SpawnItems starts goes on for some frames after this step has returned.
    return {};
}

void SetStateToggle::describe(TypeBuilder<SetStateToggle>& type) {
    type.base<SwitchAnimationStep>();
    type.field("_value", &SetStateToggle::_value);
    type.field("_useNewEntry", &SetStateToggle::_useNewEntry);
}

// The transition is started but not waited for. Two such steps in a row, false for the old entry
// and true for the new one, therefore overlap into a crossfade.
Task<> SetStateToggle::Run(EntrySwitch change) {
    if (TimedEntry* entry = _useNewEntry ? change.next : change.previous) {
        entry->ApplyStateToggle(_value, false, change.tracker);
    }
    return {};
}

void RunEntryTriggerActions::describe(TypeBuilder<RunEntryTriggerActions>& type) {
    type.base<SwitchAnimationStep>();
    type.field("_isNonSkippable", &RunEntryTriggerActions::_isNonSkippable);
    type.field("_value", &RunEntryTriggerActions::_value);
    type.field("_useNewEntry", &RunEntryTriggerActions::_useNewEntry);
}

// A missing entry yields an empty task, for instance when the old entry is asked for and nothing
// was shown before.
Task<> RunEntryTriggerActions::Run(EntrySwitch change) {
    TimedEntry* entry = _useNewEntry ? change.next : change.previous;
    return entry ? waitIf(_isNonSkippable, entry->InvokeActions(_value, false, *change.commonArgs)) : Task<>();
}

void RunTriggeredActions::describe(TypeBuilder<RunTriggeredActions>& type) {
    type.base<SwitchAnimationStep>();
    type.field("_actions", &RunTriggeredActions::_actions);
    type.field("_isNonSkippable", &RunTriggeredActions::_isNonSkippable);
}

// The actions belong to the step and not to an entry, so they run even when the old or the new
// entry is null.
Task<> RunTriggeredActions::Run(EntrySwitch change) {
    return waitIf(_isNonSkippable, _actions.InvokeAction(change.commonArgs));
}

} // namespace SwitchStep

} // namespace dv::game
