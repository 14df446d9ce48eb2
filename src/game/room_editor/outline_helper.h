#pragma once

// Outlines made of tinted copies of a picture, set in a ring around it.

#include "core/reactive/tracker.h"
#include "core/values/one_of.h"
#include "engine/scene/component.h"
#include "kit/lists/object_pool.h"

namespace dv::engine {
class Material;
class MeshRenderer;
class RawImage;
class SkeletonEcho;
class SpriteRenderer;
class WorldSkeleton;
} // namespace dv::engine

namespace dv::game {

/// A sprite, a mesh or an interface image, to outline or as an outline copy.
using OutlineRenderer = OneOf<Handle<SpriteRenderer>, Handle<MeshRenderer>, Handle<RawImage>>;

/// Bakes outline copies of sprites, meshes and interface images.
class OutlineMonoHelper : public Component {
public:
    static void describe(TypeBuilder<OutlineMonoHelper>& type);

    /// Where copy `index` of `count` sits on a ring of the given radius, undoing the copy's own scale.
    static Vector2 CalcOffsets(int count, float thickness, int index, Vector2 lossyScale);

    /// The copies, with this helper's settings. They are made as the sequence is read.
    std::vector<OutlineRenderer> BakeWithRenderers(std::span<const OutlineRenderer> renderers, Transform& commonParent,
                                                   float zOffset, const std::string& suffix,
                                                   const Option<kit::ObjectPool<RawImage>>& imagesPool,
                                                   const Option<kit::ObjectPool<SpriteRenderer>>& spriteRenderersPool,
                                                   const ITracker& tracker);

    /// The same with every setting given.
    static std::vector<OutlineRenderer>
    BakeAt(std::span<const OutlineRenderer> renderers, Transform& commonParent, float zOffset, int count, Color color,
           const Handle<Material>& outlineMaterialSr, float thickness, const std::string& suffix,
           const Handle<Material>& outlineMaterialRawImage, std::span<const Handle<Material>> outlineMaterialsMesh,
           float thicknessUI, const Option<kit::ObjectPool<RawImage>>& imagesPool,
           const Option<kit::ObjectPool<SpriteRenderer>>& spriteRenderersPool, const ITracker& tracker);

    /// Rings each figure with echoes of it in `color`, at this helper's count and thickness, placed as the copies of a
    /// mesh are. A figure whose shader takes no "_ColorOverlay" gets none. A loose garment shows as a figure while it
    /// is held.
    std::vector<Handle<SkeletonEcho>> BakeSkeletons(std::span<const Handle<WorldSkeleton>> skeletons,
                                                    Transform& commonParent, float zOffset, Color color,
                                                    const ITracker& tracker) const;

    /// For authoring: outlines its own sprites and meshes.
    void Bake();
    /// For authoring: takes every sprite and mesh among its children.
    void Reset();

    float thickness() const { return _thickness; }
    float thicknessUI() const { return _thicknessUI; }
    int count() const { return _count; }
    Color color() const { return _color; }

private:
    std::vector<Handle<SpriteRenderer>> _renderers;
    std::vector<Handle<MeshRenderer>> _meshRenderers;
    float _thickness = 0.05f;
    float _thicknessUI = 5;
    int _count = 10;
    Color _color{1, 1, 1, 1};
    Handle<Material> _outlineMaterial;
    Handle<Material> _outlineMaterialRawImage;
    std::vector<Handle<Material>> _outlineMaterialsMesh;
};

} // namespace dv::game
