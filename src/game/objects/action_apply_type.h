#pragma once

namespace dv::game {

/// How a change is applied.
enum class ActionApplyType {
    /// Gradually, with its sounds and effects: a player or an action caused it.
    OverTime = 0,
    Immediate = 1,
    /// At once, as the first state after loading.
    ImmediateInitialState = 2,
};

/// Is it applied at once?
constexpr bool ToBool(ActionApplyType type) {
    return type != ActionApplyType::OverTime;
}

constexpr ActionApplyType toApplyType(bool isImmediately) {
    return isImmediately ? ActionApplyType::Immediate : ActionApplyType::OverTime;
}

} // namespace dv::game
