#pragma once

// Where the player is, as the tutorials see it, and the objects that a step's conditions remembered.

#include "core/collections/ordered_map.h"
#include "core/collections/ordered_set.h"
#include "core/types/type_builder.h"
#include "core/values/option_queries.h"
#include "game/objects/tutorial_hooks.h"

namespace dv::game {

class ConditionsSamplable;

namespace tutorials {

using UIAnimationState = MenuUIAnimationState;
using SimpleGameEvent = TutorialSimpleGameEvent;
using InitHandle = Handle<InteractableObjectBaseInit>;

/// The slot under which conditions remember the objects that they matched.
enum class ObjectIdentifier { Object1 = 1, Object2 = 2 };
/// Where a condition records its object; `None` records nothing.
enum class ObjectIdentifierPointer { None = 0, Object1 = 1, Object2 = 2 };

/// Everything that in-game tutorials need of the location.
struct InGameInits {
    CommonArgs postLoadInitCommonArgs;
    Handle<AudioManagerInit> audio;
    Handle<ObjectCullingManager> objectCullingManager;
    RxVal<PickedUpObjects> pickedUpItemsRx;
    RxVal<DrawerState::OpenState> characterSelectionActiveRx;
    RxRef<bool> characterSelectionButtonEnabledRx;
    RxRef<bool> floorChangeEnabledRx;
    std::shared_ptr<ConditionsSamplable> conditionsSamplable;

    bool operator==(const InGameInits& other) const;
    std::string ToString() const;
};

/// Nowhere yet, the main menu in one of its screens, or a loaded location.
class LocationState {
public:
    enum class Case { InGame = 0, MenuState = 1, None = 2 };

    LocationState() : _case(Case::None) {}
    LocationState(InGameInits inits) : _case(Case::InGame), _inGame(std::move(inits)) {}
    LocationState(UIAnimationState state) : _case(Case::MenuState), _menuState(state) {}
    LocationState(Unit) : LocationState() {}

    Case case_() const { return _case; }
    Option<InGameInits> AsInGame() const { return Opt(_case == Case::InGame, _inGame); }
    Option<UIAnimationState> AsMenuState() const { return Opt(_case == Case::MenuState, _menuState); }
    Option<Unit> AsNone() const { return Opt(_case == Case::None, Unit()); }
    const InGameInits* inGame() const { return _case == Case::InGame ? &_inGame : nullptr; }

    bool operator==(const LocationState& other) const;
    std::string ToString() const;

private:
    Case _case;
    InGameInits _inGame;
    UIAnimationState _menuState = UIAnimationState::Initial;
};

/// The authored form of a location test: in a location, or in the menu on one screen.
class LocationSerializable {
public:
    enum class Case { InGame = 0, MenuState = 1 };

    static void describe(TypeBuilder<LocationSerializable>& type);

    LocationSerializable() = default;
    LocationSerializable(Unit) : _case(Case::InGame) {}
    LocationSerializable(UIAnimationState state) : _menuState(state), _case(Case::MenuState) {}

    Case case_() const { return _case; }
    Option<Unit> AsInGame() const { return Opt(_case == Case::InGame, Unit()); }
    Option<UIAnimationState> AsMenuState() const { return Opt(_case == Case::MenuState, _menuState); }
    void ChangeVariant();
    std::vector<std::string> BlacklistedValidationFields() const;

    bool operator==(const LocationSerializable& other) const;
    std::string ToString() const;

private:
    Unit _inGame;
    UIAnimationState _menuState = UIAnimationState::Initial;
    Case _case = Case::InGame;
};

/// The objects that conditions recorded, by slot. Every chosen step owns its own copy.
class LocationsStorage {
public:
    LocationsStorage() = default;
    LocationsStorage(const LocationsStorage&) = default;

    void Add(const InitHandle& object, ObjectIdentifier key);
    void Add(const InitHandle& object, ObjectIdentifierPointer pointer);
    void Clear() { dict.clear(); }
    /// Those of the slot that still exist, in the order in which they were recorded.
    std::vector<InitHandle> alive(ObjectIdentifier key) const;
    /// The first of the slot that still exists.
    InitHandle first(ObjectIdentifier key) const;
    bool has(ObjectIdentifier key) const { return dict.find(key) != nullptr; }

    OrderedMap<ObjectIdentifier, OrderedSet<InitHandle>> dict;
};

/// An object that still exists and takes part in its location.
bool isAlive(const InitHandle& init);

/// A stable text key of an object: its template address, scene object id or nested id.
std::string ObjectIdForSorting(const InteractableObjectBaseInit& init);

} // namespace tutorials
} // namespace dv::game
