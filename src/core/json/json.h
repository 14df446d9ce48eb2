#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace dv {

/// Invalid JSON text, or a value that is not of the kind asked for.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class JsonSyntax {
    Strict,
    /// For hand-written files: comments and trailing commas are allowed, a
    /// repeated key is not.
    Authored,
};

enum class JsonLayout { Compact, Indented };

/// A JSON value. It shares nothing with other values, so it may be built, read
/// and written on any thread.
///
///     Json record = Json::object({{"t", 3}, {"pos", Json::array({1.5f, 0})}});
///     record["name"] = "apple";
///     float x = Json::parse(record.write()).at("pos").at(0).asFloat();
///
/// Objects keep their keys in the order given. Integers have 64 bits, and
/// floats read back bit for bit. Asking for the wrong kind, a missing key or a
/// bad index throws JsonError.
class Json {
public:
    enum class Kind { Null, Bool, Integer, Real, String, Array, Object };
    struct Member;
    using Array = std::vector<Json>;
    using Members = std::vector<Member>;

    /// Arrays and objects nested deeper than this are neither read nor written.
    static constexpr int MAX_DEPTH = 128;

    Json() noexcept;
    Json(std::nullptr_t) noexcept;
    /// A template, so that a pointer never turns into a flag.
    Json(std::same_as<bool> auto value) : Json(Flag{value}) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Json(T value) : Json(Integer{static_cast<std::int64_t>(value)}) {}
    Json(float value);
    Json(double value);
    Json(std::string value);
    Json(std::string_view value);
    Json(const char* value);
    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();

    static Json array(Array elements = {});
    static Json object();
    /// Of members with the same key, the first gives the place and the last the
    /// value.
    static Json object(Members members);

    /// Reads one complete value; a leading byte-order mark is skipped. The error
    /// names line and column.
    static Json parse(std::string_view text, JsonSyntax syntax = JsonSyntax::Strict);
    /// Throws unless the text is one complete object. It builds nothing.
    static void checkObject(std::string_view text);

    /// Always gives text that parse() accepts: NaN is written as 0, an infinity
    /// as the largest float, and broken UTF-8 as the replacement character.
    std::string write(JsonLayout layout = JsonLayout::Compact) const;
    std::string ToString() const { return write(); }

    Kind kind() const { return static_cast<Kind>(_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isNumber() const { return isInteger() || kind() == Kind::Real; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    bool asBool() const;
    /// The integer forms also take a whole number written with a fraction, such
    /// as 3.0.
    int asInt() const;
    std::int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    const std::string& asString() const;
    const Array& elements() const;
    Array& elements();
    const Members& members() const;

    /// The number of elements or members; 0 for anything else.
    std::size_t size() const;

    const Json& at(std::size_t index) const;
    /// Appends an element. Null becomes an array first.
    void push(Json element);

    /// The member, or nullptr if it is missing or this is not an object.
    const Json* find(std::string_view key) const;
    Json* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const Json& at(std::string_view key) const;
    /// The member, appended as null if it is missing. Null becomes an object
    /// first.
    Json& operator[](std::string_view key);
    bool erase(std::string_view key);

    /// Throws the JsonError "expected <what>, found <this value, shortened>".
    [[noreturn]] void throwExpected(std::string_view what) const;

    /// Numbers compare by value, and objects whatever the order of their keys.
    bool operator==(const Json& other) const;

private:
    friend class JsonBuilder;

    struct Flag {
        bool value;
    };
    struct Integer {
        std::int64_t value;
    };
    /// Both roundings of one decimal number: going through the double would round
    /// a few floats wrongly.
    struct Real {
        double wide;
        float narrow;
    };

    explicit Json(Flag value);
    explicit Json(Integer value);
    explicit Json(Real value);

    std::variant<std::monostate, Flag, Integer, Real, std::string, Array, Members> _value;
};

struct Json::Member {
    std::string key;
    Json value;
};

} // namespace dv
