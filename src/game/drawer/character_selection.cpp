/*
 * Drives the character drawer: its tabs, its opening and closing, and where its row is scrolled
 * to. characterSelectionActiveRx is the shared state that the button, a tap on the world, an
 * obstruction and a forbidden menu write to, and one subscription turns it into animation and
 * sorting. The current tab lives in two values, of which _editorTabSelectedRx outranks
 * _selectedTabRx. The constructor makes the tabs and binds everything in order; PostLoad must
 * follow to load the tabs and to complete the click reports.
 */
#include "game/drawer/character_selection.h"

#include "core/reactive/zip.h"
#include "core/types/enum_names.h"
#include "core/types/type_builder.h"
#include "core/values/option_queries.h"
#include "engine/assets/instantiate.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "game/camera/camera_controller.h"
#include "game/objects/zone_name.h"
#include "game/sorting/sorting_event_handler.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/analytics/analytics.h"
#include "services/bundles/game_scene_settings.h"
#include "services/review/rate_and_review.h"

namespace dv::game {
namespace {

/// A touch on the world that moves the camera less than this is a tap.
constexpr float TAP_DISTANCE = 0.1f;
constexpr float BACKGROUND_WIDTH = 1000;

} // namespace

void CharacterSelection::describe(TypeBuilder<CharacterSelection>& type) {
    using Drawer = CharacterSelection;
    type.base<Component>();
    type.field("_buttonsContainer", &Drawer::_buttonsContainer).notNull();
    type.field("_buttonTemplate", &Drawer::_buttonTemplate).notNull();
    type.field("_background", &Drawer::_background);
    type.field("_button", &Drawer::_button).notNull();
    type.field("_openCloseTweenManager", &Drawer::_openCloseTweenManager).notNull();
    type.field("_spacing", &Drawer::_spacing);
    type.field("_padding", &Drawer::_padding);
    type.field("_yOffset", &Drawer::_yOffset);
    type.field("_rearrangeSpeed", &Drawer::_rearrangeSpeed);
    type.field("_itemsScale", &Drawer::_itemsScale).nonZero();
    type.field("_edgeDetectionForScrolling", &Drawer::_edgeDetectionForScrolling).nonZero();
    type.field("_edgeDetectionScrollSpeed", &Drawer::_edgeDetectionScrollSpeed);
    type.field("_spineVariablesForBeingInsideCharacterMenu", &Drawer::_spineVariablesForBeingInsideCharacterMenu);
    // These three views may be unset. makeCharacterEditorTab checks them together and leaves the
    // tab out if one is missing.
    type.field("_openEditorButton", &Drawer::_openEditorButton);
    type.field("_openEditorButton2", &Drawer::_openEditorButton2);
    type.field("_returnCharacterToEditorButtonTemplate", &Drawer::_returnCharacterToEditorButtonTemplate);
    type.field("_spineActionsForJustCreatedCharacter", &Drawer::_spineActionsForJustCreatedCharacter);
}

// The other initialisers read _args because args has been moved from by then. Members are
// initialised in the order of their declaration, so _args has to be declared before them.
CharacterSelectionInit::CharacterSelectionInit(Args args)
    : _args(std::move(args)),
      _strip(_args.cameraController->characterSelectionWorldCanvasPart()),
      _tracker(AsDisposableTracker(backing())),
      _isOpen(_args.state.characterSelectionActiveRx.Map(DrawerState::ToBool)) {
    for (const TabData& tab : _args.state.settings->data().tabs) {
        _tabs.push_back(makeOwned<DrawerTab>(DrawerTab::Args{tab, _strip->contents->transform(), backing()._itemsScale,
                                                             &backing()._spineVariablesForBeingInsideCharacterMenu}));
    }
    // Without tabs nothing is bound, since the code below dereferences the selected tab. The
    // button and the strip are hidden instead.
    if (_tabs.empty()) {
        backing()._button->sceneObject().setActive(false);
        _strip->sceneObject().setActive(false);
        return;
    }
    // The last tab in the settings is the one selected at first. It must be set before bindTabs,
    // whose first subscription reads its data for the background.
    _selectedTabRx.setValue(_tabs.back().handle());
    // Comes before makeCharacterEditorTab, because it creates the _itemsVisibleRx that the editor
    // tab's visibility is made from.
    bindOpening();
    makeCharacterEditorTab();
    bindButton();
    bindClosingByTap();
    bindTabs();
    bindContents();
    bindLayout();
}

void CharacterSelectionInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // Kept for reportClick, which leaves out the zone and the location until this has been set.
    _commonArgs = commonArgs;
    for (const Owned<DrawerTab>& tab : _tabs) {
        tab->PostLoad(*commonArgs.resolver);
    }
    if (_editorTab) {
        _editorTab->PostPostLoad(commonArgs);
    }
    handleHousePartsInside();
}

void CharacterSelectionInit::makeCharacterEditorTab() {
    const CharacterSelection& drawer = backing();
    if (!_args.makeCharacterEditorTab) {
        return;
    }
    if (!drawer._openEditorButton || !drawer._openEditorButton2 || !drawer._returnCharacterToEditorButtonTemplate) {
        return Log::Error(
            "CharacterSelection: the views of the tab of edited characters are missing, so it is left out.");
    }
    // True while the drawer shows items and the editor tab is the selected one. Closing the drawer
    // therefore hides the tab without deselecting it.
    const RxVal<bool> tabIsVisibleRx = Zip(_itemsVisibleRx, _editorTabSelectedRx,
                                           [](bool isVisible, bool isSelected) { return isVisible && isSelected; });
    _editorTab = _args.makeCharacterEditorTab(ICharacterEditorTabData::Args{
        .charactersParent = _strip->contents->transform(),
        .charactersScale = drawer._itemsScale,
        .spineVariablesForBeingInsideCharacterMenu = &drawer._spineVariablesForBeingInsideCharacterMenu,
        .spineActionsForJustCreatedCharacter = &backing()._spineActionsForJustCreatedCharacter,
        .openEditorButton = drawer._openEditorButton,
        .openEditorButton2 = drawer._openEditorButton2,
        .returnCharacterToEditorButtonTemplate = drawer._returnCharacterToEditorButtonTemplate,
        .tabIsVisibleRx = tabIsVisibleRx,
        .tabBecameVisibleObs = tabIsVisibleRx.FilterTrue()});
    // The factory may return nothing, so _editorTab is tested here and wherever else it is
    // optional.
    if (_editorTab) {
        _editorTab->onItemsChanged().Subscribe(_tracker, [this] { showSelectedItems(); });
    }
}

// Stores the scroll position in the tab being left before switching, so that coming back finds it.
// The casts give both branches of the conditional one type, as the two tabs are of different
// classes.
void CharacterSelectionInit::SelectCharacterEditorTab() {
    if (!_editorTab) {
        return;
    }
    (_editorTabSelectedRx.value() ? static_cast<ITabDataInit&>(*_editorTab)
                                  : static_cast<ITabDataInit&>(*_selectedTabRx.value()))
        .scrollPosition = scrollRect().normalizedPosition().x;
    // _selectedTabRx is left as it was, so an ordinary tab stays on record behind the editor tab.
    _editorTabSelectedRx.setValue(true);
    scrollRect().setNormalizedPosition(AXIS_X, _editorTab->scrollPosition);
}

const TabData& CharacterSelectionInit::selectedTabData() const {
    return _editorTabSelectedRx.value() && _editorTab ? _editorTab->data() : _selectedTabRx.value()->data();
}

void CharacterSelectionInit::OpenOrClose_fromUiManagerOnly(OpenState state) const {
    Log::Debug("CharacterSelection OpenOrClose_fromUiManagerOnly: " + enumName(state));
    _args.state.characterSelectionActiveRx.setValue(state);
}

void CharacterSelectionInit::bindOpening() {
    std::vector<TweenElementPtr> timelines;
    for (const auto& tween :
         {_args.extraOpenCloseTweenManager, backing()._openCloseTweenManager, _strip->openCloseTweenManager}) {
        // A manager that is not set is skipped, and the others still play together as one
        // timeline.
        if (tween) {
            timelines.push_back(tween->timeline());
        }
    }
    const TweenManager player(TweenTimeline::parallel(timelines).build(), backing());
    // The drawer starts closed. The subscription below does not emit the current value, so nothing
    // is played until the state next changes.
    player.stopAndResetToStart();
    _tracker.Track(player);
    // True whenever the player is away from its start, so the items stay visible during the
    // closing animation and go when it has finished.
    _itemsVisibleRx = player.isNotZeroStateRx();

    _args.state.characterSelectionActiveRx.SubscribeWithoutEmit(_tracker, [this, player](OpenState state) {
        switch (state) {
        case OpenState::Off:
            // Belongs to the animated close alone; OffInstant, which an obstruction uses, does not
            // get here.
            RateAndReview::instance().OnSpecificPlayerActions();
            player.resume(false);
            break;
        case OpenState::On:
            player.resume(true);
            break;
        case OpenState::OnInstant:
            player.stopAndResetToEnd();
            break;
        case OpenState::OffInstant:
            player.stopAndResetToStart();
            break;
        }
        _args.sortingEventHandler->Sort();
    });
    // An obstruction closes the drawer at once and hides its button. When it ends, the button
    // comes back but the drawer stays closed.
    _args.isObstructed.Subscribe(_tracker, [this](bool isObstructed) {
        backing()._button->sceneObject().setActive(!isObstructed);
        if (isObstructed) {
            _args.state.characterSelectionActiveRx.setValue(OpenState::OffInstant);
        }
    });
    // Reacts to the permission being withdrawn. Getting it back does not reopen the drawer.
    _args.menuCanBeOpenedRx.FilterFalse().Subscribe(_tracker,
                                                    [this] { OpenOrClose_fromUiManagerOnly(OpenState::Off); });
}

void CharacterSelectionInit::bindButton() {
    const auto toggle = [this] {
        // Read once before the state changes, so that the report and the new state agree: an open
        // drawer reports a close and goes to Off.
        const bool isOpen = _isOpen.value();
        reportClick(isOpen ? "close_character_selection_menu" : "open_character_selection_menu");
        OpenOrClose_fromUiManagerOnly(isOpen ? OpenState::Off : OpenState::On);
    };
    const UIButton::OverrideVal look =
        Zip(_args.menuCanBeOpenedRx, _args.state.characterSelectionButtonEnabledRx, [](bool canOpen, bool isEnabled) {
            // Either condition is enough to disable the button; with both in order there is no
            // override.
            return Opt(!canOpen || !isEnabled, UIButton::StateOverride::Disabled);
        });
    backing()._button->Apply(UIButton::Data(toggle, look), _tracker);
}

void CharacterSelectionInit::bindClosingByTap() {
    _args.cameraController->cameraTouchReceiver.Subscribe(
        _tracker, [this, fingers = 0, start = Vector3(0)](const CameraTouch& touch) mutable {
            const Vector3 camera = _args.cameraController->transform().position();
            // Counts fingers so that a gesture of several is judged as one. For down, down, up,
            // up, the first touch records the camera's position and the last release decides. The
            // counter and the start live in the mutable lambda between touches.
            if (touch.type == CameraTouch::Type::TouchDown && fingers++ == 0) {
                start = camera;
            } else if (touch.type == CameraTouch::Type::TouchUp && fingers > 0 && --fingers == 0 && _isOpen.value() &&
                       _args.state.characterSelectionButtonEnabledRx.value() &&
                       glm::distance(camera, start) < TAP_DISTANCE) {
                _args.state.characterSelectionActiveRx.setValue(OpenState::Off);
            }
        });
}

void CharacterSelectionInit::bindTabs() {
    CharacterSelectionButton& original = *backing()._buttonTemplate;
    // The original serves as a template and stays hidden; bindTabButton switches its copies on.
    original.sceneObject().setActive(false);
    // The tab of edited characters is reached only through its button.
    original.sceneObject().parent()->setActive(_args.state.settings->data().showTabs || _editorTab);
    if (_editorTab) {
        bindTabButton(original, _editorTab->data(), "Tab_characterEditorTab", _editorTabSelectedRx, [this] {
            SelectCharacterEditorTab();
            reportClick(_editorTab->data().analyticsName);
        });
    }
    for (const Owned<DrawerTab>& owned : _tabs) {
        const Handle<DrawerTab> tab = owned.handle();
        // Selecting the editor tab deselects the buttons of all the others, although
        // _selectedTabRx still names one of them.
        const RxVal<bool> isSelected =
            Zip(_selectedTabRx, _editorTabSelectedRx,
                [tab](const Handle<DrawerTab>& selected, bool editorTab) { return !editorTab && selected == tab; });
        bindTabButton(original, tab->data(), "Tab_" + tab->data().id, isSelected, [this, tab] {
            select(*tab);
            reportClick(tab->data().analyticsName);
        });
    }

    // This subscription paints the first background, so the next one can do without an initial
    // call.
    _selectedTabRx.Subscribe(_tracker, [this](const Handle<DrawerTab>&) { showBackground(selectedTabData()); });
    // On the way back from the editor tab, select changes _selectedTabRx while the editor tab
    // still ranks first, so the call above paints the editor's background once more. This one then
    // paints the new tab's.
    _editorTabSelectedRx.SubscribeWithoutEmit(_tracker, [this](bool) { showBackground(selectedTabData()); });
}

void CharacterSelectionInit::bindTabButton(CharacterSelectionButton& original, const TabData& data,
                                           const std::string& name, const RxVal<bool>& isSelected,
                                           std::function<void()> onClick) {
    CharacterSelectionButton& button = instantiate(original, {.parent = &backing()._buttonsContainer->sceneObject()});
    button.sceneObject().setName(name);
    // The template is inactive by now, so the copy has to be switched on itself.
    button.sceneObject().setActive(true);
    const UIButton::OverrideVal look =
        isSelected.Map([](bool selected) { return Opt(selected, UIButton::StateOverride::Alternative); });
    button.Apply(data.icon, data.iconSelected, UIButton::Data(std::move(onClick), look), _tracker);
}

void CharacterSelectionInit::showBackground(const TabData& data) const {
    const Handle<Sprite> background = data.background;
    if (backing()._background) {
        backing()._background->setSprite(background);
    }
    for (const Handle<SpriteRenderer>& strip : _strip->background) {
        strip->setSprite(background);
        // The width is fixed, while each strip keeps its own height.
        strip->setSize({BACKGROUND_WIDTH, strip->size().y});
    }
    for (const Handle<UiImage>& image : _strip->backgroundUI) {
        image->setSprite(background);
    }
}

// The position is stored before either value changes, while the row still belongs to the old tab.
// Clicking the tab that is already selected at 0.4 stores 0.4 and sets it again, so the row stays
// put.
void CharacterSelectionInit::select(DrawerTab& tab) {
    (_editorTabSelectedRx.value() && _editorTab ? static_cast<ITabDataInit&>(*_editorTab)
                                                : static_cast<ITabDataInit&>(*_selectedTabRx.value()))
        .scrollPosition = scrollRect().normalizedPosition().x;
    _selectedTabRx.setValue(tab);
    _editorTabSelectedRx.setValue(false);
    // By now the row has this tab's length, which the position is a share of.
    scrollRect().setNormalizedPosition(AXIS_X, tab.scrollPosition);
}

void CharacterSelectionInit::reportClick(const std::string& item) const {
    Analytics::Parameters parameters{{Analytics::ANALYTICS_CODE_ITEM, item}};
    // A click before PostLoad is still logged, with the item alone. Afterwards the zone is looked
    // up from where the camera is at the time of the click.
    if (_commonArgs) {
        const Vector2 camera(_args.cameraController->transform().position());
        parameters.push_back({Analytics::ANALYTICS_CODE_ZONE, zoneNameAt(*_commonArgs->initParameters, camera)});
        parameters.push_back(
            {Analytics::ANALYTICS_CODE_LOCATION, _commonArgs->gameSceneSettings().sceneAddress().value});
    }
    Analytics::instance().LogEvent(Analytics::ANALYTICS_EVENT_CLICK, parameters);
}

} // namespace dv::game
