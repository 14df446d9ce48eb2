/*
 * Plays a graph of animation states on an object. Each frame, advance moves the current state and
 * those fading out, raises the clip events passed, takes at most one transition and hands the
 * weighted clips to the PoseMixer. Progress is counted in clip lengths, so 1 is one pass, and
 * clipTime turns it into seconds. Events and state behaviours run foreign code in the middle of a
 * frame, so the animator checks after them whether it may go on. The _hasEntered flag tells
 * whether the current state has been reported as entered.
 */
#include "engine/animation/animator.h"

#include "core/async/task_state.h"
#include "core/types/described.h"
#include "engine/animation/pose_mixer.h"
#include "engine/scene/scene_object.h"

namespace dv::engine {
namespace {

/// A state with nothing to play counts as a second long, so that exit times still mean something.
double lengthOf(const AnimatorState& state) {
    const Handle<AnimationClip> clip = state.motion();
    // The result is always above 0, which moveOn needs because it divides by it.
    return clip && clip->length() > 0 ? clip->length() : 1;
}

} // namespace

void Animator::describe(TypeBuilder<Animator>& type) {
    type.field("_graph", &Animator::_graph).notNull().setter(&Animator::setGraph);
    type.field("_speed", &Animator::_speed);
    type.field("_keepStateWhenInactive", &Animator::_keepStateWhenInactive);
}

Animator::Animator() = default;
Animator::~Animator() = default;

// Drops the behaviours copied from the old graph and lets allBehaviours copy them anew, then
// starts over. This happens even if the same graph is set again.
void Animator::setGraph(Handle<AnimatorGraph> graph) {
    _graph = graph;
    _behaviours.clear();
    _hasBehaviours = false;
    rewind();
}

std::vector<Handle<AnimationClip>> Animator::authoredClips() const {
    std::vector<Handle<AnimationClip>> clips;
    if (_graph) {
        std::ranges::transform(_graph->states(), std::back_inserter(clips), &AnimatorState::motion);
    }
    return clips;
}

// Goes back to the state before the first frame without reporting an exit. Clearing the parameters
// brings the graph's own values back into force.
void Animator::rewind() {
    _parameters.clear();
    _current = {};
    _fading.clear();
    _hasEntered = false;
    _shown = None;
}

void Animator::onEnable() {
    // Forgets the last pose so that the next one is applied even if its moment has not changed.
    _shown = None;
    setDriven(true);
}

void Animator::onDisable() {
    setDriven(false);
    // Switching off only the component keeps the state; the animator starts over only when its
    // object is inactive too.
    if (!_keepStateWhenInactive && !sceneObject().isActiveInHierarchy()) {
        rewind();
    }
}

void Animator::onExpire() {
    _behaviours.clear();
}

const std::vector<AnimatorParameter>& Animator::parameters() const {
    // The graph's list serves until the first call of set, which makes the animator's own copy, so
    // a written value never reaches the graph.
    return _parameters.empty() && _graph ? _graph->parameters() : _parameters;
}

const AnimatorParameter* Animator::findParameter(std::string_view name) const {
    const auto found = std::ranges::find(parameters(), name, &AnimatorParameter::name);
    return found == parameters().end() ? nullptr : &*found;
}

double Animator::valueOf(std::string_view name) const {
    const AnimatorParameter* parameter = findParameter(name);
    // An unknown name reads as 0, so a state whose speedParameter does not exist stands still.
    return parameter ? parameter->value : 0;
}

void Animator::set(std::string_view name, AnimatorParameterKind kind, double value) {
    if (_parameters.empty() && _graph) {
        _parameters = _graph->parameters();
    }
    const auto found = std::ranges::find(_parameters, name, &AnimatorParameter::name);
    if (found != _parameters.end() && found->kind == kind) {
        found->value = value;
    } else {
        Log::Warning(format("Animator: there is no parameter `{}` of that kind.", name), this);
    }
}

std::string Animator::stateName() const {
    return hasStates() ? stateOf(_current).name : "";
}

void Animator::seek(float normalizedTime) {
    _current.progress = normalizedTime;
    // Lets an event that lies exactly at the new place count on the next move.
    _current.justStarted = true;
}

void Animator::sampleAt(float normalizedTime) {
    seek(normalizedTime);
    _current.weight = 1;
    _fading.clear();
    // Without this, pose could take the moment for one already shown and skip it. Nothing here
    // raises events or reports to behaviours.
    _shown = None;
    pose();
}

bool Animator::play(std::string_view stateName, float normalizedTime) {
    const Option<std::size_t> state = _graph ? _graph->findState(stateName) : None;
    if (state) {
        enter(*state, normalizedTime, 0);
    }
    return state.isSome();
}

const std::vector<Animator::Behaviour>& Animator::allBehaviours() {
    // The copies are made on first use and once for each graph. The flag is set last in the test,
    // so a call without a graph does not use up the one chance.
    if (_graph && isAlive() && !std::exchange(_hasBehaviours, true)) {
        for (std::size_t index = 0; index < _graph->states().size(); ++index) {
            const AnimatorState& state = _graph->states()[index];
            for (const Owned<StateBehaviour>& authored : state.behaviours) {
                if (authored) {
                    _behaviours.push_back({index, cloneObject(*authored)});
                    _behaviours.back().instance->_stateName = state.name;
                }
            }
        }
    }
    return _behaviours;
}

// Calls one callback on the behaviours of a state. A failure is logged for each behaviour, so the
// others still get their call.
void Animator::report(std::size_t state, void (StateBehaviour::*callback)(Animator&)) {
    // By index: a behaviour may destroy the animator, which empties the list.
    for (std::size_t index = 0; index < allBehaviours().size(); ++index) {
        try {
            if (_behaviours[index].state == state) {
                ((*_behaviours[index].instance).*callback)(*this);
            }
        } catch (...) {
            logFailure(std::current_exception());
        }
    }
}

void Animator::advance(float seconds) {
    if (!hasStates()) {
        return;
    }
    SceneObject& object = sceneObject();
    // False if play came before the first frame, because enter has then set the flag and reported
    // the state already.
    const bool isFirstFrame = !std::exchange(_hasEntered, true);
    if (isFirstFrame) {
        report(_current.state, &StateBehaviour::onStateEnter);
    }
    // Each report and event may have destroyed, deactivated or re-equipped this animator.
    const auto goesOn = [this] { return isAlive() && _hasEntered && hasStates(); };
    if (!goesOn()) {
        return;
    }

    const double progressBefore = _current.progress;
    raiseClipEvents(moveOn(seconds * _speed), object);
    if (!goesOn()) {
        return;
    }

    if (const AnimatorTransition* transition = chooseTransition(progressBefore)) {
        for (const AnimatorCondition& condition : transition->when) {
            // A trigger is used up by the transition that it opened. This comes before enter,
            // whose callbacks may set it again for the next one.
            if (isTrigger(condition)) {
                resetTrigger(condition.parameter);
            }
        }
        // The state can be dereferenced unchecked because isOpen refuses a transition whose target
        // does not exist.
        enter(*_graph->findState(transition->to), 0, transition->duration);
    } else if (!isFirstFrame) {
        report(_current.state, &StateBehaviour::onStateUpdate);
    }
    if (goesOn()) {
        pose();
    }
}

/// Moves the clips and the cross-fade on, and gives the events that the current state has passed.
std::vector<const ClipEvent*> Animator::moveOn(float seconds) {
    const auto playOn = [&](Visit& visit) {
        const AnimatorState& state = stateOf(visit);
        const double factor = state.speedParameter.empty() ? 1 : valueOf(state.speedParameter);
        // Progress ignores the sign of the state's speed, which clipTime deals with, so exit times
        // work the same for a state that plays backwards. One second of a 2-second clip at speed
        // -0.5 adds 0.25.
        visit.progress += seconds * std::abs(state.speed) * factor / lengthOf(state);
    };
    const double before = clipTime(_current);
    playOn(_current);

    if (!_fading.empty()) {
        const float weight = std::min(_current.weight + std::abs(seconds) / _fadeSeconds, 1.0f);
        for (Visit& visit : _fading) {
            playOn(visit);
            // Shrinks the older weights so that they fill what the current state leaves. If it
            // goes from 0.25 to 0.5, the others are scaled by 0.5 / 0.75 and their sum falls from
            // 0.75 to 0.5. The divisor is not 0, because the list is emptied as soon as the
            // current weight reaches 1.
            visit.weight *= (1 - weight) / (1 - _current.weight);
        }
        _current.weight = weight;
        if (weight == 1) {
            _fading.clear();
        }
    }

    const Handle<AnimationClip> clip = stateOf(_current).motion();
    const double after = clipTime(_current);
    // Returning before justStarted is cleared keeps an event at the starting point for the first
    // frame in which time really moves.
    if (!clip || after == before) {
        return {};
    }
    return clip->eventsBetween(before, after, std::exchange(_current.justStarted, false));
}

double Animator::clipTime(const Visit& visit) const {
    const AnimatorState& state = stateOf(visit);
    return (state.speed < 0 ? 1 - visit.progress : visit.progress) * lengthOf(state);
}

const AnimatorTransition* Animator::chooseTransition(double progressBefore) const {
    // Transitions from any state are tried before the state's own, and in both lists the first
    // open one wins.
    for (const AnimatorTransition& transition : _graph->fromAnyState()) {
        // A flag that stays set must not restart its state in every frame; a trigger may.
        const bool wouldRepeat =
            transition.to == stateOf(_current).name &&
            std::ranges::none_of(transition.when, [&](const auto& each) { return isTrigger(each); });
        if (!wouldRepeat && isOpen(transition, progressBefore)) {
            return &transition;
        }
    }
    for (const AnimatorTransition& transition : stateOf(_current).transitions) {
        if (isOpen(transition, progressBefore)) {
            return &transition;
        }
    }
    return nullptr;
}

bool Animator::isOpen(const AnimatorTransition& transition, double progressBefore) const {
    const bool conditionsHold = std::ranges::all_of(transition.when, [&](const AnimatorCondition& condition) {
        const AnimatorParameter* parameter = findParameter(condition.parameter);
        return parameter && condition.holdsFor(parameter->value);
    });
    if (!conditionsHold || !_graph->findState(transition.to)) {
        return false;
    }
    // Conditions without an exit time act at once. With neither, the transition waits for the end
    // of the first pass, as the exit time then defaults to 1.
    if (!transition.exitTime && !transition.when.empty()) {
        return true;
    }
    // Frame steps add up with small errors, and a sum just short of the exit time must still count
    // as reaching it.
    constexpr double ROUNDING = 1e-5;
    const double exitTime = transition.exitTime.GetOrElse(1) - ROUNDING;
    const Handle<AnimationClip> clip = stateOf(_current).motion();
    // A repeating clip may be left at the same place in any later round, but not in between.
    if (clip && clip->wrap() != ClipWrap::Once && progressBefore >= exitTime && exitTime > 0) {
        const double round = clip->wrap() == ClipWrap::PingPong ? 2 : 1;
        // Open only if this frame crossed the exit point of a round. With a loop and an exit time
        // of 0.75, going from 1.6 to 1.8 crosses 1.75 and opens it, while 0.8 to 0.9 does not. A
        // PingPong round is 2, there and back.
        return std::floor((_current.progress - exitTime) / round) != std::floor((progressBefore - exitTime) / round);
    }
    return _current.progress >= exitTime;
}

bool Animator::isTrigger(const AnimatorCondition& condition) const {
    const AnimatorParameter* parameter = findParameter(condition.parameter);
    return parameter && parameter->kind == AnimatorParameterKind::Trigger;
}

void Animator::enter(std::size_t state, double progress, float fadeSeconds) {
    // Kept because _current is overwritten before the exit is reported; callbacks therefore
    // already see the new state.
    const std::size_t left = _current.state;
    _fadeSeconds = fadeSeconds;
    if (fadeSeconds > 0) {
        _fading.push_back(_current);
        // Transitions that keep interrupting one another must not pile up.
        constexpr float INVISIBLE = 1e-3f;
        std::erase_if(_fading, [](const Visit& visit) { return visit.weight < INVISIBLE; });
    } else {
        _fading.clear();
    }
    // A new state starts at weight 0 only if something is left to fade from; otherwise it shows in
    // full at once.
    _current = {state, progress, _fading.empty() ? 1.0f : 0.0f};

    if (std::exchange(_hasEntered, true)) {
        report(left, &StateBehaviour::onStateExit);
    }
    // The exit callback may have played another state or rewound the animator, and then this state
    // is no longer the one being entered.
    if (_hasEntered && _current.state == state) {
        report(state, &StateBehaviour::onStateEnter);
    }
}

void Animator::pose() {
    if (!hasStates()) {
        return;
    }
    const auto shareOf = [this](const Visit& visit) {
        const Handle<AnimationClip> clip = stateOf(visit).motion();
        return PoseShare{clip, clip ? clip->momentAt(clipTime(visit)) : 0, visit.weight};
    };
    const PoseShare current = shareOf(_current);
    // During a cross-fade this is None, so each frame is applied, and so is the first one after
    // it. Otherwise a state that rests at the same moment, such as a Once clip at its end, is not
    // written again.
    const auto showing = _fading.empty() ? Some(std::pair(_current.state, current.moment)) : None;
    if (std::exchange(_shown, showing) == showing && showing) {
        return;
    }

    std::vector<PoseShare> shares;
    std::ranges::transform(_fading, std::back_inserter(shares), shareOf);
    shares.push_back(current);
    if (!_mixer) {
        _mixer = std::make_unique<PoseMixer>(sceneObject(), PoseMixer::Unkeyed::ReturnsToRest);
    }
    _mixer->apply(shares);
}

} // namespace dv::engine
