#pragma once

#include "core/types/type_fwd.h"
// The transform skeleton of a neighbour: a tree of transforms, each with one sprite, and the order they are drawn in.

#include "game/neighbours/clothing_library.h"
#include "game/snapping/holder_data.h"
#include "game/snapping/object_in_front.h"

namespace dv::game {

class IHandHeld;
class IObjectGroup;
struct CharacterHandAnimationData;

/// What one of a neighbour's hands holds.
struct NeighbourHandHeldData {
    Handle<IHandHeld> handHeldObject;
    /// The object that carries it.
    Handle<InteractableObjectBaseInit> interactableObject;
    /// Which hand holds it, and what the neighbour plays meanwhile.
    const CharacterHandAnimationData* handAnimationData = nullptr;

    bool operator==(const NeighbourHandHeldData& other) const {
        return handHeldObject == other.handHeldObject && interactableObject == other.interactableObject;
    }
};

class Skeleton {
public:
    /// The depth that one body part, held item or piece of headgear takes.
    static constexpr float DEPTH_PADDING = 0.01f;

    enum class LayerOrder { BodyInFront = 0, ElbowsInFront = 1, RightInFront = 2, LeftInFront = 3 };

    struct Head {
        static void describe(TypeBuilder<Head>& type);
        Handle<Transform> _backHair, _face, _eyes, _beard, _mouth, _nose, _frontHair, _inFrontOfFace;
    };
    struct Body {
        static void describe(TypeBuilder<Body>& type);
        Handle<Transform> _pelvisBody, _tailBody, _torsoBody, _pelvisClothing, _tailClothing, _torsoClothing,
            _pantsClothing, _skirtClothing, _capeClothing;
    };
    struct Arms {
        static void describe(TypeBuilder<Arms>& type);
        Handle<Transform> _rArm1Body, _rArm2Body, _rArm3Body, _rArm1Clothing, _rArm2Clothing, _rArm3BClothing,
            _rArm3AClothing, _lArm1Body, _lArm2Body, _lArm3Body, _lArm1Clothing, _lArm2Clothing, _lArm3BClothing,
            _lArm3AClothing;
    };
    struct Legs {
        static void describe(TypeBuilder<Legs>& type);
        Handle<Transform> _rLeg1Body, _rLeg2Body, _rLeg3Body, _rLeg1Pants, _rLeg2Pants, _rLeg1Skirt, _rLeg2Skirt,
            _rLeg3BClothing, _rLeg3AClothing, _lLeg1Body, _lLeg2Body, _lLeg3Body, _lLeg1Pants, _lLeg2Pants, _lLeg1Skirt,
            _lLeg2Skirt, _lLeg3BClothing, _lLeg3AClothing;
    };

    /// One entry of the draw order.
    struct Sortable {
        /// Empty for what is missing; the sorting skips it.
        Handle<Transform> maybeTransform;
        float depth = 0;
        /// How far in front of the running depth the entry itself is drawn.
        float bottomOffset = 0;
        /// It steps in front of the entries before it, rather than sharing their depth.
        bool shiftForward = true;
        Handle<IObjectGroup> maybeObjectGroup;
    };

    static void describe(TypeBuilder<Skeleton>& type);

    /// Finds every part by its path below the head or the root bone. A path that is missing leaves its field empty.
    void AutoAssignBones();
    /// True when the rig's parts have not been found yet.
    bool needsBones() const { return !_head._face && !_body._torsoBody; }

    void ApplyClothing(ClothingSlots clothingSlots, Handle<ClothingLibraryAsset> asset, bool removeEmptyLayers);
    /// The mean of the world positions of the chosen layers, each itself the mean of its parts.
    Vector2 GetPositionFromClothingSlots(ClothingSlots clothingSlots);

    /// Appends the 58 entries of the neighbour, back to front. Nothing is allocated but the list's own room.
    void GetLayerOrder(bool pantsOnTopOfShoes, const Option<SnappedState>& glasses, const Option<SnappedState>& hat,
                       const Option<SnappedState>& earphones, const Option<SnappedState>& mask,
                       const Option<NeighbourHandHeldData>& leftGlove, const Option<NeighbourHandHeldData>& rightGlove,
                       const Option<NeighbourHandHeldData>& leftHandItem,
                       const Option<NeighbourHandHeldData>& rightHandItem, std::vector<Sortable>& listToPopulate) const;

    LayerOrder layerOrder = LayerOrder::BodyInFront;
    Handle<Transform> headTransform;

    const Handle<Transform>& rootBone() const { return _rootBone; }
    const Option<ObjectInFront>& objectInFront() const { return _objectInFront; }
    const Head& head() const { return _head; }
    const Body& body() const { return _body; }
    const Arms& arms() const { return _arms; }
    const Legs& legs() const { return _legs; }

    ClothingLayer& topClothingLayer();
    ClothingLayer& bottomClothingLayer();
    ClothingLayer& shoesClothingLayer();

private:
    Handle<Transform> _rootBone;
    Option<ObjectInFront> _objectInFront;
    Head _head;
    Body _body;
    Arms _arms;
    Legs _legs;
    Option<ClothingLayer> _topClothingLayer;
    Option<ClothingLayer> _bottomClothingLayer;
    Option<ClothingLayer> _shoesClothingLayer;
};

} // namespace dv::game
