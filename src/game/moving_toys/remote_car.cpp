/*
 * Runs a toy car that two buttons on its own canvas drive left or right. A press sets a signed
 * speed and starts the sound; Update() then turns that speed into a step each frame and
 * TryMoveSelf() takes it only if there is ground under the leading end. _currentSpeed is the state
 * they share: release, a crash and hiding the buttons all go through stop(), which sets it to 0.
 * PostLoad() ties the visibility of the buttons to the snapper. The save data classes at the end
 * carry just the common base data.
 */
#include "game/moving_toys/remote_car.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/layers.h"
#include "game/snapping/snapper.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/weighable.h"
#include "kit/buttons/ui_button.h"

namespace dv::game {

void RemoteCar::describe(TypeBuilder<RemoteCar>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &RemoteCar::_properties).notNull();
    type.field("_speed", &RemoteCar::_speed);
    type.field("_inertiaEffectReceiver", &RemoteCar::_inertiaEffectReceiver);
    type.field("_crashParticleLeft", &RemoteCar::_crashParticleLeft).notNull();
    type.field("_crashParticleRight", &RemoteCar::_crashParticleRight).notNull();
    type.field("_canvas", &RemoteCar::_canvas).notNull();
    type.field("_buttonLeft", &RemoteCar::_buttonLeft).notNull();
    type.field("_buttonRight", &RemoteCar::_buttonRight).notNull();
    type.field("_drivingSound", &RemoteCar::_drivingSound);
}

RemoteCar::RemoteCar() {
    // The order is fixed: draggable(), snapper() and GetWeight() fetch these by index 0, 1 and 2,
    // and their reference casts throw std::bad_cast if another type stands there.
    _properties.push_back(makeOwned<Draggable>());
    _properties.push_back(makeOwned<Snapper>());
    _properties.push_back(makeOwned<Weighable>());
}

Owned<InteractableObjectBaseInit> RemoteCar::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<RemoteCarInit>(*this, args);
}

RemoteCarInit::RemoteCarInit(RemoteCar& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    backing._canvas->setCamera(args.initParameters.gameCamera->MainCamera());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    const Handle<RemoteCarInit> self(*this);
    // Makes one handler per direction. The speed is read at the moment of the press, so with
    // _speed 3 the left button gives -3 and the right one 3. Letting go of either button stops the
    // car, even if the other is still held.
    const auto pressed = [self](float direction) {
        return [self, direction](bool isPressed) {
            if (!self) {
                return;
            }
            if (isPressed) {
                self->drive(direction * self->_backing->_speed);
            } else {
                self->stop();
            }
        };
    };
    backing._buttonLeft->isPressed().SubscribeWithoutEmit(sceneObjectTracker(), pressed(-1));
    backing._buttonRight->isPressed().SubscribeWithoutEmit(sceneObjectTracker(), pressed(1));
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void RemoteCarInit::drive(float speed) {
    // A null track means that there is no sound to play; the car drives all the same.
    if (const AudioTrack& track = drivingAudio()) {
        track->PlayLoop();
    }
    _currentSpeed = speed;
}

void RemoteCarInit::stop() {
    if (const AudioTrack& track = drivingAudio()) {
        track->PauseAudio();
    }
    _currentSpeed = 0;
}

AudioTrack& RemoteCarInit::drivingAudio() {
    // The Option tells "not asked yet" from "asked and got nothing", so a car without a sound does
    // not try to create one again at each press.
    if (!_drivingAudio) {
        _drivingAudio =
            Some(_backing->_drivingSound ? audio().CreateAudio(draggable().GetTransform(), *_backing->_drivingSound)
                                         : AudioTrack());
    }
    return *_drivingAudio;
}

void RemoteCarInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(commonArgs);
    }
    _sortingEventHandler = commonArgs.sortingEventHandler;
    // A finger on the buttons is the buttons', not the camera's or the object's below them.
    if (const Handle<RayCaster> caster = _backing->_canvas->sceneObject().component<RayCaster>()) {
        const RxRef<std::vector<Handle<RayCaster>>>& list = commonArgs.initParameters->graphicRaycastersForUI;
        // The list is copied, changed and set back whole, so that the change goes through
        // setValue().
        auto casters = list.value();
        casters.push_back(caster);
        list.setValue(std::move(casters));
        // Takes the caster out again when the tracker is disposed, or the shared list would go on
        // holding it after the car has gone.
        sceneObjectTracker().Track([caster, list] {
            auto casters = list.value();
            std::erase(casters, caster);
            list.setValue(std::move(casters));
        });
    }
    // Put away in a holder, such as a toy box or a hand, the car has nothing to drive on, and its buttons would stand
    // over the holder and what else it holds; they come back once it is out.
    const Handle<RemoteCarInit> self(*this);
    snapper().snapData().Subscribe(sceneObjectTracker(), [self](const Option<SnapperData>& snapped) {
        if (self) {
            self->showRemote(!snapped);
        }
    });
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void RemoteCarInit::showRemote(bool show) {
    // Hiding ends a drive under way instead of counting on a release from a button that is being
    // switched off. The speed test also keeps a standing car from creating its audio track here.
    if (!show && _currentSpeed != 0) {
        stop();
    }
    _backing->_canvas->sceneObject().setActive(show);
}

bool RemoteCarInit::isRemoteShown() const {
    // Reads the canvas's own flag, the one that showRemote() sets, whatever the state of its
    // parents.
    return _backing->_canvas->sceneObject().isActiveSelf();
}

Draggable& RemoteCarInit::draggable() const {
    return dynamic_cast<Draggable&>(*_backing->_properties.at(0));
}

Snapper& RemoteCarInit::snapper() const {
    return dynamic_cast<Snapper&>(*_backing->_properties.at(1));
}

float RemoteCarInit::GetWeight() const {
    return dynamic_cast<const IWeighable&>(*_backing->_properties.at(2)).GetWeight();
}

void RemoteCarInit::Update() {
    // A drag only suspends the drive: _currentSpeed stays, so the car goes on when it is put down
    // with the button still pressed.
    if (!getTransform().sceneObject().isActiveInHierarchy() || _currentSpeed == 0 || draggable().IsDragged()) {
        return;
    }
    // The sorting position is renewed only after a real move. It is relative to the parent, or has
    // an empty handle when there is none, and the full sort runs just every third frame.
    if (TryMoveSelf(_currentSpeed * clocks().deltaTime())) {
        if (Transform* parent = transform().parent()) {
            SetLocalSortingPosition(
                SortingPosition(XY(transform().localPosition()) + localOffsetForSorting(), Handle<Transform>(*parent)));
        } else {
            SetLocalSortingPosition(SortingPosition(XY(transform().localPosition()) + localOffsetForSorting(), {}));
        }
        if (clocks().frame() % 3 == 0 && _sortingEventHandler) {
            _sortingEventHandler->Sort();
        }
    }
}

bool RemoteCarInit::TryMoveSelf(float deltaX) {
    const int direction = deltaX < 0 ? -1 : 1;
    Vector2 target = getTransform().position2D();
    target.x += deltaX;

    const SortingData& footprint = snapper().GetInit().currentSortingData();
    // A car mirrored by a negative x scale has its footprint offset on the other side, so the
    // offset is mirrored too.
    const float flip = transform().localScale().x < 0 ? -1.0f : 1.0f;
    const Vector2 offset = footprint.localBottomAreaCenterOffset2D();
    Vector2 probe{target.x + offset.x * flip, target.y + offset.y};
    // The probe is the leading edge at the new place. With a target x of 5.1, an offset of 0.2 and
    // a footprint 2 wide, driving right probes 5.1 + 0.2 + 1 = 6.3; mirrored, it is 5.9.
    probe.x += static_cast<float>(direction) * footprint.collisionSize().x / 2;

    const Handle<ISurface> surface = IsSnappedToSurface();
    const std::vector<Handle<Collider>> ground = collisionWorld().overlapPoint(probe, Layers::maskOf(Layers::SURFACE));
    // The car keeps to the surface that it stands on, even where another one touches it.
    const bool mayMove = !ground.empty() && (!surface || std::ranges::any_of(ground, [&](const Handle<Collider>& c) {
        return c == &surface->cachedCollider();
    }));
    if (mayMove) {
        _backing->_inertiaEffectReceiver.ApplyEffect({deltaX, 0}, direction, false, false);
        getTransform().SetPosition2D(target);
        return true;
    }
    (direction < 0 ? _backing->_crashParticleLeft : _backing->_crashParticleRight)->play();
    // Setting the speed to 0 makes Update() return early, so one press gives one crash and not one
    // per frame.
    stop();
    return false;
}

SaveDataPtr RemoteCarInit::CreateSaveData() const {
    // Speed and sound are not saved; a restored car stands still until a button is pressed.
    return makeShared<RemoteCarSaveData>(BaseSaveData::of(*this));
}

SaveDataPtr RemoteCarSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<RemoteCarSaveData>(BaseSaveData::ReadFromJObject(obj));
}

SaveDataPtr RemoteCarSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<RemoteCarSaveData>(baseSaveData.MapReferencedObjectIds(mapper));
}

void RemoteCarSaveData::restore(const RestoreArgs& args) const {
    if (expect<RemoteCarInit>(args.init, "RemoteCar")) {
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
    }
}

} // namespace dv::game
