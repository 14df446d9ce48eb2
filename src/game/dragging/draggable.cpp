/*
 * Sets a draggable up for its object, ends its running work, and looks after its size, facing,
 * sounds and saved record. Initialize stores the default scale that all later size and facing is
 * measured against, and PostLoadInit then connects the room editor and the inertia effects. One
 * local scale carries two things: its magnitude is the size, driven by prioritised requests
 * through a single tween, and the sign of its x is the facing, unless a custom flip transform
 * holds that. Code that writes a size therefore has to keep the sign, and a flip has to keep the
 * magnitude. Saving stores the facing alone, and restoring goes back through SetFlip.
 */
#include "game/dragging/draggable.h"

#include "core/types/type_builder.h"
#include "engine/tween/tweens.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"
#include "game/snapping/custom_snapper.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {

namespace {

constexpr auto EVERYWHERE = static_cast<ObjectEnableDragFlags>(7);
/// Equals neither way of facing.
constexpr float NO_FLIP_SIGN = -999;
constexpr int FLIP_RESTORE_PASS = 3;

} // namespace

void InertiaReachEffects::describe(TypeBuilder<InertiaReachEffects>& type) {
    type.field("_minInertia", &InertiaReachEffects::minInertia);
    type.field("_effects", &InertiaReachEffects::effects);
}

void Draggable::describe(TypeBuilder<Draggable>& type) {
    type.field("draggingTransform", &Draggable::draggingTransform);
    type.field("_fallSettings", &Draggable::_fallSettings);
    type.field("_offsetSettingsOverride", &Draggable::_offsetSettingsOverride);
    type.field("_fallOnSurfaceAudio", &Draggable::_fallOnSurfaceAudio);
    type.field("_pickUpAudio", &Draggable::_pickUpAudio);
    type.field("_specificTriggerForwarder", &Draggable::_specificTriggerForwarder);
    type.field("_specificTriggerForwarders", &Draggable::_specificTriggerForwarders).notNull();
    type.field("_limitDistance", &Draggable::_limitDistance);
    type.field("_roomEditorEnableDragOverride", &Draggable::_roomEditorEnableDragOverride);
    type.field("_flipWhenDragging", &Draggable::_flipWhenDragging);
    type.field("_showFlipButtonInRoomEditor", &Draggable::_showFlipButtonInRoomEditor);
    type.field("_invert", &Draggable::_invert);
    type.field("_directionChangeThreshold", &Draggable::_directionChangeThreshold);
    type.field("_deltaMultiplier", &Draggable::_deltaMultiplier);
    type.field("_scaleOnPickupOverride", &Draggable::_scaleOnPickupOverride);
    type.field("_maybeCustomFlipTransform", &Draggable::_maybeCustomFlipTransform);
    type.field("_maybeInertiaEffectReceiver", &Draggable::_maybeInertiaEffectReceiver);
    type.field("_inertiaReachEffects", &Draggable::_inertiaReachEffects);
}

Draggable::Draggable() : Draggable(Handle<Transform>()) {}

// The callback gets the scale factor that the requests settle on; when none is left it gets an
// empty one and tweens back to 1, the default size.
Draggable::Draggable(Handle<Transform> draggingTransform)
    : draggingTransform(draggingTransform),
      _scaleRequests([this](Option<float> factor) { tweenScaleTo(factor.GetOrElse(1)); }) {
    _torqueData.Populate(0);
}

Draggable::Draggable(const Setup& setup) : Draggable(setup.draggingTransform) {
    _fallSettings = setup.fallSettings;
    _fallOnSurfaceAudio = setup.fallOnSurfaceAudio;
    _pickUpAudio = setup.pickUpAudio;
    if (setup.specificTriggerForwarder) {
        _specificTriggerForwarders = std::vector{setup.specificTriggerForwarder};
    }
    // Comes last, so that the transform, sounds and forwarder of the setup are in place before
    // initialisation runs.
    initializeFor(setup.init);
}

void Draggable::Initialize(InteractableObjectBaseInit& init) {
    if (draggingTransform.isEmpty()) {
        draggingTransform = init.transform();
    }
    // The tracker's callback holds a handle and not a bare pointer, so it does nothing once this
    // draggable is gone.
    init.sceneObjectTracker().Track([self = Handle(this)] {
        if (self) {
            self->endJobs();
        }
    });
    // Has to be stored before SetFlip, which tells the facing by comparing signs with this scale.
    _defaultScale = init.transform().localScale();
    SetFlip(false);
    SetIsDragged(false, true);
}

// Without an owner it logs and stops here, because both steps below reach for the owner at once.
void Draggable::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    if (!hasOwner()) {
        Log::Error((draggingTransform ? DebugPath(*draggingTransform) : "null") + " Draggable was not initialized!");
        return;
    }
    followRoomEditor(commonArgs);
    watchInertia(commonArgs);
}

void Draggable::onExpire() {
    endJobs();
}

// Runs both on expiry and from the owner's tracker, so whatever is added here must bear being
// ended twice.
void Draggable::endJobs() {
    endPickUpJobs();
    _stackSway.Dispose();
    _distanceWatch.Dispose();
    _offsetTween.kill();
    _scaleTween.kill();
}

void Draggable::followRoomEditor(const PostLoadInitCommonArgs& commonArgs) {
    const ObjectEnableDragFlags allowed = _roomEditorEnableDragOverride.GetOrElse(EVERYWHERE);
    const auto follow = [this, allowed](ObjectEnableDragFlags mode) {
        // The blocker's name is built from the allowed flags and not from the current mode, so it
        // is the same at every change, and an allowed mode lifts the block that a forbidden one
        // set.
        SetBlockedState(format("roomEditor: {}", enumName(allowed)), !hasFlag(allowed, mode));
    };
    if (const auto& editor = commonArgs.initParameters->roomEditorStateForThisLocation) {
        editor->objectEnableDragFlags().Subscribe(owner().sceneObjectTracker(), follow);
        const SortingData& sorting = owner().currentSortingData();
        // The value passed is the collision centre's z offset plus half the depth: an offset of 1
        // and a depth of 4 give 3. It is worked out once, from the sorting data of this moment.
        editor->OutlineDraggable(owner(), sorting.localCollisionCenterOffset().z + sorting.depth() / 2, allowed);
    } else if (!hasFlag(allowed, ObjectEnableDragFlags::NonRoomEditor)) {
        // With no editor there is no mode to follow, so the block is set once and nothing here
        // lifts it again.
        follow(ObjectEnableDragFlags::NonRoomEditor);
    }
}

void Draggable::watchInertia(const PostLoadInitCommonArgs& commonArgs) {
    for (InertiaReachEffects& reach : _inertiaReachEffects) {
        reach.effects.InitializeWithAudio(commonArgs.audioManager());
        // Compares squares, which spares the root, and a speed equal to the threshold does not
        // count: inertia (3, 4) gives 25, which passes a threshold of 4 but not one of 5.
        _inertiaRx.Map([least = reach.minInertia](Vector2 inertia) { return SqrMagnitude(inertia) > least * least; })
            .FilterTrue()
            .Subscribe(owner().sceneObjectTracker(), [this, effects = &reach.effects] {
                // The subscription keeps a pointer into the vector's element, so
                // `_inertiaReachEffects` must not grow, shrink or be replaced after this.
                effects
                    ->InvokeAction(MovableAbstraction(draggingTransform), _commonArgs,
                                   {.isImmediate = owner().isLoadingSave()})
                    .forget();
            });
    }
}

PropertySaveDataPtr Draggable::CreateSaveData() const {
    return makeShared<DraggableSaveData>(isFlipped());
}

void Draggable::SetStateFromSave(const DraggableSaveData& saveData) {
    SetFlip(saveData.isFlipped);
}

std::string Draggable::ToString() const {
    return "Draggable(" + (hasOwner() ? DebugPath(owner().transform()) : "null") + ")";
}

// The single forwarder, when set, hides the list altogether; the two are not merged.
Option<std::vector<Handle<TriggerForwarder>>> Draggable::specificTriggerForwarders() const {
    return _specificTriggerForwarder.isEmpty() ? _specificTriggerForwarders
                                               : Some(std::vector{_specificTriggerForwarder});
}

void Draggable::setSpecificTriggerForwarders(Option<std::vector<Handle<TriggerForwarder>>> forwarders) {
    _specificTriggerForwarders = std::move(forwarders);
    // Left in place, the single forwarder would go on hiding the list that was just set.
    _specificTriggerForwarder.reset();
}

void Draggable::SetIsDragged(bool isDragged, bool isImmediately) {
    // The owner's state changes before the condition is published, so a subscriber that looks at
    // the owner finds the new state there.
    owner().SetDraggingState(isDragged ? DraggedState::IsRootDragged : DraggedState::NotDragged);
    _draggedCondition.setValue({isDragged, toApplyType(isImmediately)});
}

Handle<OffsetSettings> Draggable::GetOffsetSettings(const GameSettings& settings, const SortingData& sd) const {
    return _offsetSettingsOverride ? _offsetSettingsOverride
                                   : settings.globalDraggableSettings().GetObjectOffsetSettings(sd);
}

Handle<OffsetSettings> Draggable::offsetSettings() const {
    return GetOffsetSettings(*owner().initParameters().gameSettings, owner().currentSortingData());
}

// The override is an option inside an option: an empty outer one falls back to the global
// settings, while a set outer one with nothing in it is returned as it is and means no scaling.
Option<float> Draggable::GetScaleOnPickup(const GameSettings& settings, const SortingData& sd) const {
    return _scaleOnPickupOverride ? *_scaleOnPickupOverride
                                  : settings.globalDraggableSettings().GetObjectScaleOnPickUp(sd);
}

Option<float> Draggable::scaleOnPickUp() const {
    return GetScaleOnPickup(*owner().initParameters().gameSettings, owner().currentSortingData());
}

// Size relative to the default, without the facing: a default x of 2 and a current x of -3 give
// 1.5. An axis whose default is 0 reports 1 instead of dividing by zero.
Vector2 Draggable::currentScalingFactor() const {
    const Vector3 scale = draggingTransform->localScale();
    const auto factor = [&](int axis) {
        return _defaultScale[axis] == 0 ? 1 : std::abs(scale[axis] / _defaultScale[axis]);
    };
    return {factor(0), factor(1)};
}

void Draggable::TakeBackItsSize() {
    // A running tween is already on its way to the requested size, and its next step would
    // overwrite anything set here.
    if (_scaleTween.isAlive()) {
        return;
    }
    const float factor = _scaleRequests.value().GetOrElse(1);
    const Vector3 now = draggingTransform->localScale();
    // The x sign comes from the present scale, so the facing survives: with a default of (2, 2,
    // 1), a factor of 1.5 and a mirrored object, this sets (-3, 3, 1).
    draggingTransform->setLocalScale({std::copysign(std::abs(_defaultScale.x) * factor, now.x),
                                      std::abs(_defaultScale.y) * factor, _defaultScale.z});
}

void Draggable::FinishScaling() {
    if (_scaleTween.isAlive()) {
        _scaleTween.complete();
    }
}

// An empty factor withdraws the request of that priority and leaves those of other priorities
// standing.
void Draggable::setTargetScale(Option<float> factor, ScaleTweenPriority priority) {
    _scaleRequests.AddOrRemove(priority, factor);
}

// Starts from the size the object has now, so a tween that is cut short by a new request carries
// on without a jump. It needs an owner, since the duration comes from the offset settings.
void Draggable::tweenScaleTo(float factor) {
    _scaleTween.kill();
    // Both ends get a positive x; blending from -1 to 1 would otherwise squeeze a mirrored object
    // through zero width.
    const auto withoutFacing = [](Vector2 scale) { return WithX(scale, std::abs(scale.x)); };
    const Vector2 start = withoutFacing(XY(draggingTransform->localScale()));
    const Vector2 end = withoutFacing(XY(_defaultScale) * factor);
    // It may turn round while it grows.
    const auto step = [start, end, target = draggingTransform, z = _defaultScale.z](float progress) {
        // The facing is read afresh at each step: halfway from 1 to 1.5 the width is 1.25, written
        // as -1.25 if the object has been flipped by then.
        const Vector2 size = Lerp(start, end, progress);
        target->setLocalScale({std::copysign(size.x, target->localScale().x), size.y, z});
    };
    _scaleTween = tweenMotion([step] { return step; }, offsetSettings()->offsetDuration).linkTo(*draggingTransform);
}

Handle<Transform> Draggable::flipTransform() const {
    return _maybeCustomFlipTransform ? _maybeCustomFlipTransform : draggingTransform;
}

// With no transform the result matches neither sign, so isFlipped answers true whatever the
// default scale is.
float Draggable::currentFlipSign() const {
    const Handle<Transform> transform = flipTransform();
    return transform ? Sign(transform->localScale().x) : NO_FLIP_SIGN;
}

// Flips only on a difference, so repeating a call changes nothing and sends no flipHappened.
void Draggable::SetFlip(bool flip) {
    if (isFlipped() != flip) {
        Flip();
    }
}

void Draggable::Flip() {
    if (const Handle<Transform> transform = flipTransform()) {
        // Negates x alone and keeps its magnitude, so a running scale tween can go on from it.
        transform->setLocalScale(transform->localScale() * Vector3(-1, 1, 1));
        _flipHappened.Push({});
    }
}

void Draggable::setPickUpAudio(Handle<AudioContainer> audio) {
    _pickUpAudio = audio;
    // The player was made from the former sound and would keep playing that; once it is dropped,
    // playSound makes a new one.
    _pickUpAudioPlayer.reset();
}

void Draggable::setFallOnSurfaceAudio(Handle<AudioContainer> audio) {
    _fallOnSurfaceAudio = audio;
    _fallOnSurfaceAudioPlayer.reset();
}

// `track` is the caller's own member, so a player made here is kept for the next time. With
// neither a player nor a sound it stays silent.
void Draggable::playSound(AudioTrack& track, const Handle<AudioContainer>& sound) {
    if (!track && sound) {
        track = owner().audio().CreateAudio(owner().transform(), *sound);
    }
    if (track) {
        track->PlayOnce().forget();
    }
}

PropertySaveDataPtr DraggableSaveData::ReadFromJObject(const Json& obj) {
    // A record without "f" counts as not flipped.
    const Json* flipped = optionalMember(obj, "f");
    return makeShared<DraggableSaveData>(flipped && flipped->asBool());
}

void DraggableSaveData::WriteToJObject(Json& obj) const {
    obj["f"] = isFlipped;
}

// A draggable takes the record itself; failing that, a property that embeds one takes it. With
// neither, the mismatch is logged and the record is dropped.
void DraggableSaveData::restore(const PropertyRestore& restore) const {
    const auto draggable = restore.GetProperty<Draggable>();
    const auto embedder = restore.GetProperty<IDraggableRecordOwner>();
    if (!draggable && !embedder) {
        const MovableAbstraction& object = restore.init.getTransform();
        Log::Error(
            format("SaveFile corruption: Could not find Draggable or ClickDraggable property for {}. Properties: {}",
                   object ? object.DebugPath() : "NULL", restore.propertyNames()),
            object.component());
        return;
    }
    // Copies the facing instead of capturing the record, because a deferred call may run after
    // this record is gone.
    const auto apply = [draggable, embedder, isFlipped = isFlipped] {
        if (draggable) {
            draggable->SetStateFromSave(DraggableSaveData(isFlipped));
        } else if (embedder) {
            embedder->SetStateFromSave(DraggableSaveData(isFlipped));
        }
    };
    // The facing is relative to the parent, so it waits until every holder has taken back what it held.
    if (restore.init.HasProperty<ICustomSnapper>() &&
        !restore.init.HasProperty<ISerializedInteractableForRoomEditorAll>()) {
        restore.defer("CustomSnapper flip fix", apply, FLIP_RESTORE_PASS);
    } else {
        apply();
    }
}

} // namespace dv::game
