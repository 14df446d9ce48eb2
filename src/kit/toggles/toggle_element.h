#pragma once

#include "core/validation/validation.h"

namespace dv::kit {

/// One state of a toggle, as its elements know it.
struct ToggleState {
    std::string name;
    int index = 0;
};

namespace StateToggleElement {

/// One line of a state toggle: a target, and a value of it for each state. The kinds are in toggle_elements.h.
class IElementBase : public Object {
public:
    /// Writes the value that lies `percentage` of the way from the start value to that of state `toIndex`. Throws if
    /// there is no such state, or the target is gone.
    virtual void Update(float percentage, int toIndex) = 0;
    /// Takes what the target has now as the start value.
    virtual void RegisterTransitionStart() = 0;
    virtual Handle<Object> MaybeGetObjectTarget() const = 0;

    /// Finds out which states the values that were authored by name belong to.
    virtual void bindStates(std::span<const ToggleState> states) = 0;
    /// The states without a value, and the values without a state.
    virtual ValidationErrors validateStates(std::span<const ToggleState> states) const = 0;
    /// For tools: gives every state a labelled value, and drops those beyond the last. `states` is not empty.
    virtual void SetValuesCount(std::span<const ToggleState> states) = 0;
};

/// What all of the elements find, each error with the place of its element.
ValidationErrors validateStates(std::span<const Owned<IElementBase>> elements, std::span<const ToggleState> states);

} // namespace StateToggleElement
} // namespace dv::kit
