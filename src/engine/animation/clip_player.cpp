/*
 * Plays named clips by moving a time and a weight for each, then handing the weighted clips to a
 * `PoseMixer`. `play` and `crossFade` only set up the states; `advance` moves them, ends those
 * that are done, writes the pose and raises the events met on the way. The states for the authored
 * clips are made on the first call that needs them. `setDriven` is switched on when a clip starts
 * on an active player, and off once `advance` finds nothing playing.
 */
#include "engine/animation/clip_player.h"

#include "core/types/type_builder.h"
#include "engine/animation/pose_mixer.h"
#include "engine/scene/scene_object.h"

namespace dv::engine {

void ClipState::begin(float weight) {
    // A clip that is already playing keeps its flag, so playing it again does not count as a new
    // start for its events. The time is left alone, so one set before `play` is respected.
    _justStarted = _justStarted || !_enabled;
    _enabled = true;
    _weight = weight;
}

// Rewinds as well, so the next `play` starts at 0. The fade rate may stay, since `crossFade` sets
// it whenever it begins a state.
void ClipState::end() {
    _enabled = false;
    _time = 0;
    _weight = 0;
}

bool ClipState::hasRunOut() const {
    if (!_clip) {
        return true;
    }
    // Only a clip that plays once can run out: at its length going forwards, at 0 going backwards.
    // With speed 0 neither test applies, so it stays enabled until something else ends it.
    return _clip->wrap() == ClipWrap::Once && (_speed > 0 ? _time >= length() : _speed < 0 && _time <= 0);
}

void ClipPlayer::describe(TypeBuilder<ClipPlayer>& type) {
    type.field("_clip", &ClipPlayer::_clip);
    type.field("_clips", &ClipPlayer::_clips).notNull();
    type.field("_playOnEnable", &ClipPlayer::_playOnEnable);
    type.method("Play", [](ClipPlayer& player) { player.play(); });
    type.method("Stop", &ClipPlayer::stop);
}

ClipPlayer::ClipPlayer() = default;
ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::setClip(Handle<AnimationClip> clip) {
    // Comes first so that the states of the authored clips exist before the default changes.
    // `addAuthoredClips` calls this method in turn, but its flag is set by then and the recursion
    // ends there.
    addAuthoredClips();
    _clip = clip;
    if (clip && !defaultStateOrNull()) {
        addClip(clip);
    }
}

std::vector<Handle<AnimationClip>> ClipPlayer::authoredClips() const {
    std::vector<Handle<AnimationClip>> clips = _clips;
    clips.push_back(_clip);
    return clips;
}

// Left until first needed, so that a player on an inactive object answers like any other.
void ClipPlayer::addAuthoredClips() {
    // The flag is set before any clip is added, because `addClip` comes back here through
    // `removeClip` and `state`.
    if (std::exchange(_hasAuthoredStates, true)) {
        return;
    }
    for (const Handle<AnimationClip>& clip : _clips) {
        if (clip) {
            addClip(clip);
        }
    }
    // Gives the default clip a state too, unless it was already in the list.
    setClip(_clip);
}

// Without a `name` the clip must not be null, as its own name is read. The returned reference
// survives later additions, because each state is allocated by itself.
ClipState& ClipPlayer::addClip(Handle<AnimationClip> clip, std::string name) {
    if (name.empty()) {
        name = clip->name();
    }
    removeClip(name);
    return *_states.emplace_back(std::make_unique<ClipState>(std::move(name), clip));
}

void ClipPlayer::removeClip(std::string_view name) {
    const ClipState* removed = state(name);
    // For an unknown name `removed` is null, which matches no state, so nothing is erased.
    std::erase_if(_states, [&](const auto& each) { return each.get() == removed; });
}

ClipState* ClipPlayer::state(std::string_view name) {
    addAuthoredClips();
    const auto found = std::ranges::find(_states, name, &ClipState::_name);
    return found == _states.end() ? nullptr : found->get();
}

ClipState* ClipPlayer::defaultStateOrNull() {
    addAuthoredClips();
    const auto found = std::ranges::find_if(_states, [&](const auto& each) { return each->_clip == _clip; });
    return found == _states.end() ? nullptr : found->get();
}

ClipState& ClipPlayer::defaultState() {
    ClipState* found = defaultStateOrNull();
    if (!found) {
        throw std::runtime_error(format("The clip player of `{}` has no default clip.", debugName()));
    }
    return *found;
}

std::vector<ClipState*> ClipPlayer::states() {
    addAuthoredClips();
    std::vector<ClipState*> all;
    for (const auto& each : _states) {
        all.push_back(each.get());
    }
    return all;
}

bool ClipPlayer::play() {
    return crossFade(defaultStateOrNull(), 0);
}

bool ClipPlayer::play(std::string_view name) {
    return crossFade(state(name), 0);
}

bool ClipPlayer::crossFade(std::string_view name, float seconds) {
    return crossFade(state(name), seconds);
}

bool ClipPlayer::crossFade(ClipState* next, float seconds) {
    if (!next) {
        return false;
    }
    bool othersRemain = false;
    for (const auto& other : _states) {
        if (other.get() == next || !other->_enabled) {
            continue;
        }
        if (seconds > 0 && other->_weight > 0) {
            other->_fadeRate = -other->_weight / seconds;
            othersRemain = true;
        } else {
            other->end();
        }
    }
    // With nothing left to fade from, the clip takes the full weight at once, whatever `seconds`
    // says.
    next->begin(othersRemain ? next->_weight : 1);
    next->_fadeRate = othersRemain ? (1 - next->_weight) / seconds : 0;
    // On an inactive player the state is still enabled, and `onEnable` finds it and starts the
    // driving.
    setDriven(isActiveAndEnabled());
    return true;
}

// The driving is not switched off here; the next `advance` sees that nothing plays and does so.
void ClipPlayer::stop() {
    for (const auto& each : _states) {
        each->end();
    }
}

bool ClipPlayer::isPlaying() const {
    return isActiveAndEnabled() && std::ranges::any_of(_states, &ClipState::_enabled);
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    return isActiveAndEnabled() &&
           std::ranges::any_of(_states, [&](const auto& each) { return each->_enabled && each->_name == name; });
}

PoseMixer& ClipPlayer::mixer() {
    if (!_mixer) {
        _mixer = std::make_unique<PoseMixer>(sceneObject(), PoseMixer::Unkeyed::Stays);
    }
    return *_mixer;
}

// Neither moves the time nor raises events.
void ClipPlayer::sample() {
    std::vector<PoseShare> pose;
    for (const auto& each : _states) {
        if (each->_enabled && each->_clip) {
            pose.push_back({each->_clip, each->_clip->momentAt(each->_time), each->_weight});
        }
    }
    mixer().apply(pose);
}

void ClipPlayer::sampleAt(float normalizedTime) {
    const Handle<AnimationClip> clip = defaultState().clip();
    // At 0.25 a clip of 2 seconds is shown at 0.5 s; fractions outside 0 to 1 show an end of the
    // clip.
    const PoseShare share{clip, std::clamp(normalizedTime, 0.0f, 1.0f) * clip->length()};
    mixer().apply({&share, 1});
}

void ClipPlayer::advance(float seconds) {
    SceneObject& object = sceneObject();
    std::vector<PoseShare> pose;
    std::vector<const ClipEvent*> events;
    for (const auto& each : _states) {
        if (!each->_enabled) {
            continue;
        }
        const double before = each->_time;
        each->_time += static_cast<double>(seconds) * each->_speed;
        each->_weight = std::clamp(each->_weight + each->_fadeRate * seconds, 0.0f, 1.0f);
        if (each->_clip) {
            // Recorded before the state may be ended below, since `end` rewinds the time and the
            // last pose would be lost.
            pose.push_back({each->_clip, each->_clip->momentAt(each->_time), each->_weight});
        }
        // While the time stands still no events are raised and `_justStarted` is kept for the
        // first frame that moves.
        if (each->_clip && each->_time != before) {
            const auto met = each->_clip->eventsBetween(before, each->_time, std::exchange(each->_justStarted, false));
            events.insert(events.end(), met.begin(), met.end());
        }
        // A clip that is shorter than its fade holds its end until it has the whole pose.
        const bool isFadingIn = each->_fadeRate > 0 && each->_weight < 1;
        const bool isFadingOut = each->_fadeRate < 0;
        // A clip that is fading out is ended by its weight alone, even if it has run out. One of
        // 0.2 s that fades in over 0.5 s holds its end for the other 0.3 s.
        if (isFadingOut ? each->_weight == 0 : each->hasRunOut() && !isFadingIn) {
            each->end();
        }
    }
    // Last, because both can call back into this player.
    if (!isPlaying()) {
        // Must precede the calls below: if one of them starts a clip, its `setDriven(true)` then
        // stands.
        setDriven(false);
    }
    mixer().apply(pose);
    raiseClipEvents(events, object);
}

void ClipPlayer::onEnable() {
    // States that were frozen by disabling the player are still enabled, so they go on from where
    // they were instead of starting the default clip.
    if (_playOnEnable && !isPlaying()) {
        play();
    }
    setDriven(isPlaying());
}

void ClipPlayer::onDisable() {
    setDriven(false);
    // If the object is still active, only the player was disabled, and the states keep their
    // times.
    if (!sceneObject().isActiveInHierarchy()) {
        stop();
    }
}

} // namespace dv::engine
