#pragma once

#include "core/async/task.h"
#include "core/types/type_fwd.h"
#include "core/values/either.h"
#include "game/objects/interactable_object.h"

namespace dv::game {

/// What an object hops out of.
struct DropContainer {
    MovableAbstraction containerTr;
    /// The depth at which the object flies.
    float startingZ = 0;
    SortingData containerSortingData;
};

/// An authored container, as an interactive object or by its measures, and how long a hop out of it takes.
struct DropItemOnTheGroundNextToContainerData {
    struct ParentData {
        static void describe(TypeBuilder<ParentData>& type);

        Handle<Transform> containerTr;
        SortingData containerSortingData;
    };

    static void describe(TypeBuilder<DropItemOnTheGroundNextToContainerData>& type);

    DropContainer container(const PostLoadInitCommonArgs& commonArgs) const;

    Either<Handle<InteractableObjectHolder>, ParentData> parentData;
    float duration = 0.5f;
};

/// The object grows out of the container in a small arc, and lands at its foot. The task ends with the arc.
Task<> DropItemOnTheGroundNextToContainer(Handle<InteractableObjectBaseInit> toRelease, DropContainer container,
                                          CommonArgs commonArgs, float duration, bool isImmediate);

} // namespace dv::game
