#pragma once

#include "core/async/future.h"
#include "core/reactive/tracker.h"

namespace dv::services {

/// A popup as the manager sees it, whatever its result.
class IPopupHandler {
public:
    virtual ~IPopupHandler() = default;

    virtual const std::string& debugName() const = 0;
    /// Closes it with its default result. Both give the end of the closing animation.
    virtual Future<Unit> CloseWithoutResult() = 0;
    /// Hides it and leaves its result open.
    virtual Future<Unit> DisableTemporarily() = 0;
    virtual void ShowPopup() = 0;

    /// Completes with its final result.
    virtual Future<Unit> finished() const = 0;
    /// True a moment before that: from the end of the animation that closed it with a result.
    virtual bool isFinished() const = 0;

    std::string ToString() const { return debugName(); }
};

namespace detail {

/// The steps of one showing, each begun when the one before it has ended.
struct PopupShowing {
    std::function<void()> hideInstantly;
    std::function<Future<Unit>()> show;
    Future<Unit> closeInvoked;
    std::function<Future<Unit>()> close;
    std::function<void()> onClosed;
};

/// The tracker is disposed before `onClosed`, or else when the application ends.
void runPopupShowing(const PopupShowing& showing, const DisposableTracker& trackerWhileVisible);

} // namespace detail

/// Describes a popup, and turns the player's choice into one final result. Copies are the same popup.
///
///     PopupWrapper<bool> Question::ToPopup() {
///         const Handle<Question> self = this;
///         return {"Question", [self] { self->hide(); },
///                 [self](const ITracker& tracker, const PopupWrapper<bool>::CloseAction& close) {
///                     self->_yes->onClick().Subscribe(tracker, [close] { close(true); });
///                     return self->slideIn();
///                 },
///                 [self](const Option<bool>&) { return self->slideOut(); }, false};
///     }
///
/// A close that is asked for during the showing animation waits for its end, and the first one wins. Neither its own
/// functions nor an untracked listener of its result may hold a copy of it: they would keep each other for ever.
template <class A>
class PopupWrapper {
public:
    using CloseAction = std::function<void(const A& result)>;
    /// Makes it visible and wires its controls. Gives the end of the showing animation.
    using Show = std::function<Future<Unit>(const ITracker& trackerWhileVisible, const CloseAction& close)>;
    /// Gives the end of the closing animation. There is no result when the popup is only set aside.
    using CloseWithResult = std::function<Future<Unit>(const Option<A>& maybeResult)>;

    struct VisibleInstance {
        Future<Option<A>> futureWhenClosedFinished;
        Promise<Option<A>> closeInvokedWithResultP;
    };

    PopupWrapper(std::string debugName, std::function<void()> hideInstantly, Show show, CloseWithResult closeWithResult,
                 A defaultResult)
        : _state(std::make_shared<State>(std::move(debugName), std::move(hideInstantly), std::move(show),
                                         std::move(closeWithResult), std::move(defaultResult))) {}

    const std::string& debugName() const { return _state->name; }
    Future<A> finalResultFuture() const { return _state->finalResultPromise.future(); }
    /// Some while it is shown through the manager.
    Option<VisibleInstance> maybeVisibleInstance() const { return _state->maybeVisibleInstance; }
    std::shared_ptr<IPopupHandler> handler() const { return _state; }

    /// For the manager; everyone else calls `PopupManager::ShowPopupNewSystem`.
    void ShowPopupUsingPopupManager() const { _state->ShowPopup(); }

    /// Only its own controls and the returned instance can close such a popup.
    VisibleInstance ShowPopupWithoutPopupManager(DisposableTracker& trackerWhileVisible) const {
        trackerWhileVisible = DisposableTracker();
        return _state->begin(trackerWhileVisible, false);
    }

    /// Gives the end of the closing animation. With None the final result stays open.
    Future<Unit> Close(const Option<A>& result) const { return _state->Close(result); }
    Future<Unit> CloseWithoutResult() const { return _state->CloseWithoutResult(); }
    Future<Unit> DisableTemporarily() const { return _state->DisableTemporarily(); }

    bool operator==(const PopupWrapper&) const = default;

private:
    struct State final : IPopupHandler, std::enable_shared_from_this<State> {
        State(std::string name, std::function<void()> hideInstantly, Show show, CloseWithResult closeWithResult,
              A defaultResult)
            : name(std::move(name)),
              hideInstantly(std::move(hideInstantly)),
              show(std::move(show)),
              closeWithResult(std::move(closeWithResult)),
              defaultResult(std::move(defaultResult)) {}

        const std::string& debugName() const override { return name; }
        Future<Unit> CloseWithoutResult() override { return Close(Some(defaultResult)); }
        Future<Unit> DisableTemporarily() override { return Close(None); }
        Future<Unit> finished() const override { return finalResultPromise.future().DiscardValue(); }
        bool isFinished() const override { return hasResult; }

        void ShowPopup() override {
            if (isOnScreen()) {
                Log::Error("Tried to open same popup twice! " + name);
            } else {
                begin(DisposableTracker(), true);
            }
        }

        Future<Unit> Close(const Option<A>& result) {
            const Option<VisibleInstance> visible = maybeVisibleInstance;
            if (!visible) {
                Log::Error("Tried to close popup that is not visible! " + name);
                return {};
            }
            visible->closeInvokedWithResultP.TryComplete(result);
            return visible->futureWhenClosedFinished.DiscardValue();
        }

        /// Listeners of a close still find its instance, but may show the popup again.
        bool isOnScreen() const {
            return maybeVisibleInstance && !maybeVisibleInstance->futureWhenClosedFinished.isCompleted();
        }

        VisibleInstance begin(const DisposableTracker& tracker, bool isManaged) {
            const Promise<Option<A>> invoked;
            const Promise<Option<A>> closed;
            const VisibleInstance instance{closed.future(), invoked};
            if (isManaged) {
                maybeVisibleInstance = instance;
            }
            const auto self = this->shared_from_this();
            const CloseAction close = [invoked](const A& result) { invoked.TryComplete(Some(result)); };
            detail::runPopupShowing(
                {.hideInstantly = hideInstantly,
                 .show = [self, tracker, close] { return self->show(tracker, close); },
                 .closeInvoked = invoked.future().DiscardValue(),
                 .close = [self, invoked] { return self->closeWithResult(*invoked.future().value()); },
                 .onClosed = [self, invoked, closed] { self->end(*invoked.future().value(), closed); }},
                tracker);
            return instance;
        }

        void end(Option<A> maybeResult, const Promise<Option<A>>& closed) {
            hasResult = hasResult || maybeResult.isSome();
            closed.TryComplete(maybeResult);
            if (!isOnScreen()) {
                maybeVisibleInstance = None;
            }
            if (maybeResult) {
                finalResultPromise.TryComplete(*maybeResult);
            }
        }

        Promise<A> finalResultPromise;
        std::string name;
        std::function<void()> hideInstantly;
        Show show;
        CloseWithResult closeWithResult;
        A defaultResult;
        Option<VisibleInstance> maybeVisibleInstance;
        bool hasResult = false;
    };

    std::shared_ptr<State> _state;
};

} // namespace dv::services
