#include "soak/world_checks.h"

#include "engine/scene/transform.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/surfaces/surface_interface.h"

namespace dv::soak {
namespace {

using namespace dv::game;
using Init = InteractableObjectBaseInit;

constexpr float SAME_PLACE = 0.05f;

std::string idOf(const Handle<Init>& object) {
    return object ? object->objectId().ToString() : std::string();
}

std::string describe(const Whereabouts& object) {
    return format("at ({:.2f}, {:.2f}), on the holder [{}] and the surface [{}]", object.position.x, object.position.y,
                  object.holder, object.surface);
}

} // namespace

World inspect(const ObjectResolver& resolver) {
    World world;
    std::map<Handle<Init>, Handle<Init>> owners;
    for (const auto& [object, holderInit] : resolver.initToHolder()) {
        const Vector3 position = object->position3D();
        if (!std::isfinite(glm::length(position) + glm::length(object->transform().lossyScale()))) {
            throw SoakFailure(format("The place or size of {} is not a number.", object->name()));
        }
        const auto surface = object->IsSnappedToSurface();
        // A surface may be elsewhere after loading, as the lift is.
        const Vector2 origin = surface ? surface->GetInit().position2D() : Vector2();
        world[idOf(object)] = {object->name(), idOf(holderObjectOf(*object)), surface ? idOf(surface->GetInit()) : "",
                               Vector2(position) - origin};

        const auto claim = [&](const auto& listed) {
            for (const Handle<Init>& item : listed) {
                if (const auto [owner, isFirst] = owners.emplace(item, object); item && !isFirst) {
                    throw SoakFailure(
                        format("{} belongs to both {} and {}.", item->name(), owner->second->name(), object->name()));
                }
            }
        };
        for (const auto& holder : object->HasProperties<ICustomSnapperHolder>()) {
            claim(holder->TryGetSnappedInits());
        }
        for (const auto& top : object->HasProperties<ISurface>()) {
            claim(top->snappedObjects());
        }
    }
    return world;
}

void requireSameWorld(const World& saved, const World& loaded) {
    for (const auto& [id, after] : loaded) {
        if (!saved.contains(id)) {
            throw SoakFailure(format("{} has appeared {}.", after.name, describe(after)));
        }
    }
    for (const auto& [id, before] : saved) {
        const auto found = loaded.find(id);
        if (found == loaded.end()) {
            throw SoakFailure(format("{} is lost. It was {}.", before.name, describe(before)));
        }
        // What is on a holder may swim or swing about.
        const Whereabouts& after = found->second;
        if (before.holder != after.holder || before.surface != after.surface ||
            (!before.surface.empty() && glm::distance(before.position, after.position) > SAME_PLACE)) {
            throw SoakFailure(format("{} was {}, and is loaded {}.", before.name, describe(before), describe(after)));
        }
    }
}

} // namespace dv::soak
