#pragma once

#include "game/clickables/toggle_clickable.h"
#include "game/objects/forwarders.h"

namespace dv::game {

class BurnerControlSaveData;

/// Makes a hot place one that can be switched off. Actions turn its knob through a `ToggleClickableForwarder`.
class BurnerControl final : public ISerializedInteractable {
public:
    using SaveData = BurnerControlSaveData;

    static void describe(TypeBuilder<BurnerControl>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override { _toggleClickable->PostLoadInit(commonArgs); }
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const BurnerControlSaveData& saveData, const PostLoadInitCommonArgs& commonArgs);

    ToggleClickable& toggleClickable() const { return *_toggleClickable; }
    RxVal<bool> isEnabled() const;
    /// The factor by which it speeds burning up; None while it is off. One value, which everything on it shares.
    RxVal<Option<float>> cookSpeed() const;
    void SetSpeed(float speed) { _speed.setValue(speed); }

private:
    void Initialize(InteractableObjectBaseInit& init) override;

    Owned<ToggleClickable> _toggleClickable = makeOwned<ToggleClickable>();
    float _burnSpeedMultiplier = 1;

    RxRef<float> _speed;
    mutable Option<RxVal<Option<float>>> _cookSpeed;
};

class BurnerControlForwarder final : public CustomInteractableObjectForwarder<BurnerControl> {};

/// Holds the whole record of the knob, with its own tag.
class BurnerControlSaveData final : public ISerializedInteractableSaveData {
public:
    /// Throws for a record of another kind.
    explicit BurnerControlSaveData(const PropertySaveDataPtr& toggle);
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const std::shared_ptr<const ToggleClickableSaveData> toggleClickableSaveData;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::BurnerControl; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
