/*
 * Runs a spawner that puts the entries of a fixed list into its snapper holder one after another.
 * After loading, the init object waits a frame, subscribes to the holder's unsnap event and calls
 * CheckSpawn, which spawns the next entry and snaps it on if the holder is empty. Each later
 * unsnap leads to another CheckSpawn a frame afterwards. The count of spawned entries is the
 * shared state: it picks the next entry, ends the row and is saved beside the holder's own data.
 */
#include "game/premium/premium_item_spawner.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "engine/scene/transform.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/holder_data.h"
#include "game/snapping/size_restriction.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapper_holder_save_data.h"
#include "kit/scheduling/async.h"

namespace dv::game {

void PremiumItemSpawner::describe(TypeBuilder<PremiumItemSpawner>& type) {
    type.base<InteractableObjectBase>();
    type.field("_objectsToSpawn", &PremiumItemSpawner::_objectsToSpawn).nonEmpty();
    type.field("_properties", &PremiumItemSpawner::_properties).notNull();
}

PremiumItemSpawner::PremiumItemSpawner() {
    // holder() dereferences its lookup without a check, so a new spawner has a SnapperHolder from
    // the start.
    _properties.push_back(makeOwned<SnapperHolder>());
}

PremiumItemSpawner::~PremiumItemSpawner() = default;

Owned<InteractableObjectBaseInit> PremiumItemSpawner::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<PremiumItemSpawnerInit>(*this, args);
}

PremiumItemSpawnerInit::PremiumItemSpawnerInit(PremiumItemSpawner& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    // The base gets the property list before any property is initialised against this object.
    // Empty entries are skipped here and again in PostLoad.
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        if (property) {
            property->initializeFor(*this);
        }
    }
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

SnapperHolder& PremiumItemSpawnerInit::holder() const {
    return *GetProperty<SnapperHolder>();
}

void PremiumItemSpawnerInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    for (const auto& property : _backing->properties()) {
        if (property) {
            property->PostLoadInit(commonArgs);
        }
    }
    // The base post-load is left out, but without this the spawner would be sorted as standing at the world's middle,
    // behind all that stands beside it on its ground.
    RecalculateLocalSortingPosition();
    postLoad(commonArgs).forget();
}

// The arguments are taken by value because the coroutine goes on after PostLoad has returned. Both
// they and this object can be gone once the frame has passed, so both are tested before the holder
// is touched.
Task<> PremiumItemSpawnerInit::postLoad(CommonArgs commonArgs) {
    co_await delayFrames(1);
    if (!commonArgs || wasDestroyed()) {
        co_return;
    }
    holder().onUnSnap().Subscribe(sceneObjectTracker(), [self = Handle(this), commonArgs](const SnappedState&) {
        // What leaves may have been pushed off by a thing that is coming in its place, and that thing is listed only
        // once the leaving is over: the next one is handed out a frame later, if the holder is still empty then.
        ASync::NextFrame([self, commonArgs] {
            if (self && commonArgs) {
                self->CheckSpawn(*commonArgs);
            }
        });
    });
    CheckSpawn(*commonArgs);
}

// Does nothing while the holder is occupied or the row is used up. With three entries, counts 0, 1
// and 2 each spawn one, and at count 3 it returns.
void PremiumItemSpawnerInit::CheckSpawn(const PostLoadInitCommonArgs& commonArgs) {
    if (!holder().currentlySnapped().value().empty() ||
        std::cmp_greater_equal(_spawnedObjectsCount, _backing->_objectsToSpawn.size())) {
        return;
    }
    // The entry is picked with the old count, before the increment: at count 1 this is the second
    // entry, and the count then becomes 2.
    const InteractableObjectHolderBundleAssetRef& next = _backing->_objectsToSpawn.at(_spawnedObjectsCount);
    // A failed spawn uses up its entry too.
    ++_spawnedObjectsCount;
    const Handle<InteractableObjectHolderInit> spawned =
        Spawning::Spawn(holder().GetSnapParent().position(), next.address(), commonArgs);
    if (!spawned) {
        Log::Error("Premium spawner - spawning went wrong", &transform());
        return;
    }
    InteractableObjectBaseInit& object = spawned->interactableInit();
    const Handle<Snapper> snapper = object.GetProperty<Snapper>();
    // Snapping needs a snapper on the spawned object, a type pair that both sides share, and the
    // holder's consent. Each step yields None if the one before it failed, so the single test of
    // `accepted` below covers all three.
    const Option<IResolvedSnapTypePair> pair = snapper ? SnapTypes::TryInteractSnapTypes(holder(), *snapper) : None;
    SizeRestrictionFitsNoCache noCache;
    const Option<CanSnap> accepted =
        pair ? holder().CanSnapSomethingOnIt(object, *pair, noCache, true).AsCanSnap() : None;
    if (!accepted) {
        Log::Error("Premium spawner - no snapper or can't interact with holder", &transform());
        return;
    }
    const HolderData data = HolderData::CreateAndSetState(holder(), *snapper, object, *pair, true);
    holder().SnapSomethingOnIt(data, ActionApplyType::Immediate, *accepted);
}

// The count already includes the thing now in the holder, as it rises on spawning and not on
// taking. If the second of three is on show, 2 is saved, and taking it after a load brings the
// third.
SaveDataPtr PremiumItemSpawnerInit::CreateSaveData() const {
    return makeShared<PremiumItemSpawnerSaveData>(holder().CreateSaveData(), _spawnedObjectsCount, objectLocation());
}

SaveDataPtr PremiumItemSpawnerSaveData::ReadFromJObject(const Json& obj) {
    // The location is read first because reading the holder needs it, and it is moved into the
    // result only after that.
    IObjectLocation location = IObjectLocation::read(obj.at(OBJECT_LOCATION));
    const Json* hold = obj.find(SNAPPER_HOLDER);
    // What its holder held is lost alone: the count of what it spawned goes on.
    PropertySaveDataPtr holder =
        hold ? SerializedInteractableConverter::ReadJsonOrLose(*hold, location) : PropertySaveDataPtr();
    return makeShared<PremiumItemSpawnerSaveData>(std::move(holder), obj.at(SPAWNED_OBJECTS).asInt(),
                                                  std::move(location));
}

void PremiumItemSpawnerSaveData::WriteToJObject(Json& obj) const {
    obj[OBJECT_LOCATION] = _objectLocation.toJson();
    obj[SPAWNED_OBJECTS] = spawnedObjectsCount;
    obj[SNAPPER_HOLDER] = SerializedInteractableConverter::WriteJson(holderSaveData);
}

// Lists the spawner's own id first, then those inside the holder's data. MapReferencedObjectIds
// has to cover the same two sources, or a remapped save would keep old ids.
std::vector<IObjectId> PremiumItemSpawnerSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids{_objectLocation.GetObjectId()};
    if (holderSaveData) {
        for (const IObjectId& id : holderSaveData->GetReferencedObjectIds()) {
            ids.push_back(id);
        }
    }
    return ids;
}

SaveDataPtr PremiumItemSpawnerSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<PremiumItemSpawnerSaveData>(holderSaveData ? holderSaveData->MapReferencedObjectIds(mapper)
                                                                 : holderSaveData,
                                                  spawnedObjectsCount, _objectLocation.MapReferencedObjectIds(mapper));
}

void PremiumItemSpawnerSaveData::restore(const RestoreArgs& args) const {
    auto* spawner = expect<PremiumItemSpawnerInit>(args.init, "PremiumItemSpawner");
    if (!spawner) {
        return;
    }
    // The count is restored even when the holder's data is absent or of another type, in which
    // case the cast gives null and the holder is left as it is.
    spawner->SetStateFromSave(spawnedObjectsCount);
    if (const auto* holderData = dynamic_cast<const SnapperHolderSaveData*>(holderSaveData.get())) {
        holderData->SetStateFromSave(spawner->holder(), spawner->objectId().ToString(), args);
    }
}

} // namespace dv::game
