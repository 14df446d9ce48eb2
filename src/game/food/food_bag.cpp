/*
 * Opens a container of food: spawns its pieces, puts them where it was or is going, or scatters
 * them, and destroys it. A click, a lasting cut, or a snap with food or onto a cooking surface can
 * start this, and beginOpening lets just one of them through. From there spill builds a stack at
 * once in a holder, in a hand or on a surface, while burst first swells the bag and then drops the
 * pieces around it. In both, the pieces are spawned before the bag is destroyed, since they are
 * drawn from its own list.
 */
#include "game/food/food_bag.h"

#include "core/collections/random_choice.h"
#include "core/collections/sequences.h"
#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "game/characters/character.h"
#include "game/clickables/click_draggable.h"
#include "game/dragging/hand_held_interface.h"
#include "game/food/food_settings.h"
#include "game/objects/init_parameters.h"
#include "game/poses/hand_support.h"
#include "game/saving/spawning.h"
#include "game/snapping/size_restriction.h"
#include "game/snapping/snap_resolution.h"
#include "game/snapping/snapping.h"
#include "game/sorting/sorting_manager.h"
#include "game/zones/interaction_zone.h"
#include "kit/transforms/transform_tweens.h"

namespace dv::game {
namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;

constexpr int USUAL_PIECE_COUNT = 4;
constexpr float BURST_SCALE = 1.5f;
// Used twice by burst, for the swelling before the pieces come out and for the removal afterwards,
// so the whole takes about half a second.
constexpr float BURST_SECONDS = 0.25f;
constexpr float SCATTER_RADIUS = 0.3f;

bool isThere(const InitHandle& object) {
    // A handle can still be set when its object has been destroyed, so both are checked.
    return object && !object->wasDestroyed();
}

void fallAtOnce(InteractableObjectBaseInit& object) {
    object.TryFalling({.fallIfNoDraggable = true, .immediately = true, .ignoreCharacterSelection = true});
}

bool putInHand(InteractableObjectBaseInit& piece, SpineCharacter& character, HoldingHandSpine_3 location) {
    const auto side = location == HoldingHandSpine_3::CloserHand_Right ? HoldingHandTypeSpine_2::CloserHand_Right
                                                                       : HoldingHandTypeSpine_2::FartherHand_Left;
    const auto item = piece.GetProperty<IHandHeld>();
    const auto* hand = character.handHeldBodyParts().find(side);
    // A piece that cannot be held, a character without that hand, or a refusal gives false, and
    // take() then lets the piece fall.
    return item && hand && character.PutItemInHand(*item, *hand->first, side, *hand->second, {});
}

// True when a surface, a special location, a holder or a hand has the object. take() uses it to
// tell a piece that has come to rest from one still in the air.
bool restsSomewhere(const InteractableObjectBaseInit& object) {
    const auto snapper = object.GetProperty<ICustomSnapper>();
    const auto handHeld = object.GetProperty<IHandHeld>();
    return object.IsSnappedToSurface() || object.hasSpecialLocation() || (snapper && snapper->IsSnapped()) ||
           (handHeld && handHeld->IsHandHeldSnapped());
}

InitHandle firstOn(const InteractableObjectBaseInit& init) {
    const auto holder = init.GetProperty<ICustomSnapperHolder>();
    // Just the first object counts. With several on the bag, spill lets the others fall.
    return holder ? HeadOption(holder->TryGetSnappedInits()).GetOrElse(InitHandle()) : nullptr;
}

} // namespace

// Where the next piece goes. Holder, hand and surface are tried in that order, and a piece refused
// by the one chosen falls without being offered to the others. A place with nothing set makes the
// piece fall.
struct BagPropertyBase::Place {
    Handle<ICustomSnapperHolder> holder = {};
    Handle<SpineCharacter> character = {};
    HoldingHandSpine_3 hand = HoldingHandSpine_3::CloserHand_Right;
    Handle<ISurface> surface = {};

    /// What finds no place here falls. Gives what now stands in its place: itself, or what it was made into with
    /// the thing that it was put on.
    InitHandle take(InteractableObjectBaseInit& object, const PostLoadInitCommonArgs& args) const {
        bool isPlaced = false;
        if (holder && !holder->GetInit().wasDestroyed()) {
            // Tried before the snap, because a piece that has gone into a product must not be
            // snapped as well.
            if (InitHandle made = madeWith(*holder, object, args)) {
                return made;
            }
            const auto answer = SnappingExts::TrySnappingSomethingOnIt(
                *holder, object, args, {.isImmediate = true, .force = true, .logErrors = false});
            // An accepted answer can still ask for a drop, so both flags are needed.
            isPlaced = answer.accepted && !answer.shouldDrop;
        } else if (character) {
            isPlaced = putInHand(object, *character, hand);
        } else if (surface) {
            // A surface takes the bag when its fall begins, so the piece is still in the air. When the bag's own
            // landing takes it, the piece's fall is served only once that landing is over, and lands where the bag
            // did: laid on the surface now as well, it would be laid there twice.
            fallAtOnce(object);
            // Moves only a piece that has already come to rest somewhere other than on this
            // surface. One that is still falling is left to land.
            if (restsSomewhere(object) && object.IsSnappedToSurface() != surface) {
                object.TrySurfaceUnsnap();
                surface->SnapSomethingToIt(object, true);
            }
            // Set even while the piece is in the air, or the code below would ask it to fall a
            // second time.
            isPlaced = true;
        }
        if (!isPlaced) {
            fallAtOnce(object);
        }
        return Handle(object);
    }

    /// A piece that goes into a recipe with the holder, as a snap lets it, leaves the product there.
    static InitHandle madeWith(ICustomSnapperHolder& holder, InteractableObjectBaseInit& object,
                               const PostLoadInitCommonArgs& args) {
        const auto snapper = object.GetProperty<ICustomSnapper>();
        if (!snapper || holder.refusesAsCircle(object) ||
            !SnappingExts::CanSnapSomethingOnIt(holder, *snapper, {.force = true, .logErrors = false})) {
            // Null sends take() on to the ordinary snap, which gives its own answer.
            return nullptr;
        }
        return tryRecipe(holder, *snapper, args);
    }
};

void BagPropertyBase::describe(TypeBuilder<BagPropertyBase>& type) {
    type.field("_itemsToSpawn", &BagPropertyBase::_itemsToSpawn);
    type.field("_items", &BagPropertyBase::_items).nonEmpty();
}

void BagPropertyBase::Initialize(InteractableObjectBaseInit&) {
    // A count of 0 or less becomes 4, so that opening tries to spawn at least one piece.
    if (_itemsToSpawn < 1) {
        _itemsToSpawn = USUAL_PIECE_COUNT;
    }
}

void BagPropertyBase::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    if (const auto clickable = owner().GetProperty<ClickDraggableBase>()) {
        // The callback captures a CommonArgs and not the reference, since it runs after this call
        // has returned.
        clickable->onClickAction().Subscribe(owner().sceneObjectTracker(),
                                             [this, args = CommonArgs(commonArgs)] { SliceAction(*args); });
    }
}

BagPropertyBase::Objects BagPropertyBase::SpawnAllPieces(Vector3 position, const PostLoadInitCommonArgs& args,
                                                         float randomOffset) const {
    Objects pieces;
    for (int i = 0; i < _itemsToSpawn; ++i) {
        // Scattered over the half of the circle above the bag's foot: a piece that came out below it, where the bag
        // stood on a table's top, fell past the top onto the floor behind the table.
        const Vector2 scatter = rng().insideUnitCircle() * randomOffset;
        // A scatter of (0.5, -0.8) in the unit circle with an offset of 0.3 gives (0.15, -0.24),
        // and the piece comes out at (0.15, 0.24). An offset of 0 puts all the pieces on the same
        // spot.
        const Vector3 offset(scatter.x, std::abs(scatter.y), 0);
        // Drawn anew for each piece, so an item can come out more than once and another not at
        // all.
        const InitHandle piece = spawnInPlace(RandomItem(_items).address(), position + offset, args);
        if (!piece) {
            continue;
        }
        // Offset 0 means that spill is building a stack, and its pieces start out sliced. Pieces
        // from burst stay whole, and so does the single piece of a bag that holds one.
        if (const auto food = piece->GetProperty<Food>(); food && _itemsToSpawn > 1 && randomOffset == 0) {
            food->Slice();
        }
        pieces.push_back(piece);
    }
    return pieces;
}

bool BagPropertyBase::beginOpening() {
    // The exchange comes last, so that a refusal by the earlier checks does not use up the one
    // opening. Nothing here sets the flag back.
    return !owner().wasDestroyed() && !owner().AreInteractionsBlockedBy(Spawning::DISABLE_TAG) &&
           !std::exchange(_isOpening, true);
}

BagPropertyBase::Place BagPropertyBase::ownPlace() const {
    // A snap is asked for before a hand. A surface is not reported, so a bag lying on a table gets
    // an empty place.
    const auto snapper = owner().GetProperty<ICustomSnapper>();
    if (const auto snap = snapper ? snapper->IsSnapped() : None) {
        return {.holder = snap->snappedTo};
    }
    const auto handHeld = owner().GetProperty<IHandHeld>();
    if (const auto held = handHeld ? handHeld->IsHandHeldSnapped() : None) {
        return {.character = held->character.as<SpineCharacter>(), .hand = held->location};
    }
    return {};
}

void BagPropertyBase::SliceAction(const PostLoadInitCommonArgs& args) {
    if (!beginOpening()) {
        return;
    }
    // A bag that lies free with nothing on it bursts. If something lies on it, it spills even
    // without a place: the first piece falls, and the others are stacked on that piece with the
    // object at the end.
    if (const Place place = ownPlace(); place.holder || place.character || firstOn(owner())) {
        spill(owner().position3D(), place, {}, args);
    } else {
        burst(args).forget();
    }
}

void BagPropertyBase::spill(Vector3 position, Place place, InitHandle top, const PostLoadInitCommonArgs& args) {
    InteractableObjectBaseInit& bag = owner();
    Objects stack = SpawnAllPieces(position, args, 0);
    // Last in the list, so that it ends up on top of the pieces. It has to be read before the
    // bag's objects are unsnapped below, and it may be null, which the loop skips.
    stack.push_back(top ? top : firstOn(bag));

    Objects carried;
    // Frees the holder or hand before the first piece is put there.
    SnappingExts::UnsnapThisFromEverything(bag, true, true);
    // Collects what was on the bag while it is still attached, so that the loop at the end can
    // find it after the bag is gone.
    SnappingExts::GetAllSnappedObjectsAndUnsnapThem(bag, carried, true);
    Spawning::Destroy(bag, *args.resolver, Spawning::DeletePurpose::ForceDestroy, 0);

    bool isStacking = true;
    for (const InitHandle& object : stack) {
        if (!isThere(object)) {
            continue;
        }
        // A piece that goes into a recipe leaves the product, and the rest stack on that, in sight: let fall, they
        // would all lie on one spot behind it.
        const InitHandle placed = place.take(*object, args);
        // The stack ends at a piece that holds nothing. The rest fall.
        const auto next = isStacking && isThere(placed) ? placed->GetProperty<ICustomSnapperHolder>() : nullptr;
        // With four pieces for a pan, the first goes on the pan and the second on the first. If
        // the second can hold nothing, the third and fourth get an empty place and fall. A piece
        // that was refused and fell still serves as the next holder if it can hold things.
        isStacking = static_cast<bool>(next);
        // The hand or surface that was passed in takes just the first piece, and later ones go on
        // whatever was placed before them.
        place = {.holder = next};
    }
    for (const InitHandle& object : carried) {
        // The object that lay on the bag can be in both lists. It has had its turn in the stack,
        // and dropping it now would pull it off again.
        if (isThere(object) && !Contains(stack, object)) {
            fallAtOnce(*object);
        }
    }
}

Task<> BagPropertyBase::burst(CommonArgs args) {
    // Read before the wait, so the pieces come out where the bag was when it was opened.
    const Vector3 position = owner().position3D();
    co_await ScaleAsync(owner().transform(), BURST_SCALE, BURST_SECONDS).finished();
    // The bag may have been destroyed or blocked during the tween, so what beginOpening checked is
    // checked again.
    if (!isThere(maybeOwner()) || owner().AreInteractionsBlockedBy(Spawning::DISABLE_TAG)) {
        co_return;
    }
    InteractableObjectBaseInit& bag = owner();
    // Off its surface before the pieces fall, though it shrinks away only afterwards: while it lay there, the pieces
    // landed clear of it, all on one spot at the end of the table.
    SnappingExts::UnsnapThisFromEverything(bag, true, true);
    SnappingExts::UnsnapEverythingAndFall(
        bag, {.immediate = true, .unsnapFromNestedObjects = true, .ignoreCharacterSelection = true});
    for (const InitHandle& piece : SpawnAllPieces(position, *args, SCATTER_RADIUS)) {
        SortingManager::NoteFloorLeft(*piece, bag);
        piece->TryFalling(Spawning::FALL_ANYWAY);
    }
    foodSettingsOf(bag).snapActions().InvokeAction(bag.getTransform(), args, sharedRun(false)).forget();
    // Comes last, because the floor note and the effects above still use the bag and its
    // transform.
    Spawning::Destroy(bag, *args->resolver, Spawning::DeletePurpose::Destroy, BURST_SECONDS);
}

void FoodBag::describe(TypeBuilder<FoodBag>& type) {
    type.base<BagPropertyBase>();
    type.field("_preventFromEatingWholeBag", &FoodBag::_preventFromEatingWholeBag);
    type.field("_stainChance", &FoodBag::_stainChance);
}

void FoodBag::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    BagPropertyBase::PostLoadInit(commonArgs);
    const auto zone = owner().GetProperty<IInteractionZone>();
    // Without a zone no knife can open the bag, but the click set up by the base class still
    // works.
    if (!zone) {
        return;
    }
    zone->activeDraggables()
        .Map([](const ObjectsInZone& knives) { return !knives.empty(); })
        .SubscribeWithSubTracker(owner().sceneObjectTracker(),
                                 [this, args = CommonArgs(commonArgs)](bool isCutting, const ITracker& cut) {
                                     if (isCutting) {
                                         // Both tasks share a token that lasts as long as this
                                         // cut. When the last knife leaves the zone the token is
                                         // cancelled, and a cut broken off before the delay is
                                         // over does not open the bag.
                                         const CancellationToken token = cancelledWith(cut);
                                         openAfterCut(args, token).forget();
                                         loopSliceActions(token).forget();
                                     }
                                 });
}

Task<> FoodBag::openAfterCut(CommonArgs args, CancellationToken token) {
    co_await delay(foodSettingsOf(owner()).delaySlicing().totalSeconds(), token);
    // Goes through beginOpening again, so a bag that was clicked open during the delay is not
    // opened twice.
    SliceAction(*args);
}

Task<> FoodBag::loopSliceActions(CancellationToken token) {
    // Has no exit of its own and relies on the token to end it. The wait for the next frame keeps
    // it from spinning when the actions finish at once.
    for (;;) {
        co_await playSliceActions(owner().position3D(), token);
        co_await nextFrame(token);
    }
}

Color FoodBag::GetColor() const {
    if (items().empty() || !hasOwner()) {
        return {};
    }
    // The template of the first item stands for the whole bag, even when the items differ in
    // colour.
    const auto piece = PropertyBundleAssetRef<Food>(items().front().addressStr())
                           .LoadCustomInteractableTemplate(owner().bundleCache());
    return piece ? piece->first->GetColor() : Color();
}

std::vector<TemplateAddress> FoodBag::itemTemplates() const {
    return ToVector(items(), [](const auto& item) { return item.address(); });
}

bool FoodBag::isStackingWith(const InteractableObjectBaseInit& other, const IResolvedSnapTypePair& pair) const {
    // Both are needed: the other object is food, and the pair joins them by a food snap type. It
    // serves both directions, the bag put on food and food put on the bag.
    return other.HasProperty<IFood>() && foodSettingsOf(owner()).isFoodSnapType(pair.maybeDefaultSnapType());
}

// beginOpening is asked last because it marks the bag as opening. A refusal by the checks before
// it leaves the bag able to open later.
bool FoodBag::TrySnappingToOtherBag(const IResolvedSnapTypePair& resolvedPairInitial, ICustomSnapperHolder& holder,
                                    const PostLoadInitCommonArgs& args) {
    // Food that is full turns the bag away as it does any other food, since its first piece would be forced on.
    if (!isStackingWith(holder.GetInit(), resolvedPairInitial) ||
        holder.CanSnapSomethingOnIt(owner(), resolvedPairInitial, SizeRestrictionFitsNoCache::instance(), false)
                .which() == CanSnapCase::LimitReachedAndCantSnap ||
        !beginOpening()) {
        return false;
    }
    // The holder is passed in, since ownPlace would give where the bag is snapped now and not
    // where it is going.
    spill(owner().position3D(), {.holder = holder}, {}, args);
    return true;
}

bool FoodBag::HandleBagSnappingToThis(const IResolvedSnapTypePair& resolvedPairInitial, ICustomSnapper& snapper,
                                      const PostLoadInitCommonArgs& args) {
    if (!isStackingWith(snapper.GetInit(), resolvedPairInitial) || !beginOpening()) {
        return false;
    }
    // The arriving object becomes the top of the stack in place of anything that lay on the bag,
    // which then falls. The pieces take the bag's own place.
    spill(WithZ(owner().position3D(), 0), ownPlace(), snapper.GetInit(), args);
    return true;
}

bool FoodBag::HandleSnappingToSurface(ISurface& surface, const PostLoadInitCommonArgs& args) {
    const Handle<SurfaceType>& cooking = foodSettingsOf(owner()).surfaceTypeForCooking();
    // With no cooking surface type set, or on a surface of other types, the bag stays closed.
    if (!cooking || !surface.getSurfaceTypes().contains(cooking) || !beginOpening()) {
        return false;
    }
    spill(owner().position3D(), {.surface = surface}, {}, args);
    return true;
}

} // namespace dv::game
