#pragma once

#include "core/objects/owned.h"
#include "core/values/either.h"
#include "core/values/one_of.h"
#include "core/values/option.h"

// `Option`, `Either` and `OneOf` can be authored fields as they are: they hold only the chosen value, so nothing else
// is stored or validated. These forms are for fields that need the authored default or text form.

namespace dv {

/// An `Option` that prints as "SerializedOption<float>(0.5)" or "SerializedOption<float>(None)".
template <class A>
class SerializedOption : public Option<A> {
public:
    using Option<A>::Option;
    SerializedOption() = default;
    SerializedOption(Option<A> option) : Option<A>(std::move(option)) {}

    std::string ToString() const {
        const std::string typeName = std::is_same_v<A, std::string> ? "string" : shortTypeName(typeid(A));
        return format("SerializedOption<{}>({})", typeName, *this ? dv::ToString(**this) : "None");
    }
};

using SerializedOptionString = SerializedOption<std::string>;

/// An optional object of any class derived from `A`.
template <class A>
using SerializedOptionReference = Option<Owned<A>>;

/// An `Either` that starts as a left.
template <class L, class R>
class SerializedEither : public Either<L, R> {
public:
    using Either<L, R>::Either;
    SerializedEither() : Either<L, R>(Either<L, R>::Left(L())) {}
    SerializedEither(Either<L, R> either) : Either<L, R>(std::move(either)) {}
};

template <class A, class B, class C>
using SerializedOneOf = OneOf<A, B, C>;

} // namespace dv
