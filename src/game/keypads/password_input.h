#pragma once

#include "core/async/future.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "core/validation/validation.h"
#include "game/actions/triggered_actions.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/forwarders.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class Label;
class RayCaster;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::game {

/// A keypad for a four-digit code, on a canvas of its own. One is spawned for each opening and destroyed after it
/// closes. A complete entry is checked against the code that `Show` gave; in change mode a wrong one is a new code.
///
/// It stands over the screen, wherever the view is, and so is never switched off for lying beyond the view: its place
/// in the world is that of its canvas, which tells nothing of where it is seen.
class PasswordInput final : public ISerializedInteractable, public ICustomValidation, public INeverCulled {
public:
    static constexpr int PASSWORD_LENGTH = 4;
    /// Answers whether the entry was the code.
    using CheckPassword = std::function<bool(const std::string& entry)>;

    /// How the digits come in.
    class IInputMechanism : public Object, public ICustomValidation {
    public:
        /// Only the length of `password` counts: that many characters make an entry complete.
        virtual void Initialize(const ITracker& tracker, const std::string& password, CheckPassword checkPassword) = 0;
        virtual void ResetInput() = 0;
        virtual void DisableInput() = 0;
        virtual void EnableInput() = 0;
        ValidationErrors Validate() const override { return {}; }
    };
    class UIKeypadInput;

    static void describe(TypeBuilder<PasswordInput>& type);
    PasswordInput();
    ~PasswordInput() override;

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    void Show(std::string password, bool changePasswordMode);
    /// Completes once the keypad is out of sight.
    Future<Unit> Hide();
    void DisableInput();
    void EnableInput();

    Observable<Unit> onClose() const { return _onClose; }
    Observable<Unit> onSuccess() const { return _onSuccess; }
    Observable<Unit> onFail() const { return _onFail; }
    Observable<std::string> onPasswordChange() const { return _onPasswordChange; }
    RxVal<bool> isVisible() const { return _isVisible; }
    bool changePasswordMode() const { return _changePasswordMode; }
    const IInputMechanism& inputMechanism() const { return *_inputMechanism; }

    ValidationErrors Validate() const override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    bool Check(const std::string& entry);
    Task<> RunOutcome(bool correct, std::string entry);
    Task<> RunClose();
    InvokeOptions runOptions() const;

    Owned<IInputMechanism> _inputMechanism;
    std::string _password = "4729";
    Handle<RayCaster> _raycaster;
    Handle<kit::FlowTweenManagerV2> _maybeFlowTweenManager;
    std::vector<Handle<kit::UIButton>> _closeButtons;
    TriggeredActions _actionsSuccess;
    TriggeredActions _actionsFail;
    TriggeredActions _actionsClose;
    TriggeredActions _actionsPasswordChanged;

    CommonArgs _commonArgs;
    Subject2<Unit> _onClose;
    Subject2<Unit> _onSuccess;
    Subject2<Unit> _onFail;
    Subject2<std::string> _onPasswordChange;
    RxRef<bool> _isVisible{false};
    bool _changePasswordMode = false;
    /// Ends a hide that waits for its tween, when the keypad is shown again first.
    DisposableTracker _pendingHide;
};

/// Keys that append their values, and four labels that show what has been typed.
class PasswordInput::UIKeypadInput final : public PasswordInput::IInputMechanism {
public:
    enum class State { Default = 0, One = 1, Two = 2, Three = 3, Four = 4, False = 5 };
    static constexpr auto DEFAULT_VALUE = "";

    struct UIButtonData {
        static void describe(TypeBuilder<UIButtonData>& type);

        Handle<kit::UIButton> button;
        std::string value;
    };

    static void describe(TypeBuilder<UIKeypadInput>& type);

    void Initialize(const ITracker& tracker, const std::string& password, CheckPassword checkPassword) override;
    void ResetInput() override;
    void DisableInput() override;
    void EnableInput() override;

    const RxRef<std::string>& input() const { return _inputRx; }
    State state() const { return _state; }

    ValidationErrors Validate() const override;

private:
    void setState(State state);

    kit::StateToggleEnum<State> _stateToggleEnum;
    std::vector<Handle<Label>> _inputVisuals;
    std::vector<UIButtonData> _uiButtons;
    RxRef<std::string> _inputRx{DEFAULT_VALUE};
    State _state = State::Default;
};

class PasswordInputForwarder final : public CustomInteractableObjectForwarder<PasswordInput> {};

} // namespace dv::game
