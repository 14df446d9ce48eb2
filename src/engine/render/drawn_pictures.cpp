/*
 * Finds the sprite seen at a point by walking depth first from the component's own object. Both
 * queries go through `seenAt`, so they agree, and `onStart` walks the tree beforehand to prepare
 * the sprites' textures.
 */
#include "engine/render/drawn_pictures.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"

namespace dv::engine {

void DrawnPictures::describe(TypeBuilder<DrawnPictures>&) {}

bool DrawnPictures::drawsAt(Vector2 worldPoint) const {
    return seenAt(sceneObject(), worldPoint) != nullptr;
}

const Renderer* DrawnPictures::drawerAt(Vector2 worldPoint) const {
    return seenAt(sceneObject(), worldPoint);
}

void DrawnPictures::onStart() {
    // Where the pictures are seen is read now, on a worker, rather than when the first finger comes.
    const auto prepare = [](const auto& self, const SceneObject& object) -> void {
        // Unlike `seenAt`, this also enters inactive objects and children with a collider, so a
        // picture switched on later is prepared too.
        if (const auto* renderer = object.component<SpriteRenderer>(); renderer && renderer->sprite()) {
            if (const auto& texture = renderer->sprite()->texture()) {
                texture->prepareSeenMap();
            }
        }
        for (const SceneObject* child : object.children()) {
            self(self, *child);
        }
    };
    prepare(prepare, sceneObject());
}

const SpriteRenderer* DrawnPictures::seenAt(const SceneObject& object, Vector2 worldPoint) const {
    if (!object.isActiveInHierarchy()) {
        return nullptr;
    }
    if (const auto* renderer = object.component<SpriteRenderer>();
        renderer && renderer->isEnabled() && renderer->sprite() && renderer->color().a > 0 &&
        renderer->bounds().rect().contains(worldPoint) && renderer->showsAt(worldPoint, false)) {
        return renderer;
    }
    for (const SceneObject* child : object.children()) {
        // Only children are tested, so a collider on the starting object does not stop the walk. A
        // child's collider rules out everything below it as well.
        if (child->component<Collider>()) {
            continue;
        }
        // The first hit in child order wins, not the one drawn in front.
        if (const SpriteRenderer* seen = seenAt(*child, worldPoint)) {
            return seen;
        }
    }
    return nullptr;
}

} // namespace dv::engine
