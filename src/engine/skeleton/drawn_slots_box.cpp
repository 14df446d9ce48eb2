#include "engine/skeleton/drawn_slots_box.h"

#include "core/types/type_builder.h"
#include "engine/collision/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/attachment.h"
#include "engine/skeleton/rig.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/world_skeleton.h"

namespace dv::engine {
namespace {

/// How far the box reaches past the pictures, so that the next breath stays inside it, and how far past them it may
/// reach before it is drawn in again.
constexpr float SPARE = 0.02f;
constexpr float LOOSE = 0.05f;

/// The texture that a piece's picture is drawn from, and the picture; null where the page has none.
struct PieceTexture {
    Handle<Texture> texture;
    const PictureAttachment* picture = nullptr;
};

PieceTexture textureOf(WorldSkeleton& skeleton, const SkeletonMesh::Piece& piece) {
    const Attachment* attachment = skeleton.skeleton().attachment(piece.slot).get();
    const auto* picture = attachment && attachment->kind() != Attachment::Kind::Point
                              ? static_cast<const PictureAttachment*>(attachment)
                              : nullptr;
    const PropertyId onMaterial = picture ? picture->pageTexture() : MAIN_TEXTURE;
    Handle<Texture> texture = onMaterial == MAIN_TEXTURE ? piece.page.texture : nullptr;
    if (!texture && piece.page.material) {
        texture = piece.page.material->texture(onMaterial);
    }
    return {texture, picture};
}

} // namespace

void DrawnSlotsBox::describe(TypeBuilder<DrawnSlotsBox>& type) {
    type.field("_slots", &DrawnSlotsBox::_slots).nonEmpty();
}

bool DrawnSlotsBox::drawsAt(Vector2 worldPoint) const {
    WorldSkeleton* skeleton = _named.skeleton().get();
    if (!skeleton || !_named.isFound()) {
        return true;
    }
    const Vector2 at(skeleton->transform().worldToLocal() * Vector4(worldPoint, 0, 1));
    const SkeletonMesh& mesh = skeleton->mesh();
    for (const SkeletonMesh::Piece& piece : mesh.pieces()) {
        if (glm::any(glm::lessThan(at, piece.min)) || glm::any(glm::greaterThan(at, piece.max))) {
            continue;
        }
        const auto [texture, picture] = textureOf(*skeleton, piece);
        const std::span<const Vertex> vertices = mesh.vertices().subspan(piece.firstVertex, piece.vertexCount);
        const std::span<const int> indices = mesh.indices().subspan(piece.firstIndex, piece.indexCount);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vertex& a = vertices[indices[i]];
            const Vertex& b = vertices[indices[i + 1]];
            const Vertex& c = vertices[indices[i + 2]];
            const Vector2 ab = Vector2(b.position - a.position);
            const Vector2 ac = Vector2(c.position - a.position);
            const Vector2 ap = at - Vector2(a.position);
            const float area = ab.x * ac.y - ab.y * ac.x;
            if (area == 0) {
                continue;
            }
            // How far along each side the point lies; all within the triangle when none is below 0.
            const float toB = (ap.x * ac.y - ap.y * ac.x) / area;
            const float toC = (ab.x * ap.y - ab.y * ap.x) / area;
            if (toB < 0 || toC < 0 || toB + toC > 1) {
                continue;
            }
            const Vector2 uv = a.uv + (b.uv - a.uv) * toB + (c.uv - a.uv) * toC;
            if (!texture || texture->isSeenAt(picture ? picture->onPage(uv) : uv)) {
                return true;
            }
        }
    }
    return false;
}

void DrawnSlotsBox::fit() {
    if (!_box) {
        _box = sceneObject().component<BoxCollider>();
        _switchedOff = false;
    }
    // One that something else has switched off, as for a copy that is only a picture, stays off.
    if (!_box || (!_box->isEnabled() && !_switchedOff)) {
        return;
    }
    if (!_named.posed(_slots)) {
        return;
    }
    const Option<DrawnExtent> drawn = _named.drawnIn(transform());
    if (!drawn) {
        if (_box->isEnabled()) {
            _box->setEnabled(false);
            _switchedOff = true;
        }
        return;
    }
    const auto [low, high] = *drawn;
    const Vector2 boxLow = _box->offset() - _box->size() / 2.f;
    const Vector2 boxHigh = _box->offset() + _box->size() / 2.f;
    const bool escapes = glm::any(glm::lessThan(low, boxLow)) || glm::any(glm::greaterThan(high, boxHigh));
    const bool isLoose =
        glm::any(glm::lessThan(boxLow, low - LOOSE)) || glm::any(glm::greaterThan(boxHigh, high + LOOSE));
    if (!_switchedOff && !escapes && !isLoose) {
        return;
    }
    _box->setSize(high - low + 2 * SPARE);
    _box->setOffset((low + high) / 2.f);
    if (_switchedOff) {
        _box->setEnabled(true);
        _switchedOff = false;
    }
    // A finger in the box asks where the pictures under it are seen. As the box is fitted anew, to a new look or as it
    // first comes, the pages of the pictures read that on a worker, rather than when the first finger comes.
    WorldSkeleton& skeleton = *_named.skeleton();
    Handle<Texture> asked;
    for (const SkeletonMesh::Piece& piece : skeleton.mesh().pieces()) {
        if (const Handle<Texture> texture = textureOf(skeleton, piece).texture; texture && texture != asked) {
            texture->prepareSeenMap();
            asked = texture;
        }
    }
}

} // namespace dv::engine
