/*
 * Implements a JSON value held in a variant, with checked reading, building and comparison.
 * Getters test the kind first and report a mismatch through `throwExpected`, which quotes the
 * value found. A real number is stored both as double and as float, so either can be read back
 * without converting again. Objects are lists of members searched from the front; `object` merges
 * repeated keys and `operator[]` adds a key only when `find` misses it.
 */
#include "core/json/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace dv {
namespace {

/// The double nearest to the float's shortest decimal form, so that 0.1f is
/// written as 0.1.
double widen(float value) {
    // Infinity and NaN have no digits to go through.
    if (!std::isfinite(value)) {
        return value;
    }
    char digits[32];
    // Without a precision, `to_chars` writes the fewest digits that read back as the same float. A
    // plain cast of 0.1f would give 0.10000000149011612.
    const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    double wide = 0;
    std::from_chars(digits, end, wide);
    return wide;
}

float narrow(double value) {
    constexpr double LARGEST = std::numeric_limits<float>::max();
    // Converting a finite double beyond the float range is undefined, so 1e300 becomes the largest
    // float. Infinity and NaN convert as they are.
    return static_cast<float>(std::isfinite(value) ? std::clamp(value, -LARGEST, LARGEST) : value);
}

bool hasRepeatedKey(const Json::Members& members) {
    for (auto member = members.begin(); member != members.end(); ++member) {
        // Searches only the members before this one; `find` returns `member`, the end of that
        // range, when the key is new.
        if (std::ranges::find(members.begin(), member, member->key, &Json::Member::key) != member) {
            return true;
        }
    }
    return false;
}

Json::Members withoutRepeatedKeys(Json::Members members) {
    constexpr std::size_t QUICK_TO_SEARCH = 24;
    // Comparing every pair is cheap for a few members and spares building the map. Longer lists go
    // straight to the map, repeats or not.
    if (members.size() <= QUICK_TO_SEARCH && !hasRepeatedKey(members)) {
        return members;
    }

    Json::Members unique;
    std::unordered_map<std::string, std::size_t> places;
    for (Json::Member& member : members) {
        // The map copies the key, so the member can be moved from afterwards. A repeated key keeps
        // its first place and takes its last value: a 1, b 2, a 3 becomes a 3, b 2.
        const auto [place, isNew] = places.emplace(member.key, unique.size());
        if (isNew) {
            unique.push_back(std::move(member));
        } else {
            unique[place->second].value = std::move(member.value);
        }
    }
    return unique;
}

} // namespace

Json::Json() noexcept = default;
Json::Json(std::nullptr_t) noexcept {}
Json::Json(Flag value) : _value(value) {}
Json::Json(Integer value) : _value(value) {}
Json::Json(Real value) : _value(value) {}
// The float itself is kept beside its widened form, so `asFloat` returns exactly what was put in.
Json::Json(float value) : _value(Real{widen(value), value}) {}
Json::Json(double value) : _value(Real{value, narrow(value)}) {}
Json::Json(std::string value) : _value(std::move(value)) {}
Json::Json(std::string_view value) : _value(std::string(value)) {}
Json::Json(const char* value) : _value(std::string(value)) {}
Json::Json(const Json& other) = default;
Json::Json(Json&& other) noexcept = default;
Json::~Json() = default;

// Taking `other` by value completes the copy or move before the old content goes, so a value can
// be assigned from one of its own elements.
Json& Json::operator=(Json other) noexcept {
    _value = std::move(other._value);
    return *this;
}

Json Json::array(Array elements) {
    Json json;
    json._value = std::move(elements);
    return json;
}

Json Json::object() {
    return object({});
}

Json Json::object(Members members) {
    Json json;
    json._value = withoutRepeatedKeys(std::move(members));
    return json;
}

void Json::throwExpected(std::string_view what) const {
    constexpr std::size_t LONGEST = 40;
    std::string found = write();
    if (found.size() > LONGEST) {
        std::size_t cut = LONGEST;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character sits at
        // 39 and 40, the cut moves back to 39 rather than splitting it.
        while ((found[cut] & 0xC0) == 0x80) {
            --cut;
        }
        found.replace(cut, std::string::npos, "...");
    }
    throw JsonError("expected " + std::string(what) + ", found " + found);
}

bool Json::asBool() const {
    if (!isBool()) {
        throwExpected("true or false");
    }
    return std::get<Flag>(_value).value;
}

int Json::asInt() const {
    const std::int64_t value = asInt64();
    // 3000000000 passes `asInt64` but is refused here.
    if (!std::in_range<int>(value)) {
        throwExpected("a whole number of 32 bits");
    }
    return static_cast<int>(value);
}

std::int64_t Json::asInt64() const {
    if (const auto* integer = std::get_if<Integer>(&_value)) {
        return integer->value;
    }
    const auto* real = std::get_if<Real>(&_value);
    // A real counts as whole when it has no fraction, so 3.0 reads as 3. NaN fails the first
    // comparison because it equals nothing, and infinity fails the range test. That test must
    // precede the cast, which is undefined for values that do not fit; it also turns away -2^63
    // itself.
    if (!real || real->wide != std::trunc(real->wide) || std::abs(real->wide) >= 0x1p63) {
        throwExpected("a whole number");
    }
    return static_cast<std::int64_t>(real->wide);
}

float Json::asFloat() const {
    if (const auto* real = std::get_if<Real>(&_value)) {
        // Reals return the stored float; only whole numbers are converted, and large ones may be
        // rounded.
        return real->narrow;
    }
    if (!isInteger()) {
        throwExpected("a number");
    }
    return static_cast<float>(asInt64());
}

double Json::asDouble() const {
    if (const auto* real = std::get_if<Real>(&_value)) {
        return real->wide;
    }
    if (!isInteger()) {
        throwExpected("a number");
    }
    return static_cast<double>(asInt64());
}

const std::string& Json::asString() const {
    if (!isString()) {
        throwExpected("a text");
    }
    return std::get<std::string>(_value);
}

const Json::Array& Json::elements() const {
    if (!isArray()) {
        throwExpected("an array");
    }
    return std::get<Array>(_value);
}

Json::Array& Json::elements() {
    // Reuses the const version and its check. Casting const away is allowed because this object is
    // not const here.
    return const_cast<Array&>(std::as_const(*this).elements());
}

const Json::Members& Json::members() const {
    if (!isObject()) {
        throwExpected("an object");
    }
    return std::get<Members>(_value);
}

std::size_t Json::size() const {
    return isArray() ? elements().size() : isObject() ? members().size() : 0;
}

const Json& Json::at(std::size_t index) const {
    // `elements()` throws first if this is no array, so the index is compared only for a real one.
    if (index >= elements().size()) {
        throwExpected("an array of at least " + std::to_string(index + 1));
    }
    return elements()[index];
}

void Json::push(Json element) {
    // Null turns into an array on the first push; any other kind throws below.
    if (isNull()) {
        _value = Array();
    }
    elements().push_back(std::move(element));
}

const Json* Json::find(std::string_view key) const {
    // Looking for a key in something other than an object is a miss, not an error; `at` turns the
    // miss into an exception.
    if (!isObject()) {
        return nullptr;
    }
    const auto member = std::ranges::find(members(), key, &Member::key);
    return member == members().end() ? nullptr : &member->value;
}

Json* Json::find(std::string_view key) {
    return const_cast<Json*>(std::as_const(*this).find(key));
}

const Json& Json::at(std::string_view key) const {
    const Json* member = find(key);
    if (!member) {
        throwExpected("an object with \"" + std::string(key) + '"');
    }
    return *member;
}

Json& Json::operator[](std::string_view key) {
    if (Json* member = find(key)) {
        return *member;
    }
    // Null becomes an object on first use, while other kinds throw and stay unchanged. The new
    // member starts out as a default `Json` for the caller to assign.
    if (isNull()) {
        _value = Members();
    }
    if (!isObject()) {
        throwExpected("an object");
    }
    auto& all = std::get<Members>(_value);
    all.push_back({std::string(key), {}});
    return all.back().value;
}

bool Json::erase(std::string_view key) {
    auto* all = std::get_if<Members>(&_value);
    // `get_if` gives null for any other kind, so the result is then false.
    return all && std::erase_if(*all, [&](const Member& member) { return member.key == key; }) > 0;
}

bool Json::operator==(const Json& other) const {
    if (kind() != other.kind()) {
        // A whole number and a real can be equal, as 1 and 1.0 are. They are compared as doubles,
        // so 2^53 + 1 equals the real 2^53, whereas two whole numbers are compared exactly below.
        return isNumber() && other.isNumber() && asDouble() == other.asDouble();
    }
    switch (kind()) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return asBool() == other.asBool();
    case Kind::Integer:
        return asInt64() == other.asInt64();
    case Kind::Real:
        return asDouble() == other.asDouble();
    case Kind::String:
        return asString() == other.asString();
    case Kind::Array:
        return elements() == other.elements();
    case Kind::Object:
        break;
    }
    // The order of members does not matter. With equal sizes and no repeated keys, finding a
    // partner for each member on this side is enough.
    return size() == other.size() && std::ranges::all_of(members(), [&](const Member& member) {
               const Json* partner = other.find(member.key);
               return partner && *partner == member.value;
           });
}

} // namespace dv
