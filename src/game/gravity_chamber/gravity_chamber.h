#pragma once

#include "core/collections/ordered_map.h"
#include "core/collections/serializable_dictionary.h"
#include "core/reactive/rx_val.h"
#include "core/values/min_max.h"
#include "engine/collision/floating_body.h"
#include "game/actions/triggered_actions.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/interactable_object.h"
#include "game/saving/floating_objects_host.h"
#include "game/saving/save_data.h"

namespace dv::engine {
class Canvas;
}

namespace dv::game {

class GravityChamberInit;
class IDraggable;
class Joystick;
class SnapType;

/// Tells of the collisions of the floating body beside it.
class CollisionEnterForwarder final : public Component {
public:
    static void describe(TypeBuilder<CollisionEnterForwarder>& type);

    /// Never emits without a floating body.
    Observable<FloatingCollision> onCollisionEnter() const;
};

/// A machine in which things float. Whatever is dragged into its area gets an invisible box in the floating world,
/// which moves and turns it until it leaves again; the joystick pushes everything inside, small kicks keep resting
/// things drifting, and what was carried in is unsnapped and drawn in. The joystick's direction is saved, and each
/// floating object saves its place inside. A template may give it properties of its own, such as a `Clickable` that
/// lights the glass when it is tapped.
class GravityChamber final : public InteractableObjectBase {
public:
    using Init = GravityChamberInit;
    static constexpr std::string_view DISABLE_INTERACTIONS_TAG = "GravityChamber";

    static void describe(TypeBuilder<GravityChamber>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class GravityChamberInit;

    std::vector<Owned<ISerializedInteractable>> _properties;

    /// The box that each floating object gets a copy of, under the same parent and at its depth.
    Handle<FloatingBody> _template;
    Handle<TriggerForwarder> _triggerForwarder;
    Handle<Joystick> _joystick;
    /// Units a second.
    MinMaxFloat _objectSuckInSpeed{3, 5};
    TriggeredActionsWithTarget _onCollisionObjects;
    SerializableDictionary<Handle<CollisionEnterForwarder>, TriggeredActionsWithTarget> _colliderEffects;
    float _forceMultiplier = 1;
    float _randomForceMultiplier = 1;
    /// The depth of a box, as a multiple of its object's width.
    float _zScale = 3;
    float _torqueMultiplier = 1;
    Handle<Canvas> _canvas;
    /// The unit cube around it is the inside; its scale is also the largest box.
    Handle<Transform> _boundsTr;
    Handle<Transform> _2dObjectsParent;
    /// What holds these is neither unsnapped nor drawn in.
    std::vector<Handle<SnapType>> _unsnapSnapTypesBlackList;
};

/// It keeps running out of sight: switched off there, its area would miss what lands in it by itself, which would lie
/// on the ground inside until the chamber came back into view, or the location loaded again, and took it up.
class GravityChamberInit final : public InteractableObjectBaseInit, public IFloatingObjectsHost, public INeverCulled {
public:
    /// One object inside.
    class Entry {
    public:
        Entry(GravityChamberInit& chamber, InteractableObjectBaseInit& init, IDraggable& draggable);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        void update();
        bool floats() const { return _proxy.isSome(); }
        Handle<FloatingBody> proxy() const { return _proxy ? _proxy->rb : nullptr; }
        const Handle<InteractableObjectBaseInit>& init() const { return _init; }

    private:
        struct ColliderInstance {
            Handle<FloatingBody> rb;
            Subscription collisionDisposable;
            /// Set while the object, not the floating world, placed the box last.
            Option<Vector2> lastPos;
        };

        void onMayFloat(bool mayFloat);
        void createProxy();
        void disposeProxy();
        /// Made to fit the glass, with a box around all of its drawing, once it floats free.
        void fitToGlass();

        Handle<GravityChamberInit> _chamber;
        Handle<InteractableObjectBaseInit> _init;
        Handle<IDraggable> _draggable;
        Subscription _subscription;
        Option<bool> _mayFloat;
        Option<ColliderInstance> _proxy;
        bool _fitted = false;
    };

    GravityChamberInit(GravityChamber& backing, const Args& args);
    ~GravityChamberInit() override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    /// Those of its properties, such as the glass of a `ClickableParts`.
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;
    void SetStateFromSave(Vector2 direction);
    void AddObjectFromSave(InteractableObjectBaseInit& init) override;

    /// Each component of the joystick's direction to the fifth power.
    RxVal<Vector2> directionRx() const { return _directionRx; }
    const Entry* entryOf(const Handle<InteractableObjectBaseInit>& init) const;
    std::size_t floatingCount() const;
    bool isDrawingIn(const Handle<InteractableObjectBaseInit>& init) const {
        return runningSuckInAnimations.contains(init);
    }
    const Option<SceneObjectId>& chamberId() const { return _chamberId; }
    Joystick& joystick() const;
    /// The update of every entry, which the frame loop calls.
    void UpdateEntries();

private:
    void onTrigger(const TriggerEventData& event);
    /// Whether the area takes in the object when it meets this collider of it.
    bool countsForArea(InteractableObjectBaseInit& object, const TriggerForwarder& forwarder) const;
    /// Whether the area meets the object where it lies now, as it will once its colliders are in the world again.
    bool meetsArea(InteractableObjectBaseInit& object) const;
    /// Switches on what has landed inside while out of sight, so that the area meets it; on a hidden floor, whose
    /// colliders are out of the world, takes it in itself. What still falls in sight is watched until it lands.
    void wakeIfLandedInside(InteractableObjectBaseInit& init);
    /// Judges it as `wakeIfLandedInside` does once its fall ends, or, put on a stack, on every frame of its way there
    /// until it stands still.
    void watchUntilLanded(InteractableObjectBaseInit& init, bool stacked = false);
    /// Every frame: judges what has landed among what is watched, and what is on its way onto a stack.
    void judgeWhatLanded();
    /// Every frame: takes in what lies switched off out of sight where the area would meet it in sight, as what a
    /// running belt has carried into the glass beside it.
    void takeInWhatReachesInUnseen();
    /// The floor that it is hidden with, none while it is shown or switched off for another reason.
    const SceneObject* hiddenFloor() const;
    /// Lets it float here, as the area does when it meets it.
    void takeIn(const Handle<InteractableObjectBaseInit>& init);
    void removeEntry(const Handle<InteractableObjectBaseInit>& init);
    /// Announced to go: it is taken in no more.
    bool isGoing(const InteractableObjectBaseInit& init) const;
    /// Takes what is to go out of the chamber where it is, without letting it fall.
    void letGoOfWhatGoes(const Handle<InteractableObjectBaseInit>& init);
    void UnsnapEverything(InteractableObjectBaseInit& entering);
    void startDrawIn(const Handle<InteractableObjectBaseInit>& init);
    void stopDrawIn(const Handle<InteractableObjectBaseInit>& init);
    void runCollisionActions(TriggeredActionsWithTarget& actions, const FloatingCollision& collision,
                             const Handle<FloatingBody>& own);
    /// How an object fits inside: what is too big for the glass floats drawn smaller, so that all of it stays within.
    struct Fit {
        Vector3 ownScale{1};
        /// Its drawing and its box, reaching this far from its box's centre either way, in its own units.
        Vector2 halfSize{};
        float factor = 1;
        bool drawnSmaller = false;
    };
    /// Its drawing as it is now, in its own space; none while that is still to be built.
    Option<Fit> measure(const InteractableObjectBaseInit& init) const;
    /// Measures it the first time, drawing it smaller when it is too big; none while it cannot be measured yet.
    const Fit* fitToGlass(InteractableObjectBaseInit& init);
    /// Its own size again, once it floats no more.
    void restoreSize(const Handle<InteractableObjectBaseInit>& init);

    Handle<GravityChamber> _backing;
    OrderedMap<Handle<InteractableObjectBaseInit>, std::unique_ptr<Entry>> objs;
    OrderedMap<Handle<InteractableObjectBaseInit>, Subscription> runningSuckInAnimations;
    /// Which of each object's colliders are in the area now.
    std::map<Handle<InteractableObjectBaseInit>, std::set<Handle<TriggerForwarder>>> _contacts;
    std::map<Handle<InteractableObjectBaseInit>, Fit> _fits;
    /// What falls switched off out of sight, out of the collision world all the way down, where the area cannot meet
    /// it; and what goes onto a stack, which may be switched off so on its way there.
    struct Settling {
        float watchedFor = 0;
        bool stacked = false;
        Vector2 lastPosition{};
        float stillFor = 0;
    };
    std::map<Handle<InteractableObjectBaseInit>, Settling> _settling;
    /// Restored where it floated, and not yet made smaller again.
    std::set<Handle<InteractableObjectBaseInit>> _restoredSmall;
    RxVal<Vector2> _directionRx;
    Vector2 _push{};
    Option<SceneObjectId> _chamberId;
    CommonArgs _commonArgs;
    bool _isPostLoaded = false;
};

class GravityChamberSaveData final : public ISaveData {
public:
    static constexpr std::string_view DIR = "dir";
    static constexpr std::string_view OBJECT_LOCATION = "loc";

    GravityChamberSaveData(Vector2 direction, IObjectLocation location)
        : direction(direction), _location(std::move(location)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const Vector2 direction;

    SaveDataType GetDataType() const override { return SaveDataType::GravityChamber; }
    const IObjectLocation& GetLocation() const override { return _location; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return None; }
    void restore(const RestoreArgs& args) const override;
    std::string ToString() const override;

private:
    IObjectLocation _location;
};

} // namespace dv::game
