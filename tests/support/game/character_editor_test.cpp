/*
 * Prepares the settings and forms that the character editor reads, and gives tests short ways to
 * make what the editor works on: resolved forms, save files, slot records, spawned dolls and a
 * catalogue. The two JSON texts are registered as asset files in SetUp, and their entries refer to
 * each other and to the doll's assets by address. The remaining helpers load from those addresses
 * or act on a live character.
 */
#include "support/game/character_editor_test.h"

#include "engine/storage/data_folder.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/saving/object_location.h"
#include "game/saving/spawning.h"
#include "services/bundles/bundle_cache.h"

namespace dv::test {

using namespace dv::game;

namespace {

// Registered as "editor/settings.assets.json", so the entry "clothes" has the address
// "editor/settings/clothes". Each item of characterForms pairs a character template with the form
// to use for it, and each formRef must match an entry of FORMS.
constexpr auto SETTINGS = R"({
  "clothes": {"ClothesSettings": {
    "defaultClothingItemTemplate": "test/doll/garment",
    "defaultHandHeldAnimationForLeftHand": "test/doll/moves/hold_far",
    "defaultHandHeldAnimationForRightHand": "test/doll/moves/hold_near",
    "defaultHandReachAnimationForLeftHand": "test/doll/moves/reach_far",
    "defaultHandReachAnimationForRightHand": "test/doll/moves/reach_near",
    "applyClothesActionsRef": "test/doll/settings/on_dressed",
    "characterForms": [
      {"characterTemplateMesh": "test/doll", "formRef": "editor/forms/doll"},
      {"characterTemplateMesh": "test/tall", "formRef": "editor/forms/tall"}
    ]
  }}
})";

// The entry names become the last part of the address, as in "editor/forms/doll". The tall form
// lists no categories, so it also serves as a form with nothing to show.
constexpr auto FORMS = R"({
  "doll": {"CharacterEditorFormData": {"characterTemplateMesh": "test/doll", "categories": [
    {"label": "Look", "subCategories": [
      {"label": "Head", "analyticsName": "head", "groupFilter": [
        {"SkinPartsGroup": {"group": "test/doll/wardrobe/test_head"}}]}]}]}},
  "tall": {"CharacterEditorFormData": {"characterTemplateMesh": "test/tall"}}
})";

} // namespace

CharacterEditorTest::CharacterEditorTest() {
    // Replaces the address that the base constructor has just set, and does so before any SetUp
    // runs.
    clothesSettingsAddress = "editor/settings/clothes";
}

void CharacterEditorTest::SetUp() {
    CharacterTest::SetUp();
    addFile("editor/settings.assets.json", SETTINGS);
    addFile("editor/forms.assets.json", FORMS);
    // Takes everything from the doll but its scale: a height of 2.3 becomes 2.76.
    addTemplate(TALL, R"({"extends": "test/doll", "scale": [1, 1.2, 1]})");
}

CharacterFormDataResolved CharacterEditorTest::form(const std::string& name) const {
    const Handle<CharacterEditorFormData> asset = formAsset(name);
    // A form may name no template. Nothing is loaded then, and the resolved form carries a null
    // template, as it does when loading gives nothing.
    const bool hasTemplate = !asset->characterTemplateMesh().addressStr().empty();
    const auto loaded =
        hasTemplate ? asset->characterTemplateMesh().LoadCustomInteractableTemplate(commonArgs().bundleCache()) : None;
    return {asset, std::make_shared<const CharacterSaveDataResolved>(), loaded ? loaded->first : nullptr};
}

Handle<CharacterEditorFormData> CharacterEditorTest::formAsset(const std::string& name) {
    return engine::assets().load<CharacterEditorFormData>("editor/forms/" + name);
}

CharacterEditorSaveFile CharacterEditorTest::loadFileWith(const std::string& text) {
    // The name must be the one that the loader below looks for, and the text is written as it is,
    // so a test can also pass a malformed file.
    dataFolder().write("Save_CharacterEditorV2.dat", text);
    return CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
}

CharacterEditorSaveDataResolved CharacterEditorTest::recordOf(const SpineCharacter& character, std::int64_t at,
                                                              const std::string& templateAddress) const {
    return {SpineCharacterAddressableRef(templateAddress),
            std::make_shared<const CharacterSaveDataResolved>(character.CreateSaveData2(false, true)), at};
}

SpineCharacter& CharacterEditorTest::spawnSlotDoll(int idx, float x, const std::string& templateAddress) {
    // The id comes from the slot's index and the template together, so the same template address
    // must be used for the id and for the spawn.
    const SpawnableObjectId id = CharacterEditorSaveFile::CharacterId(idx, TemplateAddress{templateAddress});
    const auto holder = Spawning::Spawn(Vector3(x, GROUND_Y, 0), TemplateAddress{templateAddress}, commonArgs(),
                                        {.locationOverride = SpawnableLocation{id}, .fall = true});
    settle();
    return *holder->interactableInit().GetProperty<SpineCharacter>();
}

ClothesCatalogue CharacterEditorTest::catalogue() const {
    // Skins and single garments are filed under the group asset they belong to, while the glove
    // goes into a plain list of assets without a group. The groups and items are the doll's own
    // assets, so they can also be put on a spawned doll.
    ClothesCatalogue catalogue;
    const auto group = [](const std::string& name) {
        return dollAsset<TovoSpineAnimationSkinPartsGroup>("wardrobe/" + name);
    };
    const auto skin = [](const std::string& name) {
        return dollAsset<TovoSpineAnimationSkinAsset>("wardrobe/" + name);
    };
    catalogue.allSkinItemsByGroup.set(group("test_head"), {skin("plain_head"), skin("painted_head")});
    catalogue.allSingleClothingItemsByGroup.set(group("test_hat"),
                                                {dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/cap")});
    catalogue.allSingleClothingItemsByGroup.set(group("test_top"),
                                                {dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/shirt")});
    catalogue.allClothingLibrarySpineMultiSlotAssets.push_back(
        dollAsset<ClothingLibrarySpineMultiSlotAsset>("wardrobe/glove"));
    return catalogue;
}

void CharacterEditorTest::paint(SpineCharacter& character, const std::string& skin) const {
    // Sets the skin on the body part directly, with no editor and no history involved.
    TovoSpineBodyPartTag("head").GetBodyPart(character)->SetSkin(
        dollAsset<TovoSpineAnimationSkinAssetBase>("wardrobe/" + skin), commonArgs().templatesCache());
}

std::string CharacterEditorTest::headSkin(const SpineCharacter& character) const {
    // An unset skin gives an empty name, so tests can compare strings without a null check.
    const auto skin = TovoSpineBodyPartTag("head").GetBodyPart(character)->skin().value();
    return skin ? skin->name() : "";
}

} // namespace dv::test
