#pragma once

#include "core/reactive/ref.h"
#include "game/characters/forward.h"
#include "game/figures/conditions.h"

namespace dv::engine {
class BoneLink;
}

namespace dv::game {

struct EyeData {
    static void describe(TypeBuilder<EyeData>& type);

    Handle<Transform> trToMove;
    /// Where the pupil rests.
    Handle<Transform> defaultPlacement;
};

/// Something to look at while its conditions hold.
struct CustomFollowData : TovoSpineConditions::Conditional {
    static void describe(TypeBuilder<CustomFollowData>& type);

    Handle<Transform> target;
};

/// Its conditions say when the eyes may move at all.
struct FollowTargetData : TovoSpineConditions::Conditional {
    static void describe(TypeBuilder<FollowTargetData>& type);

    /// The first that applies takes the gaze.
    std::vector<CustomFollowData> customFollowData;
    std::vector<EyeData> eyes;
    /// These drive their bones while the eyes are moved from here, and otherwise follow the animation.
    std::vector<Handle<BoneLink>> bonesToDisable;
    std::vector<Handle<Transform>> transformToZeroOut;
    /// How far a pupil may leave its rest, in its parent's units.
    Vector2 moveLimits{};
    /// Seconds between two glances.
    float minPeriod = 0;
    float maxPeriod = 0;
};

/// Moves the pupils. They follow what a finger carries, and otherwise glance about.
class EyesSupport final : public Object {
public:
    static void describe(TypeBuilder<EyesSupport>& type);

    /// The character has its figure by now. Without `setupFollowTarget` the pupils only rest.
    void Initialize(SpineCharacter& character, const ITracker& tracker, bool setupFollowTarget);

private:
    void follow(const ITracker& tracker);
    void overrideBones(bool isOverridden);
    void watch(const InteractableObjectBaseInit& pickedUp);
    void idle();

    bool mayMove() const;
    Option<Vector2> customTarget() const;
    void lookAt(Vector2 worldPoint);
    /// The direction is the character's own, and is mirrored with it.
    void lookTowards(Vector2 direction);
    void rest();
    void zeroOut();

    Option<FollowTargetData> _followTargetData;

    Handle<SpineCharacter> _character;
    RxRef<bool> _overrideEyesPosition;
    /// None when a glance is due.
    Option<double> _nextGlanceAt;
};

} // namespace dv::game
