#pragma once

#include "core/objects/owned.h"
#include "core/types/value_type.h"

namespace dv {

/// A `Handle<T>`, authored as a path or an address. A copy points to the copy of its target, if that was copied too.
class ReferenceType : public ValueType {
public:
    std::string name() const override;
    ValueShape shape() const override { return ValueShape::Reference; }
    void read(void* handle, const Json& json, FieldReader& reader) const override;
    void copy(void* to, const void* from, Copier& copier) const override;
    bool equals(const void* a, const void* b) const override { return untyped(a) == untyped(b); }
    std::int32_t hash(const void* handle) const override { return static_cast<std::int32_t>(untyped(handle).serial()); }
    std::string text(const void* handle) const override { return untyped(handle).ToString(); }
    ValueRef held(void* handle) const override;

    virtual const std::type_info& targetType() const = 0;
    /// Can such a handle point to the object?
    virtual bool accepts(const Object& object) const = 0;
    /// Empties the handle if the object is null or not accepted.
    virtual void pointTo(void* handle, Object* object) const = 0;
    virtual const AnyHandle& untyped(const void* handle) const = 0;

protected:
    ~ReferenceType() = default;

private:
    virtual void assign(void* to, const void* from) const = 0;
};

/// An `Owned<Base>`, authored as {"Type": {fields}}, or as "Type" alone. Fields without a type edit the object that is
/// there already, or make a plain `Base`.
class OwnerType : public ValueType {
public:
    ValueShape shape() const override { return ValueShape::Owner; }
    void read(void* owner, const Json& json, FieldReader& reader) const override;
    void copy(void* to, const void* from, Copier& copier) const override;
    bool equals(const void* a, const void* b) const override;
    std::int32_t hash(const void* owner) const override;
    std::string text(const void* owner) const override;
    std::vector<std::string> diff(const void* a, const void* b) const override;
    ValueRef held(void* owner) const override { return inside(owner); }

    /// The registered type of that name. Throws JsonError if there is none, or if it is not a `Base`.
    const TypeInfo& findType(std::string_view name, const FieldReader& reader) const;
    /// Makes the owner hold an object of the type, keeping the present one if it is such.
    ValueRef ensure(void* owner, const TypeInfo& type) const;

protected:
    ~OwnerType() = default;

private:
    /// `Base` itself, if it can be made.
    virtual const TypeInfo* plainType() const = 0;
    virtual bool accepts(const Object& object) const = 0;
    virtual Object* object(const void* owner) const = 0;
    /// Takes over an accepted object, or null.
    virtual void adopt(void* owner, Object* object) const = 0;

    ValueRef inside(const void* owner) const;
};

} // namespace dv
