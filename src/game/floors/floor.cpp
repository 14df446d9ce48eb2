/*
 * Turns the authored data of one storey into the live object that the floor manager works with.
 * FloorInit reads a Floor once on construction, then publishes the lift stop and the buttons that
 * count at the moment through two reactive references. Openings on the walls replace both through
 * LendStop and restore them through GiveBackStop, and each of these ends in ShowOwnDoors, which
 * makes the floor's own doors match the stop shown. Changes of visibility made here push
 * `_sortScene`, so that the scene is sorted again. Validate works on the authored data alone and
 * needs no FloorInit.
 */
#include "game/floors/floor.h"

#include "core/types/type_builder.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_references.h"
#include "game/transporter/transporter.h"
#include "kit/tweening/flow_tween_manager.h"

#include <algorithm>

namespace dv::game {
namespace {

constexpr std::string_view OPEN = "Open";

/// The way from `ancestor` down to `object`, by name: "Fixtures/Transporter".
std::string pathBelow(const SceneObject& ancestor, const SceneObject& object) {
    // Built from the leaf upwards, each parent's name being put in front. The ancestor's own name
    // is left out, and if `ancestor` is not above the object, the path starts at the root.
    std::string path = object.name();
    for (const SceneObject* parent = object.parent(); parent && parent != &ancestor; parent = parent->parent()) {
        path = parent->name() + "/" + path;
    }
    return path;
}

} // namespace

void FloorBorders::describe(TypeBuilder<FloorBorders>& type) {
    type.field("leftBorder", &FloorBorders::leftBorder).notNull();
    type.field("rightBorder", &FloorBorders::rightBorder).notNull();
    type.field("leftEnd", &FloorBorders::leftEnd).notNull();
    type.field("rightEnd", &FloorBorders::rightEnd).notNull();
    type.field("_floorTopPt", &FloorBorders::floorTopPt).notNull();
    type.field("_floorBottomPt", &FloorBorders::floorBottomPt).notNull();
}

void FloorElevatorData::describe(TypeBuilder<FloorElevatorData>& type) {
    type.field("_transform", &FloorElevatorData::_transform).notNull();
    type.field("_animation", &FloorElevatorData::_animation).notNull();
}

// Both branches return a pointer, because a lambda without a declared return type would return the
// Transform by value.
Transform& FloorElevatorData::doors() const {
    return *_animation.Fold([](const Handle<Animator>& animator) { return &animator->transform(); },
                            [](const Handle<FlowTweenManagerV2>& tween) { return &tween->transform(); });
}

void FloorElevatorData::Initialize() const {
    // A floor is hidden by deactivating its object, and its doors must still be open or shut as
    // they were when it is shown again. The tween needs no such setting here.
    if (const Handle<Animator>* animator = _animation.ifLeft()) {
        (*animator)->setKeepStateWhenInactive(true);
    }
}

void FloorElevatorData::SetState(bool open) const {
    _animation.Fold(
        [open](const Handle<Animator>& animator) {
            // ShowOwnDoors may have deactivated the doors, so they are made active for as long as
            // the flag is being set. Putting the old state back keeps this from showing doors that
            // are put away.
            SceneObject& doors = animator->sceneObject();
            const bool wasActive = doors.isActiveSelf();
            doors.setActive(true);
            animator->setBool(OPEN, open);
            doors.setActive(wasActive);
        },
        [open](const Handle<FlowTweenManagerV2>& tween) {
            using Action = FlowTweenManagerV2::Action;
            tween->Run(open ? Action::ResumeForwards : Action::ResumeBackwards);
        });
}

// `_maybeElevatorData` and `_floorButtons` may be empty, and FloorInit checks both before using
// them. The camera positions are dereferenced without a check, so they have to stay notNull.
void Floor::describe(TypeBuilder<Floor>& type) {
    type.base<Component>();
    type.field("_isFloorEnabled", &Floor::_isFloorEnabled);
    type.field("leftCameraPosition", &Floor::_leftCameraPosition).notNull();
    type.field("rightCameraPosition", &Floor::_rightCameraPosition).notNull();
    type.field("_rootObjectGroups", &Floor::_rootObjectGroups).notNull();
    type.field("_maybeElevatorData", &Floor::_maybeElevatorData);
    type.field("floorBorders", &Floor::_floorBorders);
    type.field("_graphicRaycasters", &Floor::_graphicRaycasters).notNull();
    type.field("_canvasesToAssignCameraTo", &Floor::_canvasesToAssignCameraTo).notNull();
    type.field("_floorButtons", &Floor::_floorButtons);
    type.field("_inPlaceOfOwnDoors", &Floor::_inPlaceOfOwnDoors).notNull();
}

ValidationErrors Floor::Validate() const {
    std::set<const InteractableObjectHolder*> members;
    std::vector<Handle<ObjectGroup>> groups;
    for (const Handle<ObjectGroupForwarder>& forwarder : _rootObjectGroups) {
        if (forwarder) {
            groups.push_back(ObjectGroupForwarder::GetPropertyStatic(forwarder->Holder(), false));
        }
    }
    // A member that is a group of its own brings its members along.
    while (!groups.empty()) {
        // A work list instead of recursion: each group taken off adds its members, and those that
        // are groups themselves go back on the list. A member is followed only when its insertion
        // is new, so groups that contain each other, or share a member, still let the loop end.
        const Handle<ObjectGroup> group = groups.back();
        groups.pop_back();
        for (const Handle<InteractableObjectHolder>& member :
             group ? group->baseObjects() : std::span<const Handle<InteractableObjectHolder>>()) {
            if (member && members.insert(member.get()).second) {
                groups.push_back(ObjectGroupForwarder::GetPropertyStatic(member, false));
            }
        }
    }

    ValidationErrors errors;
    for (const InteractableObjectHolder* holder :
         sceneObject().componentsInChildren<InteractableObjectHolder>(Inactive::Include)) {
        const bool isStation =
            holder->hasInteractableObject() && dynamic_cast<Transporter*>(&holder->interactableObject());
        // The nearest Floor above the station must be this one, so a station of a floor nested
        // below is left for that floor to report.
        if (isStation && holder->sceneObject().componentInParents<Floor>(Inactive::Include) == this &&
            !members.contains(holder)) {
            errors.emplace_back(
                format("The transporter station `{}` is in none of the floor's `rootObjectGroups`, so it "
                       "is never sorted. List it among the `baseObjects` of one of them.",
                       pathBelow(sceneObject(), holder->sceneObject())),
                ErrorCategory::Critical_BadSetup);
        }
    }
    return errors;
}

FloorInit::FloorInit(Floor& backing, int thisFloorIdx, Camera& mainGameCamera, RxVal<int> activeFloorIdxRx,
                     Subject2<Unit> sortScene)
    : thisFloorIdx(thisFloorIdx),
      activeFloorIdxRx(std::move(activeFloorIdxRx)),
      floorButtonsRx(backing._floorButtons.handle()),
      _backing(backing),
      _sortScene(std::move(sortScene)) {
    for (const Handle<ObjectGroupForwarder>& forwarder : backing._rootObjectGroups) {
        rootObjectGroups.push_back(forwarder->GetProperty());
    }
    for (const Handle<Canvas>& canvas : backing._canvasesToAssignCameraTo) {
        canvas->setCamera(mainGameCamera);
    }
    // `elevatorDataRx` stays empty on a floor without a lift of its own, and elevatorPosition()
    // then falls back to the camera. FindOwnDoors reads the authored stop, not the reactive one.
    if (backing._maybeElevatorData) {
        backing._maybeElevatorData->Initialize();
        elevatorDataRx.setValue(backing._maybeElevatorData.handle());
        FindOwnDoors();
    }
    // Comes last because the buttons are handed this object and read its index, its enabled flag
    // and the active floor from it.
    if (backing._floorButtons) {
        backing._floorButtons->Init(*this);
    }
}

void FloorInit::FindOwnDoors() {
    const FloorElevatorData& own = *_backing->_maybeElevatorData;
    SceneObject& doors = own.doors().sceneObject();
    // A stop without doors of its own animates its mark, which stays where the lift stops; one put away, as the
    // garden's, stays so.
    if (own.transform().sceneObject().isWithin(doors) || &doors == &_backing->sceneObject() || !doors.isActiveSelf()) {
        return;
    }
    for (const Handle<Transform>& inPlace : _backing->_inPlaceOfOwnDoors) {
        _inPlaceOfOwnDoors.emplace_back(inPlace->sceneObject());
    }
    const auto holdsInPlace = [this](const SceneObject& object) {
        return std::ranges::any_of(_inPlaceOfOwnDoors,
                                   [&](const Handle<SceneObject>& inPlace) { return inPlace->isWithin(object); });
    };
    if (!holdsInPlace(doors)) {
        // The doors go away as one piece. They can be noted as shown, since hidden ones returned
        // above.
        _ownDoors.push_back({Handle(doors), true});
        return;
    }
    // What stands in the lift's place within it goes with the lift's doors and their frame, and stays as they are put
    // away around it.
    for (int i = 0; i < doors.childCount(); ++i) {
        SceneObject& part = doors.child(i);
        if (!holdsInPlace(part)) {
            _ownDoors.push_back({Handle(part), part.isActiveSelf()});
        }
    }
}

void FloorInit::ShowOwnDoors() const {
    if (!_backing) {
        return;
    }
    const bool isOwn = elevatorDataRx.value() == _backing->_maybeElevatorData.handle();
    bool changed = false;
    // Touches an object only if its flag differs, so a call that changes nothing asks for no sort,
    // and one that changes several parts asks for a single one.
    const auto show = [&changed](SceneObject& object, bool isActive) {
        if (object.isActiveSelf() != isActive) {
            object.setActive(isActive);
            changed = true;
        }
    };
    for (const Shown& part : _ownDoors) {
        if (part.object) {
            show(*part.object, part.isActive && isOwn);
        }
    }
    for (const Handle<SceneObject>& inPlace : _inPlaceOfOwnDoors) {
        if (inPlace) {
            show(*inPlace, !isOwn);
        }
    }
    if (changed) {
        _sortScene.Push();
    }
}

void FloorInit::LendStop(const Handle<FloorElevatorData>& stop, const Handle<IFloorButtons>& buttons) {
    _lentStops.push_back({stop, buttons});
    elevatorDataRx.setValue(stop);
    floorButtonsRx.setValue(buttons);
    // Has to follow the change of `elevatorDataRx`, which it compares with the floor's own stop.
    ShowOwnDoors();
}

void FloorInit::GiveBackStop(const Handle<FloorElevatorData>& stop, const Handle<IFloorButtons>& buttons) {
    // Each opening takes back only what it lent: the floor goes back to what was lent before it only while that is
    // still lent, and never to what an opening that has gone since had lent, which would leave it without a stop.
    const auto lent = std::ranges::find_if(
        _lentStops, [&](const LentStop& entry) { return entry.stop == stop && entry.buttons == buttons; });
    if (lent != _lentStops.end()) {
        _lentStops.erase(lent);
    }
    // Entries whose stop no longer exists are dropped before the latest is picked. Say A is lent,
    // then B: if A is given back first, B stays shown and the floor's own stop follows once B
    // goes; if B is given back first, A is shown again.
    std::erase_if(_lentStops, [](const LentStop& entry) { return !entry.stop; });
    if (!_backing) {
        return;
    }
    const LentStop* latest = _lentStops.empty() ? nullptr : &_lentStops.back();
    // Stop and buttons are compared separately, so if something else has meanwhile replaced one of
    // them, that one is left alone while the other is still given back.
    if (elevatorDataRx.value() == stop) {
        elevatorDataRx.setValue(latest ? latest->stop : _backing->_maybeElevatorData.handle());
    }
    if (floorButtonsRx.value() == buttons) {
        floorButtonsRx.setValue(latest ? latest->buttons : _backing->_floorButtons.handle());
    }
    ShowOwnDoors();
}

void FloorInit::SetEnabled(bool isEnabled) const {
    SceneObject& floor = _backing->sceneObject();
    // Callers run this over all floors at once, so the test limits the sorts to floors whose state
    // really changes.
    if (floor.isActiveSelf() != isEnabled) {
        floor.setActive(isEnabled);
        _sortScene.Push();
    }
}

Vector3 FloorInit::FloorCameraPosition(const FloorPosition& floorPosition) const {
    if (floorPosition.AsSide() == Some(FloorSide::Right)) {
        return _backing->_rightCameraPosition->position();
    }
    // Every position other than the right side starts from the left camera, and a scroll position
    // replaces just its x. With the left camera at (-3, 10, -5), scrolling to 2 gives (2, 10, -5),
    // while the left side keeps -3.
    Vector3 position = _backing->_leftCameraPosition->position();
    position.x = floorPosition.AsScrollPosition().GetOrElse(position.x);
    return position;
}

RxVal<Vector2> FloorInit::elevatorPosition() const {
    // Mapped from the reference to the stop, so it reports a change of stop, not a stop that
    // moves. Whoever must follow a moving stop has to read its transform again.
    return elevatorDataRx.Map([self = Handle(this)](const Handle<FloorElevatorData>& stop) {
        return Vector2(stop ? stop->transform().position() : self->FloorCameraPosition(FloorSide::Left));
    });
}

Observable<int> FloorInit::onFloorButtonClick() const {
    // Goes through `floorButtonsRx`, so clicks on lent buttons arrive without the caller
    // subscribing again. Without buttons, an empty observable stands in, as in NoButtons.
    return floorButtonsRx.AsObservable().FlatMap([](const Handle<IFloorButtons>& buttons) {
        return buttons ? buttons->onFloorButtonClick() : Observable<int>();
    });
}

} // namespace dv::game
