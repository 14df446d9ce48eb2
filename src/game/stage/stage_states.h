#pragma once

// The pieces behind one switch of a stage: the decorations that it cycles through, and the ways in which a decoration
// comes and goes.

#include "engine/scene/component.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"
#include "game/audio/audio_track.h"

namespace dv::game {

class StateChangerStateInit;

/// What all the states of one stage share.
struct StageSettings {
    static constexpr std::string_view TWEENS = "Tweens";
    static constexpr std::string_view MOVE_TO_TRANSFORM = "Move To Transform";
    static constexpr std::string_view AUDIO = "Audio";

    static void describe(TypeBuilder<StageSettings>& type);

    /// The whole way, in seconds; part of the way takes its share.
    float appearDuration = 0.3f;
    float disappearDuration = 0.15f;
    EaseKind appearEase = EaseKind::InCubic;
    EaseKind disappearEase = EaseKind::OutCubic;
    float moveDuration = 0.2f;
    EaseKind moveEase = EaseKind::InOutCubic;
    Handle<AudioContainer> showAudio;
    Handle<AudioContainer> hideAudio;
};

/// One thing that a decoration shows and hides in its own way.
class StateChangerState : public Component {
public:
    using Init = StateChangerStateInit;

    virtual Owned<StateChangerStateInit> Initialize(const StageSettings& settings, AudioManagerInit& audio) = 0;
};

class StateChangerStateInit : public Object {
public:
    StateChangerStateInit(const StageSettings& settings, AudioManagerInit& audio);

    /// Runs only when immediate, or when it is not shown yet.
    void Show(bool isImmediately);
    /// Runs only when immediate, or when it is shown.
    void Hide(bool isImmediately);
    bool isShown() const { return _isShown; }

protected:
    virtual void ShowInternal(bool isImmediately) {}
    virtual void HideInternal(bool isImmediately) {}

    const StageSettings settings;
    Handle<AudioManagerInit> audio;

private:
    bool _isShown = false;
};

/// Switches a scene object on and off.
class EnableDisableState final : public StateChangerState {
public:
    static void describe(TypeBuilder<EnableDisableState>& type);
    Owned<StateChangerStateInit> Initialize(const StageSettings& settings, AudioManagerInit& audio) override;

private:
    friend class EnableDisableStateInit;
    Handle<SceneObject> _enableDisableObject;
};

class EnableDisableStateInit final : public StateChangerStateInit {
public:
    EnableDisableStateInit(EnableDisableState& backing, const StageSettings& settings, AudioManagerInit& audio)
        : StateChangerStateInit(settings, audio), _backing(backing) {}

private:
    void ShowInternal(bool isImmediately) override;
    void HideInternal(bool isImmediately) override;

    Handle<EnableDisableState> _backing;
};

/// Moves a transform to where a marker is when shown, always with a movement; hiding leaves it there.
class MoveTransformState final : public StateChangerState {
public:
    static void describe(TypeBuilder<MoveTransformState>& type);
    Owned<StateChangerStateInit> Initialize(const StageSettings& settings, AudioManagerInit& audio) override;

private:
    friend class MoveTransformStateInit;
    Handle<Transform> _object;
    Handle<Transform> _position;
};

class MoveTransformStateInit final : public StateChangerStateInit {
public:
    MoveTransformStateInit(MoveTransformState& backing, const StageSettings& settings, AudioManagerInit& audio)
        : StateChangerStateInit(settings, audio), _backing(backing) {}

private:
    void ShowInternal(bool isImmediately) override;

    Handle<MoveTransformState> _backing;
};

/// A part that slides between two local positions.
struct ScenePart {
    static void describe(TypeBuilder<ScenePart>& type);

    /// Keep the transform's present place as the one or the other, while a designer poses it.
    void SetShowPosition();
    void SetHidePosition();

    Handle<Transform> _transform;
    Vector3 _showPosition{};
    Vector3 _hidePosition{};
};

/// Slides a group of parts in and out together, with a sound for each.
class TweenState final : public StateChangerState {
public:
    static void describe(TypeBuilder<TweenState>& type);
    Owned<StateChangerStateInit> Initialize(const StageSettings& settings, AudioManagerInit& audio) override;
    std::span<const ScenePart> sceneParts() const { return _sceneParts; }

private:
    std::vector<ScenePart> _sceneParts;
};

class TweenStateInit final : public StateChangerStateInit {
public:
    TweenStateInit(TweenState& backing, const StageSettings& settings, AudioManagerInit& audio)
        : StateChangerStateInit(settings, audio), _backing(backing) {}
    ~TweenStateInit() override;

    /// Goes on from where the parts are, taking the share of `duration` that is left of the way.
    void MoveTo(bool isForward, bool isImmediately, float duration, EaseKind ease);

private:
    void ShowInternal(bool isImmediately) override;
    void HideInternal(bool isImmediately) override;
    void playSound(Option<AudioTrack>& track, const Handle<AudioContainer>& container);

    Handle<TweenState> _backing;
    Option<Tween> _tweener;
    Option<AudioTrack> _maybeShowAudioTracker;
    Option<AudioTrack> _maybeHideAudioTracker;
};

/// The states of one decoration, shown and hidden together.
struct StateChangerStateArray {
    static void describe(TypeBuilder<StateChangerStateArray>& type);

    std::vector<Handle<StateChangerState>> states;
};

/// The decorations of one switch, and which of them is current.
class StateChanger {
public:
    class InitializedStatesArray {
    public:
        explicit InitializedStatesArray(std::vector<Owned<StateChangerStateInit>> decorations)
            : _decorations(std::move(decorations)) {}
        void SetActive(bool isActive, bool isImmediately) const;

    private:
        std::vector<Owned<StateChangerStateInit>> _decorations;
    };

    StateChanger(std::span<const StateChangerStateArray> states, const StageSettings& settings,
                 AudioManagerInit& audioManager);

    /// Shows the next decoration of the cycle.
    void ChangeDecorations();
    /// Shows that decoration and hides the others. A number that names none hides all, and is kept all the same.
    void SetDecorationsToSpecific(int decorationNumber, bool isImmediately);

    int currentDecoration() const { return _currentDecoration; }
    int decorationCount() const { return static_cast<int>(_initializedStates.size()); }

private:
    std::vector<InitializedStatesArray> _initializedStates;
    int _currentDecoration = 0;
};

} // namespace dv::game
