/*
 * Sends an object to the place of another one. Four of the actions differ only in how they find
 * the object to move, and each hands it to Teleport::teleport, which looks up the destination and
 * starts TeleportStatic if there is any way to go. TeleportStatic frees the object, plays the
 * animation if there is one, sets the exact position and lets the object fall, in that order. The
 * lookups need the arguments of a loaded location, so they are guarded by isInitialized.
 * TeleportToTransform stands apart and just copies a position between two transforms.
 */
#include "core/values/unmatched_case.h"
#include "engine/loop/clocks.h"
#include "game/actions/action_kinds.h"
#include "game/motion/item_animation.h"
#include "game/objects/references.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/snapping.h"

namespace dv::game {
namespace {

/// Of the copies of a template, the oldest. Empty, after an error, when there is no such object.
Handle<InteractableObjectBaseInit> resolve(const InteractableObjectHolderRef& ref, const ActionRun& run) {
    // Callers must have tested isInitialized, for the resolver is reached through commonArgs
    // without another test.
    const ObjectResolver& resolver = *run.args.commonArgs->resolver;
    switch (ref.refAddressType()) {
    case ObjectIdType::SpawnableObjectId:
        // A template whose copies are all gone may still have an entry, so an empty list counts as
        // not found too.
        if (const auto* copies = resolver.spawnedInits().find({ref.address()}); copies && !copies->empty()) {
            return *copies->begin();
        }
        Log::Error("Failed to find spawned object `" + ref.address() + "`");
        return {};
    case ObjectIdType::StaticObjectId:
        if (const auto* init = resolver.sceneInits().find({ref.address()})) {
            return *init;
        }
        Log::Error("Failed to find scene object `" + ref.address() + "`");
        return {};
    case ObjectIdType::NestedObjectId:
        Log::Error(format("Unsupported ref address type `{}`. Ask developer to implement this.",
                          enumName(ref.refAddressType())));
        return {};
    }
    // Reached only by a value that none of the cases names.
    throw UnmatchedCase(ref.refAddressType());
}

/// Where an object is sent, and how it gets there.
struct Teleport {
    // T is the action that inherits this struct, so the three fields are described as part of each
    // action itself.
    template <class T>
    static void describeTeleport(TypeBuilder<T>& type) {
        type.field("_target", &Teleport::_target);
        type.field("_offset", &Teleport::_offset);
        type.field("_animation", &Teleport::_animation);
    }

    /// Frees the object, moves it and lets it fall. One that is there already is left as it is, and so is every object
    /// before the location is loaded, since the destination is found through the registry.
    Task<> teleport(Handle<InteractableObjectBaseInit> source, const ActionRun& run) const {
        // With no source or no loaded location the target is not looked up at all, so no error
        // about it is logged either.
        const auto target = source && run.args.isInitialized ? resolve(_target, run) : nullptr;
        if (!target) {
            return {};
        }
        const Vector3 destination = target->position3D() + _offset;
        const Vector3 way = destination - source->position3D();
        // The product is the squared distance, so the limit amounts to about 0.00001 units. A way
        // of 0.001 gives 0.000001, which is above it, and the object is moved.
        return glm::dot(way, way) < 9.9999994e-11f
                   ? Task<>()
                   : TeleportStatic(source, destination, _animation.handle(), run.isImmediate);
    }

    // The parameters are taken by value, because the task goes on over several frames after its
    // caller has returned.
    static Task<> TeleportStatic(Handle<InteractableObjectBaseInit> source, Vector3 destination,
                                 Handle<IAnimation> animation, bool isImmediate) {
        const MovableAbstraction object = source->getTransform();
        // Only its place changes: somebody sent elsewhere goes with all she wears and holds.
        SnappingExts::UnsnapThisFromItsPlace(*source);
        if (animation) {
            const TargetData data(*source);
            // The animation may end somewhere other than the destination, so the wait below needs
            // its own end point. When the animation names none, the destination serves.
            const Vector3 end =
                animation->GetFinalPosition({destination}, {}, object, data).position().GetOrElse(destination);
            const AnimationDispose stop = animation->Animate(object, isImmediate, {}, data);
            // The deadline ends the wait even if the object never comes to the end point, for
            // instance because something else moves it.
            const double endTime = clocks().now(Clock::Game) + animation->duration();
            // Ends at the first of four things: the run is immediate, the object is gone, it has
            // arrived, or the time is up. The object is tested before its position is read.
            co_await waitWhile([=] {
                return !isImmediate && object && !Approximately(glm::distance(object.position3D(), end), 0) &&
                       !clocks().hasReached(Clock::Game, endTime);
            });
            // Its last step would otherwise undo the placing.
            stop();
        }
        // The wait may have taken frames in which the object was destroyed, and then there is
        // nothing left to place.
        if (!source || source->wasDestroyed()) {
            co_return;
        }
        // Sets the asked-for place exactly, wherever the animation ended or was cut off.
        object.SetPosition3D(destination);
        if (!letFall(*source, isImmediate)) {
            // An object that does not fall gets its sorting position by hand, from the point that
            // it sorts by and not from its centre. With a destination of (4, 2), an offset of
            // (0.5, -1) and a scale of 2, that point is (5, 0).
            const Vector2 foot =
                Vector2(destination) + source->localOffsetForSorting() * Vector2(object.GetWorldScaleForXFlipping());
            source->SetLocalSortingPosition(SortingPosition::InferParentFromWp(object.transform(), Vector3(foot, 0)));
        }
    }

    InteractableObjectHolderRef _target;
    Vector3 _offset;
    // May be empty, and then the object is at its destination without any wait.
    Owned<IAnimation> _animation;
};

class TeleportHolderToOtherHolder final : public TriggeredAction, public Teleport {
public:
    static void describe(TypeBuilder<TeleportHolderToOtherHolder>& type) {
        type.base<TriggeredAction>();
        type.field("_source", &TeleportHolderToOtherHolder::_source).notNull();
        describeTeleport(type);
    }

    AnyHandle ObjectForLogging() const override { return _source; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // Before loading, a missing object is no error, so this returns ahead of the lookup and
        // its message.
        if (!run.args.isInitialized) {
            return {};
        }
        const auto init = registeredObject(*_source, run);
        if (!init) {
            // Only reports. The empty handle goes on to teleport, which does nothing with it.
            Log::Error("Failed to get object init for `" + _source->sceneObject().path() + "`", &_source->transform());
        }
        return teleport(init, run);
    }

    Handle<InteractableObjectHolder> _source;
};

class TeleportThisHolderToOtherHolder final : public TriggeredActionWithInteractableObjectBaseInit, public Teleport {
public:
    static void describe(TypeBuilder<TeleportThisHolderToOtherHolder>& type) {
        type.base<TriggeredActionWithInteractableObjectBaseInit>();
        describeTeleport(type);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(Handle<InteractableObjectBaseInit> target, ActionRun run) override {
        // Needs no test of its own, since teleport checks both the object and the loading.
        return teleport(target, run);
    }
};

class TeleportHolderRefToOtherHolder final : public TriggeredAction, public Teleport {
public:
    static void describe(TypeBuilder<TeleportHolderRefToOtherHolder>& type) {
        type.base<TriggeredAction>();
        type.field("_source", &TeleportHolderRefToOtherHolder::_source);
        describeTeleport(type);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // The test has to be here as well as in teleport, because resolve uses the resolver before
        // teleport is entered.
        return run.args.isInitialized ? teleport(resolve(_source, run), run) : Task<>();
    }

    InteractableObjectHolderRef _source;
};

// Moves the object that the list runs for, looked up in the registry from the target of the run.
class TeleportToHolder final : public TriggeredActionWithTarget, public Teleport {
public:
    static void describe(TypeBuilder<TeleportToHolder>& type) {
        type.base<TriggeredActionWithTarget>();
        describeTeleport(type);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        return run.args.isInitialized ? teleport(registeredObject(target, run), run) : Task<>();
    }
};

/// Only copies a position: nothing is freed, animated or dropped.
class TeleportToTransform final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<TeleportToTransform>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_source", &TeleportToTransform::_source).notNull();
        type.field("_target", &TeleportToTransform::_target).notNull();
        type.field("_offset", &TeleportToTransform::_offset);
    }

private:
    // The target of the run is ignored: what moves is _source. Nothing is looked up in the
    // registry, so this also works before the location is loaded.
    Task<> PlayAction_CallFromBaseOnly(ActionTarget, ActionRun) override {
        // All three coordinates are taken over, depth included.
        _source->setPosition(_target->position() + _offset);
        return {};
    }

    Handle<Transform> _source;
    Handle<Transform> _target;
    Vector3 _offset;
};

} // namespace

void registerTeleportActions(TypeRegistry& types) {
    addActions<TeleportHolderToOtherHolder, TeleportThisHolderToOtherHolder, TeleportHolderRefToOtherHolder,
               TeleportToHolder, TeleportToTransform>(types);
}

} // namespace dv::game
