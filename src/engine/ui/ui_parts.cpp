/*
 * Fills the slots of UiParts in one walk over an object's components, where the first match for a
 * slot keeps it.
 */
#include "engine/ui/ui_parts.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/ray_caster.h"

namespace dv::engine {

namespace {

template <class T>
bool take(T*& part, Component* component) {
    T* match = part ? nullptr : dynamic_cast<T*>(component);
    if (match) {
        part = match;
    }
    return match != nullptr;
}

} // namespace

UiParts::UiParts(const SceneObject& object) {
    // The first is the transform.
    for (const Owned<Component>& owned : object.allComponents().subspan(1)) {
        Component* component = owned.get();
        // These two are tried before the check for being enabled, so a disabled one still lands in
        // its slot.
        if (take(canvas, component) || take(rayCaster, component) || !component->isActiveAndEnabled()) {
            continue;
        }
        if (!take(group, component) && !take(mask, component)) {
            take(graphic, component);
        }
    }
}

} // namespace dv::engine
