#pragma once

// The emotions menu as it lies in the HUD: its main button, the strip that widens behind the icons, the buttons of
// the other categories, the page dots and the shortcut to the character's own feelings. The component holds the
// authored pieces; its runtime shows what the menu's runtime computes and feeds it taps and swipes.

#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"
#include "game/emotions_menu/icons.h"
#include "game/emotions_menu/menu_runtime.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class Label;
class LineLayout;
class UiImage;
class UiRect;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
class UIButtonWithTextAndImage;
} // namespace dv::kit

namespace dv::game {

class EmotionsMenuUIInit;
class SpineCharacterScreenshotMaker;
class TakeOffClothingDataSource;

/// One page dot.
class EmotionsMenuPageIndicator final : public Component {
public:
    static void describe(TypeBuilder<EmotionsMenuPageIndicator>& type);

    void Apply(bool isSelected) { _selected.SetInstant(isSelected); }

private:
    kit::StateToggleBool _selected;
};

class EmotionsMenuUI final : public Component, public engine::DragHandler {
public:
    using Init = EmotionsMenuUIInit;
    enum class StateEnum { Hidden = 0, Collapsed = 1, Expanded = 2 };

    static void describe(TypeBuilder<EmotionsMenuUI>& type);

    void onDragBegin(const engine::PointerEvent& event) override;
    void onDragEnd(const engine::PointerEvent& event) override;

    /// The menu at work; empty before it starts and after it ends.
    const Handle<EmotionsMenuUIInit>& init() const { return _init; }

private:
    friend class EmotionsMenuUIInit;
    class SpineCharacterScreenshotMaker;
    class TakeOffClothingDataSource;

    Handle<kit::UIButton> _mainButton;
    Handle<kit::UIButton> _shortcutToMainEmotionsButton;
    Handle<Sprite> _takeOffClothesIcon;
    Handle<engine::UiImage> _mainButtonIcon;
    // The screenshot maker of the garments' pictures: its models hang under the target, before its camera.
    Handle<Transform> _screenshotTarget;
    Handle<Camera> _screenshotCamera;
    Vector2Int _screenshotTextureSize{256, 256};
    ParticleData _particleData;
    /// Names the category on the main button when it has no picture.
    Handle<engine::Label> _mainButtonTestText;
    /// Stepped by hand, never played.
    Handle<kit::FlowTweenManagerV2> _mainButtonAppearTween;
    Handle<engine::UiRect> _backgroundVisual;
    Handle<engine::UiRect> _backgroundLayout;
    Handle<engine::UiRect> _freeSpaceForIconsRt;
    Handle<engine::UiRect> _backgroundMaskLayout;
    kit::SerializedEaseV2 _scrollPageEase;
    Handle<EmotionsMenuButton> _buttonTemplate;
    Handle<engine::LineLayout> _iconsLayoutGroup;
    Handle<EmotionsMenuPageIndicator> _pageIndicatorTemplate;
    Handle<kit::UIButtonWithTextAndImage> _categoryButtonTemplate;
    kit::StateToggleEnum<StateEnum> _stateToggle;
    kit::StateToggleBool _showShortcutButtonToggle;
    float _switchDuration = 0;
    float _backgroundExpandPerSecond = 100;
    float _pageSwitchDuration = 0.5f;

    /// Where taps and swipes go while the menu runs.
    Handle<EmotionsMenuUIInit> _init;
};

/// One menu at work, until its scene object is destroyed.
class EmotionsMenuUIInit final : public Object {
public:
    /// `commonArgs` are the location's; without them icons show, but a tapped one plays nothing.
    EmotionsMenuUIInit(EmotionsMenuUI& backing, EmotionsMenuSelection::Inputs selection, const ITracker& tracker,
                       Handle<const PostLoadInitCommonArgs> commonArgs = {});
    ~EmotionsMenuUIInit() override;

    void TryOpeningMenu(const Handle<SpineCharacter>& character, const Option<std::string>& maybeSpecificCategoryGuid);

    EmotionsMenuRuntime& runtime() const { return *_runtime; }
    EmotionsMenuUI& backing() const { return *_backing; }
    /// The copies of the category button template that show now, in order.
    const std::vector<Handle<kit::UIButtonWithTextAndImage>>& categoryButtons() const { return _categoryButtons; }
    const std::vector<Handle<EmotionsMenuPageIndicator>>& pageDots() const { return _pageDots; }
    /// The copies of the icon button template, in order; those past the shown icons are inactive.
    const std::vector<Handle<EmotionsMenuButton>>& iconButtons() const { return _iconButtons; }
    const std::vector<IconDataPtr>& shownIcons() const { return _shownIcons; }
    EmotionsMenuParticles& particles() const { return *_particles; }
    /// Where the menu stands over the game now, in screen pixels: its main button and its strip, each while it shows.
    /// Nothing while the menu is hidden.
    std::vector<Rect> partsOnScreen() const;
    /// How many subscriptions and trackers the menu keeps until it ends.
    int trackedCount() const { return _tracker.trackedCount(); }

private:
    friend class EmotionsMenuUI;

    void onExpire() override;
    void frame();
    void showVisualState(const EmotionsMenuVisualState& visualState);
    void showPageDots(const std::vector<bool>& flags);
    void showCategoryButtons(const EmotionsMenuState& state);
    void showIcons(const CategoryPtr& category);
    IconClick clickContext() const;

    Handle<EmotionsMenuUI> _backing;
    std::unique_ptr<EmotionsMenuRuntime> _runtime;
    std::vector<Handle<kit::UIButtonWithTextAndImage>> _categoryButtons;
    std::vector<CategoryPtr> _shownCategories;
    /// Each shown category button's subscriptions, disposed when the buttons are rebuilt.
    DisposableTracker _categoryButtonsTracker;
    std::vector<Handle<EmotionsMenuPageIndicator>> _pageDots;
    Handle<const PostLoadInitCommonArgs> _commonArgs;
    std::unique_ptr<EmotionsMenuParticles> _particles;
    std::shared_ptr<SpineCharacterScreenshotMaker> _screenshotMaker;
    std::shared_ptr<TakeOffClothingDataSource> _takeOffClothing;
    RxVal<IconsState> _iconsState;
    CategoryPtr _iconsCategory;
    std::vector<IconDataPtr> _shownIcons;
    std::vector<Handle<EmotionsMenuButton>> _iconButtons;
    /// Each shown icon button's subscriptions and pictures, ended when the icons change.
    DisposableTracker _iconButtonsTracker;
    DisposableTracker _tracker;
};

} // namespace dv::game
