#pragma once

#include "core/types/type_fwd.h"
#include "engine/animation/animation_driver.h"
#include "engine/animation/animator_graph.h"

#include <memory>
#include <vector>

namespace dv::engine {

class PoseMixer;

/// Runs an `AnimatorGraph` on its object and the descendants: it plays the current state's clip and takes at most one
/// transition a frame. A field that one state keys goes back to its rest value in a state that does not.
///
/// Disabling the animator freezes it. Deactivating its object returns it to the first state and the authored
/// parameters, unless it keeps its state. Everything here works while the object is inactive.
class Animator final : public AnimationDriver {
public:
    static void describe(TypeBuilder<Animator>& type);
    Animator();
    ~Animator() override;

    const Handle<AnimatorGraph>& graph() const { return _graph; }
    /// Starts afresh with another graph.
    void setGraph(Handle<AnimatorGraph> graph);

    float speed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    bool keepsStateWhenInactive() const { return _keepStateWhenInactive; }
    void setKeepStateWhenInactive(bool keep) { _keepStateWhenInactive = keep; }

    /// In the authored order, with their present values.
    const std::vector<AnimatorParameter>& parameters() const;
    /// Null if there is none of that name.
    const AnimatorParameter* findParameter(std::string_view name) const;

    // With no parameter of that name and kind, a getter gives zero and a setter logs a warning.
    bool getBool(std::string_view name) const { return valueOf(name) != 0; }
    int getInt(std::string_view name) const { return static_cast<int>(valueOf(name)); }
    float getFloat(std::string_view name) const { return static_cast<float>(valueOf(name)); }
    void setBool(std::string_view name, bool value) { set(name, AnimatorParameterKind::Bool, value ? 1 : 0); }
    void setInt(std::string_view name, int value) { set(name, AnimatorParameterKind::Int, value); }
    void setFloat(std::string_view name, float value) { set(name, AnimatorParameterKind::Float, value); }
    /// It stays set until a transition uses it.
    void setTrigger(std::string_view name) { set(name, AnimatorParameterKind::Trigger, 1); }
    void resetTrigger(std::string_view name) { set(name, AnimatorParameterKind::Trigger, 0); }

    /// The state that it is in, or is fading to. Empty without a graph.
    std::string stateName() const;
    /// How much of that state's clip has played, in lengths. It keeps growing past 1.
    float normalizedTime() const { return static_cast<float>(_current.progress); }

    /// Moves the current state to that time, without entering it again.
    void seek(float normalizedTime);
    /// The same, and poses the object now. Disable the animator to keep the pose.
    void sampleAt(float normalizedTime);
    /// Goes straight to a state. False if there is none of that name.
    bool play(std::string_view stateName, float normalizedTime = 0);

    /// This animator's own behaviours of one class, in the order of the states.
    template <class T>
    std::vector<T*> behaviours() {
        std::vector<T*> found;
        for (const Behaviour& behaviour : allBehaviours()) {
            if (T* match = dynamic_cast<T*>(behaviour.instance.get())) {
                found.push_back(match);
            }
        }
        return found;
    }

    void advance(float seconds) override;

private:
    /// One stay in a state.
    struct Visit {
        std::size_t state = 0;
        double progress = 0;
        float weight = 1;
        bool justStarted = true;
    };

    struct Behaviour {
        std::size_t state;
        Owned<StateBehaviour> instance;
    };

    void onEnable() override;
    void onDisable() override;
    std::vector<Handle<AnimationClip>> authoredClips() const override;
    void onExpire() override;

    bool hasStates() const { return _graph && !_graph->states().empty(); }
    const AnimatorState& stateOf(const Visit& visit) const { return _graph->states().at(visit.state); }
    double valueOf(std::string_view name) const;
    void set(std::string_view name, AnimatorParameterKind kind, double value);
    void rewind();

    const std::vector<Behaviour>& allBehaviours();
    void report(std::size_t state, void (StateBehaviour::*callback)(Animator&));

    std::vector<const ClipEvent*> moveOn(float seconds);
    double clipTime(const Visit& visit) const;
    const AnimatorTransition* chooseTransition(double progressBefore) const;
    bool isOpen(const AnimatorTransition& transition, double progressBefore) const;
    bool isTrigger(const AnimatorCondition& condition) const;
    void enter(std::size_t state, double progress, float fadeSeconds);
    void pose();

    Handle<AnimatorGraph> _graph;
    float _speed = 1;
    bool _keepStateWhenInactive = false;

    /// Empty until one is set; up to then the graph's own are the present values.
    std::vector<AnimatorParameter> _parameters;
    std::vector<Behaviour> _behaviours;
    std::unique_ptr<PoseMixer> _mixer;
    Visit _current;
    /// The states that are fading out, whose weights add up to what `_current` lacks.
    std::vector<Visit> _fading;
    float _fadeSeconds = 0;
    bool _hasEntered = false;
    bool _hasBehaviours = false;
    /// The state and moment last shown alone, so that an animator at rest writes nothing.
    Option<std::pair<std::size_t, float>> _shown;
};

} // namespace dv::engine
