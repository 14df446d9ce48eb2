#pragma once

#include "engine/animation/animated_field.h"
#include "engine/animation/animation_clip.h"
#include "engine/scene/scene_object.h"

#include <deque>
#include <map>
#include <span>

namespace dv::engine {

/// One clip at one moment, and its share of the pose. The shares of a pose add up to at most 1.
struct PoseShare {
    Handle<AnimationClip> clip;
    float moment = 0;
    float weight = 1;
};

/// Writes mixtures of clips onto one object and its descendants.
///
/// A clip is matched to the fields when it is first used; a track that fits nothing is logged once and left out.
/// Numbers are blended. Anything else takes the value of the heaviest share.
class PoseMixer {
public:
    /// What a field does as far as the clips of a pose leave it unkeyed.
    enum class Unkeyed { Stays, ReturnsToRest };

    PoseMixer(SceneObject& root, Unkeyed unkeyed) : _root(root), _unkeyed(unkeyed) {}

    void apply(std::span<const PoseShare> pose);

    /// One sentence for each track and event of the clip that does not fit the object.
    static std::vector<std::string> misfits(const AnimationClip& clip, SceneObject& root);

private:
    struct Key {
        float time;
        AnimatedValue value;
        /// None for a step.
        Option<Easing> arrival;
    };

    /// A field that some clip has keyed, with the sums of the pose that is being mixed.
    struct Channel {
        AnimatedField field;
        /// Its value before any clip wrote it.
        AnimatedValue rest;
        double weightedSum = 0;
        float totalWeight = 0;
        const AnimatedValue* heaviest = nullptr;
        float heaviestWeight = 0;
    };

    struct BoundTrack {
        Channel* channel;
        std::vector<Key> keys;
    };

    const std::vector<BoundTrack>& tracksOf(const AnimationClip& clip);
    std::vector<BoundTrack> bind(const AnimationClip& clip, std::vector<std::string>& problems);
    void bind(const ClipTrack& track, EaseKind usualEase, std::vector<BoundTrack>& bound);
    Channel& channelFor(const AnimatedField& field);
    static void addShare(const BoundTrack& track, const PoseShare& share);
    Option<AnimatedValue> takeMixture(Channel& channel) const;

    Handle<SceneObject> _root;
    Unkeyed _unkeyed;
    AnimatedFieldFinder _finder;
    std::deque<Channel> _channels;
    std::map<AnyHandle, std::vector<BoundTrack>> _boundClips;
};

/// Calls the events' methods on `root` or its descendants. One that nobody has, or that throws, is logged.
void raiseClipEvents(std::span<const ClipEvent* const> events, SceneObject& root);

} // namespace dv::engine
