#pragma once

// Precompiled for the services layer, which uses the names of the layers below it unqualified.

#include "kit/kit.h"

namespace dv::services {
using namespace dv::kit;
}
