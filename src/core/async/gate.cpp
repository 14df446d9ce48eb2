/*
 * Passes one right of entry along a queue of turns that the gate and its passes share. `taken`
 * stays true during a handover, so a newcomer cannot get in ahead of the line.
 */
#include "core/async/gate.h"

#include <deque>

namespace dv {

struct Gate::Queue {
    bool taken = false;
    std::deque<TaskSource<Pass>> waiting;
};

Gate::Pass& Gate::Pass::operator=(Pass&& other) noexcept {
    if (this != &other) {
        release();
        _queue = std::move(other._queue);
    }
    return *this;
}

void Gate::Pass::release() {
    // Emptied first, so a second release finds null and does nothing.
    const auto queue = std::move(_queue);
    if (!queue) {
        return;
    }
    while (!queue->waiting.empty()) {
        const TaskSource<Pass> next = std::move(queue->waiting.front());
        queue->waiting.pop_front();
        // Cancelled turns, and those whose task nobody else holds, are passed over.
        if (!next.isDone() && !next.isAbandoned()) {
            next.complete(Pass(queue));
            return;
        }
    }
    queue->taken = false;
}

Gate::Gate() : _queue(std::make_shared<Queue>()) {}

Task<Gate::Pass> Gate::enter(const CancellationToken& token) {
    const TaskSource<Pass> turn;
    turn.cancelOn(token);
    if (turn.isDone()) {
        return turn.task();
    }
    if (std::exchange(_queue->taken, true)) {
        _queue->waiting.push_back(turn);
    } else {
        turn.complete(Pass(_queue));
    }
    return turn.task();
}

bool Gate::isTaken() const {
    return _queue->taken;
}

} // namespace dv
