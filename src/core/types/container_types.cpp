/*
 * Reads, copies, compares, hashes and prints containers known only as untyped pointers, leaving
 * storage to virtual calls such as `element`, `resize`, `held` and `choose`. Each operation
 * settles the container's own share, such as its size or its case, and passes the rest to the
 * value types inside, so nested containers work by recursion. When reading, the container takes
 * its shape first and the reader then fills the parts in place. The reader and the copier may hold
 * on to addresses of parts, so lists are resized before their elements are filled.
 */
#include "core/types/container_types.h"

#include "core/json/json.h"
#include "core/types/field_reader.h"
#include "core/types/names.h"
#include "core/types/object_types.h"
#include "core/types/type_info.h"
#include "core/values/hash.h"

namespace dv {

/// What one member of an editing object does to a list.
struct ListType::Edit {
    const Json::Member* member;
    /// None for an element that is added.
    Option<std::size_t> index;
    /// Set when the key names a type.
    const TypeInfo* type;
};

std::string ListType::name() const {
    return elementType().name() + "[]";
}

void ListType::throwFixedSize(std::size_t size) {
    throw JsonError(format("expected an array of exactly {}", size));
}

void ListType::read(void* list, const Json& json, FieldReader& reader) const {
    if (json.isObject()) {
        return readEdits(list, json, reader);
    }
    // Everything but an object replaces the list, so old elements go first; null then simply
    // leaves it empty.
    clear(list);
    if (json.isArray()) {
        resize(list, json.size());
        readElements(list, 0, json, reader);
    } else if (!json.isNull()) {
        resize(list, 1);
        // A lone value that cannot be read leaves an empty list, not one default element.
        if (!reader.read(part(list, 0), json)) {
            clear(list);
        }
    }
}

// Expects the list to have a slot for each element of `json` from `first` on. `i` follows the
// authored array and `index` the list, and they part once an element is dropped: if the second of
// three owned objects fails, the third is read into slot 1 but still reported as 2.
void ListType::readElements(void* list, std::size_t first, const Json& json, FieldReader& reader) const {
    std::size_t index = first;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const FieldReader::Step step(reader, i);
        // An object that cannot be made is left out, so that the others are still of use.
        if (!reader.read(part(list, index), json.at(i)) && elementType().shape() == ValueShape::Owner) {
            // Only slots that have not been read yet move down, so the elements already filled
            // keep their positions.
            erase(list, index);
        } else {
            ++index;
        }
    }
}

// Turns the members into edits without touching the list, so every index here refers to the list
// as it was before any edit. A member that throws never joins the plan, and "+" is left to
// `readEdits`.
std::vector<ListType::Edit> ListType::planEdits(void* list, const Json& json, FieldReader& reader) const {
    const auto plan = [&](const Json::Member& member) {
        Edit edit{&member, parseIndex(member.key), nullptr};
        if (edit.index && *edit.index >= partCount(list)) {
            throw JsonError(format("there are only {} elements", partCount(list)));
        }
        if (edit.index) {
            return edit;
        }
        if (elementType().shape() != ValueShape::Owner) {
            throw JsonError("expected an array, or an object whose keys are indexes");
        }

        const NumberedName key = parseNumberedName(member.key);
        edit.type = &static_cast<const OwnerType&>(elementType()).findType(key.name, reader);
        // The number counts from 1 among the elements of exactly this type. With held types A, B,
        // A, the name A with number 2 finds index 2, and number 3 finds none, which makes it an
        // addition.
        for (std::size_t i = 0, seen = 0; i < partCount(list) && !edit.index; ++i) {
            if (elementType().held(element(list, i)).type == edit.type && ++seen == key.number) {
                edit.index = i;
            }
        }
        if (!edit.index && member.value.isNull()) {
            throw JsonError("there is no such element to remove");
        }
        return edit;
    };

    std::vector<Edit> edits;
    for (const Json::Member& member : json.members()) {
        if (member.key == "+") {
            continue;
        }
        const FieldReader::Step step(reader, member.key);
        reader.attempt([&] {
            const Edit edit = plan(member);
            // Additions are exempt because they all have an empty index and would count as equal
            // to one another.
            if (edit.index && std::ranges::count(edits, edit.index, &Edit::index) > 0) {
                throw JsonError("this element is changed twice");
            }
            edits.push_back(edit);
        });
    }
    return edits;
}

// Works in a fixed order: remove, assign places to additions, resize once, then read. With four
// elements, removing 1, changing 3, adding one and appending two gives this: the change moves to
// index 2, the addition gets 3, the list grows to 6, and the appended elements start at 4.
void ListType::readEdits(void* list, const Json& json, FieldReader& reader) const {
    std::vector<Edit> edits = planEdits(list, json, reader);
    const Json* appended = json.find("+");
    const std::size_t appendedCount = appended ? appended->elements().size() : 0;

    // The list takes its final size first: the reader remembers where the references are that it fills in later.
    for (Edit& edit : edits) {
        if (!edit.member->value.isNull()) {
            continue;
        }
        erase(list, *edit.index);
        // The planned indexes must follow the shift, including those of removals still to come:
        // after removing 0, a planned removal of 2 has to erase 1.
        for (Edit& other : edits) {
            if (other.index && *other.index > *edit.index) {
                --*other.index;
            }
        }
    }
    std::size_t size = partCount(list);
    for (Edit& edit : edits) {
        if (!edit.index) {
            // Additions land behind the surviving elements, in the order they were authored.
            edit.index = size++;
        }
    }
    resize(list, size + appendedCount);

    for (const Edit& edit : edits) {
        if (edit.member->value.isNull()) {
            continue;
        }
        const FieldReader::Step step(reader, edit.member->key);
        ValueRef target = part(list, *edit.index);
        // Set only when the key named a type; the value is then read into what `ensure` returns
        // for that type, not into the slot itself.
        if (edit.type) {
            target = static_cast<const OwnerType&>(elementType()).ensure(target.data, *edit.type);
        }
        reader.read(target, edit.member->value);
    }
    if (appended) {
        const FieldReader::Step step(reader, "+");
        // These come last because a failed owned object is erased again, and at the end of the
        // list that moves none of the edited elements.
        readElements(list, size, *appended, reader);
    }
}

// The target gets its full size before any element is copied, since the copier may note addresses
// inside it until `finish()`.
void ListType::copy(void* to, const void* from, Copier& copier) const {
    const std::size_t count = partCount(from);
    resize(to, count);
    for (std::size_t i = 0; i < count; ++i) {
        elementType().copy(element(to, i), element(from, i), copier);
    }
}

bool ListType::equals(const void* a, const void* b) const {
    if (partCount(a) != partCount(b)) {
        return false;
    }
    for (std::size_t i = 0; i < partCount(a); ++i) {
        if (!elementType().equals(element(a, i), element(b, i))) {
            return false;
        }
    }
    return true;
}

// Walks the same elements as `equals`, so equal lists hash alike as long as their element type
// keeps that rule. An empty list gives 0.
std::int32_t ListType::hash(const void* list) const {
    std::int32_t hash = 0;
    for (std::size_t i = 0; i < partCount(list); ++i) {
        hash = MixHash(hash, elementType().hash(element(list, i)));
    }
    return hash;
}

std::string ListType::text(const void* list) const {
    std::string text = "[";
    for (std::size_t i = 0; i < partCount(list); ++i) {
        text += (i == 0 ? "" : ", ") + elementType().text(element(list, i));
    }
    return text + "]";
}

std::vector<std::string> ListType::diff(const void* a, const void* b) const {
    if (partCount(a) != partCount(b)) {
        return {"different sizes"};
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < partCount(a); ++i) {
        for (const std::string& line : elementType().diff(element(a, i), element(b, i))) {
            // The index goes behind the inner line, so nested lists read from the inside out:
            // "diff [1] [0]" is element 1 of the list at 0.
            lines.push_back(format("{} [{}]", line, i));
        }
    }
    return lines;
}

// Here an object's members are the pairs themselves, not edits, so they replace the whole list.
// Other forms go to the base class, where each array element is read as a pair. A pair stays in
// the list even if its key or value cannot be read.
void DictionaryType::read(void* list, const Json& json, FieldReader& reader) const {
    if (!json.isObject()) {
        return ListType::read(list, json, reader);
    }
    clear(list);
    resize(list, json.size());
    std::size_t index = 0;
    for (const auto& [key, value] : json.members()) {
        const FieldReader::Step step(reader, key);
        void* pair = element(list, index++);
        reader.readKey(elementType().part(pair, 0), key);
        reader.read(elementType().part(pair, 1), value);
    }
}

void PairType::read(void* pair, const Json& json, FieldReader& reader) const {
    const bool isArray = json.isArray() && json.size() == 2;
    // The size check refuses an object with a further member beside the two.
    const bool isObject = json.size() == 2 && json.contains("key") && json.contains("value");
    if (!isArray && !isObject) {
        json.throwExpected("[key, value]");
    }
    for (const std::size_t index : {0u, 1u}) {
        const FieldReader::Step step(reader, partName(index));
        reader.read(part(pair, index), isArray ? json.at(index) : json.at(partName(index)));
    }
}

void PairType::copy(void* to, const void* from, Copier& copier) const {
    for (const std::size_t index : {0u, 1u}) {
        side(to, index).type->copy(side(to, index).data, side(from, index).data, copier);
    }
}

bool PairType::equals(const void* a, const void* b) const {
    const auto same = [&](std::size_t i) { return side(a, i).type->equals(side(a, i).data, side(b, i).data); };
    return same(0) && same(1);
}

std::int32_t PairType::hash(const void* pair) const {
    const auto hashOf = [&](std::size_t i) { return side(pair, i).type->hash(side(pair, i).data); };
    return HashFields(hashOf(0), hashOf(1));
}

std::string PairType::text(const void* pair) const {
    const auto textAt = [&](std::size_t i) { return side(pair, i).type->text(side(pair, i).data); };
    return format("({}, {})", textAt(0), textAt(1));
}

// `names` must have an entry for each type, as the number of cases built so far serves as the
// index into it.
std::vector<ChoiceType::Case> ChoiceType::nameCases(std::initializer_list<const ValueType*> types,
                                                    const std::string_view* names) {
    std::vector<Case> cases;
    for (const ValueType* type : types) {
        const std::string_view name = names[cases.size()];
        cases.push_back({upperCamelCase(name.empty() ? type->name() : name), type});
    }
    return cases;
}

// The key is matched against the case names in upper camel case first, then against the exact type
// names, so a case name wins if both would fit.
void ChoiceType::read(void* choice, const Json& json, FieldReader& reader) const {
    const std::vector<Case> all = cases();
    const std::string key = json.isObject() && json.size() == 1 ? json.members()[0].key : "";
    auto chosen = std::ranges::find(all, upperCamelCase(key), &Case::name);
    if (chosen == all.end()) {
        chosen = std::ranges::find_if(all, [&](const Case& each) { return each.type->name() == key; });
    }
    if (chosen == all.end()) {
        std::string names;
        for (const Case& each : all) {
            names += (names.empty() ? "" : ", ") + each.name;
        }
        json.throwExpected("an object with one of the keys " + names);
    }
    const auto index = static_cast<std::size_t>(chosen - all.begin());
    // A case that is already held is not chosen again, which would reset it to its default; the
    // new value is read over the present one.
    if (heldCase(choice) != index) {
        choose(choice, index);
    }
    const FieldReader::Step step(reader, key);
    reader.read(held(choice), json.at(key));
}

void ChoiceType::copy(void* to, const void* from, Copier& copier) const {
    choose(to, heldCase(from));
    // A case without a value is complete once chosen.
    if (const ValueRef value = inside(from)) {
        value.type->copy(held(to).data, value.data, copier);
    }
}

bool ChoiceType::equals(const void* a, const void* b) const {
    const ValueRef value = inside(a);
    // The cases are compared first, so the data of `b` is handed to the type held by `a` only when
    // both hold the same case.
    return heldCase(a) == heldCase(b) && (!value || value.type->equals(value.data, inside(b).data));
}

std::int32_t ChoiceType::hash(const void* choice) const {
    const ValueRef value = inside(choice);
    return MixHash(static_cast<std::int32_t>(heldCase(choice)), value ? value.type->hash(value.data) : 0);
}

std::string ChoiceType::heldText(const void* choice) const {
    const ValueRef value = inside(choice);
    return value ? value.type->text(value.data) : "";
}

std::string ChoiceType::text(const void* choice) const {
    return format("{}({})", cases()[heldCase(choice)].name, heldText(choice));
}

std::vector<std::string> ChoiceType::diff(const void* a, const void* b) const {
    if (heldCase(a) != heldCase(b)) {
        return {"diff"};
    }
    if (const ValueRef value = inside(a)) {
        return value.type->diff(value.data, inside(b).data);
    }
    return {};
}

// Case 0 is nothing and case 1 is the value; the other methods rely on this order.
std::string OptionType::name() const {
    return format("Option<{}>", cases()[1].type->name());
}

void OptionType::read(void* option, const Json& json, FieldReader& reader) const {
    if (json.isNull()) {
        return choose(option, 0);
    }
    const bool wasEmpty = heldCase(option) == 0;
    if (wasEmpty) {
        choose(option, 1);
    }
    // An option that was empty becomes empty again if the value cannot be read. One that already
    // held a value stays filled, with whatever the failed read left in it.
    if (!reader.read(held(option), json) && wasEmpty) {
        choose(option, 0);
    }
}

std::string OptionType::text(const void* option) const {
    return heldCase(option) == 0 ? "None" : ChoiceType::text(option);
}

} // namespace dv
