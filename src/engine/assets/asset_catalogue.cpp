/*
 * Turns addresses into loaded assets. Files enter through `add`, which stores an entry for each
 * and lists the current ones by address. `find` pairs the entries at an address with their loaders
 * and tries the pairs in order of turn until an asset, or something on a template's root, fits the
 * wanted class; failing that, it looks for a member of an asset set. Each entry remembers the
 * outcome of each loader, so none runs twice for it, even after a failure. Problems gather in one
 * list without duplicates.
 */
#include "engine/assets/asset_catalogue.h"

#include "engine/assets/asset_loader.h"
#include "engine/assets/asset_set.h"
#include "engine/assets/object_paths.h"
#include "engine/assets/template.h"
#include "engine/loop/application.h"
#include "engine/loop/workers.h"

#include <filesystem>

namespace dv::engine {
namespace {

/// How soon to try a loader for a class, or none for never. This keeps a picture from being loaded only to find that
/// the template beside it was meant.
Option<int> turnOf(const AssetLoader& loader, const WantedClass& wanted, bool hasOwnLoader) {
    if (*loader.type == wanted.type) {
        return 0;
    }
    // The class of such a file is known only after loading it, so it has to be tried whatever
    // class is wanted.
    if (*loader.type == typeid(Asset)) {
        return 1;
    }
    // With "apple.svg" beside "apple.template.json", asking for the picture's class gives the
    // first loader turn 0 and rules the template out here.
    if (hasOwnLoader) {
        return None;
    }
    return *loader.type == typeid(Template) ? 2 : 3;
}

Object* findIn(Asset& asset, const WantedClass& wanted) {
    if (wanted.accepts(asset)) {
        return &asset;
    }
    const auto* asTemplate = dynamic_cast<Template*>(&asset);
    return asTemplate ? findOnObject(asTemplate->root(), wanted.accepts) : nullptr;
}

/// "snap/types/cup" gives "snap/types.assets.json" and "cup".
std::pair<std::string, std::string_view> splitMemberAddress(std::string_view address) {
    // The second part is a view into `address` and must not outlive it.
    const std::size_t slash = address.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    return {format("{}{}", address.substr(0, slash), AssetSet::EXTENSION), address.substr(slash + 1)};
}

} // namespace

std::string ContentProblem::ToString() const {
    return field.empty() ? format("{}: {}", file, message) : format("{}: {}: {}", file, field, message);
}

AssetCatalogue::AssetCatalogue(Application& application) : _types(application.local<TypeRegistry>()) {
    // The generated folder comes second, so its file wins where both hold the same path.
    for (const std::filesystem::path& folder : {application.contentFolder(), application.generatedFolder()}) {
        if (!folder.empty()) {
            addFolder(folder);
        }
    }
}

void AssetCatalogue::addFolder(const std::filesystem::path& folder, const std::string& prefix) {
    // Joining with "" ends the folder in a slash, which is then counted too: "content/" has 8
    // characters, so "content/food/apple.svg" becomes "food/apple.svg".
    const std::size_t folderLength = (folder / "").generic_string().size();
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = file.path().generic_string().substr(folderLength);
        // Skips hidden files and everything below hidden folders, such as ".git/config" and
        // "food/.cache/apple.svg".
        if (file.is_regular_file() && !path.starts_with('.') && path.find("/.") == std::string::npos) {
            add(AssetFile::onDisk(prefix.empty() ? path : prefix + "/" + path, file.path()));
        }
    }
}

void AssetCatalogue::addFile(std::string path, std::string bytes) {
    add(AssetFile::inMemory(std::move(path), std::move(bytes)));
}

void AssetCatalogue::add(AssetFile file) {
    // Growing a deque at its end leaves its elements in place, so the pointers in `_byAddress`
    // stay valid.
    Entry& entry = _entries.emplace_back(Entry{std::move(file)});
    std::vector<Entry*>& atAddress = _byAddress[entry.file.address()];
    // Only the listing of an earlier file with this path goes; its entry and loaded assets remain
    // in `_entries`.
    std::erase_if(atAddress, [&](const Entry* other) { return other->file.path() == entry.file.path(); });
    atAddress.push_back(&entry);
    // The order in which a folder lists its files differs from machine to machine.
    std::ranges::sort(atAddress, {}, [](const Entry* each) { return std::string_view(each->file.path()); });
}

std::vector<AssetCatalogue::Entry*> AssetCatalogue::entriesAt(std::string_view address) const {
    const auto found = _byAddress.find(AssetFile::addressOf(address));
    if (found == _byAddress.end()) {
        return {};
    }
    // A copy, so callers can go on iterating while a load or a wait lets files be added.
    std::vector<Entry*> entries = found->second;
    // They differ when an extension was given: "food/apple.svg" is found under "food/apple", and
    // then only the file with exactly that path is kept.
    if (address != found->first) {
        std::erase_if(entries, [&](const Entry* entry) { return entry->file.path() != address; });
    }
    return entries;
}

const AssetFile* AssetCatalogue::findFile(std::string_view path) const {
    for (const Entry* entry : entriesAt(path)) {
        // Needed because a bare address makes `entriesAt` return files of every extension.
        if (entry->file.path() == path) {
            return &entry->file;
        }
    }
    return nullptr;
}

std::vector<const AssetFile*> AssetCatalogue::files() const {
    std::vector<const AssetFile*> files;
    for (const auto& [address, entries] : _byAddress) {
        for (const Entry* entry : entries) {
            files.push_back(&entry->file);
        }
    }
    return files;
}

bool AssetCatalogue::contains(std::string_view address) {
    if (!entriesAt(address).empty()) {
        return true;
    }
    // Members of a set are not files of their own. Their keys are looked up in the set's parsed
    // JSON, so no asset is loaded to answer this.
    const auto [setPath, key] = splitMemberAddress(address);
    const AssetFile* set = findFile(setPath);
    const Json* members = set ? jsonOf(*set) : nullptr;
    return members && members->contains(key);
}

std::vector<std::string> AssetCatalogue::addressesIn(std::string_view folder) {
    // The closing slash keeps "food" from matching "foodstuff/apple".
    const std::string prefix = folder.empty() || folder.ends_with('/') ? std::string(folder) : format("{}/", folder);
    std::vector<std::string> addresses;
    for (const auto& [address, entries] : _byAddress) {
        if (address.starts_with(prefix)) {
            addresses.push_back(address);
        }
        // The added slash also lets a folder name the set itself: "snap/types" becomes the prefix
        // "snap/types/", which the address "snap/types" lacks but "snap/types/" has. The set's
        // members are then listed without the set's own address.
        if (!(address + "/").starts_with(prefix)) {
            continue;
        }
        const AssetFile* set = findFile(format("{}{}", address, AssetSet::EXTENSION));
        if (const Json* members = set ? jsonOf(*set) : nullptr; members && members->isObject()) {
            for (const Json::Member& member : members->members()) {
                addresses.push_back(address + "/" + member.key);
            }
        }
    }
    return addresses;
}

std::vector<const AssetLoader*> AssetCatalogue::loadersOf(const AssetFile& file) const {
    std::vector<const AssetLoader*> loaders;
    for (const AssetLoader& loader : _types.table<AssetLoaders>().all) {
        if (!file.path().ends_with(loader.extension)) {
            continue;
        }
        // A longer extension displaces the shorter ones found before it, and a shorter one that
        // comes later is passed over. For "walk.clip.json", ".clip.json" wins over ".json" in
        // either order. Those kept all share one extension, so comparing with the first is enough.
        if (!loaders.empty() && loader.extension.size() > loaders[0]->extension.size()) {
            loaders.clear();
        }
        if (loaders.empty() || loader.extension == loaders[0]->extension) {
            loaders.push_back(&loader);
        }
    }
    return loaders;
}

bool AssetCatalogue::hasLoaderFor(const std::type_info& type) const {
    // `Asset` does not count as having its own loader. Otherwise `turnOf` would rule out the
    // loaders of all specific classes when any asset will do.
    return type != typeid(Asset) &&
           std::ranges::any_of(_types.table<AssetLoaders>().all,
                               [&](const AssetLoader& loader) { return *loader.type == type; });
}

Object* AssetCatalogue::find(std::string_view address, const WantedClass& wanted) {
    struct Candidate {
        int turn;
        Entry* entry;
        const AssetLoader* loader;
    };
    std::vector<Candidate> candidates;
    const bool hasOwnLoader = hasLoaderFor(wanted.type);
    for (Entry* entry : entriesAt(address)) {
        for (const AssetLoader* loader : loadersOf(entry->file)) {
            if (const Option<int> turn = turnOf(*loader, wanted, hasOwnLoader)) {
                candidates.push_back({*turn, entry, loader});
            }
        }
    }
    // Stable, so candidates of equal turn keep the order of their paths, and then the order in
    // which their loaders were registered.
    std::ranges::stable_sort(candidates, {}, &Candidate::turn);
    for (const Candidate& candidate : candidates) {
        // Loads one candidate at a time; those after the first fit stay unloaded. One that does
        // not fit remains loaded in its entry for later calls.
        Asset* asset = load(*candidate.entry, *candidate.loader);
        if (Object* found = asset ? findIn(*asset, wanted) : nullptr) {
            return found;
        }
    }
    return findInSet(address, wanted);
}

Object* AssetCatalogue::findInSet(std::string_view address, const WantedClass& wanted) {
    const std::string setPath = splitMemberAddress(address).first;
    // Checking for the file first ends an ordinary miss here. Otherwise loading a missing
    // "a/b.assets.json" would go through `find` and come back to look for "a.assets.json".
    const Handle<AssetSet> set = findFile(setPath) ? load<AssetSet>(setPath) : nullptr;
    if (!set) {
        return nullptr;
    }
    for (const Owned<Asset>& member : set->members()) {
        // Unlike `findIn`, this does not search the root of a template.
        if (member->address() == address && wanted.accepts(*member)) {
            return member.get();
        }
    }
    return nullptr;
}

std::vector<Asset*> AssetCatalogue::loadFile(const AssetFile& file) {
    std::vector<Asset*> loaded;
    // Goes by path, so a file that has been replaced gives the assets of its replacement. Every
    // fitting loader runs, whatever its class.
    for (Entry* entry : entriesAt(file.path())) {
        for (const AssetLoader* loader : loadersOf(entry->file)) {
            if (Asset* asset = load(*entry, *loader)) {
                loaded.push_back(asset);
            }
        }
    }
    return loaded;
}

Asset* AssetCatalogue::load(Entry& entry, const AssetLoader& loader) {
    // The slot is listed before the loader runs. If assets refer to each other in a circle, the
    // inner call returns what the slot holds so far, perhaps null, instead of loading without end.
    const auto [listed, isNew] = entry.assets.try_emplace(&loader);
    Owned<Asset>& slot = listed->second;
    if (!isNew) {
        return slot.get();
    }
    try {
        loader.load(entry.file, slot);
        if (slot) {
            slot->setAddress(entry.file.address());
        }
    } catch (const std::exception& error) {
        // Drops a half-filled asset, so later calls get null rather than a part of it.
        slot.reset();
        report({entry.file.path(), {}, error.what()});
    }
    return slot.get();
}

const Json* AssetCatalogue::jsonOf(const AssetFile& file) {
    try {
        // A failed parse is not remembered and is tried again at each call, but `report` logs the
        // same failure only once.
        return &file.json();
    } catch (const std::exception& error) {
        report({file.path(), {}, error.what()});
        return nullptr;
    }
}

Task<> AssetCatalogue::prepare(std::string address) {
    for (Entry* entry : entriesAt(address)) {
        // The flag comes last, so it is set only for a file that passes the other tests. It is set
        // before the wait, so another call in the meantime does not parse the file again.
        if (!entry->file.path().ends_with(".json") || !entry->assets.empty() ||
            std::exchange(entry->isPrepared, true)) {
            continue;
        }
        // The worker parses a copy, so it never writes to the entry that the main thread may be
        // using. The copy that comes back brings the parsed JSON with it.
        const AssetFile parsed = co_await runOnWorker([file = entry->file] {
            try {
                file.json();
            } catch (const std::exception&) {
                // Loading it runs into the same failure, and reports it.
            }
            return file;
        });
        entry->file = parsed;
    }
}

void AssetCatalogue::report(ContentProblem problem) {
    // Problems are equal only if file, field and message all match.
    if (std::ranges::count(_problems, problem) > 0) {
        return;
    }
    Log::Error(problem.ToString());
    _problems.push_back(std::move(problem));
}

AssetCatalogue& assets() {
    return app().local<AssetCatalogue>();
}

} // namespace dv::engine
