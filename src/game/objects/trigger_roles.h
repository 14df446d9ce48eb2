#pragma once

#include "core/collections/ordered_map.h"
#include "game/forward.h"

#include <set>

namespace dv::game {

/// What one of an object's colliders is for: a set of flags.
enum class TriggerForwarderType {
    Main = 0,
    Drag = 1,
    ZoneEntering = 2,
    InteractionZone = 4,
    Snapper = 8,
    SnapperHolder = 16,
    Surface = 32,
    Click = 64,
    HandHeld = 128,
    LiquidContainer = 256,
    Other = 512,
    Trashcan = 1024,
    ObjectConsumer = 2048,
    HandHeldReceiver = 4096,
    ClothingReceiver = 8192,
    Clothing = 16384,
    Food = 32768,
    Eating = 65536,
    FallOnSurfaces = 131072,

    Zones = ZoneEntering | InteractionZone,
    DragAndInteractionZone = Drag | InteractionZone,
    ClickAndDrag = Click | Drag,
};

constexpr TriggerForwarderType operator|(TriggerForwarderType a, TriggerForwarderType b) {
    return static_cast<TriggerForwarderType>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr TriggerForwarderType& operator|=(TriggerForwarderType& a, TriggerForwarderType b) {
    return a = a | b;
}

constexpr bool hasRole(TriggerForwarderType roles, TriggerForwarderType role) {
    return (static_cast<int>(roles) & static_cast<int>(role)) != 0;
}

/// An object's colliders with their roles, in the order in which they were found.
using TriggerRoles = OrderedMap<Handle<TriggerForwarder>, TriggerForwarderType>;

enum class DraggedState : std::uint8_t {
    NotDragged,
    /// A finger holds this very object.
    IsRootDragged,
    /// It is carried along by what a finger holds.
    NonRootDragged,
};

/// What is being dragged anywhere in the location. Colliders that cannot react to it stay out of the physics.
struct DraggedObjectsState {
    /// The roles of all colliders of all dragged objects.
    TriggerForwarderType flags = TriggerForwarderType::Main;
    std::set<Handle<ZoneTypeObject>> zones;
    std::set<Handle<SnapType>> snapTypes;
    /// An empty handle is the generic character type.
    std::set<Handle<CharacterSnapType>> characterSnapTypes;

    bool operator==(const DraggedObjectsState&) const = default;
};

} // namespace dv::game
