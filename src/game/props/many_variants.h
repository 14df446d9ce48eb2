#pragma once

#include "game/objects/forwarders.h"
#include "game/saving/property_save_data.h"
#include "game/states/state_toggles.h"

namespace dv::game {

class ManyVariantsType;

/// Gives an object independent kinds of variant, each of which cycles through its named states: a television's
/// programme, a plant's leaves.
class ManyVariantsProperty final : public ISerializedInteractable {
public:
    class Variant {
    public:
        static void describe(TypeBuilder<Variant>& type);

        const Handle<ManyVariantsType>& variantType() const { return _type; }
        /// Empty until a state has been set.
        RxVal<std::string> currentVariant() const { return _currentVariant; }
        std::vector<std::string> states() const { return _variantEffectsV2.stateToggle().values(); }

        void Initialize(const ITracker& tracker);
        /// A name that is not among the states becomes the current one all the same.
        void ActivateState(const std::string& state, bool isImmediate, const TriggerActionsParams& args);
        // These three do nothing when there are no states.
        void NextState(bool isImmediate, const TriggerActionsParams& args) { moveBy(1, isImmediate, args); }
        void PreviousState(bool isImmediate, const TriggerActionsParams& args) { moveBy(-1, isImmediate, args); }
        void RandomState(bool isImmediate, const TriggerActionsParams& args);

    private:
        void moveBy(int step, bool isImmediate, const TriggerActionsParams& args);

        Handle<ManyVariantsType> _type;
        StateToggleStringRizirizid _variantEffectsV2;
        /// Looks without actions. It is used when the other has no states.
        StateToggleString _variantEffects;

        Option<StateToggleStringRizirizid::Init> _running;
        ITracker _tracker;
        RxRef<std::string> _currentVariant;
    };

    static void describe(TypeBuilder<ManyVariantsProperty>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(std::vector<std::string> variantStates) { _maybeSaveData = std::move(variantStates); }

    std::span<Variant> variants() { return _variants; }

    // Each of these three is false when it has no variant of that kind.
    bool ActivateSpecificState(const ManyVariantsType& kind, const std::string& state, bool isImmediate,
                               const TriggerActionsParams& args);
    bool NextState(const ManyVariantsType& kind, bool isImmediate, const TriggerActionsParams& args);
    bool PreviousState(const ManyVariantsType& kind, bool isImmediate, const TriggerActionsParams& args);
    void RandomizeAllVariants(bool isImmediate, const TriggerActionsParams& args);

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    bool change(const ManyVariantsType& kind, const std::function<void(Variant&)>& how);

    std::vector<Variant> _variants;
    Option<std::vector<std::string>> _maybeSaveData;
};

class ManyVariantsPropertyForwarder final : public CustomInteractableObjectForwarder<ManyVariantsProperty> {};

class ManyVariantsSaveData final : public ISerializedInteractableSaveData {
public:
    static constexpr std::string_view VARIANT_STATES = "vrt";

    explicit ManyVariantsSaveData(std::vector<std::string> variantStates) : variantStates(std::move(variantStates)) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    /// In the order of the variants.
    const std::vector<std::string> variantStates;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::ManyVariantsProperty; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
