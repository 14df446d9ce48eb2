/*
 * Converts an item's place between its variant forms and the JSON of its save record. On saving,
 * the held case is written under a key of its own, and on loading the keys present decide which
 * case is rebuilt. The save form carries coordinates, and ToRuntime reduces it to the runtime
 * form, which has none. The variants are opened through the same small helpers, and the ToString
 * methods nest, the unions printing whichever case they hold.
 */
#include "game/saving/item_position.h"

#include "game/saving/record_json.h"

namespace dv::game {
namespace {

// These keys are the stored format: changing one would leave the records already written under it
// unrecognised.
constexpr auto POSITION_KEY = "pos";
constexpr auto LOC_POSITION_KEY = "lpos";
constexpr auto TAB_LOCATION = "tab";
constexpr auto GRAV_CHAMBER_ID = "gcid";
constexpr auto ID_TAB = "t";
constexpr auto ID_IDX = "i";

// Gives a copy of the held value, or None when another case is held, so the result does not depend
// on the variant afterwards.
template <class Case, class Variant>
Option<Case> caseOf(const Variant& variant) {
    const Case* held = std::get_if<Case>(&variant);
    return held ? Some(*held) : None;
}

// The names in `cases` must follow the order of the variant's alternatives, one for each, since
// index() picks the name: a runtime place holding a LocationInTab has index 1 and prints the
// second name.
template <class Variant>
std::string unionText(std::string_view name, std::span<const char* const> cases, const Variant& variant) {
    const std::string payload = std::visit([](const auto& held) { return dv::ToString(held); }, variant);
    return format("{}({}, {})", name, cases[variant.index()], payload);
}

// A member that is not an object counts as absent, so a record with "tab": null goes on to the
// next key.
const Json* objectMember(const Json& record, std::string_view key) {
    const Json* member = record.find(key);
    return member && member->isObject() ? member : nullptr;
}

// The number is read wide and checked before it is narrowed; otherwise -1 would wrap to 4294967295
// and 4294967296 to 0.
TabIndex readTabIndex(const Json& json) {
    if (!std::in_range<std::uint32_t>(json.asInt64())) {
        json.throwExpected("an index");
    }
    return {static_cast<std::uint32_t>(json.asInt64())};
}

} // namespace

std::string TabIndex::ToString() const {
    return format("Index(index: {})", index);
}

std::string LocationInTab::ToString() const {
    return format("LocationInTab(tabId: {}, index: {})", tabId, index);
}

std::string NestedItemPosition::ToString() const {
    return format("NestedItemPosition(position: {})", position);
}

std::string GravityChamberSavePosition::ToString() const {
    return format("SavePosition(localPosition: {}, localRotation: {}, id: {})", localPosition, localRotation, id);
}

Option<LocationInTab> ItemPositionRuntime::AsLocationInTab() const {
    return caseOf<LocationInTab>(_place);
}

Option<SceneObjectId> ItemPositionRuntime::AsGravityChamberId() const {
    return caseOf<SceneObjectId>(_place);
}

// The nested stub also answers CharacterSelection, as does everything but a gravity chamber id.
SpecialLocationEnum ItemPositionRuntime::specialLocationEnum() const {
    return std::holds_alternative<SceneObjectId>(_place) ? SpecialLocationEnum::GravityChamber
                                                         : SpecialLocationEnum::CharacterSelection;
}

std::string ItemPositionRuntime::ToString() const {
    return unionText("ItemPositionRuntime", std::array{"NestedItemPositionStub", "LocationInTab", "GravityChamberId"},
                     _place);
}

Option<Vector3> ItemPositionSaveData::AsRegularPosition() const {
    return caseOf<Vector3>(_place);
}

Option<NestedItemPosition> ItemPositionSaveData::AsNestedPosition() const {
    return caseOf<NestedItemPosition>(_place);
}

Option<LocationInTab> ItemPositionSaveData::AsLocationInTab() const {
    return caseOf<LocationInTab>(_place);
}

Option<GravityChamberSavePosition> ItemPositionSaveData::AsGravityChamberId() const {
    return caseOf<GravityChamberSavePosition>(_place);
}

// None means a regular position. A nested one loses its coordinates here, and a chamber keeps just
// its id.
Option<ItemPositionRuntime> ItemPositionSaveData::ToRuntime() const {
    if (AsNestedPosition()) {
        return NestedItemPositionStub();
    }
    if (const auto tab = AsLocationInTab()) {
        return *tab;
    }
    if (const auto chamber = AsGravityChamberId()) {
        return chamber->id;
    }
    return None;
}

// Other cases' keys are not removed, so the record must not hold one already: a "tab" object left
// beside a new "pos" would win on reading.
void ItemPositionSaveData::WriteToJObject(Json& record) const {
    if (const auto regular = AsRegularPosition()) {
        record[POSITION_KEY] = toJson(*regular);
    } else if (const auto nested = AsNestedPosition()) {
        record[LOC_POSITION_KEY] = toJson(nested->position);
    } else if (const auto tab = AsLocationInTab()) {
        record[TAB_LOCATION] = Json::object({{ID_TAB, tab->tabId._id}, {ID_IDX, tab->index.index}});
    } else {
        // The last of the four cases, so the dereference relies on the checks above covering the
        // others.
        const auto chamber = *AsGravityChamberId();
        record[GRAV_CHAMBER_ID] =
            Json::object({{"p", toJson(chamber.localPosition)}, {"r", chamber.localRotation}, {"i", chamber.id.v}});
    }
}

// "pos" is tried last and is required once no other key holds an object.
ItemPositionSaveData ItemPositionSaveData::ReadFromJObject(const Json& record) {
    if (const Json* chamber = objectMember(record, GRAV_CHAMBER_ID)) {
        return GravityChamberSavePosition{
            readVector3(chamber->at("p")), chamber->at("r").asFloat(), {chamber->at("i").asString()}};
    }
    if (const Json* tab = objectMember(record, TAB_LOCATION)) {
        return LocationInTab{{tab->at(ID_TAB).asString()}, readTabIndex(tab->at(ID_IDX))};
    }
    if (const Json* nested = objectMember(record, LOC_POSITION_KEY)) {
        return NestedItemPosition{readVector2(*nested)};
    }
    return readVector3(record.at(POSITION_KEY));
}

// A key counts whatever its value, so a record with a malformed place is still handed to
// ReadFromJObject and does not pass for one without a place.
Option<ItemPositionSaveData> ItemPositionSaveData::ReadIfPresent(const Json& record) {
    for (const char* key : {POSITION_KEY, LOC_POSITION_KEY, TAB_LOCATION, GRAV_CHAMBER_ID}) {
        if (record.contains(key)) {
            return ReadFromJObject(record);
        }
    }
    return None;
}

std::string ItemPositionSaveData::ToString() const {
    return unionText("ItemPositionSaveData",
                     std::array{"RegularPosition", "NestedPosition", "LocationInTab", "GravityChamberId"}, _place);
}

} // namespace dv::game
