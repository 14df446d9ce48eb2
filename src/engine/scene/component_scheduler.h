#pragma once

#include "engine/scene/component.h"

#include <array>
#include <vector>

namespace dv::engine {

/// The lists of running components, one for each per-frame callback, in the order the components were enabled. The
/// application calls it; components list and unlist themselves.
class ComponentScheduler {
public:
    // Each of these first starts the components that have been enabled since the last call.
    void runFixedStep() { run(Component::FixedStep, &Component::onFixedStep); }
    void runUpdate() { run(Component::Update, &Component::onUpdate); }
    void runAfterUpdate() { run(Component::AfterUpdate, &Component::onAfterUpdate); }
    void runEndOfFrame() { run(Component::EndOfFrame, &Component::onEndOfFrame); }

    /// How many entries the lists hold together: the calls that a frame makes.
    std::size_t listedCount() const;

private:
    friend class Component;

    /// Removal leaves a null, so that a list can change while it is walked.
    struct List {
        std::vector<Component*> entries;
        std::size_t gaps = 0;
    };

    void add(Component& component);
    void add(Component& component, Component::List list);
    void remove(Component& component);
    void remove(Component& component, Component::List list);
    void startNewcomers();
    void run(Component::List list, void (Component::*callback)());
    void closeGaps(Component::List list);

    std::array<List, Component::LIST_COUNT> _lists;
};

} // namespace dv::engine
