/*
 * Keeps named files under one root folder, so that a name holds either its old bytes or its new
 * ones in full. `write` fills a temporary file beside the target, flushes it, renames it over the
 * target and flushes the folder; a failure before the rename leaves the old file as it was.
 * `moveAside` renames a damaged file to a numbered copy and limits how many are kept. Names from
 * callers go through `pathOf`, and the steps in `FileStep` are announced to a hook through
 * `before`, which can stop them by throwing.
 */
#include "engine/storage/data_folder.h"

#include "engine/loop/application.h"
#include "engine/loop/worker_pool.h"
#include "engine/storage/files.h"

#include <atomic>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace dv::engine {
namespace {

namespace fs = std::filesystem;

// The constructor deletes whatever ends like this, so no lasting file may have such a name.
constexpr std::string_view TEMPORARY_SUFFIX = ".unfinished";
constexpr std::string_view DAMAGED_SUFFIX = ".damaged";
/// Of each file, the newest so many damaged copies are kept.
constexpr std::size_t KEPT_DAMAGED_COPIES = 3;

/// A file or folder opened through the system's own calls, since the standard streams cannot flush to the disk.
class OpenFile {
public:
    OpenFile(fs::path path, int flags)
        : _path(std::move(path)), _descriptor(::open(_path.c_str(), flags | O_CLOEXEC, 0644)) {
        if (_descriptor < 0) {
            fail("open");
        }
    }
    OpenFile(const OpenFile&) = delete;
    ~OpenFile() { ::close(_descriptor); }

    // The system may take only part: of 10 bytes it takes 4, and the loop goes on with the other
    // 6. A signal that interrupts it is no failure.
    void write(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t written = ::write(_descriptor, bytes.data(), bytes.size());
            if (written >= 0) {
                bytes.remove_prefix(static_cast<std::size_t>(written));
            } else if (errno != EINTR) {
                fail("write");
            }
        }
    }

    void flush() const {
        // Some file systems cannot flush a folder, and say so with EINVAL.
        if (::fsync(_descriptor) != 0 && errno != EINVAL) {
            fail("flush");
        }
    }

private:
    [[noreturn]] void fail(std::string_view action) const {
        // `errno` is read first, since formatting the message could change it.
        const std::error_code error(errno, std::generic_category());
        throw std::system_error(error, format("Cannot {} {}", action, _path.string()));
    }

    fs::path _path;
    int _descriptor;
};

void removeIfPossible(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

/// Gathers the pieces of a file into blocks for the disk, and tells `midway` once the first half of the first block
/// is written, or of all of the bytes when they make one block.
class BlockWriter {
public:
    BlockWriter(const OpenFile& file, std::function<void()> midway) : _file(file), _midway(std::move(midway)) {}

    // Small pieces are gathered, large ones go out uncopied, and the order is kept: with 60 KiB
    // waiting, a piece of 10 KiB would pass 64, so the block is written and the piece begins the
    // next.
    void add(std::string_view piece) {
        if (_block.size() + piece.size() < BLOCK_BYTES) {
            _block += piece;
            return;
        }
        writeBlock();
        if (piece.size() < BLOCK_BYTES) {
            _block = piece;
        } else {
            writeOut(piece);
        }
    }

    // Whatever is still in the block is lost unless this is called; there is no destructor to
    // write it.
    void finish() {
        // Also an empty file passes the moment.
        if (!_block.empty() || !_pastMidway) {
            writeOut(_block);
        }
    }

private:
    static constexpr std::size_t BLOCK_BYTES = 64 * 1024;

    void writeBlock() {
        if (!_block.empty()) {
            writeOut(_block);
            _block.clear();
        }
    }

    void writeOut(std::string_view bytes) {
        // The exchange makes this happen once per file: a first block of 10 bytes goes out as 5,
        // the call, then 5.
        if (!std::exchange(_pastMidway, true)) {
            _file.write(bytes.substr(0, bytes.size() / 2));
            _midway();
            bytes.remove_prefix(bytes.size() / 2);
        }
        _file.write(bytes);
    }

    const OpenFile& _file;
    std::function<void()> _midway;
    std::string _block;
    bool _pastMidway = false;
};

} // namespace

struct DataFolder::Shared {
    /// Two workers that write the same file must not share a temporary one.
    std::atomic<unsigned> temporaryCount = 0;
    std::mutex mutex;
    StepHook hook;
    /// The application's, told of every step; none for a folder of its own.
    std::shared_ptr<DiskWaits> diskWaits;
};

DataFolder::DataFolder(fs::path root) : _root(std::move(root)), _shared(std::make_shared<Shared>()) {
    if (_root.empty()) {
        throw std::invalid_argument("The application has no data folder.");
    }
    // A folder that cannot be used makes each write fail, which is reported then. The game still starts.
    try {
        fs::create_directories(_root);
        // Temporary files found here were left by a run that ended while writing. Another
        // `DataFolder` on the same root would lose those it is still writing.
        for (const std::string& name : list()) {
            if (name.ends_with(TEMPORARY_SUFFIX)) {
                removeIfPossible(_root / name);
            }
        }
    } catch (const fs::filesystem_error& error) {
        Log::Error(format("DataFolder: {}", error.what()));
    }
}

DataFolder::DataFolder(Application& application) : DataFolder(application.dataFolder()) {
    // The other constructor has looked through the folder before this is set, so that scan is not
    // told to `diskWaits`.
    _shared->diskWaits = application.workers().diskWaits();
}

fs::path DataFolder::pathOf(std::string_view name) const {
    // A leading slash is dropped, so `/a/b` becomes `a/b` below the root. Only a whole `..` part
    // is refused, `a..b` passes. A null character would end the name early in the system's calls.
    const fs::path relative = fs::path(name).relative_path();
    if (relative.empty() || name.find('\0') != std::string_view::npos ||
        std::ranges::count(relative, fs::path("..")) > 0) {
        throw std::invalid_argument(format("`{}` is not the name of a file in the data folder.", name));
    }
    return _root / relative;
}

bool DataFolder::exists(std::string_view name) const {
    const DiskWaits::AtTheDisk atTheDisk(_shared->diskWaits);
    return fs::exists(pathOf(name));
}

std::vector<std::string> DataFolder::list() const {
    const DiskWaits::AtTheDisk atTheDisk(_shared->diskWaits);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(_root)) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().lexically_relative(_root).generic_string());
        }
    }
    std::ranges::sort(names);
    return names;
}

Option<std::string> DataFolder::read(const std::string& name) const {
    const DiskWaits::AtTheDisk atTheDisk(_shared->diskWaits);
    if (!exists(name)) {
        return None;
    }
    before(FileStep::Read, name);
    return readFile(pathOf(name));
}

void DataFolder::write(const std::string& name, std::string_view bytes) const {
    write(name, [bytes](const auto& put) { put(bytes); });
}

void DataFolder::write(const std::string& name, const Content& content) const {
    const DiskWaits::AtTheDisk atTheDisk(_shared->diskWaits);
    const std::string temporary = writeTemporary(name, content);
    try {
        rename(temporary, name);
    } catch (...) {
        // If only the flush of the folder failed, the temporary name is gone already and the new
        // bytes are in place, though the caller gets an exception.
        removeIfPossible(pathOf(temporary));
        throw;
    }
}

bool DataFolder::remove(const std::string& name) const {
    const DiskWaits::AtTheDisk atTheDisk(_shared->diskWaits);
    before(FileStep::Remove, name);
    return fs::remove(pathOf(name));
}

std::string DataFolder::writeTemporary(const std::string& name, std::string_view bytes) const {
    return writeTemporary(name, [bytes](const auto& put) { put(bytes); });
}

std::string DataFolder::writeTemporary(const std::string& name, const Content& content) const {
    const DiskWaits::AtTheDisk atTheDisk(_shared->diskWaits);
    fs::create_directories(pathOf(name).parent_path());
    // The temporary file lies in the target's folder, so that the rename stays within one file
    // system. With a count of 1, `save` gets `save.1.unfinished`.
    const std::string temporary = format("{}.{}{}", name, ++_shared->temporaryCount, TEMPORARY_SUFFIX);
    try {
        const OpenFile file(pathOf(temporary), O_WRONLY | O_CREAT | O_TRUNC);
        BlockWriter writer(file, [&] { before(FileStep::Write, name); });
        content([&](std::string_view piece) { writer.add(piece); });
        writer.finish();
        // The bytes have to be on the disk before the rename, or a power cut could leave the name
        // with a file only partly written.
        before(FileStep::Flush, name);
        file.flush();
    } catch (...) {
        removeIfPossible(pathOf(temporary));
        throw;
    }
    return temporary;
}

void DataFolder::rename(const std::string& from, const std::string& to) const {
    const DiskWaits::AtTheDisk atTheDisk(_shared->diskWaits);
    before(FileStep::Rename, to);
    move(from, to);
}

std::string DataFolder::moveAside(const std::string& name) const {
    const DiskWaits::AtTheDisk atTheDisk(_shared->diskWaits);
    before(FileStep::MoveAside, name);
    std::map<int, std::string> copies = copiesOf(name);
    // A copy with the same bytes is kept no longer: this one, the newer, takes its place.
    const std::string bytes = readFile(pathOf(name));
    // The cheap comparison of sizes comes first and the removal last, so only a copy that was
    // really deleted leaves the map.
    std::erase_if(copies, [&](const auto& copy) {
        const fs::path path = pathOf(copy.second);
        return fs::file_size(path) == bytes.size() && readFile(path) == bytes && fs::remove(path);
    });
    // One past the highest, so the numbers keep the order of age. With copies 1, 2 and 3 the new
    // one is 4, and the loop below removes 1.
    const int number = copies.empty() ? 1 : copies.rbegin()->first + 1;
    const std::string aside =
        number == 1 ? format("{}{}", name, DAMAGED_SUFFIX) : format("{}{}{}", name, DAMAGED_SUFFIX, number);
    move(name, aside);
    // Once this one is safe, the oldest go.
    while (copies.size() >= KEPT_DAMAGED_COPIES) {
        fs::remove(pathOf(copies.begin()->second));
        copies.erase(copies.begin());
    }
    return aside;
}

std::map<int, std::string> DataFolder::copiesOf(const std::string& name) const {
    std::map<int, std::string> copies;
    const fs::path folder = pathOf(name).parent_path();
    if (!fs::is_directory(folder)) {
        return copies;
    }
    const std::string prefix = fs::path(name).filename().string() + std::string(DAMAGED_SUFFIX);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with(prefix) || !entry.is_regular_file()) {
            continue;
        }
        const std::string_view digits = std::string_view(file).substr(prefix.size());
        int number = 1;
        if (!digits.empty()) {
            // The number must fill the rest of the name and fit an int: `.damaged2` counts,
            // `.damaged2b` does not. 1 is refused, as the first copy has no number.
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (error != std::errc() || end != digits.data() + digits.size() || number < 2) {
                continue;
            }
        }
        copies.emplace(number, (fs::path(name).parent_path() / file).generic_string());
    }
    return copies;
}

void DataFolder::move(const std::string& from, const std::string& to) const {
    const fs::path target = pathOf(to);
    fs::create_directories(target.parent_path());
    fs::rename(pathOf(from), target);
    // A rename is a change to the folder, so the folder must be flushed for it to outlast a power
    // cut.
    OpenFile(target.parent_path(), O_RDONLY | O_DIRECTORY).flush();
}

void DataFolder::setStepHook(StepHook hook) {
    const std::scoped_lock lock(_shared->mutex);
    _shared->hook = std::move(hook);
}

void DataFolder::before(FileStep step, const std::string& name) const {
    std::unique_lock lock(_shared->mutex);
    // The hook is copied and called unlocked, so it may itself use the folder or set another hook.
    // A worker can still be in the old one when `setStepHook` returns.
    const StepHook hook = _shared->hook;
    lock.unlock();
    if (hook) {
        hook(step, name);
    }
}

DataFolder& dataFolder() {
    return app().local<DataFolder>();
}

} // namespace dv::engine
