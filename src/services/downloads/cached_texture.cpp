/*
 * Loads one picture per id from the nearest source that has it: the kept file, the shipped
 * resource, then the server. The id names both the kept file and the preference holding its
 * version, and the two together decide whether the file is current. A source that fails gives
 * None, so the caller can go on to the next. File reads and PNG encoding run on a worker, with the
 * coroutine resuming afterwards.
 */
#include "services/downloads/cached_texture.h"

#include "engine/assets/asset_catalogue.h"
#include "engine/loop/application.h"
#include "engine/loop/workers.h"
#include "engine/storage/data_folder.h"
#include "kit/preferences/pref_val.h"
#include "services/downloads/web_request_helpers.h"

namespace dv::services {
namespace {

struct Cache {
    std::map<std::string, CachedTexture> byImageId;
};

// A missing file and an unreadable one both end as None, the latter after a log, so that callers
// fall through to their next source.
CachedTexture::Result LoadFromCache(std::string path, CancellationToken token) {
    try {
        // The folder and path are captured by value, so the worker shares nothing with the waiting
        // coroutine.
        const auto bytes = co_await runOnWorker([folder = dataFolder(), path] { return folder.read(path); });
        token.throwIfCancelled();
        if (bytes) {
            co_return Some(SharedTexture::decode(*bytes, path));
        }
    } catch (const std::runtime_error&) {
        Log::Exception(std::current_exception());
    }
    co_return None;
}

CachedTexture::Result TryLoadFromResources(std::string path, CancellationToken token) {
    const Handle<Texture> texture = co_await assets().loadAsync<Texture>(assets().resourceAddress(path));
    token.throwIfCancelled();
    co_return texture ? Some(SharedTexture(texture)) : Option<SharedTexture>();
}

} // namespace

const CachedTexture& CachedTexture::GetOrCreate(const std::string& fileName) {
    // `try_emplace` makes an entry only for a new id, and `std::map` never moves its entries, so
    // references handed out earlier stay valid as others are added.
    return app().local<Cache>().byImageId.try_emplace(fileName, fileName).first->second;
}

Option<std::string> CachedTexture::cachePath() const {
    return WebRequestHelpers::cacheFileName("CachedTextures", _imageId, ".png");
}

CachedTexture::Result CachedTexture::TryLoadCurrentLocal(LocalContent localContent, CancellationToken token) const {
    const Option<std::string> path = cachePath();
    // An id that cannot be a file name ends here, without trying the shipped picture either.
    if (!path) {
        co_return None;
    }
    if (auto kept = co_await LoadFromCache(*path, token)) {
        co_return kept;
    }
    co_return co_await TryLoadFromResources(localContent.resourcePath, token);
}

// Versions are compared for equality, not order. With version 3 kept and 2 shipped, a server
// version of 3 reads the kept file, 2 takes the shipped picture and 4 is downloaded.
CachedTexture::Result CachedTexture::LoadAndCache(RemoteContent image, Option<LocalContent> maybeLocalDefault,
                                                  CancellationToken token) const {
    const Option<std::string> path = cachePath();
    if (!path) {
        co_return None;
    }
    // With nothing stored this reads 0. A matching version whose file cannot be read falls through
    // to the other sources.
    if (PrefVal::UInt(_imageId, 0).Get() == image.version) {
        if (auto kept = co_await LoadFromCache(*path, token)) {
            co_return kept;
        }
    }
    // Once the shipped version matches, its result is final: no download follows, even if the
    // resource is not found.
    if (maybeLocalDefault && maybeLocalDefault->version == image.version) {
        co_return co_await TryLoadFromResources(maybeLocalDefault->resourcePath, token);
    }
    co_return co_await TryLoadFromRemote(*path, image, token);
}

CachedTexture::Result CachedTexture::TryLoadFromRemote(std::string path, RemoteContent image,
                                                       CancellationToken token) const {
    const Option<std::string> bytes = co_await WebRequestHelpers::Get(image.url, 0, token);
    if (!bytes) {
        co_return None;
    }
    try {
        // Decoding comes before saving, so bytes that are no picture are never kept. What is saved
        // is re-encoded from the pixels, so a downloaded JPEG also becomes a PNG.
        const SharedTexture texture = SharedTexture::decode(*bytes, image.url);
        app().tasks().run([&] { return SaveToLocalCache(texture->readPixels(), path, image.version); }).forget();
        co_return Some(texture);
    } catch (const std::runtime_error& error) {
        Log::Error("Could not download " + image.url + ". Error: " + error.what() + ".");
        co_return None;
    }
}

Task<> CachedTexture::SaveToLocalCache(Image pixels, std::string path, std::uint32_t version) const {
    co_await runOnWorker([folder = dataFolder(), pixels = std::move(pixels), path] {
        const std::vector<std::uint8_t> png = pixels.encodePng();
        folder.write(path, {reinterpret_cast<const char*>(png.data()), png.size()});
    });
    // Only now, so that a file that failed to be written never carries the new version.
    PrefVal::UInt(_imageId, 0).Set(version);
}

} // namespace dv::services
