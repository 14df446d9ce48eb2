#pragma once

// What tasks wait for. A wait whose token is cancelled throws `TaskCancelled` at once, inside the call that cancels. A
// wait that nobody holds or awaits any more is dropped, and its condition is not asked again.

#include "core/async/task.h"
#include "engine/loop/clocks.h"
#include "engine/loop/phase.h"

#include <functional>

namespace dv::engine {

/// Until the update phase of the next frame.
Task<> nextFrame(const CancellationToken& token = {});
/// Until `phase` of the next frame, even if this frame has yet to get there.
Task<> nextFrame(Phase phase, const CancellationToken& token = {});
/// Until the loop next comes to `phase`, which may be in this frame.
Task<> nextPhase(Phase phase, const CancellationToken& token = {});
/// Until the next fixed step has run, its trigger events included.
Task<> nextFixedStep(const CancellationToken& token = {});

/// Until the frame `count` frames from this one; with 0, until the loop next comes to the phase.
Task<> delayFrames(int count, const CancellationToken& token = {});
Task<> delayFrames(int count, Phase phase, const CancellationToken& token = {});

/// For `seconds` of game time, or of another clock. Even a delay of zero ends in a later frame.
Task<> delay(float seconds, const CancellationToken& token = {});
Task<> delay(float seconds, Clock clock, const CancellationToken& token = {});

/// Asks `condition` now and then once a frame, in the update phase. What it throws fails the wait.
Task<> waitUntil(std::function<bool()> condition, const CancellationToken& token = {});
Task<> waitWhile(std::function<bool()> condition, const CancellationToken& token = {});

/// Waits for `task`, but for no longer than `seconds`. True if it ended in time; otherwise it goes on by itself.
Task<bool> finishesWithin(Task<> task, float seconds, Clock clock = Clock::Game);

} // namespace dv::engine
