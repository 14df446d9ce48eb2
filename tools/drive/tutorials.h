#pragma once

// Playthroughs that are about something else start past the first-start tutorials, which would otherwise take every
// touch outside the thing that they point at.

namespace dv::drive {

/// Counts each tutorial of the content as shown once, unless it already has been, so that none starts. Call it after
/// the application has started and before the game has built its menu.
void markTutorialsAsShown();

} // namespace dv::drive
