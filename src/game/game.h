#pragma once

// Precompiled for the game layer, which uses the names of the layers below it unqualified.

#include "services/services.h"

namespace dv::game {
using namespace dv::services;
}
