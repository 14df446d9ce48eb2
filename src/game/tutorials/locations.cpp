/*
 * Compares and prints the values that say where the player is, and keeps the objects that step
 * conditions recorded. The location types hold a case next to their payloads, and equality,
 * printing and validation look at the case first so that an inactive payload has no effect.
 * Recorded objects go into ordered sets by slot and stay there after the objects are gone. Readers
 * filter them through `isAlive` at the moment of use, which lets the caller tell a slot that was
 * never filled from one whose objects have all vanished.
 */
#include "game/tutorials/locations.h"

#include "core/types/enum_names.h"
#include "core/types/type_builder.h"
#include "game/objects/interactable_object.h"
#include "game/states/conditions.h"

namespace dv::game::tutorials {

namespace {

// `A` is deduced for the `RxVal` members. The two `RxRef<bool>` members are passed with `<bool>`
// spelled out, because deduction does not consider user-defined conversions to `RxVal<bool>`.
template <class A>
bool sameSource(const RxVal<A>& a, const RxVal<A>& b) {
    return a == b;
}

} // namespace

// `TutorialManager::setLocation` ignores a location equal to the current one, so this decides what
// counts as a new entry. `conditionsSamplable` is compared by pointer: two inits that each made
// their own instance differ even if all else matches.
bool InGameInits::operator==(const InGameInits& other) const {
    return postLoadInitCommonArgs == other.postLoadInitCommonArgs && audio == other.audio &&
           objectCullingManager == other.objectCullingManager && sameSource(pickedUpItemsRx, other.pickedUpItemsRx) &&
           sameSource(characterSelectionActiveRx, other.characterSelectionActiveRx) &&
           sameSource<bool>(characterSelectionButtonEnabledRx, other.characterSelectionButtonEnabledRx) &&
           sameSource<bool>(floorChangeEnabledRx, other.floorChangeEnabledRx) &&
           conditionsSamplable == other.conditionsSamplable;
}

std::string InGameInits::ToString() const {
    return format("InGameInits(postLoadInitCommonArgs: {}, audio: {}, objectCullingManager: {}, pickedUpItemsRx: {}, "
                  "characterSelectionActiveRx: {}, characterSelectionButtonEnabledRx: {}, floorChangeEnabledRx: {}, "
                  "conditionsSamplable: {})",
                  postLoadInitCommonArgs.isEmpty() ? "none" : "set", audio.isEmpty() ? "none" : "set",
                  objectCullingManager.isEmpty() ? "none" : "set", pickedUpItemsRx.ToString(),
                  characterSelectionActiveRx.ToString(), characterSelectionButtonEnabledRx.ToString(),
                  floorChangeEnabledRx.ToString(), conditionsSamplable ? "set" : "none");
}

bool LocationState::operator==(const LocationState& other) const {
    if (_case != other._case) {
        return false;
    }
    // Only the payload of the active case is compared. Two menu states are equal when their
    // screens are, whatever `_inGame` holds.
    switch (_case) {
    case Case::InGame:
        return _inGame == other._inGame;
    case Case::MenuState:
        return _menuState == other._menuState;
    case Case::None:
        return true;
    }
    // Reached only by a value outside the enum, since each named case returns above.
    throw std::logic_error("LocationState: unknown case " + std::to_string(static_cast<int>(_case)));
}

std::string LocationState::ToString() const {
    return format("LocationState({}, {}, {}, {})", enumName(_case), _case == Case::InGame ? _inGame.ToString() : "",
                  _case == Case::MenuState ? std::string(enumName(_menuState)) : "", _case == Case::None ? "Unit" : "");
}

void LocationSerializable::describe(TypeBuilder<LocationSerializable>& type) {
    type.field("_inGame", &LocationSerializable::_inGame);
    type.field("_menuState", &LocationSerializable::_menuState);
    type.field("__case", &LocationSerializable::_case);
}

// Only the case flips, and the payload stays. Going from the menu to the location and back gives
// the same `_menuState` again.
void LocationSerializable::ChangeVariant() {
    switch (_case) {
    case Case::InGame:
        _case = Case::MenuState;
        return;
    case Case::MenuState:
        _case = Case::InGame;
        return;
    }
    throw std::logic_error("LocationSerializable: unknown case " + std::to_string(static_cast<int>(_case)));
}

std::vector<std::string> LocationSerializable::BlacklistedValidationFields() const {
    // Names the field that the active case does not use, spelled as in `describe`: an in-game test
    // lists `_menuState`.
    switch (_case) {
    case Case::InGame:
        return {"_menuState"};
    case Case::MenuState:
        return {"_inGame"};
    }
    throw std::out_of_range("LocationSerializable: unknown case " + std::to_string(static_cast<int>(_case)));
}

bool LocationSerializable::operator==(const LocationSerializable& other) const {
    // `_menuState` may hold a leftover value while the case is `InGame`, as after `ChangeVariant`,
    // so it counts only when both sides are menu tests.
    return _case == other._case && (_case == Case::InGame || _menuState == other._menuState);
}

std::string LocationSerializable::ToString() const {
    return format("LocationSerializable({}, {})", enumName(_case),
                  _case == Case::InGame ? std::string("Unit") : std::string(enumName(_menuState)));
}

void LocationsStorage::Add(const InitHandle& object, ObjectIdentifier key) {
    if (OrderedSet<InitHandle>* set = dict.find(key)) {
        set->insert(object);
    } else {
        // A slot is created together with its first object, never empty. `has` can therefore mean
        // that something was recorded.
        dict.set(key, OrderedSet<InitHandle>{object});
    }
}

void LocationsStorage::Add(const InitHandle& object, ObjectIdentifierPointer pointer) {
    // Each value is mapped by name instead of being cast, so an unknown number throws and cannot
    // open a slot of its own.
    switch (pointer) {
    case ObjectIdentifierPointer::None:
        return;
    case ObjectIdentifierPointer::Object1:
        Add(object, ObjectIdentifier::Object1);
        return;
    case ObjectIdentifierPointer::Object2:
        Add(object, ObjectIdentifier::Object2);
        return;
    }
    throw std::logic_error("ObjectIdentifierPointer: unknown value " + std::to_string(static_cast<int>(pointer)));
}

// Dead objects are skipped but not removed, so the result can be empty while `has` is still true
// for the slot.
std::vector<InitHandle> LocationsStorage::alive(ObjectIdentifier key) const {
    std::vector<InitHandle> result;
    if (const OrderedSet<InitHandle>* set = dict.find(key)) {
        for (const InitHandle& init : *set) {
            if (isAlive(init)) {
                result.push_back(init);
            }
        }
    }
    return result;
}

InitHandle LocationsStorage::first(ObjectIdentifier key) const {
    if (const OrderedSet<InitHandle>* set = dict.find(key)) {
        for (const InitHandle& init : *set) {
            if (isAlive(init)) {
                return init;
            }
        }
    }
    // An unfilled slot and one whose objects are all gone both give an empty handle.
    return {};
}

bool isAlive(const InitHandle& init) {
    return init && !init->wasDestroyed() && init->getTransform();
}

std::string ObjectIdForSorting(const InteractableObjectBaseInit& init) {
    return init.objectLocation().GetSource().Fold([](const TemplateAddress& address) { return address.v; },
                                                  [](const SceneObjectId& id) { return id.v; },
                                                  [](const NestedId& id) { return id.v; });
}

} // namespace dv::game::tutorials
