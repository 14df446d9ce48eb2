#pragma once

#include "core/types/type_fwd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

class Copier;
class FieldReader;
class ValueType;

/// The operations of any type that can be an authored field. Defined in field_kinds.h.
template <class T>
const ValueType& valueTypeOf();

/// A value together with its type.
struct ValueRef {
    const ValueType* type = nullptr;
    void* data = nullptr;

    explicit operator bool() const { return data != nullptr; }

    /// The value if it is exactly a `T`, else null.
    template <class T>
    T* as() const {
        return type == &valueTypeOf<T>() ? static_cast<T*>(data) : nullptr;
    }

    /// What is left after opening every option, choice and owner around it; empty if one of them holds nothing.
    ValueRef unwrapped() const;
};

enum class ValueShape {
    /// Opaque, or made of numbers, as a vector is.
    Plain,
    /// Also flags, enumerations and durations.
    Number,
    Text,
    /// A handle.
    Reference,
    /// An option or a choice.
    Wrapper,
    /// An `Owned<T>`.
    Owner,
    /// Also dictionaries and sets.
    List,
    /// A described class; the type is a `TypeInfo`.
    Record,
};

/// What loading, cloning, comparing and searching do with one kind of value. There is one constant instance for each
/// C++ type, and every `void*` below points to a value of that type.
class ValueType {
public:
    virtual std::string name() const = 0;
    virtual ValueShape shape() const { return ValueShape::Plain; }

    /// Changes what the JSON mentions and leaves the rest. Throws JsonError for JSON that does not fit.
    virtual void read(void* value, const Json& json, FieldReader& reader) const = 0;
    virtual void copy(void* to, const void* from, Copier& copier) const = 0;

    virtual bool equals(const void* a, const void* b) const = 0;
    virtual std::int32_t hash(const void* value) const = 0;
    virtual std::string text(const void* value) const = 0;
    /// One line for each difference; by default "diff" when the two are not equal.
    virtual std::vector<std::string> diff(const void* a, const void* b) const;

    /// The fields of a record, the elements of a list, the axes of a vector.
    virtual std::size_t partCount(const void* value) const { return 0; }
    virtual ValueRef part(void* value, std::size_t index) const { return {}; }
    /// Empty for parts that are known by their index.
    virtual std::string_view partName(std::size_t index) const { return {}; }

    /// What a wrapper or an owner holds, or the live object that a reference points to; else empty.
    virtual ValueRef held(void* value) const { return {}; }

    /// For the shape `Number`; the others throw.
    virtual double number(const void* value) const;
    virtual void setNumber(void* value, double number) const;

protected:
    ~ValueType() = default;
};

} // namespace dv
