#include "game/room_editor/room_parts.h"

#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/text_field.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/floor_buttons.h"
#include "game/floors/floor_manager.h"
#include "game/house/house_common.h"
#include "game/house/room_editor_settings.h"
#include "game/house/room_parts.h"
#include "game/house/whole_floor.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/props/resizable.h"
#include "game/room_editor/page_entries.h"
#include "game/room_editor/room_editor_state.h"
#include "game/room_editor/wall_parts.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/sorting/sorting_helpers.h"
#include "game/surfaces/surface.h"
#include "game/transporter/transporter.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/analytics/zone_manager.h"

namespace dv::game {

void RegisterRoomPartsForHouse() {
    // The catalogue's pages tell the placed lift and background by these.
    RoomEditorRoomPartKinds& kinds = RoomEditorRoomPartKinds::registered();
    kinds.isElevator = [](const InteractableObjectBaseInit& init) { return init.HasProperty<RoomEditorElevator>(); };
    kinds.isBackground = [](const InteractableObjectBaseInit& init) {
        return init.HasProperty<RoomEditorBackground>();
    };

    RoomEditorRoomParts& parts = roomEditorRoomParts();
    parts.isBackground = [](const InteractableObjectBaseInit& init) {
        return init.HasProperty<RoomEditorBackground>();
    };
    parts.elevatorOpening = [](InteractableObjectBaseInit& init) -> Option<RoomEditorElevatorOpeningParts> {
        const auto opening = init.GetProperty<RoomEditorElevatorOpeningProperty>();
        if (!opening) {
            return None;
        }
        const auto raycasters = opening->graphicRaycasters();
        const auto canvases = opening->canvasesToAssignCameraTo();
        return RoomEditorElevatorOpeningParts{
            .elevatorData = opening->elevatorDataHandle(),
            .floorButtons = opening->floorButtons(),
            .canvasesToAssignCameraTo = std::vector<Handle<Canvas>>(canvases.begin(), canvases.end()),
            .graphicRaycasters = std::vector<Handle<RayCaster>>(raycasters.begin(), raycasters.end())};
    };
    parts.ridersOf = [](InteractableObjectBaseInit& init) {
        std::vector<Handle<InteractableObjectBaseInit>> riders;
        if (const auto spot = init.GetProperty<RoomEditorTransporter>()) {
            const Handle<TransporterInit> transporter = spot->maybeTransporter();
            if (transporter && transporter->cachedTransportVehicleInit()) {
                riders.emplace_back(transporter->cachedTransportVehicleInit());
            }
        }
        if (const auto spot = init.GetProperty<RoomEditorTruckControllerProperty>()) {
            if (const Handle<InteractableObjectBaseInit> truck = spot->maybeTruckController();
                truck && !truck->wasDestroyed()) {
                riders.push_back(truck);
            }
        }
        return riders;
    };
}

bool SetCurrentWholeFloorDirty(const PostLoadInitCommonArgs& commonArgs) {
    const Handle<RoomEditorWholeFloor> floor = commonArgs.currentWholeFloorRx().value();
    if (!floor) {
        return false;
    }
    floor->SetDirty();
    return true;
}

namespace {

/// The scene object that moves the object: its body's, or else its transform's.
SceneObject& movingObjectOf(const InteractableObjectBaseInit& init) {
    return init.getTransform().sceneObject();
}

} // namespace

// The analytics zone

void RoomEditorAnalyticsZoneProperty::describe(TypeBuilder<RoomEditorAnalyticsZoneProperty>& type) {
    type.field("_inputField", &RoomEditorAnalyticsZoneProperty::_inputField);
    type.field("_modeEnabled", &RoomEditorAnalyticsZoneProperty::_modeEnabled);
    type.field("_graphicRaycaster", &RoomEditorAnalyticsZoneProperty::_graphicRaycaster);
    type.field("_zone", &RoomEditorAnalyticsZoneProperty::_zone).notNull();
}

void RoomEditorAnalyticsZoneProperty::Initialize(InteractableObjectBaseInit& init) {
    _zone->sceneObject().setActive(false);
    _tagRx.SubscribeWithoutEmit(init.sceneObjectTracker(), [zone = _zone](const std::string& tag) {
        if (zone) {
            zone->setZoneName(tag);
            zone->sceneObject().setName("Analytics Zone: `" + tag + "`");
        }
    });
}

void RoomEditorAnalyticsZoneProperty::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    InteractableObjectBaseInit& init = owner();
    const ITracker& tracker = init.sceneObjectTracker();
    if (!commonArgs.isLoadingSave().value()) {
        // Placed in the editor: the floor takes it in once it has snapped somewhere.
        if (const auto snapper = init.GetProperty<Snapper>()) {
            snapper->snapData().SubscribeWithoutEmitForOneEvent(
                tracker, [this](const Option<SnapperData>&) { SetWholeFloorDirty(); });
        }
    }
    if (const Handle<services::ZoneManager> manager = commonArgs.initParameters->zoneManager) {
        manager->AddZone(*_zone);
        tracker.Track([manager, zone = _zone] {
            if (manager && zone) {
                manager->RemoveZone(zone);
            }
        });
    }
    if (const auto resizable = init.GetProperty<Resizable>()) {
        resizable->sizeRx().Subscribe(tracker, [zone = _zone](Vector2 size) {
            if (zone) {
                zone->setSize(size);
            }
        });
    }
    const auto roomEditor = commonArgs.initParameters->roomEditorStateForThisLocation;
    if (!roomEditor) {
        _modeEnabled.SetInstant(false);
        return;
    }
    roomEditor->analyticsZoneMode().SubscribeWithSubTracker(
        tracker, [this, args = CommonArgs(commonArgs)](bool isOn, const ITracker& modeTracker) {
            _modeEnabled.SetInstant(isOn);
            if (!isOn) {
                return;
            }
            AddGraphicRaycasterForUI(*args, _graphicRaycaster, modeTracker);
            if (!_inputField) {
                return;
            }
            _tagRx.Subscribe(modeTracker, [field = _inputField](const std::string& tag) {
                if (field) {
                    field->setTextSilently(tag);
                }
            });
            _inputField->onValueChanged().Subscribe(modeTracker,
                                                    [this](const std::string& text) { _tagRx.setValue(text); });
        });
}

PropertySaveDataPtr RoomEditorAnalyticsZoneProperty::CreateSaveData() const {
    return makeShared<RoomEditorAnalyticsZoneSaveData>(_tagRx.value());
}

void RoomEditorAnalyticsZoneProperty::SetStateFromSave(const RoomEditorAnalyticsZoneSaveData& saveData) {
    _tagRx.setValue(saveData.tag);
}

void RoomEditorAnalyticsZoneProperty::SetWholeFloorDirty() const {
    if (!hasOwner()) {
        Log::Error("Couldn't mark whole floor as dirty!");
        return;
    }
    owner().sceneObjectTracker().Track(owner().initParameters().commonArgsFtr.Subscribe([](const CommonArgs& args) {
        if (args) {
            SetCurrentWholeFloorDirty(*args);
        }
    }));
}

// The background

void RoomEditorBackgroundProperty::Initialize(InteractableObjectBaseInit& init) {
    const SortingData& footprint = house::footprintOf(init);
    _ownSize = footprint.collisionSize2D();
    _ownCenterOffset = footprint.localCollisionCenterOffset();
}

void RoomEditorBackgroundProperty::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Off the floor it lands, and lies, by its own footprint: the floor's, which it keeps from there, would have it
    // land on whatever stands in the middle of the floor, however far from its picture.
    if (const auto snapper = owner().GetProperty<ICustomSnapper>()) {
        snapper->snapData().Subscribe(owner().sceneObjectTracker(), [this](const Option<SnapperData>& snapped) {
            if (!snapped) {
                SortingData& footprint = house::footprintOf(owner());
                footprint.setCollisionSize2D(_ownSize);
                footprint.setLocalCollisionCenterOffset(_ownCenterOffset);
            }
        });
    }
    const auto roomEditor = commonArgs.initParameters->roomEditorStateForThisLocation;
    if (!roomEditor) {
        return;
    }
    roomEditor->backgroundEditMode().SubscribeWithSubTracker(
        owner().sceneObjectTracker(),
        [this, args = CommonArgs(commonArgs), roomEditor](bool isOn, const ITracker& modeTracker) {
            if (!isOn) {
                return;
            }
            const Handle<RoomEditorInGameGizmoButton>& buttonTemplate =
                roomEditor->settings().backing().roomEditorInGameGizmoButtonTemplate();
            if (!buttonTemplate) {
                Log::Error("[RoomEditorBackground] The room editor's settings have no gizmo button.");
                return;
            }
            auto& button = engine::instantiate(*buttonTemplate, {.parent = &owner().transform().sceneObject()});
            modeTracker.Track([object = Handle<SceneObject>(&button.sceneObject())] {
                if (object) {
                    object->destroy();
                }
            });
            CameraControllerInit& camera = args->cameraController();
            camera.positionRx.Subscribe(
                modeTracker, [button = Handle(&button), camera = Handle(&camera)](const Vector3& position) {
                    if (button && camera) {
                        // In the middle of the screen and just inside the camera's near plane, before the whole room.
                        const Camera& main = camera->MainCamera();
                        const float nearest = main.transform().position().z + main.nearClip() + 0.01f;
                        button->transform().setPosition(Vector3(position.x, position.y, nearest));
                    }
                });
            button.SetupDragging(Color(1, 0, 0, 1), "< Move >", modeTracker, *args)
                .Subscribe(modeTracker, [this, args](Vector2 delta) { MoveBy(delta, *args); });
        });
}

void RoomEditorBackgroundProperty::MoveBy(Vector2 delta, const PostLoadInitCommonArgs& commonArgs) const {
    const MovableAbstraction& movable = owner().getTransform();
    const Vector3 position = movable.position3D();
    movable.SetPosition3D(Vector3(position.x + delta.x, position.y, position.z));
    if (!SetCurrentWholeFloorDirty(commonArgs)) {
        Log::Error("[RoomEditorBackground] Could not get current floor to set it dirty after moving background.");
    }
}

// The door

void RoomEditorDoorProperty::describe(TypeBuilder<RoomEditorDoorProperty>& type) {
    type.field("_openTween", &RoomEditorDoorProperty::_openTween);
    type.field("_renderer", &RoomEditorDoorProperty::_renderer);
    type.field("_isVertical", &RoomEditorDoorProperty::_isVertical);
}

void RoomEditorDoorProperty::Initialize(InteractableObjectBaseInit& init) {
    _layer = movingObjectOf(init).layer();
    const auto draggable = init.GetProperty<IDraggable>();
    if (!draggable) {
        return;
    }
    // Dragging moves the door to the layers of held things; a frame later it is put back on its own. Only the latest
    // change's wait is kept: in the door's own tracker, every pick-up and drop would leave one there for as long as the
    // door stands.
    draggable->draggedCondition().SubscribeWithSubTrackerWithoutEmit(
        init.sceneObjectTracker(),
        [this, init = Handle(&init)](const DraggedCondition&, const ITracker& untilNextChange) {
            untilNextChange.Track(kit::ASync::NextFrame([this, init] {
                if (init && init->getTransform()) {
                    movingObjectOf(*init).setLayer(_layer);
                }
            }));
        });
}

// The lift

void RoomEditorElevator::describe(TypeBuilder<RoomEditorElevator>& type) {
    type.field("_data", &RoomEditorElevator::_data).notNull();
}

void RoomEditorElevator::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    InteractableObjectBaseInit& init = owner();
    const Handle<FloorManagerInit> floors = commonArgs.floorManager;
    if (!floors) {
        Log::Error("[RoomEditorElevator] The location has no floors for the elevator.");
        return;
    }
    const Handle<Elevator> previous = floors->elevatorOptRx.value();
    const Option<ItemPositionRuntime> place = init.maybeSpecialLocationRx().value();
    if (place && place->AsLocationInTab()) {
        // An earlier build let a lift into the drawer, which brings it into every location. A house that takes placed
        // lifts and has none takes it back out as its own; anywhere else it waits in the drawer, working nothing and
        // not to be taken out, rather than standing there as a second lift.
        if (previous || !commonArgs.initParameters->roomEditorStateForThisLocation) {
            if (const auto draggable = init.GetProperty<IDraggable>()) {
                draggable->SetBlockedState(WAITS_IN_THE_DRAWER, true);
            }
            return;
        }
        init.maybeSpecialLocationRx().setValue(None);
    }
    if (previous) {
        // The elevator that is there stays as it is, shown and working; only this one goes.
        Log::Error(SECOND_ELEVATOR_ERROR, &init);
        init.sceneObjectTracker().Track(kit::ASync::AfterXFrames(
            SECOND_ELEVATOR_REMOVAL_FRAMES, [self = Handle(&init), resolver = commonArgs.resolver] {
                if (self && resolver) {
                    Spawning::Destroy(*self, *resolver, Spawning::DeletePurpose::ForceDestroy, 0);
                }
            }));
        return;
    }
    // A lift placed from the catalogue comes in far off every floor and goes to the shown floor's stop; one that a
    // load brings back stays where the child left it on a floor without an opening.
    _data->keepPlaceOnShownFloor();
    floors->elevatorOptRx.setValue(_data.handle());
    // A lift belongs in its opening: let go away from it, it goes back in, as a let-go opening brings the lift to it.
    // Only on a floor without an opening does it stand where it was let go.
    if (const auto draggable = init.GetProperty<IDraggable>()) {
        draggable->draggedCondition().SubscribeWithoutEmit(
            init.sceneObjectTracker(),
            [self = Handle(&init), floors, own = _data.handle()](const DraggedCondition& condition) {
                if (condition.isDragged) {
                    return;
                }
                // Once its fall has begun, which would lay it on what lies under the finger.
                self->sceneObjectTracker().Track(ASync::NextFrame([self, floors, own] {
                    const auto lift = self ? self->GetProperty<IDraggable>() : nullptr;
                    if (!lift || lift->IsDragged() || !floors || !own || floors->elevatorOptRx.value() != own ||
                        !floors->currentFloor().elevatorDataRx.value()) {
                        return;
                    }
                    lift->TryCompleteFall();
                    SnappingExts::UnsnapThisFromEverything(*self, false, true);
                    own->setPosition(floors->currentFloor().elevatorPosition().value());
                }));
            });
    }

    if (const auto roomEditor = commonArgs.initParameters->roomEditorStateForThisLocation) {
        roomEditor->isOpen().Subscribe(init.sceneObjectTracker(), [elevator = _data.handle()](bool isOpen) {
            const Handle<SurfaceForwarder>& forwarder = elevator ? elevator->surface() : Handle<SurfaceForwarder>();
            const Handle<Surface> surface = forwarder ? forwarder->GetProperty() : Handle<Surface>();
            if (!surface || surface->IsActive() == !isOpen) {
                return;
            }
            isOpen ? surface->Hide() : surface->Show();
        });
    }
    commonArgs.resolver->preObjectDestroy().Subscribe(
        init.sceneObjectTracker(),
        [self = Handle(&init), floors, own = _data.handle(), previous](const ObjectResolver::InitHandle& destroyed) {
            if (destroyed == self && floors && floors->elevatorOptRx.value() == own) {
                floors->elevatorOptRx.setValue(previous);
            }
        });
    init.transform().setParent(&floors->backing().transform(), Keep::World);
}

// The lift's openings

void RoomEditorElevatorOpeningProperty::describe(TypeBuilder<RoomEditorElevatorOpeningProperty>& type) {
    type.field("_elevatorData", &RoomEditorElevatorOpeningProperty::_elevatorData).notNull();
    type.field("_graphicRaycasters", &RoomEditorElevatorOpeningProperty::_graphicRaycasters);
    type.field("_canvasesToAssignCameraTo", &RoomEditorElevatorOpeningProperty::_canvasesToAssignCameraTo);
    type.field("_actionsForSpecificFloor", &RoomEditorElevatorOpeningProperty::_actionsForSpecificFloor);
    type.field("_floorButtons", &RoomEditorElevatorOpeningProperty::_floorButtons);
}

namespace {

/// As thin as a picture.
constexpr float SHADE_DEPTH = 0.01f;
constexpr float DOORS_DEPTH = 0.01f;
/// How near the ceiling the top of what hangs from it is.
constexpr float UNDER_THE_CEILING = 0.4f;

/// The fixtures of the storey that hang from its ceiling in front of the opening, as a lamp does. The opening is drawn
/// in front of what stands against its wall, and these in front of it, as of anything on the wall behind them.
std::vector<Handle<InteractableObjectBaseInit>> hangingFromTheCeilingOver(const InteractableObjectBaseInit& opening,
                                                                          const FloorInit& floor) {
    std::vector<Handle<InteractableObjectBaseInit>> hanging;
    const Handle<Transform>& ceiling = floor.floorBorders().floorTopPt;
    if (!ceiling) {
        return hanging;
    }
    const float ceilingY = ceiling->position().y;
    const Rect box = opening.currentSortingData().ToRendererBounds(opening.transform()).rect();
    const auto consider = [&](const Handle<InteractableObjectHolder>& holder) {
        const Handle<InteractableObjectBaseInit> fixture = holder ? holder->interactableObject().init() : nullptr;
        if (!fixture || fixture.get() == &opening || fixture->wasDestroyed()) {
            return;
        }
        const Rect own = fixture->currentSortingData().ToRendererBounds(fixture->transform()).rect();
        if (own.yMax() >= ceilingY - UNDER_THE_CEILING && own.yMin() < ceilingY && own.overlaps(box)) {
            hanging.push_back(fixture);
        }
    };
    // The storey's groups hold its parts, and those of the parts that are groups hold its fixtures.
    for (const Handle<ObjectGroup>& storey : floor.rootObjectGroups) {
        if (!storey) {
            continue;
        }
        for (const Handle<InteractableObjectHolder>& part : storey->baseObjects()) {
            const Handle<InteractableObjectBaseInit> init = part ? part->interactableObject().init() : nullptr;
            if (const Handle<ObjectGroup> group = init ? init->GetProperty<ObjectGroup>() : nullptr) {
                for (const Handle<InteractableObjectHolder>& fixture : group->baseObjects()) {
                    consider(fixture);
                }
            }
        }
    }
    return hanging;
}

/// Where the opening's stop will be once the opening rests where its holder takes it, which may move it there over a
/// while, as a wall slides it down to its foot; where it is when nothing holds it.
Vector2 restingStopOf(const InteractableObjectBaseInit& opening, const FloorElevatorData& data) {
    const Vector2 stop(data.transform().position());
    const auto snapper = opening.GetProperty<ICustomSnapper>();
    const Option<SnapperData> snapped = snapper ? snapper->IsSnapped() : None;
    const auto* holder = snapped ? dynamic_cast<const SnapperHolder*>(snapped->snappedTo.get()) : nullptr;
    if (!holder) {
        return stop;
    }
    for (const SnappedState& state : holder->currentlySnapped().value()) {
        if (state.holderData.snapperObject.get() != &opening) {
            continue;
        }
        const Handle<IAnimation> custom = state.holderData.resolvedPair.customSnapAnimation();
        const Handle<IAnimation> animation = custom ? custom : holder->snapAnimation();
        if (!animation) {
            return stop;
        }
        return stop + Vector2(SnapperHolder::restingPosition(state.holderData, *animation)) - opening.position2D();
    }
    return stop;
}

} // namespace

float RoomEditorElevatorOpeningProperty::SortLayers(int recursionDepth, float zSoFar) {
    InteractableObjectBaseInit& opening = owner();
    Transform& doors = _elevatorData->doors();
    // The floor whose stop it is, while it stands on one of that floor's walls.
    const FloorInit* floor = nullptr;
    if (_floors) {
        for (const Owned<FloorInit>& candidate : _floors->floors()) {
            if (candidate->elevatorDataRx.value() == _elevatorData.handle()) {
                floor = candidate.get();
            }
        }
    }
    const float shadeFrom = zSoFar;
    zSoFar -= SHADE_DEPTH + SortingHelpers::DEPTH_PADDING;
    const bool editorIsOpen = _commonArgs && _commonArgs->roomEditorIsOpen();
    if (!editorIsOpen) {
        zSoFar = opening.SortItselfWithoutCheckingForObjGroup(zSoFar);
    }
    // The cabin stands here while it is at the stop of the floor that stops at this opening. On its way it is drawn
    // behind the floors, and the shut doors hide it there too.
    const Handle<Elevator> elevator = floor ? _floors->elevatorOptRx.value() : nullptr;
    const Handle<InteractableObjectBaseInit> cabin =
        elevator ? elevator->holder().interactableObject().init() : nullptr;
    if (cabin && elevator->standsAtFloor(floor->thisFloorIdx)) {
        zSoFar = cabin->SortItself(recursionDepth + 1, zSoFar);
        elevator->setDrawnInItsOpening(true);
    }
    if (editorIsOpen) {
        zSoFar = opening.SortItselfWithoutCheckingForObjGroup(zSoFar);
    }
    zSoFar = SortingHelpers::SetWorldPosForSorting(MovableAbstraction(doors), zSoFar, DOORS_DEPTH, 0);
    // The shade is all of its pictures but the doors. Placed once the opening has moved, which takes them along.
    for (engine::Renderer* picture : opening.sceneObject().componentsInChildren<engine::Renderer>()) {
        engine::SceneObject& part = picture->sceneObject();
        if (&part != &opening.sceneObject() && !part.isWithin(doors.sceneObject())) {
            SortingHelpers::SetWorldPosForSorting(MovableAbstraction(part.transform()), shadeFrom, SHADE_DEPTH, 0);
        }
    }
    if (floor) {
        for (const Handle<InteractableObjectBaseInit>& fixture : hangingFromTheCeilingOver(opening, *floor)) {
            zSoFar = fixture->SortItself(recursionDepth + 1, zSoFar);
        }
    }
    return zSoFar;
}

void RoomEditorElevatorOpeningProperty::Initialize(InteractableObjectBaseInit& init) {
    _elevatorData->Initialize();
}

void RoomEditorElevatorOpeningProperty::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    InteractableObjectBaseInit& init = owner();
    const Handle<FloorManagerInit> floors = commonArgs.floorManager;
    _floors = floors;
    _commonArgs = CommonArgs(commonArgs);
    // Where a finger takes it moves in front of the cabin and back as the editor opens and closes.
    commonArgs.roomEditorIsOpenRx().SubscribeWithoutEmit(init.sceneObjectTracker(), [args = _commonArgs](bool) {
        if (args && args->initParameters && args->initParameters->sortObjectsInScene) {
            args->ScheduleSceneSort();
        }
    });
    if (const auto draggable = init.GetProperty<IDraggable>()) {
        draggable->draggedCondition().SubscribeWithoutEmit(
            init.sceneObjectTracker(),
            [floors, data = _elevatorData.handle(), opening = Handle(&init)](const DraggedCondition& condition) {
                if (condition.isDragged) {
                    return;
                }
                const auto bringTheLift = [floors, data, opening] {
                    if (!floors || !data || !opening || floors->floors().empty()) {
                        return;
                    }
                    // Only the opening that the shown floor stops at, on one of its walls, calls the lift. One let go
                    // anywhere else, as on a shelf, is no floor's stop: a lift brought there would stand where
                    // neither the floor nor the next load keeps it, and the load would take it back to the stop.
                    if (floors->currentFloor().elevatorDataRx.value() != data) {
                        return;
                    }
                    if (const Handle<Elevator> elevator = floors->elevatorOptRx.value()) {
                        elevator->setPosition(restingStopOf(*opening, *data));
                    }
                };
                bringTheLift();
                // The wall that it is let go over takes it only after the finger has let go, and slides it to its
                // foot: once it is taken, the lift goes to where the stop comes to rest.
                opening->sceneObjectTracker().Track(ASync::NextFrame(bringTheLift));
            });
    }
    if (!floors || floors->floors().empty()) {
        return;
    }
    const float y = init.getTransform().position2D().y;
    const FloorInit* nearest = nullptr;
    for (const Owned<FloorInit>& floor : floors->floors()) {
        const float distance = std::abs(floor->backing().transform().position().y - y);
        if (!nearest || distance < std::abs(nearest->backing().transform().position().y - y)) {
            nearest = floor.get();
        }
    }
    const int floorIdx = nearest->thisFloorIdx;
    _actionInits.clear();
    _actionInits.reserve(_actionsForSpecificFloor.count());
    for (const auto& [k, _] : _actionsForSpecificFloor) {
        TriggeredToggleableActions* actions = _actionsForSpecificFloor.find(k);
        _actionInits.push_back(actions->Initialize(commonArgs.audioManager()));
        _actionInits.back().InvokeSpecificAction(k == floorIdx, commonArgs, true).forget();
    }
}

// The transporter's spot

void RoomEditorTransporterProperty::describe(TypeBuilder<RoomEditorTransporterProperty>& type) {
    type.field("_startButton", &RoomEditorTransporterProperty::_startButton).notNull();
    type.field("_endButton", &RoomEditorTransporterProperty::_endButton).notNull();
    type.field("_flipButton", &RoomEditorTransporterProperty::_flipButton).notNull();
    type.field("_activeToggle", &RoomEditorTransporterProperty::_activeToggle);
}

TransporterInit& RoomEditorTransporterProperty::transporter() const {
    if (const Handle<TransporterInit> found = maybeTransporter()) {
        return *found;
    }
    throw std::runtime_error(NO_TRANSPORTER_ERROR);
}

Handle<TransporterInit> RoomEditorTransporterProperty::maybeTransporter() const {
    if (_transporter) {
        return _transporter;
    }
    const Option<CommonArgs> args = hasOwner() ? owner().initParameters().commonArgsFtr.value() : None;
    if (args && *args && (*args)->transporter && (*args)->resolver) {
        const auto init = (*args)->resolver->TryGetObjectInit((*args)->transporter, true);
        if (const auto found = init.as<TransporterInit>()) {
            _transporter = found;
        }
    }
    return _transporter;
}

std::vector<Handle<Collider>> RoomEditorTransporterProperty::broughtCutoutColliders() const {
    std::vector<Handle<Collider>> colliders;
    const Handle<TransporterInit> found = maybeTransporter();
    if (const auto& vehicle = found ? found->cachedTransportVehicleInit() : Handle<TransportVehicleInit>()) {
        const auto own = vehicle->backing().additionalCutoutColliders();
        colliders.assign(own.begin(), own.end());
    }
    return colliders;
}

Vector3 RoomEditorTransporterProperty::worldStartPos() const {
    return transporter().moveData().dragStart->position();
}

Vector3 RoomEditorTransporterProperty::worldEndPos() const {
    return transporter().moveData().dragEnd->position();
}

namespace {

void moveXY(const Handle<Transform>& transform, Vector3 position) {
    if (transform) {
        transform->setPosition(Vector3(position.x, position.y, transform->position().z));
    }
}

} // namespace

void RoomEditorTransporterProperty::setWorldStartPos(Vector3 position) const {
    const Transporter::MoveData& data = transporter().moveData();
    moveXY(data.dragStart, position);
    moveXY(data.tweenStart, position);
    moveXY(_startButton ? Handle(&_startButton->transform()) : Handle<Transform>(), position);
}

void RoomEditorTransporterProperty::setWorldEndPos(Vector3 position) const {
    const Transporter::MoveData& data = transporter().moveData();
    moveXY(data.dragEnd, position);
    moveXY(data.tweenEnd, position);
    moveXY(_endButton ? Handle(&_endButton->transform()) : Handle<Transform>(), position);
}

Vector2 RoomEditorTransporterProperty::localStartPos() const {
    return Vector2(owner().transform().inverseTransformPoint(worldStartPos()));
}

void RoomEditorTransporterProperty::setLocalStartPos(Vector2 position) const {
    setWorldStartPos(owner().transform().transformPoint(Vector3(position, 0)));
}

Vector2 RoomEditorTransporterProperty::localEndPos() const {
    return Vector2(owner().transform().inverseTransformPoint(worldEndPos()));
}

void RoomEditorTransporterProperty::setLocalEndPos(Vector2 position) const {
    setWorldEndPos(owner().transform().transformPoint(Vector3(position, 0)));
}

Option<CommonArgs> RoomEditorTransporterProperty::loadedCommonArgs() const {
    const Option<CommonArgs> args = hasOwner() ? owner().initParameters().commonArgsFtr.value() : None;
    if (!args || !*args || (*args)->isLoadingSave().value()) {
        return None;
    }
    return args;
}

void RoomEditorTransporterProperty::PlayDriveInTween() const {
    const Option<CommonArgs> args = loadedCommonArgs();
    if (!args) {
        return;
    }
    TransporterInit& station = transporter();
    if (!station.cachedTransportVehicleInit()) {
        return;
    }
    station.UpdateMoveLimits();
    station.PlayDriveInTween(*args);
}

void RoomEditorTransporterProperty::UpdateStartPos() const {
    setWorldStartPos(worldStartPos());
    PlayDriveInTween();
}

void RoomEditorTransporterProperty::UpdateEndPos() const {
    setWorldEndPos(worldEndPos());
    PlayDriveInTween();
}

void RoomEditorTransporterProperty::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    TransporterInit& station = transporter();
    _postLoaded = true;
    if (const Option<std::pair<Vector2, Vector2>> points = std::exchange(_pendingPoints, None)) {
        setLocalStartPos(points->first);
        setLocalEndPos(points->second);
    }
    const ITracker& tracker = owner().sceneObjectTracker();
    UpdateStartPos();
    UpdateEndPos();
    station.flip.SubscribeWithoutEmit(tracker, [this](bool) { PlayDriveInTween(); });
    const std::array buttons{_startButton, _endButton, _flipButton};
    const auto roomEditor = commonArgs.initParameters->roomEditorStateForThisLocation;
    if (!roomEditor) {
        for (const auto& button : buttons) {
            button->sceneObject().setActive(false);
        }
        _activeToggle.SetInstant(false);
        return;
    }
    roomEditor->wallEditMode().Subscribe(tracker, [station = Handle(&station)](bool wallEdit) {
        if (station && station->getTransform()) {
            station->getTransform().sceneObject().setActive(!wallEdit);
        }
    });
    roomEditor->transporterMode().SubscribeWithSubTracker(
        tracker, [this, buttons, args = CommonArgs(commonArgs)](bool isOn, const ITracker& modeTracker) {
            for (const auto& button : buttons) {
                button->sceneObject().setActive(isOn);
            }
            _activeToggle.SetInstant(isOn);
            if (isOn) {
                whileInTransporterMode(*args, modeTracker);
            }
        });
}

void RoomEditorTransporterProperty::whileInTransporterMode(const PostLoadInitCommonArgs& commonArgs,
                                                           const ITracker& tracker) {
    // A point that moves, by a drag or otherwise, restarts the drive-in. The buttons are the spot's own, and the spot
    // carried elsewhere would carry them off the road's ends, which stay: they go back to them.
    kit::ASync::onUpdate().Subscribe(tracker, [this, lastStart = worldStartPos(), lastEnd = worldEndPos(),
                                               lastSpot = owner().getTransform().position3D()]() mutable {
        if (const Vector3 spot = owner().getTransform().position3D(); spot != lastSpot) {
            lastSpot = spot;
            setWorldStartPos(worldStartPos());
            setWorldEndPos(worldEndPos());
        }
        if (const Vector3 start = worldStartPos(); start != lastStart) {
            lastStart = start;
            UpdateStartPos();
        }
        if (const Vector3 end = worldEndPos(); end != lastEnd) {
            lastEnd = end;
            UpdateEndPos();
        }
    });
    const auto afterDrag = [args = CommonArgs(commonArgs)] {
        if (!SetCurrentWholeFloorDirty(*args)) {
            Log::Error("[RoomEditorTransporter] Could not get current floor to set it dirty after moving a point.");
        }
    };
    _startButton->SetupDragging(Color(1, 0, 0, 1), "Start", tracker, commonArgs)
        .Subscribe(tracker, [this, afterDrag](Vector2 delta) {
            setWorldStartPos(worldStartPos() + Vector3(delta, 0));
            afterDrag();
        });
    _endButton->SetupDragging(Color(0, 1, 0, 1), "End", tracker, commonArgs)
        .Subscribe(tracker, [this, afterDrag](Vector2 delta) {
            setWorldEndPos(worldEndPos() + Vector3(delta, 0));
            afterDrag();
        });
    _flipButton->SetupToggle(Color(0, 1, 1, 1), "Flip", tracker, commonArgs, transporter().flip);
}

PropertySaveDataPtr RoomEditorTransporterProperty::CreateSaveData() const {
    const Option<CommonArgs> args = hasOwner() ? owner().initParameters().commonArgsFtr.value() : None;
    if (args && *args && (*args)->transporter && (*args)->resolver &&
        (*args)->resolver->TryGetObjectInit((*args)->transporter, false).as<TransporterInit>()) {
        return makeShared<RoomEditorTransporterSaveData>(localStartPos(), localEndPos(), transporter().flip.value());
    }
    return makeShared<RoomEditorTransporterSaveData>(Vector2(0), Vector2(0), false);
}

void RoomEditorTransporterProperty::SetStateFromSave(const RoomEditorTransporterSaveData& saveData) {
    transporter().flip.setValue(saveData.flip);
    // A load restores the spot while what it lies on may still wait far off for its own record, and the road would go
    // there with it: the points are put at their offsets once the spot stands where the load leaves it.
    if (!_postLoaded) {
        _pendingPoints = std::pair(saveData.dragStart, saveData.dragEnd);
        return;
    }
    setLocalStartPos(saveData.dragStart);
    setLocalEndPos(saveData.dragEnd);
}

// The truck's spot

void RoomEditorTruckControllerProperty::describe(TypeBuilder<RoomEditorTruckControllerProperty>& type) {
    type.field("_activeToggle", &RoomEditorTruckControllerProperty::_activeToggle);
    type.field("_truck", &RoomEditorTruckControllerProperty::_truck);
}

Handle<InteractableObjectBaseInit> RoomEditorTruckControllerProperty::maybeTruckController() const {
    if (_truckInit) {
        return _truckInit;
    }
    const Option<CommonArgs> args = hasOwner() ? owner().initParameters().commonArgsFtr.value() : None;
    if (args && *args && _truck && (*args)->resolver) {
        const auto init = (*args)->resolver->TryGetObjectInit(_truck, true);
        if (init && dynamic_cast<IRoomEditorTruck*>(init.get())) {
            _truckInit = init;
        }
    }
    return _truckInit;
}

InteractableObjectBaseInit& RoomEditorTruckControllerProperty::truckController() const {
    if (const Handle<InteractableObjectBaseInit> truck = maybeTruckController()) {
        return *truck;
    }
    throw std::runtime_error(NO_TRUCK_ERROR);
}

std::vector<Handle<InteractableObjectBaseInit>> RoomEditorTruckControllerProperty::broughtCutoutObjects() const {
    const Handle<InteractableObjectBaseInit> truck =
        _truck ? maybeTruckController() : Handle<InteractableObjectBaseInit>();
    const auto* driven = truck ? dynamic_cast<const IRoomEditorTruck*>(truck.get()) : nullptr;
    if (!driven || !driven->hasArrived() || truck->wasDestroyed()) {
        return {};
    }
    return {truck};
}

void RoomEditorTruckControllerProperty::collectStanding(LyingObjects& into) const {
    if (const Handle<InteractableObjectBaseInit> truck = _truck ? maybeTruckController() : nullptr;
        truck && !truck->wasDestroyed()) {
        into.push_back(truck);
    }
}

void RoomEditorTruckControllerProperty::collectHiding(LyingObjects& into) const {
    for (const Handle<InteractableObjectBaseInit>& truck : broughtCutoutObjects()) {
        into.push_back(truck);
    }
}

void RoomEditorTruckControllerProperty::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    const auto roomEditor = commonArgs.initParameters->roomEditorStateForThisLocation;
    // The floor that the spot lies on draws the truck among its things by where it stands, so that what lies in front
    // of it shows in front of it.
    if (_truck) {
        owner().surfaceSnapData().Subscribe(owner().sceneObjectTracker(), [this](const Handle<ISurface>& floor) {
            if (const Handle<Surface> surface = floor.as<Surface>()) {
                surface->sortAlsoWhatStandsOn(Handle<IStandsWithASurface>(*this));
            }
        });
    }
    // Once its truck has driven in, what the floor has lying where it stands, which the truck's body now hides, is
    // put beside or in front of it; the floor keeps the place clear from then on, until the truck has left.
    if (const Handle<InteractableObjectBaseInit> truck = _truck ? maybeTruckController() : nullptr) {
        if (const auto* driven = dynamic_cast<const IRoomEditorTruck*>(truck.get())) {
            driven->arrivedRx().Subscribe(owner().sceneObjectTracker(), [this, truck](bool arrived) {
                const Handle<ISurface> floor = arrived && truck ? owner().IsSnappedToSurface() : nullptr;
                if (const Handle<Surface> surface = floor.as<Surface>()) {
                    surface->PutOutFromBehind(*truck);
                }
            });
        }
    }
    if (!roomEditor) {
        // Where there is no room editor the spot is never shown, and a finger that comes down on it meets the floor:
        // its box would take the finger, and the spot would go where the finger carries it, unseen.
        _activeToggle.SetInstant(false);
        if (auto* box = owner().sceneObject().component<Collider>()) {
            box->setEnabled(false);
        }
        return;
    }
    const ITracker& tracker = owner().sceneObjectTracker();
    if (!_truck) {
        // A spot whose truck is not there yet only shows where it would stand.
        roomEditor->transporterMode().Subscribe(tracker, [this](bool isOn) { _activeToggle.SetInstant(isOn); });
        return;
    }
    InteractableObjectBaseInit& truck = truckController();
    roomEditor->wallEditMode().Subscribe(tracker, [truck = Handle(&truck)](bool wallEdit) {
        if (truck && truck->getTransform()) {
            truck->getTransform().sceneObject().setActive(!wallEdit);
        }
    });
    roomEditor->transporterMode().Subscribe(tracker, [this, truck = Handle(&truck)](bool isOn) {
        _activeToggle.SetInstant(isOn);
        auto* driven = truck ? dynamic_cast<IRoomEditorTruck*>(truck.get()) : nullptr;
        if (!driven) {
            return;
        }
        isOn ? driven->ForcePlayDriveInAnim(true) : driven->ForcePlayDriveOutAnim(true);
    });
}

} // namespace dv::game
