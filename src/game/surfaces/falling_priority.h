#pragma once

#include "game/touch/trigger_consumer.h"

#include <unordered_map>

namespace dv::game {

class ISizeRestrictionFitsCache;

/// Is the dragged side about to be dropped onto a surface of the other side, a piece of furniture that it covers well?
/// Such a contact is ranked by depth, so that the table top wins over whatever stands behind the table.
bool CalculatePrioritizeZForFallingOnSurfaces(const TriggerEvaluation& evaluation,
                                              ISizeRestrictionFitsCache& sizeRestrictionFitsCache);

/// Remembers those answers for one re-evaluation of the contacts, which asks for each many times.
class PrioritizeZForFallingOnSurfacesCache {
public:
    /// The size cache must last as long as this one.
    explicit PrioritizeZForFallingOnSurfacesCache(ISizeRestrictionFitsCache& sizeRestrictionFitsCache);

    bool PrioritizeZForFallingOnSurfaces(const TriggerEvaluation& evaluation);
    void Clear() { _answers.clear(); }

private:
    std::unordered_map<TriggerEvaluation, bool> _answers;
    ISizeRestrictionFitsCache& _sizeRestrictionFitsCache;
};

} // namespace dv::game
