/*
 * Runs one projection of a hologram board: its switch, the objects snapped onto it, its optional
 * black hole, and the record that saves them. A tap on the switch is only pushed to subscribers,
 * and the state changes when someone calls TryEnable. Objects enter and leave through the snap
 * methods here, which keep the culling manager in step before they pass the call to the
 * projection's own SnapperHolder. Restoring a save goes through the same snap method, so restored
 * objects leave the culling too. PostLoadInit stores the arguments that later state changes run
 * with.
 */
#include "game/holograms/hologram.h"

#include "core/collections/matching.h"
#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/item_position.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/size_restriction.h"
#include "game/snapping/snapper_holder.h"

namespace dv::game {

void Hologram::describe(TypeBuilder<Hologram>& type) {
    type.field("_snapperHolder", &Hologram::_snapperHolder).notNull();
    type.field("_clickablePart", &Hologram::_clickablePart).notNull();
    type.field("_clickableHologram", &Hologram::_clickableHologram);
    type.field("_blackHole", &Hologram::_blackHole);
}

Hologram::Hologram() : _snapperHolder(makeOwned<SnapperHolder>()) {}
Hologram::~Hologram() = default;

// Its record

HologramSaveData HologramSaveData::ReadFromJObject(const Json& obj) {
    HologramSaveData data;
    // A missing list of spawners or of ids leaves that part of the record empty; neither is an
    // error here.
    if (const Json* spawners = obj.find(SPAWNED_DATAS)) {
        for (const Json& spawner : spawners->elements()) {
            data.blackHoleSpawnerDatas.push_back(BlackHoleSpawnerSaveData::ReadFromJObject(spawner));
        }
    }
    if (const Json* idsText = obj.find(OBJECT_IDS)) {
        const Json ids = Json::parse(idsText->asString());
        const Json& angles = obj.at(EULER_ANGLES);
        // With three ids and two angles only the first two pairs are read, so an id never goes
        // without its angle.
        const std::size_t count = std::min(ids.size(), angles.size());
        for (std::size_t i = 0; i < count; ++i) {
            const Json& angle = angles.at(i);
            const Option<IObjectId> id = IObjectId::read(ids.at(i));
            // Ids and angles are matched by index, so an unreadable id is dropped together with
            // its angle. If the second of three fails, the first and third keep their own angles.
            if (!id) {
                continue;
            }
            data.snappedObjects.emplace_back(
                *id, Vector3(angle.at("x").asFloat(), angle.at("y").asFloat(), angle.at("z").asFloat()));
        }
    }
    return data;
}

Json HologramSaveData::WriteToJObject() const {
    Json ids = Json::array();
    Json angles = Json::array();
    // Both arrays grow in the same pass and must stay equally long and in the same order, because
    // the reader pairs them by index.
    for (const auto& [id, angle] : snappedObjects) {
        ids.push(id.toJson());
        Json xyz = Json::object();
        xyz["x"] = Json(angle.x);
        xyz["y"] = Json(angle.y);
        xyz["z"] = Json(angle.z);
        angles.push(std::move(xyz));
    }
    Json obj = Json::object();
    // The array of ids is stored as a string holding JSON, which ReadFromJObject parses a second
    // time; the angles are stored as a plain array.
    obj[OBJECT_IDS] = Json(ids.write());
    obj[EULER_ANGLES] = std::move(angles);
    obj[SPAWNED_DATAS] = Json::array(
        ToVector(blackHoleSpawnerDatas, [](const BlackHoleSpawnerSaveData& data) { return data.WriteToJObject(); }));
    return obj;
}

std::vector<IObjectId> HologramSaveData::GetReferencedObjectIds() const {
    return ToVector(snappedObjects, [](const auto& entry) { return entry.first; });
}

// Builds a new record: the ids are replaced, while the angles and the order of the objects stay.
HologramSaveData HologramSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return {ToVector(snappedObjects, [&](const auto& entry) { return std::pair(mapper(entry.first), entry.second); }),
            ToVector(blackHoleSpawnerDatas,
                     [&](const BlackHoleSpawnerSaveData& data) { return data.MapReferencedObjectIds(mapper); })};
}

// At play

HologramInit::HologramInit(Hologram& backing, InteractableObjectBaseInit& owner)
    : ClickablePartDoorInit(*backing._clickablePart, owner), _backing(backing) {
    // The holder is initialised before the black hole below is handed its snap animation.
    backing._snapperHolder->initializeFor(owner);
    if (backing._clickableHologram) {
        _clickableHologram = makeOwned<ClickablePartInit>(*backing._clickableHologram, owner);
    }
    if (backing._blackHole) {
        _blackHoleInit =
            makeOwned<BlackHoleInit>(*backing._blackHole, owner, *this, backing._snapperHolder->snapAnimation());
        // Taps on the projection's part are wired here only if there is a black hole to answer
        // them. The subscription follows the owner's tracker and not this object, so it holds a
        // handle and tests it.
        if (_clickableHologram) {
            const Handle<BlackHoleInit> blackHole = _blackHoleInit.handle();
            _clickableHologram->onClick().Subscribe(owner.sceneObjectTracker(), [blackHole] {
                if (blackHole) {
                    blackHole->SpewOut();
                }
            });
        }
    }
}

HologramInit::~HologramInit() = default;

void HologramInit::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Kept first, so that TryEnable has arguments of its own from here on.
    _commonArgs = CommonArgs(commonArgs);
    ClickablePartDoorInit::PostLoadInit(commonArgs);
    _backing->_snapperHolder->PostLoadInit(commonArgs);
    if (_blackHoleInit) {
        const Handle<HologramInit> self(*this);
        _blackHoleInit->PostLoad(commonArgs, self, [self] { return self && self->isEnabled(); });
    }
}

Task<bool> HologramInit::InvokeAction(CommonArgs, bool) {
    _onClick.Push(this);
    co_return true;
}

void HologramInit::TryEnable(bool enable, bool isImmediate) {
    // Lets a caller go over all projections and ask each for its wanted state: those already in it
    // run no actions.
    if (enable == isEnabled()) {
        return;
    }
    // Before PostLoadInit there are no stored arguments, and the owner's are used instead, if it
    // has them.
    const CommonArgs args = _commonArgs ? _commonArgs : init().maybeCommonArgs();
    ChangeState(enable, args, isImmediate).forget();
}

std::vector<ClickableData> HologramInit::GetActiveClickableParts() {
    std::vector<ClickableData> parts{ClickableData(*this, !isEnabled())};
    if (_clickableHologram) {
        parts.emplace_back(*_clickableHologram, isEnabled());
    }
    return parts;
}

HologramSaveData HologramInit::CreateSaveData() const {
    std::vector<std::pair<IObjectId, Vector3>> snapped;
    for (const SnappedState& state : _backing->_snapperHolder->currentlySnapped().value()) {
        const HolderData& data = state.holderData;
        // An entry without a live object or without a snapper is left out, since both the id and
        // the angle are read through them.
        if (!data.snapperObject || data.snapperObject->wasDestroyed() || !data.snapper) {
            continue;
        }
        snapped.emplace_back(data.snapperObject->objectId(), data.snapper->GetSnappingTransform().localEulerAngles());
    }
    std::vector<BlackHoleSpawnerSaveData> spawners;
    if (_blackHoleInit) {
        for (const auto& spawner : _blackHoleInit->objectSpawners()) {
            spawners.push_back(spawner->CreateSaveData());
        }
    }
    return {std::move(snapped), std::move(spawners)};
}

// Each saved object has to pass the same stages: find it by id, get its snapper, resolve the pair
// of snap types, and obtain the holder's proof that it fits. A failure at any stage skips that
// object alone, and the rest are still restored.
void HologramInit::SetStateFromSave(const SaveData& saveData, const std::string& snapperHolderId,
                                    ObjectResolver& resolver, const SaveDataLookup& getSaveData) {
    for (const auto& [id, angles] : saveData.snappedObjects) {
        const Handle<InteractableObjectBaseInit> object = resolver.TryGetObjectById(id);
        const Handle<ICustomSnapper> snapper = object ? object->GetProperty<ICustomSnapper>() : nullptr;
        if (!snapper) {
            Log::Error(format("Could not resolve snapper for {}.", id.ToString()));
            continue;
        }
        const Option<IResolvedSnapTypePair> pair = SnapTypes::TryInteractSnapTypes(*this, *snapper);
        if (!pair) {
            // The line names the object and then the board that holds the hologram, so that both sides of the
            // failed pairing can be found.
            Log::Error(format("Could not resolve snapping types for {} and {}. This should not happen!", id.ToString(),
                              snapperHolderId));
            continue;
        }
        const HolderData data = HolderData::CreateAndSetState(*this, *snapper, *object, *pair, true);
        const SaveDataPtr record = getSaveData ? getSaveData(id) : nullptr;
        const Option<CanSnap> proof =
            _backing->_snapperHolder->CanSnapSomethingOnIt(*object, *pair, SizeRestrictionFitsNoCache::instance(), true)
                .AsCanSnap();
        // A refusal by the holder passes without a log line, unlike the failures above.
        if (!proof) {
            continue;
        }
        // The place comes from the object's own record, not from the hologram's. It is relative to
        // the snap parent and is turned into world space: under an unrotated, unscaled parent at
        // (10, 0, 0), a saved (1, 2, 0) becomes (11, 2, 0). A nested position has two coordinates
        // and gets 0 as the third. Without such a record neither place nor angle is set.
        if (const Option<ItemPositionSaveData> saved = record ? record->GetObjectWorldPosition() : None) {
            const Transform& parent = GetSnapParent(object.get());
            Option<Vector3> world;
            if (const Option<Vector3> regular = saved->AsRegularPosition()) {
                world = parent.transformPoint(*regular);
            } else if (const Option<NestedItemPosition> nested = saved->AsNestedPosition()) {
                world = parent.transformPoint(Vector3(nested->position, 0));
            }
            if (world) {
                object->getTransform().SetPosition3D(*world);
            }
            object->transform().setEulerAngles(angles);
        }
        // Comes after the placing above, so the object is already at its saved place when it is
        // snapped. The call goes to this class's own method, which also takes the object out of
        // the culling.
        SnapSomethingOnIt(data, ActionApplyType::ImmediateInitialState, *proof);
    }
    if (!_blackHoleInit) {
        return;
    }
    // Spawners and their records are paired by unique id. A spawner without a record keeps the
    // state it has and is noted at debug level, whereas a record without a spawner is logged as an
    // error, as its data has nowhere to go.
    MatchWith(
        _blackHoleInit->objectSpawners(), saveData.blackHoleSpawnerDatas,
        [](const Owned<BlackHoleObjectSpawnerInit>& spawner) { return spawner->uniqueId(); },
        [](const BlackHoleSpawnerSaveData& data) { return data.uniqueId; },
        [&](const Owned<BlackHoleObjectSpawnerInit>& spawner, const BlackHoleSpawnerSaveData& data) {
            spawner->SetStateFromSave(data, resolver);
        },
        [](const Owned<BlackHoleObjectSpawnerInit>& spawner) {
            Log::Debug("Could not find spawner with id " + spawner->uniqueId() + " in save data!");
        },
        [](const BlackHoleSpawnerSaveData& data) {
            Log::Error("Could not find spawner with id " + data.uniqueId + " in scene!");
        });
}

// As a holder

InteractableObjectBaseInit& HologramInit::GetInit() const {
    return init();
}

void HologramInit::SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                     KeepLocal) {
    // The caller's KeepLocal is left unnamed and dropped; the holder below gets a default one.
    if (holderData.snapperObject) {
        init().initParameters().objectCullingManager->UnregisterObject(*holderData.snapperObject,
                                                                       ObjectCullingManager::RemoveReason::Unregister);
    }
    _backing->_snapperHolder->SnapSomethingOnIt(holderData, applyType, proof, KeepLocal{});
}

void HologramInit::UnSnap_FromSnapperOnly(ICustomSnapper& snapper) {
    // The object is looked up through the snapper's data before the holder is told to let go. If
    // the snapper holds no data, nothing is registered, but the holder is still told.
    if (const Handle<InteractableObjectBaseInit> object = snapper.snapData().value()
                                                              ? snapper.snapData().value()->snapperObject
                                                              : Handle<InteractableObjectBaseInit>()) {
        init().initParameters().objectCullingManager->RegisterObjectIfNeeded(*object);
    }
    _backing->_snapperHolder->UnSnap_FromSnapperOnly(snapper);
}

ICustomSnapperHolder& HologramInit::forwardedHolder() const {
    return _backing->snapperHolder();
}

} // namespace dv::game
