#pragma once

#include "core/reactive/rx_ref.h"
#include "game/clickables/clickable_interface.h"
#include "game/objects/property.h"
#include "game/states/state_toggles.h"

namespace dv::game {

/// Shows the cases of its toggle one after another, a new one every `_delay` seconds of real time, from the first
/// again after each load. A case without an asset is a picture of its own, unless asked to leave it out. The object
/// takes taps, which change nothing.
class TimedConditionalStateToggle final : public ISerializedInteractable, public IClickable {
public:
    using Variant = Option<Handle<Asset>>;

    static void describe(TypeBuilder<TimedConditionalStateToggle>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    RxVal<Variant> currentVariant() const { return _currentVariant; }
    /// The cases that take turns: all of them, or those with an asset when the others are left out and there are any.
    std::vector<Variant> Variants() const;
    /// The one after `last` among `variants`, round again after the last; the first when `last` is not among them.
    static Variant NextVariant(std::span<const Variant> variants, const Variant& last);

    // Taps are taken and change nothing.
    bool AreTriggerActionsRunning() const override { return false; }
    void SetBlockedState(const std::string& objectId, bool blocked) override;
    const std::set<std::string>& blockers() const override { return _noBlockers; }
    Task<bool> InvokeAction(TriggerActionsParams args, ClickOptions options = {}) override;
    void SetToStateWithoutBeingInitialized(bool, const PostLoadInitCommonArgs&) override {}
    bool allowClickingThroughWhenDragging() const override { return _allowClickingThroughWhenDragging; }

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void Show(const Variant& variant);

    float _delay = 5;
    bool _hideNoneCaseIfThereAreOthers = false;
    TriggeredActions _beforeActions;
    StateToggleAssetRizirizid _stateToggle;
    bool _allowClickingThroughWhenDragging = false;

    RxRef<Variant> _currentVariant{Variant()};
    Option<StateToggleAssetRizirizid::Init> _runtimeToggle;
    CommonArgs _commonArgs;
    std::set<std::string> _noBlockers;
};

} // namespace dv::game
