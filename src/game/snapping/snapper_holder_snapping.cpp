// What a holder does when an object comes or goes: making room, moving it into place, and the effects.

#include "core/collections/pooled.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/application.h"
#include "game/dragging/draggable_interface.h"
#include "game/motion/item_animation.h"
#include "game/objects/init_parameters.h"
#include "game/saving/spawning.h"
#include "game/snapping/arriving_snaps.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/snap_hooks.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/sorting/sorting_event_handler.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/placement.h"
#include "services/analytics/analytics.h"
#include "services/analytics/zone_manager.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game {
namespace {

constexpr float EVICTED_SHRINK_SECONDS = 0.2f;
/// The default effect is a little darker than the paint that it takes its colour from.
constexpr float TINT_SHADE = 0.85f;

/// Between somebody who is put out of a place and whoever takes it.
constexpr float STEP_ASIDE_GAP = 0.1f;

bool isPerson(const InteractableObjectBaseInit& init) {
    return init.isCharacter() || init.backing().surfaceCutoutsBehavior() == SurfaceCutoutsBehavior::ItemsLikeCharacter;
}

/// Somebody whom somebody else puts out of a seat or a bed gets up beside it, on the side that the other comes from:
/// fallen from where she sat, she would stand in front of whoever sits there now, as the doctor would before her chair
/// behind the reception desk, and hide them. A thing, or one put out by a thing, falls where it is.
bool stepsAsideFor(const InteractableObjectBaseInit& leaving, const HolderData& arrival) {
    const InteractableObjectBaseInit* coming = arrival.snapperObject ? &*arrival.snapperObject : nullptr;
    return coming && coming != &leaving && isPerson(leaving) && isPerson(*coming) && arrival.resolvedSnapParent;
}

/// Where she stands, once she is out: her body lies off her feet the way that she faces now.
Vector2 besideTheArrival(const InteractableObjectBaseInit& leaving, const HolderData& arrival) {
    const InteractableObjectBaseInit& coming = *arrival.snapperObject;
    const float place = arrival.resolvedSnapParent->position().x;
    const float side = coming.position2D().x < place ? -1.f : 1.f;
    const SortingData& own = leaving.currentSortingData();
    const float halfOfTheOther = coming.currentSortingData().collisionSize2D().x / 2;
    const float middle = place + side * (halfOfTheOther + STEP_ASIDE_GAP + own.collisionSize2D().x / 2);
    const float x = middle - own.localCollisionCenterOffset2D().x * leaving.getTransform().GetScaleForXFlipping().x;
    return Vector2(x, leaving.position2D().y);
}

void unsnapAndDrop(ICustomSnapper& snapper, const HolderData* arrival = nullptr) {
    const Handle<InteractableObjectBaseInit> object = snapper.GetInit();
    const bool stepsAside = object && arrival && stepsAsideFor(*object, *arrival);
    if (stepsAside) {
        snapper.TryUnsnapInPlace(false);
    } else {
        snapper.TryUnsnap(false);
    }
    // Its unsnap actions may have found it another place.
    if (object) {
        const Option<Vector2> from = stepsAside ? Some(besideTheArrival(*object, *arrival)) : None;
        SnappingExts::FallUnlessPlaced(
            *object, {.fallIfNoDraggable = true, .ignoreCharacterSelection = true, .fallsFrom = from});
    }
}

} // namespace

struct SnapperHolder::Arrival {
    HolderData holderData;
    ActionApplyType applyType;
    AnimationDispose stopAnimation = {};
    bool isStopped = false;
    bool hasStarted = false;
    /// Where the animation leaves the object, as it was found when the animation began.
    Vector3 finalPosition{};
};

void SnapperHolder::SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                      KeepLocal keep) {
    // The caller's may be an entry of the list that the object is about to leave.
    const HolderData data = holderData;
    if (!prepareToSnap(data)) {
        return;
    }
    UnsnapOtherSnapTypeObjectsIfGivenSnapTypeIsDifferent(data.resolvedPair.iHolderType());
    HandlePreviouslySnappedObjectsBeforeSnappingNewItem(data.resolvedPair.iHolderType(), data);

    InteractableObjectBaseInit& object = *data.snapperObject;
    _pendingSnaps.insert_or_assign(data.snapperObject, PendingSnap{applyType, object.position3D()});
    const auto pair = data.resolvedPair.asDefault();
    const auto flipState = pair ? pair->holder.forceFlipState() : None;
    if (const auto draggable = object.GetProperty<IDraggable>(); draggable && flipState) {
        draggable->ForceFlip(*flipState == FlipState::Flipped);
    }
    SnapOrChangeSnapPoints(data, applyType, proof, keep, SnapOrChangeSnapPointsOperation::Snap);
    requestSort();
}

Option<ActionApplyType> SnapperHolder::pendingApplyType(InteractableObjectBaseInit& object) const {
    const auto pending = _pendingSnaps.find(Handle(object));
    return pending == _pendingSnaps.end() ? None : Some(pending->second.applyType);
}

void SnapperHolder::ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType,
                                                   const CanSnap& proof, KeepLocal keep) {
    const auto movesAway = [&](const SnappedState& state) {
        const HolderData& now = state.holderData;
        return now.snapper == holderData.snapper && now.snapperHolder == holderData.snapperHolder &&
               now.resolvedPair == holderData.resolvedPair &&
               (now.resolvedSnapParent != holderData.resolvedSnapParent ||
                now.snapperSnappingPositionProviderTransform != holderData.snapperSnappingPositionProviderTransform);
    };
    if (std::ranges::any_of(currentlySnapped().value(), movesAway)) {
        SnapOrChangeSnapPoints(holderData, applyType, proof, keep, SnapOrChangeSnapPointsOperation::ChangeSnapPoints);
    }
}

void SnapperHolder::reseat(ICustomSnapper& snapper, IHolderSnapType& type) {
    HolderTypeTables only;
    if (auto* forCharacters = dynamic_cast<CharacterHolderType*>(&type)) {
        only.characterTypes.set(forCharacters->type(), forCharacters);
    } else {
        auto& forThings = dynamic_cast<DefaultHolderType&>(type);
        only.defaultTypes.set(forThings.snapType(), forThings);
    }
    const auto pair = SnapTypes::TryInteractSnapTypes(only, snapper.snapTypeTables());
    if (!pair) {
        return;
    }
    InteractableObjectBaseInit& seated = snapper.GetInit();
    Transform& body = seated.transform();
    Transform* const seat = body.parent();
    const Vector3 position = body.localPosition();
    const Quaternion rotation = body.localRotation();
    const Vector3 scale = body.localScale();
    _isReseating = true;
    try {
        snapper.TryUnsnap(true);
    } catch (...) {
        _isReseating = false;
        throw;
    }
    _isReseating = false;
    // Let go, it has fallen onto the floor at once. It leaves the floor and is where it sat before it sits down anew.
    seated.TrySurfaceUnsnap();
    if (const auto draggable = seated.GetProperty<IDraggable>()) {
        draggable->TryCompleteFall();
    }
    body.setParent(seat, Keep::Local);
    body.setLocalPosition(position);
    body.setLocalRotation(rotation);
    body.setLocalScale(scale);
    snapper.SnapTo_FromHolderOnly(HolderData::CreateAndSetState(*this, snapper, seated, *pair, true), {}, true);
}

void SnapperHolder::UnSnap_FromSnapperOnly(ICustomSnapper& snapper) {
    if (_isReseating) {
        return;
    }
    const SnappedList before = currentlySnapped().value();
    const SnappedState* leaving = before.find(snapper.GetInit());
    _pendingSnaps.erase(snapper.GetInit());
    if (_onUnsnapActions.hasActions()) {
        whenLoaded([this](const PostLoadInitCommonArgs& commonArgs) {
            _onUnsnapActions.InvokeAction(getTransform(), commonArgs).forget();
        });
    }
    // Those actions may have taken the object off already.
    if (!leaving || currentlySnapped().value().contains(*leaving)) {
        unlist(snapper, {_overrideKeepLocalScale.GetOrElse(true), _overrideKeepLocalRotation.GetOrElse(true)});
    }
}

void SnapperHolder::UnsnapOtherSnapTypeObjectsIfGivenSnapTypeIsDifferent(const IHolderSnapType& currentObjType) {
    if (onSnappingDifferentSnapTypeAction() != Some(OnSnappingDifferentSnapTypeAction::UnsnapAllOthers)) {
        return;
    }
    for (const SnappedState& state : currentlySnapped().value()) {
        if (state.isAlive() && !currentObjType.hasSameKeyAs(state.holderData.resolvedPair.iHolderType()) &&
            currentlySnapped().value().find(*state.holderData.snapperObject)) {
            unsnapAndDrop(*state.holderData.snapper);
        }
    }
}

void SnapperHolder::HandlePreviouslySnappedObjectsBeforeSnappingNewItem(const IHolderSnapType& newSnappedObjType,
                                                                        const HolderData& arrival) {
    if (_onSnapperLimitReachedAction == OnSnapperLimitReachedAction::PreventSnapping) {
        return;
    }
    const auto makeRoom = [this, &arrival](const IHolderSnapType* type, std::uint32_t limit) {
        Pooled<std::vector<Handle<ICustomSnapper>>> snappers;
        GetSnappedObjectsOfSnapType(type, *snappers);
        if (!snappers->empty() && snappers->size() >= limit) {
            evict(*snappers->front(), arrival);
        }
    };
    if (const auto typeLimit = newSnappedObjType.customSimultaneouslySnappedLimit()) {
        makeRoom(&newSnappedObjType, *typeLimit);
    }
    makeRoom(nullptr, _simultaneouslySnapped);
}

void SnapperHolder::evict(ICustomSnapper& snapper, const HolderData& arrival) {
    if (_onSnapperLimitReachedAction == OnSnapperLimitReachedAction::Replace) {
        unsnapAndDrop(snapper, &arrival);
        return;
    }
    const Handle<InteractableObjectBaseInit> object = snapper.GetInit();
    SnappingExts::UnsnapThisFromEverything(*object);
    whenLoaded([object](const PostLoadInitCommonArgs& commonArgs) {
        if (object && !object->wasDestroyed()) {
            Spawning::Destroy(*object, *commonArgs.resolver, Spawning::DeletePurpose::ForceDestroy,
                              EVICTED_SHRINK_SECONDS);
        }
    });
}

void SnapperHolder::SnapOrChangeSnapPoints(const HolderData& holderData, ActionApplyType applyType,
                                           const CanSnap& proof, KeepLocal keep,
                                           SnapOrChangeSnapPointsOperation operation) {
    const auto arrival = std::make_shared<Arrival>(Arrival{holderData, applyType});
    const HolderData& data = arrival->holderData;
    const MovableAbstraction& object = data.snapperInitTransform();
    object.SetParentAdvanced(&*data.resolvedSnapParent, _overrideKeepLocalScale.GetOrElse(keep.scale),
                             _overrideKeepLocalRotation.GetOrElse(keep.rotation));

    const SnappedState state{data, Disposable([arrival] {
                                 arrival->isStopped = true;
                                 arrival->stopAnimation();
                             })};
    switch (operation) {
    case SnapOrChangeSnapPointsOperation::Snap:
        list(state, proof, ToBool(applyType));
        break;
    case SnapOrChangeSnapPointsOperation::ChangeSnapPoints:
        relist(state, proof, ToBool(applyType));
        break;
    default:
        throw UnmatchedCase(operation);
    }
    if (arrival->isStopped) {
        return;
    }
    const float z = data.resolvedSnapParent->position().z;
    object.SetPositionZ(z);
    SetZ(*data.snapperSnappingPositionProviderTransform, z);
    scheduleAnimation(arrival);
}

void SnapperHolder::scheduleAnimation(const std::shared_ptr<Arrival>& arrival) {
    // The list's entry owns the arrival, so a step that never runs keeps nothing alive.
    const auto step = [self = Handle(this), weak = std::weak_ptr(arrival)] {
        const std::shared_ptr<Arrival> due = weak.lock();
        if (self && due && !due->isStopped && !due->hasStarted && due->holderData.snapperObject &&
            due->holderData.snapperInitTransform()) {
            try {
                self->animate(*due);
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
    };
    const HolderData& data = arrival->holderData;
    const bool hasOwnPoint =
        data.snapperSnappingPositionProviderTransform != data.snapperInitTransform().unsafeGetTransform();
    const bool isRestored = arrival->applyType == ActionApplyType::ImmediateInitialState;
    const Handle<IAnimation> animation = animationFor(data.resolvedPair);
    if (hasOwnPoint && isRestored) {
        // Such a point may sit on a bone, which is not in its place until loading is over.
        whenLoaded([step](const PostLoadInitCommonArgs& commonArgs) {
            commonArgs.initParameters->loadingIsCompleteFuture.Subscribe(step);
        });
    } else if (isRestored && animation && animation->startsOnceLoaded()) {
        // The culling hides what is out of sight in the frame after loading, so the move waits one more frame.
        whenLoaded([step](const PostLoadInitCommonArgs& commonArgs) {
            commonArgs.initParameters->loadingIsCompleteFuture.Subscribe([step] { ASync::NextFrame(step); });
        });
    } else {
        ASync::NextFrame(step);
    }
    // Only such an animation would leave a restored object where it was saved on its way. Any other puts it at its
    // end again, or goes on from where it was, as a drift that was saved as it went.
    if (!isRestored && animation && animation->keepsRestoredPosition()) {
        std::erase_if(_arriving, [](const std::weak_ptr<Arrival>& each) { return each.expired(); });
        _arriving.push_back(arrival);
        app().local<ArrivingSnaps>().enter(*this);
    }
}

void SnapperHolder::CompleteArrivals() {
    for (const std::weak_ptr<Arrival>& each : std::exchange(_arriving, {})) {
        const std::shared_ptr<Arrival> arrival = each.lock();
        if (!arrival || arrival->isStopped || !arrival->holderData.snapperObject ||
            !arrival->holderData.snapperInitTransform()) {
            continue;
        }
        if (!arrival->hasStarted) {
            animate(*arrival, true);
        } else if (arrival->stopAnimation.isRunning()) {
            arrival->stopAnimation();
            arrival->holderData.snapperInitTransform().SetPosition2D(Vector2(arrival->finalPosition));
        }
    }
}

void SnapperHolder::animate(Arrival& arrival, bool atOnce) {
    arrival.hasStarted = true;
    const HolderData& data = arrival.holderData;
    InteractableObjectBaseInit& object = *data.snapperObject;
    // An object that changed points before it had started to move is announced here, once.
    const auto pending = _pendingSnaps.extract(data.snapperObject);
    if (pending) {
        LogSnapAnalyticsIfNeeded(object, pending.mapped().applyType);
    }
    const Handle<IAnimation> animation = animationFor(data.resolvedPair);
    if (!animation) {
        Log::Error(format("animation is null for `{}` and `{}`", owner().name(), object.name()), &owner().transform());
        return;
    }
    const TargetData target = data.targetData();
    const Vector2 offset = GetSnapOffset(data, target.sortingData);
    if (atOnce || arrival.applyType != ActionApplyType::ImmediateInitialState || !animation->keepsRestoredPosition()) {
        arrival.stopAnimation =
            animation->Animate(object.getTransform(), atOnce || ToBool(arrival.applyType), Vector3(offset, 0), target);
    }
    const SnapParentPlace parent = SnapParentPlace::Of(*data.resolvedSnapParent);
    const Vector3 finalPosition = animation->GetFinalPosition(parent, Vector3(offset, 0), object.getTransform(), target)
                                      .position()
                                      .GetOrElse(parent.at(Vector3(offset, 0)));
    arrival.finalPosition = finalPosition;
    if (pending) {
        PlayDefaultSnapSoundIfNotOverriden(data, pending.mapped(), *animation, finalPosition);
    }
    const Vector2 ground = sortingGround(data, offset, finalPosition);
    const SortingPosition sorting = SortingPosition::InferParentFromWp(object.transform(), Vector3(ground, 0));
    object.SetLocalSortingPosition(sorting);
    // A thing restored here may be placed before the location has post-loaded it, and its post-load sets its sorting
    // point at its own foot again, which lies the snap offset off the point that it has here, where it would be sorted
    // as if it stood apart from those put here in play: toys that stand side by side in the toy box were drawn in
    // another order after a restart. Once loading is over, it has this point again.
    if (owner().isLoadingSave()) {
        whenLoaded([self = Handle(this), object = data.snapperObject, sorting](const PostLoadInitCommonArgs& args) {
            args.initParameters->loadingIsCompleteFuture.Subscribe([self, object, sorting] {
                const auto snapper =
                    object && !object->wasDestroyed() ? object->GetProperty<ICustomSnapper>() : nullptr;
                const auto snap = snapper ? snapper->IsSnapped() : None;
                if (self && snap && snap->snappedTo.get() == static_cast<ICustomSnapperHolder*>(self.get())) {
                    object->SetLocalSortingPosition(sorting);
                    self->requestSort();
                }
            });
        });
    }
    if (pending) {
        RunOnSnapActions(finalPosition, pending.mapped().applyType);
    }
}

void SnapperHolder::LogSnapAnalyticsIfNeeded(const InteractableObjectBaseInit& snapperInit,
                                             ActionApplyType applyType) const {
    if (applyType != ActionApplyType::OverTime || owner().isLoadingSave()) {
        return;
    }
    const InteractableObjectInitParameters& parameters = owner().initParameters();
    const auto zone = parameters.zoneManager ? parameters.zoneManager->FindZone(snapperInit.position2D()) : nullptr;
    Analytics::instance().LogEvent(
        Analytics::ANALYTICS_EVENT_SNAPPED,
        {{Analytics::ANALYTICS_CODE_SNAPPER, snapperInit.GetObjectName()},
         {Analytics::ANALYTICS_CODE_HOLDER, owner().GetObjectName()},
         {Analytics::ANALYTICS_CODE_ZONE, zone ? zone->zoneName() : "???"},
         {Analytics::ANALYTICS_CODE_LOCATION, parameters.gameSceneSettings->sceneAddress().value}});
}

void SnapperHolder::PlayDefaultSnapSoundIfNotOverriden(const HolderData& holderData, const PendingSnap& snap,
                                                       const IAnimation& animation, Vector3 finalPosition) {
    const auto pair = holderData.resolvedPair.asDefault();
    if (ToBool(snap.applyType) || !animation.playsDefaultSnapSound() || hasOwnSnapEffect() ||
        _onSnapActions.hasSoundOrParticle() || (pair && pair->snapper.onSnapActions.hasSoundOrParticle())) {
        return;
    }
    const float z = dynamic_cast<const EmptyAnimation*>(&animation) ? snap.initialPosition.z : finalPosition.z;
    whenLoaded([this, object = holderData.snapperObject,
                position = WithZ(finalPosition, z - 1)](const PostLoadInitCommonArgs& commonArgs) {
        const auto effect = commonArgs.initParameters->foodSettings.as<IDefaultSnapEffect>();
        if (!effect) {
            return;
        }
        const auto painted = object ? object->GetProperty<ISnapEffectTint>() : nullptr;
        const Option<Color> paint = painted ? painted->mainPaintColor(commonArgs, owner().sceneObjectTracker()) : None;
        const auto shade = [](Color color) {
            return Color(color.r * TINT_SHADE, color.g * TINT_SHADE, color.b * TINT_SHADE, 1);
        };
        effect->playSnapEffect(position, paint.Map(shade), commonArgs);
    });
}

void SnapperHolder::RunOnSnapActions(Vector3 finalPosition, ActionApplyType applyType) {
    if (_onSnapActions.hasActions()) {
        whenLoaded([this, finalPosition, applyType](const PostLoadInitCommonArgs& commonArgs) {
            _onSnapActions.InvokeAction(finalPosition, commonArgs, {.isImmediate = ToBool(applyType)}).forget();
        });
    }
    requestSort();
}

void SnapperHolder::whenLoaded(std::function<void(const PostLoadInitCommonArgs&)> step) {
    _commonArgsPromise.future().Subscribe([step = std::move(step)](const CommonArgs& commonArgs) {
        if (commonArgs) {
            step(*commonArgs);
        }
    });
}

void SnapperHolder::requestSort() const {
    if (const CommonArgs commonArgs = _commonArgsPromise.future().value().GetOrElse({})) {
        commonArgs->sortingEventHandler->Sort();
    }
}

} // namespace dv::game
