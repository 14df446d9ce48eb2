/*
 * Checks that the room editor's selection state reads a missing drop time as a drag in progress,
 * that copying it yields a new object holding the old values except those given, and that events
 * without fields come from one shared instance. Equality between the pointers here compares object
 * identity, not contents.
 */
#include "game/room_editor/category_ui_init.h"
#include "game/room_editor/item_data.h"
#include "game/room_editor/item_ui.h"
#include "game/room_editor/records.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/selection_state.h"

#include <gtest/gtest.h>

namespace dv::game {
namespace {

SelectionStatePtr stateDroppedAt(Option<float> time) {
    return std::make_shared<const RoomEditorSelectionState>(ExpandState::Expanded, time, RoomEditorMode::Regular,
                                                            nullptr, None, None, None);
}

TEST(SelectionState, IsDraggingOnlyWithoutADropTime) {
    EXPECT_FALSE(stateDroppedAt(Some(3.f))->isDraggingSomething());
    // Only the presence of a time counts, not its value, so a drop at a negative time still means
    // nothing is dragged.
    EXPECT_FALSE(stateDroppedAt(Some(-100.f))->isDraggingSomething());
    EXPECT_TRUE(stateDroppedAt(None)->isDraggingSomething());
}

TEST(SelectionState, CopyMakesANewStateThatKeepsWhatIsNotGiven) {
    const auto pack = std::make_shared<const IPackSelection::UserIsChoosingPack>(None);
    const SelectionStatePtr state = stateDroppedAt(Some(1.f))->WithPack(pack)->WithMode(RoomEditorMode::WallEdit);

    const SelectionStatePtr copy = state->Copy();
    EXPECT_NE(copy, state);
    EXPECT_EQ(copy->pack, pack);
    EXPECT_EQ(copy->mode, RoomEditorMode::WallEdit);
    EXPECT_EQ(copy->lastItemWasDroppedAtTime, Some(1.f));

    // The outer Some says the field is given and the empty option inside is its new value, so the
    // drop time is cleared. A null pack means not given, so the old pack stays.
    const SelectionStatePtr changed = state->Copy({.lastItemWasDroppedAtTime = Some(Option<float>()), .pack = nullptr});
    EXPECT_EQ(changed->pack, pack);
    EXPECT_TRUE(changed->isDraggingSomething());
    EXPECT_EQ(changed->mode, RoomEditorMode::WallEdit);
}

TEST(SelectionState, EventsWithoutFieldsAreSharedAndOthersAreNot) {
    EXPECT_EQ(IStateEvent::ClickedOnPacksButton::instance(), IStateEvent::ClickedOnPacksButton::instance());
    EXPECT_EQ(IPackSelection::AllAssets::instance(), IPackSelection::AllAssets::instance());
    const auto a = std::make_shared<const IStateEvent::ClickedOnItem>(Handle<InteractableObjectBaseInit>(), None);
    const auto b = std::make_shared<const IStateEvent::ClickedOnItem>(Handle<InteractableObjectBaseInit>(), None);
    EXPECT_NE(a, b);
}

} // namespace
} // namespace dv::game
