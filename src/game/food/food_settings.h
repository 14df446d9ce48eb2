#pragma once

#include "core/values/percentage.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/references.h"
#include "game/objects/type_assets.h"
#include "game/snapping/snap_hooks.h"

namespace dv::game {

/// What dropped food leaves on the floor.
class StainData {
public:
    static void describe(TypeBuilder<StainData>& type);

    void Init(AudioManagerInit& audio) { _actionsOnSpawn.InitializeWithAudio(audio); }

    Percentage ApplyChanceMultiplier(Percentage p, float fallDistance) const;
    /// Empty when the fall was too short, or the surface is of the wrong kind.
    Handle<InteractableObjectHolderInit> MaybeSpawnStain(Vector3 position, const PostLoadInitCommonArgs& commonArgs,
                                                         const Color& color, float fallDistance,
                                                         const ISurface& surface);
    /// Drinks that leave a cup clean.
    std::span<const Handle<LiquidType>> liquidColorsToExclude() const { return _liquidColorsToExclude; }
    const Handle<SurfaceType>& surfaceTypeFilter() const { return _surfaceTypeFilter; }

private:
    InteractableObjectHolderBundleAssetRef _stainTemplate;
    std::vector<Handle<LiquidType>> _liquidColorsToExclude;
    TriggeredActionsWithTarget _actionsOnSpawn;
    /// Empty for any.
    Handle<SurfaceType> _surfaceTypeFilter;
    float _minFallDistance = 0;
    float _chanceMultiplierIfFallNonZero = 1;
};

/// The game's numbers and effects for slicing, stacking, pouring, staining and cleaning.
class FoodSettings final : public Asset, public IDefaultSnapEffect {
public:
    static void describe(TypeBuilder<FoodSettings>& type);

    /// For each location, when it opens.
    void Init(AudioManagerInit& audio);

    // Kinds
    /// What a food's zone offers to knives.
    const Handle<ZoneTypeObject>& sliceableZoneType() const { return _sliceableZoneType; }
    std::span<const Handle<ZoneTypeObject>> cleaningZoneTypes() const { return _cleaningZoneTypes; }
    /// A bag that is put there is emptied. May be empty.
    const Handle<SurfaceType>& surfaceTypeForCooking() const { return _surfaceTypeForCooking; }
    /// The ways in which food is stacked on food.
    std::span<const Handle<SnapType>> foodSnapTypes() const { return _foodSnapTypes; }
    bool isFoodSnapType(const Handle<SnapType>& type) const;

    // Effects. All objects share these lists, so one's run should not wait for another's.
    StainData& stainData() { return _stainData; }
    TriggeredActionsWithInteractableObjectBaseInit& stoppedCookingActions() { return _stoppedCookingActions; }
    TriggeredActionsWithTarget& sliceActions() { return _sliceActions; }
    TriggeredActionsWithTarget& snapActions() { return _snapActions; }
    TriggeredActionsWithTarget& unSnapActions() { return _unSnapActions; }
    TriggeredActionsWithTarget& cleanActions() { return _cleanActions; }
    void playSnapEffect(Vector3 position, Option<Color> tint, const PostLoadInitCommonArgs& commonArgs) override;

    // A food's colliders, as multiples of its footprint
    float dragColliderSizeMulti() const { return _dragColliderSizeMulti; }
    Vector2 snapColliderSizeMulti() const { return {_snapColliderSizeMultiX, _snapColliderSizeMultiY}; }
    Vector2 snapColliderOffsetMulti() const { return {_snapColliderOffsetMultiX, _snapColliderOffsetMultiY}; }

    Percentage liquidStainDishesChance() const { return _liquidStainDishesChance; }
    bool multiplyBurnLevelWithStainChance() const { return _multiplyBurnLevelWithStainChance; }
    Duration delaySlicing() const { return _delaySlicing; }
    bool loopSlicingActions() const { return _loopSlicingActions; }
    /// Its seconds are read as full containers a second.
    Duration defaultLiquidPourSpeedPerSecond() const { return _defaultLiquidPourSpeedPerSecond; }
    /// How long a full container takes at that speed.
    Duration defaultLiquidPourTime() const;
    Duration liquidPourStartDelay() const { return _liquidPourStartDelay; }
    Duration cleanDuration() const { return _cleanDuration; }

private:
    Handle<ZoneTypeObject> _sliceableZoneType;
    std::vector<Handle<ZoneTypeObject>> _cleaningZoneTypes;
    Handle<SurfaceType> _surfaceTypeForCooking;
    StainData _stainData;
    std::vector<Handle<SnapType>> _foodSnapTypes;
    TriggeredActionsWithInteractableObjectBaseInit _stoppedCookingActions;
    TriggeredActionsWithTarget _sliceActions;
    TriggeredActionsWithTarget _snapActions;
    TriggeredActionsWithTarget _unSnapActions;
    TriggeredActionsWithTarget _cleanActions;
    float _dragColliderSizeMulti = 1;
    float _snapColliderSizeMultiX = 1;
    float _snapColliderSizeMultiY = 1;
    float _snapColliderOffsetMultiX = 1;
    float _snapColliderOffsetMultiY = 1;
    Percentage _liquidStainDishesChance{0.25f};
    Duration _delaySlicing = 0.3_s;
    Duration _defaultLiquidPourSpeedPerSecond = 2_s;
    Duration _cleanDuration = 1_s;
    Duration _liquidPourStartDelay = 0.5_s;
    bool _loopSlicingActions = false;
    bool _multiplyBurnLevelWithStainChance = false;
};

/// Those of its location. Throws when that has none.
FoodSettings& foodSettingsOf(const InteractableObjectBaseInit& init);

/// How to run a list that all objects share.
inline InvokeOptions sharedRun(bool isImmediate, Option<Color> color = None, CancellationToken token = {}) {
    return {isImmediate, false, color, std::move(token)};
}

} // namespace dv::game
