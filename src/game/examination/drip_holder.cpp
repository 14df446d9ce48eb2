/*
 * Runs a stand that joins a patient on the needle to a blood bag on the hook. `PostLoad`
 * subscribes to both snap points, and every change of either decides anew whether the monitor is
 * on, what range the pulse display gets and whether a bag is filled. Filling goes frame by frame
 * through `FillStep`, which works on liquid states alone and leaves storing the result to its
 * caller.
 */
#include "game/examination/drip_holder.h"

#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_mesh.h"
#include "game/characters/character.h"
#include "game/dragging/draggable.h"
#include "game/liquids/liquid_container.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/treadmill/treadmill.h"
#include "kit/scheduling/async.h"

namespace dv::game {

void DripHolder::describe(TypeBuilder<DripHolder>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &DripHolder::_properties).notNull();
    type.field("_bloodGatheringNeedleSnapper", &DripHolder::_bloodGatheringNeedleSnapper).notNull();
    type.field("_bloodBagHolder", &DripHolder::_bloodBagHolder).notNull();
    type.field("_fillingRate", &DripHolder::_fillingRate);
    type.field("_bloodColor", &DripHolder::_bloodColor);
    type.field("_minMaxPulseNumber", &DripHolder::_minMaxPulseNumber);
    type.field("_pulseText", &DripHolder::_pulseText);
    type.field("_heartIcon", &DripHolder::_heartIcon);
    type.field("_monitor", &DripHolder::_monitor);
}

// Every stand has these two properties from construction on; `DripHolderInit` initialises them,
// and `PostLoad` later runs their second stage.
DripHolder::DripHolder() {
    _properties.push_back(makeOwned<Draggable>());
    _properties.push_back(makeOwned<ObjectGroup>());
}
DripHolder::~DripHolder() = default;

Owned<InteractableObjectBaseInit> DripHolder::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<DripHolderInit>(*this, args);
}

// The source is made full again at each call, so it never runs dry however long the bag takes. The
// second value tells whether the bag's state changed: once a transfer leaves it equal, as with a
// bag that takes no more, the result is false.
std::pair<LiquidContainerState, bool> DripHolder::FillStep(const LiquidContainerState& bag, const Color& blood,
                                                           float fillingRate) {
    const LiquidContainerState source{LiquidsState::fullOf(blood)};
    const LiquidTransfer transfer = LiquidContainer::TransferLiquids(source, bag, fillingRate, false);
    return {transfer.target, !(transfer.target == bag)};
}

DripHolderInit::DripHolderInit(DripHolder& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    // The callback holds its own copy of the tracker instead of `this`, so it does not reach into
    // the object's members when it runs.
    const DisposableTracker pulses = _pulseNumberUpdate;
    sceneObjectTracker().Track([pulses] { pulses.Dispose(); });
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

// Holds only location and position. Monitor, pulse and filling are not part of it; they follow
// from what is snapped, through the subscription in `PostLoad`.
SaveDataPtr DripHolderInit::CreateSaveData() const {
    // A stand carried about is found where it was left.
    return makeShared<EmptySceneObjectSaveData>(objectLocation(), GetPosition());
}

// Every call passes the same `_pulseNumberUpdate`, the tracker that is also disposed with the
// scene object. `None` stands for no patient.
void DripHolderInit::StartPulseUpdate(Option<MinMaxInt> range) {
    const DripHolder& backing = *_backing;
    TreadmillInit::StartPulseUpdate(range, _pulseNumberUpdate, backing._pulseText, _isIconEnabled, backing._heartIcon,
                                    sceneObject());
}

void DripHolderInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    InteractableObjectBaseInit::PostLoad(commonArgs);
    const DripHolder& backing = *_backing;
    for (const auto& property : backing.properties()) {
        property->PostLoadInit(commonArgs);
    }
    const Handle<Snapper> needle =
        backing._bloodGatheringNeedleSnapper ? backing._bloodGatheringNeedleSnapper->GetProperty() : nullptr;
    const Handle<SnapperHolder> hook = backing._bloodBagHolder ? backing._bloodBagHolder->GetProperty() : nullptr;
    // Both snap points are needed for a pair. Without one of them nothing is subscribed, and
    // monitor and pulse are left untouched here.
    if (!needle || !hook) {
        return;
    }
    // Whatever one pair of patient and bag starts, the next pair ends.
    Zip(needle->GetSnappedToSpineCharacterRx(), hook->currentlySnapped(),
        [](const Handle<SpineCharacter>& patient, const SnappedList& bags) { return std::pair(patient, bags); })
        .SubscribeWithSubTracker(sceneObjectTracker(), [this](const std::pair<Handle<SpineCharacter>, SnappedList>& now,
                                                              const ITracker& untilNext) {
            const DripHolder& stand = *_backing;
            const auto& [patient, bags] = now;
            if (stand._monitor) {
                stand._monitor->setActive(static_cast<bool>(patient));
            }
            // Returning here also keeps a bag from being filled while nobody is on the needle.
            if (!patient) {
                StartPulseUpdate(None);
                return;
            }
            Handle<LiquidContainer> bag;
            // The first snapped object that contains liquid is the bag; further ones are passed
            // over, and so are entries without an object.
            for (const SnappedState& state : bags) {
                if (state.holderData.snapperObject) {
                    if (const auto container = state.holderData.snapperObject->GetProperty<LiquidContainer>()) {
                        bag = container;
                        break;
                    }
                }
            }
            if (bag) {
                // Bag, colour and rate are captured by value, so the step does not depend on the
                // locals of this callback, which are gone by the next frame. Tracking it in
                // `untilNext` ties the filling to this patient and bag.
                untilNext.Track(kit::ASync::EveryFrame([bag, blood = stand._bloodColor, rate = stand._fillingRate] {
                    // Tested again on each frame, since the bag may have gone since the filling
                    // began.
                    if (!bag) {
                        return false;
                    }
                    const auto [next, changed] = DripHolder::FillStep(bag->state(), blood, rate);
                    bag->setState(next);
                    return changed;
                }));
            }
            // Reached with or without a bag: the patient alone is enough for a pulse.
            StartPulseUpdate(stand._minMaxPulseNumber);
        });
}

} // namespace dv::game
