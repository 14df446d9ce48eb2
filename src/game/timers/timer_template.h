#pragma once

#include "core/reactive/observable.h"
#include "engine/scene/component.h"
#include "game/audio/audio_track.h"
#include "game/timers/timer_visuals.h"

namespace dv::kit {
class UIButton;
}

namespace dv::game {

class Timer;

/// The panel over a timer's object: a countdown, and then a button to claim the reward.
class TimerTemplate final : public Component {
public:
    enum class TailDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

    static void describe(TypeBuilder<TimerTemplate>& type);

    // Both are called by the timer.
    void Initialize(InteractableObjectBaseInit& interactableObjectInit, Timer& timer, TimerController& controller);
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs, Timer& timer);

    void UpdateWithState(const ITimerState& state) const { updateTimerVisuals(_timerVisuals, state); }
    Observable<Unit> onClickClaim() const;

private:
    void show(const ITimerState& state, bool isInstant);
    void hide();
    void playEnableSound();

    Handle<FlowTweenManagerV2> _showCanvasTween;
    Handle<Transform> _timerParent;
    Handle<UIButton> _claimButton;
    Handle<UiImage> _icon;
    Handle<Label> _claimText;
    Handle<AudioContainer> _buttonEnableSound;
    TimerVisuals _timerVisuals;
    StateToggleEnum<TailDirection> _tailDirection;

    Handle<InteractableObjectBaseInit> init;
    Handle<TimerController> timerController;
    AudioTrack _buttonEnableAudioTrack;
    bool _isFirstHide = true;
    bool _isShown = false;
    CommonArgs _commonArgs;
    /// Where it stands over its object, before it was moved into sight.
    Option<Vector3> _authoredAt;
};

} // namespace dv::game
