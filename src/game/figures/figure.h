#pragma once

#include "core/collections/serializable_dictionary.h"
#include "game/figures/float_effects.h"
#include "game/figures/separators.h"
#include "game/figures/skin_composition.h"

namespace dv::engine {
class SkeletonPlayer;
class TrackMixer;
} // namespace dv::engine

namespace dv::game {

/// The authored side of a figure: a character, a piece of clothing with bones of its own, a preview. It does nothing
/// until its owner builds a runtime over it (figure_runtime.h). docs/authoring/figures.md says how one is made.
class TovoSpineAnimation final : public Component {
public:
    static void describe(TypeBuilder<TovoSpineAnimation>& type);

    using Init = TovoSpineAnimationInit;
    using FirstSeparatorSegmentData = game::FirstSeparatorSegmentData;
    using FloatEffects = game::FloatEffects;
    using IFloatEffect = game::IFloatEffect;
    using ISeparatorSlotData = game::ISeparatorSlotData;
    using SeparatorSlotData = game::SeparatorSlotData;
    using SortableObject = game::SortableObject;

    struct EnumCases {
        static void describe(TypeBuilder<EnumCases>& type);

        std::vector<Handle<TovoSpineEnumCaseAsset>> cases;

        /// The first, if there is one.
        Handle<TovoSpineEnumCaseAsset> defaultCase() const { return cases.empty() ? nullptr : cases.front(); }
    };

    enum class OverrideFlags {
        None = 0,
        Position = 1,
        Rotation = 2,
        Scale = 4,
        All = 7,
        /// The transform moves the bone, in place of following it.
        Override = 8,
        ForValidationOnly = std::numeric_limits<int>::min(),
    };

    struct BoneAsTransform {
        static void describe(TypeBuilder<BoneAsTransform>& type);

        std::string boneName;
        OverrideFlags overrideFlags = OverrideFlags::None;
    };

    /// A transform that is given this world scale after each dressing.
    struct ApplyLossyScale {
        static void describe(TypeBuilder<ApplyLossyScale>& type);

        Handle<Transform> transform;
        Vector3 lossyScale{1, 1, 1};
    };

    using FloatVariables = SerializableDictionary<TovoSpineFloat, FloatEffects>;
    using EnumVariables = SerializableDictionary<Handle<TovoSpineEnumTypeAsset>, EnumCases>;

    /// The authored one, or else the first on or below this object. Throws when there is none.
    SkeletonPlayer& skeletonAnimation() const;
    TrackMixer& skeletonAnimationState() const;
    const Handle<Rig>& SkeletonDataAsset() const;
    /// Null for a name that the rig lacks, which is logged the first time.
    const RigAnimation* GetCachedAnimationOrLogOnce(const std::string& name);
    const RigAnimation* GetCachedAnimationOrLogOnce(const TovoSpineAnimationName& name) {
        return GetCachedAnimationOrLogOnce(name.name());
    }

    const BundleAssetRef<TovoSpineAnimationControllerBase>& animationController() const {
        return _animationControllerRef;
    }
    std::span<const Handle<TovoSpineAnimationSkinAssetBase>> skinsToApplyByDefault() const {
        return _skinsToApplyByDefault;
    }
    void addSkinsToApplyByDefault(std::span<const Handle<TovoSpineAnimationSkinAssetBase>> skins) {
        _skinsToApplyByDefault.insert(_skinsToApplyByDefault.end(), skins.begin(), skins.end());
    }
    const Handle<Material>& defaultMaterial() const { return _defaultMaterial; }
    /// Transforms by name, for skins to move and for things to snap to.
    const SerializableDictionary<std::string, Handle<Transform>>& overriddenTransforms() const {
        return _overriddenTransforms;
    }

    std::span<const Handle<TovoSpineBoolAsset>> boolVariables() const { return _boolVariables; }
    const FloatVariables& floatVariables() const { return _floatVariablesAndEffects; }
    const EnumVariables& enumVariables() const { return _enumVariables; }

    const FirstSeparatorSegmentData& firstSeparatorSegment() const { return _firstSeparatorSegment; }
    std::span<const SeparatorSlotData> subsequentSeparatorSlotDatas() const { return _separatorSlotDatas; }
    /// Appends the segments, back to front.
    void AllSeparatorSlotDatas(std::vector<const ISeparatorSlotData*>& listToPopulate) const;
    std::vector<const ISeparatorSlotData*> allSeparatorSlotDatas_allocates() const;

    /// Leaves a tree of `BoneLink`s for exactly the listed bones and their ancestors. With `fullUpdate`, those that
    /// override are first put where their bones are. A figure that lists any bone does this when it starts.
    void UpdateBoneHierarchy(bool fullUpdate);

    /// What its runtime is updated by.
    Option<Observable<Unit>> customUpdateFuncOpt;

private:
    friend class TovoSpineAnimationInit;

    /// Makes the segments and the links that are listed but not authored.
    void buildParts();

    mutable Handle<SkeletonPlayer> _skeletonAnimation;
    std::vector<Handle<TovoSpineAnimationSkinAssetBase>> _skinsToApplyByDefault;
    BundleAssetRef<TovoSpineAnimationControllerBase> _animationControllerRef;
    Handle<Material> _defaultMaterial;
    MaterialBatchSetting _batchMaterials = MaterialBatchSetting::BatchOnlyOneTexturePerMaterial;
    FirstSeparatorSegmentData _firstSeparatorSegment;
    std::vector<SeparatorSlotData> _separatorSlotDatas;
    std::vector<BoneAsTransform> _bonesAsTransforms;
    SerializableDictionary<std::string, Handle<Transform>> _overriddenTransforms;
    std::vector<ApplyLossyScale> _applyLossyScales;
    std::vector<Handle<TovoSpineBoolAsset>> _boolVariables;
    FloatVariables _floatVariablesAndEffects;
    EnumVariables _enumVariables;

    std::unordered_map<std::string, const RigAnimation*> _animationCache;
};

} // namespace dv::game
