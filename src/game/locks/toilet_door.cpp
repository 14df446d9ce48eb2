/*
 * Runs a toilet's door, which shows by a red or a green sign whether someone is inside, opens when
 * a person takes a seat behind it, and returns to its own place if a save left it elsewhere. The
 * constructor notes where the door stands relative to the first seat. The post-load replays the
 * saved door states, sets the signs and starts to watch the seats, and a check of the place
 * follows once loading is complete. The signs do not follow the seats by themselves: they change
 * only when the occupancy check runs, at the post-load and when the clickable parts are asked for.
 */
#include "game/locks/toilet_door.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/scene/scene_object.h"
#include "game/clickables/clickable_part.h"
#include "game/house/room_items.h"
#include "game/house/whole_floor.h"
#include "game/locks/door_records.h"
#include "game/objects/init_parameters.h"
#include "game/props/door.h"
#include "game/saving/spawning.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface.h"

namespace dv::game {

void WCDoor::describe(TypeBuilder<WCDoor>& type) {
    type.base<InteractableObjectBase>();
    type.field("_characterSnapperHolders", &WCDoor::_characterSnapperHolders);
    type.field("_surfaces", &WCDoor::_surfaces);
    type.field("_properties", &WCDoor::_properties).notNull();
    type.field("_redSign", &WCDoor::_redSign).notNull();
    type.field("_greenSign", &WCDoor::_greenSign).notNull();
}

WCDoor::WCDoor() {
    _properties.push_back(makeOwned<Door>());
}
WCDoor::~WCDoor() = default;

Owned<InteractableObjectBaseInit> WCDoor::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<WCDoorInit>(*this, args);
}

Door& WCDoor::door() const {
    for (const auto& property : _properties) {
        if (auto* door = dynamic_cast<Door*>(property.get())) {
            return *door;
        }
    }
    throw std::runtime_error("A toilet door has no Door");
}

namespace {

/// Whether the surface is a floor of the storey: one of the areas that its walls lay out, or its own ground.
bool isAFloor(const ISurface& surface, const InteractableObjectInitParameters* parameters) {
    // This property settles it without the parameters; the storey's own ground can be recognised
    // only with them.
    if (surface.GetInit().HasProperty<RoomEditorFloorColliders>()) {
        return true;
    }
    return parameters &&
           std::ranges::any_of(parameters->wholeFloorsRx.value(), [&](const Handle<RoomEditorWholeFloor>& floor) {
               return floor && floor->isItsGround(surface);
           });
}

} // namespace

WCDoorInit::WCDoorInit(WCDoor& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing), _builtPlace(position2D()) {
    // The first seat names the toilet: where the door stands is kept in the seat's own space, which goes along
    // wherever the toilet is moved, as when the room editor carries the bathroom's floor elsewhere.
    for (const Handle<SnapperHolderForwarder>& forwarder : backing._characterSnapperHolders) {
        if (forwarder) {
            _seat = &forwarder->transform();
            break;
        }
    }
    if (_seat) {
        // Measured here because a restore works on the finished init and may move the door
        // afterwards. With an unturned, unscaled seat at (10, 2) and the door at (12, 2), the
        // offset (2, 0) is kept; once the toilet stands at (30, 2), the door's own place is (32,
        // 2).
        _placeBeforeSeat = _seat->inverseTransformPoint(transform().position());
    }
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void WCDoorInit::SetStateFromSave(const WCDoorSaveData& saveData) {
    // Applied at the post-load: what the doors run may reach objects that are restored after this one.
    _maybeSaveData.emplace(saveData);
}

void WCDoorInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // The floor's areas are laid out only as the location finishes loading.
    if (commonArgs.initParameters) {
        // Loading may end after the door is gone, so the subscription is held by the object's
        // tracker and the callback checks the handle before it uses it.
        sceneObjectTracker().Track(commonArgs.initParameters->loadingIsCompleteFuture.Subscribe(
            [self = Handle(this), parameters = commonArgs.initParameters](const CommonArgs&) {
                if (self && !self->wasDestroyed()) {
                    self->StandOnWhatIsUnderIt(parameters ? parameters.get() : nullptr);
                }
            }));
    }
    if (_maybeSaveData) {
        RestoreRecordedDoors(door(), _maybeSaveData->areDoorsOpened, CommonArgs(commonArgs), *this);
    }
    door().PostLoadInit(commonArgs);
    CheckForCharacter();
    OpenForWhoeverComesIn(commonArgs);
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

namespace {

int peopleIn(const SnappedList& snapped) {
    // Counts people only, so a thing put on a seat is no arrival. The test for being alive comes
    // first, before the object behind the entry is read.
    return static_cast<int>(std::ranges::count_if(snapped, [](const SnappedState& state) {
        return state.isAlive() && state.holderData.snapperObject->isCharacter();
    }));
}

} // namespace

void WCDoorInit::OpenForWhoeverComesIn(const PostLoadInitCommonArgs& commonArgs) {
    for (const Handle<SnapperHolderForwarder>& forwarder : _backing->_characterSnapperHolders) {
        const Handle<SnapperHolder> holder = forwarder ? forwarder->GetProperty() : nullptr;
        if (!holder) {
            continue;
        }
        // The count starts from who is seated now and the current value is not emitted, so people
        // who are seated already do not open the door.
        holder->currentlySnapped().SubscribeWithoutEmit(
            sceneObjectTracker(),
            [self = Handle(this), holder, args = CommonArgs(commonArgs),
             before = peopleIn(holder->currentlySnapped().value())](const SnappedList& snapped) mutable {
                const int now = peopleIn(snapped);
                // The new count is stored on each change, also when the test below returns, so the
                // next change is compared with the latest state. Going from 0 to 1 is an arrival;
                // 1 to 0 is not, nor is one person replaced by another in a single change.
                const bool cameIn = now > std::exchange(before, now);
                // An arrival leaves the door alone while a save is loading, when a leaf is open
                // already, or when the seat is not behind this door. The handle is tested before
                // anything is read through it.
                if (!self || self->wasDestroyed() || !cameIn || args->isLoadingSave().value() ||
                    self->door().isAnyDoorOpened().value().isOpen || !self->shutsIn(*holder)) {
                    return;
                }
                self->door().ChangeState(true, args, false).forget();
            });
    }
}

bool WCDoorInit::shutsIn(const SnapperHolder& seat) const {
    const float x = seat.GetSnapParent().position().x;
    const Bounds front = currentSortingData().ToBounds(transform());
    // Only the horizontal place counts, edges included: a front from 4 to 6 takes a seat at 6 but
    // not one at 6.1. The front is worked out at each call, so a door that was moved is measured
    // where it stands now.
    return x >= front.min().x && x <= front.max().x;
}

Vector2 WCDoorInit::ownPlace() const {
    // Without a seat there is nothing to follow, so the place at construction stands in for it.
    return _seat ? Vector2(_seat->transformPoint(_placeBeforeSeat)) : _builtPlace;
}

void WCDoorInit::LeftOffAShelf(const ISurface& shelf) {
    // Only leaves a mark. The move itself is made by the check at the end of loading, so a mark
    // set after that check has no effect.
    _leftOffBy = shelf.GetInit().debugName();
}

void WCDoorInit::StandOnWhatIsUnderIt(const InteractableObjectInitParameters* parameters) {
    const Handle<ISurface> surface = IsSnappedToSurface();
    const Vector2 place = ownPlace();
    // Reading the mark also clears it, so it counts for one check. A marked door is moved whatever
    // it lies on now, even a floor.
    if (const Option<std::string> shelf = std::exchange(_leftOffBy, None)) {
        // Where the shelf held it is no place of its own, though it may have landed on the floor there already.
        Log::Info(format("WCDoor: `{}` was saved on `{}`, which it does not belong to, and stands in its own place.",
                         debugName(), *shelf));
    } else {
        // A floor is where it was let stand, wherever the room editor has carried the floor since it was built.
        if (!surface || isAFloor(*surface, parameters)) {
            return;
        }
        // What it lies on reaches under its foot before the toilet.
        const Vector2 foot = place + startOffsetForFalling() * Vector2(getTransform().GetWorldScaleForXFlipping());
        const Bounds box = surface->cachedCollider().bounds();
        // The edges count as inside, and it is the bottom of the box that must not lie above the
        // foot. Over a box from x 2 to 5 and y 0 to 2, a door with its foot at (3, 1) stays, while
        // one with its foot at (6, 1) is moved.
        if (foot.x >= box.min().x && foot.x <= box.max().x && box.min().y <= foot.y) {
            return;
        }
        Log::Info(format("WCDoor: `{}` was saved on `{}`, which does not reach under it, and stands in its own place.",
                         debugName(), surface->GetInit().debugName()));
    }
    // The order matters: the door comes off the old surface, is then moved, and falls last, so
    // that the fall starts from its own place. Only x and y change; the depth is kept.
    TrySurfaceUnsnap();
    Transform& own = transform();
    own.setPosition({place, own.position().z});
    // It has no fall of its own: it lies on what is under it where it stands, or on nothing.
    TryFalling(Spawning::FALL_ANYWAY);
}

void WCDoorInit::CheckForCharacter() {
    bool isOccupied = false;
    const ObjectVisitor look = [&isOccupied](InteractableObjectBaseInit& visited) {
        isOccupied = isOccupied || visited.isCharacter();
        // The visit goes on even after a person is found; the flag, once true, stays true for all
        // later objects.
        return VisitResult::Continue;
    };
    for (const Handle<SnapperHolderForwarder>& forwarder : _backing->_characterSnapperHolders) {
        if (const Handle<SnapperHolder> holder = forwarder ? forwarder->GetProperty() : nullptr) {
            holder->RunActionOnSnappedObjectsRecursive(look, 0);
        }
    }
    for (const Handle<SurfaceForwarder>& forwarder : _backing->_surfaces) {
        if (const Handle<Surface> surface = forwarder ? forwarder->GetProperty() : nullptr) {
            surface->RunActionOnSnappedObjectsRecursive(look, 0);
        }
    }
    // Worked out afresh from the seats and surfaces at each call, so nothing carries over from the
    // last one. The signs get opposite values, so one of them is on and the other off.
    _isOccupied = isOccupied;
    _backing->_redSign->setActive(isOccupied);
    _backing->_greenSign->setActive(!isOccupied);
}

std::vector<ClickableData> WCDoorInit::GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) {
    // Asking for the parts also refreshes the signs, so this call is more than a query.
    CheckForCharacter();
    return door().GetActiveClickableParts(commonArgs);
}

SaveDataPtr WCDoorInit::CreateSaveData() const {
    // Whether someone is inside is not saved, as the post-load finds it out again from who is
    // seated.
    return makeShared<WCDoorSaveData>(BaseSaveData::of(*this), RecordDoors(door()));
}

SaveDataPtr WCDoorSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<WCDoorSaveData>(BaseSaveData::ReadFromJObject(obj),
                                      ToVector(obj.at(ARE_DOORS_OPENED).elements(), &Json::asBool));
}

void WCDoorSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj[ARE_DOORS_OPENED] = Json::array(ToVector(areDoorsOpened, [](bool isOpened) { return Json(isOpened); }));
}

SaveDataPtr WCDoorSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    // The flags name no objects, only leaves by index, so they need no mapping.
    return makeShared<WCDoorSaveData>(baseSaveData.MapReferencedObjectIds(mapper), areDoorsOpened);
}

void WCDoorSaveData::restore(const RestoreArgs& args) const {
    if (auto* door = expect<WCDoorInit>(args.init, "WCDoor")) {
        // The recorded position is applied even if it lies off the door's own place; the check at
        // the end of loading deals with that.
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
        door->SetStateFromSave(*this);
    }
}

} // namespace dv::game
