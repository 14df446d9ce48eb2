#pragma once

#include "core/reactive/subscription.h"

namespace dv {

/// Runs `action` when first disposed, as `Disposable(action)` does, or if asked to, every time.
Disposable ActionDisposable(std::function<void()> action, bool canBeInvokedMultipleTimes = false);

/// Runs `action` when disposed, until it has once returned without throwing.
Disposable DisposableAction(std::function<void()> action);

} // namespace dv
