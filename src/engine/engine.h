#pragma once

// Precompiled for the engine layer.

#include "core/core.h"

namespace dv::engine {}
