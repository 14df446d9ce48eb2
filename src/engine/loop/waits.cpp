/*
 * Turns each kind of wait into a goal of frame, clock moment or condition, and hands it to the
 * application's `WaitList` under the phase that is to check it. The short forms pass through
 * `delayFrames`, `delay` or `waitUntil`.
 */
#include "engine/loop/waits.h"

#include "engine/loop/application.h"
#include "engine/loop/wait_list.h"

namespace dv::engine {

Task<> nextFrame(const CancellationToken& token) {
    return delayFrames(1, Phase::Update, token);
}

Task<> nextFrame(Phase phase, const CancellationToken& token) {
    return delayFrames(1, phase, token);
}

Task<> nextPhase(Phase phase, const CancellationToken& token) {
    return delayFrames(0, phase, token);
}

Task<> nextFixedStep(const CancellationToken& token) {
    return nextPhase(Phase::Collision, token);
}

Task<> delayFrames(int count, const CancellationToken& token) {
    return delayFrames(count, Phase::Update, token);
}

Task<> delayFrames(int count, Phase phase, const CancellationToken& token) {
    // In frame 100, a count of 1 gives goal frame 101, and a count of 0 gives 100, which is met at
    // the phase's next run.
    return app().waits().add(phase, {.frame = clocks().frame() + count}, token);
}

Task<> delay(float seconds, const CancellationToken& token) {
    return delay(seconds, Clock::Game, token);
}

Task<> delay(float seconds, Clock clock, const CancellationToken& token) {
    // The frame bound keeps a zero delay from ending in this frame, whatever the clock says.
    return app().waits().add(clock == Clock::Fixed ? Phase::FixedStep : Phase::Update,
                             {.frame = clocks().frame() + 1, .clock = clock, .moment = clocks().now(clock) + seconds},
                             token);
}

Task<> waitUntil(std::function<bool()> condition, const CancellationToken& token) {
    // A cancelled token is looked at first, so the condition is not asked on its behalf.
    if (!token.isCancelled() && condition()) {
        return {};
    }
    return app().waits().add(Phase::Update, {.condition = std::move(condition)}, token);
}

Task<> waitWhile(std::function<bool()> condition, const CancellationToken& token) {
    return waitUntil([condition = std::move(condition)] { return !condition(); }, token);
}

Task<bool> finishesWithin(Task<> task, float seconds, Clock clock) {
    const CancellationSource timer;
    // However this coroutine ends, the delay is cancelled and does not linger in the wait list.
    const Finally stopTimer([timer] { timer.cancel(); });
    co_return co_await whenAny({task, delay(seconds, clock, timer.token())}) == 0;
}

} // namespace dv::engine
