/*
 * Animates a neighbour's face: blinking eyes, and feelings made of a mouth, a clip and a sound.
 * The controller gathers EmotionData from its emotions into one dictionary by expression type, and
 * Emote goes through play, which stops what was running, to playInternal, which shows the face and
 * falls back to the background. Long-running work sits in coroutines, each with a cancellation
 * source that the next request cancels. PostLoadInit has to run before a face can show; until then
 * Emote only stores the request.
 */
#include "game/neighbours/face.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"

#include <limits>

namespace dv::game {

void CharacterEyes::describe(TypeBuilder<CharacterEyes>& type) {
    type.field("_opened", &CharacterEyes::_opened).notNull();
    type.field("_closed", &CharacterEyes::_closed).notNull();
}

void CharacterEyes::PostLoadInit() {
    _state = CharacterEyesState::Auto;
    SimulateBlinking();
}

void CharacterEyes::SetEyesState(CharacterEyesState state) {
    // Stored before the pictures change, because a blink loop that is still waiting reads it when
    // it wakes and ends itself unless the state is Auto. Going back to Auto cancels any such loop
    // and starts a new one.
    _state = state;
    switch (state) {
    case CharacterEyesState::Opened:
        show(true);
        return;
    case CharacterEyesState::Closed:
        show(false);
        return;
    case CharacterEyesState::Auto:
        SimulateBlinking();
        return;
    }
    throw UnmatchedCase(state);
}

// Reads the picture and not the state, so it is also true during the short shut phase of a blink.
bool CharacterEyes::isShut() const {
    return _closed && _closed->sceneObject().isActiveSelf();
}

void CharacterEyes::show(bool open) {
    if (_opened) {
        _opened->sceneObject().setActive(open);
    }
    if (_closed) {
        _closed->sceneObject().setActive(!open);
    }
}

void CharacterEyes::SimulateBlinking() {
    // Cancelling the old loop keeps two of them from flipping the same pictures against each
    // other.
    if (_cancellationTokenSource) {
        _cancellationTokenSource->cancel();
    }
    if (!_opened) {
        return;
    }
    // The eyes stop with the picture that they belong to.
    const CancellationSource source = CancellationSource::linkedTo({_opened->sceneObject().lifetime()});
    _cancellationTokenSource = source;
    blink(source.token()).forget();
}

Task<> CharacterEyes::blink(CancellationToken token) {
    // One loop for the whole life of the eyes, not a chain of tasks.
    while (!token.isCancelled()) {
        // The frame alternates between 0, open, and 1, shut. It is a member, so a restarted loop
        // goes on from the phase where the last one stopped.
        _frame = (_frame + 1) % 2;
        show(_frame == 0);
        const float open = looksRng().range(1.f, 6.f);
        const float shut = looksRng().range(0.1f, 0.25f);
        // Shut lasts 0.1 to 0.25 seconds and open 1 to 6. Both numbers are drawn on each pass
        // though one is used, so a pass always takes two from looksRng.
        const float seconds = _frame == 1 ? shut : open;
        // Cut down to whole milliseconds: 0.2047 seconds becomes 204 and then 0.204.
        co_await delay(static_cast<float>(static_cast<int>(seconds * 1000)) / 1000, token);
        // The state may have changed during the wait; going on would overwrite the eyes that
        // SetEyesState has just fixed.
        if (_state != CharacterEyesState::Auto) {
            co_return;
        }
    }
}

void EmotionAudio::describe(TypeBuilder<EmotionAudio>& type) {
    type.field("_audioContainer", &EmotionAudio::_audioContainer);
}

void EmotionAudio::Initialize(AudioManagerInit& audio, Transform& target) {
    _audio = audio;
    _target = target;
    // Forgets the old track, so the next use creates one for the new target.
    _track = None;
}

// Creates the track on first use and keeps the result, even an empty one. A missing container,
// audio manager or target is therefore not tried again until Initialize is called.
const AudioTrack& EmotionAudio::track() {
    if (!_track) {
        _track =
            Some(_audioContainer && _audio && _target ? _audio->CreateAudio(*_target, *_audioContainer) : AudioTrack());
    }
    return *_track;
}

// Gives back a task only for a sound played once. A loop, or no sound at all, returns None, which
// tells playInternal that there is nothing to wait for.
Option<Task<>> EmotionAudio::Play(bool loop) {
    const AudioTrack& sound = track();
    if (!sound) {
        return None;
    }
    sound->StopAudio();
    if (loop) {
        sound->PlayLoop();
        return None;
    }
    return Some(sound->PlayOnce());
}

void EmotionAudio::Stop() {
    // Looks at the member rather than calling track(), so that stopping a sound that was never
    // played does not create it.
    if (_track && *_track) {
        (*_track)->StopAudio();
    }
}

void EmotionData::describe(TypeBuilder<EmotionData>& type) {
    type.field("_expressionType", &EmotionData::_expressionType);
    type.field("_animationClip", &EmotionData::_animationClip);
    type.field("_audioContainers", &EmotionData::_audioContainers);
}

void EmotionData::Init(Handle<Sprite> mouthSprite, std::span<const Handle<Sprite>>, AudioManagerInit& audio,
                       Transform& target) {
    _mouthSprite = mouthSprite;
    for (EmotionAudio& sound : _audioContainers) {
        sound.Initialize(audio, target);
    }
}

void EmotionData::playClip(ClipPlayer& animation) const {
    if (!_animationClip) {
        return;
    }
    const std::string& name = _animationClip->name();
    // The clip is added to the player under its own name the first time and found there
    // afterwards.
    if (!animation.state(name)) {
        animation.addClip(_animationClip, name);
    }
    animation.play(name);
}

Option<Task<>> EmotionData::playSound(bool loop) {
    // There must be at least one sound for a random index to be valid.
    if (_audioContainers.empty()) {
        return None;
    }
    return _audioContainers[rng().index(_audioContainers.size())].Play(loop);
}

Option<Task<>> EmotionData::Play(bool loop, ClipPlayer& animation, SpriteRenderer& mouth) {
    mouth.setSprite(_mouthSprite);
    playClip(animation);
    return playSound(loop);
}

void EmotionData::Stop() {
    // Which sound was picked is not remembered, so all of them are stopped.
    for (EmotionAudio& sound : _audioContainers) {
        sound.Stop();
    }
}

void TalkEmotionData::describe(TypeBuilder<TalkEmotionData>& type) {
    type.base<EmotionData>();
    type.field("_talkingSpeed", &TalkEmotionData::_talkingSpeed).nonNegative();
}

void TalkEmotionData::Init(Handle<Sprite> mouthSprite, std::span<const Handle<Sprite>> mouthSprites,
                           AudioManagerInit& audio, Transform& target) {
    EmotionData::Init(mouthSprite, mouthSprites, audio, target);
    // Copied, because the span only views a list that belongs to the emotion.
    _mouthSprites.assign(mouthSprites.begin(), mouthSprites.end());
}

// Starts the mouth loop beside the sound and does not tie them together: the mouth goes on after
// the sound ends, until Stop or another Play cancels it. Unlike the base version, it does not set
// _mouthSprite.
Option<Task<>> TalkEmotionData::Play(bool loop, ClipPlayer& animation, SpriteRenderer& mouth) {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->cancel();
    }
    const CancellationSource source;
    _cancellationTokenSource = source;
    playClip(animation);
    // Without a mouth to show, a talk would turn round without ever waiting.
    if (!_mouthSprites.empty()) {
        talk(_mouthSprites, _talkingSpeed, mouth, source.token()).forget();
    }
    return playSound(loop);
}

// Takes the mouths and the renderer handle by value, since the coroutine outlives the call that
// started it. The joined token ends it with the request or with the renderer, whichever goes
// first; an empty renderer gives a token that is cancelled from the start.
Task<> TalkEmotionData::talk(std::vector<Handle<Sprite>> mouths, float speed, Handle<SpriteRenderer> renderer,
                             CancellationToken token) {
    const CancellationToken token2 =
        renderer ? CancellationToken::anyOf({token, renderer->lifetime()}) : CancellationToken::cancelled();
    while (!token2.isCancelled()) {
        for (const Handle<Sprite>& sprite : mouths) {
            // Tested before each mouth, as the renderer may have gone during the wait.
            if (!renderer) {
                co_return;
            }
            renderer->setSprite(sprite);
            // The speed is really the seconds that each mouth stays: 0.2 shows five a second, and
            // a larger number is slower. Zero is an allowed value, and the lower bound of 0.01
            // keeps it from looping without a pause.
            co_await delay(std::max(speed, 0.01f), token2);
        }
    }
}

void TalkEmotionData::Stop() {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->cancel();
    }
    EmotionData::Stop();
}

void EmotionSimple::describe(TypeBuilder<EmotionSimple>& type) {
    type.field("_mouthSprite", &EmotionSimple::_mouthSprite);
    type.field("_emotionDataArray", &EmotionSimple::_emotionDataArray);
}

void EmotionSimple::Init(AudioManagerInit& audio, Transform& target) {
    for (const auto& data : _emotionDataArray) {
        data->Init(_mouthSprite, {}, audio, target);
    }
}

// The handles do not own the data; the emotion does, and the controller's dictionary is filled
// from them.
std::vector<Handle<EmotionData>> EmotionSimple::emotionDataArray() const {
    std::vector<Handle<EmotionData>> result;
    for (const auto& data : _emotionDataArray) {
        result.emplace_back(*data);
    }
    return result;
}

void EmotionMultipleMouths::describe(TypeBuilder<EmotionMultipleMouths>& type) {
    type.field("_mouthSprites", &EmotionMultipleMouths::_mouthSprites);
    type.field("_emotionDataArray", &EmotionMultipleMouths::_emotionDataArray);
}

void EmotionMultipleMouths::Init(AudioManagerInit& audio, Transform& target) {
    for (const auto& data : _emotionDataArray) {
        // The first mouth serves as the single picture for plain data, while talking data goes
        // through the whole list. An empty list gives no picture.
        data->Init(_mouthSprites.empty() ? Handle<Sprite>() : _mouthSprites.front(), _mouthSprites, audio, target);
    }
}

std::vector<Handle<EmotionData>> EmotionMultipleMouths::emotionDataArray() const {
    std::vector<Handle<EmotionData>> result;
    for (const auto& data : _emotionDataArray) {
        result.emplace_back(*data);
    }
    return result;
}

void CharacterEmotionsController::describe(TypeBuilder<CharacterEmotionsController>& type) {
    type.field("_animation", &CharacterEmotionsController::_animation).notNull();
    type.field("_spriteRenderer", &CharacterEmotionsController::_spriteRenderer).notNull();
    type.field("_idle", &CharacterEmotionsController::_idle);
    type.field("_smile", &CharacterEmotionsController::_smile);
    type.field("_eat", &CharacterEmotionsController::_eat);
    type.field("_open", &CharacterEmotionsController::_open);
    type.field("_talk", &CharacterEmotionsController::_talk);
    type.field("_sick", &CharacterEmotionsController::_sick);
}

void CharacterEmotionsController::PostLoadInit(AudioManagerInit& audio) {
    for (const Owned<IEmotion>* emotion : {&_idle, &_smile, &_eat, &_open, &_talk, &_sick}) {
        if (!*emotion || !_spriteRenderer) {
            continue;
        }
        (*emotion)->Init(audio, _spriteRenderer->sceneObject().transform());
        for (const Handle<EmotionData>& data : (*emotion)->emotionDataArray()) {
            // When two emotions carry the same expression type, the one later in the list above
            // wins, so an entry in _sick replaces one in _idle.
            _emotionDictionary[data->expressionType()] = data;
        }
    }
    // Has to come before the call below, which would otherwise be stored in _pending instead of
    // shown.
    _isPostLoaded = true;
    Emote(ExpressionType::NeutralBackground, CharacterEmotionsLoop::LoopOnlyAnimation, 0);
    // A held thing's mood, taken back from the save before the face was ready, shows now.
    if (const auto pending = std::exchange(_pending, None)) {
        Emote(std::get<0>(*pending), std::get<1>(*pending), std::get<2>(*pending));
    }
}

void CharacterEmotionsController::Cancel() {
    if (_cancellationTokenSource && !_cancellationTokenSource->isCancelled()) {
        _cancellationTokenSource->cancel();
    }
}

// Sorts a request by its number. Values from 0 to Surprise are feelings and show over the
// background; values from NeutralBackground to SickBackground are remembered as the face to return
// to; anything else goes back to the remembered background.
void CharacterEmotionsController::Emote(ExpressionType type, CharacterEmotionsLoop loop, float delaySeconds) {
    if (!_isPostLoaded) {
        // There is room for one request, so a later one replaces an earlier one.
        _pending = std::tuple(type, loop, delaySeconds);
        return;
    }
    const int value = static_cast<int>(type);
    if (value >= 0 && value <= static_cast<int>(ExpressionType::Surprise)) {
        _lastType = type;
        play(type, loop, delaySeconds).forget();
        return;
    }
    if (value >= static_cast<int>(ExpressionType::NeutralBackground) &&
        value <= static_cast<int>(ExpressionType::SickBackground)) {
        // A background that returned to itself without an end would never wait.
        _lastBackgroundType = {type,
                               loop == CharacterEmotionsLoop::NoLoop ? CharacterEmotionsLoop::LoopOnlyAnimation : loop};
        // While a feeling is up, the background is only remembered, and playInternal picks it up
        // when the feeling ends.
        if (_lastType != ExpressionType::Null) {
            return;
        }
        play(type, _lastBackgroundType.second, delaySeconds).forget();
        return;
    }
    play(ExpressionType::Null, CharacterEmotionsLoop::NoLoop, 0).forget();
}

Task<> CharacterEmotionsController::play(ExpressionType type, CharacterEmotionsLoop loop, float delaySeconds) {
    if (_cancellationTokenSource) {
        // Held as a copy, because another request may replace the member during the wait. The
        // first play finds no source and so does not wait; that is the neutral face from
        // PostLoadInit.
        const CancellationSource previous = *_cancellationTokenSource;
        if (delaySeconds > std::numeric_limits<float>::epsilon()) {
            // A newer request cancels this one while it waits.
            co_await delay(delaySeconds, previous.token());
        }
        previous.cancel();
    }
    // The feeling ends with the face.
    const CancellationSource source =
        _spriteRenderer ? CancellationSource::linkedTo({_spriteRenderer->lifetime()}) : CancellationSource();
    _cancellationTokenSource = source;
    // Every emotion is stopped, not just the last one shown, so that no sound or talking mouth
    // runs on under the new face.
    for (const auto& [kind, data] : _emotionDictionary) {
        if (data) {
            data->Stop();
        }
    }
    co_await playInternal(type, loop, source.token());
}

// Shows a face and, for NoLoop, waits for its sound and then shows the background. With Positive
// as NoLoop over a SickBackground that loops its animation, the first pass plays Positive, the
// second plays SickBackground and returns at the loop test.
Task<> CharacterEmotionsController::playInternal(ExpressionType type, CharacterEmotionsLoop loop,
                                                 CancellationToken token) {
    // A loop rather than a recursion: a feeling given back to the background starts the next pass.
    while (!token.isCancelled() && !_lock) {
        // Null stands for the remembered background, which the neutral face in PostLoadInit has
        // filled before Emote can send a Null here.
        if (type == ExpressionType::Null) {
            std::tie(type, loop) = _lastBackgroundType;
            continue;
        }
        const Handle<EmotionData> data = _emotionDictionary.at(type);
        if (!data || !_animation || !_spriteRenderer) {
            co_return;
        }
        _shownType = type;
        if (const Option<Task<>> sound =
                data->Play(loop == CharacterEmotionsLoop::LoopIncludingSound, *_animation, *_spriteRenderer)) {
            co_await unlessCancelled(*sound, token);
        }
        // A cancelled pass must leave _lastType alone, since a newer request may already have set
        // it. A looping feeling also leaves here with _lastType set, so backgrounds asked for
        // meanwhile are only remembered.
        if (loop != CharacterEmotionsLoop::NoLoop || token.isCancelled()) {
            co_return;
        }
        // From here on, Emote may show a new background at once again.
        _lastType = ExpressionType::Null;
        std::tie(type, loop) = _lastBackgroundType;
        if (loop == CharacterEmotionsLoop::NoLoop) {
            co_return;
        }
    }
}

} // namespace dv::game
