#pragma once

#include "game/forward.h"

#include <functional>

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

} // namespace dv::game
