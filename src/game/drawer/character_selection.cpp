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
}

CharacterSelectionInit::CharacterSelectionInit(Args args)
    : _args(std::move(args)),
      _strip(_args.cameraController->characterSelectionWorldCanvasPart()),
      _tracker(AsDisposableTracker(backing())),
      _isOpen(_args.state.characterSelectionActiveRx.Map(DrawerState::ToBool)) {
    for (const TabData& tab : _args.state.settings->data().tabs) {
        _tabs.push_back(makeOwned<DrawerTab>(DrawerTab::Args{tab, _strip->contents->transform(), backing()._itemsScale,
                                                             &backing()._spineVariablesForBeingInsideCharacterMenu}));
    }
    if (_tabs.empty()) {
        backing()._button->sceneObject().setActive(false);
        _strip->sceneObject().setActive(false);
        return;
    }
    _selectedTabRx.setValue(_tabs.back().handle());
    bindOpening();
    bindButton();
    bindClosingByTap();
    bindTabs();
    bindContents();
    bindLayout();
}

void CharacterSelectionInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    for (const Owned<DrawerTab>& tab : _tabs) {
        tab->PostLoad(*commonArgs.resolver);
    }
}

void CharacterSelectionInit::OpenOrClose_fromUiManagerOnly(OpenState state) const {
    Log::Debug("CharacterSelection OpenOrClose_fromUiManagerOnly: " + enumName(state));
    _args.state.characterSelectionActiveRx.setValue(state);
}

void CharacterSelectionInit::bindOpening() {
    std::vector<TweenElementPtr> timelines;
    for (const auto& tween :
         {_args.extraOpenCloseTweenManager, backing()._openCloseTweenManager, _strip->openCloseTweenManager}) {
        if (tween) {
            timelines.push_back(tween->timeline());
        }
    }
    const TweenManager player(TweenTimeline::parallel(timelines).build(), backing());
    player.stopAndResetToStart();
    _tracker.Track(player);
    _itemsVisibleRx = player.isNotZeroStateRx();

    _args.state.characterSelectionActiveRx.SubscribeWithoutEmit(_tracker, [this, player](OpenState state) {
        switch (state) {
        case OpenState::Off:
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
    _args.isObstructed.Subscribe(_tracker, [this](bool isObstructed) {
        backing()._button->sceneObject().setActive(!isObstructed);
        if (isObstructed) {
            _args.state.characterSelectionActiveRx.setValue(OpenState::OffInstant);
        }
    });
    _args.menuCanBeOpenedRx.FilterFalse().Subscribe(_tracker,
                                                    [this] { OpenOrClose_fromUiManagerOnly(OpenState::Off); });
}

void CharacterSelectionInit::bindButton() {
    const auto toggle = [this] {
        const bool isOpen = _isOpen.value();
        reportClick(isOpen ? "close_character_selection_menu" : "open_character_selection_menu");
        OpenOrClose_fromUiManagerOnly(isOpen ? OpenState::Off : OpenState::On);
    };
    const UIButton::OverrideVal look =
        Zip(_args.menuCanBeOpenedRx, _args.state.characterSelectionButtonEnabledRx, [](bool canOpen, bool isEnabled) {
            return Opt(!canOpen || !isEnabled, UIButton::StateOverride::Disabled);
        });
    backing()._button->Apply(UIButton::Data(toggle, look), _tracker);
}

void CharacterSelectionInit::bindClosingByTap() {
    _args.cameraController->cameraTouchReceiver.Subscribe(
        _tracker, [this, fingers = 0, start = Vector3(0)](const CameraTouch& touch) mutable {
            const Vector3 camera = _args.cameraController->transform().position();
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
    original.sceneObject().setActive(false);
    original.sceneObject().parent()->setActive(_args.state.settings->data().showTabs);
    for (const Owned<DrawerTab>& owned : _tabs) {
        const Handle<DrawerTab> tab = owned.handle();
        CharacterSelectionButton& button =
            instantiate(original, {.parent = &backing()._buttonsContainer->sceneObject()});
        button.sceneObject().setName("Tab_" + tab->data().id);
        button.sceneObject().setActive(true);
        const UIButton::OverrideVal look = _selectedTabRx.Map([tab](const Handle<DrawerTab>& selected) {
            return Opt(selected == tab, UIButton::StateOverride::Alternative);
        });
        button.Apply(tab->data().icon, tab->data().iconSelected, UIButton::Data([this, tab] { select(*tab); }, look),
                     _tracker);
    }

    _selectedTabRx.Subscribe(_tracker, [this](const Handle<DrawerTab>& tab) {
        const Handle<Sprite> background = tab->data().background;
        if (backing()._background) {
            backing()._background->setSprite(background);
        }
        for (const Handle<SpriteRenderer>& strip : _strip->background) {
            strip->setSprite(background);
            strip->setSize({BACKGROUND_WIDTH, strip->size().y});
        }
        for (const Handle<UiImage>& image : _strip->backgroundUI) {
            image->setSprite(background);
        }
    });
}

void CharacterSelectionInit::select(DrawerTab& tab) {
    _selectedTabRx.value()->scrollPosition = scrollRect().normalizedPosition().x;
    _selectedTabRx.setValue(tab);
    // By now the row has this tab's length, which the position is a share of.
    scrollRect().setNormalizedPosition(AXIS_X, tab.scrollPosition);
    reportClick(tab.data().analyticsName);
}

void CharacterSelectionInit::reportClick(const std::string& item) const {
    Analytics::Parameters parameters{{Analytics::ANALYTICS_CODE_ITEM, item}};
    if (_commonArgs) {
        const Vector2 camera(_args.cameraController->transform().position());
        parameters.push_back({Analytics::ANALYTICS_CODE_ZONE, zoneNameAt(*_commonArgs->initParameters, camera)});
        parameters.push_back(
            {Analytics::ANALYTICS_CODE_LOCATION, _commonArgs->gameSceneSettings().sceneAddress().value});
    }
    Analytics::instance().LogEvent(Analytics::ANALYTICS_EVENT_CLICK, parameters);
}

} // namespace dv::game
