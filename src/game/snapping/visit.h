#pragma once

#include "core/objects/handle.h"
#include "game/forward.h"

#include <functional>
#include <vector>

namespace dv::game {

/// What a visitor answers for each object.
enum class VisitResult {
    Continue = 0,
    /// Skips what this object holds. The rest of the walk goes on.
    Break = 1,
};

/// It may unsnap, re-snap or destroy what it visits: a group is walked as it was when its turn came.
using ObjectVisitor = std::function<VisitResult(InteractableObjectBaseInit&)>;

/// A walk counts calls, not levels: three for each holder, and two for each group.
inline constexpr int MAX_VISIT_DEPTH = 120;

/// Visits the object and then, depth first, whatever its holder, surface or group holds. A branch that gets too deep
/// is logged and left.
void RunActionOnThisAndAllSnappedObjectsRecursive(InteractableObjectBaseInit& init, const ObjectVisitor& actionOnVisit,
                                                  int recursionDepth = 0);

/// Every holder, surface and group of the object, each once: a chair holds whoever sits in it and what lies on its seat
/// apart. A property that only forwards to another of them is left out, as that one stands for it.
std::vector<Handle<IObjectGroup>> HoldingPartsOf(const InteractableObjectBaseInit& init);

/// A property that keeps things out of sight within its object, which belong with it wherever it goes: what a bin has
/// swallowed and gives back when tapped.
class IKeepsObjectsOutOfSight {
public:
    virtual ~IKeepsObjectsOutOfSight() = default;
    /// Visits each thing it keeps, and what that holds, as a group visits its members.
    virtual void RunActionOnKeptObjects(const ObjectVisitor& actionOnVisit, int recursionDepth) = 0;
};

/// The visitor, made to go on also into what each object it visits keeps out of sight: for a walk over what must travel
/// or be saved together with an object. Other walks leave those things alone, as they are neither shown nor touched.
ObjectVisitor AlsoIntoKeptObjects(ObjectVisitor actionOnVisit);

} // namespace dv::game
