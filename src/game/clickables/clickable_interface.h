#pragma once

#include "core/async/task.h"
#include "game/actions/triggered_action.h"

#include <set>

namespace dv::game {

/// How a clickable is tapped. The defaults are those of a finger.
struct ClickOptions {
    /// Go straight to the end state.
    bool isImmediate = false;
    /// Refuse further taps until the actions have ended.
    bool needToWaitForPreviousRunToRunAgain = true;
    /// Looked at between actions.
    CancellationToken cancellationToken = {};
    /// Even if it is blocked.
    bool force = false;
};

/// Something that answers a tap by running actions, unless a key blocks it.
class IClickable {
public:
    virtual ~IClickable() = default;

    bool canBeClicked() const { return blockers().empty(); }
    bool canBeClickedAndNoActionsArePlaying() const { return canBeClicked() && !AreTriggerActionsRunning(); }
    virtual bool AreTriggerActionsRunning() const = 0;
    virtual void SetBlockedState(const std::string& objectId, bool blocked) = 0;
    virtual const std::set<std::string>& blockers() const = 0;

    /// A tap. True when the actions ran.
    virtual Task<bool> InvokeAction(TriggerActionsParams args, ClickOptions options = {}) = 0;
    /// Gives a copy that is only looked at the looks of that state.
    virtual void SetToStateWithoutBeingInitialized(bool isOpened, const PostLoadInitCommonArgs& commonArgs) = 0;
    /// A touch on it may still drag what is behind it, as a car is dragged by its door.
    virtual bool allowClickingThroughWhenDragging() const = 0;
};

} // namespace dv::game
