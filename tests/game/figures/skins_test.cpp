/*
 * Checks how skins, palettes, templates and materials combine on a small puppet. Most tests write
 * skin operations as JSON, register them as an asset, put it on the current figure and let a frame
 * pass before they read the mesh, the screen or the log. Setting a skin or a colour is therefore
 * kept apart from seeing it: a step or a forced update has to come between. Some tests work on the
 * assets and caches alone, without any figure. Fixed pixel positions and slot numbers tie the
 * expectations to the puppet's content.
 */
#include "core/collections/sequences.h"
#include "core/types/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "figure_test.h"
#include "game/figures/textures_provider.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/touch_result.h"

namespace dv::game {
namespace {

using namespace testing;
using test::Looks;

constexpr Color PEACH = Color::fromHex(0xffd3b0);
constexpr Color COCOA = Color::fromHex(0xb5764c);
constexpr Color CORAL = Color::fromHex(0xf47c6a);
constexpr Color SKY = Color::fromHex(0x8ecbea);

// A character that does nothing, registered by name so that JSON can list it among a holder's
// properties. The footprint tests need it only to mark which holder belongs to a character.
class FakeCharacter final : public ISerializedInteractable, public ICharacterProperty {
    Option<TouchResult> GetTouchResult(const TouchQuery&) override { return None; }
    bool hasZoneFor(const TriggerForwarder&, const DraggedObjectsState&) const override { return false; }
    bool hasHolderFor(const TriggerForwarder&, const DraggedObjectsState&) const override { return false; }
};

class FigureSkinsTest : public FigureTest {
protected:
    // These are the rig's own slot numbers, since `piece` compares them with the mesh directly and
    // looks up no name. Their order has to follow the puppet's slots; the logged "hair, s=3" below
    // agrees with Hair being 3.
    enum Slot { Top, Head, Eyes, Hair, Hat, Arm };

    void registerTypes(TypeRegistry& types) override {
        FigureTest::registerTypes(types);
        types.add<FakeCharacter>("FakeCharacter");
    }

    static Handle<TovoSpineAnimationSkinAsset> skin(const std::string& address) {
        return load<TovoSpineAnimationSkinAsset>(address);
    }
    // Only sets the choice; a step or a forced update has to follow before anything shows. The
    // palette and entry given are the skin's own choice and do not touch the shared skin colour.
    void wear(const std::string& address, const std::string& colors = "cloth", const std::string& entry = "coral") {
        figure->SetSkin(skin(address)->group(), skin(address), {{palette("colors/" + colors), Index(entry)}});
    }
    void setSkinColor(const std::string& entry) { figure->SetSharedColorPalette(palette("colors/skin"), Index(entry)); }

    // `operations` is pasted into a JSON array, so several are passed as one text with commas
    // between them. They apply in that order, and all tops share one group, so a newer one takes
    // the place of the last.
    static std::string top(std::string_view operations) {
        return format(R"({{"TovoSpineAnimationSkinAsset": {{"forGroup": "wardrobe/top", "skins": [{}]}}}})",
                      operations);
    }
    /// Puts a new skin of these operations on, and lets a frame pass.
    Handle<TovoSpineAnimationSkinAsset> wearTop(std::string_view operations) {
        // The counter gives each skin an address of its own, top1, top2 and so on, so no call gets
        // an asset loaded by an earlier one.
        const std::string name = format("top{}", ++_tops);
        assets().addFile(format("puppet/{}.asset.json", name), top(operations));
        wear(name);
        step();
        return skin(name);
    }

    Option<SkeletonMesh::Piece> piece(Slot slot) {
        const auto pieces = figure->skeletonAnimation().mesh().pieces();
        const auto found = std::ranges::find(pieces, slot, &SkeletonMesh::Piece::slot);
        return found == pieces.end() ? None : Some(*found);
    }
    bool shows(Slot slot) { return piece(slot).isSome(); }

    /// The head, the arm and the top.
    std::array<Color32, 3> colors() {
        // These spots fit a puppet at x = 1, whose middle is column 100. A test that moves the
        // puppet has to sample elsewhere: at x = 1.4 the head is read at column 140 and the arm at
        // 180.
        const Image image = capture();
        return {image.at(100, 105), image.at(140, 50), image.at(100, 60)};
    }

private:
    int _tops = 0;
};

TEST_F(FigureSkinsTest, SharedColorsReachEveryPartAndOthersOnlyTheirOwn) {
    addPuppet();
    wear("wardrobe/tee");
    wear("wardrobe/cap", "cloth", "sky");
    figure->ForcedManualUpdate(tracker);
    // With no skin colour shared yet, head and arm show as plain white.
    EXPECT_THAT(colors(), ElementsAre(Looks(Color::white()), Looks(Color::white()), Looks(CORAL)));
    EXPECT_THAT(capture().at(120, 148), Looks(SKY));

    setSkinColor("peach");
    step(2);
    EXPECT_THAT(colors(), ElementsAre(Looks(PEACH), Looks(PEACH), Looks(CORAL)));
    wear("wardrobe/tee", "cloth", "sky");
    setSkinColor("cocoa");
    step(2);
    // The tee's colour and the skin's were changed before the same update, and neither may
    // overwrite the other.
    EXPECT_THAT(colors(), ElementsAre(Looks(COCOA), Looks(COCOA), Looks(SKY)));
}

TEST_F(FigureSkinsTest, TheLookOnShowKeepsItsMaterialsAndOlderOnesEnd) {
    addPuppet();
    step(2);
    std::vector<Handle<Material>> used;
    for (int looksInAFrame = 1; looksInAFrame <= 4; ++looksInAFrame) {
        used.push_back(piece(Head)->page.material);
        for (int i = 0; i < looksInAFrame; ++i) {
            figure->UpdateSkins(true, tracker);
        }
        // The mesh on show still uses the material until the next frame, however many looks were
        // made since. Ending it as soon as it is replaced would leave that mesh without one.
        EXPECT_TRUE(used.back());
        step();
        EXPECT_TRUE(piece(Head)->page.material);
    }
    // Each of the four was taken before a pass replaced it, so all must have ended by now. The one
    // in use is not among them; it ends only with the tracker.
    EXPECT_THAT(used, Each(IsFalse()));
    tracker.Dispose();
    EXPECT_FALSE(piece(Head)->page.material);
}

TEST_F(FigureSkinsTest, EightChannelsDifferBetweenTwoFiguresHoweverTheyAreBatched) {
    for (const auto batching : {MaterialBatchSetting::BatchOnlyOneTexturePerMaterial,
                                MaterialBatchSetting::BatchFourTexturesPerMaterial, MaterialBatchSetting::DontBatch}) {
        // Puppets of earlier rounds stay on the screen. Depth comes from the batching setting, so
        // the pair of this round does not lie in one plane with theirs.
        for (const auto& [entry, x] : {std::pair("up", 0.4f), {"down", 1.4f}}) {
            addPuppet().root().setPosition({x, 0, -static_cast<float>(batching)});
            wear("wardrobe/stripes", "rainbow", entry);
            setSkinColor("cocoa");
            figure->ForcedManualUpdate(tracker, {.materialsBatchingOverride = batching});
        }
        const Image image = capture();
        for (const auto& [entry, left] : {std::pair("up", 0), {"down", 100}}) {
            for (int i = 0; i < 8; ++i) {
                // Each stripe is ten pixels wide and is read in its middle: columns 5 to 75 for
                // the left puppet and 105 to 175 for the right.
                EXPECT_THAT(image.at(left + 5 + 10 * i, 10),
                            Looks(palette("colors/rainbow")->Get(Index(entry))->GetColor(ColorEntry::CHANNELS[i])));
            }
        }
        EXPECT_THAT(image.at(140, 105), Looks(COCOA));
        EXPECT_THAT(image.at(180, 50), Looks(COCOA));
    }
}

TEST_F(FigureSkinsTest, FourTexturesShareAMaterialInTheOrderOfTheSlots) {
    addPuppet(R"("batchMaterials": "BatchFourTexturesPerMaterial")");
    wearTop(R"({"SpriteReplacement": ["hat", "cap"]}, {"SpriteReplacement": ["hair", "hair"]},
               {"SpriteReplacement": ["top", "tee"]})");
    // The operations name the hat first, yet the numbers have to follow the slots, starting with
    // the top at 0. The arm needs a fifth texture, so it opens a second material and counts from 0
    // again.
    for (const auto& [slot, textureIndex] : {std::pair(Top, 0), {Head, 1}, {Hair, 2}, {Hat, 3}, {Arm, 0}}) {
        // The texture's number sits in the top ten bits of a float's bit pattern, so it is read
        // through the bits and not the value: 3 is stored as 0x00c00000, and shifting by 22 gives
        // 3 again.
        const Vector4 channel = figure->skeletonAnimation().mesh().channels()[piece(slot)->firstVertex][3];
        EXPECT_EQ(std::bit_cast<std::uint32_t>(channel.x) >> 22, textureIndex);
        EXPECT_EQ(piece(slot)->page == piece(Top)->page, slot != Arm);
    }
}

TEST_F(FigureSkinsTest, SomethingHeldLiesBetweenBodyAndArm) {
    addPuppet();
    wear("wardrobe/tee");
    setSkinColor("peach");
    figure->ForcedManualUpdate(tracker);
    // Moves the second segment to -0.2, in front of the picture at -0.1.
    figure->backing().allSeparatorSlotDatas_allocates().at(1)->transform()->setLocalPosition({0, 0, -0.2f});
    // The picture covers columns 90 to 160 and rows 35 to 65, so it lies over both the top's and
    // the arm's sample. Only the top may turn blue; the arm has to stay in front.
    show(whitePicture(70, 30), {1.25f, 0.5f, -0.1f}, SKY);
    EXPECT_THAT(colors(), ElementsAre(Looks(PEACH), Looks(PEACH), Looks(SKY)));
}

TEST_F(FigureSkinsTest, AFlippedPictureIsMirroredAboutItsPivot) {
    addPuppet(R"("skinsToApplyByDefault": [])");
    wearTop(R"({"SpriteReplacement": {"locator": "hat", "texture": "cap", "flipX": true}},
               {"SpriteReplacement": {"locator": "top", "texture": "stripes", "flipX": true,
                   "colorsPaletteOverride": {"palette": {"SingleEntryPalette": ["#f47c6a"]}}}})");
    step();
    EXPECT_NEAR(piece(Hat)->min.x, -0.5f, 0.01f);
    // The palette has a single colour, for the first stripe. Unflipped, that stripe's middle would
    // be column 65; mirrored about the puppet's middle at 100 it is 135.
    EXPECT_THAT(capture().at(135, 10), Looks(CORAL));
}

TEST_F(FigureSkinsTest, ARemovalHoldsUnlessAnythingDrawsThere) {
    addPuppet();
    wear("wardrobe/cap");
    step();
    EXPECT_FALSE(shows(Hair));
    wearTop(R"({"SpriteReplacement": ["hair", "hair"]}, {"RemoveAttachments": ["hair", "eyes/open"]})");
    // Both the cap and this very skin remove the hair, but a replacement that draws there
    // outweighs them, even though it is listed before the removal. Nothing draws the eyes, so they
    // stay away.
    EXPECT_TRUE(shows(Hair));
    EXPECT_FALSE(shows(Eyes));

    figure->ClearSkins();
    wearTop(R"({"UseSkeletonVisual": "wig"})");
    EXPECT_TRUE(shows(Hat) && shows(Hair));
    wearTop(R"({"RemoveAllAttachmentsFrom": "wardrobe/cap"}, {"UseSkeletonVisual": "wig"})");
    // The wig alone filled this slot above. A skeleton visual does not outweigh a removal, even
    // when it comes after it.
    EXPECT_FALSE(shows(Hat));

    // The whitelist names the arm alone, so this update leaves out the head.
    figure->ForcedManualUpdate(tracker, {.locatorsWhitelist = OrderedSet{AttachmentLocator{"other", "arm", "arm"}}});
    EXPECT_TRUE(shows(Arm) && !shows(Head));
}

TEST_F(FigureSkinsTest, OnlyVariablesThatASkinReadDressItAgain) {
    addPuppet();
    const auto worn =
        wearTop(R"({"RemoveAttachment": {"locator": "hair", "conditions": [{"BoolCondition": "moves/cold"}]}},
        {"OverrideTransformScale": {"entryName": "bag", "scale": 2, "conditions": [{"EnumCondition": "moves/glad"}]}},
        {"OverrideTransformScale": {"entryName": "bag", "scale": 3, "conditions": [{"EnumCondition": "moves/glad"}]}})");
    // Three operations have conditions, but two of them ask about the same case, so only two
    // variables are counted.
    EXPECT_EQ(worn->GetEnumVariableDependencies(*templates).size(), 2);
    EXPECT_EQ(worn->skins()[0]->labelText(), "Remove [sk=default, sl=hair, a=hair]    if: `cold`");
    int dressings = 0;
    // Subscribed after the first dressing, so the count starts at zero for the changes below.
    figure->skinChanged().Subscribe(tracker, [&] { ++dressings; });
    const auto bagScaleWhen = [&](const std::string& mood) {
        figure->SetEnum(load<TovoSpineEnumCaseAsset>("moves/" + mood));
        step();
        return (*figure->backing().overriddenTransforms().find("bag"))->localScale().x;
    };

    setBool("asleep", true);
    figure->RemoveSharedColorPalette(palette("colors/skin"));
    EXPECT_EQ(bagScaleWhen("sad"), 1);
    // A variable that the skin does not read, the removal of a shared palette that was never set
    // and the mood "sad" all have to pass without dressing the puppet again.
    EXPECT_EQ(dressings, 0);
    setBool("cold", true);
    step();
    EXPECT_FALSE(shows(Hair));
    // Both scales apply when glad, and the later one replaces the earlier: 3, not 2 times 3.
    EXPECT_EQ(bagScaleWhen("glad"), 3);
    EXPECT_EQ(bagScaleWhen("calm"), 1);
    // One each for cold, glad and calm. Calm counts because leaving a case that the skin reads
    // changes the look as well.
    EXPECT_EQ(dressings, 3);
}

TEST_F(FigureSkinsTest, SkinsAskWhatElseIsWorn) {
    addPuppet();
    wearTop(R"({"RemoveAttachment": {"locator": "eyes/open", "conditions": [{"NestedCondition": {"useOrLogic": true,
        "conditions": [{"SkinIsPresentCondition": "wardrobe/tee"},
                       {"TemplateIsPresentCondition": ["wardrobe/hat_places", "wardrobe/top"]}]}}]}},
        {"SpriteReplacement": {"locator": "top", "texture": "tee",
                               "conditions": [{"TemplateIsPresentCondition": "wardrobe/hat_places"}]}})");
    EXPECT_FALSE(shows(Top));
    wear("wardrobe/cap");
    step();
    EXPECT_TRUE(shows(Top));
    // The eyes would go if either part held, but the tee is not worn, and the cap brings the
    // template without belonging to the top's group. The top's own condition names no group, so
    // the cap is enough for it.
    EXPECT_TRUE(shows(Eyes)) << "the cap is not of that group";
}

TEST_F(FigureSkinsTest, TheInnermostVariantWinsAndAPaletteFallsBack) {
    addPuppet();
    setSkinColor("cocoa");
    addAssets(format(R"({{"inner": {}}})", top(R"({"TovoSpineAnimationSkinAssetOverride": {"source": "wardrobe/stripes",
        "textureOverrides": {"stripes": "tee"}, "paletteOverrides": {"colors/rainbow": "colors/knit"}}})")));
    const auto outer = wearTop(R"({"TovoSpineAnimationSkinAssetOverride": {"source": "own/inner",
        "paletteOverrides": {"colors/rainbow": "colors/cloth"}}})");
    step();
    // Both variants replace the rainbow palette, and the inner one's choice, knit, counts. Had the
    // outer one won, the top would be CORAL, which `wearTop` picks from the cloth palette.
    EXPECT_THAT(colors()[2], Looks(COCOA));
    EXPECT_THAT(outer->GetTextures(*templates), ElementsAre(load<TexturesProviderForTovo>("tee")));

    // The same list goes through all three calls, and it has to be still empty after the first
    // two, so the one palette found at the end comes from the last call.
    TovoSpineAnimationSkinAsset::Palettes reported;
    outer->GetThisSlotColorPalettes_CanHaveDuplicates(reported, *templates);
    skin("own/inner")->GetSharedColorPalettes_CanHaveDuplicates(reported, *templates);
    EXPECT_THAT(reported, IsEmpty());
    skin("own/inner")->GetThisSlotColorPalettes_CanHaveDuplicates(reported, *templates);
    EXPECT_THAT(reported, ElementsAre(palette("colors/knit")));
}

TEST_F(FigureSkinsTest, AMaterialGivesWayToTheReplacementsAndThenToTheSubstitutes) {
    for (const char* name : {"entry", "own", "substitute", "place"}) {
        assets().addFile(format("puppet/{}.material.json", name), R"({"shader": "figures/palette"})");
    }
    addAssets(R"({
        "tinted": {"TovoAnimationColorsPalette": {"purpose": "Clothing",
            "colors": {"red": {"color1": "#ff0000", "customMaterial": "entry"}}}},
        "entry": {"TovoSpineAnimationSkinAssetBase": {"skins": [{"SpriteReplacement": {"locator": "top",
            "texture": "tee", "colorsPaletteOverride": "own/tinted"}}]}},
        "own": {"TovoSpineAnimationSkinAssetBase": {"skins": [{"SpriteReplacement": {"locator": "top",
            "texture": "tee", "colorsPaletteOverride": "own/tinted", "materialOverride": "own"}}]}}})");
    addPuppet(R"("skinsToApplyByDefault": [])");
    const auto materialOnTop = [&](std::string_view operation, bool byPlace) {
        const auto worn = wearTop(operation);
        // `wearTop` chose an entry of the cloth palette, so the skin is set again with "red", the
        // entry that brings a material of its own.
        figure->SetSkin(worn->group(), worn, {{palette("own/tinted"), Index("red")}});
        SkinUpdateOptions options;
        if (byPlace) {
            options.sourceMaterialOverridesByLocator.set({"", "top", "top"}, load<Material>("place"));
        }
        // The options are given to this one update only, and the material is read after a further
        // frame.
        figure->ForcedManualUpdate(tracker, options);
        step();
        return piece(Top)->page.material->name();
    };
    // Each case adds one claim to those before it, and the newest has to win: the palette entry's
    // material, then the operation's own, then the variant's substitute for that, then the one
    // given for the place.
    const std::tuple<const char*, bool, Handle<Material>> cases[] = {
        {R"({"TovoSpineAnimationSkinAssetWrapper": "own/entry"})", false, load<Material>("entry")},
        {R"({"TovoSpineAnimationSkinAssetWrapper": "own/own"})", false, load<Material>("own")},
        {R"({"TovoSpineAnimationSkinAssetOverride": {"source": "own/own", "sourceMaterialOverrides": {"own": "substitute"}}})",
         false, load<Material>("substitute")},
        {R"({"TovoSpineAnimationSkinAssetOverride": {"source": "own/own", "sourceMaterialOverrides": {"own": "substitute"}}})",
         true, load<Material>("place")},
    };
    std::set<std::string> names;
    for (const char* name : {"entry", "own", "substitute", "place"}) {
        names.insert(load<Material>(name)->name());
    }
    // The cases compare materials by name, which would prove nothing if two of the four shared
    // one.
    ASSERT_EQ(names.size(), 4);
    for (const auto& [operation, byPlace, expected] : cases) {
        EXPECT_EQ(materialOnTop(operation, byPlace), expected->name()) << operation;
    }
}

TEST_F(FigureSkinsTest, TemplatesAreResolvedOnceUntilTheCacheForgetsThem) {
    addAssets(
        R"({"t": {"TovoSpineAnimationSkinTemplatesAsset": {"templates": {"x": ["top", "hat"], "y": "hair", "z": "head"}}},
        "a": {"TovoSpineAnimationSkinAssetBase": {"skins": [{"ImplementTemplates": ["t",
            {"x": "tee", "y": {"texture": "hair", "disable": true}, "w": "cap"}]}]}}})");
    // The cast is unchecked and holds only as long as the first operation of "own/a" is an
    // ImplementTemplates.
    const auto& implement =
        static_cast<const ImplementTemplates&>(*load<TovoSpineAnimationSkinAssetBase>("own/a")->skins()[0]);
    // Only x yields places, the top and the hat: y is disabled, z is given no texture, and w is
    // not in the template.
    EXPECT_THAT(ToVector(*implement.buildReplacements(), [](const auto& one) { return one.locator().slotName; }),
                ElementsAre("top", "hat"));

    const auto kept = templates->GetCached(implement);
    EXPECT_EQ(templates->GetCached(implement), kept);
    templates->InvalidateCache(implement);
    // The same operation gives an unequal result after the cache forgot it, so a template edited
    // meanwhile is read afresh. The cache that keeps nothing gives a new result for each call.
    EXPECT_NE(templates->GetCached(implement), kept);
    EXPECT_NE(NoOpTemplatesCache::instance().GetCached(implement), NoOpTemplatesCache::instance().GetCached(implement));
}

TEST_F(FigureSkinsTest, ABadOperationIsLoggedAndTheRestGoOn) {
    addPuppet();
    const std::pair<const char*, const char*> cases[] = {
        {R"({"SpriteReplacement": ["tail", "tee"]})", "No such slot `tail` found in ````/tail/tail"},
        {R"({"RemoveAttachment": "x/hat/hat"})", "No such skin `x` found in"},
        {R"({"SpriteReplacement": ["top/x", "tee"]})", "No such attachment `x` found in `default`/``/top/x"},
        {R"({"SpriteReplacement": "hat"})", "Texture was not set for `SpriteReplacement`!"},
        {R"({"UseSkeletonVisual": "Wig"})", "Skin Wig not found in skeleton data."},
        {R"({"OverrideTransformRotation": ["hip", 5]})", "Bone `hip` not found in"},
        {R"({"ChangeSortingDataSize": 1})", "Couldn't find InteractableObjectHolder with SpineCharacter"},
        {R"({"RemoveAttachment": {"conditions": ["EnumCondition"]}})", "Error applying skin Remove "},
    };
    for (const auto& [operation, message] : cases) {
        // The faulty operation comes first and a good one follows, so the top shows only if the
        // failure did not stop the rest.
        wearTop(format(R"({}, {{"SpriteReplacement": ["top", "tee"]}})", operation));
        // Taking the errors also empties the log, so a message from one case cannot satisfy the
        // next.
        EXPECT_THAT(log.takeErrors(), Contains(HasSubstr(message)));
        EXPECT_TRUE(shows(Top)) << operation;
    }
    wear("wardrobe/tee", "cloth", "gone");
    figure->UpdateSkinsForEditorAndLog();
    EXPECT_THAT(log.takeErrors(), IsSupersetOf({HasSubstr("paletteIndex=PaletteIdx(gone)!"),
                                                HasSubstr("Attachment not replaced: hair, s=3")}));
}

TEST_F(FigureSkinsTest, AssetsThatIncludeEachOtherAreWalkedOnce) {
    addAssets(
        format(R"({{"a": {}, "b": {},
        "t": {{"TovoSpineAnimationSkinTemplatesAsset": {{"templates": {{"x": ["top", "hat"]}}, "inheritTemplates": ["u"]}}}},
        "u": {{"TovoSpineAnimationSkinTemplatesAsset": {{"templates": {{"x": "hair"}}, "inheritTemplates": ["t"]}}}}}})",
               top(R"({"TovoSpineAnimationSkinAssetWrapper": "b"})"),
               top(R"({"TovoSpineAnimationSkinAssetWrapper": "a"}, {"ImplementTemplates": ["t", {"x": "tee"}]})")));
    addPuppet();
    wear("own/a");
    step();
    EXPECT_TRUE(shows(Top) && shows(Hat));
    // There are two loops, a with b and t with u, and two messages.
    EXPECT_EQ(log.take("includes itself"), 2);
    // Each place is listed once despite the loops, and the template's own places come before the
    // inherited one.
    EXPECT_THAT(ToVector(skin("own/a")->GetAllLocators(*templates), &AttachmentLocator::slotName),
                ElementsAre("top", "hat", "hair"));

    const auto namesake = makeOwned<TovoSpineAnimationSkinTemplatesAsset>();
    namesake->setName("u");
    // Templates are matched by name: this object is not the "u" that was loaded, and a new name is
    // enough to end the match.
    EXPECT_TRUE(skin("own/a")->implementsTemplates(namesake));
    namesake->setName("v");
    EXPECT_FALSE(skin("own/a")->implementsTemplates(namesake));
    EXPECT_GT(log.take("includes itself"), 0);
}

TEST_F(FigureSkinsTest, ASkinChangesTheFootprintOfItsWearerAlone) {
    const SceneObject& original = test::makeTemplate(R"({"children": {"Puppet": "puppet/puppet"},
        "InteractableObjectHolder": {"CustomInteractable": {"properties": ["FakeCharacter"],
            "sortingData": {"size": [1, 3, 0.5], "centerOffset": [0.25, 0, 0]}}}})");
    const auto footprintOf = [](const SceneObject& object) {
        return object.requireComponent<InteractableObjectHolder>().GetDefaultSortingData();
    };
    SceneObject& wearer = instantiate(original);
    start(wearer);
    wearTop(R"({"ChangeSortingDataSize": {"setY": 2}})");
    EXPECT_EQ(footprintOf(wearer).collisionSize(), Vector3(1, 2, 0.5f));
    // The centre is lifted by half the new height, 2 / 2 = 1, while the 0.25 to the side is kept
    // from the original data.
    EXPECT_EQ(footprintOf(wearer).localCollisionCenterOffset2D(), Vector2(0.25f, 1));
    // The original must keep its height of 3, so the change may not be written to data that its
    // copies share.
    EXPECT_EQ(footprintOf(original).collisionSize().y, 3);
}

TEST_F(FigureSkinsTest, AFootprintIsLookedForOnlyInTheNearestHolder) {
    SceneObject& outer = test::makeObject(R"({"children": {"Box": {
            "InteractableObjectHolder": {"CustomInteractable": {"sortingData": {"size": [1, 1, 1]}}},
            "children": {"Puppet": "puppet/puppet"}}},
        "InteractableObjectHolder": {"CustomInteractable": {"properties": ["FakeCharacter"],
            "sortingData": {"size": [1, 3, 0.5]}}}})");
    start(*outer.find("Box/Puppet"));
    wearTop(R"({"ChangeSortingDataSize": {"setX": 4, "setY": 2}})");
    // The nearest holder is the box, which has no character. The search stops there and logs,
    // although the next holder up would fit, and that one keeps its size.
    EXPECT_EQ(log.take("Couldn't find InteractableObjectHolder with SpineCharacter in parents of Puppet"), 1);
    EXPECT_EQ(outer.requireComponent<InteractableObjectHolder>().GetDefaultSortingData().collisionSize(),
              Vector3(1, 3, 0.5f));
}

TEST_F(FigureSkinsTest, APreviewShowsThePictureTheRightWayRound) {
    const auto mesh = makeOwned<Mesh>();
    const Owned<Material> material = load<TexturesProviderForTovo>("stripes")->CreateDataForMeshPreview(
        *assets().load<Material>("figures/palette_preview"), PaletteSettings{palette("colors/rainbow"), Index("up")},
        *mesh);
    EXPECT_NEAR(mesh->bounds().max().x, 8.f / 9, 1e-5f);
    auto& renderer = spawn<MeshRenderer>();
    renderer.setMesh(mesh);
    renderer.setSharedMaterial(material);
    renderer.transform().setPosition({1, 1, 0});
    const Image image = capture();
    // The mesh reaches 8/9 of a unit to the side of column 100, so the eight stripes run from
    // about 11 to 189, each some 22 wide. Columns 22 and 178 are the middles of the first and the
    // last, which a mirrored picture would swap.
    EXPECT_THAT(image.at(22, 100), Looks({1, 0, 0}));
    EXPECT_THAT(image.at(178, 100), Looks(Color::fromHex(0x408080)));
}

TEST_F(FigureSkinsTest, PalettesFindWhateverTheyListAtAnyDepth) {
    addAssets(R"({
        "a": {"TovoAnimationColorsPalette": {"inheritPalettes": ["colors/knit", "b"], "defaultPaletteIndex": "sky"}},
        "b": {"TovoAnimationColorsPalette": {"inheritPalettes": ["a"], "colors": {"third": {"color3": "#8ecbea"}}}}})");
    const auto a = palette("own/a");
    EXPECT_EQ(a->randomEntryOrDefaultIdx(), Index("sky"));
    // The entry sets only its third colour, so the main colour cannot simply be the first channel.
    EXPECT_EQ(a->GetMainColor(Index("third")), SKY);
    // Looking up an entry copes with the loop silently. The calls below go through the whole
    // palette, and they account for the three messages expected at the end.
    EXPECT_THAT(log.takeErrors(), IsEmpty());
    EXPECT_EQ(a->entriesCount(), 3);
    EXPECT_EQ(a->IndexOf(Index("third")), 2);
    EXPECT_EQ(TovoAnimationColorsPaletteIndexReferenceSerialized(a, Index("gone")).Validate().at(0).error,
              "Palette `a` has no entry with index `gone`.");
    EXPECT_EQ(log.take("`a` includes itself"), 3);
    EXPECT_ANY_THROW(a->isShared());
}

TEST_F(FigureSkinsTest, ColorsShareTexelsUntilTheTextureIsFull) {
    const auto indicesOf = [&](const std::vector<Color>& channels) {
        const auto single = makeOwned<SingleEntryPalette>();
        for (std::size_t i = 0; i < channels.size(); ++i) {
            single->entry().SetColor(ColorEntry::CHANNELS[i], channels[i]);
        }
        return materials->FindColorIndices(PaletteSettings{single.handle(), {}});
    };
    // Texels are numbered from 1 in the order in which colours first appear, and a repeated colour
    // gets its old number. Channels that are not set get 0, and so does a colour with next to no
    // opacity.
    EXPECT_THAT(indicesOf({CORAL, SKY.withAlpha(0.00005f), SKY, CORAL}), ElementsAre(1, 0, 2, 1, 0, 0, 0, 0));
    // The number is given out at once, but the texture is written only when a frame passes.
    EXPECT_EQ(materials->palettesTexture()->readPixels().at(2, 0), Color32());
    step();
    EXPECT_EQ(materials->palettesTexture()->readPixels().at(2, 0), Color32::from(SKY));

    // Fills the texels from 3 to 16382, one for each new colour, and leaves just the last of 128 *
    // 128 = 16384 free.
    for (int i = 3; i < 128 * 128 - 1; ++i) {
        indicesOf({Color(static_cast<float>(i), 0, 0)});
    }
    // PEACH takes the last texel, COCOA finds none and falls back to 0 with a message, and SKY is
    // still found at 2, so known colours go on working when the texture is full.
    EXPECT_THAT(indicesOf({PEACH, COCOA, SKY}), ElementsAre(16383, 0, 2, 0, 0, 0, 0, 0));
    EXPECT_EQ(log.take("the palette texture is full"), 1);
}

TEST_F(FigureSkinsTest, IndicesReachTheShaderBitForBit) {
    // Three numbers share 32 bits, the first two with 11 each and the third with 10: 1 + (1 << 11)
    // + (1 << 22) = 0x00400801.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Encode3Uints(1, 1, 1)), 0x00400801);
    // The limits are 2047, 2047 and 1023. The first and the third number are one too high, so both
    // are clamped and logged, which fills all the bits.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Encode3Uints(2048, 2047, 1024)), 0xffffffff);
    EXPECT_EQ(log.take("Hard limit reached."), 2);

    // With these before it, the rainbow's fifth colour is texel 1022, which makes its float no number.
    for (int i = 1; i < 1018; ++i) {
        const auto single = makeOwned<SingleEntryPalette>();
        // The blues start at 2 and not at 1, since the rainbow has a pure blue that would share
        // the texel and shift the count. These colours take 1 to 1017, so the rainbow gets 1018 to
        // 1025.
        single->entry().SetColor(ColorEntry::ChannelId::Color1, Color(0, 0, static_cast<float>(i + 1)));
        materials->FindColorIndices(PaletteSettings{single.handle(), {}});
    }
    addPuppet(R"("skinsToApplyByDefault": [])");
    wear("wardrobe/stripes", "rainbow", "up");
    figure->ForcedManualUpdate(tracker);
    EXPECT_EQ(log.take("Palette index 1025 is greater than 1023."), 1);
    // 1022 in the top ten bits sets all eight exponent bits, and the other numbers make the rest
    // non-zero, which is how a float spells NaN. Any arithmetic on this value on its way to the
    // shader could lose the bits.
    EXPECT_TRUE(std::isnan(figure->skeletonAnimation().mesh().channels()[0][2].z));
    const Image image = capture();
    EXPECT_THAT(image.at(85, 10), Looks({0, 0, 1}));
    // The fifth stripe, whose number travels inside that NaN, still has to show its own colour.
    EXPECT_THAT(image.at(105, 10), Looks({0, 1, 1}));
}

} // namespace

} // namespace dv::game
