#pragma once

#include "core/types/type_builder.h"

namespace dv {

/// One described field of one object, found once by its path and then read and written as often as a clip needs.
///
///     auto alpha = FieldBinding::find(renderer, "color.a");
///     if (alpha)
///         alpha->setNumber(0.5);
///
/// A path is names joined by dots: fields and properties, the axes of vectors and colours, and list elements by index
/// or, for owned objects, by class ("config.properties.Food.bites"). Writing goes through the setters and change
/// hooks on the way. Once the object is dead, or the path leads nowhere, writing does nothing and reading gives none.
class FieldBinding {
public:
    /// None if there is no such field.
    static Option<FieldBinding> find(Object& object, std::string_view path);

    const Handle<Object>& object() const { return _object; }
    const ValueType& type() const { return *_type; }
    template <class T>
    bool is() const {
        return _type == &valueTypeOf<T>();
    }
    /// Numbers, flags, enumerations and durations.
    bool isNumber() const { return _type->shape() == ValueShape::Number; }

    /// The typed forms throw unless `is<T>()`, and the number forms unless `isNumber()`.
    template <class T>
    Option<T> get() const {
        expect(valueTypeOf<T>());
        Option<T> result;
        look([&](void* value) { result.emplace(*static_cast<T*>(value)); });
        return result;
    }

    template <class T>
    void set(const T& newValue) const {
        expect(valueTypeOf<T>());
        change([&](void* value) { *static_cast<T*>(value) = newValue; });
    }

    Option<double> number() const;
    void setNumber(double number) const;

    /// Hands the value, which is of `type()`, to a function that only looks at it, or to one that changes it.
    void look(const Field::Use& use) const { walk(use, false); }
    void change(const Field::Use& use) const { walk(use, true); }

private:
    struct Step {
        const ValueType* container;
        /// Null for an axis or an element.
        const Field* field;
        std::size_t index;
    };

    FieldBinding() = default;

    bool bind(ValueRef value, std::span<const std::string_view> names);
    void expect(const ValueType& type) const;
    void walk(const Field::Use& use, bool isChange) const;
    static void walk(ValueRef value, std::span<const Step> steps, const Field::Use& use, bool isChange);

    Handle<Object> _object;
    ValueRef _root;
    std::vector<Step> _steps;
    const ValueType* _type = nullptr;
};

} // namespace dv
