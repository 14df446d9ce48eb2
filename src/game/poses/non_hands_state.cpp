/*
 * Builds the immutable states of what a character does apart from its hands, and works out which
 * case each one is. The factories and `withMain` all go through `of`, which puts the parts behind
 * a shared pointer; the case is not stored but derived from the parts that are present.
 */
#include "game/poses/non_hands_state.h"

namespace dv::game {

bool SnapperDataResolved::operator==(const SnapperDataResolved& other) const {
    return snapperData.snappedTo == other.snapperData.snappedTo &&
           snapperData.snapperObject == other.snapperData.snapperObject && snapperData.pair == other.snapperData.pair;
}

NonHandsState NonHandsState::SurfaceSnap(Handle<ISurface> surface, SurfaceSet set) {
    return SurfaceSnapWithEmotion(surface, {}, set);
}

NonHandsState NonHandsState::SurfaceSnapWithEmotion(Handle<ISurface> surface, SurfaceEmotion emotion, SurfaceSet set) {
    return of({.surface = surface, .surfaceEmotion = emotion, .surfaceEmotionSet = set});
}

NonHandsState NonHandsState::SnapperWithEmotion(const SnapperDataResolved& data, SnapperEmotion emotion,
                                                SnapperSet set) {
    return of({.snapperData = data, .snapperEmotion = emotion, .snapperEmotionSet = set});
}

NonHandsState NonHandsState::withMain(Main mainEmotion) const {
    Parts changed = parts();
    changed.mainEmotion = mainEmotion;
    // Cleared even when the main emotion is being removed, so MainEmotion_SurfaceSnap turns into
    // SurfaceSnap. The surface and its emotion set stay.
    changed.surfaceEmotion.reset();
    return of(std::move(changed));
}

NonHandsState::Case NonHandsState::which() const {
    const bool hasMain = !parts().mainEmotion.isEmpty();
    // A holder is tested first and so outranks a surface.
    if (parts().snapperData) {
        return hasMain ? Case::SnapperWithEmotionAndMainEmotion : Case::SnapperWithEmotion;
    }
    if (!isOnSurface()) {
        return hasMain ? Case::MainEmotion : Case::Nothing;
    }
    if (hasMain) {
        return Case::MainEmotion_SurfaceSnap;
    }
    return parts().surfaceEmotion.isEmpty() ? Case::SurfaceSnap : Case::SurfaceSnapWithEmotion;
}

NonHandsState NonHandsState::of(Parts parts) {
    NonHandsState state;
    state._parts = std::make_shared<const Parts>(std::move(parts));
    // Equality compares the shared pointers. Parts that amount to nothing are therefore swapped
    // for the null pointer, so that every such state equals `Nothing`.
    return state.which() == Case::Nothing ? Nothing() : state;
}

const NonHandsState::Parts& NonHandsState::parts() const {
    static const Parts NONE;
    return _parts ? *_parts : NONE;
}

} // namespace dv::game
