#pragma once

#include "core/validation/validation.h"
#include "engine/scene/component.h"
#include "kit/tweening/serialized_ease.h"

namespace dv::kit {

/// An ease with settings, as a component that several tweeners can refer to.
class ComplexSerializedEase : public Component {
public:
    /// Worked out on first use.
    const Ease& ease() const { return _ease ? _ease : _ease = createEase(); }
    void invalidate() { _ease = nullptr; }

    virtual std::string easeName() const = 0;
    std::string ToString() const { return easeName(); }

private:
    virtual Ease createEase() const = 0;

    mutable Ease _ease;
};

class Ease_AnimationCurve final : public ComplexSerializedEase, public ComplexEase_AnimationCurve {
public:
    static void describe(TypeBuilder<Ease_AnimationCurve>& type);

    using ComplexSerializedEase::ease;
    std::string easeName() const override { return ComplexEase_AnimationCurve::easeName(); }

private:
    Ease createEase() const override { return ComplexEase_AnimationCurve::ease(); }
};

class Ease_Punch final : public ComplexSerializedEase, public ComplexEase_Punch {
public:
    static void describe(TypeBuilder<Ease_Punch>& type);

    using ComplexSerializedEase::ease;
    std::string easeName() const override { return ComplexEase_Punch::easeName(); }

private:
    Ease createEase() const override { return ComplexEase_Punch::ease(); }
};

/// The ease of a component tweener: "BackOut", or {"isComplex": true, "complex": "Wobble"}.
class SerializedEase final : public IValidationFieldsBlacklist {
public:
    static void describe(TypeBuilder<SerializedEase>& type);

    SerializedEase(SimpleSerializedEase simple = SimpleSerializedEase::Linear) : _simple(simple) {}
    explicit SerializedEase(Handle<ComplexSerializedEase> complex) : _isComplex(true), _complex(complex) {}

    /// Worked out on first use. Throws if the complex ease is missing.
    const Ease& ease() const;
    /// Reaches the complex ease too.
    void invalidate();

    bool IsComplex() const { return _isComplex; }
    bool isSimple() const { return !_isComplex; }
    /// Turning simple forgets the complex ease.
    void setIsComplex(bool isComplex);

    std::vector<std::string> BlacklistedValidationFields() const override;
    std::string ToString() const;

private:
    bool _isComplex = false;
    SimpleSerializedEase _simple = SimpleSerializedEase::Linear;
    Handle<ComplexSerializedEase> _complex;
    mutable Ease _ease;
};

} // namespace dv::kit
