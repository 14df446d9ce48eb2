/*
 * Fills a message box and shows it, with the style choosing the colour of the title. The button
 * hides the object without destroying it, so one box can serve many messages.
 */
#include "services/console/popup_message.h"

#include "core/types/type_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::services {
namespace {

Color colorOf(PopupMessage::MessageStyle style) {
    switch (style) {
    case PopupMessage::MessageStyle::Default:
        return {0, 0, 0, 1};
    case PopupMessage::MessageStyle::Success:
        return {0, 1, 0, 1};
    case PopupMessage::MessageStyle::Error:
        return {1, 0, 0, 1};
    }
    // Reached only by a value outside the three styles, such as one cast from a number.
    throw std::out_of_range("style");
}

} // namespace

void PopupMessage::describe(TypeBuilder<PopupMessage>& type) {
    type.base<Component>();
    type.field("_title", &PopupMessage::_title).notNull();
    type.field("_description", &PopupMessage::_description).notNull();
    type.field("_okButton", &PopupMessage::_okButton).notNull();
}

void PopupMessage::onWake() {
    _okButton->onClick().Subscribe(AsDisposableTracker(*this), [this] { sceneObject().setActive(false); });
    // An instance hides itself on waking, so it stays out of sight until Show has given it a
    // message.
    sceneObject().setActive(false);
}

void PopupMessage::Show(std::string title, std::string description, MessageStyle style) {
    _title->setText(std::move(title));
    _title->setColor(colorOf(style));
    _description->setText(std::move(description));
    sceneObject().setActive(true);
}

} // namespace dv::services
