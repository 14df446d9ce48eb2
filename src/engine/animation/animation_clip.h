#pragma once

#include "core/json/json.h"
#include "core/types/type_fwd.h"
#include "engine/assets/asset.h"
#include "engine/tween/easing.h"

#include <string>
#include <vector>

namespace dv::engine {

enum class ClipWrap { Once, Loop, PingPong };

struct ClipKey {
    float time = 0;
    /// Its meaning depends on the field, which is only known when the clip meets an object.
    Json value;
    /// How the value arrives here from the key before; none for the clip's own ease.
    Option<EaseKind> ease;
    /// It does not arrive gradually: the key before holds until this one's time.
    bool isStep = false;

    bool operator==(const ClipKey&) const = default;
};

/// The keys of one field, in order of time.
struct ClipTrack {
    /// From the animated object down; empty for that object itself.
    std::string objectPath;
    /// "position", "rotation", "scale", "active", or a component's class and a path in it: "SpriteRenderer.color.a".
    std::string field;
    std::vector<ClipKey> keys;

    bool operator==(const ClipTrack&) const = default;
};

/// Authored as {"Door/Leaf:position.x": [[time, value, ease], ...], ...}.
struct ClipTracks {
    static ClipTracks fromJson(const Json& json);
    bool operator==(const ClipTracks&) const = default;

    std::vector<ClipTrack> all;
};

/// A described method that is called when playing passes a moment.
struct ClipEvent {
    static void describe(TypeBuilder<ClipEvent>& type);

    float time = 0;
    /// "Method" for the components of the animated object, or "Path/To/Child:Method".
    std::string method;
    Json argument;
};

/// Values of fields over time, for any object that has the children and components which its tracks name.
/// A `ClipPlayer` or an `Animator` plays it. docs/authoring/animation.md describes the file.
class AnimationClip final : public Asset {
public:
    static void describe(TypeBuilder<AnimationClip>& type);

    /// In seconds: as authored, or up to the last key or event.
    float length() const { return _length; }
    ClipWrap wrap() const { return _wrap; }
    EaseKind ease() const { return _ease; }
    const std::vector<ClipTrack>& tracks() const { return _tracks.all; }
    const std::vector<ClipEvent>& events() const { return _events; }

    /// The moment of the clip that shows after it has played for `time`.
    float momentAt(double time) const;
    /// The events met, in order, on playing from `from` to `to`, forwards or backwards. One that lies exactly at
    /// `from` counts only when playing has `justStarted`.
    std::vector<const ClipEvent*> eventsBetween(double from, double to, bool justStarted) const;

private:
    void measure();

    ClipTracks _tracks;
    std::vector<ClipEvent> _events;
    ClipWrap _wrap = ClipWrap::Once;
    EaseKind _ease = EaseKind::Linear;
    Option<float> _authoredLength;
    float _length = 0;
};

/// "Door/Leaf:position.x" is the name "position.x" on the object "Door/Leaf". Without a colon the path is empty.
struct ClipTarget {
    explicit ClipTarget(std::string_view text);

    std::string objectPath;
    std::string name;
};

} // namespace dv::engine
