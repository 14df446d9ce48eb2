#pragma once

#include "core/async/cancellation.h"
#include "core/collections/ordered_map.h"
#include "engine/tween/tween.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"

namespace dv::game {

class ClickablePart;
class ClickablePartInit;
class Snail;
class SnailRaceControllerInit;
class SnapperHolder;
class SnapperHolderForwarder;

/// A race track. Snails wait in the holders at the starts of its trails; the gate button opens the gate, and every
/// waiting snail runs to its finish at its own pace. The first to arrive wins: the gate shuts and the winner's effects
/// appear on its trail. An open gate that nobody runs through shuts by itself after a while. Nothing of the race is
/// saved; a track that can be carried keeps its place.
class SnailRaceController final : public InteractableObjectBase {
public:
    using Init = SnailRaceControllerInit;

    class TrailData {
    public:
        static void describe(TypeBuilder<TrailData>& type);

        Handle<SnapperHolderForwarder> _forwarder;
        Handle<Transform> _startTransform;
        Handle<Transform> _finishTransform;
        Handle<Transform> _effectTransform;
    };

    static void describe(TypeBuilder<SnailRaceController>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class SnailRaceControllerInit;

    /// What else it is, such as the group of its trails.
    std::vector<Owned<ISerializedInteractable>> _properties;

    std::vector<TrailData> _trails;
    Handle<ClickablePart> _gateButton;
    /// Seconds of real time.
    float _delayBeforeRunEndIfNoSnails = 5;
    Handle<Transform> _winnerEffectsTransform;
    TriggeredActions _actionsOnStart;
    TriggeredActions _actionsOnFinish;
    TriggeredActions _actionsOnFinishCancel;
    TriggeredActions _actionsOnGateOpen;
    TriggeredActions _actionsOnGateClose;
};

class SnailRaceControllerInit final : public InteractableObjectBaseInit {
public:
    struct Trail {
        const SnailRaceController::TrailData* backing = nullptr;
        Handle<SnapperHolder> holder;
    };

    SnailRaceControllerInit(SnailRaceController& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;

    void OnButtonClicked(const Handle<ClickablePartInit>& button);
    void ChangeGateState(bool isOpen);
    void OnSnailSnapped(const Handle<InteractableObjectBaseInit>& snail, std::size_t trail);

    bool isGateOpened() const { return _isGateOpened; }
    bool isRaceInProgress() const { return _isRaceInProgress; }
    bool isRunning(const Handle<InteractableObjectBaseInit>& snail) const;
    bool hasFinished(const Handle<InteractableObjectBaseInit>& snail) const;
    bool isAutomaticCloseArmed() const { return _token.isSome(); }
    ClickablePartInit& gateButton() const { return *_gateButtonInit; }
    std::span<const Trail> trails() const { return _trails; }

private:
    /// One snail on its way, from the start of the race to its pick-up.
    struct Race {
        Handle<Snail> snail;
        std::size_t trail = 0;
        engine::Tween tween;
        Subscription trackDraggableState;
        Subscription trackWinnerEffects;
        bool hasArrived = false;
    };

    void onExpire() override;
    void TryStartRace(const Handle<InteractableObjectBaseInit>& snail, std::size_t trail);
    void OnRaceStarted();
    void CheckGateController();
    void onArrived(const Handle<InteractableObjectBaseInit>& snail);
    void onPickedUp(const Handle<InteractableObjectBaseInit>& snail);
    void OnSnailFinish(std::size_t trail, const Handle<InteractableObjectBaseInit>& winner);
    void cancelAutomaticClose();
    void run(TriggeredActions& actions);
    Task<> DelayedEnd(CancellationToken token);
    Task<> finishActionsThenRelease(Handle<InteractableObjectBaseInit> winner);

    Handle<SnailRaceController> _backing;
    std::vector<Trail> _trails;
    Owned<ClickablePartInit> _gateButtonInit;
    bool _isGateOpened = false;
    bool _isRaceInProgress = false;
    /// The snails on their way, with their trails.
    OrderedMap<Handle<InteractableObjectBaseInit>, Race> _runningSnails;
    /// Arrived, and not picked up since. Their pick-up still ends their winner's effects.
    OrderedMap<Handle<InteractableObjectBaseInit>, Race> _finishedSnails;
    Option<CancellationSource> _token;
    CommonArgs commonArgs;
};

} // namespace dv::game
