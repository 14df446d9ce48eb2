/*
 * Holds one reactive value, the colour of the dirt or None, and lets the look, the actions and the
 * save record follow from it. Food and drink that leave the watched holders, surfaces and
 * containers may set it by chance, while a cleaning tool that stays in a zone clears it when a
 * timer runs out. PostLoadInit makes the subscriptions for both, and they last as long as the
 * owner's tracker.
 */
#include "game/food/washable.h"

#include "core/collections/sequences.h"
#include "core/reactive/changes.h"
#include "core/reactive/join_all.h"
#include "game/food/food.h"
#include "game/food/food_settings.h"
#include "game/liquids/liquid_container.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"
#include "game/snapping/snap_references.h"
#include "game/surfaces/surface.h"
#include "game/zones/zone_entering_forwarder.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

constexpr std::string_view COLOR = "c";

/// What something would leave behind.
struct Dirt {
    Color color;
    Percentage chance;

    bool operator==(const Dirt&) const = default;
};

// A missing object and one that is not food both give None, so neither counts as a source of dirt.
Option<Dirt> dirtOf(const Handle<InteractableObjectBaseInit>& object) {
    const auto food = object ? object->GetProperty<IFood>() : nullptr;
    return food ? Some(Dirt{food->GetColor(), food->stainChance()}) : None;
}

// An empty container leaves no dirt, and neither does a drink in an excluded colour. The test
// compares colours and not types, so another liquid of the same colour is excluded as well.
Option<Dirt> dirtOfDrink(const LiquidContainerState& state, FoodSettings& settings) {
    const Color color = state.liquids.color1ForShaderOrWhenEmpty();
    const auto isThat = [&](const Handle<LiquidType>& type) { return isSameColor(type->color(), color); };
    return state.hasAnyLiquids() && std::ranges::none_of(settings.stainData().liquidColorsToExclude(), isThat)
               ? Some(Dirt{color, settings.liquidStainDishesChance()})
               : None;
}

} // namespace

void Washable::describe(TypeBuilder<Washable>& type) {
    type.field("_dirtyStateToggle", &Washable::_dirtyStateToggle);
    type.field("_setDirtyActions", &Washable::_setDirtyActions);
    type.field("_setCleanActions", &Washable::_setCleanActions);
    type.field("_cleaningInteractionZones", &Washable::_cleaningInteractionZones).notNull();
    type.field("_snapperHoldersToCheckForDirtItems", &Washable::_snapperHoldersToCheckForDirtItems).notNull();
    type.field("_surfacesToCheckForDirtItems", &Washable::_surfacesToCheckForDirtItems).notNull();
    type.field("_liquidsToCheckForDirtLiquids", &Washable::_liquidsToCheckForDirtLiquids).notNull();
}

void Washable::Initialize(InteractableObjectBaseInit& init) {
    _setDirtyActions.Initialize(init);
    _setCleanActions.Initialize(init);
}

void Washable::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Has to come first: show passes these arguments to the actions, and watchDirtSources takes
    // the resolver from them.
    _commonArgs = commonArgs;
    watchCleaningZones();
    _dirtyColor.Subscribe(owner().sceneObjectTracker(), [this](const Option<Color>& dirt) { show(dirt); });
    watchDirtSources();
}

void Washable::watchCleaningZones() {
    for (const auto& forwarder : _cleaningInteractionZones) {
        const Handle<InteractionZone> zone = forwarder->GetProperty();
        // Entering and leaving share one handler, because toolMoved decides from what the zone
        // holds at that moment and not from the direction of the move.
        zone->onEnter()
            .Join(zone->onExit())
            .Subscribe(owner().sceneObjectTracker(),
                       [this, zone](const InteractionZone::Event& event) { toolMoved(zone, event.first); });
    }
}

// Starts or stops the single cleaning timer. All zones share it, so a tool that enters a second
// zone does not start the wait again.
void Washable::toolMoved(Handle<InteractionZone> zone, const Handle<InteractableObjectBaseInit>& tool) {
    const FoodSettings& settings = foodSettingsOf(owner());
    const auto entering = tool ? tool->GetProperty<ZoneEntering>() : nullptr;
    const auto cleans = [&](const Handle<ZoneTypeObject>& type) {
        return Contains(settings.cleaningZoneTypes(), type);
    };
    const bool isCleaningTool = entering && std::ranges::any_of(entering->GetZoneTypes(), cleans);
    // A tool that is gone cannot be asked what it was, but it cleans no more.
    if (tool && !isCleaningTool) {
        return;
    }
    // Stops the wait once the dish is clean or the zone is empty. When one of two tools leaves,
    // the zone is not empty and the timer runs on.
    if (IsClean() || zone->activeDraggables().value().empty()) {
        // The exchange empties the member as well, so that a tool that comes back can start a new
        // wait.
        if (const Option<Disposable> timer = std::exchange(_cleanTimer, None)) {
            timer->Dispose();
        }
    } else if (isCleaningTool && !_cleanTimer) {
        // The dish may be gone when the delay ends, so the callback holds a handle and checks the
        // dish, its owner and the destroyed flag before it goes on.
        _cleanTimer = Disposable(ASync::WithDelay(settings.cleanDuration(), [self = Handle(this), zone] {
            if (self && self->hasOwner() && !self->owner().wasDestroyed()) {
                self->finishCleaning(zone);
            }
        }));
    }
}

void Washable::finishCleaning(Handle<InteractionZone> zone) {
    // The delay has run out, so there is nothing to dispose. If the member stayed set, toolMoved
    // would not start another wait the next time the dish is dirty.
    _cleanTimer = None;
    // False leaves any liquid in the dish alone; just the stain goes.
    MakeClean(false);
    if (zone) {
        foodSettingsOf(owner())
            .cleanActions()
            .InvokeAction(zone->GetInit().centerPositionInFrontOfThisObjectAndItsChildren(), _commonArgs,
                          sharedRun(false))
            .forget();
    }
}

// Brings the look in line with the value. The stain colour goes along as an override, so one set
// of dirty actions serves every colour, and None picks the clean set.
void Washable::show(const Option<Color>& dirt) {
    _dirtyStateToggle.SetInstant(dirt.isSome());
    (dirt ? _setDirtyActions : _setCleanActions)
        .InvokeAction(owner().getTransform(), _commonArgs, {.isImmediate = true, .colorOverride = dirt})
        .forget();
}

void Washable::watchDirtSources() {
    using MaybeDirt = Option<Dirt>;
    // One stream for each watched place, in order of precedence: liquids, then snapper holders,
    // then surfaces.
    std::vector<RxVal<MaybeDirt>> sources;
    for (const auto& forwarder : _liquidsToCheckForDirtLiquids) {
        sources.push_back(forwarder->GetProperty()->stateRx().Map(
            [settings = Handle(foodSettingsOf(owner()))](const auto& state) { return dirtOfDrink(state, *settings); }));
    }
    for (const auto& forwarder : _snapperHoldersToCheckForDirtItems) {
        // A forwarder may resolve to no holder, and is then left out.
        if (const auto holder = forwarder->GetProperty(*_commonArgs->resolver)) {
            // The first item that is food stands for the whole list; the ones after it matter once
            // it has left.
            sources.push_back(holder->currentlySnapped().Map([](const SnappedList& list) {
                return CollectFirst(list,
                                    [](const SnappedState& state) { return dirtOf(state.holderData.snapperObject); });
            }));
        }
    }
    for (const auto& forwarder : _surfacesToCheckForDirtItems) {
        sources.push_back(forwarder->GetProperty()->currentlySnapped().Map(
            [](const LyingObjects& lying) { return CollectFirst(lying, dirtOf); }));
    }

    // The earlier source wins while it has any dirt, so a drink hides the food lying beside it.
    const RxVal<MaybeDirt> first = JoinAll(sources, MaybeDirt(), [](const MaybeDirt& earlier, const MaybeDirt& later) {
        return earlier ? earlier : later;
    });
    // Reacts when the last dirt leaves, and not when one kind gives way to another. If a dish
    // holds a drink and food, taking the food away changes nothing, as the drink still comes
    // first. Emptying the drink then rolls the drink's chance, and on success the stain gets the
    // drink's colour, which is why the value from before the change is used.
    Changes(first).Subscribe(owner().sceneObjectTracker(), [this](const std::pair<MaybeDirt, MaybeDirt>& change) {
        if (const auto& [before, now] = change; before && !now && before->chance.checkRandomChance()) {
            MakeDirty(before->color);
        }
    });
}

void Washable::MakeClean(bool emptyLiquidContainers) {
    if (emptyLiquidContainers) {
        // Covers the dish and whatever is snapped on it at any depth. Objects without a liquid
        // container are passed over, and the walk goes on beyond them.
        RunActionOnThisAndAllSnappedObjectsRecursive(owner(), [](InteractableObjectBaseInit& object) {
            if (const auto container = object.GetProperty<ILiquidContainer>()) {
                container->setState({});
            }
            return VisitResult::Continue;
        });
    }
    // Comes last because emptying a watched container counts as a drink that leaves, which may
    // itself set a stain.
    _dirtyColor.setValue(None);
}

ValidationErrors Washable::Validate() const {
    // Any one of the three is enough to make the change visible, so this reports only when all are
    // empty.
    if (!_setDirtyActions.hasActions() && !_setCleanActions.hasActions() && _dirtyStateToggle.numberOfElements() == 0) {
        return {{"There should be at least one action for dirty state changes!",
                 ErrorCategory::TodoForRelease_BadSetupMightNotFullyWork}};
    }
    return {};
}

PropertySaveDataPtr Washable::CreateSaveData() const {
    return makeShared<WashableSaveData>(_dirtyColor.value());
}

void Washable::SetStateFromSave(const WashableSaveData& saveData) {
    _dirtyColor.setValue(saveData.dirtyColor);
}

PropertySaveDataPtr WashableSaveData::ReadFromJObject(const Json& obj) {
    // A record without the member means clean, which matches WriteToJObject: it writes nothing for
    // a clean dish.
    const Json* color = optionalMember(obj, COLOR);
    return makeShared<WashableSaveData>(color ? Some(readColor(*color)) : None);
}

void WashableSaveData::WriteToJObject(Json& obj) const {
    if (dirtyColor) {
        obj[COLOR] = toJson(*dirtyColor);
    }
}

void WashableSaveData::restore(const PropertyRestore& restore) const {
    if (const auto washable = restore.GetProperty<Washable>()) {
        washable->SetStateFromSave(*this);
    }
}

} // namespace dv::game
