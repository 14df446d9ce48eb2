#pragma once

#include "core/objects/owned.h"
#include "core/types/type_fwd.h"
#include "engine/render/drawable.h"
#include "engine/render/paint.h"
#include "engine/render/property_block.h"
#include "engine/scene/component.h"

#include <functional>

namespace dv::engine {

class Material;

/// A component that is drawn by every camera that sees it, while it is enabled and active.
/// A kind of renderer supplies `localBounds` and `draw`; if it overrides `onEnable` or `onDisable` it calls these too.
class Renderer : public Component, public Drawable {
public:
    /// A tint at least this opaque lets a picture hide what is drawn behind it.
    static constexpr float SOLID_ALPHA = 0.5f;

    static void describe(TypeBuilder<Renderer>& type);
    Renderer();
    ~Renderer() override;

    int sortingLayer() const { return _sortingLayer; }
    void setSortingLayer(int layer) { _sortingLayer = layer; }
    int sortingOrder() const { return _sortingOrder; }
    void setSortingOrder(int order) { _sortingOrder = order; }
    MaskInteraction maskInteraction() const { return _maskInteraction; }
    void setMaskInteraction(MaskInteraction interaction) { _maskInteraction = interaction; }

    /// The material in use, which others may share. Without one set, it is the default material.
    Material& sharedMaterial() const;
    void setSharedMaterial(Handle<Material> material);
    /// One material for each submesh; the first is `sharedMaterial`.
    std::vector<Handle<Material>> sharedMaterials() const;
    void setSharedMaterials(std::span<const Handle<Material>> materials);
    /// Swaps the materials for copies that belong to this renderer, unless they are already, and gives those.
    std::vector<Handle<Material>> ownMaterials();
    Material& ownMaterial();

    /// Values that override the material's for this renderer alone.
    PropertyBlock& properties() { return _properties; }
    const PropertyBlock& properties() const { return _properties; }

    virtual Bounds localBounds() const = 0;
    /// The upright box around it in the world, right at once after any change.
    virtual Bounds bounds() const;

    /// Whether an enabled camera has it in sight now. The answer is the same with and without a display.
    bool isVisible() const;
    /// Calls the listener when `isVisible` has changed: at the end of a frame, or on being disabled. It starts unseen.
    void onVisibilityChanged(std::function<void(bool visible)> listener);

    Option<DrawOrder> placeIn(const View& view) override;
    /// Where it comes in the order of drawing of any view that shows it.
    DrawOrder drawOrder() const;

    /// Whether it hides what is drawn behind it at this point of the world: where its picture is all but opaque. A
    /// finger there finds it rather than what lies under it. A kind of renderer that cannot tell hides nothing.
    virtual bool hidesAt(Vector2 worldPoint) const { return false; }
    /// Has a worker read now what `hidesAt` reads of the pages of its pictures, so that the first finger that asks it
    /// need not wait for them. A kind of renderer that hides nothing has nothing to read.
    virtual void prepareHiding() {}

protected:
    void onEnable() override;
    void onDisable() override;

    /// The material, property block and masking for a submesh.
    Paint paint(std::size_t submesh = 0) const;

private:
    friend class RenderSystem;

    void reportVisibility(bool visible);

    Handle<Material> _material;
    std::vector<Handle<Material>> _furtherMaterials;
    int _sortingLayer = 0;
    int _sortingOrder = 0;
    MaskInteraction _maskInteraction = MaskInteraction::None;

    std::vector<Owned<Material>> _ownedMaterials;
    PropertyBlock _properties;
    std::vector<std::function<void(bool)>> _visibilityListeners;
    bool _reportedVisible = false;
};

/// The upright box around a box that has been moved, turned and scaled.
Bounds transformBounds(const Matrix4& matrix, const Bounds& bounds);

} // namespace dv::engine
