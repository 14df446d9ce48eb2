/*
 * Describes the drawer's tabs and settings, and holds the rule for what may go into the drawer.
 * The rule combines an object's properties, its template and its location with one switch from the
 * settings. DrawerTab applies it to an item's root and to its riders, so it must hold for each
 * object by itself.
 */
#include "game/drawer/drawer_settings.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/props/wire_element.h"

namespace dv::game {

void TabData::describe(TypeBuilder<TabData>& type) {
    // DrawerTab::PostLoad matches saved places against this id, so objects saved under an id that
    // has since changed are not taken in.
    type.field("_id", &TabData::id);
    type.field("_analyticsName", &TabData::analyticsName);
    type.field("_icon", &TabData::icon).notNull();
    type.field("_iconSelected", &TabData::iconSelected).notNull();
    type.field("_background", &TabData::background).notNull();
}

void CharacterSelectionSettings::Data::describe(TypeBuilder<Data>& type) {
    type.field("_showTabs", &Data::showTabs);
    type.field("_tabs", &Data::tabs);
}

void CharacterSelectionSettings::describe(TypeBuilder<CharacterSelectionSettings>& type) {
    type.field("_allowPlacingSceneObjectsInside", &CharacterSelectionSettings::_allowPlacingSceneObjectsInside);
    type.field("_data", &CharacterSelectionSettings::_data);
}

namespace {

/// A door or a light switch of the room editor's, which the house's rebuild finds by its template.
bool worksTheRooms(const InteractableObjectBaseInit& init) {
    const auto rooms = init.initParameters().roomEditorSettings.as<ITemplatesThatWorkTheRooms>();
    // Settings that don't offer the interface give None, and so does an object without a template
    // address; either way the answer is false.
    const Option<TemplateAddress> address = rooms ? init.maybeTemplateAddress() : None;
    return address && rooms->WorksTheRooms(*address);
}

} // namespace

bool BelongsToItsHouse(const InteractableObjectBaseInit& init) {
    return init.HasProperty<IStaysInItsHouse>() || worksTheRooms(init);
}

// The switch is read only for objects located in the scene. With its default of false, a scene
// object is refused, while one located elsewhere passes if the first two tests do.
bool CanBePlacedIntoCharacterSelection(const InteractableObjectBaseInit& init) {
    // The drawer brings what it holds into every location.
    return !init.HasProperty<WireElement>() && !BelongsToItsHouse(init) &&
           (!init.objectLocation().asScene() ||
            init.initParameters().characterSelectionSettings->allowPlacingSceneObjectsInside());
}

} // namespace dv::game
