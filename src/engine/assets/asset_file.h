#pragma once

#include "core/json/json.h"

#include <filesystem>
#include <memory>
#include <string>

namespace dv::engine {

/// One file of the catalogue. A copy may be read on a worker.
class AssetFile {
public:
    /// `path` is relative to the content folder, with forward slashes.
    static AssetFile onDisk(std::string path, std::filesystem::path location);
    static AssetFile inMemory(std::string path, std::string bytes);

    /// "food/apple.template.json"
    const std::string& path() const { return _path; }
    /// "food/apple"
    std::string address() const { return addressOf(_path); }
    /// "food"; empty at the top.
    std::string folder() const;
    /// Where it is on the disk; empty for a file in memory.
    const std::filesystem::path& location() const { return _location; }

    /// Throws when it cannot be read.
    std::string read() const;
    /// The file parsed as hand-written JSON, once. Throws when it cannot be read or parsed.
    const Json& json() const;

    /// A path up to the first dot of its file name.
    static std::string addressOf(std::string_view path);

private:
    AssetFile() = default;

    std::string _path;
    std::filesystem::path _location;
    std::string _bytes;
    mutable std::shared_ptr<const Json> _json;
};

} // namespace dv::engine
