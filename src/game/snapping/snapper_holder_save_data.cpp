#include "game/snapping/snapper_holder_save_data.h"

#include "engine/scene/scene_object.h"
#include "game/motion/item_animation.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/property_restore.h"
#include "game/saving/claims_on_load.h"
#include "game/saving/object_resolver.h"
#include "game/saving/record_json.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/snap_hooks.h"

namespace dv::game {
namespace {

constexpr auto SNAPPERS_KEY = "snp";
/// By this pass every object has taken in its own record.
constexpr int LATE_PASS = 2;
/// A place moved by less than this was moved by rounding alone.
constexpr float ROUNDING_ONLY = 0.005f;

template <class Table>
std::string listOf(const Table& types) {
    std::string text;
    for (const auto& [type, descriptor] : types) {
        text += (text.empty() ? "" : ", ") + descriptor->AsString();
    }
    return text;
}

/// The way of one saved object back onto its holder. It is copied into the steps that wait.
struct SavedSnap {
    Handle<ICustomSnapperHolder> holder;
    std::string holderId;
    IObjectId id;
    Handle<InteractableObjectBaseInit> object;
    /// The object's own; may be null.
    SaveDataPtr record;
    bool keepLocalScale;

    /// A left says why it cannot snap.
    Either<std::string, HolderData> resolve() const {
        if (!object) {
            return format("Snapper object not found `{}` for `{}`.", id, holderId);
        }
        const auto snapper = object->GetProperty<ICustomSnapper>();
        if (!snapper) {
            return format("Snapper object does not have ICustomSnapper `{}` for `{}`.", id, holderId);
        }
        const auto pair = SnapTypes::TryInteractSnapTypes(*holder, *snapper);
        if (!pair) {
            const std::string error =
                format("Could not resolve snapping types for `{}` and `{}`.\nsnapper types=[{}]\nholder types=[{}]", id,
                       holderId, listOf(snapper->GetDefaultSnapTypes_RuntimeCached()),
                       listOf(holder->GetSnapperHolderDefaultSnapTypes_RuntimeCached()));
            Log::Error("FAIL " + error);
            return error;
        }
        return HolderData::CreateAndSetState(*holder, *snapper, *object, *pair, true);
    }

    /// Within the holder's point.
    Option<Vector3> savedPosition() const {
        const auto position = record ? record->GetObjectWorldPosition() : None;
        if (const auto nested = position ? position->AsNestedPosition() : None) {
            return Vector3(nested->position, 0);
        }
        return position ? position->AsRegularPosition() : None;
    }

    void apply(const HolderData& data) const {
        if (!holder || !object || holder->refusesAsCircle(*object)) {
            return;
        }
        const Option<Vector3> position = savedPosition();
        Transform& parent = holder->GetSnapParent(&*object);
        if (position) {
            object->getTransform().SetPosition3D(WithZ(parent.transformPoint(*position), 0));
        }
        holder->SnapSomethingOnIt(data, ActionApplyType::ImmediateInitialState, {}, {.scale = keepLocalScale});
        // The holder may still stand far off, where a spawned thing that it stands on waits for its own place, and a
        // place in the world there keeps fewer digits than one under the holder: what only that rounding moved goes
        // back exactly to where its record puts it.
        if (!position || !object) {
            return;
        }
        Transform& placed = object->transform();
        if (placed.parent() == &parent && glm::distance(XY(placed.localPosition()), XY(*position)) < ROUNDING_ONLY) {
            placed.setLocalPosition(Vector3(XY(*position), placed.localPosition().z));
        }
    }

    /// False when it cannot snap.
    bool resolveAndApply() const {
        if (!holder) {
            return true;
        }
        const auto resolved = resolve();
        if (const HolderData* data = resolved.ifRight()) {
            apply(*data);
        }
        return resolved.ifRight() != nullptr;
    }

    void restore(SetStateFromSaveResult& later) const {
        const auto waitFor = [&](const std::string& kind, std::function<void()> step) {
            const auto retry = [step = std::move(step)](int pass) {
                if (pass >= LATE_PASS) {
                    step();
                }
                return pass >= LATE_PASS;
            };
            later.Add(retry, "Waiting for " + kind + " to get save data set first, to get proper sorting sizes",
                      Handle(object->transform()));
        };
        const bool isLateHolder = holder->GetInit().HasProperty<IRestoresSnapsLate>();
        const auto lateObject = isLateHolder ? nullptr : object->GetProperty<ISnapsAfterRestoring>();
        if (const auto kind = lateObject ? lateObject->kindToWaitFor() : None) {
            waitFor(*kind, [snap = *this] { snap.resolveAndApply(); });
            return;
        }
        const auto resolved = resolve();
        if (const std::string* error = resolved.ifLeft()) {
            later.Add([snap = *this](int) { return snap.resolveAndApply(); }, *error,
                      Handle(holder->GetInit().transform()));
        } else if (isLateHolder) {
            waitFor("clothing item", [snap = *this, data = *resolved.ifRight()] { snap.apply(data); });
        } else {
            apply(*resolved.ifRight());
        }
    }
};

/// Whether the holder's object lies in the drawer, or is a part of a thing that lies there. A part whose record names
/// no place of its own, as a washing machine's within its cabinet, is loaded outside of the drawer and is taken in
/// only once the drawer takes up the thing again, after every record has been restored; what lay on it was saved in
/// the drawer all the same.
bool isInDrawerWithItsThing(const InteractableObjectBaseInit& holder, const ObjectResolver& resolver) {
    if (holder.isInCharacterSelection()) {
        return true;
    }
    const auto* nested = holder.objectId().as<NestedObjectId>();
    for (const engine::SceneObject* up = nested ? holder.sceneObject().parent() : nullptr; up; up = up->parent()) {
        const auto* above = up->component<InteractableObjectHolder>();
        const auto thing =
            above && above->hasInteractableObject()
                ? resolver.TryGetObjectInit(Handle<InteractableObjectBase>(&above->interactableObject()), false)
                : nullptr;
        const auto* spawned = thing ? thing->objectId().as<SpawnableObjectId>() : nullptr;
        if (spawned && spawned->instanceId == nested->parentInstanceId) {
            return thing->isInCharacterSelection();
        }
    }
    return false;
}

} // namespace

SnapperHolderSaveData SnapperHolderSaveData::ReadFromJObject(const Json& obj) {
    // A list that cannot be read costs only itself, and an id in it only that id: the holder comes back holding the
    // rest, and what it held besides comes back where its own record puts it, as a thing that lies loose. The whole
    // record, and the location's file with it, would be lost else.
    return SnapperHolderSaveData(readIdListOrLose(obj, SNAPPERS_KEY, "A holder's list"));
}

void SnapperHolderSaveData::WriteToJObject(Json& obj) const {
    obj[SNAPPERS_KEY] = toJson(snapperSnappers).write();
}

PropertySaveDataPtr SnapperHolderSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<SnapperHolderSaveData>(MapReferencedObjectIdsTyped(mapper));
}

SnapperHolderSaveData SnapperHolderSaveData::MapReferencedObjectIdsTyped(const ObjectIdMapper& mapper) const {
    return SnapperHolderSaveData(mapObjectIds(snapperSnappers, mapper));
}

void SnapperHolderSaveData::restore(const PropertyRestore& restore) const {
    if (const auto holder = restore.GetPropertyOrLog<ICustomSnapperHolder>()) {
        SetStateFromSave(*holder, restore.init.ToString(), restore);
    }
}

void SnapperHolderSaveData::SetStateFromSave(ICustomSnapperHolder& snapperHolder,
                                             const std::string& snapperHolderIdForDebug, const RestoreArgs& args,
                                             bool keepLocalScale) const {
    const ObjectResolver& resolver = *args.commonArgs.resolver;
    // Asked only when there is something to restore.
    Option<bool> holderIsInDrawer;
    for (const IObjectId& id : snapperSnappers) {
        const auto object = resolver.TryGetObjectById(id);
        if (object && !holderIsInDrawer) {
            holderIsInDrawer = isInDrawerWithItsThing(args.init, resolver);
        }
        // What is in the drawer is the drawer's alone, whatever the record of an earlier version says.
        if (object && object->isInCharacterSelection() != *holderIsInDrawer) {
            Log::Info(format("`{}` stays in the drawer, out of `{}` that its record names it in.", id,
                             snapperHolderIdForDebug));
        } else if (object && ClaimOnLoad(*object, args.init)) {
            SavedSnap{snapperHolder, snapperHolderIdForDebug, id, object, args.getSaveData(id), keepLocalScale}.restore(
                args.setStateFromSaveResults);
        }
    }
}

} // namespace dv::game
