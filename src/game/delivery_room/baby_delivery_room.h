#pragma once

#include "core/async/task.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/property.h"

namespace dv::game {

class Door;
class DoorForwarder;
class SnapperHolder;
class SnapperHolderForwarder;
class SpineCharacter;
class Timer;

/// A room where an expecting mother laid on the delivery bed has her baby: the door shuts and locks, the wall clock
/// counts down, and then the baby is put into the next free cot and the door opens again. It saves nothing of its own:
/// the clock keeps its time in the timers, and the mother her pregnancy.
class BabyDeliveryRoom final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<BabyDeliveryRoom>& type);

    /// The key that locks the door while a baby is on the way.
    static constexpr std::string_view DOOR_BLOCKER = "Delivering";
    /// Where the clock's durations come from.
    static constexpr std::string_view TIMERS_DELIVERYROOM = "Timers_DeliveryRoom";

    BabyDeliveryRoom();
    ~BabyDeliveryRoom() override;

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    Door& door() const;
    Timer& timer() const;
    bool isDelivering() const { return _isDelivering; }

    /// Whoever lies on the bed, if expecting, has her baby.
    Task<> RunDeliveringAnimations(Handle<SpineCharacter> mother, CommonArgs args, std::shared_ptr<bool> isImmediate);
    /// The place the next baby goes to: the first free one after the last taken, else the first free one.
    static Option<std::size_t> NextFreePlace(const std::vector<bool>& taken);

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void onBed(const Handle<SpineCharacter>& lying, const PostLoadInitCommonArgs& commonArgs);
    void TrySnapBabyToBabySnapperHolder(SpineCharacter& baby, const PostLoadInitCommonArgs& commonArgs);
    /// The end of a delivery that goes no further: the door unlocks and opens.
    void letOut(const CommonArgs& args);

    Handle<DoorForwarder> _door;
    Handle<SnapperHolderForwarder> _deliveryBed;
    Handle<Transform> _cribSpawningPos;
    /// A `Timer`.
    Owned<ISerializedInteractable> _timer;
    std::vector<Handle<SnapperHolderForwarder>> _babySnapperHolders;
    TriggeredActions _beforeBabyBorn;
    TriggeredActions _duringBabyBorn;
    TriggeredActions _onBabyBorn;
    TriggeredActionsWithSpineCharacter _momActionsBeforeBabyBorn;
    TriggeredActionsWithSpineCharacter _momActionsOnBabyBorn;
    TriggeredActionsWithSpineCharacter _childActionsOnBabyBorn;

    Handle<SpineCharacter> _lastOnBed;
    bool _isDelivering = false;
};

} // namespace dv::game
