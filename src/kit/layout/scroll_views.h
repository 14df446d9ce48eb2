#pragma once

#include "engine/ui/scroll_view.h"

namespace dv::kit {

/// A scroll view that hands a drag to its ancestors if it begins in a direction that it does not scroll in. So a
/// sideways drag on a vertical list moves the page around it.
class ScrollRectExtension final : public ScrollView {
public:
    void onDragPossible(const PointerEvent& event) override;
    void onDragBegin(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onDragEnd(const PointerEvent& event) override;

private:
    /// Reaches every drag handler of every ancestor, nearest first.
    void InvokeEventInParent(void (DragHandler::*handle)(const PointerEvent&), const PointerEvent& event) const;

    /// The fingers whose drags go to the ancestors, from their begin to their end. It is kept for each finger, since
    /// with one flag for the view a second finger that began to scroll the list would take the first finger's drag
    /// away from the page it had begun to move.
    std::set<int> _routeToParent;
};

/// A horizontal scroll view that shows only the part of its content between two edges. If the content turns out to be
/// narrower than the view, it stops scrolling for good.
class ScrollRectWithCustomClamping final : public ScrollView {
public:
    static void describe(TypeBuilder<ScrollRectWithCustomClamping>& type);

    /// Only x counts, from the content's centre. They are read when the view starts.
    Vector2 leftEdge() const { return _leftEdge; }
    Vector2 rightEdge() const { return _rightEdge; }
    void setLeftEdge(Vector2 edge) { _leftEdge = edge; }
    void setRightEdge(Vector2 edge) { _rightEdge = edge; }

    void onDragBegin(const PointerEvent& event) override;

private:
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onAfterUpdate() override;

    Vector2 _leftEdge{-1042.75f, 0};
    Vector2 _rightEdge{1042.75f, 0};
    float _initialNormalizedPosition = 0;

    /// The allowed range of the normalized position.
    float _min = 0;
    float _max = 0;
    bool _scrollingAllowed = true;
};

} // namespace dv::kit
