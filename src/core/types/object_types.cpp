/*
 * Reads, copies and compares the two kinds of field that lead to objects. References are not
 * settled on the spot: reading and copying queue them with the reader or the copier. An owner
 * picks a type from the JSON, has `ensure` provide an object of it, and lets the reader fill that
 * object. Its comparing, hashing and printing look up the held object with `inside` and forward to
 * that object's own type.
 */
#include "core/types/object_types.h"

#include "core/json/json.h"
#include "core/types/described.h"
#include "core/types/field_reader.h"
#include "core/types/names.h"
#include "core/types/type_info.h"
#include "core/types/type_registry.h"

namespace dv {

std::string ReferenceType::name() const {
    return shortTypeName(targetType());
}

void ReferenceType::read(void* handle, const Json& json, FieldReader& reader) const {
    if (!json.isNull() && !json.isString()) {
        json.throwExpected("a path or an address");
    }
    // Emptied first, so null ends here, and a path leaves no old target behind while it waits to
    // be resolved.
    pointTo(handle, nullptr);
    if (json.isString()) {
        reader.resolveLater(*this, handle, json.asString());
    }
}

void ReferenceType::copy(void* to, const void* from, Copier& copier) const {
    // Points to the original's target for now, since the copy of that target may not exist yet.
    assign(to, from);
    if (untyped(from)) {
        copier.remapLater(*this, to);
    }
}

ValueRef ReferenceType::held(void* handle) const {
    Object* target = untyped(handle).object();
    return target ? describedValue(*target) : ValueRef();
}

ValueRef OwnerType::inside(const void* owner) const {
    Object* owned = object(owner);
    if (!owned) {
        return {};
    }
    // A plain Base need not be registered; asking for its type is what makes it known.
    plainType();
    return detail::requireDescribed(*owned);
}

const TypeInfo& OwnerType::findType(std::string_view typeName, const FieldReader& reader) const {
    // The name specific to this base is looked up first, so it wins over another type registered
    // under the bare name.
    const TypeInfo* kind = reader.types().find(TypeRegistry::kindName(name(), typeName));
    const TypeInfo* type = kind ? kind : reader.types().find(typeName);
    if (!type) {
        throw JsonError(format("unknown type \"{}\"", typeName));
    }
    // Makes an object just to ask whether it is accepted, and drops it at once. `canCreate` has to
    // be tested before that.
    if (!type->canCreate() || !accepts(*type->create())) {
        throw JsonError(format("{} is not a kind of {}", typeName, name()));
    }
    return *type;
}

ValueRef OwnerType::ensure(void* owner, const TypeInfo& type) const {
    // Types are compared by address. An object of the right type stays, so fields that the JSON
    // does not name keep their values.
    if (inside(owner).type != &type) {
        adopt(owner, type.create().release());
    }
    return inside(owner);
}

void OwnerType::read(void* owner, const Json& json, FieldReader& reader) const {
    if (json.isNull()) {
        return adopt(owner, nullptr);
    }

    const ValueRef present = inside(owner);
    // The type to use when the JSON names none: that of the present object, or else the plain
    // base, which may be null.
    const TypeInfo* implied = present ? static_cast<const TypeInfo*>(present.type) : plainType();
    const auto namesAType = [&](std::string_view text) {
        return reader.types().find(text) || reader.types().find(TypeRegistry::kindName(name(), text));
    };
    // Text that names no known type is left for the implied type to read as its value, at the end
    // of this method.
    if (json.isString() && (!implied || namesAType(json.asString()))) {
        reader.read(ensure(owner, findType(json.asString(), reader)), Json::object());
        return;
    }
    if (json.isObject() && json.size() == 1) {
        const auto& [key, fields] = json.members()[0];
        // A lone capitalised key may be a type or a field. It counts as a type if it is
        // registered, or if the implied type has no such field, so a misspelt type gets the
        // "unknown type" error.
        if (looksLikeTypeName(key) && (!implied || namesAType(key) || !implied->findField(key))) {
            const TypeInfo& type = findType(key, reader);
            const FieldReader::Step step(reader, key);
            reader.read(ensure(owner, type), fields);
            return;
        }
    }
    if (!implied) {
        json.throwExpected(format(R"(a kind of {}, as {{"Type": {{fields}}}})", name()));
    }
    reader.read(ensure(owner, *implied), json);
}

void OwnerType::copy(void* to, const void* from, Copier& copier) const {
    const ValueRef source = inside(from);
    if (!source) {
        return adopt(to, nullptr);
    }
    // A clone is made afresh, and so is what it owns from the start. One of the same class takes the copy where it
    // is, as reading does, rather than being dropped for another made just like it: an instance of a template would
    // otherwise make and throw away every property, animation and clickable that its classes begin with.
    const Object& original = *object(from);
    if (Object* present = object(to); !copier.followsCopyRules() && present && typeid(*present) == typeid(original)) {
        // The cast to `void*` gives the start of the whole object, whichever base the pointer is
        // declared with.
        source.type->copy(dynamic_cast<void*>(present), source.data, copier);
        return;
    }
    adopt(to, copier.copyObject(source).release());
}

bool OwnerType::equals(const void* a, const void* b) const {
    const ValueRef first = inside(a);
    const ValueRef second = inside(b);
    // Two empty owners are equal, and an empty one never equals a full one.
    return first.type == second.type && (!first || first.type->equals(first.data, second.data));
}

std::int32_t OwnerType::hash(const void* owner) const {
    const ValueRef value = inside(owner);
    return value ? value.type->hash(value.data) : 0;
}

std::string OwnerType::text(const void* owner) const {
    const ValueRef value = inside(owner);
    return value ? value.type->text(value.data) : "";
}

std::vector<std::string> OwnerType::diff(const void* a, const void* b) const {
    const ValueRef first = inside(a);
    const ValueRef second = inside(b);
    if (!first) {
        return second ? std::vector<std::string>{"diff"} : std::vector<std::string>{};
    }
    // Also reached when only the second is empty, which the flag passes on.
    if (first.type != second.type) {
        return static_cast<const TypeInfo&>(*first.type).diffWithOther(first.data, !second);
    }
    return first.type->diff(first.data, second.data);
}

} // namespace dv
