#pragma once

#include "core/math/rect.h"
#include "core/values/option.h"
#include "game/forward.h"

namespace dv::game {

/// A property of furniture that hangs something over its shelves, as a clothes rail: the box it fills, which a stack
/// on a shelf under it must stay below.
class IShelfCeiling {
public:
    virtual ~IShelfCeiling() = default;
    /// The world box of what hangs over the shelves, none where nothing does.
    virtual Option<Bounds> ceilingBounds() const = 0;
};

/// What a holder or a surface lets the things on it carry.
struct StackingRules {
    /// Through the snap type named "Stacking" or "Food".
    bool allowStackingOnChildren = true;
    /// Through any other default snap type.
    bool allowSnappingOnItsChildren = true;
};

/// Blocks what the rules forbid on the holders of the item and of all that is on it, or lifts those blocks. Lifting
/// takes the same rules and the same tag.
void TryChangeChildrenInteractionStateStatic(const InteractableObjectBaseInit& holderObject,
                                             InteractableObjectBaseInit& snappedItem, bool applyRestrictions,
                                             StackingRules rules, const std::string& blockingTag);

/// Whether a stacking snap type, "Stacking" or "Food".
bool IsStackingType(const Handle<SnapType>& type);

/// Whether `item`, with all that it carries, put on the stack whose top is `stackTop` with its pivot at `at`, stays
/// below the next surface up of the furniture that the stack stands in, as a shelf's or a niche's ceiling. A stack
/// that does not stand on a surface of furniture with another over it has no such limit, and neither has a top that
/// could not itself be stacked, such as the groceries.
bool FitsBelowTheSurfaceAbove(const InteractableObjectBaseInit& stackTop, InteractableObjectBaseInit& item, Vector3 at);

/// Lifts from a snapped item the blocks of every holder and surface that it hangs on, before it leaves.
void TryChangeChildrenInteractionRecursive(InteractableObjectBaseInit& item);

} // namespace dv::game
