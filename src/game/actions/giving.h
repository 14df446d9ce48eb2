#pragma once

#include "game/actions/triggered_action.h"

namespace dv::game {

/// An action that brings new things into the location.
class IGivingAction {
public:
    virtual ~IGivingAction() = default;
};

/// An action that is told, in a run, when an earlier action of its list begins to give new things.
class IActionAfterGiving {
public:
    virtual ~IActionAfterGiving() = default;
    /// One that will remove a thing announces it as going from then on, which leaves it out of the saves, since a
    /// restart in between would find the giver there to give again.
    virtual void earlierActionGives(const ActionRun& run) = 0;
};

/// For a list's runner, as the action at `index` starts: when it gives, the actions after it are told.
template <class Actions>
void tellOfGiving(const Actions& actions, std::size_t index, const ActionRun& run) {
    if (!actions[index] || !dynamic_cast<const IGivingAction*>(&*actions[index])) {
        return;
    }
    for (std::size_t later = index + 1; later < actions.size(); ++later) {
        if (auto* after = actions[later] ? dynamic_cast<IActionAfterGiving*>(&*actions[later]) : nullptr) {
            after->earlierActionGives(run);
        }
    }
}

} // namespace dv::game
