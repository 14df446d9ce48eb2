#pragma once

#include "core/values/percentage.h"
#include "game/actions/triggered_actions.h"
#include "game/dragging/drag_traits.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/snap_hooks.h"

namespace dv::engine {
class SpriteRenderer;
}

namespace dv::game {

class FreezableSaveData;
class SnapType;
class SurfaceType;

/// A thing that can freeze into a cube of ice. Holders, surfaces and snappers tell it when its stack changes; the sway
/// of a carried stack and the stain of a fall ask whether it is frozen.
class IFreezable : public IFreezesWithSnapped, public IMayBeFrozen {
public:
    virtual InteractableObjectBaseInit& init() const = 0;
    virtual Handle<SpriteRenderer> mainItemVisual() const = 0;
    /// None while it is not frozen at all.
    virtual RxVal<Option<Percentage>> freezeLevel() const = 0;
    /// Measures anew the cube of the stack that rests on this object.
    virtual void UpdateStateAsRootElement() = 0;

    bool isFrozen() const override { return freezeLevel().value().isSome(); }
};

/// How the shared ice behaves: where things freeze and thaw, how fast, and what it looks like.
struct FreezeData {
    static void describe(TypeBuilder<FreezeData>& type);

    /// Readies those effect lists that have actions.
    void Init(AudioManagerInit& audio);

    Handle<SpriteRenderer> visualTemplate;
    Percentage stainChance;
    Color particlesColor{0, 0, 0, 0};
    Vector2 sizeMultiplier;
    Vector2 offsetMultiplier;
    Vector2 offsetMultiplier2;
    std::vector<Handle<SurfaceType>> freezeSurfaceTypes;
    std::vector<Handle<SurfaceType>> hotThawSurfaceTypes;
    std::vector<Handle<SnapType>> hotThawSnapTypes;
    std::vector<Handle<SnapType>> freezeSnapTypes;
    float freezeSpeed = 1;
    float thawSpeed = 0.2f;
    float hotThawSpeed = 2;
    float finalSizeOffsetTop = 0;
    float finalSizeOffsetBottom = 0;
    Duration delayBeforeStartingToFreeze;
    Duration delayBeforeStartingToThaw = 15_s;
    TriggeredActionsWithTarget onFreezeStartActions;
    TriggeredActionsWithTarget onFreezeEndActions;
    TriggeredActionsWithTarget onThawStartActions;
    TriggeredActionsWithTarget onThawEndActions;
    TriggeredActionsWithTarget onThawEndActionsStainableSurface;
};

/// The one freeze data of the game.
class FreezableSettings final : public Asset, public IDefaultFreezeData {
public:
    static void describe(TypeBuilder<FreezableSettings>& type);

    FreezeData& freezeData() { return _freezeData; }
    const FreezeData& freezeData() const { return _freezeData; }

    void Init(AudioManagerInit& audio) override { _freezeData.Init(audio); }
    Percentage frozenStainChance() const override { return _freezeData.stainChance; }
    Color frozenParticlesColor() const override { return _freezeData.particlesColor; }

private:
    FreezeData _freezeData;
};

/// Lets its object freeze in the cold, thaw slowly anywhere else and quickly in the heat. Of a stack, the bottom one
/// measures one cube for all, and the others take its level.
class Freezable final : public ISerializedInteractable, public IFreezable {
public:
    using SaveData = FreezableSaveData;

    static constexpr auto DRAG_BLOCK_KEY = "frozen-in-cube";

    /// Where the cube of a stack reaches, from its root, and how wide it is.
    struct FreezeStats {
        float offsetYMin = 0;
        float offsetYMax = 0;
        float iceCubeSpriteSizeX = 0;

        bool operator==(const FreezeStats&) const = default;
        std::string ToString() const;
    };

    struct State {
        enum class Environment { Regular = 0, Cold = 1, Hot = 2 };

        FreezeStats freeze;
        /// The game time at which it was made, so that each change of place is a new state.
        float timestampFreezerStateChanged = 0;
        Environment environment = Environment::Regular;

        bool operator==(const State&) const = default;
        std::string ToString() const;
    };

    /// One planned change of the level. The actions are those of the shared settings.
    struct EffectsData {
        Duration delay;
        float speed = 0;
        float target = 0;
        const TriggeredActionsWithTarget* startEffects = nullptr;
        const TriggeredActionsWithTarget* endEffects = nullptr;

        bool operator==(const EffectsData&) const = default;
        std::string ToString() const;
    };

    using Link = Either<Handle<IFreezable>, FreezeStats>;

    static void describe(TypeBuilder<Freezable>& type);

    Freezable();

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const FreezableSaveData& saveData);

    InteractableObjectBaseInit& init() const override { return owner(); }
    Handle<SpriteRenderer> mainItemVisual() const override { return _mainItemVisual; }
    Handle<Transform> maybeSpawnedIceCubeVisual() const override;
    RxVal<Option<Percentage>> freezeLevel() const override { return _freezeLevel; }
    void SnapperUnsnapped(const SnapperData& previousSnapData) override;
    void SnapHierarchyChanged() override;
    void UpdateStateAsRootElement() override;

    Link link() const { return _stateEither.value(); }
    /// The cube, while there is one.
    Handle<SpriteRenderer> iceCube() const { return _maybeSpawnedIceCubeVisual; }

    static State::Environment GetSurfaceEnvironment(const FreezeData& settings, const ISurface& surface);
    static State::Environment GetSnapperEnvironment(const FreezeData& settings, const SnapperData& snap);
    /// What the level does in that place, from where it is now; None once it is there.
    static Option<EffectsData> transitionFor(const FreezeData& settings, State::Environment environment,
                                             Option<Percentage> level, bool onStainableSurface);

private:
    struct StackEntry {
        Handle<IFreezable> freezable;
        Handle<ICustomSnapperHolder> holder;
        Vector3 offset;
    };

    void Initialize(InteractableObjectBaseInit& init) override;
    FreezeData& settings() const;
    FreezeStats CalculateMaxSizesForWholeStack(std::span<const StackEntry> stack) const;
    RxVal<Either<Handle<IFreezable>, State>> stateStream() const;
    void ApplyStateChanges(const Either<Handle<IFreezable>, State>& state, const ITracker& tracker);
    void applyAsRoot(const State& state, const ITracker& tracker);
    void applyOnTopOf(IFreezable& below, const ITracker& tracker);
    void showFrozen(bool isFrozen, const FreezeStats& stats);
    void sizeCube(const FreezeStats& stats) const;
    void runTransition(const EffectsData& effects, const ITracker& tracker);
    bool stepTransition(const EffectsData& effects);
    bool standsOnStainableSurface() const;
    void destroyCube();
    void blockDragging(bool isBlocked) const;

    Handle<SpriteRenderer> _mainItemVisual;

    Option<std::shared_ptr<const FreezableSaveData>> _maybeSaveData;
    RxRef<Option<Percentage>> _freezeLevel;
    Handle<SpriteRenderer> _maybeSpawnedIceCubeVisual;
    RxRef<Link> _stateEither;
    CommonArgs _commonArgs;
};

/// The level of freezing; nothing while it is not frozen.
class FreezableSaveData final : public ISerializedInteractableSaveData {
public:
    static constexpr std::string_view FREEZE_LEVEL = "f";

    explicit FreezableSaveData(Option<Percentage> freezeLevel) : freezeLevel(freezeLevel) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const Option<Percentage> freezeLevel;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::Freezable; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
