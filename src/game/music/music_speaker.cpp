/*
 * Switches between a list of music states, of which at most one is on, and plays a looping ambient
 * sound. MusicSpeaker and MusicStates both hand their states to a MusicStatesList; they differ in
 * where the click comes from, the draggable itself or a separate clickable part. A click moves
 * currentState on and ApplyCurrentState() passes the change to every state. Saving keeps just that
 * index, and restoring only stores it, so it has to be in place before Start() applies it.
 * AmbientSound stands apart and plays from construction on.
 */
#include "game/music/music_speaker.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/clickables/clickable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"

namespace dv::game {

void MusicState::describe(TypeBuilder<MusicState>& type) {
    type.field("_stateToggle", &MusicState::stateToggle);
    type.field("_maybeAudioContainer", &MusicState::maybeAudioContainer);
}

MusicStateInit::MusicStateInit(MusicState& backing, AudioManagerInit& audioManager, Transform& audioTransform)
    : _backing(&backing), _audioManager(audioManager), _audioTransform(audioTransform) {}

const AudioTrack& MusicStateInit::maybeAudio() {
    // The result is kept even when it is null, so a state without a container, manager or
    // transform is checked once and then stays silent.
    if (!_maybeAudio) {
        const bool canPlay = _backing->maybeAudioContainer && _audioManager && _audioTransform;
        _maybeAudio =
            Some(canPlay ? _audioManager->CreateAudio(*_audioTransform, *_backing->maybeAudioContainer) : AudioTrack());
    }
    return *_maybeAudio;
}

void MusicStateInit::SetActive(bool active) {
    if (const AudioTrack& track = maybeAudio()) {
        if (active) {
            track->PlayLoop();
        } else {
            track->StopAudio();
        }
    }
    // Set outside the audio test, so a state without sound still switches its toggle.
    _backing->stateToggle.SetInstant(active);
}

void MusicStatesList::Start(std::vector<MusicState>& states, AudioManagerInit& audioManager,
                            Transform& audioTransform) {
    // Starting again rebuilds the list. Each entry keeps a pointer to its MusicState, so the
    // vector passed in must not be resized or moved from afterwards.
    initializedMusicStates.clear();
    for (MusicState& state : states) {
        initializedMusicStates.emplace_back(state, audioManager, audioTransform);
    }
    ApplyCurrentState();
}

void MusicStatesList::NextState() {
    ++currentState;
    // Three states run 0, 1, 2 and back to 0. An empty list stays at 0, and a restored index
    // beyond the end also returns to 0 on the next click.
    if (currentState >= static_cast<int>(initializedMusicStates.size())) {
        currentState = 0;
    }
    ApplyCurrentState();
}

void MusicStatesList::ApplyCurrentState() {
    // Each state is told on or off, not just the two that change, so the result does not depend on
    // what was on before. An index outside the list turns them all off. The first pass also asks
    // every state for its track, including those that stay off.
    for (std::size_t index = 0; index < initializedMusicStates.size(); ++index) {
        initializedMusicStates[index].SetActive(static_cast<int>(index) == currentState);
    }
}

void MusicSpeaker::describe(TypeBuilder<MusicSpeaker>& type) {
    type.base<ClickDraggableBase>();
    type.field("_states", &MusicSpeaker::_states);
}

void MusicSpeaker::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // The base class is set up before Start(), which takes the draggable's transform as the place
    // of the sound.
    ClickDraggableBase::PostLoadInit(commonArgs);
    _list.Start(_states, commonArgs.audioManager(), draggable().GetTransform());
}

void MusicSpeaker::OnClickAction() {
    ClickDraggableBase::OnClickAction();
    _list.NextState();
}

void MusicSpeaker::SetStateFromSave(const MusicStateSaveData& saveData) {
    // Nothing is heard or shown yet; the index takes effect when Start() or a click next applies
    // the states.
    _list.currentState = saveData.currentState;
}

PropertySaveDataPtr MusicSpeaker::CreateSaveData() const {
    return makeShared<MusicStateSaveData>(SerializedPropertyType::MusicSpeaker, _list.currentState);
}

void MusicStates::describe(TypeBuilder<MusicStates>& type) {
    type.field("_clickablePart", &MusicStates::_clickablePart).notNull();
    type.field("_states", &MusicStates::_states);
    type.field("_playerTransform", &MusicStates::_playerTransform).notNull();
}

void MusicStates::Initialize(InteractableObjectBaseInit& init) {
    _clickablePartInit = makeOwned<ClickablePartInit>(*_clickablePart, init);
}

void MusicStates::onExpire() {
    // Drops the part made in Initialize(). PostLoadInit() and GetActiveClickableParts()
    // dereference it, so neither may run after this without a new Initialize().
    _clickablePartInit = {};
}

void MusicStates::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _list.Start(_states, commonArgs.audioManager(), *_playerTransform);
    // The handler holds a bare this, and its subscription is bound to the tracker of the owning
    // object.
    _clickablePartInit->onClick().Subscribe(owner().sceneObjectTracker(),
                                            [this](const Handle<ClickablePartInit>&) { OnClickAction(); });
}

std::vector<ClickableData> MusicStates::GetActiveClickableParts(const PostLoadInitCommonArgs&) {
    return {ClickableData(*_clickablePartInit, true)};
}

void MusicStates::SetStateFromSave(const MusicStateSaveData& saveData) {
    _list.currentState = saveData.currentState;
}

PropertySaveDataPtr MusicStates::CreateSaveData() const {
    return makeShared<MusicStateSaveData>(SerializedPropertyType::MusicStates, _list.currentState);
}

namespace {

int readState(const Json& obj) {
    const Json* state = obj.find(MusicStateSaveData::STATE);
    // Data without the key falls back to 0, the first state.
    return state ? state->asInt() : 0;
}

} // namespace

PropertySaveDataPtr MusicStateSaveData::ReadSpeaker(const Json& obj) {
    // WriteToJObject() stores the index without the type, so each reader supplies the type itself;
    // restore() later uses it to choose the property to look for.
    return makeShared<MusicStateSaveData>(SerializedPropertyType::MusicSpeaker, readState(obj));
}

PropertySaveDataPtr MusicStateSaveData::ReadStates(const Json& obj) {
    return makeShared<MusicStateSaveData>(SerializedPropertyType::MusicStates, readState(obj));
}

void MusicStateSaveData::WriteToJObject(Json& obj) const {
    obj[STATE] = Json(currentState);
}

void MusicStateSaveData::restore(const PropertyRestore& restore) const {
    if (_type == SerializedPropertyType::MusicSpeaker) {
        // An object that lacks the property is passed over and the saved index is dropped.
        if (const auto speaker = restore.GetProperty<MusicSpeaker>()) {
            speaker->SetStateFromSave(*this);
        }
    } else if (const auto states = restore.GetProperty<MusicStates>()) {
        states->SetStateFromSave(*this);
    }
}

void AmbientSound::describe(TypeBuilder<AmbientSound>& type) {
    type.base<InteractableObjectBase>();
    type.field("_ambientAudio", &AmbientSound::_ambientAudio).notNull();
    type.field("_audioTransform", &AmbientSound::_audioTransform).notNull();
    type.field("_rangeSettings", &AmbientSound::_rangeSettings);
}

Owned<InteractableObjectBaseInit> AmbientSound::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<AmbientSoundInit>(*this, args);
}

AmbientSoundInit::AmbientSoundInit(AmbientSound& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    // Both the sound and its place are needed. Without them, or when no track comes back, the
    // object exists but is silent.
    if (backing._ambientAudio && backing._audioTransform) {
        _audioContainer = audio().CreateAudio(*backing._audioTransform, *backing._ambientAudio,
                                              AudioOptions{.settingsOverride = backing._rangeSettings});
        if (_audioContainer) {
            _audioContainer->PlayLoop();
        }
    }
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

SaveDataPtr AmbientSoundInit::CreateSaveData() const {
    // Only the location is saved. The loop is not, as the constructor starts it afresh each time.
    return makeShared<EmptySceneObjectSaveData>(objectLocation());
}

} // namespace dv::game
