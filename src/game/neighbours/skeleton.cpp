/*
 * Locates the body parts of a neighbour, dresses them and lists them from back to front for
 * sorting. AutoAssignBones fills the part handles from fixed paths; the clothing layers and
 * GetLayerOrder then read those handles. Clothing layers are built on first use and kept, so the
 * handles must be in place before that. GetLayerOrder merges the parts with headgear, gloves, held
 * items and an object in front, and the current layerOrder decides where the arms go.
 */
#include "game/neighbours/skeleton.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/scene/scene_object.h"
#include "game/dragging/hand_held_interface.h"
#include "game/neighbours/headgear.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/object_group_interface.h"

namespace dv::game {

namespace {

using Sortable = Skeleton::Sortable;
constexpr float PAD = Skeleton::DEPTH_PADDING;

// An empty root or a path that leads nowhere gives an empty handle instead of an error, so a rig
// may lack a part, such as a tail.
Handle<Transform> find(const Handle<Transform>& root, std::string_view path) {
    if (!root) {
        return {};
    }
    SceneObject* found = root->sceneObject().find(path);
    return found ? Handle<Transform>(found->transform()) : Handle<Transform>();
}

// Body and clothing pieces share the same padding and have no offset of their own. The torso and
// the skirt legs are the ones that pass false for shiftForward.
Sortable part(const Handle<Transform>& transform, bool shiftForward = true) {
    return {.maybeTransform = transform, .depth = PAD, .bottomOffset = 0, .shiftForward = shiftForward};
}

/// Where the footprint of an object starts, before its own centre.
float footprintStart(const InteractableObjectBaseInit& init) {
    const SortingData& data = init.currentSortingData();
    // A centre offset of 0.2 and a depth of 0.6 give 0.2 + 0.3 = 0.5.
    return data.localCollisionCenterOffset().z + data.depth() / 2;
}

// Used for gloves as well as items in the hand. The place comes from the snap transform of the
// held object, but the footprint and the object group from the interactable object. An empty hand
// still gives an entry, without a transform, so the list keeps its shape.
Sortable held(const Option<NeighbourHandHeldData>& data) {
    if (!data || !data->handHeldObject || !data->interactableObject) {
        return {.depth = PAD};
    }
    return {.maybeTransform = data->handHeldObject->GetSnapTransform(),
            .depth = PAD,
            .bottomOffset = footprintStart(*data->interactableObject),
            .shiftForward = true,
            .maybeObjectGroup = data->interactableObject->GetProperty<IObjectGroup>()};
}

// As for held things, but the object snapped to the slot supplies its own transform. An empty
// slot, or a state whose object is gone, gives an entry without a transform.
Sortable worn(const Option<SnappedState>& state) {
    const Handle<InteractableObjectBaseInit> object = state ? state->holderData.snapperObject : nullptr;
    if (!object) {
        return {.depth = PAD};
    }
    return {.maybeTransform = object->transform(),
            .depth = PAD,
            .bottomOffset = footprintStart(*object),
            .shiftForward = true,
            .maybeObjectGroup = object->GetProperty<IObjectGroup>()};
}

// Two steps can fail: the object may not be headgear, and the headgear may be of another type,
// such as glasses; both give null. The pointer leads into the worn object and is good only as long
// as that object lives.
const Headgear::Hat* hatOf(const Option<SnappedState>& state) {
    const Handle<InteractableObjectBaseInit> object = state ? state->holderData.snapperObject : nullptr;
    const auto* headgear = object ? dynamic_cast<const HeadgearInit*>(object.get()) : nullptr;
    return headgear ? dynamic_cast<const Headgear::Hat*>(&headgear->headgearType()) : nullptr;
}

// Unlike part, this adds no padding. It serves the two halves of a hat and the object in front.
Sortable plain(Handle<Transform> transform) {
    return {.maybeTransform = transform, .depth = 0, .bottomOffset = 0, .shiftForward = true};
}

} // namespace

// Hair comes in two pieces because GetLayerOrder puts the back one behind the whole body and the
// front one over the face.
void Skeleton::Head::describe(TypeBuilder<Head>& type) {
    type.field("_backHair", &Head::_backHair);
    type.field("_face", &Head::_face);
    type.field("_eyes", &Head::_eyes);
    type.field("_beard", &Head::_beard);
    type.field("_mouth", &Head::_mouth);
    type.field("_nose", &Head::_nose);
    type.field("_frontHair", &Head::_frontHair);
    type.field("_inFrontOfFace", &Head::_inFrontOfFace);
}

void Skeleton::Body::describe(TypeBuilder<Body>& type) {
    type.field("_pelvisBody", &Body::_pelvisBody);
    type.field("_tailBody", &Body::_tailBody);
    type.field("_torsoBody", &Body::_torsoBody);
    type.field("_pelvisClothing", &Body::_pelvisClothing);
    type.field("_tailClothing", &Body::_tailClothing);
    type.field("_torsoClothing", &Body::_torsoClothing);
    type.field("_pantsClothing", &Body::_pantsClothing);
    type.field("_skirtClothing", &Body::_skirtClothing);
    type.field("_capeClothing", &Body::_capeClothing);
}

// An arm has a skin piece for each of its three bones but four clothing pieces, as the third
// bone's clothing is split into a B and an A piece.
void Skeleton::Arms::describe(TypeBuilder<Arms>& type) {
    type.field("_rArm1Body", &Arms::_rArm1Body);
    type.field("_rArm2Body", &Arms::_rArm2Body);
    type.field("_rArm3Body", &Arms::_rArm3Body);
    type.field("_rArm1Clothing", &Arms::_rArm1Clothing);
    type.field("_rArm2Clothing", &Arms::_rArm2Clothing);
    type.field("_rArm3BClothing", &Arms::_rArm3BClothing);
    type.field("_rArm3AClothing", &Arms::_rArm3AClothing);
    type.field("_lArm1Body", &Arms::_lArm1Body);
    type.field("_lArm2Body", &Arms::_lArm2Body);
    type.field("_lArm3Body", &Arms::_lArm3Body);
    type.field("_lArm1Clothing", &Arms::_lArm1Clothing);
    type.field("_lArm2Clothing", &Arms::_lArm2Clothing);
    type.field("_lArm3BClothing", &Arms::_lArm3BClothing);
    type.field("_lArm3AClothing", &Arms::_lArm3AClothing);
}

// Pants and skirt have separate pieces for the upper two leg bones. GetLayerOrder places the pants
// next to the shoes and the skirt pieces later, at the waist.
void Skeleton::Legs::describe(TypeBuilder<Legs>& type) {
    type.field("_rLeg1Body", &Legs::_rLeg1Body);
    type.field("_rLeg2Body", &Legs::_rLeg2Body);
    type.field("_rLeg3Body", &Legs::_rLeg3Body);
    type.field("_rLeg1Pants", &Legs::_rLeg1Pants);
    type.field("_rLeg2Pants", &Legs::_rLeg2Pants);
    type.field("_rLeg1Skirt", &Legs::_rLeg1Skirt);
    type.field("_rLeg2Skirt", &Legs::_rLeg2Skirt);
    type.field("_rLeg3BClothing", &Legs::_rLeg3BClothing);
    type.field("_rLeg3AClothing", &Legs::_rLeg3AClothing);
    type.field("_lLeg1Body", &Legs::_lLeg1Body);
    type.field("_lLeg2Body", &Legs::_lLeg2Body);
    type.field("_lLeg3Body", &Legs::_lLeg3Body);
    type.field("_lLeg1Pants", &Legs::_lLeg1Pants);
    type.field("_lLeg2Pants", &Legs::_lLeg2Pants);
    type.field("_lLeg1Skirt", &Legs::_lLeg1Skirt);
    type.field("_lLeg2Skirt", &Legs::_lLeg2Skirt);
    type.field("_lLeg3BClothing", &Legs::_lLeg3BClothing);
    type.field("_lLeg3AClothing", &Legs::_lLeg3AClothing);
}

// The head and the root bone are required, as AutoAssignBones starts its searches from them. The
// object in front may stay unset.
void Skeleton::describe(TypeBuilder<Skeleton>& type) {
    type.field("headTransform", &Skeleton::headTransform).notNull();
    type.field("_rootBone", &Skeleton::_rootBone).notNull();
    type.field("_objectInFront", &Skeleton::_objectInFront);
    type.field("_head", &Skeleton::_head);
    type.field("_body", &Skeleton::_body);
    type.field("_arms", &Skeleton::_arms);
    type.field("_legs", &Skeleton::_legs);
}

// Overwrites the handles it looks up, with an empty one where the path is not found. The head and
// the rest are searched separately, so a missing head does not stop the body from being assigned.
// Call it before a clothing layer is first asked for, since a built layer does not see handles
// assigned later.
void Skeleton::AutoAssignBones() {
    if (headTransform) {
        const Handle<Transform>& h = headTransform;
        _head._backHair = find(h, "HairPivot/Hair/HairBack");
        _head._face = find(h, "Face/Face");
        _head._eyes = find(h, "Face/Eyes");
        _head._beard = find(h, "Face/Beard");
        _head._mouth = find(h, "Face/Mouth");
        _head._nose = find(h, "Face/Nose");
        _head._frontHair = find(h, "HairPivot/Hair/HairFront");
        _head._inFrontOfFace = find(h, "Face/InFrontOfFace");
    }
    // Without a root bone, the body, arm and leg handles keep what they held.
    if (!_rootBone) {
        return;
    }
    const Handle<Transform>& r = _rootBone;
    _body._pelvisBody = find(r, "rig_Pelvis/body_Pelvis");
    _body._tailBody = find(r, "rig_Pelvis/rig_Tail/body_Tail");
    _body._torsoBody = find(r, "rig_Pelvis/rig_Torso/body_Torso");
    _body._pelvisClothing = find(r, "rig_Pelvis/Pelvis");
    _body._tailClothing = find(r, "rig_Pelvis/rig_Tail/Tail");
    _body._torsoClothing = find(r, "rig_Pelvis/rig_Torso/Torso");
    _body._pantsClothing = find(r, "rig_Pelvis/Pants");
    _body._skirtClothing = find(r, "rig_Pelvis/Skirt");
    _body._capeClothing = find(r, "rig_Pelvis/rig_Torso/Cape");

    const std::string torso = "rig_Pelvis/rig_Torso/";
    // Both sides share one naming scheme. For 'R' the third arm bone is at
    // "rig_Pelvis/rig_Torso/rig_RArm1/rig_RArm2/rig_RArm3/" with its skin in "body_RArm3". The
    // clothing piece 3B hangs from the second bone and 3A from the third, so they move with
    // different bones.
    for (const char side : {'R', 'L'}) {
        const std::string s(1, side);
        const std::string arm1 = torso + "rig_" + s + "Arm1/";
        const std::string arm2 = arm1 + "rig_" + s + "Arm2/";
        const std::string arm3 = arm2 + "rig_" + s + "Arm3/";
        const bool right = side == 'R';
        (right ? _arms._rArm1Body : _arms._lArm1Body) = find(r, arm1 + "body_" + s + "Arm1");
        (right ? _arms._rArm2Body : _arms._lArm2Body) = find(r, arm2 + "body_" + s + "Arm2");
        (right ? _arms._rArm3Body : _arms._lArm3Body) = find(r, arm3 + "body_" + s + "Arm3");
        (right ? _arms._rArm1Clothing : _arms._lArm1Clothing) = find(r, arm1 + s + "Arm1");
        (right ? _arms._rArm2Clothing : _arms._lArm2Clothing) = find(r, arm2 + s + "Arm2");
        (right ? _arms._rArm3BClothing : _arms._lArm3BClothing) = find(r, arm2 + s + "Arm3B");
        (right ? _arms._rArm3AClothing : _arms._lArm3AClothing) = find(r, arm3 + s + "Arm3A");

        // Legs hang from the pelvis, not the torso, so bending the torso does not carry them
        // along. Pants pieces bear the bare bone name, such as "RLeg1", and skirt pieces sit
        // beside them as "SkirtRLeg1".
        const std::string leg1 = "rig_Pelvis/rig_" + s + "Leg1/";
        const std::string leg2 = leg1 + "rig_" + s + "Leg2/";
        const std::string leg3 = leg2 + "rig_" + s + "Leg3/";
        (right ? _legs._rLeg1Body : _legs._lLeg1Body) = find(r, leg1 + "body_" + s + "Leg1");
        (right ? _legs._rLeg2Body : _legs._lLeg2Body) = find(r, leg2 + "body_" + s + "Leg2");
        (right ? _legs._rLeg3Body : _legs._lLeg3Body) = find(r, leg3 + "body_" + s + "Leg3");
        (right ? _legs._rLeg1Pants : _legs._lLeg1Pants) = find(r, leg1 + s + "Leg1");
        (right ? _legs._rLeg2Pants : _legs._lLeg2Pants) = find(r, leg2 + s + "Leg2");
        (right ? _legs._rLeg1Skirt : _legs._lLeg1Skirt) = find(r, leg1 + "Skirt" + s + "Leg1");
        (right ? _legs._rLeg2Skirt : _legs._lLeg2Skirt) = find(r, leg2 + "Skirt" + s + "Leg2");
        (right ? _legs._rLeg3BClothing : _legs._lLeg3BClothing) = find(r, leg2 + s + "Leg3B");
        (right ? _legs._rLeg3AClothing : _legs._lLeg3AClothing) = find(r, leg3 + s + "Leg3A");
    }
}

// Copies the part handles into a layer on the first call and returns that same layer from then on.
// Assigning other bones to the skeleton later does not change it.
ClothingLayer& Skeleton::topClothingLayer() {
    if (!_topClothingLayer) {
        const std::array transforms{_body._pelvisClothing, _body._capeClothing,  _body._tailClothing,
                                    _arms._lArm1Clothing,  _arms._lArm2Clothing, _arms._lArm3AClothing,
                                    _arms._lArm3BClothing, _arms._rArm1Clothing, _arms._rArm2Clothing,
                                    _arms._rArm3AClothing, _arms._rArm3BClothing};
        _topClothingLayer = ClothingLayer(transforms);
    }
    return *_topClothingLayer;
}

ClothingLayer& Skeleton::bottomClothingLayer() {
    if (!_bottomClothingLayer) {
        const std::array transforms{_body._pantsClothing, _body._skirtClothing, _legs._lLeg1Pants,
                                    _legs._lLeg2Pants,    _legs._rLeg1Pants,    _legs._rLeg2Pants};
        _bottomClothingLayer = ClothingLayer(transforms);
    }
    return *_bottomClothingLayer;
}

// Takes both pieces of each shoe, so that an asset applied to the layer reaches the two feet
// together.
ClothingLayer& Skeleton::shoesClothingLayer() {
    if (!_shoesClothingLayer) {
        const std::array transforms{_legs._lLeg3AClothing, _legs._lLeg3BClothing, _legs._rLeg3AClothing,
                                    _legs._rLeg3BClothing};
        _shoesClothingLayer = ClothingLayer(transforms);
    }
    return *_shoesClothingLayer;
}

// The slots can be combined. For Top and Bottom, both layers get the asset; the shoes are emptied
// if removeEmptyLayers is set and otherwise keep what they wear.
void Skeleton::ApplyClothing(ClothingSlots clothingSlots, Handle<ClothingLibraryAsset> asset, bool removeEmptyLayers) {
    // The table holds the getters, not the layers, so a layer that is neither dressed nor emptied
    // is not built by this call.
    const std::array layers{std::pair{ClothingSlots::Top, &Skeleton::topClothingLayer},
                            std::pair{ClothingSlots::Bottom, &Skeleton::bottomClothingLayer},
                            std::pair{ClothingSlots::Shoes, &Skeleton::shoesClothingLayer}};
    for (const auto& [slot, layer] : layers) {
        if (hasSlot(clothingSlots, slot)) {
            (this->*layer)().Apply(asset);
        } else if (removeEmptyLayers) {
            (this->*layer)().Apply({});
        }
    }
}

// Takes the mean of each chosen layer first and then the mean of those. Averaging the pieces at
// once would let the eleven of the top outweigh the four of the shoes; this way, heights of 1 for
// the top and 0.2 for the shoes give 0.6. With no slot chosen the result is the zero vector.
Vector2 Skeleton::GetPositionFromClothingSlots(ClothingSlots clothingSlots) {
    const std::array layers{std::pair{ClothingSlots::Top, &Skeleton::topClothingLayer},
                            std::pair{ClothingSlots::Bottom, &Skeleton::bottomClothingLayer},
                            std::pair{ClothingSlots::Shoes, &Skeleton::shoesClothingLayer}};
    Vector2 sum{};
    int count = 0;
    for (const auto& [slot, layer] : layers) {
        if (!hasSlot(clothingSlots, slot)) {
            continue;
        }
        Vector2 layerSum{};
        const std::vector<Handle<Transform>> transforms = (this->*layer)().transforms();
        for (const Handle<Transform>& transform : transforms) {
            layerSum += XY(transform->position());
        }
        // The test for an empty layer avoids a division by zero.
        sum += transforms.empty() ? Vector2() : layerSum / static_cast<float>(transforms.size());
        ++count;
    }
    return count == 0 ? Vector2() : sum / static_cast<float>(count);
}

// Appends to the list without clearing it, so the caller passes an empty one to get this neighbour
// alone. A later entry lies in front of an earlier one. Each order adds the same 58 entries, those
// without a transform included, and differs only in their sequence; a new piece therefore has to
// go into every order.
void Skeleton::GetLayerOrder(bool pantsOnTopOfShoes, const Option<SnappedState>& glasses,
                             const Option<SnappedState>& hat, const Option<SnappedState>& earphones,
                             const Option<SnappedState>& mask, const Option<NeighbourHandHeldData>& leftGlove,
                             const Option<NeighbourHandHeldData>& rightGlove,
                             const Option<NeighbourHandHeldData>& leftHandItem,
                             const Option<NeighbourHandHeldData>& rightHandItem, std::vector<Sortable>& list) const {
    const Headgear::Hat* wornHat = hatOf(hat);
    // A hat is split so that the head fits between its halves: the back goes behind the back hair
    // and the front over the face. Without a hat, or without a back half, an empty entry takes the
    // place.
    const Sortable backOfHat = wornHat && wornHat->maybeBackOfHat() ? plain(wornHat->maybeBackOfHat()) : Sortable{};
    const Sortable frontOfHat = wornHat ? plain(wornHat->frontOfHat()) : Sortable{};
    const Sortable inFront = _objectInFront ? plain(_objectInFront->transform()) : Sortable{};
    const Sortable lGlove = held(leftGlove);
    const Sortable rGlove = held(rightGlove);
    const Sortable lItem = held(leftHandItem);
    const Sortable rItem = held(rightHandItem);
    const Head& h = _head;
    const Body& b = _body;
    const Arms& a = _arms;
    const Legs& l = _legs;

    // Skin and clothing of a limb have separate helpers, because some orders put the trunk between
    // them: a sleeve must cover the trunk's skin while the bare arm stays behind it.
    const auto armBodyL = [&] {
        list.push_back(part(a._lArm1Body));
        list.push_back(part(a._lArm2Body));
        list.push_back(part(a._lArm3Body));
    };
    const auto armBodyR = [&] {
        list.push_back(part(a._rArm1Body));
        list.push_back(part(a._rArm2Body));
        list.push_back(part(a._rArm3Body));
    };
    const auto armClothingL = [&] {
        list.push_back(part(a._lArm1Clothing));
        list.push_back(part(a._lArm2Clothing));
        list.push_back(part(a._lArm3BClothing));
        list.push_back(part(a._lArm3AClothing));
        // The glove comes last and so covers the end of the sleeve.
        list.push_back(lGlove);
    };
    const auto armClothingR = [&] {
        list.push_back(part(a._rArm1Clothing));
        list.push_back(part(a._rArm2Clothing));
        list.push_back(part(a._rArm3BClothing));
        list.push_back(part(a._rArm3AClothing));
        list.push_back(rGlove);
    };
    const auto legBodyL = [&] {
        list.push_back(part(l._lLeg1Body));
        list.push_back(part(l._lLeg2Body));
        list.push_back(part(l._lLeg3Body));
    };
    const auto legBodyR = [&] {
        list.push_back(part(l._rLeg1Body));
        list.push_back(part(l._rLeg2Body));
        list.push_back(part(l._rLeg3Body));
    };
    // The torso lies over the pelvis, and its entry has shiftForward off, as does the torso
    // clothing in waist.
    const auto trunk = [&] {
        list.push_back(part(b._pelvisBody));
        list.push_back(part(b._torsoBody, false));
    };
    // Decides whether trouser legs hang over the shoes or are tucked in. When pantsOnTopOfShoes is
    // set, the two shoe pieces go first and the pants cover them; otherwise the shoes cover the
    // pants.
    const auto legClothing = [&](const Handle<Transform>& pants1, const Handle<Transform>& pants2,
                                 const Handle<Transform>& shoe3B, const Handle<Transform>& shoe3A) {
        if (pantsOnTopOfShoes) {
            list.push_back(part(shoe3B));
            list.push_back(part(shoe3A));
            list.push_back(part(pants1));
            list.push_back(part(pants2));
        } else {
            list.push_back(part(pants1));
            list.push_back(part(pants2));
            list.push_back(part(shoe3B));
            list.push_back(part(shoe3A));
        }
    };
    const auto legClothingL = [&] { legClothing(l._lLeg1Pants, l._lLeg2Pants, l._lLeg3BClothing, l._lLeg3AClothing); };
    const auto legClothingR = [&] { legClothing(l._rLeg1Pants, l._rLeg2Pants, l._rLeg3BClothing, l._rLeg3AClothing); };
    // The side added first lies behind the other where the skirt pieces overlap. The pelvis and
    // torso clothing follow, so a top covers the waistband of the pants and the skirt.
    const auto waist = [&](bool rightFirst) {
        list.push_back(part(b._pantsClothing));
        const auto skirts = [&](const Handle<Transform>& s1, const Handle<Transform>& s2) {
            list.push_back(part(s1, false));
            list.push_back(part(s2, false));
        };
        if (rightFirst) {
            skirts(l._rLeg1Skirt, l._rLeg2Skirt);
            skirts(l._lLeg1Skirt, l._lLeg2Skirt);
        } else {
            skirts(l._lLeg1Skirt, l._lLeg2Skirt);
            skirts(l._rLeg1Skirt, l._rLeg2Skirt);
        }
        list.push_back(part(b._pelvisClothing));
        list.push_back(part(b._torsoClothing, false));
    };
    // Headgear follows the pieces of the face in a fixed order: glasses lie over a mask, earphones
    // over glasses, and the front of the hat over them all.
    const auto faceAndHeadgear = [&] {
        for (const Handle<Transform>& piece :
             {h._face, h._eyes, h._beard, h._mouth, h._nose, h._frontHair, h._inFrontOfFace}) {
            list.push_back(part(piece));
        }
        list.push_back(worn(mask));
        list.push_back(worn(glasses));
        list.push_back(worn(earphones));
        list.push_back(frontOfHat);
    };

    // These five entries lie behind everything else in all four orders, so they are added once
    // before the choice.
    list.push_back(backOfHat);
    list.push_back(part(h._backHair));
    list.push_back(part(b._capeClothing));
    list.push_back(part(b._tailBody));
    list.push_back(part(b._tailClothing));
    switch (layerOrder) {
    // Both arms stay behind the trunk. Their sleeves come after the trunk's skin but before the
    // torso clothing in waist, which covers them. This is also the order that returns when an
    // animation with its own layer order stops.
    case LayerOrder::BodyInFront:
        armBodyL();
        armBodyR();
        legBodyR();
        legBodyL();
        trunk();
        armClothingR();
        armClothingL();
        legClothingR();
        legClothingL();
        waist(true);
        faceAndHeadgear();
        list.push_back(rItem);
        list.push_back(lItem);
        list.push_back(inFront);
        return;
    // The arms are split at the elbow, which is why the whole-arm helpers are not used: the upper
    // arms stay behind the trunk, while the lower arms go in front of the face, as for hands
    // raised to it.
    case LayerOrder::ElbowsInFront:
        list.push_back(part(a._lArm1Body));
        list.push_back(part(a._rArm1Body));
        legBodyR();
        legBodyL();
        trunk();
        list.push_back(part(a._rArm1Clothing));
        list.push_back(part(a._lArm1Clothing));
        legClothingR();
        legClothingL();
        waist(true);
        faceAndHeadgear();
        for (const Handle<Transform>& piece :
             {a._rArm2Body, a._rArm3Body, a._rArm2Clothing, a._rArm3BClothing, a._rArm3AClothing}) {
            list.push_back(part(piece));
        }
        list.push_back(rGlove);
        // A lower arm is added with skin, clothing and glove together, so the left one covers the
        // right one completely where they cross. Both held items then lie over both arms.
        for (const Handle<Transform>& piece :
             {a._lArm2Body, a._lArm3Body, a._lArm2Clothing, a._lArm3BClothing, a._lArm3AClothing}) {
            list.push_back(part(piece));
        }
        list.push_back(lGlove);
        list.push_back(rItem);
        list.push_back(lItem);
        list.push_back(inFront);
        return;
    // The left arm stays behind the trunk, while the right one comes after the face and headgear
    // with its sleeve and glove. The right item follows the left one, so it is in front where they
    // overlap.
    case LayerOrder::RightInFront:
        armBodyL();
        legBodyL();
        legBodyR();
        trunk();
        armClothingL();
        legClothingL();
        legClothingR();
        waist(true);
        faceAndHeadgear();
        armBodyR();
        armClothingR();
        list.push_back(lItem);
        list.push_back(rItem);
        list.push_back(inFront);
        return;
    // Mirrors the order above for the arms, legs and held items, and passes false to waist so that
    // the left skirt pieces go first.
    case LayerOrder::LeftInFront:
        armBodyR();
        legBodyR();
        legBodyL();
        trunk();
        armClothingR();
        legClothingR();
        legClothingL();
        waist(false);
        faceAndHeadgear();
        armBodyL();
        armClothingL();
        list.push_back(rItem);
        list.push_back(lItem);
        list.push_back(inFront);
        return;
    }
    // Each case above returns, so this is reached only by a value without a case. A new layer
    // order needs its own case here, or sorting a neighbour that uses it will throw.
    throw UnmatchedCase(layerOrder);
}

} // namespace dv::game
