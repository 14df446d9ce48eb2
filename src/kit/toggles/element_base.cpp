/*
 * Matches an element's authored values to the states of its toggle, and reads those values from
 * JSON. Names are resolved ahead of use: bindStates turns them into places in the value list, and
 * placeOf merely looks a place up when a step needs it. The places hold only until the list is
 * rearranged, after which the states must be bound again.
 */
#include "kit/toggles/element_base.h"

#include "core/types/field_reader.h"

namespace dv::kit::StateToggleElement {
namespace {

// A value with the state's own name wins, then an unnamed one at the state's index, then "else".
// Given the names "Pressed" and "else", a state "Normal" with index 0 finds "Pressed" at its
// place, which is not empty, and so gets place 1.
Option<std::size_t> findValue(const std::vector<std::string>& names, const ToggleState& state) {
    const auto named = [&](std::string_view name) -> Option<std::size_t> {
        const auto found = std::ranges::find(names, name);
        return found == names.end() ? None : Some<std::size_t>(found - names.begin());
    };
    if (const auto place = named(state.name)) {
        return place;
    }
    // An index of -1 becomes a huge unsigned number and fails the size check.
    if (const auto place = static_cast<std::size_t>(state.index); place < names.size() && names[place].empty()) {
        return place;
    }
    return named(StateValuesElement::OTHER_STATES);
}

} // namespace

// From 350 to 10 the difference is 20, so half way gives 360 and the end gives 370, not 10.
float Blends::angle(float percentage, const float& from, const float& to) {
    return from + Clamp01(percentage) * DeltaAngle(from, to);
}

bool Blends::onEarlyOffLate(float percentage, const bool& from, const bool& to) {
    return to ? from || percentage > 0 : from && percentage < 0.99f;
}

void StateValuesElement::bindStates(std::span<const ToggleState> states) {
    const std::vector<std::string> names = valueNames();
    _places.clear();
    for (const ToggleState& state : states) {
        // A state without a value is left out, so the failure comes later, from placeOf, when the
        // state is asked for.
        if (const auto place = findValue(names, state)) {
            _places.emplace(state.index, *place);
        }
    }
}

std::size_t StateValuesElement::placeOf(int stateIndex) const {
    const auto found = _places.find(stateIndex);
    if (found == _places.end()) {
        throw std::out_of_range(format("A toggle element has no value for the state with index {}.", stateIndex));
    }
    return found->second;
}

ValidationErrors StateValuesElement::validateStates(std::span<const ToggleState> states) const {
    const std::vector<std::string> names = valueNames();
    ValidationErrors errors;
    for (const ToggleState& state : states) {
        if (!findValue(names, state)) {
            errors.emplace_back(format("State `{}` has no value", state.name), ErrorCategory::Critical_BadSetup);
        }
    }
    for (const std::string& name : names) {
        // Unnamed values go by place, and the two special names refer to no state, so none of
        // these can be reported as naming a missing one.
        const bool namesAState = !name.empty() && name != OTHER_STATES && name != ORPHAN;
        if (namesAState && std::ranges::find(states, name, &ToggleState::name) == states.end()) {
            errors.emplace_back(format("There is no state `{}`", name), ErrorCategory::Critical_BadSetup);
        }
    }
    return errors;
}

void StateValuesElement::SetValuesCount(std::span<const ToggleState> states) {
    const std::vector<std::string> names = valueNames();
    // Taking the maximum needs at least one state. The list gets one entry per index up to the
    // largest.
    std::vector<Placement> placements(std::max(0, std::ranges::max(states, {}, &ToggleState::index).index + 1));
    for (std::size_t place = 0; place < std::min(placements.size(), names.size()); ++place) {
        placements[place] = {std::string(ORPHAN), place};
    }
    for (const ToggleState& state : states) {
        Placement& placement = placements.at(state.index);
        const auto found = findValue(names, state);
        // A state that matches nothing keeps the value already at its index, so renaming a state
        // does not lose its value. {"Pressed": 0.9, "else": 1} with the states "Normal" (0) and
        // "Pressed" (1) becomes 1 and 0.9, each under its state's name.
        placement = {state.name, found ? found : placement.second};
    }
    rearrangeValues(placements);
    bindStates(states);
}

void StateValuesType::read(void* list, const Json& json, FieldReader& reader) const {
    if (json.isObject()) {
        return DictionaryType::read(list, json, reader);
    }
    if (!json.isArray()) {
        json.throwExpected("a value for each state");
    }
    // Clearing first drops the old names. The entries of an array must stay unnamed, since
    // findValue matches only unnamed ones by index.
    clear(list);
    resize(list, json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const FieldReader::Step step(reader, i);
        reader.read(elementType().part(element(list, i), 1), json.at(i));
    }
}

} // namespace dv::kit::StateToggleElement
