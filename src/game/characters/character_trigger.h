#pragma once

#include "game/characters/forward.h"
#include "game/touch/trigger_consumer.h"

namespace dv::game {

/// In the character's order, each once.
using BodyParts = std::vector<Handle<BodyPart>>;

/// A contact as a character reports it. `object1` is the character, with the collider that was touched.
class CharacterTrigger final : public ITrigger {
public:
    CharacterTrigger(BodyParts maybeBodyParts, Handle<InteractableObjectBaseInit> characterInit,
                     Handle<TriggerForwarder> forwarderTriggered, TriggerObject triggeredWith)
        : ITrigger({characterInit, forwarderTriggered}, triggeredWith), maybeBodyParts(std::move(maybeBodyParts)) {}

    /// Those that the collider stands for; none for that of the whole body.
    const BodyParts maybeBodyParts;

    const Handle<InteractableObjectBaseInit>& characterInit() const { return object1.init; }
    const Handle<TriggerForwarder>& forwarderTriggered() const { return object1.forwarder; }

    std::string ToString() const override;
};

} // namespace dv::game
