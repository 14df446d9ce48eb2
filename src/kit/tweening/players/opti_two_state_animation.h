#pragma once

#include "engine/animation/clip_player.h"
#include "engine/loop/routine.h"

namespace dv::kit {

/// Runs when the progress of an `OptiTwoStateAnimation` passes `ramp` in one direction.
class OTATimeEvent {
public:
    OTATimeEvent(bool direction, float ramp) : m_Direction(direction), m_Ramp(ramp) {}
    virtual ~OTATimeEvent() = default;

    void RunIfNeeded(bool direction, float cur);
    virtual void Run() {}

private:
    float m_Prev = -1;
    bool m_Direction;
    float m_Ramp;
};

class OTADelegateTimeEvent final : public OTATimeEvent {
public:
    OTADelegateTimeEvent(std::function<void()> action, bool direction, float ramp)
        : OTATimeEvent(direction, ramp), m_Action(std::move(action)) {}

    void Run() override;

private:
    std::function<void()> m_Action;
};

/// Takes a player's default clip to its end or back to its start, and keeps the player off in between.
class OptiTwoStateAnimation final : public Component {
public:
    static void describe(TypeBuilder<OptiTwoStateAnimation>& type);

    /// Towards the end for true, from wherever it is. With `fast` it jumps there, and runs no end method.
    void Play(bool direction, bool fast);
    bool IsForwardDirection() const { return m_Direction > 0; }
    /// The end that was last asked for.
    bool GetLastState() const { return m_MentDirection; }

    void SetAnimationEndMethod(std::function<void(bool on)> method) { m_Method = std::move(method); }
    /// It hears the progress, 0 to 1, in each step and again at the end of that frame.
    void SetAnimationProcessMethod(std::function<void(float)> method) { m_PMethod = std::move(method); }
    void AddEvent(std::unique_ptr<OTATimeEvent> event) { m_Events.push_back(std::move(event)); }
    void SetSpeed(float speed) { m_Speed = speed; }

private:
    void onWake() override { m_Animation->defaultState().setSpeed(0); }
    void onEnable() override { Play(m_MentDirection, true); }

    void playSlowly(bool direction) { Play(direction, false); }
    void reportProgress(float progress);
    Routine TimeMethod();
    Routine RefreshProcessMethod(float progress);
    Routine StopAnimation();

    Handle<ClipPlayer> m_Animation;
    bool m_MentDirection = false;
    float m_Speed = 1;

    float m_Direction = 0;
    std::function<void(bool)> m_Method;
    std::function<void(float)> m_PMethod;
    std::vector<std::unique_ptr<OTATimeEvent>> m_Events;
};

} // namespace dv::kit
