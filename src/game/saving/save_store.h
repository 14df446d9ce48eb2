#pragma once

#include "engine/storage/data_folder.h"

#include <set>

namespace dv::game {

/// Replaces several files of the data folder together, so that a failure or a kill at any moment leaves all of the old
/// ones or all of the new.
///
/// Each new file is first written beside the old one, as "<name>.next". Then a journal that lists them is written, and
/// from that moment the new set counts: the files are renamed into place and the journal is removed, now or by the next
/// `recover`. New files without a journal are an incomplete set, and are discarded. Files are deleted together in the
/// same way: once a journal lists them, they are gone, whenever the last of them is removed from the disk.
///
/// It is a plain value that a worker may use, but only one may work on the folder at a time. Failures are thrown.
class SaveStore {
public:
    struct File {
        std::string name;
        std::string bytes;
        /// In place of `bytes` when it is set: the bytes are made as they are written.
        DataFolder::Content content = {};
    };

    explicit SaveStore(DataFolder folder) : _folder(std::move(folder)) {}

    /// Those of the old files that are in `keepAside` get another name in the same step, replaced or not.
    void replace(std::span<const File> files, const std::set<std::string>& keepAside) const;
    /// Deletes the files at once or not at all. What another write left half done is finished or discarded first.
    void remove(const std::set<std::string>& names) const;
    /// Finishes or discards a replacement that was cut short.
    void recover() const;
    /// Forgets such a replacement, for when the files are about to be deleted.
    void discardUnfinished() const;

    /// None when there is no such file. It gives the set that counts even if `recover` has failed.
    Option<std::string> read(const std::string& name) const;
    bool exists(const std::string& name) const { return currentName(name).isSome(); }

private:
    struct Journal {
        std::vector<std::string> files;
        std::set<std::string> keepAside;
        std::set<std::string> removed;
    };

    Option<Journal> readJournal() const;
    void writeJournal(const Journal& journal) const;
    void finish(const Journal& journal) const;
    void removeNextFiles() const;
    Option<std::string> currentName(const std::string& name) const;

    DataFolder _folder;
};

} // namespace dv::game
