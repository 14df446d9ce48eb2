#pragma once

#include "engine/skeleton/skin.h"
#include "game/figures/animation_controller.h"
#include "game/figures/figure.h"
#include "game/figures/skin_assets.h"
#include "game/figures/transform_overrides.h"

namespace dv::game {

/// Whatever holds the colours that a whole figure shares, such as that of its skin.
class IHasSharedPalettes {
public:
    virtual ~IHasSharedPalettes() = default;

    virtual void SetSharedColorPalette(const Handle<TovoAnimationColorsPalette>& palette,
                                       const TovoAnimationColorsPaletteIndex& index) = 0;
    virtual void ClearSharedColorPalettes() = 0;
    virtual Option<TovoAnimationColorsPaletteIndex>
    GetSharedColorPalette(const Handle<TovoAnimationColorsPalette>& palette) const = 0;
    virtual const PaletteChoices& activeSharedColorPalettes() const = 0;
};

/// For a figure that is dressed otherwise than usual, such as the picture of one garment.
struct SkinUpdateOptions {
    /// Only these places get their pictures.
    Option<OrderedSet<AttachmentLocator>> locatorsWhitelist;
    SkinOverrides::MaterialsByLocator sourceMaterialOverridesByLocator;
    Option<MaterialBatchSetting> materialsBatchingOverride;
    /// Logs every step and the result, as errors.
    bool logState = false;
};

/// A living figure: its clock, its variables, its controller and what it wears. A change of look shows at the next
/// update. It ends with its tracker, or when its owner drops it.
///
///     _figure = makeOwned<TovoSpineAnimationInit>(*_animation, TovoSpineAnimationInit::Args{
///         .materialsCache = materials, .customUpdateFuncOpt = ASync::onUpdate(), .tracker = tracker, ...});
///     _figure->SetSkin(shirt->group(), shirt, {{cloth, coral}});
///     _figure->onTrigger().Push(TovoAnimationTrigger("wave"));
class TovoSpineAnimationInit final : public Object, public IHasSharedPalettes {
public:
    using SkinEntry = game::SkinEntry;
    using SkinEntrySerialized = game::SkinEntrySerialized;

    struct Args {
        Handle<SpineMaterialsCache> materialsCache;
        /// Each event is one update. Without it, only `ForcedManualUpdate` changes anything.
        Option<Observable<Unit>> customUpdateFuncOpt;
        bool hideSkinWithNoPalette = false;
        ITracker tracker;
        /// Without one, the controller builds its own runtime.
        TovoSpineAnimationControllerBase::CreateInitDelegate createInitDelegate;
        Handle<IBundleCache> bundleCache;
        Handle<ITemplatesCache> templatesCache;
        /// May be empty.
        Handle<TovoSpineAnimationControllerBase> maybeControllerOverride;
    };

    /// Logs and throws when there is no controller.
    TovoSpineAnimationInit(TovoSpineAnimation& backing, const Args& args);

    TovoSpineAnimation& backing() const { return *_backing; }
    Transform& root() const { return _backing->transform(); }
    SkeletonPlayer& skeletonAnimation() const { return *_player; }
    TrackMixer& skeletonAnimationState() const;
    const TovoSkeletonData& skeletonData() const;
    ITemplatesCache& templatesCache() const { return *_templatesCache; }

    // Animation
    TovoSpineAnimationControllerInitBase& animationsController() const { return *_animationsController; }
    const TovoSpineConditions::IContainsPlayingAnimationNames& animationNames() const { return _animationNames; }
    const Subject2<TovoAnimationTrigger>& onTrigger() const { return _onTrigger; }
    void UpdateAnimationsController(bool isImmediate) { _animationsController->Update(isImmediate); }
    /// Dresses it and settles it in its pose, now. A figure in the world then stands still until it next comes into
    /// sight. `mainTracker` owns the new materials until the next frame.
    void ForcedManualUpdate(const ITracker& mainTracker, const SkinUpdateOptions& options = {});
    /// Where its updates do not run, as while the view has left it: dresses it as it now is, if that has changed, and
    /// builds what is drawn of it in its pose as its tracks stand, with no time passing and no event raised, so that
    /// its shape is known where it stands. A figure that has never come into sight has none before.
    void ShapeWhileUnseen();
    /// Whether the mesh is rebuilt after each frame's update. On a canvas it always is.
    bool allowUsingLateUpdate() const;
    void setAllowUsingLateUpdate(bool allowed);

    // Variables
    TovoSpineConditions::VariablesStorage& variables() { return _variables; }
    void SetBool(const Handle<TovoSpineBoolAsset>& variable, bool value) { _variables.SetBool(variable, value); }
    bool GetBool(const Handle<TovoSpineBoolAsset>& variable) const { return _variables.GetBool(variable); }
    TovoSpineConditions::VariablesStorage::Bools getBools() const { return _variables.getBools(); }
    void SetEnum(const Handle<TovoSpineEnumCaseAsset>& enumCase) { _variables.SetEnum(enumCase); }
    std::vector<Handle<TovoSpineEnumCaseAsset>> getEnums() const { return _variables.getEnums(); }
    /// These two log an error for a type that the figure does not declare.
    void SetEnumToDefault(const Handle<TovoSpineEnumTypeAsset>& enumType);
    void SetEnumToDefaultIfSame(const Handle<TovoSpineEnumCaseAsset>& enumCase);
    void SetFloat(const TovoSpineFloat& name, float value) { _variables.SetFloat(name, value); }
    RxVal<float> GetFloat(const TovoSpineFloat& name) { return _variables.GetFloat(name); }
    void SetFloatToDefault(const TovoSpineFloat& name);

    // Skins. The default ones are applied first, then those of the groups, then the appended ones.
    void SetSkin(const Handle<TovoSpineAnimationSkinPartsGroup>& group,
                 const Handle<TovoSpineAnimationSkinAssetBase>& asset, PaletteChoices thisSlotPalettes);
    void RemoveSkin(const Handle<TovoSpineAnimationSkinPartsGroup>& group);
    void ClearSkins();
    const ActiveSkins& activeSkins() const { return _activeSkins; }
    /// These two go by the list's name. The caller keeps it alive.
    void AddAdditionalSkinToAppend(const TovoSpineAnimationSkins& skins);
    void RemoveAdditionalSkinToAppend(const TovoSpineAnimationSkins& skins);

    void SetSharedColorPalette(const Handle<TovoAnimationColorsPalette>& palette,
                               const TovoAnimationColorsPaletteIndex& index) override;
    void RemoveSharedColorPalette(const Handle<TovoAnimationColorsPalette>& palette);
    void ClearSharedColorPalettes() override;
    Option<TovoAnimationColorsPaletteIndex>
    GetSharedColorPalette(const Handle<TovoAnimationColorsPalette>& palette) const override;
    const PaletteChoices& activeSharedColorPalettes() const override { return _activeSharedColorPalettes; }

    /// Dresses it if anything has changed, or with `force`.
    void UpdateSkins(bool force, const ITracker& mainTracker, const SkinUpdateOptions& options = {});
    void UpdateSkinsForEditorAndLog();
    /// After each dressing.
    Observable<Unit> skinChanged() const { return _skinChanged; }

private:
    void onExpire() override;
    void startFloatEffects();
    void update();
    void settleInWorld();

    void ApplySkin(bool forceImmediate, const ITracker& mainTracker, const SkinUpdateOptions& options);
    /// The owner of a new look's materials, which in the next frame takes over from that of the former look.
    DisposableTracker startLook(const ITracker& mainTracker);
    void installLook(int number, const DisposableTracker& look);
    void logLook(const SkinUpdateOptions& options) const;

    Handle<TovoSpineAnimation> _backing;
    Handle<SkeletonPlayer> _player;
    bool _isInWorld;
    Handle<SpineMaterialsCache> _materialsCache;
    Handle<ITemplatesCache> _templatesCache;
    bool _hideSkinWithNoPalette;
    DisposableOneUseTracker _lifetime{DisposableOneUseTracker::LateUse::Expected};

    Ref<bool> _skinsDirty{true};
    TovoSpineConditions::VariablesStorage _variables{_skinsDirty};
    TovoSpineConditions::SampleFromAnimationState _animationNames;
    Subject2<TovoAnimationTrigger> _onTrigger;
    Owned<TovoSpineAnimationControllerInitBase> _animationsController;
    Option<double> _lastUpdateTime;

    ActiveSkins _activeSkins;
    PaletteChoices _activeSharedColorPalettes;
    OrderedMap<std::string, Handle<const TovoSpineAnimationSkins>> _additionalSkinsToAppend;
    std::shared_ptr<Skin> _collectedSkin = std::make_shared<Skin>("Collected skin");
    TransformOverrideState _transformOverrideStates;
    Subject2<Unit> _skinChanged;

    /// Owns the materials of the look on show.
    DisposableTracker _tracker;
    int _looksStarted = 0;
    int _lookInstalled = 0;
};

} // namespace dv::game
