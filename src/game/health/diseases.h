#pragma once

// A character has at most one disease. Actions start and cure it, and conditions test for it.

#include "core/collections/serializable_dictionary.h"
#include "core/reactive/rx_ref.h"
#include "engine/scene/component.h"
#include "game/actions/toggleable_actions.h"
#include "game/characters/forward.h"
#include "game/objects/property.h"
#include "services/bundles/addresses.h"

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game {

class DiseasesControllerInit;

/// What a disease looks like. All characters share the asset, and saves name it by its address.
class DiseaseData final : public Asset {
public:
    using XRayAssets =
        SerializableDictionary<Handle<TovoSpineAnimationSkinPartsGroup>, Handle<TovoSpineAnimationSkinAssetBase>>;

    static void describe(TypeBuilder<DiseaseData>& type);
    /// By address. One that is absent or destroyed equals only another such.
    static bool same(const Handle<DiseaseData>& a, const Handle<DiseaseData>& b);

    BundleAssetRef<DiseaseData> assetId() const { return BundleAssetRef<DiseaseData>(address()); }
    /// What the x-ray machine shows of each body part.
    const XRayAssets& xrayAssets() const { return _xrayAssets; }
    /// How likely a random choice is to pick it.
    float weight() const { return _weight; }

    /// Once for each location.
    void InitIfNeeded(AudioManagerInit& audio);
    void StartSymptoms(SpineCharacter& character, const PostLoadInitCommonArgs& commonArgs);
    void EndSymptoms(SpineCharacter& character, const PostLoadInitCommonArgs& commonArgs);

    std::int32_t GetHashCode() const { return HashOf(address()); }
    bool operator==(const DiseaseData& other) const { return address() == other.address(); }

private:
    XRayAssets _xrayAssets;
    TriggeredActionsWithSpineCharacter _symptomsStartActions;
    TriggeredActionsWithSpineCharacter _symptomsEndActions;
    float _weight = 1;

    Handle<AudioManagerInit> _initializedWith;
};

/// The mark of one disease on a character.
class DiseaseDot final : public Component {
public:
    static void describe(TypeBuilder<DiseaseDot>& type);

    /// Also hides it.
    void StopAnimations();
    void StartAnimation();
    /// It neither shows nor hides the dot.
    void RunHealingAnimation();

private:
    Handle<kit::FlowTweenManagerV2> _sickAnimation;
    Handle<kit::FlowTweenManagerV2> _healingAnimation;
};

/// The diseases that a character can get, each with its mark.
class DiseasesController final : public Object {
public:
    using Init = DiseasesControllerInit;
    using Dots = SerializableDictionary<Handle<DiseaseData>, Handle<DiseaseDot>>;

    /// Things that come and go with a disease.
    struct SpecialObjectsForDisease {
        struct Init {
            TriggeredToggleableActionsInit toggleableActionsInit;

            Task<InvocationResult> PlayActions(bool isForward, const PostLoadInitCommonArgs& commonArgs,
                                               bool isImmediately) {
                return toggleableActionsInit.InvokeSpecificAction(isForward, commonArgs, isImmediately);
            }
        };

        static void describe(TypeBuilder<SpecialObjectsForDisease>& type);

        /// Keep the result beside this, which it refers to.
        Init Initialize(AudioManagerInit& audioManager) { return {toggleableActions.Initialize(audioManager)}; }

        TriggeredToggleableActions toggleableActions;
    };

    static void describe(TypeBuilder<DiseasesController>& type);

    const Dots& diseaseDots() const { return _diseaseDots; }
    std::vector<Handle<DiseaseData>> diseases() const;

private:
    Dots _diseaseDots;
};

/// A character's health. An empty handle stands for no disease.
class IDiseasesController : public Object {
public:
    /// From now on symptoms show, first those of the disease that it has.
    virtual void PostLoad(const PostLoadInitCommonArgs& commonArgs) = 0;
    /// Replaces the disease that it has. With nothing to pick from, that cures it.
    virtual void StartRandomDisease() = 0;
    /// Cures any disease or, if one is given, only that.
    virtual void ForceCureCurrent(Handle<DiseaseData> specificDisease = {}) = 0;
    virtual void SetDiseaseData(Handle<DiseaseData> diseaseData) = 0;
    virtual RxVal<Handle<DiseaseData>> currentDiseaseData() const = 0;
};

class DiseasesControllerInit final : public IDiseasesController {
public:
    /// Hides every dot.
    DiseasesControllerInit(const DiseasesController& backing, SpineCharacter& character);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    void StartRandomDisease() override;
    void ForceCureCurrent(Handle<DiseaseData> specificDisease = {}) override;
    void SetDiseaseData(Handle<DiseaseData> diseaseData) override { _currentDiseaseData.setValue(diseaseData); }
    RxVal<Handle<DiseaseData>> currentDiseaseData() const override { return _currentDiseaseData; }

private:
    void heal(DiseaseData& disease);
    void fallIll(DiseaseData& disease);

    Handle<const DiseasesController> _backing;
    Handle<SpineCharacter> _characterInit;
    CommonArgs _commonArgs;
    RxRef<Handle<DiseaseData>> _currentDiseaseData{Handle<DiseaseData>(), &DiseaseData::same};
};

class CharacterDiseasesCatalog final : public Asset {
public:
    static void describe(TypeBuilder<CharacterDiseasesCatalog>& type);

    std::span<const Handle<DiseaseData>> diseaseData() const { return _diseaseData; }
    void InitIfNeeded(AudioManagerInit& audio);

private:
    std::vector<Handle<DiseaseData>> _diseaseData;
};

/// Marks a medicine or a medical aid.
class CuringItem final : public ISerializedInteractable {};

} // namespace dv::game
