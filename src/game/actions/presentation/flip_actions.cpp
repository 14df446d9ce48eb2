/*
 * Actions that force the flip state of a draggable and differ in how they reach it. Two hold a
 * serialized forwarder, and one of these needs the run's resolver to get the property. The third
 * starts from the run's target, goes through its holder to the registered object, and logs a
 * reason when a step fails. The configured state is passed on as it is, not toggled, and nothing
 * is awaited.
 */
#include "game/actions/action_kinds.h"
#include "game/dragging/draggable.h"
#include "game/dragging/hand_held_interface.h"

namespace dv::game {
namespace {

class ChangeFlipState final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<ChangeFlipState>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_draggable", &ChangeFlipState::_draggable).notNull();
        type.field("_state", &ChangeFlipState::_state);
    }

private:
    // The target and the run are both ignored, so an immediate run flips the draggable too.
    Task<> PlayAction_CallFromBaseOnly(ActionTarget, ActionRun) override {
        _draggable->GetProperty()->ForceFlip(_state);
        return {};
    }

    Handle<DraggableForwarder> _draggable;
    bool _state = false;
};

/// The same for any kind of draggable. It needs the registry, so it waits for the location to be loaded.
class ChangeFlipState2 final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<ChangeFlipState2>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_draggable", &ChangeFlipState2::_draggable).notNull();
        type.field("_state", &ChangeFlipState2::_state);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget, ActionRun run) override {
        // The resolver is reached through commonArgs, so the args must be initialised before the
        // lookup below. Until then the action does nothing.
        if (!run.args.isInitialized) {
            return {};
        }
        // An empty result is skipped without a log, whereas ChangeFlipStateAt reports it.
        if (const auto draggable = _draggable->GetProperty(*run.args.commonArgs->resolver)) {
            draggable->ForceFlip(_state);
        }
        return {};
    }

    Handle<IDraggableForwarder> _draggable;
    bool _state = false;
};

class ChangeFlipStateAt final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<ChangeFlipStateAt>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_state", &ChangeFlipStateAt::_state);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        // Args that are not initialised give None, the same as success, so a run that comes too
        // early logs nothing.
        if (const Option<std::string> refusal = run.args.isInitialized ? flip(target, run) : None) {
            Log::Error(*refusal, contextOf(target));
        }
        return {};
    }

    /// Gives the reason when it does not.
    Option<std::string> flip(const ActionTarget& target, const ActionRun& run) const {
        // A position target has no scene object. It goes on as null, is named "null" in the
        // message, and is refused at the holder test.
        const SceneObject* object = target.isRight() ? &target.ifRight()->sceneObject() : nullptr;
        const std::string name = object ? object->name() : "null";
        const std::string failed = "Failed to change flip state of `" + name + "`: ";
        const auto* holder = object ? object->component<InteractableObjectHolder>() : nullptr;
        if (!holder) {
            return failed + "it does not have `InteractableObjectHolder` component.";
        }
        const auto init = registeredObject(*holder, run);
        if (!init) {
            return failed + "cannot get its interactable object init.";
        }
        const auto draggable = init->GetProperty<IDraggable>();
        if (!draggable) {
            return failed + "its interactable object init does not have `IDraggable` property.";
        }
        // This test stands before ForceFlip, so a refused item keeps its state. An object that is
        // not hand held, or whose list of emotion sets is empty, passes.
        if (const auto item = init->GetProperty<IHandHeld>(); item && !item->emotionsSets().empty()) {
            return "You cannot change flip state of `" + name +
                   "` because it has custom hand held emotions set. Changing flip state from multiple places WILL "
                   "definitely break visuals.";
        }
        draggable->ForceFlip(_state);
        return None;
    }

    bool _state = false;
};

} // namespace

void registerFlipActions(TypeRegistry& types) {
    addActions<ChangeFlipState, ChangeFlipState2, ChangeFlipStateAt>(types);
}

} // namespace dv::game
