#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/forwarders.h"
#include "game/objects/property.h"

namespace dv::engine {
class RayCaster;
}
namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::game {

/// The kinds of goods that a delivery truck brings; the number is what its record holds.
enum class TruckContentsType : std::int32_t {
    Meats = 0,
    Fruits = 1,
    Vegetables = 2,
    Dairy = 3,
    Drinks = 4,
    Snacks = 5
};

/// A panel of picture buttons from which a child picks one kind of goods. Its owner shows and hides it.
class EnumInput final : public ISerializedInteractable {
public:
    /// One button of the panel and what it stands for.
    struct TruckContentsUIButtonData {
        static void describe(TypeBuilder<TruckContentsUIButtonData>& type);

        Handle<kit::UIButton> _button;
        TruckContentsType _value = TruckContentsType::Meats;
    };

    /// The row of buttons, each for one kind.
    struct UITruckContentsSelectionInput {
        static constexpr TruckContentsType DEFAULT_VALUE = TruckContentsType::Meats;
        static void describe(TypeBuilder<UITruckContentsSelectionInput>& type);

        void Initialize(const ITracker& tracker, std::function<void(TruckContentsType)> performActionsOnInput);
        void ResetInput() { _inputRx.setValue(DEFAULT_VALUE); }
        void DisableInput() const;
        void EnableInput() const;

        std::vector<TruckContentsUIButtonData> _uiButtons;
        RxRef<TruckContentsType> _inputRx{DEFAULT_VALUE};
    };

    static void describe(TypeBuilder<EnumInput>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    void Show();
    void Hide();
    void DisableInput() const;
    void EnableInput() const;

    /// After the close actions have run.
    Observable<Unit> onClose() const { return _onClose; }
    /// The kind that was picked, before the success actions run.
    Observable<TruckContentsType> onSuccess() const { return _onSuccess; }
    const RxVal<bool>& isVisible() const { return _isVisible; }

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    static Task<> choose(Handle<EnumInput> self, TruckContentsType value);
    static Task<> close(Handle<EnumInput> self);
    void setShown(bool shown);

    UITruckContentsSelectionInput _inputMechanism;
    Handle<RayCaster> _raycaster;
    Handle<kit::FlowTweenManagerV2> _maybeFlowTweenManager;
    std::vector<Handle<kit::UIButton>> _closeButtons;
    TriggeredActions _actionsSuccess;
    TriggeredActions _actionsClose;

    CommonArgs _commonArgs;
    Subject2<Unit> _onClose;
    Subject2<TruckContentsType> _onSuccess;
    RxRef<bool> _isVisible{false};
    std::uint64_t _hides = 0;
    /// Where its canvas stands among its owner's parts, before it was moved into sight.
    Option<Vector3> _authoredAt;
};

class EnumInputForwarder final : public CustomInteractableObjectForwarder<EnumInput> {};

} // namespace dv::game
