/*
 * Drives an ultrasound monitor from a chair and a probe. After loading, link() finds both, joins
 * the chair's occupant with the probe's dragged and hand-held conditions into a Scan, and switches
 * the monitor whenever a new one arrives. While a scan is active, a callback runs each frame and
 * followProbe() turns the probe's place between two corner markers into a place for the picture.
 * The next scan ends that callback, so one at most follows the probe.
 */
#include "game/examination/ultrasound.h"

#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/characters/character.h"
#include "game/dragging/draggable.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snap_references.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

/// What the monitor reacts to.
struct Scan {
    // Null when nobody lies on the chair.
    Handle<SpineCharacter> lying;
    bool probeIsDragged = false;
    bool probeIsHeld = false;

    bool operator==(const Scan&) const = default;
};

// A part of the monitor that is not assigned is skipped, so a monitor may go without some of them.
void setActive(const Handle<SceneObject>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

} // namespace

void UltrasoundMonitorImage::describe(TypeBuilder<UltrasoundMonitorImage>& type) {
    type.field("_imageRotation", &UltrasoundMonitorImage::_imageRotation);
    type.field("_movingRoot", &UltrasoundMonitorImage::_movingRoot);
    type.field("_rotationRoot", &UltrasoundMonitorImage::_rotationRoot);
    type.field("_monitorIdle", &UltrasoundMonitorImage::_monitorIdle);
    type.field("_monitorWorking", &UltrasoundMonitorImage::_monitorWorking);
    type.field("_pregnantUltrasoundImage", &UltrasoundMonitorImage::_pregnantUltrasoundImage);
    type.field("_defaultUltrasoundImage", &UltrasoundMonitorImage::_defaultUltrasoundImage);
    type.field("_imagePosition", &UltrasoundMonitorImage::_imagePosition);
}

// An active monitor shows the working part and one of the two pictures; an inactive one shows the
// idle part alone, and isPregnant then has no effect.
void UltrasoundMonitorImage::UpdateMonitorActivity(bool isActive, bool isPregnant) const {
    setActive(_pregnantUltrasoundImage, isActive && isPregnant);
    setActive(_defaultUltrasoundImage, isActive && !isPregnant);
    setActive(_monitorWorking, isActive);
    setActive(_monitorIdle, !isActive);
}

void UltrasoundMonitorImage::SetImagePosition(float relativeX, float relativeY) const {
    if (!_movingRoot) {
        return;
    }
    const float x = std::clamp(relativeX, 0.f, 1.f);
    const float y = std::clamp(relativeY, 0.f, 1.f);
    // 0 maps to the minimum and 1 to the maximum on each axis: with x from -2 to 2, a relativeX of
    // 0.25 gives -2 + 0.25 * 4 = -1. The local z is set to 0 each time.
    _movingRoot->setLocalPosition({_imagePosition.min.x + x * (_imagePosition.max.x - _imagePosition.min.x),
                                   _imagePosition.min.y + y * (_imagePosition.max.y - _imagePosition.min.y), 0});
}

void UltrasoundMonitorImage::SetImageRotation(float relativeRotation) const {
    if (!_rotationRoot) {
        return;
    }
    const float t = std::clamp(relativeRotation, 0.f, 1.f);
    // With a range of -30 to 30, an input of 0.75 gives -30 + 0.75 * 60 = 15 degrees about z.
    _rotationRoot->setLocalEulerAngles({0, 0, _imageRotation.min + t * (_imageRotation.max - _imageRotation.min)});
}

void Ultrasound::describe(TypeBuilder<Ultrasound>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &Ultrasound::_properties).notNull();
    type.field("_ultrasoundChairForwarder", &Ultrasound::_ultrasoundChairForwarder);
    // followProbe() dereferences both corners without a check, so they have to be set.
    type.field("_topRightUltrasoundZone", &Ultrasound::_topRightUltrasoundZone).notNull();
    type.field("_bottomLeftUltrasoundZone", &Ultrasound::_bottomLeftUltrasoundZone).notNull();
    type.field("_draggableForwarder", &Ultrasound::_draggableForwarder);
    type.field("_handHeldForwarder", &Ultrasound::_handHeldForwarder);
    type.field("_image", &Ultrasound::_image);
}

Owned<InteractableObjectBaseInit> Ultrasound::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<UltrasoundInit>(*this, args);
}

float Ultrasound::RelativeAlong(float probe, float topRight, float bottomLeft) {
    // A zone with no extent on this axis would divide by zero; it counts as the start.
    if (bottomLeft == topRight) {
        return 0;
    }
    // The result is 0 at the top right corner and 1 at the bottom left. The signs cancel when the
    // axis runs downwards: with topRight 4, bottomLeft 0 and the probe at 3, -1 / -4 = 0.25.
    // Beyond the zone the value stays at the nearer end.
    return std::clamp((probe - topRight) / (bottomLeft - topRight), 0.f, 1.f);
}

UltrasoundInit::UltrasoundInit(Ultrasound& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties(), *this);
    for (const Owned<ISerializedInteractable>& property : backing.properties()) {
        property->initializeFor(*this);
    }
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

SaveDataPtr UltrasoundInit::CreateSaveData() const {
    return makeShared<EmptySceneObjectSaveData>(objectLocation());
}

void UltrasoundInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    for (const Owned<ISerializedInteractable>& property : _backing->_properties) {
        property->PostLoadInit(commonArgs);
    }
    // Comes after the properties' own post-load, and needs the resolver in the arguments to reach
    // the chair and the probe.
    link(commonArgs);
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void UltrasoundInit::link(const PostLoadInitCommonArgs& commonArgs) {
    const Ultrasound& backing = *_backing;
    ObjectResolver& resolver = *commonArgs.resolver;
    const Handle<ICustomSnapperHolder> chair = backing._ultrasoundChairForwarder
                                                   ? backing._ultrasoundChairForwarder->GetProperty(resolver)
                                                   : Handle<ICustomSnapperHolder>();
    const Handle<IDraggable> probe =
        backing._draggableForwarder ? backing._draggableForwarder->GetProperty(resolver) : Handle<IDraggable>();
    // Both are required. Without either, nothing is subscribed and the monitor stays in whatever
    // state it already has.
    if (!chair || !probe) {
        Log::Error("Ultrasound machine doesn't have link to the chair, or chair is not yet initialized");
        return;
    }
    const Handle<HandHeld> held = backing._handHeldForwarder ? backing._handHeldForwarder->GetProperty() : nullptr;
    // The hand-held part is optional. A constant default condition takes its place, so the join
    // below still has three sources.
    const RxVal<HandHeldCondition> heldCondition = held ? held->handHeldCondition() : RxValStatic(HandHeldCondition());

    Zip(chair->GetSnappedSpineCharacterRx(), probe->draggedCondition(), heldCondition,
        [](const Handle<SpineCharacter>& lying, const DraggedCondition& dragged, const HandHeldCondition& hand) {
            return Scan{lying, dragged.isDragged, hand.isHandHeld()};
        })
        .SubscribeWithSubTracker(sceneObjectTracker(), [this, probe](const Scan& scan, const ITracker& untilNext) {
            // The test for a character comes first because the last term dereferences it. Whether
            // interactions are blocked is read when a scan arrives; it is not one of the joined
            // sources.
            const bool active = scan.lying && (scan.probeIsDragged || scan.probeIsHeld) &&
                                !scan.lying->init().shouldBlockInteractions();
            _isScanning = active;
            const UltrasoundMonitorImage& image = _backing->_image;
            if (!active) {
                image.UpdateMonitorActivity(false, false);
                return;
            }
            // The kind of picture is chosen once for each scan, by whether the character has baby
            // data at that moment.
            image.UpdateMonitorActivity(true, static_cast<bool>(scan.lying->pregnancyBabyData()));
            // Only while the monitor works does anything run each frame.
            untilNext.Track(kit::ASync::EveryFrame([self = Handle(this), probe] {
                // Returning false ends the callback by itself if the machine or the probe goes
                // away before another scan arrives.
                if (!self || self->wasDestroyed() || !probe) {
                    return false;
                }
                self->followProbe(probe->GetTransform());
                return true;
            }));
        });
}

void UltrasoundInit::followProbe(const Transform& probe) const {
    const Ultrasound& backing = *_backing;
    // The corners are read on each call in world space, like the probe, so the zone stays right
    // when the machine is moved.
    const Vector3 topRight = backing._topRightUltrasoundZone->position();
    const Vector3 bottomLeft = backing._bottomLeftUltrasoundZone->position();
    const Vector3 at = probe.position();
    // A probe at the top right corner puts the picture at the minimum of its range, and one at the
    // bottom left at the maximum. Depth plays no part.
    backing._image.SetImagePosition(Ultrasound::RelativeAlong(at.x, topRight.x, bottomLeft.x),
                                    Ultrasound::RelativeAlong(at.y, topRight.y, bottomLeft.y));
}

} // namespace dv::game
