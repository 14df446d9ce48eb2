#include "engine/assets/free_memory.h"

#include "engine/loop/waits.h"
#include "engine/render/render_system.h"

#include <malloc.h>

namespace dv::engine {

Task<> FreeUpMemory() {
    // The loop frees the objects between frames: no call within a frame may, as code further up may still use them.
    co_await nextFrame();
    malloc_trim(0);
    renderSystem().releaseSoonWhatIsLeft();
}

} // namespace dv::engine
