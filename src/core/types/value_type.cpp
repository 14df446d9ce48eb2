/*
 * Opens nested holders to reach the value inside, and gives the defaults for kinds of value that
 * don't override `diff`, `number` or `setNumber`.
 */
#include "core/types/value_type.h"

namespace dv {

ValueRef ValueRef::unwrapped() const {
    ValueRef value = *this;
    // An empty holder gives a ref with null `data`, which ends the loop before its `type` is read.
    while (value && (value.type->shape() == ValueShape::Wrapper || value.type->shape() == ValueShape::Owner)) {
        value = value.type->held(value.data);
    }
    return value;
}

std::vector<std::string> ValueType::diff(const void* a, const void* b) const {
    if (equals(a, b)) {
        return {};
    }
    return {"diff"};
}

double ValueType::number(const void*) const {
    throw std::logic_error(name() + " is not a number.");
}

void ValueType::setNumber(void*, double) const {
    throw std::logic_error(name() + " is not a number.");
}

} // namespace dv
