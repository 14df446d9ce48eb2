/*
 * Chooses, at compile time, the description through which a C++ type is read and edited as a
 * field. valueTypeOf is the entry: it takes a FieldKind if there is one, and otherwise tries
 * enumerations, fromJson and describe in turn. The classes here adapt containers, choices and
 * object handles to untyped pointers, and each casts back to the one C++ type it was made for, so
 * a pointer must always travel with its matching type. Nested types are resolved by calling
 * valueTypeOf again for their elements. Apart from a variant's names, the adapters hold no state,
 * and one shared constant serves all values of a type.
 */
#pragma once

#include "core/math/color.h"
#include "core/math/rect.h"
#include "core/types/container_types.h"
#include "core/types/object_types.h"
#include "core/types/plain_types.h"
#include "core/types/type_info.h"
#include "core/values/option.h"

#include <array>
#include <variant>

// Which C++ types can be authored fields. Include type_builder.h rather than this.

namespace dv {

/// Makes `T` a kind of field: specialise it with `static const ValueType& type()`.
///
/// Most types need no specialisation. Enumerations work as they are, so does a class with `describe`, and so does a
/// copyable class that reads itself with `static T fromJson(const Json&)`.
template <class T>
struct FieldKind;

/// The one instance of a `ValueType` class.
template <class Type>
inline constexpr Type constantType{};

/// The description of a class. Defined in type_builder.h.
template <class T>
const TypeInfo& typeOf();

// Either a member or a free function will do. The free one is also looked up in T's own namespace,
// because T is a template argument of the builder.
template <class T>
concept Described = requires { &T::describe; } || requires(TypeBuilder<T>& type) { describe(type); };

// The result must be exactly T. A derived class that merely inherits a fromJson returning its base
// does not qualify.
template <class T>
concept ReadsItself = requires(const Json& json) {
    { T::fromJson(json) } -> std::same_as<T>;
};

// Borrows the value: the result holds its address, so the value must outlive it and stay in place.
template <class T>
ValueRef valueRef(T& value) {
    return {&valueTypeOf<T>(), &value};
}

// Declarations are enough here, since the templates below look inside these types only when they
// are instantiated for them.
class Curve;
class Duration;
class Gradient;
class Percentage;
struct DurationRange;
struct MinMaxColor;
struct MinMaxFloat;
struct MinMaxInt;
struct MinMaxVector2;
struct MinMaxVector3;
template <class L, class R>
class Either;
template <class A, class B, class C>
class OneOf;
template <class A>
class SerializedOption;
template <class L, class R>
class SerializedEither;
template <class K, class V>
class SerializableDictionary;
template <class A>
class SerializableHashSet;

template <class T>
    requires std::is_arithmetic_v<T>
struct FieldKind<T> {
    static const ValueType& type();
};

/// A kind whose type lives in a source file of this folder.
template <class T>
struct BuiltInKind {
    static const ValueType& type();
};

template <class T, class... Types>
concept IsOneOfThese = (std::is_same_v<T, Types> || ...);

// std::vector<bool> is listed here because it packs its elements into bits and cannot hand out a
// pointer to one, as VectorTypeOf must.
template <IsOneOfThese<std::string, Unit, Json, std::vector<bool>, Duration, Percentage, Vector2, Vector2Int, Vector3,
                       Vector4, Quaternion, Color, Color32, Rect, Curve, Gradient>
              T>
struct FieldKind<T> : BuiltInKind<T> {};

// These make the types satisfy Described without a FieldKind. They must be visible before
// valueTypeOf is first used with one of the types.
void describe(TypeBuilder<Bounds>& type);
void describe(TypeBuilder<DurationRange>& type);
void describe(TypeBuilder<MinMaxColor>& type);
void describe(TypeBuilder<MinMaxFloat>& type);
void describe(TypeBuilder<MinMaxInt>& type);
void describe(TypeBuilder<MinMaxVector2>& type);
void describe(TypeBuilder<MinMaxVector3>& type);

/// A kind whose type is the given class.
template <class Type>
struct KindOf {
    // The same object comes back on every call, which lets types be compared by address, as
    // FieldBinding does.
    static const ValueType& type() { return constantType<Type>; }
};

/// A list that is kept in a `std::vector`. `Access::elements(value)` gives that vector.
template <class Value, class Element, class Base, class Access>
class VectorTypeOf final : public Base {
    // The base class passes const pointers for reading, while Access::elements takes a mutable
    // reference, hence the cast.
    static std::vector<Element>& elements(const void* list) {
        return Access::elements(*static_cast<Value*>(const_cast<void*>(list)));
    }

    const ValueType& elementType() const override { return valueTypeOf<Element>(); }
    std::size_t partCount(const void* list) const override { return elements(list).size(); }
    // The index is not checked, and the pointer is void after a resize or erase that moves the
    // elements.
    void* element(const void* list, std::size_t index) const override { return elements(list).data() + index; }

    // beforeChange comes first, so that whatever the container derived from its elements is
    // dropped before they change. Growing appends default elements, so Element needs a default
    // constructor.
    void resize(void* list, std::size_t size) const override {
        Access::beforeChange(*static_cast<Value*>(list));
        elements(list).resize(size);
    }

    // The index must be below partCount, since erasing at the end iterator is undefined.
    void erase(void* list, std::size_t index) const override {
        Access::beforeChange(*static_cast<Value*>(list));
        elements(list).erase(elements(list).begin() + static_cast<std::ptrdiff_t>(index));
    }
};

template <class T>
    requires(!std::is_same_v<T, bool>)
struct FieldKind<std::vector<T>> {
    static std::vector<T>& elements(std::vector<T>& list) { return list; }
    static void beforeChange(std::vector<T>&) {}
    // Inside the specialisation, plain FieldKind means this very specialisation, which thereby
    // passes itself as the Access with elements and beforeChange.
    static const ValueType& type() { return constantType<VectorTypeOf<std::vector<T>, T, ListType, FieldKind>>; }
};

template <class K, class V>
struct FieldKind<SerializableDictionary<K, V>> {
    using Value = SerializableDictionary<K, V>;
    static std::vector<std::pair<K, V>>& elements(Value& dictionary) { return dictionary._pairs; }
    // Dropping the table keeps it from outliving the pairs it stood beside. The pairs themselves
    // are a plain vector, so growing by two adds two pairs with the same default key.
    static void beforeChange(Value& dictionary) { dictionary._table.reset(); }
    static const ValueType& type() {
        return constantType<VectorTypeOf<Value, std::pair<K, V>, DictionaryType, FieldKind>>;
    }
};

template <class A>
struct FieldKind<SerializableHashSet<A>> {
    using Value = SerializableHashSet<A>;
    static std::vector<A>& elements(Value& set) { return set._list; }
    // The set is edited through its list, so the cache has to go before the list changes.
    static void beforeChange(Value& set) { set.ResetCache(); }
    static const ValueType& type() { return constantType<VectorTypeOf<Value, A, ListType, FieldKind>>; }
};

template <class T, std::size_t N>
class ArrayTypeOf final : public ListType {
    const ValueType& elementType() const override { return valueTypeOf<T>(); }
    std::size_t partCount(const void*) const override { return N; }
    void* element(const void* list, std::size_t index) const override {
        return &(*static_cast<std::array<T, N>*>(const_cast<void*>(list)))[index];
    }
    // Clearing leaves the elements as they are, whereas erasing throws, because an array cannot
    // lose a place.
    void clear(void*) const override {}
    void erase(void*, std::size_t) const override { throwFixedSize(N); }

    void resize(void*, std::size_t size) const override {
        // For N = 3, a resize to 3 passes without effect and a resize to 2 throws.
        if (size != N) {
            throwFixedSize(N);
        }
    }
};

template <class K, class V>
class PairTypeOf final : public PairType {
    // Index 0 is the key or first half; any other index gives the second, so callers must keep to
    // 0 and 1.
    ValueRef part(void* value, std::size_t index) const override {
        auto& pair = *static_cast<std::pair<K, V>*>(value);
        return index == 0 ? valueRef(pair.first) : valueRef(pair.second);
    }
};

template <class Value>
class OptionTypeOf final : public OptionType {
    std::vector<Case> cases() const override {
        return {{"None", nullptr}, {"Some", &valueTypeOf<typename Value::value_type>()}};
    }
    // False and true become 0 and 1, which must match the order None, Some in cases().
    std::size_t heldCase(const void* value) const override { return static_cast<const Value*>(value)->isSome(); }

    ValueRef held(void* value) const override {
        Value& option = *static_cast<Value*>(value);
        // None holds nothing, so callers get an empty reference and must test it before use.
        return option ? valueRef(*option) : ValueRef();
    }

    void choose(void* value, std::size_t index) const override {
        Value& option = *static_cast<Value*>(value);
        // Choosing Some again replaces the value already held. The cast to void gives both
        // branches the same type.
        index == 0 ? option.reset() : void(option.emplace());
    }

    std::string text(const void* value) const override {
        // Serves both option classes; the serialized one is set apart by its prefix, and its empty
        // form ends in "(None)".
        if constexpr (isOption<Value>) {
            return OptionType::text(value);
        } else {
            return "Serialized" + name() + "(" + (heldCase(value) == 0 ? "None" : heldText(value)) + ")";
        }
    }
};

template <class Value, class L, class R>
class EitherTypeOf final : public ChoiceType {
    std::string name() const override { return "Either"; }
    std::vector<Case> cases() const override { return {{"Left", &valueTypeOf<L>()}, {"Right", &valueTypeOf<R>()}}; }
    // Left is 0 and Right is 1, in the order of cases().
    std::size_t heldCase(const void* value) const override { return static_cast<const Value*>(value)->isRight(); }

    ValueRef held(void* value) const override {
        Value& either = *static_cast<Value*>(value);
        return either.isLeft() ? valueRef(*either.ifLeft()) : valueRef(*either.ifRight());
    }

    // Starts the chosen side with a default value, so the old content is lost even if that side
    // was already held. Both L and R need default constructors.
    void choose(void* value, std::size_t index) const override {
        *static_cast<Value*>(value) = index == 0 ? Value::Left(L()) : Value::Right(R());
    }
};

template <class A, class B, class C>
class OneOfTypeOf final : public ChoiceType {
    using Value = OneOf<A, B, C>;

    std::string name() const override { return "OneOf"; }
    std::vector<Case> cases() const override {
        return {{"A", &valueTypeOf<A>()}, {"B", &valueTypeOf<B>()}, {"C", &valueTypeOf<C>()}};
    }
    std::size_t heldCase(const void* value) const override {
        // Relies on which() numbering the cases 0, 1 and 2 in the order of cases().
        return static_cast<std::size_t>(static_cast<const Value*>(value)->which());
    }

    ValueRef held(void* value) const override {
        Value& one = *static_cast<Value*>(value);
        return one.IsA() ? valueRef(*one.ifA()) : one.IsB() ? valueRef(*one.ifB()) : valueRef(*one.ifC());
    }

    // Any index other than 0 and 1 chooses C.
    void choose(void* value, std::size_t index) const override {
        *static_cast<Value*>(value) = index == 0   ? Value::FromA(A())
                                      : index == 1 ? Value::FromB(B())
                                                   : Value::FromC(C());
    }
};

template <class... Ts>
class VariantTypeOf final : public ChoiceType {
    using Value = std::variant<Ts...>;

public:
    using Names = std::array<std::string_view, sizeof...(Ts)>;

    /// A case without a name takes that of its type.
    constexpr explicit VariantTypeOf(Names names = {}) : _names(names) {}

private:
    std::string name() const override { return "variant"; }
    std::size_t heldCase(const void* value) const override { return static_cast<const Value*>(value)->index(); }

    // The types are listed in the variant's own order, so a position here is also the index that
    // heldCase returns and choose takes.
    std::vector<Case> cases() const override { return nameCases({&valueTypeOf<Ts>()...}, _names.data()); }

    ValueRef held(void* value) const override {
        // Visiting throws std::bad_variant_access if an earlier exception left the variant without
        // a value.
        return std::visit([](auto& alternative) { return valueRef(alternative); }, *static_cast<Value*>(value));
    }

    void choose(void* value, std::size_t index) const override {
        // emplace needs its index at compile time, so the fold compares every position with the
        // runtime index. With three alternatives and index 1, only emplace<1> runs; an index out
        // of range changes nothing. Going by position also allows the same type twice.
        [&]<std::size_t... Index>(std::index_sequence<Index...>) {
            ((Index == index ? void(static_cast<Value*>(value)->template emplace<Index>()) : void()), ...);
        }(std::index_sequence_for<Ts...>());
    }

    // Only views are kept, so the text must live as long as this type, as string literals do. The
    // shared constant leaves them all empty.
    Names _names;
};

template <class T>
class ReferenceTypeOf final : public ReferenceType {
    const std::type_info& targetType() const override { return typeid(T); }
    // The dynamic_cast also admits classes derived from T.
    bool accepts(const Object& object) const override { return dynamic_cast<const T*>(&object); }
    // An object that is not a T becomes a null pointer here, so ask accepts() first if that
    // matters.
    void pointTo(void* handle, Object* object) const override {
        *static_cast<Handle<T>*>(handle) = dynamic_cast<T*>(object);
    }
    const AnyHandle& untyped(const void* handle) const override { return *static_cast<const Handle<T>*>(handle); }
    // Both pointers must be to a Handle of this same T, which nothing can check at this point.
    void assign(void* to, const void* from) const override {
        *static_cast<Handle<T>*>(to) = *static_cast<const Handle<T>*>(from);
    }
};

template <class T>
class OwnerTypeOf final : public OwnerType {
    std::string name() const override { return shortTypeName(typeid(T)); }
    bool accepts(const Object& object) const override { return dynamic_cast<const T*>(&object); }
    Object* object(const void* owner) const override {
        // Names AnyHandle's version outright, so that one declared in the typed handle is not
        // picked instead.
        return static_cast<const Owned<T>*>(owner)->handle().AnyHandle::remains();
    }
    // Ownership passes to the field. The object must have passed accepts(), since the cast gives
    // null for any other class.
    void adopt(void* owner, Object* object) const override {
        *static_cast<Owned<T>*>(owner) = Owned<T>::adopt(dynamic_cast<T*>(object));
    }

    const TypeInfo* plainType() const override {
        // Abstract classes fail the default-constructible test. The check must be `if constexpr`,
        // so that typeOf is not instantiated for classes without a description.
        if constexpr (Described<T> && std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>) {
            return &typeOf<T>();
        } else {
            return nullptr;
        }
    }
};

// Kinds nest: Option<std::array<int, 3>> gets an OptionTypeOf whose Some case is the array's type,
// whose element type is that of int. Inner types are looked up only when asked for.
template <class T, std::size_t N>
struct FieldKind<std::array<T, N>> : KindOf<ArrayTypeOf<T, N>> {};
template <class K, class V>
struct FieldKind<std::pair<K, V>> : KindOf<PairTypeOf<K, V>> {};
template <class T>
struct FieldKind<Option<T>> : KindOf<OptionTypeOf<Option<T>>> {};
template <class L, class R>
struct FieldKind<Either<L, R>> : KindOf<EitherTypeOf<Either<L, R>, L, R>> {};
template <class T>
struct FieldKind<SerializedOption<T>> : KindOf<OptionTypeOf<SerializedOption<T>>> {};
template <class L, class R>
struct FieldKind<SerializedEither<L, R>> : KindOf<EitherTypeOf<SerializedEither<L, R>, L, R>> {};
template <class A, class B, class C>
struct FieldKind<OneOf<A, B, C>> : KindOf<OneOfTypeOf<A, B, C>> {};
template <class... Ts>
struct FieldKind<std::variant<Ts...>> : KindOf<VariantTypeOf<Ts...>> {};
template <class T>
struct FieldKind<Handle<T>> : KindOf<ReferenceTypeOf<T>> {};
template <class T>
struct FieldKind<Owned<T>> : KindOf<OwnerTypeOf<T>> {};

// The order decides when several ways fit: a FieldKind beats everything, and fromJson beats
// describe.
template <class T>
const ValueType& valueTypeOf() {
    // The primary template is declared but not defined, so sizeof is valid only where a
    // specialisation exists.
    if constexpr (requires { sizeof(FieldKind<T>); }) {
        return FieldKind<T>::type();
    } else if constexpr (std::is_enum_v<T>) {
        return constantType<EnumTypeOf<T>>;
    } else if constexpr (ReadsItself<T>) {
        return constantType<ParsedType<T, &T::fromJson>>;
    } else {
        // Empty classes and Objects pass without describe(), and typeOf handles them too.
        static_assert(Described<T> || std::is_empty_v<T> || std::is_base_of_v<Object, T>,
                      "A field's type needs describe(), fromJson() or a FieldKind.");
        return typeOf<T>();
    }
}

} // namespace dv
