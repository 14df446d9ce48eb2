#pragma once

#include "core/collections/ordered_map.h"
#include "kit/components/instance_component.h"

#include <filesystem>

namespace dv::kit {

/// Says which folder holds each of a set of resource files. It is built while authoring, and shipped as a resource.
class ResourcesListing {
public:
    /// The listing's own folder among the resources, and its file name, which ends in ".txt" or ".json".
    ResourcesListing(std::string path, std::string fileName)
        : m_SavePath(std::move(path)), m_FileName(std::move(fileName)) {}

    /// Reads the shipped listing. Throws when it is missing or broken.
    void Load();
    /// Lists the files at any depth below `path` whose names fit a pattern such as "*.sound". Of two with one name,
    /// the one found later stays.
    void BuildList(const std::filesystem::path& path, const std::string& pattern);
    /// Writes the listing into the content folder, in ASCII.
    void Save() const;

    /// The folder of the file with this name, relative to the listed one; empty also when it is not listed.
    std::string GetPath(const std::string& key) const;

private:
    void gather(const std::filesystem::path& root, const std::filesystem::path& folder, const std::string& pattern);

    std::string m_SavePath;
    std::string m_FileName;
    OrderedMap<std::string, std::string> m_Files;
};

/// A service that has such a listing, loaded when it wakes.
template <class T>
class ResourcesListingManagerBase : public InstanceComponent<T>, public ResourcesListing {
public:
    using ResourcesListing::ResourcesListing;

    /// The authoring step: an override calls `BuildList` with its folder and pattern.
    virtual void BuildListing() {}

protected:
    void RegisterInstance() override {
        InstanceComponent<T>::RegisterInstance();
        Load();
    }
};

} // namespace dv::kit
