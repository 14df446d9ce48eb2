/*
 * Runs designer-made lists of actions and plays one-shot sounds, each on a temporary scene object
 * that a routine on its own audio source destroys.
 */
#include "kit/actions/ui_actions.h"

#include "core/types/type_builder.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/loop/routine.h"
#include "engine/scene/scene_object.h"

namespace dv::kit {
namespace {

Routine destroyAfter(Handle<SceneObject> object, float seconds) {
    co_yield StepWait::seconds(seconds);
    object->destroy();
}

} // namespace

void ActionArray::describe(TypeBuilder<ActionArray>& type) {
    type.field("_actions", &ActionArray::_actions).notNull();
}

void ActionArray::Run() {
    // A nested list finishes before the next action starts, and an action that throws stops the
    // rest.
    for (const Owned<IAction>& action : _actions) {
        action->Run();
    }
}

void PlayUiSound::describe(TypeBuilder<PlayUiSound>& type) {
    type.field("_audioClip", &PlayUiSound::_audioClip).notNull();
    type.field("_volume", &PlayUiSound::_volume);
}

void PlayUiSound::PlayUiSoundStatic(Handle<AudioClip> clip, float volume, float pitch) {
    // This comes before anything is created, as the object takes its name from the clip.
    if (!clip) {
        return;
    }
    SceneObject& object = SceneObject::create(clip->name());
    AudioSource& source = object.addComponent<AudioSource>();
    source.setClip(clip);
    source.setVolume(volume);
    source.setPitch(pitch);
    source.play();
    // At normal pitch, a clip of 2 s has its object destroyed after 3 s.
    source.startRoutine(destroyAfter(object, clip->length() + 1));
}

} // namespace dv::kit
