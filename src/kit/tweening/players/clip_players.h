#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/loop/routine.h"

namespace dv::kit {

/// Switches the player on, with its default clip showing whatever time it is given.
ClipState& holdDefaultClip(ClipPlayer& player);
/// Switches the player off. It is sampled first, in case this frame's posing is over already.
void poseAndRest(ClipPlayer& player);

/// Shows one moment of a player's default clip, and then switches the player off.
class OptiMomentFactorAnimation final : public Component {
public:
    static void describe(TypeBuilder<OptiMomentFactorAnimation>& type);

    /// A fraction of the clip's length.
    float GetF() const { return m_F; }
    void SetF(float f);

private:
    void onWake() override;
    void onEnable() override { SetF(m_F); }

    Routine WaitDisable();

    Handle<ClipPlayer> m_Animation;
    float m_F = 0;
    /// Keeps a looping clip from showing its first pose at 1.
    float m_LengthMul = 0.999f;
};

/// Makes a template stand for a clip of an `OptiListAnimation`.
class OptiListAnimationBrefab final : public Component {
public:
    static void describe(TypeBuilder<OptiListAnimationBrefab>& type);

    Handle<AnimationClip> Clip;
};

/// Plays clips by name, each fading in over the one before. They are loaded when first asked for, from the templates
/// in resources/Animations/<folder>/.
class OptiListAnimation final : public Component {
public:
    static void describe(TypeBuilder<OptiListAnimation>& type);

    /// Does nothing for an unknown name.
    void Play(const std::string& clipName);
    Handle<AnimationClip> GetClip(const std::string& clipName);

private:
    void onWake() override;
    void onEnable() override;
    void onDisable() override;

    void playNewestFromStart();
    void removeClips(const std::function<bool(const std::string&)>& isOver);
    Routine UpdateMethod();

    Handle<ClipPlayer> m_Animation;
    std::string m_InitialAnimation;
    std::string m_FolderName;

    /// The player's states that this has added, oldest first. Each `Play` has its own, so a clip can fade into itself.
    std::vector<std::string> m_Clips;
    std::map<std::string, Handle<AnimationClip>> m_Cache;
    int m_PlayCount = 0;
};

/// Puts one clip out of step with its neighbours each time it is enabled.
class RandomAnimationTimeAndSpeed final : public Component {
public:
    static void describe(TypeBuilder<RandomAnimationTimeAndSpeed>& type);

private:
    void onEnable() override;

    std::string m_AnimationName;
    Handle<ClipPlayer> m_Animation;
    Vector2 m_RandomSpeed{1, 1};
    /// In lengths of the clip.
    Vector2 m_RandomOffset{0, 1};
};

} // namespace dv::kit
