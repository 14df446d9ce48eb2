/*
 * Connects the scene's menu component with `EmotionsMenuRuntime`. Drags and taps go into the
 * runtime, and its reactive values come back as icons, page dots, category buttons and toggles.
 * The constructor reads sizes and durations off the scene, makes the runtime from them, and
 * subscribes last, as the callbacks use it. `frame` then steps the runtime on every update and
 * copies the widths and positions that move smoothly. Buttons and dots are pooled: copies of a
 * template are added when there are too few and hidden when there are too many. The subscriptions
 * hang on `_tracker`.
 */
#include "game/emotions_menu/menu_ui.h"

#include "core/types/type_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/clocks.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/line_layout.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/character_editor/form_data.h"
#include "game/character_editor/previews.h"
#include "game/characters/character.h"
#include "game/clothing/clothes_settings.h"
#include "game/emotions/emotion.h"
#include "game/emotions/emotions_settings.h"
#include "game/emotions_menu/take_off_clothes.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/tweening/flow_tween_manager.h"
#include "kit/tweening/tween_timeline.h"
#include "services/analytics/analytics.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

void EmotionsMenuPageIndicator::describe(TypeBuilder<EmotionsMenuPageIndicator>& type) {
    type.base<Component>();
    type.field("_selected", &EmotionsMenuPageIndicator::_selected);
}

void EmotionsMenuUI::describe(TypeBuilder<EmotionsMenuUI>& type) {
    type.base<Component>();
    // The main button, the templates and the layouts marked `notNull` are dereferenced by
    // `EmotionsMenuUIInit` without a check. The screenshot target and camera are not marked and
    // may be unset; no picture maker is built then.
    type.field("_mainButton", &EmotionsMenuUI::_mainButton).notNull();
    type.field("_shortcutToMainEmotionsButton", &EmotionsMenuUI::_shortcutToMainEmotionsButton).notNull();
    type.field("_takeOffClothesIcon", &EmotionsMenuUI::_takeOffClothesIcon);
    type.field("_mainButtonIcon", &EmotionsMenuUI::_mainButtonIcon).notNull();
    type.field("_screenshotTarget", &EmotionsMenuUI::_screenshotTarget);
    type.field("_screenshotCamera", &EmotionsMenuUI::_screenshotCamera);
    type.field("_screenshotTextureSize", &EmotionsMenuUI::_screenshotTextureSize);
    type.field("_particleData", &EmotionsMenuUI::_particleData);
    type.field("_mainButtonTestText", &EmotionsMenuUI::_mainButtonTestText).notNull();
    type.field("_mainButtonAppearTween", &EmotionsMenuUI::_mainButtonAppearTween).notNull();
    type.field("_backgroundVisual", &EmotionsMenuUI::_backgroundVisual).notNull();
    type.field("_backgroundLayout", &EmotionsMenuUI::_backgroundLayout).notNull();
    type.field("_freeSpaceForIconsRt", &EmotionsMenuUI::_freeSpaceForIconsRt).notNull();
    type.field("_backgroundMaskLayout", &EmotionsMenuUI::_backgroundMaskLayout).notNull();
    type.field("_scrollPageEase", &EmotionsMenuUI::_scrollPageEase);
    type.field("_buttonTemplate", &EmotionsMenuUI::_buttonTemplate).notNull();
    type.field("_iconsLayoutGroup", &EmotionsMenuUI::_iconsLayoutGroup).notNull();
    type.field("_pageIndicatorTemplate", &EmotionsMenuUI::_pageIndicatorTemplate).notNull();
    type.field("_categoryButtonTemplate", &EmotionsMenuUI::_categoryButtonTemplate).notNull();
    type.field("_stateToggle", &EmotionsMenuUI::_stateToggle);
    type.field("_showShortcutButtonToggle", &EmotionsMenuUI::_showShortcutButtonToggle);
    type.field("_switchDuration", &EmotionsMenuUI::_switchDuration);
    type.field("_backgroundExpandPerSecond", &EmotionsMenuUI::_backgroundExpandPerSecond);
    type.field("_pageSwitchDuration", &EmotionsMenuUI::_pageSwitchDuration);
}

void EmotionsMenuUI::onDragBegin(const engine::PointerEvent& event) {
    // `_init` is set once the runtime exists, so a drag that comes earlier is dropped.
    if (_init) {
        _init->runtime().OnBeginDrag(event.position);
    }
}

void EmotionsMenuUI::onDragEnd(const engine::PointerEvent& event) {
    if (_init) {
        _init->runtime().OnEndDrag(event.position);
    }
}

namespace {

EmotionsMenuUI::StateEnum stateEnumOf(const EmotionsMenuState& state) {
    switch (state.kind) {
    case EmotionsMenuState::Kind::Hidden:
        return EmotionsMenuUI::StateEnum::Hidden;
    case EmotionsMenuState::Kind::Collapsed:
        return EmotionsMenuUI::StateEnum::Collapsed;
    case EmotionsMenuState::Kind::Expanded:
        return EmotionsMenuUI::StateEnum::Expanded;
    }
    throw std::logic_error("Unknown emotions menu state");
}

void setWidth(engine::UiRect& rect, float width) {
    // Touches the horizontal axis alone; the height stays as the scene has it.
    rect.setSize(engine::AXIS_X, width);
}

} // namespace

EmotionsMenuUIInit::EmotionsMenuUIInit(EmotionsMenuUI& backing, EmotionsMenuSelection::Inputs selection,
                                       const ITracker& tracker, Handle<const PostLoadInitCommonArgs> commonArgs)
    : _backing(backing), _commonArgs(commonArgs) {
    // Two owners can end the menu, the component and the caller's tracker, and either one disposes
    // of everything tracked below. The two button trackers hang on `_tracker` too, and are also
    // emptied on their own whenever their buttons are set up anew.
    AsDisposableTracker(backing).Track(_tracker);
    tracker.Track(_tracker);
    _tracker.Track(_categoryButtonsTracker);
    _tracker.Track(_iconButtonsTracker);
    engine::Canvas* canvas = engine::Canvas::around(backing.sceneObject());
    // Without a canvas around the menu the particles get an empty handle in its place.
    _particles = std::make_unique<EmotionsMenuParticles>(backing._particleData,
                                                         canvas ? Handle(canvas->root()) : Handle<engine::Canvas>(),
                                                         Handle(backing.sceneObject()), commonArgs);
    // The menu's end ends a particle in flight, and nothing that waited for it plays.
    _tracker.Track([this] { _particles.reset(); });

    // Null without common arguments: the menu then runs without pictures and without its own
    // source of clothes to take off.
    const InteractableObjectInitParameters* parameters = commonArgs ? commonArgs->initParameters.get() : nullptr;
    if (parameters && backing._screenshotTarget && backing._screenshotCamera) {
        // The pictures are taken in the world, where the canvas's scale does not shrink the models.
        SceneObject* pictures = backing._screenshotCamera->sceneObject().parent();
        // Detached only when target and camera share a parent and that parent stands under a
        // canvas; a rig that already stands in the world stays where it is.
        if (pictures && pictures == backing._screenshotTarget->sceneObject().parent() &&
            engine::Canvas::around(*pictures)) {
            pictures->setParent(nullptr, Keep::Local);
            // Once detached, the rig no longer goes away with the menu's objects, so the tracker
            // destroys it. The handle is checked because the rig may be gone by then.
            _tracker.Track([pictures = Handle(*pictures)] {
                if (pictures) {
                    pictures->destroy();
                }
            });
        }
        _screenshotMaker = std::make_shared<SpineCharacterScreenshotMaker>(
            backing._screenshotTarget, backing._screenshotCamera, backing._screenshotTextureSize,
            SpineCharacterScreenshotMaker::Services{.materialsCache = parameters->spineMaterialsCache,
                                                    .audio = parameters->audio,
                                                    .clothesSettings = parameters->clothesSettings,
                                                    .bundleCache = parameters->cache,
                                                    .templatesCache = parameters->templatesCache},
            _tracker);
        // Let go when the menu ends, even if this object lives on for a while.
        _tracker.Track([this] { _screenshotMaker.reset(); });
    }
    if (parameters) {
        _takeOffClothing = std::make_shared<TakeOffClothingDataSource>(parameters->clothesSettings, parameters->cache);
        // Must be set before `selection` is moved into the arguments below. The weak pointer keeps
        // the callback from prolonging the source's life; once the source is gone, the answer is
        // null.
        selection.takeOffClothing = [source = std::weak_ptr(_takeOffClothing)](const SpineCharacter& character) {
            const auto alive = source.lock();
            return alive ? alive->For(character) : nullptr;
        };
    }

    const std::shared_ptr<kit::TweenTimeline> appear = backing._mainButtonAppearTween->timeline();
    // A timeline that stands at its start writes nothing when set there again: it goes by its end to show its start.
    appear->setTimePassed(appear->duration());
    appear->setTimePassed(0);
    // The widths start collapsed, so that the size left in the scene does not show before the
    // first `frame`.
    setWidth(*backing._backgroundVisual, EmotionsMenuVisuals::COLLAPSED_WIDTH);
    setWidth(*backing._backgroundMaskLayout, EmotionsMenuVisuals::COLLAPSED_WIDTH);

    // Icon width and spacing are read off the template and the layout group that place the icons,
    // so the pages are counted with the sizes on screen. The free width is a callback instead of a
    // number, because the runtime measures it again and again. The appear duration is that of the
    // timeline which `frame` later sets by percentage.
    EmotionsMenuRuntime::Args args{
        .selection = std::move(selection),
        .iconWidth = backing._buttonTemplate->sceneObject().requireComponent<engine::UiRect>().size().x,
        .spacing = backing._iconsLayoutGroup->spacing(),
        .visuals = {.switchDuration = backing._switchDuration,
                    .backgroundExpandPerSecond = backing._backgroundExpandPerSecond,
                    .pageSwitchDuration = backing._pageSwitchDuration,
                    .scrollPageEase = [ease = backing._scrollPageEase](float t) { return ease(t); },
                    .mainButtonAppearDuration = appear->duration()},
        .freeWidthForIcons = [rect = backing._freeSpaceForIconsRt] { return rect ? rect->size().x : 0.f; },
        .takeOffClothes = {.icon = backing._takeOffClothesIcon, .screenshotMaker = _screenshotMaker},
    };
    _runtime = std::make_unique<EmotionsMenuRuntime>(std::move(args), _tracker);
    // Set only now, since the drag handlers go through it straight to the runtime.
    backing._init = Handle(this);

    backing._mainButton->onClick().Subscribe(_tracker, [this] { _runtime->ClickMainButton(); });
    backing._shortcutToMainEmotionsButton->onClick().Subscribe(_tracker, [this] { _runtime->ClickShortcutButton(); });
    // The templates are hidden and serve for copying; the show methods switch each copy on or off
    // by its index.
    backing._pageIndicatorTemplate->sceneObject().setActive(false);
    backing._categoryButtonTemplate->sceneObject().setActive(false);
    backing._buttonTemplate->sceneObject().setActive(false);
    if (backing._particleData._particleTemplate) {
        backing._particleData._particleTemplate->setActive(false);
    }

    // Assigned before the subscriptions, because `showIcons` hands it to every button it sets up.
    _iconsState = _runtime->visualStateRx().Map([](const EmotionsMenuVisualState& v) { return v.iconsState(); });
    // The icons follow the visual state, while the category buttons below follow the logical one,
    // so the two may change at different moments.
    _runtime->visualStateRx().Subscribe(_tracker, [this](const EmotionsMenuVisualState& v) {
        showVisualState(v);
        showIcons(v.iconsCategory());
    });
    _runtime->pageDotsRx().Subscribe(_tracker, [this](const std::vector<bool>& flags) { showPageDots(flags); });
    _runtime->stateRx().Subscribe(_tracker, [this](const EmotionsMenuState& state) {
        _backing->_stateToggle.SetInstant(stateEnumOf(state));
        // `shortcutCategory` looks at the current state again and returns null unless the menu is
        // expanded, which hides the shortcut.
        _backing->_showShortcutButtonToggle.SetInstant(_runtime->shortcutCategory() != nullptr);
        showCategoryButtons(state);
    });
    kit::ASync::onUpdate().Subscribe(_tracker, [this] { frame(); });
}

EmotionsMenuUIInit::~EmotionsMenuUIInit() {
    // Disposed before the members are destroyed, as the callbacks hold `this`.
    _tracker.Dispose();
}

void EmotionsMenuUIInit::onExpire() {
    // The subscriptions end before the runtime they call. The object may still be called
    // afterwards, so `TryOpeningMenu` and `frame` check `_runtime` first.
    _tracker.Dispose();
    _runtime.reset();
}

void EmotionsMenuUIInit::TryOpeningMenu(const Handle<SpineCharacter>& character,
                                        const Option<std::string>& maybeSpecificCategoryGuid) {
    if (_runtime) {
        _runtime->TryOpeningMenu(character, maybeSpecificCategoryGuid);
    }
}

void EmotionsMenuUIInit::frame() {
    // The component can go away before this object does, hence both checks.
    if (!_runtime || !_backing) {
        return;
    }
    const engine::Clocks& time = engine::clocks();
    // The step comes first: the widths, the scroll and the percentage copied below are its results
    // for this very frame.
    _runtime->Update(time.gameTime(), time.realTime(), time.deltaTime());
    if (_particles) {
        _particles->Update(time.deltaTime());
    }
    const EmotionsMenuVisuals& visuals = _runtime->visuals();
    EmotionsMenuUI& backing = *_backing;
    setWidth(*backing._backgroundVisual, visuals.backgroundWidth());
    setWidth(*backing._backgroundMaskLayout, visuals.backgroundMaskWidth());
    // Only x scrolls; y is read back and written unchanged.
    const Vector2 position = backing._backgroundLayout->anchoredPosition();
    backing._backgroundLayout->setAnchoredPosition({visuals.scrollPositionX(), position.y});
    if (backing._mainButtonAppearTween) {
        backing._mainButtonAppearTween->timeline()->setTimePassedPercentage(visuals.mainButtonAppearPercentage());
    }
}

void EmotionsMenuUIInit::showVisualState(const EmotionsMenuVisualState& v) {
    EmotionsMenuUI& backing = *_backing;
    const Handle<Sprite> sprite = v.mainButtonSprite();
    backing._mainButtonIcon->setSprite(sprite);
    // Without a picture the button shows the name alone.
    backing._mainButtonIcon->sceneObject().setActive(static_cast<bool>(sprite));
    backing._mainButtonTestText->setText(MainButtonLabel(sprite, v.setNameForEditor()));
    // Switches the whole background object, while its width is set in `frame`.
    backing._backgroundVisual->sceneObject().setActive(v.backgroundEnabled());
}

// Gives the screen rectangles of the background and the main button, leaving out a part that is
// missing or inactive. A fully hidden menu covers nothing, so its list is empty.
std::vector<Rect> EmotionsMenuUIInit::partsOnScreen() const {
    std::vector<Rect> parts;
    if (_runtime->visualStateRx().value().which == EmotionsMenuVisualState::Case::FullyHidden) {
        return parts;
    }
    for (const Handle<engine::UiRect>& part :
         {_backing->_backgroundVisual, _backing->_mainButton
                                           ? Handle(&engine::UiRect::of(_backing->_mainButton->sceneObject()))
                                           : Handle<engine::UiRect>()}) {
        if (!part || !part->sceneObject().isActiveInHierarchy()) {
            continue;
        }
        const engine::Canvas* canvas = engine::Canvas::around(part->sceneObject());
        // The camera stays null without a canvas, or when the canvas gives none, and is passed on
        // like that.
        const Camera* camera = canvas ? canvas->eventCamera() : nullptr;
        const Rect local = part->rect();
        const Vector2 a = part->localToScreen(local.min(), camera);
        const Vector2 b = part->localToScreen(local.max(), camera);
        // The corners are sorted after the conversion, as a mirrored part can swap them: (100, 10)
        // and (40, 60) become the rectangle from (40, 10) to (100, 60).
        parts.push_back(Rect::fromMinMax(glm::min(a, b), glm::max(a, b)));
    }
    return parts;
}

// Collects what an icon needs to know about the moment it is clicked. The buttons get a callback
// to this, not a finished value, so state and rectangles are current at the click. The particles
// and their data are plain pointers that this menu still owns, so the result should not be kept
// beyond it.
IconClick EmotionsMenuUIInit::clickContext() const {
    IconClick click{.state = _runtime->stateRx().value(),
                    .commonArgs = _commonArgs,
                    .particles = _particles.get(),
                    .particleData = &_backing->_particleData};
    // The place is filled in only for an expanded menu whose character is still there.
    if (click.state.kind == EmotionsMenuState::Kind::Expanded && click.state.character) {
        SpineCharacter& character = *click.state.character;
        const Handle<SpineCharacterEmotionsSettings> settings = character.hasEmotions();
        // The face is preferred where the settings name one; otherwise the character's own
        // transform stands in.
        click.characterTr =
            settings && settings->faceTr() ? MovableAbstraction(settings->faceTr()) : character.getTransform();
    }
    for (const Rect& part : partsOnScreen()) {
        // Grows one rectangle around all the parts: (0, 0)-(100, 50) and (80, 20)-(140, 90) give
        // (0, 0)-(140, 90). Without parts it stays empty.
        click.menuOnScreen = click.menuOnScreen ? Rect::fromMinMax(glm::min(click.menuOnScreen->min(), part.min()),
                                                                   glm::max(click.menuOnScreen->max(), part.max()))
                                                : part;
    }
    return click;
}

void EmotionsMenuUIInit::showIcons(const CategoryPtr& category) {
    // The same object ends the work early, since this runs on every change of the visual state,
    // such as a new page, and not only on a new category.
    if (category == _iconsCategory) {
        return;
    }
    _iconsCategory = category;
    std::vector<IconDataPtr> icons = CreateIcons(category);
    // A rebuilt category often yields equal icons. The buttons are then left alone with their
    // subscriptions and go on with the earlier, equal icon data.
    const bool same = std::ranges::equal(icons, _shownIcons,
                                         [](const IconDataPtr& a, const IconDataPtr& b) { return a->Equals(*b); });
    if (same) {
        return;
    }
    _shownIcons = std::move(icons);
    // Empty again, and still the menu's own: a fresh tracker for each change would leave every one before it in the
    // menu's tracker, disposed, until the menu ends.
    _iconButtonsTracker.Dispose();

    const EmotionsMenuButton& buttonTemplate = *_backing->_buttonTemplate;
    SceneObject* parent = buttonTemplate.sceneObject().parent();
    // The pool only grows. After 5 icons, a category with 3 leaves 2 buttons hidden, and one with
    // 4 wakes one of them instead of making a copy.
    while (_iconButtons.size() < _shownIcons.size()) {
        auto& button = engine::instantiate(buttonTemplate, {.parent = parent});
        _iconButtons.emplace_back(button);
    }
    ITemplatesCache* templatesCache =
        _commonArgs && _commonArgs->initParameters ? _commonArgs->initParameters->templatesCache.get() : nullptr;
    for (std::size_t i = 0; i < _iconButtons.size(); ++i) {
        const Handle<EmotionsMenuButton>& button = _iconButtons[i];
        // The handle is empty if the button was destroyed elsewhere.
        if (!button) {
            continue;
        }
        button->sceneObject().setActive(i < _shownIcons.size());
        if (i >= _shownIcons.size()) {
            continue;
        }
        // Each button gets a tracker of its own inside `_iconButtonsTracker`, so the next change
        // of icons ends all their setups at once.
        DisposableTracker itemTracker;
        _iconButtonsTracker.Track(itemTracker);
        button->Setup(
            _shownIcons[i], _iconsState, _runtime->stateRx(), [this] { return clickContext(); }, templatesCache,
            itemTracker);
    }
}

void EmotionsMenuUIInit::showPageDots(const std::vector<bool>& flags) {
    const EmotionsMenuPageIndicator& dotTemplate = *_backing->_pageIndicatorTemplate;
    SceneObject* parent = dotTemplate.sceneObject().parent();
    // Dots are pooled like the icon buttons: with 5 dots and the flags false, true, false, the
    // first three show, the second is marked and the last two are hidden. No flags hide them all.
    while (_pageDots.size() < flags.size()) {
        auto& dot = engine::instantiate(dotTemplate, {.parent = parent});
        _pageDots.emplace_back(dot);
    }
    for (std::size_t i = 0; i < _pageDots.size(); ++i) {
        if (const Handle<EmotionsMenuPageIndicator>& dot = _pageDots[i]) {
            dot->sceneObject().setActive(i < flags.size());
            if (i < flags.size()) {
                dot->Apply(flags[i]);
            }
        }
    }
}

void EmotionsMenuUIInit::showCategoryButtons(const EmotionsMenuState& state) {
    // Empty unless the menu is expanded, so collapsing hides the buttons.
    const std::vector<CategoryPtr> categories = CategoryButtons(state);
    const bool same = std::ranges::equal(categories, _shownCategories,
                                         [](const CategoryPtr& a, const CategoryPtr& b) { return a->Equals(*b); });
    // Skipped when the categories are equal and take up the whole pool.
    if (same && categories.size() == _categoryButtons.size()) {
        return;
    }
    _shownCategories = categories;
    // The pooled buttons are used again, so the old click handlers must go first; otherwise one
    // tap would also choose the category that the button showed before.
    _categoryButtonsTracker.Dispose();

    const kit::UIButtonWithTextAndImage& buttonTemplate = *_backing->_categoryButtonTemplate;
    SceneObject* parent = buttonTemplate.sceneObject().parent();
    while (_categoryButtons.size() < categories.size()) {
        auto& button = engine::instantiate(buttonTemplate, {.parent = parent});
        _categoryButtons.emplace_back(button);
    }
    for (std::size_t i = 0; i < _categoryButtons.size(); ++i) {
        const Handle<kit::UIButtonWithTextAndImage>& button = _categoryButtons[i];
        if (!button) {
            continue;
        }
        button->sceneObject().setActive(i < categories.size());
        if (i >= categories.size()) {
            continue;
        }
        const CategoryPtr& category = categories[i];
        const ITovoSpineCharacterEmotionSet& set = category->iSet();
        button->image()->setSprite(set.icon());
        // A set with an icon gets an empty label, as on the main button.
        button->text()->setText(MainButtonLabel(set.icon(), set.name()));
        // The click may rebuild these very buttons: it keeps its own copy of the category.
        button->button()->onClick().Subscribe(_categoryButtonsTracker, [this, category] {
            services::Analytics::instance().LogEvent("EM_category_click", {{"type", category->iSet().name()}});
            // Read at the click, since the category may have been chosen after the button was set
            // up; choosing it again would jump to the page of its active emotion. The reference is
            // not used after `ClickCategoryButton`, which may replace the state behind it.
            const EmotionsMenuState& now = _runtime->stateRx().value();
            if (now.selectedCategory && now.selectedCategory->Equals(*category)) {
                return;
            }
            _runtime->ClickCategoryButton(category);
        });
    }
}

} // namespace dv::game
