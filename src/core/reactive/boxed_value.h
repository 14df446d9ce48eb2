#pragma once

#include <utility>

namespace dv::detail {

/// How untyped code copies and frees the values of one type.
struct ValueType {
    void* (*copy)(const void* value);
    void (*destroy)(void* value);
};

template <class A>
inline constexpr ValueType VALUE_TYPE = {
    [](const void* value) -> void* { return new A(*static_cast<const A*>(value)); },
    [](void* value) { delete static_cast<A*>(value); },
};

/// A copy of a value whose type only its `ValueType` knows.
class BoxedValue {
public:
    BoxedValue() = default;
    BoxedValue(const ValueType& type, const void* value) : _type(&type), _value(type.copy(value)) {}
    BoxedValue(BoxedValue&& other) noexcept : _type(other._type), _value(std::exchange(other._value, nullptr)) {}
    BoxedValue& operator=(BoxedValue&& other) noexcept {
        std::swap(_type, other._type);
        std::swap(_value, other._value);
        return *this;
    }
    ~BoxedValue() {
        if (_value) {
            _type->destroy(_value);
        }
    }

    /// Null for an empty box.
    void* get() const { return _value; }

private:
    const ValueType* _type = nullptr;
    void* _value = nullptr;
};

} // namespace dv::detail
