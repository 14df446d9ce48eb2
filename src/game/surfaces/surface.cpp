/*
 * Keeps the list of what lies on a surface, and takes each thing through landing, hiding, sorting
 * and leaving. Landing and leaving change three things together: the thing's parent, the list
 * `_lying` and the copy of it that is published to subscribers, and their events are sent once all
 * three agree. While a save loads, the limits on touching the things are left alone, and
 * `PostLoadInit` sets them for whatever lies there by then. Sorting first drops things that are
 * gone, then hands one depth on from the owner to the lying things and to what stands elsewhere.
 */
#include "game/surfaces/surface.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/loop/application.h"
#include "game/culling/object_culling_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/emotions_settings.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/layers.h"
#include "game/objects/sorting_data.h"
#include "game/objects/type_assets.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snap_hooks.h"
#include "game/snapping/snap_types.h"
#include "game/snapping/stacking_rules.h"
#include "game/touch/interactions_manager.h"
#include "kit/transforms/hierarchy.h"

#include <algorithm>

namespace dv::game {

namespace {

// A type of its own, because `app().local` is asked by type.
struct SurfaceEmotionSetOverrideRegistration {
    SurfaceEmotionSetOverride override;
};

// Gives a reference, so that registering writes to the same place that the lookup reads.
SurfaceEmotionSetOverride& surfaceEmotionSetOverride() {
    return app().local<SurfaceEmotionSetOverrideRegistration>().override;
}

using InitHandle = Handle<InteractableObjectBaseInit>;

constexpr auto SURFACE_TAG = "surface";

/// It does not look into other objects.
Collider* findSurfaceCollider(SceneObject& object) {
    // The object's own collider wins over those below it, and the first one found ends the search.
    // Only children are tested for a holder, so the object that the search starts from may have
    // one.
    Collider* found = object.layer() == Layers::SURFACE ? object.component<Collider>() : nullptr;
    for (SceneObject* child : object.children()) {
        if (!found && !child->component<InteractableObjectHolder>()) {
            found = findSurfaceCollider(*child);
        }
    }
    return found;
}

void tellIce(const InitHandle& object) {
    if (const auto ice = object ? object->GetProperty<IFreezesWithSnapped>() : nullptr) {
        ice->SnapHierarchyChanged();
    }
}

// A handle can still lead to an object whose transform is already missing, and such an object can
// be neither sorted nor placed.
bool isGone(const InitHandle& object) {
    return !object || !object->getTransform();
}

// For messages about an object that can no longer be asked for its name.
std::string lastNameOf(const InitHandle& object) {
    return object.remains() ? object.remains()->name() : "null";
}

} // namespace

// Takes the place of whatever was registered before; an empty function brings back the surfaces'
// own sets.
void RegisterSurfaceEmotionSetOverride(SurfaceEmotionSetOverride override) {
    surfaceEmotionSetOverride() = std::move(override);
}

Handle<ITovoSpineCharacterNonHandsEmotionSurfaceSet>
Surface::GetCharacterEmotionSetFor(const Handle<CharacterSnapType>& type) const {
    // An override that answers null for this surface has no say, and the surface's own table
    // decides. A kind missing there too gives null.
    if (const SurfaceEmotionSetOverride& override = surfaceEmotionSetOverride()) {
        if (Handle<ITovoSpineCharacterNonHandsEmotionSurfaceSet> set = override(*this)) {
            return set;
        }
    }
    const auto* set = _characterEmotionSets.find(type);
    return set ? Handle<ITovoSpineCharacterNonHandsEmotionSurfaceSet>(*set) : nullptr;
}

// Only settings are listed here. What changes in play, such as `_lying` or `_disabledObjects`, is
// not among them.
void Surface::describe(TypeBuilder<Surface>& type) {
    type.field("_cachedCollider", &Surface::_cachedCollider);
    type.field("_snapParent", &Surface::_snapParent);
    type.field("_preventFurnitureFromSnapping", &Surface::_preventFurnitureFromSnapping);
    type.field("_disableObjectsVisually", &Surface::_disableObjectsVisually);
    type.field("_allowStackingOnChildren", &Surface::_allowStackingOnChildren);
    type.field("_allowSnappingOnItsChildren", &Surface::_allowSnappingOnItsChildren);
    type.field("_sortingType", &Surface::_sortingType);
    type.field("_surfaceTypes", &Surface::_surfaceTypes).notNull();
    type.field("_restrictObjectsBySize", &Surface::_restrictObjectsBySize);
    type.field("_sizeRestriction", &Surface::_sizeRestriction);
    type.field("_banObjectsBySnapTypes", &Surface::_banObjectsBySnapTypes).notNull();
    type.field("_objectInFront", &Surface::_objectInFront);
    type.field("_snapAnimation", &Surface::_snapAnimation);
    type.field("_itemTransformsForEmotions", &Surface::_itemTransformsForEmotions);
    type.field("_characterEmotionSets", &Surface::_characterEmotionSets);
    type.field("_emotionSettings", &Surface::_emotionSettings);
    type.field("_clampYForCutouts", &Surface::_clampYForCutouts);
    type.field("_surfacesToConsiderForCutouts", &Surface::_surfacesToConsiderForCutouts).notNull();
    type.field("_autoIncludeAlreadySnappedObjectsForCutouts", &Surface::_autoIncludeAlreadySnappedObjectsForCutouts);
    type.field("_keepLyingObjectsApart", &Surface::_keepLyingObjectsApart);
    type.field("_reachBelowTop", &Surface::_reachBelowTop);
}

void Surface::Initialize(InteractableObjectBaseInit& init) {
    if (_snapParent.isEmpty()) {
        _snapParent = init.transform();
    }
    // The search may find nothing, and the handle then stays empty, which `KeptOnIt` allows for.
    if (_cachedCollider.isEmpty()) {
        _cachedCollider = findSurfaceCollider(init.sceneObject());
    }
    InitializeCutouts();
}

void Surface::PostLoadInit(const PostLoadInitCommonArgs&) {
    if (!hasOwner()) {
        Log::Error((_snapParent ? DebugPath(*_snapParent) : "null") + " Surface was not initialized!", _snapParent);
    }
    for (const InitHandle& object : snappedObjects()) {
        if (object) {
            // `SnapSomethingToIt` skips this step while a save loads, so it is made up for here.
            TryChangeChildrenInteractionState(*object, true);
            // A save may keep a thing on a part of a surface that is no longer there, since a surface's outline may
            // change from one version of the game to the next, as the workshop's workbench now ends where the
            // gravity chamber begins.
            KeepOnIt(*object);
        }
    }
}

void Surface::KeepOnIt(InteractableObjectBaseInit& object) const {
    const MovableAbstraction movable = object.getTransform();
    const Vector2 pivot = movable.position2D();
    // The exact comparison is meant: a thing that needs no move gets its own x back unchanged, and
    // its transform is not written.
    if (const float x = KeptOnIt(object, pivot.x); x != pivot.x) {
        movable.SetPosition2D({x, pivot.y});
    }
}

// Works on the middle of the foot, not on the pivot, and turns the result back into a pivot. With
// an area from 0 to 10, a foot 2 wide, a margin of 0.1, the pivot at 10.5 and the foot's middle at
// 10.7, `half` is 1.1, the middle is brought to 8.9, and the pivot to 8.7.
float Surface::KeptOnIt(const InteractableObjectBaseInit& object, float pivotX) const {
    // Only a top or a shelf, which takes no furniture: a floor is laid out afresh after the load, and a landing with
    // cut-outs may cross the end of its collider where another surface goes on.
    if (!_preventFurnitureFromSnapping || hasCutouts() || !_cachedCollider) {
        return pivotX;
    }
    const CommonArgs commonArgs = object.maybeCommonArgs();
    const float margin = commonArgs ? commonArgs->gameSettings().globalSurfaceOffsetFromEdges() : 0;
    const SortingData& footprint = object.currentSortingData();
    // The foot's distance from the pivot is measured where the object is now, and then carried
    // over to `pivotX`, which may be another place.
    const float foot =
        footprint.WorldPosForBottomAreaCenter(object.transform()).x - object.getTransform().position2D().x + pivotX;
    const Bounds area = _cachedCollider->bounds();
    // Only the middle counts here: a thing that merely juts out over an end stays. Once its middle
    // is past the end, it is brought in with its whole foot.
    if (foot >= area.min().x && foot <= area.max().x) {
        return pivotX;
    }
    // A thing wider than the area gets half the area instead, so that both limits below meet in
    // the middle. Otherwise the lower one would exceed the upper, which `std::clamp` does not
    // allow.
    const float half = std::min(footprint.bottomArea2DSize().x / 2 + margin, area.size().x / 2);
    const float within = std::clamp(foot, area.min().x + half, area.max().x - half);
    return pivotX + within - foot;
}

void Surface::SnapSomethingToIt(InteractableObjectBaseInit& snappedItem, bool isImmediately) {
    const auto handler = snappedItem.GetProperty<ISurfaceLandingHandler>();
    // A handler that returns true has dealt with the landing itself, and the thing is not put on
    // the list. Without common arguments it is not asked.
    if (const CommonArgs commonArgs = snappedItem.maybeCommonArgs();
        handler && commonArgs && handler->HandleSnappingToSurface(*this, *commonArgs)) {
        return;
    }
    const InitHandle item = snappedItem;
    if (Contains(_lying, item)) {
        Log::Warning("Surface already contains object " + DebugPath(item->transform()));
        return;
    }
    // Taking it as a child would close a loop in the hierarchy.
    if (IsParentOf(_snapParent, item->transform())) {
        Log::Error(format("Surface: `{}` cannot lie on a surface that it carries.", DebugPath(item->transform())),
                   item);
        return;
    }
    // Comes after the refusals above, so that a refused thing stays on the surface where it was,
    // and before the new parent is set, since leaving the old surface clears the parent.
    if (item->IsSnappedToSurface()) {
        item->TrySurfaceUnsnap();
    }

    if (!owner().isLoadingSave()) {
        TryChangeChildrenInteractionState(snappedItem, true);
    }
    snappedItem.SnapToSurface_FromSurfaceOnly(this);
    snappedItem.getTransform().SetParentAdvanced(&snapParent());
    _lying.push_back(item);
    publishLying();
    // Whoever listens finds the parent, the list and the published copy already up to date.
    _onSnap.Push(item);
    // A listener may have taken the thing off again just now, and then no animation must start for
    // it here.
    if (_snapAnimation && Contains(_lying, item)) {
        _snapAnimationRuns[item] =
            _snapAnimation->Animate(snappedItem.getTransform(), isImmediately, {}, TargetData(snappedItem));
    }

    // Told last, when the new hierarchy is complete: the thing itself, and whatever its own
    // snappers hold.
    tellIce(item);
    if (const auto holder = snappedItem.GetProperty<ICustomSnapperHolder>()) {
        std::ranges::for_each(holder->TryGetSnappedInits(), tellIce);
    }
}

void Surface::UnSnapSomethingFromIt_FromInteractableObjectOnly(InteractableObjectBaseInit& snappedItem) {
    if (!owner().isLoadingSave()) {
        TryChangeChildrenInteractionState(snappedItem, false);
    }
    const InitHandle item = snappedItem;
    if (!Contains(_lying, item)) {
        Log::Error("Could not find object " + snappedItem.name() + " to unsnap from Surface.");
        return;
    }
    // The entry leaves the map before the animation is ended, so it cannot be ended twice. This
    // happens while the thing still hangs under the surface.
    if (const auto run = _snapAnimationRuns.extract(item)) {
        run.mapped()();
    }
    // Asked for while the thing is still attached, and run as the last step, after it has left.
    const auto afterUnsnapping = owner().BeforeUnsnappingFromRootObjectInsideCharSelection();
    const MovableAbstraction& movable = snappedItem.getTransform();
    // Must be read before the parent goes, as the parent's mirroring is part of it.
    const bool facedBack = movable.GetWorldScaleForXFlipping().x < 0;
    movable.SetParentAdvanced(nullptr, true, true);
    // Its own scale stays, but not its mirror: a thing taken off furniture that the room editor has turned round
    // faces the way that it showed there, where keeping its own scale alone turned it round as it left.
    if (const Vector3 scale = movable.localScale(); (scale.x < 0) != facedBack) {
        // Under a parent mirrored to -1, a thing with its own x scale of 1 shows as -1. Freed, it
        // would show as 1, so its own x becomes -1.
        movable.SetLocalScale(scale * Vector3(-1, 1, 1));
    }
    std::erase(_lying, item);
    publishLying();
    _onUnSnap.Push(item);
    // `Show` goes through this list alone, so a thing that left while hidden would otherwise stay
    // hidden. What was never hidden is not touched.
    if (std::erase(_disabledObjects, item) > 0) {
        ToggleVisibilityOfObjectInside(snappedItem, true);
    }
    InteractionsManagerInit::SetInteractionsBlockedForDraggedItemStack(snappedItem, false);
    afterUnsnapping();
}

void Surface::TryChangeChildrenInteractionState(InteractableObjectBaseInit& snappedItem, bool applyRestrictions) {
    TryChangeChildrenInteractionStateStatic(owner(), snappedItem, applyRestrictions,
                                            {_allowStackingOnChildren, _allowSnappingOnItsChildren}, SURFACE_TAG);
}

void Surface::CompleteFalls() {
    // Walks a copy of the list, so a fall that changes what lies here does not upset the loop.
    // Each thing finishes its own fall before those on top of it.
    for (const InitHandle& object : snappedObjects()) {
        if (const auto draggable = object ? object->GetProperty<IDraggable>() : nullptr) {
            draggable->TryCompleteFall();
        }
        if (const auto surface = object ? object->GetProperty<Surface>() : nullptr) {
            surface->CompleteFalls();
        }
    }
}

void Surface::Hide() {
    _isActive = false;
    for (const InitHandle& object : snappedObjects()) {
        // What is switched off by a tag, as out of sight, would otherwise come back on the hidden surface.
        const bool canAppear =
            object && (object->sceneObject().isActiveSelf() || !object->sceneObjectDisablers().empty());
        // What is switched off without a tag is not noted, so `Show` will not switch it on. A
        // second call adds no duplicates, but does hide what has landed since the first.
        if (canAppear && !Contains(_disabledObjects, object)) {
            _disabledObjects.push_back(object);
            ToggleVisibilityOfObjectInside(*object, false);
        }
    }
}

void Surface::Show() {
    _isActive = true;
    // The list is emptied before anything is shown, so that whatever this sets off finds nothing
    // left to show.
    for (const InitHandle& object : std::exchange(_disabledObjects, {})) {
        if (object) {
            ToggleVisibilityOfObjectInside(*object, true);
        }
    }
}

void Surface::ToggleVisibilityOfObjectInside(InteractableObjectBaseInit& init, bool active) {
    if (_disableObjectsVisually) {
        init.SetDisableObjectTag(SURFACE_TAG, !active);
        // Culling is brought up to date at once, except during a load.
        if (!owner().isLoadingSave()) {
            init.initParameters().objectCullingManager->UpdateObject(init, false, false);
        }
        return;
    }
    // The tag is this surface's own, because the walk below reaches whole stacks: a cup on a tray
    // on a shelf can be blocked by both tray and shelf, and each lifts its own block.
    const std::string tag = std::to_string(serial());
    RunActionOnThisAndAllSnappedObjectsRecursive(init, [&](InteractableObjectBaseInit& object) {
        object.SetInteractionsBlockState(tag, !active);
        if (const auto draggable = object.GetProperty<IDraggable>()) {
            draggable->SetBlockedState(tag, !active);
        }
        if (const auto surface = object.GetProperty<ISurface>()) {
            // Sets only the flag; what lies on that surface is reached by the same walk.
            surface->SetActive(active);
        }
        return VisitResult::Continue;
    });
}

LyingObjects Surface::currentlySnappedWithAdditional_allocates() const {
    // A copy for callers to keep. What stands elsewhere is not in it.
    LyingObjects all = _lying;
    all.insert(all.end(), _objectsToSortAdditionally.begin(), _objectsToSortAdditionally.end());
    return all;
}

// Takes the depth reached so far and returns the depth reached after everything here, so that the
// caller can go on from there.
float Surface::SortItself(int recursionDepth, float zSoFar) {
    const float z = owner().SortItselfWithoutCheckingForObjGroup(zSoFar);
    // Has to come before the pointers are gathered, as a destroyed object would give a null one.
    forgetDestroyedObjects();

    Pooled<LyingObjects> standing;
    collectStandingElsewhere(*standing);
    Pooled<std::vector<ISortable*>> sortables;
    // All three go into one list, so that the sorting type orders them among each other and not
    // list by list.
    for (const LyingObjects* objects : {&_lying, &_objectsToSortAdditionally, &*standing}) {
        for (const InitHandle& object : *objects) {
            sortables->push_back(object.get());
        }
    }
    float reached =
        SortingHelpers::SortObjectsV2(*sortables, z, _sortingType, _objectInFront ? &*_objectInFront : nullptr,
                                      recursionDepth, owner().maybeObjectResolver().get());
    // Each starts from the depth that the one before it reached, so their order in the list
    // matters.
    for (const Handle<IStandsWithASurface>& elsewhere : _standingElsewhere) {
        if (elsewhere) {
            reached = elsewhere->placeOverStanding(recursionDepth, reached);
        }
    }
    return reached;
}

void Surface::collectStandingElsewhere(LyingObjects& into) const {
    for (const Handle<IStandsWithASurface>& elsewhere : _standingElsewhere) {
        if (elsewhere) {
            elsewhere->collectStanding(into);
        }
    }
}

void Surface::collectHidingElsewhere(LyingObjects& into) const {
    for (const Handle<IStandsWithASurface>& elsewhere : _standingElsewhere) {
        if (elsewhere) {
            elsewhere->collectHiding(into);
        }
    }
}

void Surface::sortAlsoWhatStandsOn(const Handle<IStandsWithASurface>& elsewhere) {
    // Listed twice, it would be collected and placed twice in each sorting.
    if (elsewhere && !Contains(_standingElsewhere, elsewhere)) {
        _standingElsewhere.push_back(elsewhere);
    }
}

void Surface::stopSortingWhatStandsOn(const Handle<IStandsWithASurface>& elsewhere) {
    std::erase(_standingElsewhere, elsewhere);
}

void Surface::forgetDestroyedObjects() {
    // Searches afresh after each removal, and holds a copy of the handle, since erasing moves the
    // elements.
    while (const Option<InitHandle> gone = FirstOpt(_lying, isGone)) {
        Log::Error(
            format("Object {} snapped to surface {} is missing a transform! It will be removed from the surface.",
                   lastNameOf(*gone), DebugPath(owner().transform())));
        std::erase(_lying, *gone);
        _snapAnimationRuns.erase(*gone);
        publishLying();
    }
    // These are not part of the published list, so nothing is published.
    while (const Option<InitHandle> gone = FirstOpt(_objectsToSortAdditionally, isGone)) {
        Log::Error(format("Object {} in objectsToSortAdditionally of surface {} is missing a transform! It will be "
                          "removed from the list.",
                          lastNameOf(*gone), DebugPath(owner().transform())));
        std::erase(_objectsToSortAdditionally, *gone);
    }
}

void Surface::RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) {
    // The loop runs over a copy, so the visitor may take things off the surface.
    for (const InitHandle& object : snappedObjects()) {
        if (object) {
            RunActionOnThisAndAllSnappedObjectsRecursive(*object, actionOnVisit, recursionDepth);
        }
    }
}

void Surface::GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) {
    const auto enter = [&](InteractableObjectBaseInit& object) {
        // Everything found, however deep in the stack, is entered under this surface's owner.
        dictToPopulate.set(object, owner());
        return VisitResult::Continue;
    };
    // The lying things are one level further down than the owner, which is entered last, under
    // itself.
    RunActionOnSnappedObjectsRecursive(enter, recursionDepth + 1);
    enter(owner());
}

} // namespace dv::game
