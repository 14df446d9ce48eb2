#pragma once

#include "game/forward.h"

#include <variant>

namespace dv::game {

class FloorInit;

/// A component beside a collider on the surface layer, through which things are dropped into the character drawer.
class IDrawerDropArea {
public:
    virtual ~IDrawerDropArea() = default;

    virtual bool CanBePlacedIntoCharacterSelection(InteractableObjectBaseInit& init) const = 0;
    /// The drawer takes the object.
    virtual void onLand(InteractableObjectBaseInit& init) = 0;
};

/// Marks the properties of the house itself, the doors that the editor places among them, which never hide a surface
/// from a falling object.
class IHouseStructure {
public:
    virtual ~IHouseStructure() = default;

    /// Does the same hold for the members of its group?
    virtual bool includesGroupMembers() const { return true; }
};

/// A piece that has been let go out of the current floor and counts as part of it until it falls back in.
using LoosePiece = Handle<const InteractableObjectBaseInit>;
using LoosePieces = std::vector<LoosePiece>;

/// Where a falling object would come to rest.
struct PartialFallResult {
    std::variant<Handle<SurfaceForwarder>, Handle<IDrawerDropArea>> component;
    /// Where its transform would then stand.
    Vector2 resultTransformWorldPos;
    /// It has yet to be fitted into the surface's outline.
    bool shouldCheckForIllegalPlacementInsideSurface = false;

    /// Each is empty when it lands on the other.
    Handle<SurfaceForwarder> AsSurfaceForwarder() const;
    Handle<IDrawerDropArea> AsCharSelection() const;
};

/// A landing, with the collider that it is on.
struct ColliderPositionPair {
    Handle<Collider> collider;
    PartialFallResult fallResult;

    std::string ToString() const;
};

/// How to look for a landing.
struct FallSearch {
    /// Where the top of the object's bottom area starts from.
    Vector2 pos;
    /// First try the surfaces that lie right behind that point.
    bool allowToRaycastForwards = false;
    /// The drawer is no landing.
    bool ignoreCharacterSelection = false;
    /// Surfaces that are switched off accept it all the same.
    bool includeDeactivatedSurfaces = false;
    bool includeDisabledSurfaceSceneObjects = false;
    /// A height to search down from first.
    Option<float> preferredWorldYPosition = None;
    /// It is put in its place rather than let go, as a preset lays its pieces: nothing in front hides that place.
    bool keepsItsPlace = false;
    /// Where the object would stand to fit its footprint among what a surface keeps clear, when the search is not for
    /// where it stands now: a fall from elsewhere fits it there.
    Option<Vector2> fitFrom = None;
    /// Where no surface that it meets has room for it near, it lies at the nearest free place farther along one of
    /// them, as what is let go over a car that the floor is kept clear under lies beside the car, rather than the
    /// search finding nothing.
    bool goesFartherAlong = false;
    /// Where the fall meets a surface, as if the surface kept nothing clear there: before it fits the thing in among
    /// what lies on it, which may move it away from something that it falls onto on its way down.
    bool ignoresCutouts = false;
    /// A finger let it go: a surface that reaches below its top, as the workshop's belt does, takes it from there.
    bool isLetGo = false;
    /// The floor whose surfaces it meets, besides the lift's; the current floor when none. What falls by itself on a
    /// floor that the view is leaving, which is still drawn while the view goes, keeps to that floor.
    const FloorInit* floor = nullptr;
    /// It lands where the emotions menu leaves it in sight, as what a finger lets go does: under the menu's open strip
    /// a finger would only press the strip's icons. What falls by itself, or is laid again where it lies, minds only
    /// what lies there, so that it lies where it would with the menu folded. So it also keeps clear of the buttons
    /// fixed to the screen's sides where the view cannot pan it out from under them, and along a shelf or a counter
    /// neither hides the small things there nor hides behind them.
    bool mindsTheMenu = false;
};

} // namespace dv::game
