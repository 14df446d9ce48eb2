/*
 * Holds what all kinds of renderer have in common: materials, the place in the drawing order,
 * world bounds and news of being seen. Enabling adds it to the render system and disabling takes
 * it out. `placeIn` decides whether a view draws it and at which place, and `paint` gives a
 * submesh its material and overrides. `ownMaterials` starts from the shared list and puts copies,
 * kept in `_ownedMaterials`, in its place.
 */
#include "engine/render/renderer.h"

#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"

namespace dv::engine {

void Renderer::describe(TypeBuilder<Renderer>& type) {
    type.base<Component>();
    type.field("_material", &Renderer::_material);
    type.field("_furtherMaterials", &Renderer::_furtherMaterials);
    type.field("_sortingLayer", &Renderer::_sortingLayer);
    type.field("_sortingOrder", &Renderer::_sortingOrder);
    type.field("_maskInteraction", &Renderer::_maskInteraction);
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::onEnable() {
    renderSystem().add(*this);
}

void Renderer::onDisable() {
    renderSystem().remove(*this);
    reportVisibility(false);
}

Material& Renderer::sharedMaterial() const {
    return _material ? *_material : renderSystem().defaultMaterial();
}

void Renderer::setSharedMaterial(Handle<Material> material) {
    _material = material;
}

std::vector<Handle<Material>> Renderer::sharedMaterials() const {
    std::vector<Handle<Material>> materials{sharedMaterial()};
    for (const Handle<Material>& material : _furtherMaterials) {
        materials.push_back(material ? material : Handle(renderSystem().defaultMaterial()));
    }
    return materials;
}

void Renderer::setSharedMaterials(std::span<const Handle<Material>> materials) {
    _material = materials.empty() ? nullptr : materials.front();
    _furtherMaterials.assign(materials.begin() + (materials.empty() ? 0 : 1), materials.end());
}

std::vector<Handle<Material>> Renderer::ownMaterials() {
    // An unset material comes back as the default one, so that too is copied rather than changed
    // for everyone.
    std::vector<Handle<Material>> materials = sharedMaterials();
    // Copies no longer in use go here, so one replaced through `setSharedMaterial` lives on until
    // the next call.
    std::erase_if(_ownedMaterials, [&](const Owned<Material>& owned) {
        return std::ranges::find(materials, owned.handle()) == materials.end();
    });
    for (Handle<Material>& material : materials) {
        // Only its own copies are looked up, so a material listed twice gets two: {A, A} becomes
        // {A1, A2}, and a second call finds both and copies nothing.
        if (std::ranges::find(_ownedMaterials, material, &Owned<Material>::handle) == _ownedMaterials.end()) {
            material = _ownedMaterials.emplace_back(material->copy()).handle();
        }
    }
    setSharedMaterials(materials);
    return materials;
}

Material& Renderer::ownMaterial() {
    return *ownMaterials().front();
}

Paint Renderer::paint(std::size_t submesh) const {
    // Submeshes beyond the last material take that one.
    const std::size_t index = std::min(submesh, _furtherMaterials.size());
    // With one further material, submesh 5 gives index 1 and so `_furtherMaterials[0]`. An unset
    // material stays null here. The property pointer leads into this renderer, which must outlive
    // the paint.
    return {.material = (index == 0 ? _material : _furtherMaterials[index - 1]).get(),
            .properties = _properties.empty() ? nullptr : &_properties,
            .maskInteraction = _maskInteraction};
}

Bounds Renderer::bounds() const {
    return transformBounds(transform().localToWorld(), localBounds());
}

Option<DrawOrder> Renderer::placeIn(const View& view) {
    if (view.isOverlay() || !view.showsLayer(sceneObject().layer())) {
        return None;
    }
    const Bounds box = bounds();
    if (!view.sees(box)) {
        return None;
    }
    return DrawOrder{_sortingLayer, _sortingOrder, box.center.z, serial()};
}

DrawOrder Renderer::drawOrder() const {
    return DrawOrder{_sortingLayer, _sortingOrder, bounds().center.z, serial()};
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    const Bounds box = bounds();
    return std::ranges::any_of(renderSystem().cameras(), [&](const Handle<Camera>& camera) {
        const View view = camera->view(camera->pixelSize());
        return view.showsLayer(sceneObject().layer()) && view.sees(box);
    });
}

void Renderer::onVisibilityChanged(std::function<void(bool)> listener) {
    if (_visibilityListeners.empty()) {
        renderSystem()._watched.emplace_back(this);
    }
    _visibilityListeners.push_back(std::move(listener));
}

void Renderer::reportVisibility(bool visible) {
    if (std::exchange(_reportedVisible, visible) == visible) {
        return;
    }
    // Runs over a copy, since a listener may add another, which could move the vector under the
    // loop.
    for (const auto& listener : std::vector(_visibilityListeners)) {
        listener(visible);
    }
}

Bounds transformBounds(const Matrix4& matrix, const Bounds& bounds) {
    const Vector3 x(matrix[0]);
    const Vector3 y(matrix[1]);
    const Vector3 z(matrix[2]);
    const auto& [center, extents] = bounds;
    // Each half axis is turned first, then made positive and summed: after a quarter turn about z,
    // extents (2, 1, 0) become (0, 2, 0) + (1, 0, 0) = (1, 2, 0).
    return {Vector3(matrix[3]) + (x * center.x + y * center.y + z * center.z),
            glm::abs(x * extents.x) + glm::abs(y * extents.y) + glm::abs(z * extents.z)};
}

} // namespace dv::engine
