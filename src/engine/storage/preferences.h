#pragma once

#include "core/json/json.h"
#include "engine/loop/application.h"
#include "engine/storage/data_folder.h"

#include <future>

namespace dv::engine {

/// Small values that last from one run to the next, by key. Reach it through `preferences()`.
///
/// A key holds an integer, a float or a text; reading it as another kind gives the fallback. Changes reach the disk on
/// `flush`, and when the application pauses or ends. A damaged file is kept aside, and the store starts empty.
class Preferences {
public:
    static constexpr const char* FILE_NAME = "preferences.json";

    /// While one lives, a flush only takes note; when the last one ends, the file is written as it is then, on a
    /// worker, so that the main thread does not wait for the disk. Each later flush waits for that write first, so the
    /// file on the disk only ever moves forward. A failure is logged on the main thread, and the changes wait for the
    /// next flush.
    class FlushOnWorker {
    public:
        explicit FlushOnWorker(Preferences& preferences);
        FlushOnWorker(const FlushOnWorker&) = delete;
        ~FlushOnWorker();

    private:
        Preferences& _preferences;
    };

    explicit Preferences(Application& application);
    Preferences(const Preferences&) = delete;
    ~Preferences();

    int getInt(std::string_view key, int fallback = 0) const { return findInt(key).GetOrElse(fallback); }
    float getFloat(std::string_view key, float fallback = 0) const { return findFloat(key).GetOrElse(fallback); }
    std::string getString(std::string_view key, std::string fallback = {}) const {
        return findString(key).GetOrElse(std::move(fallback));
    }
    // None for a missing key, and for a value of another kind.
    Option<int> findInt(std::string_view key) const;
    Option<float> findFloat(std::string_view key) const;
    Option<std::string> findString(std::string_view key) const;
    void setInt(std::string_view key, int value) { set(key, value); }
    void setFloat(std::string_view key, float value) { set(key, value); }
    void setString(std::string_view key, std::string value) { set(key, std::move(value)); }

    /// A flag is an integer, and only 1 is true.
    bool GetBool(std::string_view key, bool defaultValue = false) const {
        return getInt(key, defaultValue ? 1 : 0) == 1;
    }
    void SetBool(std::string_view key, bool value) { setInt(key, value ? 1 : 0); }

    bool has(std::string_view key) const { return _values.contains(key); }
    /// What the key holds, as JSON text, whatever its kind; None for a missing key.
    Option<std::string> storedText(std::string_view key) const;
    void remove(std::string_view key);
    void clear();

    /// Replaces the file atomically, if anything has changed. A failure is logged and gives false; the changes then
    /// wait for the next flush.
    bool flush();

private:
    void load();
    void set(std::string_view key, Json value);
    void startWriting();
    /// Until the write that a worker has under way ends, and then reports how it went.
    void finishWriting();

    DataFolder _folder;
    Json _values = Json::object();
    bool _hasChanges = false;
    /// A file that could be neither read nor moved must not be written over.
    bool _mustMoveAside = false;
    bool _wasPaused = false;
    int _flushesOnWorker = 0;
    bool _isFlushDue = false;
    std::future<void> _writing;
    FrameHook _pauseWatch;
};

/// The current application's.
Preferences& preferences();

} // namespace dv::engine
