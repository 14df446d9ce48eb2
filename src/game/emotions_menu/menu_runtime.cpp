/*
 * Drives the menu from frame to frame. A selection feeds `EmotionsMenuLogic`, whose logical state
 * `_visuals` turns into what the player sees in `Update`. Clicks and finished drags become events
 * pushed into the logic, which answers before the call returns. The logic reads `_itemsPerRow`, so
 * the room is measured before the logic is made and again, at intervals, before each visual step.
 */
#include "game/emotions_menu/menu_runtime.h"

#include "core/text/strings.h"
#include "game/emotions/emotion.h"

namespace dv::game {

std::string MainButtonLabel(const Handle<Sprite>& sprite, std::string_view setNameForEditor) {
    if (sprite) {
        return {};
    }
    // Without a picture, a set named `very_happy` is labelled `very happy`.
    std::string label(setNameForEditor);
    std::ranges::replace(label, '_', ' ');
    return label;
}

std::vector<bool> PageDotFlags(int selectedPageIdx, int totalPages) {
    // A negative count becomes 0 before the conversion, which would otherwise make it a huge size.
    // Page 1 of 3 gives false, true, false; an index out of range sets no flag.
    std::vector<bool> flags(static_cast<std::size_t>(std::max(totalPages, 0)), false);
    if (selectedPageIdx >= 0 && selectedPageIdx < totalPages) {
        flags[static_cast<std::size_t>(selectedPageIdx)] = true;
    }
    return flags;
}

CategoryPtr FindCategoryBySetAddress(std::span<const CategoryPtr> categories, std::string_view address) {
    for (const CategoryPtr& category : categories) {
        // A set of another type casts to null and is passed over; `isAlive` is asked before the
        // address is read.
        const auto* set = dynamic_cast<const TovoSpineCharacterEmotionSet*>(&category->iSet());
        if (set && set->isAlive() && set->address() == address) {
            return category;
        }
    }
    return nullptr;
}

EmotionsMenuRuntime::EmotionsMenuRuntime(Args args, const ITracker& tracker)
    : _args(std::move(args)),
      _selection(_args.selection),
      _visuals(_args.visuals),
      _visualState(EmotionsMenuVisualState()) {
    tracker.Track(_subscriptions);
    // Measured before the logic exists, so that its first state does not count pages with the
    // default of one icon per row.
    measureFreeWidth(0);
    _logic = std::make_unique<EmotionsMenuLogic>(_selection.servedRx(), _itemsPerRow, _args.iconWidth, _args.spacing,
                                                 _subscriptions, _args.takeOffClothes);
    _pageDots = _visualState.Map(
        [](const EmotionsMenuVisualState& v) { return PageDotFlags(v.selectedPageIdx(), v.totalPages()); });
}

EmotionsMenuRuntime::~EmotionsMenuRuntime() {
    // The logic goes first, as it follows the selection and the row size held here.
    _logic.reset();
    _subscriptions.Dispose();
}

void EmotionsMenuRuntime::TryOpeningMenu(const Handle<SpineCharacter>& character,
                                         const Option<std::string>& maybeSpecificCategoryGuid) {
    // The selection must come first: the content read below is that of the character just pushed.
    _selection.Push({SelectedCharacterImpactingEvent::Kind::OpenMenuFromCode, character});
    if (!maybeSpecificCategoryGuid) {
        return;
    }
    const ContentPtr content = _logic->categoriesRx().value();
    if (!content) {
        Log::Error("Tried to open emotions menu with specific category, but categories are not set. It means that the "
                   "character was not selected.");
        return;
    }
    if (const CategoryPtr category = FindCategoryBySetAddress(content->categories, *maybeSpecificCategoryGuid)) {
        ClickCategoryButton(category);
        return;
    }
    std::vector<std::string> sets;
    for (const CategoryPtr& category : content->categories) {
        const auto* set = dynamic_cast<const TovoSpineCharacterEmotionSet*>(&category->iSet());
        // For the error message alone: sets without an address are listed by name.
        sets.push_back(set ? set->address() : category->iSet().name());
    }
    Log::Error("Tried to open emotions menu with specific category `" + *maybeSpecificCategoryGuid +
               "`, but it was not found in " + "categories: " + MkStr(sets, ", ", "[", "]"));
}

void EmotionsMenuRuntime::ClickMainButton() {
    _logic->Push({MenuInput::ClickMainButton});
}

void EmotionsMenuRuntime::ClickCategoryButton(const CategoryPtr& category) {
    // A null category stops here, since the state machine throws on a category click without one.
    // `ClickShortcutButton` relies on this when no shortcut is offered.
    if (category) {
        _logic->Push({MenuInput::ClickCategoryButton, category});
    }
}

CategoryPtr EmotionsMenuRuntime::shortcutCategory() const {
    const EmotionsMenuState& state = _logic->stateRx().value();
    if (state.kind != EmotionsMenuState::Kind::Expanded || !state.data || !state.selectedCategory) {
        return nullptr;
    }
    return ShouldShowShortcutButton(*state.selectedCategory, state.data->categories);
}

void EmotionsMenuRuntime::ClickShortcutButton() {
    ClickCategoryButton(shortcutCategory());
}

void EmotionsMenuRuntime::OnBeginDrag(Vector2 screenPosition) {
    _startPos = screenPosition;
    _isDragging = true;
}

void EmotionsMenuRuntime::OnEndDrag(Vector2 screenPosition) {
    // The flag is cleared as it is read, so an end without a beginning does nothing and one drag
    // gives at most one swipe.
    if (!std::exchange(_isDragging, false)) {
        return;
    }
    const MenuInput swipe = SwipeOf(screenPosition - _startPos);
    if (swipe != MenuInput::None) {
        _logic->Push({swipe});
    }
}

void EmotionsMenuRuntime::measureFreeWidth(double realTime) {
    // The first call finds no earlier time and measures at once. After a measurement at 12.0, a
    // call at 12.9 is skipped and one at 13.0 measures.
    if (_lastMeasuredAt && realTime - *_lastMeasuredAt < FREE_WIDTH_POLL_INTERVAL) {
        return;
    }
    _lastMeasuredAt = realTime;
    if (_args.freeWidthForIcons) {
        _itemsPerRow.setValue(ItemsPerRow(_args.freeWidthForIcons(), _args.iconWidth, _args.spacing));
    }
}

void EmotionsMenuRuntime::Update(double now, double realTime, float deltaTime) {
    // The room comes first, so a new row size has already changed the logical state that the
    // visual step reads.
    measureFreeWidth(realTime);
    _visualState.setValue(_visuals.Calc(_logic->stateRx().value(), now, deltaTime));
}

} // namespace dv::game
