#pragma once

#include "core/types/type_fwd.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace dv::engine {

/// One authored tween of a transform. The tween is built when it is first needed, from the settings and the place of
/// the target at that moment, and is kept after it completes so that it can be played again or backwards.
class TweenPlayer : public Component {
public:
    enum class Property { Position, LocalPosition, Rotation, LocalRotation, Scale };

    static void describe(TypeBuilder<TweenPlayer>& type);

    /// As authored: a place, degrees or a scale, or with `_relative` what is added to them.
    Vector3 endValue() const { return _end; }
    float duration() const { return _duration; }
    /// Applies to tweens that are built from now on.
    void setDuration(float seconds) { _duration = seconds; }

    /// The living tween, or else a new one, paused. Set callbacks on it.
    Tween tween();

    void play() { tween().play(); }
    void playForwards() { tween().playForwards(); }
    void playBackwards() { tween().playBackwards(); }
    void rewind() { tween().rewind(); }
    void kill() { _tween.kill(); }

private:
    void onStart() override;
    Tween build();

    /// This object's own transform unless set.
    Handle<Transform> _target;
    Property _property = Property::LocalPosition;
    Vector3 _end;
    bool _relative = false;
    float _duration = 1;
    float _delay = 0;
    EaseKind _ease = EaseKind::OutQuad;
    /// Takes the place of `_ease`.
    Option<Curve> _curve;
    int _passes = 1;
    TweenLoop _loop = TweenLoop::Restart;
    bool _playOnStart = false;

    Tween _tween;
};

} // namespace dv::engine
