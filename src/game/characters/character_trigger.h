#pragma once

#include "game/characters/forward.h"
#include "game/touch/trigger_consumer.h"

namespace dv::game {

/// In the character's order, each once.
using BodyParts = std::vector<Handle<BodyPart>>;

/// A contact as a character reports it. `object1` is the character, with the collider that was touched.
class CharacterTrigger final : public ITrigger {
    /// The character's own list for the collider, which all of its reports share: a dragged person reports a thousand
    /// contacts at once. Null for none.
    std::shared_ptr<const BodyParts> _bodyParts;

public:
    CharacterTrigger(std::shared_ptr<const BodyParts> bodyParts, Handle<InteractableObjectBaseInit> characterInit,
                     Handle<TriggerForwarder> forwarderTriggered, TriggerObject triggeredWith)
        : ITrigger({characterInit, forwarderTriggered}, triggeredWith),
          _bodyParts(std::move(bodyParts)),
          maybeBodyParts(_bodyParts ? *_bodyParts : noBodyParts()) {}

    /// Those that the collider stands for; none for that of the whole body.
    const BodyParts& maybeBodyParts;

    const Handle<InteractableObjectBaseInit>& characterInit() const { return object1.init; }
    const Handle<TriggerForwarder>& forwarderTriggered() const { return object1.forwarder; }

    std::string ToString() const override;

private:
    static const BodyParts& noBodyParts() {
        static const BodyParts none;
        return none;
    }
};

} // namespace dv::game
