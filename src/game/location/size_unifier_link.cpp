/*
 * Copies the size of each paired unifier into the footprint by which its interactable object is
 * sorted, on every update. A list controller keeps the pairs in step with the static set of
 * unifiers, and the update callback walks through them. It all ends with the main game tracker.
 */
#include "game/location/size_unifier_link.h"

#include "core/reactive/changes.h"
#include "core/reactive/list_synchronizer.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "kit/layout/size_unifier.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

using Unifier = RectTransformSizeUnifier;
using Calculation = Unifier::BottomOffsetCalculation;
using InitHandle = Handle<InteractableObjectBaseInit>;

constexpr float TOP_LINE_HEIGHT = 0.01f;

/// Pairs each unifier that shapes a footprint with its object.
class RectTransformSizeUnifiersListController final
    : public ListSynchronizer<Handle<Unifier>, InitHandle, Unifier::Set> {
public:
    explicit RectTransformSizeUnifiersListController(CommonArgs args) : _args(args) {}

private:
    RxVal<Unifier::Set> itemsRx() override {
        return OncePerTickVal(Unifier::allStatic(), ASync::onLateUpdate(), _args->initParameters->mainGameTracker);
    }

    // None leaves the unifier without a pair: it is gone, is set to Keep, has no holder beside it,
    // or its object has no init.
    Option<InitHandle> InitializeItemInstance(const Handle<Unifier>& unifier) override {
        if (!unifier || unifier->interactableBottomOffsetCalculation() == Calculation::Keep) {
            return None;
        }
        const auto* holder = unifier->sceneObject().component<InteractableObjectHolder>();
        const InitHandle init =
            holder ? _args->resolver->TryGetObjectInit(holder->interactableObject(), true) : nullptr;
        return init ? Some(init) : None;
    }

    Option<InitHandle> UpdateItemInstance(const Handle<Unifier>&, const InitHandle& init) override {
        return Some(init);
    }
    void DisposeOfItemInstance(const Handle<Unifier>&, const InitHandle&) override {}

    CommonArgs _args;
};

void copySize(const Unifier& unifier, const InteractableObjectBaseInit& init) {
    // The footprint chosen by the object's current tag is the one written; without a match it is
    // the default one.
    SortingData* tagged = init.GetSortingDataByTag(init.sortingDataTagRx().value());
    SortingData& footprint = tagged ? *tagged : init.backing().sortingDataDefault();
    const Vector2 size = unifier.prevSize();
    footprint.setCollisionSize2D(size);
    // Moves the centre from the pivot to the middle of the rectangle. With size (2, 4) and pivot
    // (0.5, 0) the offset is (0, 2).
    footprint.setLocalCollisionCenterOffset(Vector3(size * (Vector2(0.5f) - unifier.prevPivot()), 0));

    switch (unifier.interactableBottomOffsetCalculation()) {
    // Pairing refuses Keep, so this is met when the setting changes afterwards. Size and centre
    // are written by then; the bottom area stays as it was.
    case Calculation::Keep:
        return;
    case Calculation::RegularBottom:
        footprint.setBottomAreaOffset({0, 0});
        break;
    case Calculation::TopLine:
        // A strip along the upper edge: at height 2 it starts at 1.99 and is 0.01 high, so it ends
        // exactly at the top.
        footprint.setBottomAreaOffset({0, size.y - TOP_LINE_HEIGHT});
        footprint.setBottomAreaYSize(TOP_LINE_HEIGHT);
        break;
    case Calculation::WholeObject:
        footprint.setBottomAreaOffset({0, 0});
        footprint.setBottomAreaYSize(size.y);
        break;
    }
    footprint.setBottomAreaXSize(None);
}

} // namespace

void SetupUpdatingOfInteractableObjectSortingDataForSizeUnifiers(const CommonArgs& commonArgs) {
    const ITracker& tracker = commonArgs->initParameters->mainGameTracker;
    const auto controller = std::make_shared<RectTransformSizeUnifiersListController>(commonArgs);
    // A tracker of its own, so that the controller outlives all that it tracks.
    const DisposableTracker listTracker;
    // This closure shares ownership of the controller and so keeps it alive until the main tracker
    // runs it, which disposes of the subscriptions below.
    tracker.Track([controller, listTracker] { listTracker.Dispose(); });

    const auto pairs = controller->Initialize(listTracker);
    pairs.Subscribe(listTracker, [] {});
    ASync::onUpdate().Subscribe(listTracker, [pairs] {
        for (const auto& [unifier, init] : pairs.value()) {
            // Either handle may have become empty since the pairs were last brought up to date.
            if (unifier && init) {
                copySize(*unifier, *init);
            }
        }
    });
}

} // namespace dv::game
