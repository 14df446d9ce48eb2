/*
 * Mixes weighted moments of several clips into one value for each animated field and writes the
 * values that changed. Each clip is bound to the object tree once, which turns its tracks into
 * parsed keys that point to a channel; tracks for the same field share that channel, and so their
 * clips blend. `apply` adds every share to the channels, takes the mixtures out, which empties the
 * channels for the next call, and only then writes. The end of the file delivers clip events to
 * the components that have the named method.
 */
#include "engine/animation/pose_mixer.h"

#include "core/async/task_state.h"
#include "core/types/described.h"

namespace dv::engine {
namespace {

// A component counts if its described type has the method; one without a description is passed
// over. The result is empty both when the object is missing and when nothing on it matches.
std::vector<Handle<Component>> receiversOf(const ClipTarget& target, SceneObject& root) {
    std::vector<Handle<Component>> receivers;
    if (const SceneObject* object = root.find(target.objectPath)) {
        for (const auto& component : object->allComponents()) {
            const ValueRef described = describedValue(*component);
            if (described && static_cast<const TypeInfo*>(described.type)->findMethod(target.name)) {
                receivers.push_back(component);
            }
        }
    }
    return receivers;
}

} // namespace

void PoseMixer::apply(std::span<const PoseShare> pose) {
    for (const PoseShare& share : pose) {
        if (share.clip && share.weight > 0) {
            for (const BoundTrack& track : tracksOf(*share.clip)) {
                addShare(track, share);
            }
        }
    }
    // Mixed first and written afterwards, because a write can wake code that poses this object again.
    std::vector<std::pair<const AnimatedField*, AnimatedValue>> writes;
    writes.reserve(_channels.size());
    // Goes through all channels, not just those that got a share now, so that a field no clip keys
    // any longer can return to its rest value.
    for (Channel& channel : _channels) {
        if (Option<AnimatedValue> value = takeMixture(channel)) {
            writes.emplace_back(&channel.field, std::move(*value));
        }
    }
    for (const auto& [field, value] : writes) {
        // An earlier write may have destroyed the owner, so it is tested again here. An equal
        // value is not written, which spares the component a needless `onFieldsChanged`.
        if (field->owner && field->get() != value) {
            field->set(value);
            if (const Handle<Component> component = field->owner.as<Component>()) {
                component->onFieldsChanged();
            }
        }
    }
}

std::vector<std::string> PoseMixer::misfits(const AnimationClip& clip, SceneObject& root) {
    std::vector<std::string> problems;
    // A temporary mixer binds the clip just to collect the problems; no pose is applied.
    PoseMixer(root, Unkeyed::Stays).bind(clip, problems);
    for (const ClipEvent& event : clip.events()) {
        if (receiversOf(ClipTarget(event.method), root).empty()) {
            problems.push_back(format("No component receives the event `{}` of `{}`.", event.method, clip.debugName()));
        }
    }
    return problems;
}

const std::vector<PoseMixer::BoundTrack>& PoseMixer::tracksOf(const AnimationClip& clip) {
    const auto [entry, isNew] = _boundClips.try_emplace(AnyHandle(&clip));
    // Binding happens on first use only, so its problems are logged once and not in every frame.
    if (isNew) {
        std::vector<std::string> problems;
        entry->second = bind(clip, problems);
        for (const std::string& problem : problems) {
            Log::Error("PoseMixer: " + problem, _root);
        }
    }
    return entry->second;
}

std::vector<PoseMixer::BoundTrack> PoseMixer::bind(const AnimationClip& clip, std::vector<std::string>& problems) {
    std::vector<BoundTrack> bound;
    for (const ClipTrack& track : clip.tracks()) {
        // Caught for each track, so one that does not fit is left out and the others still play.
        try {
            bind(track, clip.ease(), bound);
        } catch (const JsonError& error) {
            problems.push_back(format("The track `{}{}{}` of `{}` does not fit: {}.", track.objectPath,
                                      track.objectPath.empty() ? "" : ":", track.field, clip.debugName(),
                                      error.what()));
        }
    }
    return bound;
}

void PoseMixer::bind(const ClipTrack& track, EaseKind usualEase, std::vector<BoundTrack>& bound) {
    SceneObject* object = _root->find(track.objectPath);
    if (!object) {
        throw JsonError("there is no such object");
    }
    for (const AnimatedField& field : _finder.find(*object, track.field)) {
        std::vector<Key> keys;
        for (const ClipKey& key : track.keys) {
            // One track can lead to several fields, and a key that yields no value for this field
            // is left out for it.
            if (Option<AnimatedValue> value = field.parse(key.value)) {
                keys.push_back({key.time, std::move(*value), None});
                // `arrival` eases from the key before into this one. Without it the earlier value
                // holds until this key's time, as it does for steps and for fields that are not
                // continuous.
                if (field.isContinuous && !key.isStep) {
                    keys.back().arrival = Easing(key.ease.GetOrElse(usualEase));
                }
            }
        }
        if (!keys.empty()) {
            Channel* channel = &channelFor(field);
            // Of two tracks for one field the later holds, so "color.a" can refine "color".
            std::erase_if(bound, [&](const BoundTrack& earlier) { return earlier.channel == channel; });
            bound.push_back({channel, std::move(keys)});
        }
    }
}

// The value read when a field is first bound becomes its rest value. A later clip finds the
// existing channel, so a value that animation has already changed is not mistaken for the rest.
// Tracks keep pointers to channels, so growing `_channels` must not move its elements.
PoseMixer::Channel& PoseMixer::channelFor(const AnimatedField& field) {
    const auto found = std::ranges::find_if(_channels, [&](const Channel& channel) {
        return channel.field.owner == field.owner && channel.field.name == field.name;
    });
    return found != _channels.end() ? *found : _channels.emplace_back(Channel{field, field.get()});
}

void PoseMixer::addShare(const BoundTrack& track, const PoseShare& share) {
    // Needs at least one key, sorted by time. `next` is the first key strictly after the moment:
    // with keys at 0, 1 and 2, the moment 1 gives `next` at 2 and `last` at 1. Before the first
    // key the first value holds, after the last the last.
    const auto next = std::ranges::upper_bound(track.keys, share.moment, {}, &Key::time);
    const Key& last = next == track.keys.begin() ? *next : *std::prev(next);
    Channel& channel = *track.channel;
    channel.totalWeight += share.weight;

    if (channel.field.isContinuous) {
        double value = std::get<double>(last.value);
        if (next != track.keys.begin() && next != track.keys.end() && next->arrival) {
            // `last.time` is at most the moment and `next->time` is beyond it, so the divisor is
            // above 0. From 10 at 0 s to 20 at 2 s, the moment 0.5 gives a progress of 0.25, and
            // 12.5 if the easing is linear.
            const float progress = (share.moment - last.time) / (next->time - last.time);
            value += (std::get<double>(next->value) - value) * (*next->arrival)(progress);
        }
        channel.weightedSum += value * share.weight;
    } else if (share.weight >= channel.heaviestWeight) {
        channel.heaviest = &last.value;
        channel.heaviestWeight = share.weight;
    }
}

Option<AnimatedValue> PoseMixer::takeMixture(Channel& channel) const {
    // The sums are cleared before any return, so that nothing is carried into the next `apply`.
    const double sum = std::exchange(channel.weightedSum, 0);
    const float weight = std::exchange(channel.totalWeight, 0);
    const AnimatedValue* heaviest = std::exchange(channel.heaviest, nullptr);
    const float heaviestWeight = std::exchange(channel.heaviestWeight, 0);
    if (!channel.field.owner || (weight == 0 && _unkeyed == Unkeyed::Stays)) {
        return None;
    }

    // The base fills up whatever the weights lack of 1. A share of 0.25 with value 10 over a base
    // of 2 gives 2.5 + 1.5 = 4. Weights above 1 leave no remainder and are divided by their sum
    // instead.
    const float remainder = std::max(1 - weight, 0.0f);
    const AnimatedValue base = _unkeyed == Unkeyed::Stays ? channel.field.get() : channel.rest;
    if (!channel.field.isContinuous) {
        // The heaviest value must weigh at least as much as the base: two shares of 0.3 leave 0.4,
        // so the base stays. With no share at all the remainder is 1, so the null `heaviest` is
        // not read.
        return heaviestWeight >= remainder ? *heaviest : base;
    }
    // Rounded as the field will round it, so that an unchanged value is seen to be so.
    return AnimatedValue(static_cast<float>((sum + std::get<double>(base) * remainder) / (weight + remainder)));
}

void raiseClipEvents(std::span<const ClipEvent* const> events, SceneObject& root) {
    for (const ClipEvent* event : events) {
        // A receiver of an earlier event may have destroyed the object, and then the remaining
        // events are dropped.
        if (!root.isAlive()) {
            return;
        }
        const ClipTarget target(event->method);
        // Looked up afresh for each event, because the one before may have changed the components.
        const std::vector<Handle<Component>> receivers = receiversOf(target, root);
        if (receivers.empty()) {
            Log::Error(format("AnimationClip: no component receives the event `{}`.", event->method), &root);
        }
        for (const Handle<Component>& receiver : receivers) {
            try {
                // The handle may have become empty through a receiver called before it. A receiver
                // that throws is logged, and the rest still get the event.
                if (receiver) {
                    callMethod(*receiver, target.name, event->argument);
                }
            } catch (...) {
                logFailure(std::current_exception());
            }
        }
    }
}

} // namespace dv::engine
