#pragma once

#include "core/values/option.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dv::engine {

class Application;

/// The moments at which a test can make a file operation fail.
enum class FileStep {
    Read,
    /// Half of the bytes have been written, or of the first block of a file that is written in blocks.
    Write,
    Flush,
    Rename,
    MoveAside,
    Remove,
};

/// The folder that keeps saves, preferences and downloads from one run to the next. Reach it through `dataFolder()`;
/// a worker takes a copy.
///
/// Files go by names relative to the folder, such as "CachedTexts/news.json". A name that would lead out of it throws
/// `std::invalid_argument`, and an operation that fails throws `std::system_error`.
class DataFolder {
public:
    /// Called before each step, on the thread that takes it. What it throws is the step's failure.
    using StepHook = std::function<void(FileStep step, const std::string& name)>;
    /// Makes a file's bytes and hands them, piece by piece and in order, to `write`, so that they need not all be held
    /// at once.
    using Content = std::function<void(const std::function<void(std::string_view piece)>& write)>;

    /// Makes the folder, and clears out the temporary files of writes that were cut short.
    explicit DataFolder(std::filesystem::path root);
    explicit DataFolder(Application& application);

    std::filesystem::path pathOf(std::string_view name) const;
    bool exists(std::string_view name) const;
    /// The names of all files, at any depth, sorted.
    std::vector<std::string> list() const;

    /// None if there is no such file.
    Option<std::string> read(const std::string& name) const;
    /// Replaces the file at once or not at all: a failure or a kill leaves the old one.
    void write(const std::string& name, std::string_view bytes) const;
    void write(const std::string& name, const Content& content) const;
    /// False if there was no such file.
    bool remove(const std::string& name) const;

    // The steps of `write`, for replacing several files together.

    /// Writes and flushes a new file beside `name` and gives its name. It does not survive the next start.
    std::string writeTemporary(const std::string& name, std::string_view bytes) const;
    /// The same, with the bytes going to the disk as they are made.
    std::string writeTemporary(const std::string& name, const Content& content) const;
    /// Atomic, and durable when it returns. It replaces `to`.
    void rename(const std::string& from, const std::string& to) const;
    /// Keeps a damaged file as "<name>.damaged", or as "<name>.damaged2" and so on after the copies that are kept
    /// already, and gives that name. A file that comes back damaged in the same way is kept once: the older copy with
    /// the same bytes goes. Of the others, the newest three stay.
    std::string moveAside(const std::string& name) const;

    /// For tests. It holds for every copy of this object.
    void setStepHook(StepHook hook);

private:
    struct Shared;

    void before(FileStep step, const std::string& name) const;
    void move(const std::string& from, const std::string& to) const;
    /// The kept copies of a damaged `name`, by their numbers: ".damaged" is the first.
    std::map<int, std::string> copiesOf(const std::string& name) const;

    std::filesystem::path _root;
    std::shared_ptr<Shared> _shared;
};

/// The current application's.
DataFolder& dataFolder();

} // namespace dv::engine
