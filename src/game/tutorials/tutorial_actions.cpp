/*
 * Scene actions let a trigger finish a tutorial or report a simple event to the tutorial manager.
 * One completes through the scene's TutorialBehavior, one goes straight to the TutorialId, and the
 * last finds the manager through the arguments of its run. None of them awaits anything, so each
 * is done as soon as its body has run.
 */
#include "game/actions/action_kinds.h"
#include "game/objects/type_assets.h"
#include "game/tutorials/manager.h"

namespace dv::game::tutorials {

namespace {

/// Counts one completion of a tutorial of the scene, as its last step would.
class CompleteTutorial final : public TriggeredAction {
public:
    static void describe(TypeBuilder<CompleteTutorial>& type) {
        type.base<TriggeredAction>();
        type.field("_tutorial", &CompleteTutorial::_tutorial).notNull();
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        if (_tutorial) {
            // The behavior passes this to its id first and then to the manager it is registered
            // with, if any.
            _tutorial->CompleteTutorialOnce();
        }
        co_return;
    }

    Handle<TutorialBehavior> _tutorial;
};

/// Only counts: no manager hears of it, and nothing is sent.
class CompleteTutorialAsset final : public TriggeredAction {
public:
    static void describe(TypeBuilder<CompleteTutorialAsset>& type) {
        type.base<TriggeredAction>();
        type.field("_tutorial", &CompleteTutorialAsset::_tutorial).notNull();
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        if (_tutorial) {
            _tutorial->CompleteTutorialOnce();
        }
        co_return;
    }

    Handle<TutorialId> _tutorial;
};

class EmitTutorialSimpleGameEvent final : public TriggeredAction {
public:
    static void describe(TypeBuilder<EmitTutorialSimpleGameEvent>& type) {
        type.base<TriggeredAction>();
        type.field("_event", &EmitTutorialSimpleGameEvent::_event);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (run.args.commonArgs) {
            // Without common arguments or a tutorial manager the event is dropped silently; it is
            // not kept for later.
            if (const Handle<ITutorialManager> manager = run.args.commonArgs->initParameters->tutorialManager) {
                manager->SimpleEvent(_event);
            }
        }
        co_return;
    }

    SimpleGameEvent _event = SimpleGameEvent::SeedWasPlanted;
};

} // namespace

// The action classes have internal linkage, so other source files reach them only through this
// registration.
void registerTutorialActions(TypeRegistry& types) {
    addActions<CompleteTutorial, CompleteTutorialAsset, EmitTutorialSimpleGameEvent>(types);
}

} // namespace dv::game::tutorials
