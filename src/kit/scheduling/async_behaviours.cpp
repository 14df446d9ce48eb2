#include "kit/scheduling/async_behaviours.h"

#include "core/async/task.h"
#include "engine/loop/clocks.h"

namespace dv::kit {

Disposable ASyncHelperBehaviour::enqueue(int frame, std::function<void()> action) {
    _actionsForNextFrame.push_back({++_lastId, frame, std::move(action), ScopeHold::current()});
    return Disposable([self = Handle(this), id = _lastId] {
        if (self) {
            self->cancel(id);
        }
    });
}

void ASyncHelperBehaviour::onUpdate() {
    runDueActions();
    _onUpdate.Push();
}

void ASyncHelperBehaviour::runDueActions() {
    std::vector<Entry>& entries = _actionsForNextFrame;
    const int frame = clocks().frame();
    _runningActions = true;
    const Finally sweep([&] {
        _runningActions = false;
        std::erase_if(entries, [](const Entry& entry) { return !entry.action; });
    });

    // By index, because an action may add entries, which count for this pass too.
    for (std::size_t index = 0; index < entries.size();) {
        if (frame < entries[index].frame || !entries[index].action || entries[index].hold.isHeld()) {
            // What its closed scope still held will never run.
            if (entries[index].hold.isAbandoned()) {
                const std::function<void()> dropped = std::exchange(entries[index].action, nullptr);
            }
            ++index;
            continue;
        }
        try {
            std::exchange(entries[index].action, nullptr)();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        // The last entry that is still wanted takes the free place, and is looked at next.
        while (entries.size() > index && !entries.back().action) {
            entries.pop_back();
        }
        if (entries.size() > index) {
            entries[index] = std::move(entries.back());
            entries.pop_back();
        }
    }
}

void ASyncHelperBehaviour::cancel(std::uint64_t id) {
    const auto found = std::ranges::find(_actionsForNextFrame, id, &Entry::id);
    if (found == _actionsForNextFrame.end()) {
        return;
    }
    const std::function<void()> released = std::exchange(found->action, nullptr);
    if (!_runningActions) {
        _actionsForNextFrame.erase(found);
    }
}

void ASyncFixedUpdateHelperBehaviour::Init(float timeLeft, std::function<void()> act) {
    _timeLeft = timeLeft;
    _act = std::move(act);
}

// The component stays until the frame ends, and more fixed steps may come before that: the action must go at once.
void ASyncFixedUpdateHelperBehaviour::cancel() {
    _act = nullptr;
    destroy();
}

void ASyncFixedUpdateHelperBehaviour::onFixedStep() {
    if (!_act) {
        return;
    }
    if (const TaskScope* scope = taskScope(); scope && ScopeHold::of(*scope).isHeld()) {
        return;
    }
    _timeLeft -= clocks().fixedDeltaTime();
    if (static_cast<double>(_timeLeft) > 1e-5) {
        return;
    }
    const std::function<void()> act = std::move(_act);
    cancel();
    act();
}

} // namespace dv::kit
