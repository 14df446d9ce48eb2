#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/scene/scene_object.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/init_parameters.h"

namespace dv::test {

/// Named lists of actions for a test to run: `"Script": {"lists": {"ring": [...]}}`.
class Script final : public engine::Component {
public:
    static void describe(TypeBuilder<Script>& type) { type.field("lists", &Script::lists); }

    SerializableDictionary<std::string, game::TriggeredActionsWithInteractableObjectBaseInit> lists;
};

/// Adds scripts to a location fixture. The object that has the script is called "Host".
template <class Fixture>
class WithScript : public Fixture {
protected:
    void registerTypes(TypeRegistry& types) override {
        Fixture::registerTypes(types);
        types.add<Script>("Script");
    }

    /// The member of an object that gives it these lists.
    static std::string script(std::string_view lists) { return fmt::format(R"("Script": {{"lists": {{{}}}}})", lists); }

    engine::SceneObject& child(std::string_view path) const { return *Handle(this->sceneObject("Host").find(path)); }

    game::TriggeredActionsWithInteractableObjectBaseInit& list(const std::string& name) {
        auto& found = *this->sceneObject("Host").template requireComponent<Script>().lists.find(name);
        if (!found.isInitialized()) {
            found.InitializeWithAudio(this->commonArgs().audioManager());
        }
        return found;
    }

    Task<> startFor(game::InteractableObjectBaseInit& target, const std::string& name,
                    game::InvokeOptions options = {}) {
        options.needToWaitForPreviousRunToRunAgain = false;
        return list(name).InvokeAction(target, this->commonArgs(), options);
    }
    Task<> start(const std::string& name, const game::InvokeOptions& options = {}) {
        return startFor(this->object("Host"), name, options);
    }
    void run(const std::string& name) { this->finish(start(name)); }
    void runAtOnce(const std::string& name) { this->finish(start(name, {.isImmediate = true})); }
};

} // namespace dv::test
