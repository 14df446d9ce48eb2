/*
 * Keeps settings as one JSON object in memory and saves it to a file in the data folder. Changes
 * only mark the object as changed; `flush` then writes it on the calling thread, while
 * `startWriting` hands a copy of the text to a worker. A `FlushOnWorker` object turns the flushes
 * made during its life into one such background write. A hook in the input phase collects finished
 * writes and flushes when the application becomes paused.
 */
#include "engine/storage/preferences.h"

#include "engine/loop/worker_pool.h"
#include "engine/loop/workers.h"

namespace dv::engine {

Preferences::Preferences(Application& application) : _folder(application.local<DataFolder>()) {
    load();
    _pauseWatch = application.addHook(Phase::Input, [this, &application] {
        // A wait of zero only asks whether the write has ended, so the frame is not held up.
        if (_writing.valid() && _writing.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            finishWriting();
            // What changed while that write was under way goes in the next.
            if (_flushesOnWorker == 0 && std::exchange(_isFlushDue, false)) {
                startWriting();
            }
        }
        // The exchange stores the new state and gives the old one, so the flush happens once on
        // entering a pause and not in each frame of it.
        if (!std::exchange(_wasPaused, application.isPaused()) && application.isPaused()) {
            flush();
        }
    });
}

Preferences::~Preferences() {
    flush();
}

void Preferences::load() {
    try {
        if (const Option<std::string> text = _folder.read(FILE_NAME)) {
            _values = Json::object(Json::parse(*text).members());
        }
    } catch (const std::exception& error) {
        Log::Error(format("Preferences: `{}` is damaged and is kept aside: {}", FILE_NAME, error.what()));
        // Nothing has changed yet, so this flush only moves the file away. If that fails the flag
        // stays set, and a later flush tries again before it writes.
        _mustMoveAside = true;
        flush();
    }
}

Option<int> Preferences::findInt(std::string_view key) const {
    const Json* value = _values.find(key);
    // An integer that does not fit an `int`, such as 3000000000, counts as not found instead of
    // being cut down.
    return value && value->isInteger() && std::in_range<int>(value->asInt64()) ? Some(value->asInt()) : None;
}

Option<float> Preferences::findFloat(std::string_view key) const {
    const Json* value = _values.find(key);
    // Only a number stored as a real is found; one stored as an integer gives none.
    return value && value->kind() == Json::Kind::Real ? Some(value->asFloat()) : None;
}

Option<std::string> Preferences::findString(std::string_view key) const {
    const Json* value = _values.find(key);
    return value && value->isString() ? Some(value->asString()) : None;
}

Option<std::string> Preferences::storedText(std::string_view key) const {
    // Gives the value as JSON text, so a stored string comes with its quotes.
    const Json* value = _values.find(key);
    return value ? Some(value->write()) : None;
}

void Preferences::set(std::string_view key, Json value) {
    Json& stored = _values[key];
    // The kinds are compared too, since `findInt` and `findFloat` go by them: replacing 1 with 1.0
    // must be saved even if the two compare equal.
    _hasChanges |= stored.kind() != value.kind() || stored != value;
    stored = std::move(value);
}

void Preferences::remove(std::string_view key) {
    _hasChanges |= _values.erase(key);
}

void Preferences::clear() {
    _hasChanges |= _values.size() > 0;
    _values = Json::object();
}

Preferences::FlushOnWorker::FlushOnWorker(Preferences& preferences) : _preferences(preferences) {
    ++_preferences._flushesOnWorker;
}

Preferences::FlushOnWorker::~FlushOnWorker() {
    // With nested objects only the last to go starts the write, and only if a flush was asked for
    // meanwhile.
    if (--_preferences._flushesOnWorker == 0 && std::exchange(_preferences._isFlushDue, false)) {
        _preferences.startWriting();
    }
}

void Preferences::startWriting() {
    // The main thread does not wait for the disk, which a busy device can keep for seconds: a write that is still
    // under way is followed by the next once it has ended.
    if (_writing.valid() && _writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        _isFlushDue = true;
        return;
    }
    // Collects the ended write before `_hasChanges` is tested, because a failed one sets it again
    // and its values must go into this write.
    finishWriting();
    // Moving the damaged file is left to `flush`. It does not postpone itself again, as
    // `startWriting` is only called when no `FlushOnWorker` is left.
    if (_mustMoveAside) {
        flush();
        return;
    }
    if (!_hasChanges) {
        return;
    }
    try {
        // The worker has a copy of the text, and of the folder: it touches nothing that the main thread changes.
        std::packaged_task<void()> write(
            [folder = _folder, text = _values.write(JsonLayout::Indented)] { folder.write(FILE_NAME, text); });
        std::future<void> writing = write.get_future();
        runOnWorker(std::move(write)).forget();
        _writing = std::move(writing);
        // Cleared as soon as the write is handed over, so that a change made while it runs is
        // noted for the next one. `finishWriting` sets it again if the write fails.
        _hasChanges = false;
    } catch (const std::exception& error) {
        Log::Error(format("Preferences: saving failed: {}", error.what()));
    }
}

void Preferences::finishWriting() {
    if (!_writing.valid()) {
        return;
    }
    app().workers().waitFor(_writing);
    try {
        // `_writing` is emptied before `get` can throw, so a failure is reported once and the next
        // call returns early.
        std::exchange(_writing, {}).get();
    } catch (const std::exception& error) {
        Log::Error(format("Preferences: saving failed: {}", error.what()));
        _hasChanges = true;
    }
}

bool Preferences::flush() {
    // True here means that the flush is postponed, not that the file has been written.
    if (_flushesOnWorker > 0) {
        _isFlushDue = true;
        return true;
    }
    // Waits for the worker's write to end, so that its older text cannot replace the newer text
    // written below.
    finishWriting();
    // This write takes in whatever a worker was still to write.
    _isFlushDue = false;
    try {
        // The damaged file must be out of the way before the new one is written, or the write
        // would replace it. If any step throws, the flags not yet cleared make the next flush try
        // again.
        if (_mustMoveAside && _folder.exists(FILE_NAME)) {
            _folder.moveAside(FILE_NAME);
        }
        _mustMoveAside = false;
        if (_hasChanges) {
            _folder.write(FILE_NAME, _values.write(JsonLayout::Indented));
        }
        _hasChanges = false;
        return true;
    } catch (const std::exception& error) {
        Log::Error(format("Preferences: saving failed: {}", error.what()));
        return false;
    }
}

Preferences& preferences() {
    return app().local<Preferences>();
}

} // namespace dv::engine
