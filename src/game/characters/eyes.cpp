/*
 * Moves the pupils by placing them at an offset from their rest. While the character is visible, a
 * callback on each update either watches the picked-up object or idles with glances, and a custom
 * target takes precedence over both. Whether the eyes may move is worked out anew and kept in
 * _overrideEyesPosition, whose changes switch the bones between following the animation and being
 * driven from here. A change of skin puts the pupils back to rest.
 */
#include "game/characters/eyes.h"

#include "core/math/random.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/skeleton/bone_link.h"
#include "game/characters/character.h"
#include "game/figures/figure_runtime.h"
#include "game/objects/init_parameters.h"
#include "game/poses/character_runtime.h"
#include "kit/scheduling/timing.h"

namespace dv::game {

namespace {

// The offset is in world units, so callers scale the limits by the parent first. The depth stays
// that of the rest place.
void place(const EyeData& eye, Vector2 offset) {
    eye.trToMove->setPosition(eye.defaultPlacement->position() + Vector3(offset, 0));
}

// Keeps its sign: negative under a mirrored parent. Without a parent, local and world units are
// the same.
float scaleAround(const EyeData& eye) {
    const Transform* parent = eye.trToMove->parent();
    return parent ? parent->lossyScale().x : 1;
}

} // namespace

void EyeData::describe(TypeBuilder<EyeData>& type) {
    type.field("_trToMove", &EyeData::trToMove).notNull();
    type.field("_defaultPlacement", &EyeData::defaultPlacement).notNull();
}

void CustomFollowData::describe(TypeBuilder<CustomFollowData>& type) {
    type.base<Conditional>();
    type.field("_target", &CustomFollowData::target).notNull();
}

void FollowTargetData::describe(TypeBuilder<FollowTargetData>& type) {
    type.base<Conditional>();
    type.field("_customFollowData", &FollowTargetData::customFollowData);
    type.field("_eyes", &FollowTargetData::eyes);
    type.field("_bonesToDisable", &FollowTargetData::bonesToDisable).notNull();
    type.field("_transformToZeroOut", &FollowTargetData::transformToZeroOut).notNull();
    type.field("_moveLimits", &FollowTargetData::moveLimits);
    type.field("_minPeriod", &FollowTargetData::minPeriod).nonNegative();
    type.field("_maxPeriod", &FollowTargetData::maxPeriod).nonNegative();
}

void EyesSupport::describe(TypeBuilder<EyesSupport>& type) {
    type.field("_followTargetData", &EyesSupport::_followTargetData);
}

void EyesSupport::Initialize(SpineCharacter& character, const ITracker& tracker, bool setupFollowTarget) {
    // Without data nothing is subscribed, which is why the other methods use _followTargetData
    // unchecked.
    if (!_followTargetData) {
        return;
    }
    _character = character;
    if (setupFollowTarget) {
        follow(tracker);
    }
    character.animationInit().skinChanged().Subscribe(tracker, [this] { rest(); });
}

void EyesSupport::follow(const ITracker& tracker) {
    if (!_followTargetData->bonesToDisable.empty()) {
        _overrideEyesPosition.Subscribe(tracker, [this](bool isOverridden) { overrideBones(isOverridden); });
    }

    using Target = Handle<InteractableObjectBaseInit>;
    const Target own = _character->interactableObjectInit();
    const RxVal<bool> isVisible = own ? own->isVisibleRxCreate().AsVal() : RxValStatic(true);
    const RxVal<PickedUpObjects> pickedUp = own ? own->initParameters().pickedUpObjectsRx : RxVal<PickedUpObjects>();
    const auto whatToWatch = [own](bool visible, const PickedUpObjects& objects) {
        // Only the first picked-up object counts. If that is the character itself, it glances
        // about as if nothing were held, even when a toy is second in the list.
        return std::pair(visible, objects.empty() || objects.front() == own ? Target() : objects.front());
    };
    Zip(isVisible, pickedUp, whatToWatch)
        .SubscribeWithSubTracker(tracker, [this](const std::pair<bool, Target>& state, const ITracker& meanwhile) {
            if (!state.first) {
                return;
            }
            // Makes a glance due at once when the loop starts, instead of waiting out an old
            // period.
            _nextGlanceAt = None;
            ASync::OnUpdateTracked(
                [self = Handle(this), target = state.second] {
                    if (!self || !self->_character || !self->_character->getTransform()) {
                        return false;
                    }
                    // An empty target means that nothing is carried. One that was set but is gone
                    // is neither empty nor usable: the pupils then stay put until a new state
                    // arrives.
                    if (target.isEmpty()) {
                        self->idle();
                    } else if (target) {
                        self->watch(*target);
                    }
                    return true;
                },
                meanwhile);
        });
}

void EyesSupport::overrideBones(bool isOverridden) {
    for (const auto& bone : _followTargetData->bonesToDisable) {
        bone->setMode(isOverridden ? BoneLink::Mode::Override : BoneLink::Mode::Follow);
        bone->setLinksPosition(true);
        // Scale is linked only while following the animation; when overriding, just the position
        // is.
        bone->setLinksScale(!isOverridden);
    }
    zeroOut();
}

void EyesSupport::watch(const InteractableObjectBaseInit& pickedUp) {
    // Set before looking, so that the bones are switched by the time the pupils are placed.
    _overrideEyesPosition.setValue(mayMove());
    if (_overrideEyesPosition.value()) {
        lookAt(
            customTarget().GetOrElse(pickedUp.currentSortingData().WorldPosForCollisionCenter2D(pickedUp.transform())));
    }
}

void EyesSupport::idle() {
    if (const Option<Vector2> direction = _character->eyesDirectionOverride) {
        lookTowards(*direction);
        // When the override ends, a new glance follows at once.
        _nextGlanceAt = None;
        return;
    }
    const bool moves = mayMove();
    _overrideEyesPosition.setValue(moves);
    // The timer restarts even if the eyes may not move, so a glance missed that way is skipped and
    // not made up for. With periods of 2 and 5, one at 10 s puts the next between 12 and 15 s.
    if (!_nextGlanceAt || clocks().hasReached(Clock::Game, *_nextGlanceAt)) {
        if (moves) {
            lookTowards(looksRng().insideUnitCircle());
        }
        _nextGlanceAt =
            clocks().now(Clock::Game) + looksRng().range(_followTargetData->minPeriod, _followTargetData->maxPeriod);
    }
    // Comes after the glance and on every update, so a custom target replaces a glance made just
    // before.
    if (const Option<Vector2> target = customTarget()) {
        lookAt(*target);
    }
}

// A single running emotion that claims the eyes is enough to stop them. Without emotions only the
// authored conditions decide.
bool EyesSupport::mayMove() const {
    const auto emotions = _character->emotions();
    const auto holdsTheGaze = [](const auto& emotion) {
        return emotion && emotion->preventCharacterCodeFromMovingEyes();
    };
    return meetsConditions(_character->animationInit(), *_followTargetData) &&
           (!emotions || std::ranges::none_of(emotions->runningEmotions(), holdsTheGaze));
}

// The order of the list is the priority. An entry whose target is gone is passed over for the
// next.
Option<Vector2> EyesSupport::customTarget() const {
    for (const CustomFollowData& data : _followTargetData->customFollowData) {
        if (data.target && meetsConditions(_character->animationInit(), data)) {
            return Vector2(data.target->position());
        }
    }
    return None;
}

// Distance does not matter, only direction: the pupil goes to its full limit. With limits (0.2,
// 0.1), scale 1 and a point 3 right and 4 up, the direction is (0.6, 0.8) and the offset (0.12,
// 0.08). The direction is already in world space, so the scale loses its sign. A point on the rest
// place itself gives no offset, which avoids dividing by zero.
void EyesSupport::lookAt(Vector2 worldPoint) {
    for (const EyeData& eye : _followTargetData->eyes) {
        const Vector2 way = worldPoint - Vector2(eye.defaultPlacement->position());
        const float distance = glm::length(way);
        const Vector2 direction = distance > 1e-5f ? way / distance : Vector2(0);
        place(eye, direction * _followTargetData->moveLimits * std::abs(scaleAround(eye)));
    }
    zeroOut();
}

// With limits (0.2, 0.1) and a parent scale of -1, the direction (1, 0.5) gives the offset (-0.2,
// 0.05). A direction shorter than 1 moves the pupil only part of the way.
void EyesSupport::lookTowards(Vector2 direction) {
    for (const EyeData& eye : _followTargetData->eyes) {
        // Mirroring swaps left and right, but not up and down.
        const float scale = scaleAround(eye);
        place(eye, direction * _followTargetData->moveLimits * Vector2(scale, std::abs(scale)));
    }
    zeroOut();
}

void EyesSupport::rest() {
    for (const EyeData& eye : _followTargetData->eyes) {
        // Copied from local to local, which relies on the pupil and its rest place sharing a
        // parent.
        eye.trToMove->setLocalPosition(eye.defaultPlacement->localPosition());
    }
    zeroOut();
    _nextGlanceAt = None;
}

// Called last wherever pupils are placed or bones switched, so these transforms do not keep an
// offset from before.
void EyesSupport::zeroOut() {
    for (const auto& transform : _followTargetData->transformToZeroOut) {
        transform->setLocalPosition(Vector3(0));
    }
}

} // namespace dv::game
