#pragma once

// The face of a neighbour: eyes that blink, and a mouth, a face animation and a voice for each feeling.

#include "core/async/task.h"
#include "core/types/type_fwd.h"
#include "game/audio/audio_track.h"
#include "game/forward.h"
#include "game/objects/expression_type.h"

#include <map>

namespace dv::engine {
class AnimationClip;
class ClipPlayer;
class Sprite;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

class AudioContainer;

/// How long a feeling lasts: until the next is asked for, with its sound looping or not; or once, and then back to
/// the feeling in the background.
enum class CharacterEmotionsLoop { LoopIncludingSound = 0, LoopOnlyAnimation = 1, NoLoop = 2 };

enum class CharacterEyesState { Opened = 0, Closed = 1, Auto = 2 };

/// Switches between open and shut eyes: now and then by itself, or as it is told.
class CharacterEyes {
public:
    static void describe(TypeBuilder<CharacterEyes>& type);

    /// Starts blinking.
    void PostLoadInit();
    void SetEyesState(CharacterEyesState state);
    CharacterEyesState state() const { return _state; }
    bool isShut() const;

private:
    void SimulateBlinking();
    Task<> blink(CancellationToken token);
    void show(bool open);

    Handle<Transform> _opened;
    Handle<Transform> _closed;
    Option<CancellationSource> _cancellationTokenSource;
    CharacterEyesState _state = CharacterEyesState::Auto;
    int _frame = 0;
};

/// One sound of a feeling, made the first time it is played.
class EmotionAudio {
public:
    static void describe(TypeBuilder<EmotionAudio>& type);

    void Initialize(AudioManagerInit& audio, Transform& target);
    /// The task of a sound played once; none when it loops or there is none.
    Option<Task<>> Play(bool loop);
    void Stop();

private:
    const AudioTrack& track();

    Handle<AudioContainer> _audioContainer;
    Handle<AudioManagerInit> _audio;
    Handle<Transform> _target;
    Option<AudioTrack> _track;
};

/// One feeling that a face can show.
class EmotionData : public Object {
public:
    static void describe(TypeBuilder<EmotionData>& type);

    virtual void Init(Handle<Sprite> mouthSprite, std::span<const Handle<Sprite>> mouthSprites, AudioManagerInit& audio,
                      Transform& target);
    /// Shows the mouth and the face animation, and plays one of its sounds.
    virtual Option<Task<>> Play(bool loop, ClipPlayer& animation, SpriteRenderer& mouth);
    virtual void Stop();

    ExpressionType expressionType() const { return _expressionType; }

protected:
    void playClip(ClipPlayer& animation) const;
    Option<Task<>> playSound(bool loop);

    ExpressionType _expressionType = ExpressionType::NeutralBackground;
    Handle<AnimationClip> _animationClip;
    std::vector<EmotionAudio> _audioContainers;
    Handle<Sprite> _mouthSprite;
};

/// Talking: the mouths take turns.
class TalkEmotionData final : public EmotionData {
public:
    static void describe(TypeBuilder<TalkEmotionData>& type);

    void Init(Handle<Sprite> mouthSprite, std::span<const Handle<Sprite>> mouthSprites, AudioManagerInit& audio,
              Transform& target) override;
    Option<Task<>> Play(bool loop, ClipPlayer& animation, SpriteRenderer& mouth) override;
    void Stop() override;

private:
    static Task<> talk(std::vector<Handle<Sprite>> mouths, float speed, Handle<SpriteRenderer> renderer,
                       CancellationToken token);

    float _talkingSpeed = 0.1f;
    std::vector<Handle<Sprite>> _mouthSprites;
    Option<CancellationSource> _cancellationTokenSource;
};

/// A feeling with its mouth, or its mouths, and its expressions.
class IEmotion : public Object {
public:
    virtual void Init(AudioManagerInit& audio, Transform& target) = 0;
    virtual std::vector<Handle<EmotionData>> emotionDataArray() const = 0;
};

class EmotionSimple final : public IEmotion {
public:
    static void describe(TypeBuilder<EmotionSimple>& type);
    void Init(AudioManagerInit& audio, Transform& target) override;
    std::vector<Handle<EmotionData>> emotionDataArray() const override;

private:
    Handle<Sprite> _mouthSprite;
    std::vector<Owned<EmotionData>> _emotionDataArray;
};

class EmotionMultipleMouths final : public IEmotion {
public:
    static void describe(TypeBuilder<EmotionMultipleMouths>& type);
    void Init(AudioManagerInit& audio, Transform& target) override;
    std::vector<Handle<EmotionData>> emotionDataArray() const override;

private:
    std::vector<Handle<Sprite>> _mouthSprites;
    std::vector<Owned<TalkEmotionData>> _emotionDataArray;
};

/// Shows one feeling at a time. A short one goes back by itself to the feeling in the background.
class CharacterEmotionsController {
public:
    static void describe(TypeBuilder<CharacterEmotionsController>& type);

    void PostLoadInit(AudioManagerInit& audio);
    /// Starts the feeling after `delay` seconds, unless another is asked for meanwhile.
    void Emote(ExpressionType type, CharacterEmotionsLoop loop, float delay);
    void Lock(bool locked) { _lock = locked; }
    bool canEmote() const { return !_lock; }
    /// Ends every feeling for good.
    void Cancel();

    ExpressionType lastType() const { return _lastType; }
    std::pair<ExpressionType, CharacterEmotionsLoop> lastBackgroundType() const { return _lastBackgroundType; }
    /// The feeling that is shown now; `Null` before the first.
    ExpressionType shownType() const { return _shownType; }
    /// Once post-loaded: whether the face has that feeling.
    bool canShow(ExpressionType type) const { return _emotionDictionary.contains(type); }

private:
    Task<> play(ExpressionType type, CharacterEmotionsLoop loop, float delay);
    Task<> playInternal(ExpressionType type, CharacterEmotionsLoop loop, CancellationToken token);

    Handle<ClipPlayer> _animation;
    Handle<SpriteRenderer> _spriteRenderer;
    Owned<IEmotion> _idle;
    Owned<IEmotion> _smile;
    Owned<IEmotion> _eat;
    Owned<IEmotion> _open;
    Owned<IEmotion> _talk;
    /// The face of a neighbour who is hurt.
    Owned<IEmotion> _sick;

    std::map<ExpressionType, Handle<EmotionData>> _emotionDictionary;
    bool _lock = false;
    std::pair<ExpressionType, CharacterEmotionsLoop> _lastBackgroundType{ExpressionType::NeutralBackground,
                                                                         CharacterEmotionsLoop::LoopOnlyAnimation};
    ExpressionType _lastType = ExpressionType::Null;
    ExpressionType _shownType = ExpressionType::Null;
    Option<CancellationSource> _cancellationTokenSource;
    /// Until the face is ready, what is asked of it waits here: the last request.
    bool _isPostLoaded = false;
    Option<std::tuple<ExpressionType, CharacterEmotionsLoop, float>> _pending;
};

} // namespace dv::game
