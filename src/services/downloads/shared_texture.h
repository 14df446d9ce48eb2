#pragma once

#include "engine/render/texture.h"

namespace dv::services {

/// A shipped texture, or one made at run time, which lasts for as long as a copy of this does.
class SharedTexture {
public:
    explicit SharedTexture(Handle<Texture> shipped) : _texture(shipped) {}
    explicit SharedTexture(Image image);
    /// From a PNG or JPEG. Throws "Cant load image " and `source` for anything else.
    static SharedTexture decode(std::string_view bytes, std::string_view source);

    const Handle<Texture>& handle() const { return _texture; }
    Texture* operator->() const { return &*_texture; }

private:
    std::shared_ptr<Owned<Texture>> _made;
    Handle<Texture> _texture;
};

namespace TextureExts {

/// Cuts away a border of the corner pixel's colour, but for about ten pixels. It looks at every tenth pixel only.
SharedTexture ClipTransparentPixels(const SharedTexture& texture);

} // namespace TextureExts

} // namespace dv::services
