#pragma once

#include "core/types/type_builder.h"
#include "core/values/try.h"

namespace dv::kit {

/// Reads a JSON text into a value. Throws `JsonError`, also for a member that the value's type does not have.
void readStrictly(ValueRef value, std::string_view json);

/// The text of a shipped resource. Throws when there is none.
const std::string& resourceText(std::string_view name);

/// The value, or on the left why the text is not exactly an `A`. It never throws.
template <class A>
Either<std::exception_ptr, A> ParseJson(std::string_view json) {
    const auto parse = [json] {
        A value{};
        readStrictly(valueRef(value), json);
        return value;
    };
    return TryRun(parse).ToEither();
}

/// A missing resource is a left too.
template <class A>
Either<std::exception_ptr, A> LoadAndParseResource(std::string_view resourceFilePath) {
    return TryRun([&] { return resourceText(resourceFilePath); }).ToEither().FlatMapRight(ParseJson<A>);
}

} // namespace dv::kit
