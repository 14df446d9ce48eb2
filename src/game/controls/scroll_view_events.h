#pragma once

#include "core/reactive/subject.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"

namespace dv::game {

/// Beside a scroll view: tells when a finger starts and stops dragging it.
class ScrollViewEvents final : public Component, public DragHandler {
public:
    /// True at the start of a drag, false at its end.
    Observable<bool> dragEvents() const { return _subject; }

    void onDragBegin(const PointerEvent&) override { _subject.Push(true); }
    void onDragEnd(const PointerEvent&) override { _subject.Push(false); }

private:
    Subject2<bool> _subject;
};

} // namespace dv::game
