/*
 * Drives the entities of one scene object from a single component. Code configures it through
 * chained calls and then calls Go, after which onAfterUpdate waits out the delays, prepares and
 * announces the first frame, and moves the entities. Once they have all arrived it stops itself
 * and runs the finish callback. Stopping clears the entities' settings but keeps the entities, so
 * New finds them again.
 */
#include "kit/tweening/adaptive/tween_adaptive.h"

#include "engine/loop/clocks.h"
#include "engine/scene/transform.h"

namespace dv::kit {

TweenAdaptive& TweenAdaptive::Begin(SceneObject& object) {
    TweenAdaptive* existing = object.component<TweenAdaptive>();
    return existing ? *existing : object.addComponent<TweenAdaptive>();
}

TweenAdaptive& TweenAdaptive::Begin(const Transform& transform) {
    return Begin(transform.sceneObject());
}

TweenAdaptiveEntityBase& TweenAdaptive::adopt(std::unique_ptr<TweenAdaptiveEntityBase> entity) {
    entity->SetParent(*this);
    entity->Reset();
    // Growth of the vector moves the pointers and not the entities, so references that New gave
    // out stay valid.
    return *m_Entities.emplace_back(std::move(entity));
}

TweenAdaptive& TweenAdaptive::Delay(float seconds) {
    m_Delay = seconds;
    return *this;
}

TweenAdaptive& TweenAdaptive::DelayUpdateFrames(int frames) {
    m_DelayUpdateFrames = frames;
    return *this;
}

TweenAdaptive& TweenAdaptive::DelayFixedUpdateFrames(int steps) {
    m_DelayFixedUpdateFrames = steps;
    return *this;
}

TweenAdaptive& TweenAdaptive::FinishMethod(Method method) {
    m_FinishMethod = std::move(method);
    return *this;
}

TweenAdaptive& TweenAdaptive::StartMethod(Method method) {
    m_StartMethod = std::move(method);
    return *this;
}

TweenAdaptive& TweenAdaptive::UpdateMethod(Method method) {
    m_UpdateMethod = std::move(method);
    return *this;
}

TweenAdaptive& TweenAdaptive::Go() {
    setEnabled(true);
    m_FirstFrameAfterGo = true;
    return *this;
}

TweenAdaptive& TweenAdaptive::Stop() {
    Reset();
    setEnabled(false);
    return *this;
}

void TweenAdaptive::Reset() {
    forEachEntity(&TweenAdaptiveEntityBase::Reset);
    m_Delay = 0;
    m_DelayUpdateFrames = 0;
    m_DelayFixedUpdateFrames = 0;
    m_FinishMethod = m_StartMethod = m_UpdateMethod = nullptr;
    m_FirstFrameAfterGo = false;
}

void TweenAdaptive::onFixedStep() {
    if (m_DelayFixedUpdateFrames > 0) {
        --m_DelayFixedUpdateFrames;
    }
}

// The frame that uses up a delay still counts as waiting: a delay of 0.1 s with frames of 0.06 s
// skips two frames, and motion starts on the third.
bool TweenAdaptive::waitOutDelays() {
    if (m_DelayUpdateFrames >= 1) {
        --m_DelayUpdateFrames;
        return true;
    }
    if (m_Delay > 0) {
        m_Delay -= clocks().deltaTime();
        return true;
    }
    return m_DelayFixedUpdateFrames > 0;
}

void TweenAdaptive::onAfterUpdate() {
    if (waitOutDelays()) {
        return;
    }
    if (std::exchange(m_FirstFrameAfterGo, false)) {
        forEachEntity(&TweenAdaptiveEntityBase::OnFirstFrameAfterGo);
        TweenAdaptiveEntityBase::runIfSet(m_StartMethod);
        forEachEntity(&TweenAdaptiveEntityBase::RunStartMethod);
    }
    forEachEntity(&TweenAdaptiveEntityBase::Update);
    TweenAdaptiveEntityBase::runIfSet(m_UpdateMethod);
    forEachEntity(&TweenAdaptiveEntityBase::RunUpdateMethod);

    // True for an empty list too, so a tween without entities finishes on its first frame after
    // the delays.
    if (std::ranges::all_of(m_Entities, &TweenAdaptiveEntityBase::IsCompleted)) {
        // Copied first, because Stop clears m_FinishMethod. Stopping before the call keeps a tween
        // that the callback starts from being wiped.
        const Method finish = m_FinishMethod;
        Stop();
        TweenAdaptiveEntityBase::runIfSet(finish);
    }
}

// A call through a pointer to a virtual base method still reaches the override, so Reset and
// OnFirstFrameAfterGo run as each kind defines them.
void TweenAdaptive::forEachEntity(void (TweenAdaptiveEntityBase::*step)()) {
    // By index, because a callback may add an entity.
    for (std::size_t i = 0; i < m_Entities.size(); ++i) {
        std::invoke(step, *m_Entities[i]);
    }
}

} // namespace dv::kit
