#pragma once

#include "core/types/type_fwd.h"
#include "engine/assets/asset.h"
#include "game/forward.h"

namespace dv::engine {
class Sprite;
}

namespace dv::services {
struct TemplateAddress;
}

namespace dv::game {

/// One page of the drawer.
struct TabData {
    static void describe(TypeBuilder<TabData>& type);

    /// Saves name it.
    std::string id;
    std::string analyticsName;
    Handle<Sprite> icon;
    Handle<Sprite> iconSelected;
    Handle<Sprite> background;
};

class CharacterSelectionSettings final : public Asset {
public:
    struct Data {
        static void describe(TypeBuilder<Data>& type);

        bool showTabs = false;
        std::vector<TabData> tabs;
    };

    static void describe(TypeBuilder<CharacterSelectionSettings>& type);

    bool allowPlacingSceneObjectsInside() const { return _allowPlacingSceneObjectsInside; }
    const Data& data() const { return _data; }

private:
    bool _allowPlacingSceneObjectsInside = false;
    Data _data;
};

/// A property of what belongs to the house it stands in and must not be carried to another location in the drawer: the
/// parts of the rooms that the room editor places, such as a lift, which a location keeps only one of and would throw
/// away a second of, the openings that the lift stops at, the doors, the backgrounds and the spots that a vehicle
/// drives to.
class IStaysInItsHouse {
public:
    virtual ~IStaysInItsHouse() = default;
};

/// What names the templates of the things that work the rooms of a house, the doors and the light switches, which the
/// house's rebuild finds by their templates and which must stay in it. The room editor's settings answer it.
class ITemplatesThatWorkTheRooms {
public:
    virtual ~ITemplatesThatWorkTheRooms() = default;

    virtual bool WorksTheRooms(const services::TemplateAddress& address) const = 0;
};

/// What stays in its house, and the doors and the light switches that the room editor's settings name, which work the
/// rooms of their house.
bool BelongsToItsHouse(const InteractableObjectBaseInit& init);

/// Nothing on a cord may go in, nothing that belongs to its house, and what belongs to the scene only if the settings
/// say so.
bool CanBePlacedIntoCharacterSelection(const InteractableObjectBaseInit& init);

} // namespace dv::game
