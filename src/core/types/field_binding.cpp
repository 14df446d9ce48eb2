/*
 * Resolves a dotted path once into a list of steps, then replays those steps for each read or
 * write. Binding records the container type of every step, and walking compares it again, because
 * the values on the way may have changed since. No address inside the object is kept except the
 * root's, which is used only while the handle still finds the object alive.
 */
#include "core/types/field_binding.h"

#include "core/types/names.h"

namespace dv {
namespace {

Option<std::size_t> findPart(ValueRef value, std::string_view name) {
    const std::size_t count = value.type->partCount(value.data);
    // A name that parses as an index is settled here: beyond the count it gives None and is not
    // tried as a name.
    if (const auto index = parseIndex(name)) {
        return index.Filter([&](std::size_t i) { return i < count; });
    }

    const NumberedName wanted = parseNumberedName(name);
    for (std::size_t i = 0, seen = 0; i < count; ++i) {
        if (value.type->partName(i) == name) {
            return i;
        }
        const ValueRef element =
            value.type->shape() == ValueShape::List ? value.type->part(value.data, i).unwrapped() : ValueRef();
        // Counts only elements of the wanted class, so number 2 skips the first match and returns
        // the second.
        if (element && element.type->name() == wanted.name && ++seen == wanted.number) {
            return i;
        }
    }
    return None;
}

} // namespace

Option<FieldBinding> FieldBinding::find(Object& object, std::string_view path) {
    FieldBinding binding;
    binding._object = object;
    binding._root = describedValue(object);
    const std::vector<std::string_view> names = splitPath(path, '.');
    if (names.empty() || !binding.bind(binding._root, names)) {
        return None;
    }
    return binding;
}

bool FieldBinding::bind(ValueRef value, std::span<const std::string_view> names) {
    if (names.empty()) {
        // The type is taken before unwrapping, so a path that ends at a wrapper binds the wrapper
        // itself.
        _type = value.type;
        return true;
    }
    value = value.unwrapped();
    if (!value) {
        return false;
    }

    if (value.type->shape() != ValueShape::Record) {
        const auto index = findPart(value, names[0]);
        if (!index) {
            return false;
        }
        // An element found by class is remembered by its index, not by its class.
        _steps.push_back({value.type, nullptr, *index});
        return bind(value.type->part(value.data, *index), names.subspan(1));
    }

    const auto& record = static_cast<const TypeInfo&>(*value.type);
    // A property hides a field of the same name.
    const Field* field = record.findProperty(names[0]);
    if (!field) {
        field = record.findField(names[0]);
    }
    if (!field) {
        return false;
    }
    _steps.push_back({value.type, field, 0});
    bool isBound = false;
    // The inner pointer is handed out only within this call, so the rest of the path is bound
    // inside it. If the callback does not run, the binding fails.
    field->look(value.data, [&](void* inner) { isBound = bind({field->type, inner}, names.subspan(1)); });
    return isBound;
}

void FieldBinding::expect(const ValueType& type) const {
    if (&type != _type) {
        throw std::invalid_argument(format("The field is a {}, not a {}.", _type->name(), type.name()));
    }
}

Option<double> FieldBinding::number() const {
    Option<double> result;
    look([&](void* value) { result = _type->number(value); });
    return result;
}

void FieldBinding::setNumber(double number) const {
    change([&](void* value) { _type->setNumber(value, number); });
}

void FieldBinding::walk(const Field::Use& use, bool isChange) const {
    // The root is a plain pointer into the object, so the handle must be asked before it is used.
    if (_object) {
        walk(_root, _steps, use, isChange);
    }
}

void FieldBinding::walk(ValueRef value, std::span<const Step> steps, const Field::Use& use, bool isChange) {
    if (steps.empty()) {
        return use(value.data);
    }

    const Step& step = steps.front();
    value = value.unwrapped();
    // Another case or object may be held by now, and the stored field or index would not fit its
    // type.
    if (value.type != step.container) {
        return;
    }
    if (!step.field) {
        if (step.index < value.type->partCount(value.data)) {
            walk(value.type->part(value.data, step.index), steps.subspan(1), use, isChange);
        }
        return;
    }
    // Each step runs inside the callback of the one before, so during a change the innermost write
    // happens while the outer changes are still open.
    const auto goOn = [&](void* inner) { walk({step.field->type, inner}, steps.subspan(1), use, isChange); };
    // A reference to the closure fits into a std::function without allocating.
    isChange ? step.field->change(value.data, std::cref(goOn)) : step.field->look(value.data, std::cref(goOn));
}

} // namespace dv
