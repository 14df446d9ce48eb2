#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "engine/tween/tween.h"
#include "game/audio/audio_track.h"
#include "game/dragging/forwarding_draggable.h"
#include "game/dragging/inertia_effects.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"
#include "game/touch/touch_traits.h"
#include "game/zones/interaction_zone.h"

namespace dv::engine {
class SpriteRenderer;
}

namespace dv::game {

class Draggable;
class FootballInit;
class SurfaceType;

/// A ball. It is dragged, held and snapped like any loose thing, and once it lies on a playing field of its own kind,
/// whatever is dragged into it kicks it: it rolls, slows down, bounces off what it runs into and tells the game that
/// watches it of every step.
class Football final : public InteractableObjectBase {
public:
    using Init = FootballInit;

    static void describe(TypeBuilder<Football>& type);

    Football();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class FootballInit;

    /// A `Draggable`, a `Snapper`, a `HandHeld`, an `InteractionZone`, a `ZoneEntering`, an `ObjectStateController`
    /// and a `Weighable`.
    std::vector<Owned<ISerializedInteractable>> _properties;
    Handle<SpriteRenderer> _spriteRenderer;
    /// The speed of a kick, in world units a second.
    float _minSpeed = 2;
    float _maxSpeed = 5;
    /// What is left of the speed at every change of direction.
    float _bounciness = 0.8f;
    /// Speed lost a second of rolling.
    float _friction = 1;
    Handle<AudioContainer> _bounceAudio;
    /// A surface with this type is a playing field for this ball.
    Handle<SurfaceType> _surfaceType;
    /// Turns the distance rolled into the ball's spin.
    InertiaEffectReceiver _inertiaEffectReceiver;
    /// What may enter the ball's zone while nobody drags either.
    std::vector<Handle<ZoneTypeObject>> _specificFootballZones;
};

/// The ball in play. It stands for its own draggable and interaction zone, so that it hears of every pick-up and of
/// every object that enters it.
class FootballInit final : public InteractableObjectBaseInit,
                           public ForwardingDraggable,
                           public IInteractionZone,
                           public IHasZonesForNonDraggedInteractions,
                           public IUpdatable {
public:
    FootballInit(Football& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    IUpdatable* HasUpdate() override { return this; }
    /// The rolling step.
    void Update() override;

    InteractableObjectBaseInit& GetInit() const override { return const_cast<FootballInit&>(*this); }
    Transform& GetTransform() const override;
    bool TryToPickUp(const PickUp& pickUp) override;

    const ZoneTypeTable& GetTypes() const override { return zone().GetTypes(); }
    void AddType(const ZoneEntry& entry) override { zone().AddType(entry); }
    void RemoveType(const ZoneEntry& entry) override { zone().RemoveType(entry); }
    bool CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                             const ZoneEnteringData& zoneEnteringData) const override {
        return zone().CanInteractWithZone(forwarder, isMainForwarder, zoneEnteringData);
    }
    /// A kick by whatever is dragged into the ball, or a bounce off whatever it rolls into.
    void OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    void OnStayInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                               Handle<TriggerForwarder> zoneTrigger) override {
        zone().OnStayInteractionZone(interactingInit, zoneTrigger);
    }
    void OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override {
        zone().OnLeaveInteractionZone(interactingInit, zoneTrigger);
    }
    Handle<TriggerForwarder> specificTriggerForwarder() const override { return zone().specificTriggerForwarder(); }
    bool canReverseInteract() const override { return zone().canReverseInteract(); }
    RxVal<ObjectsInZone> activeDraggables() const override { return zone().activeDraggables(); }

    std::vector<Handle<ZoneTypeObject>> GetZonesForNonDraggedInteractions() const override {
        return _backing->_specificFootballZones;
    }
    bool canBeSnappedToSurfaceForNonDraggedInteractions() const override { return true; }

    void SnapToSurface_FromSurfaceOnly(Handle<ISurface> surface) override;

    /// It lies on a playing field and may be dragged.
    bool IsPlayable() const;
    bool IsSurfaceOfRequiredType(const ISurface& surface) const;
    /// A kick: the direction, and a speed from 0 for the slowest to 1 for the fastest.
    void SetDirectionAndSpeed(Vector2 dir, float normalizedSpeed);
    void Stop();
    /// Rolls it there without speed, as a game brings it back. The tween ends with the ball.
    Option<Tween> TweenToPosition(Vector2 targetPosition, float duration);
    Task<> FadeVisualsAlphaTo(float targetAlpha, float duration);

    Draggable& draggable() const;
    float GetWeight() const;
    Observable<Handle<FootballInit>> onMovementUpdate() const { return _onMovementUpdate; }
    const RxRef<Vector2>& direction() const { return _direction; }
    float speed() const { return _speed; }
    bool isSnappedToPlayingField() const { return _isSnappedToPlayingField; }
    SpriteRenderer& spriteRenderer() const;

    /// The area that the ball sweeps in this step, from its trailing edge to its leading edge one step ahead. The
    /// corners are as the step leaves them, not ordered.
    Vector2 rectMin;
    Vector2 rectMax;
    Option<Tween> movementTween;

protected:
    IDraggable& forwardedDraggable() const override;

private:
    InteractionZone& zone() const;
    void onDirectionChanged(Vector2 direction);
    void playBounce();
    void moveTo(Vector2 position, Vector2 step);

    Handle<Football> _backing;
    Handle<SortingEventHandler> _sortingEventHandler;
    /// Made when first needed; it stays null when the sound does not load.
    Option<AudioTrack> _bounceAudioPlayer;
    bool _isSnappedToPlayingField = false;
    /// +1 while it rolls to the left, -1 while it rolls to the right.
    int _xDirectionSign = -1;
    float _speed = 0;
    RxRef<Vector2> _direction;
    Subject2<Handle<FootballInit>> _onMovementUpdate;
};

class FootballSaveData final : public ISaveData {
public:
    explicit FootballSaveData(BaseSaveData base) : baseSaveData(std::move(base)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;

    SaveDataType GetDataType() const override { return SaveDataType::Football; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override { baseSaveData.WriteToJObject(obj); }
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
    std::string ToString() const override { return "[baseSaveData=" + baseSaveData.ToString() + "]"; }
};

} // namespace dv::game
