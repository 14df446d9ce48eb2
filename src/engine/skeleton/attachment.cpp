/*
 * Turns an attachment's region into the texture coordinates of its vertices and, for a rectangle,
 * into corners on the bone.
 */
#include "engine/skeleton/attachment.h"

namespace dv::engine {

void RegionAttachment::fitToRegion() {
    const Vector2 unitsPerPixel = size / region->fullSize;
    // With size 2, fullSize 100, offset 10 and packedSize 50 on an axis, low is 0.2 - 1 = -0.8 and
    // high is 0.2.
    const Vector2 low = region->offset * unitsPerPixel - size / 2.f;
    const Vector2 high = low + region->packedSize * unitsPerPixel;
    const BoneFrame frame = BoneFrame::of(placement);
    corners = {frame.point({high.x, low.y}), frame.point(low), frame.point({low.x, high.y}), frame.point(high)};
    textureCoordinates = {region->textureCoordinate({1, 1}), region->textureCoordinate({0, 1}),
                          region->textureCoordinate({0, 0}), region->textureCoordinate({1, 0})};
}

void MeshAttachment::fitToRegion() {
    textureCoordinates.clear();
    for (const Vector2& inPicture : _geometry->regionCoordinates) {
        textureCoordinates.push_back(region->textureCoordinate(inPicture));
    }
}

} // namespace dv::engine
