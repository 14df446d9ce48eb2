/*
 * Provides the descriptors for numbers, text, flags, raw JSON and the classes around one float,
 * and the reading of enumerations. Authored numbers are parsed strictly and throw when out of
 * range, while numbers set through `setNumber` are rounded and clamped by `nearest`. The `type()`
 * functions hand out one lasting descriptor for each type.
 */
#include "core/types/plain_types.h"

#include "core/json/json.h"
#include "core/types/field_kinds.h"
#include "core/values/duration.h"
#include "core/values/percentage.h"

namespace dv {
namespace {

/// The nearest `T`, without the undefined behaviour of a plain cast.
template <class T>
T nearest(double number) {
    if constexpr (std::is_same_v<T, bool>) {
        return number >= 0.5;
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        const double rounded = std::isnan(number) ? 0 : std::nearbyint(number);
        // Must be `>=`: the largest 64-bit integer rounds up to 2^63 as a double, which no longer
        // fits, so that value has to be caught before the cast.
        if (rounded >= static_cast<double>(Limits::max())) {
            return Limits::max();
        }
        return rounded <= static_cast<double>(Limits::min()) ? Limits::min() : static_cast<T>(rounded);
    } else {
        return static_cast<T>(number);
    }
}

template <class T>
class NumberType final : public PlainType<T> {
public:
    ValueShape shape() const override { return ValueShape::Number; }
    double number(const void* value) const override { return static_cast<double>(this->valueAt(value)); }
    void setNumber(void* value, double number) const override { this->valueAt(value) = nearest<T>(number); }
    void read(void* value, const Json& json, FieldReader&) const override { this->valueAt(value) = parse(json); }

    // Compares exactly, without the tolerance that vectors have.
    std::vector<std::string> diff(const void* a, const void* b) const override {
        if (this->valueAt(a) != this->valueAt(b)) {
            return {"diff"};
        }
        return {};
    }

private:
    static T parse(const Json& json) {
        if constexpr (std::is_same_v<T, bool>) {
            return json.asBool();
        } else if constexpr (std::is_same_v<T, float>) {
            return json.asFloat();
        } else if constexpr (std::is_same_v<T, double>) {
            return json.asDouble();
        } else {
            using Limits = std::numeric_limits<T>;
            // Tested before the cast, so 300 for an `unsigned char` throws instead of wrapping
            // round to 44.
            if (!std::in_range<T>(json.asInt64())) {
                json.throwExpected(format("a whole number from {} to {}", Limits::min(), Limits::max()));
            }
            return static_cast<T>(json.asInt64());
        }
    }
};

/// A class around one float, authored as that number.
template <class T, float (T::*getNumber)() const>
class MeasureType final : public PlainType<T> {
public:
    // Keeps only a view, so the name must outlive the descriptor, as a string literal does. Being
    // `constexpr` lets the descriptors below be compile-time constants.
    constexpr explicit MeasureType(std::string_view fieldName) : _fieldName(fieldName) {}

    ValueShape shape() const override { return ValueShape::Number; }
    double number(const void* value) const override { return (this->valueAt(value).*getNumber)(); }
    void setNumber(void* value, double number) const override { this->valueAt(value) = T(static_cast<float>(number)); }
    void read(void* value, const Json& json, FieldReader&) const override { this->valueAt(value) = T(json.asFloat()); }

    std::vector<std::string> diff(const void* a, const void* b) const override {
        if (number(a) != number(b)) {
            return {format("{}: diff", _fieldName)};
        }
        return {};
    }

private:
    std::string_view _fieldName;
};

class TextType final : public PlainType<std::string> {
public:
    std::string name() const override { return "string"; }
    ValueShape shape() const override { return ValueShape::Text; }
    void read(void* value, const Json& json, FieldReader&) const override { valueAt(value) = json.asString(); }
};

// `std::vector<bool>` packs its elements into bits, which have no address that a `ValueRef` could
// point to, so the list is read as one plain value.
std::vector<bool> readFlags(const Json& json) {
    std::vector<bool> flags;
    for (const Json& flag : json.elements()) {
        flags.push_back(flag.asBool());
    }
    return flags;
}

// Ignores the JSON, since there is only one value to give.
Unit readUnit(const Json&) {
    return {};
}
Json readJson(const Json& json) {
    return json;
}

} // namespace

// Defined in this source file, so other files can link only to the types instantiated below.
// `long` and `long long` are distinct types even where their sizes match, so both are listed.
template <class T>
    requires std::is_arithmetic_v<T>
const ValueType& FieldKind<T>::type() {
    return constantType<NumberType<T>>;
}

template struct FieldKind<bool>;
template struct FieldKind<signed char>;
template struct FieldKind<unsigned char>;
template struct FieldKind<short>;
template struct FieldKind<unsigned short>;
template struct FieldKind<int>;
template struct FieldKind<unsigned>;
template struct FieldKind<long>;
template struct FieldKind<unsigned long>;
template struct FieldKind<long long>;
template struct FieldKind<unsigned long long>;
template struct FieldKind<float>;
template struct FieldKind<double>;

template <>
const ValueType& BuiltInKind<std::string>::type() {
    return constantType<TextType>;
}
template <>
const ValueType& BuiltInKind<Unit>::type() {
    return constantType<ParsedType<Unit, readUnit>>;
}
template <>
const ValueType& BuiltInKind<Json>::type() {
    return constantType<ParsedType<Json, readJson>>;
}

template <>
const ValueType& BuiltInKind<std::vector<bool>>::type() {
    return constantType<ParsedType<std::vector<bool>, readFlags>>;
}

template <>
const ValueType& BuiltInKind<Duration>::type() {
    // Static, so the returned reference stays valid. The name shows up in listings as "_seconds:
    // diff".
    static constexpr MeasureType<Duration, &Duration::totalSeconds> TYPE("_seconds");
    return TYPE;
}

template <>
const ValueType& BuiltInKind<Percentage>::type() {
    static constexpr MeasureType<Percentage, &Percentage::value> TYPE("_value");
    return TYPE;
}

void EnumType::read(void* value, const Json& json, FieldReader&) const {
    set(value, parse(json));
}

// Rounds to a whole number, so 1.6 sets 2, whether or not a member has that value.
void EnumType::setNumber(void* value, double number) const {
    set(value, nearest<std::int64_t>(number));
}

std::int64_t EnumType::parse(const Json& json) const {
    if (json.isNumber()) {
        return json.asInt64();
    }
    // Combines the elements bit by bit: names worth 1 and 4 give 5, and an empty array gives 0.
    // Elements are parsed by this same method, so they may also be numbers or arrays.
    if (json.isArray()) {
        std::int64_t flags = 0;
        for (const Json& flag : json.elements()) {
            flags |= parse(flag);
        }
        return flags;
    }
    // Gathered during the search, so the error can list every name. JSON that is not text matches
    // none and ends up there too.
    std::string choices;
    for (const EnumName& member : names()) {
        if (json.isString() && json.asString() == member.name) {
            return member.value;
        }
        choices += (choices.empty() ? "" : ", ") + member.name;
    }
    json.throwExpected("one of " + choices);
}

} // namespace dv
