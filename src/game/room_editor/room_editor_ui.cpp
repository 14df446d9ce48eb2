/*
 * Ties text names to the fields of the overlay, of a category panel, of the outline helper and of
 * a catalogue item, so that a template's data can fill them. The describe functions only declare
 * these bindings and touch no live object. Two functions do work at run time: one hands out the
 * stored flag that tells whether the editor was ever opened, the other finds a sub-category's
 * button by its link id. The headers forward-declare many of the types bound here, and the
 * includes supply their definitions.
 */
#include "game/room_editor/room_editor_ui.h"

#include "core/types/type_builder.h"
#include "engine/loop/application.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "game/audio/audio_container.h"
#include "game/room_editor/color_button_data.h"
#include "game/room_editor/group_header.h"
#include "game/room_editor/item_ui.h"
#include "game/room_editor/selected_item_buttons.h"
#include "kit/actions/ui_actions.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"
#include "kit/lists/dynamic_layout.h"
#include "kit/preferences/pref_val.h"
#include "kit/toggles/state_toggle.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

// Among the object fields, only the click sound, the mode toggle and the spawn actions go without
// notNull, so code that uses those three has to allow for an empty one. The accessors in the
// header return the fields as they are, without a check. A new field needs a line here as well as
// its declaration, since a member that is not described cannot be filled by name.
void RoomEditorUI::describe(TypeBuilder<RoomEditorUI>& type) {
    type.field("_buttonTemplateCategory", &RoomEditorUI::_buttonTemplateCategory).notNull();
    type.field("_buttonTemplatePack", &RoomEditorUI::_buttonTemplatePack).notNull();
    type.field("_buttonExit", &RoomEditorUI::_buttonExit).notNull();
    type.field("_expandCollapseButton", &RoomEditorUI::_expandCollapseButton).notNull();
    type.field("_packsButton", &RoomEditorUI::_packsButton).notNull();
    type.field("_presetsButton", &RoomEditorUI::_presetsButton).notNull();
    type.field("_selectedItemButtonsTemplate", &RoomEditorUI::_selectedItemButtonsTemplate).notNull();
    type.field("_packsBg", &RoomEditorUI::_packsBg).notNull();
    type.field("_presetsPopup", &RoomEditorUI::_presetsPopup).notNull();
    type.field("_packNameTitle", &RoomEditorUI::_packNameTitle).notNull();
    type.field("_clickOnObjectInSceneSound", &RoomEditorUI::_clickOnObjectInSceneSound);
    type.field("_minFurnitureSizeInUI", &RoomEditorUI::_minFurnitureSizeInUI);
    type.field("_expandCollapseTweenItems", &RoomEditorUI::_expandCollapseTweenItems).notNull();
    type.field("_expandCollapseTweenTopBar", &RoomEditorUI::_expandCollapseTweenTopBar).notNull();
    type.field("_expandCollapseColorsTween", &RoomEditorUI::_expandCollapseColorsTween).notNull();
    type.field("_topLeftSideShowTween", &RoomEditorUI::_topLeftSideShowTween).notNull();
    type.field("_tweenAppear", &RoomEditorUI::_tweenAppear).notNull();
    type.field("_tweenPacks", &RoomEditorUI::_tweenPacks).notNull();
    type.field("_tweenExitButton", &RoomEditorUI::_tweenExitButton).notNull();
    type.field("_itemsScrollRect", &RoomEditorUI::_itemsScrollRect).notNull();
    type.field("_colorsScrollRect", &RoomEditorUI::_colorsScrollRect).notNull();
    type.field("_groupUiTemplate", &RoomEditorUI::_groupUiTemplate).notNull();
    // A number cannot be null, so it carries no such mark. This one and _screenshotAddToScaleExtra
    // start at 0.3 in the class, which stands when nothing sets them.
    type.field("_appearAnimDuration", &RoomEditorUI::_appearAnimDuration);
    type.field("_screenshotAddToScaleExtra", &RoomEditorUI::_screenshotAddToScaleExtra);
    type.field("_itemsLayout", &RoomEditorUI::_itemsLayout).notNull();
    type.field("_colorsLayout", &RoomEditorUI::_colorsLayout).notNull();
    type.field("_roomModeState", &RoomEditorUI::_roomModeState);
    type.field("_itemTemplate", &RoomEditorUI::_itemTemplate).notNull();
    // The one field here that the overlay owns. The other object fields are handles to things that
    // live elsewhere.
    type.field("_onSpawnItem", &RoomEditorUI::_onSpawnItem);
    type.field("_trashCanPivot", &RoomEditorUI::_trashCanPivot).notNull();
    type.field("_categoryVisualParent", &RoomEditorUI::_categoryVisualParent).notNull();
}

// Returns a reference to one shared value, so a caller that sets it changes what the others read.
// The value is kept with the application instead of in a plain static variable, which ties its
// lifetime to the application's.
kit::StoredValue<bool>& RoomEditorUI::wasEnteredOnce() {
    // The type serves as the key to the application's slot. Being local to this function, it
    // cannot be named outside, so the flag is reached only through here.
    struct Cached {
        // Reads false until something has been stored under this key. With another key, a player
        // who has already opened the editor would count as one who never did.
        kit::StoredValue<bool> value = kit::PrefVal::Bool("RoomEditorUI.wasEnteredOnce", false);
    };
    return app().local<Cached>().value;
}

void RoomEditorCategoryUI::describe(TypeBuilder<RoomEditorCategoryUI>& type) {
    // Not marked notNull: a panel without sub-categories is valid, and then each lookup gives an
    // empty handle.
    type.field("_subCategoryButtons", &RoomEditorCategoryUI::_subCategoryButtons);
}

Handle<kit::UIButton> RoomEditorCategoryUI::subCategoryButton(const std::string& buttonLinkId) const {
    // The lookup gives a pointer into the dictionary, or null for an unknown id. The handle is
    // returned by value, so the caller does not depend on the dictionary's storage. An id that is
    // present with an empty handle looks the same to the caller as an absent one, so the result
    // has to be tested before use.
    const Handle<kit::UIButton>* button = _subCategoryButtons.find(buttonLinkId);
    return button ? *button : Handle<kit::UIButton>();
}

// None of these is marked as required, so a helper may be set up with only some of its renderers
// and materials.
void OutlineMonoHelper::describe(TypeBuilder<OutlineMonoHelper>& type) {
    type.field("_renderers", &OutlineMonoHelper::_renderers);
    type.field("_meshRenderers", &OutlineMonoHelper::_meshRenderers);
    type.field("_thickness", &OutlineMonoHelper::_thickness);
    type.field("_thicknessUI", &OutlineMonoHelper::_thicknessUI);
    type.field("_count", &OutlineMonoHelper::_count);
    type.field("_color", &OutlineMonoHelper::_color);
    type.field("_outlineMaterial", &OutlineMonoHelper::_outlineMaterial);
    type.field("_outlineMaterialRawImage", &OutlineMonoHelper::_outlineMaterialRawImage);
    type.field("_outlineMaterialsMesh", &OutlineMonoHelper::_outlineMaterialsMesh);
}

// Only the button and the image template are required. The remaining handles may be empty, so one
// class can serve items that look different, and code that fills an item has to test each optional
// part first.
void RoomEditorItemUI::describe(TypeBuilder<RoomEditorItemUI>& type) {
    type.field("_rawImages", &RoomEditorItemUI::_rawImages);
    type.field("_images", &RoomEditorItemUI::_images);
    type.field("_colorButton", &RoomEditorItemUI::_colorButton);
    type.field("_text", &RoomEditorItemUI::_text);
    type.field("_hoverText", &RoomEditorItemUI::_hoverText);
    type.field("_button", &RoomEditorItemUI::_button).notNull();
    type.field("_styleToggle", &RoomEditorItemUI::_styleToggle);
    type.field("_notSeenNotification", &RoomEditorItemUI::_notSeenNotification);
    type.field("_appearTween", &RoomEditorItemUI::_appearTween);
    type.field("_hideInProductionGo", &RoomEditorItemUI::_hideInProductionGo);
    type.field("_paintableIconGo", &RoomEditorItemUI::_paintableIconGo);
    type.field("_imageTemplate", &RoomEditorItemUI::_imageTemplate).notNull();
}

} // namespace dv::game
