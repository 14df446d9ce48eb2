#pragma once

// How a touch on an object spawner turns into a new object. The behaviour never makes objects itself: it asks its
// spawner, which applies its limit, places the object at its spawn point and remembers it.

#include "core/async/gate.h"
#include "core/async/task.h"
#include "engine/scene/component.h"
#include "game/actions/triggered_actions.h"
#include "game/clickables/clickable_part.h"
#include "game/objects/references.h"

namespace dv::engine {
class Animator;
}

namespace dv::game {

class SpawnerBehaviourBaseInit;
class ClickableSpawnerPairInit;

/// Whatever hands out objects: a spawner's runtime.
class IObjectSpawner {
public:
    virtual ~IObjectSpawner() = default;

    /// The new object; empty when nothing came out, as when the spawner's limit is reached.
    virtual Handle<InteractableObjectBaseInit> SpawnObject(const SpawnableItemBundleAssetRef& address) = 0;
};

/// A spawner's way of handing out objects, authored inside the spawner.
class SpawnerBehaviourBase : public Object {
public:
    using Init = SpawnerBehaviourBaseInit;

    /// `init` is the spawner itself, as an interactive object.
    virtual Owned<SpawnerBehaviourBaseInit> Initialize(Handle<IObjectSpawner> objectSpawner,
                                                       InteractableObjectBaseInit& init) = 0;
};

class SpawnerBehaviourBaseInit : public Object, public TaskOwner {
public:
    SpawnerBehaviourBaseInit(Handle<IObjectSpawner> objectSpawner, InteractableObjectBaseInit& init);

    /// None: the behaviour takes no drag.
    virtual Option<TouchResult> GetActiveDraggablePart(const TouchQuery& touch);
    virtual std::vector<ClickableData> GetActiveClickableParts();
    virtual void PostLoad(const PostLoadInitCommonArgs& commonArgs) {}

    TaskScope* taskScope() const override;

protected:
    /// Lets what has just come out at the spawn point settle onto whatever lies under it, as a thing let go would, so
    /// that it is saved lying there; beside whatever lies there already, so that each is seen and taken.
    void LetFallFromSpawnPoint(InteractableObjectBaseInit& spawned) const;
    /// Where what has just come out is to fall from instead, when something lies where it would land; none when it
    /// falls as it is.
    Option<Vector2> PlaceOutOfTheWay(InteractableObjectBaseInit& spawned) const;

    /// The only way to make objects.
    Handle<IObjectSpawner> objectSpawner;
    Handle<InteractableObjectBaseInit> owner;
    Handle<AudioManagerInit> audio;
};

/// A finger that touches the spawner gets a new object, chosen at random, already picked up under it.
class ClickAndDrag final : public SpawnerBehaviourBase {
public:
    static void describe(TypeBuilder<ClickAndDrag>& type);

    Owned<SpawnerBehaviourBaseInit> Initialize(Handle<IObjectSpawner> objectSpawner,
                                               InteractableObjectBaseInit& init) override;
    std::span<const SpawnableItemBundleAssetRef> objectsToSpawn() const { return _objectsToSpawn; }

private:
    friend class ClickAndDragInit;

    std::vector<SpawnableItemBundleAssetRef> _objectsToSpawn;
    /// Each time a touch has taken an object from it, such as a clink of the flasks left in a cabinet.
    Option<TriggeredActions> _maybeTriggerActionsAfterSpawn;
};

class ClickAndDragInit final : public SpawnerBehaviourBaseInit {
public:
    ClickAndDragInit(ClickAndDrag& backing, Handle<IObjectSpawner> objectSpawner, InteractableObjectBaseInit& init);

    /// Each touch that may change the world spawns one object and hands it to the finger.
    Option<TouchResult> GetActiveDraggablePart(const TouchQuery& touch) override;
    /// One of the list, chosen uniformly at random.
    Option<SpawnableItemBundleAssetRef> GetSpawnObject() const;
    /// None when nothing was spawned; the draggable when the new object has one; otherwise the object, whose touch is
    /// then used up.
    static Option<Either<Handle<InteractableObjectBaseInit>, Handle<IDraggable>>>
    SpawnAndPickUpObject(IObjectSpawner& objectSpawner, const SpawnableItemBundleAssetRef& objRef,
                         const TouchQuery& touch);

private:
    Handle<ClickAndDrag> _backing;
};

/// A part of a spawner that a finger taps, and what that tap spawns after the part's animation.
class ClickableSpawnerPair final : public Component {
public:
    using Init = ClickableSpawnerPairInit;

    static void describe(TypeBuilder<ClickableSpawnerPair>& type);

    const SpawnableItemBundleAssetRef& objectToSpawn() const { return _objectToSpawn; }
    /// What an editor offers for the trigger's name: nothing.
    std::vector<std::string> GetAnimations() const { return {}; }

private:
    friend class ClickableSpawnerPairInit;

    Handle<ClickablePart> _clickablePart;
    SpawnableItemBundleAssetRef _objectToSpawn;
    Handle<engine::Animator> _animator;
    std::string _parameterName;
    /// Seconds of game time that the spawn waits once the trigger is set.
    float _duration = 0;
};

class ClickableSpawnerPairInit final {
public:
    ClickableSpawnerPairInit(ClickableSpawnerPair& backing, InteractableObjectBaseInit& init);

    /// Sets the trigger, then waits for the pair's duration.
    Task<> PlayAnimation() const;

    Owned<ClickablePartInit> clickablePart;
    SpawnableItemBundleAssetRef objectToSpawn;

private:
    Handle<ClickableSpawnerPair> _backing;
};

/// Several parts, each of which spawns its own object when tapped, one sequence at a time.
class ClickAndSpawn final : public SpawnerBehaviourBase {
public:
    static void describe(TypeBuilder<ClickAndSpawn>& type);

    Owned<SpawnerBehaviourBaseInit> Initialize(Handle<IObjectSpawner> objectSpawner,
                                               InteractableObjectBaseInit& init) override;
    std::span<const Handle<ClickableSpawnerPair>> spawnerPairs() const { return _spawnerPairs; }

private:
    friend class ClickAndSpawnInit;

    std::vector<Handle<ClickableSpawnerPair>> _spawnerPairs;
    Option<TriggeredActions> _maybeTriggerActionsBeforeSpawn;
    Option<TriggeredActions> _maybeTriggerActionsAfterSpawn;
};

class ClickAndSpawnInit final : public SpawnerBehaviourBaseInit {
public:
    ClickAndSpawnInit(ClickAndSpawn& backing, Handle<IObjectSpawner> objectSpawner, InteractableObjectBaseInit& init);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    std::vector<ClickableData> GetActiveClickableParts() override;

    /// Waits for its turn, then plays the clicked pair's actions and animation, spawns, and plays the after-actions.
    Task<> SpawnSequence(Handle<ClickablePartInit> clicked, CommonArgs commonArgs);

private:
    std::vector<ClickableSpawnerPairInit> _initializedPairs;
    Handle<ClickAndSpawn> _backing;
    /// The turn of the one sequence that may run.
    Gate semaphore;
};

} // namespace dv::game
