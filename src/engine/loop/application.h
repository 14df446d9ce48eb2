#pragma once

#include "core/async/cancellation.h"
#include "core/async/task_scope.h"
#include "core/math/vector.h"
#include "core/objects/object.h"
#include "core/objects/owned.h"
#include "engine/loop/clocks.h"
#include "engine/loop/phase.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dv::engine {

class ComponentScheduler;
class RoutineRunner;
class SceneManager;
class WaitList;
class WorkerPool;

/// All that the game takes from the world outside, so that a run can be repeated.
struct ApplicationOptions {
    /// No window and no sound device, simulated time, and workers whose results always arrive in the next frame.
    bool headless = false;
    Vector2Int screenSize{1280, 720};
    /// Where saves and preferences are kept.
    std::filesystem::path dataFolder = {};
    std::filesystem::path contentFolder = {};
    /// What the build has made of the content: atlases and sound clips.
    std::filesystem::path generatedFolder = {};
    /// Decides `rng()` and `NewGuid()`. Without one, every run differs.
    std::optional<std::uint64_t> seed = {};
    /// Without one: the device's clocks, or a `SimulatedTimeSource` when headless.
    std::shared_ptr<TimeSource> timeSource = {};
};

/// Keeps a function in the frame loop; dropping it takes the function out.
class [[nodiscard]] FrameHook {
public:
    FrameHook() = default;

private:
    friend class Application;
    std::shared_ptr<std::function<void()>> _function;
};

/// One run of the game: its clocks, scenes, tasks and systems, and the loop that drives them (see `Phase`). There is
/// one at a time, reached through `app()`. Destroying it quits, and leaves nothing behind.
class Application {
public:
    explicit Application(ApplicationOptions options = {});
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    /// Null when there is none.
    static Application* current();

    const ApplicationOptions& options() const { return _options; }
    bool isHeadless() const { return _options.headless; }
    const std::filesystem::path& dataFolder() const { return _options.dataFolder; }
    const std::filesystem::path& contentFolder() const { return _options.contentFolder; }
    const std::filesystem::path& generatedFolder() const { return _options.generatedFolder; }

    Clocks& clocks() { return _clocks; }
    SceneManager& scenes() const;
    /// The scope of tasks that outlive scenes.
    TaskScope& tasks() const;

    /// The seed that was given, or the one that was picked.
    std::uint64_t seed() const { return *_options.seed; }

    /// The application's one `T`, made on first use: from `Application&` if it takes one, else from nothing. Every
    /// system and every shared instance lives here, never in a static. They are destroyed after the scenes, in the
    /// reverse of the order in which they came to be.
    template <class T>
    T& local() {
        if (T* existing = findLocal<T>()) {
            return *existing;
        }
        if constexpr (std::is_constructible_v<T, Application&> && !std::is_aggregate_v<T>) {
            return makeLocal<T>(*this);
        } else {
            return makeLocal<T>();
        }
    }

    /// Null if it has not been made, or is gone already: for destructors.
    template <class T>
    T* findLocal() const {
        const std::size_t slot = localSlot<T>();
        return slot < _locals.size() ? static_cast<T*>(_locals[slot].get()) : nullptr;
    }

    /// Calls `function` at `phase` of every frame, after the hooks added before it. What it throws is logged.
    FrameHook addHook(Phase phase, std::function<void()> function);

    /// Runs one frame.
    void step();
    /// Runs frames, sixty a second, until `quit`.
    void run();

    /// While paused, game time stands still and a frame is only its input phase.
    void setPaused(bool paused);
    bool isPaused() const { return _paused; }
    void setFocused(bool focused);
    bool isFocused() const { return _focused; }

    /// Tells the components, cancels `quitToken` and makes `run` return after this frame. May be repeated.
    void quit();
    bool isQuitting() const { return _quitting; }
    CancellationToken quitToken() const { return _quit.token(); }

    // The loop's own parts, for the engine.
    ComponentScheduler& components() const;
    RoutineRunner& routines() const;
    WaitList& waits() const;
    WorkerPool& workers() const;

private:
    struct Parts;

    template <class T>
    static std::size_t localSlot() {
        static const std::size_t slot = newLocalSlot();
        return slot;
    }

    template <class T, class... Arguments>
    T& makeLocal(Arguments&... arguments) {
        std::shared_ptr<T> made;
        // Tasks that it starts must not end with whichever scene happened to need it first.
        tasks().run([&] {
            if constexpr (std::is_base_of_v<Object, T>) {
                const auto owner = std::make_shared<Owned<T>>(makeOwned<T>(arguments...));
                made = std::shared_ptr<T>(owner, owner->get());
            } else {
                made = std::make_shared<T>(arguments...);
            }
        });
        keepLocal(localSlot<T>(), made);
        return *made;
    }

    static std::size_t newLocalSlot();
    void keepLocal(std::size_t slot, std::shared_ptr<void> instance);
    void destroyLocals();
    void runHooks(Phase phase);
    void runPhase(Phase phase);
    void runGamePhases();

    ApplicationOptions _options;
    Clocks _clocks;
    std::unique_ptr<Parts> _parts;
    std::vector<std::shared_ptr<void>> _locals;
    std::vector<std::size_t> _localsByAge;
    CancellationSource _quit;
    bool _stepping = false;
    bool _paused = false;
    bool _focused = true;
    bool _quitting = false;
};

/// The current application. Throws when there is none.
Application& app();

} // namespace dv::engine
