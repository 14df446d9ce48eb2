#include "game/house/whole_floor.h"

#include "core/json/json.h"
#include "engine/collision/collider.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/room_editor_state.h"
#include "game/saving/object_resolver.h"
#include "game/saving/property_save_data.h"
#include "game/saving/spawning.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/size_restriction.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/sorting/sorting_manager.h"
#include "game/surfaces/surface.h"
#include "kit/scheduling/async.h"

#include <map>

namespace dv::game {
namespace {

using Inits = std::vector<Handle<InteractableObjectBaseInit>>;

/// How what stays on a floor falls onto it again.
constexpr FallOptions FALL_BACK{.fallIfNoDraggable = true,
                                .immediately = true,
                                .includeInactiveSurfaces = false,
                                .ignoreCharacterSelection = true,
                                .isUserAction = true};

Inits walk(InteractableObjectBaseInit& from) {
    Inits visited;
    RunActionOnThisAndAllSnappedObjectsRecursive(from, [&](InteractableObjectBaseInit& object) {
        visited.push_back(object);
        return VisitResult::Continue;
    });
    return visited;
}

bool isSpawned(const InteractableObjectBaseInit& object) {
    return object.objectLocation().GetLocationType() == LocationType::SpawnableObject;
}

/// What stands, lies or hangs on the object itself or on its own parts, without what is on those things in turn.
Inits heldBy(InteractableObjectBaseInit& holder) {
    Inits held;
    RunActionOnThisAndAllSnappedObjectsRecursive(holder, [&](InteractableObjectBaseInit& object) {
        if (&object == &holder || object.objectLocation().GetLocationType() == LocationType::NestedObject) {
            return VisitResult::Continue;
        }
        held.push_back(object);
        return VisitResult::Break;
    });
    return held;
}

void appendNew(Inits& to, const Inits& objects) {
    for (const Handle<InteractableObjectBaseInit>& object : objects) {
        if (object && std::ranges::find(to, object) == to.end()) {
            to.push_back(object);
        }
    }
}

/// A thing that a child moves about in play, such as a block or a cup, rather than a piece of furniture that only the
/// room editor moves.
bool isLoose(const InteractableObjectBaseInit& object) {
    const Handle<IDraggable> draggable = object.GetProperty<IDraggable>();
    if (!draggable) {
        return false;
    }
    const Option<ObjectEnableDragFlags> where = draggable->roomEditorEnableDragOverride();
    return !where || hasFlag(*where, ObjectEnableDragFlags::NonRoomEditor);
}

bool hasSpawnableId(const InteractableObjectBaseInit& object) {
    return object.objectId().AsSpawnableObjectId().isSome();
}

/// What is on the floor and cannot be removed, such as a character, and the lift with what is in it, which are taken
/// from their places.
Inits unsnapWhatStays(const Inits& onTheFloor) {
    Inits inTheLift;
    for (const Handle<InteractableObjectBaseInit>& object : onTheFloor) {
        if (object && IsTheLift(*object)) {
            inTheLift = walk(*object);
        }
    }
    Inits staying;
    for (const Handle<InteractableObjectBaseInit>& object : onTheFloor) {
        if (!object || !hasSpawnableId(*object)) {
            continue;
        }
        const bool lift = IsTheLift(*object);
        // What rides in the lift stays in it.
        if (lift ||
            (!object->IsAbleToBeDeleted_runtimeOnly() && std::ranges::find(inTheLift, object) == inTheLift.end())) {
            staying.push_back(object);
        }
    }
    // Only their places change: somebody falls onto the new floor with all she wears and holds.
    for (const Handle<InteractableObjectBaseInit>& object : staying) {
        if (object) {
            SnappingExts::UnsnapThisFromItsPlace(*object, true, true);
        }
    }
    return staying;
}

/// Asks for the whole scene to be laid out again, as after a move that no landing made.
void askForASort(const InteractableObjectBaseInit& moved) {
    if (const CommonArgs commonArgs = moved.maybeCommonArgs(); commonArgs && commonArgs->sortingEventHandler) {
        commonArgs->sortingEventHandler->Sort();
    }
}

/// Stands on the floor as a piece of furniture, which other furniture keeps clear of.
bool isFurniture(const InteractableObjectBaseInit& object) {
    return object.backing().surfaceCutoutsBehavior() == SurfaceCutoutsBehavior::ItemsLikeBigFurniture;
}

/// The breadth that the piece takes up along the floor.
Option<std::pair<float, float>> breadthOf(const InteractableObjectBaseInit& piece) {
    const Collider* collider = piece.sceneObject().component<Collider>();
    if (!collider) {
        return None;
    }
    const Bounds box = collider->bounds();
    return std::pair(box.min().x, box.max().x);
}

/// A child's piece of furniture that stays, as a dining table laid with food, falls back where it stood, and the preset
/// may have stood a piece of its own there: a table that lands over a chest of drawers is moved along the floor, with
/// what is on it, to the nearest place where it stands beside the floor's other furniture, if the floor has one.
void keepClearOfFurniture(InteractableObjectBaseInit& piece) {
    const Handle<Surface> floor = piece.IsSnappedToSurface().as<Surface>();
    const Option<std::pair<float, float>> own = breadthOf(piece);
    if (!floor || !own || !isFurniture(piece)) {
        return;
    }
    std::vector<std::pair<float, float>> taken;
    for (const Handle<InteractableObjectBaseInit>& other : floor->snappedObjects()) {
        if (other && other != Handle(piece) && !other->wasDestroyed() && isFurniture(*other)) {
            if (const Option<std::pair<float, float>> breadth = breadthOf(*other)) {
                taken.push_back(*breadth);
            }
        }
    }
    const auto isFree = [&taken](float left, float right) {
        return std::ranges::none_of(
            taken, [&](const std::pair<float, float>& other) { return left < other.second && other.first < right; });
    };
    const auto [left, right] = *own;
    if (isFree(left, right)) {
        return;
    }
    const Bounds area = floor->cachedCollider().bounds();
    const float width = right - left;
    Option<float> best;
    for (const auto& [otherLeft, otherRight] : taken) {
        for (const float from : {otherLeft - width, otherRight}) {
            if (from >= area.min().x && from + width <= area.max().x && isFree(from, from + width) &&
                (!best || std::abs(from - left) < std::abs(*best - left))) {
                best = from;
            }
        }
    }
    if (!best) {
        return;
    }
    piece.getTransform().SetPosition2D(piece.position2D() + Vector2(*best - left, 0));
    floor->KeepOnIt(piece);
    // Drawn by the front edge of its footprint, as where it lands and after a restart, not by its middle, which put it
    // in front of what stands just behind that edge.
    const Vector2 foot = piece.localOffsetForSorting() * XY(piece.getTransform().GetScaleForXFlipping());
    piece.SetLocalSortingPosition({XY(piece.localPosition()) + foot, piece.transform().parent()});
    askForASort(piece);
}

/// She stands with her pivot at `place` on the floor, drawn where her feet now touch it, as where a fall leaves her.
void standAt(InteractableObjectBaseInit& standing, Vector2 place) {
    standing.getTransform().SetPosition2D(place);
    const Vector2 feet =
        place + standing.localOffsetForSorting() * Vector2(standing.getTransform().GetWorldScaleForXFlipping());
    standing.SetLocalSortingPosition(SortingPosition::InferParentFromWp(standing.transform(), Vector3(feet, 0)));
    askForASort(standing);
}

/// Somebody who stood where the preset stands a piece of furniture, as at the back of the empty floor where the
/// furnished one stands a bed, has fallen back behind it, with only her head above it: she steps out to the nearest
/// place where what stands there leaves her face and her body in sight, as a child who brought the bed would expect to
/// find her.
void stepIntoSight(InteractableObjectBaseInit& standing) {
    const bool isPerson = standing.backing().surfaceCutoutsBehavior() == SurfaceCutoutsBehavior::ItemsLikeCharacter ||
                          standing.isCharacter();
    const Handle<Surface> floor = standing.IsSnappedToSurface().as<Surface>();
    if (!isPerson || !floor) {
        return;
    }
    const Option<Vector2> place = Surface::WhereSheIsSeenWhole(*floor, standing);
    if (!place) {
        return;
    }
    standAt(standing, *place);
}

/// Somebody who has come to stand before a piece that a thing went back to, where what is drawn of her hides it, as
/// Theo, who stood beside Home's side table, before the furnished floor's table, which stands a little nearer to him,
/// with his hair over the telephone given back to it, steps aside along the floor the nearer way until it shows, and
/// then out from behind anything there as she steps in. Says whether she moved.
bool stepAsideFromWhatWentBack(InteractableObjectBaseInit& standing, const Inits& given) {
    bool moved = false;
    for (const Handle<InteractableObjectBaseInit>& thing : given) {
        const Handle<ISurface> surface =
            thing && !thing->wasDestroyed() ? thing->IsSnappedToSurface() : Handle<ISurface>();
        if (const Option<float> by = surface ? Surface::StepAsideFrom(*surface, *thing, standing) : None) {
            standAt(standing, standing.position2D() + Vector2(*by, 0));
            stepIntoSight(standing);
            moved = true;
        }
    }
    return moved;
}

/// Gone, or going: what the room editor's bin takes between the preset and the frames that lay down what stays shrinks
/// away where it is, since laid on the new floor or given back to a piece it would go from there while that still
/// listed it.
bool isGoing(const Handle<InteractableObjectBaseInit>& object, const Handle<ObjectResolver>& resolver) {
    return !object || object->wasDestroyed() || (resolver && resolver->IsAnnouncedForDestruction(*object));
}

Inits notGoing(const Inits& objects, const Handle<ObjectResolver>& resolver) {
    Inits left;
    for (const Handle<InteractableObjectBaseInit>& object : objects) {
        if (!isGoing(object, resolver)) {
            left.push_back(object);
        }
    }
    return left;
}

/// Each falls in turn. The sorting manager draws each where it has come to rest before the next one lands: the boots
/// that fell first from the cubby's shelf, still drawn where the shelf had held them, behind the bed that the preset
/// stood there, were taken for hidden already, and the sundress that fell after them lay over them wholly.
void fall(const Inits& objects) {
    for (const Handle<InteractableObjectBaseInit>& object : objects) {
        if (object && !object->wasDestroyed()) {
            object->TryFalling(FALL_BACK);
        }
    }
}

/// What a preset lays down lies on nothing, since its records name no surface: a thing that falls is put on the surface
/// under its foot where the preset has it, whatever else of the preset stands in front of that place, so that it is
/// found there, also after a restart. Walls and whatever sits in a holder stay as they are.
void landLoose(const Inits& objects, SortingManager& sorting) {
    for (const Handle<InteractableObjectBaseInit>& object : objects) {
        if (object && !object->wasDestroyed() && object->isDraggableAbleToFall() && !IsSnappedToSomething(*object)) {
            sorting.PutInItsPlace(*object, FALL_BACK);
        }
    }
}

/// Where a thing of a child's lay that the clearing took off a piece of furniture: in or on which part of the piece, by
/// the piece's template and place, since the piece itself is gone by the time the preset's own stands there.
struct WhereItLay {
    Handle<InteractableObjectBaseInit> thing;
    TemplateAddress piece;
    Vector2 at;
    /// None for the piece itself.
    Option<NestedId> part;
    /// In a holder, such as the toy box's inside or a wardrobe's rail, which no fall reaches; else on a surface.
    bool inAHolder = false;
    /// Where it lay on the surface, in the surface's own frame: the new piece may stand a little to the side of where
    /// the old one stood, or higher, and the thing lies where it lay along the part rather than where it was in the
    /// room, which might be past the new part's end or over it.
    Vector3 onThePart{0};
};

/// Notes where the thing lies on the piece or in it; nothing when it lies on something that is no part of the piece.
Option<WhereItLay> whereItLies(InteractableObjectBaseInit& piece, InteractableObjectBaseInit& thing) {
    const Option<SpawnableObjectId> pieceId = piece.objectId().AsSpawnableObjectId();
    const Handle<ISurface> surface = thing.IsSnappedToSurface();
    const Handle<InteractableObjectBaseInit> on = surface ? Handle(surface->GetInit()) : holderObjectOf(thing);
    if (!pieceId || !on) {
        return None;
    }
    WhereItLay lay{.thing = thing,
                   .piece = pieceId->templateAddress,
                   .at = piece.position2D(),
                   .inAHolder = !surface,
                   .onThePart = surface ? surface->snapParent().inverseTransformPoint(thing.position3D()) : Vector3(0)};
    if (on != Handle(piece)) {
        const NestedObjectId* part = on->objectId().as<NestedObjectId>();
        if (!part || part->parentInstanceId != pieceId->instanceId) {
            return None;
        }
        lay.part = part->nestedId;
    }
    return lay;
}

/// A piece that a preset lays this near where the old one stood stands in its place.
constexpr float SAME_PLACE = 0.5f;

/// The part of the preset's piece that stands where the thing's piece stood, if the preset has one there.
Handle<InteractableObjectBaseInit> samePartOf(const Inits& laid, const WhereItLay& lay,
                                              const ObjectResolver& resolver) {
    for (const Handle<InteractableObjectBaseInit>& piece : laid) {
        if (!piece || piece->wasDestroyed()) {
            continue;
        }
        const Option<SpawnableObjectId> id = piece->objectId().AsSpawnableObjectId();
        if (!id || id->templateAddress != lay.piece || distance(piece->position2D(), lay.at) > SAME_PLACE) {
            continue;
        }
        return lay.part ? resolver.TryGetObjectById(NestedObjectId{*lay.part, id->instanceId}) : piece;
    }
    return nullptr;
}

/// What lay on or in a piece that the preset lays again where it stood goes back there, into or onto the same part of
/// the new piece and where it lay on that part, as it would be found there after a restart: a cushion onto a bed that a
/// child stands in front of, which a fall would not reach, books onto a bookcase out of sight, whose shelves are
/// switched off, and jeans onto the shelf of a shut wardrobe. Says which went back.
Inits giveBack(const std::vector<WhereItLay>& where, const Inits& laid) {
    Inits given;
    CommonArgs sorted;
    for (const WhereItLay& lay : where) {
        InteractableObjectBaseInit* thing = lay.thing.get();
        const CommonArgs commonArgs = thing && !thing->wasDestroyed() ? thing->maybeCommonArgs() : CommonArgs();
        if (!commonArgs || IsSnappedToSomething(*thing) || isGoing(lay.thing, commonArgs->resolver)) {
            continue;
        }
        const Handle<InteractableObjectBaseInit> part = samePartOf(laid, lay, *commonArgs->resolver);
        if (!part) {
            continue;
        }
        if (!lay.inAHolder) {
            // A shelf in a shut wardrobe takes back what lay on it, and hides it again.
            const Handle<Surface> surface = part->GetProperty<Surface>();
            if (surface && surface->CanSnap(*thing, true, SizeRestrictionFitsNoCache::instance())) {
                thing->getTransform().SetPosition2D(Vector2(surface->snapParent().transformPoint(lay.onThePart)));
                surface->SnapSomethingToIt(*thing, true);
                // Where the new part is shorter, the thing keeps to it, as a restart would find it.
                surface->KeepOnIt(*thing);
                if (!surface->IsActive()) {
                    surface->Hide();
                }
                thing->RecalculateLocalSortingPosition();
                given.push_back(lay.thing);
                sorted = commonArgs;
            }
            continue;
        }
        const Handle<ICustomSnapperHolder> holder = part->GetProperty<ICustomSnapperHolder>();
        if (holder &&
            SnappingExts::TrySnappingSomethingOnIt(*holder, *thing, *commonArgs,
                                                   {.isImmediate = true, .logErrors = false}) &&
            IsSnappedToSomething(*thing)) {
            given.push_back(lay.thing);
        }
    }
    if (sorted && sorted->sortingEventHandler) {
        sorted->sortingEventHandler->Sort();
    }
    return given;
}

/// What makes a thing the one it is, apart from where it is and what lies on it or in it: its template and the rest of
/// its record, such as a garment's cut and colour. None for what is not spawned from a template.
Option<std::string> whatItIs(const Handle<InteractableObjectBaseInit>& object, const ObjectResolver& resolver) {
    const Option<SpawnableObjectId> id = object ? object->objectId().AsSpawnableObjectId() : None;
    const auto holder = id ? resolver.TryGetObjectHolder(object) : nullptr;
    const SaveDataPtr record = holder ? holder->CreateSaveData() : nullptr;
    if (!record) {
        return None;
    }
    Json json = Json::object();
    json["t"] = static_cast<int>(record->GetDataType());
    record->WriteToJObject(json);
    json.erase("loc");
    json.erase("pos");
    if (Json* properties = json.find("prs"); properties && properties->isArray()) {
        std::erase_if(properties->elements(), [](const Json& property) {
            const Json* type = property.isObject() ? property.find("t") : nullptr;
            return type && type->isInteger() &&
                   (type->asInt() == static_cast<int>(SerializedPropertyType::SnapperHolder) ||
                    type->asInt() == static_cast<int>(SerializedPropertyType::Surface));
        });
    }
    return id->templateAddress.v + json.write();
}

/// How many things of each kind, by what they are.
using Tally = std::map<std::string, int>;

/// Each thing on the floor with what it is.
std::vector<std::pair<Handle<InteractableObjectBaseInit>, std::string>> whatEachIs(const Inits& objects,
                                                                                   const ObjectResolver& resolver) {
    std::vector<std::pair<Handle<InteractableObjectBaseInit>, std::string>> each;
    for (const Handle<InteractableObjectBaseInit>& object : objects) {
        if (Option<std::string> what = whatItIs(object, resolver)) {
            each.emplace_back(object, std::move(*what));
        }
    }
    return each;
}

/// A loose thing of a child's that the floor keeps, as the snails that wait at the race's start or a robot on the toy
/// shelf, is one that the preset may lay too. What the preset lays stands for what the clearing took, one for one; of
/// what it lays beyond that, each copy of something that the floor keeps goes before it is seen, so that each thing is
/// in the house once and the child's stays, in the place that the preset gives it back or where it falls. Says what is
/// left of what the preset laid.
Inits withoutCopiesOfWhatStays(const Inits& laid, const Inits& staying, const Tally& taken,
                               const PostLoadInitCommonArgs& args) {
    const auto isChildsThing = [](const Handle<InteractableObjectBaseInit>& object) {
        return object && !object->wasDestroyed() && hasSpawnableId(*object) && isSpawned(*object) &&
               object->IsAbleToBeDeleted_runtimeOnly() && isLoose(*object);
    };
    Tally kept;
    for (const Handle<InteractableObjectBaseInit>& object : notGoing(staying, args.resolver)) {
        if (isChildsThing(object)) {
            if (Option<std::string> what = whatItIs(object, *args.resolver)) {
                ++kept[*what];
            }
        }
    }
    if (kept.empty()) {
        return laid;
    }
    const auto laidWithWhatEachIs = whatEachIs(laid, *args.resolver);
    Tally laidOfEach;
    for (const auto& [object, what] : laidWithWhatEachIs) {
        ++laidOfEach[what];
    }
    Tally copies;
    for (const auto& [what, count] : kept) {
        const auto was = taken.find(what);
        const auto more = laidOfEach.find(what);
        copies[what] = std::min(
            count, std::max(0, (more == laidOfEach.end() ? 0 : more->second) - (was == taken.end() ? 0 : was->second)));
    }
    Inits going;
    // A copy that holds some of the preset's own things is no mere copy, and stays with them.
    for (const auto& [object, what] : laidWithWhatEachIs) {
        const auto copy = copies.find(what);
        if (copy != copies.end() && copy->second > 0 && isChildsThing(object) && heldBy(*object).empty()) {
            --copy->second;
            going.push_back(object);
        }
    }
    Inits left;
    for (const Handle<InteractableObjectBaseInit>& object : laid) {
        if (std::ranges::find(going, object) == going.end()) {
            left.push_back(object);
        }
    }
    for (const Handle<InteractableObjectBaseInit>& copy : going) {
        if (copy && !copy->wasDestroyed()) {
            Spawning::Destroy(*copy, *args.resolver, Spawning::DeletePurpose::Destroy, 0, 0);
        }
    }
    return left;
}

} // namespace

bool RoomEditorWholeFloor::isItsGround(const ISurface& surface) const {
    const Handle<Surface> ground = _ground ? _ground->GetProperty() : Handle<Surface>();
    return ground && static_cast<const ISurface*>(ground.get()) == &surface;
}

std::vector<Handle<InteractableObjectBaseInit>> RoomEditorWholeFloor::standingOnTheGround() const {
    // The ground itself and what is fixed to the storey and stands there are not the floor's, nor is what is on them.
    Inits standing;
    if (const Handle<Surface> ground = _ground ? _ground->GetProperty() : Handle<Surface>()) {
        for (const Handle<InteractableObjectBaseInit>& object : ground->snappedObjects()) {
            if (object && isSpawned(*object)) {
                standing.push_back(object);
            }
        }
    }
    return standing;
}

namespace {

/// The floor's own object and all that is on it, each before what is on it, then what stands on the storey's ground.
Inits everythingOn(InteractableObjectBaseInit& floorObject, const Inits& onTheGround) {
    Inits all = walk(floorObject);
    for (const Handle<InteractableObjectBaseInit>& standing : onTheGround) {
        if (standing) {
            appendNew(all, walk(*standing));
        }
    }
    return all;
}

} // namespace

std::vector<Handle<InteractableObjectBaseInit>> RoomEditorWholeFloor::ClearFloor(const PostLoadInitCommonArgs& args) {
    return clear(args, nullptr);
}

std::vector<Handle<InteractableObjectBaseInit>> RoomEditorWholeFloor::clear(
    const PostLoadInitCommonArgs& args,
    const std::function<void(InteractableObjectBaseInit& piece, InteractableObjectBaseInit& thing)>& takingOff) {
    InteractableObjectBaseInit& floorObject = owner();
    Inits staying = unsnapWhatStays(everythingOn(floorObject, standingOnTheGround()));
    // The floor's pieces are what the floor holds: its walls and the floor before them. Its furniture, pictures and
    // toys are what stands or hangs on those pieces or on the storey's ground.
    Inits pieces;
    for (const Handle<InteractableObjectBaseInit>& piece : heldBy(floorObject)) {
        if (piece && isSpawned(*piece)) {
            pieces.push_back(piece);
        }
    }
    Inits furnishing;
    for (const Handle<InteractableObjectBaseInit>& piece : pieces) {
        for (const Handle<InteractableObjectBaseInit>& onIt : heldBy(*piece)) {
            if (!onIt) {
                continue;
            }
            if (isSpawned(*onIt)) {
                appendNew(furnishing, {onIt});
            } else if (std::ranges::find(staying, onIt) == staying.end()) {
                // What is fixed to the storey and stands on a piece of the floor stays, and stands on the new floor
                // once it is there, instead of hanging where it was, or going with the piece from a part of it.
                SnappingExts::UnsnapThisFromEverything(*onIt, true, true);
                staying.push_back(onIt);
            }
        }
    }
    appendNew(furnishing, standingOnTheGround());
    // A loose thing on the floor with others piled on it or in it, the bottom block of a tower or a plate with a cup on
    // it, is a child's with its pile: it stays whole and falls onto the new floor as it stands. Taking the bottom away
    // would let the rest down onto the floor, where the next preset would take the next layer.
    std::erase_if(furnishing, [&staying](const Handle<InteractableObjectBaseInit>& thing) {
        if (!thing || !thing->IsAbleToBeDeleted_runtimeOnly() || !isLoose(*thing)) {
            return false;
        }
        const Inits onIt = heldBy(*thing);
        const bool bearsAPile = std::ranges::any_of(onIt, [&staying](const Handle<InteractableObjectBaseInit>& held) {
            return held && isSpawned(*held) && std::ranges::find(staying, held) == staying.end();
        });
        if (bearsAPile) {
            SnappingExts::UnsnapThisFromEverything(*thing, true, true);
            staying.push_back(thing);
        }
        return bearsAPile;
    });
    // What lies on a piece of furniture or in it, a cushion, a book on a shelf or a dress in a wardrobe, is a child's
    // and no part of the floor: it is taken off and falls onto the new floor with what cannot be removed. So is what
    // belongs to the storey and was put there, such as the attic's robot or its duster on a shelf of the toy shelf,
    // which would otherwise go with the shelf and leave the storey's own object destroyed behind the registry's back.
    for (const Handle<InteractableObjectBaseInit>& thing : furnishing) {
        for (const Handle<InteractableObjectBaseInit>& onIt : heldBy(*thing)) {
            if (onIt && std::ranges::find(staying, onIt) == staying.end()) {
                if (takingOff) {
                    takingOff(*thing, *onIt);
                }
                SnappingExts::UnsnapThisFromEverything(*onIt, true, true);
                staying.push_back(onIt);
            }
        }
    }
    Inits toDestroy;
    for (const Inits* level : {&pieces, &furnishing}) {
        for (const Handle<InteractableObjectBaseInit>& object : *level) {
            if (!object || object == Handle(floorObject)) {
                continue;
            }
            if (object->IsAbleToBeDeleted_runtimeOnly()) {
                toDestroy.push_back(object);
            }
            SnappingExts::UnsnapEverythingAndFall(
                *object,
                {.immediate = true, .unsnapFromNestedObjects = false, .ignoreCharacterSelection = true, .fall = false});
            SnappingExts::UnsnapThisFromEverything(*object, true, true);
        }
    }
    for (const Handle<InteractableObjectBaseInit>& object : toDestroy) {
        if (object && !object->wasDestroyed()) {
            Spawning::Destroy(*object, *args.resolver, Spawning::DeletePurpose::Destroy, 0, 0);
        }
    }
    return staying;
}

void RoomEditorWholeFloor::ClearFloorAndFall(const PostLoadInitCommonArgs& args) {
    fall(ClearFloor(args));
}

std::vector<SaveDataPtr> RoomEditorWholeFloor::GetSaveDatasForThisFloorOnly(const PostLoadInitCommonArgs& args) {
    InteractableObjectBaseInit& floorObject = owner();
    const IObjectId mainId = floorObject.objectId();
    const Inits staying = unsnapWhatStays(everythingOn(floorObject, standingOnTheGround()));
    std::vector<SaveDataPtr> records;
    for (const Handle<InteractableObjectBaseInit>& object : everythingOn(floorObject, standingOnTheGround())) {
        if (const auto holder = args.resolver->TryGetObjectHolder(object)) {
            records.push_back(holder->CreateSaveData());
        }
    }
    fall(staying);

    int counter = 0;
    return Spawning::GenerateNewIds(
        records,
        [&counter](const TemplateAddress& address) {
            return SpawnableObjectId(address, SpawnableInstanceId{format("spId-{}", counter++)});
        },
        [mainId](const SceneObjectId& id) {
            if (const SceneObjectId* main = mainId.as<SceneObjectId>(); main && id == *main) {
                return PLACEHOLDER_SCENE_ID;
            }
            Log::Error(format("Only main object scene ID can be replaced here. found={}, mainObjId={}", id, mainId));
            return id;
        });
}

void RoomEditorWholeFloor::LoadSaveDatasForThisFloorOnly(const PostLoadInitCommonArgs& args,
                                                         std::span<const SaveDataPtr> datas) {
    const SceneObjectId* ownId = owner().objectId().as<SceneObjectId>();
    if (!ownId) {
        throw std::runtime_error("Main object must be a SceneObject.");
    }
    // The records are renumbered before anything is cleared, so that a preset that names another scene object leaves
    // the player's floor as it was.
    const std::vector<SaveDataPtr> renumbered = Spawning::GenerateNewIds(
        datas, [](const TemplateAddress& address) { return SpawnableObjectId::Generate(address); },
        [own = *ownId](const SceneObjectId& id) {
            if (id == PLACEHOLDER_SCENE_ID) {
                return own;
            }
            throw std::runtime_error(format("Only main object scene ID can be replaced here: `{}`. should be `{}`",
                                            id.v, PLACEHOLDER_SCENE_ID.v));
        });
    // What the floor holds now, by what it is, to tell what the clearing takes of each.
    const auto before = whatEachIs(everythingOn(owner(), standingOnTheGround()), *args.resolver);
    std::vector<WhereItLay> where;
    const Inits staying = clear(args, [&where](InteractableObjectBaseInit& piece, InteractableObjectBaseInit& thing) {
        if (Option<WhereItLay> lay = whereItLies(piece, thing)) {
            where.push_back(std::move(*lay));
        }
    });
    Tally taken;
    for (const auto& [object, what] : before) {
        if (isGoing(object, args.resolver)) {
            ++taken[what];
        }
    }
    const Inits laid = withoutCopiesOfWhatStays(Spawning::SpawnObjectsFromSavedStates(renumbered, Vector3(0), args),
                                                staying, taken, args);
    // The pieces stand in their places, and have been sorted, before what stays falls onto the new floor, so that a
    // cushion or a character that falls meets each piece where it is drawn.
    ASync::AfterXFrames(1, [laid, sorting = args.sortingManager, resolver = args.resolver] {
        if (sorting) {
            landLoose(notGoing(laid, resolver), *sorting);
        }
    });
    // What lay on or in a piece that the preset stands in the same place goes back there before the rest falls.
    ASync::AfterXFrames(
        2, [staying, where = std::move(where), laid, resolver = args.resolver, sorting = args.sortingManager] {
            const Inits given = giveBack(where, laid);
            Inits falling;
            for (const Handle<InteractableObjectBaseInit>& object : notGoing(staying, resolver)) {
                if (std::ranges::find(given, object) == given.end()) {
                    falling.push_back(object);
                }
            }
            fall(falling);
            for (const Handle<InteractableObjectBaseInit>& object : falling) {
                if (object && !object->wasDestroyed()) {
                    keepClearOfFurniture(*object);
                }
            }
            for (const Handle<InteractableObjectBaseInit>& object : falling) {
                if (object && !object->wasDestroyed()) {
                    // She sees what has fallen, and whoever has stepped out before her, where each now is.
                    if (sorting) {
                        sorting->SortIfAskedFor();
                    }
                    stepIntoSight(*object);
                }
            }
            // Once all is drawn where it now stands.
            ASync::AfterXFrames(1, [falling, given, sorting] {
                for (const Handle<InteractableObjectBaseInit>& object : falling) {
                    if (object && !object->wasDestroyed() && stepAsideFromWhatWentBack(*object, given) && sorting) {
                        sorting->SortGroupsV2();
                    }
                }
            });
        });
}

} // namespace dv::game
