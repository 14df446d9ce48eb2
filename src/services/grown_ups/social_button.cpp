/*
 * Passes the clicks of the authored button on to the component's own stream, from onEnable until
 * onDisable disposes of the subscription's tracker.
 */
#include "services/grown_ups/social_button.h"

#include "core/types/type_builder.h"
#include "engine/ui/button.h"

namespace dv::services {

void SocialButton::describe(TypeBuilder<SocialButton>& type) {
    type.base<Component>();
    type.field("link", &SocialButton::link);
    type.field("button", &SocialButton::button).notNull();
}

void SocialButton::onEnable() {
    button->onClick().Subscribe(_whileEnabled, [this] { OnButtonClickInvoke(); });
}

} // namespace dv::services
