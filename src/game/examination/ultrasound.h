#pragma once

#include "core/values/min_max.h"
#include "game/dragging/hand_held.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"

namespace dv::game {

class IDraggableForwarder;
class ISnapperHolderForwarder;
class UltrasoundInit;

class HandHeldForwarder final : public CustomInteractableObjectForwarder<HandHeld> {};

/// The monitor of the ultrasound: an idle screen, or a working one with the picture of a baby or of a tummy.
struct UltrasoundMonitorImage {
    static void describe(TypeBuilder<UltrasoundMonitorImage>& type);

    void UpdateMonitorActivity(bool isActive, bool isPregnant) const;
    /// Both from 0 to 1 across the range of the picture's places.
    void SetImagePosition(float relativeX, float relativeY) const;
    void SetImageRotation(float relativeRotation) const;

    MinMaxFloat _imageRotation{0, 1};
    Handle<Transform> _movingRoot;
    Handle<Transform> _rotationRoot;
    Handle<SceneObject> _monitorIdle;
    Handle<SceneObject> _monitorWorking;
    Handle<SceneObject> _pregnantUltrasoundImage;
    Handle<SceneObject> _defaultUltrasoundImage;
    MinMaxVector2 _imagePosition;
};

/// Shows a picture while somebody lies on its chair and its probe is dragged or held; the picture follows the probe
/// across the scanning rectangle, and an expecting mother shows her baby. A template may give it properties of its own,
/// such as a `Clickable` that blinks its screen when it is tapped. It saves only its place.
class Ultrasound final : public InteractableObjectBase {
public:
    using Init = UltrasoundInit;

    static void describe(TypeBuilder<Ultrasound>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

    /// Where the probe is between two corners of the rectangle, from 0 at the top right to 1 at the bottom left.
    static float RelativeAlong(float probe, float topRight, float bottomLeft);

private:
    friend class UltrasoundInit;

    std::vector<Owned<ISerializedInteractable>> _properties;
    Handle<ISnapperHolderForwarder> _ultrasoundChairForwarder;
    Handle<Transform> _topRightUltrasoundZone;
    Handle<Transform> _bottomLeftUltrasoundZone;
    Handle<IDraggableForwarder> _draggableForwarder;
    Handle<HandHeldForwarder> _handHeldForwarder;
    UltrasoundMonitorImage _image;
};

class UltrasoundInit final : public InteractableObjectBaseInit {
public:
    UltrasoundInit(Ultrasound& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

    /// Whether the monitor shows a picture now.
    bool isScanning() const { return _isScanning; }

private:
    void link(const PostLoadInitCommonArgs& commonArgs);
    void followProbe(const Transform& probe) const;

    Handle<Ultrasound> _backing;
    bool _isScanning = false;
};

} // namespace dv::game
