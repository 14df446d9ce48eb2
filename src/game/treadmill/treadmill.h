#pragma once

#include "core/reactive/ref.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/tracker.h"
#include "core/values/min_max.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"

namespace dv::engine {
class TextMesh;
}

namespace dv::game {

class ClickablePart;
class ClickablePartInit;
class ISnapperHolderForwarder;
class SnapperForwarder;
class SpineCharacter;
class TextureMovingUV;
class TextureMovingUVInit;
class TreadmillInit;

/// One speed of a treadmill: the belt's speed, the pulse it gives, and what it does to the runner and the machine
/// when it starts and ends.
class TreadmillState {
public:
    static void describe(TypeBuilder<TreadmillState>& type);

    TriggeredActionsWithSpineCharacter _spineActionsEnable;
    TriggeredActionsWithSpineCharacter _spineActionsDisable;
    TriggeredActions _actionsEnable;
    TriggeredActions _actionsDisable;
    MinMaxInt _minMaxPulseNumber;
    /// In texture lengths a second.
    float _speed = 0;
};

/// Counts the taps on a button.
class TreadmillButton final : public Object {
public:
    TreadmillButton(ClickablePart& part, InteractableObjectBaseInit& owner);

    ClickablePartInit& clickablePartInit() const { return *_clickablePartInit; }
    RxVal<int> buttonClicks() const { return _buttonClicks; }

private:
    Owned<ClickablePartInit> _clickablePartInit;
    RxRef<int> _buttonClicks{0};
};

/// A treadmill for a character. Its button steps through the speeds, the belt scrolls at the current one, and a clip
/// on a character's finger shows a pulse beside a blinking heart. It is an object group; only its place is saved.
class Treadmill final : public InteractableObjectBase {
public:
    using Init = TreadmillInit;

    static void describe(TypeBuilder<Treadmill>& type);

    Treadmill();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class TreadmillInit;

    /// An `ObjectGroup` and an `ObjectStateController`.
    std::vector<Owned<ISerializedInteractable>> _properties;
    Handle<SnapperForwarder> _heartRateClipperSnapper;
    Handle<ISnapperHolderForwarder> _characterHolderForwarder;
    Handle<ClickablePart> _speedButton;
    Handle<TextMesh> _pulseText;
    Handle<SceneObject> _heartIcon;
    Handle<TextureMovingUV> _textureMovingUV;
    TriggeredActionsWithSpineCharacter _actionsOnClick;
    std::vector<TreadmillState> _treadmillStates;
};

class TreadmillInit final : public InteractableObjectBaseInit {
public:
    static constexpr float PULSE_INTERVAL = 0.5f;
    inline static const std::string NO_PULSE = "---";

    TreadmillInit(Treadmill& backing, const Args& args);
    ~TreadmillInit() override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;

    /// Shows a pulse from the range every half second with a blinking heart, or "---" without one.
    void StartPulseUpdate(Option<MinMaxInt> maybePulseValues);
    static void StartPulseUpdate(Option<MinMaxInt> maybePulseValues, const DisposableTracker& pulseNumberUpdate,
                                 Handle<TextMesh> pulseText, const std::shared_ptr<bool>& isIconEnabled,
                                 Handle<SceneObject> heartIcon, SceneObject& rootGo);

    int clicks() const { return _treadmillButton->buttonClicks().value(); }
    /// The state that the machine is in now; none before the first frame and without states.
    Option<std::size_t> appliedState() const;
    Handle<SpineCharacter> appliedCharacter() const;
    TextureMovingUVInit& belt() const { return *_textureMovingUV; }
    ClickablePartInit& speedButton() const { return _treadmillButton->clickablePartInit(); }

private:
    struct Applied {
        Handle<SpineCharacter> character;
        std::size_t state = 0;
        bool operator==(const Applied&) const = default;
    };

    void onExpire() override;
    Handle<SpineCharacter> standingCharacter() const;
    void applyIfChanged();

    Handle<Treadmill> _backing;
    Owned<TreadmillButton> _treadmillButton;
    Handle<TextureMovingUVInit> _textureMovingUV;
    Handle<ICustomSnapperHolder> _characterHolder;
    DisposableTracker _pulseNumberUpdate;
    std::shared_ptr<bool> _isIconEnabled = std::make_shared<bool>(false);
    CommonArgs _commonArgs;
    bool _isDirty = false;
    Option<Applied> _applied;
    DisposableTracker _stateTracker;
};

class TreadmillSaveData final : public ISaveData {
public:
    static constexpr std::string_view OBJECT_LOCATION = "loc";

    explicit TreadmillSaveData(IObjectLocation objectLocation) : _objectLocation(std::move(objectLocation)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    SaveDataType GetDataType() const override { return SaveDataType::Treadmill; }
    const IObjectLocation& GetLocation() const override { return _objectLocation; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return None; }
    void restore(const RestoreArgs& args) const override {}
    std::string ToString() const override;

private:
    IObjectLocation _objectLocation;
};

} // namespace dv::game
