#pragma once

#include "game/characters/forward.h"
#include "game/snapping/custom_snapper.h"

namespace dv::game {

class ITovoSpineCharacterNonHandsEmotionMain;
class ITovoSpineCharacterNonHandsEmotionSnapper;
class ITovoSpineCharacterNonHandsEmotionSnapperSet;
class ITovoSpineCharacterNonHandsEmotionSurface;
class ITovoSpineCharacterNonHandsEmotionSurfaceSet;

/// How a character sits in a holder. The pair is one of character types.
struct SnapperDataResolved {
    SnapperData snapperData;

    CharacterSnapPair characterSnapPair() const { return *snapperData.pair.asCharacter(); }

    std::string ToString() const { return snapperData.ToString(); }
    bool operator==(const SnapperDataResolved& other) const;
};

/// What a character does apart from its hands: a main emotion, sitting in a holder, standing on a surface that has
/// emotions, or some of these together. It never changes and is cheap to copy.
///
/// Each state that is made differs from every other, so setting it always tells the subscribers. Only `Nothing` is one
/// and the same.
class NonHandsState {
public:
    using Main = Handle<ITovoSpineCharacterNonHandsEmotionMain>;
    using SnapperEmotion = Handle<ITovoSpineCharacterNonHandsEmotionSnapper>;
    using SnapperSet = Handle<ITovoSpineCharacterNonHandsEmotionSnapperSet>;
    using SurfaceEmotion = Handle<ITovoSpineCharacterNonHandsEmotionSurface>;
    using SurfaceSet = Handle<ITovoSpineCharacterNonHandsEmotionSurfaceSet>;

    /// The numbers are stored, so they never change.
    enum class Case {
        MainEmotion = 0,
        MainEmotion_SurfaceSnap = 1,
        Nothing = 2,
        SnapperWithEmotion = 3,
        SnapperWithEmotionAndMainEmotion = 4,
        SurfaceSnap = 5,
        SurfaceSnapWithEmotion = 6,
    };

    static NonHandsState Nothing() { return {}; }
    static NonHandsState SurfaceSnap(Handle<ISurface> surface, SurfaceSet set);
    static NonHandsState SurfaceSnapWithEmotion(Handle<ISurface> surface, SurfaceEmotion emotion, SurfaceSet set);
    static NonHandsState SnapperWithEmotion(const SnapperDataResolved& data, SnapperEmotion emotion, SnapperSet set);

    /// The same place with that main emotion, or without one for an empty handle. A surface's own emotion gives way.
    NonHandsState withMain(Main mainEmotion) const;

    Case which() const;
    bool isOnSurface() const { return !surface().isEmpty(); }

    // A handle is empty for what the state does not have.
    Main nullableMainEmotion() const { return parts().mainEmotion; }
    SnapperEmotion nullableSnapperEmotion() const { return parts().snapperEmotion; }
    SurfaceEmotion nullableSurfaceEmotion() const { return parts().surfaceEmotion; }
    SnapperSet nullableSnapperEmotionSet() const { return parts().snapperEmotionSet; }
    SurfaceSet nullableSurfaceEmotionSet() const { return parts().surfaceEmotionSet; }
    Option<SnapperDataResolved> maybeSnapperData() const { return parts().snapperData; }
    Handle<ISurface> surface() const { return parts().surface; }
    /// The same, but empty while a main emotion plays.
    Handle<ISurface> maybeSuface() const { return nullableMainEmotion().isEmpty() ? surface() : nullptr; }

    bool operator==(const NonHandsState&) const = default;

private:
    struct Parts {
        Main mainEmotion = {};
        Option<SnapperDataResolved> snapperData = None;
        SnapperEmotion snapperEmotion = {};
        SnapperSet snapperEmotionSet = {};
        Handle<ISurface> surface = {};
        SurfaceEmotion surfaceEmotion = {};
        SurfaceSet surfaceEmotionSet = {};
    };

    static NonHandsState of(Parts parts);
    const Parts& parts() const;

    std::shared_ptr<const Parts> _parts;
};

} // namespace dv::game
