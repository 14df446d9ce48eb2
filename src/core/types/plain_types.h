/*
 * Supplies the shared behaviour of values that are copied by assignment. `PlainType` fills in
 * naming, copying, printing, comparing and hashing for a concrete `T`, which leaves `read` to its
 * subclasses. `EnumType` does the same for enumerations by way of 64-bit integers, so its logic is
 * written once and `EnumTypeOf` adds only the conversions to and from the real type.
 */
#pragma once

#include "core/text/to_string.h"
#include "core/types/enum_names.h"
#include "core/types/value_type.h"
#include "core/values/hash.h"
#include "core/values/same.h"

namespace dv {

/// A copyable value with no references inside. Only reading is left to the derived class.
template <class T>
class PlainType : public ValueType {
public:
    std::string name() const override { return shortTypeName(typeid(T)); }
    void copy(void* to, const void* from, Copier&) const override { valueAt(to) = valueAt(from); }
    std::string text(const void* value) const override { return dv::ToString(valueAt(value)); }

    bool equals(const void* a, const void* b) const override {
        // A type without `==` is compared by its printed text, so a difference that the text does
        // not show goes unnoticed.
        if constexpr (std::equality_comparable<T>) {
            return Same(valueAt(a), valueAt(b));
        } else {
            return text(a) == text(b);
        }
    }

    std::int32_t hash(const void* value) const override {
        // Without a `std::hash`, every value hashes to 0. Equal values still have equal hashes,
        // but the hash no longer tells values apart.
        if constexpr (std::is_default_constructible_v<std::hash<T>>) {
            return HashOf(valueAt(value));
        } else {
            return 0;
        }
    }

protected:
    ~PlainType() = default;

    // The cast is unchecked: the pointer must be to a `T` exactly, not to a base or a member of
    // something else.
    static T& valueAt(void* value) { return *static_cast<T*>(value); }
    static const T& valueAt(const void* value) { return *static_cast<const T*>(value); }
};

/// A plain value that is made from its JSON by one function.
template <class T, auto fromJson>
class ParsedType final : public PlainType<T> {
public:
    // Replaces the whole value, and only after the function has returned, so JSON that makes it
    // throw leaves the old value in place.
    void read(void* value, const Json& json, FieldReader&) const override { this->valueAt(value) = fromJson(json); }
};

/// An enumeration: authored as a member's name, as an array of names whose bits are combined, or as a number.
class EnumType : public ValueType {
public:
    ValueShape shape() const override { return ValueShape::Number; }
    void read(void* value, const Json& json, FieldReader& reader) const override;
    void copy(void* to, const void* from, Copier&) const override { set(to, get(from)); }
    bool equals(const void* a, const void* b) const override { return get(a) == get(b); }
    // Keeps the low 32 bits, so members that differ only above those share a hash.
    std::int32_t hash(const void* value) const override { return static_cast<std::int32_t>(get(value)); }
    std::string text(const void* value) const override { return detail::enumText(names(), get(value)); }
    double number(const void* value) const override { return static_cast<double>(get(value)); }
    void setNumber(void* value, double number) const override;

protected:
    ~EnumType() = default;

private:
    virtual const std::vector<EnumName>& names() const = 0;
    virtual std::int64_t get(const void* value) const = 0;
    virtual void set(void* value, std::int64_t number) const = 0;

    std::int64_t parse(const Json& json) const;
};

template <class E>
class EnumTypeOf final : public EnumType {
    std::string name() const override { return shortTypeName(typeid(E)); }
    const std::vector<EnumName>& names() const override { return enumNames<E>(); }
    std::int64_t get(const void* value) const override {
        return static_cast<std::int64_t>(*static_cast<const E*>(value));
    }
    // Stores numbers without a named member too, which combined flags depend on.
    void set(void* value, std::int64_t number) const override { *static_cast<E*>(value) = static_cast<E>(number); }
};

} // namespace dv
