#pragma once

// Precompiled for the kit layer, which uses the names of the layers below it unqualified.

#include "engine/engine.h"

namespace dv::kit {
using namespace dv::engine;
}
