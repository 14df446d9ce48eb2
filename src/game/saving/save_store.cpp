#include "game/saving/save_store.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"

namespace dv::game {
namespace {

constexpr auto JOURNAL = "Save.journal";
constexpr auto NEXT_SUFFIX = ".next";
constexpr auto FILES_KEY = "files";
constexpr auto KEEP_ASIDE_KEY = "keepAside";
constexpr auto REMOVED_KEY = "removed";

Json toJsonArray(const auto& names) {
    return Json::array(Json::Array(names.begin(), names.end()));
}

} // namespace

void SaveStore::replace(std::span<const File> files, const std::set<std::string>& keepAside) const {
    Journal journal{ToVector(files, &File::name), keepAside, {}};
    if (const Option<Journal> earlier = readJournal()) {
        // What that one has kept aside is safe, and what it put in its place need not be kept.
        finish(*earlier);
        std::erase_if(journal.keepAside, [&](const std::string& name) { return earlier->keepAside.contains(name); });
    }
    discardUnfinished();
    try {
        for (const File& file : files) {
            if (file.content) {
                _folder.write(file.name + NEXT_SUFFIX, file.content);
            } else {
                _folder.write(file.name + NEXT_SUFFIX, file.bytes);
            }
        }
        writeJournal(journal);
    } catch (...) {
        // Gives a full disk its room back. What stays is discarded by the next recovery.
        try {
            discardUnfinished();
        } catch (const std::system_error& error) {
            Log::Warning(error.what());
        }
        throw;
    }
    finish(journal);
}

void SaveStore::remove(const std::set<std::string>& names) const {
    recover();
    // From here on the files are gone, even if a kill leaves some of them on the disk: the next recovery removes them.
    const Journal journal{{}, {}, names};
    writeJournal(journal);
    finish(journal);
}

void SaveStore::recover() const {
    if (const Option<Journal> journal = readJournal()) {
        finish(*journal);
    } else {
        discardUnfinished();
    }
}

void SaveStore::discardUnfinished() const {
    // The journal goes first: with it, some of the new files would pass for all of them.
    if (_folder.exists(JOURNAL)) {
        _folder.remove(JOURNAL);
    }
    removeNextFiles();
}

// Every step may be repeated after a kill: a new file that is in place already has no ".next" any more.
void SaveStore::finish(const Journal& journal) const {
    for (const std::string& name : journal.keepAside) {
        const bool isStillOld = !Contains(journal.files, name) || _folder.exists(name + NEXT_SUFFIX);
        if (isStillOld && _folder.exists(name)) {
            _folder.moveAside(name);
        }
    }
    for (const std::string& name : journal.files) {
        if (_folder.exists(name + NEXT_SUFFIX)) {
            _folder.rename(name + NEXT_SUFFIX, name);
        }
    }
    for (const std::string& name : journal.removed) {
        _folder.remove(name);
    }
    _folder.remove(JOURNAL);
}

void SaveStore::removeNextFiles() const {
    for (const std::string& name : _folder.list()) {
        if (name.ends_with(NEXT_SUFFIX)) {
            _folder.remove(name);
        }
    }
}

void SaveStore::writeJournal(const Journal& journal) const {
    _folder.write(JOURNAL, Json::object({{FILES_KEY, toJsonArray(journal.files)},
                                         {KEEP_ASIDE_KEY, toJsonArray(journal.keepAside)},
                                         {REMOVED_KEY, toJsonArray(journal.removed)}})
                               .write());
}

Option<SaveStore::Journal> SaveStore::readJournal() const {
    const Option<std::string> text = _folder.read(JOURNAL);
    if (!text) {
        return None;
    }
    try {
        const Json json = Json::parse(*text);
        const std::vector<std::string> keepAside = ToVector(json.at(KEEP_ASIDE_KEY).elements(), &Json::asString);
        // The journals of a save have nothing to remove, and those of the earlier versions do not say so.
        const Json* removedJson = json.find(REMOVED_KEY);
        const std::vector<std::string> removed =
            removedJson ? ToVector(removedJson->elements(), &Json::asString) : std::vector<std::string>();
        return Journal{ToVector(json.at(FILES_KEY).elements(), &Json::asString),
                       {keepAside.begin(), keepAside.end()},
                       {removed.begin(), removed.end()}};
    } catch (const JsonError& error) {
        Log::Error(format("{} cannot be read, so the save that it lists is dropped: {}", JOURNAL, error.what()));
        return None;
    }
}

Option<std::string> SaveStore::currentName(const std::string& name) const {
    if (const Option<Journal> journal = readJournal()) {
        if (journal->removed.contains(name)) {
            return None;
        }
        if (!Contains(journal->files, name)) {
            if (journal->keepAside.contains(name)) {
                return None;
            }
        } else if (_folder.exists(name + NEXT_SUFFIX)) {
            return name + NEXT_SUFFIX;
        }
    }
    return _folder.exists(name) ? Some(name) : None;
}

Option<std::string> SaveStore::read(const std::string& name) const {
    const Option<std::string> current = currentName(name);
    return current ? _folder.read(*current) : None;
}

} // namespace dv::game
