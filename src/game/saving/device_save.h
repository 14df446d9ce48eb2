#pragma once

#include "core/async/task.h"
#include "game/saving/save_store.h"

#include <future>

namespace dv::game {

/// What `GamePlaySaving` remembers from one call to the next: the write that is under way, and the files that must not
/// be written over.
class DeviceSave {
public:
    static DeviceSave& instance();

    DeviceSave();

    /// Runs `write` on a worker, and then `conclude` on the main thread with what that threw, if anything. The task
    /// gives what `conclude` does. No write may be under way.
    Task<bool> startWrite(std::function<void(const SaveStore&)> write,
                          std::function<bool(std::exception_ptr)> conclude);
    /// Blocks until no write is under way.
    void finishWriting();
    Task<> writingHasEnded();

    /// The files, with nothing under way and nothing left half done. A recovery that fails is logged.
    SaveStore settledStore();

    /// Gives a file that cannot be read another name. If that fails, it is left to the next write.
    void keepAside(const std::string& name);
    /// Files that exist but were not used. Whoever replaces one must keep it aside first.
    std::set<std::string> unusedFiles;
    /// The character editor's file as a location has just given it, which goes in with that location's next save.
    Option<std::string> characterEditorForNextSave;

private:
    struct Write {
        std::future<void> outcome;
        std::function<bool(std::exception_ptr)> conclude;
        TaskSource<bool> done;
    };

    Task<> concludeAfter(Task<> job, std::shared_ptr<Write> write);
    void conclude();

    std::shared_ptr<Write> _write;
    CancellationRegistration _onQuit;
};

} // namespace dv::game
