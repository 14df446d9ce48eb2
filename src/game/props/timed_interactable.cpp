/*
 * Decides which entry of a prop is current and plays the change from one to the next. The rules,
 * the rotation timer and the scroll buttons do not switch anything themselves: they write
 * _stateRx, and a check in each frame compares it with the state last shown and starts
 * switchEntry. That coroutine runs the configured steps in order, one switch at a time.
 * PostLoadInit has to look at the restored state before the rules overwrite it, since the goods,
 * actions and look on load belong to the restored entry.
 */
#include "game/props/timed_interactable.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/loop/application.h"
#include "game/clickables/clickable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

constexpr std::string_view INDEX = "idx";
constexpr std::string_view OFFSET = "o";

// Reaches whatever is snapped to the goods as well, at any depth. The block goes by a fixed name,
// so lifting it must use the same one.
void setBlocked(const LyingObjects& goods, bool blocked) {
    for (const auto& item : goods) {
        if (item) {
            RunActionOnThisAndAllSnappedObjectsRecursive(*item, [blocked](InteractableObjectBaseInit& object) {
                object.SetInteractionsBlockState("TimedInteractable", blocked);
                return VisitResult::Continue;
            });
        }
    }
}

} // namespace

// Wraps the sum into the range of entries, below zero too: with 5 entries, index 1 and offset -3
// the sum is -2, the remainder -2, and adding 5 gives 3. The sum is taken in 64 bits because two
// large ints could overflow, and a count of zero skips the division.
int TimedInteractable::State::actualIdx() const {
    const std::int64_t sum = std::int64_t(indexAccordingToRules) + unlockedOffset;
    return static_cast<int>(totalCount == 0 ? sum : (sum % totalCount + totalCount) % totalCount);
}

// Keeps the rules' index and finds the offset that leads to newIdx. With 5 entries, index 3 and a
// target of 1, the offset is (1 + 5 - 3) % 5 = 3, and actualIdx gives (3 + 3) % 5 = 1.
TimedInteractable::State TimedInteractable::State::WithOffsetTo(int newIdx) const {
    // Without entries there is no remainder to take, and the actual index is the plain sum.
    const std::int64_t offset = std::int64_t(newIdx) + totalCount - indexAccordingToRules;
    return {indexAccordingToRules, static_cast<int>(totalCount == 0 ? offset : offset % totalCount), totalCount};
}

std::string TimedInteractable::State::ToString() const {
    return format("State(indexAccordingToRules={}, unlockedOffset={}, totalCount={}, actual={})", indexAccordingToRules,
                  unlockedOffset, totalCount, actualIdx());
}

void TimedInteractable::describe(TypeBuilder<TimedInteractable>& type) {
    type.field("_entries", &TimedInteractable::_entries);
    type.field("_switchAnimationSteps", &TimedInteractable::_switchAnimationSteps).notNull();
    type.field("_buttonScrollLink", &TimedInteractable::_buttonScrollLink);
    type.field("_autoSwitchEveryXSeconds", &TimedInteractable::_autoSwitchEveryXSeconds);
}

// Returned by reference, so assigning to the result turns the log on or off for the application
// that app() gives.
bool& TimedInteractable::logAnimationSteps() {
    struct Switch {
        bool isOn = false;
    };
    return app().local<Switch>().isOn;
}

// The index stays in range because setState stores the current number of entries as the count that
// actualIdx wraps by.
TimedEntry* TimedInteractable::entryOf(const Option<State>& state) {
    return state ? &_entries.at(state->actualIdx()) : nullptr;
}

// Without entries the state is left alone, as there would be no entry to point at. An index from a
// longer list wraps around: 6 with 4 entries shows entry 2.
void TimedInteractable::setState(int indexAccordingToRules, int unlockedOffset) {
    if (!_entries.empty()) {
        _stateRx.setValue(Some(State{indexAccordingToRules, unlockedOffset, static_cast<int>(_entries.size())}));
    }
}

void TimedInteractable::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    const ITracker& tracker = owner().sceneObjectTracker();
    for (TimedEntry& entry : _entries) {
        // The actions and steps are initialised before anything below can invoke them.
        for (TriggeredActions* actions : {&entry.onEnable, &entry.onDisable, &entry.onClick}) {
            actions->Initialize(owner());
        }
    }
    for (const auto& step : _switchAnimationSteps) {
        step->Initialize(owner());
    }
    if (const auto clickable = owner().GetProperty<Clickable>()) {
        clickable->onClick().Subscribe(tracker, [this] {
            if (TimedEntry* entry = entryOf(_stateRx.value())) {
                entry->onClick.InvokeAction(_commonArgs).forget();
            }
        });
    }

    // Read before followRules or the scroll buttons write a new state; the comparison further down
    // needs it too.
    const Option<State> restored = _stateRx.value();
    if (TimedEntry* entry = entryOf(restored)) {
        for (const SurfaceToSpawnItemsOn& goods : entry->surfacesToSpawnItemsOn) {
            goods.EnableFromSave(commonArgs);
        }
        // Runs as immediate, and the look is set at once, because the entry is being brought back
        // and not switched to.
        entry->InvokeActions(true, true, commonArgs).forget();
        entry->ApplyStateToggle(true, true, tracker);
    }
    blockGoods();

    if (_autoSwitchEveryXSeconds) {
        // The timer hangs on the visibility's own tracker, so the rotation runs only while the
        // object is in sight.
        owner().isVisibleRxCreate().SubscribeWithSubTracker(tracker, [this](bool isVisible, const ITracker& inSight) {
            if (isVisible) {
                ASync::EveryXSeconds(*_autoSwitchEveryXSeconds, inSight).Subscribe(inSight, [this] { rotate(); });
            }
        });
    } else {
        followRules();
    }
    if (_buttonScrollLink) {
        // The page goes in as the offset over an index of 0, so it is the entry's index itself,
        // wrapped by the count: page 7 of 5 entries shows entry 2.
        game::GetProperty<IButtonScroll>(_buttonScrollLink->interactableObject().properties())
            ->pageIndex()
            .Subscribe(tracker, [this](int page) { setState(0, page); });
    }

    // What is on show is the restored entry, even if its day is over by now.
    const bool isOutOfDate = restored && entryOf(restored) != entryOf(_stateRx.value());
    // Starting from the restored state makes the first frame play a full switch to the entry that
    // is due now. In other cases the present state counts as shown, and no steps run. Several
    // changes within one frame end in a single switch to the latest.
    ASync::onUpdate().Subscribe(tracker, [this, shown = isOutOfDate ? restored : _stateRx.value()]() mutable {
        if (const Option<State> now = _stateRx.value(); now != shown) {
            switchEntry(std::exchange(shown, now), now).forget();
        }
    });
}

void TimedInteractable::blockGoods() {
    // A set, because several entries may use the same surface and one subscription for it is
    // enough.
    std::set<Handle<SurfaceForwarder>> surfaces;
    for (const TimedEntry& entry : _entries) {
        for (const SurfaceToSpawnItemsOn& goods : entry.surfacesToSpawnItemsOn) {
            surfaces.insert(goods.surface);
        }
    }
    for (const Handle<SurfaceForwarder>& surface : surfaces) {
        surface->GetProperty()->currentlySnapped().Subscribe(
            owner().sceneObjectTracker(), [before = LyingObjects()](const LyingObjects& now) mutable {
                // The old items are freed before the new ones are blocked. In the other order, an
                // item present in both lists would end up free.
                setBlocked(std::exchange(before, now), false);
                setBlocked(now, true);
            });
    }
}

void TimedInteractable::followRules() {
    if (_entries.empty()) {
        throw std::runtime_error("A TimedInteractable needs an entry.");
    }
    // Has to be read before reevaluateRules, which fills the state in.
    const bool isFresh = !_stateRx.value();
    reevaluateRules();
    if (const TimedEntry* first = isFresh ? entryOf(_stateRx.value()) : nullptr) {
        // With nothing restored, there is no earlier entry to switch from, so the goods are put
        // out directly and without the steps. Restored goods are already there and must not be
        // spawned a second time.
        for (const SurfaceToSpawnItemsOn& goods : first->surfacesToSpawnItemsOn) {
            goods.SpawnItems(*_commonArgs);
        }
    }
    // The minimum needs at least one entry, which the exception above guarantees. The most
    // impatient entry sets the period for all of them.
    const auto period =
        static_cast<float>(std::ranges::min(_entries | std::views::transform(&TimedEntry::minSecondsToCheck)));
    const ITracker& tracker = owner().sceneObjectTracker();
    ASync::EveryXSeconds(period, tracker).Subscribe(tracker, [this] { reevaluateRules(); });
}

// The first entry that passes wins, so the order of _entries is their priority: if 0 and 2 both
// pass, 0 is taken. The offset is carried over to the new state, but is lost once no entry passes
// and the state becomes None.
void TimedInteractable::reevaluateRules() {
    const auto first = std::ranges::find_if(_entries, &TimedEntry::PassesTimeCheck);
    if (first == _entries.end()) {
        return _stateRx.setValue(None);
    }
    setState(static_cast<int>(first - _entries.begin()), _stateRx.value().GetOrElse(State()).unlockedOffset);
}

void TimedInteractable::rotate() {
    const int current = _stateRx.value().GetOrElse(State()).actualIdx();
    const auto count = static_cast<int>(_entries.size());
    // Looks for the next entry that passes, wrapping around: from 2 of 4 it tries 3, 0 and 1. The
    // last candidate is the current entry itself, taken without a check, so the prop stays as it
    // is when no other fits. With no entries the loop is not entered, and nothing is divided by
    // zero.
    for (int ahead = 1; ahead <= count; ++ahead) {
        if (const int candidate = (current + ahead) % count; ahead == count || _entries[candidate].PassesTimeCheck()) {
            return setState(0, candidate);
        }
    }
}

// The states are taken by value because the coroutine goes on after the callback that started it
// has returned.
Task<> TimedInteractable::switchEntry(Option<State> from, Option<State> to) {
    // Held until the coroutine ends, so a switch that comes during another waits its turn and
    // their steps do not mix.
    const Gate::Pass pass = co_await _oneSwitchAtATime.enter();
    const auto note = [&](std::string_view what) {
        if (logAnimationSteps() && hasOwner()) {
            Log::Info(format("{} for {}:{}->{}", what, owner().sceneObject().path(),
                             from.GetOrElse(State()).actualIdx(), to.GetOrElse(State()).actualIdx()));
        }
    };
    note("Starting to run steps");
    for (const Owned<SwitchAnimationStep>& step : _switchAnimationSteps) {
        // A step may take long enough for the object to go away, so the owner is checked again
        // before each one.
        if (!hasOwner()) {
            co_return;
        }
        note("Running step " + step->devComment);
        co_await step->Run({entryOf(from), entryOf(to), _commonArgs, owner().sceneObjectTracker()});
    }
    note("Ending running steps");
}

// Without a current entry there is nothing to keep. A record of entry 0 in its place would bring that entry back after
// a restart, with its enable actions and its look, where nothing was shown before.
PropertySaveDataPtr TimedInteractable::CreateSaveData() const {
    const Option<State> state = _stateRx.value();
    // The number of entries is not saved, so a state made from the record has to take it from the
    // entries present then.
    return state ? makeShared<TimedInteractableSaveData>(state->indexAccordingToRules, state->unlockedOffset) : nullptr;
}

// A record without an offset is read as offset 0; the index has no such fallback.
PropertySaveDataPtr TimedInteractableSaveData::ReadFromJObject(const Json& obj) {
    const Json* offset = optionalMember(obj, OFFSET);
    return makeShared<TimedInteractableSaveData>(obj.at(INDEX).asInt(), offset ? offset->asInt() : 0);
}

void TimedInteractableSaveData::WriteToJObject(Json& obj) const {
    obj[INDEX] = indexAccordingToRules;
    obj[OFFSET] = unlockedOffset;
}

void TimedInteractableSaveData::restore(const PropertyRestore& restore) const {
    if (const auto timed = restore.GetProperty<TimedInteractable>()) {
        timed->SetStateFromSave(indexAccordingToRules, unlockedOffset);
    }
}

} // namespace dv::game
