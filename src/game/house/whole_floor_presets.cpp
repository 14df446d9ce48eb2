#include "game/house/whole_floor.h"

#include "game/objects/init_parameters.h"
#include "game/saving/spawning.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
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

bool hasSpawnableId(const InteractableObjectBaseInit& object) {
    return object.objectId().AsSpawnableObjectId().isSome();
}

/// What is on the floor and cannot be removed, such as a character, which is taken off everything.
Inits unsnapWhatStays(InteractableObjectBaseInit& floor) {
    Inits staying;
    for (const Handle<InteractableObjectBaseInit>& object : walk(floor)) {
        if (hasSpawnableId(*object) && !object->IsAbleToBeDeleted()) {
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

/// What a preset lays down lies on nothing, since its records name no surface: a thing that falls lands on the new
/// floor, so that it is found in the same place after a restart. Walls and whatever sits in a holder stay as they are.
void landLoose(const Inits& objects) {
    for (const Handle<InteractableObjectBaseInit>& object : objects) {
        if (object && !object->wasDestroyed() && object->isDraggableAbleToFall() && !IsSnappedToSomething(*object)) {
            object->TryFalling(FALL_BACK);
        }
    }
}

} // namespace

std::vector<Handle<InteractableObjectBaseInit>> RoomEditorWholeFloor::ClearFloor(const PostLoadInitCommonArgs& args) {
    InteractableObjectBaseInit& floorObject = owner();
    const Inits staying = unsnapWhatStays(floorObject);
    // Everything is found before anything is taken off, so that what lies on a removed piece of furniture is removed
    // with it instead of being left in the air.
    const Inits visited = walk(floorObject);
    Inits toDestroy;
    for (const Handle<InteractableObjectBaseInit>& object : visited) {
        if (!object || object == Handle(floorObject) ||
            object->objectLocation().GetLocationType() != LocationType::SpawnableObject) {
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
    const Inits staying = unsnapWhatStays(floorObject);
    std::vector<SaveDataPtr> records;
    for (const Handle<InteractableObjectBaseInit>& object : walk(floorObject)) {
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
    ASync::AfterXFrames(2, [staying, laid] {
        fall(staying);
        landLoose(laid);
    });
}

} // namespace dv::game
