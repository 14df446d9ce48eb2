/*
 * Deletes objects or swaps them for new ones. Both actions wait for a late phase, and only then
 * look up the object, so that a removal by another action in the meantime is noticed and logged. A
 * replacement notes where the old object was attached, takes off its load, destroys it and then
 * puts the new one in its place. Letting things fall is the last resort there.
 */
#include "game/actions/action_kinds.h"
#include "game/actions/giving.h"
#include "game/actions/world/placing.h"
#include "game/dragging/hand_held_interface.h"
#include "game/objects/references.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/re_snap_union.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface_interface.h"

// Both let the frame finish first, since what they remove is often in the middle of running them.

namespace dv::game {
namespace {

class DestroyObject final : public TriggeredAction, public IActionAfterGiving {
public:
    static void describe(TypeBuilder<DestroyObject>& type) {
        type.base<TriggeredAction>();
        type.field("_holder", &DestroyObject::_holder).notNull();
        type.field("_force", &DestroyObject::_force);
        type.field("_unsnapObjectsFirst", &DestroyObject::_unsnapObjectsFirst);
        type.field("_playTypicalParticle", &DestroyObject::_playTypicalParticle);
    }

    AnyHandle ObjectForLogging() const override { return _holder; }

    // Does the bookkeeping of the deletion ahead of the run: the object is taken off everything
    // and the resolver is told. The actual destroying is left to PlayAction_CallFromBaseOnly.
    void earlierActionGives(const ActionRun& run) override {
        if (!run.args.isInitialized || !run.args.commonArgs || !_holder) {
            return;
        }
        ObjectResolver& resolver = *run.args.commonArgs->resolver;
        const auto init = resolver.TryGetObjectInit(_holder->interactableObject(), false);
        // Without _force, an object that may not be deleted is left as it is, attachments
        // included.
        if (init && (_force || init->IsAbleToBeDeleted_runtimeOnly())) {
            // Off what it stands on, or that would go on listing it in the save.
            SnappingExts::UnsnapThisFromEverything(*init);
            init->TrySurfaceUnsnap();
            resolver.PreObjectDestroy(*init);
        }
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            co_return;
        }
        co_await nextPhase(Phase::LastUpdate);
        // Asked after the wait, as the arguments may have gone since the run began.
        if (!run.args.commonArgs) {
            co_return;
        }
        const auto init = _holder ? registeredObject(*_holder, run) : nullptr;
        const auto purpose = _force ? Spawning::DeletePurpose::ForceDestroy : Spawning::DeletePurpose::Destroy;
        if (!init) {
            Log::Error(format("{} was not found for deletion! Maybe it got deleted by other action?", _holder));
        } else if (_unsnapObjectsFirst) {
            Spawning::UnsnapEverythingAndDestroy(*init, *run.args.commonArgs, purpose, _playTypicalParticle);
        } else {
            Spawning::Destroy(*init, *run.args.commonArgs->resolver, purpose, 0, 0);
        }
    }

    Handle<InteractableObjectHolder> _holder;
    /// Also an object that may not be deleted.
    bool _force = false;
    bool _unsnapObjectsFirst = true;
    // Matters only together with _unsnapObjectsFirst; the plain Destroy call does not receive it.
    bool _playTypicalParticle = true;
};

/// Swaps an object for a new one, which takes its place in a hand, a holder or on a surface, and its load if that is a
/// single object. Whatever finds no place again falls.
class ReplaceObject final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ReplaceObject>& type) {
        type.base<TriggeredAction>();
        type.field("_holder", &ReplaceObject::_holder).notNull();
        type.field("_replacement", &ReplaceObject::_replacement);
    }

    AnyHandle ObjectForLogging() const override { return _holder; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            co_return;
        }
        // Waits twice where DestroyObject waits once, so if both start together the deletion comes
        // first and the lookup below finds nothing to replace.
        co_await nextPhase(Phase::LastUpdate);
        co_await nextPhase(Phase::LastUpdate);
        if (!run.args.commonArgs) {
            co_return;
        }
        const auto old = _holder ? registeredObject(*_holder, run) : nullptr;
        if (!old) {
            Log::Error(
                format("{} was not found for replacement! Maybe it got replaced already by other action?", _holder));
        } else if (const auto fresh = spawnInPlace(_replacement.address(), old->position3D(), *run.args.commonArgs)) {
            replace(*old, *fresh, run);
        } else {
            Log::Error(format("Failed to spawn replacement object {}", _replacement.address()));
        }
    }

    // The order matters. Attachment, load and position are read while the old object still exists,
    // and it is destroyed before the new one is attached, so that its place is free. The old
    // object must not be used after that.
    static void replace(InteractableObjectBaseInit& old, InteractableObjectBaseInit& fresh, const ActionRun& run) {
        const Option<ReSnapUnion> attachment = ReSnapUnion::Create(old, true);
        const auto load = takeOffSingleLoad(old);
        const Vector3 position = old.position3D();
        Spawning::UnsnapEverythingAndDestroy(old, *run.args.commonArgs, Spawning::DeletePurpose::ForceDestroy);
        fresh.getTransform().SetPosition3D(position);

        const auto holder = fresh.GetProperty<ICustomSnapperHolder>();
        // The load goes onto the new object before that one is attached. It counts as loose if the
        // new object is no holder or the load does not fit.
        const bool loadIsLoose = load && !(holder && snapIfItFits(*holder, *load, true));
        // On a surface, one without a load settles by its own footprint.
        const bool settles = attachment && attachment->AsSurface() && !load && letFall(fresh, run.isImmediate);
        // Settling is tried first, then the old attachment, then a fall. The last test is needed
        // because the attempt to attach may have destroyed the new object.
        if (!settles && !(attachment && attach(fresh, *attachment, run)) && !fresh.wasDestroyed()) {
            letFall(fresh, run.isImmediate);
        }
        if (loadIsLoose && load) {
            letFall(*load, run.isImmediate);
        }
    }

    // Takes the load off only if it is exactly one object. With none, or with two or more, it
    // returns null and leaves them to the destroying of the old object.
    static Handle<InteractableObjectBaseInit> takeOffSingleLoad(const InteractableObjectBaseInit& old) {
        const auto holder = old.GetProperty<ICustomSnapperHolder>();
        const auto snappers = holder ? holder->TryGetSnappedObjects() : std::vector<Handle<ICustomSnapper>>();
        if (snappers.size() != 1) {
            return {};
        }
        // The list is a copy of its own, so its first entry can still be read after the
        // unsnapping.
        snappers.front()->TryUnsnap(true);
        return snappers.front()->GetInit();
    }

    // Returns whether the new object has found a hold; on false the caller lets it fall. The last
    // branch counts on the attachment being a surface when it is neither a hand nor a holder.
    static bool attach(InteractableObjectBaseInit& fresh, const ReSnapUnion& attachment, const ActionRun& run) {
        if (const auto* hand = attachment.AsHandHeld()) {
            if (const auto item = fresh.GetProperty<IHandHeld>(); item && hand->character) {
                // An object that was held in both hands is given back to FartherHand_Left;
                // otherwise the old location is kept.
                const bool wasInBoth = hand->location == HoldingHandSpine_3::BothHands;
                hand->character->holdAgain(*item, wasInBoth ? HoldingHandSpine_3::FartherHand_Left : hand->location,
                                           hand->snapType);
            }
        } else if (const auto* place = attachment.AsHolder()) {
            const auto answer =
                place->holder ? SnappingExts::TrySnappingSomethingOnIt(*place->holder, fresh, *run.args.commonArgs,
                                                                       {.isImmediate = run.isImmediate})
                              : SnappingExts::SnapAnswer();
            // For a holder its answer decides, and an accepted snap that asks for a drop counts as
            // a failure.
            return answer && !answer.shouldDrop;
        } else if (const auto surface = attachment.AsSurface()->surface) {
            surface->SnapSomethingToIt(fresh, run.isImmediate);
        }
        // Hand and surface give no answer here, so the object itself is asked whether it is
        // attached.
        return IsSnappedToSomething(fresh);
    }

    Handle<InteractableObjectHolder> _holder;
    InteractableObjectHolderBundleAssetRef _replacement;
};

} // namespace

// Both classes are local to this file and reach the registry only through this call.
void registerRemovalActions(TypeRegistry& types) {
    addActions<DestroyObject, ReplaceObject>(types);
}

} // namespace dv::game
