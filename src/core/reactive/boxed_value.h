#pragma once

#include <utility>

namespace dv::detail {

/// How untyped code copies and frees the values of one type.
struct ValueOps {
    void* (*copy)(const void* value);
    void (*destroy)(void* value);
};

template <class A>
inline constexpr ValueOps VALUE_OPS = {
    [](const void* value) -> void* { return new A(*static_cast<const A*>(value)); },
    [](void* value) { delete static_cast<A*>(value); },
};

/// A copy of a value whose type only its `ValueOps` knows.
class BoxedValue {
public:
    BoxedValue() = default;
    BoxedValue(const ValueOps& type, const void* value) : _type(&type), _value(type.copy(value)) {}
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
    const ValueOps* _type = nullptr;
    void* _value = nullptr;
};

} // namespace dv::detail
