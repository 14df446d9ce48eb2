#pragma once

#include "core/types/type_fwd.h"
#include "engine/scene/component.h"

namespace dv::engine {

/// Fingers reach the interface only while an event system is enabled, as the events of pointer_event.h, before each
/// frame's update. Switching it off releases whatever is held without a click, and those fingers stay
/// unheard until they lift. Ray casters answer either way.
class EventSystem final : public Component {
public:
    static void describe(TypeBuilder<EventSystem>& type);

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace dv::engine
