/*
 * Advances the registered animation drivers once in each animation phase and checks their clips
 * against the object. AnimationDriver::setDriven adds a driver to the set in AnimationSystem or
 * takes it out, and the frame hook walks that set.
 */
#include "engine/animation/animation_driver.h"

#include "core/async/task_state.h"
#include "engine/animation/pose_mixer.h"
#include "engine/loop/application.h"

namespace dv::engine {
namespace {

class AnimationSystem {
public:
    explicit AnimationSystem(Application& application)
        : _hook(application.addHook(Phase::Animation, [this] { advanceAll(); })) {}

    std::set<Handle<AnimationDriver>> drivers;

private:
    void advanceAll() {
        // Each is looked up afresh, because poses and events start, stop and destroy others.
        Handle<AnimationDriver> driver;
        // No iterator is kept across the call, so a driver may erase itself or others. One added
        // during the walk still gets its turn in this frame if it sorts after the current one.
        for (auto next = drivers.begin(); next != drivers.end(); next = drivers.upper_bound(driver)) {
            driver = *next;
            try {
                driver->taskScope()->run([&] { driver->advance(clocks().deltaTime()); });
            } catch (...) {
                // Caught for each driver, so that one failure does not cost the rest their frame.
                logFailure(std::current_exception());
            }
        }
    }

    // Declared after the set, so it is destroyed before the set that its callback walks.
    FrameHook _hook;
};

} // namespace

ValidationErrors AnimationDriver::Validate() const {
    ValidationErrors errors;
    std::set<Handle<AnimationClip>> seen;
    for (const Handle<AnimationClip>& clip : authoredClips()) {
        // A clip that several states share is checked once, and empty slots are skipped.
        if (clip && seen.insert(clip).second) {
            for (std::string& misfit : PoseMixer::misfits(*clip, sceneObject())) {
                errors.emplace_back(std::move(misfit), ErrorCategory::Critical_BadSetup);
            }
        }
    }
    return errors;
}

void AnimationDriver::setDriven(bool driven) {
    auto& drivers = app().local<AnimationSystem>().drivers;
    if (driven) {
        drivers.insert(this);
    } else {
        drivers.erase(this);
    }
}

} // namespace dv::engine
