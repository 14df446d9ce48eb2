#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>

namespace dv {

/// Thrown out of a wait that was cancelled. A task that lets it escape ends as cancelled, and nothing is logged.
class TaskCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The task was cancelled."; }
};

struct CancellationState;

/// Keeps a callback attached to a token; dropping it detaches the callback.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept = default;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    ~CancellationRegistration();

private:
    friend class CancellationToken;
    void detach();

    std::shared_ptr<CancellationState> _state;
    std::uint64_t _id = 0;
};

/// Tells work that it is no longer wanted. Cheap to copy; a default token is never cancelled. Main thread only.
/// `SceneObject::lifetime()` and `Component::lifetime()` give tokens that end with their object.
class CancellationToken {
public:
    CancellationToken() = default;

    /// A token that is cancelled already.
    static CancellationToken cancelled();
    /// A token that is cancelled as soon as one of `tokens` is.
    static CancellationToken anyOf(std::initializer_list<CancellationToken> tokens);

    bool isCancelled() const;
    bool canBeCancelled() const { return _state != nullptr; }
    void throwIfCancelled() const;

    /// Runs `callback` inside the call that cancels, or at once if that has happened.
    CancellationRegistration onCancel(std::function<void()> callback) const;

    bool operator==(const CancellationToken&) const = default;

private:
    friend class CancellationSource;
    std::shared_ptr<CancellationState> _state;
};

/// The switch behind a token. Copies share it, and dropping a source does not cancel it.
class CancellationSource {
public:
    CancellationSource();
    /// A source that is also cancelled by any of `tokens`.
    static CancellationSource linkedTo(std::initializer_list<CancellationToken> tokens);

    CancellationToken token() const;
    bool isCancelled() const;
    /// Runs the callbacks in the order they were attached, so cancelled waits throw before this returns.
    void cancel() const;

    bool operator==(const CancellationSource&) const = default;

private:
    std::shared_ptr<CancellationState> _state;
};

} // namespace dv
