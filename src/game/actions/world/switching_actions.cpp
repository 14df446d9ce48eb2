/*
 * Switches things of the scene on and off when an action list runs: scene objects, surfaces,
 * components, renderers, colliders and toggles. EnablerDisablerAction and ToggleInteraction work
 * on lists from their own fields, the first with a fixed outcome, the second with one that flips
 * at each run. ToggleObjectActiveThisHolder does it to the object that it is handed. Two of the
 * three toggle actions name the state they want and go through changeToggle, which decides whether
 * to act now, a frame later or not at all; the third turns its toggle whatever its state.
 */
#include "engine/collision/collider.h"
#include "engine/render/renderer.h"
#include "game/actions/action_kinds.h"
#include "game/clickables/clickable_forwarders.h"
#include "game/objects/layers.h"
#include "game/surfaces/surface.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {
namespace {

/// Switches off and then on, so what is on both sides ends up on.
class EnablerDisablerAction final : public TriggeredAction, public ISwitchesComponents {
public:
    struct Objects {
        static void describe(TypeBuilder<Objects>& type) {
            type.field("enableObjects", &Objects::enableObjects).notNull();
            type.field("enableSurfaces", &Objects::enableSurfaces).notNull();
            type.field("enableComponents", &Objects::enableComponents).notNull();
            type.field("enableRenderers", &Objects::enableRenderers).notNull();
            type.field("disableObjects", &Objects::disableObjects).notNull();
            type.field("disableSurfaces", &Objects::disableSurfaces).notNull();
            type.field("disableComponents", &Objects::disableComponents).notNull();
            type.field("disableRenderers", &Objects::disableRenderers).notNull();
        }

        std::vector<Handle<SceneObject>> enableObjects, disableObjects;
        std::vector<Handle<SurfaceForwarder>> enableSurfaces, disableSurfaces;
        std::vector<Handle<Component>> enableComponents, disableComponents;
        std::vector<Handle<Renderer>> enableRenderers, disableRenderers;
    };

    static void describe(TypeBuilder<EnablerDisablerAction>& type) {
        type.base<TriggeredAction>();
        type.field("_objects", &EnablerDisablerAction::_objects);
    }

    AnyHandle ObjectForLogging() const override {
        return firstOf(_objects.enableObjects, _objects.enableSurfaces, _objects.enableComponents,
                       _objects.disableObjects, _objects.disableSurfaces, _objects.disableComponents,
                       _objects.enableRenderers);
    }

    // The enabled ones come first. Nothing is filtered, so two enabled and three disabled give
    // five entries, and a component on both sides is there twice.
    std::vector<Handle<Component>> allComponents() const override {
        std::vector<Handle<Component>> all = _objects.enableComponents;
        all.insert(all.end(), _objects.disableComponents.begin(), _objects.disableComponents.end());
        return all;
    }

private:
    // All of it happens before the empty task is returned, so whoever waits for this action has
    // nothing left to wait for.
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        setAll(false, _objects.disableObjects, _objects.disableSurfaces, _objects.disableComponents,
               _objects.disableRenderers);
        setAll(true, _objects.enableObjects, _objects.enableSurfaces, _objects.enableComponents,
               _objects.enableRenderers);
        return {};
    }

    // Goes through the lists in the order of the arguments, and the type of a list's items picks
    // the overload of set. Items are dereferenced untested here, so each entry must be filled in.
    static void setAll(bool on, const auto&... lists) {
        (std::ranges::for_each(lists, [on](const auto& item) { set(*item, on); }), ...);
    }

    /// An interactive object may be off for other reasons too, such as being out of sight.
    static void set(SceneObject& object, bool on) {
        const auto* holder = object.component<InteractableObjectHolder>();
        // A holder that has no interactable object is treated like a plain scene object, and so is
        // one whose object gives no init.
        if (const auto init =
                holder && holder->hasInteractableObject() ? holder->interactableObject().init() : nullptr) {
            // The flag means disabled, hence the negation. All actions of this class share one
            // tag, so an object that one of them switched off can be released by another.
            init->SetDisableObjectTag("EnablerDisablerAction", !on);
        } else {
            // Nothing else is consulted here: the last call wins.
            object.setActive(on);
        }
    }

    static void set(SurfaceForwarder& forwarder, bool on) {
        // Show and Hide run only on a change, so a surface that is already in the wanted state is
        // not shown or hidden a second time.
        if (Surface& surface = *forwarder.GetProperty(); surface.IsActive() != on) {
            on ? surface.Show() : surface.Hide();
        }
    }

    // Renderers end up here too, since they have no overload of their own.
    static void set(Component& component, bool on) { component.setEnabled(on); }

    Objects _objects;
};

/// Swaps two sets of objects and colliders at each run, as a lid that opens and shuts. It is not saved.
class ToggleInteraction final : public TriggeredAction {
public:
    // One of the two sets takes interactions at a time, except during the delay, when neither
    // does.
    struct Colliders {
        static void describe(TypeBuilder<Colliders>& type) {
            type.field("defaultColliders", &Colliders::defaultColliders).notNull();
            type.field("afterTapColliders", &Colliders::afterTapColliders).notNull();
        }

        std::vector<Handle<Collider>> defaultColliders;
        std::vector<Handle<Collider>> afterTapColliders;
    };

    static void describe(TypeBuilder<ToggleInteraction>& type) {
        type.base<TriggeredAction>();
        type.field("initialEnabled", &ToggleInteraction::_initialEnabled).nonEmpty();
        type.field("onTapEnabled", &ToggleInteraction::_onTapEnabled);
        type.field("delay", &ToggleInteraction::_delay);
        type.field("colliders", &ToggleInteraction::_colliders);
    }

    AnyHandle ObjectForLogging() const override {
        return firstOf(_initialEnabled, _onTapEnabled, _colliders.defaultColliders, _colliders.afterTapColliders);
    }

private:
    // The first run turns _isTouched from false to true: the after-tap colliders take over, the
    // _onTapEnabled objects go on and the _initialEnabled ones off. The second run does the
    // reverse, and so on in turn.
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // The new state is also kept in a local, so a run that waits below finishes with its own
        // state even if another run flips the field meanwhile.
        const bool isTouched = _isTouched = !_isTouched;
        // Both sets go quiet before the wait, so that neither answers between the tap and the
        // swap.
        setLayer(_colliders.defaultColliders, Layers::NO_INTERACTION);
        setLayer(_colliders.afterTapColliders, Layers::NO_INTERACTION);
        co_await delay(_delay, run.token);
        setLayer(isTouched ? _colliders.afterTapColliders : _colliders.defaultColliders, Layers::ALWAYS_INTERACTIONS);
        // An object in both lists ends up as the second call leaves it, which is off after the
        // first run and on after the second.
        setActive(_onTapEnabled, isTouched);
        setActive(_initialEnabled, !isTouched);
    }

    static void setLayer(const std::vector<Handle<Collider>>& colliders, int layer) {
        for (const auto& collider : colliders) {
            // Empty entries are skipped here and in setActive, so one lost reference does not stop
            // the rest of the list.
            if (!collider) {
                continue;
            }
            // A forwarder remembers the layer, and must not be left believing in the old one.
            if (auto* forwarder = collider->sceneObject().component<TriggerForwarder>()) {
                forwarder->setLayer(layer);
            }
            // The layer belongs to the scene object and not to the collider, so whatever else sits
            // on that scene object changes its layer with it.
            collider->sceneObject().setLayer(layer);
        }
    }

    static void setActive(const std::vector<Handle<SceneObject>>& objects, bool active) {
        for (const auto& object : objects) {
            if (object) {
                object->setActive(active);
            }
        }
    }

    std::vector<Handle<SceneObject>> _initialEnabled;
    std::vector<Handle<SceneObject>> _onTapEnabled;
    float _delay = 0;
    Colliders _colliders;
    // False stands for the state before the first run, in which the default colliders and the
    // _initialEnabled objects are the ones in use.
    bool _isTouched = false;
};

// Gives the object one fixed state at each run and does not flip it. Unlike EnablerDisablerAction
// it sets the scene object directly, without a tag, and by default it switches it off.
class ToggleObjectActiveThisHolder final : public TriggeredActionWithInteractableObjectBaseInit {
public:
    static void describe(TypeBuilder<ToggleObjectActiveThisHolder>& type) {
        type.base<TriggeredActionWithInteractableObjectBaseInit>();
        type.field("_active", &ToggleObjectActiveThisHolder::_active);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(Handle<InteractableObjectBaseInit> target, ActionRun) override {
        target->getTransform().sceneObject().setActive(_active);
        return {};
    }

    bool _active = false;
};

// Outlives the call that starts it, so the arguments are taken by value and the toggle by a
// handle, which can be tested once the frame has passed.
Task<> changeInNextFrame(Handle<ToggleClickable> toggle, bool state, TriggerActionsParams args) {
    co_await nextFrame();
    // It looks again: a tap on a toggle that has reached the wanted state meanwhile would turn it away from it.
    if (toggle && toggle->isOn() != state) {
        // It needs no immediate option, because changeToggle sends immediate runs down its other
        // path.
        co_await toggle->InvokeAction(args);
    }
}

/// A toggle that is busy may be so with the very list that this runs in, so an action that nobody waits for gives it a
/// frame to finish.
Task<> changeToggle(ToggleClickable& toggle, bool state, bool isWaitedFor, const ActionRun& run) {
    // Nothing to do, and the caller goes on at once. Invoking the toggle here would turn it away
    // from the wanted state.
    if (toggle.isOn() == state) {
        return {};
    }
    // A waited-for or immediate run invokes even a busy toggle now, and gets the toggle's own task
    // to wait for. Only a run that is neither, on a busy toggle, is put off.
    if (toggle.canBeClickedAndNoActionsArePlaying() || isWaitedFor || run.isImmediate) {
        return toggle.InvokeAction(run.args, {.isImmediate = run.isImmediate});
    }
    // The task is let go and an empty one returned, so the list moves on before the toggle has
    // changed.
    changeInNextFrame(toggle, state, run.args).forget();
    return {};
}

class ChangeToggleClickableState final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ChangeToggleClickableState>& type) {
        type.base<TriggeredAction>();
        type.field("_ref", &ChangeToggleClickableState::_ref).notNull();
        type.field("_state", &ChangeToggleClickableState::_state);
    }

    AnyHandle ObjectForLogging() const override { return _ref; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // An action that cannot be skipped counts as one that is waited for, so it never takes the
        // detour through the next frame.
        return changeToggle(*_ref->GetProperty(), _state, isNonSkippable(), run);
    }

    Handle<ToggleClickableForwarder> _ref;
    bool _state = false;
};

class ChangeToggleClickableDraggableStateForInit final
    : public TriggeredActionWithInteractableObjectBaseInitProperty<ToggleClickDraggable> {
public:
    static void describe(TypeBuilder<ChangeToggleClickableDraggableStateForInit>& type) {
        type.base<TriggeredActionWithInteractableObjectBaseInit>();
        type.field("_state", &ChangeToggleClickableDraggableStateForInit::_state);
    }

    // The same as ChangeToggleClickableState, but the toggle comes from the draggable that the
    // base class hands over, so there is no reference to fill in.
    Task<> PlayAction_CallFromBaseOnly2(Handle<ToggleClickDraggable> target, ActionRun run) override {
        return changeToggle(target->toggleClickable(), _state, isNonSkippable(), run);
    }

private:
    bool _state = false;
};

class ToggleToggleClickableState final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ToggleToggleClickableState>& type) {
        type.base<TriggeredAction>();
        type.field("_ref", &ToggleToggleClickableState::_ref).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _ref; }

private:
    // Asks for no state and does not look whether the toggle is busy: each run is one more turn,
    // so two runs cancel out where the other toggle actions would do nothing the second time.
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        return _ref->GetProperty()->InvokeAction(run.args, {.isImmediate = run.isImmediate});
    }

    Handle<ToggleClickableForwarder> _ref;
};

} // namespace

// The classes above have no name outside this unit, so they are reached through this registration
// alone. A new action has to be added to the list.
void registerSwitchingActions(TypeRegistry& types) {
    addActions<EnablerDisablerAction, ToggleInteraction, ToggleObjectActiveThisHolder, ChangeToggleClickableState,
               ChangeToggleClickableDraggableStateForInit, ToggleToggleClickableState>(types);
}

} // namespace dv::game
