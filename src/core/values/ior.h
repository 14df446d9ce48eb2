#pragma once

#include "core/text/to_string.h"
#include "core/types/type_fwd.h"
#include "core/values/option.h"

#include <functional>
#include <stdexcept>

namespace dv {

enum class IorCase { Left, Right, Both };

/// Inclusive or: an `A`, a `B`, or both, but never neither. A default one is a
/// left holding `A{}`.
template <class A, class B>
class Ior {
public:
    Ior() : _left(A{}) {}

    /// Authored as two options. A right alone needs `"left": null`.
    static void describe(TypeBuilder<Ior>& type) {
        type.field("_left", &Ior::_left);
        type.field("_right", &Ior::_right);
        type.afterLoad([](const Ior& ior) {
            // With both sides null it would be neither, and every reading of it would fail far from the file.
            if (!ior._left && !ior._right) {
                throw std::invalid_argument("an inclusive or needs a left, a right or both, and has neither");
            }
        });
    }

    static Ior Left(A left) { return Ior(std::move(left), None); }
    static Ior Right(B right) { return Ior(None, std::move(right)); }
    static Ior Both(A left, B right) { return Ior(std::move(left), std::move(right)); }

    /// Whatever the two options hold; None when both are empty.
    static Option<Ior> From(Option<A> left, Option<B> right) {
        if (!left && !right) {
            return None;
        }
        return Ior(std::move(left), std::move(right));
    }

    IorCase which() const { return !_right ? IorCase::Left : !_left ? IorCase::Right : IorCase::Both; }

    const Option<A>& Left() const { return _left; }
    const Option<B>& Right() const { return _right; }
    Option<A> OnlyLeft() const { return _right ? Option<A>() : _left; }
    Option<B> OnlyRight() const { return _left ? Option<B>() : _right; }

    /// Folds one side, the left when there are both.
    template <class OnLeft, class OnRight>
    auto FoldLeft(OnLeft&& onLeft, OnRight&& onRight) const {
        return _left ? std::invoke(onLeft, *_left) : std::invoke(onRight, *_right);
    }

    template <class F>
    auto MapLeft(F&& mapper) const {
        return *Ior<std::decay_t<std::invoke_result_t<F, const A&>>, B>::From(_left.Map(mapper), _right);
    }

    template <class F>
    auto MapRight(F&& mapper) const {
        return *Ior<A, std::decay_t<std::invoke_result_t<F, const B&>>>::From(_left, _right.Map(mapper));
    }

    std::string ToString() const {
        if (_left && _right) {
            return "Both(" + heldText(*_left) + ", " + heldText(*_right) + ")";
        }
        return _left ? "Left(" + heldText(*_left) + ")" : "Right(" + heldText(*_right) + ")";
    }

private:
    Ior(Option<A> left, Option<B> right) : _left(std::move(left)), _right(std::move(right)) {}

    Option<A> _left;
    Option<B> _right;
};

} // namespace dv
