#pragma once

#include "core/types/type_fwd.h"

namespace dv::engine {
class AudioClip;
}

namespace dv::kit {

/// Something small that a designer has a button do.
class IAction : public Object {
public:
    virtual void Run() = 0;
};

/// Runs its actions in order. It is an action too, so lists nest.
class ActionArray : public IAction {
public:
    static void describe(TypeBuilder<ActionArray>& type);

    bool hasActions() const { return !_actions.empty(); }
    void Run() override;

private:
    std::vector<Owned<IAction>> _actions;
};

class PlayUiSound : public IAction {
public:
    static void describe(TypeBuilder<PlayUiSound>& type);

    /// Plays the clip once, in both ears alike, on a scene object of its own that goes a second after the clip's end.
    /// Without a clip it does nothing.
    static void PlayUiSoundStatic(Handle<AudioClip> clip, float volume = 1, float pitch = 1);

    void Run() override { PlayUiSoundStatic(_audioClip, _volume); }

private:
    Handle<AudioClip> _audioClip;
    float _volume = 1;
};

} // namespace dv::kit
