/*
 * Keeps the running components in one list per callback and walks a list when its turn in the
 * frame comes. Each component remembers its slot in every list, so removal needs no search; it
 * leaves a null, and `closeGaps` packs the list later, outside the walk. A newly enabled component
 * goes on the `Start` list alone, and `startNewcomers` moves it to the per-frame lists.
 */
#include "engine/scene/component_scheduler.h"

namespace dv::engine {

std::size_t ComponentScheduler::listedCount() const {
    std::size_t count = 0;
    for (const List& list : _lists) {
        count += list.entries.size() - list.gaps;
    }
    return count;
}

void ComponentScheduler::add(Component& component) {
    // `startNewcomers` sets this bit through `leaveListForGood`, so here it means that `onStart`
    // has had its turn.
    const bool started = (component._unwantedLists & (1U << Component::Start)) != 0;
    if (!started) {
        add(component, Component::Start);
        return;
    }
    for (const auto list : {Component::FixedStep, Component::Update, Component::AfterUpdate, Component::EndOfFrame}) {
        add(component, list);
    }
}

void ComponentScheduler::add(Component& component, Component::List list) {
    if (component._listSlots[list] == Component::UNLISTED && (component._unwantedLists & (1U << list)) == 0) {
        component._listSlots[list] = static_cast<std::int32_t>(_lists[list].entries.size());
        _lists[list].entries.push_back(&component);
    }
}

void ComponentScheduler::remove(Component& component) {
    for (int list = 0; list < Component::LIST_COUNT; ++list) {
        remove(component, static_cast<Component::List>(list));
    }
}

void ComponentScheduler::remove(Component& component, Component::List list) {
    const std::int32_t slot = std::exchange(component._listSlots[list], Component::UNLISTED);
    if (slot != Component::UNLISTED) {
        _lists[list].entries[slot] = nullptr;
        ++_lists[list].gaps;
    }
}

void ComponentScheduler::startNewcomers() {
    // Refers to the vector itself, so it stays valid when `onStart` adds entries and the storage
    // moves.
    const auto& entries = _lists[Component::Start].entries;
    // By index: what one `onStart` creates is started in the same pass.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (Component* component = entries[index]) {
            // Must precede `add`, which would otherwise find the component not yet started. Both
            // precede `onStart`, so a component that disables itself there is taken off the
            // per-frame lists again.
            component->leaveListForGood(Component::Start);
            add(*component);
            component->invoke(&Component::onStart);
        }
    }
    closeGaps(Component::Start);
}

void ComponentScheduler::run(Component::List list, void (Component::*callback)()) {
    startNewcomers();
    closeGaps(list);
    // Whatever is enabled during the pass waits for the next one, so nothing is called twice in a frame.
    const auto& entries = _lists[list].entries;
    for (std::size_t index = 0, count = entries.size(); index < count; ++index) {
        if (Component* component = entries[index]) {
            component->invoke(callback);
        }
    }
}

void ComponentScheduler::closeGaps(Component::List list) {
    if (std::exchange(_lists[list].gaps, 0) == 0) {
        return;
    }
    // Erasing keeps the order but shifts entries, so slots are renumbered: in A, null, C, the slot
    // of C goes from 2 to 1.
    auto& entries = _lists[list].entries;
    std::erase(entries, nullptr);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        entries[index]->_listSlots[list] = static_cast<std::int32_t>(index);
    }
}

} // namespace dv::engine
