#pragma once

#include "core/reactive/subject.h"
#include "core/values/min_max.h"
#include "game/objects/forwarders.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/object_group_interface.h"
#include "game/snapping/snap_types.h"
#include "game/sorting/landing.h"
#include "game/sorting/sorting_helpers.h"
#include "game/surfaces/surface_interface.h"

#include <memory>

namespace dv::game {

class Surface;

/// A set of emotions that a component on the surface's object offers in place of the surface's own sets, for every
/// kind of character; empty where there is none. The tools that make such components register it.
using SurfaceEmotionSetOverride = std::function<Handle<ITovoSpineCharacterNonHandsEmotionSurfaceSet>(const Surface&)>;
void RegisterSurfaceEmotionSetOverride(SurfaceEmotionSetOverride override);

class SurfaceSaveData;

/// A floor, a table top, a shelf: it says what may land on it and where, keeps the list of what lies on it, and lays
/// that out in front of itself. Its collider is on the surface layer, with a `SurfaceForwarder` beside it.
class Surface final : public ISerializedInteractable, public ISurface, public IObjectGroup {
public:
    using SaveData = SurfaceSaveData;
    using CollectSurfaceCutouts = game::CollectSurfaceCutouts;
    /// An object with its own record, which may be null; None for an unknown id.
    using SnapDataLookup =
        std::function<Option<std::pair<Handle<InteractableObjectBaseInit>, SaveDataPtr>>(const IObjectId&)>;
    /// Runs a step once every object of the load has been restored to its place.
    using AfterRestoring = std::function<void(std::function<void()>)>;

    static void describe(TypeBuilder<Surface>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    /// A thing whose record gives no place (one that stays where it is authored) keeps its authored place in the
    /// world, which is known only once the surface's own object stands where it was saved.
    void SetStateFromSave(const SurfaceSaveData& saveData, const SnapDataLookup& getSnapData,
                          const AfterRestoring& later);

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    Transform& snapParent() const override { return *_snapParent; }
    Collider& cachedCollider() const override { return *_cachedCollider; }
    const SerializableHashSet<Handle<SurfaceType>>& getSurfaceTypes() const override { return _surfaceTypes; }
    const SerializableDictionary<std::string, Handle<Transform>>& itemTransformsForEmotions() const override {
        return _itemTransformsForEmotions;
    }
    /// What stands beside the surface for every kind of character, else its own set for that kind.
    Handle<ITovoSpineCharacterNonHandsEmotionSurfaceSet>
    GetCharacterEmotionSetFor(const Handle<CharacterSnapType>& type) const override;
    Handle<TovoSpineCharacterNonHandsEmotionSurfaceSettings>
    GetCharacterEmotionSettingsFor(const Handle<TovoSpineCharacterNonHandsEmotionSurface>& emotion) const override {
        const auto* settings = _emotionSettings.find(emotion);
        return settings ? settings->handle() : nullptr;
    }

    bool IsActive() const override { return _isActive; }
    void SetActive(bool active) override { _isActive = active; }
    void Hide() override;
    void Show() override;
    void ToggleVisibilityOfObjectInside(InteractableObjectBaseInit& init, bool active);
    /// Whether it may lie on this surface at all: a shelf or a top takes a fixed piece of the floor only when the piece
    /// names it as its place.
    bool MayHold(const InteractableObjectBaseInit& init) const;

    // Landing
    bool CanSnap(InteractableObjectBaseInit& init, bool allowSnapToInactive,
                 ISizeRestrictionFitsCache& sizeRestrictionFitsCache);
    /// Where the object comes to rest when its fall meets the surface at `hitPoint`. With cut-outs that is a free place
    /// near `startPos`, or near where the object is, and there may be none. `mindingOnly`, when given, is all that
    /// the fall minds of what lies there: its cut-outs are those of that one alone, and so is its sight. Where it
    /// can, it lands with its box clear of each of `apartFrom`, world boxes of things that are about to lie there.
    /// `mindsTheMenu`: where it can, it lands where the emotions menu showing over the screen leaves it in sight, and
    /// clear of what the buttons fixed to the screen's sides hide at the floor's ends; along a shelf or a counter it
    /// lands where it and the small things there leave each other in sight, and else it falls past.
    static Option<PartialFallResult> TypicalFallForObject(const ISurface& surface, SurfaceForwarder& surfaceForwarder,
                                                          Vector2 hitPoint, InteractableObjectBaseInit& objInit,
                                                          Option<Vector3> startPos,
                                                          bool allowPlacingOutsideCollidersForCutouts,
                                                          const InteractableObjectBaseInit* mindingOnly = nullptr,
                                                          std::span<const MinMaxVector2> apartFrom = {},
                                                          bool mindsTheMenu = false);
    /// Where somebody who stands on the surface steps to, where a piece of furniture has come to stand in front of her
    /// and hides her but for her head, as a bed that a preset stands where she stood at the back of the empty floor:
    /// the nearest free place among the surface's cut-outs where nothing drawn in front of her covers her face or her
    /// chest, nor more than half of her, and where she hides none of the toys nor anybody behind her. None where she is
    /// seen so already, or where no place near is.
    static Option<Vector2> WhereSheIsSeenWhole(const ISurface& surface, InteractableObjectBaseInit& standing);
    /// How far towards `slideEnd` a thing that has landed on the surface with its pivot at `landing`, and slides on
    /// past it, may go and still lie where the surface's cut-outs leave it room, as they left it at the landing: a
    /// thing flung towards a parked car stops before it comes behind the car, where the car keeps the floor clear and
    /// no finger would find it. On a surface without cut-outs it slides all the way.
    static float SlideEndWithRoom(const ISurface& surface, InteractableObjectBaseInit& objInit, Vector2 landing,
                                  float slideEnd);
    /// Where the object stands when its fall meets the surface at `hitPoint` and nothing else on it is minded, as on a
    /// surface without cut-outs; it is kept inside the surface's outline when it is set there.
    static PartialFallResult FallIgnoringCutouts(SurfaceForwarder& surfaceForwarder, Vector2 hitPoint,
                                                 InteractableObjectBaseInit& objInit);
    /// On a surface without cut-outs, a smaller thing that would land out of sight behind somebody standing there,
    /// behind her legs or her body, is brought forward to just in front of her feet, as far as the surface reaches. She
    /// hides the stretch behind her that she keeps clear on a surface with cut-outs. Only what is carried about is
    /// moved so; furniture and people land as they fall. It is asked of the landing that the search has chosen, so that
    /// being brought forward does not rank the surface below another that lies behind her as well.
    static void KeepInSightOfPeople(const ISurface& surface, const InteractableObjectBaseInit& falling,
                                    PartialFallResult& fall);
    /// How far `standing`, who stands before the piece of furniture that `surface` is part of, steps along her floor,
    /// the nearer way, so that what is drawn of her leaves `thing`, which lies on `surface`, in sight, with at least
    /// half of it showing where a finger takes it. None where she leaves it so already, or where no step within reach
    /// does. Out of view she is measured as she shows once the view comes there. A preset that gives a thing back to
    /// a piece standing a little aside from the old one asks it of whoever has come to stand there.
    static Option<float> StepAsideFrom(const ISurface& surface, const InteractableObjectBaseInit& thing,
                                       const InteractableObjectBaseInit& standing);
    /// What lies on the surface where `standing` has just come to stand, as a truck that has driven in over it, and
    /// would be hidden behind it, falls to the nearest place clear of it, which the surface's cut-outs now keep for
    /// it; what shows beside or above it, what brings cut-outs itself, and a fixed piece that no finger moves, as the
    /// chair behind a reception desk or a ward's bed, stay where they lie. What is put out so together lies side by
    /// side, each beside those put out before it, where there is room for that. Where the surface's cut-outs leave no
    /// room for one, as on a floor crowded beside the car, it comes out all the same, clear of `standing` alone.
    void PutOutFromBehind(const InteractableObjectBaseInit& standing);

    // What lies on it
    /// A thing that lies on a top or a shelf with its foot past one of its ends, where it would float over nothing,
    /// is moved along it onto that end, and still lies on it. A load does so with everything that it finds lying there.
    void KeepOnIt(InteractableObjectBaseInit& object) const;
    /// The x that `KeepOnIt` leaves the object's pivot at, were it at `pivotX` at its height.
    float KeptOnIt(const InteractableObjectBaseInit& object, float pivotX) const;
    void SnapSomethingToIt(InteractableObjectBaseInit& snappedItem, bool isImmediately) override;
    void UnSnapSomethingFromIt_FromInteractableObjectOnly(InteractableObjectBaseInit& snappedItem) override;
    LyingObjects snappedObjects() const override { return _lying; }
    RxVal<LyingObjects> currentlySnapped() const override { return _currentlySnapped; }
    Observable<Handle<InteractableObjectBaseInit>> onSnap() const { return _onSnap; }
    Observable<Handle<InteractableObjectBaseInit>> onUnSnap() const { return _onUnSnap; }
    void CompleteFalls() override;
    void TryChangeChildrenInteractionState(InteractableObjectBaseInit& snappedItem, bool applyRestrictions) override;

    // Cut-outs. The room editor's floors set theirs in code.
    bool hasCutouts() const override { return static_cast<bool>(_getCutoutsList); }
    const CollectSurfaceCutouts& getCutoutsList() const override { return _getCutoutsList; }
    Option<MinMaxFloat> clampYForCutouts() const override { return _clampYForCutouts; }
    std::span<const Handle<Surface>> surfacesToConsiderForCutouts() const override;
    bool keepsLyingObjectsApart() const override { return _keepLyingObjectsApart; }
    float reachBelowTop() const { return _reachBelowTop; }
    void setGetCutoutsList(CollectSurfaceCutouts collector) { _getCutoutsList = std::move(collector); }
    void setClampYForCutouts(Option<MinMaxFloat> limits) { _clampYForCutouts = limits; }
    void setSurfacesToConsiderForCutouts(std::vector<Handle<Surface>> surfaces) {
        _cutoutSurfaces = std::move(surfaces);
    }
    void setAdditionalCutoutColliders(std::vector<Cutout> cutouts) { _additionalCutoutColliders = std::move(cutouts); }
    /// What else a thing keeps clear of here, by its size and kind: on the attic's floor, what stands at the foot of
    /// the wall keeps its top out from under the roof's slopes.
    void setCutoutsBySize(CollectSurfaceCutouts collector) { _cutoutsBySize = std::move(collector); }
    void InitializeCutouts();

    // Draw order
    SortingType sortingType() const { return _sortingType; }
    /// Laid out among the lying objects without lying here.
    LyingObjects& objectsToSortAdditionally() { return _objectsToSortAdditionally; }
    LyingObjects currentlySnappedWithAdditional_allocates() const;
    /// From now on, what stands there is laid out among the lying objects, by the same order.
    void sortAlsoWhatStandsOn(const Handle<IStandsWithASurface>& elsewhere);
    /// Once what stands there has gone elsewhere, as a group that is lifted off.
    void stopSortingWhatStandsOn(const Handle<IStandsWithASurface>& elsewhere);
    /// Adds what stands elsewhere and is laid out among the lying objects now, such as a transporter's vehicle on its
    /// road.
    void collectStandingElsewhere(LyingObjects& into) const;
    /// Adds those of them that hide what lies behind them now.
    void collectHidingElsewhere(LyingObjects& into) const;
    Option<ObjectInFront> objectInFront() const override { return _objectInFront; }
    float SortItself(int recursionDepth, float zSoFar) override;

    SizeRestriction* sizeRestriction() override { return _restrictObjectsBySize ? &_sizeRestriction : nullptr; }
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) override;
    void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void publishLying() { _currentlySnapped.setValue(_lying); }
    void forgetDestroyedObjects();
    bool bans(const InteractableObjectBaseInit& init) const;
    void collectCutouts(const Droppable& droppable, std::vector<Cutout>& results) const;

    /// Unless set: the object's collider on the surface layer, and the object's own transform.
    Handle<Collider> _cachedCollider;
    Handle<Transform> _snapParent;
    bool _preventFurnitureFromSnapping = false;
    /// Otherwise `Hide` leaves its objects in sight, and only blocks them.
    bool _disableObjectsVisually = true;
    bool _allowStackingOnChildren = true;
    bool _allowSnappingOnItsChildren = true;
    SortingType _sortingType = SortingType::YPosition;
    SerializableHashSet<Handle<SurfaceType>> _surfaceTypes;
    bool _restrictObjectsBySize = false;
    SizeRestriction _sizeRestriction;
    std::vector<Owned<IHolderSnapType>> _banObjectsBySnapTypes;
    Option<ObjectInFront> _objectInFront;
    Owned<IAnimation> _snapAnimation;
    SerializableDictionary<std::string, Handle<Transform>> _itemTransformsForEmotions;
    SerializableDictionary<Handle<CharacterSnapType>, Handle<TovoSpineCharacterNonHandsEmotionSurfaceSet>>
        _characterEmotionSets;
    SerializableDictionary<Handle<TovoSpineCharacterNonHandsEmotionSurface>,
                           Owned<TovoSpineCharacterNonHandsEmotionSurfaceSettings>>
        _emotionSettings;
    Option<MinMaxFloat> _clampYForCutouts;
    std::vector<Handle<SurfaceForwarder>> _surfacesToConsiderForCutouts;
    bool _autoIncludeAlreadySnappedObjectsForCutouts = false;
    /// A shelf whose things stand side by side: no footprint lands on another.
    bool _keepLyingObjectsApart = false;
    /// How far below the top of its area the middle of a thing may be that a finger lets go with its foot under the
    /// area, for it to land here all the same: a belt's tread shows below the belt's top, and what is seen held over
    /// it lands on it.
    float _reachBelowTop = 0;

    bool _isActive = true;
    /// The reactive value holds a copy, so that sorting can read the list without making one.
    LyingObjects _lying;
    RxRef<LyingObjects> _currentlySnapped;
    LyingObjects _objectsToSortAdditionally;
    std::vector<Handle<IStandsWithASurface>> _standingElsewhere;
    /// What `Hide` has hidden.
    LyingObjects _disabledObjects;
    /// Each ends when its object leaves.
    std::map<Handle<InteractableObjectBaseInit>, AnimationDispose> _snapAnimationRuns;
    Subject2<Handle<InteractableObjectBaseInit>> _onSnap;
    Subject2<Handle<InteractableObjectBaseInit>> _onUnSnap;
    CollectSurfaceCutouts _getCutoutsList;
    Option<std::vector<Handle<Surface>>> _cutoutSurfaces;
    std::vector<Cutout> _additionalCutoutColliders;
    CollectSurfaceCutouts _cutoutsBySize;
};

/// What lies on a surface, in the order of landing.
class SurfaceSaveData final : public ISerializedInteractableSaveData {
public:
    static constexpr std::string_view SURFACE_KEYS = "srf";

    /// In the blocks of the save that makes the record, as the record itself is.
    using ObjectIds = std::vector<IObjectId, ScopeAllocator<IObjectId>>;

    explicit SurfaceSaveData(ObjectIds ids) : snappedObjectsIds(std::move(ids)) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const ObjectIds snappedObjectsIds;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::Surface; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override {
        return {snappedObjectsIds.begin(), snappedObjectsIds.end()};
    }
    PropertySaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const PropertyRestore& restore) const override;
};

/// Beside a surface's collider, so that a falling object finds it.
class SurfaceForwarder final : public CustomInteractableObjectForwarder<Surface> {};

/// What the round buttons fixed to the screen's sides, and the HUD's parts that stand over the world, hide of the world
/// for good, such as the drawer's button at the bottom left with the view at the floor's left end, as boxes of the
/// world. Empty where nothing is hidden.
std::vector<MinMaxVector2> hiddenUnderTheFixedButtons(const CommonArgs& commonArgs);

/// Where a thing lands on a surface from one start and another, each as `Surface::TypicalFallForObject` tells it with
/// its hit point and start and no more: what lies there and what the thing must keep clear of and leave in sight are
/// looked at once, for the starts that one search tries, one after another, while nothing moves.
class SurfaceFalls {
public:
    SurfaceFalls(const ISurface& surface, SurfaceForwarder& surfaceForwarder, InteractableObjectBaseInit& objInit,
                 bool allowPlacingOutsideCollidersForCutouts);
    ~SurfaceFalls();
    SurfaceFalls(const SurfaceFalls&) = delete;
    SurfaceFalls& operator=(const SurfaceFalls&) = delete;

    Option<PartialFallResult> from(Vector2 hitPoint, Option<Vector3> startPos);

private:
    struct AmongCutouts;

    const ISurface& _surface;
    SurfaceForwarder& _forwarder;
    InteractableObjectBaseInit& _objInit;
    bool _allowPlacingOutsideCollidersForCutouts;
    /// None on a surface without cut-outs, where a fall looks at little.
    std::unique_ptr<AmongCutouts> _amongCutouts;
};

} // namespace dv::game
