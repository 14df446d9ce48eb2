#pragma once

namespace dv::engine {

class Collider;

/// A component that implements this hears of the trigger contacts of the colliders on its own scene object,
/// whether it is enabled or not. For each pair of colliders, enter and exit strictly alternate.
/// A handler may move, disable or destroy anything.
class TriggerListener {
public:
    /// Comes in a fixed step.
    virtual void onTriggerEnter(Collider& other) {}
    /// Comes in a fixed step, or at once when one of the two is disabled, deactivated or destroyed.
    /// `other` and the components beside it are still alive.
    virtual void onTriggerExit(Collider& other) {}

protected:
    ~TriggerListener() = default;
};

} // namespace dv::engine
