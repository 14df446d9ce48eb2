#pragma once

#include "core/math/curve.h"
#include "core/types/type_fwd.h"
#include "kit/tweening/simple_serialized_ease.h"

namespace dv::kit {

struct ComplexEase_AnimationCurve {
    std::string easeName() const { return "AnimationCurve"; }
    Ease ease() const;
    bool operator==(const ComplexEase_AnimationCurve&) const = default;

    Curve _curve = Curve::linear();
};

/// See `Eases::punch`.
struct ComplexEase_Punch {
    static void describe(TypeBuilder<ComplexEase_Punch>& type);
    std::string easeName() const;
    Ease ease() const { return Eases::punch(_vibrato, _elasticity); }
    bool operator==(const ComplexEase_Punch&) const = default;

    int _vibrato = 10;
    float _elasticity = 1;
};

/// A sine wave around 0, whose speed and height follow two curves. There is no chance in it.
struct ComplexEase_Shake {
    static void describe(TypeBuilder<ComplexEase_Shake>& type);
    std::string easeName() const;
    Ease ease() const;
    bool operator==(const ComplexEase_Shake&) const = default;

    Curve _intensityOverTime = Curve::linear();
    Curve _amplitudeOverTime = Curve::linear();
    float _intensityMulti = 20;
};

/// An authored ease: "BackOut", "Punch", {"Punch": [6, 0.5]}, {"Shake": {...}} or {"AnimationCurve": [[0, 0], ...]}.
///
///     Tweener::tweenFloat(0, 1, _ease.ease(), _duration, setHeight)
class SerializedEaseV2 {
public:
    using Complex = std::variant<ComplexEase_AnimationCurve, ComplexEase_Punch, ComplexEase_Shake>;

    SerializedEaseV2(SimpleSerializedEase simple = SimpleSerializedEase::Linear) : _simple(simple) {}
    explicit SerializedEaseV2(Complex complex) : _isComplex(true), _complex(std::move(complex)) {}
    static SerializedEaseV2 fromJson(const Json& json);

    /// Worked out on first use. Throws for an unknown simple ease and for a complex one that is not set.
    const Ease& ease() const;
    float operator()(float progress) const { return ease()(progress); }
    void invalidate() { _ease = nullptr; }

    bool isComplex() const { return _isComplex; }
    bool isSimple() const { return !_isComplex; }
    /// Turning simple forgets the complex ease.
    void setIsComplex(bool isComplex);

    /// The one of its two parts that is not in force.
    std::vector<std::string> BlacklistedValidationFields() const { return {_isComplex ? "_simple" : "_complex"}; }
    std::string ToString() const;
    bool operator==(const SerializedEaseV2& other) const;

private:
    void complexChanged();

    bool _isComplex = false;
    SimpleSerializedEase _simple = SimpleSerializedEase::Linear;
    Option<Complex> _complex;
    mutable Ease _ease;
};

/// What an ease picker has selected: a simple ease, or a class of complex ones.
struct SelectedEase {
    Either<SimpleSerializedEase, std::type_index> value;

    bool operator==(const SelectedEase&) const = default;
    std::int32_t GetHashCode() const { return HashOf(value); }
};

} // namespace dv::kit
