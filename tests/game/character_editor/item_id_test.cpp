/*
 * Checks that an item id made from a slider variable compares equal by that variable, prints its
 * name and has no order.
 */
#include "game/character_editor/item_id.h"

#include <gtest/gtest.h>

namespace dv::test {
namespace {

using namespace dv::game;

TEST(ItemIdTest, ASliderIsKnownByItsVariable) {
    const CharacterEditorItemId height(TovoSpineFloat("height"));
    EXPECT_EQ(height.ToPrefStr(), "height");
    EXPECT_EQ(height, CharacterEditorItemId(TovoSpineFloat("height")));
    EXPECT_EQ(height.orderInCharacterEditor(), None);
}

} // namespace
} // namespace dv::test
