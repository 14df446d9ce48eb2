/*
 * Authored actions that switch the dragging, tapping and snapping of scene objects off and on
 * under string keys, or show and hide their surfaces. Each one turns its authored references into
 * live objects when it is played and passes them the key with a flag; the blocked state lives in
 * those objects, so an action remembers nothing between plays. The play methods are plain
 * functions, not coroutines: their work is finished when the call returns, and an immediate run
 * does not differ from any other. Actions that need the run's resolver or registered objects do
 * nothing until the run's arguments are initialised.
 */
#include "core/values/unmatched_case.h"
#include "game/actions/action_kinds.h"
#include "game/clickables/clickable_forwarders.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface.h"

// A thing is available while no key blocks it, so two actions with one key undo each other, and different keys add up.

namespace dv::game {
namespace {

using Keys = std::vector<std::string>;

// An object that has no IDraggable is left alone. With keys {"a", "b"} and `blocked` true, both
// are disabled one by one, so both must be enabled again before it can be dragged.
void blockDragging(const InteractableObjectBaseInit& init, const Keys& keys, bool blocked) {
    if (const auto draggable = init.GetProperty<IDraggable>()) {
        for (const std::string& key : keys) {
            blocked ? draggable->Disable(key) : draggable->Enable(key);
        }
    }
}

// Needs no property lookup, since the object itself keeps this state. An empty key list changes
// nothing.
void blockInteractions(InteractableObjectBaseInit& init, const Keys& keys, bool blocked) {
    for (const std::string& key : keys) {
        init.SetInteractionsBlockState(key, blocked);
    }
}

// Sets or lifts a single key on the object of one holder. A holder without a registered object is
// passed over in silence.
class ChangeBlockedInteractionsFor final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ChangeBlockedInteractionsFor>& type) {
        type.base<TriggeredAction>();
        type.field("_target", &ChangeBlockedInteractionsFor::_target).notNull();
        type.field("_blockInteractions", &ChangeBlockedInteractionsFor::_blockInteractions);
        type.field("_key", &ChangeBlockedInteractionsFor::_key);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // The check on the arguments comes first, so the lookup never sees a run whose arguments
        // are not ready.
        if (const auto init = run.args.isInitialized ? registeredObject(*_target, run) : nullptr) {
            init->SetInteractionsBlockState(_key, _blockInteractions);
        }
        return {};
    }

    Handle<InteractableObjectHolder> _target;
    bool _blockInteractions = false;
    std::string _key;
};

// Blocks the places of a snapper, not the object that carries them.
class ChangeBlockedSnapperInteractionsFor final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ChangeBlockedSnapperInteractionsFor>& type) {
        type.base<TriggeredAction>();
        type.field("_target", &ChangeBlockedSnapperInteractionsFor::_target).notNull();
        type.field("_blockInteractions", &ChangeBlockedSnapperInteractionsFor::_blockInteractions);
        type.field("_key", &ChangeBlockedSnapperInteractionsFor::_key);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (const auto snapper =
                run.args.isInitialized ? _target->GetProperty(*run.args.commonArgs->resolver) : nullptr) {
            // The block is kept for each snap type, so the same key is set once for each default
            // type: with two types, two calls. Types outside the default ones keep their state.
            for (const auto& [snapType, descriptor] : snapper->GetDefaultSnapTypes_RuntimeCached()) {
                snapper->SetSnapperBlockedState(_key, _blockInteractions, snapType);
            }
        }
        return {};
    }

    Handle<ICustomSnapperForwarder> _target;
    bool _blockInteractions = false;
    std::string _key;
};

/// Reaches what a holder holds, but not what is on that in turn.
class EnableDisablePropertiesInSnappedObjects final : public TriggeredAction {
public:
    static void describe(TypeBuilder<EnableDisablePropertiesInSnappedObjects>& type) {
        using Self = EnableDisablePropertiesInSnappedObjects;
        type.base<TriggeredAction>();
        type.field("_snapperHolder", &Self::_snapperHolder).notNull();
        type.field("_disableDraggingTags", &Self::_disableDraggingTags);
        type.field("_enableDraggingTags", &Self::_enableDraggingTags);
        type.field("_disableInteractionsTags", &Self::_disableInteractionsTags);
        type.field("_enableInteractionsTags", &Self::_enableInteractionsTags);
    }

    AnyHandle ObjectForLogging() const override { return _snapperHolder; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        // Disabling comes before enabling, so a key that stands in both lists ends up lifted: "k"
        // in both dragging lists gives Disable("k"), then Enable("k"). The run's arguments are not
        // used, so this also works while they are not initialised.
        for (const auto& init : _snapperHolder->GetProperty()->TryGetSnappedInits()) {
            blockDragging(*init, _disableDraggingTags, true);
            blockDragging(*init, _enableDraggingTags, false);
            blockInteractions(*init, _disableInteractionsTags, true);
            blockInteractions(*init, _enableInteractionsTags, false);
        }
        return {};
    }

    Handle<SnapperHolderForwarder> _snapperHolder;
    Keys _disableDraggingTags;
    Keys _enableDraggingTags;
    Keys _disableInteractionsTags;
    Keys _enableInteractionsTags;
};

/// Shuts away or frees objects with everything on them, their surfaces included.
class RecursiveSwitch : public TriggeredAction {
protected:
    // The fields are private to this base but have to be described on the concrete type, so the
    // derived describe() passes its own builder in.
    template <class T>
    static void describeSwitch(TypeBuilder<T>& type) {
        type.field("_enable", &RecursiveSwitch::_enable);
        type.field("_draggingTags", &RecursiveSwitch::_draggingTags);
        type.field("_interactionsTags", &RecursiveSwitch::_interactionsTags);
    }

    // Visits the root first-hand as well as everything snapped to it at any depth. `_enable` is
    // turned round for the helpers, which ask whether to block: false, the default, blocks every
    // tag listed.
    void EnableDisableDraggingAndInteractions(InteractableObjectBaseInit& root) const {
        RunActionOnThisAndAllSnappedObjectsRecursive(root, [this](InteractableObjectBaseInit& init) {
            // Show and Hide take no key. An enabling action therefore shows the surface even when
            // another tag still blocks the object's dragging or interactions.
            if (const auto surface = init.GetProperty<ISurface>()) {
                _enable ? surface->Show() : surface->Hide();
            }
            blockDragging(init, _draggingTags, !_enable);
            blockInteractions(init, _interactionsTags, !_enable);
            // Keeps the walk going, so that objects further along are switched too.
            return VisitResult::Continue;
        });
    }

private:
    bool _enable = false;
    Keys _draggingTags;
    Keys _interactionsTags;
};

// Starts at each holder's own object, which is switched together with what is on it.
class EnableDisableDraggingAndInteractionsRecursively final : public RecursiveSwitch {
public:
    static void describe(TypeBuilder<EnableDisableDraggingAndInteractionsRecursively>& type) {
        type.base<TriggeredAction>();
        type.field("_holders", &EnableDisableDraggingAndInteractionsRecursively::_holders).nonEmpty();
        describeSwitch(type);
    }

    AnyHandle ObjectForLogging() const override { return firstOf(_holders); }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        for (const auto& holder : _holders) {
            // A holder without a registered object is skipped, and the holders after it still get
            // their turn.
            if (const auto init = run.args.isInitialized ? registeredObject(*holder, run) : nullptr) {
                EnableDisableDraggingAndInteractions(*init);
            }
        }
        return {};
    }

    std::vector<Handle<InteractableObjectHolder>> _holders;
};

// Starts at the objects snapped to the reference, so what they are snapped to is not switched
// itself.
class EnableDisableDraggingAndInteractionsRecursivelyForSnappedObjects final : public RecursiveSwitch {
public:
    static void describe(TypeBuilder<EnableDisableDraggingAndInteractionsRecursivelyForSnappedObjects>& type) {
        type.base<TriggeredAction>();
        type.field("_ref", &EnableDisableDraggingAndInteractionsRecursivelyForSnappedObjects::_ref);
        describeSwitch(type);
    }

    AnyHandle ObjectForLogging() const override { return _ref.forwarder(); }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (run.args.isInitialized) {
            for (const auto& init : _ref.AllSnappedInits(*run.args.commonArgs->resolver)) {
                EnableDisableDraggingAndInteractions(*init);
            }
        }
        return {};
    }

    SerializedRefYouCanSnapTo _ref;
};

/// Makes taps, or drags, possible or not under one key.
class KeyedSwitch : public TriggeredAction {
protected:
    template <class T>
    static void describeSwitch(TypeBuilder<T>& type) {
        type.field("_tag", &KeyedSwitch::_tag).nonEmpty();
        type.field("_state", &KeyedSwitch::_state);
    }

    // Takes anything that has SetBlockedState, so clickables and draggables share it. `_state`
    // means available, hence the negation: `_state` false with tag "x" calls SetBlockedState("x",
    // true).
    void applyTo(auto& blockable) const { blockable.SetBlockedState(_tag, !_state); }

private:
    std::string _tag;
    bool _state = false;
};

// The forwarder gives its property without a resolver, so this one acts even when the run's
// arguments are not initialised.
class EnableDisableToggleClickable final : public KeyedSwitch {
public:
    static void describe(TypeBuilder<EnableDisableToggleClickable>& type) {
        type.base<TriggeredAction>();
        type.field("_ref", &EnableDisableToggleClickable::_ref).notNull();
        describeSwitch(type);
    }

    AnyHandle ObjectForLogging() const override { return _ref; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        applyTo(*_ref->GetProperty());
        return {};
    }

    Handle<ToggleClickableForwarder> _ref;
};

class EnableDisableIClickable final : public KeyedSwitch {
public:
    static void describe(TypeBuilder<EnableDisableIClickable>& type) {
        type.base<TriggeredAction>();
        type.field("_iClickableForwarders", &EnableDisableIClickable::_iClickableForwarders).nonEmpty();
        describeSwitch(type);
    }

    AnyHandle ObjectForLogging() const override { return firstOf(_iClickableForwarders); }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // The resolver below is reached through the common arguments, which may be used only once
        // these are initialised.
        if (!run.args.isInitialized) {
            return {};
        }
        for (const auto& forwarder : _iClickableForwarders) {
            // A forwarder that yields no clickable is skipped without ending the loop.
            if (const auto clickable = forwarder->GetProperty(*run.args.commonArgs->resolver)) {
                applyTo(*clickable);
            }
        }
        return {};
    }

    std::vector<Handle<IClickableForwarder>> _iClickableForwarders;
};

// Its targets have a clickable half and a draggable half. One action switches one of them and
// leaves the other as it is, so switching both takes two actions.
class EnableDisableClickDraggable final : public KeyedSwitch {
public:
    enum class Mode { Dragging = 0, Clicking = 1 };

    static void describe(TypeBuilder<EnableDisableClickDraggable>& type) {
        type.base<TriggeredAction>();
        type.field("_clickDraggables", &EnableDisableClickDraggable::_clickDraggables).nonEmpty();
        describeSwitch(type);
        type.field("_mode", &EnableDisableClickDraggable::_mode);
    }

    AnyHandle ObjectForLogging() const override { return firstOf(_clickDraggables); }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        for (const auto& forwarder : _clickDraggables) {
            if (_mode == Mode::Clicking) {
                applyTo(forwarder->GetProperty()->clickable());
            } else if (_mode == Mode::Dragging) {
                applyTo(forwarder->GetProperty()->draggable());
            } else {
                // The mode is the same for every forwarder, so an unknown value throws at the
                // first one, before any target has been changed.
                throw UnmatchedCase(_mode);
            }
        }
        return {};
    }

    std::vector<Handle<ClickDraggableForwarder>> _clickDraggables;
    Mode _mode = Mode::Dragging;
};

} // namespace

// An action type defined above has to be listed here too, or this function does not add it to the
// registry.
void registerBlockingActions(TypeRegistry& types) {
    addActions<ChangeBlockedInteractionsFor, ChangeBlockedSnapperInteractionsFor,
               EnableDisablePropertiesInSnappedObjects, EnableDisableDraggingAndInteractionsRecursively,
               EnableDisableDraggingAndInteractionsRecursivelyForSnappedObjects, EnableDisableToggleClickable,
               EnableDisableIClickable, EnableDisableClickDraggable>(types);
}

} // namespace dv::game
