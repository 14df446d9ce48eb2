/*
 * Dresses a test doll and checks what becomes of garments as assets, as loose objects in a
 * location and as clothes on body parts. The fixture adds its own garments to the doll's wardrobe,
 * and its helpers lay a garment on the ground, drag it with a simulated finger or put it on
 * through the doll's equip action. Results are read from two sides, what a body part wears and
 * which garments still lie about, so that a garment lost or doubled on the way shows up. Later
 * tests cover sizes, pictures, stacking and the saved record.
 */
#include "core/collections/sequences.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/skeleton/track_mixer.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_item.h"
#include "game/clothing/clothing_item_save_data.h"
#include "game/clothing/clothing_runtime.h"
#include "game/clothing/clothing_support.h"
#include "game/dragging/draggable_interface.h"
#include "game/figures/figure_runtime.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/surfaces/surface.h"
#include "kit/effects/renderers.h"
#include "services/bundles/bundle_cache.h"
#include "support/engine/picture_test.h"
#include "support/game/character_test.h"

#include <bit>

namespace dv::test {
namespace {

using namespace dv::game;
using Item = SpineCharacterClothingItem;
using Garment = ClothingLibraryAssetSpineBase;
using Names = std::vector<std::string>;

// Between them the garments cover the kinds of picture: visor a single texture, Beret two textures
// and other sprites when dragged, jumper and tent a sprite, bow, costume and mitten the figure
// itself. The costume names the mitten for two groups, only one of which it can fill, and the bow
// belongs to a group that the doll has no body part for.
constexpr auto OUTFITS = R"({
  "settings": {"ClothesSettings": {
    "defaultClothingItemTemplate": "garment",
    "allClothes": ["outfits/visor", "wardrobe/cap", "wardrobe/gloves", "wardrobe/glove", "outfits/Beret"],
    "allSkins": ["wardrobe/plain_head", "wardrobe/painted_head"],
    "groupsToAllowToBeHanged": ["wardrobe/test_top"],
    "groupsToAllowToBeIroned": ["wardrobe/test_top", "wardrobe/test_hat"],
    "groupsToAllowToBeStackedOn": ["wardrobe/test_top"],
    "groupsToAllowToBeOnOtherStacks": ["wardrobe/test_top", "wardrobe/test_hat"],
    "defaultHandHeldAnimationForLeftHand": "moves/hold_far",
    "defaultHandHeldAnimationForRightHand": "moves/hold_near",
    "defaultHandReachAnimationForLeftHand": "moves/reach_far",
    "defaultHandReachAnimationForRightHand": "moves/reach_near",
    "applyClothesActionsRef": "settings/on_dressed"
  }},
  "idling": {"SpineCharacterInteractionsController": {"trackDatas": ["body"], "entries": [
    {"PlaySpineAnimationsEntry": {"trackId": "body", "animationLoop": "idle"}}]}},

  "tail": "TovoSpineAnimationSkinPartsGroup",
  "tail_skin": {"TovoSpineAnimationSkinAsset": {"forGroup": "tail", "skins": [{"SpriteReplacement": ["body", "cloth"]}]}},
  "bow": {"ClothingLibrarySingleSpineAsset": {"asset": "tail_skin", "onGroundVisual": "UseSpine"}},
  "costume": {"ClothingLibrarySpineComboAsset": {
    "singularAssets": ["visor", "bow"], "onGroundVisual": "UseSpine",
    "oneOfTheSkinsAssets": {"wardrobe/test_near_hand": "mitten", "wardrobe/test_lap": "mitten"}}},
  "mitten": {"ClothingLibrarySpineMultiSlotAsset": {
    "assets": ["wardrobe/far_glove", "wardrobe/near_glove"], "onGroundVisual": "UseSpine"}},

  "visor": {"ClothingLibrarySingleSpineAsset": {
    "asset": "wardrobe/hat_skin", "onGroundVisual": {"SingleTexture": {"texture": "cloth", "scale": 0.4}}}},
  "Beret": {"ClothingLibrarySingleSpineAsset": {
    "asset": "wardrobe/hat_skin", "onGroundVisual": {"TwoTextures": {"left": "cloth", "scale": 0.4}},
    "draggedVisual": {"TwoSprites": {"left": "plain"}}}},
  "jumper": {"ClothingLibrarySingleSpineAsset": {
    "asset": "wardrobe/top_skin", "onGroundVisual": {"SingleSprite": {"sprite": "plain"}}}},
  "tent": {"ClothingLibrarySingleSpineAsset": {
    "asset": "wardrobe/top_skin", "onGroundVisual": {"SingleSprite": {"sprite": "plain", "scale": 5, "colliderScale": 0.5}}}}
})";

/// The test doll with a few more clothes, and the game's own loose garment.
class ClothingTest : public CharacterTest {
protected:
    // Set in the constructor so that the address is in place before any SetUp runs.
    ClothingTest() { clothesSettingsAddress = "test/doll/outfits/settings"; }

    void SetUp() override {
        CharacterTest::SetUp();
        addFile("test/doll/outfits.assets.json", OUTFITS);
        // This is the template that the settings above name as their default, so garments dropped
        // by the doll are made from it as well. The tests find them all by the name "garment".
        addTemplate("test/doll/garment", objectWith("clothes/loose", R"(
            "Draggable": {"offsetSettingsOverride": "/location/settings/big_offset", "scaleOnPickupOverride": 1},
            "SpineCharacterClothingItem": {"animationTemplate": "@figure", "animationController": "outfits/idling"})"));
    }

    // Looks among the outfits first, so a name found there hides the same name in the wardrobe.
    // "visor" comes from the outfits, "cap" from the wardrobe.
    static Handle<Garment> garment(const std::string& name) {
        const auto own = dollAsset<Garment>("outfits/" + name);
        return own ? own : dollAsset<Garment>("wardrobe/" + name);
    }

    static Handle<TovoAnimationColorsPalette> palette(const std::string& name) {
        return dollAsset<TovoAnimationColorsPalette>("colors/" + name);
    }

    static PaletteChoices cloth(const std::string& entry) {
        return {{palette("cloth"), TovoAnimationColorsPaletteIndex(entry)}};
    }

    static std::string colorOf(const PaletteChoices& choices) { return choices.at(palette("cloth")).paletteId(); }

    // Makes the garment half a unit above the ground, without the random sideways offset, and lets
    // it come to rest. The returned reference is good only while the garment exists: putting it on
    // uses it up, and reopening the location makes new objects.
    Item& lay(const std::string& name, float x, const std::string& color = "sky") {
        const auto init = ClothingSupport::CreateClothingItem(commonArgs(), SortingPosition({x, GROUND_Y + 0.5f}, {}),
                                                              {garment(name), cloth(color)}, {.randomOffsetX = 0});
        settle();
        return *init->GetProperty<Item>();
    }

    /// The oldest loose one.
    Item& item(const std::string& name) const {
        // Compares the asset, not the object's name, since all loose garments share one template.
        for (const auto& init : objects("garment")) {
            if (const auto found = init->GetProperty<Item>(); found->skinAsset() == garment(name)) {
                return *found;
            }
        }
        throw std::runtime_error("No " + name + " lies about.");
    }

    // Sorted so that tests needn't know the order of spawning. Capitals sort before small letters,
    // and two garments of one kind are listed twice.
    Names loose() const {
        Names names;
        for (const auto& init : objects("garment")) {
            names.push_back(init->GetProperty<Item>()->skinAsset()->name());
        }
        std::ranges::sort(names);
        return names;
    }

    /// The finger stays down.
    void carryItem(Item& carried, Vector2 to) {
        const Vector2 from = screen(carried.GetInit().position2D());
        player.down(0, from);
        player.wait(12);
        // Moves in ten equal parts, the last exactly on the target: from 100 to 200 pixels the
        // finger passes 110, 120 and so on up to 200. The caller must end the drag with letGo().
        for (int i = 1; i <= 10; ++i) {
            player.move(0, glm::mix(from, screen(to), static_cast<float>(i) / 10));
        }
        player.wait(20);
    }

    void dress(Item& carried, Vector2 at) {
        carryItem(carried, at);
        letGo();
    }

    // Takes the short way without a finger: the doll returns an action for the item and the
    // trailing parentheses run it at once. The item need not be in her hand, it is only treated as
    // if it came from there.
    void equipFromHand(const std::string& name,
                       HoldingHandTypeSpine_2 hand = HoldingHandTypeSpine_2::CloserHand_Right) {
        doll().GetEquipActionForClothingItemFromHandHeldItem(lay(name, 4), hand)();
        settle();
    }

    /// Spawns a doll with those changes to its list of body parts.
    void spawnDollWith(std::string_view bodyParts) {
        // The list is given as an object keyed by index, so {"2": ...} changes that one body part
        // and leaves the others as test/doll has them.
        addTemplate("other/doll",
                    objectWith("test/doll", format(R"("SpineCharacter": {{"bodyParts": {}}})", bodyParts)));
        spawnDoll(0, "other/doll");
    }

    static bool snapsAs(const Item& garmentItem, const std::string& type) {
        return garmentItem.GetInit().GetProperty<ICustomSnapper>()->snapTypeTables().defaultTypes.contains(
            engine::assets().load<SnapType>("snap/types/" + type));
    }
};

// Each entry of a set's choice by group pairs a group with a garment of several pieces, and the
// set has to find the piece made for that group.
TEST_F(ClothingTest, ASetListsOnlyThePiecesThatFitTheirGroup) {
    open();
    const auto costume = garment("costume").as<ClothingLibrarySpineComboAsset>();
    const auto pieces = costume->oneOfTheSkinsAssets();
    // The mitten has no piece for the lap, so that entry falls out. For the near hand it is the
    // second of its two assets, hence index 1.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].index, 1);
    // All possible skins include those of the entry that fell out: visor 1, bow 1 and the mitten's
    // 2 for each of two entries make 6.
    EXPECT_EQ(costume->allPossibleSkinAssets().size(), 6u);
    // A set has no skin to give by index and throws, whereas a garment of several pieces answers
    // an index outside 0 to 1 with null.
    EXPECT_THROW(costume->GetSkinAsset(0), std::logic_error);
    EXPECT_FALSE(garment("mitten")->GetSkinAsset(-1));
    EXPECT_FALSE(garment("mitten")->GetSkinAsset(2));

    Palettes palettes;
    costume->AllPalettes_canHaveDuplicates(palettes, commonArgs().templatesCache());
    // One palette is added for each of the six skins with nothing merged, so callers that want
    // distinct palettes must drop the duplicates themselves.
    EXPECT_EQ(palettes, Palettes(6, palette("cloth")));
}

TEST_F(ClothingTest, TheEditorSeesTheFirstSkinAndAnyHiddenOneOfAllThatASetCanShow) {
    // Two sets at the edge: one with no pieces at all, and one whose first piece is null.
    addFile("extra.assets.json", R"({
        "nothing": {"ClothingLibrarySpineComboAsset": {"onGroundVisual": "UseSpine"}},
        "gappy": {"ClothingLibrarySpineComboAsset": {"singularAssets": [null, "/test/doll/outfits/visor"],
                                                     "onGroundVisual": "UseSpine"}}})");
    open();
    const auto skin = [](const char* name) { return dollAsset<TovoSpineAnimationSkinAsset>(name); };
    // These setters change the shared skin asset, so both the visor and the costume, whose first
    // piece is the visor, report 3 and 7.
    skin("wardrobe/hat_skin")->setOrderInCharacterEditor(3);
    skin("wardrobe/hat_skin")->setWeightToRandomize(7);
    // The group that the entry names is filled by the far glove; the near one counts all the same.
    skin("wardrobe/near_glove")->setHideInCharacterEditor(true);

    struct Case {
        Handle<Garment> garment;
        bool hidden;
        int order;
        float weight;
        std::size_t palettes;
    };
    // Order and weight come from the first place alone. "gappy" has null there and gets 0 and 0,
    // although the visor behind it still adds its palette. A single hidden piece is enough to hide
    // the whole garment, as with the costume and the glove.
    for (const auto& [tried, hidden, order, weight, palettes] :
         {Case{garment("costume"), true, 3, 7, 6}, Case{garment("visor"), false, 3, 7, 1},
          Case{garment("glove"), true, 0, 100, 2},
          Case{engine::assets().load<Garment>("extra/nothing"), false, 0, 0, 0},
          Case{engine::assets().load<Garment>("extra/gappy"), false, 0, 0, 1}}) {
        Palettes found;
        tried->AllPalettes_canHaveDuplicates(found, commonArgs().templatesCache());
        EXPECT_EQ(tried->hideInCharacterEditor(), hidden) << tried->name();
        EXPECT_EQ(tried->orderInCharacterEditor(), order) << tried->name();
        EXPECT_EQ(tried->weightToRandomize(), weight) << tried->name();
        EXPECT_EQ(found.size(), palettes) << tried->name();
    }
    skin("wardrobe/near_glove")->setHideInCharacterEditor(false);
}

TEST_F(ClothingTest, TheCatalogueFilesByGroupAndSkipsWhatIsBroken) {
    open();
    // Create finishes later, so the settings passed in have to live until finish() returns.
    const auto load = [&](ClothesSettingsInit& settings) {
        return finish(ClothesCatalogue::Create(settings, commonArgs().bundleCache()));
    };
    const auto namesOf = [](const auto& assets) { return ToVector(assets, [](const auto& a) { return a->name(); }); };
    const auto group = [](const char* name) { return dollAsset<TovoSpineAnimationSkinPartsGroup>(name); };

    const ClothesCatalogue all = load(commonArgs().clothesSettings());
    // The settings list visor, cap and Beret in that order, but within their group they come out
    // by name.
    EXPECT_EQ(namesOf(all.allSingleClothingItemsByGroup.at(group("wardrobe/test_hat"))),
              (Names{"Beret", "cap", "visor"}));
    EXPECT_EQ(namesOf(all.allComboClothingItemsByGroup), Names{"gloves"});
    EXPECT_EQ(namesOf(all.allClothingLibrarySpineMultiSlotAssets), Names{"glove"});
    EXPECT_EQ(namesOf(all.allSkinItemsByGroup.at(group("wardrobe/test_head"))), (Names{"painted_head", "plain_head"}));

    // "stray" belongs to no group, so neither it nor "rag", which shows it, can be filed. "set" is
    // still listed, because sets aren't filed by group, and "/nowhere" leads to no asset.
    addFile("broken.assets.json", R"({
        "settings": {"ClothesSettings": {"allClothes": ["rag", "set", "/nowhere"], "allSkins": ["stray"]}},
        "stray": "TovoSpineAnimationSkinAsset",
        "rag": {"ClothingLibrarySingleSpineAsset": "stray"},
        "set": {"ClothingLibrarySpineComboAsset": {"singularAssets": ["rag"]}}})");
    // Built by hand, since the common arguments already hold the good settings.
    const auto settings = makeOwned<ClothesSettingsInit>(*engine::assets().load<ClothesSettings>("broken/settings"),
                                                         commonArgs().bundleCache());
    const ClothesCatalogue broken = load(*settings);
    EXPECT_TRUE(broken.allSingleClothingItemsByGroup.empty());
    EXPECT_TRUE(broken.allSkinItemsByGroup.empty());
    EXPECT_EQ(namesOf(broken.allComboClothingItemsByGroup), Names{"set"});
    EXPECT_EQ(log.take("Clothing group is null: "), 2);
    EXPECT_EQ(log.take("Clothing asset is null: "), 1);
    EXPECT_EQ(log.take("Failed to add skin item to group: "), 1);
    log.takeErrors();
}

TEST_F(ClothingTest, ANewSkinKeepsTheColoursThatStillApply) {
    open();
    TovoSpineAnimationInit& figure = spawnDoll().animationInit();
    BodyPart& head = bodyPart("head");
    ITemplatesCache& cache = commonArgs().templatesCache();
    const auto painted = dollAsset<TovoSpineAnimationSkinAssetBase>("wardrobe/painted_head");
    const auto plain = dollAsset<TovoSpineAnimationSkinAssetBase>("wardrobe/plain_head");
    const auto shared = [&](const char* name) { return figure.GetSharedColorPalette(palette(name))->paletteId(); };

    head.SetPalette(palette("cloth"), TovoAnimationColorsPaletteIndex("sky"));
    head.SetPalette(palette("spare"), TovoAnimationColorsPaletteIndex("white"));
    head.SetSkin(painted, cache);
    // The painted head uses the cloth palette but not the spare one, so "sky" stays and "white" is
    // dropped.
    EXPECT_EQ(head.palettes().value().size(), 1u);
    EXPECT_EQ(colorOf(head.palettes().value()), "sky");

    // The figure has already chosen a colour for "skin", while the source below offers another for
    // "skin" and one for "spare".
    figure.SetSharedColorPalette(palette("skin"), TovoAnimationColorsPaletteIndex("peach"));
    const PaletteChoices source{{palette("skin"), TovoAnimationColorsPaletteIndex("cocoa")},
                                {palette("spare"), TovoAnimationColorsPaletteIndex("white")}};
    head.SetSkin(plain, cache, {.setupSharedPalettes = &figure, .maybeSharedPalettesToCopyFrom = &source});
    // The plain head keeps no choices of its own, its colours are set on the figure for all parts
    // to share.
    EXPECT_TRUE(head.palettes().value().empty());
    // Without the override a choice made earlier wins, so "skin" stays at peach, and only the
    // unset "spare" is taken from the source.
    EXPECT_EQ(shared("skin"), "peach");
    EXPECT_EQ(shared("spare"), "white");
    head.SetSkin(
        plain, cache,
        {.setupSharedPalettes = &figure, .maybeSharedPalettesToCopyFrom = &source, .overrideSamePalettes = true});
    // With overrideSamePalettes the source wins even where the figure had a choice.
    EXPECT_EQ(shared("skin"), "cocoa");
}

TEST_F(ClothingTest, ANewHatGoesOnInItsColoursAndTheOldOneDrops) {
    open();
    spawnDoll();
    wear("hat", "cap");
    // Dropped a little above the hat's place, with a colour other than the default, so that a
    // garment that lost its colour on the way would show.
    dress(lay("visor", 3, "coral"), place("Hat") + Vector2(0, 0.2f));

    EXPECT_EQ(worn("hat"), "visor");
    // Looks at what the figure draws in the hat's slot, which is separate from what the body part
    // says it wears.
    const SkinEntry& shown = doll().animationInit().activeSkins().at(bodyPart("hat").slot());
    EXPECT_EQ(shown.asset->name(), "hat_skin");
    EXPECT_EQ(colorOf(shown.thisSlotPalettes), "coral");
    ASSERT_EQ(loose(), Names{"cap"});
    EXPECT_TRUE(item("cap").GetInit().IsSnappedToSurface());
    // The old hat lands close to the doll, who stands at x = 0, and lower than she does.
    EXPECT_NEAR(item("cap").GetInit().position2D().x, 0, 0.26f);
    EXPECT_LT(item("cap").GetInit().sortingPosition().worldPos().y, doll().init().sortingPosition().worldPos().y);
}

// A drop that the doll doesn't accept leaves the garment lying about and the body part bare. First
// the place is wrong, then the right body part is blocked.
TEST_F(ClothingTest, AGarmentGoesOnlyOnItsOwnUnblockedBodyPart) {
    open();
    spawnDoll();
    dress(lay("visor", 3), place("Lap"));
    EXPECT_EQ(worn("hat"), "");

    bodyPart("hat").SetInteractionsBlockedState("bandage", true);
    dress(lay("cap", -3), place("Hat") + Vector2(0, 0.2f));
    EXPECT_EQ(worn("hat"), "");
    EXPECT_EQ(loose(), (Names{"cap", "visor"}));
}

// One declaration on one body part has to work both ways: the top overrides the hat's slot, so a
// hat takes off the top just as a top takes off the hat.
TEST_F(ClothingTest, CoveredAndCoveringGarmentsMakeWay) {
    open();
    spawnDollWith(R"({"2": {"clothing": {"overridesSlots": ["test/doll/wardrobe/test_hat"]}}})");
    equipFromHand("visor");
    EXPECT_EQ(worn("top"), "");
    equipFromHand("jumper");
    EXPECT_EQ(worn("hat"), "");
    EXPECT_EQ(worn("top"), "jumper");
    // The shirt came off for the visor and the visor for the jumper. Each ends up loose exactly
    // once.
    EXPECT_EQ(loose(), (Names{"shirt", "visor"}));
}

TEST_F(ClothingTest, AGloveGoesOnTheHandThatItIsGivenTo) {
    open();
    // Only the mitten may go on this body part while its interactions are blocked. The glove has
    // no such exception.
    spawnDollWith(R"({"4": {"clothing": {"equipData": {"actionsOnEquippingSpecificItems":
        {"test/doll/outfits/mitten": {"bypassInteractionsBlock": true}}}}}})");
    dress(lay("glove", 3), place("NearHand") + Vector2(0.3f, 0));
    // The glove has a far piece at index 0 and a near one at index 1. The hand it is dropped on
    // decides which is worn.
    EXPECT_EQ(bodyPart("near").clothing()->equippedClothing()->equippedSkinAssetIdx, 1);
    EXPECT_EQ(worn("far"), "");
    // It must be worn and not held, though a hand could also take an item dropped there.
    EXPECT_TRUE(doll().itemsInHands().empty());

    bodyPart("near").SetInteractionsBlockedState("cast", true);
    // The near hand is now blocked, so the glove goes on the far one, although it is offered from
    // the right hand as before.
    equipFromHand("glove");
    EXPECT_EQ(worn("far"), "glove");
    // The mitten passes the same block and takes the place of the glove worn there.
    equipFromHand("mitten");
    EXPECT_EQ(worn("near"), "mitten");
}

TEST_F(ClothingTest, ASetIsSplitWhenPutOnAndComesOffAsOneOnlyWhenWhole) {
    open();
    spawnDoll();
    const auto gloves = garment("gloves").as<ClothingLibrarySpineComboAsset>();
    equipFromHand("gloves");
    // Each hand now wears its own glove and nothing records the set, so taking it off has to
    // recognise the pieces again.
    EXPECT_EQ(worn("far") + worn("near"), "gloveglove");
    doll().RemoveClothingByCombiningThemIntoASingleAsset(*gloves, commonArgs(), {});
    ASSERT_EQ(loose(), Names{"gloves"});
    EXPECT_EQ(colorOf(item("gloves").palettes()), "sky");

    wear("near", "glove", 1);
    // Sets the state directly, which puts a stranger on the far hand. The two hands together no
    // longer make up the set.
    bodyPart("far").clothing()->SetState(EquipState{garment("mitten"), cloth("sky")});
    doll().RemoveClothingByCombiningThemIntoASingleAsset(*gloves, commonArgs(), {});
    // As the pieces don't match, each comes off as itself. The "gloves" in the list are those from
    // the first round.
    EXPECT_EQ(loose(), (Names{"glove", "gloves", "mitten"}));
    EXPECT_EQ(worn("far") + worn("near"), "");
}

TEST_F(ClothingTest, PiecesOfASetThatFitNowhereDrop) {
    open();
    spawnDoll();
    wear("hat", "cap");
    equipFromHand("costume");
    EXPECT_EQ(worn("hat"), "visor");
    EXPECT_EQ(worn("near"), "mitten");
    // The bow has no body part to go to and drops, while the rest of the costume is still put on.
    // The cap is the hat that the visor replaced.
    EXPECT_EQ(loose(), (Names{"bow", "cap"}));
}

TEST_F(ClothingTest, ANewSetGetsColoursForAllItsPieces) {
    open();
    // Here only an asset is passed and no colours, so creation has to choose them, including for
    // the pieces inside the set.
    const auto init = ClothingSupport::CreateClothingItem(commonArgs(), Vector3(1, 1, 0), *garment("gloves"));
    step(20);
    EXPECT_TRUE(init->GetProperty<Item>()->palettes().contains(palette("cloth")));
    EXPECT_EQ(init->position2D(), Vector2(1, 1));
}

TEST_F(ClothingTest, AnOfferComesToNothingOnceItsItemIsUsedUp) {
    open();
    spawnDoll();
    const auto putOn =
        doll().GetEquipActionForClothingItemFromHandHeldItem(lay("cap", 3), HoldingHandTypeSpine_2::CloserHand_Right);
    putOn();
    // The second call comes in the same frame, when the item has been used but may not be gone
    // yet, and the third two steps later. Neither may put on, drop or double anything.
    putOn();
    step(2);
    putOn();
    EXPECT_EQ(worn("hat"), "cap");
    EXPECT_EQ(loose(), Names{});
}

TEST_F(ClothingTest, AGarmentPutOnFromTheHandIsUsedUpWithoutLandingFirst) {
    open();
    spawnDoll();
    // First the cap is really taken into her hand, since the path under test begins with an item
    // being held.
    Item& cap = lay("cap", 4);
    doll().emotions()->DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(
        *cap.GetInit().GetProperty<IHandHeld>(), HoldingHandTypeSpine_2::CloserHand_Right, doll().handHeldSnapType());
    settle();
    ASSERT_EQ(doll().itemsInHands().size(), 1U);

    // The ground is the only surface here, and it lies under her hand.
    const Handle<InteractableObjectBaseInit> held(cap.GetInit());
    int landings = 0;
    DisposableTracker tracker;
    // Subscribes only now, after the cap has settled in her hand, so its first landing from lay()
    // isn't counted. Each change of the ground's list adds one if the cap is in it, so even a
    // landing that lasts a moment is noticed.
    property<Surface>("Ground").currentlySnapped().Subscribe(
        tracker, [&](const LyingObjects& lying) { landings += static_cast<int>(std::ranges::count(lying, held)); });
    doll().GetEquipActionForClothingItemFromHandHeldItem(cap, HoldingHandTypeSpine_2::CloserHand_Right)();
    settle();
    tracker.Dispose();
    EXPECT_EQ(worn("hat"), "cap");
    EXPECT_EQ(loose(), Names{});
    EXPECT_TRUE(doll().itemsInHands().empty());
    EXPECT_EQ(landings, 0);
}

TEST_F(ClothingTest, AGarmentThatHopsOutOfADraggableSpawnerLiesOnTheGroundOnlyOnceItHasLanded) {
    // The box can't be dragged itself: its Draggable is taken out and replaced by a spawner, which
    // lets a visor out at the lid, 0.8 above the box.
    addTemplate("test/hatbox", R"({"extends": "test/toy",
      "InteractableObjectHolder": {"interactableObject": {"properties": {"Draggable": null,
        "ObjectSpawnerDraggable": {"objectsToSpawn": [["test/doll/outfits/visor", "SpineCharacterClothingItem"]],
                                   "spawnTransform": "Lid"}}}},
      "children": {"Lid": {"position": [0, 0.8]}}})");
    open(R"({"Box": {"extends": "test/hatbox", "position": [-2, -2.5],
                     "InteractableObjectHolder": {"addressType": "StaticObjectId"}}})");
    player.tap("Box");
    // Short enough that the visor is still in the air, where it must not yet count as lying on a
    // surface.
    player.wait(3);
    // On the ground already, a finger that took it in the air would find it there again when it let go.
    ASSERT_EQ(loose(), Names{"visor"});
    EXPECT_FALSE(item("visor").GetInit().IsSnappedToSurface());
    settle();
    EXPECT_TRUE(item("visor").GetInit().IsSnappedToSurface());
    EXPECT_LT(std::abs(item("visor").GetInit().position2D().x + 2), 1.f);

    // A finger that catches the next one on its way keeps it once the hop is over, and lands it where it lets go.
    lookAt(0);
    player.tap("Box");
    player.wait(4);
    // New objects are added at the end of the list, so the last one is the visor that has just
    // hopped out.
    InteractableObjectBaseInit& caught = *objects("garment").back();
    const Collider* area = caught.sceneObject().componentInChildren<Collider>();
    ASSERT_NE(area, nullptr);
    // Aims at the middle of the collider as it is at this moment, because the garment is moving
    // and its position alone may miss the area that can be touched.
    player.down(0, screen(Vector2(area->bounds().center)));
    player.wait(30);
    EXPECT_TRUE(caught.GetProperty<IDraggable>()->IsDragged());
    EXPECT_FALSE(caught.IsSnappedToSurface());
    player.up(0);
    settle();
    EXPECT_TRUE(caught.IsSnappedToSurface());
    // The surface must not have been given the same garment twice, once by the hop and once by the
    // finger.
    EXPECT_EQ(log.take("already contains"), 0);
}

TEST_F(ClothingTest, ALooseGarmentTakesItsSizesFromItsPicture) {
    open();
    // The picture is 1 by 0.4.
    const InteractableObjectBaseInit& tent = lay("tent", 0).GetInit();
    const SortingData& footprint = tent.currentSortingData();
    // Scale 5 makes the picture 5 by 2. The footprint keeps the full 2 but is only 3 wide, and the
    // grip below is half the picture, 2.5 by 1, because of colliderScale 0.5.
    EXPECT_LT(glm::distance(footprint.collisionSize(), Vector3(3, 2, 0.01f)), 1e-3f);
    EXPECT_NEAR(footprint.bottomAreaYSize(), 0.64f, 1e-3f);
    EXPECT_LT(glm::distance(tent.sceneObject().find("Grip")->component<BoxCollider>()->size(), Vector2(2.5f, 1)),
              1e-3f);
    const Vector3 middle = tent.sceneObject().find("Sprites/Left")->component<Renderer>()->bounds().center;
    EXPECT_LT(glm::distance(Vector2(middle), tent.position2D()), 1e-3f);
    EXPECT_TRUE(tent.AsString().starts_with("Clothing item - `tent` - "));
}

TEST_F(ClothingTest, EachLookShowsItsOwnPictures) {
    open();
    // Names each renderer found by its parent and itself, which tells the sprite look from the
    // texture look. When the figure is shown, usesSpineAnim() is asked instead.
    const auto shown = [](const Item& garmentItem) {
        Names names;
        for (const Renderer* renderer : garmentItem.GetInit().sceneObject().componentsInChildren<Renderer>()) {
            names.push_back(renderer->sceneObject().parent()->name() + "/" + renderer->sceneObject().name());
        }
        return names;
    };
    Item& beret = lay("Beret", 0, "coral");
    EXPECT_EQ(shown(beret), (Names{"Textures/Left", "Textures/Right"}));
    // Its colours ride in the preview's vertices, a byte each from red up.
    const auto* preview = beret.GetInit().sceneObject().find("Textures/Right")->component<MeshRenderer>();
    // The four bytes travel inside one float, so its bits are copied unchanged, not converted as a
    // number. Bits 0x04030201 would give red 1, green 2, blue 3 and alpha 4.
    const auto bits = std::bit_cast<std::uint32_t>(preview->mesh()->channel(2)[0].z);
    const Color32 first{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    EXPECT_EQ(first, Color32::from(palette("cloth")->GetMainColor(TovoAnimationColorsPaletteIndex("coral"))));
    carryItem(beret, {0, 0});
    // The Beret has a picture of its own for dragging, so it changes from textures to sprites and
    // never needs a figure.
    EXPECT_EQ(shown(beret), (Names{"Sprites/Left", "Sprites/Right"}));
    letGo();

    // Turns the same object into another garment, so the second texture has to disappear along
    // with the old look.
    beret.SetState(*garment("visor"), cloth("sky"), commonArgs().clothesSettings());
    EXPECT_EQ(shown(beret), Names{"Textures/Left"});
    // The figure is made only once it is needed. The visor has no picture for dragging, so being
    // carried is what calls for one.
    EXPECT_FALSE(beret.spineAnimation());
    carryItem(beret, {0, 0});
    EXPECT_TRUE(beret.usesSpineAnim());
    EXPECT_NEAR(beret.GetInit().currentSortingData().collisionSize().x, 0.64f, 0.05f);
    // The figure plays the animation from the item's own controller, the "idling" asset of the
    // template.
    EXPECT_EQ(beret.spineAnimation()->skeletonAnimationState().current(0)->animation().name, "idle");
    EXPECT_TRUE(dynamic_cast<SpineClothingInit&>(beret.spineAnimation()->animationsController()).commonArgsOpt());
    letGo();
    EXPECT_FALSE(beret.usesSpineAnim());
}

TEST_F(ClothingTest, ALooseGarmentKeepsItsSizeWhenItWasMadeWhileShownSmaller) {
    open();
    Item& cap = lay("cap", 0);
    InteractableObjectBaseInit& init = cap.GetInit();
    const Vector2 footprint = init.currentSortingData().collisionSize2D();
    // Guards the comparison at the end, which would also hold if both footprints were empty.
    ASSERT_GT(footprint.x, 0.1f);

    // The drawer shows what it holds smaller, and a garment loaded into it is made there.
    init.transform().setLocalScale({0.35f, 0.35f, 1});
    // The same garment in the same colours, set again to have its sizes worked out while the
    // object is at 0.35. Sizes that took in that scale would be wrong once it is back at 1.
    cap.SetState(*cap.skinAsset(), cap.palettes(), commonArgs().clothesSettings());
    step();
    init.transform().setLocalScale({1, 1, 1});
    step();
    EXPECT_EQ(init.currentSortingData().collisionSize2D(), footprint);
}

// A garment restored afloat in a chamber is made at the angle that it floated at: upright again, it has the sizes that
// it has on the ground, and its picture lies where it did, whether that is drawn as a sprite, a texture or a figure.
// Where it is made plays no part either, to the last bit, for its height decides where it stacks and that is saved.
TEST_F(ClothingTest, ALooseGarmentKeepsItsSizeWhenItWasMadeWhileTurned) {
    open();
    // One garment for each way of drawing: the tent is a sprite, the visor a texture and the bow a
    // figure.
    for (const auto& [name, x] : {std::pair("tent", -3.5f), std::pair("visor", 1.5f), std::pair("bow", 4.5f)}) {
        SCOPED_TRACE(name);
        Item& laid = lay(name, x);
        InteractableObjectBaseInit& init = laid.GetInit();
        const auto grip = [&] { return init.sceneObject().find("Grip")->component<BoxCollider>()->size(); };
        // The middle of everything drawn, relative to the object, so that it can be compared after
        // the object has moved.
        const auto middle = [&] {
            const Option<Bounds> bounds = kit::CombinedBounds(init.sceneObject().componentsInChildren<Renderer>());
            return bounds ? Vector2(bounds->center) - init.position2D() : Vector2(0);
        };
        const Vector3 laidAt = init.transform().position();
        const Vector2 footprint = init.currentSortingData().collisionSize2D();
        const Vector2 gripSize = grip();
        const Vector2 offset = middle();
        // A square footprint would look the same after a quarter turn and hide a mix-up of width
        // and height.
        ASSERT_GT(std::abs(footprint.x - footprint.y), 0.05f);

        // Turned in place, moved without turning, then both at once. Taking off x in the last pair
        // brings each garment to about the same spot: the tent from -3.5 by -5.11 to -8.61.
        for (const auto& [degrees, away] :
             {std::pair(90.f, Vector3(0)), std::pair(200.f, Vector3(0)), std::pair(0.f, Vector3(-13.37f, 7.91f, 0)),
              std::pair(270.f, Vector3(-8.61f - x, -2.1f, 0))}) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees, " << away.x << " across");
            init.transform().setPosition(laidAt + away);
            init.transform().setLocalEulerAngles({0, 0, degrees});
            laid.SetState(*laid.skinAsset(), laid.palettes(), commonArgs().clothesSettings());
            step();
            // Compared only when upright and back in its place, so that any difference comes from
            // where the garment was made and not from where it is.
            init.transform().setPosition(laidAt);
            init.transform().setLocalEulerAngles({0, 0, 0});
            step();
            // Footprint and grip must match to the last bit, while the middle of the picture is
            // allowed a small tolerance.
            EXPECT_EQ(init.currentSortingData().collisionSize2D(), footprint);
            EXPECT_EQ(grip(), gripSize);
            EXPECT_LT(glm::distance(middle(), offset), 1e-3f);
        }
    }
}

TEST_F(ClothingTest, ALooseGarmentIsDrawnInItsColour) {
    open();
    const auto pixelOf = [&](const std::string& name) {
        const Vector2Int at(screen(item(name).GetInit().position2D()));
        return renderSystem().capture().at(at.x, at.y);
    };
    const auto color = [&](const char* entry) {
        return Looks(palette("cloth")->GetMainColor(TovoAnimationColorsPaletteIndex(entry)));
    };
    lay("cap", -2, "coral");
    lay("visor", 2, "sky");
    // The colours now have to come from the saved state. References from lay() are no longer good
    // after this, which is why pixelOf looks the garment up by name.
    reopen();
    EXPECT_THAT(pixelOf("cap"), color("coral"));
    EXPECT_THAT(pixelOf("visor"), color("sky"));
    // The second time, its figure has been hidden in between.
    for (int round = 0; round < 2; ++round) {
        // Being carried swaps the texture for the figure, so this checks the colour of the figure.
        carryItem(item("visor"), {2, 1});
        EXPECT_THAT(pixelOf("visor"), color("sky"));
        letGo();
    }
}

TEST_F(ClothingTest, TheSettingsSayWhatHangsAndStacks) {
    open(format(R"({{"Rail": {}}})",
                objectWith("test/thing",
                           R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Clothing"}]})",
                           R"("position": [4, 0])")));
    // In order: can be hung, can be ironed, can lie on a stack, can have others stacked on it.
    const auto abilities = [&](const Item& garmentItem) {
        return std::array{snapsAs(garmentItem, "Clothing"), snapsAs(garmentItem, "Ironing"),
                          snapsAs(garmentItem, "Stacking"),
                          !garmentItem.GetSnapperHolder()->snapTypeTables().defaultTypes.empty()};
    };
    // The glove's groups are in none of the lists, the visor's hat group is in two, and the
    // jumper's top group is in all four.
    EXPECT_EQ(abilities(lay("glove", -4)), (std::array{false, false, false, false}));
    EXPECT_EQ(abilities(lay("visor", -2)), (std::array{false, true, true, false}));
    Item& jumper = lay("jumper", 0);
    EXPECT_EQ(abilities(jumper), (std::array{true, true, true, true}));

    dress(jumper, {4, 0.5f});
    EXPECT_EQ(holderObjectOf(jumper.GetInit()), &object("Rail"));
    // On the rail the jumper is shown as a figure, not as its folded picture, and that look has to
    // return after loading too.
    EXPECT_TRUE(jumper.usesSpineAnim());
    reopen();
    EXPECT_EQ(holderObjectOf(item("jumper").GetInit()), &object("Rail"));
    EXPECT_TRUE(item("jumper").usesSpineAnim());
}

TEST_F(ClothingTest, APileStaysFoldedIsSavedAndFallsApartWhenItsBottomIsWorn) {
    open();
    spawnDoll(-3);
    const Vector2 pile = lay("jumper", 0).GetInit().position2D();
    // Dropped where the jumper lies, the visor snaps to the jumper's own holder and not to the
    // ground.
    dress(lay("visor", 3, "coral"), pile);
    ASSERT_EQ(item("jumper").GetSnapperHolder()->TryGetSnappedInits().size(), 1u);

    relaunch();
    ASSERT_EQ(item("jumper").GetSnapperHolder()->TryGetSnappedInits().size(), 1u);
    EXPECT_EQ(colorOf(item("visor").palettes()), "coral");
    // The garment on top has the smaller z.
    EXPECT_LT(item("visor").GetInit().position3D().z, item("jumper").GetInit().position3D().z);

    // Takes hold near the jumper's lower left, where the visor doesn't cover it, since a finger in
    // the middle would pick up the visor.
    player.down(0, screen(pile - Vector2(0.45f, 0.1f)));
    player.wait(12);
    for (int i = 1; i <= 10; ++i) {
        // The finger keeps the same offset all the way, so the jumper itself, not the finger, ends
        // at the place for the top.
        player.move(0, screen(glm::mix(pile, place("Top"), static_cast<float>(i) / 10) - Vector2(0.45f, 0.1f)));
    }
    player.wait(20);
    // A garment carried alone would turn into a figure, but with another lying on it the jumper
    // keeps its folded picture.
    EXPECT_FALSE(item("jumper").usesSpineAnim());
    letGo();
    EXPECT_EQ(worn("top"), "jumper");
    // Wearing the bottom of the pile uses up only the jumper. The visor is let go and has to find
    // the ground, and the shirt is what the jumper replaced.
    ASSERT_EQ(loose(), (Names{"shirt", "visor"}));
    EXPECT_TRUE(item("visor").GetInit().IsSnappedToSurface());
}

TEST_F(ClothingTest, AnalyticsTellTwoGarmentsOfOneTemplateApart) {
    open();
    const auto& one = spawn("test/doll/garment", {2, GROUND_Y});
    const auto& two = spawn("test/doll/garment", {3, GROUND_Y});
    // The name ends in the instance id, the one thing that differs between two objects of the same
    // template.
    const auto idOf = [](const game::InteractableObjectBaseInit& init) {
        return init.objectId().as<game::SpawnableObjectId>()->instanceId.v;
    };
    EXPECT_EQ(one.GetObjectName(), "test/doll/garment,Id:" + idOf(one));
    EXPECT_EQ(two.GetObjectName(), "test/doll/garment,Id:" + idOf(two));
    EXPECT_NE(one.GetObjectName(), two.GetObjectName());
}

TEST_F(ClothingTest, TheRecordNamesTheGarmentAndSurvivesWhatIsGone) {
    open();
    Item& cap = lay("cap", 0);
    // Compared as text, because saves already written depend on these keys and on assets being
    // named by address.
    EXPECT_EQ(SerializedInteractableConverter::WriteJson(cap.CreateSaveData()).write(),
              R"({"t":23,"p":{"test/doll/colors/cloth":"sky"},"a":"test/doll/wardrobe/cap"})");

    // The keys stand in another order than they are written in, and one palette doesn't exist. It
    // is logged and left out, while the other colour is still applied.
    const auto record = SerializedInteractableConverter::ReadJson(Json::parse(
        R"({"a": "test/doll/outfits/visor", "t": 23, "p": {"gone": "red", "test/doll/colors/cloth": "coral"}})"));
    cap.SetStateFromSave(dynamic_cast<const ClothingItemSaveData&>(*record), commonArgs());
    EXPECT_EQ(log.take("Palette `BundleAssetRef(_address: gone)` not found!"), 1);
    EXPECT_EQ(cap.palettes().size(), 1u);

    // Spawned from the bare template, this garment has no asset. The other one, by now a visor, is
    // dropped on it and held by it when the location is closed.
    const Vector2 empty = spawn("test/doll/garment", {3, GROUND_Y}).position2D();
    dress(cap, empty);
    ASSERT_TRUE(holderObjectOf(cap.GetInit()));
    close();
    EXPECT_TRUE(savedText().find(R"({"t":23,"p":{},"a":null})") != std::string::npos);
    open();
    stepSeconds(0.3f);
    // The garment without an asset can't be restored and is gone after loading. What lay on it
    // must not go with it: the visor stays and comes to rest on a surface.
    EXPECT_EQ(log.take("Skin asset `BundleAssetRef(_address: )` not found!"), 1);
    ASSERT_EQ(loose(), Names{"visor"});
    settle();
    EXPECT_TRUE(item("visor").GetInit().IsSnappedToSurface());
}

} // namespace
} // namespace dv::test
