#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "engine/scene/component.h"
#include "game/location/game_scene_args.h"
#include "game/objects/tutorial_hooks.h"

namespace dv::engine {
class EventSystem;
class ScrollView;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::game {

class FloorButton;
class ILoadingScreen;
class MenuFlooredControllerInit;
class TutorialId;

/// What the menu is handed by the preloader.
struct MenuArgs {
    Subject2<GameSceneArgs> loadGame;
    /// Opens on the map, as after a visit to a location.
    bool forceGoToFloorSelection = false;
    RxRef<bool> mainScreenVisibleRx;
    RxRef<bool> characterEditorIsVisibleRx;
    Handle<EventSystem> eventSystem;
    Handle<TimerController> timerController;
    /// Those that are shown again after the game is reset.
    std::vector<Handle<TutorialId>> tutorialsToReset;
    /// Empty in a build without tutorials.
    Handle<ITutorialManager> tutorialManager;
    // What the character editor is opened with.
    Handle<Camera> uiCamera;
    Handle<Transform> uiParent;
    Handle<ClothesSettingsInit> clothesSettings;
    Handle<IBundleCache> bundleCache;
    Handle<ILoadingScreen> loadingScreen;
};

/// The menu scene: a title screen and, behind its play button, the map of the houses.
class MenuFlooredController final : public Component {
public:
    using Init = MenuFlooredControllerInit;

    /// A place in a location that a promotion may send the player to.
    struct PromoPopupScrollTarget {
        using OpenEmotionMenuAndSetCategory = game::OpenEmotionMenuAndSetCategory;

        static void describe(TypeBuilder<PromoPopupScrollTarget>& type);

        GameSceneArgs ToGameSceneArgs() const;

        float _positionX = 0;
        int _floorIndex = 0;
        Handle<GameSceneSettings> _gameSceneSettings;
        Option<OpenEmotionMenuAndSetCategory> _openEmotionMenuAndSetCategory;
    };

    static void describe(TypeBuilder<MenuFlooredController>& type);

    MenuFlooredController();
    ~MenuFlooredController() override;

    MenuFlooredControllerInit& createInit(MenuArgs args);
    /// Throws before `createInit`.
    MenuFlooredControllerInit& init() const { return *_init; }

private:
    friend class MenuFlooredControllerInit;

    void onExpire() override;

    Handle<UIButton> _playButton;
    Handle<UIButton> _backButton;
    /// Only one of these two is shown, and the other may be left out.
    Handle<UIButton> _resetButton;
    Handle<UIButton> _resetButtonMainMenu;
    Handle<Camera> _camera;
    Handle<SceneObject> _musicSceneObject;
    std::vector<Handle<FloorButton>> _floorButtons;
    /// From the title screen to the map.
    Handle<FlowTweenManagerV2> _menuTween;
    /// Lets a finger slide the street sideways on the map, to the houses that do not fit on the screen. It rests at
    /// its left end on the title screen. May be empty.
    Handle<ScrollView> _mapScroll;
    PromoPopupScrollTarget _promoPopupScrollTarget;
    /// Opens the character editor. May be empty.
    Handle<UIButton> _characterMenuButton;
    /// The menu's tutorials.
    std::vector<Handle<Component>> _tutorials;

    Owned<MenuFlooredControllerInit> _init;
};

/// One showing of the menu. It stops listening as soon as a location has been chosen.
class MenuFlooredControllerInit final : public Object {
public:
    enum class UIState { Initial = 0, FloorSelection = 1 };

    MenuFlooredControllerInit(MenuFlooredController& backing, MenuArgs args);

    /// Shows or hides the services' icons on the title screen. A popup or the character editor always hides them.
    static void ShowGUIButtons(bool show, const RxVal<bool>& characterEditorIsVisibleRx);

    RxVal<UIState> uiState() const { return _uiState; }

private:
    void countScreenTime(UIState state, const ITracker& whileShown);
    void followTween();
    void AnimateUI(UIState state, bool instant) const;
    void reportScreen(MenuUIAnimationState state) const;
    void showTitleElements(bool show) const;
    void refreshGuiButtons() const;
    void openLocation(const GameSceneArgs& args, const std::string& eventName) const;
    void bindResetButton(const Handle<UIButton>& button, bool isInMainMenu);
    void clearSave() const;
    void openCharacterEditor();

    Handle<MenuFlooredController> _backing;
    MenuArgs _args;
    DisposableOneUseTracker _tracker{DisposableOneUseTracker::LateUse::Expected};
    RxRef<UIState> _uiState{UIState::Initial};
    std::uint32_t _initialUIStateCount = 0;
    /// The camera, the music and the map's buttons, which give way to the character editor.
    RxRef<bool> _commonMenuItemsEnabled{true};
    RxRef<bool> _characterEditorIsOpenRx{false};
};

} // namespace dv::game
