/*
 * A pass gathers the controllers of an object and its active descendants, parents before children,
 * then runs them for the width and again for the height, since heights such as a wrapped text's
 * depend on widths. To learn the size an object would like, its enabled sources are asked and
 * their answers merged by priority. In a rebuild each controller is told to forget its arrangement
 * before it arranges.
 */
#include "engine/ui/layout.h"

#include "core/types/type_builder.h"

namespace dv::engine {

namespace {

/// The best opinion so far on one of the three sizes.
struct Vote {
    float value = 0;
    int priority = std::numeric_limits<int>::min();

    void cast(float opinion, int weight) {
        // A negative opinion is none. After 50 and 80 at priority 0 the vote is 80; 30 at priority
        // 1 then replaces it, being heavier though smaller.
        if (opinion >= 0 && (weight > priority || (weight == priority && opinion > value))) {
            *this = {opinion, weight};
        }
    }
};

// The handle tells whether the component still exists, as it may be gone by the time its turn
// comes; the plain pointer is used only after that check.
struct FoundController {
    Handle<Component> component;
    LayoutController* controller;
};

/// In the order that they run in.
void findControllers(const SceneObject& object, std::vector<FoundController>& found) {
    // Only this object's own controllers are reordered below; those found before belong to other
    // objects.
    const auto first = static_cast<std::ptrdiff_t>(found.size());
    for (const Owned<Component>& component : object.allComponents().subspan(1)) {
        if (auto* controller = rememberedCast<LayoutController>(component.get())) {
            found.push_back({component, controller});
        }
    }
    // An object that sizes itself does so before its other controllers run, so these work with the
    // new size.
    std::stable_partition(found.begin() + first, found.end(),
                          [](const FoundController& each) { return each.controller->sizesItself(); });
    for (int index = 0; index < object.childCount(); ++index) {
        if (object.child(index).isActiveSelf()) {
            findControllers(object.child(index), found);
        }
    }
}

void layOut(const UiRect& rect, bool afresh) {
    std::vector<FoundController> controllers;
    findControllers(rect.sceneObject(), controllers);
    for (const Axis axis : {AXIS_X, AXIS_Y}) {
        for (const auto& [component, controller] : controllers) {
            if (!component || !component->isEnabled()) {
                continue;
            }
            // A controller that throws is logged, and the rest still run.
            try {
                if (afresh) {
                    controller->forgetArrangement();
                }
                controller->arrange(axis);
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
    }
}

} // namespace

LayoutSizes layoutSizesOf(const UiRect& rect, Axis axis) {
    Vote min;
    Vote preferred;
    Vote flexible;
    for (Component* component : rect.sceneObject().components<Component>()) {
        if (auto* source = component->isEnabled() ? dynamic_cast<LayoutSource*>(component) : nullptr) {
            const LayoutSizes sizes = source->layoutSizes(axis);
            const int priority = source->layoutPriority();
            min.cast(sizes.min, priority);
            preferred.cast(sizes.preferred, priority);
            flexible.cast(sizes.flexible, priority);
        }
    }
    // A minimum of 50 with a preferred 30 gives a preferred 50.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

void updateLayout(UiRect& rect) {
    layOut(rect, false);
}

void rebuildLayout(UiRect& rect) {
    layOut(rect, true);
}

// Nothing is arranged here. The parent is included because its arrangement can depend on this
// object's size; a root has no parent and adds no controllers.
void markLayoutForRebuild(UiRect& rect) {
    for (const SceneObject* object : {&rect.sceneObject(), rect.sceneObject().parent()}) {
        for (LayoutController* controller :
             object ? object->components<LayoutController>() : std::vector<LayoutController*>()) {
            controller->forgetArrangement();
        }
    }
}

void LayoutElement::describe(TypeBuilder<LayoutElement>& type) {
    type.base<Component>();
    type.field("min", &LayoutElement::_min);
    type.field("preferred", &LayoutElement::_preferred);
    type.field("flexible", &LayoutElement::_flexible);
    type.field("ignored", &LayoutElement::_ignored);
}

void SizeFitter::describe(TypeBuilder<SizeFitter>& type) {
    type.base<Component>();
    type.field("width", &SizeFitter::_width);
    type.field("height", &SizeFitter::_height);
}

void SizeFitter::arrange(Axis axis) {
    if (const SizeFit fit = axis == AXIS_X ? _width : _height; fit != SizeFit::Unchanged) {
        const LayoutSizes sizes = layoutSizesOf(uiRect(), axis);
        uiRect().setSize(axis, fit == SizeFit::Min ? sizes.min : sizes.preferred);
    }
}

} // namespace dv::engine
