/*
 * Turns plain functions into disposables, where a repeatable one holds no flag and calls its
 * function at each Dispose.
 */
#include "core/reactive/action_disposable.h"

namespace dv {
namespace {

class RepeatedAction final : public IDisposable {
public:
    explicit RepeatedAction(std::function<void()> action) : _action(std::move(action)) {}
    void Dispose() override { _action(); }

private:
    std::function<void()> _action;
};

} // namespace

Disposable ActionDisposable(std::function<void()> action, bool canBeInvokedMultipleTimes) {
    if (canBeInvokedMultipleTimes) {
        return Disposable(std::make_shared<RepeatedAction>(std::move(action)));
    }
    return Disposable(std::move(action));
}

Disposable DisposableAction(std::function<void()> action) {
    const auto untilDone = [action = std::move(action), isDisposed = false]() mutable {
        if (!isDisposed) {
            // The flag is set only after the call, so an action that throws leaves it false and
            // the next Dispose runs it again.
            action();
            isDisposed = true;
        }
    };
    return ActionDisposable(untilDone, true);
}

} // namespace dv
