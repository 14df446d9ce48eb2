/*
 * Turns the JSON of an animator graph into parameters, conditions, transitions and states, and
 * answers whether a condition holds for a given value. Parameters and conditions have compact
 * authored forms with their own `fromJson`; the other types list their fields in `describe`. Names
 * stay plain strings while the parts load, since a transition alone cannot see the states it may
 * lead to. Once the graph's fields are filled, `checkNames` looks up every name and throws at the
 * first that is unknown or used by two states.
 */
#include "engine/animation/animator_graph.h"

#include "core/types/type_builder.h"

#include <charconv>

namespace dv::engine {
namespace {

// Strips spaces only, not tabs. The result is a view into `text`, so it must not outlive it; a
// text of nothing but spaces gives an empty view.
std::string_view withoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

// The JSON value alone decides the kind, and each kind is stored as a double so that one
// comparison serves them all. A trigger starts at 0, which is unset.
AnimatorParameters AnimatorParameters::fromJson(const Json& json) {
    using enum AnimatorParameterKind;
    AnimatorParameters parameters;
    for (const auto& [name, value] : json.members()) {
        if (value.isBool()) {
            parameters.all.push_back({name, Bool, value.asBool() ? 1.0 : 0.0});
        } else if (value.isNumber()) {
            parameters.all.push_back({name, value.isInteger() ? Int : Float, value.asDouble()});
        } else if (value == "trigger") {
            parameters.all.push_back({name, Trigger, 0});
        } else {
            value.throwExpected(R"(false, true, a number or "trigger")");
        }
    }
    return parameters;
}

AnimatorCondition AnimatorCondition::fromJson(const Json& json) {
    using enum Test;
    // Signs are tried in this order, so those of two characters must come before `<` and `>`.
    // Otherwise "Speed <= 2" would match `<` and leave "= 2", which is no number.
    static constexpr std::pair<std::string_view, Test> SIGNS[] = {
        {"==", Equal}, {"!=", NotEqual}, {"<=", LessOrEqual}, {">=", GreaterOrEqual}, {"<", Less}, {">", Greater}};

    const std::string_view text = json.asString();
    for (const auto& [sign, test] : SIGNS) {
        const std::size_t position = text.find(sign);
        if (position == std::string_view::npos) {
            continue;
        }
        const std::string_view number = withoutBlanks(text.substr(position + sign.size()));
        float operand = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), operand);
        // The number must use up the whole rest of the text: "0.5" passes, while "0.5x" and an
        // empty rest are errors.
        if (error != std::errc() || end != number.data() + number.size()) {
            json.throwExpected("a parameter compared with a number");
        }
        return {std::string(withoutBlanks(text.substr(0, position))), test, operand};
    }
    // No comparison sign was found, so a leading `!` can only mean negation. "Open" becomes Open
    // != 0 and "!Open" becomes Open == 0, which suits flags and triggers, being 0 or 1.
    const bool isNegated = text.starts_with('!');
    return {std::string(text.substr(isNegated ? 1 : 0)), isNegated ? Equal : NotEqual, 0};
}

bool AnimatorCondition::holdsFor(double value) const {
    switch (test) {
    case Test::Equal:
        return value == operand;
    case Test::NotEqual:
        return value != operand;
    case Test::Less:
        return value < operand;
    case Test::LessOrEqual:
        return value <= operand;
    case Test::Greater:
        return value > operand;
    case Test::GreaterOrEqual:
        return value >= operand;
    }
    return false;
}

void AnimatorTransition::describe(TypeBuilder<AnimatorTransition>& type) {
    type.field("to", &AnimatorTransition::to);
    type.field("when", &AnimatorTransition::when);
    type.field("exitTime", &AnimatorTransition::exitTime).nonNegative();
    type.field("duration", &AnimatorTransition::duration).nonNegative();
}

void AnimatorState::describe(TypeBuilder<AnimatorState>& type) {
    type.field("name", &AnimatorState::name).nonEmpty();
    type.field("clip", &AnimatorState::clip);
    type.field("ownClip", &AnimatorState::ownClip);
    // There is no lower bound here, because a negative speed is a valid way to play backwards.
    type.field("speed", &AnimatorState::speed);
    type.field("speedParameter", &AnimatorState::speedParameter);
    type.field("transitions", &AnimatorState::transitions);
    type.field("behaviours", &AnimatorState::behaviours).notNull();
}

void AnimatorGraph::describe(TypeBuilder<AnimatorGraph>& type) {
    type.field("_parameters", &AnimatorGraph::_parameters);
    // At least one state is required, because an animator starts in the first.
    type.field("_states", &AnimatorGraph::_states).nonEmpty();
    type.field("_fromAnyState", &AnimatorGraph::_fromAnyState);
    type.afterLoad(&AnimatorGraph::checkNames);
}

// Gives a position in `states()`, not a pointer. With equal names the first would win, which is
// why `checkNames` refuses duplicates.
Option<std::size_t> AnimatorGraph::findState(std::string_view name) const {
    const auto found = std::ranges::find(_states, name, &AnimatorState::name);
    return found == _states.end() ? Option<std::size_t>() : static_cast<std::size_t>(found - _states.begin());
}

// The graph is still used after such an error: a transition with a wrong name is never taken.
void AnimatorGraph::checkNames() const {
    const auto checkParameter = [&](const std::string& name) {
        if (std::ranges::count(parameters(), name, &AnimatorParameter::name) == 0) {
            throw JsonError(format("there is no parameter \"{}\"", name));
        }
    };
    const auto checkTransition = [&](const AnimatorTransition& transition) {
        if (!findState(transition.to)) {
            throw JsonError(format("there is no state \"{}\"", transition.to));
        }
        std::ranges::for_each(transition.when, checkParameter, &AnimatorCondition::parameter);
    };
    for (const AnimatorState& state : _states) {
        // The count includes the state itself, so 1 is the normal result.
        if (std::ranges::count(_states, state.name, &AnimatorState::name) > 1) {
            throw JsonError(format("two states are named \"{}\"", state.name));
        }
        // An empty name means that no parameter multiplies the speed.
        if (!state.speedParameter.empty()) {
            checkParameter(state.speedParameter);
        }
        std::ranges::for_each(state.transitions, checkTransition);
    }
    std::ranges::for_each(_fromAnyState, checkTransition);
}

} // namespace dv::engine
