#include "game/snapping/snap_resolution.h"

#include "engine/collision/collider.h"
#include "engine/render/renderer.h"
#include "game/dragging/draggable.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/snap_hooks.h"
#include "game/touch/trigger_consumer.h"
#include "game/triggers/trigger_forwarder.h"

#include <algorithm>

namespace dv::game {
namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;

bool isBlacklisted(const ICustomSnapper& snapper, const ICustomSnapperHolder& holder,
                   const IHolderSnapType& holderType) {
    const auto own = holderType.customSnapTypesBlacklist();
    return std::ranges::any_of(own.empty() ? holder.snapTypesBlacklist() : own, [&](const Handle<SnapType>& type) {
        return snapper.GetDefaultSnapTypes_RuntimeCached().contains(type);
    });
}

/// The descriptor's choice of collider goes before that of its property.
bool touchesThrough(const TriggerObject& side, const Handle<TriggerForwarder>& ofType,
                    const Handle<TriggerForwarder>& ofProperty) {
    const Handle<TriggerForwarder>& specific = ofType.isEmpty() ? ofProperty : ofType;
    return specific.isEmpty() || specific == side.forwarder;
}

/// Somebody held in front of a seat or a bed reaches over its box with the head and the shoulders, since they are
/// taken through the box of the whole body, while the hips, by which they would sit or lie there, may be well below it.
/// Let go, they are taken as a child would expect: with the hips on the place that the holder gives them or over it;
/// or lifted off the floor that the holder stands on, with the hips a little below that place, as on the front of a
/// cushion or lowered onto a mattress. Standing on the floor in front of it, they stay there. The distances are in the
/// person's own measure, the height of the hips over the feet, so that a baby, a child and a grown-up are alike.
constexpr float HIPS_ON_THE_SEAT = 0.15f;
constexpr float HIPS_BELOW_THE_SEAT = 0.75f;
constexpr float FEET_OFF_THE_FLOOR = 0.1f;
constexpr float SMALLEST_HIPS_HEIGHT = 0.05f;

/// The floor under a seat is where the thing that it is part of stands: a sofa's, a car's, or its own.
float floorUnder(const ICustomSnapperHolder& holder) {
    const InteractableObjectBaseInit& seat = holder.GetInit();
    const Handle<IObjectGroup>& group = seat.objectGroupData();
    return (group ? group->GetInit() : seat).transform().position().y;
}

/// A holder that draws something over whoever it takes, as a bed its blanket, takes somebody let go with the face over
/// that as drawn, even while the hips hang below it: carried by the head, a child's body hangs over the blanket with
/// the hips well below the mattress. Lifted off the floor that it stands on, with the face no lower than the bottom of
/// what is drawn, they are taken however low the hips hang. The face is this far up from the hips to the top of the
/// body's box, and may be this much of the body's height above the top of what is drawn, as a chin on the blanket's
/// edge. A grown-up standing at a bed's foot has the face far above its blanket, and stays standing.
constexpr float FACE_UP_THE_BODY = 0.8f;
constexpr float FACE_OVER_THE_TOP = 0.05f;
/// What is drawn in front covers whoever is taken when it reaches above the place that they are given at least this
/// share of the way that it reaches below it, as a blanket over a mattress does. One that stands mostly below the
/// place, as the scales' readout before the shins of whoever stands on their plate, hides nobody's face: it counts
/// only for somebody lifted over the place.
constexpr float COVER_ABOVE_THE_PLACE = 0.5f;

/// What a holder draws in front of whoever it takes, and whether it covers them.
struct DrawnInFront {
    Bounds box;
    bool covers = false;
};

Option<Bounds> boundsOfWhatIsDrawn(const Option<ObjectInFront>& front) {
    if (!front || !front->transform()) {
        return None;
    }
    Option<Bounds> drawn;
    for (const engine::Renderer* renderer :
         front->transform()->sceneObject().componentsInChildren<engine::Renderer>()) {
        if (!renderer->isActiveAndEnabled()) {
            continue;
        }
        if (drawn) {
            drawn->enclose(renderer->bounds());
        } else {
            drawn = renderer->bounds();
        }
    }
    return drawn;
}

/// What the holder itself draws in front of whoever it takes. Where it draws nothing of its own, what the group that it
/// is part of draws in front of it all, as a cot its bars, counts from the place that it gives up: a sofa's front
/// covers the seat too, and standing before it nobody is on the seat. It then covers nobody either.
Option<DrawnInFront> drawnInFront(const ICustomSnapperHolder& holder, float place) {
    if (const Option<Bounds> own = boundsOfWhatIsDrawn(holder.objectInFront())) {
        const float above = own->max().y - place;
        const float below = place - own->min().y;
        return DrawnInFront{*own, above >= COVER_ABOVE_THE_PLACE * below};
    }
    const Handle<IObjectGroup>& group = holder.GetInit().objectGroupData();
    const Option<Bounds> whole = group ? boundsOfWhatIsDrawn(group->objectInFront()) : None;
    if (!whole || whole->max().y <= place) {
        return None;
    }
    const Vector3 low = whole->min();
    return DrawnInFront{Bounds::fromMinMax(Vector3(low.x, std::max(low.y, place), low.z), whole->max()), false};
}

/// Lifted over the place, the hips are over the breadth of the holder's own box or of what it draws in front: over a
/// bed's blanket, a cot's mattress or the scales' plate, and not beside it.
bool overThePlace(const ICustomSnapperHolder& holder, const DrawnInFront& drawn, float hipsX) {
    float left = drawn.box.min().x;
    float right = drawn.box.max().x;
    if (const Collider* own = holder.GetInit().sceneObject().component<Collider>()) {
        left = std::min(left, own->bounds().min().x);
        right = std::max(right, own->bounds().max().x);
    }
    return hipsX >= left && hipsX <= right;
}

bool liesUnderWhatIsDrawn(const ICustomSnapperHolder& holder, Vector2 hips, float feet, float place, bool lifted,
                          const Handle<Collider>& body) {
    if (!body) {
        return false;
    }
    const Option<DrawnInFront> drawn = drawnInFront(holder, place);
    if (!drawn) {
        return false;
    }
    const float top = body->bounds().max().y;
    const float face = hips.y + FACE_UP_THE_BODY * (top - hips.y);
    if (face < drawn->box.min().y) {
        return false;
    }
    if (drawn->covers) {
        return lifted || face <= drawn->box.max().y + FACE_OVER_THE_TOP * (top - feet);
    }
    return lifted && overThePlace(holder, *drawn, hips.x);
}

/// Whoever bathes in a tub sinks into it up to the chin, with the face over its rim, the top of what it draws in front.
/// Somebody let go with the face there is taken, however low the body hangs in front of the tub, as when carried to it
/// by the chin: the face may be this much of the body's height above the rim, as a bather's is. With the face below
/// the rim she is wholly in front of the tub, and with it far above she stands at its side, and either stays there.
/// Hanging with the feet at the tub's foot, no further in front of the floor that it stands on than a seat allows, she
/// is over the tub and goes in however high the face is: there she fell to the floor inside the tub's foot, drawn
/// standing on its rim, between a finger a little lower and one a little higher that both put her in.
constexpr float FACE_OVER_THE_RIM = 0.25f;
/// How far in front of the floor that a seat or a tub stands on the feet may hang and still be at its foot.
constexpr float FEET_IN_FRONT_OF_THE_FLOOR = 0.75f;

bool leansOverTheRim(const ICustomSnapperHolder& holder, Vector2 hips, float feet, float place,
                     const Handle<Collider>& body) {
    const Option<DrawnInFront> drawn = body ? drawnInFront(holder, place) : None;
    if (!drawn) {
        return false;
    }
    const float top = body->bounds().max().y;
    const float face = hips.y + FACE_UP_THE_BODY * (top - hips.y);
    const float rim = drawn->box.max().y;
    const bool atTheFoot = feet >= floorUnder(holder) - FEET_IN_FRONT_OF_THE_FLOOR;
    return face >= rim && (face <= rim + FACE_OVER_THE_RIM * (top - feet) || atTheFoot) &&
           overThePlace(holder, *drawn, hips.x);
}

/// A seat that the front of its piece lies wholly below, as a car's seat above its door, sits whoever is let go lifted
/// over its breadth with the hips anywhere above the bottom of that front: there she is inside the car, in the doorway
/// or over the door's edge, where she would fall to the floor behind it and be put out beside the car. Gives how far
/// below the place the hips may be, when the piece has such a front.
Option<float> frontBelowThePlace(const ICustomSnapperHolder& holder, float place, float hipsX) {
    const Handle<IObjectGroup>& group = holder.GetInit().objectGroupData();
    const Option<Bounds> front = group ? boundsOfWhatIsDrawn(group->objectInFront()) : None;
    const Collider* own = holder.GetInit().sceneObject().component<Collider>();
    if (!front || !own || front->max().y >= place || hipsX < own->bounds().min().x || hipsX > own->bounds().max().x) {
        return None;
    }
    return Some(place - front->min().y);
}

/// A child who lets somebody go with the finger on a seat, as on a sofa's cushion, means her to sit there, though she
/// hangs from the finger by the head with the hips far below the seat, as a grown-up does, and her feet out over the
/// floor in front of it: the finger is within the seat's own box, and the feet hang further than this in front of the
/// floor that the seat stands on. A child let go by the head standing at the seat's foot or a step in front of it has
/// the finger over the seat too, and stays standing there. A bed or a bath, which cover whoever is in them, take her
/// by her face as drawn over them instead.
bool isLetGoWithTheFingerOnTheSeat(const ICustomSnapperHolder& holder, const InteractableObjectBaseInit& person,
                                   float feet, float seat) {
    const auto* draggable = dynamic_cast<const Draggable*>(person.GetProperty<IDraggable>().get());
    const Collider* own = holder.GetInit().sceneObject().component<Collider>();
    const Option<DrawnInFront> drawn = drawnInFront(holder, seat);
    return draggable && own && !(drawn && drawn->covers) && feet < floorUnder(holder) - FEET_IN_FRONT_OF_THE_FLOOR &&
           own->contains(draggable->fingerPosition());
}

bool wouldSitThere(const IResolvedSnapTypePair& pair, const ICustomSnapperHolder& holder, const ICustomSnapper& snapper,
                   const Handle<Collider>& body) {
    const Option<CharacterSnapPair> characters = pair.asCharacter();
    if (!characters) {
        return true;
    }
    InteractableObjectBaseInit& person = snapper.GetInit();
    const Vector2 hips = XY(snapper.GetSittingTransform().position());
    const float feet = person.transform().position().y;
    const float size = std::max(hips.y - feet, SMALLEST_HIPS_HEIGHT);
    const float seat = holder.GetSnapParent(&person).position().y;
    const bool lifted = feet > floorUnder(holder) + FEET_OFF_THE_FLOOR * size;
    const float below = std::max(HIPS_BELOW_THE_SEAT * size, frontBelowThePlace(holder, seat, hips.x).GetOrElse(0.f));
    return hips.y >= seat - HIPS_ON_THE_SEAT * size || (lifted && hips.y >= seat - below) ||
           liesUnderWhatIsDrawn(holder, hips, feet, seat, lifted, body) ||
           (characters->holderType.takesByTheFaceOverTheFront()
                ? leansOverTheRim(holder, hips, feet, seat, body)
                : isLetGoWithTheFingerOnTheSeat(holder, person, feet, seat));
}

/// Food and what food is put on, as a dish or the café till's scanner, take what is let go over them: with the middle
/// of what is carried over the box through which they take it. Carried beside them with only an edge across that box,
/// as a croissant let go over the ice cream cart beside a soup bowl on the scanner, or a bowl of soup let go on the
/// café's table beside a cookie, it is let go beside them: it had gone into the bowl or onto the cookie.
constexpr std::string_view FOOD = "Food";

bool isLetGoBeside(const IResolvedSnapTypePair& pair, const ICustomSnapperHolder& holder, const TriggerObject& carried,
                   const TriggerObject& holderSide) {
    const Option<DefaultSnapPair> types = pair.asDefault();
    if (!types || !types->holder.snapType() || types->holder.snapType()->name() != FOOD ||
        holder.GetInit().isCharacter() || !carried.forwarder || !holderSide.forwarder) {
        return false;
    }
    const Handle<Collider> body = carried.forwarder->cachedCollider();
    const Handle<Collider> box = holderSide.forwarder->cachedCollider();
    if (!body || !box) {
        return false;
    }
    const float middle = body->bounds().center.x;
    return middle < box->bounds().min().x || middle > box->bounds().max().x;
}

/// Two of the refusals still make an interaction, since letting go may craft something or fill a bag.
bool startsInteraction(const CanSnapSomethingOnItResult& answer) {
    return answer.AsCanSnap() || answer.which() == CanSnapCase::HandheldAlreadySnapped ||
           answer.which() == CanSnapCase::LimitReachedAndCantSnap;
}

OnReleaseResult release(Handle<ICustomSnapperHolder> holder, Handle<ICustomSnapper> snapper,
                        const IResolvedSnapTypePair& pair, const Handle<TriggerForwarder>& snapperSide,
                        CommonArgs commonArgs) {
    if (!holder || !snapper || !commonArgs || holder->GetInit().wasDestroyed() ||
        !wouldSitThere(pair, *holder, *snapper, snapperSide ? snapperSide->cachedCollider() : Handle<Collider>())) {
        return OnReleaseResult::ShouldDrop;
    }
    if (holder->currentlySnapped().value().find(snapper->GetInit())) {
        return OnReleaseResult::Handled;
    }
    // Another finger may have taken the last place since the holder was asked.
    const CanSnapSomethingOnItResult answer =
        holder->CanSnapSomethingOnIt(snapper->GetInit(), pair, SizeRestrictionFitsNoCache::instance(), true);
    return TrySnappingSnapperToHolder(*holder, *snapper, pair, answer, *commonArgs,
                                      {.isImmediate = commonArgs->isLoadingSave().value(), .isUserAction = true});
}

std::function<void()> hoverHandler(const IResolvedSnapTypePair& pair,
                                   TriggeredActionsWithInteractableObjectBaseInit DefaultHolderType::* actions,
                                   InitHandle dragged, CommonArgs commonArgs) {
    const auto types = pair.asDefault();
    if (!types || !(types->holder.*actions).hasActions()) {
        return nullptr;
    }
    return [holderType = Handle(types->holder), actions, dragged, commonArgs] {
        if (holderType) {
            (*holderType.*actions)
                .InvokeAction(dragged, commonArgs, {.needToWaitForPreviousRunToRunAgain = false})
                .forget();
        }
    };
}

/// Ends the drag of what a finger holds and frees the finger, which moves it no further and lets go of nothing.
void takeFromTheFinger(InteractableObjectBaseInit& object, IDraggable& draggable) {
    if (object.isPartOfRoomEditor()) {
        object.EndInteractionIDraggableForRoomEditor(draggable, true);
    } else {
        draggable.EndInteraction(true);
    }
    if (const auto& free = object.initParameters().removeDraggedObject) {
        free(draggable);
    }
    if (const auto listener = object.GetProperty<ITouchListener>()) {
        listener->Touching(false);
    }
}

} // namespace

Option<ResolvedInteractions> TryResolveCustomSnapper(const TriggerEvaluation& triggerEvaluation,
                                                     const PostLoadInitCommonArgs& commonArgs,
                                                     Handle<ICustomSnapperHolder> maybeSecondaryObjectSnapperHolder,
                                                     ISizeRestrictionFitsCache& sizeRestrictionFitsCache) {
    const Handle<ICustomSnapperHolder>& holder = maybeSecondaryObjectSnapperHolder;
    if (!triggerEvaluation.isBeingDragged || !holder) {
        return None;
    }
    const TriggerObject& dragged = triggerEvaluation.mainObject;
    const TriggerObject& other = triggerEvaluation.secondaryObject;
    const auto snapper = dragged.init->GetProperty<ICustomSnapper>();
    if (!snapper || snapper->IsSnapped()) {
        return None;
    }
    const auto pair =
        SnapTypes::TryInteractSnapTypes(*holder, *snapper, SnapContact{other.forwarder, dragged.forwarder});
    if (!pair || isBlacklisted(*snapper, *holder, pair->iHolderType()) ||
        (holder->GetInit().HasProperty<ITakesNoSnapsInRoomEditor>() && commonArgs.roomEditorIsOpen()) ||
        !touchesThrough(dragged, pair->iSnapperType().specificTriggerForwarder(),
                        snapper->GetMainSpecificTriggerForwarder()) ||
        !touchesThrough(other, pair->iHolderType().specificTriggerForwarder(), holder->specificTriggerForwarder()) ||
        !IsSnapperInteractableWithSnapperHolder(*snapper, *holder) || isLetGoBeside(*pair, *holder, dragged, other) ||
        !startsInteraction(holder->CanSnapSomethingOnIt(*dragged.init, *pair, sizeRestrictionFitsCache, true))) {
        return None;
    }
    return ResolvedInteractions{
        .type = InteractionType::Snapping,
        .onRelease = [holder, snapper, pair = *pair, body = dragged.forwarder,
                      args = CommonArgs(commonArgs)] { return release(holder, snapper, pair, body, args); },
        .onTriggerExit = hoverHandler(*pair, &DefaultHolderType::onUnHoverActions, dragged.init, commonArgs),
        .onTriggerEnter = hoverHandler(*pair, &DefaultHolderType::onHoverActions, dragged.init, commonArgs)};
}

bool IsSnapperInteractableWithSnapperHolder(const ICustomSnapper& snapper, const ICustomSnapperHolder& snapperHolder) {
    for (const auto& [type, descriptor] : snapperHolder.GetSnapperHolderDefaultSnapTypes_RuntimeCached()) {
        if (!snapper.IsSnapperInteractable(type)) {
            return false;
        }
    }
    return true;
}

OnReleaseResult TrySnappingSnapperToHolder(ICustomSnapperHolder& snapperHolder, ICustomSnapper& snapper,
                                           const IResolvedSnapTypePair& resolvedPairInitial,
                                           const CanSnapSomethingOnItResult& proofThatYouCheckedIfItCanBeSnapped,
                                           const PostLoadInitCommonArgs& commonArgs, const SnapStepOptions& options) {
    InteractableObjectBaseInit& object = snapper.GetInit();
    InteractableObjectBaseInit& holderObject = snapperHolder.GetInit();
    if (options.isUserAction && (object.shouldBlockInteractions() || holderObject.shouldBlockInteractions() ||
                                 !IsSnapperInteractableWithSnapperHolder(snapper, snapperHolder))) {
        return OnReleaseResult::ShouldDrop;
    }
    const Option<CanSnap> proof = proofThatYouCheckedIfItCanBeSnapped.AsCanSnap();
    if (proof && snapperHolder.refusesAsCircle(object)) {
        return OnReleaseResult::ShouldDrop;
    }

    if (const auto handHeld = object.GetProperty<IHandHeld>()) {
        handHeld->TryUnsnap(options.isImmediate, true, true);
    }
    object.TrySurfaceUnsnap();
    if (const auto draggable = object.GetProperty<IDraggable>()) {
        draggable->TryCompleteFall();
    }

    if (!tryRecipe(snapperHolder, snapper, commonArgs).isEmpty()) {
        return OnReleaseResult::Handled;
    }
    if (const auto bag = object.GetProperty<ISnapBag>();
        bag && bag->TrySnappingToOtherBag(resolvedPairInitial, snapperHolder, commonArgs)) {
        return OnReleaseResult::Handled;
    }
    if (const auto bag = holderObject.GetProperty<ISnapBag>();
        bag && bag->HandleBagSnappingToThis(resolvedPairInitial, snapper, commonArgs)) {
        return OnReleaseResult::Handled;
    }
    if (!proof) {
        return OnReleaseResult::ShouldDrop;
    }
    // What the code puts into a holder while a finger carries it, as a newborn whom a finger took up as she was born
    // goes into her cot, is taken from the finger: let go, it fell from the holder onto what lay below, and belonged to
    // both.
    if (const auto draggable = object.GetProperty<IDraggable>();
        draggable && !options.isUserAction && draggable->IsDragged()) {
        takeFromTheFinger(object, *draggable);
    }
    snapperHolder.SnapSomethingOnIt(
        HolderData::CreateAndSetState(snapperHolder, snapper, object, resolvedPairInitial, true),
        toApplyType(options.isImmediate), *proof, {.scale = options.keepLocalScale});
    return OnReleaseResult::Handled;
}

InitHandle tryRecipe(ICustomSnapperHolder& holder, ICustomSnapper& snapper, const PostLoadInitCommonArgs& commonArgs) {
    const auto recipes = commonArgs.recipes.as<ISnapRecipes>();
    return recipes ? recipes->HandleRecipe(holder, snapper, commonArgs) : nullptr;
}

} // namespace dv::game
