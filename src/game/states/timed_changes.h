#pragma once

// What the states share that take a value to its target over time.

#include "game/states/object_state.h"

namespace dv::game {

class RunningChange;

/// How a value gets to a state's target, and what happens on the way.
struct TimedChange {
    static void describe(TypeBuilder<TimedChange>& type);

    void Init(AudioManagerInit& audioManager);
    void runStart(const StateContext& context, bool isImmediate);
    void runCancel(const StateContext& context, bool isImmediate);
    /// The cancel list, and then the finish list.
    void runArrival(const StateContext& context, bool isImmediate);

    /// For each second.
    float speed = 0.3f;
    Duration delayBeforeStart;
    TriggeredActionsWithTarget actionsOnFinish;
    TriggeredActionsWithTarget actionsOnStart;
    TriggeredActionsWithTarget actionsOnCancel;
};

/// A list that runs some seconds after the start.
struct TimeSpentActions {
    static void describe(TypeBuilder<TimeSpentActions>& type);

    float timeSpent = 0;
    TriggeredActionsWithTarget actions;
};

struct TimedChangeWithTimers : TimedChange {
    static void describe(TypeBuilder<TimedChangeWithTimers>& type);

    void Init(AudioManagerInit& audioManager);
    void startTimers(const StateContext& context, const RunningChange& change);

    std::vector<TimeSpentActions> timeSpentActions;
};

template <class Target, class Change = TimedChangeWithTimers>
struct TimedStateData : Change {
    static void describe(TypeBuilder<TimedStateData>& type) {
        type.template base<Change>();
        type.field("_target", &TimedStateData::target);
    }

    Target target{};
};

/// The life of one change. Its own actions may end it at any point, by applying another state or by destroying the
/// object, so whoever runs a list asks `isOver` afterwards. Copies are the same change.
class RunningChange {
public:
    /// Ends this one, and puts a new one in its place.
    RunningChange restart();
    void end() const;
    bool isOver() const { return !_state || _state->isOver; }
    /// Ends what it is given at once, if the change is over.
    const ITracker& tracker() const { return _state->tracker; }
    /// Takes the step now and in every further frame, until that returns false or the change is over.
    void everyFrame(std::function<bool()> step, SceneObject* on = nullptr) const;

private:
    struct State {
        DisposableOneUseTracker tracker{DisposableOneUseTracker::LateUse::Expected};
        bool isOver = false;
    };

    std::shared_ptr<State> _state;
};

/// The base of the kinds whose settings are a `TimedStateData`.
template <class StateData>
class TimedState : public ObjectState<StateData> {
public:
    static void describe(TypeBuilder<TimedState>& type) {
        type.template base<ObjectState<StateData>>();
        type.field("_mustChangeBackToDefault", &TimedState::_mustChangeBackToDefault);
    }

    void Initialize(InteractableObjectBaseInit& init) override {
        this->forEachSettings([&](StateData& data) { data.Init(init.audio()); });
        init.sceneObjectTracker().Track([self = Handle(this)] {
            if (self) {
                self->Dispose();
            }
        });
    }
    void Dispose() override { _change.end(); }

protected:
    bool _mustChangeBackToDefault = true;
    RunningChange _change;
};

/// Equal but for rounding: closer than a millionth of the larger, or than eight of the smallest floats there are.
inline bool ApproxSame(float a, float b) {
    constexpr float TINY = 8 * std::numeric_limits<float>::denorm_min();
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), TINY);
}
/// The same in every component.
template <int N>
bool ApproxSame(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    return std::ranges::all_of(std::views::iota(0, N), [&](int i) { return ApproxSame(a[i], b[i]); });
}

/// Less than a hundred-thousandth apart.
template <int N>
bool EqualAsVectors(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    return SqrMagnitude(a - b) < 9.9999994e-11f;
}

/// Writes each component under one letter of `keys`.
template <int N>
void writeComponents(Json& obj, std::string_view keys, const glm::vec<N, float>& value) {
    for (int i = 0; i < N; ++i) {
        obj[keys.substr(i, 1)] = value[i];
    }
}

/// None unless all are there.
template <int N>
Option<glm::vec<N, float>> readComponents(const Json& obj, std::string_view keys) {
    glm::vec<N, float> value(0);
    for (int i = 0; i < N; ++i) {
        const Json* component = obj.find(keys.substr(i, 1));
        if (!component) {
            return None;
        }
        value[i] = component->asFloat();
    }
    return value;
}

} // namespace dv::game
