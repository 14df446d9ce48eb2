#pragma once

#include "core/reactive/simple_subject.h"
#include "engine/scene/component.h"

namespace dv::game {

/// Lets a clip's event, which calls `Play` by name, reach the code.
class AnimationEventForwarder final : public Component {
public:
    static void describe(TypeBuilder<AnimationEventForwarder>& type);

    void Play() { _onEventHappened.Push({}); }
    const Subject<Unit>& onEventHappened() const { return _onEventHappened; }

private:
    Subject<Unit> _onEventHappened;
};

} // namespace dv::game
