/*
 * Keeps the tutorial manager's factory and a handle to the running manager in one record local to
 * the application. Making a manager does not record it as running: that takes a separate call to
 * `SetRunningTutorialManager`.
 */
#include "game/objects/tutorial_hooks.h"

#include "engine/loop/application.h"

namespace dv::game {
namespace {

struct Registered {
    TutorialManagerFactory make;
    Handle<ITutorialManager> running;
};

} // namespace

void RegisterTutorialManager(TutorialManagerFactory factory) {
    app().local<Registered>().make = std::move(factory);
}

Owned<ITutorialManager> MakeTutorialManager() {
    const TutorialManagerFactory& make = app().local<Registered>().make;
    // Calling an empty `std::function` would throw, hence the test.
    return make ? make() : Owned<ITutorialManager>();
}

Handle<ITutorialManager> RunningTutorialManager() {
    return app().local<Registered>().running;
}

void SetRunningTutorialManager(Handle<ITutorialManager> manager) {
    app().local<Registered>().running = manager;
}

} // namespace dv::game
