/*
 * Turns the menu's logical state into what is drawn, one frame at a time, as a state machine.
 * `Calc` asks `next` for the following case and stores it; `next` also advances the strip widths,
 * the page-switch progress and the main button's timeline. Movements of the strip, the button or a
 * page run to their end before the logical state is looked at again, and only appearing icons are
 * cut short by a change. Opening goes through button appearing, strip widening and icons
 * appearing; closing goes back through icons hiding, strip narrowing and button hiding.
 */
#include "game/emotions_menu/visual_state.h"

#include <cmath>

namespace dv::game {
namespace {

using Case = EmotionsMenuVisualState::Case;
using Kind = EmotionsMenuState::Kind;

EmotionsMenuVisualState button(Case which, Handle<Sprite> sprite, std::string name, float x) {
    EmotionsMenuVisualState v;
    v.which = which;
    v.storedSprite = std::move(sprite);
    v.storedName = std::move(name);
    v.storedScrollPositionX = x;
    return v;
}

// Adds to the button's fields the category whose icons were last there, since `data` stays empty
// in the collapsed cases.
EmotionsMenuVisualState collapsed(Case which, Handle<Sprite> sprite, std::string name, float x, CategoryPtr icons) {
    EmotionsMenuVisualState v = button(which, std::move(sprite), std::move(name), x);
    v.storedIcons = std::move(icons);
    return v;
}

// `startedAt` matters to the cases that run on a clock: appearing, hiding and page switching.
// Callers pass 0 for ExpandingBackground, which ends by width, and for FullyExpanded, which has no
// end of its own. For a page switch the caller still has to fill `to`.
EmotionsMenuVisualState expanded(Case which, double startedAt, const EmotionsMenuState& data) {
    EmotionsMenuVisualState v;
    v.which = which;
    v.startedAt = startedAt;
    v.data = data;
    return v;
}

// Dereferences `selectedCategory` without a test, so `next` hands the logical state to this and to
// `nameOf` only once Hidden is ruled out.
Handle<Sprite> iconOf(const EmotionsMenuState& s) {
    return s.selectedCategory->iSet().icon();
}
std::string nameOf(const EmotionsMenuState& s) {
    return s.selectedCategory->iSet().name();
}

// Leaves out FullyExpandedSwitchingPage, which holds two states; each caller decides which of the
// two counts.
bool isExpandedCase(Case which) {
    return which == Case::ExpandingBackground || which == Case::AppearingExpanded || which == Case::FullyExpanded ||
           which == Case::HidingExpanded;
}

} // namespace

IconsState EmotionsMenuVisualState::iconsState() const {
    switch (which) {
    case Case::AppearingExpanded:
        return IconsState::Showing;
    case Case::FullyExpanded:
    case Case::FullyExpandedSwitchingPage:
        return IconsState::Shown;
    case Case::HidingExpanded:
        return IconsState::Hiding;
    // Covers both background cases too: icons stay hidden while the strip changes its width,
    // although `iconsCategory` still names a category then.
    default:
        return IconsState::Hidden;
    }
}

Handle<Sprite> EmotionsMenuVisualState::mainButtonSprite() const {
    switch (which) {
    case Case::FullyHidden:
        return {};
    case Case::MainButtonAppearing:
    case Case::MainButtonHiding:
    case Case::FullyCollapsed:
    case Case::CollapsingBackground:
        return storedSprite;
    case Case::FullyExpandedSwitchingPage:
        return iconOf(to);
    default:
        return iconOf(data);
    }
}

std::string EmotionsMenuVisualState::setNameForEditor() const {
    switch (which) {
    case Case::FullyHidden:
        return "???";
    case Case::MainButtonAppearing:
    case Case::MainButtonHiding:
    case Case::FullyCollapsed:
    case Case::CollapsingBackground:
        return storedName;
    case Case::FullyExpanded:
        return nameOf(data) + "\n[" + data.selectedCategory->debugIdForEditor() + "]";
    case Case::FullyExpandedSwitchingPage:
        return format("{}\n{}->{}", nameOf(data), data.pageIdx, to.pageIdx);
    default:
        return nameOf(data);
    }
}

// During a page switch this is still the page being left, while `totalPages` already counts for
// the target. Going from page 0 to page 1, the index reads 0 until FullyExpanded takes over with
// the new data.
int EmotionsMenuVisualState::selectedPageIdx() const {
    return isExpandedCase(which) || which == Case::FullyExpandedSwitchingPage ? data.pageIdx : 0;
}

int EmotionsMenuVisualState::totalPages() const {
    if (which == Case::FullyExpandedSwitchingPage) {
        return to.totalPages();
    }
    return isExpandedCase(which) ? data.totalPages() : 0;
}

bool EmotionsMenuVisualState::backgroundEnabled() const {
    return which != Case::FullyHidden && which != Case::MainButtonAppearing && which != Case::MainButtonHiding;
}

CategoryPtr EmotionsMenuVisualState::iconsCategory() const {
    switch (which) {
    case Case::FullyHidden:
    case Case::MainButtonAppearing:
    case Case::MainButtonHiding:
        return nullptr;
    case Case::FullyCollapsed:
    case Case::CollapsingBackground:
        return storedIcons;
    case Case::FullyExpandedSwitchingPage:
        return to.selectedCategory;
    default:
        return data.selectedCategory;
    }
}

float EmotionsMenuVisualState::scrollPositionX(float applyProgress) const {
    switch (which) {
    case Case::FullyHidden:
        return 0;
    case Case::MainButtonAppearing:
    case Case::MainButtonHiding:
    case Case::FullyCollapsed:
    case Case::CollapsingBackground:
        return storedScrollPositionX;
    case Case::FullyExpandedSwitchingPage: {
        // An ease may overshoot; the clamp keeps the icons from sliding past either page. With
        // positions 0 and 4, a progress of 0.25 gives 1.
        const float c = std::clamp(applyProgress, 0.f, 1.f);
        return data.scrollPositionX + c * (to.scrollPositionX - data.scrollPositionX);
    }
    default:
        return data.scrollPositionX;
    }
}

// Compares only the fields that the case fills, so a leftover value elsewhere cannot make two
// equal states differ. `startedAt` counts for the clocked cases: hiding the same data again at a
// later time is a different state.
bool EmotionsMenuVisualState::operator==(const EmotionsMenuVisualState& other) const {
    if (which != other.which) {
        return false;
    }
    switch (which) {
    case Case::FullyHidden:
        return true;
    case Case::MainButtonAppearing:
    case Case::MainButtonHiding:
        return storedSprite == other.storedSprite && storedName == other.storedName &&
               storedScrollPositionX == other.storedScrollPositionX;
    case Case::FullyCollapsed:
    case Case::CollapsingBackground:
        return storedSprite == other.storedSprite && storedName == other.storedName &&
               storedScrollPositionX == other.storedScrollPositionX && storedIcons == other.storedIcons;
    case Case::ExpandingBackground:
    case Case::FullyExpanded:
        return data == other.data;
    case Case::AppearingExpanded:
    case Case::HidingExpanded:
        return startedAt == other.startedAt && data == other.data;
    case Case::FullyExpandedSwitchingPage:
        return startedAt == other.startedAt && data == other.data && to == other.to;
    }
    return false;
}

std::string EmotionsMenuVisualState::ToString() const {
    // The enum's value is the index, so the order must follow the declaration of `Case`, and a new
    // case needs its name at the same place.
    static constexpr const char* NAMES[] = {"FullyHidden",       "MainButtonAppearing",  "MainButtonHiding",
                                            "FullyCollapsed",    "CollapsingBackground", "ExpandingBackground",
                                            "AppearingExpanded", "FullyExpanded",        "FullyExpandedSwitchingPage",
                                            "HidingExpanded"};
    return NAMES[static_cast<int>(which)];
}

EmotionsMenuVisuals::EmotionsMenuVisuals(EmotionsMenuVisualSettings settings) : _settings(std::move(settings)) {}

// `next` clamps the time passed to between 0 and the duration, so the result stays within 0 to 1:
// 0.15 s of 0.3 s gives 0.5.
float EmotionsMenuVisuals::mainButtonAppearPercentage() const {
    const float duration = _settings.mainButtonAppearDuration;
    if (duration > 0) {
        return _mainButtonTimePassed / duration;
    }
    // Without length the button is at its end whenever it shows at all.
    return _visualState.which == EmotionsMenuVisualState::Case::FullyHidden ? 0.f : 1.f;
}

// A timeline without length is at both of its ends at once: otherwise the button would never finish appearing.
bool EmotionsMenuVisuals::isAppearTweenDoneForward() const {
    return _settings.mainButtonAppearDuration <= 0 || mainButtonAppearPercentage() >= 1;
}

// Hiding runs the same timeline downwards, so its end is at 0.
bool EmotionsMenuVisuals::isAppearTweenDoneBackward() const {
    return _settings.mainButtonAppearDuration <= 0 || mainButtonAppearPercentage() <= 0;
}

// The tolerance grows with the widths: around 100 it is about 0.0001. The tiny second term keeps
// it above zero when both widths are 0, where the strict comparison would otherwise reject equal
// values.
bool EmotionsMenuVisuals::IsBackgroundAt(float width) const {
    const float tolerance = std::max(1e-6f * std::max(std::abs(_backgroundWidth), std::abs(width)),
                                     8 * std::numeric_limits<float>::denorm_min());
    return std::abs(_backgroundWidth - width) < tolerance;
}

// Moves both widths by at most one step and never past the target. At 100 per second and 0.02 s
// the step is 2: on the way to 55, a width of -100 becomes -98 and one of 54 becomes 55. Landing
// exactly on the target lets `IsBackgroundAt` end the movement.
void EmotionsMenuVisuals::moveBackgroundTowards(float width, float deltaTime) {
    const float step = _settings.backgroundExpandPerSecond * deltaTime;
    const auto towards = [&](float current) {
        const float rest = width - current;
        return std::abs(rest) <= step ? width : current + std::copysign(step, rest);
    };
    _backgroundWidth = towards(_backgroundWidth);
    _maskWidth = towards(_maskWidth);
}

void EmotionsMenuVisuals::setBackgroundWidths(float width) {
    _backgroundWidth = width;
    _maskWidth = width;
}

const EmotionsMenuVisualState& EmotionsMenuVisuals::Calc(const EmotionsMenuState& s, double now, float deltaTime) {
    EmotionsMenuVisualState next = this->next(s, now, deltaTime);
    // By now `next` has already moved the widths and timelines, so the animation goes on even when
    // the state compares equal and is kept.
    if (!(next == _visualState)) {
        _visualState = std::move(next);
    }
    return _visualState;
}

// Makes at most one transition per call. `v` refers to the stored state, which stays as it is
// until `Calc` assigns the result, so the branches can read from it freely. A second call in the
// same frame would advance the animations twice.
EmotionsMenuVisualState EmotionsMenuVisuals::next(const EmotionsMenuState& s, double now, float deltaTime) {
    const EmotionsMenuVisualState& v = _visualState;
    const double elapsed = now - v.startedAt;
    const bool hidden = s.kind == Kind::Hidden;
    const bool isCollapsed = s.kind == Kind::Collapsed;
    const bool isExpanded = s.kind == Kind::Expanded;
    if (!hidden && !isCollapsed && !isExpanded) {
        throw std::logic_error("Unknown menu state");
    }

    switch (v.which) {
    case Case::AppearingExpanded:
        // With a duration of 0.25 s, icons that began to appear at 4.0 stay in this case at 4.1
        // and are fully expanded from 4.25 on.
        if (isExpanded && s == v.data) {
            return elapsed < _settings.switchDuration ? v : expanded(Case::FullyExpanded, 0, s);
        }
        // Hides the old data, because those are the icons on screen; the new state is picked up
        // once hiding has ended.
        return expanded(Case::HidingExpanded, now, v.data);

    case Case::HidingExpanded:
        if (elapsed < _settings.switchDuration) {
            return v;
        }
        // A hidden state is not asked for its category: the button keeps the old sprite and the
        // name becomes a placeholder.
        if (hidden) {
            return collapsed(Case::CollapsingBackground, v.mainButtonSprite(), "???", v.data.scrollPositionX,
                             v.iconsCategory());
        }
        if (isCollapsed) {
            return collapsed(Case::CollapsingBackground, iconOf(s), nameOf(s), v.data.scrollPositionX,
                             v.iconsCategory());
        }
        // When the page's items compare equal, the strip is not resized and the new icons appear
        // at once; otherwise it first moves to the new width.
        return s.itemsInThisPage() == v.data.itemsInThisPage() ? expanded(Case::AppearingExpanded, now, s)
                                                               : expanded(Case::ExpandingBackground, 0, s);

    case Case::FullyExpanded:
        // Only a change of page or offset may slide. Any other change, or a strip that is not at
        // the width its page needs, sends the icons through hiding first.
        if (!isExpanded || !v.data.EverythingEqualsButThePageIdxAndOffset(s) ||
            !IsBackgroundAt(v.data.widthNeededForThisPage)) {
            return expanded(Case::HidingExpanded, now, v.data);
        }
        if (v.data.pageIdx == s.pageIdx && std::abs(v.data.scrollPositionX - s.scrollPositionX) < 1e-5f &&
            std::abs(v.data.widthNeededForThisPage - s.widthNeededForThisPage) < 1e-5f) {
            return v;
        } else {
            EmotionsMenuVisualState switching = expanded(Case::FullyExpandedSwitchingPage, now, v.data);
            switching.to = s;
            // The last switch left the progress at 1; without this reset the new one would count
            // as finished on its first frame.
            _applyProgress = 0;
            return switching;
        }

    case Case::FullyExpandedSwitchingPage: {
        const EmotionsMenuState& from = v.data;
        const EmotionsMenuState& to = v.to;
        // The logical state is ignored while the page slides. Halfway through, a linear ease
        // between widths 200 and 300 gives 250. The frame that reaches 1 still returns the
        // switching case, and the next frame leaves it.
        if (_applyProgress < 1) {
            const double end = v.startedAt + _settings.pageSwitchDuration;
            const float r = end > v.startedAt
                                ? static_cast<float>(std::clamp((now - v.startedAt) / (end - v.startedAt), 0.0, 1.0))
                                : 1.f;
            // The end is exact whatever the ease does there, so that the switch always finishes.
            _applyProgress = r >= 1 ? 1.f : _settings.scrollPageEase(r);
            const float c = std::clamp(_applyProgress, 0.f, 1.f);
            setBackgroundWidths(from.widthNeededForThisPage +
                                c * (to.widthNeededForThisPage - from.widthNeededForThisPage));
            return v;
        }
        _applyProgress = 1;
        setBackgroundWidths(to.widthNeededForThisPage);
        // Continues from `to`, not from `s`: if the logical state has moved on meanwhile,
        // FullyExpanded notices the difference on the next frame.
        return isExpanded ? expanded(Case::FullyExpanded, 0, to) : expanded(Case::HidingExpanded, now, to);
    }

    case Case::CollapsingBackground:
        // The strip narrows completely before the goal is read, so reopening the menu midway still
        // waits for the collapsed width.
        if (!IsBackgroundAt(COLLAPSED_WIDTH)) {
            moveBackgroundTowards(COLLAPSED_WIDTH, deltaTime);
            return v;
        }
        if (hidden) {
            return button(Case::MainButtonHiding, v.storedSprite, v.storedName, v.storedScrollPositionX);
        }
        if (isCollapsed) {
            return collapsed(Case::FullyCollapsed, iconOf(s), nameOf(s), v.storedScrollPositionX, v.storedIcons);
        }
        return expanded(Case::ExpandingBackground, 0, s);

    case Case::ExpandingBackground:
        if (!IsBackgroundAt(v.data.widthNeededForThisPage)) {
            moveBackgroundTowards(v.data.widthNeededForThisPage, deltaTime);
            return v;
        }
        // The state must still be the one the strip was widened for. If it is hidden or expanded
        // differently by now, the strip collapses again with the old icon and name, and the new
        // goal is taken up from there.
        if (isExpanded && s == v.data) {
            return expanded(Case::AppearingExpanded, now, s);
        }
        if (isCollapsed) {
            return collapsed(Case::CollapsingBackground, iconOf(s), nameOf(s), v.data.scrollPositionX,
                             s.selectedCategory);
        }
        return collapsed(Case::CollapsingBackground, v.mainButtonSprite(), v.setNameForEditor(), v.data.scrollPositionX,
                         v.iconsCategory());

    case Case::FullyCollapsed:
        if (hidden) {
            return button(Case::MainButtonHiding, v.storedSprite, v.storedName, v.storedScrollPositionX);
        }
        if (isCollapsed) {
            // The icon alone decides: the same sprite keeps the whole stored state, and another
            // one replaces sprite, name and category without an animation.
            return iconOf(s) == v.storedSprite ? v
                                               : collapsed(Case::FullyCollapsed, iconOf(s), nameOf(s),
                                                           v.storedScrollPositionX, s.selectedCategory);
        }
        return expanded(Case::ExpandingBackground, 0, s);

    case Case::FullyHidden:
        if (hidden) {
            return v;
        }
        return button(Case::MainButtonAppearing, iconOf(s), nameOf(s), isExpanded ? s.scrollPositionX : 0);

    case Case::MainButtonAppearing:
        if (!isAppearTweenDoneForward()) {
            // Stopping exactly at the duration makes the percentage exactly 1, which ends this
            // case on the next call.
            _mainButtonTimePassed = std::min(_mainButtonTimePassed + deltaTime, _settings.mainButtonAppearDuration);
            return v;
        }
        if (hidden) {
            return button(Case::MainButtonHiding, v.storedSprite, v.storedName, v.storedScrollPositionX);
        }
        if (isCollapsed) {
            return collapsed(Case::FullyCollapsed, iconOf(s), nameOf(s), v.storedScrollPositionX, s.selectedCategory);
        }
        return expanded(Case::ExpandingBackground, 0, s);

    case Case::MainButtonHiding:
        if (!isAppearTweenDoneBackward()) {
            _mainButtonTimePassed = std::max(_mainButtonTimePassed - deltaTime, 0.f);
            return v;
        }
        if (hidden) {
            // The default state is FullyHidden with nothing stored, so the old sprite and category
            // are let go.
            return {};
        }
        return button(Case::MainButtonAppearing, iconOf(s), nameOf(s), v.storedScrollPositionX);
    }
    throw std::logic_error("Unknown visual state");
}

} // namespace dv::game
