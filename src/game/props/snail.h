#pragma once

#include "engine/tween/easing.h"
#include "game/audio/audio_track.h"
#include "game/objects/property.h"

namespace dv::engine {
class Animator;
}

namespace dv::game {

/// A racing snail. The snail race starts it, moves `MoveRoot` along its trail to the finish, and stops it.
class Snail final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<Snail>& type);

    void StartRacing() { setRacing(true); }
    void StopRacing() { setRacing(false); }

    float GetRaceDuration() const { return _raceDuration; }
    EaseKind GetCurve() const { return _raceEase; }
    Transform& MoveRoot() const { return *_moveRoot; }

private:
    void setRacing(bool isRacing);

    float _raceDuration = 1;
    EaseKind _raceEase = EaseKind::Linear;
    Handle<Transform> _moveRoot;
    Handle<Animator> _animator;
    Handle<AudioContainer> _runningSound;
    /// Made on first use; null if its clip is missing.
    Option<AudioTrack> _track;
};

} // namespace dv::game
