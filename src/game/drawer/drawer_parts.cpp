/*
 * Registers the fields of the drawer's components under string keys and defines the few methods
 * that do more than return a member. Collider callbacks from both kinds of area go through
 * report(), which resolves the collider to its object and pushes a contact to subscribers. The
 * surface area also answers whether an object may go in and passes landings on through a second
 * subject. Nothing here moves or stores an object; that is left to whoever subscribes.
 */
#include "game/drawer/drawer_parts.h"

#include "core/types/type_builder.h"
#include "engine/collision/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "game/controls/scroll_view_events.h"
#include "game/drawer/drawer_settings.h"
#include "game/objects/interactable_object.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

void CharacterSelectionButton::describe(TypeBuilder<CharacterSelectionButton>& type) {
    type.base<Component>();
    type.field("_iconActive", &CharacterSelectionButton::_iconActive).notNull();
    type.field("_iconInactive", &CharacterSelectionButton::_iconInactive).notNull();
    type.field("_button", &CharacterSelectionButton::_button).notNull();
}

void CharacterSelectionButton::Apply(Handle<Sprite> icon, Handle<Sprite> iconSelected, const UIButton::Data& button,
                                     const ITracker& tracker) const {
    // The selected sprite goes to the active image and the plain one to the inactive image. Both
    // are set on every call, and which of them shows is not decided here.
    _iconActive->setSprite(iconSelected);
    _iconInactive->setSprite(icon);
    _button->Apply(button, tracker);
}

void CharacterSelectionTriggers::describe(TypeBuilder<CharacterSelectionTriggers>& type) {
    type.base<Component>();
    type.field("_collider", &CharacterSelectionTriggers::_collider).notNull();
}

// A collider with no forwarder, or whose forwarder has no parent object, is dropped silently, so
// subscribers never get a contact with a null object. Contacts are not merged: two forwarders with
// the same parent give two.
void CharacterSelectionTriggers::report(bool entered, const Collider& other) const {
    if (const auto* forwarder = other.sceneObject().component<TriggerForwarder>();
        forwarder && forwarder->parentObject()) {
        _onTriggerSubject.Push({entered, forwarder->parentObject()});
    }
}

void CharacterSelectionSurfaceCollider::describe(TypeBuilder<CharacterSelectionSurfaceCollider>& type) {
    type.base<CharacterSelectionTriggers>();
}

bool CharacterSelectionSurfaceCollider::CanBePlacedIntoCharacterSelection(InteractableObjectBaseInit& init) const {
    // The qualifier is needed: the bare name would find this member first and call itself without
    // end.
    return game::CanBePlacedIntoCharacterSelection(init);
}

void CharacterSelectionSurfaceCollider::onLand(InteractableObjectBaseInit& init) {
    _onLand.Push(init);
}

void EnterCharacterEditorButtonUI::describe(TypeBuilder<EnterCharacterEditorButtonUI>& type) {
    using Button = EnterCharacterEditorButtonUI;
    type.base<Component>();
    type.field("_button", &Button::_button).notNull();
    type.field("_sortingData", &Button::_sortingData);
    type.field("_sortingTransform", &Button::_sortingTransform);
    // May stay null, unlike the button, so users of objectInFront() have to check it.
    type.field("_objectInFront", &Button::_objectInFront);
    type.field("_width", &Button::_width).nonZero();
}

Transform& EnterCharacterEditorButtonUI::sortingTransform() const {
    return _sortingTransform ? *_sortingTransform : transform();
}

void CharacterSelectionLimitedCharactersEditorUI::describe(
    TypeBuilder<CharacterSelectionLimitedCharactersEditorUI>& type) {
    using Button = CharacterSelectionLimitedCharactersEditorUI;
    type.base<Component>();
    type.field("_button", &Button::_button).notNull();
    // The default is white at alpha 0.45, which keeps the picture's own colours and only fades it.
    type.field("_overlayColor", &Button::_overlayColor);
    type.field("_objectInFront", &Button::_objectInFront);
}

void CharacterSelectionWorldCanvasPart::describe(TypeBuilder<CharacterSelectionWorldCanvasPart>& type) {
    using Strip = CharacterSelectionWorldCanvasPart;
    type.base<Component>();
    type.field("_scrollRect", &Strip::scrollRect).notNull();
    type.field("_background", &Strip::background).notNull();
    type.field("_backgroundUI", &Strip::backgroundUI).notNull();
    type.field("_contents", &Strip::contents).notNull();
    // This one is a trigger area too, with its own onTrigger() stream apart from that of the
    // trigger collider below.
    type.field("_surfaceCollider", &Strip::surfaceCollider).notNull();
    type.field("_triggerCollider", &Strip::triggerCollider).notNull();
    type.field("_openCloseTweenManager", &Strip::openCloseTweenManager).notNull();
    type.field("_scrollViewEvents", &Strip::scrollViewEvents).notNull();
}

} // namespace dv::game
