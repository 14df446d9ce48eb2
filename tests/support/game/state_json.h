#pragma once

// Object states, as a file has them.

namespace dv::test {

/// A state of that kind with one pair.
inline std::string state(std::string_view kind, std::string_view fields, std::string_view requirements,
                         std::string_view settings, std::string_view otherwise) {
    return fmt::format(R"({{"{}": {{"requirements": [{{"stateRequirements": [{}], "stateSettings": {}}}],
                               "defaultState": {}, {}}}}})",
                       kind, requirements, settings, otherwise, fields);
}

/// A state that notes when the requirements begin and cease to hold.
inline std::string watch(std::string_view requirements) {
    return state("RunTriggerActionsState", "", requirements,
                 R"({"actionsOnStart": [{"Note": "yes"}], "actionsOnEnd": [{"Note": "no"}]})", "{}");
}

inline std::string controllerOf(std::string_view states) {
    return fmt::format(R"("ObjectStateController": {{"states": [{}]}})", states);
}

} // namespace dv::test
