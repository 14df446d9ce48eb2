/*
 * Makes a uniquely named folder under the system's temporary directory when constructed, and
 * removes it with all its contents when destroyed.
 */
#pragma once

#include <cstdlib>
#include <filesystem>

namespace dv::drive {

/// An empty folder that is removed again.
class TemporaryFolder {
public:
    // `mkdtemp` overwrites the six X's in place, so `_path` holds the real name afterwards.
    TemporaryFolder() : _path(std::filesystem::temp_directory_path() / "dollvista-drive-XXXXXX") {
        if (!mkdtemp(_path.data())) {
            throw std::runtime_error(format("The folder {} cannot be made.", _path));
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }

    const std::string& path() const { return _path; }

private:
    std::string _path;
};

} // namespace dv::drive
