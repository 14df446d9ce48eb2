#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/property_restore.h"
#include "game/saving/claims_on_load.h"
#include "game/saving/object_resolver.h"
#include "game/saving/record_json.h"
#include "game/saving/save_data.h"
#include "game/snapping/object_queries.h"
#include "game/sorting/sorting_manager.h"
#include "game/surfaces/own_place.h"
#include "game/surfaces/surface.h"

namespace dv::game {

namespace {

/// Its record gives its place under the surface, which was not yet its parent when that was read.
void putBack(const MovableAbstraction& object, const ItemPositionSaveData& place) {
    if (const Option<Vector3> position = place.AsRegularPosition()) {
        object.SetLocalPosition(*position);
    } else if (const Option<NestedItemPosition> nested = place.AsNestedPosition()) {
        object.SetLocalPosition(nested->position);
    }
}

/// The facing in a thing's record is the one that it has under what holds it, and it may be given before the surface
/// takes the thing up. Taken up as a landing is, keeping the way that it faces in the location, it would come back
/// mirrored under a surface that faces the other way, as a board on a turned-round chair did, with all that lay on it.
/// Its size in the location stays, as a landing's does.
void keepFacing(const MovableAbstraction& object, bool facedBack) {
    if (const Vector3 scale = object.localScale(); (scale.x < 0) != facedBack) {
        object.SetLocalScale(scale * Vector3(-1, 1, 1));
    }
}

/// Where a record puts a thing that lies on a surface, in the surface's space.
Option<Vector2> placeUnder(const ISaveData& record) {
    const Option<ItemPositionSaveData> place = record.GetObjectWorldPosition();
    if (!place) {
        return None;
    }
    if (const Option<Vector3> position = place->AsRegularPosition()) {
        return Vector2(*position);
    }
    if (const Option<NestedItemPosition> nested = place->AsNestedPosition()) {
        return nested->position;
    }
    return None;
}

SurfaceSaveData::ObjectIds idsOf(const std::vector<IObjectId>& ids) {
    return {ids.begin(), ids.end()};
}

} // namespace

PropertySaveDataPtr Surface::CreateSaveData() const {
    SurfaceSaveData::ObjectIds ids;
    ids.reserve(_lying.size());
    for (const auto& object : _lying) {
        if (object) {
            ids.push_back(object->objectId());
        }
    }
    return makeShared<SurfaceSaveData>(std::move(ids));
}

void Surface::SetStateFromSave(const SurfaceSaveData& saveData, const SnapDataLookup& getSnapData,
                               const AfterRestoring& later) {
    if (!hasOwner()) {
        Log::Error("Surface was not initialized!");
    }
    for (const IObjectId& id : saveData.snappedObjectsIds) {
        const auto found = getSnapData(id);
        if (!found) {
            Log::Error(format("Holder.Init with address {} could not be found.", id),
                       hasOwner() ? &owner().transform() : nullptr);
            continue;
        }
        const auto& [object, record] = *found;
        if (!HasAbilityToSnapToSurfaces(*object)) {
            Log::Error(format("Object with id `{}` does not have ability to snap to surface `{}`, Skipping it!", id,
                              owner().name()),
                       Handle(object->transform()));
            continue;
        }
        // An earlier version listed a fixed piece on the shelf that its foot lay level with: it stays off it, and
        // lands on what is under it once the location has loaded, on its own floor, whether that is shown or not. Its
        // record gives its place under the shelf, so it stands where the shelf held it, once the shelf is in its own
        // place; read as a place under its own parent, that would send it elsewhere.
        if (!MayHold(*object)) {
            Log::Info(
                format("Surface: `{}` stands on its floor, off `{}` that its record names it on.", id, owner().name()));
            if (const Option<Vector2> place = record ? placeUnder(*record) : None) {
                const auto stand = [object, shelf = Handle(snapParent()), place = *place] {
                    if (object && shelf) {
                        object->getTransform().SetPosition2D(Vector2(shelf->transformPoint(Vector3(place, 0))));
                    }
                };
                if (later) {
                    later(stand);
                } else {
                    stand();
                }
            }
            if (auto* own = dynamic_cast<IHasAPlaceOfItsOwn*>(object.get())) {
                own->LeftOffAShelf(*this);
            } else {
                // Its floor settles only once the view comes to it: hidden as the location opens, it would lie on
                // nothing until then, and a save made meanwhile would keep it so.
                const Handle<InteractableObjectBaseInit> piece = object;
                object->sceneObjectTracker().Track(
                    object->initParameters().loadingIsCompleteFuture.Subscribe([piece](const CommonArgs& commonArgs) {
                        if (piece && commonArgs && commonArgs->sortingManager) {
                            commonArgs->sortingManager->SettleByItself(*piece);
                        }
                    }));
            }
            continue;
        }
        if (!ClaimOnLoad(*object, owner())) {
            continue;
        }
        // The surface may still stand where its own object was spawned, so keeping the world place while it is taken
        // up would move a thing that has no saved place of its own by as much as the surface moves afterwards.
        const Vector3 authored = object->position3D();
        const MovableAbstraction& movable = object->getTransform();
        const bool facedBack = movable.localScale().x < 0;
        SnapSomethingToIt(*object, true);
        if (object && movable.parent() == &snapParent()) {
            keepFacing(movable, facedBack);
        }
        if (const auto place = record ? record->GetObjectWorldPosition() : None; place && object) {
            putBack(object->getTransform(), *place);
        } else if (object && later) {
            later([object, authored] {
                if (object) {
                    object->transform().setPosition(authored);
                }
            });
        }
    }
}

PropertySaveDataPtr SurfaceSaveData::ReadFromJObject(const Json& obj) {
    // A damaged list costs only itself, or an id in it only that id: what lay on the surface besides comes back where
    // its own record puts it.
    return makeShared<SurfaceSaveData>(idsOf(readIdListOrLose(obj, SURFACE_KEYS, "A surface's list")));
}

void SurfaceSaveData::WriteToJObject(Json& obj) const {
    // The list is stored as text, not as an array.
    obj[SURFACE_KEYS] = toJson(snappedObjectsIds).write();
}

PropertySaveDataPtr SurfaceSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<SurfaceSaveData>(idsOf(mapObjectIds(snappedObjectsIds, mapper)));
}

void SurfaceSaveData::restore(const PropertyRestore& restore) const {
    if (const auto surface = restore.GetPropertyOrLog<Surface>()) {
        SurfaceSaveData::ObjectIds lying;
        for (const IObjectId& id : snappedObjectsIds) {
            const auto object = restore.commonArgs.resolver->TryGetObjectById(id);
            // What is in the drawer is the drawer's alone, whatever the record of an earlier version says.
            if (object && object->isInCharacterSelection() != restore.init.isInCharacterSelection()) {
                Log::Info(format("Surface: `{}` stays in the drawer, off `{}` that its record names it on.", id,
                                 restore.init.debugName()));
            } else {
                lying.push_back(id);
            }
        }
        // The surface names what it cannot find, once.
        surface->SetStateFromSave(
            SurfaceSaveData(std::move(lying)),
            [&](const IObjectId& id) {
                const auto object = restore.commonArgs.resolver->TryGetObjectById(id);
                return object ? Some(std::pair(object, restore.getSaveData(id))) : None;
            },
            [&](std::function<void()> step) { restore.defer("Surface: an authored place", std::move(step)); });
    }
}

} // namespace dv::game
