#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/forwarders.h"

namespace dv::engine {
class RayCaster;
}

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::game {

// TODO(delivery truck): the truck's contents settings asset, which this kind of goods belongs to.
struct TruckContentsSettings {
    enum class TruckContentsType { Meats = 0, Fruits = 1, Vegetables = 2, Dairy = 3, Drinks = 4, Snacks = 5 };
};

/// A panel with a canvas of its own, from whose row of buttons the player picks one value. Its owner shows and hides
/// it; the panel reports the choice, and a close.
class EnumInput final : public ISerializedInteractable {
public:
    using Value = TruckContentsSettings::TruckContentsType;

    /// How the choice is made.
    class IEnumInputMechanism : public Object {
    public:
        using PerformActionsOnInput = std::function<void(Value input)>;

        virtual void Initialize(const ITracker& tracker, PerformActionsOnInput performActionsOnInput) = 0;
        virtual void ResetInput() = 0;
        virtual void DisableInput() = 0;
        virtual void EnableInput() = 0;
    };
    class UITruckContentsSelectionInput;

    static void describe(TypeBuilder<EnumInput>& type);
    EnumInput();
    ~EnumInput() override;

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    void Show();
    void Hide();
    void DisableInput();
    void EnableInput();

    Observable<Unit> onClose() const { return _onClose; }
    Observable<Value> onSuccess() const { return _onSuccess; }
    RxVal<bool> isVisible() const { return _isVisible; }
    const IEnumInputMechanism& inputMechanism() const { return *_inputMechanism; }

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    Task<> OnChoice(Value value);
    Task<> RunClose();

    Owned<IEnumInputMechanism> _inputMechanism;
    Handle<RayCaster> _raycaster;
    Handle<kit::FlowTweenManagerV2> _maybeFlowTweenManager;
    std::vector<Handle<kit::UIButton>> _closeButtons;
    TriggeredActions _actionsSuccess;
    TriggeredActions _actionsClose;

    CommonArgs _commonArgs;
    Subject2<Unit> _onClose;
    Subject2<Value> _onSuccess;
    RxRef<bool> _isVisible{false};
    /// The end of a hide tween that is still to come; a show in the meantime ends it.
    DisposableTracker _pendingHide;
};

/// A button for each kind of goods.
class EnumInput::UITruckContentsSelectionInput final : public EnumInput::IEnumInputMechanism {
public:
    static constexpr Value DEFAULT_VALUE = Value::Meats;

    struct TruckContentsUIButtonData {
        static void describe(TypeBuilder<TruckContentsUIButtonData>& type);

        const Handle<kit::UIButton>& button() const { return _button; }
        Value value() const { return _value; }

        Handle<kit::UIButton> _button;
        Value _value = DEFAULT_VALUE;
    };

    static void describe(TypeBuilder<UITruckContentsSelectionInput>& type);

    void Initialize(const ITracker& tracker, PerformActionsOnInput performActionsOnInput) override;
    void ResetInput() override;
    void DisableInput() override;
    void EnableInput() override;

    /// The last choice.
    RxVal<Value> input() const { return _inputRx; }

private:
    std::vector<TruckContentsUIButtonData> _uiButtons;
    RxRef<Value> _inputRx{DEFAULT_VALUE};
};

class EnumInputForwarder final : public CustomInteractableObjectForwarder<EnumInput> {};

} // namespace dv::game
