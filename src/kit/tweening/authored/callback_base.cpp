#include "kit/tweening/authored/callback_base.h"

#include "core/types/type_builder.h"

namespace dv::kit {

void CallbackBase::describe(TypeBuilder<CallbackBase>& type) {
    type.field("_invokeOn", &CallbackBase::_invokeOn);
}

void CallbackBase::setRelativeTimePassed(const TimeMove& move) {
    // Acting on an object that is gone would stop the whole timeline, and leave what comes after it half-way.
    if ((move.isReset && !shouldInvokeOnReset()) || !canInvoke()) {
        return;
    }
    if (_invokeOn == InvokeOn::Both || _invokeOn == (move.playingForwards ? InvokeOn::Forward : InvokeOn::Backward)) {
        invoke();
    }
}

} // namespace dv::kit
