#pragma once

// What every runner of a list of actions does alike.

#include "game/actions/triggered_action.h"

namespace dv::game {

/// Sets up, in order, those that need it. What one throws reaches the caller.
void initializeActions(const std::vector<Pin<ITriggeredActionCommon>>& actions, AudioManagerInit& audio);

/// Logs the exception that is being handled.
void reportActionFailure(const ITriggeredActionCommon& action, std::size_t index, const AnyHandle& runContext);

} // namespace dv::game
