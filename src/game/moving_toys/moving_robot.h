#pragma once

#include "core/async/gate.h"
#include "core/collections/serializable_dictionary.h"
#include "core/reactive/rx_ref.h"
#include "core/validation/validation.h"
#include "engine/scene/component.h"
#include "game/actions/triggered_actions.h"
#include "game/audio/audio_track.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class Animator;
class Renderer;
class Sprite;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game {

class ClickablePart;
class ClickablePartInit;
class Draggable;
class MovingRobotInit;
class ObjectGroup;

/// A toy robot that does one of a ring of functions at a time. Its two arrows switch to the function before or after;
/// the icon slides, the face changes colour, picture and voice, and a tool that belongs to the function left behind is
/// dropped and may not be touched until its function comes back.
class MovingRobot final : public InteractableObjectBase {
public:
    using Init = MovingRobotInit;

    /// How the robot looks and sounds while a function is active.
    struct MovingRobotFaceSettings {
        static void describe(TypeBuilder<MovingRobotFaceSettings>& type);

        /// Makes the voice, at that transform.
        void PostLoad(const PostLoadInitCommonArgs& commonArgs, Transform& transform);
        void PlayAudio() const;

        Handle<Sprite> _sprite;
        Color _color{1, 1, 1, 1};
        Handle<AudioContainer> _audioClip;
        /// Null when the voice did not load, or there is none.
        AudioTrack audioTrack;
    };

    /// Opens and closes the robot's part that belongs to a function.
    class IMovingRobotFunctionAnimatorSettings : public Object {
    public:
        virtual ~IMovingRobotFunctionAnimatorSettings() = default;
        virtual Task<> SetEnabled(bool isEnabled) = 0;
    };

    class MovingRobotFunctionAnimatorSettingsNone final : public IMovingRobotFunctionAnimatorSettings {
    public:
        static void describe(TypeBuilder<MovingRobotFunctionAnimatorSettingsNone>&) {}
        Task<> SetEnabled(bool) override { return {}; }
    };

    /// Sets an animator trigger, and gives it time to play.
    class MovingRobotFunctionAnimatorSettingsDefault final : public IMovingRobotFunctionAnimatorSettings {
    public:
        static void describe(TypeBuilder<MovingRobotFunctionAnimatorSettingsDefault>& type);
        Task<> SetEnabled(bool isEnabled) override;
        std::vector<std::string> GetAnimations() const { return {}; }

    private:
        Handle<Animator> _animator;
        float _changeDelay = 0;
        std::string _openParameterName;
        std::string _closeParameterName;
    };

    /// Plays a tween forwards to open and backwards to close.
    class MovingRobotFunctionTweenSettings final : public IMovingRobotFunctionAnimatorSettings {
    public:
        static void describe(TypeBuilder<MovingRobotFunctionTweenSettings>& type);
        Task<> SetEnabled(bool isEnabled) override;

    private:
        Handle<FlowTweenManagerV2> _flowTweenManager;
    };

    /// One function of the ring. The kinds differ only by type, but for `Follow`.
    class MovingRobotFunction : public Object {
    public:
        static constexpr const char* BLOCK_KEY = "MovingRobotFunction";

        static void describe(TypeBuilder<MovingRobotFunction>& type);
        virtual ~MovingRobotFunction() = default;

        virtual Task<> Enable(CommonArgs commonArgs);
        virtual Task<> Disable(CommonArgs commonArgs);
        virtual void Initialize(InteractableObjectBaseInit& init);
        virtual void PostLoad(const PostLoadInitCommonArgs& commonArgs);
        virtual void Update() {}
        virtual void FixedUpdate() {}

        const Handle<Sprite>& getSprite() const { return _functionSprite; }
        MovingRobotFaceSettings& faceSettings() { return _faceSettings; }
        const Handle<TriggerForwarder>& disableObject() const { return _disableObject; }

    protected:
        /// Blocks or frees the tool, then opens or closes the function's part.
        Task<> SetState(bool blocked);
        Task<> runActions(TriggeredActions& actions, CommonArgs commonArgs);

    private:
        Handle<TriggerForwarder> _disableObject;
        MovingRobotFaceSettings _faceSettings;
        Handle<Sprite> _functionSprite;
        Owned<IMovingRobotFunctionAnimatorSettings> _animatorSettings =
            makeOwned<MovingRobotFunctionAnimatorSettingsNone>();
        TriggeredActions _startActions;
        TriggeredActions _endActions;
    };

    class Idle final : public MovingRobotFunction {
    public:
        static void describe(TypeBuilder<Idle>& type) { type.base<MovingRobotFunction>(); }
    };
    class Cleaning final : public MovingRobotFunction {
    public:
        static void describe(TypeBuilder<Cleaning>& type) { type.base<MovingRobotFunction>(); }
    };
    class MusicPlayer final : public MovingRobotFunction {
    public:
        static void describe(TypeBuilder<MusicPlayer>& type) { type.base<MovingRobotFunction>(); }
    };
    class GasMask final : public MovingRobotFunction {
    public:
        static void describe(TypeBuilder<GasMask>& type) { type.base<MovingRobotFunction>(); }
    };
    class Defibrillator final : public MovingRobotFunction {
    public:
        static void describe(TypeBuilder<Defibrillator>& type) { type.base<MovingRobotFunction>(); }
    };
    class ClothingHandler final : public MovingRobotFunction {
    public:
        static void describe(TypeBuilder<ClothingHandler>& type) { type.base<MovingRobotFunction>(); }
    };
    class Follow;

    /// The face: a background whose colour fades, and a picture in front of it.
    struct FaceController {
        static void describe(TypeBuilder<FaceController>& type);
        Task<> SetNewFace(const MovingRobotFaceSettings& settings) const;

        Handle<SpriteRenderer> _backgroundColor;
        Handle<SpriteRenderer> _face;
        float _colorSpawnDuration = 0.5f;
    };

    /// The icon of the function, which slides out as the next one slides in.
    struct IconChanger : public ICustomValidation {
        static void describe(TypeBuilder<IconChanger>& type);
        virtual ~IconChanger() = default;
        Task<> ChangeCurrentFunction(Handle<Sprite> sprite, bool isToTheLeft) const;
        ValidationErrors Validate() const override;

        Handle<SpriteRenderer> _currentFunction;
        Handle<SpriteRenderer> _secondFunction;
        Handle<Transform> _movingRoot;
        float _swapDuration = 0.75f;
        float _hiddenDistance = 1;
    };

    /// Waypoints that a designer keeps together. The robot reads paths from its `Follow` function instead.
    class RobotPath final : public Component {
    public:
        static void describe(TypeBuilder<RobotPath>& type);
        std::span<const Handle<Transform>> transforms() const { return _transforms; }

    private:
        std::vector<Handle<Transform>> _transforms;
    };

    static void describe(TypeBuilder<MovingRobot>& type);

    MovingRobot();
    ~MovingRobot() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class MovingRobotInit;

    /// A `Draggable` and the robot's `ObjectGroup`, in that order.
    std::vector<Owned<ISerializedInteractable>> _properties;
    Handle<ClickablePart> _leftButton;
    Handle<ClickablePart> _rightButton;
    std::vector<Owned<MovingRobotFunction>> _functions;
    FaceController _robotFaceController;
    IconChanger _iconChanger;
    Handle<SceneObject> _clothesHandlerChild;
};

/// Never culled: it goes after the view, which must not leave it switched off behind.
class MovingRobotInit final : public InteractableObjectBaseInit,
                              public IUpdatable,
                              public IFixedUpdatable,
                              public INeverCulled {
public:
    MovingRobotInit(MovingRobot& backing, const Args& args);
    ~MovingRobotInit() override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    IUpdatable* HasUpdate() override { return this; }
    IFixedUpdatable* HasFixedUpdate() override { return this; }
    void Update() override;
    void FixedUpdate() override;
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;

    /// Switches to the function before or after the current one. Switches run one after another, in the order asked.
    Task<> MoveFunctions(CommonArgs commonArgs, bool isToTheLeft);

    /// The first function of that kind.
    template <class T>
    Handle<T> HasFunction() const {
        for (const auto& function : _backing->_functions) {
            if (auto* found = dynamic_cast<T*>(function.get())) {
                return Handle<T>(*found);
            }
        }
        return {};
    }

    Draggable& draggable() const;
    ObjectGroup& objectGroup() const;
    int currentFunctionIndex() const { return _currentFunctionIndex; }
    MovingRobot::MovingRobotFunction& currentFunction() const { return *_currentFunction; }
    /// From a record; an index outside the ring gives the first function.
    void setCurrentFunctionIndex(int index);

private:
    Handle<MovingRobot> _backing;
    Owned<ClickablePartInit> _leftButtonInit;
    Owned<ClickablePartInit> _rightButtonInit;
    Handle<MovingRobot::MovingRobotFunction> _currentFunction;
    std::int32_t _currentFunctionIndex = 0;
    Gate semaphore;
};

class MovingRobotSaveData final : public ISaveData {
public:
    static constexpr std::string_view CURRENT_FUNCTION = "f";

    MovingRobotSaveData(BaseSaveData base, std::int32_t currentFunctionIndex)
        : baseSaveData(std::move(base)), currentFunctionIndex(currentFunctionIndex) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    const std::int32_t currentFunctionIndex;

    SaveDataType GetDataType() const override { return SaveDataType::MovingRobot; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
    std::string ToString() const override;
};

} // namespace dv::game
