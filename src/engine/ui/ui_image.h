#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace dv::engine {

class Sprite;

enum class ImageMode {
    /// Sliced if the sprite has a border, else simple.
    Automatic,
    Simple,
    Sliced,
    Tiled,
    /// Only `fillAmount` of the picture shows.
    Filled,
};

/// How a filled image grows. The round ones start at the top.
enum class FillDirection { Right, Left, Up, Down, Clockwise, Anticlockwise };

/// Fills its rectangle with a sprite, or with its plain colour when it has none. In a layout it prefers the sprite's
/// size, which is also the size that it takes when it wakes in a rectangle that was given none.
class UiImage : public MeshGraphic, public LayoutSource {
public:
    static void describe(TypeBuilder<UiImage>& type);

    const Handle<Sprite>& sprite() const { return _sprite; }
    void setSprite(Handle<Sprite> sprite) { _sprite = sprite; }
    void setMode(ImageMode mode) { _mode = mode; }
    /// Whether a simple or filled picture keeps its proportions, in the middle of the rectangle.
    void setKeepsAspect(bool keepsAspect) { _keepAspect = keepsAspect; }

    float borderScale() const { return _borderScale; }
    void setBorderScale(float scale) { _borderScale = scale; }

    float fillAmount() const { return _fillAmount; }
    void setFillAmount(float amount) { _fillAmount = Clamp01(amount); }
    void setFillDirection(FillDirection direction) { _fillDirection = direction; }

    /// Gives the rectangle the size that the sprite was drawn at.
    void useNativeSize();

    LayoutSizes layoutSizes(Axis axis) override;
    void buildMesh(GraphicMesh& mesh) const override;
    void draw(DrawList& list, const Color& shade) const override;

protected:
    void onWake() override;

private:
    /// Whether it is sliced or tiled.
    bool isStretched() const;
    Rect pictureArea() const;

    Handle<Sprite> _sprite;
    ImageMode _mode = ImageMode::Automatic;
    bool _keepAspect = false;
    /// A factor on the size of borders and tiles.
    float _borderScale = 1;
    float _fillAmount = 1;
    FillDirection _fillDirection = FillDirection::Right;
};

/// Fills its rectangle with a texture, such as a download or a render texture.
class RawImage : public MeshGraphic {
public:
    static void describe(TypeBuilder<RawImage>& type);

    const Handle<Texture>& texture() const { return _texture; }
    void setTexture(Handle<Texture> texture) { _texture = texture; }
    /// The part of the texture that is shown, in texture coordinates.
    const Rect& uvRect() const { return _uvRect; }
    void setUvRect(const Rect& uvRect) { _uvRect = uvRect; }

    void buildMesh(GraphicMesh& mesh) const override;

private:
    Handle<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

} // namespace dv::engine
