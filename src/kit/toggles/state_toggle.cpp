/*
 * Runs the transitions of a state toggle and passes each step to its elements. A transition is a
 * shared record of start time and target index; `_transition` points to the current one and is
 * null once settled. Steps come from a routine that runs every frame or from a caller of Update,
 * and both take the same path through UpdateNested. Elements can call back into the toggle during
 * a step, so the code compares the record it began with to the current one before ending anything.
 */
#include "kit/toggles/state_toggle.h"

#include "engine/loop/clocks.h"
#include "kit/scheduling/async.h"

namespace dv::kit {

struct AnyStateToggle::Transition {
    /// The routine refers to the toggle, so it must never outlive this.
    void stopStepping() const {
        // A transition that is stepped by its caller has no subscription, so its tracker is left
        // alone.
        if (stepping.isSubscribed()) {
            tracker.Untrack(stepping);
            stepping.Dispose();
        }
    }

    float startTime;
    int index;
    // Kept so that `stepping` can be withdrawn from it when the transition ends before the tracker
    // is disposed.
    ITracker tracker;
    /// Stops the routine that takes the steps, if there is one.
    Subscription stepping;
    // Tells a transition that finished within its first step from one that was replaced. In both
    // cases `_transition` no longer points to it.
    bool hasRunOut = false;
};

void AnyStateToggle::describe(TypeBuilder<AnyStateToggle>& type) {
    type.field("_duration", &AnyStateToggle::_duration).nonNegative();
    type.field("_elements", &AnyStateToggle::_elements).notNull().shortForm();
    // Binding asks for states(), which StateToggleString builds from `_variants`, so the variants
    // must be loaded by then.
    type.afterLoad(&AnyStateToggle::bindElements);
}

AnyStateToggle::AnyStateToggle(AnyStateToggle&& other) noexcept {
    *this = std::move(other);
}

AnyStateToggle& AnyStateToggle::operator=(AnyStateToggle&& other) noexcept {
    cancelTransition();
    _duration = other._duration;
    _elements = std::move(other._elements);
    _transition = other._transition;
    // The routine holds the address of `other`, so it has to stop. The record itself lives on
    // through the pointer copied above, and Update can go on with it.
    other.cancelTransition();
    return *this;
}

AnyStateToggle::~AnyStateToggle() {
    cancelTransition();
}

void AnyStateToggle::cancelTransition() {
    // The pointer is cleared before the routine is stopped. Nothing is written to the elements,
    // which keep the looks of the last step.
    if (const std::shared_ptr<Transition> transition = std::exchange(_transition, nullptr)) {
        transition->stopStepping();
    }
}

void AnyStateToggle::jumpTo(int index, bool isSettledThere) {
    // With a transition pending, the elements may be anywhere between two states, even if the
    // target is unchanged. The final values are therefore written regardless of `isSettledThere`.
    if (_transition) {
        cancelTransition();
        UpdateNested(1, index);
    }
    if (!isSettledThere) {
        UpdateNested(1, index);
    }
}

void AnyStateToggle::transitionTo(int index, const ITracker& tracker) {
    cancelTransition();
    // Taken after the old transition has stopped, so a change of mind half way starts from the
    // looks of that moment.
    RegisterTransitionStart();
    // Set before the routine starts, because its first step already reads `_transition`.
    const auto transition = _transition = std::make_shared<Transition>(clocks().gameTime(), index, tracker);
    const IRoutine routine = ASync::EveryFrame([this] { return Update(); });
    // `stepping` is not filled in yet, so a nested cancelTransition could not stop this routine.
    // Left running, it would step the newer transition as well.
    if (_transition != transition && !transition->hasRunOut) {
        // The routine's first step has set off something that asked for another state.
        routine.Stop();
        return;
    }
    // If the first step was also the last, as with a duration of 0, this puts the record back for
    // a moment. The Update below then ends it again and disposes the subscription with it.
    _transition = transition;
    transition->stepping = Subscription([routine] { routine.Stop(); });
    tracker.Track(transition->stepping);
    Update();
}

void AnyStateToggle::manualTransitionTo(int index) {
    cancelTransition();
    _transition = std::make_shared<Transition>(clocks().gameTime(), index);
    RegisterTransitionStart();
    Update();
}

bool AnyStateToggle::Update() {
    // An element may activate an object that asks this toggle for another state.
    const std::shared_ptr<Transition> transition = _transition;
    if (!transition) {
        return false;
    }
    const float now = clocks().gameTime();
    // With a duration of 0 this is true at once, which also avoids dividing 0 by 0. With 0.1 and a
    // start at 2.0, the time 2.05 gives about 0.5.
    const bool isOver = now >= transition->startTime + _duration;
    // The last step is exactly 1, however coarse the clock has become.
    UpdateNested(isOver && _duration >= 0 ? 1 : Clamp01((now - transition->startTime) / _duration), transition->index);
    // If an element has started another transition meanwhile, that one must not be cancelled here.
    // The result is then true, on behalf of the newer one.
    if (isOver && _transition == transition) {
        transition->hasRunOut = true;
        cancelTransition();
    }
    return _transition != nullptr;
}

void AnyStateToggle::UpdateNested(float percentage, int to) {
    for (const Owned<Element>& element : _elements) {
        element->Update(percentage, to);
    }
}

void AnyStateToggle::RegisterTransitionStart() {
    for (const Owned<Element>& element : _elements) {
        element->RegisterTransitionStart();
    }
}

void AnyStateToggle::addElement(Owned<Element> element) {
    // Without this, the element would have no places and would throw at its first step.
    element->bindStates(states());
    _elements.push_back(std::move(element));
}

void AnyStateToggle::bindElements() {
    const std::vector<ToggleState> all = states();
    for (const Owned<Element>& element : _elements) {
        // Skips an empty slot, so that the elements behind it are still bound.
        if (element) {
            element->bindStates(all);
        }
    }
}

Handle<Object> AnyStateToggle::maybeEngineObjectForThisStateToggle() const {
    for (const Owned<Element>& element : _elements) {
        if (const Handle<Object> target = element->MaybeGetObjectTarget()) {
            return target;
        }
    }
    return {};
}

std::vector<AnyStateToggle::PreviewButton> AnyStateToggle::BeforeAccesingElementsOdDrawingThatField(bool allowGui) {
    const std::vector<ToggleState> all = states();
    // SetValuesCount needs at least one state.
    if (all.empty()) {
        return {};
    }
    for (const Owned<Element>& element : _elements) {
        element->SetValuesCount(all);
    }
    std::vector<PreviewButton> buttons;
    if (allowGui) {
        for (const ToggleState& state : all) {
            // The press does not change `currentState`, so a later SetInstant to the state
            // recorded there writes nothing unless forced.
            buttons.push_back({"Test: " + state.name, [this, index = state.index] { UpdateNested(1, index); }});
        }
    }
    return buttons;
}

ValidationErrors AnyStateToggle::Validate() const {
    return StateToggleElement::validateStates(_elements, states());
}

ValidationErrors StateToggleElement::validateStates(std::span<const Owned<IElementBase>> elements,
                                                    std::span<const ToggleState> states) {
    ValidationErrors errors;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i]) {
            // `i` counts empty slots too, so the number is the element's place in the list.
            const ValidationErrors found = Prefix(elements[i]->validateStates(states), format("element {}", i));
            errors.insert(errors.end(), found.begin(), found.end());
        }
    }
    return errors;
}

void StateToggleString::describe(TypeBuilder<StateToggleString>& type) {
    type.base<AnyStateToggle>();
    type.field("_variants", &StateToggleString::_variants);
}

// Equal names share the index of the first. With "Idle" and "Busy", "Busy" gives 1 and an unknown
// name gives -1, for which no place is bound.
int StateToggleString::SerializedIndex(const std::string& e) const {
    const auto found = std::ranges::find(_variants, e);
    return found == _variants.end() ? -1 : static_cast<int>(found - _variants.begin());
}

} // namespace dv::kit
