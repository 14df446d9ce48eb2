#pragma once

#include "core/json/json.h"
#include "core/objects/handle.h"
#include "core/types/type_fwd.h"
#include "core/validation/validation.h"

#include <vector>

namespace dv::engine {

/// An authored call of a described method: ["Door", "Open"], or ["Lamp", "SetActive", false].
/// If the target is a scene object that lacks the method, the first of its components that has it is called.
struct MethodCall final : ICustomValidation {
    Handle<Object> target;
    std::string method;
    Json argument;

    static void describe(TypeBuilder<MethodCall>& type);

    /// Does nothing if the target is gone. A missing method, and what the method throws, is logged.
    void invoke() const;

    ValidationErrors Validate() const override;
};

/// What a button or the like does, authored as a list of calls.
struct MethodCalls {
    std::vector<MethodCall> calls;

    static void describe(TypeBuilder<MethodCalls>& type);

    /// In order.
    void invoke() const;
};

} // namespace dv::engine
