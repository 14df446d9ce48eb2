/*
 * Fills a bar of slots as presents disappear from the location, and hands out a key at the end.
 * `PostLoadInit` sorts the presents into those already gone, whose slots it fills at once, and
 * those still there, which get a `MonitorDestroy` task. Both ways lead to `PlayNewGiftAnimation`,
 * which advances the shared count and celebrates when it reaches the total. Celebrating arms the
 * button, whose tap calls `SpawnKey`. A reminder timer is restarted as the count changes.
 */
#include "game/gift_progress_bar/gift_progress_bar.h"

#include "core/types/type_builder.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/body.h"
#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/storage/preferences.h"
#include "engine/ui/ui_image.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable.h"
#include "game/gifts/gift_spawner.h"
#include "game/locks/key_locked_item.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/application_lifetime.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "kit/buttons/ui_button.h"
#include "kit/preferences/pref_val.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/analytics/analytics.h"

namespace dv::game {
namespace {

using Action = kit::FlowTweenManagerV2::Action;

constexpr float BOUNCE_DELAY_SECONDS = 0.33f;

/// The key that the bar gives keeps one name, so that the location's save tells that it was given: a bar that only
/// looked at its presents and the final present celebrated again after every restart, and gave a key each time.
constexpr std::string_view KEY_INSTANCE = "gift_key";

// The tweens it is used for may be left unset, so a missing one is skipped.
void run(const Handle<kit::FlowTweenManagerV2>& tween, Action action) {
    if (tween) {
        tween->Run(action);
    }
}

/// The object whose destruction says that the present was opened: that of its body when it moves by one.
Handle<SceneObject> sceneObjectOf(const InteractableObjectBaseInit& init) {
    const MovableAbstraction& movable = init.getTransform();
    if (const auto body = movable.AsRigidbody2D(); body && *body) {
        return Handle((*body)->sceneObject());
    }
    return Handle(init.sceneObject());
}

} // namespace

void ChristmasProgressBar::describe(TypeBuilder<ChristmasProgressBar>& type) {
    using Self = ChristmasProgressBar;
    type.base<Component>();
    type.field("_giftLinks", &Self::_giftLinks);
    type.field("_hideAciton", &Self::_hideAciton);
    type.field("_giftTransforms", &Self::_giftTransforms).nonEmpty().notNull();
    type.field("_giftSpawner", &Self::_giftSpawner).notNull();
    type.field("_collectedEverythingTween", &Self::_collectedEverythingTween);
    type.field("_button", &Self::_button);
    type.field("_keyTemplate", &Self::_keyTemplate);
    type.field("_camera", &Self::_camera);
    type.field("_audio", &Self::_audio);
    type.field("_bounceFinalTween", &Self::_bounceFinalTween);
    type.field("_delays", &Self::_delays);
    type.field("_finalGift", &Self::_finalGift);
}

ChristmasProgressBar::ChristmasProgressBar() = default;
ChristmasProgressBar::~ChristmasProgressBar() = default;

// Kept in the preferences, so the count outlasts the bar and is shared by all locations.
kit::StoredValue<int> ChristmasProgressBar::PopupShowedAmount() {
    return kit::PrefVal::Int("ShowedPopups", 0);
}

ValidationErrors ChristmasProgressBar::Validate() const {
    ValidationErrors errors;
    for (const auto& [gift, sprite] : _giftLinks) {
        // `PostLoadInitAsync` finds a present by its scene object id; a link with any other source
        // is logged there and skipped, yet still counts towards `totalGifts`.
        if (!gift.GetSource().IsB()) {
            errors.push_back({"Christmas gifts should be scene object", ErrorCategory::Critical_BadSetup});
        }
    }
    return errors;
}

Handle<Transform> ChristmasProgressBar::currentGiftTransform() const {
    return _giftTransforms.at(static_cast<std::size_t>(_currentGifts));
}

void ChristmasProgressBar::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    PostLoadInitAsync(CommonArgs(commonArgs)).forget();
}

Task<> ChristmasProgressBar::PostLoadInitAsync(CommonArgs commonArgs) {
    _commonArgs = commonArgs;
    if (_button) {
        // While the bar celebrates, a tap on it gives the key to the final present.
        const Handle<ChristmasProgressBar> self(*this);
        _button->onClick().Subscribe(_tracker, [self] {
            // Exchanging the flag lets a celebration yield one key: a second tap finds it false
            // and does nothing.
            if (self && std::exchange(self->_isCelebrating, false)) {
                self->SpawnKey();
            }
        });
    }
    // Watching ends with the bar or with the application, whichever goes first, so that objects
    // torn down on quitting are not counted as opened.
    const CancellationToken token =
        CancellationToken::anyOf({sceneObject().lifetime(), ApplicationLifetime::ApplicationQuitToken()});
    const auto& sceneInits = commonArgs->resolver->sceneInits();
    for (const auto& [gift, sprite] : _giftLinks) {
        const ObjectSource source = gift.GetSource();
        const SceneObjectId* id = source.ifB();
        if (!id) {
            Log::Error(format("ChristmasProgressBar: `{}` is not a scene object.", gift), this);
            continue;
        }
        // A present missing from the scene's objects counts as opened, and so does one whose
        // direct parent has "DISABLED" in its name.
        const Handle<InteractableObjectBaseInit>* runtime = sceneInits.find(*id);
        const Transform* parent = runtime && *runtime ? (*runtime)->transform().parent() : nullptr;
        const bool isDisabled = parent && parent->sceneObject().name().find("DISABLED") != std::string::npos;
        if (runtime && *runtime && !isDisabled) {
            MonitorDestroy(*runtime, sprite, token).forget();
        } else {
            // Opened on an earlier visit.
            co_await PlayNewGiftAnimation(sprite, true);
        }
    }
    if (_currentGifts < totalGifts()) {
        StartReminder(_currentGifts);
        co_return;
    }
    const Handle<InteractableObjectBaseInit> final =
        _finalGift ? commonArgs->resolver->TryGetObjectInit(_finalGift->interactableObject(), true) : nullptr;
    const Handle<KeyLockedItemInit> locked = final.as<KeyLockedItemInit>();
    // A final object that is absent, not key-locked or already unlocked leads to the other branch,
    // as does a key given earlier.
    if (locked && !locked->WasUnlocked() && !hasGivenKey()) {
        co_await celebrate();
    } else {
        // When the presents were all gone on loading, filling the last slot has already
        // celebrated. This disarms the button again and puts the bar straight into its hidden
        // state.
        _isCelebrating = false;
        run(_hideAciton, Action::StopAndResetToEnd);
    }
    StartReminder(_currentGifts);
}

Task<> ChristmasProgressBar::celebrate() {
    // Set before the delay, so that a tap counts from the first moment.
    _isCelebrating = true;
    run(_collectedEverythingTween, Action::PlayForwards);
    co_await delay(BOUNCE_DELAY_SECONDS, lifetime());
    run(_bounceFinalTween, Action::PlayForwards);
}

Task<> ChristmasProgressBar::MonitorDestroy(Handle<InteractableObjectBaseInit> obj, Handle<Sprite> sprite,
                                            CancellationToken token) {
    // With no object to watch, the wait below is over at once and a slot is filled.
    const Handle<SceneObject> watched = obj ? sceneObjectOf(*obj) : nullptr;
    // Unloading the location takes the presents along, but this task too, before it looks again.
    co_await waitUntil([watched] { return !watched || watched->isDoomed(); }, token);
    // The wait can also end through cancellation or after the bar is gone, and neither means an
    // opened present.
    if (token.isCancelled() || !isAlive()) {
        co_return;
    }
    PlayNewGiftAnimation(sprite, false).forget();
}

Task<> ChristmasProgressBar::PlayNewGiftAnimation(Handle<Sprite> sprite, bool isImmediately) {
    // The pass is held until this task ends, so that presents opened together take their turns
    // with the one spawner and the shared count.
    const Gate::Pass pass = co_await _semaphore.enter(lifetime());
    // The count doubles as the index of the next free slot: at 2 this takes the third slot, and
    // the count and the analytics event then say 3. There must be at least as many slots as linked
    // presents, or `at` throws.
    const Handle<Transform> slot = _giftTransforms.at(static_cast<std::size_t>(_currentGifts));
    ++_currentGifts;
    if (!isImmediately) {
        co_await _giftSpawner->SpawnGift(slot, sprite);
        // Rewound before the slot gets its picture, ready for the next present.
        _giftSpawner->Reset();
        if (_audio) {
            _audio->play();
        }
        services::Analytics::instance().LogEvent("christmas_gift_opened", {{"gift", std::to_string(_currentGifts)}});
        StartReminder(_currentGifts);
    }
    if (slot) {
        UiImage& image = slot->sceneObject().addComponent<UiImage>();
        image.setSprite(sprite);
        image.setKeepsAspect(true);
    }
    if (_currentGifts >= totalGifts()) {
        co_await celebrate();
    }
}

SpawnableObjectId ChristmasProgressBar::keyId() const {
    // Looking up and spawning both use this id; that is how `hasGivenKey` recognises the key.
    return SpawnableObjectId(_keyTemplate.address(), SpawnableInstanceId{std::string(KEY_INSTANCE)});
}

bool ChristmasProgressBar::hasGivenKey() const {
    return _commonArgs && _commonArgs->resolver->TryGetObjectById(keyId());
}

void ChristmasProgressBar::SpawnKey() {
    if (!_commonArgs) {
        Log::Error("ChristmasProgressBar: the location is not set up yet.", this);
        return;
    }
    if (hasGivenKey()) {
        // The location has the key already; a second one would open nothing more.
        run(_hideAciton, Action::PlayForwards);
        return;
    }
    const Transform& camera = _camera ? _camera->transform() : _commonArgs->cameraController().transform();
    // Relative to the camera's position but along the world's axes: a camera at (2, 1, -10) puts
    // the key at (2, 5, 20).
    const Vector3 at = camera.position() + Vector3(0, 4, 30);
    const Handle<InteractableObjectHolderInit> key =
        Spawning::Spawn(at, _keyTemplate.address(), *_commonArgs, {.locationOverride = SpawnableLocation{keyId()}});
    if (key) {
        InteractableObjectBaseInit& init = key->interactableInit();
        if (const Handle<Draggable> draggable = init.GetProperty<Draggable>()) {
            draggable->Fall({});
        } else {
            Log::Error("Key is not draggable", this);
        }
        init.getTransform().SetWorldRotationToIdentity();
    } else {
        Log::Error("Key was not spawn", this);
    }
    run(_hideAciton, Action::PlayForwards);
}

void ChristmasProgressBar::StartReminder(int currentGifts) {
    // The old timer goes first, even when no new one follows.
    _reminderDisposable.Dispose();
    // With the default delays of 20 and 30, no presents wait 20 seconds, one waits 30, and from
    // two on there is no reminder. A stored count of 2 ends them for good.
    if (currentGifts < 0 || static_cast<std::size_t>(currentGifts) >= _delays.size() || PopupShowedAmount().Get() > 1) {
        return;
    }
    _reminderDisposable = kit::ASync::WithDelay(
        _delays[static_cast<std::size_t>(currentGifts)],
        [] {
            PopupShowedAmount().Set(PopupShowedAmount().Get() + 1);
            // Flushed at once, so that the raised count is not left waiting for a later write.
            preferences().flush();
        },
        {}, kit::TimeScale::UnscaledTime);
}

void ChristmasProgressBar::onDestroy() {
    // The timer's callback does not refer to the bar, so it would still raise the stored count
    // after the bar is gone.
    _reminderDisposable.Dispose();
    _tracker.Dispose();
}

} // namespace dv::game
