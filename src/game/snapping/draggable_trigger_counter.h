#pragma once

#include "core/reactive/rx_ref.h"
#include "engine/collision/trigger_listener.h"
#include "engine/scene/component.h"
#include "game/forward.h"

#include <set>

namespace dv::game {

/// Knows which colliders of draggable objects are inside its own.
class DraggableTriggerCounter final : public Component, public TriggerListener {
public:
    using Triggers = std::set<Handle<TriggerForwarder>>;

    static void describe(TypeBuilder<DraggableTriggerCounter>& type);

    RxVal<Triggers> triggerObjects() const { return _triggerObjects; }

private:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    std::vector<Handle<TriggerForwarder>> _blackList;
    RxRef<Triggers> _triggerObjects{{}, std::equal_to<Triggers>()};
};

/// Hides the colliders beside it from every counter.
class DraggableTriggerCounterBlacklist final : public Component {};

} // namespace dv::game
