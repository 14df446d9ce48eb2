#pragma once

#include "core/types/type_fwd.h"
#include "engine/render/drawable.h"
#include "engine/scene/component.h"

namespace dv::engine {

class Sprite;

/// An unseen shape that renderers can be confined to, or kept out of, by their `MaskInteraction`.
/// All the masks in a camera's sight form one area.
class SpriteMask : public Component, public Drawable {
public:
    static void describe(TypeBuilder<SpriteMask>& type);

    const Handle<Sprite>& sprite() const { return _sprite; }
    void setSprite(Handle<Sprite> sprite) { _sprite = sprite; }

    Option<DrawOrder> placeIn(const View& view) override;
    void draw(DrawList& list) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Handle<Sprite> _sprite;
    /// Pixels with less alpha are outside the mask.
    float _alphaCutoff = 0.5f;
};

} // namespace dv::engine
