#pragma once

#include "engine/scene/component.h"
#include "game/figures/palettes.h"

namespace dv::engine {
class Material;
class Mesh;
class MeshRenderer;
} // namespace dv::engine

namespace dv::game {

class TexturesProviderForTovo;

/// Shows a picture with colour channels on a plain mesh renderer, outside any figure, in the colours of one entry of a
/// palette: a present in coral wrapping paper, the same present in mint.
///
/// The mesh and the coloured material are made when it starts, and again on each `Apply`. The material is its own, and
/// goes with it.
class SpriteRendererWithPalette final : public Component {
public:
    static void describe(TypeBuilder<SpriteRendererWithPalette>& type);

    SpriteRendererWithPalette();
    ~SpriteRendererWithPalette() override;

    /// Makes mesh and material anew from the fields. Without a picture or a palette it only drops the material that it
    /// made before, and leaves the renderer's as it is.
    void Apply();

    bool hasPalette() const { return static_cast<bool>(_colorsPalette.palette); }
    bool hasNoTextureButHasPalette() const { return !_texture && hasPalette(); }
    /// Empty before the first `Apply` that made one.
    Handle<Material> material() const;

    /// The picture and the palette entry that it is shown in: together they tell one such picture from another.
    Handle<TexturesProviderForTovo> texture() const { return _texture; }
    const TovoAnimationColorsPaletteIndexReferenceSerialized& colorsPalette() const { return _colorsPalette; }

    void setTexture(Handle<TexturesProviderForTovo> texture) { _texture = texture; }
    void setColorsPalette(TovoAnimationColorsPaletteIndexReferenceSerialized colors) {
        _colorsPalette = std::move(colors);
    }

protected:
    void onStart() override { Apply(); }
    void onDestroy() override;

private:
    Handle<TexturesProviderForTovo> _texture;
    TovoAnimationColorsPaletteIndexReferenceSerialized _colorsPalette;
    Handle<Material> _sourceMaterial;
    Handle<MeshRenderer> _meshRenderer;

    Owned<Material> _material;
    /// The mesh that it gave a renderer that had none.
    Owned<Mesh> _mesh;
};

} // namespace dv::game
