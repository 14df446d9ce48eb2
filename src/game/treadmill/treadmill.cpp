/*
 * Runs a treadmill whose button steps through a list of states and whose display shows a random
 * pulse. Taps and changes of the snapped character only mark the machine dirty; once a frame
 * applyIfChanged compares character and state with those applied last, and on a difference ends
 * the old state and starts the new one. Starting a state also sets the belt's speed and subscribes
 * to the finger clip, which turns the pulse loop on and off. Of the two trackers, one holds the
 * running pulse loop and the other the current state's clip subscription.
 */
#include "game/treadmill/treadmill.h"

#include "core/json/json.h"
#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "engine/text/text_mesh.h"
#include "game/characters/character.h"
#include "game/clickables/clickable_part.h"
#include "game/objects/init_parameters.h"
#include "game/props/texture_moving_uv.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper.h"
#include "game/states/object_state_controller.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

// Parameters come by value because the coroutine lives on after the call that started it. The flag
// is shared with the caller, so a loop that replaces another carries on the blink where it stood.
// Text and icon are tested in each round, as either may be gone after a wait.
Task<> pulseRoutine(MinMaxInt range, Handle<TextMesh> text, std::shared_ptr<bool> isIconEnabled,
                    Handle<SceneObject> heartIcon, CancellationToken token) {
    while (!token.isCancelled()) {
        if (text) {
            // Both ends can come up: a range of 120 to 130 may show 120 as well as 130.
            text->setText(std::to_string(looksRng().rangeInclusive(range.min, range.max)));
        }
        *isIconEnabled = !*isIconEnabled;
        if (heartIcon) {
            heartIcon->setActive(*isIconEnabled);
        }
        // Cancelling surfaces as an exception from the wait. It ends the loop quietly and leaves
        // the display as it is, for whoever cancelled to set.
        try {
            co_await delay(TreadmillInit::PULSE_INTERVAL, Clock::Real, token);
        } catch (const TaskCancelled&) {
            co_return;
        }
    }
}

} // namespace

void TreadmillState::describe(TypeBuilder<TreadmillState>& type) {
    type.field("_spineActionsEnable", &TreadmillState::_spineActionsEnable);
    type.field("_spineActionsDisable", &TreadmillState::_spineActionsDisable);
    type.field("_actionsEnable", &TreadmillState::_actionsEnable);
    type.field("_actionsDisable", &TreadmillState::_actionsDisable);
    type.field("_minMaxPulseNumber", &TreadmillState::_minMaxPulseNumber);
    type.field("_speed", &TreadmillState::_speed);
}

// The subscription lasts as long as the owner's tracker, so it captures a copy of the RxRef, which
// shares the count, and not the button itself. The count only grows; applyIfChanged wraps it to
// the number of states.
TreadmillButton::TreadmillButton(ClickablePart& part, InteractableObjectBaseInit& owner)
    : _clickablePartInit(makeOwned<ClickablePartInit>(part, owner)) {
    const RxRef<int> clicks = _buttonClicks;
    _clickablePartInit->onClick().Subscribe(owner.sceneObjectTracker(),
                                            [clicks] { clicks.setValue(clicks.value() + 1); });
}

void Treadmill::describe(TypeBuilder<Treadmill>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &Treadmill::_properties).notNull();
    // This and the character holder may stay unset. Without the clip no pulse is started; without
    // the holder, taps are counted but no state is applied.
    type.field("_heartRateClipperSnapper", &Treadmill::_heartRateClipperSnapper);
    type.field("_characterHolderForwarder", &Treadmill::_characterHolderForwarder);
    type.field("_speedButton", &Treadmill::_speedButton).notNull();
    type.field("_pulseText", &Treadmill::_pulseText).notNull();
    type.field("_heartIcon", &Treadmill::_heartIcon).notNull();
    type.field("_textureMovingUV", &Treadmill::_textureMovingUV).notNull();
    type.field("_actionsOnClick", &Treadmill::_actionsOnClick);
    type.field("_treadmillStates", &Treadmill::_treadmillStates);
}

// Both have to exist before TreadmillInit is built, since its constructor initializes the
// properties in this order.
Treadmill::Treadmill() {
    _properties.push_back(makeOwned<ObjectGroup>());
    _properties.push_back(makeOwned<ObjectStateController>());
}

Owned<InteractableObjectBaseInit> Treadmill::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<TreadmillInit>(*this, args);
}

TreadmillInit::TreadmillInit(Treadmill& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    _treadmillButton = makeOwned<TreadmillButton>(*backing._speedButton, *this);
    backing._actionsOnClick.Initialize(*this);
    for (TreadmillState& state : backing._treadmillStates) {
        state._spineActionsEnable.Initialize(*this);
        state._spineActionsDisable.Initialize(*this);
        state._actionsEnable.Initialize(*this);
        state._actionsDisable.Initialize(*this);
    }
    _textureMovingUV = backing._textureMovingUV->GetInit(sceneObjectTracker());
    const DisposableTracker pulses = _pulseNumberUpdate;
    const DisposableTracker states = _stateTracker;
    // The pulse loop and the clip subscription end with the scene object or with this one,
    // whichever goes first, as the destructor disposes of the same trackers. The callback captures
    // the trackers and not this, so it does not depend on the object still being there.
    sceneObjectTracker().Track([pulses, states] {
        pulses.Dispose();
        states.Dispose();
    });
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

TreadmillInit::~TreadmillInit() {
    _pulseNumberUpdate.Dispose();
    _stateTracker.Dispose();
}

// The clickable part belongs to the button and is not among the properties, so it is expired by
// hand, ahead of the base class.
void TreadmillInit::onExpire() {
    if (_treadmillButton) {
        _treadmillButton->clickablePartInit().expire();
    }
    InteractableObjectBaseInit::onExpire();
}

std::vector<ClickableData> TreadmillInit::GetActiveClickableParts(const PostLoadInitCommonArgs&) {
    return {ClickableData(_treadmillButton->clickablePartInit(), true)};
}

// The first snapped object with a SpineCharacter wins; empty entries and objects without one are
// passed over. Null as well when there is no holder, as before PostLoad.
Handle<SpineCharacter> TreadmillInit::standingCharacter() const {
    if (!_characterHolder) {
        return nullptr;
    }
    for (const Handle<InteractableObjectBaseInit>& snapped : _characterHolder->TryGetSnappedInits()) {
        if (const Handle<SpineCharacter> character = snapped ? snapped->GetProperty<SpineCharacter>() : nullptr) {
            return character;
        }
    }
    return nullptr;
}

void TreadmillInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = CommonArgs(commonArgs);
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(commonArgs);
    }
    if (_backing->_characterHolderForwarder) {
        _characterHolder = _backing->_characterHolderForwarder->GetProperty(*commonArgs.resolver);
    }
    if (_characterHolder) {
        const Handle<TreadmillInit> self(*this);
        _treadmillButton->buttonClicks().Subscribe(sceneObjectTracker(), [self] {
            if (!self) {
                return;
            }
            // Looked up at the time of the event, so the actions go to whoever stands there then,
            // and to nobody if the belt is empty.
            if (const Handle<SpineCharacter> character = self->standingCharacter()) {
                self->_backing->_actionsOnClick.InvokeAction(character, TriggerActionsParams(self->_commonArgs))
                    .forget();
            }
        });
        // applyIfChanged divides by the number of states, so the updates are set up only when
        // there is at least one.
        if (!_backing->_treadmillStates.empty()) {
            const auto markDirty = [self] {
                if (self) {
                    self->_isDirty = true;
                }
            };
            // Starts dirty so that the first update applies the initial state. The two
            // subscriptions below can therefore do without the current value.
            _isDirty = true;
            _treadmillButton->buttonClicks().SubscribeWithoutEmit(sceneObjectTracker(), markDirty);
            _characterHolder->currentlySnapped().SubscribeWithoutEmit(sceneObjectTracker(), markDirty);
            // Changes are taken once a frame, so that a burst of them ends in the last.
            ASync::onUpdate().Subscribe(sceneObjectTracker(), [self] {
                if (self && self->_isDirty) {
                    // Cleared before applying: a change that the actions themselves cause marks
                    // the machine again and is taken up in the next frame instead of being lost.
                    self->_isDirty = false;
                    self->applyIfChanged();
                }
            });
        }
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void TreadmillInit::applyIfChanged() {
    const auto& states = _backing->_treadmillStates;
    // With 3 states, 0 to 4 clicks give the states 0, 1, 2, 0, 1. Three taps within one frame thus
    // lead back to the same state, and nothing is run.
    const Applied current{standingCharacter(), static_cast<std::size_t>(clicks()) % states.size()};
    if (_applied == Some(current)) {
        return;
    }
    // Drops the old state's clip subscription before any action runs, so that a clip moved by
    // those actions cannot restart the pulse with the old range.
    _stateTracker.Dispose();
    const TriggerActionsParams params(_commonArgs);
    // Empty on the first call, when there is nothing to end. A change of character alone also
    // passes through here: if the runner leaves in state 1, the runner's disable actions run, then
    // the machine's disable and enable actions of that same state.
    if (const auto previous = _applied) {
        const TreadmillState& old = states[previous->state];
        if (previous->character) {
            _backing->_treadmillStates[previous->state]
                ._spineActionsDisable.InvokeAction(previous->character, params)
                .forget();
        }
        _backing->_treadmillStates[previous->state]._actionsDisable.InvokeAction(params).forget();
        (void)old;
    }
    TreadmillState& now = _backing->_treadmillStates[current.state];
    if (current.character) {
        now._spineActionsEnable.InvokeAction(current.character, params).forget();
    }
    now._actionsEnable.InvokeAction(params).forget();
    _textureMovingUV->SetSpeed(now._speed);
    // Recorded ahead of the return below, or a treadmill without a clip would run the same actions
    // again each time it is marked dirty.
    _applied = Some(current);

    const Handle<Snapper> clip =
        _backing->_heartRateClipperSnapper ? _backing->_heartRateClipperSnapper->GetProperty() : nullptr;
    if (!clip) {
        return;
    }
    const Handle<TreadmillInit> self(*this);
    const MinMaxInt running = now._minMaxPulseNumber;
    // A clipped character with nobody on the belt gets the first state's range. With 60 to 70 in
    // state 0 and 100 to 120 in state 1, state 1 shows 100 to 120 only while somebody stands
    // there.
    const MinMaxInt resting = states.front()._minMaxPulseNumber;
    // Subscribe delivers the current value too, so a clip already in place restarts the pulse with
    // the new range. The belt is checked only when the clip changes, which suffices because a new
    // runner leads to a new subscription.
    clip->GetSnappedToSpineCharacterRx().Subscribe(
        _stateTracker, [self, running, resting](const Handle<SpineCharacter>& clipped) {
            if (!self) {
                return;
            }
            if (clipped) {
                self->StartPulseUpdate(Some(self->standingCharacter() ? running : resting));
            } else {
                self->StartPulseUpdate(None);
            }
        });
}

// Follows the clicks with a delay: between a tap and the next update this is still the old state.
Option<std::size_t> TreadmillInit::appliedState() const {
    return _applied ? Some(_applied->state) : None;
}

Handle<SpineCharacter> TreadmillInit::appliedCharacter() const {
    return _applied ? _applied->character : nullptr;
}

void TreadmillInit::StartPulseUpdate(Option<MinMaxInt> maybePulseValues) {
    StartPulseUpdate(maybePulseValues, _pulseNumberUpdate, _backing->_pulseText, _isIconEnabled, _backing->_heartIcon,
                     getTransform().sceneObject());
}

// Works only on what is passed in, so it can drive a pulse display that belongs to another object.
void TreadmillInit::StartPulseUpdate(Option<MinMaxInt> maybePulseValues, const DisposableTracker& pulseNumberUpdate,
                                     Handle<TextMesh> pulseText, const std::shared_ptr<bool>& isIconEnabled,
                                     Handle<SceneObject> heartIcon, SceneObject& rootGo) {
    // Cancels the loop started before, or two of them would write to the same text and icon.
    pulseNumberUpdate.Dispose();
    if (maybePulseValues) {
        // Linked to the root object's lifetime, so the loop also stops when that object goes
        // without a Dispose.
        const CancellationSource source = CancellationSource::linkedTo({rootGo.lifetime()});
        pulseNumberUpdate.Track([source] { source.cancel(); });
        pulseRoutine(*maybePulseValues, pulseText, isIconEnabled, heartIcon, source.token()).forget();
        return;
    }
    // The loop may have been cancelled with the heart on or off, so icon and flag are both reset.
    // The next loop flips the flag first and thus begins with a visible heart.
    if (heartIcon) {
        heartIcon->setActive(false);
    }
    *isIconEnabled = false;
    if (pulseText) {
        pulseText->setText(NO_PULSE);
    }
}

// Clicks and state are left out, so a loaded treadmill begins at zero clicks, in its first state.
SaveDataPtr TreadmillInit::CreateSaveData() const {
    return makeShared<TreadmillSaveData>(objectLocation());
}

SaveDataPtr TreadmillSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<TreadmillSaveData>(IObjectLocation::read(obj.at(OBJECT_LOCATION)));
}

void TreadmillSaveData::WriteToJObject(Json& obj) const {
    obj[OBJECT_LOCATION] = _objectLocation.toJson();
}

// The location is the only field, so mapping the ids in it covers the whole save data.
SaveDataPtr TreadmillSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<TreadmillSaveData>(_objectLocation.MapReferencedObjectIds(mapper));
}

std::string TreadmillSaveData::ToString() const {
    return "[_objectLocation=" + _objectLocation.ToString() + "]";
}

} // namespace dv::game
