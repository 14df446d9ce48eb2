#pragma once

#include "game/actions/triggered_actions.h"
#include "game/objects/forwarders.h"
#include "game/saving/property_save_data.h"
#include "services/bundles/addresses.h"

namespace dv::engine {
class RayCaster;
}

namespace dv::kit {
class UIButtonWithText;
}

namespace dv::game {

class PasswordInput;
class PasswordInputForwarder;
class PasswordProtectedObjectSaveData;

/// Guards its object with a four-digit code, which it makes up when the object is built and keeps in its record. A tap
/// on the object's `Clickable` opens a keypad; while the room editor is open, a button on the object shows the code,
/// and opens the keypad to type a new one. Will work with `Clickable` property.
class PasswordProtectedObject final : public ISerializedInteractable {
public:
    using SaveData = PasswordProtectedObjectSaveData;

    static void describe(TypeBuilder<PasswordProtectedObject>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const PasswordProtectedObjectSaveData& saveData);

    const std::string& password() const { return _password; }
    /// The keypad that is open, if any.
    Handle<PasswordInput> openKeypad() const { return _openKeypad; }

    /// Four digits, the first never 0.
    static std::string MakeUpPassword();

private:
    /// A keypad that is up, and the tracker of what listens to it. Its end, once the keypad is out of sight or when
    /// this object goes, destroys the keypad.
    struct Opening {
        Handle<PasswordInput> keypad;
        std::shared_ptr<DisposableTracker> tracker;
    };

    void Initialize(InteractableObjectBaseInit& init) override;
    /// None when a keypad is open already, or none could be spawned.
    Option<Opening> OpenKeypad(bool changeMode);
    /// Hides the keypad, and ends its opening once it is out of sight.
    void CloseKeypad(const Handle<PasswordInput>& keypad, const Opening& opening);
    Task<> RunPasswordChangedThenClose(std::function<void()> close);
    void ChangePassword();
    void ShowPasswordOnButton() const;
    void startActions(TriggeredActionsWithInteractableObjectBaseInit& actions) const;

    BundleAssetRef<PasswordInputForwarder> _passwordInputTemplate;
    Handle<RayCaster> _graphicRaycaster;
    Handle<kit::UIButtonWithText> _passwordButton;
    TriggeredActionsWithInteractableObjectBaseInit _actionsSuccess;
    TriggeredActionsWithInteractableObjectBaseInit _actionsFail;
    TriggeredActionsWithInteractableObjectBaseInit _actionsClose;
    TriggeredActionsWithInteractableObjectBaseInit _actionsOpen;
    TriggeredActionsWithInteractableObjectBaseInit _actionsPasswordChanged;

    std::string _password;
    CommonArgs _commonArgs;
    Handle<PasswordInput> _openKeypad;
};

class PasswordProtectedObjectForwarder final : public CustomInteractableObjectForwarder<PasswordProtectedObject> {};

/// {"t": 35, "p": "4729"}
class PasswordProtectedObjectSaveData final : public ISerializedInteractableSaveData {
public:
    explicit PasswordProtectedObjectSaveData(std::string password) : password(std::move(password)) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    /// Empty when the record had none.
    const std::string password;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::PasswordProtectedObject; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
