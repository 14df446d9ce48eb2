#pragma once

#include "core/reactive/subject.h"
#include "core/reactive/tracker.h"
#include "game/objects/sorting_data.h"

namespace dv::game {

class ISurface;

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
    /// Where the object falls from, when not from where it is (`FallOptions::fallsFrom`).
    Option<Vector2> fallsFrom = None;
    /// A finger let it go at the end of its drag (`FallOptions::fingerLetGo`).
    bool fingerLetGo = false;
    /// Where a finger that only tapped it took it from: the surface and the place where it lay.
    struct Lay {
        Handle<ISurface> surface;
        Vector2 position;
    };
    Option<Lay> tappedWhereItLay = None;
};

/// The events that join dragging to the draw order. A location has one.
class SortingEventHandler final : public Object {
public:
    using PickUp = std::pair<Handle<InteractableObjectBaseInit>, Handle<IDraggable>>;

    SortingEventHandler();

    /// All requests of one frame are served by one sort, after its update.
    Subject2<Unit> onSort;
    Subject2<PickUp> onPickUp;
    /// Raised by `EndInteraction`.
    Subject2<EndInteractionData> onEndInteraction;
    /// What a finger let go has been put on the top of the stack below it, and sets off there. It comes to rest with
    /// no fall, and so without a request to put it down.
    Subject2<Handle<InteractableObjectBaseInit>> onStacked;

    void Sort() const { onSort.Push({}); }
    /// Asks for the object to be put down. A request made while another one is being served waits until that one is
    /// done, and another request for the same object in the meantime is dropped: the waiting one puts it down from
    /// where it is then, and a second would land it once more on what it already lies on.
    void EndInteraction(EndInteractionData data);

protected:
    void onExpire() override;

private:
    /// The objects whose requests have been made and not yet served.
    std::vector<Handle<InteractableObjectBaseInit>> _waiting;
    DisposableTracker _tracker;
};

} // namespace dv::game
