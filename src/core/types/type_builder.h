#pragma once

#include "core/types/field_kinds.h"

#include <bit>

namespace dv {

namespace detail {

/// Reads a method's argument. Throws JsonError.
void readArgument(ValueRef argument, const Json& json);

template <class Base>
Base* describedBase(void (*describe)(TypeBuilder<Base>&));

} // namespace detail

/// What can be said about a field, after `type.field(...)`.
template <class T, class F>
class FieldOptions {
public:
    FieldOptions(Field& field, F T::* member) : _field(field), _member(member) {}

    /// The validator demands that it refers to something. On a list this holds for each element, and on an option or
    /// a choice, like every rule, for the value that is held.
    FieldOptions notNull() { return mark(_field.rules.notNull); }
    /// The validator demands at least one element or character, and, unless allowed, no null element.
    FieldOptions nonEmpty(bool allowNullObjects = false) {
        _field.rules.allowNullObjects = allowNullObjects;
        return mark(_field.rules.nonEmpty);
    }
    FieldOptions nonZero() { return mark(_field.rules.nonZero); }
    FieldOptions nonNegative() { return mark(_field.rules.nonNegative); }

    /// The text (or each text in it) is a catalogue address that is not loaded with the file. It may be authored
    /// relative to the file, and the validator demands that it exists.
    FieldOptions address() { return mark(_field.isAddress); }

    /// A value authored in place of the whole class goes to this field, and not to the first.
    FieldOptions shortForm() { return mark(_field.isShortForm); }

    /// A deep copy leaves the field as a new object has it. Cloning, as a template does, still copies it.
    FieldOptions notCopied() { return unmark(_field.isCopied); }
    /// The difference listing passes over the field.
    FieldOptions notCompared() { return unmark(_field.isCompared); }

    /// Clips and tweens change the field by calling this. Loading and cloning write the member directly.
    template <class Setter>
    FieldOptions setter(Setter set) {
        _field.setter = [member = _member, set](void* owner, const Field::Use& use) {
            F value = static_cast<T*>(owner)->*member;
            use(&value);
            std::invoke(set, *static_cast<T*>(owner), std::move(value));
        };
        return *this;
    }

    /// Clips and tweens call this after they have changed the field. Loading and cloning do not.
    template <class Hook>
    FieldOptions onChange(Hook changed) {
        _field.setter = [member = _member, changed](void* owner, const Field::Use& use) {
            use(&(static_cast<T*>(owner)->*member));
            std::invoke(changed, *static_cast<T*>(owner));
        };
        return *this;
    }

private:
    FieldOptions mark(bool& flag) {
        flag = true;
        return *this;
    }
    FieldOptions unmark(bool& flag) {
        flag = false;
        return *this;
    }

    Field& _field;
    F T::* _member;
};

/// Lists a class's authored fields, once. Loading, cloning, validation, animation, text form, equality, hash and
/// difference listing all follow from the list; a member that is not listed is run-time state and takes no part.
///
///     void Swing::describe(TypeBuilder<Swing>& type) {
///         type.base<Toy>();
///         type.field("_seat", &Swing::_seat).notNull();
///         type.field("_period", &Swing::_period).nonZero();
///         type.method("Push", &Swing::Push);
///     }
///
/// `describe` is a public static member, or a free function beside the class. A class without one of its own has the
/// fields of its base. The class that a `Handle` or an `Owned` field points to must be complete here. Names must be
/// string literals.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(Description& description) : _description(description) {}

    /// Takes over everything that a base class describes.
    template <class Base>
    void base() {
        _description.addBase(typeOf<Base>(),
                             [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); });
    }

    template <class F, class Owner>
    FieldOptions<T, F> field(std::string_view name, F Owner::* member) {
        return {_description.addField(name, valueTypeOf<F>(), offsetOf<F>(member)), member};
    }

    /// A value that clips and tweens can reach by its name, but that is neither authored nor cloned.
    template <class Getter, class Setter>
    void property(std::string_view name, Getter get, Setter set) {
        using Value = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
        Field& property = _description.properties.emplace_back();
        property.name = name;
        property.type = &valueTypeOf<Value>();
        property.getter = [get](void* owner, const Field::Use& use) {
            Value value = std::invoke(get, *static_cast<T*>(owner));
            use(&value);
        };
        property.setter = [get, set](void* owner, const Field::Use& use) {
            Value value = std::invoke(get, *static_cast<T*>(owner));
            use(&value);
            std::invoke(set, *static_cast<T*>(owner), std::move(value));
        };
    }

    /// A method that authored events may call by name.
    template <std::invocable<T&> Function>
    void method(std::string_view name, Function function) {
        _description.methods.push_back({{}, name, nullptr, [function](void* owner, const Json&) {
                                            (void)std::invoke(function, *static_cast<T*>(owner));
                                        }});
    }

    /// The same with one authored argument: a plain value, not a reference.
    template <class Result, class Owner, class Argument>
    void method(std::string_view name, Result (Owner::*function)(Argument)) {
        using Value = std::remove_cvref_t<Argument>;
        _description.methods.push_back({{}, name, &valueTypeOf<Value>(), [function](void* owner, const Json& json) {
                                            Value argument{};
                                            detail::readArgument(valueRef(argument), json);
                                            (void)(static_cast<T*>(owner)->*function)(std::move(argument));
                                        }});
    }

    /// Runs when the fields have been loaded or cloned and their references are set, to rebuild what is derived from
    /// them. It runs again after each file that overrides them.
    template <class Hook>
    void afterLoad(Hook hook) {
        _description.afterLoadHooks.push_back(
            {{}, [hook](void* owner) { std::invoke(hook, *static_cast<T*>(owner)); }});
    }

    /// The class is a tagged union and nothing else: `type.unionOf(&Place::_value, {"_side", "_scrollPosition"})`.
    /// It is authored as {"side": ...} and prints as "Place(Side, ...)".
    template <class... Cases>
    void unionOf(std::variant<Cases...> T::* member, typename VariantTypeOf<Cases...>::Names names) {
        static const VariantTypeOf<Cases...> variantType(names);
        _description.addField("_value", variantType, offsetOf(member)).isShortForm = true;
        _description.isUnion = true;
    }

    /// A lone value stands for all the fields, as 2 does for the range from 2 to 2.
    void oneValueFillsAll() { _description.oneValueFillsAll = true; }

    // A deep copy and a difference listing follow the fields, unless the class says otherwise here. What it says
    // holds for the classes derived from it too, until they say otherwise after naming it as their base.

    /// A deep copy gives none, and whatever holds one holds none in its copy.
    void copyGivesNothing() { _description.copyRule = CopyRule::Nothing; }
    /// A deep copy throws `NotImplementedError`.
    void copyNotImplemented() { _description.copyRule = CopyRule::NotImplemented; }
    /// Runs on a deep copy once its fields are copied, as `hook(copy, original)`.
    template <class Hook>
    void afterCopy(Hook hook) {
        _description.afterCopyHooks.push_back({{}, [hook](void* copy, const void* original) {
                                                   std::invoke(hook, *static_cast<T*>(copy),
                                                               *static_cast<const T*>(original));
                                               }});
    }

    /// The listing is empty against another one, and "null" against none.
    void differsOnlyFromNone() { _description.diffRule = DiffRule::OnlyFromNone; }
    /// The listing is always empty, even against none.
    void differsFromNothing() { _description.diffRule = DiffRule::Nothing; }
    /// The listing throws `NotImplementedError`.
    void diffNotImplemented() { _description.diffRule = DiffRule::NotImplemented; }
    /// Lines of its own against another one of the class, as `lines(value, other)`, after those of the compared fields.
    template <class Lines>
    void compareAlso(Lines lines) {
        _description.diffFunction = {{}, [lines](const void* value, const void* other) -> std::vector<std::string> {
                                         return std::invoke(lines, *static_cast<const T*>(value),
                                                            *static_cast<const T*>(other));
                                     }};
    }

private:
    /// A pointer to a data member is its offset. Keeping only that spares an accessor function for every field.
    template <class F>
    static std::ptrdiff_t offsetOf(F T::* member) {
        return std::bit_cast<std::ptrdiff_t>(member);
    }

    Description& _description;
};

namespace detail {

template <class T>
void describeClass(Description& description) {
    TypeBuilder<T> type(description);
    if constexpr (requires { T::describe(type); }) {
        T::describe(type);
    } else if constexpr (requires { describe(type); }) {
        describe(type);
    } else if constexpr (requires { describedBase(&T::describe); }) {
        type.template base<std::remove_pointer_t<decltype(describedBase(&T::describe))>>();
    }
}

template <class T, class Base>
consteval auto castTo() -> Base* (*)(void*) {
    if constexpr (std::is_convertible_v<T*, Base*>) {
        return [](void* value) -> Base* { return static_cast<T*>(value); };
    } else {
        return nullptr;
    }
}

template <class T>
consteval TypeInfo::Traits traitsOf() {
    TypeInfo::Traits traits{.id = &typeid(T),
                            .describe = describeClass<T>,
                            .asObject = castTo<T, Object>(),
                            .asValidation = castTo<T, ICustomValidation>(),
                            .asProvider = castTo<T, ICustomValidationObjectProvider>(),
                            .asBlacklist = castTo<T, IValidationFieldsBlacklist>(),
                            .asEndCallback = castTo<T, IValidationEndCallback>()};
    if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>) {
        traits.create = []() -> Object* { return new T(); };
    }
    if constexpr (HasToString<T>) {
        traits.ownText = [](const void* value) -> std::string { return static_cast<const T*>(value)->ToString(); };
    }
    return traits;
}

} // namespace detail

template <class T>
const TypeInfo& typeOf() {
    static const TypeInfo type(detail::traitsOf<T>());
    return type;
}

} // namespace dv
