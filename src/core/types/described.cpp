/*
 * Serves the templates of the header once a value's static type is gone, working on a `ValueRef`.
 * Records use the field-wise methods of their `TypeInfo`, while other shapes fall back to the
 * general value type.
 */
#include "core/types/described.h"

namespace dv {

ValueRef detail::requireDescribed(const Object& object) {
    const ValueRef value = describedValue(object);
    if (!value) {
        throw std::logic_error(shortTypeName(typeid(object)) + " is not a registered type.");
    }
    return value;
}

std::string detail::fieldsText(ValueRef value) {
    if (value.type->shape() == ValueShape::Record) {
        return static_cast<const TypeInfo&>(*value.type).fieldsText(value.data);
    }
    return value.type->text(value.data);
}

std::vector<std::string> detail::diffWithOther(ValueRef value, bool otherIsNone) {
    if (value.type->shape() == ValueShape::Record) {
        return static_cast<const TypeInfo&>(*value.type).diffWithOther(value.data, otherIsNone);
    }
    return {otherIsNone ? "null" : "diff"};
}

void visitValues(ValueRef value, const std::function<void(ValueRef)>& visit) {
    // An empty option or owner holds nothing, which ends the descent here.
    if (!value) {
        return;
    }
    visit(value);
    // What a wrapper or owner holds is reached through `held`, other contents through their parts.
    if (value.type->shape() == ValueShape::Wrapper || value.type->shape() == ValueShape::Owner) {
        visitValues(value.type->held(value.data), visit);
    }
    for (std::size_t i = 0; i < value.type->partCount(value.data); ++i) {
        visitValues(value.type->part(value.data, i), visit);
    }
}

bool callMethod(Object& object, std::string_view name, const Json& argument) {
    const ValueRef value = describedValue(object);
    // An object without a description and one without such a method both give false; only a found
    // method sees the argument.
    const Method* method = value ? static_cast<const TypeInfo&>(*value.type).findMethod(name) : nullptr;
    if (method) {
        method->call(method->declaringPart(value.data), argument);
    }
    return method != nullptr;
}

} // namespace dv
