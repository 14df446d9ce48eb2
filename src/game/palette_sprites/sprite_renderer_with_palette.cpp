/*
 * Builds a material from a texture, one palette entry and a source material, and puts it on a mesh
 * renderer. `Apply` does the whole work and runs once at the start. The setters only store their
 * values, so a change shows only after another `Apply`.
 */
#include "game/palette_sprites/sprite_renderer_with_palette.h"

#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/figures/textures_provider.h"

namespace dv::game {

void SpriteRendererWithPalette::describe(TypeBuilder<SpriteRendererWithPalette>& type) {
    type.base<Component>();
    type.field("_texture", &SpriteRendererWithPalette::_texture);
    type.field("_colorsPalette", &SpriteRendererWithPalette::_colorsPalette);
    type.field("_sourceMaterial", &SpriteRendererWithPalette::_sourceMaterial).notNull();
    type.field("_meshRenderer", &SpriteRendererWithPalette::_meshRenderer).notNull();
}

SpriteRendererWithPalette::SpriteRendererWithPalette() = default;
SpriteRendererWithPalette::~SpriteRendererWithPalette() = default;

Handle<Material> SpriteRendererWithPalette::material() const {
    return _material ? _material.handle() : Handle<Material>();
}

void SpriteRendererWithPalette::Apply() {
    _material.reset();
    if (!hasPalette() || !_texture) {
        return;
    }
    // A mesh that the renderer already has is kept, and also serves for the material below. One is
    // made only for a renderer without any, so a second `Apply` normally finds it there.
    if (!_meshRenderer->mesh()) {
        _mesh = makeOwned<Mesh>();
        _meshRenderer->setMesh(_mesh.handle());
    }
    const Option<PaletteSettings> colors =
        Some(PaletteSettings{Handle<ITovoAnimationColorsPalette>(_colorsPalette.palette), _colorsPalette.index});
    _material = _texture->CreateDataForMeshPreview(*_sourceMaterial, colors, *_meshRenderer->mesh());
    _meshRenderer->setSharedMaterial(_material.handle());
}

void SpriteRendererWithPalette::onDestroy() {
    _material.reset();
}

} // namespace dv::game
