#pragma once

#include "core/async/task.h"

namespace dv::engine {

/// Lets go of what nothing holds any more. The objects that have neither an owner nor a pin are freed as this frame
/// ends, and once they are, the freed room goes back to the system, and the pictures that nothing draws then leave the
/// device as soon as they would after a scene was unloaded. Completes in the next frame, after the objects have gone.
Task<> FreeUpMemory();

} // namespace dv::engine
