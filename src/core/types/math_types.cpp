/*
 * Gives the math types their authored spellings, hashes and difference listings. Vectors,
 * quaternions, colours and rectangles share `AxesType`, which a form class steers: the form's own
 * spelling is tried first, and what it declines is read axis by axis. `Color32`, curves and
 * gradients are each built whole by one function, and ranges are described field by field. The
 * `BuiltInKind` specialisations near the end tie each C++ type to its descriptor, which keeps no
 * state of the values it handles and gets them as untyped pointers.
 */
#include "core/json/json.h"
#include "core/math/curve.h"
#include "core/math/gradient.h"
#include "core/types/field_reader.h"
#include "core/types/type_builder.h"
#include "core/values/duration.h"
#include "core/values/min_max.h"

#include <charconv>

namespace dv {
namespace {

// One row of a form's table. The order of the rows counts: it is the order of the numbers in an
// authored array, the part index and the order of hashing.
template <class T, class Axis>
struct NamedAxis {
    std::string_view name;
    Axis T::* member;
};

/// A few named numbers: authored as an array, or as an object that names some of them. `Form` lists the axes and may
/// add spellings of its own with `readOwnForm`.
template <class T, class Form>
class AxesType final : public PlainType<T> {
    static constexpr std::size_t COUNT = std::size(Form::AXES);

public:
    std::string name() const override { return std::string(Form::NAME); }
    std::size_t partCount(const void*) const override { return COUNT; }
    std::string_view partName(std::size_t index) const override { return Form::AXES[index].name; }
    // The result points into the value itself, so writing through it changes that axis. The index
    // is not checked against `COUNT`.
    ValueRef part(void* value, std::size_t index) const override {
        return valueRef(this->valueAt(value).*Form::AXES[index].member);
    }

    // Works on a copy and stores it last, so JSON that throws half-way leaves the value as it was.
    // Starting from the present value also means that axes left out are kept: {"y": 5} read over
    // (1, 2) gives (1, 5).
    void read(void* value, const Json& json, FieldReader& reader) const override {
        T result = this->valueAt(value);
        if (!Form::readOwnForm(result, json)) {
            readAxes(result, json, reader);
        }
        this->valueAt(value) = result;
    }

    std::int32_t hash(const void* value) const override {
        std::int32_t hash = 0;
        for (const auto& axis : Form::AXES) {
            hash = MixHash(hash, HashOf(this->valueAt(value).*axis.member));
        }
        return hash;
    }

    /// Vectors that are all but equal do not differ.
    std::vector<std::string> diff(const void* a, const void* b) const override {
        // Sums the squares of the gaps and compares that with a squared limit, which saves a
        // square root. The limit is a distance of about 0.00001: a gap of 0.001 on one axis gives
        // 0.000001 and is listed, while a gap of 0.000001 is not.
        float squaredDistance = 0;
        for (const auto& axis : Form::AXES) {
            const float gap =
                static_cast<float>(this->valueAt(a).*axis.member) - static_cast<float>(this->valueAt(b).*axis.member);
            squaredDistance += gap * gap;
        }
        if (squaredDistance < 9.9999994e-11f) {
            return {};
        }
        return {"diff"};
    }

private:
    void readAxes(T& value, const Json& json, FieldReader& reader) const {
        // Goes through the axis's own value type, so a number here is read and refused just as a
        // lone field of that type would be.
        const auto readAxis = [&](std::size_t index, const Json& number) {
            const ValueRef axis = part(&value, index);
            axis.type->read(axis.data, number, reader);
        };
        // A short array sets only the first axes: [1, 2] read over (5, 6, 7) gives (1, 2, 7). An
        // array of any other length falls through to the object test below and throws there.
        if (json.isArray() && json.size() >= Form::FEWEST && json.size() <= COUNT) {
            for (std::size_t i = 0; i < json.size(); ++i) {
                readAxis(i, json.at(i));
            }
            return;
        }
        if (!json.isObject()) {
            json.throwExpected(Form::SPELLING);
        }
        // Names must match an axis exactly, and one unknown key refuses the whole object. An empty
        // object changes nothing.
        for (const auto& [key, number] : json.members()) {
            const auto axis = std::ranges::find_if(Form::AXES, [&](const auto& each) { return each.name == key; });
            if (axis == std::end(Form::AXES)) {
                json.throwExpected(Form::SPELLING);
            }
            readAxis(static_cast<std::size_t>(axis - Form::AXES), number);
        }
    }
};

/// One number stands for every axis.
template <class V>
struct VectorForm {
    using Axis = NamedAxis<V, typename V::value_type>;
    // Shared by all vector forms, so vectors of three or four axes may also be authored with two
    // numbers.
    static constexpr std::size_t FEWEST = 2;

    // Returning false hands the JSON on to `readAxes`. The component type picks the conversion, so
    // an integer vector is never built from a float.
    static bool readOwnForm(V& value, const Json& json) {
        if (!json.isNumber()) {
            return false;
        }
        if constexpr (std::is_integral_v<typename V::value_type>) {
            value = V(json.asInt());
        } else {
            value = V(json.asFloat());
        }
        return true;
    }
};

// Every type other than `Vector2` gets the name "Vector2Int", so this form suits just those two.
template <class V>
struct PlaneForm : VectorForm<V> {
    static constexpr std::string_view NAME = std::is_same_v<V, Vector2> ? "Vector2" : "Vector2Int";
    static constexpr std::string_view SPELLING = "[x, y]";
    static constexpr typename VectorForm<V>::Axis AXES[] = {{"x", &V::x}, {"y", &V::y}};
};

struct Vector3Form : VectorForm<Vector3> {
    static constexpr std::string_view NAME = "Vector3";
    static constexpr std::string_view SPELLING = "[x, y] or [x, y, z]";
    static constexpr Axis AXES[] = {{"x", &Vector3::x}, {"y", &Vector3::y}, {"z", &Vector3::z}};
};

struct Vector4Form : VectorForm<Vector4> {
    static constexpr std::string_view NAME = "Vector4";
    static constexpr std::string_view SPELLING = "[x, y, z, w]";
    static constexpr Axis AXES[] = {{"x", &Vector4::x}, {"y", &Vector4::y}, {"z", &Vector4::z}, {"w", &Vector4::w}};
};

struct QuaternionForm {
    static constexpr std::string_view NAME = "Quaternion";
    static constexpr std::string_view SPELLING = "degrees about z, or about [x, y, z]";
    static constexpr std::size_t FEWEST = 4;
    static constexpr NamedAxis<Quaternion, float> AXES[] = {
        {"x", &Quaternion::x}, {"y", &Quaternion::y}, {"z", &Quaternion::z}, {"w", &Quaternion::w}};

    // Either sets the value or throws, and never returns false. Authored rotations are thus always
    // Euler angles in degrees: 90 becomes `fromEuler({0, 0, 90})`, and an array must hold exactly
    // three angles.
    static bool readOwnForm(Quaternion& value, const Json& json) {
        if (json.isNumber()) {
            value = fromEuler({0, 0, json.asFloat()});
        } else if (json.isArray() && json.size() == 3) {
            value = fromEuler({json.at(0).asFloat(), json.at(1).asFloat(), json.at(2).asFloat()});
        } else {
            json.throwExpected(SPELLING);
        }
        return true;
    }
};

struct ColorForm {
    static constexpr std::string_view NAME = "Color";
    static constexpr std::string_view SPELLING = R"("#rrggbb", "#rrggbbaa" or [r, g, b, a])";
    static constexpr std::size_t FEWEST = 3;
    static constexpr NamedAxis<Color, float> AXES[] = {
        {"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}, {"a", &Color::a}};

    static bool readOwnForm(Color& value, const Json& json) {
        // Comes before the axes are read, so [r, g, b] turns out opaque instead of keeping the old
        // alpha, and a fourth number still overwrites the 1. An object skips this: {"r": 1} keeps
        // the present alpha.
        if (json.isArray()) {
            value.a = 1;
        }
        if (!json.isString()) {
            return false;
        }
        const std::string& text = json.asString();
        const char* end = text.data() + text.size();
        std::uint32_t bits = 0;
        // The sizes count the "#", so 7 and 9 mean six and eight digits. The test for "#" comes
        // first and rules out empty text before one is added to the pointer. Parsing must reach
        // the end, so "#12x456" is refused, and eight hex digits just fit in 32 bits.
        if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9) ||
            std::from_chars(text.data() + 1, end, bits, 16).ptr != end) {
            json.throwExpected(SPELLING);
        }
        // With eight digits the last two are the alpha: "#ff000080" gives 0xff0000 for the colour
        // and 0x80, which is 128 / 255 or about 0.5, for the alpha.
        value =
            text.size() == 7 ? Color::fromHex(bits) : Color::fromHex(bits >> 8, static_cast<float>(bits & 0xff) / 255);
        return true;
    }
};

struct RectForm {
    static constexpr std::string_view NAME = "Rect";
    static constexpr std::string_view SPELLING = "[x, y, width, height]";
    static constexpr std::size_t FEWEST = 4;
    static constexpr NamedAxis<Rect, float> AXES[] = {
        {"x", &Rect::x}, {"y", &Rect::y}, {"width", &Rect::width}, {"height", &Rect::height}};

    // Has no spelling of its own, so a lone number is refused here, unlike for a vector.
    static bool readOwnForm(Rect&, const Json&) { return false; }
};

// Reads a `Color` first and converts it, so both types share the same spellings.
Color32 readColor32(const Json& json) {
    return Color32::from(fromJson<Color>(json));
}

Curve readCurve(const Json& json) {
    if (json.isNumber()) {
        return Curve::constant(json.asFloat());
    }
    if (json == "linear") {
        return Curve::linear();
    }
    if (json == "easeInOut") {
        return Curve::easeInOut();
    }
    // A bare list of points means a smooth curve. Straight lines between the points have to be
    // asked for with "straight".
    if (json.isArray()) {
        return Curve::smoothThrough(fromJson<std::vector<Vector2>>(json));
    }
    if (const Json* points = json.find("straight")) {
        return Curve::straightThrough(fromJson<std::vector<Vector2>>(*points));
    }
    if (!json.contains("keys")) {
        json.throwExpected(
            R"(a number, "linear", "easeInOut", [[time, value], ...], {"straight": ...} or {"keys": ...})");
    }
    std::vector<CurveKey> keys;
    // `Vector4` only serves as a group of four numbers here. They go into the `CurveKey` in the
    // order in which they were authored.
    for (const Vector4& key : fromJson<std::vector<Vector4>>(json.at("keys"))) {
        keys.push_back({key.x, key.y, key.z, key.w});
    }
    return Curve(std::move(keys));
}

Gradient readGradient(const Json& json) {
    // The first element decides for the whole list. Two entries mean [time, colour], since a
    // colour array has at least three numbers. The size is tested before `at(0)`, so an empty
    // array never gets that far and goes to `through` with no colours.
    const bool hasTimes = json.isArray() && json.size() > 0 && json.at(0).size() == 2;
    if (!hasTimes) {
        return Gradient::through(fromJson<std::vector<Color>>(json));
    }
    std::vector<Gradient::ColorKey> colors;
    std::vector<Gradient::AlphaKey> alphas;
    // Each entry makes two keys at the same time, one for the colour and one for its alpha: [0.5,
    // "#ffffff80"] gives a white key and an alpha key of about 0.5, both at 0.5.
    for (const auto& [time, color] : fromJson<std::vector<std::pair<float, Color>>>(json)) {
        colors.push_back({color, time});
        alphas.push_back({color.a, time});
    }
    return Gradient(std::move(colors), std::move(alphas));
}

/// Most ranges name their ends without an underscore, which their difference listings show.
template <class Range>
void describeRange(TypeBuilder<Range>& type, bool underscored = false) {
    // The chosen names end up in the difference listings, so changing the flag for a type changes
    // the text of its listings.
    type.field(underscored ? "_min" : "min", &Range::min);
    type.field(underscored ? "_max" : "max", &Range::max);
    type.oneValueFillsAll();
}

} // namespace

template <>
const ValueType& BuiltInKind<Vector2>::type() {
    return constantType<AxesType<Vector2, PlaneForm<Vector2>>>;
}
template <>
const ValueType& BuiltInKind<Vector2Int>::type() {
    return constantType<AxesType<Vector2Int, PlaneForm<Vector2Int>>>;
}
template <>
const ValueType& BuiltInKind<Vector3>::type() {
    return constantType<AxesType<Vector3, Vector3Form>>;
}
template <>
const ValueType& BuiltInKind<Vector4>::type() {
    return constantType<AxesType<Vector4, Vector4Form>>;
}
template <>
const ValueType& BuiltInKind<Quaternion>::type() {
    return constantType<AxesType<Quaternion, QuaternionForm>>;
}
template <>
const ValueType& BuiltInKind<Color>::type() {
    return constantType<AxesType<Color, ColorForm>>;
}
template <>
const ValueType& BuiltInKind<Rect>::type() {
    return constantType<AxesType<Rect, RectForm>>;
}
template <>
const ValueType& BuiltInKind<Color32>::type() {
    // The reading function is a template argument, so each of these descriptors is a type of its
    // own and stores no function pointer.
    return constantType<ParsedType<Color32, readColor32>>;
}
template <>
const ValueType& BuiltInKind<Curve>::type() {
    return constantType<ParsedType<Curve, readCurve>>;
}
template <>
const ValueType& BuiltInKind<Gradient>::type() {
    return constantType<ParsedType<Gradient, readGradient>>;
}

// Leaves out `oneValueFillsAll`, unlike the ranges below, because one vector for both centre and
// extents would make no sense.
void describe(TypeBuilder<Bounds>& type) {
    type.field("center", &Bounds::center);
    type.field("extents", &Bounds::extents);
}

void describe(TypeBuilder<DurationRange>& type) {
    describeRange(type, true);
}
void describe(TypeBuilder<MinMaxFloat>& type) {
    describeRange(type);
}
void describe(TypeBuilder<MinMaxInt>& type) {
    describeRange(type);
}
void describe(TypeBuilder<MinMaxVector2>& type) {
    describeRange(type, true);
}
void describe(TypeBuilder<MinMaxVector3>& type) {
    describeRange(type);
}
void describe(TypeBuilder<MinMaxColor>& type) {
    describeRange(type);
}

} // namespace dv
