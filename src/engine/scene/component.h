#pragma once

#include "core/async/cancellation.h"
#include "core/async/task_scope.h"
#include "core/objects/handle.h"
#include "core/objects/object.h"
#include "core/types/type_fwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace dv::engine {

class Routine;
class SceneObject;
class Transform;

/// Names a started step routine, so that it can be stopped.
enum class RoutineId : std::uint64_t { None };

/// One behaviour of a scene object. Derive from it and override the callbacks you need:
///
///     onAttached, onWake, onEnable        inside the call that adds, instantiates or activates
///     onStart                             once, before its first per-frame callback
///     onFixedStep, onUpdate, onAfterUpdate, onEndOfFrame
///     onDisable, onDestroy
///
/// When several components become active together, all of them wake before any is enabled. An exception from a callback
/// is logged and the frame goes on. A per-frame callback that is not overridden costs nothing.
class Component : public Object, public TaskOwner {
public:
    static void describe(TypeBuilder<Component>& type);

    /// These two throw once the component is destroyed, and inside its constructor.
    SceneObject& sceneObject() const;
    Transform& transform() const;

    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    /// True from just before `onEnable` to just before `onDisable`.
    bool isActiveAndEnabled() const { return _running; }
    bool isAwake() const { return _awake; }

    /// Removes the component at the end of the frame. May be repeated.
    void destroy();
    void destroyNow();
    /// Cancelled when the component is destroyed, just before `onDestroy`.
    CancellationToken lifetime();

    /// Runs the first step at once. The routine ends silently when the component is destroyed or its object is
    /// deactivated; disabling the component does not stop it. Starting one on an inactive object logs an error.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    /// Called by whoever has written described fields behind the component's back, as an animation does.
    virtual void onFieldsChanged() {}

    /// Member coroutines belong to the component's scene.
    TaskScope* taskScope() const override;
    std::string debugName() const override;

protected:
    /// Once, when the component first finds itself in a scene, even on an inactive object.
    virtual void onAttached() {}
    /// Once, when its object is first active, even if the component is disabled.
    virtual void onWake() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onDisable() {}
    /// Only for a component that woke. Everything that is destroyed with it is still alive.
    virtual void onDestroy() {}

    // The application's events reach every component of an active object.
    virtual void onPause(bool /*paused*/) {}
    virtual void onFocus(bool /*focused*/) {}
    virtual void onQuit() {}

    // Changes around the object reach every component that is in a scene, active or not; a change of layer only those
    // that ask for it (`watchLayer`).
    virtual void onLayerChanged() {}
    /// The object or one of its ancestors got another parent.
    virtual void onParentChanged() {}
    /// A direct child came, went or changed its place among its siblings.
    virtual void onChildrenChanged() {}

    /// Asks for `onTransformChanged`.
    void watchTransform(bool watch);
    /// Asks for `onLayerChanged`. A pick-up moves thousands of colliders to other layers at once, and each of them
    /// would otherwise tell every component of its object.
    void watchLayer(bool watch);
    /// The object's world placement has changed. It comes in the middle of that change, so only take note of it. It is
    /// not repeated until someone has read a world value or the change stamp of the transform.
    virtual void onTransformChanged() {}

private:
    friend class ComponentScheduler;
    friend class RoutineRunner;
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;

    enum List : std::uint8_t { Start, FixedStep, Update, AfterUpdate, EndOfFrame, LIST_COUNT };
    static constexpr std::int32_t UNLISTED = -1;

    // Private so that an override cannot call them: each takes the component off its list for good.
    virtual void onFixedStep();
    virtual void onUpdate();
    virtual void onAfterUpdate();
    virtual void onEndOfFrame();

    /// Calls a callback in the scene's task scope and logs what it throws.
    void invoke(void (Component::*callback)());
    void invoke(void (Component::*callback)(bool), bool argument);
    void noteAttached();
    void wakeIfActive();
    void updateRunning();
    void beginDestruction();
    void leaveListForGood(List list);

    SceneObject* _object = nullptr;
    std::optional<CancellationSource> _lifetime;
    std::array<std::int32_t, LIST_COUNT> _listSlots{UNLISTED, UNLISTED, UNLISTED, UNLISTED, UNLISTED};
    std::uint8_t _unwantedLists = 0;
    bool _enabled = true;
    bool _attached = false;
    bool _awake = false;
    bool _waking = false;
    bool _running = false;
    bool _dying = false;
    bool _hasRoutines = false;
    bool _watchesTransform = false;
    bool _watchesLayer = false;
};

} // namespace dv::engine
