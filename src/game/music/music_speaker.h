#pragma once

#include "game/audio/audio_track.h"
#include "game/clickables/click_draggable.h"
#include "game/clickables/clickable_part.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/interactable_object_base.h"
#include "game/saving/property_save_data.h"
#include "game/saving/save_data.h"
#include "kit/toggles/state_toggle.h"

namespace dv::game {

class AmbientSoundInit;
class MusicStateInit;
class MusicStateSaveData;

/// One tune of a music player: how the player looks while it plays, and the looped music itself. A state without
/// music is silent.
struct MusicState {
    using Init = MusicStateInit;

    static void describe(TypeBuilder<MusicState>& type);

    StateToggleBool stateToggle;
    Handle<AudioContainer> maybeAudioContainer;
};

/// A state as it plays at one place. Its track is made the first time it is switched.
class MusicStateInit {
public:
    MusicStateInit(MusicState& backing, AudioManagerInit& audioManager, Transform& audioTransform);

    /// Starts or stops the loop, and shows the state on or off.
    void SetActive(bool active);

private:
    const AudioTrack& maybeAudio();

    MusicState* _backing;
    Handle<AudioManagerInit> _audioManager;
    Handle<Transform> _audioTransform;
    Option<AudioTrack> _maybeAudio;
};

/// What both music players share: their list of states, which of them plays, and how a click moves on.
class MusicStatesList {
public:
    /// Builds a runtime for each state, playing at that transform, and applies the current one.
    void Start(std::vector<MusicState>& states, AudioManagerInit& audioManager, Transform& audioTransform);
    /// The following state, or the first after the last.
    void NextState();
    /// Exactly the current state plays; an index outside the list leaves them all off.
    void ApplyCurrentState();

    int currentState = 0;
    std::vector<MusicStateInit> initializedMusicStates;
};

/// A radio that can be carried about: each tap plays the next of its tunes, which goes along with it.
class MusicSpeaker final : public ClickDraggableBase, public INeverCulled {
public:
    static void describe(TypeBuilder<MusicSpeaker>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    /// Taps reach it through the pick-up delay, not as a clickable.
    Handle<IClickable> GetIClickable() const override { return {}; }
    void OnClickAction() override;

    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const MusicStateSaveData& saveData);

    int currentState() const { return _list.currentState; }

private:
    std::vector<MusicState> _states;

    MusicStatesList _list;
};

/// A music player that stays where it is and is switched by one of its parts, such as a jukebox's button.
class MusicStates final : public ISerializedInteractable,
                          public IClickablePartSerializedInteractable,
                          public INeverCulled {
public:
    static void describe(TypeBuilder<MusicStates>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    void OnClickAction() { _list.NextState(); }
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;

    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const MusicStateSaveData& saveData);

    int currentState() const { return _list.currentState; }

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void onExpire() override;

    Handle<ClickablePart> _clickablePart;
    std::vector<MusicState> _states;
    Handle<Transform> _playerTransform;

    Owned<ClickablePartInit> _clickablePartInit;
    MusicStatesList _list;
};

/// The saved state of either music player: which state plays.
class MusicStateSaveData final : public ISerializedInteractableSaveData {
public:
    static constexpr std::string_view STATE = "s";

    MusicStateSaveData(SerializedPropertyType type, int currentState) : currentState(currentState), _type(type) {}
    /// No state saved is the first.
    static PropertySaveDataPtr ReadSpeaker(const Json& obj);
    static PropertySaveDataPtr ReadStates(const Json& obj);

    const int currentState;

    SerializedPropertyType GetDataType() const override { return _type; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;

private:
    SerializedPropertyType _type;
};

/// A sound of the place itself, such as birdsong outside a window: it loops from the start to the end of the visit.
class AmbientSound final : public InteractableObjectBase {
public:
    using Init = AmbientSoundInit;

    static void describe(TypeBuilder<AmbientSound>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;

private:
    friend class AmbientSoundInit;

    Handle<AudioContainer> _ambientAudio;
    Handle<Transform> _audioTransform;
    Handle<IAudioRangeSettings> _rangeSettings;
};

class AmbientSoundInit final : public InteractableObjectBaseInit {
public:
    AmbientSoundInit(AmbientSound& backing, const Args& args);

    SaveDataPtr CreateSaveData() const override;
    const AudioTrack& track() const { return _audioContainer; }

private:
    Handle<AmbientSound> _backing;
    AudioTrack _audioContainer;
};

} // namespace dv::game
