#pragma once

// The menu's logical state: hidden, collapsed on a category, or expanded on a page of one. It is computed anew for
// every change of the selected character's state, of the room for icons, and for every tap or swipe, from the previous
// result; a memory per character and a stored counter of the times it opened by itself carry over.

#include "game/emotions_menu/categories.h"
#include "game/saving/object_location.h"
#include "kit/preferences/stored_value.h"

#include <map>

namespace dv::game {

/// One computed menu content: the character, what it does now, and its categories in display order.
struct AllSetsAndCharacter {
    Handle<SpineCharacter> character;
    Handle<TovoSpineCharacterNonHandsEmotionMainSet> emotions;
    HandsState handsState;
    NonHandsState nonHandsState;
    std::vector<CategoryPtr> categories;
};
using ContentPtr = std::shared_ptr<const AllSetsAndCharacter>;

class EmotionsMenuState {
public:
    enum class Kind { Hidden = 0, Collapsed = 1, Expanded = 2 };

    Kind kind = Kind::Hidden;
    CategoryPtr selectedCategory;
    int pageIdx = 0;
    Handle<SpineCharacter> character;
    // Only for `Expanded`:
    ContentPtr data;
    int maxItemsPerPage = 1;
    float widthNeededForThisPage = 0;
    float scrollPositionX = 0;

    int itemsInThisPage() const;
    int totalPages() const;
    /// The same character, an equal category and the same page size.
    bool EverythingEqualsButThePageIdxAndOffset(const EmotionsMenuState& other) const;
    /// A rebuilt category makes a new collapsed state; an expanded one compares its contents, with exact numbers.
    bool operator==(const EmotionsMenuState& other) const;
    std::string ToString() const;
};

enum class MenuInput { None, ClickMainButton, ClickCategoryButton, SwipeLeft, SwipeRight };

struct MenuEvent {
    MenuInput input = MenuInput::None;
    /// For `ClickCategoryButton`.
    CategoryPtr category;
};

/// Icons that fit in one row of that width, 1 to 9.
int ItemsPerRow(float freeWidth, float iconWidth, float spacing);

/// A drag over the menu of that many screen pixels: a long and flat one to the left shows the next page, one to the
/// right the previous page; anything else is no swipe.
MenuInput SwipeOf(Vector2 movement);

/// The categories that an expanded menu offers as buttons: all but the one it shows.
std::vector<CategoryPtr> CategoryButtons(const EmotionsMenuState& state);

/// Computes one state after another, and keeps what carries over from one to the next.
class EmotionsMenuStateMachine {
public:
    static constexpr int MAX_AUTOMATIC_EXPANSIONS = 3;

    EmotionsMenuStateMachine(float iconWidth, float spacing,
                             kit::StoredValue<int> howManyTimesMenuAutomaticallyExpanded);

    /// Call it exactly once for each change or event: it stores what it remembers.
    EmotionsMenuState Calculate(const ContentPtr& content, int itemsPerRow, const MenuEvent& event = {});

    float GetScrollPositionX(int itemsPerRow, int page) const;
    float GetWidthNeededForThisPage(int itemsPerRow, int page, int numberOfEmotions) const;

private:
    struct CharacterState {
        CategoryPtr selectedCategory;
        int pageIdx = 0;
    };
    struct Previous {
        ContentPtr content;
        EmotionsMenuState state;
    };

    EmotionsMenuState CreateState(const AllSetsAndCharacter& content, const ContentPtr& contentPtr, int itemsPerRow,
                                  const MenuEvent& event);
    EmotionsMenuState CreateExpanded(const ContentPtr& content, const CategoryPtr& category, int page, int itemsPerRow,
                                     bool scrollToActiveEmotion) const;
    int ActivePage(const AllSetsAndCharacter& content, const EmotionsCategory& category, int itemsPerRow) const;

    float _iconWidth;
    float _spacing;
    kit::StoredValue<int> _howManyTimesMenuAutomaticallyExpanded;
    /// By where the character belongs, not by the object: a character made in the editor that goes back into its slot
    /// and is taken out again is a new object in the same place, and comes back to what it showed.
    std::map<IObjectLocation, CharacterState> _memoOfAllCharactersSelections;
    /// Empty before the first computation; holds no content while nobody is selected.
    Option<Option<Previous>> _previous;
};

} // namespace dv::game
