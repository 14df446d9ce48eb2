#pragma once

#include "engine/loop/clocks.h"
#include "game/states/timed_changes.h"
#include "kit/scheduling/async.h"

namespace dv::game {

/// Moves a float or a `Vector2` towards the target of the current state, while the object is in sight. A state that
/// was started last is not started again. The value is saved unless it is the default state's.
template <class NumberSerialized, class NumberLerped>
class LerpNumbersOverTimeBase : public TimedState<TimedStateData<NumberSerialized>> {
public:
    using StateData = TimedStateData<NumberSerialized>;

    static void describe(TypeBuilder<LerpNumbersOverTimeBase>& type) {
        type.template base<TimedState<StateData>>();
        type.field("_alwaysDoImmediately", &LerpNumbersOverTimeBase::_alwaysDoImmediately);
    }

    void Initialize(InteractableObjectBaseInit& init) override {
        TimedState<StateData>::Initialize(init);
        _beingCulled = init;
    }

    bool WriteToSaveJObject(Json& obj) const override {
        if (isDefault(current())) {
            return false;
        }
        if constexpr (IS_FLOAT) {
            obj["v"] = current();
        } else {
            writeComponents(obj, "xy", current());
        }
        return true;
    }

    /// A value that was saved on its way goes on from there, without the start list.
    void ApplyStateFromSave(const Json& obj, const StateContext& context) final {
        const Option<NumberLerped> saved = readSaved(obj);
        if (!saved) {
            return;
        }
        setCurrent(*saved);
        if (_runningData && !_isMoving && !this->_change.isOver()) {
            const NumberLerped target = ToLerped(_runningData->target);
            if (!ApproxSame(current(), target) && !staysShortOf(target)) {
                _isMoving = true;
                moveWhileVisible(*_runningData, context, RunningChange(this->_change));
            }
        }
    }

protected:
    virtual NumberLerped current() const = 0;
    virtual void setCurrent(NumberLerped value) = 0;
    virtual NumberLerped ToLerped(const NumberSerialized& serialized) const = 0;
    /// It never jumps, and goes on following its target after it has arrived.
    virtual bool runAllTheTime() const { return false; }

    virtual Option<NumberLerped> readSaved(const Json& obj) const {
        if constexpr (IS_FLOAT) {
            return obj.contains("v") ? Some(obj.at("v").asFloat()) : None;
        } else {
            return readComponents<2>(obj, "xy");
        }
    }

private:
    static constexpr bool IS_FLOAT = std::same_as<NumberLerped, float>;

    bool isDefault(NumberLerped value) const { return ApproxSame(value, ToLerped(this->defaultState().target)); }
    bool staysShortOf(NumberLerped target) const {
        return !this->_mustChangeBackToDefault && isDefault(target) && !runAllTheTime();
    }

    void SetStateEnabled(StateData& data, const StateChange& change) final {
        if (!change.args.isInitialized) {
            if (const NumberLerped target = ToLerped(data.target); !ApproxSame(current(), target)) {
                setCurrent(target);
            }
            return;
        }
        if (&data == _runningData) {
            return;
        }
        const bool isImmediate = change.isImmediate() || _alwaysDoImmediately;
        const RunningChange run = this->_change.restart();
        _isMoving = false;
        if (StateData* previous = std::exchange(_runningData, &data)) {
            previous->runCancel(change, isImmediate);
            if (run.isOver()) {
                return;
            }
        }
        const NumberLerped target = ToLerped(data.target);
        // For a kind that does more than store the value.
        setCurrent(current());

        if (isImmediate && !runAllTheTime()) {
            jump(data, target, change, run);
        } else if (!staysShortOf(target)) {
            _isMoving = true;
            const auto start = [this, &data, change, run] {
                data.runStart(change, false);
                if (!run.isOver()) {
                    moveWhileVisible(data, change, run);
                    data.startTimers(change, run);
                }
            };
            ASync::WithDelayTracked(data.delayBeforeStart.totalSeconds(), start, run.tracker());
        }
    }

    void jump(StateData& data, NumberLerped target, const StateContext& context, const RunningChange& run) {
        data.runStart(context, true);
        if (!run.isOver()) {
            setCurrent(target);
            data.runArrival(context, true);
            data.startTimers(context, run);
        }
    }

    void moveWhileVisible(StateData& data, const StateContext& context, const RunningChange& run) {
        _hasArrived = false;
        const auto onVisible = [this, &data, context](bool isVisible, const ITracker& meanwhile) {
            if (isVisible && _isMoving) {
                ASync::OnUpdateTracked([this, &data, context] { return step(data, context); }, meanwhile);
            }
        };
        _beingCulled->isVisibleRxCreate().SubscribeWithSubTracker(run.tracker(), onVisible);
    }

    bool step(StateData& data, const StateContext& context) {
        const RunningChange run = this->_change;
        const NumberLerped target = ToLerped(data.target);
        const NumberLerped next = MoveTowards(current(), target, data.speed * clocks().deltaTime());
        setCurrent(next);
        if (run.isOver()) {
            return false;
        }
        const bool hadArrived = std::exchange(_hasArrived, ApproxSame(next, target));
        if (!_hasArrived) {
            return true;
        }
        _isMoving = runAllTheTime();
        if (!hadArrived) {
            data.runArrival(context, false);
        }
        return runAllTheTime();
    }

    bool _alwaysDoImmediately = false;

    Handle<InteractableObjectBaseInit> _beingCulled;
    /// The state that was started last; it stays after arrival.
    StateData* _runningData = nullptr;
    /// Also while it waits for its start, or for the object to come into sight.
    bool _isMoving = false;
    bool _hasArrived = false;
};

/// The base of the kinds whose target is authored as it is moved.
template <class Number>
class LerpPlainOverTimeBase : public LerpNumbersOverTimeBase<Number, Number> {
    Number ToLerped(const Number& serialized) const final { return serialized; }
};

} // namespace dv::game
