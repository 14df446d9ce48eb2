/*
 * Turns a snap onto the hoop into a throw: PostLoad subscribes shoot to the holder's snap event,
 * and shoot replaces the holder's animation with a curved flight, then unsnaps the ball and lets
 * it fall. The hoop itself is the first SnapperHolder among the properties, which supplies the
 * curve, its end point and its duration. During the flight the ball stays snapped, and that state
 * decides at every step whether the flight may still move it.
 */
#include "game/basketball/basketball_game.h"

#include "core/types/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/clickables/clickable_part.h"
#include "game/motion/bezier.h"
#include "game/motion/item_animation.h"
#include "game/motion/move_animations.h"
#include "game/objects/init_parameters.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/sorting/sorting_position.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {

void BasketballGame::describe(TypeBuilder<BasketballGame>& type) {
    type.base<InteractableObjectBase>();
    type.field("_forwarder", &BasketballGame::_forwarder).notNull();
    type.field("_properties", &BasketballGame::_properties).notNull();
    type.field("_actionsOnSnap", &BasketballGame::_actionsOnSnap);
}

// A new game starts with a holder, so it passes Validate until its properties are replaced.
BasketballGame::BasketballGame() {
    _properties.push_back(makeOwned<SnapperHolder>());
}
BasketballGame::~BasketballGame() = default;

// One SnapperHolder anywhere in the list is enough. An empty entry does not count, as the cast of
// a null pointer gives null.
ValidationErrors BasketballGame::Validate() const {
    const auto isRing = [](const Owned<ISerializedInteractable>& property) {
        return dynamic_cast<const SnapperHolder*>(property.get()) != nullptr;
    };
    if (std::ranges::any_of(_properties, isRing)) {
        return {};
    }
    return {{"BasketballGame: its properties have no SnapperHolder for the ring.", ErrorCategory::Critical_BadSetup}};
}

Owned<InteractableObjectBaseInit> BasketballGame::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<BasketballGameInit>(*this, args);
}

BasketballGameInit::BasketballGameInit(BasketballGame& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    // Properties are initialised after useProperties has made them known to this object and before
    // the triggers are set up, which comes last.
    for (const Owned<ISerializedInteractable>& property : backing.properties()) {
        property->initializeFor(*this);
    }
    backing._actionsOnSnap.Initialize(*this);
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

// Looks the holder up by type on each call, and the first match wins. It throws rather than
// returning null, so callers use the result without a check.
SnapperHolder& BasketballGameInit::hoop() const {
    for (const Owned<ISerializedInteractable>& property : _backing->_properties) {
        if (auto* holder = dynamic_cast<SnapperHolder*>(property.get())) {
            return *holder;
        }
    }
    throw std::logic_error("BasketballGame: a hoop without its SnapperHolder. This should not happen!");
}

void BasketballGameInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // The properties finish their own loading before shoot is subscribed to the holder among them.
    for (const Owned<ISerializedInteractable>& property : _backing->_properties) {
        property->PostLoadInit(commonArgs);
    }
    hoop().onSnap().Subscribe(sceneObjectTracker(), [self = Handle(this)](const SnappedState& state) {
        if (self) {
            self->shoot(state);
        }
    });
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void BasketballGameInit::shoot(const SnappedState& state) {
    // The holder's own way to its point never starts: the flight takes its place.
    state.animationDispose.Dispose();
    const HolderData& data = state.holderData;
    const Handle<InteractableObjectBaseInit> ball = data.snapperObject;
    const Handle<ICustomSnapper> snapper = data.snapper;
    if (!ball || !snapper) {
        return;
    }
    // A ball snapped at once, as by an action, is through the ring at once too.
    const Option<ActionApplyType> applyType = hoop().pendingApplyType(*ball);
    // Also true while a save loads. It makes the flight take no time and is passed on to the snap
    // actions.
    const bool isImmediately = isLoadingSave() || (applyType && ToBool(*applyType));
    Transform& point = snapper->GetSnappingTransform();
    Transform& parent = data.resolvedSnapParent ? *data.resolvedSnapParent : hoop().snapParent();
    const Vector3 scale = point.localScale();
    // Gives the point's x scale the sign of the parent's and keeps its size: -2 under a parent
    // with x scale 1 becomes 2, and 2 under a parent with -1 becomes -2.
    point.setLocalScale(Vector3(std::abs(scale.x) * (parent.localScale().x < 0 ? -1.f : 1.f), scale.y, scale.z));

    const auto* curve = dynamic_cast<const MoveCurveAnimation*>(hoop().snapAnimation().get());
    const SortingData sortingData = ball->CustomSortingDataForSnapping(&data.resolvedPair.iSnapperType(), this);
    const TargetData target(sortingData, ball->backing().surfaceCutoutsBehavior(), ball->backing().sortingPivot(),
                            ball->sceneObjectTracker());
    const Vector3 parentPosition = parent.position();
    const GetFinalPositionResult final =
        hoop().snapAnimation() ? hoop().snapAnimation()->GetFinalPosition(SnapParentPlace::Of(parent), Vector3(0),
                                                                          MovableAbstraction(point), target)
                               : GetFinalPositionResult::NoResultPossible();
    // Without a snap animation, or without a result from it, the parent's own position is the
    // landing place.
    const Vector3 landing = final.position().GetOrElse(parentPosition);
    const Vector2 flip(getTransform().GetScaleForXFlipping());
    // The offset to the centre of the ball's bottom area is mirrored with the hoop, and the sum is
    // then converted to the point's local space for sorting.
    const Vector3 ground(Vector2(landing) + sortingData.localBottomAreaCenterOffset2D() * flip, 0);
    ball->SetLocalSortingPosition(SortingPosition(Vector2(point.inverseTransformPoint(ground)), Handle(parent)));

    // The actions run before the curve is checked, so they also happen on a hoop that has no
    // flight.
    if (_backing->_actionsOnSnap.hasActions()) {
        if (const CommonArgs commonArgs = maybeCommonArgs()) {
            _backing->_actionsOnSnap.InvokeAction(commonArgs, {.isImmediate = isImmediately}).forget();
        }
    }
    // Without a curve or an end point the ball stays snapped, since unsnapping is part of the
    // landing.
    if (!curve || !curve->endPoint()) {
        return;
    }
    const Vector3 start = point.position();
    const Handle<Transform> end = curve->endPoint();
    // The control point lies 90% of the way to the ring and ARC_HEIGHT above it: from (0, 0) to
    // (10, 5) it is (9, 8). The curve bends towards it without reaching it; halfway the ball is at
    // (7, 5.25).
    Vector3 middle = start + (end->position() - start) * 0.9f;
    middle.y = end->position().y + ARC_HEIGHT;
    // A ball that a finger takes in flight is the finger's.
    const auto onThisHoop = [snapper, holder = Handle<ICustomSnapperHolder>(hoop())] {
        const Option<SnapperData> snap = snapper ? snapper->IsSnapped() : None;
        return snap && snap->snappedTo == holder;
    };
    // Runs when the flight completes. The ball must be unsnapped before it can fall, and nothing
    // is done if it has been destroyed or has left this hoop.
    const auto land = [ball, snapper, onThisHoop] {
        if (!ball || ball->wasDestroyed() || !onThisHoop()) {
            return;
        }
        snapper->TryUnsnap(false);
        ball->TryFalling({.fallIfNoDraggable = true});
    };
    const auto motion = [pointHandle = Handle(point), start, middle, end, onThisHoop]() -> engine::TweenStep {
        return [=](float t) {
            if (!pointHandle || !end || !onThisHoop()) {
                return;
            }
            // The end is read anew at each step, so the flight still ends at a ring that moves.
            // Start and control point stay as they were at the throw.
            const Vector3 goal = end->position();
            const Vector3 along = QuadBezier(t, start, middle, goal);
            // Depth runs twice as fast as the flight: from z 0 to 4 it is 2 at t = 0.25 and 4 from
            // t = 0.5 on.
            const float z = start.z + std::clamp(2 * t, 0.f, 1.f) * (goal.z - start.z);
            pointHandle->setPosition(Vector3(along.x, along.y, z));
        };
    };
    const engine::Tween flight = engine::tweenMotion(motion, isImmediately ? 0 : curve->duration())
                                     .ease(curve->ease())
                                     .linkTo(point.sceneObject())
                                     .onComplete(land);
    // The flight is linked to the point's scene object, and the ball's tracker also gets a way to
    // kill it.
    ball->sceneObjectTracker().Track([flight] { flight.kill(); });
}

// Joins the parts of all properties that offer some, in one list that is empty if there are none.
std::vector<ClickableData> BasketballGameInit::GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) {
    std::vector<ClickableData> parts;
    for (const auto& property : HasProperties<IClickablePartSerializedInteractable>()) {
        std::ranges::move(property->GetActiveClickableParts(commonArgs), std::back_inserter(parts));
    }
    return parts;
}

// Holds the object's location alone; a ball in flight leaves no trace in the hoop's data.
SaveDataPtr BasketballGameInit::CreateSaveData() const {
    return makeShared<EmptySceneObjectSaveData>(objectLocation());
}

} // namespace dv::game
