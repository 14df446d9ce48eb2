#include "services/popups/popup_tween.h"

#include "engine/loop/waits.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::services {

Future<Unit> PlayToEnd(FlowTweenManagerV2& tween, bool forwards) {
    const TweenManager manager = tween.manager();
    manager.play(forwards);
    // Not `onEnd`: the manager stops after that event, which would cut off a closing animation begun by it.
    return ToFuture(waitWhile([manager] { return manager.isPlaying(); }, tween.lifetime()));
}

} // namespace dv::services
