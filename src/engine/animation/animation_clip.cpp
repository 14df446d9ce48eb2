/*
 * Reads an animation clip from JSON and works out which moment it shows at a time and which events
 * a stretch of time meets. Loading runs from ClipTracks::fromJson through readKeys to readKey, and
 * measure then settles the length on which momentAt and eventsBetween rely. Both take time that
 * has not been wrapped, so it may lie past the end or below zero.
 */
#include "engine/animation/animation_clip.h"

#include "core/types/field_reader.h"
#include "core/types/type_builder.h"

namespace dv::engine {
namespace {

ClipKey readKey(const Json& json) {
    if (!json.isArray() || json.size() < 2 || json.size() > 3) {
        json.throwExpected("a key as [time, value] or [time, value, ease]");
    }
    ClipKey key;
    key.time = json.at(0).asFloat();
    key.value = json.at(1);
    key.isStep = json.size() == 3 && json.at(2) == "Step";
    if (json.size() == 3 && !key.isStep) {
        key.ease = dv::fromJson<EaseKind>(json.at(2));
    }
    return key;
}

std::vector<ClipKey> readKeys(const Json& json) {
    // An array that starts with a number is itself a value: [1, 2] is one constant vector, while
    // [[0, 1], [2, 5]] is two keys. A constant becomes a single key at time 0.
    const bool isConstant = !json.isArray() || (json.size() > 0 && json.at(0).isNumber());
    if (isConstant) {
        return {ClipKey{0, json, None, false}};
    }
    std::vector<ClipKey> keys;
    for (const Json& key : json.elements()) {
        keys.push_back(readKey(key));
    }
    // Keys may share a time, as equal neighbours count as sorted. Refusing an empty list here is
    // what lets measure call back() on the keys of a loaded track.
    if (keys.empty() || keys.front().time < 0 || !std::ranges::is_sorted(keys, {}, &ClipKey::time)) {
        json.throwExpected("keys in order of time, from 0 on");
    }
    return keys;
}

} // namespace

ClipTarget::ClipTarget(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    objectPath = colon == std::string_view::npos ? "" : text.substr(0, colon);
    // Without a colon, npos + 1 wraps round to 0 and the whole text becomes the name.
    name = text.substr(colon + 1);
}

ClipTracks ClipTracks::fromJson(const Json& json) {
    ClipTracks tracks;
    for (const auto& [name, keys] : json.members()) {
        try {
            const ClipTarget target(name);
            tracks.all.push_back({target.objectPath, target.name, readKeys(keys)});
        } catch (const JsonError& error) {
            throw JsonError(format("{}: {}", name, error.what()));
        }
    }
    return tracks;
}

void ClipEvent::describe(TypeBuilder<ClipEvent>& type) {
    type.field("time", &ClipEvent::time).nonNegative();
    type.field("method", &ClipEvent::method).nonEmpty();
    type.field("argument", &ClipEvent::argument);
}

void AnimationClip::describe(TypeBuilder<AnimationClip>& type) {
    type.field("_tracks", &AnimationClip::_tracks);
    type.field("_events", &AnimationClip::_events);
    type.field("_wrap", &AnimationClip::_wrap);
    type.field("_ease", &AnimationClip::_ease);
    type.field("_length", &AnimationClip::_authoredLength).nonNegative();
    type.afterLoad(&AnimationClip::measure);
}

void AnimationClip::measure() {
    float end = 0;
    for (const ClipTrack& track : tracks()) {
        end = std::max(end, track.keys.back().time);
    }
    for (const ClipEvent& event : _events) {
        end = std::max(end, event.time);
    }
    // An authored length wins even if keys or events lie beyond it.
    _length = std::max(_authoredLength.GetOrElse(end), 0.0f);
}

float AnimationClip::momentAt(double time) const {
    // A length of 0 is handled here because it would make the period below 0 as well.
    if (_wrap == ClipWrap::Once || _length == 0) {
        return std::clamp(static_cast<float>(time), 0.0f, _length);
    }
    const double period = _wrap == ClipWrap::Loop ? _length : 2.0 * _length;
    // Rounding down also folds negative times. With a length of 2 and Loop, 5 gives 1 and -0.5
    // gives 1.5. With PingPong the period is 4, so 3 lies on the way back and shows 4 - 3 = 1.
    const double inPeriod = time - std::floor(time / period) * period;
    return static_cast<float>(inPeriod <= _length ? inPeriod : period - inPeriod);
}

std::vector<const ClipEvent*> AnimationClip::eventsBetween(double from, double to, bool justStarted) const {
    const bool repeats = _wrap != ClipWrap::Once && _length > 0;
    const double period = _wrap == ClipWrap::Loop ? _length : 2.0 * _length;
    const double direction = to >= from ? 1 : -1;

    // Backwards is forwards with every time negated.
    from *= direction;
    to *= direction;

    struct Meeting {
        double time;
        /// Where two rounds touch, the end of the old one comes before the start of the new.
        double round;
        const ClipEvent* event;
    };
    std::vector<Meeting> met;
    // However many rounds one step spans, each place in the round is met once: a stall must not pile up sounds.
    const auto consider = [&](const ClipEvent& event, double place) {
        // An event at the end of a round shares its instant with the start of the next. Without
        // this test, a loop that starts at 0 would at once raise the event at its very end.
        const bool endsRound = repeats && place == (direction > 0 ? period : 0);
        const auto isAhead = [&](double time) { return time > from || (time == from && justStarted && !endsRound); };
        place *= direction;
        // Finds the first round in which the event lies ahead of `from`. With a loop of 2, an
        // event at 0.5 and a step from 1.8 to 2.7, round 0 gives 0.5, which is behind, so round 1
        // gives 2.5 and the event is met.
        double round = repeats ? std::floor((from - place) / period) : 0;
        if (repeats && !isAhead(place + round * period)) {
            ++round;
        }
        if (const double time = place + round * period; isAhead(time) && time <= to) {
            met.push_back({time, round, &event});
        }
    };
    for (const ClipEvent& event : _events) {
        consider(event, event.time);
        // On the way back an inner event is passed a second time. Those at 0 and at the full
        // length lie on the turning points and are passed once in a period.
        if (_wrap == ClipWrap::PingPong && event.time > 0 && event.time < _length) {
            consider(event, period - event.time);
        }
    }

    std::ranges::stable_sort(met, {}, [](const Meeting& each) { return std::pair(each.time, each.round); });
    std::vector<const ClipEvent*> events;
    std::ranges::transform(met, std::back_inserter(events), &Meeting::event);
    return events;
}

} // namespace dv::engine
