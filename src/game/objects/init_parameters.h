#pragma once

#include "core/async/future.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "core/values/percentage.h"
#include "game/forward.h"

#include <set>

namespace dv::engine {
class RayCaster;
}

namespace dv::game {

class ITutorialManager;

/// The ice that all freezable things share, as far as the rest of the game needs to know of it.
class IDefaultFreezeData {
public:
    virtual ~IDefaultFreezeData() = default;

    /// Readies its effects, once the location has its sound.
    virtual void Init(AudioManagerInit& audio) = 0;
    /// What frozen food that falls stains with: a chance of its own, and the colour of the ice.
    virtual Percentage frozenStainChance() const = 0;
    virtual Color frozenParticlesColor() const = 0;
};

/// The objects that fingers hold, in the order in which they were picked up.
using PickedUpObjects = std::vector<Handle<InteractableObjectBaseInit>>;

/// The services that an object may use while it is being built, before the rest of the location exists. There is one
/// for each visit of a location, filled before the first object is made. It owns none of them.
class InteractableObjectInitParameters final : public Object {
public:
    // The location
    ITracker mainGameTracker;
    Handle<GameSceneSettings> gameSceneSettings;
    Handle<IBundleCache> cache;
    Handle<AudioManagerInit> audio;
    Handle<ParticlesPoolInit> particlesPool;
    Handle<ObjectCullingManager> objectCullingManager;
    Handle<CameraControllerInit> gameCamera;
    Handle<FloorManagerInit> floorManager;
    Handle<ZoneManager> zoneManager;
    Handle<TimerController> timerController;

    // Loading
    /// True until the interactions manager has finished its set-up.
    RxVal<bool> isLoadingSave;
    /// Completes once every object exists, before any is restored.
    Future<CommonArgs> commonArgsFtr = unfulfilled;
    /// Completes just before the loading screen goes.
    Future<CommonArgs> loadingIsCompleteFuture = unfulfilled;

    // Touch
    Handle<ITriggerConsumer> triggerConsumer;
    RxVal<PickedUpObjects> pickedUpObjectsRx;
    RxVal<bool> cameraIsControlledByTouch;
    /// Asks for a sort of the whole scene, later in the frame.
    std::function<void()> sortObjectsInScene;
    /// Moves the finger that holds `source` over to `target`.
    std::function<bool(IDraggable& source, IDraggable& target)> exchangePickedUpObject;
    /// Gives `target` to a finger that is down and holds nothing.
    std::function<bool(IDraggable& target, int fingerId, bool emitPickUpEvent, bool playPickUpSound)>
        pickUpObjectThroughCode;
    /// Whether the finger is down and neither drags nor presses anything of the world, so that it may be given a thing.
    std::function<bool(int fingerId)> isFingerFree;
    std::function<void(IDraggable&)> removeDraggedObject;
    /// Further canvases that take touches, such as those with an object's own buttons.
    RxRef<std::vector<Handle<RayCaster>>> graphicRaycastersForUI;
    /// The names of the buttons' operations that are under way.
    RxRef<std::set<std::string>> anyAsyncOpIsOngoing;

    // Settings
    Handle<GameSettings> gameSettings;
    Handle<FoodSettings> foodSettings;
    Handle<BurnableSettings> burnableSettings;
    Handle<FloatersInLiquidTypeSettings> floatersInLiquidTypeSettings;
    Handle<CharacterSelectionSettings> characterSelectionSettings;

    // Characters
    Handle<ClothesSettingsInit> clothesSettings;
    Handle<SpineMaterialsCache> spineMaterialsCache;
    Handle<ITemplatesCache> templatesCache;
    RxRef<bool> characterEditorIsVisibleRx;
    Subject2<std::pair<Handle<SpineCharacter>, Handle<IHandHeld>>> spineCharacterStartedHoldingSomethingInHand;
    Subject2<Handle<SpineCharacter>> clickedOnSpineCharacter;

    /// Empty when the location has no room editor.
    Handle<RoomEditorDataForCurrentScene> roomEditorStateForThisLocation;

    /// Empty in a build without tutorials.
    Handle<ITutorialManager> tutorialManager;
    /// Empty without the room editor's settings.
    Handle<RoomEditorSettingsInit> roomEditorSettings;
    /// The floors of the house that the room editor changes, as they start.
    RxRef<std::vector<Handle<RoomEditorWholeFloor>>> wholeFloorsRx;
    /// Empty where nothing freezes.
    Handle<IDefaultFreezeData> defaultFreezeData;
};

/// What an object may use once every object of the location exists. The registry makes one for each visit, and owns
/// it. Keep it as a `CommonArgs`.
class PostLoadInitCommonArgs final : public Object {
public:
    Handle<const InteractableObjectInitParameters> initParameters;
    Handle<ObjectResolver> resolver;
    Handle<FloorManagerInit> floorManager;
    Handle<SortingEventHandler> sortingEventHandler;
    Handle<SortingManager> sortingManager;
    /// While true, a drop does not re-sort the scene.
    RxRef<bool> disableSortingWhenDropped;
    /// Which objects are in the middle of an interaction.
    Handle<Interactions> interactedObjects;
    Handle<UIManagerInit> uiManager;
    Handle<RecipesSO> recipes;
    Handle<Transporter> transporter;
    Handle<PatientsInit> patientsInit;

    GameSettings& gameSettings() const { return *initParameters->gameSettings; }
    GameSceneSettings& gameSceneSettings() const { return *initParameters->gameSceneSettings; }
    CameraControllerInit& cameraController() const { return *initParameters->gameCamera; }
    AudioManagerInit& audioManager() const { return *initParameters->audio; }
    ObjectCullingManager& cullingManager() const { return *initParameters->objectCullingManager; }
    ParticlesPoolInit& particlesPool() const { return *initParameters->particlesPool; }
    IBundleCache& bundleCache() const { return *initParameters->cache; }
    ClothesSettingsInit& clothesSettings() const { return *initParameters->clothesSettings; }
    SpineMaterialsCache& spineMaterialsCache() const { return *initParameters->spineMaterialsCache; }
    ITemplatesCache& templatesCache() const { return *initParameters->templatesCache; }
    const RxVal<bool>& isLoadingSave() const { return initParameters->isLoadingSave; }
    const RxRef<bool>& characterEditorIsVisibleRx() const { return initParameters->characterEditorIsVisibleRx; }

    /// Always false in a location without a room editor.
    bool roomEditorIsOpen() const { return roomEditorIsOpenRx().value(); }
    RxVal<bool> roomEditorIsOpenRx() const;
    void ScheduleSceneSort() const { initParameters->sortObjectsInScene(); }
    /// The editable model of the floor that is shown; empty on a floor without one. The house defines it.
    RxVal<Handle<RoomEditorWholeFloor>> currentWholeFloorRx() const;

private:
    RxVal<bool> _neverOpen;
};

/// Adds the canvas's ray caster to those that touches reach, and takes it away again when the tracker ends.
void AddGraphicRaycasterForUI(const PostLoadInitCommonArgs& commonArgs, const Handle<RayCaster>& caster,
                              const ITracker& tracker);

} // namespace dv::game
