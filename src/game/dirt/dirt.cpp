/*
 * Implements smudges that fade as something rubs them, and a controller that records which spot
 * holds which smudge, together with the save data of both. A smudge's progress runs from 1 down to
 * 0 and sets its sprite's alpha while it is rubbed. Zone calls are passed on to the embedded zone,
 * except for staying in it, which does the rubbing. The controller's map of spots travels through
 * its save data, and it must be restored before PostLoad, which derives the set of occupied
 * indexes from it.
 */
#include "game/dirt/dirt.h"

#include "core/json/json.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"

namespace dv::game {
namespace {

// Both save types read and write their location under this key, so changing it would leave
// existing saves unreadable.
constexpr auto OBJECT_LOCATION = "loc";
constexpr float FADE_IN_SECONDS = 0.2f;

/// A smudge and its controller stay where they are authored, but what they lie on may carry them off, as a floor area
/// of the room editor does when the walls are moved: then they keep their place on it.
Option<ItemPositionSaveData> placeOnItsSurface(const InteractableObjectBaseInit& init) {
    // With None, WriteToJObject leaves the position out, and the object simply stays where the
    // scene has it.
    return init.IsSnappedToSurface() ? Some(init.GetPosition()) : None;
}

} // namespace

void Dirt::describe(TypeBuilder<Dirt>& type) {
    type.base<InteractableObjectBase>();
    type.field("_interactionZone", &Dirt::_interactionZone).notNull();
    type.field("_dirtSprite", &Dirt::_dirtSprite).notNull();
    type.field("_possibleDirtSprites", &Dirt::_possibleDirtSprites);
    type.field("_disappearTransparencyLevel", &Dirt::_disappearTransparencyLevel);
    // Must not be zero, because each step of rubbing divides by it.
    type.field("_removalDuration", &Dirt::_removalDuration).nonZero();
}

Owned<InteractableObjectBaseInit> Dirt::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<DirtInit>(*this, args);
}

DirtInit::DirtInit(Dirt& backing, const Args& args) : InteractableObjectBaseInit(args), _backing(backing) {
    backing._interactionZone->initializeFor(*this);
    // Comes last, once `_backing` is set and the zone has been initialised for this object.
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void DirtInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _backing->_interactionZone->PostLoadInit(commonArgs);
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void DirtInit::setAlpha(float alpha) const {
    SpriteRenderer& sprite = *_backing->_dirtSprite;
    // Only the alpha is replaced, so the tint given to the sprite is kept.
    sprite.setColor(sprite.color().withAlpha(alpha));
}

void DirtInit::SetStateFromSave(bool isVisible) {
    if (isVisible) {
        setAlpha(1);
        _isDirtEnabled = true;
        // The save holds only whether the smudge was there, so rubbing starts over: one saved at
        // 0.5 comes back at 1.
        _currentDirtProgress = 1;
    }
}

void DirtInit::SetDirtActive(bool isActive) {
    if (!isActive) {
        return;
    }
    // While progress is still 0, OnStayInteractionZone returns early, so rubbing does not compete
    // with the fade-in for the alpha. Progress becomes 1 only when the tween completes.
    setAlpha(0);
    const Handle<DirtInit> self(*this);
    const Handle<SpriteRenderer> sprite = _backing->_dirtSprite;
    // The callbacks hold handles because they run later, when the smudge or its sprite may be
    // gone. The fallback of 1 equals the tween's target, so a missing sprite leaves nothing to
    // animate.
    tweenValue<float>([sprite] { return sprite ? sprite->color().a : 1.0f; },
                      [sprite](float alpha) {
                          if (sprite) {
                              sprite->setColor(sprite->color().withAlpha(alpha));
                          }
                      },
                      1.0f, FADE_IN_SECONDS)
        .linkTo(*sprite)
        .onComplete([self] {
            if (self) {
                self->_isDirtEnabled = true;
                self->_currentDirtProgress = 1;
            }
        });
}

void DirtInit::OnStayInteractionZone(Handle<InteractableObjectBaseInit>, Handle<TriggerForwarder>) {
    // A smudge that has reached 0 stays there, and further rubbing neither changes it nor touches
    // the sprite.
    if (_currentDirtProgress <= 0) {
        return;
    }
    // Scales with frame time, so the speed of cleaning does not depend on the frame rate. With the
    // default duration of 2, a frame of 0.1 seconds takes away 0.05.
    _currentDirtProgress -= clocks().deltaTime() / _backing->_removalDuration;
    // The comparison includes the threshold itself. With the defaults 0.35 and 2, the smudge
    // vanishes after about (1 - 0.35) * 2 = 1.3 seconds of rubbing.
    if (_backing->_disappearTransparencyLevel >= _currentDirtProgress) {
        _isDirtEnabled = false;
        _currentDirtProgress = 0;
    }
    // Written after the threshold test, so the final drop to 0 reaches the sprite in the same
    // step.
    setAlpha(_currentDirtProgress);
}

bool DirtInit::CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                                   const ZoneEnteringData& zoneEnteringData) const {
    // The answer comes from the embedded zone alone and does not depend on how much dirt is left;
    // OnStayInteractionZone is what ignores a smudge already at 0.
    return _backing->_interactionZone->CanInteractWithZone(forwarder, isMainForwarder, zoneEnteringData);
}

void DirtInit::OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                      Handle<TriggerForwarder> zoneTrigger) {
    _backing->_interactionZone->OnEnterInteractionZone(interactingInit, zoneTrigger);
}

void DirtInit::OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                      Handle<TriggerForwarder> zoneTrigger) {
    _backing->_interactionZone->OnLeaveInteractionZone(interactingInit, zoneTrigger);
}

Handle<TriggerForwarder> DirtInit::specificTriggerForwarder() const {
    return _backing->_interactionZone->specificTriggerForwarder();
}

SaveDataPtr DirtInit::CreateSaveData() const {
    // Presence is taken from progress and not from the sprite's alpha. A partly rubbed smudge
    // counts as fully there.
    return makeShared<DirtSaveData>(objectLocation(), _currentDirtProgress > 0, placeOnItsSurface(*this));
}

SaveDataPtr DirtSaveData::ReadFromJObject(const Json& obj) {
    const bool isVisible = obj.at(STATE).asBool();
    return makeShared<DirtSaveData>(IObjectLocation::read(obj.at(OBJECT_LOCATION)), isVisible,
                                    ItemPositionSaveData::ReadIfPresent(obj));
}

void DirtSaveData::WriteToJObject(Json& obj) const {
    obj[STATE] = Json(isVisible);
    obj[OBJECT_LOCATION] = _objectLocation.toJson();
    if (_position) {
        _position->WriteToJObject(obj);
    }
}

SaveDataPtr DirtSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    // Only the location refers to objects by id; visibility and position are carried over
    // unchanged.
    return makeShared<DirtSaveData>(_objectLocation.MapReferencedObjectIds(mapper), isVisible, _position);
}

void DirtSaveData::restore(const RestoreArgs& args) const {
    // An init of another kind gives null here, and nothing is restored.
    if (auto* dirt = expect<DirtInit>(args.init, "Dirt")) {
        dirt->SetStateFromSave(isVisible);
    }
}

void DirtControllerData::describe(TypeBuilder<DirtControllerData>& type) {
    type.field("_dirtTemplates", &DirtControllerData::_dirtTemplates);
    type.field("_dirtSpawnDelay", &DirtControllerData::_dirtSpawnDelay);
}

void DirtController::describe(TypeBuilder<DirtController>& type) {
    type.base<InteractableObjectBase>();
    type.field("_dirtSpawnTransforms", &DirtController::_dirtSpawnTransforms);
    type.field("_dirtControllerData", &DirtController::_dirtControllerData).notNull();
}

Owned<InteractableObjectBaseInit> DirtController::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<DirtControllerInit>(*this, args);
}

DirtControllerInit::DirtControllerInit(DirtController& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void DirtControllerInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    // Cleared first, so that the set mirrors the map exactly and keeps no index from an earlier
    // call.
    _spawnedDirtIndexes.clear();
    for (const auto& [index, id] : _spawnedObjects) {
        _spawnedDirtIndexes.insert(index);
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void DirtControllerInit::Update() {
    if (!sceneObject().isActiveInHierarchy()) {
        return;
    }
    _timer += clocks().deltaTime();
    if (_backing->_dirtControllerData && _timer > _backing->_dirtControllerData->_dirtSpawnDelay) {
        _timer = 0;
    }
}

SaveDataPtr DirtControllerInit::CreateSaveData() const {
    return makeShared<DirtControllerSaveData>(objectLocation(), _spawnedObjects, placeOnItsSurface(*this));
}

SaveDataPtr DirtControllerSaveData::ReadFromJObject(const Json& obj) {
    SpawnedDirt spawned;
    for (const auto& member : obj.at(SPAWNED).members()) {
        const Option<IObjectId> id = IObjectId::read(member.value);
        // One entry with a bad id or a key that is no number rejects the whole record, instead of
        // dropping that smudge silently.
        if (!id) {
            throw JsonError(format("The dirt at {} is no object id: {}", member.key, member.value.write()));
        }
        const Option<int> index = ParseInt(member.key);
        if (!index) {
            throw JsonError(format("\"{}\" is no index of a dirt spot.", member.key));
        }
        // If two keys parse to the same index, emplace keeps the first.
        spawned.emplace(*index, *id);
    }
    return makeShared<DirtControllerSaveData>(IObjectLocation::read(obj.at(OBJECT_LOCATION)), std::move(spawned),
                                              ItemPositionSaveData::ReadIfPresent(obj));
}

void DirtControllerSaveData::WriteToJObject(Json& obj) const {
    Json spawned = Json::object();
    for (const auto& [index, id] : spawnedDirtIndexes) {
        // Object keys are text, so spot 3 is written as "3" and parsed back by ReadFromJObject.
        spawned[std::to_string(index)] = id.toJson();
    }
    obj[SPAWNED] = std::move(spawned);
    obj[OBJECT_LOCATION] = _objectLocation.toJson();
    if (_position) {
        _position->WriteToJObject(obj);
    }
}

std::vector<IObjectId> DirtControllerSaveData::GetReferencedObjectIds() const {
    // The controller's own id comes first, then those of its smudges. MapReferencedObjectIds has
    // to translate the same ids, so an id added to one belongs in the other.
    std::vector<IObjectId> ids{_objectLocation.GetObjectId()};
    for (const auto& [index, id] : spawnedDirtIndexes) {
        ids.push_back(id);
    }
    return ids;
}

SaveDataPtr DirtControllerSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    SpawnedDirt mapped;
    for (const auto& [index, id] : spawnedDirtIndexes) {
        // The index names a spot and not an object, so it stays the same while the id is
        // translated.
        mapped.emplace(index, mapper(id));
    }
    return makeShared<DirtControllerSaveData>(mapper(_objectLocation.GetObjectId()).ToObjectLocation(),
                                              std::move(mapped), _position);
}

void DirtControllerSaveData::restore(const RestoreArgs& args) const {
    if (auto* controller = expect<DirtControllerInit>(args.init, "DirtController")) {
        // Fills only the map; the set of occupied indexes follows in PostLoad.
        controller->SetStateFromSave(spawnedDirtIndexes);
    }
}

} // namespace dv::game
