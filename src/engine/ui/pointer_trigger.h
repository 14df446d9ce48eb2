/*
 * Passes the presses that reach its object on to three streams, one each for down, up and click.
 * Outside code subscribes to these instead of implementing `PressHandler`, and the overrides push
 * each event into the matching subject.
 */
#pragma once

#include "core/reactive/subject.h"
#include "core/types/type_fwd.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"

namespace dv::engine {

/// Hands the presses on its object to code that is not a component of it.
class PointerTrigger final : public Component, public PressHandler {
public:
    static void describe(TypeBuilder<PointerTrigger>& type);

    // Handed out as const observables, which leaves the pushing to the trigger.
    const Observable<PointerEvent>& onDown() const { return _down; }
    const Observable<PointerEvent>& onUp() const { return _up; }
    const Observable<PointerEvent>& onClick() const { return _click; }

    void onPointerDown(const PointerEvent& event) override { _down.Push(event); }
    void onPointerUp(const PointerEvent& event) override { _up.Push(event); }
    void onPointerClick(const PointerEvent& event) override { _click.Push(event); }

private:
    Subject2<PointerEvent> _down;
    Subject2<PointerEvent> _up;
    Subject2<PointerEvent> _click;
};

} // namespace dv::engine
