/*
 * Runs the menu's two screens, a title and a map of floors, from one reactive value, _uiState. The
 * play and back buttons set it; its subscribers slide between the screens and log the time spent
 * on each, and the tween's start and end events in turn hide or show the title's elements. Opening
 * a floor pushes its scene arguments to loadGame and then disposes _tracker, which ends the
 * subscriptions made on it. The constructor puts the first screen in place instantly and
 * subscribes the animation last, and that order must hold.
 */
#include "game/menu/menu_controller.h"

#include "core/collections/sequences.h"
#include "core/reactive/zip.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_view.h"
#include "game/hud/ui_manager.h"
#include "game/menu/character_editor_launch.h"
#include "game/menu/floor_button.h"
#include "game/saving/gameplay_saving.h"
#include "game/timers/timer_controller.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/analytics/analytics.h"
#include "services/bundles/game_scene_settings.h"
#include "services/first_start/first_start_screen_effect.h"
#include "services/popups/clear_save_popup.h"
#include "services/popups/popup_manager.h"
#include "services/review/rate_and_review.h"
#include "services/screen_elements/gui_elements_manager.h"

namespace dv::game {

namespace {

/// How far along the street the map was slid when a floor was opened, so that the map shows the same houses when the
/// visit ends. It lasts until the game quits, which opens on the title.
Option<float>& mapPositionOnLeaving() {
    struct Remembered {
        Option<float> position;
    };
    // Kept with the app, since one MenuFlooredControllerInit writes it and a later one reads it.
    return app().local<Remembered>().position;
}

} // namespace

void MenuFlooredController::PromoPopupScrollTarget::describe(TypeBuilder<PromoPopupScrollTarget>& type) {
    type.field("_positionX", &PromoPopupScrollTarget::_positionX);
    type.field("_floorIndex", &PromoPopupScrollTarget::_floorIndex);
    type.field("_gameSceneSettings", &PromoPopupScrollTarget::_gameSceneSettings);
    type.field("_openEmotionMenuAndSetCategory", &PromoPopupScrollTarget::_openEmotionMenuAndSetCategory);
}

GameSceneArgs MenuFlooredController::PromoPopupScrollTarget::ToGameSceneArgs() const {
    return {_gameSceneSettings, _floorIndex, FloorPosition(_positionX), _openEmotionMenuAndSetCategory};
}

void MenuFlooredController::describe(TypeBuilder<MenuFlooredController>& type) {
    type.base<Component>();
    type.field("_playButton", &MenuFlooredController::_playButton).notNull();
    type.field("_backButton", &MenuFlooredController::_backButton).notNull();
    type.field("_resetButton", &MenuFlooredController::_resetButton);
    type.field("_resetButtonMainMenu", &MenuFlooredController::_resetButtonMainMenu);
    type.field("_camera", &MenuFlooredController::_camera).notNull();
    type.field("_musicSceneObject", &MenuFlooredController::_musicSceneObject).notNull();
    type.field("_floorButtons", &MenuFlooredController::_floorButtons).nonEmpty();
    type.field("_menuTween", &MenuFlooredController::_menuTween).notNull();
    type.field("_mapScroll", &MenuFlooredController::_mapScroll);
    type.field("_promoPopupScrollTarget", &MenuFlooredController::_promoPopupScrollTarget);
    type.field("_characterMenuButton", &MenuFlooredController::_characterMenuButton);
    type.field("_tutorials", &MenuFlooredController::_tutorials);
}

MenuFlooredController::MenuFlooredController() = default;
MenuFlooredController::~MenuFlooredController() = default;

// The reference stays valid until the next createInit or until onExpire, as the controller owns
// the init. On a second call the new init is built before the old one is destroyed.
MenuFlooredControllerInit& MenuFlooredController::createInit(MenuArgs args) {
    _init = makeOwned<MenuFlooredControllerInit>(*this, std::move(args));
    return *_init;
}

void MenuFlooredController::onExpire() {
    _init.reset();
}

MenuFlooredControllerInit::MenuFlooredControllerInit(MenuFlooredController& backing, MenuArgs args)
    : _backing(backing), _args(std::move(args)) {
    _args.eventSystem->setEnabled(true);
    if (_args.tutorialManager) {
        for (const Handle<Component>& tutorial : backing._tutorials) {
            _args.tutorialManager->Add(tutorial);
        }
    }
    // Ties the subscriptions made on _tracker to the component's lifetime; openLocation may end
    // them sooner.
    AsDisposableTracker(backing).Track(_tracker);

    _uiState.SubscribeWithSubTracker(
        _tracker, [this](UIState state, const ITracker& whileShown) { countScreenTime(state, whileShown); });
    // The same value is handed to the character editor's launch, so writing it there switches
    // these items here.
    _commonMenuItemsEnabled.Subscribe(_tracker, [this](bool enabled) {
        _backing->_camera->setEnabled(enabled);
        _backing->_musicSceneObject->setActive(enabled);
        for (const Handle<FloorButton>& floorButton : _backing->_floorButtons) {
            floorButton->sceneObject().setActive(enabled);
        }
    });
    // Until the player has been in the editor once, its button stands out.
    if (const Handle<UIButton>& button = backing._characterMenuButton) {
        const UIButton::OverrideVal stateOverride = CharacterEditorWasEnteredOnceForMenu().Map([](bool entered) {
            return entered ? Option<UIButton::StateOverride>() : Some(UIButton::StateOverride::Alternative);
        });
        button->Apply(UIButton::Data([this] { openCharacterEditor(); }, stateOverride), _tracker);
        button->sceneObject().setActive(true);
    }
    RateAndReview::instance().OnBackToMap(false);

    backing._playButton->onClick().Subscribe(_tracker, [this] { _uiState.setValue(UIState::FloorSelection); });
    backing._backButton->onClick().Subscribe(_tracker, [this] { _uiState.setValue(UIState::Initial); });
    followTween();
    const UIState firstState = _args.forceGoToFloorSelection ? UIState::FloorSelection : UIState::Initial;
    // Called directly, because the subscription that animates state changes is made only at the
    // end of the constructor.
    AnimateUI(firstState, true);
    // Back from a visit, the street stands where it was left, not at its start.
    const Option<float> leftAt = std::exchange(mapPositionOnLeaving(), None);
    // This must come after AnimateUI, which puts the scroll back to 0. The exchange above has
    // already emptied the stored position, so it serves one opening of the menu at most, even one
    // that starts on the title.
    if (const Handle<ScrollView>& scroll = backing._mapScroll; scroll && leftAt && _args.forceGoToFloorSelection) {
        scroll->setNormalizedPosition(AXIS_X, *leftAt);
    }
    _uiState.setValue(firstState);

    const auto open = [self = Handle(this)](const GameSceneArgs& sceneArgs, const std::string& eventName) {
        self->openLocation(sceneArgs, eventName);
    };
    for (const Handle<FloorButton>& floorButton : backing._floorButtons) {
        floorButton->InitializeTimers(*_args.timerController, open);
        // The arguments are built inside the click and not while subscribing, because
        // ToGameSceneArgs spends the floor's first-time position.
        floorButton->button().onClick().Subscribe(
            _tracker, [open, floorButton] { open(floorButton->ToGameSceneArgs(), "menu_game_select"); });
    }
    bindResetButton(backing._resetButton, false);
    bindResetButton(backing._resetButtonMainMenu, true);

    // The zipped value is only a trigger: refreshGuiButtons reads the popup and editor states
    // afresh.
    Zip(popupIsShownRx(), _args.characterEditorIsVisibleRx, [](bool popup, bool editor) {
        return !popup && !editor;
    }).SubscribeWithoutEmit(_tracker, [this] { refreshGuiButtons(); });
    // No emit on subscribing, as the first screen already stands; an emit would play the slide
    // towards a screen that is already shown.
    _uiState.SubscribeWithoutEmit(_tracker, [this](UIState state) { AnimateUI(state, false); });
}

void MenuFlooredControllerInit::ShowGUIButtons(bool show, const RxVal<bool>& characterEditorIsVisibleRx) {
    constexpr auto OWNER = "State";
    // The flag passed below is the reverse of this one, so true hides an element. On the title
    // with no popup, no editor and no save, "MoreAppsIcon" gets false and "ResetMapMainMenuButton"
    // gets true. "GameExit" gets true whatever the state is.
    const bool visible = show && !popupIsShownRx().value() && !characterEditorIsVisibleRx.value();
    GuiElementsManager& elements = *GuiElementsManager::Instance();
    elements.SetElementStatus("MoreAppsIcon", OWNER, !visible);
    elements.SetElementStatus("GrownUpsIcon", OWNER, !visible);
    elements.SetElementStatus("ResetMapMainMenuButton", OWNER, !visible || !GamePlaySaving::GameSaveExists());
    elements.SetElementStatus("GameExit", OWNER, true);
    elements.SetElementStatus("IntroPrivacyPolicy", OWNER, !visible);
    elements.SetElementStatus("MoreAppsBanner", OWNER, !visible);
}

void MenuFlooredControllerInit::countScreenTime(UIState state, const ITracker& whileShown) {
    const std::string key = state == UIState::Initial ? "start" : "map";
    if (state == UIState::Initial) {
        // The count goes up before it is passed, so it includes the present showing; showing the
        // map leaves it alone.
        FirstStartScreenEffectController::instance().UpdateStartScreenCount(++_initialUIStateCount);
    }
    Analytics::instance().LogEventTimeSpent(key, true);
    // The matching end event is logged when whileShown is disposed. The key is captured by value
    // because the local is gone by then.
    whileShown.Track([key] { Analytics::instance().LogEventTimeSpent(key, false); });
}

/// The title screen's elements go as soon as it starts to leave, and return only when it has arrived.
void MenuFlooredControllerInit::followTween() {
    const TweenManager tween = _backing->_menuTween->manager();
    tween.onStart().Subscribe(_tracker, [this](const TweenManager::Event& event) {
        if (event.playingForwards) {
            showTitleElements(false);
        }
    });
    tween.onEnd().Subscribe(_tracker, [this](const TweenManager::Event& event) {
        // Forwards is the way to the map, since AnimateUI calls play(toMap); a run that ends
        // backwards has therefore arrived on the title.
        reportScreen(event.playingForwards ? MenuUIAnimationState::FloorSelection : MenuUIAnimationState::Initial);
        if (!event.playingForwards) {
            showTitleElements(true);
        }
    });
}

void MenuFlooredControllerInit::AnimateUI(UIState state, bool instant) const {
    const TweenManager tween = _backing->_menuTween->manager();
    const bool toMap = state == UIState::FloorSelection;
    // The street is slid back to where the title screen's slide expects it, and is slid only on the map.
    if (const Handle<ScrollView>& scroll = _backing->_mapScroll) {
        // Movement is stopped before the position is set, or a glide left over from a drag could
        // carry the street away from 0 again.
        scroll->stopMovement();
        scroll->setNormalizedPosition(AXIS_X, 0);
        scroll->setEnabled(toMap);
    }
    // An animation starts from the other screen.
    if (toMap == instant) {
        // Equal flags mean an instant jump to the map (true, true) or a slide back to the title
        // (false, false), and both begin at the tween's end, the map. An instant title or a slide
        // to the map begins at its start.
        tween.stopAndResetToEnd();
    } else {
        tween.stopAndResetToStart();
    }
    if (instant) {
        reportScreen(toMap ? MenuUIAnimationState::FloorSelection : MenuUIAnimationState::Initial);
    } else {
        reportScreen(toMap ? MenuUIAnimationState::InitialToFloorSelection
                           : MenuUIAnimationState::FloorSelectionToInitial);
    }
    // A played tween raises the events through which followTween changes the title's elements. The
    // instant path plays nothing, so it must set them itself.
    if (instant) {
        showTitleElements(!toMap);
    } else {
        tween.play(toMap);
    }
}

void MenuFlooredControllerInit::reportScreen(MenuUIAnimationState state) const {
    if (_args.tutorialManager) {
        _args.tutorialManager->EnteredMenu(state);
    }
}

void MenuFlooredControllerInit::showTitleElements(bool show) const {
    _args.mainScreenVisibleRx.setValue(show);
    ShowGUIButtons(show, _args.characterEditorIsVisibleRx);
}

void MenuFlooredControllerInit::refreshGuiButtons() const {
    ShowGUIButtons(_uiState.value() == UIState::Initial, _args.characterEditorIsVisibleRx);
}

void MenuFlooredControllerInit::openLocation(const GameSceneArgs& args, const std::string& eventName) const {
    ShowGUIButtons(false, _args.characterEditorIsVisibleRx);

    const SceneAddress& address = args.gameSceneSettings->sceneAddress();
    const Option<FloorSide> side = args.floorPosition.AsSide();
    // Counts the timers of this location whatever their floor, as only the scene address is
    // compared.
    const std::int64_t activeTimers = std::ranges::count(
        _args.timerController->GetAllTimers(), address, [](const auto& timer) { return timer.sceneData.sceneAddress; });
    // Floors count from 0 in the arguments and from 1 in the log: floor 0 is logged as "Floor1_"
    // and the side's name, or "Floor1_specificScrollPosition" when the position is not a side.
    Analytics::instance().LogEvent(
        eventName, {{"item", format("Floor{}_{}", args.floor + 1, side ? enumName(*side) : "specificScrollPosition")},
                    {"location", address.value},
                    {"active_timers", activeTimers}});

    if (const Handle<ScrollView>& scroll = _backing->_mapScroll) {
        mapPositionOnLeaving() = scroll->normalizedPosition().x;
    }
    _args.loadGame.Push(args);
    // Disposed only after the load has been asked for. From here on a further click on a floor
    // button no longer reaches this method, so it cannot push a second location.
    _tracker.Dispose();
}

void MenuFlooredControllerInit::bindResetButton(const Handle<UIButton>& button, bool isInMainMenu) {
    if (!button) {
        return;
    }
    // Of the two reset buttons one at most is in use. With showInMainMenu true, the call with
    // isInMainMenu true shows its button, while the other button is hidden and gets no click
    // handler.
    const bool isShown = isInMainMenu == TovoResetDialogV2Consts::showInMainMenu;
    button->sceneObject().setActive(isShown);
    if (!isShown) {
        return;
    }
    button->onClick().Subscribe(_tracker, [this] {
        const Future<bool> answer = PopupManager::Instance()->ShowPopupNewSystemInstantiate(
            *TovoResetDialogV2Consts::popupTemplate(), &ClearSavePopup::ToPopup, true);
        // The pending answer is tracked too, so a popup that is still open when the menu's tracker
        // is disposed no longer calls into this object.
        _tracker.Track(answer.Subscribe([this](bool confirmed) {
            if (confirmed) {
                clearSave();
            }
        }));
    });
}

void MenuFlooredControllerInit::openCharacterEditor() {
    // Guards against opening the editor twice. This method only reads the value; the launch
    // receives it below and is the one that can set it.
    if (_characterEditorIsOpenRx.value()) {
        return;
    }
    // Logged before the launch is tried, so a press counts even when no editor is registered.
    Analytics::instance().LogEvent("CE_open", {{"place", std::string("main_menu")}});
    const bool launched = LaunchCharacterEditorFromMenu({.clothesSettings = _args.clothesSettings,
                                                         .bundleCache = _args.bundleCache,
                                                         .uiParent = _args.uiParent,
                                                         .uiCamera = _args.uiCamera,
                                                         .loadingScreen = _args.loadingScreen,
                                                         .characterEditorIsVisibleRx = _args.characterEditorIsVisibleRx,
                                                         .menuTracker = _tracker,
                                                         .commonMenuItemsEnabled = _commonMenuItemsEnabled,
                                                         .characterEditorIsOpenRx = _characterEditorIsOpenRx,
                                                         .owner = _backing});
    if (!launched) {
        Log::Error("MenuFlooredController: this build has no character editor.");
    }
}

void MenuFlooredControllerInit::clearSave() const {
    Log::Info("Save cleared!");
    // The list follows the floor buttons, so a location without a button is not in it, and several
    // floors of one location repeat its address.
    const std::vector<std::string> addresses = ToVector(_backing->_floorButtons, [](const Handle<FloorButton>& button) {
        return button->gameSceneSettings().sceneAddress().value;
    });
    try {
        GamePlaySaving::Delete(addresses, _args.tutorialsToReset, _args.timerController);
    } catch (...) {
        // A failed deletion is logged and goes no further, so the refresh below still runs and
        // shows the reset button according to whether a save exists.
        Log::Exception(std::current_exception());
    }
    refreshGuiButtons();
}

} // namespace dv::game
