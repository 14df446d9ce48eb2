/*
 * Gives a scene object its identity and turns its configuration into a live runtime object.
 * `createInit` hands the configuration the holder, location and parameters, keeps the result in
 * `_init`, then registers it for culling and connects its animation sounds. The address type
 * decides which id `GetSource` reports, so a new id or address has to be set before anything reads
 * it. Teardown is split over two hooks that share `_init`: destruction runs the runtime object's
 * clean-up, while expiry ends both it and the configuration.
 */
#include "game/objects/interactable_object_holder.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/culling/object_culling_manager.h"
#include "game/motion/animation_event_forwarder.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/type_assets.h"
#include "game/saving/object_resolver.h"
#include "game/surfaces/surface.h"

namespace dv::game {

void InteractableObjectHolder::describe(TypeBuilder<InteractableObjectHolder>& type) {
    using Holder = InteractableObjectHolder;
    type.base<Component>();
    type.field("_interactableObject", &Holder::_interactableObject).notNull();
    type.field("_resourceAddress", &Holder::_resourceAddress);
    type.field("_sceneObjectId", &Holder::_sceneObjectId);
    type.field("_nestedId", &Holder::_nestedId);
    type.field("_addressType", &Holder::_addressType);
    type.field("_canBeThrownIntoTrashCan", &Holder::_canBeThrownIntoTrashCan);
    type.field("_destroyMode", &Holder::_destroyMode);
    type.field("_doNotSort", &Holder::_doNotSort);
    type.field("_sortingPriority", &Holder::_sortingPriority);
    type.field("_roomEditorUiScaleMultiplier2", &Holder::_roomEditorUiScaleMultiplier2);
    type.field("_overrideSurfaceToSnapTo", &Holder::_overrideSurfaceToSnapTo);
    type.field("_maybeEventForwarder", &Holder::_maybeEventForwarder);
    type.field("_audioContainers", &Holder::_audioContainers);
    type.field("_cullObject", &Holder::_cullObject);
}

// A holder built in code starts with a configuration in place, in keeping with the `notNull` that
// `describe` puts on the field.
InteractableObjectHolder::InteractableObjectHolder() : _interactableObject(makeOwned<CustomInteractable>()) {}

void InteractableObjectHolder::onWake() {
    if (_interactableObject) {
        _interactableObject->holderForDetectingBrokenState = this;
    }
}

// `_init` is still empty if the object goes before `createInit` succeeded, and then there is
// nothing to clean up. It is not released here; `onExpire` ends it.
void InteractableObjectHolder::onDestroy() {
    // Its clean-up runs now, while everything that is destroyed with it can still be reached.
    if (_init) {
        _init->interactableInit().WasDestroyed();
    }
    if (_interactableObject) {
        _interactableObject->holderForDetectingBrokenState.reset();
    }
}

void InteractableObjectHolder::onExpire() {
    if (_init) {
        _init->expire();
    }
    if (_interactableObject) {
        _interactableObject->expire();
    }
}

SceneObjectId InteractableObjectHolder::sceneObjectId() const {
    // "." is for a part of a template that is placed more than once, whose name alone would not be unique.
    if (_sceneObjectId == ".") {
        // The nearest holder above supplies the prefix, and objects without one are skipped. The
        // call recurses: "Knob" with id "." under "Drawer" with id "." under "Desk" with no id
        // gives "Desk/Drawer/Knob". Renaming any of these changes the id.
        for (const SceneObject* above = sceneObject().parent(); above; above = above->parent()) {
            if (const auto* whole = above->component<InteractableObjectHolder>()) {
                return {whole->sceneObjectId().v + "/" + sceneObject().name()};
            }
        }
        return {sceneObject().name()};
    }
    return {_sceneObjectId.empty() ? sceneObject().name() : _sceneObjectId};
}

NestedId InteractableObjectHolder::nestedId() const {
    return {_nestedId.empty() ? sceneObject().name() : _nestedId};
}

ObjectSource InteractableObjectHolder::GetSource() const {
    switch (_addressType) {
    case ObjectIdType::SpawnableObjectId:
        return resourceAddress();
    case ObjectIdType::StaticObjectId:
        return sceneObjectId();
    case ObjectIdType::NestedObjectId:
        return nestedId();
    }
    // Reached only when the field holds a number outside the three enumerators above.
    throw UnmatchedCase(_addressType);
}

int InteractableObjectHolder::sortingPriority() const {
    return _sortingPriority ? _sortingPriority->priority() : 0;
}

// The name is a snapshot of the current source, so a later change of id or address does not show
// until this is called again.
void InteractableObjectHolder::SetupDebug() {
    interactableObject().setDebugName(format("{}-{}", sceneObject().name(), GetSource()));
}

const SortingData&
InteractableObjectHolder::GetDefaultSortingDataOrCurrentInitializedOne(ObjectResolver* maybeObjectResolver) const {
    if (const auto init =
            maybeObjectResolver ? maybeObjectResolver->TryGetObjectInit(interactableObject(), false) : nullptr) {
        return init->currentSortingData();
    }
    Log::Error("[InteractableObjectHolder] Tried to get sorting data of `" + sceneObject().name() +
                   "` before its init was registered.",
               this);
    return GetDefaultSortingData();
}

InteractableObjectHolderInit& InteractableObjectHolder::createInit(
    const IObjectLocation& objectLocation, const InteractableObjectInitParameters& parameters,
    const Option<ItemPositionRuntime>& maybeSpecialLocation, const ITracker& mainGameTracker) {
    try {
        const InteractableObjectArgs args{*this, objectLocation, parameters, maybeSpecialLocation, mainGameTracker};
        // `_init` is assigned only once `Initialize` has returned, so a throw leaves it as it was
        // and skips the culling and sound steps below.
        _init = makeOwned<InteractableObjectHolderInit>(*this, interactableObject().Initialize(args));
    } catch (...) {
        Log::Error(format("Exception while initializing interactable object `{}`: {}", objectLocation.GetObjectId(),
                          messageOf(std::current_exception())));
        throw;
    }
    parameters.objectCullingManager->RegisterObjectIfNeeded(_init->interactableInit());
    SetupAnimationSounds(_init->interactableInit());
    return *_init;
}

void InteractableObjectHolder::SetupAnimationSounds(InteractableObjectBaseInit& init) {
    if (!_maybeEventForwarder || _audioContainers.empty()) {
        return;
    }
    // One slot per container, all empty at first. The callback shares the list, so a track made
    // for one event is reused by later ones.
    const auto tracks = std::make_shared<std::vector<AudioTrack>>(_audioContainers.size());
    // The callback keeps `this` and `init` without owning them, so the subscription is bound to
    // the runtime object's tracker.
    const ITracker tracker = init.sceneObjectTracker();
    ToRxObservable(_maybeEventForwarder->onEventHappened(), tracker).Subscribe(tracker, [this, &init, tracks](Unit) {
        const auto pick = static_cast<std::size_t>(rng().range(0, static_cast<int>(tracks->size())));
        AudioTrack& track = tracks->at(pick);
        // A track is created the first time its container is picked. If that container is missing,
        // the slot stays empty and the event is silent.
        if (!track && _audioContainers.at(pick)) {
            track = init.audio().CreateAudio(transform(), *_audioContainers[pick]);
        }
        if (track) {
            track->PlayOnce().forget();
        }
    });
}

// The runtime object is owned, but the holder is kept only by handle: the holder owns this pair,
// and owning it back would make a cycle.
InteractableObjectHolderInit::InteractableObjectHolderInit(InteractableObjectHolder& backing,
                                                           Owned<InteractableObjectBaseInit> interactableInit)
    : _backing(backing), _interactableInit(std::move(interactableInit)) {}

void InteractableObjectHolderInit::onExpire() {
    _interactableInit->expire();
}

const IObjectLocation& InteractableObjectHolderInit::GetLocation() const {
    return _interactableInit->objectLocation();
}

SaveDataPtr InteractableObjectHolderInit::CreateSaveData() const {
    return _interactableInit->CreateSaveData();
}

} // namespace dv::game
