#pragma once

#include <chrono>
#include <cstdint>

namespace dv::kit {

/// The unit in which moments are stored: 100 ns.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// A date and a time of day, in the years 1 to 9999. `clocks().utcNow()` converts to it.
using DateTime = std::chrono::sys_time<Ticks>;

/// The start of the year 1, from which stored ticks count. It also serves as "never yet".
inline constexpr DateTime FIRST_MOMENT = std::chrono::sys_days(std::chrono::year(1) / 1 / 1);
inline constexpr DateTime LAST_MOMENT = std::chrono::sys_days(std::chrono::year(10000) / 1 / 1) - Ticks(1);

/// Today's local date as a number: 20240131 for 31 January 2024.
int GetTimeInt();

} // namespace dv::kit
