#pragma once

// Two records of one file that list one thing as theirs, as two shelves or a shelf and a hook that both hold a ball
// after a damaged or an earlier save: the thing can be in one place only.

#include <cstddef>
#include <string>

namespace dv::game {

class InteractableObjectBaseInit;

/// While its location loads, the first record that lists `thing` as held by or lying on `claimant` has it; a later
/// record that lists it too is passed over for it, with one warning for the thing. True for the first claim, and for
/// every claim on a thing that is not being loaded, which this does not keep.
bool ClaimOnLoad(const InteractableObjectBaseInit& thing, const InteractableObjectBaseInit& claimant);

/// Lets go of the claims of the loads that are over, and of things that are gone: called as a location's load ends,
/// after which nothing of it claims again.
void LetGoOfClaimsOfLoadsOver();

/// How many claims are kept now, of the loads under way and of those over whose claims have not yet been let go.
std::size_t ClaimsOnLoadKept();

} // namespace dv::game
