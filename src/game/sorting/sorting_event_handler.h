#pragma once

#include "core/reactive/subject.h"
#include "game/objects/sorting_data.h"

namespace dv::game {

/// A request to put an object down.
struct EndInteractionData {
    /// Starts the object's own fall to a world position.
    using FallAction = std::function<void(Vector2 position)>;

    Handle<InteractableObjectBaseInit> init;
    /// May be empty.
    FallAction fallAction = nullptr;
    /// Whether the landing is fitted into the surface's outline and becomes the object's place in the draw order.
    bool setSortingPosition = false;
    SortingData sortingData;
    bool ignoreCharacterSelection = false;
    bool includeInactiveSurfaces = false;
    /// A height to search down from first.
    Option<float> preferredWorldYPosition = None;
    /// A finger let go.
    bool isUserAction = false;
};

/// The events that join dragging to the draw order. A location has one.
class SortingEventHandler final : public Object {
public:
    using PickUp = std::pair<Handle<InteractableObjectBaseInit>, Handle<IDraggable>>;

    /// All requests of one frame are served by one sort, after its update.
    Subject2<Unit> onSort;
    Subject2<PickUp> onPickUp;
    Subject2<EndInteractionData> onEndInteraction;

    void Sort() const { onSort.Push({}); }
};

} // namespace dv::game
