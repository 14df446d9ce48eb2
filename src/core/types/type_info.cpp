/*
 * Reads, copies, compares, hashes and prints objects of described classes by walking a list of
 * their fields. The constructor enters a class in a process-wide table, and its describe function
 * runs once, when the description is first needed. Naming a base merges the base's members into
 * the class, each with the conversions that lead to the part declaring it, so one flat list serves
 * the whole hierarchy. Reading picks between a short form and an object of fields. Reading and
 * copying both hand after-load hooks over to be run later instead of running them on the spot.
 */
#include "core/types/type_info.h"

#include "core/async/per_thread.h"
#include "core/json/json.h"
#include "core/types/container_types.h"
#include "core/types/copier.h"
#include "core/types/field_reader.h"
#include "core/types/names.h"
#include "core/values/hash.h"

namespace dv {
namespace {

/// Descriptions are facts about the program, so there is one table for the process and not one for each application.
struct KnownTypes {
    std::mutex mutex;
    // Pointers only: the table owns no description, so a registered TypeInfo must stay alive and
    // at its address.
    std::unordered_map<std::type_index, const TypeInfo*> byId;
};

KnownTypes& knownTypes() {
    static KnownTypes types;
    return types;
}

// Puts a base's members before the class's own but after those of bases named earlier. With own
// member c and a base listing a, b, the result is a, b, c. The new upcast goes to the front of
// each chain, because conversion starts at the derived class and works towards the declaring one.
template <class M>
void inherit(std::vector<M>& members, const std::vector<M>& inherited, void* (*upcast)(void*)) {
    const auto own = std::ranges::find_if(members, [](const Member& member) { return member.upcasts.empty(); });
    const auto first = members.insert(own, inherited.begin(), inherited.end());
    for (Member& member : std::span(first, inherited.size())) {
        member.upcasts.insert(member.upcasts.begin(), upcast);
    }
}

/// Searches from the back, so that a class's own member hides an inherited one.
template <class M>
const M* findNamed(const std::vector<M>& members, std::string_view name) {
    const M* alike = nullptr;
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        if (member->name == name) {
            return &*member;
        }
        // A loose match is only a fallback: the search goes on, since an exact match further
        // forward still wins.
        if (!alike && isSameField(member->name, name)) {
            alike = &*member;
        }
    }
    return alike;
}

void readField(const Field& field, void* object, const Json& json, FieldReader& reader) {
    const ValueRef value = field.in(object);
    if (reader.read(value, json) && field.isAddress) {
        reader.completeAddresses(value);
    }
}

} // namespace

// A getter receives the declaring part of the object and finds the value itself; without one, the
// offset leads straight to the member.
void Field::look(void* object, const Use& use) const {
    getter ? getter(declaringPart(object), use) : use(in(object).data);
}

void Field::change(void* object, const Use& use) const {
    setter ? setter(declaringPart(object), use) : use(in(object).data);
}

// The reference returned points into the vector, so finish with it before adding another field or
// base. The name and type are not copied and must outlive the description.
Field& Description::addField(std::string_view name, const ValueType& type, std::ptrdiff_t offset) {
    Field& field = fields.emplace_back();
    field.name = name;
    field.type = &type;
    field.offset = offset;
    return field;
}

// Call it before setting the class's own copy rule, diff rule or diff function, since it
// overwrites them. With several bases, the rules of the last one named hold. Being a union and
// having one value fill all fields are not inherited.
void Description::addBase(const TypeInfo& base, void* (*upcast)(void*)) {
    const Description& inherited = base.description();
    inherit(fields, inherited.fields, upcast);
    inherit(properties, inherited.properties, upcast);
    inherit(methods, inherited.methods, upcast);
    inherit(afterLoadHooks, inherited.afterLoadHooks, upcast);
    copyRule = inherited.copyRule;
    inherit(afterCopyHooks, inherited.afterCopyHooks, upcast);
    diffRule = inherited.diffRule;
    // There is room for one function only, so a base without one leaves the current one standing.
    if (inherited.diffFunction.run) {
        diffFunction = inherited.diffFunction;
        diffFunction.upcasts.insert(diffFunction.upcasts.begin(), upcast);
    }
    bases.push_back(&base);
    // The base's list already holds its own ancestors, so one level of copying gives them all. A
    // base reached by two paths appears twice, which isA tolerates.
    bases.insert(bases.end(), inherited.bases.begin(), inherited.bases.end());
}

TypeInfo::TypeInfo(const Traits& traits) : _traits(traits) {
    KnownTypes& types = knownTypes();
    const std::scoped_lock lock(types.mutex);
    // If the class is already in the table, the earlier entry stays.
    types.byId.emplace(*traits.id, this);
}

const TypeInfo* TypeInfo::find(const std::type_info& id) {
    // Copying and reading ask this for every object they meet, and the table compares names. A description, once
    // there, stays the one for its class, so each thread remembers what it found by the address of the class's
    // `type_info`; what is not there yet may come, and is asked again.
    thread_local PerThread<std::unordered_map<const std::type_info*, const TypeInfo*>> found;
    if (const auto remembered = found->find(&id); remembered != found->end()) {
        return remembered->second;
    }
    KnownTypes& types = knownTypes();
    const std::scoped_lock lock(types.mutex);
    const auto known = types.byId.find(id);
    if (known == types.byId.end()) {
        return nullptr;
    }
    found->emplace(&id, known->second);
    return known->second;
}

const Description& TypeInfo::description() const {
    // Other threads wait here until the first has finished describing. A describe function must
    // not ask for the description of its own class, as it would wait for itself.
    std::call_once(_describeOnce, _traits.describe, _description);
    return _description;
}

const Field* TypeInfo::findField(std::string_view name) const {
    return findNamed(fields(), name);
}
const Field* TypeInfo::findProperty(std::string_view name) const {
    return findNamed(description().properties, name);
}
const Method* TypeInfo::findMethod(std::string_view name) const {
    return findNamed(description().methods, name);
}

std::vector<const Field*> TypeInfo::ownFields() const {
    std::vector<const Field*> own;
    for (const Field& field : fields()) {
        // A shorter chain means a more derived class, so what was gathered so far belongs to
        // bases. Chain lengths 2, 1, 0, 0 clear the list twice and leave the last two fields.
        if (!own.empty() && field.upcasts.size() < own[0]->upcasts.size()) {
            own.clear();
        }
        if (own.empty() || field.upcasts.size() == own[0]->upcasts.size()) {
            own.push_back(&field);
        }
    }
    return own;
}

const Field* TypeInfo::mainField() const {
    // Searching from the back lets a mark in the derived class win over an inherited one.
    const auto marked =
        std::find_if(fields().rbegin(), fields().rend(), [](const Field& field) { return field.isShortForm; });
    if (marked != fields().rend()) {
        return &*marked;
    }
    // The first of the class's own fields, those reached through the fewest upcasts, found without listing them all.
    const Field* first = nullptr;
    for (const Field& field : fields()) {
        if (!first || field.upcasts.size() < first->upcasts.size()) {
            first = &field;
        }
    }
    return first;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    return this == &other || std::ranges::count(description().bases, &other) > 0;
}

Owned<Object> TypeInfo::create() const {
    if (!canCreate()) {
        throw std::logic_error(name() + " is not an Object with a public default constructor.");
    }
    return Owned<Object>::adopt(_traits.create());
}

void TypeInfo::runAfterLoadHooks(void* value) const {
    // Inherited hooks stand first in the list, so those of a base run before those of the class.
    for (const AfterLoadHook& hook : description().afterLoadHooks) {
        hook.run(hook.declaringPart(value));
    }
}

std::string TypeInfo::name() const {
    std::string name = shortTypeName(*_traits.id);
    const std::size_t scope = name.rfind("::");
    // A template name is left whole, because its last "::" may lie within the arguments: cutting
    // "a::Box<b::Item>" there would leave "Item>".
    if (scope != std::string::npos && !name.ends_with('>')) {
        name.erase(0, scope + 2);
    }
    return name;
}

void TypeInfo::read(void* value, const Json& json, FieldReader& reader) const {
    if (isShortForm(json)) {
        readShortForm(value, json, reader);
    } else {
        readFields(value, json, reader);
    }
    // The hooks are queued after the fields have been read, so nested values have queued theirs by
    // then. The value must stay where it is until they run.
    if (!description().afterLoadHooks.empty()) {
        reader.runHooksLater({this, value});
    }
}

bool TypeInfo::isShortForm(const Json& json) const {
    // Without fields there is no main field to fill, and the callers below rely on this when they
    // dereference it.
    if (fields().empty()) {
        return false;
    }
    if (!json.isObject() || description().isUnion) {
        return true;
    }
    // An empty object names no fields and leaves the value as it was.
    if (json.size() == 0) {
        return false;
    }
    // Keys that are types, indexes or "+" are meant for a list or an owned object in the main field.
    const std::string& key = json.members()[0].key;
    if (!(looksLikeTypeName(key) || key == "+" || parseIndex(key)) || findField(key)) {
        return false;
    }
    // An owner takes the short form only for a single key. With more keys, the others may be
    // fields, and readFields sorts them out.
    const ValueShape shape = mainField()->type->shape();
    return shape == ValueShape::List || (shape == ValueShape::Owner && json.size() == 1) ||
           shape == ValueShape::Wrapper;
}

void TypeInfo::readShortForm(void* value, const Json& json, FieldReader& reader) const {
    const Field& main = *mainField();
    const std::vector<const Field*> own = ownFields();
    // An array is spread over the fields unless the main field is marked, in which case that field
    // gets the whole array. Too many values throw before any is read; with too few, the remaining
    // fields keep what they had.
    if (json.isArray() && own.size() > 1 && !main.isShortForm) {
        if (json.size() > own.size()) {
            json.throwExpected(format("at most {} values for the fields of {}", own.size(), name()));
        }
        for (std::size_t i = 0; i < json.size(); ++i) {
            const FieldReader::Step step(reader, i);
            readField(*own[i], value, json.at(i), reader);
        }
    } else if (description().oneValueFillsAll) {
        // Each own field reads the same JSON, so a plain 5 sets them all to 5.
        for (const Field* field : own) {
            field->type->read(field->in(value).data, json, reader);
        }
    } else {
        readField(main, value, json, reader);
    }
}

void TypeInfo::readFields(void* value, const Json& json, FieldReader& reader) const {
    if (!json.isObject()) {
        json.throwExpected("the fields of " + name());
    }
    std::vector<const Field*> given;
    for (const auto& [key, member] : json.members()) {
        const Field* field = findField(key);
        // Among the other fields, an owned object in the main field may still go by its type alone.
        if (const Field* main = mainField(); !field && main && main->type->shape() == ValueShape::Owner &&
                                             looksLikeTypeName(key) && std::ranges::count(given, main) == 0) {
            given.push_back(main);
            // The key is wrapped again as a one-key object, so the owner sees the type name
            // together with its content. The main field counts as given from here on, and naming
            // it later is reported as a repeat.
            readField(*main, value, Json::object({{key, member}}), reader);
            continue;
        }
        const FieldReader::Step step(reader, key);
        if (!field) {
            reader.reportUnknownField(*this);
        } else if (std::ranges::count(given, field) > 0) {
            // Fields are compared, not keys, so two spellings of one name are caught too. The
            // first value stays.
            reader.report("the field is given twice");
        } else {
            given.push_back(field);
            readField(*field, value, member, reader);
        }
    }
}

// A deep copy follows the class's copy rules; cloning ignores them, takes every field and runs no
// copy hooks. Under the rule Nothing the target is left untouched.
void TypeInfo::copy(void* to, const void* from, Copier& copier) const {
    const Description& described = description();
    const bool byRules = copier.followsCopyRules();
    if (byRules && described.copyRule == CopyRule::NotImplemented) {
        throw NotImplementedError(name() + ": a deep copy is not implemented.");
    }
    if (byRules && described.copyRule == CopyRule::Nothing) {
        return;
    }
    if (_traits.asObject) {
        // Noted before the fields are copied, so that a field leading back to this object finds
        // the pair already known.
        copier.noteCopy(*_traits.asObject(const_cast<void*>(from)), *_traits.asObject(to));
    }
    for (const Field& field : described.fields) {
        if (field.isCopied || !byRules) {
            field.type->copy(field.in(to).data, field.in(from).data, copier);
        }
    }
    if (byRules) {
        // These run once all fields are in place, since a hook may look at any of them in the
        // copy.
        for (const CopyHook& hook : described.afterCopyHooks) {
            hook.run(hook.declaringPart(to), hook.declaringPart(from));
        }
    }
    if (!described.afterLoadHooks.empty()) {
        copier.runHooksLater({this, to});
    }
}

bool TypeInfo::equals(const void* a, const void* b) const {
    // Fields left out of the difference listing still count here. Two values of a class without
    // fields are equal.
    return std::ranges::all_of(
        fields(), [&](const Field& field) { return field.type->equals(field.in(a).data, field.in(b).data); });
}

std::int32_t TypeInfo::hash(const void* value) const {
    std::int32_t hash = description().isUnion ? 0 : 6749;
    for (const Field& field : fields()) {
        const std::int32_t next = field.type->hash(field.in(value).data);
        // The first field is combined by XOR and the later ones by mixing, which makes their order
        // matter. A lone field hashing to 5 gives 6749 ^ 5 = 6744, while a union starts from 0 and
        // gives 5. Changing the seed or the order changes every hash.
        hash = &field == fields().data() ? hash ^ next : MixHash(hash, next);
    }
    return hash;
}

std::string TypeInfo::text(const void* value) const {
    return _traits.ownText ? _traits.ownText(value) : fieldsText(value);
}

std::string TypeInfo::fieldsText(const void* value) const {
    if (description().isUnion) {
        // The cast is unchecked: a union must have a ChoiceType as its first field.
        const ValueRef variant = fields()[0].in(value);
        const auto& choice = static_cast<const ChoiceType&>(*variant.type);
        return format("{}({}, {})", name(), choice.cases()[choice.heldCase(variant.data)].name,
                      choice.heldText(variant.data));
    }
    std::string text;
    for (const Field& field : fields()) {
        text += format("{}{}: {}", text.empty() ? "" : ", ", field.name, field.type->text(field.in(value).data));
    }
    return format("{}({})", name(), text);
}

std::vector<std::string> TypeInfo::diff(const void* a, const void* b) const {
    const Description& described = description();
    switch (described.diffRule) {
    case DiffRule::Fields:
        break;
    case DiffRule::OnlyFromNone:
    case DiffRule::Nothing:
        return {};
    case DiffRule::NotImplemented:
        throw NotImplementedError(name() + ": a difference listing is not implemented.");
    }
    std::vector<std::string> lines;
    for (const Field& field : fields()) {
        if (!field.isCompared) {
            continue;
        }
        for (const std::string& line : field.type->diff(field.in(a).data, field.in(b).data)) {
            // Prefixes pile up with nesting, giving lines such as "outer: inner: ...". A union
            // adds none, so its field's name stays out of sight.
            lines.push_back(described.isUnion ? line : format("{}: {}", field.name, line));
        }
    }
    if (const DiffFunction& own = described.diffFunction; own.run) {
        std::ranges::move(own.run(own.declaringPart(a), own.declaringPart(b)), std::back_inserter(lines));
    }
    return lines;
}

// The value plays no part: the rule decides whether there is a line, and the flag which one.
std::vector<std::string> TypeInfo::diffWithOther(const void*, bool otherIsNone) const {
    switch (description().diffRule) {
    case DiffRule::Fields:
    case DiffRule::OnlyFromNone:
        return {otherIsNone ? "null" : "diff"};
    case DiffRule::Nothing:
        return {};
    case DiffRule::NotImplemented:
        throw NotImplementedError(name() + ": a difference listing is not implemented.");
    }
    return {};
}

ValueRef describedValue(const Object& object) {
    const TypeInfo* type = TypeInfo::find(typeid(object));
    // The cast to void yields the start of the complete object, which is what the run-time type
    // describes; the Object part may lie elsewhere within it.
    return type ? ValueRef{type, const_cast<void*>(dynamic_cast<const void*>(&object))} : ValueRef();
}

} // namespace dv
