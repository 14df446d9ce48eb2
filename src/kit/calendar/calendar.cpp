/*
 * Packs the local date into one number, year first, so that a later date gives a larger number.
 */
#include "kit/calendar/calendar.h"

#include "engine/loop/clocks.h"

namespace dv::kit {

int GetTimeInt() {
    const std::chrono::year_month_day today(std::chrono::floor<std::chrono::days>(clocks().localNow()));
    return static_cast<int>(today.year()) * 10000 +
           static_cast<int>(static_cast<unsigned>(today.month()) * 100 + static_cast<unsigned>(today.day()));
}

} // namespace dv::kit
