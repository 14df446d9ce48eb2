#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace dv::detail {

/// Owns a function of one argument and forgets the argument's type, so that the code that stores and calls subscribers
/// is compiled once. It costs the compiler a fraction of what a `std::function` does.
class Callback {
public:
    Callback() = default;
    Callback(Callback&& other) noexcept : _target(std::exchange(other._target, nullptr)) {}
    Callback& operator=(Callback&& other) noexcept {
        std::swap(_target, other._target);
        return *this;
    }
    ~Callback() { delete _target; }

    /// Wraps a function that takes a `const A&`, or nothing.
    template <class A, class F>
    static Callback of(F function) {
        Callback callback;
        callback._target = new TargetOf<A, F>(static_cast<F&&>(function));
        return callback;
    }

    explicit operator bool() const { return _target != nullptr; }
    void operator()(const void* argument) const { _target->call(argument); }

private:
    struct Target {
        virtual ~Target() = default;
        virtual void call(const void* argument) = 0;
    };

    template <class A, class F>
    struct TargetOf final : Target {
        explicit TargetOf(F&& wrapped) : function(static_cast<F&&>(wrapped)) {}

        void call([[maybe_unused]] const void* argument) override {
            if constexpr (requires(const A& value) { function(value); }) {
                function(*static_cast<const A*>(argument));
            } else {
                function();
            }
        }

        F function;
    };

    Target* _target = nullptr;
};

/// Calls a function, or a pointer to a member, with `value`; a function that has no use for it may take nothing.
template <class F, class A>
auto callWith(F& function, [[maybe_unused]] const A& value) {
    if constexpr (std::is_member_pointer_v<F>) {
        return std::invoke(function, value);
    } else if constexpr (requires { function(value); }) {
        return function(value);
    } else {
        return function();
    }
}

template <class F, class A>
using ResultOf = decltype(detail::callWith(std::declval<F&>(), std::declval<const A&>()));

} // namespace dv::detail
