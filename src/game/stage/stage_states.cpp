/*
 * Cycles a switch through decorations, each a group of states that come and go together.
 * StateChanger turns each configured component into a runtime object through Initialize and from
 * then on drives those objects with Show and Hide. These drop repeated requests and hand the rest
 * to ShowInternal and HideInternal, where a state switches an object, starts a movement to a
 * marker or slides its parts. A slide starts from where its parts are at that moment, so a switch
 * in mid-slide turns round without a jump.
 */
#include "game/stage/stage_states.h"

#include "core/types/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"

namespace dv::game {

void StageSettings::describe(TypeBuilder<StageSettings>& type) {
    type.field("appearDuration", &StageSettings::appearDuration);
    type.field("disappearDuration", &StageSettings::disappearDuration);
    type.field("appearEase", &StageSettings::appearEase);
    type.field("disappearEase", &StageSettings::disappearEase);
    type.field("moveDuration", &StageSettings::moveDuration);
    type.field("moveEase", &StageSettings::moveEase);
    type.field("showAudio", &StageSettings::showAudio);
    type.field("hideAudio", &StageSettings::hideAudio);
}

// The settings are copied into a const member, so later edits to the caller's settings do not
// reach states that already exist.
StateChangerStateInit::StateChangerStateInit(const StageSettings& settings, AudioManagerInit& audio)
    : settings(settings), audio(audio) {}

void StateChangerStateInit::Show(bool isImmediately) {
    if (isImmediately || !_isShown) {
        ShowInternal(isImmediately);
    }
    // Records the request, not the outcome: it turns true even if ShowInternal found nothing to
    // act on or its movement is still under way.
    _isShown = true;
}

// A state starts out as not shown, so a first Hide that is not immediate does nothing, even if the
// object is visible in the scene. An immediate one ignores the flag and so brings the two into
// agreement.
void StateChangerStateInit::Hide(bool isImmediately) {
    if (isImmediately || _isShown) {
        HideInternal(isImmediately);
    }
    _isShown = false;
}

// Switching on and off

void EnableDisableState::describe(TypeBuilder<EnableDisableState>& type) {
    type.base<Component>();
    type.field("_enableDisableObject", &EnableDisableState::_enableDisableObject).notNull();
}

Owned<StateChangerStateInit> EnableDisableState::Initialize(const StageSettings& settings, AudioManagerInit& audio) {
    return makeOwned<EnableDisableStateInit>(*this, settings, audio);
}

void EnableDisableStateInit::ShowInternal(bool) {
    if (_backing && _backing->_enableDisableObject) {
        _backing->_enableDisableObject->setActive(true);
    }
}

void EnableDisableStateInit::HideInternal(bool) {
    if (_backing && _backing->_enableDisableObject) {
        _backing->_enableDisableObject->setActive(false);
    }
}

// Moving to a marker

void MoveTransformState::describe(TypeBuilder<MoveTransformState>& type) {
    type.base<Component>();
    type.field("_object", &MoveTransformState::_object).notNull();
    type.field("_position", &MoveTransformState::_position).notNull();
}

Owned<StateChangerStateInit> MoveTransformState::Initialize(const StageSettings& settings, AudioManagerInit& audio) {
    return makeOwned<MoveTransformStateInit>(*this, settings, audio);
}

void MoveTransformStateInit::ShowInternal(bool) {
    if (!_backing || !_backing->_object || !_backing->_position) {
        return;
    }
    // Where the marker is now, as a place beside the moved transform's parent: the depth that the sorting gives the
    // stage is its parents', so that a move aimed at a world place would leave the moved part at the depth the stage
    // had when the move began, in front of or behind everything else once the stage is sorted. The movement ends with
    // the moved transform, and nothing else stops it.
    Transform& moved = *_backing->_object;
    const Vector3 mark = _backing->_position->position();
    // Without a parent, local and world places are the same. Under an unrotated, unscaled parent
    // at (10, 0, 0), a marker at (12, 0, 0) gives (2, 0, 0).
    const Vector3 to = moved.parent() ? moved.parent()->inverseTransformPoint(mark) : mark;
    tweenLocalPosition(moved, to, settings.moveDuration).ease(settings.moveEase);
}

// Sliding parts

void ScenePart::describe(TypeBuilder<ScenePart>& type) {
    type.field("_transform", &ScenePart::_transform).notNull();
    type.field("_showPosition", &ScenePart::_showPosition);
    type.field("_hidePosition", &ScenePart::_hidePosition);
}

// Kept in local space, as MoveTo uses it, so the place holds only while the part stays under the
// same parent.
void ScenePart::SetShowPosition() {
    if (_transform) {
        _showPosition = _transform->localPosition();
    }
}

void ScenePart::SetHidePosition() {
    if (_transform) {
        _hidePosition = _transform->localPosition();
    }
}

void TweenState::describe(TypeBuilder<TweenState>& type) {
    type.base<Component>();
    type.field("_sceneParts", &TweenState::_sceneParts);
}

Owned<StateChangerStateInit> TweenState::Initialize(const StageSettings& settings, AudioManagerInit& audio) {
    return makeOwned<TweenStateInit>(*this, settings, audio);
}

// The motion owns copies of its moves and does not depend on this object, so it has to be stopped
// here or it could go on moving the parts.
TweenStateInit::~TweenStateInit() {
    if (_tweener) {
        _tweener->kill();
    }
}

void TweenStateInit::ShowInternal(bool isImmediately) {
    if (!isImmediately) {
        playSound(_maybeShowAudioTracker, settings.showAudio);
    }
    MoveTo(true, isImmediately, settings.appearDuration, settings.appearEase);
}

void TweenStateInit::HideInternal(bool isImmediately) {
    if (!isImmediately) {
        playSound(_maybeHideAudioTracker, settings.hideAudio);
    }
    MoveTo(false, isImmediately, settings.disappearDuration, settings.disappearEase);
}

void TweenStateInit::playSound(Option<AudioTrack>& track, const Handle<AudioContainer>& container) {
    // None means that no track has been asked for yet. An empty AudioTrack is stored when there is
    // no container, manager or first transform, and that result is kept too, so later calls stay
    // silent without trying again.
    if (!track) {
        const auto parts = _backing ? _backing->sceneParts() : std::span<const ScenePart>();
        const bool placed = !parts.empty() && parts.front()._transform;
        track = container && placed && audio ? audio->CreateAudio(*parts.front()._transform, *container) : AudioTrack();
    }
    if (*track) {
        (*track)->PlayOnce().forget();
    }
}

void TweenStateInit::MoveTo(bool isForward, bool isImmediately, float duration, EaseKind ease) {
    // The old slide has to end before anything else, or it would go on writing positions over the
    // immediate placement or the new slide.
    if (_tweener) {
        _tweener->kill();
        _tweener = None;
    }
    if (!_backing) {
        return;
    }
    struct Move {
        Handle<Transform> transform;
        Vector3 start;
        Vector3 target;
    };
    std::vector<Move> moves;
    for (const ScenePart& part : _backing->sceneParts()) {
        if (part._transform) {
            moves.push_back({part._transform, part._transform->localPosition(),
                             isForward ? part._showPosition : part._hidePosition});
        }
    }
    if (isImmediately) {
        for (const Move& move : moves) {
            move.transform->setLocalPosition(move.target);
        }
        return;
    }
    // The first part sets the timing for all, so without its transform no slide starts. The
    // immediate path above does not need it.
    const auto parts = _backing->sceneParts();
    if (parts.empty() || !parts.front()._transform) {
        return;
    }

    // How far along from shown to hidden the first part is. Parts whose two places are one are taken as at the far
    // end, so that the whole duration is left.
    const ScenePart& first = parts.front();
    const Vector3 segment = first._hidePosition - first._showPosition;
    const float lengthSquared = glm::dot(segment, segment);
    // Projects the first part onto its line from shown to hidden. With shown at 0, hidden at 10
    // and the part at 4, this is 0.4: showing then takes 0.4 of the duration and hiding 0.6, so
    // 0.12 s of 0.3 s or 0.09 s of 0.15 s.
    const float along =
        lengthSquared > 0
            ? std::clamp(glm::dot(first._transform->localPosition() - first._showPosition, segment) / lengthSquared,
                         0.f, 1.f)
            : (isForward ? 1.f : 0.f);
    const float remaining = isForward ? along : 1 - along;

    const auto motion = [moves]() -> engine::TweenStep {
        return [moves](float progress) {
            // An ease that overshoots cannot carry a part beyond its start or target.
            const float clamped = std::clamp(progress, 0.f, 1.f);
            for (const Move& move : moves) {
                // Tested at every step, since the slide runs on after MoveTo has returned.
                if (move.transform) {
                    move.transform->setLocalPosition(move.start + (move.target - move.start) * clamped);
                }
            }
        };
    };
    _tweener = engine::tweenMotion(motion, remaining * duration).ease(ease).linkTo(first._transform->sceneObject());
}

// The changer

void StateChangerStateArray::describe(TypeBuilder<StateChangerStateArray>& type) {
    type.field("states", &StateChangerStateArray::states).notNull();
}

void StateChanger::InitializedStatesArray::SetActive(bool isActive, bool isImmediately) const {
    for (const Owned<StateChangerStateInit>& state : _decorations) {
        if (isActive) {
            state->Show(isImmediately);
        } else {
            state->Hide(isImmediately);
        }
    }
}

// Calls neither Show nor Hide: decoration 0 counts as current, but its states are still marked as
// not shown until SetDecorationsToSpecific runs.
StateChanger::StateChanger(std::span<const StateChangerStateArray> states, const StageSettings& settings,
                           AudioManagerInit& audioManager) {
    for (const StateChangerStateArray& decoration : states) {
        std::vector<Owned<StateChangerStateInit>> initialized;
        for (const Handle<StateChangerState>& state : decoration.states) {
            if (state) {
                initialized.push_back(state->Initialize(settings, audioManager));
            }
        }
        // A decoration left without states still takes its place, so numbers keep matching the
        // configured list.
        _initializedStates.emplace_back(std::move(initialized));
    }
}

// With three decorations the cycle runs 0, 1, 2, 0. A kept number past the end, such as 7, also
// leads back to 0, and so does -1.
void StateChanger::ChangeDecorations() {
    const int next = _currentDecoration + 1;
    SetDecorationsToSpecific(next < decorationCount() ? next : 0, false);
}

void StateChanger::SetDecorationsToSpecific(int decorationNumber, bool isImmediately) {
    // Goes in list order, not hides first: changing from 2 to 0 shows 0 before it hides 2. An
    // object shared by both would therefore end up hidden.
    for (int i = 0; i < decorationCount(); ++i) {
        _initializedStates[static_cast<std::size_t>(i)].SetActive(i == decorationNumber, isImmediately);
    }
    _currentDecoration = decorationNumber;
}

} // namespace dv::game
