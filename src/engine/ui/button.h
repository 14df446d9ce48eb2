#pragma once

#include "core/reactive/subject.h"
#include "engine/assets/method_call.h"
#include "engine/ui/control.h"

namespace dv::engine {

/// The plain button. A click runs its authored method calls, then tells its subscribers.
class Button : public Control {
public:
    static void describe(TypeBuilder<Button>& type);

    const Observable<Unit>& onClick() const { return _clicked; }

    void onPointerClick(const PointerEvent& event) override;

private:
    MethodCalls _onClick;

    Subject2<Unit> _clicked;
};

} // namespace dv::engine
