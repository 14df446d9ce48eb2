#pragma once

#include "core/reactive/ref.h"
#include "engine/scene/component.h"
#include "game/drawer/drawer_state.h"
#include "game/objects/init_parameters.h"

#include <array>
#include <span>

namespace dv::engine {
class Canvas;
class RayCaster;
class UiRect;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::game {

class HudCharacterEditor;
class HudEmotionsMenu;
class ILoadingScreen;
class RoomEditorUIInit;
class TimerUIButton;
class TimerUIButtonInit;
class UIOverlayEffect;

/// Whether a popup covers the game.
RxVal<bool> popupIsShownRx();

/// The buttons that lie over a location.
class UIManager final : public Component {
public:
    using Init = UIManagerInit;

    static void describe(TypeBuilder<UIManager>& type);

    /// All of the HUD's ray casters are at or below it.
    RayCaster& uiOverlayRaycaster() const { return *_uiOverlayRaycaster; }

private:
    friend class UIManagerInit;

    Handle<UIButton> _backToMenuButton;
    Handle<UIButton> _floorUpButton;
    Handle<UIButton> _floorDownButton;
    Handle<TimerUIButton> _timerUIButton;
    Handle<RayCaster> _uiOverlayRaycaster;
    Handle<Canvas> _canvasFullHeightScaling;
    Handle<Canvas> _canvasFullWidthScaling;
    Handle<CharacterSelection> _characterSelection;
    /// Moves the rest of the HUD out of the drawer's way. May be empty.
    Handle<FlowTweenManagerV2> _openCloseCharacterSelectionTweenManager;
    /// Where the location has a room editor.
    Handle<UIButton> _roomEditorButton;
    /// Opens the character editor. May be empty.
    Handle<UIButton> _charEditorButton;
    /// The emotions menu is made under it. May be empty, for the canvas that scales with the height.
    Handle<Transform> _uiAttachedToBottom;
};

/// Decides which of the HUD's buttons can be used, and turns their clicks into floor changes and into leaving.
class UIManagerInit final : public Object, public TaskOwner {
public:
    struct Args {
        Handle<UIManager> backing;
        ITracker tracker;
        Handle<FloorManagerInit> floorManager;
        Handle<CameraControllerInit> cameraController;
        Handle<Camera> uiCamera;
        Handle<GameSceneSettings> gameSceneSettings;
        Handle<ILoadingScreen> loadingScreen;
        Handle<TimerController> timerController;
        Future<CommonArgs> commonArgsFtr = unfulfilled;
        /// A push starts leaving the location.
        Subject2<Unit> loadMenu;
        Subject2<Unit> dropAllDraggedObjects;
        RxVal<PickedUpObjects> pickedUpObjectsRx;
        /// A tutorial may clear it.
        RxVal<bool> floorChangeEnabledRx;
        RxRef<bool> characterEditorIsVisibleRx;
        IVal<bool> isExiting;
        DrawerState drawer;
        Handle<SortingEventHandler> sortingEventHandler;
        /// Empty where the location has no room editor.
        Handle<RoomEditorDataForCurrentScene> roomEditorArgsForThisLocationOpt;
        // What the character editor is made with.
        Handle<IBundleCache> bundleCache;
        Handle<ClothesSettingsInit> clothesSettings;
        Handle<SpineMaterialsCache> spineMaterialsCache;
        Handle<AudioManagerInit> audio;
        Handle<ITemplatesCache> templatesCache;
    };

    /// The HUD stays hidden until `PostLoad`.
    explicit UIManagerInit(Args args);
    ~UIManagerInit() override;

    /// Every object has had its post-load step.
    void PostLoad(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker);

    UIManager& backing() const { return *_args.backing; }
    ILoadingScreen& loadingScreen() const { return *_args.loadingScreen; }
    TimerUIButtonInit& timerUIButton() const { return *_timerUIButton; }

    /// Shows a copy of the template, in place of the one that is showing, until its actions have ended.
    Task<> ShowUIOverlayEffect(Handle<UIOverlayEffect> effectTemplate, CommonArgs commonArgs,
                               CancellationToken token = {});

    CharacterSelectionInit& characterSelection() const { return *_characterSelection; }
    /// Its open state and the switch of its button, which a tutorial may turn off.
    const DrawerState& drawerState() const { return _args.drawer; }
    /// False while the room editor is open.
    bool OpenCharacterSelection() const;
    void CloseCharacterSelection() const;

    /// The editor of this location, once it has loaded; the one that is open if it is.
    Future<Handle<RoomEditorUIInit>> TryToOpenRoomEditor() const;
    Handle<RoomEditorUIInit> OpenRoomEditor(RoomEditorDataForCurrentScene& roomEditor) const;
    /// Null where the location offers no character editor.
    HudCharacterEditor* characterSelectionData() const { return _characterEditor.get(); }
    /// Null until the location has loaded, and where it has no emotions menu.
    HudEmotionsMenu* maybeEmotionsMenu() const { return _emotionsMenu.get(); }
    /// The rectangles of the round buttons that are showing now: the way back, the floor arrows, the timers', the
    /// room editor's and the character editor's.
    std::vector<Handle<UiRect>> shownButtons() const;
    /// No more round buttons than these ever show at once.
    static constexpr std::size_t MOST_SHOWN_BUTTONS = 6;
    using ShownButtons = std::array<Handle<UiRect>, MOST_SHOWN_BUTTONS>;
    /// The same, written into `into` rather than a new list, for what asks every frame.
    std::span<const Handle<UiRect>> shownButtons(ShownButtons& into) const;
    /// The rectangles of the HUD's own parts that are showing now, such as Home's gift bar.
    std::vector<Handle<UiRect>> shownParts() const;
    /// Where the round buttons fixed to the screen in play stand there, the drawer's among them, and the HUD's own
    /// parts that stand over the world, as Home's gift bar, each on the screen in pixels from the bottom left, those
    /// that draw nothing left out. While the room editor is open, which hides them or moves them aside, they are those
    /// that show again once it closes, where they stand then: what is let go or hung in the editor comes to rest where
    /// a finger in play finds it, and not one of them.
    std::vector<Rect> fixedButtonsInPlay() const;

    TaskScope* taskScope() const override;

private:
    void onExpire() override;

    void bindFloorArrow(UIButton& button, int step, const RxVal<bool>& isObstructed);
    void bindRoomEditorButton(const RxVal<bool>& isObstructed);
    void onFloorButtonClick(int floorIndex) const;
    bool isOpenFloor(int floorIndex) const;
    void changeFloor(int floorIndex) const;
    void leave() const;
    const std::string& sceneAddress() const;

    Args _args;
    RxVal<bool> _hasObjectsPicked;
    Owned<TimerUIButtonInit> _timerUIButton;
    std::unique_ptr<HudCharacterEditor> _characterEditor;
    std::unique_ptr<HudEmotionsMenu> _emotionsMenu;
    Owned<CharacterSelectionInit> _characterSelection;
    Handle<SceneObject> _runningEffect;
};

} // namespace dv::game
