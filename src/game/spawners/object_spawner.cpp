#include "game/spawners/object_spawner.h"

#include "core/json/json.h"
#include "core/text/type_name.h"
#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/objects/init_parameters.h"
#include "game/objects/touch_result.h"
#include "game/photos/photo_camera.h"
#include "game/saving/arrival_anchor.h"
#include "game/saving/record_json.h"
#include "game/saving/spawning.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

/// An action of one of these kinds takes the spawner out of the room, and with it whatever is its child.
bool removesAnObject(const TriggeredActionsWithInteractableObjectBaseInit& actions) {
    return std::ranges::any_of(actions.actions_(), [](const auto& action) {
        if (!action) {
            return false;
        }
        const std::string kind = shortTypeName(typeid(*action));
        return kind == "DestroyObject" || kind == "ReplaceObject";
    });
}

struct Detach {
    Handle<InteractableObjectBaseInit> object;
    Vector3 localScale;
    Quaternion localRotation;
};

/// Runs the list in the frame after this one, for `target`, whose configuration holds it: the list is there for as
/// long as `target` lives, and the runner needs it no longer than the start of the run.
Task<> runNextFrame(Handle<InteractableObjectBaseInit> target, TriggeredActionsWithInteractableObjectBaseInit* list,
                    CommonArgs commonArgs, Option<Detach> detach) {
    co_await engine::nextFrame();
    if (!target || target->wasDestroyed() || !commonArgs) {
        co_return;
    }
    if (detach && detach->object && !detach->object->wasDestroyed()) {
        Transform& transform = detach->object->transform();
        transform.setParent(nullptr);
        transform.setLocalScale(detach->localScale);
        transform.setLocalRotation(detach->localRotation);
    }
    co_await list->InvokeAction(target, TriggerActionsParams(commonArgs),
                                {.isImmediate = false, .needToWaitForPreviousRunToRunAgain = true});
}

Handle<InteractableObjectBaseInit> spawnClothing(const BundleAssetRef<ClothingLibraryAssetSpineBase>& asset, Vector3 at,
                                                 const PostLoadInitCommonArgs& commonArgs,
                                                 const InteractableObjectBaseInit& target) {
    const auto clothing = target.bundleCache().Load(asset, true, false);
    if (!clothing) {
        Log::Error(format("Clothing asset `{}` not found!", asset.ToString()));
        return {};
    }
    // It is made where it comes out, without a fall of its own: what the spawner does with it, as putting it into the
    // finger or letting it hop out onto the ground beside it, takes it from there. Its fall would have put it on the
    // ground while it was still on its way, so that a finger that took it then found it there again when it let go.
    return ClothingSupport::CreateClothingItem(commonArgs, CreateClothingItemPositionArgs(at), *clothing);
}

} // namespace

void ObjectSpawnerLimitData::describe(TypeBuilder<ObjectSpawnerLimitData>& type) {
    type.field("_count", &ObjectSpawnerLimitData::_count);
    type.field("_onLimitReachedActions", &ObjectSpawnerLimitData::_onLimitReachedActions);
    type.field("_onTryToGetAfterLimitReachedActions", &ObjectSpawnerLimitData::_onTryToGetAfterLimitReachedActions);
}

bool ObjectSpawnerRules::IsLimitReachedStatic(const Option<ObjectSpawnerLimitData>& limitData,
                                              std::span<const Handle<InteractableObjectBaseInit>> spawnedObjects) {
    return limitData && std::ssize(spawnedObjects) >= limitData->_count;
}

Handle<InteractableObjectBaseInit> ObjectSpawnerRules::SpawnObjectStatic(
    const SpawnableItemBundleAssetRef& address, Option<ObjectSpawnerLimitData>& limitData, Transform& spawnTransform,
    std::vector<Handle<InteractableObjectBaseInit>>& spawnedObjects, InteractableObjectBaseInit& target) {
    const CommonArgs commonArgs = target.maybeCommonArgs();
    if (!commonArgs) {
        Log::Error("Failed to spawn object, because common args are not available");
        return {};
    }
    const Handle<InteractableObjectBaseInit> self(target);
    if (IsLimitReachedStatic(limitData, spawnedObjects)) {
        runNextFrame(self, &limitData->_onTryToGetAfterLimitReachedActions, commonArgs, None).forget();
        return {};
    }

    const Vector3 at = spawnTransform.position();
    Handle<InteractableObjectBaseInit> spawned;
    if (const auto holder = address.AsInteractableObjectHolder()) {
        if (const auto made = Spawning::Spawn(at, holder->address(), *commonArgs)) {
            spawned = &made->interactableInit();
        }
    } else if (const auto clothing = address.AsSpineCharacterClothingItem()) {
        spawned = spawnClothing(*clothing, at, *commonArgs, target);
    }
    if (!spawned) {
        return {};
    }

    Transform& transform = spawned->transform();
    const Detach former{spawned, transform.localScale(), transform.localRotation()};
    // A thing that waits at the spawn point, as a capsule in its machine's tray, is saved where it stands: under the
    // spawn point its own place is the spawn point's origin, which a restart would put at the location's.
    if (address.AsInteractableObjectHolder() && !spawnTransform.sceneObject().component<ArrivalAnchor>()) {
        spawnTransform.sceneObject().addComponent<ArrivalAnchor>();
    }
    transform.setParent(&spawnTransform);
    transform.setRotation({});
    spawnedObjects.push_back(spawned);

    if (IsLimitReachedStatic(limitData, spawnedObjects)) {
        auto& reached = limitData->_onLimitReachedActions;
        runNextFrame(self, &reached, commonArgs, removesAnObject(reached) ? Some(former) : None).forget();
    }
    return spawned;
}

void ObjectSpawnerRules::ShowLimitReachedAfterLoad(Option<ObjectSpawnerLimitData>& limitData,
                                                   std::span<const Handle<InteractableObjectBaseInit>> spawnedObjects,
                                                   InteractableObjectBaseInit& target, const CommonArgs& commonArgs) {
    if (!commonArgs || !IsLimitReachedStatic(limitData, spawnedObjects)) {
        return;
    }
    // Only its looks come back: what took a spawner away, with the spawn that reached the count, is not done again to
    // one that is still there, and the list plays no sound on the way in.
    auto& reached = limitData->_onLimitReachedActions;
    if (removesAnObject(reached)) {
        return;
    }
    reached
        .InvokeAction(Handle<InteractableObjectBaseInit>(target), TriggerActionsParams(commonArgs),
                      {.isImmediate = true, .needToWaitForPreviousRunToRunAgain = true})
        .forget();
}

// The object

void ObjectSpawner::describe(TypeBuilder<ObjectSpawner>& type) {
    type.base<InteractableObjectBase>();
    type.field("_spawnerBehaviour", &ObjectSpawner::_spawnerBehaviour).notNull();
    type.field("spawnTransform", &ObjectSpawner::spawnTransform).notNull();
    type.field("_limitData", &ObjectSpawner::_limitData);
}

ObjectSpawner::ObjectSpawner() : _spawnerBehaviour(makeOwned<ClickAndDrag>()) {}

Owned<InteractableObjectBaseInit> ObjectSpawner::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<ObjectSpawnerInit>(*this, args);
}

ObjectSpawnerInit::ObjectSpawnerInit(ObjectSpawner& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    try {
        if (!backing._spawnerBehaviour) {
            throw std::runtime_error("no behaviour");
        }
        const Handle<ObjectSpawnerInit> self(*this);
        _spawnBehaviour = backing._spawnerBehaviour->Initialize(Handle<IObjectSpawner>::within(self, this), *this);
    } catch (const std::exception&) {
        Log::Error(format("Object spawner is not set up -> {}", objectLocation().ToString()), this);
        _spawnBehaviour = {};
    }
    if (backing._limitData) {
        backing._limitData->_onLimitReachedActions.Initialize(*this);
        backing._limitData->_onTryToGetAfterLimitReachedActions.Initialize(*this);
    }
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

ObjectSpawnerInit::~ObjectSpawnerInit() = default;

Handle<InteractableObjectBaseInit> ObjectSpawnerInit::SpawnObject(const SpawnableItemBundleAssetRef& address) {
    Transform& at = _backing->spawnTransform ? *_backing->spawnTransform : transform();
    return ObjectSpawnerRules::SpawnObjectStatic(address, _backing->_limitData, at, spawnedObjects_, *this);
}

void ObjectSpawnerInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = CommonArgs(commonArgs);
    InteractableObjectBaseInit::PostLoad(commonArgs);
    if (_spawnBehaviour) {
        _spawnBehaviour->PostLoad(commonArgs);
    }
    ObjectSpawnerRules::ShowLimitReachedAfterLoad(_backing->_limitData, spawnedObjects_, *this, _commonArgs);
}

Option<TouchResult> ObjectSpawnerInit::GetActiveDraggablePart(const TouchQuery& touch) {
    if (touch.commonArgs.roomEditorIsOpen() || !_spawnBehaviour) {
        return None;
    }
    return _spawnBehaviour->GetActiveDraggablePart(touch);
}

std::vector<ClickableData> ObjectSpawnerInit::GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) {
    if (commonArgs.roomEditorIsOpen() || !_spawnBehaviour) {
        return {};
    }
    return _spawnBehaviour->GetActiveClickableParts();
}

bool ObjectSpawnerInit::isClickable() const {
    const SpawnerBehaviourBase* behaviour = _backing ? _backing->_spawnerBehaviour.get() : nullptr;
    return dynamic_cast<const ClickAndDrag*>(behaviour) || dynamic_cast<const ClickAndSpawn*>(behaviour);
}

void ObjectSpawnerInit::assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) {
    if (rule == RoleRule::Clicking && isClickable()) {
        AddToAllTriggerForwardersStatic(TriggerForwarderType::Click, forwarders);
    }
}

SaveDataPtr ObjectSpawnerInit::CreateSaveData() const {
    return makeShared<ObjectSpawnerSaveData>(SpawnedObjectIds(spawnedObjects_, "ObjectSpawner"), objectLocation());
}

void ObjectSpawnerInit::SetStateFromSave(std::span<const IObjectId> ids, ObjectResolver& objectResolver) {
    for (const Handle<InteractableObjectBaseInit>& object : ResolveSpawnedObjects(ids, objectResolver)) {
        spawnedObjects_.push_back(object);
    }
}

// The record

SaveDataPtr ObjectSpawnerSaveData::ReadFromJObject(const Json& obj) {
    std::vector<IObjectId> ids = readObjectIds(obj.at(SPAWNED));
    return makeShared<ObjectSpawnerSaveData>(std::move(ids), IObjectLocation::read(obj.at(LOCATION_KEY)));
}

void ObjectSpawnerSaveData::WriteToJObject(Json& obj) const {
    obj[SPAWNED] = toJson(inits);
    obj[LOCATION_KEY] = location.toJson();
}

std::vector<IObjectId> ObjectSpawnerSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = inits;
    ids.push_back(location.GetObjectId());
    return ids;
}

SaveDataPtr ObjectSpawnerSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<ObjectSpawnerSaveData>(mapObjectIds(inits, mapper), location.MapReferencedObjectIds(mapper));
}

void ObjectSpawnerSaveData::restore(const RestoreArgs& args) const {
    if (auto* spawner = expect<ObjectSpawnerInit>(args.init, "ObjectSpawner")) {
        spawner->SetStateFromSave(inits, *args.commonArgs.resolver);
    }
}

} // namespace dv::game
