/*
 * Gets a JSON document from the data folder or a server and passes it to a reader that turns it
 * into a value. A download is stored only after the reader has accepted it, so a broken answer
 * does not replace the kept copy.
 */
#include "services/downloads/cached_json.h"

#include "engine/loop/workers.h"
#include "engine/storage/data_folder.h"
#include "services/downloads/web_request_helpers.h"

namespace dv::services::detail {
namespace {

Option<std::string> cachePath(const std::string& fileName) {
    return WebRequestHelpers::cacheFileName("CachedTexts", fileName, ".json");
}

bool TryDeserializeOrLog(const std::string& text, const std::string& fileName, const DocumentReader& read) {
    // Covers both malformed text and a reader that throws. A document that is just null also
    // counts as a failure.
    try {
        const Json json = Json::parse(text);
        if (!json.isNull()) {
            read(json);
            return true;
        }
        Log::Error("Could not parse json of file " + fileName + ".");
    } catch (const std::exception&) {
        Log::Exception(std::current_exception());
    }
    return false;
}

} // namespace

Task<> loadCachedJson(std::string fileName, DocumentReader read) {
    const Option<std::string> path = cachePath(fileName);
    if (!path) {
        co_return;
    }
    try {
        if (const auto text = co_await runOnWorker([folder = dataFolder(), path] { return folder.read(*path); })) {
            TryDeserializeOrLog(*text, fileName, read);
        }
    } catch (const std::system_error&) {
        Log::Exception(std::current_exception());
    }
}

Task<> downloadAndCacheJson(std::string fileName, std::string url, DocumentReader read) {
    const Option<std::string> path = cachePath(fileName);
    if (!path) {
        co_return;
    }
    const Option<std::string> text = co_await WebRequestHelpers::GetWithCredential(url);
    if (text && TryDeserializeOrLog(*text, fileName, read)) {
        // The write is not awaited, so the caller gets its value without waiting for the disk. The
        // worker owns copies of all it needs.
        runOnWorker([folder = dataFolder(), path, text] { folder.write(*path, *text); }).forget();
    }
}

} // namespace dv::services::detail
