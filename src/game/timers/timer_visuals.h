#pragma once

#include "core/values/min_max.h"
#include "game/forward.h"
#include "game/timers/timer_save_file.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class Label;
class UiImage;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game {

/// One way of showing a countdown. Panels and buttons each have a list of them.
class ITimerVisual : public Object {
public:
    virtual void Update(bool isDone, float progress01, std::int64_t remainingSeconds) = 0;
    /// As the state stands now, by the wall clock.
    void Update(const ITimerState& timerState);
};

using TimerVisuals = std::vector<Owned<ITimerVisual>>;

void updateTimerVisuals(const TimerVisuals& visuals, const ITimerState& timerState);

class EmptyTimerVisual final : public ITimerVisual {
public:
    void Update(bool, float, std::int64_t) override {}
};

class FillTimerVisual final : public ITimerVisual {
public:
    static void describe(TypeBuilder<FillTimerVisual>& type);
    void Update(bool isDone, float progress01, std::int64_t remainingSeconds) override;

private:
    Handle<UiImage> _image;
    Option<MinMaxFloat> _remapRange;
    bool _invert = false;
};

/// Shows objects while the timer runs or, inverted, once it is done.
class ToggleTimerVisual final : public ITimerVisual {
public:
    static void describe(TypeBuilder<ToggleTimerVisual>& type);
    void Update(bool isDone, float progress01, std::int64_t remainingSeconds) override;

private:
    std::vector<Handle<SceneObject>> _sceneObjects;
    bool _invert = false;
};

/// Plays a tween while the timer runs or, inverted, once it is done.
class FlowTweenTimerVisual final : public ITimerVisual {
public:
    static void describe(TypeBuilder<FlowTweenTimerVisual>& type);
    void Update(bool isDone, float progress01, std::int64_t remainingSeconds) override;

private:
    Handle<FlowTweenManagerV2> _tween;
    bool _invert = false;
};

enum class TimerDisplayFormat { SixDigit = 0, FourDigit = 1 };

/// "59:59", and from an hour on "01:00:00". The toggle lets the layout make room for the longer text.
class HoursMinutesSecondsTimerVisual final : public ITimerVisual {
public:
    static void describe(TypeBuilder<HoursMinutesSecondsTimerVisual>& type);
    void Update(bool isDone, float progress01, std::int64_t remainingSeconds) override;

private:
    StateToggleEnum<TimerDisplayFormat> _timerDisplayStateToggle;
    Handle<Label> _textField;
};

} // namespace dv::game
