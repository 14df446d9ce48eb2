#pragma once

#include "core/async/task.h"
#include "core/objects/owned.h"
#include "engine/assets/asset.h"
#include "engine/assets/asset_file.h"

#include <deque>
#include <filesystem>
#include <map>

namespace dv {
class TypeRegistry;
}

namespace dv::engine {

class Application;
struct AssetLoader;

/// Something wrong in a content file.
struct ContentProblem {
    std::string file;
    /// Empty if it is the file as a whole.
    std::string field;
    std::string message;

    /// "food/apple.template.json: children.Leaf.position: expected [x, y] or [x, y, z], found true"
    std::string ToString() const;
    auto operator<=>(const ContentProblem&) const = default;
};

/// The class that a caller wants from an address.
struct WantedClass {
    const std::type_info& type;
    std::function<bool(const Object&)> accepts;

    template <class T>
    static WantedClass of() {
        return {typeid(T), [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; }};
    }
};

/// Every content file by its address, and the assets loaded from them so far. Reach it through `assets()`.
///
/// An address is a file's path in the content folder without its extension: "food/apple". Files of different kinds may
/// share one, since the class that is asked for picks among them; adding the extension picks too. It is only ever a key
/// into this table and never a path, so it is safe to take one from a save file.
///
/// An asset is loaded once and lives as long as the application. A missing one gives an empty handle, silently; a
/// broken one logs each of its problems once.
class AssetCatalogue {
public:
    /// Starts with the application's content folder and the build's generated one.
    explicit AssetCatalogue(Application& application);

    /// Adds every file below a folder, under an optional address prefix. A file replaces an earlier one of its path for
    /// all later loads.
    void addFolder(const std::filesystem::path& folder, const std::string& prefix = {});
    void addFile(std::string path, std::string bytes);

    /// `T` is an asset class or, for a template, `SceneObject` or a component or configuration of its root.
    template <class T>
    Handle<T> load(std::string_view address) {
        return dynamic_cast<T*>(find(address, WantedClass::of<T>()));
    }

    /// Reads and parses on a worker what can be, then loads on the main thread.
    template <class T>
    Task<Handle<T>> loadAsync(std::string address) {
        co_await prepare(address);
        co_return load<T>(address);
    }

    /// What the program asks for by a fixed name lies in the folder "resources".
    static std::string resourceAddress(std::string_view name) { return "resources/" + std::string(name); }
    template <class T>
    Handle<T> loadResource(std::string_view name) {
        return load<T>(resourceAddress(name));
    }

    /// Every `T` at any depth below a folder, or in an asset set.
    template <class T>
    std::vector<Handle<T>> loadAll(std::string_view folder) {
        std::vector<Handle<T>> found;
        for (const std::string& address : addressesIn(folder)) {
            if (const Handle<T> asset = load<T>(address)) {
                found.push_back(asset);
            }
        }
        return found;
    }

    bool contains(std::string_view address);
    /// In order of address, the members of a set in the order of their file. The empty folder is the whole catalogue.
    std::vector<std::string> addressesIn(std::string_view folder);

    /// By its path with the extension; null if there is none.
    const AssetFile* findFile(std::string_view path) const;
    /// In order of address.
    std::vector<const AssetFile*> files() const;
    /// Everything that the file's loaders make of it.
    std::vector<Asset*> loadFile(const AssetFile& file);

    /// Logs a problem, unless it is known already.
    void report(ContentProblem problem);
    /// In the order they were found.
    const std::vector<ContentProblem>& problems() const { return _problems; }

    // For the readers of content files.
    const TypeRegistry& types() const { return _types; }
    Object* find(std::string_view address, const WantedClass& wanted);
    /// Is that the very class that some loader makes?
    bool hasLoaderFor(const std::type_info& type) const;
    /// Null, after a report, if it cannot be read or parsed.
    const Json* jsonOf(const AssetFile& file);
    /// Has the address's JSON files parsed on a worker.
    Task<> prepare(std::string address);

private:
    struct Entry {
        AssetFile file;
        /// A loader is listed from the moment it starts; its slot is empty if it failed.
        std::map<const AssetLoader*, Owned<Asset>> assets;
        bool isPrepared = false;
    };

    void add(AssetFile file);
    std::vector<Entry*> entriesAt(std::string_view address) const;
    std::vector<const AssetLoader*> loadersOf(const AssetFile& file) const;
    Asset* load(Entry& entry, const AssetLoader& loader);
    Object* findInSet(std::string_view address, const WantedClass& wanted);

    TypeRegistry& _types;
    /// Replaced files stay here, because their assets may be in use.
    std::deque<Entry> _entries;
    std::map<std::string, std::vector<Entry*>, std::less<>> _byAddress;
    std::vector<ContentProblem> _problems;
};

/// The current application's catalogue.
AssetCatalogue& assets();

} // namespace dv::engine
