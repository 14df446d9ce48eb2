/*
 * Builds atlas regions from sprites and widens their canvas around a pivot without moving the
 * texture coordinates.
 */
#include "engine/skeleton/atlas_region.h"

#include "engine/render/sprite.h"

namespace dv::engine {

AtlasRegion AtlasRegion::of(const Sprite& sprite, const AtlasPage& page) {
    const Rect& uv = sprite.uvRect();
    return {.page = page,
            .u = uv.xMin(),
            .v = uv.yMax(),
            .u2 = uv.xMax(),
            .v2 = uv.yMin(),
            .packedSize = sprite.pixelSize(),
            .fullSize = sprite.pixelSize()};
}

AtlasRegion AtlasRegion::centredOn(Vector2 pivot) const {
    // For a 100 by 40 picture and pivot (0.25, 0.5), reach is (75, 20), fullSize (150, 40) and
    // offset (50, 0).
    const Vector2 reach = glm::max(glm::abs(pivot), glm::abs(1.f - pivot)) * packedSize;
    AtlasRegion centred = *this;
    centred.fullSize = reach * 2.f;
    centred.offset = reach - pivot * packedSize;
    return centred;
}

} // namespace dv::engine
