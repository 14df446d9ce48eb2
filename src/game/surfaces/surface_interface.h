#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/reactive/rx_val.h"
#include "game/emotions/forward.h"
#include "game/motion/cutouts.h"

namespace dv::game {

class Surface;
class SurfaceType;

/// Objects in the order in which they came.
using LyingObjects = std::vector<Handle<InteractableObjectBaseInit>>;

/// A place where dropped objects come to rest, as the objects on it see it. `Surface` is the only one.
class ISurface {
public:
    virtual ~ISurface() = default;

    /// The object that it is part of.
    virtual InteractableObjectBaseInit& GetInit() const = 0;
    /// The parent of what lies on it.
    virtual Transform& snapParent() const = 0;
    /// The area that things land in.
    virtual Collider& cachedCollider() const = 0;
    virtual const SerializableHashSet<Handle<SurfaceType>>& getSurfaceTypes() const = 0;

    /// An inactive one takes nothing new.
    virtual bool IsActive() const = 0;
    virtual void SetActive(bool active) = 0;
    /// Makes it inactive and hides what lies on it, as when a cupboard closes.
    virtual void Hide() = 0;
    virtual void Show() = 0;

    // What lies on it
    virtual void SnapSomethingToIt(InteractableObjectBaseInit& snappedItem, bool isImmediately) = 0;
    virtual void UnSnapSomethingFromIt_FromInteractableObjectOnly(InteractableObjectBaseInit& snappedItem) = 0;
    /// A copy, so the loop over it may take things off.
    virtual LyingObjects snappedObjects() const = 0;
    virtual RxVal<LyingObjects> currentlySnapped() const = 0;
    /// Lands whatever is still falling onto it, or onto the surfaces of those things.
    virtual void CompleteFalls() = 0;
    /// Forbids or allows again what this surface does not let be stacked or snapped on its objects.
    virtual void TryChangeChildrenInteractionState(InteractableObjectBaseInit& snappedItem, bool applyRestrictions) = 0;

    // Landing clear of furniture
    virtual bool hasCutouts() const = 0;
    /// Empty unless it has cut-outs.
    virtual const CollectSurfaceCutouts& getCutoutsList() const = 0;
    virtual Option<MinMaxFloat> clampYForCutouts() const = 0;
    virtual std::span<const Handle<Surface>> surfacesToConsiderForCutouts() const = 0;
    /// Whether a thing let go on it stands beside what lies there already, where it is not let go on a free place.
    virtual bool keepsLyingObjectsApart() const = 0;

    /// Where the props of a character's emotions appear.
    virtual const SerializableDictionary<std::string, Handle<Transform>>& itemTransformsForEmotions() const = 0;
    /// What that kind of character can do here, and what the surface adds to one emotion. Either may be empty.
    virtual Handle<ITovoSpineCharacterNonHandsEmotionSurfaceSet>
    GetCharacterEmotionSetFor(const Handle<CharacterSnapType>& type) const = 0;
    virtual Handle<TovoSpineCharacterNonHandsEmotionSurfaceSettings>
    GetCharacterEmotionSettingsFor(const Handle<TovoSpineCharacterNonHandsEmotionSurface>& emotion) const = 0;
};

/// A place of its own whose things are drawn among what lies on a surface, by the same order, as though they lay there.
/// A storey whose editable floor lies over its ground draws what stands on either by where it stands, in front of
/// what is fixed to the storey's walls.
class IStandsWithASurface {
public:
    virtual ~IStandsWithASurface() = default;
    /// Adds what stands there now.
    virtual void collectStanding(LyingObjects& into) const = 0;
    /// Adds those of them that hide what lies behind them. A vehicle that is away from its stop is drawn there only
    /// by its order button and the panel of its wait, and hides the floor where it parks from nothing let go there.
    virtual void collectHiding(LyingObjects& into) const { collectStanding(into); }
    /// Places what is drawn over all of its place, what stands there too, just after the surface has laid out what
    /// stands on it, and gives the depth reached.
    virtual float placeOverStanding(int recursionDepth, float zSoFar) { return zSoFar; }
};

/// A property that may see to its object's landing by itself, as a bag does that spills what is in it.
class ISurfaceLandingHandler {
public:
    virtual ~ISurfaceLandingHandler() = default;
    /// True when it has, and the surface is to do nothing.
    virtual bool HandleSnappingToSurface(ISurface& surface, const PostLoadInitCommonArgs& commonArgs) = 0;
};

} // namespace dv::game
