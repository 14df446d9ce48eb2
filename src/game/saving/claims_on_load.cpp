#include "game/saving/claims_on_load.h"

#include "engine/loop/application.h"
#include "game/objects/interactable_object.h"

#include <map>

namespace dv::game {
namespace {

/// Whose each thing is, by the records of the loads under way. Handles are never used again, so the claims of one
/// load are never taken for another's; those of things that are no longer loading are let go as their load ends, or
/// as new ones come once many have gathered, should a load have been left before its end.
struct ClaimsOnLoad {
    struct Claim {
        Handle<const InteractableObjectBaseInit> claimant;
        bool warned = false;
    };
    std::map<Handle<const InteractableObjectBaseInit>, Claim> claims;
};

constexpr std::size_t LET_GO_PAST = 4096;

} // namespace

bool ClaimOnLoad(const InteractableObjectBaseInit& thing, const InteractableObjectBaseInit& claimant) {
    if (!thing.isLoadingSave()) {
        return true;
    }
    auto& claims = app().local<ClaimsOnLoad>().claims;
    if (claims.size() > LET_GO_PAST) {
        LetGoOfClaimsOfLoadsOver();
    }
    const auto [found, first] = claims.try_emplace(Handle(thing), ClaimsOnLoad::Claim{Handle(claimant)});
    const Handle<const InteractableObjectBaseInit>& firstClaimant = found->second.claimant;
    // A holder that is gone since has let go of it.
    if (first || firstClaimant == Handle(claimant) || !firstClaimant) {
        found->second.claimant = Handle(claimant);
        return true;
    }
    if (!std::exchange(found->second.warned, true)) {
        Log::Warning(format("`{}` is listed by `{}` and also by `{}`: it stays with `{}`, whose record lists it first.",
                            thing.objectId(), firstClaimant->objectId(), claimant.objectId(),
                            firstClaimant->objectId()));
    }
    return false;
}

void LetGoOfClaimsOfLoadsOver() {
    std::erase_if(app().local<ClaimsOnLoad>().claims,
                  [](const auto& entry) { return !entry.first || !entry.first->isLoadingSave(); });
}

std::size_t ClaimsOnLoadKept() {
    return app().local<ClaimsOnLoad>().claims.size();
}

} // namespace dv::game
