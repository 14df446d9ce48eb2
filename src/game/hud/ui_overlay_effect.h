#pragma once

#include "engine/scene/component.h"
#include "game/actions/triggered_actions.h"

namespace dv::game {

/// The root of a template that the HUD shows over the whole screen, for as long as its actions last.
class UIOverlayEffect final : public Component {
public:
    static void describe(TypeBuilder<UIOverlayEffect>& type);

    void Init(AudioManagerInit& audio) { _triggeredActions.InitializeWithAudio(audio); }
    Task<InvocationResult> PlayAction(const PostLoadInitCommonArgs& commonArgs, bool isImmediate,
                                      const CancellationToken& token = {});

private:
    TriggeredActions _triggeredActions;
};

} // namespace dv::game
