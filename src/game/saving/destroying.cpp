#include "game/saving/spawning.h"

#include "core/collections/sequences.h"
#include "core/values/unmatched_case.h"
#include "engine/tween/tweens.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/hand_held_interface.h"
#include "game/objects/init_parameters.h"
#include "game/particles/particles_pool.h"
#include "game/saving/off_every_floor.h"
#include "game/saving/save_loader.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/object_group.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snap_hooks.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface_interface.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/placement.h"

namespace dv::game::Spawning {
namespace {

using Init = InteractableObjectBaseInit;
using InitSet = OrderedSet<Handle<Init>>;

bool permits(const Init& init, DeletePurpose purpose) {
    switch (purpose) {
    case DeletePurpose::Trashcan:
        return init.CanBeThrownIntoTrashCan_runtimeOnly();
    case DeletePurpose::Destroy:
        return init.IsAbleToBeDeleted_runtimeOnly();
    case DeletePurpose::ForceDestroy:
        return true;
    }
    throw UnmatchedCase(purpose);
}

/// A nested object is part of its parent, and so is not asked.
bool goesAlong(const Init& init, DeletePurpose purpose) {
    return permits(init, purpose) || init.holder().addressType() == ObjectIdType::NestedObjectId;
}

void logAbout(const Init& init, std::string_view problem, const std::source_location& caller) {
    Log::Error(format("{} object=`{}`, from=[{} in {}:{}]", problem, init.ToString(), caller.function_name(),
                      caller.file_name(), caller.line()),
               init.getTransform().unsafeGetTransform());
}

/// Somebody who sits or lies on what goes is let go and falls, whatever the purpose: nobody goes with the furniture.
bool isSomebody(const Init& init) {
    return static_cast<bool>(init.GetProperty<ISnappingCharacter>());
}

/// Takes off what is on the object and on the members of its group, to fall, and enters those members.
void clearAndCollectMembers(Init& init, InitSet& members, Inits& toLetFall) {
    SnappingExts::GetAllSnappedObjectsAndUnsnapThem(init, toLetFall);
    if (const auto group = init.GetProperty<ObjectGroup>()) {
        for (const Handle<Init>& member : group->GetAllObjects()) {
            if (member && members.insert(member)) {
                clearAndCollectMembers(*member, members, toLetFall);
            }
        }
    }
}

/// Takes off what lies on the members of the object's group, as on a trolley's top and shelf, and on their own members.
void takeOffWhatIsOnMembers(Init& init, InitSet& members, Inits& taken) {
    if (const auto group = init.GetProperty<ObjectGroup>()) {
        for (const Handle<Init>& member : group->GetAllObjects()) {
            if (member && members.insert(member)) {
                SnappingExts::GetAllSnappedObjectsAndUnsnapThem(*member, taken, true);
                takeOffWhatIsOnMembers(*member, members, taken);
            }
        }
    }
}

/// It leaves the hand that holds it without a fall, as it is going: the fall would look for a place below the
/// hand and put it there, as a garment that a character puts on from her hand, or the food that she eats from it,
/// landed on the ground under it first, and where nothing below the hand would have it, the search warned.
void leaveTheHand(Init& init) {
    if (const auto handHeld = init.GetProperty<IHandHeld>()) {
        handHeld->TryUnsnap(false, false, true);
    }
}

/// With `toLetFall`, what may not go is only taken off, and listed there to fall later.
Inits collectDestructible(Init& init, DeletePurpose purpose, Inits* toLetFall) {
    SnappingExts::UnsnapThisFromEverything(init);
    init.TrySurfaceUnsnap();
    Inits destructible;
    // Every one of its holding parts: a chair holds whoever sits in it and, apart from that, what lies on its seat.
    for (const Handle<IObjectGroup>& group : HoldingPartsOf(init)) {
        const auto visit = [&](Init& child) {
            if (!isSomebody(child) && goesAlong(child, purpose)) {
                destructible.push_back(child);
                return VisitResult::Continue;
            }
            // What stays is only taken from its place: somebody keeps what she wears and holds.
            if (toLetFall) {
                SnappingExts::UnsnapThisFromItsPlace(child);
                toLetFall->push_back(child);
            } else {
                SnappingExts::UnsnapThisFromItsPlaceAndFall(child);
            }
            return VisitResult::Break;
        };
        group->RunActionOnSnappedObjectsRecursive(visit, 0);
    }
    return destructible;
}

/// What is taken off the object to stay is let fall only once everything that goes has been announced, and so is
/// closed to it: falling from the upper shelf of a piece that goes, it would otherwise land on the lower one, or on
/// the same one again, and go with the piece, still registered.
InitSet collectDoomed(Init& baseInit, const ObjectResolver& resolver, DeletePurpose purpose, Inits& toLetFall) {
    InitSet doomed;
    leaveTheHand(baseInit);
    switch (const DestroyMode mode = baseInit.holder().destroyMode()) {
    case DestroyMode::DoNotDestroyAnyChildren:
        clearAndCollectMembers(baseInit, doomed, toLetFall);
        // Or else what it stands on would go on listing it.
        SnappingExts::UnsnapThisFromEverything(baseInit);
        break;
    case DestroyMode::WithChildren:
        doomed.insertAll(collectDestructible(baseInit, purpose, &toLetFall));
        break;
    default:
        throw UnmatchedCase(mode);
    }
    doomed.erase(baseInit);

    SceneObject& root = baseInit.sceneObject();
    std::vector<Handle<SceneObject>> rescued;
    const auto isRescued = [&](const SceneObject& object) {
        return std::ranges::any_of(rescued, [&](const auto& person) { return person && object.isWithin(*person); });
    };
    for (auto* holder : root.componentsInChildren<InteractableObjectHolder>(Inactive::Include)) {
        // What lies on an object that was let fall has left with it; a doomed one was deleted earlier in this frame.
        if (holder == &baseInit.holder() || !holder->sceneObject().isWithin(root) || holder->sceneObject().isDoomed() ||
            isRescued(holder->sceneObject())) {
            continue;
        }
        const Handle<Init> init = resolver.TryGetObjectInit(holder->interactableObject(), true);
        if (!init || doomed.contains(init)) {
            continue;
        }
        if (isSomebody(*init)) {
            // She gets up with what she wears and holds, which is within her, and so is passed over below.
            rescued.emplace_back(init->sceneObject());
            SnappingExts::UnsnapThisFromItsPlace(*init);
            toLetFall.push_back(init);
        } else if (goesAlong(*init, purpose)) {
            // What is held by something that stays lets go of it, as the food that a doll swallows lies on the piece
            // that her hand lets fall when she goes: the holder would go on listing it.
            if (const Handle<Init> holderObject = holderObjectOf(*init);
                holderObject && !holderObject->sceneObject().isWithin(root) && !doomed.contains(holderObject)) {
                init->GetProperty<ICustomSnapper>()->TryUnsnap(true);
            }
            doomed.insert(init);
        } else {
            SnappingExts::UnsnapThisFromEverything(*init);
            toLetFall.push_back(init);
        }
    }
    return doomed;
}

void letFall(const Inits& objects, const InitSet& doomed) {
    for (const Handle<Init>& object : objects) {
        if (object && !doomed.contains(object)) {
            SnappingExts::FallUnlessPlaced(*object, FALL_ANYWAY);
        }
    }
}

/// The end of a destruction. It keeps the objects' memory, so that one that dies early can still be unregistered.
class Removal {
public:
    Removal(Init& baseInit, const InitSet& others, ObjectResolver& resolver, const std::source_location& caller)
        : _resolver(resolver), _caller(caller), _doomed(others) {
        _doomed.insert(baseInit);
        for (const Handle<Init>& init : others) {
            _inOrder.emplace_back(init);
        }
        _inOrder.emplace_back(Handle(baseInit));
    }

    /// What came onto the objects while they shrank was not there when they were chosen to go: it would die with
    /// their scene objects unknown to the registry. It is let go at the size that it came at, and falls. The shrink
    /// asks at each of its steps, before it makes them smaller.
    void letGoOfNewcomers() const {
        if (!_resolver) {
            return;
        }
        const Pin<Init>& base = _inOrder.back();
        SceneObject* const baseObject = base && base->getTransform() ? &base->sceneObject() : nullptr;
        std::vector<Handle<SceneObject>> letGo;
        const auto isLetGo = [&](const SceneObject& object) {
            return std::ranges::any_of(letGo, [&](const auto& other) { return other && object.isWithin(*other); });
        };
        for (const Pin<Init>& going : _inOrder) {
            // What is within the base object is looked through with it.
            if (!going || !going->getTransform() ||
                (going.get() != base.get() && baseObject && going->sceneObject().isWithin(*baseObject))) {
                continue;
            }
            SceneObject& root = going->sceneObject();
            for (auto* holder : root.componentsInChildren<InteractableObjectHolder>(Inactive::Include)) {
                SceneObject& object = holder->sceneObject();
                if (!object.isWithin(root) || object.isDoomed() || isLetGo(object)) {
                    continue;
                }
                const Handle<Init> init = _resolver->TryGetObjectInit(holder->interactableObject(), false);
                if (!init || init->wasDestroyed() || _doomed.contains(init)) {
                    continue;
                }
                letGo.emplace_back(object);
                letGoOf(*init, root);
            }
        }
    }

    void run() const {
        letGoOfNewcomers();
        for (const Pin<Init>& init : _inOrder) {
            if (!_resolver || !init) {
                continue;
            }
            if (init.isAlive() && !init->wasDestroyed()) {
                logIfStillAttached(*init);
            }
            if (init->getTransform()) {
                init->sceneObject().destroy();
            }
            _resolver->DeleteObject(*init);
        }
    }

private:
    bool survives(const Handle<Init>& init) const { return init && !_doomed.contains(init); }

    static void letGoOf(Init& init, const SceneObject& going) {
        Transform& transform = init.transform();
        const Vector3 size = transform.lossyScale();
        // Somebody keeps what she wears and holds, which is within her, and let go with her.
        SnappingExts::UnsnapThisFromItsPlace(init);
        // Held by nothing that the unsnap knows of, it still leaves what goes.
        if (init.sceneObject().isWithin(going)) {
            init.getTransform().SetParentAdvanced(nullptr, true, true);
        }
        if (size.x != 0 && size.y != 0 && size.z != 0) {
            SetLossyScale(transform, size);
        }
        SnappingExts::FallUnlessPlaced(init, FALL_ANYWAY);
    }

    void logIfStillAttached(const Init& init) const {
        if (survives(holderObjectOf(init))) {
            logAbout(init, "Custom snapped object is being destroyed while snapped.", _caller);
        }
        if (const auto handHeld = init.GetProperty<IHandHeld>()) {
            if (const auto held = handHeld->IsHandHeldSnapped(); held && held->character && survives(held->init())) {
                logAbout(init, "Handheld object is being destroyed while snapped.", _caller);
            }
        }
        if (const auto surface = init.IsSnappedToSurface(); surface && survives(surface->GetInit())) {
            logAbout(init, "Surface snapped object is being destroyed while snapped.", _caller);
        }
    }

    Handle<ObjectResolver> _resolver;
    std::source_location _caller;
    InitSet _doomed;
    std::vector<Pin<Init>> _inOrder;
};

/// Also when the tween is killed, as it is with the scene object.
Task<> removeAfter(Tween shrinking, std::shared_ptr<const Removal> removal) {
    co_await shrinking.finished();
    removal->run();
}

/// What the object holds goes to the holder that the object itself is on, if that takes it, and otherwise falls.
void handOnWhatItHolds(Init& init, ICustomSnapperHolder& holder, const PostLoadInitCommonArgs& commonArgs) {
    for (const Handle<ICustomSnapper>& snapper : holder.TryGetSnappedObjects()) {
        snapper->TryUnsnap();
        bool shouldDrop = true;
        const auto ownSnapper = init.GetProperty<ICustomSnapper>();
        if (const auto snapped = ownSnapper ? ownSnapper->IsSnapped() : None) {
            ownSnapper->TryUnsnap(true);
            // Often the holder below does not take it, as a block does not take the food from a plate: that is no
            // failure, and it falls. What the holder takes is offered as ever, and a snap that fails then is told.
            if (SnappingExts::CanSnapSomethingOnIt(*snapped->snappedTo, *snapper, {.logErrors = false})) {
                const auto answer = SnappingExts::TrySnappingSomethingOnIt(*snapped->snappedTo, *snapper, commonArgs);
                shouldDrop = !answer.accepted || answer.shouldDrop;
            }
        }
        if (shouldDrop) {
            SnappingExts::FallUnlessPlaced(snapper->GetInit(), FALL_ANYWAY);
        }
    }
}

} // namespace

Option<Tween> Destroy(InteractableObjectBaseInit& baseInit, ObjectResolver& resolver, DeletePurpose purpose,
                      float duration, float destroyScale, const std::source_location& caller) {
    if (baseInit.isAlive() && !permits(baseInit, purpose)) {
        logAbout(baseInit, "Trying to destroy object that can not be destroyed.", caller);
        return None;
    }
    if (baseInit.wasDestroyed()) {
        resolver.DeleteObject(baseInit);
        return None;
    }
    // A thing that lies or sits on a piece in the drawer is no item of the drawer itself: its piece leaves the row
    // while the thing is taken off it, and comes back to its place without it. Taken off as it was, the thing was
    // refused by the drawer and stayed listed with the piece after it had gone.
    const std::function<void()> putBackItsPiece = baseInit.BeforeUnsnappingFromRootObjectInsideCharSelection();
    resolver.PreObjectDestroy(baseInit);
    Inits toLetFall;
    const InitSet objectsToDestroy = collectDoomed(baseInit, resolver, purpose, toLetFall);
    putBackItsPiece();
    for (const Handle<Init>& init : objectsToDestroy) {
        resolver.PreObjectDestroy(*init);
    }
    letFall(toLetFall, objectsToDestroy);

    const auto removal = std::make_shared<const Removal>(baseInit, objectsToDestroy, resolver, caller);
    if (duration <= 0) {
        removal->run();
        return None;
    }
    Transform& transform = baseInit.transform();
    const Handle<Transform> shrunk(transform);
    const auto shrink = [shrunk, removal](Vector3 scale) {
        removal->letGoOfNewcomers();
        shrunk->setLocalScale(scale);
    };
    // It shrinks away facing the way that it faces: a thing turned round does not turn back on its way.
    const Vector3 end(transform.localScale().x < 0 ? -destroyScale : destroyScale, destroyScale, destroyScale);
    const Tween shrinking =
        tweenValue<Vector3>([shrunk] { return shrunk->localScale(); }, shrink, end, duration).linkTo(transform);
    baseInit.taskScope()->run([&] { removeAfter(shrinking, removal).forget(); });
    return shrinking;
}

Inits CollectAllDestructibleChildrenAndUnsnapNonDestructibleChildren(InteractableObjectBaseInit& init,
                                                                     DeletePurpose purpose) {
    return collectDestructible(init, purpose, nullptr);
}

bool BringIntoSightIfOffEveryFloor(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs,
                                   Option<Vector2> at) {
    using SaveLoader::START_POS_FOR_SPAWNED_OBJECTS;
    const Vector2 now = init.position2D();
    const bool farOff = now.x >= START_POS_FOR_SPAWNED_OBJECTS && now.y >= START_POS_FOR_SPAWNED_OBJECTS;
    if (!init.isInCharacterSelection() && !farOff) {
        return false;
    }
    if (!at) {
        if (!commonArgs.initParameters || !commonArgs.initParameters->gameCamera) {
            return false;
        }
        const CameraControllerInit& camera = commonArgs.cameraController();
        const Vector2 low = camera.ViewportBottomLeftWorldSpacePosition();
        const Vector2 high = camera.ViewportTopRightWorldSpacePosition();
        // The open drawer shows its dolls in the view: what they let go comes down from there.
        if (now.x >= low.x && now.x <= high.x && now.y >= low.y && now.y <= high.y) {
            return false;
        }
        at = Vector2(camera.transform().position());
    }
    Transform& transform = init.transform();
    transform.setPosition(Vector3(*at, transform.position().z));
    return true;
}

void UnsnapEverythingAndDestroy(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs,
                                DeletePurpose purpose, bool playTypicalParticle) {
    BringIntoSightIfOffEveryFloor(init, commonArgs);
    // On a piece in the drawer, as luggage that a vehicle takes back from the seat of a wheelchair kept there, it is
    // taken off that piece with the piece out of the row, which then goes back to its place without it.
    const std::function<void()> putBackItsPiece = init.BeforeUnsnappingFromRootObjectInsideCharSelection();
    if (const auto character = init.GetProperty<ISnappingCharacter>()) {
        for (const auto& holder : character->bodyPartHolders()) {
            for (const auto& snapper : holder->TryGetSnappedObjects()) {
                if (snapper) {
                    snapper->TryUnsnap(false);
                    SnappingExts::FallUnlessPlaced(snapper->GetInit(), FALL_ANYWAY);
                }
            }
        }
        character->TryDropItemsFromHands(true);
    }
    if (const auto holder = init.GetProperty<ICustomSnapperHolder>()) {
        handOnWhatItHolds(init, *holder, commonArgs);
    }
    Inits falling;
    if (const auto surface = init.GetProperty<ISurface>()) {
        for (const Handle<Init>& lying : surface->snappedObjects()) {
            lying->TrySurfaceUnsnap();
            falling.push_back(lying);
        }
    }
    InitSet members;
    members.insert(Handle(init));
    takeOffWhatIsOnMembers(init, members, falling);
    if (permits(init, purpose)) {
        leaveTheHand(init);
    }
    SnappingExts::UnsnapThisFromEverything(init);
    if (playTypicalParticle) {
        constexpr float PUFF_SECONDS = 2;
        commonArgs.particlesPool().PlayParticleAt(init.position3D(), ParticleType::PoofParticle, PUFF_SECONDS).forget();
    }
    Destroy(init, *commonArgs.resolver, purpose, 0);
    putBackItsPiece();
    // Only once it has gone: until then its own surfaces would take them back, and they would go with it.
    ASync::AfterXFrames(1, [falling] {
        for (const Handle<Init>& object : falling) {
            if (object && !object->wasDestroyed() && !IsSnappedToSomething(*object)) {
                object->TryFalling(FALL_ANYWAY);
            }
        }
    });
}

} // namespace dv::game::Spawning
