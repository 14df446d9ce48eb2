/*
 * Places a group's children in two steps: a derived class plans where they go, and the plan is
 * carried out only if it differs from the last one for that axis. `arrange` drives both, and
 * `arrangeChildren` records its results through `placeChild`. Each axis remembers its own last
 * plan, so the two passes of a frame don't overwrite each other's.
 */
#include "engine/ui/layout_group.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"

namespace dv::engine {

Padding Padding::fromJson(const Json& json) {
    if (json.isNumber()) {
        return {json.asFloat(), json.asFloat(), json.asFloat(), json.asFloat()};
    }
    if (!json.isArray() || json.size() != 4) {
        json.throwExpected("one number, or [left, top, right, bottom]");
    }
    return {json.at(0).asFloat(), json.at(1).asFloat(), json.at(2).asFloat(), json.at(3).asFloat()};
}

void LayoutGroup::describe(TypeBuilder<LayoutGroup>& type) {
    type.base<Component>();
    type.field("padding", &LayoutGroup::_padding);
    type.field("alignment", &LayoutGroup::_alignment);
}

void LayoutGroup::arrange(Axis axis) {
    _planned.clear();
    arrangeChildren(axis);
    if (_planned == _applied[axis]) {
        return;
    }
    // Stored before any child is touched, so that a nested call which arrives at the same plan
    // returns at once.
    _applied[axis] = _planned;

    // A copy: a child that hears of its new size may lay the group out again.
    for (const Placement& placement : std::vector(_planned)) {
        if (!placement.child) {
            continue;
        }
        UiRect& child = *placement.child;
        if (constexpr Anchors TOP_LEFT{{0, 1}, {0, 1}}; child.anchors() != TOP_LEFT) {
            // Read before the anchors move and set again after, so that the axis which isn't being
            // placed keeps its size.
            const Vector2 size = child.size();
            child.setAnchors(TOP_LEFT);
            child.setSize(size);
        }
        child.setSize(placement.axis, placement.size);
        // Start counts downwards while y points up: start 10, size 40 and pivot 0.5 give 30 on x,
        // but -10 - 20 = -30 on y.
        Vector2 position = child.anchoredPosition();
        position[placement.axis] = placement.axis == AXIS_X ? placement.start + placement.size * placement.pivot
                                                            : -placement.start - placement.size * (1 - placement.pivot);
        child.setAnchoredPosition(position);
    }
}

void LayoutGroup::forgetArrangement() {
    _applied = {};
}

std::vector<UiRect*> LayoutGroup::layoutChildren() const {
    std::vector<UiRect*> children;
    for (const SceneObject* child : sceneObject().children()) {
        UiRect* rect = child->isActiveSelf() ? child->component<UiRect>() : nullptr;
        const auto* element = rect ? child->component<LayoutElement>() : nullptr;
        if (rect && !(element && element->isEnabled() && element->isIgnored())) {
            children.push_back(rect);
        }
    }
    return children;
}

float LayoutGroup::alignmentAlong(Axis axis) const {
    // The alignments are declared as three rows of three.
    const int index = static_cast<int>(_alignment);
    // Right has index 5: 5 % 3 = 2 gives 1 across, and 5 / 3 = 1 gives 0.5 down.
    return 0.5f * static_cast<float>(axis == AXIS_X ? index % 3 : index / 3);
}

// Centred, a block of 100 in a width of 200 with 10 of padding on each side starts at 10 + (200 -
// 20 - 100) * 0.5 = 50.
float LayoutGroup::startOffset(Axis axis, float blockSize) const {
    return _padding.before(axis) + (uiRect().size()[axis] - _padding.along(axis) - blockSize) * alignmentAlong(axis);
}

// Only notes the place. The pivot is noted too because the position depends on it, so a changed
// pivot alone makes a new plan.
void LayoutGroup::placeChild(UiRect& child, Axis axis, float start, float size) {
    _planned.push_back({child, axis, start, size, child.pivot()[axis]});
}

} // namespace dv::engine
