/*
 * Sets the volume and pan of a location's sounds from where their objects are on the screen.
 * CreateAudio wraps a source in an AudioTracker, which enters the manager's list only when it is
 * started. From then on the component's after-update push drives updateSounds, which calls Update
 * on the listed tracks and drops those that are stopped or destroyed. A playing track calls back
 * into UpdateVolume. A manager built for a UI-only screen skips this and passes its calls to
 * another IAudioManager.
 */
#include "game/audio/audio_manager.h"

#include "core/types/type_builder.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/audio_container.h"
#include "game/audio/sound_end.h"
#include "game/camera/camera_controller.h"
#include "game/camera/full_screen_world_canvas.h"
#include "services/bundles/bundle_cache.h"
#include "services/popups/popup_manager.h"

namespace dv::game {
namespace {

// Compared in isMuted with the name of the source's scene object, so renaming that object would
// silence it while the character editor is visible.
constexpr std::string_view HEARD_IN_CHARACTER_EDITOR = "Emotions";

struct OpenLocationAudio {
    Handle<AudioManagerInit> manager;
};

} // namespace

/// A sound that follows its object.
class AudioTracker final : public IAudioTrackControl, public std::enable_shared_from_this<AudioTracker> {
public:
    AudioTracker(AudioManagerInit& manager, AudioSource& source, bool sourceWasInstantiated, float maxVolume,
                 Handle<IAudioRangeSettings> rangeSettings)
        : _manager(manager),
          _source(source),
          _sourceWasInstantiated(sourceWasInstantiated),
          _maxVolume(maxVolume),
          _maybeRangeSettings(rangeSettings) {}

    // Nobody can play it any more, and a playing sound is kept by its manager.
    ~AudioTracker() override { Dispose(); }

    void PlayLoop() override { start(true); }

    Task<> PlayOnce(CancellationToken cancellationToken) override {
        start(false);
        // The wait captures the source's handle and not the tracker, so it does not keep the
        // tracker alive. The manager's list does that while the sound plays.
        return untilEndOfSound([source = _source] { return source; }, std::move(cancellationToken));
    }

    void PauseAudio() override { halt(&AudioSource::pause); }
    void StopAudio() override { halt(&AudioSource::stop); }

    void Dispose() override {
        // A source that came in through the options belongs to the caller and is left in place.
        if (_sourceWasInstantiated && _source) {
            _source->destroy();
        }
    }

    // Runs inside the manager's erase_if over its list, so it must not change that list. This is
    // why a loop is resumed with a direct play() and not through start().
    Result Update() override {
        if (!_source) {
            _state = State::Stopped;
            return Result::Destroyed;
        }
        switch (_state) {
        case State::Stopped:
            return Result::Stopped;
        case State::Playing:
            if (_source->isPlaying()) {
                UpdateVolume();
                return Result::Playing;
            }
            // A loop stops only when its object is deactivated.
            _state = _source->loops() ? State::PausedWaitingToBeEnabled : State::Stopped;
            // Paused keeps the track in the manager's list, to be polled until its object is
            // active again. Stopped takes it out.
            return _source->loops() ? Result::Paused : Result::Stopped;
        case State::PausedWaitingToBeEnabled:
            if (!_source->sceneObject().isActiveInHierarchy()) {
                return Result::Paused;
            }
            // The object or the camera may have moved while the loop was silent, so the volume is
            // brought up to date before it is heard again.
            UpdateVolume();
            _source->play();
            _state = State::Playing;
            return Result::Playing;
        }
        return Result::Stopped;
    }

private:
    enum class State { Stopped, Playing, PausedWaitingToBeEnabled };

    void UpdateVolume() const { _manager->UpdateVolume(*_source, _maxVolume, _maybeRangeSettings.get()); }

    void start(bool loop) {
        if (!_manager || !_source) {
            return;
        }
        // CreateAudio sets no volume, so without this the sound would begin at whatever level the
        // source had.
        UpdateVolume();
        _source->setLoop(loop);
        _source->play();
        _state = State::Playing;
        // Needs the tracker to be owned by a shared_ptr, as CreateAudio makes it. A restart before
        // the next pass finds the track already listed and does not add it twice.
        _manager->AddToUpdateLoop(shared_from_this());
    }

    // Pausing also ends in Stopped, so Update never resumes such a sound by itself; PlayLoop or
    // PlayOnce has to list it again. If nobody else holds the track, leaving the list destroys it,
    // along with a source that the manager added.
    void halt(void (AudioSource::*how)()) {
        if (_source) {
            (*_source.*how)();
        }
        // The manager lets go of it in its next pass.
        _state = State::Stopped;
    }

    Handle<AudioManagerInit> _manager;
    Handle<AudioSource> _source;
    bool _sourceWasInstantiated;
    float _maxVolume;
    Handle<IAudioRangeSettings> _maybeRangeSettings;
    State _state = State::Stopped;
};

void AudioTrackerSettings::describe(TypeBuilder<AudioTrackerSettings>& type) {
    type.field("_audioPan", &AudioTrackerSettings::audioPan);
    type.field("_audioVolume", &AudioTrackerSettings::audioVolume);
    type.field("_offScreenDistance", &AudioTrackerSettings::offScreenDistance).nonZero();
}

void AudioManager::describe(TypeBuilder<AudioManager>& type) {
    type.base<Component>();
    type.field("_settings", &AudioManager::_settings);
}

AudioManagerInit::AudioManagerInit(AudioManager& backing, IBundleCache& cache, CameraControllerInit& cameraController,
                                   const ITracker& tracker, UiRect& worldCanvasRect,
                                   IVal<bool> characterEditorIsVisibleRx)
    : _backing(backing),
      _cache(cache),
      _cameraController(cameraController),
      _worldCanvasRect(worldCanvasRect),
      _characterEditorIsVisibleRx(std::move(characterEditorIsVisibleRx)) {
    const Handle self(this);
    app().local<OpenLocationAudio>().manager = self;
    // The slot is shared by the whole app. If the next location's manager has already taken it
    // when this cleanup runs, the comparison leaves the newer one in place.
    tracker.Track([self] {
        if (auto* open = app().findLocal<OpenLocationAudio>(); open && open->manager == self) {
            open->manager.reset();
        }
    });
    backing.onUpdateSubject().Subscribe(tracker, [self] { self->updateSounds(); });
}

// The backing component, cache, camera and canvas stay empty here, so settings() and UpdateVolume
// must not be reached on such a manager. It does not register as the open location's manager
// either.
AudioManagerInit::AudioManagerInit(Object& uiOnlyOwner, IAudioManager& uiOnly)
    : _uiOnlyOwner(&uiOnlyOwner), _uiOnly(&uiOnly) {}

Handle<AudioManagerInit> AudioManagerInit::initForPlayingFromTweenManager() {
    return app().local<OpenLocationAudio>().manager;
}

AudioTrack AudioManagerInit::CreateAudio(Transform& targetTransform, const AudioContainer& container,
                                         const AudioOptions& options) {
    if (_uiOnly) {
        // _uiOnly is a plain pointer, so the owner's handle is what tells whether it may still be
        // used. Once the owner is gone, no sound is made.
        return _uiOnlyOwner ? _uiOnly->CreateAudio(targetTransform, container, options) : nullptr;
    }
    const auto sound = container.GetSound(*_cache);
    if (!sound) {
        return nullptr;
    }
    const Handle<AudioSource>& given = options.maybeAlreadyPresentSource;
    AudioSource& source = given ? *given : targetTransform.sceneObject().addComponent<AudioSource>();
    // Starting is left to the tracker. A source that began by itself on being enabled would play
    // while its tracker still says Stopped, and would get no volume updates.
    source.setPlayOnEnable(false);
    source.setClip(sound->clip);
    source.setPitch(sound->pitch * options.audioPitchMultiplier);
    // A source added here is marked as the tracker's to destroy. Range settings in the options win
    // over the container's own.
    return std::make_shared<AudioTracker>(*this, source, !given, sound->volume,
                                          options.settingsOverride ? options.settingsOverride : sound->rangeSettings);
}

void AudioManagerInit::Untrack(const AudioTrack& track) {
    if (_uiOnly && _uiOnlyOwner) {
        _uiOnly->Untrack(track);
    }
}

void AudioManagerInit::AddToUpdateLoop(const AudioTrack& track) {
    if (std::ranges::find(_currentlyPlayingAudio, track) == _currentlyPlayingAudio.end()) {
        _currentlyPlayingAudio.push_back(track);
    }
}

void AudioManagerInit::updateSounds() {
    std::erase_if(_currentlyPlayingAudio, [](const AudioTrack& track) {
        const IAudioTrackControl::Result result = track->Update();
        return result == IAudioTrackControl::Result::Destroyed || result == IAudioTrackControl::Result::Stopped;
    });
}

Option<float> AudioManagerInit::CalculateHorizontalViewportValue(Vector3 soundWorldPos) const {
    if (!_worldCanvasRect) {
        return None;
    }
    const float canvasY = _worldCanvasRect->transform().position().y;
    const float halfHeight = _worldCanvasRect->rect().height / 2;
    const Vector2 bottomLeft = _cameraController->ViewportBottomLeftWorldSpacePosition();
    const Vector2 topRight = _cameraController->ViewportTopRightWorldSpacePosition();
    // The lower limit is the lower of the view's bottom and the canvas's bottom, so a sound under
    // the canvas still counts while the camera shows it. The upper limit is the canvas's top
    // alone.
    if (soundWorldPos.y > canvasY + halfHeight || soundWorldPos.y < std::min(bottomLeft.y, canvasY - halfHeight)) {
        return None;
    }
    // Not clamped, because the fade beyond the edges needs the excess. With a view from x = -8 to
    // 8, a sound at x = 12 gives 20 / 16 = 1.25.
    return (soundWorldPos.x - bottomLeft.x) / (topRight.x - bottomLeft.x);
}

bool AudioManagerInit::isMuted(const AudioSource& source) const {
    if (const auto popups = services::PopupManager::Instance(); popups && popups->maybeCurrentPopup()) {
        return true;
    }
    return _characterEditorIsVisibleRx.value() && source.sceneObject().name() != HEARD_IN_CHARACTER_EDITOR;
}

void AudioManagerInit::UpdateVolume(AudioSource& source, float maxVolume,
                                    const IAudioRangeSettings* rangeSettings) const {
    const Vector3 position = source.transform().position();
    const Option<float> viewportX = CalculateHorizontalViewportValue(position);
    // Only the volume and pan are reset. The source plays on, so its track stays listed and the
    // sound is heard again from wherever it has got to.
    if (!viewportX || isMuted(source)) {
        source.setVolume(0);
        source.setPan(0);
        return;
    }

    float heardAt = *viewportX;
    float fadeDistance = settings().offScreenDistance;
    if (rangeSettings) {
        heardAt =
            rangeSettings->heardAt(heardAt, position.x - _cameraController->MainCamera().transform().position().x);
        if (const auto units = rangeSettings->overrideFadeOutDistance()) {
            fadeDistance = *units / (_cameraController->fullScreenWorldCanvasInit().rectSizeRx().value().x / 2);
        }
    }

    const float fromCenter = std::abs(heardAt - 0.5f);
    // With the default settings, heardAt 1.15 is 0.65 from the centre, so faded is 0.15 / 0.3 =
    // 0.5 and the factor is halfway from 0 to 0.8, or 0.4. A fade distance of 0 silences the sound
    // from the edge on.
    const float faded = fadeDistance > 0 ? Clamp01((fromCenter - 0.5f) / fadeDistance) : 1;
    // On the screen, heardAt 0.75 gives 0.5 and so a factor of 0.9 by default. Both branches reach
    // audioVolume.min at the edge, so the volume does not jump as a sound crosses it.
    const float factor = heardAt > 0 && heardAt < 1 ? settings().audioVolume.Lerp(std::abs(2 * fromCenter - 1))
                                                    : settings().offScreenVolume().Lerp(1 - faded);
    source.setVolume(factor * maxVolume);
    source.setPan(settings().audioPan.Lerp(heardAt));
}

} // namespace dv::game
