#pragma once

// What every file of the project may take for granted. It is precompiled, so it holds only what rarely changes.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <optional>
#include <ranges>
#include <set>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "core/log/log.h"
#include "core/math/color.h"
#include "core/math/quaternion.h"
#include "core/math/rect.h"
#include "core/math/scalar.h"
#include "core/math/vector.h"
#include "core/objects/handle.h"
#include "core/objects/owned.h"
#include "core/objects/pin.h"
#include "core/text/to_string.h"
#include "core/values/duration.h"
#include "core/values/either.h"
#include "core/values/option.h"
