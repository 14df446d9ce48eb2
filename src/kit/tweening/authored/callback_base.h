#pragma once

#include "core/types/type_fwd.h"
#include "kit/tweening/authored/serialized_element.h"

namespace dv::kit {

/// An authored element of no length that does something when its timeline passes it. A kind supplies `invoke`,
/// `getTarget` and, if a live target is not all it needs, `isValid`.
class CallbackBase : public ISerializedTweenTimelineElementBase {
public:
    enum class InvokeOn : std::uint8_t { Forward, Backward, Both };

    static void describe(TypeBuilder<CallbackBase>& type);

    void setInvokeOn(InvokeOn invokeOn) { _invokeOn = invokeOn; }

    float duration() const final { return 0; }
    void setRelativeTimePassed(const TimeMove& move) final;
    bool isValid() const override { return static_cast<bool>(getTarget()); }

protected:
    /// Whether it also fires when the timeline is reset past it.
    virtual bool shouldInvokeOnReset() const { return true; }
    /// Whether what it acts on is still there. It may have been destroyed since the timeline was built.
    virtual bool canInvoke() const { return static_cast<bool>(getTarget()); }
    virtual void invoke() = 0;

private:
    InvokeOn _invokeOn = InvokeOn::Forward;
};

} // namespace dv::kit
