#pragma once

#include "engine/loop/application.h"

namespace dv::services {

/// Every `T` that has entered a scene and still lives, active or not, so that nobody need search a whole house for
/// them. A `T` joins from `onAttached`.
template <class T>
class ComponentRoll {
public:
    static void join(T& component) { app().local<ComponentRoll>()._members.emplace_back(component); }

    /// The oldest first. `visit` may make and destroy members; new ones are left out.
    template <class Visit>
    static void forEach(Visit visit) {
        std::vector<Handle<T>>& members = app().local<ComponentRoll>()._members;
        std::erase_if(members, [](const Handle<T>& member) { return !member; });
        for (const Handle<T>& member : std::vector(members)) {
            if (member) {
                visit(*member);
            }
        }
    }

private:
    std::vector<Handle<T>> _members;
};

} // namespace dv::services
