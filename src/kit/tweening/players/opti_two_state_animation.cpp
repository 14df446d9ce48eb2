/*
 * Moves a player's default clip between its two ends by setting its time, as the clip's own speed
 * is held at 0. `Play` either jumps to an end or starts `TimeMethod`, which steps once a frame
 * until a step would pass an end. Progress goes to the process method and then to the events, and
 * once more when the frame ends.
 */
#include "kit/tweening/players/opti_two_state_animation.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "kit/tweening/players/clip_players.h"

namespace dv::kit {

// The progress is remembered whatever the direction. With a forward ramp of 0.5, going from 0.4 to
// 0.5 runs the event, and hearing 0.5 again does not. The initial -1 lets a forward ramp of 0 run
// on the first report.
void OTATimeEvent::RunIfNeeded(bool direction, float cur) {
    const float prev = std::exchange(m_Prev, cur);
    if (direction == m_Direction && (direction ? prev < m_Ramp && cur >= m_Ramp : prev > m_Ramp && cur <= m_Ramp)) {
        Run();
    }
}

void OTADelegateTimeEvent::Run() {
    if (m_Action) {
        m_Action();
    }
}

void OptiTwoStateAnimation::describe(TypeBuilder<OptiTwoStateAnimation>& type) {
    type.base<Component>();
    type.field("m_Animation", &OptiTwoStateAnimation::m_Animation).notNull();
    type.field("m_MentDirection", &OptiTwoStateAnimation::m_MentDirection);
    type.field("m_Speed", &OptiTwoStateAnimation::m_Speed);
    type.method("Play", &OptiTwoStateAnimation::playSlowly);
    type.method("SetSpeed", &OptiTwoStateAnimation::SetSpeed);
}

void OptiTwoStateAnimation::Play(bool direction, bool fast) {
    if (direction == m_MentDirection && !fast) {
        return;
    }
    stopAllRoutines();
    ClipState& state = holdDefaultClip(*m_Animation);
    // Noted before the first step, whose callbacks may ask for the other end.
    m_MentDirection = direction;
    if (fast) {
        state.setTime(direction ? state.length() * 0.999f : 0);
        startRoutine(RefreshProcessMethod(direction ? 1 : 0));
        startRoutine(StopAnimation());
    } else {
        m_Direction = direction ? 1 : -1;
        startRoutine(TimeMethod());
    }
}

void OptiTwoStateAnimation::reportProgress(float progress) {
    // Calls a copy, so the method may replace itself while it runs.
    if (const auto method = m_PMethod) {
        method(progress);
    }
    // By index, because an event may add another.
    for (std::size_t i = 0; i < m_Events.size(); ++i) {
        m_Events[i]->RunIfNeeded(IsForwardDirection(), progress);
    }
}

Routine OptiTwoStateAnimation::TimeMethod() {
    for (;;) {
        ClipState& state = m_Animation->defaultState();
        const float end = state.length() * 0.9999f;
        const float time = state.time() + clocks().deltaTime() * m_Direction * m_Speed;
        state.setTime(Clamp(time, 0, end));
        const float progress = end > 0 ? state.time() / end : IsForwardDirection() ? 1 : 0;
        reportProgress(progress);
        startRoutine(RefreshProcessMethod(progress));
        // Tests the time before clamping. In a 2 s clip `end` is 1.9998, so a step to 2.006 shows
        // 1.9998, reports 1 and stops, while landing exactly on `end` takes one more step.
        if (time > end || time < 0) {
            break;
        }
        co_yield StepWait::nextFrame();
    }
    co_yield StopAnimation();
    if (const auto method = m_Method) {
        method(m_MentDirection);
    }
}

Routine OptiTwoStateAnimation::RefreshProcessMethod(float progress) {
    co_yield StepWait::endOfFrame();
    reportProgress(progress);
}

Routine OptiTwoStateAnimation::StopAnimation() {
    co_yield StepWait::endOfFrame();
    poseAndRest(*m_Animation);
}

} // namespace dv::kit
