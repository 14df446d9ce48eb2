/*
 * Drives a `ClipPlayer` in three ways: showing one moment of its default clip, fading through
 * clips loaded by name, and giving one clip a random speed and offset. The first holds the clip at
 * speed 0, sets its time and rests the player when the frame ends. The second keeps a list of
 * state names: `Play` appends to it, and a routine prunes it frame by frame until only the newest
 * is left. Both stop their old routines before they start new ones, so a stale one can't act on a
 * newer request.
 */
#include "kit/tweening/players/clip_players.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/scene/scene_object.h"

namespace dv::kit {
namespace {

constexpr float CROSS_FADE_SECONDS = 0.4f;
/// A clip shorter than this is a single pose.
constexpr float POSE_SECONDS = 0.0001f;

} // namespace

ClipState& holdDefaultClip(ClipPlayer& player) {
    player.setEnabled(true);
    player.play();
    ClipState& state = player.defaultState();
    state.setSpeed(0);
    return state;
}

void poseAndRest(ClipPlayer& player) {
    player.sample();
    player.setEnabled(false);
}

void OptiMomentFactorAnimation::describe(TypeBuilder<OptiMomentFactorAnimation>& type) {
    type.base<Component>();
    type.field("m_Animation", &OptiMomentFactorAnimation::m_Animation).notNull();
    type.field("m_F", &OptiMomentFactorAnimation::m_F);
    type.field("m_LengthMul", &OptiMomentFactorAnimation::m_LengthMul);
    type.method("SetF", &OptiMomentFactorAnimation::SetF);
}

// The player stays off here except between a `SetF` and the end of that frame.
void OptiMomentFactorAnimation::onWake() {
    m_Animation->defaultState().setSpeed(0);
    m_Animation->setEnabled(false);
}

void OptiMomentFactorAnimation::SetF(float f) {
    stopAllRoutines();
    m_F = f;
    ClipState& state = holdDefaultClip(*m_Animation);
    // A 2 s clip with the default multiplier is set to 0.999 s for an `f` of 0.5, and to 1.998 s
    // for 1. `f` is used as given, so its range is up to the caller.
    state.setTime(m_LengthMul * state.length() * f);
    startRoutine(WaitDisable());
}

Routine OptiMomentFactorAnimation::WaitDisable() {
    co_yield StepWait::endOfFrame();
    poseAndRest(*m_Animation);
}

void OptiListAnimationBrefab::describe(TypeBuilder<OptiListAnimationBrefab>& type) {
    type.base<Component>();
    type.field("Clip", &OptiListAnimationBrefab::Clip).notNull();
}

void OptiListAnimation::describe(TypeBuilder<OptiListAnimation>& type) {
    type.base<Component>();
    type.field("m_Animation", &OptiListAnimation::m_Animation).notNull();
    type.field("m_InitialAnimation", &OptiListAnimation::m_InitialAnimation);
    type.field("m_FolderName", &OptiListAnimation::m_FolderName);
    type.method("Play", &OptiListAnimation::Play);
}

// A cached handle counts only while its clip still exists; otherwise the clip is loaded again and
// the entry replaced. A failed load is not cached, so the next request tries again.
Handle<AnimationClip> OptiListAnimation::GetClip(const std::string& clipName) {
    if (const auto cached = m_Cache.find(clipName); cached != m_Cache.end() && cached->second) {
        return cached->second;
    }
    const auto holder =
        assets().loadResource<OptiListAnimationBrefab>(format("Animations/{}/{}", m_FolderName, clipName));
    if (!holder) {
        return {};
    }
    return m_Cache[clipName] = holder->Clip;
}

void OptiListAnimation::Play(const std::string& clipName) {
    const Handle<AnimationClip> clip = GetClip(clipName);
    if (!clip) {
        return;
    }
    // Has to be read before the player is switched on. The newest clip is then restarted, which
    // gives the new one something to fade in over.
    const bool wasResting = !m_Animation->isEnabled();
    m_Animation->setEnabled(true);
    if (wasResting && !m_Clips.empty()) {
        playNewestFromStart();
    }
    const bool isActive = sceneObject().isActiveInHierarchy();
    // The pruning routine isn't started while the object is inactive, so the old clips all go at
    // once. `onEnable` starts it later.
    if (!isActive) {
        removeClips([](const std::string&) { return true; });
    }
    // Playing `Idle` twice gives `Idle#1` and `Idle#2`.
    m_Clips.push_back(format("{}#{}", clipName, ++m_PlayCount));
    m_Animation->addClip(clip, m_Clips.back());
    m_Animation->crossFade(m_Clips.back(), CROSS_FADE_SECONDS);
    if (isActive) {
        stopAllRoutines();
        startRoutine(UpdateMethod());
    }
}

void OptiListAnimation::onWake() {
    if (!m_InitialAnimation.empty()) {
        Play(m_InitialAnimation);
    }
}

void OptiListAnimation::onEnable() {
    stopAllRoutines();
    if (m_Clips.empty()) {
        return;
    }
    // Fades that were under way are dropped, not resumed. The newest name is captured as a copy,
    // because erasing shifts the strings in the list during the test.
    removeClips([newest = m_Clips.back()](const std::string& name) { return name != newest; });
    m_Animation->setEnabled(true);
    playNewestFromStart();
    startRoutine(UpdateMethod());
}

void OptiListAnimation::onDisable() {
    if (m_Animation) {
        m_Animation->setEnabled(false);
    }
}

void OptiListAnimation::playNewestFromStart() {
    m_Animation->stop();
    m_Animation->play(m_Clips.back());
}

void OptiListAnimation::removeClips(const std::function<bool(const std::string&)>& isOver) {
    std::erase_if(m_Clips, [&](const std::string& name) {
        if (!isOver(name)) {
            return false;
        }
        m_Animation->removeClip(name);
        return true;
    });
}

// The newest clip is spared by the test, so the list can't run empty here. A state that the player
// no longer has counts as over.
Routine OptiListAnimation::UpdateMethod() {
    for (;;) {
        removeClips([this, newest = m_Clips.back()](const std::string& name) {
            const ClipState* state = m_Animation->state(name);
            return name != newest && !(state && state->isEnabled());
        });
        if (m_Clips.size() == 1) {
            break;
        }
        co_yield StepWait::nextFrame();
    }
    // Reached once the fades are over. A single pose needs no further updates, so the player can
    // rest; a longer clip leaves it running.
    if (const ClipState* state = m_Animation->state(m_Clips.back()); state && state->length() < POSE_SECONDS) {
        // At full weight, even if it had nothing to fade in over.
        playNewestFromStart();
        poseAndRest(*m_Animation);
    }
}

void RandomAnimationTimeAndSpeed::describe(TypeBuilder<RandomAnimationTimeAndSpeed>& type) {
    type.base<Component>();
    type.field("m_AnimationName", &RandomAnimationTimeAndSpeed::m_AnimationName).nonEmpty();
    type.field("m_Animation", &RandomAnimationTimeAndSpeed::m_Animation).notNull();
    type.field("m_RandomSpeed", &RandomAnimationTimeAndSpeed::m_RandomSpeed);
    type.field("m_RandomOffset", &RandomAnimationTimeAndSpeed::m_RandomOffset);
}

void RandomAnimationTimeAndSpeed::onEnable() {
    ClipState* state = m_Animation->state(m_AnimationName);
    if (!state) {
        throw std::out_of_range(format("RandomAnimationTimeAndSpeed: there is no clip `{}`.", m_AnimationName));
    }
    // By default the speed stays 1 and the clip may start anywhere. An offset of 0.25 puts a 2 s
    // clip at 0.5 s.
    state->setSpeed(rng().range(m_RandomSpeed.x, m_RandomSpeed.y));
    state->setNormalizedTime(rng().range(m_RandomOffset.x, m_RandomOffset.y));
}

} // namespace dv::kit
