/*
 * Runs one game from construction to teardown. In `step` the clocks move, input hooks run and
 * workers' results arrive; unless the frame began paused, the game phases follow, most of them
 * going from hooks to routines to waiting tasks. Destruction and garbage collection close the
 * frame. `app()` reads `currentApplication`, which is set once the parts exist and cleared only
 * after the scenes and locals have been torn down.
 */
#include "engine/loop/application.h"

#include "core/math/random.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/wait_list.h"
#include "engine/loop/worker_pool.h"
#include "engine/scene/component_scheduler.h"
#include "engine/scene/scene_manager.h"

#include <random>
#include <stdexcept>

namespace dv::engine {

namespace {

Application* currentApplication = nullptr;

// Called from the first member initialiser, so a second application is refused before it has made
// anything, and the running one stays current.
ApplicationOptions withDefaults(ApplicationOptions options) {
    if (currentApplication) {
        throw std::logic_error("There can be only one application at a time.");
    }
    if (!options.seed) {
        std::random_device device;
        options.seed = (std::uint64_t{device()} << 32) | device();
    }
    if (!options.timeSource && options.headless) {
        options.timeSource = std::make_shared<SimulatedTimeSource>();
    } else if (!options.timeSource) {
        options.timeSource = std::make_shared<SystemTimeSource>();
    }
    return options;
}

} // namespace

// Members are destroyed from the bottom up, so the scenes go while the waits, routines, components
// and workers still exist.
struct Application::Parts {
    WorkerPool workers;
    ComponentScheduler components;
    RoutineRunner routines;
    WaitList waits;
    SceneManager scenes;
    std::array<std::vector<std::weak_ptr<std::function<void()>>>, PHASE_COUNT> hooks;
};

Application::Application(ApplicationOptions options)
    : _options(withDefaults(std::move(options))), _clocks(_options.timeSource), _parts(std::make_unique<Parts>()) {
    seedRandomStreams(seed());
    currentApplication = this;
    TaskScope::setOutermost(&tasks());
}

Application::~Application() {
    quit();
    // A save that is on its way gets to finish, its steps on the main thread included.
    while (!workers().isIdle()) {
        workers().deliverAll();
    }
    scenes().unloadEverything();
    waits().clear();
    // Unloading and clearing may have given the workers new jobs, so they are drained again before
    // the locals go.
    while (!workers().isIdle()) {
        workers().deliverAll();
    }
    destroyLocals();

    TaskScope::setOutermost(nullptr);
    currentApplication = nullptr;
    _parts.reset();
    collectGarbage();
}

Application* Application::current() {
    return currentApplication;
}

Application& app() {
    if (!currentApplication) {
        throw std::logic_error("There is no application.");
    }
    return *currentApplication;
}

SceneManager& Application::scenes() const {
    return _parts->scenes;
}

TaskScope& Application::tasks() const {
    return _parts->scenes.persistent().tasks();
}

ComponentScheduler& Application::components() const {
    return _parts->components;
}

RoutineRunner& Application::routines() const {
    return _parts->routines;
}

WaitList& Application::waits() const {
    return _parts->waits;
}

WorkerPool& Application::workers() const {
    return _parts->workers;
}

// The count runs on across applications, so a type keeps its slot from one application to the
// next.
std::size_t Application::newLocalSlot() {
    static std::size_t slotCount = 0;
    return slotCount++;
}

// With two entries, slot 5 grows the list to six, and the gaps are nulls that `findLocal` reports
// as not made; slot 1 leaves the size alone.
void Application::keepLocal(std::size_t slot, std::shared_ptr<void> instance) {
    _locals.resize(std::max(_locals.size(), slot + 1));
    _locals[slot] = std::move(instance);
    _localsByAge.push_back(slot);
}

void Application::destroyLocals() {
    // Whatever one of them owned is freed while the older ones, which it may rely on, are still there.
    collectGarbage();
    while (!_localsByAge.empty()) {
        // Moved out and popped before it dies: its destructor finds null for its own type, and a
        // local made meanwhile lands on top of the list and is destroyed next.
        std::shared_ptr<void> youngest = std::move(_locals[_localsByAge.back()]);
        _localsByAge.pop_back();
        youngest.reset();
        if (_localsByAge.empty()) {
            scenes().unloadEverything();
        }
        collectGarbage();
    }
}

FrameHook Application::addHook(Phase phase, std::function<void()> function) {
    FrameHook hook;
    hook._function = std::make_shared<std::function<void()>>(std::move(function));
    _parts->hooks[static_cast<std::size_t>(phase)].push_back(hook._function);
    return hook;
}

void Application::runHooks(Phase phase) {
    auto& hooks = _parts->hooks[static_cast<std::size_t>(phase)];
    std::erase_if(hooks, [](const auto& hook) { return hook.expired(); });
    // By index: a hook may add another.
    for (std::size_t index = 0; index < hooks.size(); ++index) {
        try {
            if (const auto function = hooks[index].lock()) {
                (*function)();
            }
        } catch (...) {
            logFailure(std::current_exception());
        }
    }
}

void Application::runPhase(Phase phase) {
    runHooks(phase);
    routines().run(phase);
    waits().run(phase, _clocks);
}

void Application::step() {
    // Thrown before `done` exists, so the refused inner call leaves the outer frame's flag set.
    if (std::exchange(_stepping, true)) {
        throw std::logic_error("A frame cannot be run from inside a frame.");
    }
    const Finally done([this] { _stepping = false; });

    // Read once, so that pausing or resuming in an input hook cannot make this frame's phases
    // disagree with how its clocks began.
    const bool beganPaused = _paused;
    beganPaused ? _clocks.beginPausedFrame() : _clocks.beginFrame();
    runHooks(Phase::Input);
    isHeadless() ? workers().deliverAll() : workers().deliverFinished();
    if (!beganPaused) {
        runGamePhases();
    }
    scenes().carryOutDestruction();
    collectGarbage();
}

void Application::runGamePhases() {
    waits().run(Phase::Input, _clocks);
    runPhase(Phase::Interface);
    while (_clocks.nextFixedStep()) {
        components().runFixedStep();
        runPhase(Phase::FixedStep);
        runPhase(Phase::Collision);
    }
    components().runUpdate();
    runPhase(Phase::Update);
    runPhase(Phase::Animation);
    components().runAfterUpdate();
    runPhase(Phase::AfterUpdate);
    runPhase(Phase::LastUpdate);
    scenes().carryOutDestruction();
    runPhase(Phase::Layout);
    runPhase(Phase::Draw);
    components().runEndOfFrame();
    runPhase(Phase::EndOfFrame);
}

void Application::run() {
    using Stopwatch = std::chrono::steady_clock;
    // Cut to whole nanoseconds: 16,666,666. Waking 2 ms late leaves the next deadline in place,
    // while a 40 ms frame moves it to now, and the loop goes on without sleeping.
    constexpr auto FRAME = std::chrono::nanoseconds(std::chrono::seconds(1)) / Clocks::FRAMES_PER_SECOND;
    auto due = Stopwatch::now();
    while (!_quitting) {
        step();
        // Deadlines follow one another, so oversleeping does not add up; a slow frame is not made up for.
        due = std::max(due + FRAME, Stopwatch::now());
        std::this_thread::sleep_until(due);
    }
}

void Application::setPaused(bool paused) {
    if (std::exchange(_paused, paused) != paused) {
        scenes().announcePause(paused);
    }
}

void Application::setFocused(bool focused) {
    if (std::exchange(_focused, focused) != focused) {
        scenes().announceFocus(focused);
    }
}

void Application::quit() {
    // The flag is set first, so a component that calls `quit` on being told starts no second
    // round. Components hear of it before the token is cancelled.
    if (!std::exchange(_quitting, true)) {
        scenes().announceQuit();
        _quit.cancel();
    }
}

} // namespace dv::engine
