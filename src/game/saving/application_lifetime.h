#pragma once

#include "core/async/cancellation.h"
#include "engine/loop/application.h"

namespace dv::game::ApplicationLifetime {

/// Cancelled once the application starts quitting, and never before: work that must not outlive the game links it
/// with a token of its own owner's.
inline CancellationToken ApplicationQuitToken() {
    return engine::app().quitToken();
}

} // namespace dv::game::ApplicationLifetime
