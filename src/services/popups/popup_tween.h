#pragma once

#include "core/async/future.h"

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::services {

/// Plays a popup's animation from one end, and completes once it has stopped. A listener may play it again at once.
Future<Unit> PlayToEnd(FlowTweenManagerV2& tween, bool forwards);

} // namespace dv::services
