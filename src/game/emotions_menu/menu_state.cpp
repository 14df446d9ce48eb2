/*
 * Computes the menu's next state from the content, the icons per row, one event and the previous
 * result. `Calculate` deals with an empty selection and a character that is gone. `CreateState`
 * settles a category and a page, from the previous state or the memory, lets the event change
 * them, and then picks collapsed or expanded by what the menu was before. `Calculate` also updates
 * `_previous`, the memory and the stored counter, so a second run for the same swipe would turn a
 * second page.
 */
#include "game/emotions_menu/menu_state.h"

#include "game/characters/character.h"
#include "game/objects/interactable_object.h"

#include <cmath>

namespace dv::game {
namespace {

int pagesOf(int numberOfEmotions, int itemsPerRow) {
    // Rounds up: 7 emotions at 3 a row fill 2 pages and start another, so 3. The row size must not
    // be 0; `Calculate` raises it to at least 1.
    return numberOfEmotions / itemsPerRow + (numberOfEmotions % itemsPerRow != 0 ? 1 : 0);
}

const char* kindName(EmotionsMenuState::Kind kind) {
    switch (kind) {
    case EmotionsMenuState::Kind::Hidden:
        return "Hidden";
    case EmotionsMenuState::Kind::Collapsed:
        return "Collapsed";
    case EmotionsMenuState::Kind::Expanded:
        return "Expanded";
    }
    throw std::logic_error("Unknown menu state");
}

} // namespace

int EmotionsMenuState::itemsInThisPage() const {
    const int n = selectedCategory ? selectedCategory->numberOfEmotions() : 0;
    // The last page may be short: with 7 emotions at 3 a page, page 2 holds min(7 - 6, 3) = 1.
    return std::min(n - pageIdx * maxItemsPerPage, maxItemsPerPage);
}

int EmotionsMenuState::totalPages() const {
    return selectedCategory ? pagesOf(selectedCategory->numberOfEmotions(), maxItemsPerPage) : 0;
}

bool EmotionsMenuState::EverythingEqualsButThePageIdxAndOffset(const EmotionsMenuState& other) const {
    // An object matches itself whatever its kind; two separate ones must both be expanded.
    if (this == &other) {
        return true;
    }
    return kind == Kind::Expanded && other.kind == Kind::Expanded && character == other.character && selectedCategory &&
           other.selectedCategory && selectedCategory->Equals(*other.selectedCategory) &&
           maxItemsPerPage == other.maxItemsPerPage;
}

bool EmotionsMenuState::operator==(const EmotionsMenuState& other) const {
    if (kind != other.kind) {
        return false;
    }
    switch (kind) {
    case Kind::Hidden:
        return true;
    case Kind::Collapsed:
        return selectedCategory == other.selectedCategory && character == other.character && pageIdx == other.pageIdx;
    case Kind::Expanded: {
        // An expanded state without content equals nothing, not even itself.
        if (!EverythingEqualsButThePageIdxAndOffset(other) || !data || !other.data) {
            return false;
        }
        const bool sameCategories =
            std::ranges::equal(data->categories, other.data->categories,
                               [](const CategoryPtr& a, const CategoryPtr& b) { return a->Equals(*b); });
        return sameCategories && pageIdx == other.pageIdx && scrollPositionX == other.scrollPositionX &&
               widthNeededForThisPage == other.widthNeededForThisPage;
    }
    }
    throw std::logic_error("Unknown menu state");
}

std::string EmotionsMenuState::ToString() const {
    if (kind == Kind::Hidden) {
        return "Hidden";
    }
    return std::string(kindName(kind)) +
           "(selectedCategory: " + (selectedCategory ? selectedCategory->iSet().name() : "null") +
           ", pageIdx: " + std::to_string(pageIdx) + ", character: " + character.ToString() + ")";
}

int ItemsPerRow(float freeWidth, float iconWidth, float spacing) {
    // A row of n icons takes n * (icon + spacing) + spacing. A width of 560 with icons of 100 and
    // spacing 10 gives 550 / 110 = 5.
    const float quotient = (freeWidth - spacing) / (spacing + iconWidth);
    // NaN, as from 0 / 0, would pass through the clamp and reach the integer conversion. Positive
    // infinity means that icon and spacing add up to 0; it gives 1 here, where the clamp would
    // give 9.
    if (std::isnan(quotient) || quotient == std::numeric_limits<float>::infinity()) {
        return 1;
    }
    // Clamped while still a float: a huge or negative width must not overflow the conversion.
    return static_cast<int>(std::clamp(std::floor(quotient), 1.f, 9.f));
}

MenuInput SwipeOf(Vector2 movement) {
    const float dx = movement.x;
    const float dy = movement.y;
    // The movement sideways must reach 50, and the one up or down may be at most 0.3 of it. (-100,
    // 20) is a swipe to the left, as 20 is within 30; (60, 25) is none, as 25 exceeds 18.
    if (std::abs(dx) < 50 || std::abs(dy) > 0.3f * std::abs(dx)) {
        return MenuInput::None;
    }
    return dx > 0 ? MenuInput::SwipeRight : MenuInput::SwipeLeft;
}

std::vector<CategoryPtr> CategoryButtons(const EmotionsMenuState& state) {
    std::vector<CategoryPtr> buttons;
    if (state.kind != EmotionsMenuState::Kind::Expanded || !state.data) {
        return buttons;
    }
    for (const auto& category : state.data->categories) {
        // `CreateExpanded` fills in the selected category, so it can be dereferenced here.
        // `Equals` also drops the shown category when its object was rebuilt.
        if (!category->Equals(*state.selectedCategory)) {
            buttons.push_back(category);
        }
    }
    return buttons;
}

EmotionsMenuStateMachine::EmotionsMenuStateMachine(float iconWidth, float spacing,
                                                   kit::StoredValue<int> howManyTimesMenuAutomaticallyExpanded)
    : _iconWidth(iconWidth),
      _spacing(spacing),
      _howManyTimesMenuAutomaticallyExpanded(std::move(howManyTimesMenuAutomaticallyExpanded)) {}

float EmotionsMenuStateMachine::GetScrollPositionX(int itemsPerRow, int page) const {
    // Negative, as the strip moves left to reach later pages: with icons of 100, spacing 10 and 4
    // a row, page 2 lies at -110 * 4 * 2 = -880.
    return -(_iconWidth + _spacing) * static_cast<float>(itemsPerRow) * static_cast<float>(page);
}

float EmotionsMenuStateMachine::GetWidthNeededForThisPage(int itemsPerRow, int page, int numberOfEmotions) const {
    // A short last page needs less width. With icons of 100 and spacing 10, page 2 of 7 icons at 3
    // a row holds 1 icon and needs 110 * 1 - 10 + 10 = 110.
    const int items = std::min(numberOfEmotions - itemsPerRow * page, itemsPerRow);
    return (_iconWidth + _spacing) * static_cast<float>(items) - _spacing + 10;
}

int EmotionsMenuStateMachine::ActivePage(const AllSetsAndCharacter& content, const EmotionsCategory& category,
                                         int itemsPerRow) const {
    // Integer division turns an index into its page: index 7 at 3 a row lies on page 2.
    return category.IndexOfActiveEmotionOrZero(content.nonHandsState, content.handsState) / itemsPerRow;
}

EmotionsMenuState EmotionsMenuStateMachine::CreateExpanded(const ContentPtr& content, const CategoryPtr& category,
                                                           int page, int itemsPerRow,
                                                           bool scrollToActiveEmotion) const {
    // With `scrollToActiveEmotion` the given page is ignored.
    const int shown = scrollToActiveEmotion ? ActivePage(*content, *category, itemsPerRow) : page;
    EmotionsMenuState state;
    state.kind = EmotionsMenuState::Kind::Expanded;
    state.data = content;
    state.selectedCategory = category;
    state.pageIdx = shown;
    // Kept in the state, so its page counts go by the row size it was built with.
    state.maxItemsPerPage = itemsPerRow;
    state.widthNeededForThisPage = GetWidthNeededForThisPage(itemsPerRow, shown, category->numberOfEmotions());
    state.scrollPositionX = GetScrollPositionX(itemsPerRow, shown);
    state.character = content->character;
    return state;
}

EmotionsMenuState EmotionsMenuStateMachine::Calculate(const ContentPtr& content, int itemsPerRow,
                                                      const MenuEvent& event) {
    if (!content) {
        // The outer option is filled and the inner one empty, so the next selection finds no
        // previous state: it asks the memory and may open by itself.
        _previous = Option<Previous>(None);
        return {};
    }
    EmotionsMenuState state;
    if (!content->character) {
        // A character that is gone has nothing to offer.
        state = {};
    } else {
        // At least 1, since the row size is a divisor from here on.
        state = CreateState(*content, content, std::max(1, itemsPerRow), event);
    }
    // The content is kept with the state, because the next run compares categories with it to find
    // new ones.
    _previous = Option<Previous>(Previous{content, state});
    return state;
}

EmotionsMenuState EmotionsMenuStateMachine::CreateState(const AllSetsAndCharacter& content,
                                                        const ContentPtr& contentPtr, int itemsPerRow,
                                                        const MenuEvent& event) {
    const IObjectLocation key = content.character->init().objectLocation();
    const auto& categories = content.categories;
    if (categories.empty()) {
        // A character with nothing to offer also loses what was remembered for its place.
        _memoOfAllCharactersSelections.erase(key);
        return {};
    }
    const Previous* previous = _previous && *_previous ? &**_previous : nullptr;
    const EmotionsMenuState* P = previous ? &previous->state : nullptr;

    // What was chosen before: the previous state wins, even for another character.
    Option<CharacterState> remembered;
    if (P) {
        // After a hidden state nothing is remembered and the memory is not asked either: the
        // choice starts at the first category, page 0.
        if (P->kind != EmotionsMenuState::Kind::Hidden) {
            remembered = CharacterState{P->selectedCategory, P->pageIdx};
        }
    } else if (const auto found = _memoOfAllCharactersSelections.find(key);
               found != _memoOfAllCharactersSelections.end()) {
        remembered = found->second;
    }

    CategoryPtr K = categories.front();
    int p = 0;
    if (remembered) {
        for (const auto& category : categories) {
            // Categories are built anew with the content, so the old one is sought by `Equals` and
            // the object from the new list takes its place.
            if (remembered->selectedCategory && category->Equals(*remembered->selectedCategory)) {
                K = category;
                break;
            }
        }
        // The pages may have become fewer: page 4, kept for a category that now has 5 emotions at
        // 3 a row, becomes 1, the last of 2. The inner max keeps the upper bound from being -1 for
        // an empty category.
        p = std::clamp(remembered->pageIdx, 0, std::max(0, pagesOf(K->numberOfEmotions(), itemsPerRow) - 1));
    }

    // A category that has just come into being is chosen at once.
    if (previous && previous->content && previous->content->character == content.character) {
        for (const auto& category : categories) {
            if (dynamic_cast<const EmotionsCategoryMainEmotions*>(category.get())) {
                continue;
            }
            const bool isNew = std::ranges::none_of(previous->content->categories,
                                                    [&](const CategoryPtr& old) { return category->Equals(*old); });
            if (isNew) {
                K = category;
                p = 0;
                break;
            }
        }
    }

    // Must come before the swipes, which take a remainder by the page count: without emotions it
    // would be 0.
    if (K->numberOfEmotions() == 0) {
        _memoOfAllCharactersSelections.erase(key);
        return {};
    }
    // Captures by reference, so it saves `K` and `p` as they stand when a case calls it, after
    // that case has changed them.
    const auto store = [&] { _memoOfAllCharactersSelections[key] = CharacterState{K, p}; };
    const int T = pagesOf(K->numberOfEmotions(), itemsPerRow);

    switch (event.input) {
    case MenuInput::None:
        store();
        break;
    case MenuInput::ClickCategoryButton:
        if (!event.category) {
            throw std::logic_error("A category click without a category");
        }
        K = event.category;
        // A clicked category opens on the page of its active emotion, not on the page shown
        // before.
        p = ActivePage(content, *K, itemsPerRow);
        store();
        break;
    case MenuInput::SwipeLeft:
        // Wraps around: from page 2 of 3 the next is (2 + 1) % 3 = 0.
        p = (p + 1) % T;
        store();
        break;
    case MenuInput::SwipeRight:
        // `T` is added first because a negative number has a negative remainder in C++: from page
        // 0 of 3 this gives (0 + 3 - 1) % 3 = 2.
        p = (p + T - 1) % T;
        store();
        break;
    case MenuInput::ClickMainButton:
        // Without a previous state there is nothing to open or close, so the tap is handled like
        // an arrival below.
        if (!P) {
            store();
        } else if (P->kind == EmotionsMenuState::Kind::Collapsed) {
            // Opens what the collapsed state showed, even when a newer category was chosen above.
            K = P->selectedCategory;
            p = ActivePage(content, *K, itemsPerRow);
            store();
            return CreateExpanded(contentPtr, K, p, itemsPerRow, false);
        } else if (P->kind == EmotionsMenuState::Kind::Expanded) {
            // Closing returns without `store`, so the memory stays as earlier runs left it.
            EmotionsMenuState collapsed;
            collapsed.kind = EmotionsMenuState::Kind::Collapsed;
            collapsed.selectedCategory = K;
            collapsed.pageIdx = p;
            collapsed.character = content.character;
            return collapsed;
        }
        break;
    default:
        throw std::logic_error("Unknown menu event");
    }

    EmotionsMenuState collapsed;
    collapsed.kind = EmotionsMenuState::Kind::Collapsed;
    collapsed.selectedCategory = K;
    collapsed.pageIdx = p;
    collapsed.character = content.character;

    if (!P) {
        const int times = _howManyTimesMenuAutomaticallyExpanded.Get();
        // Stored counts of 0, 1 and 2 open the menu and are raised by one; from 3 on it arrives
        // collapsed.
        if (times < MAX_AUTOMATIC_EXPANSIONS) {
            _howManyTimesMenuAutomaticallyExpanded.Set(times + 1);
            return CreateExpanded(contentPtr, K, p, itemsPerRow, false);
        }
        return collapsed;
    }
    switch (P->kind) {
    case EmotionsMenuState::Kind::Expanded:
        return CreateExpanded(contentPtr, K, p, itemsPerRow, false);
    case EmotionsMenuState::Kind::Collapsed:
        // A tap on another category while collapsed passes here too. The page is that of the
        // active emotion, whatever `p` says.
        if (P->character == content.character && !P->selectedCategory->Equals(*K)) {
            // The category changed by itself, so the menu opens on it.
            return CreateExpanded(contentPtr, K, p, itemsPerRow, true);
        }
        return collapsed;
    // Coming back from hidden does not open the menu and leaves the counter alone.
    case EmotionsMenuState::Kind::Hidden:
        return collapsed;
    }
    throw std::logic_error("Unknown menu state");
}

} // namespace dv::game
