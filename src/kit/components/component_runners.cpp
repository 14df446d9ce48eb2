/*
 * Supplies the runners that need no template: one filters an object's components by a type known
 * at run time, the other gathers the root objects.
 */
#include "kit/components/component_runners.h"

#include "core/types/type_info.h"
#include "engine/loop/application.h"
#include "engine/scene/scene_manager.h"

namespace dv::kit {

void Run(Handle<Component> component, const std::function<void(Component&)>& f, const TypeInfo& type) {
    if (!component) {
        Log::Error("component == null on static run");
        return;
    }
    // Visits every component and filters by its dynamic type; one whose class has no `TypeInfo` is
    // passed over.
    Run<Component>(component, [&](Component& candidate) {
        const TypeInfo* its = TypeInfo::find(typeid(candidate));
        if (its && its->isA(type)) {
            f(candidate);
        }
    });
}

std::vector<Handle<SceneObject>> AllRootObjects() {
    std::vector<Handle<SceneObject>> roots;
    for (const auto& scene : app().scenes().all()) {
        std::ranges::copy(scene->rootObjects(), std::back_inserter(roots));
    }
    return roots;
}

} // namespace dv::kit
