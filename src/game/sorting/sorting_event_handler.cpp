#include "game/sorting/sorting_event_handler.h"

#include "game/objects/interactable_object.h"

namespace dv::game {

SortingEventHandler::SortingEventHandler() {
    // The first to hear of a request, so that whoever serves it may ask for the object to be put down again.
    onEndInteraction.Subscribe(_tracker, [this](const EndInteractionData& data) {
        std::erase_if(_waiting,
                      [&](const Handle<InteractableObjectBaseInit>& object) { return !object || object == data.init; });
    });
}

void SortingEventHandler::EndInteraction(EndInteractionData data) {
    if (data.init && std::ranges::find(_waiting, data.init) != _waiting.end()) {
        return;
    }
    if (data.init) {
        _waiting.push_back(data.init);
    }
    onEndInteraction.Push(std::move(data));
}

void SortingEventHandler::onExpire() {
    _tracker.Dispose();
}

} // namespace dv::game
