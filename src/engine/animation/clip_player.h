#pragma once

#include "core/types/type_fwd.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_driver.h"

#include <memory>
#include <vector>

namespace dv::engine {

class PoseMixer;

/// How far one clip of a `ClipPlayer` has got. With speed 0 it shows whatever time it is given.
class ClipState {
public:
    ClipState(std::string name, Handle<AnimationClip> clip) : _name(std::move(name)), _clip(clip) {}

    const std::string& name() const { return _name; }
    const Handle<AnimationClip>& clip() const { return _clip; }
    float length() const { return _clip ? _clip->length() : 0; }
    /// Playing, or still fading out.
    bool isEnabled() const { return _enabled; }

    /// In seconds. It keeps growing while a clip loops.
    float time() const { return static_cast<float>(_time); }
    void setTime(float time) { _time = time; }
    /// In lengths of the clip.
    float normalizedTime() const { return length() > 0 ? time() / length() : 0; }
    void setNormalizedTime(float fraction) { setTime(fraction * length()); }

    float speed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }

private:
    friend class ClipPlayer;

    void begin(float weight);
    void end();
    bool hasRunOut() const;

    std::string _name;
    Handle<AnimationClip> _clip;
    double _time = 0;
    float _speed = 1;
    float _weight = 0;
    /// Weight gained per second; negative while fading out.
    float _fadeRate = 0;
    bool _enabled = false;
    bool _justStarted = false;
};

/// Plays named clips on its object and the descendants. A clip that does not loop stops at its end and leaves its
/// last pose. Disabling the player freezes it; deactivating its object stops it. It costs nothing while stopped.
class ClipPlayer final : public AnimationDriver {
public:
    static void describe(TypeBuilder<ClipPlayer>& type);
    ClipPlayer();
    ~ClipPlayer() override;

    /// The default clip.
    const Handle<AnimationClip>& clip() const { return _clip; }
    void setClip(Handle<AnimationClip> clip);
    bool playsOnEnable() const { return _playOnEnable; }
    void setPlayOnEnable(bool play) { _playOnEnable = play; }

    /// Adds the clip under its own name, or under `name`, in place of any other of that name.
    ClipState& addClip(Handle<AnimationClip> clip, std::string name = {});
    void removeClip(std::string_view name);
    /// Null for an unknown name. A state stays where it is until its clip is removed.
    ClipState* state(std::string_view name);
    /// Throws if there is no default clip.
    ClipState& defaultState();
    std::vector<ClipState*> states();

    /// Stops the other clips and plays this one from its state's time, which is 0 unless it was set or is playing
    /// already. False if there is no such clip.
    bool play();
    bool play(std::string_view name);
    /// The same, but the other clips fade out over `seconds` while this one fades in.
    bool crossFade(std::string_view name, float seconds);
    /// Stops and rewinds every clip. The pose stays.
    void stop();
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;

    /// Poses the object now, as the enabled states say. It works on an inactive object too.
    void sample();
    /// Shows the default clip at a fraction of its length, without playing anything.
    void sampleAt(float normalizedTime);

    void advance(float seconds) override;

private:
    void onEnable() override;
    void onDisable() override;
    std::vector<Handle<AnimationClip>> authoredClips() const override;

    void addAuthoredClips();
    ClipState* defaultStateOrNull();
    bool crossFade(ClipState* next, float seconds);
    PoseMixer& mixer();

    Handle<AnimationClip> _clip;
    std::vector<Handle<AnimationClip>> _clips;
    bool _playOnEnable = true;

    std::vector<std::unique_ptr<ClipState>> _states;
    std::unique_ptr<PoseMixer> _mixer;
    bool _hasAuthoredStates = false;
};

} // namespace dv::engine
