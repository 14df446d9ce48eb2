#pragma once

#include "core/async/task.h"
#include "engine/storage/json_convert.h"

namespace dv::services {

namespace detail {

/// Throws for a document that it cannot use.
using DocumentReader = std::function<void(const Json&)>;

Task<> loadCachedJson(std::string fileName, DocumentReader read);
Task<> downloadAndCacheJson(std::string fileName, std::string url, DocumentReader read);

} // namespace detail

/// A JSON document from a server, kept in the data folder. Every failure is logged and gives None.
template <class TSerializable>
class CachedJson {
public:
    explicit CachedJson(std::string fileName) : _fileName(std::move(fileName)) {}

    /// The kept copy. Having none is not logged.
    Task<Option<TSerializable>> TryLoadCurrentLocal() const {
        return readBy([name = _fileName](auto read) { return detail::loadCachedJson(name, read); });
    }

    /// Downloads it and keeps the text. It never falls back to the kept copy.
    Task<Option<TSerializable>> LoadAndCache(std::string url) const {
        return readBy([name = _fileName, url](auto read) { return detail::downloadAndCacheJson(name, url, read); });
    }

private:
    static Task<Option<TSerializable>> readBy(std::function<Task<>(detail::DocumentReader)> load) {
        const auto value = std::make_shared<Option<TSerializable>>();
        co_await load([value](const Json& json) { *value = Some(fromJson<TSerializable>(json)); });
        co_return std::move(*value);
    }

    std::string _fileName;
};

} // namespace dv::services
