#pragma once

#include "core/reactive/ref.h"
#include "core/reactive/subject.h"
#include "core/types/type_fwd.h"
#include "core/values/min_max.h"
#include "engine/scene/component.h"
#include "game/audio/audio_track.h"

namespace dv::engine {
class UiRect;
}

namespace dv::game {

/// How a sound's place on the screen colours it.
struct AudioTrackerSettings {
    static void describe(TypeBuilder<AudioTrackerSettings>& type);

    /// From the left edge to the right one.
    MinMaxFloat audioPan{-0.4f, 0.4f};
    /// From either edge to the centre.
    MinMaxFloat audioVolume{0.8f, 1};
    /// How many screens beyond the edge a sound is still heard.
    float offScreenDistance = 0.3f;

    MinMaxFloat offScreenVolume() const { return {0, audioVolume.min}; }
};

class AudioManager final : public Component {
public:
    using Init = AudioManagerInit;

    static void describe(TypeBuilder<AudioManager>& type);

    const AudioTrackerSettings& settings() const { return _settings; }
    Observable<Unit> onUpdateSubject() const { return _onUpdateSubject; }

private:
    void onAfterUpdate() override { _onUpdateSubject.Push(); }

    AudioTrackerSettings _settings;
    Subject2<Unit> _onUpdateSubject;
};

/// The sounds of a location. Each is panned and faded, every frame, by where its object is on the screen. All are
/// silent under a popup, and all but the emotions' under the character editor.
class AudioManagerInit final : public Object, public IAudioManager {
public:
    AudioManagerInit(AudioManager& backing, IBundleCache& cache, CameraControllerInit& cameraController,
                     const ITracker& tracker, UiRect& worldCanvasRect, IVal<bool> characterEditorIsVisibleRx);

    /// For a screen without a location, such as the title: every sound goes to `uiOnly`, unplaced and unfaded, while it
    /// lives. Characters shown there speak through it as they do through a location's manager.
    AudioManagerInit(Object& uiOnlyOwner, IAudioManager& uiOnly);

    /// The one of the location that is open, for callers that are handed no services.
    static Handle<AudioManagerInit> initForPlayingFromTweenManager();

    AudioTrack CreateAudio(Transform& targetTransform, const AudioContainer& container,
                           const AudioOptions& options = {}) override;
    /// Only playing sounds are kept, so there is nothing to forget but in a UI-only manager.
    void Untrack(const AudioTrack& track) override;

    /// 0 at the left edge of the screen and 1 at the right. None above and below the view.
    Option<float> CalculateHorizontalViewportValue(Vector3 soundWorldPos) const;
    const AudioTrackerSettings& settings() const { return _backing->settings(); }

private:
    friend class AudioTracker;

    void AddToUpdateLoop(const AudioTrack& track);
    void updateSounds();
    void UpdateVolume(AudioSource& source, float maxVolume, const IAudioRangeSettings* rangeSettings) const;
    bool isMuted(const AudioSource& source) const;

    Handle<AudioManager> _backing;
    Handle<IBundleCache> _cache;
    Handle<CameraControllerInit> _cameraController;
    Handle<UiRect> _worldCanvasRect;
    IVal<bool> _characterEditorIsVisibleRx;
    std::vector<AudioTrack> _currentlyPlayingAudio;
    Handle<Object> _uiOnlyOwner;
    IAudioManager* _uiOnly = nullptr;
};

} // namespace dv::game
