#pragma once

#include "core/async/task_state.h"

namespace dv::game {

/// Runs one step of work that must go on afterwards, and logs what it throws.
void logFailureOf(const std::invocable auto& step) {
    try {
        step();
    } catch (...) {
        logFailure(std::current_exception());
    }
}

} // namespace dv::game
