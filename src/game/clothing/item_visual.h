#pragma once

// The ways in which a garment can look while nobody wears it.

#include "game/figures/palettes.h"

namespace dv::game {

class ItemVisual : public Object {
public:
    /// The item shows other child objects for each.
    enum class Case { SingleSprite = 0, ShoesSprites = 1, UseSpine = 2, SingleTexture = 3, TwoTextures = 4 };

    static void describe(TypeBuilder<ItemVisual>& type);

    virtual Case kind() const = 0;

    float scale() const { return _scale; }
    // These three are relative to the size of the picture.
    float colliderScale() const { return _colliderScale; }
    float sortingDataScale() const { return _sortingDataScale; }
    float visualBoundsScale() const { return _visualBoundsScale; }
    /// Moves the middle of a figure.
    Vector2 colliderOffset() const { return _colliderOffset; }

    /// These two may be empty.
    const Handle<Material>& materialOverride() const { return _materialOverride; }
    Handle<ITovoAnimationColorsPalette> maybePalette() const { return _maybePalette.handle(); }

    /// The left and the right picture, as far as it has such. The left one stands in for a missing right one.
    virtual std::array<Handle<Sprite>, 2> sprites() const { return {}; }
    virtual std::array<Handle<TexturesProviderForTovo>, 2> textures() const { return {}; }

protected:
    float _scale = 1;
    float _colliderScale = 1;
    float _sortingDataScale = 1;
    float _visualBoundsScale = 1;
    Vector2 _colliderOffset{0, 0};
    // Only some kinds can author these.
    Handle<Material> _materialOverride;
    Owned<ITovoAnimationColorsPalette> _maybePalette;
};

class SingleSprite final : public ItemVisual {
public:
    static void describe(TypeBuilder<SingleSprite>& type);

    Case kind() const override { return Case::SingleSprite; }
    std::array<Handle<Sprite>, 2> sprites() const override { return {_sprite, {}}; }

private:
    Handle<Sprite> _sprite;
};

class TwoSprites final : public ItemVisual {
public:
    static void describe(TypeBuilder<TwoSprites>& type);

    Case kind() const override { return Case::ShoesSprites; }
    std::array<Handle<Sprite>, 2> sprites() const override { return {_left, _right ? _right : _left}; }

private:
    Handle<Sprite> _left;
    Handle<Sprite> _right;
};

/// A figure that wears the garment, and has no body.
class UseSpine final : public ItemVisual {
public:
    using Skins =
        SerializableDictionary<Handle<TovoSpineAnimationSkinPartsGroup>, Handle<TovoSpineAnimationSkinAssetBase>>;

    static void describe(TypeBuilder<UseSpine>& type);

    UseSpine() { _visualBoundsScale = 0.7f; }

    Case kind() const override { return Case::UseSpine; }
    /// Worn as well as the garment.
    const Skins& additionalSkinAssets() const { return _additionalSkinAssets; }

private:
    Skins _additionalSkinAssets;
};

/// A picture in the garment's colours. At scale 1 its longer side is 2 units.
class SingleTexture final : public ItemVisual {
public:
    static void describe(TypeBuilder<SingleTexture>& type);

    Case kind() const override { return Case::SingleTexture; }
    std::array<Handle<TexturesProviderForTovo>, 2> textures() const override { return {_texture, {}}; }

private:
    Handle<TexturesProviderForTovo> _texture;
};

class TwoTextures final : public ItemVisual {
public:
    static void describe(TypeBuilder<TwoTextures>& type);

    Case kind() const override { return Case::TwoTextures; }
    std::array<Handle<TexturesProviderForTovo>, 2> textures() const override {
        return {_left, _right ? _right : _left};
    }

private:
    Handle<TexturesProviderForTovo> _left;
    Handle<TexturesProviderForTovo> _right;
};

} // namespace dv::game
