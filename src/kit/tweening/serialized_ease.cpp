/*
 * Reads authored eases and turns them into functions. `fromJson` settles whether an ease is simple
 * or complex, and `ease()` builds the function on first use and keeps it. Whatever changes the
 * ease must therefore call `invalidate`, as `setIsComplex` does, or the old function stays in
 * force.
 */
#include "kit/tweening/serialized_ease.h"

#include "core/types/field_reader.h"

namespace dv::kit {
namespace {

Option<SerializedEaseV2::Complex> readComplex(std::string_view kind, const Json& fields) {
    if (kind == "AnimationCurve") {
        // A bare "AnimationCurve" arrives as an empty object, which holds no keys to read, so it
        // stands for the linear curve.
        return ComplexEase_AnimationCurve{fields == Json::object() ? Curve::linear() : dv::fromJson<Curve>(fields)};
    }
    if (kind == "Punch") {
        return dv::fromJson<ComplexEase_Punch>(fields);
    }
    if (kind == "Shake") {
        return dv::fromJson<ComplexEase_Shake>(fields);
    }
    return None;
}

} // namespace

Ease ComplexEase_AnimationCurve::ease() const {
    // Holds a copy of the curve, so the function may outlive this object.
    return [curve = _curve](float p) { return curve.evaluate(p); };
}

void ComplexEase_Punch::describe(TypeBuilder<ComplexEase_Punch>& type) {
    type.field("_vibrato", &ComplexEase_Punch::_vibrato);
    type.field("_elasticity", &ComplexEase_Punch::_elasticity);
}

std::string ComplexEase_Punch::easeName() const {
    return format("Punch(v: {}, e: {})", _vibrato, _elasticity);
}

void ComplexEase_Shake::describe(TypeBuilder<ComplexEase_Shake>& type) {
    type.field("_intensityOverTime", &ComplexEase_Shake::_intensityOverTime);
    type.field("_amplitudeOverTime", &ComplexEase_Shake::_amplitudeOverTime);
    type.field("_intensityMulti", &ComplexEase_Shake::_intensityMulti).shortForm();
}

std::string ComplexEase_Shake::easeName() const {
    return format("Shake(s: {})", _intensityMulti);
}

Ease ComplexEase_Shake::ease() const {
    return [shake = *this](float p) {
        const float intensity = shake._intensityOverTime.evaluate(p);
        // Where both curves give 0.5 at a `p` of 0.5, the default multiplier makes this 0.5 *
        // sin(5), about -0.48. At 0 the sine is 0, but nothing forces the wave back to 0 at 1.
        return shake._amplitudeOverTime.evaluate(p) * std::sin(intensity * p * shake._intensityMulti);
    };
}

SerializedEaseV2 SerializedEaseV2::fromJson(const Json& json) {
    if (!json.isObject()) {
        // The complex names are tried first; any other value is left to the simple ease's reader.
        const Option<Complex> complex = json.isString() ? readComplex(json.asString(), Json::object()) : None;
        return complex ? SerializedEaseV2(*complex) : SerializedEaseV2(dv::fromJson<SimpleSerializedEase>(json));
    }
    const Option<Complex> complex =
        json.size() == 1 ? readComplex(json.members()[0].key, json.members()[0].value) : None;
    if (!complex) {
        json.throwExpected("the name of an ease, or an object with one of the keys AnimationCurve, Punch, Shake");
    }
    return SerializedEaseV2(*complex);
}

const Ease& SerializedEaseV2::ease() const {
    if (_ease) {
        return _ease;
    }
    if (_isComplex && !_complex) {
        throw std::runtime_error("The complex ease is not set.");
    }
    return _ease = _isComplex ? std::visit([](const auto& kind) { return kind.ease(); }, *_complex) : toEase(_simple);
}

void SerializedEaseV2::setIsComplex(bool isComplex) {
    _isComplex = isComplex;
    complexChanged();
    invalidate();
}

// Turning complex sets no ease by itself: with none stored, `ease()` throws and `ToString` gives
// "not set".
void SerializedEaseV2::complexChanged() {
    if (isSimple()) {
        _complex.reset();
    }
}

std::string SerializedEaseV2::ToString() const {
    if (isSimple()) {
        return enumName(_simple);
    }
    return _complex ? std::visit([](const auto& kind) { return kind.easeName(); }, *_complex) : "not set";
}

// The kept function is left out, so having been used makes no difference. `_simple` counts even
// when both are complex.
bool SerializedEaseV2::operator==(const SerializedEaseV2& other) const {
    return _isComplex == other._isComplex && _simple == other._simple && _complex == other._complex;
}

} // namespace dv::kit
