/*
 * Offers the mask to the render system while enabled: `placeIn` decides for each view whether the
 * mask takes part, and `draw` then adds its sprite, with the alpha cutoff, as a mask.
 */
#include "engine/render/sprite_mask.h"

#include "core/types/type_builder.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_drawing.h"
#include "engine/scene/transform.h"

namespace dv::engine {

void SpriteMask::describe(TypeBuilder<SpriteMask>& type) {
    type.base<Component>();
    type.field("_sprite", &SpriteMask::_sprite).shortForm();
    type.field("_alphaCutoff", &SpriteMask::_alphaCutoff);
}

void SpriteMask::onEnable() {
    renderSystem().add(*this);
}

void SpriteMask::onDisable() {
    renderSystem().remove(*this);
}

Option<DrawOrder> SpriteMask::placeIn(const View& view) {
    if (!_sprite || view.isOverlay() || !view.showsLayer(sceneObject().layer())) {
        return None;
    }
    const Bounds local = Bounds::fromSize(Vector3(_sprite->localRect().center(), 0), Vector3(_sprite->size(), 0));
    // The local box is flat, at z 0; the transform carries it into the world, where the view tests
    // it.
    if (!view.sees(transformBounds(transform().localToWorld(), local))) {
        return None;
    }
    // Before everything that it may mask.
    return DrawOrder{.sortingLayer = std::numeric_limits<int>::min(), .serial = serial()};
}

// Reads `_sprite` unchecked, so it relies on `placeIn` having returned an order first.
void SpriteMask::draw(DrawList& list) {
    list.addSpriteMask(_alphaCutoff, [&] {
        drawSprite(list, *_sprite, {.area = _sprite->localRect(), .localToWorld = transform().localToWorld()});
    });
}

} // namespace dv::engine
