/*
 * Builds the running objects for loose clothing and headgear, and fits headgear to a neighbour's
 * head. ApplyTo does the fitting: the headgear's kind puts one of the head's mounts on a chosen
 * point of the item, the item is hung under that mount without moving, and the mount is then
 * scaled and moved to the matching point of the head. GetParent, GetScale and GetPosition of a
 * kind must therefore agree on that point. UnScale brings back the size measured at construction
 * and lets the kind reset its own parts. Saving and restoring use the base save data alone.
 */
#include "game/neighbours/headgear.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/dragging/draggable.h"
#include "game/neighbours/character_head.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/snapper.h"
#include "game/snapping/trigger_role_rules.h"

namespace dv::game {

namespace {

// How long headgear takes to get back its size, and the parts of earphones their places.
constexpr float UNSCALE_SECONDS = 0.2f;

// Gives the sign by which x offsets are turned when the mount is mirrored in the world. A scale of
// zero counts as not mirrored.
float mirrorOf(const Transform& mount) {
    return mount.lossyScale().x >= 0 ? 1.f : -1.f;
}

/// Moves the mount to the item, by the item's own centre.
Transform& placeMount(Transform& mount, const HeadgearInit& headgear) {
    // Offsets are measured on the unscaled item, so they are multiplied by its world scale. With
    // the item's reference point at (2, 1), a scale of 0.5 and the default centre offset (0, 0.2),
    // the mount goes to (2, 1.1). Its z stays, so the mount keeps its own depth.
    const float s = headgear.currentScale();
    const float m = mirrorOf(mount);
    const Vector2 c{headgear.headgear().centerOffset().x * m, headgear.headgear().centerOffset().y};
    const Vector3 drag = headgear.dragTransform().position();
    mount.setPosition({drag.x + s * c.x, drag.y + s * c.y, mount.position().z});
    return mount;
}

// The step is in world units, so callers have already multiplied it by the item's scale and by the
// mirror sign.
void moveMount(Transform& mount, Vector2 by) {
    mount.setPosition(mount.position() + Vector3(by, 0));
}

} // namespace

// Clothing

void Clothing::describe(TypeBuilder<Clothing>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &Clothing::_properties).notNull();
    type.field("_healsSelectedDiseases", &Clothing::_healsSelectedDiseases);
    type.field("_clothingLibraryAsset", &Clothing::_clothingLibraryAsset).notNull();
    type.field("_clothingSlots", &Clothing::_clothingSlots);
    type.field("_pantsOnTopOfShoes", &Clothing::_pantsOnTopOfShoes);
    type.field("_skeleton", &Clothing::_skeleton);
}

Clothing::Clothing() {
    _properties.push_back(makeOwned<Draggable>());
    _properties.push_back(makeOwned<Snapper>());
}

Owned<InteractableObjectBaseInit> Clothing::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<ClothingInit>(*this, args);
}

ClothingInit::ClothingInit(Clothing& backing, const Args& args) : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    // Runs in list order, which by default means the Draggable before the Snapper.
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    // Only the piece's own layers show on the loose piece.
    if (backing._skeleton.needsBones()) {
        // Bones have to be there before the clothing is applied to the skeleton below.
        backing._skeleton.AutoAssignBones();
    }
    backing._skeleton.ApplyClothing(backing._clothingSlots, backing._clothingLibraryAsset, true);
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
    // A neighbour's figure reacts when clothing comes near.
    AddToAllTriggerForwardersStatic(TriggerForwarderType::Clothing, triggerForwardersToChange());
}

void ClothingInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // The properties finish loading before the base class does.
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(commonArgs);
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

SaveDataPtr ClothingInit::CreateSaveData() const {
    return makeShared<Clothing::SaveData>(BaseSaveData::of(*this));
}

SaveDataPtr Clothing::SaveData::ReadFromJObject(const Json& obj) {
    return makeShared<Clothing::SaveData>(BaseSaveData::ReadFromJObject(obj));
}

// The save data's base is const, so the mapped ids go into a new object and this one stays as it
// was.
SaveDataPtr Clothing::SaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<Clothing::SaveData>(baseSaveData.MapReferencedObjectIds(mapper));
}

void Clothing::SaveData::restore(const RestoreArgs& args) const {
    // An object of another kind is left where it is.
    if (expect<ClothingInit>(args.init, "Clothing")) {
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
    }
}

// Headgear kinds

void Headgear::Hat::describe(TypeBuilder<Hat>& type) {
    type.field("_frontOfHat", &Hat::_frontOfHat).notNull();
    type.field("_maybeBackOfHat", &Hat::_maybeBackOfHat);
    type.field("_hatType", &Hat::_hatType);
    type.field("_hideHair", &Hat::_hideHair);
    type.field("_removeGlasses", &Hat::_removeGlasses);
    type.field("_bottomOfMouth", &Hat::_bottomOfMouth);
    type.field("_cupolaRadius", &Hat::_cupolaRadius).nonNegative();
    type.field("_cupolaOffset", &Hat::_cupolaOffset);
}

// Remembers where the two parts sit, for UnScale to put them back. It has to run before UnScale,
// or the parts would go to the zero position. Either part may be missing.
void Headgear::Hat::Init() {
    if (_frontOfHat) {
        _frontLocalPosition = _frontOfHat->localPosition();
    }
    if (_maybeBackOfHat) {
        _backLocalPosition = _maybeBackOfHat->localPosition();
    }
}

void Headgear::Hat::UnScale() {
    if (_frontOfHat) {
        _frontOfHat->setLocalPosition(_frontLocalPosition);
    }
    if (_maybeBackOfHat) {
        _maybeBackOfHat->setLocalPosition(_backLocalPosition);
    }
}

Transform& Headgear::Hat::GetParent(const CharacterHead& head, const HeadgearInit& headgear) const {
    Transform& mount = placeMount(head.hatParent(), headgear);
    const float s = headgear.currentScale();
    switch (_hatType) {
    case HatType::Helmet:
        moveMount(mount, {0, s * _bottomOfMouth * 0.5f});
        return mount;
    case HatType::CupolaHat:
        moveMount(mount, {mirrorOf(mount) * s * _cupolaOffset, 0});
        return mount;
    case HatType::TopperHat:
        return mount;
    }
    throw UnmatchedCase(_hatType);
}

// Dividing by the current scale cancels the size the hat has now, so only the ratio of the radii
// is left. With a head radius of 0.45, a hat radius of 0.36 and a scale of 0.5, the factor is 2 *
// 0.45 / 0.36 = 2.5, and the hat ends at 0.5 * 2.5 = 1.25, which is 0.45 / 0.36. The current scale
// must not be zero.
Option<float> Headgear::Hat::GetScale(const CharacterHead& head, const HeadgearInit& headgear, float) {
    const float s = headgear.currentScale();
    switch (_hatType) {
    case HatType::Helmet:
        return Some(1 / s * head.faceRadius() / headgear.headgear().faceRadius());
    case HatType::CupolaHat:
        return Some(1 / s * head.cupolaRadius() / _cupolaRadius);
    case HatType::TopperHat:
        // A topper keeps its size on every head.
        return None;
    }
    throw UnmatchedCase(_hatType);
}

// The head's counterpart of the point chosen in GetParent, made from the head's measures instead
// of the hat's. These are in the head's frame, so neither the scale nor the mirror sign is
// applied.
Vector2 Headgear::Hat::GetPosition(const CharacterHead& head) const {
    switch (_hatType) {
    case HatType::Helmet:
        return head.centerOffset() + Vector2(0, head.bottomOfMouth() * 0.5f);
    case HatType::CupolaHat:
        return head.centerOffset() + Vector2(head.cupolaOffset(), 0);
    case HatType::TopperHat:
        return head.centerOffset() + head.topperOffset();
    }
    throw UnmatchedCase(_hatType);
}

void Headgear::Glasses::describe(TypeBuilder<Glasses>& type) {
    type.field("_monocle", &Glasses::_monocle);
    type.field("_leftEye", &Glasses::_leftEye);
    type.field("_rightEye", &Glasses::_rightEye);
}

Transform& Headgear::Glasses::GetParent(const CharacterHead& head, const HeadgearInit& headgear) const {
    Transform& mount = placeMount(head.glassesParent(), headgear);
    const float s = headgear.currentScale();
    // A pair of glasses is held by the middle between its eyes, a monocle by `_rightEye`, for
    // either MonocleType.
    const Vector2 eye = _monocle ? _rightEye : (_leftEye + _rightEye) / 2.f;
    moveMount(mount, {s * eye.x * mirrorOf(mount), s * eye.y});
    return mount;
}

Option<float> Headgear::Glasses::GetScale(const CharacterHead& head, const HeadgearInit& headgear, float) {
    if (_monocle) {
        return None;
    }
    // Glasses are sized so that their eyes are as far apart as the head's. The default eyes are
    // 0.36 apart; at scale 1, a head whose eyes are 0.54 apart gives a factor of 1.5.
    const float own = glm::distance(_leftEye, _rightEye);
    // Eyes on the same spot give no distance to divide by, so such glasses keep their size.
    if (own <= 0) {
        return None;
    }
    return Some(1 / headgear.currentScale() * glm::distance(head.leftEye(), head.rightEye()) / own);
}

// Pairs go to the middle between the head's eyes, a monocle to the one eye it is meant for.
Vector2 Headgear::Glasses::GetPosition(const CharacterHead& head) const {
    if (!_monocle) {
        return head.centerOffset() + (head.leftEye() + head.rightEye()) / 2.f;
    }
    return head.centerOffset() + (*_monocle == MonocleType::Left ? head.leftEye() : head.rightEye());
}

Transform& Headgear::Mask::GetParent(const CharacterHead& head, const HeadgearInit& headgear) const {
    return placeMount(head.maskParent(), headgear);
}

Option<float> Headgear::Mask::GetScale(const CharacterHead& head, const HeadgearInit& headgear, float) {
    return Some(1 / headgear.currentScale() * head.faceRadius() / headgear.headgear().faceRadius());
}

// The mask's centre, where GetParent put the mount, lands at the height of the middle of the
// mouth.
Vector2 Headgear::Mask::GetPosition(const CharacterHead& head) const {
    return head.centerOffset() + Vector2(0, head.centerOfMouth());
}

void Headgear::Earphones::describe(TypeBuilder<Earphones>& type) {
    type.field("_left", &Earphones::_left).notNull();
    type.field("_right", &Earphones::_right).notNull();
    type.field("_middle", &Earphones::_middle).notNull();
    // GetScale divides by this radius, so zero is refused.
    type.field("_middleRadius", &Earphones::_middleRadius).nonZero();
}

// Takes the measures from which GetScale and UnScale both start. It has to run before any fitting,
// or a stretched shape would be kept as the original.
void Headgear::Earphones::Init() {
    _originalLeftPositionX = _left ? _left->localPosition().x : 0;
    _originalRightPositionX = _right ? _right->localPosition().x : 0;
    _originalMiddleScaleX = _middle ? _middle->localScale().x : 1;
}

namespace {

// Changes x alone and aims y and z at their present values. Without a duration the end is set at
// once and the returned tween is empty.
Tween tweenLocalX(Transform& transform, float x, float duration) {
    Vector3 end = transform.localPosition();
    end.x = x;
    if (duration <= 0) {
        transform.setLocalPosition(end);
        return {};
    }
    return tweenLocalPosition(transform, end, duration).linkTo(transform);
}

Tween tweenScaleX(Transform& transform, float x, float duration) {
    Vector3 end = transform.localScale();
    end.x = x;
    if (duration <= 0) {
        transform.setLocalScale(end);
        return {};
    }
    return tweenScale(transform, end, duration).linkTo(transform);
}

} // namespace

void Headgear::Earphones::UnScale() {
    if (_left && _right && _middle) {
        tweenLocalX(*_left, _originalLeftPositionX, UNSCALE_SECONDS);
        tweenLocalX(*_right, _originalRightPositionX, UNSCALE_SECONDS);
        tweenScaleX(*_middle, _originalMiddleScaleX, UNSCALE_SECONDS);
    }
}

Transform& Headgear::Earphones::GetParent(const CharacterHead& head, const HeadgearInit& headgear) const {
    return placeMount(head.earphonesParent(), headgear);
}

// Earphones are fitted by stretching, not by scaling the mount: the sides shift and the middle
// piece widens, and the result is none. The call thus changes the item, and must be made even
// though no factor comes back. For a head radius of 0.45 and an own radius of 0.36 at scale 1, `d`
// is 0.09, and the default middle radius of 0.015 makes the middle (0.015 + 0.09) / 0.015 = 7
// times as wide.
Option<float> Headgear::Earphones::GetScale(const CharacterHead& head, const HeadgearInit& headgear, float duration) {
    const float d = std::abs(head.faceRadius() - headgear.currentScale() * headgear.headgear().faceRadius());
    if (_left && _right && _middle) {
        // Goals are counted from the original places, not the present ones, so fitting again does
        // not add up.
        tweenLocalX(*_left, _originalLeftPositionX + d, duration);
        tweenLocalX(*_right, _originalRightPositionX - d, duration);
        tweenScaleX(*_middle, (_middleRadius + d) / _middleRadius * _originalMiddleScaleX, duration);
    }
    return None;
}

Vector2 Headgear::Earphones::GetPosition(const CharacterHead& head) const {
    return head.centerOffset() + Vector2(0, head.earsHeight());
}

// Headgear

void Headgear::describe(TypeBuilder<Headgear>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &Headgear::_properties).notNull();
    type.field("_dragTransform", &Headgear::_dragTransform);
    type.field("_headgearType", &Headgear::_headgearType).notNull();
    type.field("_centerOffset", &Headgear::_centerOffset);
    // Helmets and masks divide by this radius when they are fitted.
    type.field("_faceRadius", &Headgear::_faceRadius).nonZero();
}

Headgear::Headgear() {
    _properties.push_back(makeOwned<Draggable>());
    _properties.push_back(makeOwned<Snapper>());
}

Owned<InteractableObjectBaseInit> Headgear::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<HeadgearInit>(*this, args);
}

HeadgearInit::HeadgearInit(Headgear& backing, const Args& args) : InteractableObjectBaseInit(args), _backing(backing) {
    // The kind records its parts' original places first, before the properties are set up.
    backing.headgearType().Init();
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    // Measured once, while the item still has the size it was made with; UnScale aims at this
    // value.
    _originalScale = currentScale();
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void HeadgearInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(commonArgs);
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

Transform& HeadgearInit::dragTransform() const {
    return _backing->dragTransform() ? *_backing->dragTransform() : transform();
}

float HeadgearInit::currentScale() const {
    const Vector3 scale = transform().lossyScale();
    // A mirrored item has a negative x scale. Without the absolute value, (-0.5, 0.5) would
    // average to 0 instead of 0.5, and the fitting would divide by it.
    return (std::abs(scale.x) + scale.y) / 2;
}

void HeadgearInit::ApplyTo(const CharacterHead& head, float duration) {
    Transform& item = transform();
    // The mount must reach the item before the item becomes its child; moved afterwards, it would
    // carry the item along.
    Transform& parent = headgearType().GetParent(head, *this);
    // Also replaces any scale that an earlier fitting left on the mount.
    parent.setLocalScale(item.localScale());
    // Both are set upright before they are joined, so the item has no turn of its own under the
    // mount. Turning the mount to the head's rotation further down then turns the two as one.
    parent.setRotation(Quaternion(1, 0, 0, 0));
    item.setRotation(Quaternion(1, 0, 0, 0));
    item.setParent(&parent, Keep::World);
    Vector3 local = item.localScale();
    // Gives the item the same x sign as the mount, so that the two cancel out and the item faces
    // the way the head does. Under a mount with x = -0.5, an item with x = 1 becomes -1, and the
    // product is positive again.
    local.x = parent.localScale().x < 0 ? -std::abs(local.x) : std::abs(local.x);
    item.setLocalScale(local);
    Vector3 position = item.localPosition();
    // The item lies exactly at the mount's depth, which the move below keeps as well.
    position.z = 0;
    item.setLocalPosition(position);
    parent.setRotation(head.snapTransform().rotation());

    // A fitting or an UnScale may still be running; two tweens would pull at the size together.
    _scaleTween.kill();
    if (const Option<float> factor = headgearType().GetScale(head, *this, duration)) {
        // The factor applies to the mount's present scale. The item grows around the mount's
        // origin, so the point chosen by GetParent stays on it while the size changes.
        const Vector3 now = parent.localScale();
        const Vector3 end{now.x * *factor, now.y * *factor, 1};
        if (duration <= 0) {
            parent.setLocalScale(end);
        } else {
            _scaleTween = tweenScale(parent, end, duration).linkTo(parent);
        }
    }
    _moveTween.kill();
    const Vector2 anchor = headgearType().GetPosition(head);
    const Vector3 target{anchor, parent.localPosition().z};
    if (duration <= 0) {
        parent.setLocalPosition(target);
    } else {
        _moveTween = tweenLocalPosition(parent, target, duration).linkTo(parent);
    }
}

// Works from the ratio of world scales, so it holds under whatever parent the item has at the
// call. An item made at 1 and now at 1.25 gets the factor 0.8, and a local scale of 1.25 goes back
// to 1. The sign of x is kept, so a mirrored item stays mirrored.
void HeadgearInit::UnScale() {
    _scaleTween.kill();
    Transform& item = transform();
    const float now = currentScale();
    // Without a positive scale there is no ratio to take; the size is left, but the kind still
    // resets its parts.
    if (now > 0) {
        const float factor = _originalScale / now;
        const Vector3 scale = item.localScale();
        _scaleTween = tweenScale(item, {scale.x * factor, scale.y * factor, 1}, UNSCALE_SECONDS)
                          .linkTo(getTransform().sceneObject());
    }
    headgearType().UnScale();
}

// The original scale is not added to the save data; the constructor measures it anew.
SaveDataPtr HeadgearInit::CreateSaveData() const {
    return makeShared<Headgear::SaveData>(BaseSaveData::of(*this));
}

SaveDataPtr Headgear::SaveData::ReadFromJObject(const Json& obj) {
    return makeShared<Headgear::SaveData>(BaseSaveData::ReadFromJObject(obj));
}

SaveDataPtr Headgear::SaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<Headgear::SaveData>(baseSaveData.MapReferencedObjectIds(mapper));
}

void Headgear::SaveData::restore(const RestoreArgs& args) const {
    // Only a headgear object gets the saved position; any other is left alone.
    if (expect<HeadgearInit>(args.init, "Headgear")) {
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
    }
}

} // namespace dv::game
