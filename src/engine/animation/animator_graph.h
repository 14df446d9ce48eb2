#pragma once

#include "core/types/type_fwd.h"
#include "engine/animation/animation_clip.h"

#include <string>
#include <vector>

namespace dv::engine {

class Animator;

enum class AnimatorParameterKind { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    /// Flags and triggers are 0 or 1.
    double value = 0;

    bool operator==(const AnimatorParameter&) const = default;
};

/// Authored as {"Open": false, "Variant": 0, "Speed": 1.0, "Wave": "trigger"}.
struct AnimatorParameters {
    static AnimatorParameters fromJson(const Json& json);
    bool operator==(const AnimatorParameters&) const = default;

    std::vector<AnimatorParameter> all;
};

/// Authored as "Open", "!Open", or a comparison with ==, !=, <, <=, > or >= such as "Speed > 0.5".
struct AnimatorCondition {
    enum class Test { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    static AnimatorCondition fromJson(const Json& json);
    bool holdsFor(double value) const;
    bool operator==(const AnimatorCondition&) const = default;

    std::string parameter;
    Test test = Test::NotEqual;
    double operand = 0;
};

struct AnimatorTransition {
    static void describe(TypeBuilder<AnimatorTransition>& type);

    std::string to;
    /// All must hold. Taking the transition resets the triggers among them.
    std::vector<AnimatorCondition> when;
    /// How much of its clip the state must have played, in lengths. A transition without conditions waits for 1.
    Option<float> exitTime;
    /// Seconds of cross-fade.
    float duration = 0;
};

/// Code that is attached to a state. Every animator has its own copy of it.
class StateBehaviour : public Object {
public:
    const std::string& stateName() const { return _stateName; }

    virtual void onStateEnter(Animator& /*animator*/) {}
    /// In each frame after the one in which the state was entered.
    virtual void onStateUpdate(Animator& /*animator*/) {}
    /// As the transition out of the state begins.
    virtual void onStateExit(Animator& /*animator*/) {}

private:
    friend class Animator;
    std::string _stateName;
};

struct AnimatorState {
    static void describe(TypeBuilder<AnimatorState>& type);

    /// Whichever of the two clips it has. A state without one shows the rest pose.
    Handle<AnimationClip> motion() const { return ownClip ? ownClip.handle() : clip; }

    std::string name;
    Handle<AnimationClip> clip;
    /// A clip that is written in place.
    Owned<AnimationClip> ownClip;
    /// A negative speed plays the clip from its end to its start.
    float speed = 1;
    /// A parameter that multiplies the speed.
    std::string speedParameter;
    /// Tried in order.
    std::vector<AnimatorTransition> transitions;
    std::vector<Owned<StateBehaviour>> behaviours;
};

/// The states, transitions and parameters that animators share. It starts in its first state.
/// docs/authoring/animation.md describes the file.
class AnimatorGraph final : public Asset {
public:
    static void describe(TypeBuilder<AnimatorGraph>& type);

    const std::vector<AnimatorParameter>& parameters() const { return _parameters.all; }
    const std::vector<AnimatorState>& states() const { return _states; }
    /// Transitions out of every state, tried before the state's own.
    const std::vector<AnimatorTransition>& fromAnyState() const { return _fromAnyState; }
    Option<std::size_t> findState(std::string_view name) const;

private:
    void checkNames() const;

    AnimatorParameters _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _fromAnyState;
};

} // namespace dv::engine
