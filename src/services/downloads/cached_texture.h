#pragma once

#include "core/async/task.h"
#include "services/downloads/shared_texture.h"

namespace dv::services {

struct RemoteContent {
    std::string id;
    std::string url;
    std::uint32_t version = 0;
};

/// The version of a picture that ships among the resources.
struct LocalContent {
    std::string id;
    std::uint32_t version = 0;
    std::string resourcePath;
};

/// A picture from a server, kept in the data folder with its version. Every failure is logged and gives None.
class CachedTexture {
public:
    using Result = Task<Option<SharedTexture>>;

    /// There is one for each id, for the whole run.
    static const CachedTexture& GetOrCreate(const std::string& fileName);

    explicit CachedTexture(std::string imageId) : _imageId(std::move(imageId)) {}

    /// The kept picture of any version, else the shipped one.
    Result TryLoadCurrentLocal(LocalContent localContent, CancellationToken token = {}) const;
    /// The kept or else the shipped picture if it has the version; otherwise a download, which is then kept.
    Result LoadAndCache(RemoteContent image, Option<LocalContent> maybeLocalDefault,
                        CancellationToken token = {}) const;

private:
    Option<std::string> cachePath() const;
    Result TryLoadFromRemote(std::string path, RemoteContent image, CancellationToken token) const;
    Task<> SaveToLocalCache(Image pixels, std::string path, std::uint32_t version) const;

    std::string _imageId;
};

} // namespace dv::services
