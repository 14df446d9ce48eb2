#pragma once

#include "core/async/task.h"

#include <memory>

namespace dv {

/// Lets one task through at a time, in the order they came.
///
///     const Gate::Pass pass = co_await _gate.enter();
class Gate {
    struct Queue;

public:
    /// The right to be inside. The next in line enters when this is released or destroyed.
    class [[nodiscard]] Pass {
    public:
        Pass(Pass&& other) noexcept = default;
        Pass& operator=(Pass&& other) noexcept;
        ~Pass() { release(); }
        void release();

    private:
        friend class Gate;
        explicit Pass(std::shared_ptr<Queue> queue) : _queue(std::move(queue)) {}

        std::shared_ptr<Queue> _queue;
    };

    Gate();

    /// Does not yield when the gate is free.
    Task<Pass> enter(const CancellationToken& token = {});
    bool isTaken() const;

private:
    std::shared_ptr<Queue> _queue;
};

} // namespace dv
