#pragma once

// What turns as a thing is pushed along: the wheels of a toy car.

#include "core/types/type_fwd.h"
#include "game/forward.h"

namespace dv::engine {
class Animator;
class ClipPlayer;
} // namespace dv::engine

namespace dv::game {

class IInertiaEffectReceiver : public Object {
public:
    /// A fraction of a revolution, and -1, 0 or 1.
    virtual void ApplyEffect(float revolutionsRevolvedThisFrame, int direction) = 0;
};

class InertiaEffectEmpty final : public IInertiaEffectReceiver {
public:
    void ApplyEffect(float, int) override {}
};

class InertiaEffectRotateTransforms final : public IInertiaEffectReceiver {
public:
    static void describe(TypeBuilder<InertiaEffectRotateTransforms>& type);
    void ApplyEffect(float revolutionsRevolvedThisFrame, int direction) override;

private:
    std::vector<Handle<Transform>> _transformsToRotate;
};

/// Scrubs through the animator's present state, once for each revolution.
class InertiaEffectAnimator final : public IInertiaEffectReceiver {
public:
    static void describe(TypeBuilder<InertiaEffectAnimator>& type);
    void ApplyEffect(float revolutionsRevolvedThisFrame, int direction) override;

private:
    Handle<Animator> _animator;
    float _normalizedAnimationTime = 0;
};

/// The same for the default clip of a clip player.
class InertiaEffectAnimation final : public IInertiaEffectReceiver {
public:
    static void describe(TypeBuilder<InertiaEffectAnimation>& type);
    void ApplyEffect(float revolutionsRevolvedThisFrame, int direction) override;

private:
    Handle<ClipPlayer> _animation;
    float _normalizedAnimationTime = 0;
};

/// Turns the steps of a draggable into revolutions of something that rolls.
class InertiaEffectReceiver {
public:
    static void describe(TypeBuilder<InertiaEffectReceiver>& type);

    /// Otherwise it only rolls while it slides on after a throw.
    bool applyEffectWhileDragging() const { return _applyEffectWhileDragging; }
    /// Each of the two flags reverses the direction.
    void ApplyEffect(Vector2 step, int direction, bool isFlipped, bool invert) const;

private:
    Owned<IInertiaEffectReceiver> _inertiaEffectReceiver = makeOwned<InertiaEffectEmpty>();
    float _radiusOfObjectToRotate = 0.5f;
    bool _applyEffectWhileDragging = false;
    bool _invertEffect = false;
};

} // namespace dv::game
