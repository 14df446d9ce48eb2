#pragma once

#include "core/reactive/rx_ref.h"
#include "engine/scene/component.h"
#include "services/downloads/cached_texture.h"

namespace dv::engine {
class Sprite;
class UiImage;
} // namespace dv::engine

namespace dv::services {

class AsyncImageInit;

/// A picture from a server, with an indicator for while it is on its way.
class AsyncImage final : public Component {
public:
    using Init = AsyncImageInit;

    static void describe(TypeBuilder<AsyncImage>& type);

private:
    friend class AsyncImageInit;

    Handle<UiImage> _image;
    Handle<UiImage> _loadingImage;
};

/// Each load cancels the one before, and so does the component's destruction.
class AsyncImageInit final : public Object {
public:
    explicit AsyncImageInit(AsyncImage& backing);
    ~AsyncImageInit() override;

    void LoadLocalImage(const LocalContent& imageData);
    /// The indicator stays if it fails.
    void LoadRemoteImage(const RemoteContent& remoteContent, Option<LocalContent> maybeLocalDefault);
    RxVal<Option<Handle<Sprite>>> currentSprite() const { return _currentSprite; }

private:
    void onExpire() override { _tokenSource.cancel(); }
    CancellationToken renewToken();
    Task<> show(CachedTexture::Result load, CancellationToken token);

    Handle<AsyncImage> _backing;
    CancellationSource _tokenSource;
    Option<SharedTexture> _texture;
    Owned<Sprite> _sprite;
    RxRef<Option<Handle<Sprite>>> _currentSprite;
};

} // namespace dv::services
