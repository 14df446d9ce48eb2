/*
 * Runs a machine that fills the container snapped into its holder with a drink or with floaters.
 * PostLoad builds the buttons and watches the holder; a finished button pushes a request, which
 * onSnapped listens for only while a liquid container is in place, and a machine with an automatic
 * drink needs no button. TryStartPour first tries the transfer without changing anything, then
 * Pour carries it out frame by frame. _inUseRx holds the container being filled and keeps it from
 * being dragged, so Pour sets it first and clears it last.
 */
#include "game/drinks_machines/liquid_machine.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/loop/waits.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/clickables/clickable_part.h"
#include "game/dragging/draggable_interface.h"
#include "game/food/food_settings.h"
#include "game/liquids/liquid_container.h"
#include "game/objects/init_parameters.h"
#include "game/objects/type_assets.h"
#include "game/saving/spawning.h"
#include "game/snapping/size_restriction.h"
#include "game/snapping/snapper_holder.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

using LiquidOrFloater = Either<Handle<LiquidType>, Handle<FloatersInLiquidType>>;

// The state that a pour draws from: a full drink, or no drink and floaters at Percentage(1). Pour
// passes this same state to every step and ignores the reduced source that comes back, which is
// why it does not run out.
LiquidContainerState infiniteSourceOf(const LiquidOrFloater& kind) {
    return kind.Fold(
        [](const Handle<LiquidType>& liquid) { return LiquidContainerState{LiquidsState::fullOf(liquid->color())}; },
        [](const Handle<FloatersInLiquidType>& floaters) {
            return LiquidContainerState{{}, FloaterState{floaters->name(), Percentage(1)}};
        });
}

// Passed to the pour actions as their colour override. Floaters have a flow colour of their own
// for this, as they bring no liquid whose colour could be used.
Color streamColorOf(const LiquidOrFloater& kind) {
    return kind.Fold([](const Handle<LiquidType>& liquid) { return liquid->color(); },
                     [](const Handle<FloatersInLiquidType>& floaters) { return floaters->flowColor(); });
}

} // namespace

void LiquidMachine::DrinkColorData::describe(TypeBuilder<DrinkColorData>& type) {
    type.field("_color", &DrinkColorData::color).notNull();
}

void LiquidMachine::ClickableDrinkColorData::describe(TypeBuilder<ClickableDrinkColorData>& type) {
    type.field("_button", &ClickableDrinkColorData::button).notNull();
    type.field("_data", &ClickableDrinkColorData::data);
    type.field("_startPourActions", &ClickableDrinkColorData::startPourActions);
    type.field("_stopPourActions", &ClickableDrinkColorData::stopPourActions);
}

void LiquidMachine::ClickableDrinkColorDatas::describe(TypeBuilder<ClickableDrinkColorDatas>& type) {
    type.field("_datas", &ClickableDrinkColorDatas::datas);
}

void LiquidMachine::ClickableFloaterData::describe(TypeBuilder<ClickableFloaterData>& type) {
    type.field("_button", &ClickableFloaterData::button).notNull();
    type.field("_startPourActions", &ClickableFloaterData::startPourActions);
    type.field("_stopPourActions", &ClickableFloaterData::stopPourActions);
}

void LiquidMachine::FloatersData::describe(TypeBuilder<FloatersData>& type) {
    type.field("_datas", &FloatersData::datas);
}

void LiquidMachine::describe(TypeBuilder<LiquidMachine>& type) {
    type.base<InteractableObjectBase>();
    // Not marked notNull, but it matters: without it onSnapped returns at once, so the machine
    // neither pours nor spawns a container.
    type.field("_triggerForwarder", &LiquidMachine::_triggerForwarder);
    type.field("_snapperHolder", &LiquidMachine::_snapperHolder).notNull();
    type.field("_pourAudio", &LiquidMachine::_pourAudio);
    type.field("_startPourActions", &LiquidMachine::_startPourActions);
    type.field("_stopPourActions", &LiquidMachine::_stopPourActions);
    type.field("_liquidPourSpeedPerSecondOverride", &LiquidMachine::_liquidPourSpeedPerSecondOverride);
    type.field("_delayBeforePour", &LiquidMachine::_delayBeforePour);
    type.field("_autoSpawnContainer", &LiquidMachine::_autoSpawnContainer);
    type.field("_floaters", &LiquidMachine::_floaters);
    // Holds one of two setups: on the left a list of buttons with a drink each, read by PostLoad,
    // and on the right a single automatic drink, read by onSnapped.
    type.field("_drinks", &LiquidMachine::_drinks);
    type.field("_minPourDuration", &LiquidMachine::_minPourDuration);
}

LiquidMachine::LiquidMachine() : _snapperHolder(makeOwned<SnapperHolder>()) {}
LiquidMachine::~LiquidMachine() = default;

Owned<InteractableObjectBaseInit> LiquidMachine::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<LiquidMachineInit>(*this, args);
}

// The override wins over the default from the food settings. Both are held in a time type whose
// seconds are read as a plain speed: 0.5 seconds means a speed of 0.5.
float LiquidMachine::GetLiquidPourSpeedPerSecond(const FoodSettings& foodSettings) const {
    return _liquidPourSpeedPerSecondOverride.GetOrElse(foodSettings.defaultLiquidPourSpeedPerSecond()).totalSeconds();
}

LiquidMachineInit::LiquidMachineInit(LiquidMachine& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    backing._snapperHolder->initializeFor(*this);
    // Only the actions of the whole machine are set up here. Those of the buttons wait for
    // PostLoad, because they need the audio manager from the common arguments.
    backing._startPourActions.Initialize(*this);
    backing._stopPourActions.Initialize(*this);
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

LiquidMachineInit::~LiquidMachineInit() = default;

SnapperHolder& LiquidMachineInit::snapperHolder() const {
    return dynamic_cast<SnapperHolder&>(*_backing->_snapperHolder);
}

// Made on first use and then kept. Without a pour audio an empty track is stored, so callers test
// the track before they use it.
AudioTrack& LiquidMachineInit::pourAudio() {
    if (!_pourAudioTrack) {
        _pourAudioTrack =
            Some(_backing->_pourAudio ? audio().CreateAudio(transform(), *_backing->_pourAudio) : AudioTrack());
    }
    return *_pourAudioTrack;
}

void LiquidMachineInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // Stored before the buttons are built, since buildButton reads it, as pours and spawns do
    // later.
    _commonArgs = commonArgs;
    snapperHolder().PostLoadInit(commonArgs);
    InteractableObjectBaseInit::PostLoad(commonArgs);

    if (auto* buttons = _backing->_drinks.ifLeft()) {
        for (LiquidMachine::ClickableDrinkColorData& data : buttons->datas) {
            buildButton(*data.button, LiquidOrFloater::Left(data.data.color), data.startPourActions,
                        data.stopPourActions);
        }
    }
    if (_backing->_floaters) {
        auto& floaters = _backing->_floaters->datas;
        // The keys are copied into a vector first, so the loop does not depend on a view into the
        // map. Serialized order also fixes the order of _clickableParts: drink buttons, then
        // floaters as they were stored.
        for (const Handle<FloatersInLiquidType>& kind : ToVector(floaters.keysInSerializedOrder())) {
            if (LiquidMachine::ClickableFloaterData* data = floaters.find(kind)) {
                buildButton(*data->button, LiquidOrFloater::Right(kind), data->startPourActions, data->stopPourActions);
            }
        }
    }

    // A container cannot be taken away while it is being filled.
    auto previous = std::make_shared<Handle<InteractableObjectBaseInit>>();
    // The event brings only the new value, so the shared pointer remembers the one before. When a
    // cup is set, its dragging is disabled; when the value turns empty, that same cup is enabled
    // again, unless it has been destroyed.
    _inUseRx.Subscribe(sceneObjectTracker(), [previous](const Handle<InteractableObjectBaseInit>& now) {
        if (*previous && !previous->get()->wasDestroyed()) {
            if (const auto draggable = (*previous)->GetProperty<IDraggable>()) {
                draggable->Enable(DRAG_BLOCK_KEY);
            }
        }
        if (now) {
            if (const auto draggable = now->GetProperty<IDraggable>()) {
                draggable->Disable(DRAG_BLOCK_KEY);
            }
        }
        *previous = now;
    });

    // Comes last, so that the buttons and the common arguments are ready even if a value is
    // delivered at once. Each list arrives with its own tracker, and onSnapped ties its work to
    // that one instead of to the machine's.
    snapperHolder().currentlySnapped().SubscribeWithSubTracker(
        sceneObjectTracker(), [this](const SnappedList& list, const ITracker& tracker) { onSnapped(list, tracker); });
}

// The two action sets are taken by reference and kept as pointers in the click callback. They live
// in the backing object's data, so its lists must not be resized once the buttons are built.
void LiquidMachineInit::buildButton(ClickablePartDoor& button, LiquidOrFloater kind,
                                    TriggeredActionsWithTarget& startActions, TriggeredActionsWithTarget& stopActions) {
    Owned<ClickablePartDoorInit>& part = _clickableParts.emplace_back(makeOwned<ClickablePartDoorInit>(button, *this));
    startActions.InitializeWithAudio(_commonArgs->audioManager());
    stopActions.InitializeWithAudio(_commonArgs->audioManager());
    // The callback captures this handle and not the reference above, which a later emplace_back
    // could leave dangling when the vector grows.
    const Handle<ClickablePartDoorInit> door = part.handle();
    part->onFinish().Subscribe(sceneObjectTracker(), [this, door, kind, &startActions, &stopActions] {
        // A click during a pour is dropped, not queued.
        if (!isPouring()) {
            _pourButtonClick.Push(PourRequest{kind, door, _backing, &startActions, &stopActions});
        }
    });
}

// Every button stays in the list even while its actions run; only the flag beside it turns false.
std::vector<ClickableData> LiquidMachineInit::GetActiveClickableParts(const PostLoadInitCommonArgs&) {
    std::vector<ClickableData> parts;
    for (const Owned<ClickablePartDoorInit>& part : _clickableParts) {
        parts.emplace_back(*part, !part->areTriggerActionsRunning());
    }
    return parts;
}

// Handles each new content of the holder. An empty one leads to a spawn, an object that is no
// liquid container is ignored, and for a container the pour starts at once or waits for a button.
void LiquidMachineInit::onSnapped(const SnappedList& list, const ITracker& tracker) {
    if (!_backing->_triggerForwarder) {
        return;
    }
    if (list.empty()) {
        // The tray is also empty for a moment while a cup put into it pushes out the one there: a fresh cup then
        // waits a frame, and comes only if nothing else has arrived meanwhile, or the tray would hold two.
        tracker.Track(ASync::NextFrame([self = Handle(this)] {
            if (self && self->snapperHolder().currentlySnapped().value().empty()) {
                self->TrySpawningNewContainer();
            }
        }));
        return;
    }
    // Only the first snapped object is considered.
    const Handle<InteractableObjectBaseInit> container = list[0].holderData.snapperObject;
    if (!container || !container->HasProperty<ILiquidContainer>()) {
        return;
    }
    if (const LiquidMachine::DrinkColorData* automatic = _backing->_drinks.ifRight()) {
        // This request names no button and no actions of its own, which is why TryStartPour and
        // Pour test those pointers before using them.
        TryStartPour(container, PourRequest{LiquidOrFloater::Left(automatic->color)});
        return;
    }
    // The subscription stays after a pour, so one cup can be filled from several buttons in turn.
    _pourButtonClick.Subscribe(tracker, [this, container](const PourRequest& request) {
        if (container) {
            TryStartPour(container, request);
        }
    });
}

// Decides whether anything would flow and fixes the source, speed and colour rule for the whole
// pour.
void LiquidMachineInit::TryStartPour(Handle<InteractableObjectBaseInit> container, const PourRequest& request) {
    const Handle<ILiquidContainer> liquids = container->GetProperty<ILiquidContainer>();
    if (!liquids) {
        return;
    }
    const FoodSettings& food = foodSettingsOf(*this);
    const LiquidContainerState source = infiniteSourceOf(request.liquidOrFloater);
    // The mean of the machine's speed and the container's: 0.4 and 0.2 give 0.3.
    const float maxTransferSpeed =
        (_backing->GetLiquidPourSpeedPerSecond(food) + liquids->GetMaxTransferSpeed()) * 0.5f;
    // A floater source has no first drink, whose colour then reads as clear.
    const Color sourceColor = source.liquids.color1ForShader();
    std::vector<DrinkState> present;
    liquids->state().liquids.FillList(present);
    // Settled once, from what the container held before the pour. Worked out again at each step,
    // it would turn true as soon as the first step had added the colour itself.
    const bool allowFillingSameLiquidAgain =
        std::ranges::any_of(present, [&](const DrinkState& drink) { return isSameColor(drink.color, sourceColor); });
    // TransferLiquids returns new states and the container is not updated here, so this is only a
    // trial. A source that comes back unchanged means that nothing would flow.
    const LiquidTransfer dryRun =
        LiquidContainer::TransferLiquids(source, liquids->state(), maxTransferSpeed, allowFillingSameLiquidAgain);
    if (dryRun.source != source) {
        Pour(container, request, source, maxTransferSpeed, allowFillingSameLiquidAgain).forget();
    } else if (request.clickable) {
        // Nothing will be poured, so the button's state is set back right away. Otherwise Pour
        // does this when it finishes.
        request.clickable->ChangeState(false, _commonArgs, false).forget();
    }
}

// The parameters are taken by value because the coroutine goes on after TryStartPour has returned;
// a reference to one of its locals would dangle after the first suspension.
Task<> LiquidMachineInit::Pour(Handle<InteractableObjectBaseInit> container, PourRequest request,
                               LiquidContainerState source, float maxTransferSpeed, bool allowFillingSameLiquidAgain) {
    // Set before the first co_await, so that the subscriber from PostLoad has disabled dragging
    // before other code gets a turn.
    _inUseRx.setValue(container);
    // Blocks every button except the one that was pressed. An automatic pour has no pressed
    // button, so it blocks none here and unblocks none at the end.
    for (const Owned<ClickablePartDoorInit>& part : _clickableParts) {
        if (request.clickable && part.get() != request.clickable.get()) {
            part->SetBlocked(POUR_BLOCK_KEY, true);
        }
    }
    const Color streamColor = streamColorOf(request.liquidOrFloater);
    if (const AudioTrack& track = pourAudio()) {
        track->PlayLoop();
    }
    // The container may go while the pour runs: the actions then play where it was.
    Vector3 lastPlace = container->position3D();
    // Called afresh for each action, because the container can move or vanish during any co_await.
    // While it exists, each call also renews the place that is used once it is gone.
    const auto target = [&]() -> ActionTarget {
        if (container && !container->wasDestroyed()) {
            lastPlace = container->position3D();
            return ActionTarget::Right(container->getTransform());
        }
        return ActionTarget::Left(lastPlace);
    };
    const InvokeOptions options{.colorOverride = streamColor};
    // The machine's own start actions finish before the button's begin, and both finish before the
    // delay.
    co_await _backing->_startPourActions.InvokeAction(target(), _commonArgs, options);
    if (request.startActions) {
        co_await request.startActions->InvokeAction(target(), _commonArgs, options);
    }
    co_await delay(_backing->_delayBeforePour.totalSeconds(), Clock::Game);

    // Taken after the start actions and the delay, so the minimum duration covers only the pouring
    // itself.
    const float startTime = clocks().gameTime();
    const auto isThere = [&] { return container && !container->wasDestroyed() && !wasDestroyed(); };
    // Container and machine are tested again before each step, as either can be destroyed while
    // the coroutine waits for a frame. The step limit ends the loop even if the states never
    // settle.
    for (int steps = 0; steps < MAX_POUR_STEPS && isThere(); ++steps) {
        const Handle<ILiquidContainer> liquids = container->GetProperty<ILiquidContainer>();
        if (!liquids) {
            break;
        }
        const LiquidContainerState now = liquids->state();
        const LiquidTransfer step =
            LiquidContainer::TransferLiquids(source, now, maxTransferSpeed, allowFillingSameLiquidAgain);
        // The first step that would change nothing ends the pour, before it is written or another
        // frame is spent on it.
        if (now == step.target) {
            break;
        }
        liquids->LiquidInUpdate(step.target);
        co_await nextFrame();
    }
    // Waits out the remainder: with a minimum of 2 seconds, a pour that took 1.5 keeps its sound
    // and its hold on the container for about 0.5 seconds more. A longer pour does not wait.
    if (_backing->_minPourDuration) {
        while (clocks().gameTime() - startTime < _backing->_minPourDuration->totalSeconds()) {
            co_await nextFrame();
        }
    }
    if (const AudioTrack& track = pourAudio()) {
        track->StopAudio();
    }
    // The stop actions run even if the container has gone; target() then gives its last known
    // place.
    co_await _backing->_stopPourActions.InvokeAction(target(), _commonArgs, options);
    if (request.stopActions) {
        co_await request.stopActions->InvokeAction(target(), _commonArgs, options);
    }
    if (request.clickable) {
        // The pressed button has finished changing back before the others are unblocked.
        co_await request.clickable->ChangeState(false, _commonArgs, false);
        for (const Owned<ClickablePartDoorInit>& part : _clickableParts) {
            if (part.get() != request.clickable.get()) {
                part->SetBlocked(POUR_BLOCK_KEY, false);
            }
        }
    }
    // Cleared last, so the container stays held through the stop actions. The subscriber from
    // PostLoad then enables its dragging again.
    _inUseRx.setValue({});
}

// Spawns a container at the snap point and puts it into the holder. That takes a snapper on the
// object, a matching pair of snap types and a proof that the holder accepts it; a failure of any
// of these is logged with the address.
void LiquidMachineInit::TrySpawningNewContainer() {
    if (!_backing->_autoSpawnContainer || !_commonArgs) {
        return;
    }
    const InteractableObjectHolderBundleAssetRef& address = *_backing->_autoSpawnContainer;
    SnapperHolder& holder = snapperHolder();
    const auto spawned = Spawning::Spawn(holder.GetSnapParent().position(), address.address(), *_commonArgs);
    if (!spawned) {
        Log::Error(format("Failed to spawn `{}`", address.addressStr()));
        return;
    }
    InteractableObjectBaseInit& object = spawned->interactableInit();
    const auto snapper = object.GetProperty<ICustomSnapper>();
    if (!snapper) {
        Log::Error(format("Failed to snap `{}` because it doesn't have a snapper.", address.addressStr()));
        return;
    }
    const auto pair = SnapTypes::TryInteractSnapTypes(holder, *snapper);
    if (!pair) {
        Log::Error(format("Failed to snap `{}` because of types.", address.addressStr()));
        return;
    }
    // The result has to be turned into a proof, which SnapSomethingOnIt takes as an argument, so
    // this check cannot be skipped. On refusal the result supplies the reason for the log.
    const CanSnapSomethingOnItResult canSnap =
        holder.CanSnapSomethingOnIt(object, *pair, SizeRestrictionFitsNoCache::instance(), true);
    const auto proof = canSnap.AsCanSnap();
    if (!proof) {
        Log::Error(format("Failed to snap `{}` because: {}", address.addressStr(), canSnap.ToString()));
        return;
    }
    holder.SnapSomethingOnIt(HolderData::CreateAndSetState(holder, *snapper, object, *pair, true),
                             ActionApplyType::OverTime, *proof, KeepLocal{});
}

// If the holder gives no data of the expected type, an empty record takes its place, so the
// machine's location is saved in any case.
SaveDataPtr LiquidMachineInit::CreateSaveData() const {
    const auto holder = std::dynamic_pointer_cast<const SnapperHolderSaveData>(snapperHolder().CreateSaveData());
    return makeShared<LiquidMachineSaveData>(holder ? *holder : SnapperHolderSaveData(), objectLocation());
}

SaveDataPtr LiquidMachineSaveData::ReadFromJObject(const Json& obj) {
    IObjectLocation location = IObjectLocation::read(obj.at(OBJECT_LOCATION));
    // The holder's data sits in the same JSON object as the location. A record without "snp"
    // yields an empty holder.
    SnapperHolderSaveData holder =
        obj.contains("snp") ? SnapperHolderSaveData::ReadFromJObject(obj) : SnapperHolderSaveData();
    return makeShared<LiquidMachineSaveData>(std::move(holder), std::move(location));
}

void LiquidMachineSaveData::WriteToJObject(Json& obj) const {
    obj[OBJECT_LOCATION] = _objectLocation.toJson();
    holderData.WriteToJObject(obj);
}

// Lists the holder's ids and then the machine's own. MapReferencedObjectIds has to map the same
// set, or a remapped record would still point to an old id.
std::vector<IObjectId> LiquidMachineSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = holderData.GetReferencedObjectIds();
    ids.push_back(_objectLocation.GetObjectId());
    return ids;
}

SaveDataPtr LiquidMachineSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<LiquidMachineSaveData>(holderData.MapReferencedObjectIdsTyped(mapper),
                                             mapper(_objectLocation.GetObjectId()).ToObjectLocation());
}

// Restores only what the holder contains; the saved location is not applied here. An init object
// of another type is left alone.
void LiquidMachineSaveData::restore(const RestoreArgs& args) const {
    if (auto* machine = expect<LiquidMachineInit>(args.init, "LiquidMachine")) {
        holderData.SetStateFromSave(machine->snapperHolder(), machine->objectId().ToString(), args);
    }
}

} // namespace dv::game
