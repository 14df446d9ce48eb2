#pragma once

#include "core/objects/owned.h"
#include "core/types/value_type.h"

#include <functional>
#include <mutex>
#include <stdexcept>
#include <typeinfo>

namespace dv {

class ICustomValidation;
class ICustomValidationObjectProvider;
class IValidationEndCallback;
class IValidationFieldsBlacklist;

/// Something that a class declares in its description, or inherits from a described base.
struct Member {
    /// The conversions from the described class to the base that declares the member; none for its own members.
    std::vector<void* (*)(void*)> upcasts;

    void* declaringPart(const void* object) const {
        void* part = const_cast<void*>(object);
        for (const auto upcast : upcasts) {
            part = upcast(part);
        }
        return part;
    }
};

/// What the validator demands of a field.
struct FieldRules {
    bool notNull = false;
    bool nonEmpty = false;
    bool allowNullObjects = false;
    bool nonZero = false;
    bool nonNegative = false;
};

struct Field : Member {
    using Use = std::function<void(void* value)>;
    /// Hands the field's value in the declaring class to a function.
    using Access = std::function<void(void* owner, const Use& use)>;

    std::string_view name;
    const ValueType* type = nullptr;
    std::ptrdiff_t offset = 0;
    FieldRules rules;
    bool isAddress = false;
    bool isShortForm = false;
    /// A deep copy leaves it as a new object has it. Cloning copies it all the same.
    bool isCopied = true;
    /// The difference listing says nothing of it.
    bool isCompared = true;
    /// Set for a property, which has no member to look at.
    Access getter;
    /// Set when the class must hear of changes.
    Access setter;

    /// The member itself. Not for properties.
    ValueRef in(const void* object) const { return {type, static_cast<char*>(declaringPart(object)) + offset}; }

    void look(void* object, const Use& use) const;
    /// Lets `use` change the value, through the setter or the change hook if there is one.
    void change(void* object, const Use& use) const;
};

struct Method : Member {
    std::string_view name;
    /// Null if the method takes nothing.
    const ValueType* argumentType = nullptr;
    std::function<void(void* owner, const Json& argument)> call;
};

struct AfterLoadHook : Member {
    std::function<void(void* owner)> run;
};

/// What `DeepCopy` makes of a class.
enum class CopyRule {
    /// A copy of the fields, but for those that are not copied.
    Fields,
    /// Nothing: what holds one holds none in the copy.
    Nothing,
    /// It throws `NotImplementedError`.
    NotImplemented,
};

/// What `GetDiff` makes of a class.
enum class DiffRule {
    /// A line for each difference of a compared field; the line "null" against nothing.
    Fields,
    /// No lines against another one, and "null" against nothing.
    OnlyFromNone,
    /// No lines at all, not even against nothing.
    Nothing,
    /// It throws `NotImplementedError`.
    NotImplemented,
};

/// A copy or a difference listing that a class does not offer.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct CopyHook : Member {
    std::function<void(void* copy, const void* original)> run;
};

struct DiffFunction : Member {
    std::function<std::vector<std::string>(const void* value, const void* other)> run;
};

/// What a class's `describe` has listed.
struct Description {
    std::vector<Field> fields;
    std::vector<Field> properties;
    std::vector<Method> methods;
    std::vector<AfterLoadHook> afterLoadHooks;
    /// Direct and indirect.
    std::vector<const TypeInfo*> bases;
    bool isUnion = false;
    bool oneValueFillsAll = false;
    /// Inherited, unless the class says otherwise after naming its base.
    CopyRule copyRule = CopyRule::Fields;
    std::vector<CopyHook> afterCopyHooks;
    DiffRule diffRule = DiffRule::Fields;
    /// After the fields' lines, when it is set.
    DiffFunction diffFunction;

    Field& addField(std::string_view name, const ValueType& type, std::ptrdiff_t offset);
    void addBase(const TypeInfo& base, void* (*upcast)(void*));
};

/// A described class: its fields, and all that follows from them. Get it with `typeOf<T>()`.
///
/// It is authored as an object of fields. An array fills the class's own fields in order, and any other value goes to
/// its main field.
class TypeInfo final : public ValueType {
public:
    /// What only a template can know about the class. Operations that the class lacks are null.
    struct Traits {
        const std::type_info* id;
        void (*describe)(Description&);
        Object* (*create)();
        Object* (*asObject)(void*);
        std::string (*ownText)(const void*);
        ICustomValidation* (*asValidation)(void*);
        ICustomValidationObjectProvider* (*asProvider)(void*);
        IValidationFieldsBlacklist* (*asBlacklist)(void*);
        IValidationEndCallback* (*asEndCallback)(void*);
    };

    explicit TypeInfo(const Traits& traits);

    /// The description of a class, if it has been registered or asked for.
    static const TypeInfo* find(const std::type_info& id);

    const Traits& traits() const { return _traits; }
    const Description& description() const;
    /// Those of the bases first.
    const std::vector<Field>& fields() const { return description().fields; }
    /// The name may be spelt as in authored data, without its underscore.
    const Field* findField(std::string_view name) const;
    const Field* findProperty(std::string_view name) const;
    const Method* findMethod(std::string_view name) const;
    /// The field marked as the short form, else the first of the class's own; null if it has no fields at all.
    const Field* mainField() const;
    /// The fields that the class adds to its bases. If it adds none, those of its base.
    std::vector<const Field*> ownFields() const;
    /// Is it that class, or described as derived from it?
    bool isA(const TypeInfo& other) const;

    bool canCreate() const { return _traits.create != nullptr; }
    /// A new object with its default values.
    Owned<Object> create() const;

    void runAfterLoadHooks(void* value) const;

    /// "Name(field: value, ...)", even if the class has a `ToString` of its own.
    std::string fieldsText(const void* value) const;

    std::string name() const override;
    ValueShape shape() const override { return ValueShape::Record; }
    void read(void* value, const Json& json, FieldReader& reader) const override;
    void copy(void* to, const void* from, Copier& copier) const override;
    bool equals(const void* a, const void* b) const override;
    std::int32_t hash(const void* value) const override;
    std::string text(const void* value) const override;
    std::vector<std::string> diff(const void* a, const void* b) const override;
    /// The lines against nothing, or against a value of another class.
    std::vector<std::string> diffWithOther(const void* value, bool otherIsNone) const;
    std::size_t partCount(const void*) const override { return fields().size(); }
    ValueRef part(void* value, std::size_t index) const override { return fields()[index].in(value); }
    std::string_view partName(std::size_t index) const override { return fields()[index].name; }

private:
    bool isShortForm(const Json& json) const;
    void readShortForm(void* value, const Json& json, FieldReader& reader) const;
    void readFields(void* value, const Json& json, FieldReader& reader) const;

    Traits _traits;
    // Described on first use, so that a class may hold fields of its own type.
    mutable std::once_flag _describeOnce;
    mutable Description _description;
};

/// The object as a value of its run-time class; empty if that class is not known.
ValueRef describedValue(const Object& object);

} // namespace dv
