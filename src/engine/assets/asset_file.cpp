/*
 * Holds one catalogue file, either as a place on the disk that is read on demand or as bytes in
 * memory; an empty location marks the latter.
 */
#include "engine/assets/asset_file.h"

#include "engine/storage/files.h"

#include <filesystem>

namespace dv::engine {

AssetFile AssetFile::onDisk(std::string path, std::filesystem::path location) {
    AssetFile file;
    file._path = std::move(path);
    file._location = std::move(location);
    return file;
}

AssetFile AssetFile::inMemory(std::string path, std::string bytes) {
    AssetFile file;
    file._path = std::move(path);
    file._bytes = std::move(bytes);
    return file;
}

std::string AssetFile::folder() const {
    const std::size_t slash = _path.rfind('/');
    return slash == std::string::npos ? "" : _path.substr(0, slash);
}

std::string AssetFile::read() const {
    return _location.empty() ? _bytes : readFile(_location);
}

const Json& AssetFile::json() const {
    // Later copies share the parsed result. A failure stores nothing, so the next call tries
    // again.
    if (!_json) {
        _json = std::make_shared<const Json>(Json::parse(read(), JsonSyntax::Authored));
    }
    return *_json;
}

std::string AssetFile::addressOf(std::string_view path) {
    // Searching after the last slash ignores dots in folders: "v1.2/apple.clip.json" gives
    // "v1.2/apple".
    return std::string(path.substr(0, path.find('.', path.rfind('/') + 1)));
}

} // namespace dv::engine
