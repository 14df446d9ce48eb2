/*
 * Wires the buttons over a location to the drawer, the two editors, the floors and the way out.
 * The constructor builds the parts while both canvases are off, and PostLoad later adds the
 * emotions menu and turns the canvases on. Most visibility rules are reactive values joined with
 * Zip, with isObstructed shared between the buttons and the drawer, and their subscriptions are
 * tied to the tracker in the args. Clicks end in a floor change, an opened editor or drawer, or a
 * push to loadMenu. The geometry queries further down repeat the same visibility rules to tell
 * where buttons stand, so the two must change together.
 */
#include "game/hud/ui_manager.h"

#include "core/reactive/zip.h"
#include "engine/assets/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/panel_in_sight.h"
#include "game/drawer/character_selection.h"
#include "game/floors/floor_manager.h"
#include "game/hud/character_editor_hooks.h"
#include "game/hud/emotions_menu_hooks.h"
#include "game/hud/hud_parts.h"
#include "game/hud/ui_overlay_effect.h"
#include "game/location/loading_screen.h"
#include "game/room_editor/room_editor_state.h"
#include "game/timers/timer_controller.h"
#include "game/timers/timer_ui_button.h"
#include "kit/buttons/ui_button.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/analytics/analytics.h"
#include "services/bundles/game_scene_settings.h"
#include "services/popups/popup_manager.h"

namespace dv::game {
namespace {

/// How far the floor arrows move aside while the room editor is open, in lines of the HUD's 720: the catalogue's strip
/// would otherwise cover their outer edges.
constexpr float ARROWS_ASIDE_OF_THE_CATALOGUE = 40;

} // namespace

// The popup manager is looked up once, at the call. Without one the result is a default value that
// no popup opened later will change.
RxVal<bool> popupIsShownRx() {
    const Handle<PopupManager> popups = PopupManager::Instance();
    if (!popups) {
        return {};
    }
    return popups->maybeCurrentPopupRx().Map([](const PopupManager::CurrentPopup& popup) { return popup.isSome(); });
}

// Fields without notNull may be left empty in the scene, so the code below tests those handles
// before using them, while it dereferences required ones directly.
void UIManager::describe(TypeBuilder<UIManager>& type) {
    type.base<Component>();
    type.field("_backToMenuButton", &UIManager::_backToMenuButton).notNull();
    type.field("_floorUpButton", &UIManager::_floorUpButton).notNull();
    type.field("_floorDownButton", &UIManager::_floorDownButton).notNull();
    type.field("_timerUIButton", &UIManager::_timerUIButton).notNull();
    type.field("_uiOverlayRaycaster", &UIManager::_uiOverlayRaycaster).notNull();
    type.field("_canvasFullHeightScaling", &UIManager::_canvasFullHeightScaling).notNull();
    type.field("_uiAttachedToBottom", &UIManager::_uiAttachedToBottom);
    type.field("_canvasFullWidthScaling", &UIManager::_canvasFullWidthScaling).notNull();
    type.field("_characterSelection", &UIManager::_characterSelection).notNull();
    type.field("_openCloseCharacterSelectionTweenManager", &UIManager::_openCloseCharacterSelectionTweenManager);
    type.field("_roomEditorButton", &UIManager::_roomEditorButton);
    type.field("_charEditorButton", &UIManager::_charEditorButton);
}

// _args is declared before _hasObjectsPicked, so the map reads the member that has already been
// filled and not the moved-from parameter. Keep that order in the class.
UIManagerInit::UIManagerInit(Args args)
    : _args(std::move(args)),
      _hasObjectsPicked(_args.pickedUpObjectsRx.Map([](const PickedUpObjects& objects) { return !objects.empty(); })) {
    const UIManager& hud = backing();
    for (const Handle<Canvas>& canvas : {hud._canvasFullHeightScaling, hud._canvasFullWidthScaling}) {
        canvas->setCamera(_args.uiCamera);
        canvas->setMode(CanvasMode::Camera);
        canvas->setEnabled(false);
    }

    // Popup, character editor and room editor each obstruct on their own. The loading screen is
    // not part of this value: the two editor buttons add it themselves, while the way back and the
    // floor arrows ignore it.
    const Handle<RoomEditorDataForCurrentScene>& roomEditor = _args.roomEditorArgsForThisLocationOpt;
    const RxVal<bool> isObstructed =
        Zip(popupIsShownRx(), _args.characterEditorIsVisibleRx, roomEditor ? roomEditor->isOpen() : RxVal<bool>(),
            [](bool popup, bool characterEditor, bool roomEditor) { return popup || characterEditor || roomEditor; });
    bindRoomEditorButton(isObstructed);
    // Made before the drawer, because the drawer takes the editor's tab as an argument. The link
    // in the other direction, from the editor to the finished drawer, is made by Bind further
    // down. The result may be null, which is why each later use tests it.
    _characterEditor = MakeHudCharacterEditor({.spineMaterialsCache = _args.spineMaterialsCache,
                                               .clothesSettings = _args.clothesSettings,
                                               .gameSceneSettings = _args.gameSceneSettings,
                                               .audio = _args.audio,
                                               .uiCamera = _args.uiCamera,
                                               .bundleCache = _args.bundleCache,
                                               .characterSelectionChanged = _args.drawer.characterSelectionChanged,
                                               .cameraController = _args.cameraController,
                                               .loadingScreen = _args.loadingScreen,
                                               .dropAllDraggedObjects = _args.dropAllDraggedObjects,
                                               .characterEditorIsVisibleRx = _args.characterEditorIsVisibleRx,
                                               .templatesCache = _args.templatesCache,
                                               .canvasFullHeightScaling = hud._canvasFullHeightScaling,
                                               .owner = _args.backing,
                                               .commonArgsFtr = _args.commonArgsFtr,
                                               .tracker = _args.tracker,
                                               .hasRoomEditor = !roomEditor.isEmpty()});

    _timerUIButton = makeOwned<TimerUIButtonInit>(*hud._timerUIButton, *_args.timerController, _args.commonArgsFtr);
    _characterSelection = makeOwned<CharacterSelectionInit>(CharacterSelectionInit::Args{
        .backing = hud._characterSelection,
        .state = _args.drawer,
        .cameraController = _args.cameraController,
        .sortingEventHandler = _args.sortingEventHandler,
        .extraOpenCloseTweenManager = hud._openCloseCharacterSelectionTweenManager,
        .pickedUpObjectsRx = _args.pickedUpObjectsRx,
        .menuCanBeOpenedRx = RxValStatic(true),
        .isObstructed = isObstructed,
        .makeCharacterEditorTab = _characterEditor ? _characterEditor->drawerTab() : MakeCharacterEditorTab()});
    // The button needs both a character editor and a drawer that has its tab. That is read once
    // here, after the drawer is made, while obstruction and loading are followed as they change.
    if (const Handle<UIButton>& button = hud._charEditorButton) {
        const RxVal<bool> loading = _args.loadingScreen ? _args.loadingScreen->enabledRx() : RxValStatic(false);
        const bool offered = _characterEditor && _characterSelection->characterEditorTab();
        Zip(isObstructed, loading, [offered](bool obstructed, bool isLoading) {
            return offered && !obstructed && !isLoading;
        }).Subscribe(_args.tracker, [button](bool shown) {
            if (button) {
                button->sceneObject().setActive(shown);
            }
        });
    }
    if (_characterEditor) {
        // The callback holds a handle to this object and not a bare pointer, so a call after the
        // HUD has gone returns false instead of reaching a dead object. False also comes back when
        // the room editor is open.
        _characterEditor->Bind(hud._charEditorButton, *_characterSelection,
                               [self = Handle(this)] { return self && self->OpenCharacterSelection(); });
    }

    // A floor's own button names its target floor directly, while the arrows below move one step
    // from the current floor.
    for (const Owned<FloorInit>& floor : _args.floorManager->floors()) {
        floor->onFloorButtonClick().Subscribe(_args.tracker, [this](int index) { onFloorButtonClick(index); });
    }
    bindFloorArrow(*hud._floorUpButton, 1, isObstructed);
    bindFloorArrow(*hud._floorDownButton, -1, isObstructed);
    // The open room editor's catalogue keeps a strip along the screen's right edge, folded too: meanwhile the arrows,
    // which stand at that edge, move aside of it.
    if (roomEditor) {
        // The authored position is captured once and each change is computed from it, so repeated
        // values never add up: an arrow authored at x = -20 goes to -60 when the editor opens and
        // back to -20 when it closes.
        for (const auto& arrow : {hud._floorUpButton, hud._floorDownButton}) {
            const Handle<UiRect> rect = arrow ? arrow->sceneObject().component<UiRect>() : Handle<UiRect>();
            if (!rect) {
                continue;
            }
            roomEditor->isOpen().Subscribe(_args.tracker, [rect, authored = rect->anchoredPosition()](bool open) {
                if (rect) {
                    rect->setAnchoredPosition(authored - Vector2(open ? ARROWS_ASIDE_OF_THE_CATALOGUE : 0, 0));
                }
            });
        }
    }
    // The character editor's window covers the location; the arrows would stand over its slots, and the HUD's own
    // parts, such as the gift bar, over its save button, where a tap would still reach the location behind.
    const auto hideWhile = [this](std::vector<Handle<SceneObject>> objects, const RxVal<bool>& hidden) {
        // The list is moved into the subscription, which outlives this call. Each handle is tested
        // on every change, since an object may have been destroyed in the meantime.
        hidden.Subscribe(_args.tracker, [objects = std::move(objects)](bool isHidden) {
            for (const Handle<SceneObject>& object : objects) {
                if (object) {
                    object->setActive(!isHidden);
                }
            }
        });
    };
    std::vector<Handle<SceneObject>> arrows;
    for (const auto& arrow : {hud._floorUpButton, hud._floorDownButton}) {
        if (arrow) {
            arrows.emplace_back(arrow->sceneObject());
        }
    }
    // The arrows follow the character editor alone. Under a popup or the room editor they stay
    // visible, and bindFloorArrow disables them instead.
    hideWhile(std::move(arrows), _args.characterEditorIsVisibleRx);
    // The room editor hides them too, as it does the other buttons of the HUD: nothing of the gift bar is for it, and a
    // tap on the bar would drop the last present's key into a room that is being rearranged.
    std::vector<Handle<SceneObject>> parts;
    // Inactive objects are included so that a part that starts switched off is still governed by
    // the rule. IHudPart is not itself a Component, so the cast is needed to reach the scene
    // object.
    for (IHudPart* part : hud.sceneObject().componentsInChildren<IHudPart>(Inactive::Include)) {
        if (const auto* component = dynamic_cast<const Component*>(part)) {
            parts.emplace_back(component->sceneObject());
        }
    }
    hideWhile(std::move(parts),
              Zip(_args.characterEditorIsVisibleRx, roomEditor ? roomEditor->isOpen() : RxValStatic(false),
                  [](bool characterEditor, bool roomEditorIsOpen) { return characterEditor || roomEditorIsOpen; }));

    hud._backToMenuButton->onClick().Subscribe(_args.tracker, [this] { leave(); });
    // The way back disappears under any obstruction, so the location can't be left from beneath a
    // popup or an editor by this button.
    isObstructed.Subscribe(_args.tracker, [button = hud._backToMenuButton](bool obstructed) {
        if (button) {
            button->sceneObject().setActive(!obstructed);
        }
    });
}

// Defined here because the header only declares HudCharacterEditor and HudEmotionsMenu: their
// unique_ptr members need the complete types to be destroyed.
UIManagerInit::~UIManagerInit() = default;

// Runs after the constructor, once the location's objects are ready. The emotions menu exists
// before the canvases are turned on, so the HUD appears with it in place, and the HUD's parts get
// their start last. A second call would build the menu again and start each part twice.
void UIManagerInit::PostLoad(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker) {
    const Handle<RoomEditorDataForCurrentScene>& roomEditor = _args.roomEditorArgsForThisLocationOpt;
    const Handle<Transform>& bottom = backing()._uiAttachedToBottom;
    _emotionsMenu = MakeHudEmotionsMenu({
        .commonArgs = Handle(&commonArgs),
        .parent = bottom ? Handle(&bottom->sceneObject()) : Handle(&backing()._canvasFullHeightScaling->sceneObject()),
        .owner = _args.backing,
        .characterSelectionActiveRx = _args.drawer.characterSelectionActiveRx.Map(&DrawerState::ToBool),
        .popupIsShownRx = popupIsShownRx(),
        .characterEditorIsVisibleRx = _args.characterEditorIsVisibleRx,
        .roomEditorIsOpenRx = roomEditor ? roomEditor->isOpen() : RxValStatic(false),
        .tracker = tracker,
    });
    backing()._canvasFullHeightScaling->setEnabled(true);
    backing()._canvasFullWidthScaling->setEnabled(true);
    // Parts that are inactive at this moment are started as well, since they may be shown later
    // without another call.
    for (IHudPart* part : backing().sceneObject().componentsInChildren<IHudPart>(Inactive::Include)) {
        part->PostLoadInit(commonArgs);
    }
}

// Called from the constructor. Where the location has no room editor the button is switched off
// and no subscription is made, so nothing here turns it on again.
void UIManagerInit::bindRoomEditorButton(const RxVal<bool>& isObstructed) {
    const Handle<UIButton> button = backing()._roomEditorButton;
    if (!button) {
        return;
    }
    const Handle<RoomEditorDataForCurrentScene> roomEditor = _args.roomEditorArgsForThisLocationOpt;
    if (!roomEditor) {
        button->sceneObject().setActive(false);
        return;
    }
    const RxVal<bool> loadingRx = _args.loadingScreen ? _args.loadingScreen->enabledRx() : RxValStatic(false);
    Zip(isObstructed, loadingRx, [](bool obstructed, bool loading) {
        return !obstructed && !loading;
    }).Subscribe(_args.tracker, [button](bool shown) {
        if (button) {
            button->sceneObject().setActive(shown);
        }
    });
    // The button keeps its alternative look until the editor has been entered once; after that the
    // empty option leaves the look to the button's own state.
    const UIButton::OverrideVal stateOverride = roomEditor->wasEnteredOnce().Map([](bool entered) {
        return entered ? Option<UIButton::StateOverride>() : Some(UIButton::StateOverride::Alternative);
    });
    button->Apply(UIButton::Data(
                      [self = Handle(this)] {
                          if (self) {
                              self->TryToOpenRoomEditor();
                          }
                      },
                      stateOverride),
                  _args.tracker);
}

// Both refusals give a future that holds a null handle, so a caller must test the handle even when
// the future has completed. The missing editor is checked first, because the readiness check
// dereferences it.
Future<Handle<RoomEditorUIInit>> UIManagerInit::TryToOpenRoomEditor() const {
    Log::Debug("Trying to open room editor");
    const Handle<RoomEditorDataForCurrentScene>& roomEditor = _args.roomEditorArgsForThisLocationOpt;
    if (!roomEditor) {
        Log::Error("Trying to open room editor, but it is not enabled in this location.");
        return Future<Handle<RoomEditorUIInit>>(Handle<RoomEditorUIInit>());
    }
    if (!roomEditor->isReadyToOpen()) {
        Log::Error("Trying to open room editor, but common args are not ready yet.");
        return Future<Handle<RoomEditorUIInit>>(Handle<RoomEditorUIInit>());
    }
    return Future<Handle<RoomEditorUIInit>>(OpenRoomEditor(*roomEditor));
}

// The drawer is closed first, even when the editor is already open. An open screen is returned as
// it is, so a second request does not load another one.
Handle<RoomEditorUIInit> UIManagerInit::OpenRoomEditor(RoomEditorDataForCurrentScene& roomEditor) const {
    CloseCharacterSelection();
    if (const Handle<RoomEditorUIInit> open = roomEditor.openedScreen()) {
        return open;
    }
    return roomEditor.LoadAndShow(backing()._canvasFullHeightScaling->transform());
}

// Copies the span into a vector before the local array goes out of scope.
std::vector<Handle<UiRect>> UIManagerInit::shownButtons() const {
    ShownButtons shown;
    const std::span<const Handle<UiRect>> buttons = shownButtons(shown);
    return {buttons.begin(), buttons.end()};
}

// The span points into the caller's array and is valid only as long as that array. Found
// rectangles are packed at the front, so an index does not tell which button it is: with only the
// way back and the timers' button showing, the span has two entries. The list holds six
// candidates, matching MOST_SHOWN_BUTTONS, and a seventh needs a larger constant, since the write
// has no bounds check.
std::span<const Handle<UiRect>> UIManagerInit::shownButtons(ShownButtons& into) const {
    const UIManager& hud = *_args.backing;
    std::size_t count = 0;
    for (const Component* button : std::initializer_list<const Component*>{
             hud._backToMenuButton.get(), hud._floorUpButton.get(), hud._floorDownButton.get(),
             hud._timerUIButton.get(), hud._roomEditorButton.get(), hud._charEditorButton.get()}) {
        if (button && button->sceneObject().isActiveInHierarchy()) {
            if (const Handle<UiRect> rect = button->sceneObject().component<UiRect>()) {
                into[count++] = rect;
            }
        }
    }
    return std::span<const Handle<UiRect>>(into.data(), count);
}

namespace {

/// Whether the button draws something once it shows, as it is switched now: what is switched off inside it, as the
/// timer's face while none runs, draws nothing, while the button itself may be hidden.
bool drawsOnceShown(const SceneObject& button) {
    for (const engine::UiImage* image : button.componentsInChildren<engine::UiImage>(Inactive::Include)) {
        bool on = true;
        // Climbs from the image towards the button and stops at the first object that is switched
        // off. The button itself is left out of the test, so an image directly on a hidden button
        // counts as drawn, while one inside a switched-off child does not.
        for (const SceneObject* object = &image->sceneObject(); on && object && object != &button;
             object = object->parent()) {
            on = object->isActiveSelf();
        }
        if (on) {
            return true;
        }
    }
    return false;
}

} // namespace

// With the room editor closed, this reads what is on the screen now. With it open, it works out
// what will show after closing, from the same conditions the constructor binds, so a change to a
// button's rule there has to be repeated here.
std::vector<Rect> UIManagerInit::fixedButtonsInPlay() const {
    std::vector<Rect> places;
    const Handle<RoomEditorDataForCurrentScene>& roomEditor = _args.roomEditorArgsForThisLocationOpt;
    if (!roomEditor || !roomEditor->isOpen().value()) {
        for (const Handle<UiRect>& button : shownButtons()) {
            // Only active images are looked for, since the button is already known to be showing.
            // One whose images are all switched off takes no place.
            if (button && !button->sceneObject().componentsInChildren<engine::UiImage>().empty()) {
                places.push_back(screenRectOf(*button));
            }
        }
        // The drawer's button belongs to the drawer and is not among the six of shownButtons, so
        // it is added separately.
        if (const Handle<UIButton>& drawer = _characterSelection->button();
            drawer && drawer->sceneObject().isActiveInHierarchy() &&
            !drawer->sceneObject().componentsInChildren<engine::UiImage>().empty()) {
            if (const Handle<UiRect> rect = drawer->sceneObject().component<UiRect>()) {
                places.push_back(screenRectOf(*rect));
            }
        }
        for (const Handle<UiRect>& part : shownParts()) {
            if (part && drawsOnceShown(part->sceneObject())) {
                places.push_back(screenRectOf(*part));
            }
        }
        return places;
    }
    // The editor hides the buttons that its closing shows again, as the rules of each tell, and moves the floor arrows
    // aside of its catalogue.
    const UIManager& hud = *_args.backing;
    // isObstructed can't be used here, because it is true for as long as the room editor is open.
    // Only the two conditions that would remain after closing are read.
    const bool covered = popupIsShownRx().value() || _args.characterEditorIsVisibleRx.value();
    const bool loading = _args.loadingScreen && _args.loadingScreen->enabledRx().value();
    // Takes the visibility as an argument instead of asking the scene, where the editor may have
    // hidden the button. A button with nothing to draw or without a UiRect is skipped.
    const auto add = [&places](const Component* button, bool shown, float aside) {
        if (!button || !shown || !drawsOnceShown(button->sceneObject())) {
            return;
        }
        if (const Handle<UiRect> rect = button->sceneObject().component<UiRect>()) {
            Rect place = screenRectOf(*rect);
            // Turns the shift from canvas units into pixels by the rectangle's own scale. An arrow
            // 80 units wide that covers 160 pixels moves 40 * 160 / 80 = 80 pixels to the right,
            // back to where it stands with the editor closed. The width test avoids a division by
            // zero.
            if (rect->width() > 0) {
                place.x += aside * place.width / rect->width();
            }
            places.push_back(place);
        }
    };
    add(hud._backToMenuButton.get(), !covered, 0);
    add(hud._roomEditorButton.get(), !covered && !loading, 0);
    add(hud._charEditorButton.get(),
        _characterEditor && _characterSelection->characterEditorTab() && !covered && !loading, 0);
    // Popups are not considered for the arrows, because they disable an arrow without hiding it.
    // The shift undoes the move to the left made while the editor is open.
    for (const Component* arrow :
         std::initializer_list<const Component*>{hud._floorUpButton.get(), hud._floorDownButton.get()}) {
        add(arrow, !_args.characterEditorIsVisibleRx.value(), ARROWS_ASIDE_OF_THE_CATALOGUE);
    }
    // No rule in this class hides the timers' button, so its own switch decides.
    add(hud._timerUIButton.get(), hud._timerUIButton && hud._timerUIButton->sceneObject().isActiveSelf(), 0);
    // The drawer's shows again wherever the drawer has tabs and no tutorial has turned the button off.
    add(_characterSelection->button().get(),
        !_characterSelection->tabs().empty() && _args.drawer.characterSelectionButtonEnabledRx.value(), 0);
    // The HUD's own parts, as Home's gift bar, show again with the HUD where the character editor does not cover them;
    // a bar that has hidden itself stands above the screen.
    for (IHudPart* part : hud.sceneObject().componentsInChildren<IHudPart>(Inactive::Include)) {
        if (const auto* component = dynamic_cast<const Component*>(part)) {
            add(component, !_args.characterEditorIsVisibleRx.value(), 0);
        }
    }
    return places;
}

// Unlike the searches in the constructor and PostLoad, this one leaves inactive objects out, which
// limits the result to parts that are showing. A part without a UiRect is skipped.
std::vector<Handle<UiRect>> UIManagerInit::shownParts() const {
    std::vector<Handle<UiRect>> shown;
    for (IHudPart* part : _args.backing->sceneObject().componentsInChildren<IHudPart>()) {
        if (const auto* component = dynamic_cast<const Component*>(part)) {
            if (const Handle<UiRect> rect = component->sceneObject().component<UiRect>()) {
                shown.push_back(rect);
            }
        }
    }
    return shown;
}

// True means that the request was passed on to the drawer. The room editor is the only reason for
// refusal checked here.
bool UIManagerInit::OpenCharacterSelection() const {
    Log::Debug("Trying to open character selection");
    if (const auto& roomEditor = _args.roomEditorArgsForThisLocationOpt; roomEditor && roomEditor->isOpen().value()) {
        Log::Debug("Can't open character selection, because room editor is open.");
        return false;
    }
    _characterSelection->OpenOrClose_fromUiManagerOnly(DrawerState::OpenState::On);
    return true;
}

void UIManagerInit::CloseCharacterSelection() const {
    Log::Debug("Trying to close character selection");
    _characterSelection->OpenOrClose_fromUiManagerOnly(DrawerState::OpenState::Off);
}

// Step is 1 for up and -1 for down. Disabled wins over Alternative: an arrow that leads nowhere,
// is locked or is obstructed is disabled even while objects are held. With three floors and the
// current index 2, the up arrow asks for floor 3 and is disabled; at index 0 the down arrow asks
// for -1 and is disabled too.
void UIManagerInit::bindFloorArrow(UIButton& button, int step, const RxVal<bool>& isObstructed) {
    const UIButton::OverrideVal stateOverride =
        Zip(_args.floorManager->currentFloorIndex(), _args.floorChangeEnabledRx, isObstructed, _hasObjectsPicked,
            [self = Handle(this), step](int index, bool isEnabled, bool obstructed, bool hasObjectsPicked) {
                if (!self || !self->isOpenFloor(index + step) || !isEnabled || obstructed) {
                    return Some(UIButton::StateOverride::Disabled);
                }
                return hasObjectsPicked ? Some(UIButton::StateOverride::Alternative) : None;
            });
    // The click repeats none of the conditions above and goes by the button's state, acting in
    // just these three. The target is computed from the floor that is current at the click, not at
    // binding.
    const auto onClick = [this, step, button = Handle(button)] {
        using State = UIButton::State;
        const State state = button->currentState();
        if (state == State::Normal || state == State::Highlighted || state == State::Pressed) {
            changeFloor(_args.floorManager->currentFloorIndex().value() + step);
        }
    };
    button.Apply(UIButton::Data(onClick, stateOverride), _args.tracker);
}

// Floor buttons get no state override here, so the conditions the arrows show through their state
// are checked on each click. The event is logged before that check, so a refused request is
// recorded as well, but a click during a floor change is not.
void UIManagerInit::onFloorButtonClick(int floorIndex) const {
    if (_args.floorManager->isChangingFloor()) {
        Log::Info("Floor is already changing");
        return;
    }
    Analytics::instance().LogEvent(
        "change_floor",
        {{"location", sceneAddress()}, {"from", _args.floorManager->currentFloorIndex().value()}, {"to", floorIndex}});
    if (!_hasObjectsPicked.value() && _args.floorChangeEnabledRx.value() && isOpenFloor(floorIndex)) {
        changeFloor(floorIndex);
    }
}

// The range is tested before the list is indexed, so callers may pass any number, such as -1 from
// the down arrow on the lowest floor.
bool UIManagerInit::isOpenFloor(int floorIndex) const {
    const FloorManagerInit& floors = *_args.floorManager;
    return floorIndex >= 0 && floorIndex < floors.floorCount() && floors.floors()[floorIndex]->isFloorEnabled();
}

// The change goes on after this returns and its task is not awaited, so callers don't learn when
// it ends. The callbacks therefore hold their own camera handle and nothing of this object.
void UIManagerInit::changeFloor(int floorIndex) const {
    const Handle<CameraControllerInit> camera = _args.cameraController;
    _args.floorManager
        ->ChangeCurrentFloor(
            floorIndex, [camera] { return camera->DelayCameraMovement(); },
            [camera](FloorInit& floor) { return camera->SwitchFloor(floor, false); })
        .forget();
}

// The event is logged before the push, because the push starts leaving the location.
void UIManagerInit::leave() const {
    Analytics::instance().LogEvent("game_leave", {{"location", sceneAddress()}});
    _args.loadMenu.Push();
}

const std::string& UIManagerInit::sceneAddress() const {
    return _args.gameSceneSettings->sceneAddress().value;
}

// A new effect replaces the running one: the old object is destroyed before the new copy is made
// under the full-height canvas.
Task<> UIManagerInit::ShowUIOverlayEffect(Handle<UIOverlayEffect> effectTemplate, CommonArgs commonArgs,
                                          CancellationToken token) {
    if (_runningEffect) {
        _runningEffect->destroy();
    }
    UIOverlayEffect& effect =
        instantiate(*effectTemplate, {.parent = &backing()._canvasFullHeightScaling->sceneObject()});
    _runningEffect = effect.sceneObject();
    // The cleanup keeps its own handle instead of reading _runningEffect, which a later call may
    // have replaced. If effect B starts while A plays, A's cleanup finds its own object gone and
    // leaves B alone. It also runs when playing ends by an exception.
    const Finally remove([own = _runningEffect] {
        if (own) {
            own->destroy();
        }
    });
    // The audio manager is handed over before the actions start. The coroutine stays suspended
    // until they end, which keeps the copy on the screen for that time.
    effect.Init(commonArgs->audioManager());
    co_await effect.PlayAction(*commonArgs, false, token);
}

// Null once the backing component is gone, so a caller must test the result.
TaskScope* UIManagerInit::taskScope() const {
    return _args.backing ? _args.backing->taskScope() : nullptr;
}

// Releases the timers' button on expiry without waiting for the destructor, so timerUIButton()
// must not be used after this.
void UIManagerInit::onExpire() {
    _timerUIButton.reset();
}

} // namespace dv::game
