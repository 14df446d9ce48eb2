/*
 * Sets up a list of actions and logs the failure of a single one.
 */
#include "game/actions/action_steps.h"

#include "engine/scene/scene_object.h"

namespace dv::game {
namespace {

std::string pathOf(const AnyHandle& object) {
    const auto component = object.as<Component>();
    return component ? component->sceneObject().path() : object.ToString();
}

} // namespace

void initializeActions(const std::vector<Pin<ITriggeredActionCommon>>& actions, AudioManagerInit& audio) {
    for (const auto& action : actions) {
        if (auto* initialization = dynamic_cast<ITriggeredActionInitialization*>(action.get())) {
            initialization->Initialize(audio);
        }
    }
    // A second pass, so that a late initialisation can count on the first one having run for the
    // whole list. An action with both interfaces takes part in both.
    for (const auto& action : actions) {
        if (auto* initialization = dynamic_cast<ITriggeredActionLateInitialization*>(action.get())) {
            initialization->Initialize();
        }
    }
}

// Must be called while the exception is being handled, since `current_exception` is null
// otherwise. The action's own object is named if it has one, else that of the run.
void reportActionFailure(const ITriggeredActionCommon& action, std::size_t index, const AnyHandle& runContext) {
    const AnyHandle own = action.ObjectForLogging();
    const AnyHandle context = own ? own : runContext;
    const std::string detail = context ? "object: " + pathOf(context) + "." : "No object was passed to log. ";
    Log::Error(format("Exception while running {}th action {}! {}See next error message for stack trace.", index,
                      action.debugName(), detail),
               context);
    Log::Exception(std::current_exception());
}

} // namespace dv::game
