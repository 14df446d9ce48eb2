/*
 * Copies a tree of scene objects and puts the copy into a scene or under a parent. The copying is
 * done on a detached tree, with one `Copier` that is told of each original and its counterpart,
 * and is finished once the whole tree exists. Only then does `place` set the world position and
 * rotation and hand the tree over.
 */
#include "engine/assets/instantiate.h"

#include "core/types/copier.h"
#include "core/types/type_info.h"
#include "engine/loop/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

namespace dv::engine {
namespace {

void copyInto(SceneObject& copy, const SceneObject& original, Copier& copier) {
    const Transform& from = original.transform();
    Transform& to = copy.transform();
    copier.noteCopy(original, copy);
    // The transform already exists in the copy, so the pair is noted by hand; references to the
    // original transform can then be matched too.
    copier.noteCopy(from, to);
    copy.setLayer(original.layer());
    copy.setActive(original.isActiveSelf());
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());

    // Starts at the second component, as the transform's values have been set above.
    for (const Owned<Component>& component : original.allComponents().subspan(1)) {
        const ValueRef value = describedValue(*component);
        if (value && static_cast<const TypeInfo&>(*value.type).canCreate()) {
            auto* made = static_cast<Component*>(copier.copyObject(value).release());
            copy.addComponent(Owned<Component>::adopt(made)).setEnabled(component->isEnabled());
        }
    }
    for (int i = 0; i < original.childCount(); ++i) {
        copyInto(copy.createChild(original.child(i).name()), original.child(i), copier);
    }
}

Owned<SceneObject> cloneWith(const SceneObject& original, Copier& copier) {
    Owned<SceneObject> copy = SceneObject::createDetached(original.name());
    copyInto(*copy, original, copier);
    // Has to follow the whole recursion, since a component may refer to an object that is copied
    // after it.
    copier.finish();
    return copy;
}

SceneObject& place(Owned<SceneObject> detached, const Placement& placement) {
    SceneObject& copy = *detached;
    const auto moveInWorld = [&] {
        if (placement.position) {
            copy.transform().setPosition(*placement.position);
        }
        if (placement.rotation) {
            copy.transform().setRotation(*placement.rotation);
        }
    };
    if (!placement.parent) {
        // A detached root has no parent, so its place in the world can be set before the scene
        // adopts it.
        moveInWorld();
        return app().scenes().active().adopt(std::move(detached));
    }
    if (!placement.position && !placement.rotation) {
        return placement.parent->adopt(std::move(detached));
    }

    // It needs its parent in order to be placed in the world, but must not wake before it is there.
    const bool isActive = copy.isActiveSelf();
    // Being inactive holds off the waking while the parent adopts the copy. The flag it had is put
    // back after the move, so a copy of an inactive object stays inactive.
    copy.setActive(false);
    placement.parent->adopt(std::move(detached));
    moveInWorld();
    copy.setActive(isActive);
    return copy;
}

} // namespace

Owned<SceneObject> cloneDetached(const SceneObject& original) {
    Copier copier;
    return cloneWith(original, copier);
}

SceneObject& instantiate(const SceneObject& original, const Placement& placement) {
    return place(cloneDetached(original), placement);
}

Component& instantiateOwnerOf(const Component& original, const Placement& placement) {
    Copier copier;
    Owned<SceneObject> copy = cloneWith(original.sceneObject(), copier);
    Object* counterpart = copier.copyOf(original.serial());
    // The component has no counterpart if `copyInto` left it out. Throwing here, before `place`,
    // drops the copy without it ever entering a scene.
    if (!counterpart) {
        throw std::logic_error(shortTypeName(typeid(original)) + " is not a registered type.");
    }
    place(std::move(copy), placement);
    return static_cast<Component&>(*counterpart);
}

} // namespace dv::engine
