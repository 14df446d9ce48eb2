/*
 * Answers whether a moment of local time fits a rule. Each `Check` here works from the moment it
 * is given and the rule's own fields, so nothing is remembered between calls. The `describe`
 * functions bind those fields to names.
 */
#include "game/props/timed_rules.h"

#include "core/types/type_builder.h"

namespace dv::game::Frequency {

using namespace std::chrono;

void Constant::describe(TypeBuilder<Constant>& type) {
    type.field("_value", &Constant::_value);
}

void SecondsRange::describe(TypeBuilder<SecondsRange>& type) {
    type.field("_fromSeconds", &SecondsRange::_fromSeconds);
    type.field("_toSeconds", &SecondsRange::_toSeconds);
}

// The difference is 0 to 59, so a range of 10 to 20 holds for eleven seconds of a minute, and one
// whose start is after its end never holds.
bool SecondsRange::Check(LocalTime now) const {
    const auto second = (floor<seconds>(now) - floor<minutes>(now)).count();
    return _fromSeconds <= second && second <= _toSeconds;
}

void Minute::describe(TypeBuilder<Minute>& type) {
    type.field("_minute", &Minute::_minute);
}

bool Minute::Check(LocalTime now) const {
    return floor<minutes>(now) - floor<hours>(now) == minutes(_minute);
}

void WeekOfDay::describe(TypeBuilder<WeekOfDay>& type) {
    type.field("_dayOfWeek", &WeekOfDay::_dayOfWeek);
}

bool WeekOfDay::Check(LocalTime now) const {
    // `c_encoding` counts from Sunday as 0, so the enumerators of `DayOfWeek` must keep their
    // order.
    return weekday(floor<days>(now)).c_encoding() == static_cast<unsigned>(_dayOfWeek);
}

void DaysInYear::describe(TypeBuilder<DaysInYear>& type) {
    type.field("_monthStart", &DaysInYear::_monthStart).nonZero();
    type.field("_dayStart", &DaysInYear::_dayStart).nonZero();
    type.field("_monthEnd", &DaysInYear::_monthEnd).nonZero();
    type.field("_dayEnd", &DaysInYear::_dayEnd).nonZero();
}

bool DaysInYear::Check(LocalTime now) const {
    // Both ends are placed in the year of `now`, so a range from December to January never holds.
    const year thisYear = year_month_day(floor<days>(now)).year();
    const auto midnightOf = [thisYear](int monthNumber, int dayNumber) {
        const year_month month = thisYear / std::clamp(monthNumber, 1, 12);
        // The month is settled first because it limits the day: day 31 of month 2 becomes 28, or
        // 29 in a leap year.
        return local_days(month / std::clamp<int>(dayNumber, 1, static_cast<unsigned>((month / last).day())));
    };
    return midnightOf(_monthStart, _dayStart) <= now && now <= midnightOf(_monthEnd, _dayEnd);
}

} // namespace dv::game::Frequency
