/*
 * Shows a picture from the cache or a server. Each request renews the cancellation token, which
 * stops the request before it, and hands its load to show(), which puts the sprite in place once
 * the texture is there. Requests return at once, and currentSprite tells of the result.
 */
#include "services/downloads/async_image.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_image.h"

namespace dv::services {

void AsyncImage::describe(TypeBuilder<AsyncImage>& type) {
    type.base<Component>();
    type.field("_image", &AsyncImage::_image).notNull();
    type.field("_loadingImage", &AsyncImage::_loadingImage).notNull();
}

AsyncImageInit::AsyncImageInit(AsyncImage& backing) : _backing(backing) {
    backing._image->sceneObject().setActive(false);
}

// Defined here because Sprite is a complete type here, while the header only declares it.
AsyncImageInit::~AsyncImageInit() = default;

CancellationToken AsyncImageInit::renewToken() {
    // The new source is in place before the old one is cancelled. Its link to the component's
    // lifetime lets destruction cancel the load too.
    std::exchange(_tokenSource, CancellationSource::linkedTo({_backing->lifetime()})).cancel();
    return _tokenSource.token();
}

void AsyncImageInit::LoadLocalImage(const LocalContent& imageData) {
    const CancellationToken token = renewToken();
    show(CachedTexture::GetOrCreate(imageData.id).TryLoadCurrentLocal(imageData, token), token).forget();
}

void AsyncImageInit::LoadRemoteImage(const RemoteContent& remoteContent, Option<LocalContent> maybeLocalDefault) {
    // The cache entry is chosen by id, so a default with another id is dropped and the load goes
    // on without it.
    if (maybeLocalDefault && maybeLocalDefault->id != remoteContent.id) {
        Log::Error("Local default id does not match remote id! " + maybeLocalDefault->id + " != " + remoteContent.id);
        maybeLocalDefault = None;
    }
    const CancellationToken token = renewToken();
    _backing->_loadingImage->sceneObject().setActive(true);
    show(CachedTexture::GetOrCreate(remoteContent.id).LoadAndCache(remoteContent, maybeLocalDefault, token), token)
        .forget();
}

Task<> AsyncImageInit::show(CachedTexture::Result load, CancellationToken token) {
    const Option<SharedTexture> texture = co_await load;
    // A load that a newer one replaced shows nothing, also when its download ends last: it would otherwise put an
    // older picture over the one that was asked for after it.
    if (!texture || token.isCancelled()) {
        co_return;
    }
    _backing->_loadingImage->sceneObject().setActive(false);
    _backing->_image->sceneObject().setActive(true);
    const Rect whole{0, 0, static_cast<float>((*texture)->width()), static_cast<float>((*texture)->height())};
    // The old sprite is replaced before the old texture is let go, so it does not outlive the
    // texture it was made from.
    _sprite = makeOwned<Sprite>(texture->handle(), whole, Vector2(0.5f, 0.5f));
    _texture = texture;
    _backing->_image->setSprite(_sprite.handle());
    _currentSprite.setValue(Some(_sprite.handle()));
    markLayoutForRebuild(UiRect::of(_backing->sceneObject()));
}

} // namespace dv::services
