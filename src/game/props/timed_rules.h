#pragma once

#include "core/types/type_fwd.h"
#include "engine/loop/time_source.h"

namespace dv::game {

/// A rule about the device's local time.
class IFrequency : public Object {
public:
    virtual bool Check(LocalTime now) const = 0;
    /// How often it is worth checking again.
    virtual int checkEveryXSeconds() const = 0;
};

namespace Frequency {

class Constant final : public IFrequency {
public:
    static void describe(TypeBuilder<Constant>& type);

    explicit Constant(bool value = false) : _value(value) {}

    bool Check(LocalTime) const override { return _value; }
    int checkEveryXSeconds() const override { return 100000; }

private:
    bool _value;
};

/// Of each minute, both ends included.
class SecondsRange final : public IFrequency {
public:
    static void describe(TypeBuilder<SecondsRange>& type);

    bool Check(LocalTime now) const override;
    int checkEveryXSeconds() const override { return 1; }

private:
    int _fromSeconds = 0;
    int _toSeconds = 0;
};

class Minute final : public IFrequency {
public:
    static void describe(TypeBuilder<Minute>& type);

    bool Check(LocalTime now) const override;
    int checkEveryXSeconds() const override { return 20; }

private:
    int _minute = 0;
};

class WeekOfDay final : public IFrequency {
public:
    enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

    static void describe(TypeBuilder<WeekOfDay>& type);

    bool Check(LocalTime now) const override;
    int checkEveryXSeconds() const override { return 300; }

private:
    DayOfWeek _dayOfWeek = DayOfWeek::Sunday;
};

/// From the midnight that begins its first day to the one that begins its last, within one year.
class DaysInYear final : public IFrequency {
public:
    static void describe(TypeBuilder<DaysInYear>& type);

    bool Check(LocalTime now) const override;
    int checkEveryXSeconds() const override { return 300; }

private:
    int _monthStart = 0;
    int _dayStart = 0;
    int _monthEnd = 0;
    int _dayEnd = 0;
};

} // namespace Frequency

} // namespace dv::game
