/*
 * Describes the eases of component tweeners and resolves each to a function, from either a simple
 * named ease or a shared component. The result is cached, so later changes to the fields of an
 * ease component show only after `invalidate`.
 */
#include "kit/tweening/components/component_eases.h"

#include "core/types/type_builder.h"

namespace dv::kit {

void Ease_AnimationCurve::describe(TypeBuilder<Ease_AnimationCurve>& type) {
    type.base<Component>();
    type.field("_curve", &Ease_AnimationCurve::_curve);
}

void Ease_Punch::describe(TypeBuilder<Ease_Punch>& type) {
    type.base<Component>();
    type.field("_vibrato", &Ease_Punch::_vibrato);
    type.field("_elasticity", &Ease_Punch::_elasticity);
}

void SerializedEase::describe(TypeBuilder<SerializedEase>& type) {
    type.field("_isComplex", &SerializedEase::_isComplex);
    type.field("_simple", &SerializedEase::_simple).shortForm();
    type.field("_complex", &SerializedEase::_complex).notNull();
}

const Ease& SerializedEase::ease() const {
    return _ease ? _ease : _ease = _isComplex ? _complex->ease() : toEase(_simple);
}

void SerializedEase::invalidate() {
    _ease = nullptr;
    // The component has its own cache and would otherwise hand back the old ease. Other eases that
    // share it keep their copies until they are invalidated too.
    if (_complex) {
        _complex->invalidate();
    }
}

void SerializedEase::setIsComplex(bool isComplex) {
    _isComplex = isComplex;
    _ease = nullptr;
    if (!isComplex) {
        _complex = {};
    }
}

std::vector<std::string> SerializedEase::BlacklistedValidationFields() const {
    // The mode leaves this field unread, so an empty one is no mistake.
    return {_isComplex ? "_simple" : "_complex"};
}

std::string SerializedEase::ToString() const {
    return isSimple() ? enumName(_simple) : _complex ? _complex->easeName() : "not set";
}

} // namespace dv::kit
