#pragma once

#include "core/types/copier.h"
#include "core/types/type_builder.h"

// What a field list gives a class for free. A member is one line in its source file:
//
//     std::string LocationInTab::ToString() const { return fieldsText(*this); }
//
// An object is taken as its run-time class, so these also work through a base or an interface.

namespace dv {

namespace detail {

ValueRef requireDescribed(const Object& object);

template <class T>
ValueRef viewOf(const T& value) {
    if constexpr (std::is_polymorphic_v<T>) {
        if (const auto* object = dynamic_cast<const Object*>(&value); object && typeid(value) != typeid(T)) {
            return requireDescribed(*object);
        }
    }
    if constexpr (std::is_polymorphic_v<T>) {
        return {&typeOf<T>(), const_cast<T*>(&value)};
    } else {
        return valueRef(const_cast<T&>(value));
    }
}

std::string fieldsText(ValueRef value);

/// By the rule of the value's class: "null" against nothing, "diff" against another class.
std::vector<std::string> diffWithOther(ValueRef value, bool otherIsNone);

} // namespace detail

/// "Name(field: value, field: value)".
template <class T>
std::string fieldsText(const T& value) {
    return detail::fieldsText(detail::viewOf(value));
}

/// Are they of one class, with equal fields? NaN equals NaN, owned objects compare by value and handles by identity.
template <class T>
bool fieldsEqual(const T& a, const T& b) {
    const ValueRef first = detail::viewOf(a);
    const ValueRef second = detail::viewOf(b);
    return first.type == second.type && first.type->equals(first.data, second.data);
}

/// Agrees with `fieldsEqual`.
template <class T>
std::int32_t fieldsHash(const T& value) {
    const ValueRef view = detail::viewOf(value);
    return view.type->hash(view.data);
}

/// One line for each difference, such as "_min: _seconds: diff" or "_actions: different sizes"; none for equal values.
/// A class may have a rule of its own, given in its description.
template <class T>
std::vector<std::string> GetDiff(const T& value, const T& other) {
    const ValueRef first = detail::viewOf(value);
    const ValueRef second = detail::viewOf(other);
    if (first.type != second.type) {
        return detail::diffWithOther(first, false);
    }
    return first.type->diff(first.data, second.data);
}

/// The same, where there may be no other: then the single line "null", unless the class says otherwise.
template <class T>
std::vector<std::string> GetDiff(const T& value, const T* other) {
    return other ? GetDiff(value, *other) : detail::diffWithOther(detail::viewOf(value), true);
}

/// A copy that shares no owned object with the value. Handles to what was copied point into the copy. Each class
/// inside is copied by its own rule: what gives no copy is left out, and some throw `NotImplementedError`.
template <class T>
T DeepCopy(const T& value) {
    T copy{};
    Copier copier(Copier::Purpose::DeepCopy);
    valueTypeOf<T>().copy(&copy, &value, copier);
    copier.finish();
    return copy;
}

/// The same for an object with identity: null if its class gives no copy.
template <class T>
Owned<T> deepCopyObject(const T& object) {
    Copier copier(Copier::Purpose::DeepCopy);
    Owned<Object> copy = copier.copyObject(detail::viewOf(object));
    copier.finish();
    return Owned<T>::adopt(dynamic_cast<T*>(copy.release()));
}

/// Another of the same object with every described field copied, as a template makes its instances. Handles to what
/// was copied point into the copy.
template <class T>
Owned<T> cloneObject(const T& object) {
    Copier copier;
    Owned<Object> copy = copier.copyObject(detail::viewOf(object));
    copier.finish();
    return Owned<T>::adopt(dynamic_cast<T*>(copy.release()));
}

/// Calls `visit` with the value and with everything in it, depth first. It looks into owned objects, not into handles.
void visitValues(ValueRef value, const std::function<void(ValueRef)>& visit);

/// The object's own and inherited fields that are exactly an `F`, in order.
template <class F, class T>
std::vector<F*> fieldsOfType(T& object) {
    std::vector<F*> found;
    const ValueRef view = detail::viewOf(object);
    for (std::size_t i = 0; i < view.type->partCount(view.data); ++i) {
        if (F* field = view.type->part(view.data, i).as<F>()) {
            found.push_back(field);
        }
    }
    return found;
}

/// Calls a described method by name; false if the object has none such. Throws JsonError if the argument does not fit.
bool callMethod(Object& object, std::string_view name, const Json& argument);

} // namespace dv
