/*
 * Runs a plant that grows from a small scale and bears fruits at its spawn points, and takes both
 * through saving and loading. A new plant is filled by Spawn and a loaded one by SetStateFromSave;
 * both build the holder data with holderDataFor and attach the fruit with hang. A fruit that
 * unsnaps comes back through the fruit holder to fruitLeaves. The holder's list and
 * _snappedIndexes run in parallel, entry i of one belonging to entry i of the other, so a change
 * to one has to be matched in the other.
 */
#include "game/garden/garden_plant.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/motion/item_animation.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/holder_data.h"
#include "game/snapping/snapper.h"

namespace dv::game {

void GardenPlantSpawnData::describe(TypeBuilder<GardenPlantSpawnData>& type) {
    type.field("positionTransform", &GardenPlantSpawnData::positionTransform).notNull();
    type.field("animation", &GardenPlantSpawnData::animation).notNull();
}

void GardenPlant::describe(TypeBuilder<GardenPlant>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &GardenPlant::_properties).notNull();
    type.field("_spawnDatas", &GardenPlant::_spawnDatas).nonEmpty();
    type.field("_gardenPlantFruit", &GardenPlant::_gardenPlantFruit).notNull();
    type.field("_snapParent", &GardenPlant::_snapParent).notNull();
    type.field("_objectInFront", &GardenPlant::_objectInFront);
    type.field("_ease", &GardenPlant::_ease);
    type.field("_duration", &GardenPlant::_duration);
    type.field("_overshootOrAmplitude", &GardenPlant::_overshootOrAmplitude);
    type.field("_period", &GardenPlant::_period);
}

// snapper() and fruits() find these by position, so the Snapper has to stay first and the fruit
// holder second.
GardenPlant::GardenPlant() {
    _properties.push_back(makeOwned<Snapper>());
    _properties.push_back(makeOwned<GardenPlantFruits>());
}

GardenPlant::~GardenPlant() = default;

Owned<InteractableObjectBaseInit> GardenPlant::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<GardenPlantInit>(*this, args);
}

void GardenPlantFruits::describe(TypeBuilder<GardenPlantFruits>& type) {
    type.base<GardenHolderCore>();
}

// Only moves the snapper under the snap parent. The list of fruits and _snappedIndexes stay as
// they are, and data without a snapper does nothing.
void GardenPlantFruits::SnapSomethingOnIt(const HolderData& holderData, ActionApplyType, const CanSnap&, KeepLocal) {
    if (holderData.snapper) {
        MovableAbstraction(holderData.snapper->GetSnappingTransform()).SetParentAdvanced(&GetSnapParent(), false, true);
    }
}

void GardenPlantFruits::ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType,
                                                       const CanSnap& proof, KeepLocal keep) {
    SnapSomethingOnIt(holderData, applyType, proof, keep);
}

// The plant does the unlisting, because the matching entry of _snappedIndexes has to go in the
// same step. The owner must be a GardenPlantInit, or the cast throws.
void GardenPlantFruits::UnSnap_FromSnapperOnly(ICustomSnapper& snapper) {
    dynamic_cast<GardenPlantInit&>(owner()).fruitLeaves(snapper);
}

GardenPlantInit::GardenPlantInit(GardenPlant& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    // Read before Spawn shrinks this transform, since it is the scale the growth has to end at.
    _initialScale = snapper().GetSnappingTransform().lossyScale();
    fruits().setSnapParent(backing._snapParent);
    fruits().setObjectInFront(backing._objectInFront);
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

Snapper& GardenPlantInit::snapper() const {
    return dynamic_cast<Snapper&>(*_backing->_properties.at(0));
}

GardenPlantFruits& GardenPlantInit::fruits() const {
    return dynamic_cast<GardenPlantFruits&>(*_backing->_properties.at(1));
}

// Keeps the arguments for Spawn, which prefers them to those of maybeCommonArgs().
void GardenPlantInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    snapper().PostLoadInit(commonArgs);
    fruits().PostLoadInit(commonArgs);
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

// None when the fruit has no custom snapper or its snap types do not pair with those of the fruit
// holder; callers then pass over that fruit.
Option<HolderData> GardenPlantInit::holderDataFor(InteractableObjectBaseInit& fruit) {
    const auto fruitSnapper = fruit.GetProperty<ICustomSnapper>();
    if (!fruitSnapper) {
        return None;
    }
    const Option<IResolvedSnapTypePair> pair = SnapTypes::TryInteractSnapTypes(fruits(), *fruitSnapper);
    if (!pair) {
        return None;
    }
    return HolderData::CreateAndSetState(fruits(), *fruitSnapper, fruit, *pair, true);
}

// Does not touch _snappedIndexes: the caller records the point right after. The point must lie
// within _spawnDatas, and the data must have a snapper.
void GardenPlantInit::hang(const HolderData& data, std::size_t point, bool isImmediately, bool keepLocalRotation) {
    const GardenPlantSpawnData& spawnData = _backing->_spawnDatas.at(point);
    const MovableAbstraction snappingPoint(data.snapper->GetSnappingTransform());
    const AnimationDispose stop =
        spawnData.animation->Animate(snappingPoint, isImmediately, Vector3(0), data.targetData());
    // The holder refuses ordinary snapping, so the plant supplies the proof itself. The entry
    // carries the stop function, which ties the animation to the time the fruit is listed.
    fruits().listPlaced(SnappedState{data, Disposable([stop] { stop(); })}, CanSnap{}, isImmediately);
    snappingPoint.SetParentAdvanced(&*spawnData.positionTransform, false, keepLocalRotation);
}

// Without common arguments nothing happens at all: no fruits and no growth.
void GardenPlantInit::Spawn() {
    const CommonArgs commonArgs = _commonArgs ? _commonArgs : maybeCommonArgs();
    if (!commonArgs) {
        return;
    }
    for (std::size_t i = 0; i < _backing->_spawnDatas.size(); ++i) {
        const Handle<Transform>& point = _backing->_spawnDatas[i].positionTransform;
        const auto spawned =
            point ? Spawning::Spawn(point->position(), _backing->_gardenPlantFruit.address(), *commonArgs)
                  : Handle<InteractableObjectHolderInit>();
        const Option<HolderData> data = spawned ? holderDataFor(spawned->interactableInit()) : None;
        // A point that yields no fruit leaves no gap in the lists. If the second of three points
        // fails on a new plant, _snappedIndexes becomes {0, 2}.
        if (!data) {
            continue;
        }
        hang(*data, i, false, true);
        _snappedIndexes.push_back(static_cast<int>(i));
    }
    Transform& grows = snapper().GetSnappingTransform();
    // Depth starts at its final value, so only x and y grow: a scale of (1, 1, 1) starts at (0.2,
    // 0.2, 1).
    grows.setLocalScale(Vector3(0.2f, 0.2f, _initialScale.z));
    tweenScale(grows, _initialScale, _backing->_duration)
        .ease(engine::Easing(_backing->_ease, _backing->_overshootOrAmplitude, _backing->_period));
}

// Removes the fruit from both lists at the same position. With _snappedIndexes {0, 2, 3}, the
// second fruit leaving gives {0, 3}, and the others keep their points.
void GardenPlantInit::fruitLeaves(ICustomSnapper& leaving) {
    const SnappedList hanging = fruits().currentlySnapped().value();
    for (std::size_t i = 0; i < hanging.size(); ++i) {
        if (hanging[i].holderData.snapper == &leaving) {
            // A list of points that is too short does not keep the fruit from being unlisted.
            if (i < _snappedIndexes.size()) {
                _snappedIndexes.erase(_snappedIndexes.begin() + static_cast<std::ptrdiff_t>(i));
            }
            fruits().unlistKeeping(leaving, {.scale = true, .rotation = true});
            return;
        }
    }
    Log::Error("Could not find snapper " + leaving.GetSnappingTransform().sceneObject().name());
}

void GardenPlantInit::SetStateFromSave(const std::vector<int>& snappedIndexes, const SnapperHolderSaveData& holderData,
                                       const RestoreArgs& args) {
    ObjectResolver& resolver = *args.commonArgs.resolver;
    std::vector<int> restored;
    // Fruit and point are paired by their place in the save, so i counts skipped fruits too. With
    // points {0, 2, 3} and the second fruit unresolved, the third still hangs at 3 and restored
    // ends as {0, 3}.
    for (std::size_t i = 0; i < holderData.snapperSnappers.size(); ++i) {
        const IObjectId& id = holderData.snapperSnappers[i];
        const auto fruit = resolver.TryGetObjectById(id);
        if (!fruit || !fruit->HasProperty<ICustomSnapper>()) {
            Log::Error(format("Could not resolve snapper for {}.", id.ToString()));
            continue;
        }
        const Option<HolderData> data = holderDataFor(*fruit);
        if (!data) {
            Log::Error(format("Could not resolve snapping types for {} and ", id.ToString()) +
                       format("{}. This should not happen!", objectId().ToString()));
            continue;
        }
        // A saved list that does not fit the fruits or the points names no point for this one.
        if (i >= snappedIndexes.size() || snappedIndexes[i] < 0 ||
            std::cmp_greater_equal(snappedIndexes[i], _backing->_spawnDatas.size())) {
            Log::Error(
                format("The plant {} has no saved point for the fruit {}.", objectId().ToString(), id.ToString()));
            continue;
        }
        hang(*data, static_cast<std::size_t>(snappedIndexes[i]), true, false);
        restored.push_back(snappedIndexes[i]);
        // Comes after hang, as the saved position is applied as a local one and would otherwise be
        // open to change by the animation and the new parent. Without a record the fruit stays
        // where hang put it.
        if (const SaveDataPtr record = args.getSaveData(id)) {
            if (const auto position = record->GetObjectWorldPosition()) {
                if (const auto regular = position->AsRegularPosition()) {
                    fruit->transform().setLocalPosition(*regular);
                } else if (const auto nested = position->AsNestedPosition()) {
                    // A nested position brings no depth of its own, so the present z is kept.
                    const Vector3 local = fruit->transform().localPosition();
                    fruit->transform().setLocalPosition(Vector3(nested->position, local.z));
                }
            }
        }
    }
    // Only the fruits that are back keep their entries, so that the list matches them position for position.
    _snappedIndexes = std::move(restored);
}

SaveDataPtr GardenPlantInit::CreateSaveData() const {
    return makeShared<GardenPlantSaveData>(BaseSaveData::of(*this), fruits().CreateSaveData2(), _snappedIndexes);
}

SaveDataPtr GardenPlantSaveData::ReadFromJObject(const Json& obj) {
    std::vector<int> indexes;
    for (const Json& index : obj.at(SNAPPED_INDEXES).elements()) {
        indexes.push_back(index.asInt());
    }
    return makeShared<GardenPlantSaveData>(BaseSaveData::ReadFromJObject(obj),
                                           SnapperHolderSaveData::ReadFromJObject(obj), std::move(indexes));
}

// All three parts write into the same object, so their keys must differ.
void GardenPlantSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    holderData.WriteToJObject(obj);
    Json::Array indexes;
    for (const int index : snappedIndexes) {
        indexes.emplace_back(index);
    }
    obj[SNAPPED_INDEXES] = Json::array(std::move(indexes));
}

std::vector<IObjectId> GardenPlantSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = holderData.GetReferencedObjectIds();
    // The plant's own location can name an object too, so its id goes along with those of the
    // fruits.
    ids.push_back(baseSaveData.objectLocation.GetObjectId());
    return ids;
}

// The indexes name spawn points, not objects, so they pass through unmapped.
SaveDataPtr GardenPlantSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<GardenPlantSaveData>(baseSaveData.MapReferencedObjectIds(mapper),
                                           holderData.MapReferencedObjectIdsTyped(mapper), snappedIndexes);
}

void GardenPlantSaveData::restore(const RestoreArgs& args) const {
    auto* plant = expect<GardenPlantInit>(args.init, "GardenPlant");
    if (!plant) {
        return;
    }
    baseSaveData.ApplyPosition(*plant, *args.commonArgs.resolver);
    // With no saved fruits, any saved points are dropped, and the plant ends with an empty
    // _snappedIndexes.
    if (!holderData.snapperSnappers.empty()) {
        plant->SetStateFromSave(snappedIndexes, holderData, args);
    } else {
        plant->SetStateFromSave({}, holderData, args);
    }
}

} // namespace dv::game
