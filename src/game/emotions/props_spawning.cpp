// When copies of a prop come and go, and how each is kept in shape.

#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/particles/particle_system.h"
#include "game/characters/character.h"
#include "game/emotions/meals.h"
#include "game/emotions/props.h"
#include "game/figures/figure_runtime.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/placement.h"

namespace dv::game {
namespace {

using Prop = Handle<const AdditionalTemporaryItemBase>;

// Local z that spawnCopy gives a new copy.
constexpr float DEPTH = 0.001f;
/// Squared distances: beyond the first the lock counts as moved, and beyond the second, times the prop's scale, the
/// prop has been left too far behind.
constexpr float LOCK_MOVED = 0.0001f;
// At a world x scale of 1 the prop may stray about 3.3 units from its offset (the root of 11); at
// a scale of 4 the limit is 44, about 6.6 units.
constexpr float LEFT_BEHIND = 11;
// The w of a unit quaternion is the cosine of half its angle, so w exceeds this only for turns
// under about 0.16 degrees.
constexpr float UPRIGHT = 0.999999f;
// Also compared with a squared distance: an error of 0.00001 on one axis is enough to reach it.
constexpr float SCALE_TOLERANCE = 1e-10f;

template <class Vector>
float squaredDistance(Vector a, Vector b) {
    return glm::dot(a - b, a - b);
}

/// Places one copy, and keeps it so.
struct PropShape {
    Prop prop;
    Handle<Transform> instance;
    Handle<Transform> lock;
    /// The local scale that gave it a world scale of 1 when it came.
    Vector3 unitScale;
    float scaleMultiplier;
    // World offset from the lock to the copy, measured by Apply and added back by followLock.
    Vector2 lockOffset{0, 0};
    // Starts at the origin, so a lock more than 0.01 units from there counts as moved on the first
    // update.
    Vector2 lastLockPosition{0, 0};

    // When this is false, the single Apply in spawnCopy is enough and no per-frame callback is
    // registered.
    bool needsUpdates() const {
        return prop->keepXLossyScalePositive || prop->keepWorldRotationAsIdentity || prop->keepLossyScale1 || lock;
    }

    // Passing false keeps the world position that followLock has just set and leaves lockOffset as
    // it was.
    void Apply(bool withLocalPosition) {
        if (prop->keepLossyScale1) {
            // The first call cancels the parents' scale, the second applies the prop's own: under
            // a parent of scale 2 the local scale becomes 0.5, then 0.5 times prop->scale. The
            // scaleMultiplier plays no part in this branch.
            SetLossyScale(*instance, Vector3(1));
            instance->setLocalScale(glm::abs(instance->localScale()) * prop->scale);
        } else {
            // Worked out from unitScale and not from the current scale, so repeated calls don't
            // compound. Under a parent of scale 0.5, unitScale is 2; with a prop scale of 1.5 and
            // a multiplier of 2 the local scale is 6 and the world scale 3.
            instance->setLocalScale(glm::abs(unitScale) * prop->scale * scaleMultiplier);
            // The absolute value drops the copy's own mirroring, so a negative world x comes from
            // a mirrored parent. Turning the local x negative as well cancels it: 6 under -0.5
            // shows as -3, and -6 as 3.
            if (prop->keepXLossyScalePositive && instance->lossyScale().x < 0) {
                instance->setLocalScale(instance->localScale() * Vector3(-1, 1, 1));
            }
        }
        if (prop->keepWorldRotationAsIdentity) {
            instance->setEulerAngles({0, 0, prop->rotation});
        } else {
            instance->setLocalEulerAngles({0, 0, prop->rotation});
        }
        if (withLocalPosition) {
            SetLocalPosition2D(*instance, prop->offset);
            // Measured only once the local position is set, since it records where that position
            // lies relative to the lock.
            if (lock) {
                lockOffset = Vector2(instance->position() - lock->position());
            }
        }
    }

    /// False when there is nothing left to keep.
    bool UpdateMethod() {
        // Either can be gone while the update is still registered, and everything below
        // dereferences both.
        if (!instance || !prop) {
            return false;
        }
        // The short circuit keeps followLock from dereferencing an empty lock. Without a lock the
        // result is true, so a correction also puts the local position back; with a lock at rest,
        // Apply must leave the position alone.
        const bool hasMoved = !lock || followLock();
        const Vector3 worldScale = instance->lossyScale();
        if ((prop->keepXLossyScalePositive && worldScale.x < 0) ||
            (prop->keepWorldRotationAsIdentity && instance->rotation().w <= UPRIGHT) ||
            (prop->keepLossyScale1 && squaredDistance(worldScale, Vector3(1)) >= SCALE_TOLERANCE)) {
            Apply(hasMoved);
        }
        return true;
    }

    /// Holds it in place unless the lock has moved, and says whether it has.
    bool followLock() {
        // Compared with the last recorded position, not with the previous frame's, so slow drift
        // adds up: at 0.005 units per update the first step gives 0.000025 and passes as rest, but
        // by 0.015 units the square is 0.000225 and counts as a move.
        const Vector2 lockPosition(lock->position());
        const bool hasMoved = squaredDistance(lockPosition, lastLockPosition) > LOCK_MOVED ||
                              squaredDistance(prop->offset, Vector2(instance->localPosition())) >
                                  LEFT_BEHIND * std::abs(instance->lossyScale().x);
        if (hasMoved) {
            lastLockPosition = lockPosition;
        } else {
            // Written in world space, which overrides whatever the parent's own motion did to the
            // copy since the last update.
            SetWorldPosition2D(*instance, lockPosition + lockOffset);
        }
        return hasMoved;
    }
};

// Takes the prop's own template when the spawn names no source, otherwise asks the source. An
// existing transform is returned as it stands, with its colliders left on and no destruction
// tracked here; a template is copied, and the copy is destroyed when life ends.
SceneObject& obtainInstance(const Prop& prop, const PropSpawn& spawn, const ITracker& life) {
    Handle<SceneObject> original;
    if (!spawn.existingTransformOrTemplate) {
        original = prop->itemTemplateOrTransformId().Fold([](const std::string&) { return Handle<SceneObject>(); },
                                                          std::identity());
    } else if (const auto source = spawn.existingTransformOrTemplate(life); source.ifLeft()) {
        return (*source.ifLeft())->sceneObject();
    } else {
        original = *source.ifRight();
    }
    const Handle<Transform>& parent = spawn.place.snapTransform;
    SceneObject& instance = instantiate(*original, {.parent = parent ? &parent->sceneObject() : nullptr});
    // A copy is only a picture, even of a thing that a child can pick up, such as a piece from a bag: no object claims
    // its triggers, so it takes no touches and meets nothing.
    for (Collider* collider : instance.componentsInChildren<Collider>(Inactive::Include)) {
        collider->setEnabled(false);
    }
    // Inactive children are included, as one that is activated later would otherwise bring a
    // working forwarder with it.
    for (TriggerForwarder* forwarder : instance.componentsInChildren<TriggerForwarder>(Inactive::Include)) {
        forwarder->setEnabled(false);
    }
    // The handle is tested because the copy may already have been destroyed, for example along
    // with its parent.
    life.Track([copy = Handle(instance)] {
        if (copy) {
            copy->destroy();
        }
    });
    return instance;
}

// Particle systems keep their own colour when the related object's contents yield none.
void tint(SceneObject& instance, const InteractableObjectBaseInit& related) {
    if (const Option<Color> color = colorOfContents(related)) {
        for (ParticleSystem* particles : instance.componentsInChildren<ParticleSystem>(Inactive::Include)) {
            particles->start().color = ColorRange::of(*color);
        }
    }
}

/// Lists it for the character's sorting, for as long as it lives.
void enlist(const Prop& prop, SceneObject& instance, const Handle<CommonInit>& controller, const ITracker& life) {
    // The same value is kept for the removal, since std::erase finds entries by equality.
    const SpawnedAdditionalItems::value_type item{prop.as<const AdditionalTemporaryItemOnCharacterBase>(), instance};
    controller->spawnedAdditionalItems().push_back(item);
    life.Track([controller, item] {
        if (controller) {
            std::erase(controller->spawnedAdditionalItems(), item);
        }
    });
    // Nothing else need move the character, so the prop would otherwise stay in the wrong segment.
    if (const Handle<SpineCharacter> character = controller->spineCharacterOpt();
        character && character->commonArgs()) {
        character->sortInPlace();
    }
}

/// Disposing the result removes the copy; doing so again does nothing.
DisposableTracker spawnCopy(const Prop& prop, const PropSpawn& spawn) {
    const DisposableTracker life = shorterLifeWithin(spawn.tracker);
    SceneObject& instance = obtainInstance(prop, spawn, life);
    Transform& transform = instance.transform();
    transform.setLocalEulerAngles({0, 0, 0});
    if (prop->useColorFromProperties && spawn.maybeRelatedObject) {
        tint(instance, *spawn.maybeRelatedObject);
    }
    // Has to come before the shape is built: the local scale that results from a world scale of 1
    // is what PropShape keeps as unitScale.
    SetLossyScale(transform, Vector3(1));
    transform.setLocalPosition({prop->offset, DEPTH});

    PropShape shape{prop, transform, prop->lockTransform(spawn.controller->animations().backing()),
                    transform.localScale(), spawn.place.scaleMultiplier};
    shape.Apply(true);
    if (shape.needsUpdates()) {
        // The shape sits behind a shared pointer because UpdateMethod changes it, and the lock
        // position recorded in one update must be there in the next. Tracking by life ends the
        // updates with the copy.
        ASync::OnUpdateTracked([kept = std::make_shared<PropShape>(shape)] { return kept->UpdateMethod(); }, life);
    }
    if (spawn.isRegistered) {
        enlist(prop, instance, spawn.controller, life);
    }
    return life;
}

// The timer is tracked by the copy's own life, so it doesn't outlast a copy that is removed early.
void spawnForAWhile(const Prop& prop, const PropSpawn& spawn, Duration duration) {
    const DisposableTracker life = spawnCopy(prop, spawn);
    ASync::WithDelayTracked(duration.totalSeconds(), [life] { life.Dispose(); }, life);
}

void spawnAtEvents(const Prop& prop, const PropSpawn& spawn, const SpawnForEventTemporarilyData& timing) {
    // Shared, so that the handler can add to the list and empty it although its own captures are
    // const.
    const auto untilStopped = std::make_shared<std::vector<DisposableTracker>>();
    const auto onEvent = [prop, spawn, timing, untilStopped](const std::string& event) {
        if (prop && event == timing.eventName.name()) {
            if (timing.isDuration()) {
                spawnForAWhile(prop, spawn, timing.duration);
            } else {
                // Repeated events add up: three of them leave three copies, and one stop event
                // removes all three. Copies with a duration are not listed, so the stop event
                // doesn't touch them.
                untilStopped->push_back(spawnCopy(prop, spawn));
            }
        }
        // Tested after the spawn and not as an alternative to it, so if both names are equal, an
        // event also removes the copy it has just made.
        if (timing.stopEventName && event == timing.stopEventName->name()) {
            // The list is emptied before any life is disposed, so nothing that runs during
            // disposal can change the vector being walked, and the next stop event starts afresh.
            for (const DisposableTracker& life : std::exchange(*untilStopped, {})) {
                life.Dispose();
            }
        }
    };
    SpineEventDataBase::SubscribeToTriggerEventsOne(spawn.tracker, spawn.controller->animations(), onEvent);
}

// Each firing makes a new copy with its own timer. With firings 1 second apart and a duration of
// 2.5 seconds, up to three copies stand at once.
void spawnAtLoops(const Prop& prop, const PropSpawn& spawn, const SpawnForAnimStartOrLoopTemporarilyData& timing) {
    SpineEventDataBase::AnimStartOrLoopObs(spawn.tracker, spawn.trackIdx, spawn.controller->afterUpdate(),
                                           timing.delay.totalSeconds(), spawn.controller->animations())
        .Subscribe(spawn.tracker, [prop, spawn, timing] {
            if (prop) {
                spawnForAWhile(prop, spawn, timing.duration);
            }
        });
}

} // namespace

// Ends with the parent or earlier. On an early end the child takes itself off the parent's list;
// otherwise a prop that respawns at each loop would leave one dead entry there every time.
DisposableTracker shorterLifeWithin(const ITracker& parent) {
    const DisposableTracker child;
    parent.Track(child);
    child.Track([parent, child] { parent.Untrack(child); });
    return child;
}

// The event and loop timings are independent, so a prop with both gets copies from both. Only a
// prop that isn't temporary gets a copy at once, which then stays until spawn.tracker ends.
void AdditionalTemporaryItemBase::SpawnLogic(PropSpawn spawn) const {
    if (spawnForEventTemporarily) {
        spawnAtEvents(this, spawn, *spawnForEventTemporarily);
    }
    if (spawnAtAnimStartOrLoopTemporarily) {
        spawnAtLoops(this, spawn, *spawnAtAnimStartOrLoopTemporarily);
    }
    if (!isTemporary()) {
        spawnCopy(this, spawn);
    }
}

} // namespace dv::game
