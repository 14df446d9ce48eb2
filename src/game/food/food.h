#pragma once

#include "core/values/percentage.h"
#include "game/actions/triggered_actions.h"
#include "game/dragging/drag_traits.h"
#include "game/objects/references.h"
#include "game/poses/food_hooks.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/snap_hooks.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/states/condition_providers.h"

namespace dv::engine {
class BoxCollider;
class Sprite;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

class FoodSaveData;
class SurfaceType;

/// A piece of food, or a bag of them: it can be eaten, and may stain what it falls on or is served on.
class IFood : public IEdible, public ITakesNoSnapsInRoomEditor, public ILandingListener, public ITriggerRoleSource {
public:
    /// What belongs on top of a stack that is built on it, such as the other half of a bun.
    virtual Option<InteractableObjectHolderBundleAssetRef> isStackWithItemOnTop() const { return None; }
    virtual Percentage stainChance() const = 0;
    virtual Handle<BoxCollider> maybeSnapCollider() const { return {}; }
    virtual Handle<BoxCollider> maybeDragCollider() const { return {}; }
    virtual Handle<BoxCollider> maybeMainCollider() const { return {}; }

    void Landed(Vector2 position, float fallDistance) override;
    void assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) override;

protected:
    /// Plays the knife's effects there, in the food's colour.
    Task<InvocationResult> playSliceActions(const ActionTarget& target, CancellationToken token) const;
};

/// A token that is cancelled when the tracker is next disposed.
CancellationToken cancelledWith(const ITracker& tracker);

/// A food's boxes, which follow its footprint. Those that are empty are left alone.
struct FoodColliders {
    Handle<BoxCollider> snap;
    Handle<BoxCollider> drag;
    Handle<BoxCollider> main;
};

/// The two forms of a food that can be sliced.
struct SliceData {
    static void describe(TypeBuilder<SliceData>& type);

    static void ApplyColliderSizes(const FoodColliders& colliders, const SortingData& sortingData,
                                   const FoodSettings& settings, bool useScaleMultiplier = true);
    /// Shows that form.
    void Apply(bool sliced, const FoodSettings& settings, const FoodColliders& colliders,
               bool useScaleMultiplier = true) const;

    Handle<SpriteRenderer> spriteRenderer;
    Handle<Sprite> regularSprite;
    Handle<Sprite> slicedSprite;
    /// It is sliced only for as long as the cause lasts, and knives do nothing to it.
    bool canTurnBackToRegular = false;
    /// Where it no longer fits once it is sliced. May be empty.
    Handle<SnapType> blockSnapTypeOnSliced;
    SortingData sortingDataForNonSliced;
    SortingData sortingDataForSliced;
    std::vector<Handle<SurfaceType>> extraSliceSurfaceTypes;
};

/// Makes its object food. With slice data it is sliced by a knife, by lying on some surfaces, and by being stacked with
/// other food.
class Food final : public ISerializedInteractable, public IFood, public IFoodConditions {
public:
    using SaveData = FoodSaveData;

    static constexpr auto SORTING_DATA_FOR_SLICED_TAG = "sliced";
    static constexpr auto SORTING_DATA_FOR_NON_SLICED_TAG = "default";

    static void describe(TypeBuilder<Food>& type);

    /// Going down from this object, the first food that names a top for its stack, and that top.
    static Option<std::pair<Handle<IFood>, InteractableObjectHolderBundleAssetRef>>
    FindTopItemHolderDataAtTheBottomOfStack(const InteractableObjectBaseInit& i);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const FoodSaveData& saveData);
    Option<SortingData> GetCustomSortingDataForSnapping(const ISnapperSnapType* snapType,
                                                        const InteractableObjectBaseInit* snapperHolder) const override;

    bool isSliced() const { return _isSliced.value(); }
    RxVal<bool> isSlicedRx() const override { return _isSliced; }
    void Slice() { _isSliced.setValue(true); }

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    /// It darkens as the food burns.
    Color GetColor() const override;
    /// Nothing while it is whole, unless it looks the same either way.
    Percentage stainChance() const override;
    bool preventFromEating() const override { return false; }
    Option<InteractableObjectHolderBundleAssetRef> isStackWithItemOnTop() const override {
        return _isStackWithItemOnTop;
    }
    Handle<BoxCollider> maybeSnapCollider() const override { return _snapCollider; }
    Handle<BoxCollider> maybeDragCollider() const override { return _dragCollider; }
    Handle<BoxCollider> maybeMainCollider() const override { return _mainCollider; }

private:
    // food.cpp
    FoodColliders collidersToResize() const;
    void SetupStackWithItemOnTop();
    void OnSnapToFoodActions();

    // food_slicing.cpp
    void SetupSlicing();
    void showSliced(bool sliced);
    void snapAgain();
    bool canStillChange() const { return !isSliced() || _sliceData->canTurnBackToRegular; }
    void sliceWhile(const Observable<Unit>& changes, bool (Food::*cause)() const);
    bool liesOnSlicingSurface() const;
    bool isSnappedToFood() const;
    bool hasFoodSnapped() const;
    Option<RxVal<bool>> CommonKnifeLogic() const;
    void watchKnives();
    Task<> SetToSliced(CancellationToken token);
    Task<> LoopSliceActions(CancellationToken token);

    Color _foodColor;
    Option<InteractableObjectHolderBundleAssetRef> _isStackWithItemOnTop;
    Percentage _stainChance;
    bool _preventFromKnifeSlicing = false;
    bool _applySnapColliderSizeV2 = true;
    bool _applyDragColliderSizeV2 = true;
    bool _applyMainColliderSizeV2 = true;
    Handle<BoxCollider> _snapCollider;
    Handle<BoxCollider> _dragCollider;
    Handle<BoxCollider> _mainCollider;
    Option<SliceData> _sliceData;

    RxRef<bool> _isSliced{false};
    CommonArgs _commonArgs;
    bool _isSnappingAgain = false;
};

class FoodSaveData final : public ISerializedInteractableSaveData {
public:
    explicit FoodSaveData(bool sliced) : sliced(sliced) {}
    /// The key alone means sliced, whatever its value.
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const bool sliced;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::Food; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
