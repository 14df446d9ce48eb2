/*
 * Turns the slots of the character editor into JSON and back, and tells the game where each slot's
 * character is. Loading goes through `readEntry` and `CharacterEditorSaveData::read` to plain
 * records, which `All` then resolves against their templates and sorts by location. Saving goes
 * the other way, through `slotsOf` and the `toJson` methods. A slot's index is its identity
 * throughout, fixing both its place in the array and its character's id, so no step may drop or
 * reorder slots.
 */
#include "game/character_editor/save_file.h"

#include "core/text/strings.h"
#include "core/types/enum_names.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/application.h"
#include "game/character_editor/slots.h"
#include "game/characters/character.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/object_location.h"
#include "kit/calendar/calendar.h"

#include <charconv>

namespace dv::game {
namespace {

using SlotLocation = CharacterEditorSaveEntry::LocationType;

/// The member of that key, or else the first whose key differs only in case. Null for a missing or null one.
const Json* member(const Json& obj, std::string_view key) {
    // An exact key settles the matter even when its value is null: {"data": null, "Data": {}}
    // gives null for "data", and the second member is not tried.
    if (const Json* exact = obj.find(key)) {
        return exact->isNull() ? nullptr : exact;
    }
    const std::string lower = ToLower(key);
    for (const auto& [name, value] : obj.members()) {
        if (ToLower(name) == lower) {
            return value.isNull() ? nullptr : &value;
        }
    }
    return nullptr;
}

// The position in this array is the number a file may hold for the type, so the order has to
// follow the enum's values: 2 reads as `InCharacterSelection`. A new location type belongs here
// too, or neither its number nor its name can be read.
constexpr std::array LOCATION_TYPES{SlotLocation::NotPlaced, SlotLocation::InScene, SlotLocation::InCharacterSelection,
                                    SlotLocation::InTransporter};

Option<SlotLocation> readLocationType(const Json& json) {
    if (json.isInteger()) {
        const std::int64_t value = json.asInt64();
        // The range is checked before the array is indexed, so -1 and 4 both give None.
        return value >= 0 && value < std::ssize(LOCATION_TYPES) ? Some(LOCATION_TYPES[value]) : None;
    }
    if (json.isString()) {
        const std::string lower = ToLower(json.asString());
        for (const SlotLocation type : LOCATION_TYPES) {
            if (ToLower(enumName(type)) == lower) {
                return type;
            }
        }
    }
    return None;
}

// Serves equality as well as messages: `CharacterEditorSaveData::operator==` compares these texts,
// so they have to hold the whole record.
std::string shortText(const std::shared_ptr<const CharacterSaveData>& data) {
    return data ? SerializedInteractableConverter::WriteJson(data).write() : "null";
}

} // namespace

// The record of a slot

Json CharacterEditorSaveData::toJson() const {
    return Json::object({{"prefab", Json::object({{"_address", template_.addressStr()}})},
                         {"data", SerializedInteractableConverter::WriteJson(data)},
                         {"lastModificationAt", lastModificationAt}});
}

// Missing members keep their defaults: no template address, an empty record, a modification time
// of 0. The result's `data` is therefore never a null pointer.
CharacterEditorSaveData CharacterEditorSaveData::read(const Json& obj) {
    CharacterEditorSaveData saveData;
    if (const Json* prefab = member(obj, "prefab")) {
        if (const Json* address = member(*prefab, "_address")) {
            saveData.template_ = SpineCharacterAddressableRef(address->asString());
        }
    }
    if (const Json* record = member(obj, "data")) {
        auto read = SerializedInteractableConverter::ReadJson(*record);
        auto character = std::dynamic_pointer_cast<const CharacterSaveData>(read);
        // The converter can return records of other kinds, and the cast then gives null. Throwing
        // here keeps such a record from passing as an empty character.
        if (!character) {
            throw JsonError("The record of a character is of another kind.");
        }
        saveData.data = std::move(character);
    } else {
        saveData.data = makeShared<CharacterSaveData>();
    }
    if (const Json* moment = member(obj, "lastModificationAt")) {
        saveData.lastModificationAt = moment->asInt64();
    }
    return saveData;
}

Option<CharacterEditorSaveDataResolved>
CharacterEditorSaveData::Resolve(IBundleCache& bundlesCache, bool limitToDefaults,
                                 const IObjectLocation& characterIdForDebug, const LogError& logError,
                                 ITemplatesCache& templatesCache, bool logErrorIfValueWereNotSet,
                                 bool addCustomizableEnums) const {
    // The template comes first because the record is resolved against it; without one there is
    // nothing to fit the record to.
    const auto loaded = template_.LoadCustomInteractableTemplate(bundlesCache);
    if (!loaded) {
        logError(format("Failed to load prefab: {}", template_), ErrorCategory::Critical_AssetNotFound);
        return None;
    }
    const CharacterResolveArgs args{.bundlesCache = bundlesCache,
                                    .templatesCache = templatesCache,
                                    .logError = logError,
                                    .characterIdForDebug = characterIdForDebug,
                                    .limitToDefaults = limitToDefaults,
                                    .logErrorIfValueWereNotSet = logErrorIfValueWereNotSet,
                                    .addCustomizableEnums = addCustomizableEnums};
    // Stands in for a null `data`, so that such a slot resolves like one with nothing set. It is a
    // named local because `record` may refer to it until the return.
    const CharacterSaveData empty;
    const CharacterSaveData& record = data ? *data : empty;
    return CharacterEditorSaveDataResolved{
        template_, std::make_shared<const CharacterSaveDataResolved>(record.Resolve(*loaded->first, args)),
        lastModificationAt};
}

// The copies made by these methods share the record, which is safe to do because it is const
// behind its pointer. None of them touches the modification time except the one that sets it, so a
// caller who changes the data has to stamp the time as well.
CharacterEditorSaveData CharacterEditorSaveData::WithTemplate(SpineCharacterAddressableRef value) const {
    return {std::move(value), data, lastModificationAt};
}
CharacterEditorSaveData CharacterEditorSaveData::WithData(std::shared_ptr<const CharacterSaveData> value) const {
    return {template_, std::move(value), lastModificationAt};
}
CharacterEditorSaveData CharacterEditorSaveData::WithLastModificationAt(std::int64_t value) const {
    return {template_, data, value};
}

std::string CharacterEditorSaveData::ToString() const {
    return format("SaveData(template: {}, data: {}, lastModificationAt: {})", template_, shortText(data),
                  lastModificationAt);
}

// The cheap fields come first, then the pointers, and only records held in different objects are
// written out as JSON to be compared.
bool CharacterEditorSaveData::operator==(const CharacterEditorSaveData& other) const {
    return template_ == other.template_ && lastModificationAt == other.lastModificationAt &&
           (data == other.data || shortText(data) == shortText(other.data));
}

// A null record becomes an empty one, so the result can be written and resolved like one that was
// read from a file.
CharacterEditorSaveData CharacterEditorSaveDataResolved::ToSaveData() const {
    return {template_, data ? data->ToSaveData() : makeShared<CharacterSaveData>(), lastModificationAt};
}

CharacterEditorSaveDataResolved
CharacterEditorSaveDataResolved::WithTemplate(SpineCharacterAddressableRef value) const {
    return {std::move(value), data, lastModificationAt};
}
CharacterEditorSaveDataResolved
CharacterEditorSaveDataResolved::WithData(std::shared_ptr<const CharacterSaveDataResolved> value) const {
    return {template_, std::move(value), lastModificationAt};
}
CharacterEditorSaveDataResolved CharacterEditorSaveDataResolved::WithLastModificationAt(std::int64_t value) const {
    return {template_, data, value};
}
// None or a null pointer means that the present value is kept, so this cannot clear `data`;
// `WithData` can. The parameters hide the fields of the same name, hence `this->`.
CharacterEditorSaveDataResolved
CharacterEditorSaveDataResolved::Copy(Option<SpineCharacterAddressableRef> template_,
                                      std::shared_ptr<const CharacterSaveDataResolved> data,
                                      Option<std::int64_t> lastModificationAt) const {
    return {template_.GetOrElse(this->template_), data ? std::move(data) : this->data,
            lastModificationAt.GetOrElse(this->lastModificationAt)};
}

std::string CharacterEditorSaveDataResolved::ToString() const {
    return format("SaveDataResolved(template: {}, lastModificationAt: {})", template_, lastModificationAt);
}

// Different record objects are compared by value, and a null record equals only another null.
bool CharacterEditorSaveDataResolved::operator==(const CharacterEditorSaveDataResolved& other) const {
    return template_ == other.template_ && lastModificationAt == other.lastModificationAt &&
           (data == other.data || (data && other.data && *data == *other.data));
}

// A slot

std::int64_t CharacterEditorSaveEntry::now() {
    return (kit::DateTime(clocks().utcNow()) - kit::FIRST_MOMENT).count();
}

Json CharacterEditorSaveEntry::toJson() const {
    return Json::object({{"data", data.toJson()},
                         {"locationType", enumName(locationType)},
                         {"placedInSceneAddress", placedInSceneAddress}});
}

Option<CharacterEditorSaveEntry> CharacterEditorSaveEntry::read(const Json& obj) {
    return readEntry(obj, true);
}

// There are three outcomes: a throw for a value that is not an object or whose "data" is damaged,
// None for an object that lacks a usable "data", and an entry otherwise.
// `LoadCharacterEditorSaveFile` relies on the difference, since a throw rejects the whole file
// while None marks one slot as unreadable.
Option<CharacterEditorSaveEntry> CharacterEditorSaveEntry::readEntry(const Json& obj, bool logProblems) {
    if (!obj.isObject()) {
        throw JsonError("A slot of the character editor is neither null nor an object.");
    }
    const Json* data = member(obj, "data");
    if (!data || !data->isObject()) {
        return None;
    }
    CharacterEditorSaveEntry entry{CharacterEditorSaveData::read(*data)};
    if (const Json* type = member(obj, "locationType")) {
        // An unknown type leaves the entry at its default, `NotPlaced`, and reading goes on, so
        // the character itself is kept.
        if (const Option<SlotLocation> known = readLocationType(*type)) {
            entry.locationType = *known;
        } else if (logProblems) {
            Log::Error(format("CharacterEditorSaveEntry: unknown location type {}, the character counts as not placed.",
                              type->write()));
        }
    }
    if (const Json* address = member(obj, "placedInSceneAddress")) {
        entry.placedInSceneAddress = address->asString();
    }
    return entry;
}

CharacterEditorSaveEntry CharacterEditorSaveEntry::WithData(CharacterEditorSaveData value) const {
    return {std::move(value), locationType, placedInSceneAddress};
}
CharacterEditorSaveEntry CharacterEditorSaveEntry::WithLocationType(SlotLocation value) const {
    return {data, value, placedInSceneAddress};
}
CharacterEditorSaveEntry CharacterEditorSaveEntry::WithPlacedInSceneAddress(std::string value) const {
    return {data, locationType, std::move(value)};
}

std::string CharacterEditorSaveEntry::ToString() const {
    return format("SaveEntry(data: {}, locationType: {}, placedInSceneAddress: {})", data, enumName(locationType),
                  placedInSceneAddress);
}

// The file

CharacterEditorSaveFile CharacterEditorSaveFile::LoadCharacterEditorSaveFile() {
    // Reading a slot once up front makes a damaged one fail the whole file, which is then kept aside.
    const auto slots = GamePlaySaving::LoadCharacterEditorSaveFile(
        [](const Json& entry) { (void)CharacterEditorSaveEntry::readEntry(entry, false); });
    CharacterEditorSaveFile file;
    // This second reading logs its problems where the first was silent, so an unknown location
    // type is reported once. For example, [null, {}, {"data": {}}] gives two slots without a value
    // and one entry, and `unreadable` holds only index 1.
    for (const Option<Json>& slot : slots) {
        file.values.push_back(slot ? CharacterEditorSaveEntry::read(*slot) : None);
        if (slot && !file.values.back()) {
            file.unreadable.insert(file.values.size() - 1);
        }
    }
    // An install that has saved nothing yet has nobody under any slot's ids, and need not look for her in the saves.
    // A file that is missing beside the saves of an older install tells nothing.
    file.slotsPastTheEndAreFree = slots.empty() && GamePlaySaving::NothingIsSaved();
    return file;
}

namespace {

// Gives one element for each slot in index order, for both ways of saving. Empty slots at the end
// are written too, so the array keeps its length.
std::vector<Option<Json>> slotsOf(const CharacterEditorSaveFile& file) {
    std::vector<Option<Json>> slots;
    for (std::size_t idx = 0; idx < file.values.size(); ++idx) {
        const Option<CharacterEditorSaveEntry>& value = file.values[idx];
        // A slot that is not known is an object without "data", which the reader takes for a slot that says nothing
        // of its character: neither for an empty one nor for a damaged file.
        if (!value && file.unreadable.contains(idx)) {
            slots.push_back(Json::object());
            continue;
        }
        // An entry wins over a mark in `unreadable`, so a slot that has been filled since loading
        // is written normally even if its index is still in that set. An empty slot stays None.
        slots.push_back(value.Map([](const CharacterEditorSaveEntry& entry) { return entry.toJson(); }));
    }
    return slots;
}

} // namespace

void CharacterEditorSaveFile::SaveCharacterEditorSaveFile() const {
    GamePlaySaving::SaveCharacterEditorSaveFile(slotsOf(*this));
}

void CharacterEditorSaveFile::SaveCharacterEditorSaveFileWithNextSave() const {
    GamePlaySaving::SaveCharacterEditorSaveFileWithNextSave(slotsOf(*this));
}

// The template's address is part of the id, so giving a slot another template also changes the id
// of its character; the instance part, such as "character-editor-2", stays.
SpawnableObjectId CharacterEditorSaveFile::CharacterId(int idx, const TemplateAddress& templateAddress) {
    return {templateAddress, SpawnableInstanceId{format("character-editor-{}", idx)}};
}

bool CharacterEditorSaveFile::IsCharacterId(const SpawnableObjectId& id) {
    constexpr std::string_view PREFIX = "character-editor-";
    const std::string_view instance = id.instanceId.v;
    if (!instance.starts_with(PREFIX) || instance.size() == PREFIX.size()) {
        return false;
    }
    const std::string_view number = instance.substr(PREFIX.size());
    int idx = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), idx);
    // The whole rest must be a number that fits an int, and building the id again must give the
    // same text. "character-editor-7" passes; "character-editor-007" parses as 7 but is rebuilt
    // without the zeros and fails, as do "character-editor-7x" and a number too large for an int.
    return error == std::errc() && end == number.data() + number.size() && idx >= 0 &&
           CharacterId(idx, id.templateAddress) == id;
}

// Each pass of the loop adds exactly one element, so the result has the length and the indices of
// `values`. A slot listed in `unreadable` appears as `Empty` here, and a caller who needs the
// difference has to look at that set.
std::vector<ICharacterSlotAccordingToCharEditorSaveFile>
CharacterEditorSaveFile::All(const std::string& currentScene, IBundleCache& bundlesCache, const LogError& logError,
                             ITemplatesCache& templatesCache) const {
    using Slot = ICharacterSlotAccordingToCharEditorSaveFile;
    std::vector<Slot> slots;
    for (std::size_t idx = 0; idx < values.size(); ++idx) {
        const Option<CharacterEditorSaveEntry>& entry = values[idx];
        if (!entry) {
            slots.emplace_back(Slot::Empty{});
            continue;
        }
        const SpawnableLocation location{CharacterId(static_cast<int>(idx), entry->data.template_.address())};
        const Option<CharacterEditorSaveDataResolved> resolved =
            entry->data.Resolve(bundlesCache, false, location, logError, templatesCache, true, true);
        // `Resolve` has already logged the cause; this message adds the slot's data. Only the
        // returned list shows the slot as empty: `values` keeps the entry, so a later save still
        // writes the character.
        if (!resolved) {
            logError(format("Failed to resolve save data: {}", entry->data), ErrorCategory::Critical_SaveError);
            slots.emplace_back(Slot::Empty{});
            continue;
        }
        switch (entry->locationType) {
        case SlotLocation::NotPlaced:
            slots.emplace_back(Slot::NotPlaced{*resolved});
            break;
        case SlotLocation::InCharacterSelection:
            slots.emplace_back(Slot::InCharacterSelection{*resolved});
            break;
        case SlotLocation::InTransporter:
            slots.emplace_back(Slot::InTransporter{*resolved});
            break;
        case SlotLocation::InScene:
            // With "A" stored, a call for scene "A" gives `InThisScene` and a call for "B" gives
            // `InOtherScene`, which carries the address along so that the caller knows where she
            // is.
            if (entry->placedInSceneAddress == currentScene) {
                slots.emplace_back(Slot::InThisScene{*resolved});
            } else {
                slots.emplace_back(Slot::InOtherScene{*resolved, entry->placedInSceneAddress});
            }
            break;
        default:
            // Reached only by a location type without a case above, so a new one fails loudly here
            // instead of leaving the list one element short and shifting the later slots.
            throw UnmatchedCase(entry->locationType);
        }
    }
    return slots;
}

// The count includes empty and unreadable slots.
std::string CharacterEditorSaveFile::ToString() const {
    return format("SaveFile(values: {})", values.size());
}

} // namespace dv::game
