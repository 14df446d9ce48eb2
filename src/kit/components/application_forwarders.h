#pragma once

#include "core/reactive/simple_subject.h"
#include "engine/scene/component.h"

// The application's events, for code that is not a component.

namespace dv::kit {

class ApplicationFocusForwarder : public Component {
public:
    /// True on gaining the focus.
    const IRxObservable<bool>& onFocusChanged() const { return _onFocusChanged; }

private:
    void onFocus(bool focused) override { _onFocusChanged.Push(focused); }

    Subject<bool> _onFocusChanged;
};

class ApplicationPauseForwarder : public Component {
public:
    /// True on pausing.
    const IRxObservable<bool>& onPauseChanged() const { return _onPauseChanged; }

private:
    void onPause(bool paused) override { _onPauseChanged.Push(paused); }

    Subject<bool> _onPauseChanged;
};

class ApplicationQuitForwarder : public Component {
public:
    const IRxObservable<Unit>& quitting() const { return _quitting; }

private:
    void onQuit() override { _quitting.Push(); }

    Subject<Unit> _quitting;
};

} // namespace dv::kit
