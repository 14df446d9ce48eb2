/*
 * Raises an object's burn level while it lies on something hot, tints its sprites by that level
 * and plays the actions of each stage. `HeatSearch` turns the object's place into a stream of
 * heat, and `PostLoadInit` combines that with the blockers into a speed. `speedChanged` then
 * starts or stops `burn`, which raises the level frame by frame. The level selects the stage, and
 * the trackers handed down with each speed and stage close what was opened under the previous one.
 * Only the level is saved, since the rest follows from it and from the object's place.
 */
#include "game/food/burnable.h"

#include "core/collections/lists.h"
#include "core/collections/ordered_map.h"
#include "core/collections/sequences.h"
#include "core/reactive/changes.h"
#include "core/reactive/to_rx_val.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/render/sprite_renderer.h"
#include "game/culling/object_culling_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/food/burner_control.h"
#include "game/food/food_settings.h"
#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"
#include "game/snapping/object_group_interface.h"
#include "game/surfaces/surface_interface.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;
/// The factor by which a place speeds burning up; None while it is not hot.
using Heat = RxVal<Option<float>>;

constexpr std::string_view BURN_LEVEL = "b";

/// Without a knob it is always on.
Heat heatOf(const InteractableObjectBaseInit& burner) {
    const auto control = burner.GetProperty<BurnerControl>();
    return control ? control->cookSpeed() : RxValStatic(Some(1.f));
}

/// The heat under each living object that a burnable has asked about, by the further snap types that burn for it.
struct KnownHeat {
    // Burnables with different extra snap types can get different answers for the same object, so
    // each distinct list has its own stream.
    OrderedMap<InitHandle, std::vector<std::pair<std::vector<Handle<SnapType>>, Heat>>> byObject;
};

/// Finds the heat under an object, through whatever it lies in. Its streams hold only handles, so they may outlive
/// any object of the chain.
struct HeatSearch {
    Handle<BurnableSettings> settings;
    std::vector<Handle<SnapType>> extraSnapTypes;

    /// The heat under the object, worked out once for these snap types. Every burnable that lies on it, or in
    /// something that does, shares that one value, which follows the object's place until the object ends.
    Heat of(InteractableObjectBaseInit& object) const {
        KnownHeat& known = app().local<KnownHeat>();
        const InitHandle key(object);
        if (const auto* entries = known.byObject.find(key)) {
            // The order counts: the same types listed differently get a separate entry.
            const auto sameTypes = [&](const auto& entry) { return std::ranges::equal(entry.first, extraSnapTypes); };
            if (const auto found = std::ranges::find_if(*entries, sameTypes); found != entries->end()) {
                return found->second;
            }
        }
        const Heat heat = RxObservableToIRxValMode(object.sceneObjectTracker()).Apply(under(object));
        // Working out `under` can call `of` for a holder and add to this map, so the key is looked
        // up again and `entries` is not used any more.
        const bool isNew = !known.byObject.find(key);
        known.byObject[key].emplace_back(extraSnapTypes, heat);
        if (isNew) {
            // Registered with the object's first entry only, as the erase drops all of its streams
            // at once.
            object.sceneObjectTracker().Track([key] {
                if (KnownHeat* known = app().findLocal<KnownHeat>()) {
                    known->byObject.erase(key);
                }
            });
        }
        return heat;
    }

    Heat under(InteractableObjectBaseInit& object) const {
        const auto snapper = object.GetProperty<ICustomSnapper>();
        if (!snapper) {
            return ofSurface(object);
        }
        // The lambda keeps a copy of the search, because the stream outlives the temporary that
        // `PostLoadInit` makes. The object is held by handle and tested on each change, since it
        // may be gone by then.
        return snapper->snapData().FlatMap([*this, object = InitHandle(object)](const Option<SnapperData>& snap) {
            const InitHandle holder = snap ? snap->holderObject() : nullptr;
            return !object ? Heat() : holder ? ofHolder(*object, *holder, snap->pair) : ofSurface(*object);
        });
    }

    Heat ofHolder(InteractableObjectBaseInit& object, InteractableObjectBaseInit& holder,
                  const IResolvedSnapTypePair& pair) const {
        // A burning snap type settles it at once: the holder is the burner, and its own place no
        // longer matters.
        if (const Handle<SnapType> type = pair.maybeDefaultSnapType();
            type && (Contains(settings->burnSnapTypes(), type) || Contains(extraSnapTypes, type))) {
            return heatOf(holder);
        }
        // An object can be its own holder; without the first test its heat would depend on itself.
        if (&holder != &object && holder.HasProperty<ICustomSnapper>()) {
            return of(holder);
        }
        // A holder that does not snap may still belong to a draggable group, and then the group's
        // object decides. Failing that, it is the surface under the object itself that counts, not
        // the one under the holder.
        const Handle<IObjectGroup>& group = holder.objectGroupData();
        return group && group->GetInit().HasProperty<IDraggable>() ? of(group->GetInit()) : ofSurface(object);
    }

    Heat ofSurface(const InteractableObjectBaseInit& object) const {
        return object.surfaceSnapData().FlatMap([settings = settings](const Handle<ISurface>& surface) {
            const auto isOfKind = [&](const auto& type) { return surface->getSurfaceTypes().contains(type); };
            // The null test has to come first, because `isOfKind` dereferences the surface.
            return surface && std::ranges::any_of(settings->burnSurfaceTypes(), isOfKind) ? heatOf(surface->GetInit())
                                                                                          : Heat();
        });
    }
};

} // namespace

void BurnStage::describe(TypeBuilder<BurnStage>& type) {
    type.field("_burnLevel", &BurnStage::burnLevel);
    type.field("_startBurningActions", &BurnStage::startBurningActions);
    type.field("_endBurningActions", &BurnStage::endBurningActions);
    type.field("_onEnterStateActions", &BurnStage::onEnterStateActions);
    type.field("_onExitStateActions", &BurnStage::onExitStateActions);
}

void BurnableSettings::describe(TypeBuilder<BurnableSettings>& type) {
    type.field("_burnSurfaceTypes", &BurnableSettings::_burnSurfaceTypes).notNull();
    type.field("_burnSnapTypes", &BurnableSettings::_burnSnapTypes).notNull();
    type.field("_burnSpeed", &BurnableSettings::_burnSpeed);
    type.field("_delayBeforeStartingToBurn", &BurnableSettings::_delayBeforeStartingToBurn);
    type.field("_spriteTintColors", &BurnableSettings::_spriteTintColors);
    type.field("_effectsOnPercentageBurned", &BurnableSettings::_effectsOnPercentageBurned).nonEmpty();
    type.afterLoad([](BurnableSettings& settings) {
        // `stageIndexAt` relies on ascending levels. The sort is stable, so stages with equal
        // levels keep their listed order, and the last of them is the one found.
        std::ranges::stable_sort(settings._effectsOnPercentageBurned, {},
                                 [](const BurnStage& stage) { return stage.burnLevel.value(); });
    });
}

void BurnableSettings::Init(AudioManagerInit& audio) {
    for (BurnStage& stage : _effectsOnPercentageBurned) {
        for (auto* actions : {&stage.startBurningActions, &stage.endBurningActions, &stage.onEnterStateActions,
                              &stage.onExitStateActions}) {
            actions->InitializeWithAudio(audio);
        }
    }
}

std::size_t BurnableSettings::stageIndexAt(Percentage level) const {
    // Searches from the highest stage down: with stages at 0, 0.5 and 0.8, a level of 0.6 fails at
    // index 2 and matches at index 1. A level below the first stage also gives 0.
    for (std::size_t index = _effectsOnPercentageBurned.size(); index-- > 0;) {
        if (level >= _effectsOnPercentageBurned[index].burnLevel) {
            return index;
        }
    }
    return 0;
}

void Burnable::describe(TypeBuilder<Burnable>& type) {
    type.field("_renderersToColor", &Burnable::_renderersToColor).notNull();
    type.field("_spriteTintColorOverride", &Burnable::_spriteTintColorOverride);
    type.field("_extraBurnSnapTypes", &Burnable::_extraBurnSnapTypes).notNull();
}

BurnableSettings& Burnable::settings() const {
    return *owner().initParameters().burnableSettings;
}

void Burnable::Initialize(InteractableObjectBaseInit& init) {
    _burnLevelRx.Subscribe(init.sceneObjectTracker(), [this](Percentage level) {
        const Color tint = SpriteTintColor(settings(), level);
        for (const auto& renderer : _renderersToColor) {
            renderer->setColor(tint);
        }
    });
}

Color Burnable::SpriteTintColor(const BurnableSettings& settings, Percentage burnPercentage) const {
    if (!_spriteTintColorOverride) {
        return settings.GetSpriteTintColor(burnPercentage);
    }
    // Blends from white at level 0 to the override at level 1: a channel of 0.4 at level 0.5
    // becomes 1 + (0.4 - 1) * 0.5 = 0.7.
    return Color::white() + (*_spriteTintColorOverride - Color::white()) * Clamp01(burnPercentage.value());
}

Option<std::size_t> Burnable::currentStageIndex() const {
    // None until `PostLoadInit` has set up the stage stream.
    return _stage.Map([](const RxVal<std::size_t>& stage) { return stage.value(); });
}

std::vector<RxVal<Option<float>>> Burnable::knownBurnConditionsOf(InteractableObjectBaseInit& object) {
    const KnownHeat* known = app().findLocal<KnownHeat>();
    const auto* entries = known ? known->byObject.find(InitHandle(object)) : nullptr;
    return entries ? ToVector(*entries, [](const auto& entry) { return entry.second; })
                   : std::vector<RxVal<Option<float>>>();
}

void Burnable::Enable(const std::string& key) {
    if (std::vector<std::string> keys = _disabledByRx.value(); TryRemove(keys, key)) {
        _disabledByRx.setValue(std::move(keys));
    }
}

void Burnable::Disable(const std::string& key) {
    std::vector<std::string> keys = _disabledByRx.value();
    // Keys are not made unique, so one that is disabled twice stands in the list twice. Burning
    // needs the list to be empty.
    keys.push_back(key);
    _disabledByRx.setValue(std::move(keys));
}

void Burnable::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Set before the subscriptions below, because `play` does nothing without it.
    _commonArgs = commonArgs;
    const ITracker& tracker = owner().sceneObjectTracker();
    _stage = _burnLevelRx.Map([stages = Handle(settings())](Percentage level) { return stages->stageIndexAt(level); });
    _stage->SubscribeWithSubTracker(tracker, [this](std::size_t stage, const ITracker& inStage) {
        bracket(stage, &BurnStage::onEnterStateActions, &BurnStage::onExitStateActions, inStage);
    });

    _burnCondition = HeatSearch{settings(), _extraBurnSnapTypes}.of(owner());
    // A blocker, or a factor of zero or less, counts as no heat at all, so `speedChanged` has a
    // single case for "off".
    const Heat speed = Zip(*_burnCondition, _disabledByRx, [](Option<float> factor, const auto& blockers) {
        return factor && *factor > 0 && blockers.empty() ? factor : None;
    });
    OncePerTick(speed, ASync::onUpdate())
        .SubscribeWithSubTracker(tracker,
                                 [this](Option<float> now, const ITracker& atSpeed) { speedChanged(now, atSpeed); });
}

void Burnable::bracket(std::size_t stage, StageActions first, StageActions last, const ITracker& tracker) {
    // The closing actions are tied to the tracker before the opening ones play. The tracker may
    // end after the burnable is gone, hence the handle and its test.
    tracker.Track([self = Handle(this), stage, last] {
        if (self) {
            self->play(stage, last);
        }
    });
    play(stage, first);
}

void Burnable::play(std::size_t stage, StageActions actions) {
    // Closing actions can arrive while the object is being torn down, when its owner or transform
    // may already be missing.
    if (_commonArgs && hasOwner() && owner().getTransform()) {
        (settings().effectsOnPercentageBurned().at(stage).*actions)
            .InvokeAction(owner().getTransform(), _commonArgs, sharedRun(_isInitial))
            .forget();
    }
}

void Burnable::speedChanged(Option<float> speed, const ITracker& tracker) {
    // A fully burnt object does not start again, even on a hot place; it takes the other branch,
    // as if the heat had gone.
    if (speed && _burnLevelRx.value().value() < 1) {
        // Cleared before the delay, so the start actions that `burn` plays already see it false.
        _isInitial = false;
        // Bound to this speed's tracker, so heat that is lost during the delay never leads to
        // `burn`. A change from one speed to another waits through the delay again, but plays no
        // stop actions.
        ASync::WithDelayTracked(
            settings().delayBeforeStartingToBurn().totalSeconds(), [this, speed, tracker] { burn(*speed, tracker); },
            tracker);
    } else if (std::exchange(_isCooking, false)) {
        // The exchange lets these play once per spell of cooking, and not for an object that was
        // taken away before its delay had passed.
        foodSettingsOf(owner())
            .stoppedCookingActions()
            .InvokeAction(owner(), _commonArgs, sharedRun(_isInitial))
            .forget();
    }
}

void Burnable::burn(float speed, const ITracker& tracker) {
    // Each stage gets its own frame loop and its own start and end actions; reaching the next
    // stage ends both along with `inStage` and opens new ones at the same speed.
    _stage->SubscribeWithSubTracker(tracker, [this, speed](std::size_t stage, const ITracker& inStage) {
        _isCooking = true;
        ASync::OnUpdateTracked([this, speed] { return burnOneFrame(speed); }, inStage);
        bracket(stage, &BurnStage::startBurningActions, &BurnStage::endBurningActions, inStage);
    });
}

bool Burnable::burnOneFrame(float speed) {
    // Out of view the level stands still, but the loop goes on, so burning resumes once the object
    // is visible again.
    if (_commonArgs->cullingManager().ObjectIsVisible(owner())) {
        // With a burn speed of 0.1, a factor of 2 and a frame of 0.02 seconds the gain is 0.004,
        // which takes 250 visible frames, or 5 seconds, from 0 to 1.
        const float gain = settings().burnSpeed() * speed * clocks().deltaTime();
        _burnLevelRx.setValue(Percentage(Clamp01(_burnLevelRx.value().value() + gain)));
    }
    // False ends the frame loop; the stage's end actions still wait for its tracker.
    return _burnLevelRx.value().value() < 1;
}

PropertySaveDataPtr Burnable::CreateSaveData() const {
    return makeShared<BurnableSaveData>(_burnLevelRx.value());
}

void Burnable::SetStateFromSave(const BurnableSaveData& saveData) {
    // Goes through the same stream as burning does, so the tint and the stage follow without being
    // restored themselves.
    _burnLevelRx.setValue(saveData.burnLevel);
}

PropertySaveDataPtr BurnableSaveData::ReadFromJObject(const Json& obj) {
    // A missing member means 0, the counterpart of `WriteToJObject`, which leaves out a level of
    // 0.
    const Json* level = optionalMember(obj, BURN_LEVEL);
    return makeShared<BurnableSaveData>(Percentage(level ? level->asFloat() : 0));
}

void BurnableSaveData::WriteToJObject(Json& obj) const {
    if (burnLevel.value() > 0) {
        obj[BURN_LEVEL] = burnLevel.value();
    }
}

void BurnableSaveData::restore(const PropertyRestore& restore) const {
    // A saved level is dropped when the object has no `Burnable` to take it.
    if (const auto burnable = restore.GetProperty<Burnable>()) {
        burnable->SetStateFromSave(*this);
    }
}

} // namespace dv::game
