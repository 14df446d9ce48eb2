/*
 * Drives a doll in a location the way a player would, and reads back what it wears, holds and
 * plays. Dragging goes through the simulated finger: carry presses and moves, letGo lifts and
 * waits for things to settle, and dragToPart does both. Other helpers skip the finger and set the
 * state directly, for tests in which the drag is not the point.
 */
#include "support/game/character_test.h"

#include "engine/skeleton/track_mixer.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/dragging/draggable_interface.h"
#include "game/figures/figure_runtime.h"
#include "game/poses/character_runtime.h"
#include "game/saving/save_loader.h"
#include "game/surfaces/surface_interface.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::test {

using namespace dv::game;

CharacterTest::CharacterTest() {
    clothesSettingsAddress = "test/doll/settings/clothes";
}

SpineCharacter& CharacterTest::spawnDoll(float x, const std::string& address) {
    return *spawn(address, {x, GROUND_Y}).GetProperty<SpineCharacter>();
}

BodyPart& CharacterTest::bodyPart(const std::string& saveTag) const {
    return *TovoSpineBodyPartTag(saveTag).GetBodyPart(doll());
}

Vector2 CharacterTest::place(std::string_view part) const {
    return Vector2(Handle(object("doll").sceneObject().find(part))->transform().position());
}

void CharacterTest::carry(const std::string& name, Vector2 to) {
    constexpr int STEPS = 10;
    const auto grips = property<IDraggable>(name).specificTriggerForwarders();
    // An object with grips is taken by its first one, any other where the player locates it. The
    // result is in screen coordinates, unlike the target, which is in the world.
    const Vector2 from =
        grips && !grips->empty() ? screen(Vector2(grips->front()->transform().position())) : player.locate(name);
    player.down(0, from);
    player.wait(12);
    for (int i = 1; i <= STEPS; ++i) {
        // Counting from 1 to STEPS makes the last move land exactly on the target. The target is
        // converted anew at each step, so it stays right if the view moves meanwhile.
        player.move(0, glm::mix(from, screen(to), static_cast<float>(i) / STEPS));
    }
    // Contacts are looked at only now and then.
    player.wait(20);
}

void CharacterTest::letGo() {
    // carry leaves finger 0 down, so this has to come before the next carry.
    player.up(0);
    settle();
}

void CharacterTest::dragToPart(const std::string& name, std::string_view part) {
    carry(name, place(part));
    letGo();
}

InteractableObjectBaseInit& CharacterTest::giveRattle(SpineCharacter& character) {
    // It starts on the ground at x = 3 and is then handed over by a call, so the character need
    // not be within reach.
    InteractableObjectBaseInit& rattle = spawn("test/rattle", {3, GROUND_Y});
    character.emotions()->DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(
        *rattle.GetProperty<IHandHeld>(), HoldingHandTypeSpine_2::CloserHand_Right, character.handHeldSnapType());
    settle();
    return rattle;
}

void CharacterTest::putFarOff(InteractableObjectBaseInit& init) {
    constexpr float AWAY = SaveLoader::START_POS_FOR_SPAWNED_OBJECTS;
    // Only x and y change; the depth is kept.
    init.transform().setPosition(Vector3(AWAY + 16, AWAY + 5.5f, init.transform().position().z));
}

void CharacterTest::expectRattleOnTheGroundAt(float x) const {
    // Stops here unless there is exactly one rattle, since the lookup by name below needs one.
    ASSERT_EQ(objects("rattle").size(), 1U);
    const InteractableObjectBaseInit& rattle = object("rattle");
    EXPECT_FALSE(rattle.isInCharacterSelection());
    EXPECT_TRUE(rattle.IsSnappedToSurface());
    EXPECT_NEAR(rattle.position2D().x, x, 1.5f);
    // The ground runs from -3.4 to -1.6.
    EXPECT_NEAR(rattle.position2D().y, -2.5f, 0.95f);
}

void CharacterTest::wear(const std::string& saveTag, const std::string& garment, int skinIndex) {
    const auto asset = dollAsset<ClothingLibraryAssetSpineBase>("wardrobe/" + garment);
    Palettes palettes;
    asset->AllPalettes_canHaveDuplicates(palettes, commonArgs().templatesCache());
    // The state is set directly on the body part's clothing, with palettes chosen from those the
    // garment offers.
    bodyPart(saveTag).clothing()->SetState(EquipState{asset, choosePalettes(palettes), skinIndex});
    step(2);
}

std::string CharacterTest::worn(const std::string& saveTag) const {
    const Option<EquipState> state = bodyPart(saveTag).clothing()->equippedClothing();
    return state ? state->clothingAsset->name() : "";
}

std::string CharacterTest::playing(int track) const {
    const TrackEntryRef entry = doll().animationInit().skeletonAnimationState().current(track);
    // An animation without length counts as none, so a track that holds an empty one gives "".
    return entry && entry->animation().duration > 0 ? entry->animation().name : "";
}

} // namespace dv::test
