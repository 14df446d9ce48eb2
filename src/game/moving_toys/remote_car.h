#pragma once

#include "game/audio/audio_track.h"
#include "game/dragging/inertia_effects.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"

namespace dv::engine {
class Canvas;
class ParticleSystem;
} // namespace dv::engine

namespace dv::kit {
class UIButton;
}

namespace dv::game {

class Draggable;
class RemoteCarInit;
class Snapper;

/// A toy car that drives along whatever it stands on while one of its own two buttons is held. At the end of that
/// surface it stops with a crash on that side. Otherwise it is an ordinary loose thing.
class RemoteCar final : public InteractableObjectBase {
public:
    using Init = RemoteCarInit;

    static void describe(TypeBuilder<RemoteCar>& type);

    RemoteCar();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class RemoteCarInit;

    /// A `Draggable`, a `Snapper` and a `Weighable`, in that order.
    std::vector<Owned<ISerializedInteractable>> _properties;
    /// In world units a second.
    float _speed = 1;
    /// Turns the wheels by the distance driven.
    InertiaEffectReceiver _inertiaEffectReceiver;
    Handle<ParticleSystem> _crashParticleLeft;
    Handle<ParticleSystem> _crashParticleRight;
    /// The buttons' own canvas, which stands in the world.
    Handle<Canvas> _canvas;
    Handle<UIButton> _buttonLeft;
    Handle<UIButton> _buttonRight;
    Handle<AudioContainer> _drivingSound;
};

class RemoteCarInit final : public InteractableObjectBaseInit, public IUpdatable {
public:
    RemoteCarInit(RemoteCar& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    IUpdatable* HasUpdate() override { return this; }
    void Update() override;

    /// Moves the car by that much along x, unless the leading end of its footprint would leave the ground it may drive
    /// on; then it crashes and stops. True when it moved.
    bool TryMoveSelf(float deltaX);

    Draggable& draggable() const;
    Snapper& snapper() const;
    float GetWeight() const;
    /// Negative while it drives to the left; 0 while it stands.
    float currentSpeed() const { return _currentSpeed; }
    /// Whether its buttons are out: not while it is held in a holder.
    bool isRemoteShown() const;

private:
    void drive(float speed);
    void stop();
    void showRemote(bool show);
    AudioTrack& drivingAudio();

    Handle<RemoteCar> _backing;
    float _currentSpeed = 0;
    Handle<SortingEventHandler> _sortingEventHandler;
    /// Made when first needed; it stays null when the sound does not load.
    Option<AudioTrack> _drivingAudio;
};

class RemoteCarSaveData final : public ISaveData {
public:
    explicit RemoteCarSaveData(BaseSaveData base) : baseSaveData(std::move(base)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;

    SaveDataType GetDataType() const override { return SaveDataType::RemoteCar; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override { baseSaveData.WriteToJObject(obj); }
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
    std::string ToString() const override { return "[baseSaveData=" + baseSaveData.ToString() + "]"; }
};

} // namespace dv::game
