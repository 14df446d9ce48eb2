#include "engine/text/text_style.h"

namespace dv::engine {} // namespace dv::engine
