#pragma once

// What the player sees of the menu moves smoothly between the logical states: the main button grows in and out, the
// strip behind the icons widens and narrows, icons fade, and pages slide. `Calc` runs once a frame and is the only
// writer of the strip's widths and of the main button's timeline; the view shows what it holds.

#include "game/emotions_menu/menu_state.h"

#include <functional>

namespace dv::game {

enum class IconsState { Hidden = 0, Hiding = 1, Showing = 2, Shown = 3 };

struct EmotionsMenuVisualState {
    enum class Case {
        FullyHidden,
        MainButtonAppearing,
        MainButtonHiding,
        FullyCollapsed,
        CollapsingBackground,
        ExpandingBackground,
        AppearingExpanded,
        FullyExpanded,
        FullyExpandedSwitchingPage,
        HidingExpanded,
    };

    Case which = Case::FullyHidden;
    // The collapsed and button cases keep these themselves.
    Handle<Sprite> storedSprite;
    std::string storedName;
    float storedScrollPositionX = 0;
    /// Whose icons a collapsed case keeps.
    CategoryPtr storedIcons;
    // The expanded cases.
    double startedAt = 0;
    EmotionsMenuState data;
    /// For a page switch, `data` is where it comes from and `to` where it goes.
    EmotionsMenuState to;

    IconsState iconsState() const;
    Handle<Sprite> mainButtonSprite() const;
    std::string setNameForEditor() const;
    int selectedPageIdx() const;
    int totalPages() const;
    bool backgroundEnabled() const;
    /// The category whose icons show; null for none.
    CategoryPtr iconsCategory() const;
    /// `applyProgress` is that of a running page switch.
    float scrollPositionX(float applyProgress) const;

    bool operator==(const EmotionsMenuVisualState& other) const;
    std::string ToString() const;
};

struct EmotionsMenuVisualSettings {
    float switchDuration = 0.25f;
    float backgroundExpandPerSecond = 100;
    float pageSwitchDuration = 0.5f;
    /// Must give 1 at 1.
    std::function<float(float)> scrollPageEase = [](float t) { return t; };
    float mainButtonAppearDuration = 0.3f;
};

class EmotionsMenuVisuals {
public:
    static constexpr float COLLAPSED_WIDTH = -100;

    explicit EmotionsMenuVisuals(EmotionsMenuVisualSettings settings);

    /// One frame: the next visual state for the logical state `s`, at game time `now`.
    const EmotionsMenuVisualState& Calc(const EmotionsMenuState& s, double now, float deltaTime);

    const EmotionsMenuVisualState& visualState() const { return _visualState; }
    float backgroundWidth() const { return _backgroundWidth; }
    float backgroundMaskWidth() const { return _maskWidth; }
    float applyProgress() const { return _applyProgress; }
    /// Of the main button's appear animation, 0 to 1.
    float mainButtonAppearPercentage() const;
    float scrollPositionX() const { return _visualState.scrollPositionX(_applyProgress); }

    bool IsBackgroundAt(float width) const;

private:
    EmotionsMenuVisualState next(const EmotionsMenuState& s, double now, float deltaTime);
    void moveBackgroundTowards(float width, float deltaTime);
    void setBackgroundWidths(float width);
    bool isAppearTweenDoneForward() const;
    bool isAppearTweenDoneBackward() const;

    EmotionsMenuVisualSettings _settings;
    EmotionsMenuVisualState _visualState;
    float _backgroundWidth = COLLAPSED_WIDTH;
    float _maskWidth = COLLAPSED_WIDTH;
    float _applyProgress = 0;
    float _mainButtonTimePassed = 0;
};

} // namespace dv::game
