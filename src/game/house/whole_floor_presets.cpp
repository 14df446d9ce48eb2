#include "game/house/whole_floor.h"

#include "game/objects/init_parameters.h"
#include "game/saving/spawning.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_manager.h"
#include "game/surfaces/surface.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

using Inits = std::vector<Handle<InteractableObjectBaseInit>>;

/// How what stays on a floor falls onto it again.
constexpr FallOptions FALL_BACK{.fallIfNoDraggable = true,
                                .immediately = true,
                                .includeInactiveSurfaces = false,
                                .ignoreCharacterSelection = true,
                                .isUserAction = true};

Inits walk(InteractableObjectBaseInit& from) {
    Inits visited;
    RunActionOnThisAndAllSnappedObjectsRecursive(from, [&](InteractableObjectBaseInit& object) {
        visited.push_back(object);
        return VisitResult::Continue;
    });
    return visited;
}

bool isSpawned(const InteractableObjectBaseInit& object) {
    return object.objectLocation().GetLocationType() == LocationType::SpawnableObject;
}

/// What stands, lies or hangs on the object itself or on its own parts, without what is on those things in turn.
Inits heldBy(InteractableObjectBaseInit& holder) {
    Inits held;
    RunActionOnThisAndAllSnappedObjectsRecursive(holder, [&](InteractableObjectBaseInit& object) {
        if (&object == &holder || object.objectLocation().GetLocationType() == LocationType::NestedObject) {
            return VisitResult::Continue;
        }
        held.push_back(object);
        return VisitResult::Break;
    });
    return held;
}

void appendNew(Inits& to, const Inits& objects) {
    for (const Handle<InteractableObjectBaseInit>& object : objects) {
        if (object && std::ranges::find(to, object) == to.end()) {
            to.push_back(object);
        }
    }
}

bool hasSpawnableId(const InteractableObjectBaseInit& object) {
    return object.objectId().AsSpawnableObjectId().isSome();
}

/// What is on the floor and cannot be removed, such as a character, and the lift with what is in it, which are taken
/// off everything.
Inits unsnapWhatStays(const Inits& onTheFloor) {
    Inits inTheLift;
    for (const Handle<InteractableObjectBaseInit>& object : onTheFloor) {
        if (object && IsTheLift(*object)) {
            inTheLift = walk(*object);
        }
    }
    Inits staying;
    for (const Handle<InteractableObjectBaseInit>& object : onTheFloor) {
        if (!object || !hasSpawnableId(*object)) {
            continue;
        }
        const bool lift = IsTheLift(*object);
        // What rides in the lift stays in it.
        if (lift || (!object->IsAbleToBeDeleted() && std::ranges::find(inTheLift, object) == inTheLift.end())) {
            staying.push_back(object);
        }
    }
    for (const Handle<InteractableObjectBaseInit>& object : staying) {
        if (object) {
            SnappingExts::UnsnapThisFromEverything(*object, true, true);
        }
    }
    return staying;
}

void fall(const Inits& objects) {
    for (const Handle<InteractableObjectBaseInit>& object : objects) {
        if (object && !object->wasDestroyed()) {
            object->TryFalling(FALL_BACK);
        }
    }
}

/// What a preset lays down lies on nothing, since its records name no surface: a thing that falls is put on the surface
/// under its foot where the preset has it, whatever else of the preset stands in front of that place, so that it is
/// found there, also after a restart. Walls and whatever sits in a holder stay as they are.
void landLoose(const Inits& objects, SortingManager& sorting) {
    for (const Handle<InteractableObjectBaseInit>& object : objects) {
        if (object && !object->wasDestroyed() && object->isDraggableAbleToFall() && !IsSnappedToSomething(*object)) {
            sorting.PutInItsPlace(*object, FALL_BACK);
        }
    }
}

} // namespace

std::vector<Handle<InteractableObjectBaseInit>> RoomEditorWholeFloor::standingOnTheGround() const {
    // The ground itself and what is fixed to the storey and stands there are not the floor's, nor is what is on them.
    Inits standing;
    if (const Handle<Surface> ground = _ground ? _ground->GetProperty() : Handle<Surface>()) {
        for (const Handle<InteractableObjectBaseInit>& object : ground->snappedObjects()) {
            if (object && isSpawned(*object)) {
                standing.push_back(object);
            }
        }
    }
    return standing;
}

namespace {

/// The floor's own object and all that is on it, each before what is on it, then what stands on the storey's ground.
Inits everythingOn(InteractableObjectBaseInit& floorObject, const Inits& onTheGround) {
    Inits all = walk(floorObject);
    for (const Handle<InteractableObjectBaseInit>& standing : onTheGround) {
        if (standing) {
            appendNew(all, walk(*standing));
        }
    }
    return all;
}

} // namespace

std::vector<Handle<InteractableObjectBaseInit>> RoomEditorWholeFloor::ClearFloor(const PostLoadInitCommonArgs& args) {
    InteractableObjectBaseInit& floorObject = owner();
    Inits staying = unsnapWhatStays(everythingOn(floorObject, standingOnTheGround()));
    // The floor's pieces are what the floor holds: its walls and the floor before them. Its furniture, pictures and
    // toys are what stands or hangs on those pieces or on the storey's ground.
    Inits pieces;
    for (const Handle<InteractableObjectBaseInit>& piece : heldBy(floorObject)) {
        if (piece && isSpawned(*piece)) {
            pieces.push_back(piece);
        }
    }
    Inits furnishing;
    for (const Handle<InteractableObjectBaseInit>& piece : pieces) {
        for (const Handle<InteractableObjectBaseInit>& onIt : heldBy(*piece)) {
            if (!onIt) {
                continue;
            }
            if (isSpawned(*onIt)) {
                appendNew(furnishing, {onIt});
            } else if (std::ranges::find(staying, onIt) == staying.end()) {
                // What is fixed to the storey and stands on a piece of the floor stays, and stands on the new floor
                // once it is there, instead of hanging where it was.
                staying.push_back(onIt);
            }
        }
    }
    appendNew(furnishing, standingOnTheGround());
    // What lies on a piece of furniture or in it, a cushion, a book on a shelf or a dress in a wardrobe, is a child's
    // and no part of the floor: it is taken off and falls onto the new floor with what cannot be removed.
    for (const Handle<InteractableObjectBaseInit>& thing : furnishing) {
        for (const Handle<InteractableObjectBaseInit>& onIt : heldBy(*thing)) {
            if (onIt && isSpawned(*onIt) && std::ranges::find(staying, onIt) == staying.end()) {
                SnappingExts::UnsnapThisFromEverything(*onIt, true, true);
                staying.push_back(onIt);
            }
        }
    }
    Inits toDestroy;
    for (const Inits* level : {&pieces, &furnishing}) {
        for (const Handle<InteractableObjectBaseInit>& object : *level) {
            if (!object || object == Handle(floorObject)) {
                continue;
            }
            if (object->IsAbleToBeDeleted()) {
                toDestroy.push_back(object);
            }
            SnappingExts::UnsnapEverythingAndFall(
                *object,
                {.immediate = true, .unsnapFromNestedObjects = false, .ignoreCharacterSelection = true, .fall = false});
            SnappingExts::UnsnapThisFromEverything(*object, true, true);
        }
    }
    for (const Handle<InteractableObjectBaseInit>& object : toDestroy) {
        if (object && !object->wasDestroyed()) {
            Spawning::Destroy(*object, *args.resolver, Spawning::DeletePurpose::Destroy, 0, 0);
        }
    }
    return staying;
}

void RoomEditorWholeFloor::ClearFloorAndFall(const PostLoadInitCommonArgs& args) {
    fall(ClearFloor(args));
}

std::vector<SaveDataPtr> RoomEditorWholeFloor::GetSaveDatasForThisFloorOnly(const PostLoadInitCommonArgs& args) {
    InteractableObjectBaseInit& floorObject = owner();
    const IObjectId mainId = floorObject.objectId();
    const Inits staying = unsnapWhatStays(everythingOn(floorObject, standingOnTheGround()));
    std::vector<SaveDataPtr> records;
    for (const Handle<InteractableObjectBaseInit>& object : everythingOn(floorObject, standingOnTheGround())) {
        if (const auto holder = args.resolver->TryGetObjectHolder(object)) {
            records.push_back(holder->CreateSaveData());
        }
    }
    fall(staying);

    int counter = 0;
    return Spawning::GenerateNewIds(
        records,
        [&counter](const TemplateAddress& address) {
            return SpawnableObjectId(address, SpawnableInstanceId{format("spId-{}", counter++)});
        },
        [mainId](const SceneObjectId& id) {
            if (const SceneObjectId* main = mainId.as<SceneObjectId>(); main && id == *main) {
                return PLACEHOLDER_SCENE_ID;
            }
            Log::Error(format("Only main object scene ID can be replaced here. found={}, mainObjId={}", id, mainId));
            return id;
        });
}

void RoomEditorWholeFloor::LoadSaveDatasForThisFloorOnly(const PostLoadInitCommonArgs& args,
                                                         std::span<const SaveDataPtr> datas) {
    const SceneObjectId* ownId = owner().objectId().as<SceneObjectId>();
    if (!ownId) {
        throw std::runtime_error("Main object must be a SceneObject.");
    }
    // The records are renumbered before anything is cleared, so that a preset that names another scene object leaves
    // the player's floor as it was.
    const std::vector<SaveDataPtr> renumbered = Spawning::GenerateNewIds(
        datas, [](const TemplateAddress& address) { return SpawnableObjectId::Generate(address); },
        [own = *ownId](const SceneObjectId& id) {
            if (id == PLACEHOLDER_SCENE_ID) {
                return own;
            }
            throw std::runtime_error(format("Only main object scene ID can be replaced here: `{}`. should be `{}`",
                                            id.v, PLACEHOLDER_SCENE_ID.v));
        });
    const Inits staying = ClearFloor(args);
    const Inits laid = Spawning::SpawnObjectsFromSavedStates(renumbered, Vector3(0), args);
    // The pieces stand in their places, and have been sorted, before what stays falls onto the new floor, so that a
    // cushion or a character that falls meets each piece where it is drawn.
    ASync::AfterXFrames(1, [laid, sorting = args.sortingManager] {
        if (sorting) {
            landLoose(laid, *sorting);
        }
    });
    ASync::AfterXFrames(2, [staying] { fall(staying); });
}

} // namespace dv::game
