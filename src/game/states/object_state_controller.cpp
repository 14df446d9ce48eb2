/*
 * Runs the states of one object against conditions that they share. Initialize prepares the
 * states, buildConditions collects what their requirements need, and PostLoadInit makes the first
 * evaluation and then hands out the saved values. After that, reevaluate applies the states again
 * when the conditions, the rotation switch or the rotation override call for it. Hover notices
 * just edit the set of hovered objects that the conditions hold.
 */
#include "game/states/object_state_controller.h"

#include "core/collections/lists.h"
#include "core/text/strings.h"
#include "engine/ui/ray_caster.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/states/conditions.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {

PropertySaveDataPtr ObjectStateControllerSaveData::ReadFromJObject(const Json& obj) {
    const auto record = makeShared<ObjectStateControllerSaveData>();
    for (const auto& [key, state] : obj.at(STATES).members()) {
        const Option<int> index = ParseInt(key);
        if (!index) {
            Json(key).throwExpected("the index of a state");
        }
        record->states[*index] = state;
    }
    return record;
}

void ObjectStateControllerSaveData::WriteToJObject(Json& obj) const {
    Json& byIndex = obj[STATES] = Json::object();
    for (const auto& [index, state] : states) {
        byIndex[std::to_string(index)] = state;
    }
}

void ObjectStateControllerSaveData::restore(const PropertyRestore& restore) const {
    if (const auto controller = restore.GetPropertyOrLog<ObjectStateController>()) {
        controller->SetStateFromSave(*this);
    }
}

void ObjectStateController::describe(TypeBuilder<ObjectStateController>& type) {
    type.field("_states", &ObjectStateController::_states).notNull();
}

void ObjectStateController::Initialize(InteractableObjectBaseInit& init) {
    for (const Owned<IObjectState>& state : _states) {
        state->Initialize(init);
    }
    // A holder that is being restored may ask for the footprint before the post-load step.
    init.sceneObjectTracker().Track(
        init.commonArgsFtr().Subscribe([this](const CommonArgs& commonArgs) { buildConditions(*commonArgs); }));
}

void ObjectStateController::buildConditions(const PostLoadInitCommonArgs& commonArgs) {
    // Both the subscription in Initialize and PostLoadInit come here, and whichever is first does
    // the work. A second run would replace the conditions and add the ray casters again.
    if (_conditions) {
        return;
    }
    _commonArgs = commonArgs;
    _rotationEnabledRx = isOutsideGravityChamberRx(owner());

    Conditions::HoverItems hoverItems;
    for (const Owned<IObjectState>& state : _states) {
        state->CallActionOnAllRequirements([&](const IRequirement& requirement, int, int) {
            // The items of all states are gathered into one set before the conditions are built,
            // since these take it over on construction.
            std::ranges::copy(requirement.hoverItems(), std::inserter(hoverItems, hoverItems.end()));
            if (const Handle<Transform> ui = requirement.touchedUi()) {
                letFingersReach(*ui);
            }
        });
    }
    _conditions = std::make_shared<Conditions>(
        owner(), [this] { reevaluate(); }, owner().sceneObjectTracker(), commonArgs.resolver, std::move(hoverItems));
}

void ObjectStateController::letFingersReach(Transform& ui) const {
    const Handle<RayCaster> caster = GetComponentInParents<RayCaster>(ui);
    if (!caster) {
        return;
    }
    const auto casters = owner().initParameters().graphicRaycastersForUI;
    auto with = casters.value();
    with.push_back(caster);
    casters.setValue(std::move(with));
    // The list is read again on cleanup, because it may have changed since the caster was added;
    // putting back the earlier copy would undo those changes.
    owner().sceneObjectTracker().Track([casters, caster] {
        auto without = casters.value();
        TryRemove(without, caster);
        casters.setValue(std::move(without));
    });
}

void ObjectStateController::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    const ITracker& tracker = owner().sceneObjectTracker();
    // Registered before the first state is applied, so that what the states start is also ended
    // when the evaluation below throws or stops early. The controller itself may be gone by then,
    // hence the handle.
    tracker.Track([self = Handle(this)] {
        if (self) {
            std::ranges::for_each(self->_states, [](const auto& state) { state->Dispose(); });
        }
    });
    buildConditions(commonArgs);

    for (const Owned<IObjectState>& state : _states) {
        state->CallActionOnAllRequirements([&](const IRequirement& requirement, int, int) {
            // Called for its effect, not its result: itemsToCheckForHover stays empty until hover
            // has been initialized.
            if (requirement.asksAboutHover()) {
                _conditions->hoveredObjectsRx();
            }
        });
        try {
            state->FindCurrentStateAndApplyIt(*_conditions, context(), true);
        } catch (...) {
            const IObjectState& failed = *state;
            Log::Error(format("Exception when trying to check conditions for state {} for {}:\n{}",
                              shortTypeName(typeid(failed)), DebugPath(owner().transform()),
                              messageOf(std::current_exception())),
                       &owner().transform());
            throw;
        }
        // Applying a state can run actions that destroy the object. The later states, the
        // subscription and the saved values are then skipped.
        if (owner().wasDestroyed()) {
            return;
        }
    }
    // The present value is not emitted, as the loop above has already applied the states with it
    // through context().
    _rotationEnabledRx.SubscribeWithoutEmit(tracker, [this] { reevaluate(); });

    // Saved values come after the first evaluation, which would otherwise overwrite them with the
    // chosen states. An index outside the list is ignored: with 2 states, an entry for 2 is
    // dropped.
    for (const auto& [index, saved] : _maybeSaveData) {
        if (index >= 0 && index < std::ssize(_states)) {
            _states[index]->ApplyStateFromSave(saved, context());
        }
    }
    _maybeSaveData.clear();
}

// Built anew for each application, so that a state gets the present rotation switch and override.
StateContext ObjectStateController::context() const {
    return {owner().getTransform(), _commonArgs, _rotationEnabledRx.value(), _rotationOverride};
}

void ObjectStateController::reevaluate() {
    for (const Owned<IObjectState>& state : _states) {
        // The actions of an earlier state may have destroyed the object.
        if (!hasOwner() || owner().wasDestroyed()) {
            return;
        }
        // While a save is loading, the choice is applied as ImmediateInitialState, whatever type
        // its pair answered.
        state->FindCurrentStateAndApplyIt(*_conditions, context(), owner().isLoadingSave());
    }
}

// Entries are keyed by position in `_states`, so reordering that list would give saved values to
// the wrong states. States with nothing to save leave gaps: if just 0 and 2 write something, the
// record has no entry for 1.
PropertySaveDataPtr ObjectStateController::CreateSaveData() const {
    const auto record = makeShared<SaveData>();
    for (int index = 0; index < std::ssize(_states); ++index) {
        if (Json saved = Json::object(); _states[index]->WriteToSaveJObject(saved)) {
            record->states[index] = std::move(saved);
        }
    }
    return record;
}

// The result depends on the conditions alone; hover that is not initialized is logged, but the
// caller still goes on.
bool ObjectStateController::canHover(std::string_view verb, std::string_view caller) const {
    if (!_conditions) {
        Log::Error(format("Trying to {} object before conditions initialized.", verb));
    } else if (!_conditions->hasHoverInitialized()) {
        Log::Error(format("Not initialized! c={}", caller));
    }
    return _conditions != nullptr;
}

void ObjectStateController::OnHover(const IObjectLocation& draggedObject) {
    if (canHover("hover", "OnHover")) {
        auto hovering = _conditions->hoveredObjectsRx().value();
        hovering.insert(draggedObject);
        _conditions->hoveredObjectsRx().setValue(std::move(hovering));
    }
}

void ObjectStateController::OnUnHover(const IObjectLocation& draggedObject) {
    if (canHover("unhover", "OnUnHover")) {
        auto hovering = _conditions->hoveredObjectsRx().value();
        hovering.erase(draggedObject);
        _conditions->hoveredObjectsRx().setValue(std::move(hovering));
    }
}

const std::set<InteractableObjectHolderRef>& ObjectStateController::itemsToCheckForHover() const {
    // Static, because a reference to it is returned. With this empty set, TryResolveHovering finds
    // no match and returns None.
    static const Conditions::HoverItems none;
    return _conditions && _conditions->hasHoverInitialized() ? _conditions->itemsToCheckForHover() : none;
}

bool ObjectStateController::HasDefaultRotation() const {
    return std::ranges::any_of(_states, [](const auto& state) { return state->rotatesObject(); });
}

bool ObjectStateController::SetsRotationOf(const Transform& transform) const {
    return std::ranges::any_of(_states, [&](const auto& state) { return state->rotates(transform); });
}

// A state counts as the one that chooses the footprint if it has a tag for its default state; the
// first such state wins.
IObjectState* ObjectStateController::sortingDataChanger() const {
    const auto found =
        std::ranges::find_if(_states, [](const auto& state) { return state->sortingTagAt(None).isSome(); });
    return found == _states.end() ? nullptr : found->get();
}

void ObjectStateController::OverrideRotationIfPresent(Handle<ObjectRotationSettings> settings) {
    _rotationOverride = settings;
    // Before the conditions exist the override is just stored, and the first evaluation picks it
    // up through context().
    if (_conditions) {
        reevaluate();
    }
}

Option<SortingData> ObjectStateController::GetCustomSortingDataForSnapping(const ISnapperSnapType* snapType,
                                                                           const InteractableObjectBaseInit*) const {
    if (!_conditions) {
        Log::Error("Trying to get custom sorting data before conditions initialized.");
        return None;
    }
    IObjectState* changer = sortingDataChanger();
    if (!changer) {
        return None;
    }
    // A trial choice: the snap type overrides the snapper for this comparison, and no state is
    // applied.
    const Option<int> index = changer->FindCurrentState(*_conditions, Some(snapType), hasOwner()).index;
    const SortingData* footprint = owner().GetSortingDataByTag(*changer->sortingTagAt(index));
    return footprint ? Some(*footprint) : None;
}

void ObjectStateController::SetDefaultStateWithoutBeingInitialized(CommonArgs args, Transform& transform) {
    // Needs neither an owner nor conditions, so it can dress a bare transform. The false marks the
    // object as not initialized; kinds that move numbers then set their target directly, without
    // running their start actions.
    for (const Owned<IObjectState>& state : _states) {
        state->ApplyDefaultState({transform, {args, false}, true, {}});
    }
}

void ObjectStateController::showInitialLook(Transform& tr, const InitialLookArgs& args) {
    SetDefaultStateWithoutBeingInitialized(args.commonArgs, tr);
}

} // namespace dv::game
