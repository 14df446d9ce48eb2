#pragma once

#include "core/async/gate.h"
#include "core/async/task.h"
#include "core/collections/serializable_dictionary.h"
#include "core/reactive/tracker.h"
#include "core/validation/validation.h"
#include "engine/scene/component.h"
#include "game/actions/presentation/gift_bar_target.h"
#include "game/hud/hud_parts.h"
#include "game/objects/references.h"
#include "game/saving/object_id.h"
#include "kit/preferences/stored_value.h"

namespace dv::engine {
class AudioSource;
class Sprite;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::game {

class CameraController;
class ChristmasGiftSpawner;

/// The seasonal bar of the HUD that counts the presents opened in a location. It watches each present of the location;
/// when one goes, the next slot of the bar fills with that present's picture, with a sound. Presents opened on an
/// earlier visit fill their slots at once. Once all are there and the location's final, locked present is still shut,
/// the bar celebrates, and its button drops a key for that present and hides the bar.
class ChristmasProgressBar final : public Component, public IHudPart, public IGiftBarTarget, public ICustomValidation {
public:
    static void describe(TypeBuilder<ChristmasProgressBar>& type);

    ChristmasProgressBar();
    ~ChristmasProgressBar() override;

    /// Once per location, after it has loaded. Nobody waits for it.
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    Task<> PostLoadInitAsync(CommonArgs commonArgs);

    int totalGifts() const { return static_cast<int>(_giftLinks.size()); }
    int currentGifts() const { return _currentGifts; }
    /// The next slot to fill. Throws once every slot is full.
    Handle<Transform> currentGiftTransform() const override;
    /// Drops the key to the final present from above the view, and hides the bar. Only hides it when the location has
    /// that key already.
    void SpawnKey();
    /// Whether the key that the bar gives is in the location: the bar then stays hidden after a restart.
    bool hasGivenKey() const;
    /// Fills the next slot; at once, or with the spawner's animation, the sound and the analytics event.
    Task<> PlayNewGiftAnimation(Handle<Sprite> sprite, bool isImmediately);
    /// Waits for the present's object to go, and then fills a slot. Ends without one when the token fires.
    Task<> MonitorDestroy(Handle<InteractableObjectBaseInit> obj, Handle<Sprite> sprite, CancellationToken token);
    /// Schedules the reminder anew, for the number of presents collected.
    void StartReminder(int currentGifts);

    static kit::StoredValue<int> PopupShowedAmount();
    ValidationErrors Validate() const override;

private:
    void onDestroy() override;
    Task<> celebrate();
    SpawnableObjectId keyId() const;

    SerializableDictionary<InteractableObjectHolderRef, Handle<Sprite>> _giftLinks;
    Handle<kit::FlowTweenManagerV2> _hideAciton;
    std::vector<Handle<Transform>> _giftTransforms;
    Handle<ChristmasGiftSpawner> _giftSpawner;
    Handle<kit::FlowTweenManagerV2> _collectedEverythingTween;
    Handle<kit::UIButton> _button;
    InteractableObjectHolderBundleAssetRef _keyTemplate;
    Handle<CameraController> _camera;
    Handle<AudioSource> _audio;
    Handle<kit::FlowTweenManagerV2> _bounceFinalTween;
    std::vector<float> _delays{20, 30};
    Handle<InteractableObjectHolder> _finalGift;

    int _currentGifts = 0;
    CommonArgs _commonArgs;
    Disposable _reminderDisposable;
    Gate _semaphore;
    /// All presents are in, and the final one is shut.
    bool _isCelebrating = false;
    DisposableTracker _tracker;
};

} // namespace dv::game
