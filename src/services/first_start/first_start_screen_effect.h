#pragma once

#include "core/reactive/rx_ref.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "kit/toggles/state_toggle.h"

// On the game's very first run, chosen objects of the start screen look different until that screen is shown again.

namespace dv::services {

/// Stands for one effect. It has nothing but its identity.
class FirstStartScreenEffectMarker final : public Asset {};

/// The effects that are in use. It is the resource "FirstStartScreenEffectConfig".
class FirstStartScreenEffectConfig final : public Asset {
public:
    static void describe(TypeBuilder<FirstStartScreenEffectConfig>& type);

    bool Contains(const Handle<FirstStartScreenEffectMarker>& marker) const;

private:
    std::vector<Handle<FirstStartScreenEffectMarker>> _firstStartScreenEffectMarkers;
};

class FirstStartScreenEffectController {
public:
    static FirstStartScreenEffectController& instance();

    /// True until the menu reports otherwise.
    RxVal<bool> isFirstStartScreen() const { return _isFirstStartScreen; }
    /// The menu calls this each time it enters its start screen, counting from 1.
    void UpdateStartScreenCount(unsigned startScreenCount) { _isFirstStartScreen.setValue(startScreenCount == 1); }

    /// Without a configuration, no effect is in use.
    bool Contains(const Handle<FirstStartScreenEffectMarker>& marker);

private:
    /// None until it has been looked for.
    Option<Handle<FirstStartScreenEffectConfig>> _firstStartScreenEffectConfig;
    RxRef<bool> _isFirstStartScreen{true};
};

/// Makes its object take part in an effect. On any later run it does nothing.
class FirstStartScreenEffectToggle final : public Component {
public:
    static void describe(TypeBuilder<FirstStartScreenEffectToggle>& type);

private:
    void onStart() override;

    void wrapObject();
    void show(bool isFirstStartScreen);

    Handle<FirstStartScreenEffectMarker> _firstStartScreenEffectMarker;
    /// "Yes" during the first showing.
    kit::StateToggleBool _firstStartScreenEffectToggle;
    bool _disableSceneObjectIfFirstStartScreenConditionSatisfied = true;

    /// Carries the object out of sight, so that its own activity and position stay with whoever else controls them.
    Handle<Transform> _newParent;
};

} // namespace dv::services
