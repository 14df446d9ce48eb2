#pragma once

#include "core/collections/ordered_map.h"
#include "core/reactive/subscription.h"
#include "core/types/type_fwd.h"
#include "game/forward.h"

namespace dv::engine {
class Renderer;
}

namespace dv::game {

class ConsumerInteractAnimationInit;

/// While a thing is held over a consumer, a picture of it floats to a point and takes a size there, and the thing
/// itself hides. When it is carried away the picture floats back onto it, and it shows again.
class ConsumerInteractAnimation final : public Object {
public:
    using Init = ConsumerInteractAnimationInit;
    /// The running ones of a consumer, by the thing that hovers.
    using Running = OrderedMap<Handle<InteractableObjectBaseInit>, Owned<ConsumerInteractAnimationInit>>;

    static void describe(TypeBuilder<ConsumerInteractAnimation>& type);

    const Handle<Transform>& targetPosition() const { return _targetPosition; }
    const Option<float>& targetScale() const { return _targetScale; }
    /// Units, and units of scale, a second.
    float step() const { return _step; }

private:
    Handle<Transform> _targetPosition;
    Option<float> _targetScale;
    float _step = 0.1f;
};

/// One floating picture.
class ConsumerInteractAnimationInit final : public Object {
public:
    /// Starts at once, entered.
    ConsumerInteractAnimationInit(const ConsumerInteractAnimation& setting, SceneObject& hovering,
                                  Handle<InteractableObjectBaseInit> key, ConsumerInteractAnimation::Running& running);
    ~ConsumerInteractAnimationInit() override;

    void Enter();
    void Exit();
    /// Shows the thing again, removes the picture and ends this entry of the consumer's. It may come more than once.
    void Kill();

    bool entered() const { return _entered; }
    const Handle<SceneObject>& copy() const { return _copy; }

private:
    bool stepFrame();

    Handle<const ConsumerInteractAnimation> _setting;
    Handle<SceneObject> _hovering;
    Handle<InteractableObjectBaseInit> _key;
    ConsumerInteractAnimation::Running* _running;
    std::vector<std::pair<Handle<engine::Renderer>, bool>> _renderers;
    Handle<SceneObject> _copy;
    Disposable _animDispose;
    bool _entered = true;
    float _lastTransitionChangeTime = 0;
    bool _killed = false;
};

} // namespace dv::game
