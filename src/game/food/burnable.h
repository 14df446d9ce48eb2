#pragma once

#include "core/math/gradient.h"
#include "core/reactive/rx_ref.h"
#include "core/values/percentage.h"
#include "engine/assets/asset.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/property.h"
#include "game/saving/property_save_data.h"

namespace dv::engine {
class SpriteRenderer;
}

namespace dv::game {

class BurnableSaveData;
class SurfaceType;

/// What happens from one burn level up to the next stage's.
struct BurnStage {
    static void describe(TypeBuilder<BurnStage>& type);

    Percentage burnLevel;
    /// These two also run when burning goes on from one stage into the next.
    TriggeredActionsWithTarget startBurningActions;
    TriggeredActionsWithTarget endBurningActions;
    TriggeredActionsWithTarget onEnterStateActions;
    TriggeredActionsWithTarget onExitStateActions;
};

/// Where things burn, how fast, and how that looks.
class BurnableSettings final : public Asset {
public:
    static void describe(TypeBuilder<BurnableSettings>& type);

    /// For each location, when it opens.
    void Init(AudioManagerInit& audio);

    std::span<const Handle<SurfaceType>> burnSurfaceTypes() const { return _burnSurfaceTypes; }
    std::span<const Handle<SnapType>> burnSnapTypes() const { return _burnSnapTypes; }
    /// Of the level, a second.
    float burnSpeed() const { return _burnSpeed; }
    Duration delayBeforeStartingToBurn() const { return _delayBeforeStartingToBurn; }
    Color GetSpriteTintColor(Percentage burnPercentage) const {
        return _spriteTintColors.evaluate(burnPercentage.value());
    }
    /// In the order of their levels.
    std::vector<BurnStage>& effectsOnPercentageBurned() { return _effectsOnPercentageBurned; }
    /// The last stage that the level has reached, or else the first.
    std::size_t stageIndexAt(Percentage level) const;

private:
    std::vector<Handle<SurfaceType>> _burnSurfaceTypes;
    std::vector<Handle<SnapType>> _burnSnapTypes;
    float _burnSpeed = 0.3f;
    Duration _delayBeforeStartingToBurn = 0.5_s;
    Gradient _spriteTintColors;
    std::vector<BurnStage> _effectsOnPercentageBurned;
};

/// It burns while no key blocks it. A key counts as often as it was given.
class IBurnable {
public:
    virtual ~IBurnable() = default;

    virtual void Enable(const std::string& key) = 0;
    virtual void Disable(const std::string& key) = 0;
};

/// Browns and then blackens while it is in sight and on something hot, by itself or in a pan.
class Burnable final : public ISerializedInteractable, public IBurnable {
public:
    using SaveData = BurnableSaveData;

    static void describe(TypeBuilder<Burnable>& type);

    Burnable() = default;
    explicit Burnable(std::vector<Handle<SpriteRenderer>> renderersToColor)
        : _renderersToColor(std::move(renderersToColor)) {}

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const BurnableSaveData& saveData);

    /// From 0 to 1.
    RxVal<Percentage> burnLevelRx() const { return _burnLevelRx; }
    Color SpriteTintColor(const BurnableSettings& settings, Percentage burnPercentage) const;
    /// None until it is post-loaded.
    Option<std::size_t> currentStageIndex() const;
    /// The factor of the place it is in: -1 when that is not hot, and -2 until it is post-loaded.
    float currentBurnSpeed() const { return _burnCondition ? _burnCondition->value().GetOrElse(-1.f) : -2; }
    /// The heat that burnables have found under the object, made once for each list of further snap types that burn
    /// and shared by all that asked for it; empty once the object has ended.
    static std::vector<RxVal<Option<float>>> knownBurnConditionsOf(InteractableObjectBaseInit& object);

    void Enable(const std::string& key) override;
    void Disable(const std::string& key) override;

private:
    using StageActions = TriggeredActionsWithTarget BurnStage::*;

    void Initialize(InteractableObjectBaseInit& init) override;
    BurnableSettings& settings() const;
    /// Runs one of the stage's lists now, and another when the tracker is disposed.
    void bracket(std::size_t stage, StageActions first, StageActions last, const ITracker& tracker);
    void play(std::size_t stage, StageActions actions);
    void speedChanged(Option<float> speed, const ITracker& tracker);
    void burn(float speed, const ITracker& tracker);
    /// False once it is burnt through.
    bool burnOneFrame(float speed);

    std::vector<Handle<SpriteRenderer>> _renderersToColor;
    /// It fades to this, in place of following the gradient.
    Option<Color> _spriteTintColorOverride;
    std::vector<Handle<SnapType>> _extraBurnSnapTypes;

    RxRef<std::vector<std::string>> _disabledByRx;
    RxRef<Percentage> _burnLevelRx;
    Option<RxVal<std::size_t>> _stage;
    Option<RxVal<Option<float>>> _burnCondition;
    CommonArgs _commonArgs;
    /// Until it first meets heat, actions only set their end state.
    bool _isInitial = true;
    bool _isCooking = false;
};

class BurnableSaveData final : public ISerializedInteractableSaveData {
public:
    explicit BurnableSaveData(Percentage burnLevel) : burnLevel(burnLevel) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const Percentage burnLevel;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::Burnable; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
