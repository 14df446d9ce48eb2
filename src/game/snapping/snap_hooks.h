#pragma once

// How other features take part in snapping. Each of these is looked for among an object's properties, unless it says
// otherwise.

#include "game/snapping/custom_snapper.h"

namespace dv::game {

/// The two points that a snap brings together. An empty one is left to the pair and the holder.
struct SnapPoints {
    Handle<Transform> snapperPoint;
    Handle<Transform> holderPoint;
};

/// A skeletal character, as snapping sees it.
class ISnappingCharacter {
public:
    virtual ~ISnappingCharacter() = default;

    virtual Handle<SpineCharacter> asSpineCharacter() = 0;

    /// The points that its present emotion asks for, or else the default emotion of the holder's type. When
    /// `isForSnapping`, it takes up that default emotion if it has none. Empty while it has no emotions at all.
    virtual SnapPoints snapPointsFor(const SnapperData& snap, CharacterSnapPair pair, bool isForSnapping) = 0;

    /// The holders of its body parts.
    virtual std::vector<Handle<ICustomSnapperHolder>> bodyPartHolders() const = 0;
    /// Has its interactions controller, if it has one, drop what it holds in both hands.
    virtual void DropFromBothHands(bool isImmediately) = 0;
    /// Drops what it holds with both hands, then what is in the left one, then what is in the right.
    virtual void TryDropItemsFromHands(bool isImmediately) = 0;
};

/// An object whose size is known only once its own record is restored, so that its holder must wait for that.
class ISnapsAfterRestoring {
public:
    virtual ~ISnapsAfterRestoring() = default;

    /// What the log calls it, "clothing item" or "character"; None when there is no need to wait.
    virtual Option<std::string> kindToWaitFor() const = 0;
};

/// Marks a holder's object on which everything is restored late.
class IRestoresSnapsLate {
public:
    virtual ~IRestoresSnapsLate() = default;
};

/// The location's recipe book, which is asked before every snap.
class ISnapRecipes {
public:
    virtual ~ISnapRecipes() = default;

    /// What the two were turned into; empty when they make no recipe.
    virtual Handle<InteractableObjectBaseInit> HandleRecipe(ICustomSnapperHolder& holder, ICustomSnapper& snapper,
                                                            const PostLoadInitCommonArgs& commonArgs) = 0;
};

/// A bag, which may deal with a snap in its own way. True means that it has, and no snap follows.
class ISnapBag {
public:
    virtual ~ISnapBag() = default;

    virtual bool TrySnappingToOtherBag(const IResolvedSnapTypePair& pair, ICustomSnapperHolder& holder,
                                       const PostLoadInitCommonArgs& commonArgs) = 0;
    virtual bool HandleBagSnappingToThis(const IResolvedSnapTypePair& pair, ICustomSnapper& snapper,
                                         const PostLoadInitCommonArgs& commonArgs) = 0;
};

/// Marks a holder's object that takes nothing from a finger while the room editor is open.
class ITakesNoSnapsInRoomEditor {
public:
    virtual ~ITakesNoSnapsInRoomEditor() = default;
};

/// The effect of a snap that has none of its own. The location's food settings are asked for it.
class IDefaultSnapEffect {
public:
    virtual ~IDefaultSnapEffect() = default;

    virtual void playSnapEffect(Vector3 position, Option<Color> tint, const PostLoadInitCommonArgs& commonArgs) = 0;
};

/// An object whose paint colours that effect.
class ISnapEffectTint {
public:
    virtual ~ISnapEffectTint() = default;

    /// The main colour of the first of its parts that wears a colour of a palette, or the outline colour of that paint
    /// when it has no palette.
    virtual Option<Color> mainPaintColor(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker) = 0;
};

/// An object that can be frozen into a cube of ice together with what is on it.
class IFreezesWithSnapped {
public:
    virtual ~IFreezesWithSnapped() = default;

    virtual void SnapHierarchyChanged() = 0;
    virtual void SnapperUnsnapped(const SnapperData& previousSnapData) = 0;
    /// Its holder sorts the cube with what it holds. Empty while there is none.
    virtual Handle<Transform> maybeSpawnedIceCubeVisual() const = 0;
};

} // namespace dv::game
