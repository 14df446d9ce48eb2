// The pictures of the item buttons: how the preview model is placed, and the models and textures that they use.

#include "game/character_editor/previews.h"

#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "game/character_editor/form_data.h"
#include "game/character_editor/item_id.h"
#include "game/characters/character.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_assets.h"
#include "game/objects/init_parameters.h"
#include "support/game/character_editor_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;
using ::testing::HasSubstr;
using ::testing::Not;

// The fit is worked out from plain numbers here, with no scene or character, so that the scale and
// the position can be checked by hand.
TEST(CharacterEditorPreviewTest, CentringFillsTheCameraWithTheLargerSideAndLeavesEmptyBoundsAlone) {
    // Orthographic size 5, bounds 2 wide and 4 high, zoom 1.
    const auto fit =
        FitCenteredScreenshot(Some(Bounds::fromSize(Vector3(1, 2, 0), Vector3(2, 4, 0))), 5, 1, Vector2(0.5f, 0));
    // This has to be an assertion, since the lines below dereference the result.
    ASSERT_TRUE(fit);
    // A camera of orthographic size 5 sees 10 units of height. The larger side of the bounds is 4,
    // so the scale is 10 / 4 = 2.5. The width of 2 would have given 5 and cut off the top and the
    // bottom.
    EXPECT_FLOAT_EQ(fit->scale, 2.5f);
    // The offset moves the centre before the scale applies: -(1 + 0.5) * 2.5 = -3.75. Upwards
    // there is no offset, so y is -2 * 2.5 = -5.
    EXPECT_FLOAT_EQ(fit->modelPositionInCameraSpace.x, -3.75f);
    EXPECT_FLOAT_EQ(fit->modelPositionInCameraSpace.y, -5.f);
    // Mirroring negates x alone; y and z keep the scale.
    EXPECT_EQ(ScreenshotTargetScale(2.5f, true), Vector3(-2.5f, 2.5f, 2.5f));

    // An item that shows nothing: no infinite scale, no NaN position.
    EXPECT_EQ(FitCenteredScreenshot(Some(Bounds{Vector3(3, 3, 0), Vector3(0, 0, 0)}), 5, 1, Vector2()), None);
    EXPECT_EQ(FitCenteredScreenshot(None, 5, 1, Vector2()), None);
}

// The queue is keyed: a second request under a waiting key takes over that key's place instead of
// joining the end.
TEST(CharacterEditorPictureQueueTest, AFewPicturesAFrameInTheOrderAskedAndALaterRequestReplacesAWaitingOne) {
    ItemPictureQueue queue;
    std::string rendered;
    for (const char* key : {"a", "b", "c", "d"}) {
        // The key is captured by value because the loop variable is gone by the time that the
        // picture is rendered. The string is captured by reference and must outlive the queue's
        // runs.
        queue.Request(key, [&rendered, key] { rendered += key; });
    }
    // The capital letter tells the new request from the one it replaces. The count stays at 4, and
    // the B comes out between a and c.
    queue.Request("b", [&rendered] { rendered += "B"; });
    EXPECT_EQ(queue.waiting(), 4U);
    // Four requests wait and the first frame renders three of them, which leaves d for the second
    // frame.
    EXPECT_EQ(queue.RunFrame(), ItemPictureQueue::PER_FRAME);
    EXPECT_EQ(rendered, "aBc");
    EXPECT_EQ(queue.RunFrame(), 1);
    EXPECT_EQ(rendered, "aBcd");
    // A frame with nothing waiting is allowed and renders nothing.
    EXPECT_EQ(queue.RunFrame(), 0);
}

// It adds nothing to its base; it gives the tests that need a scene and a doll a suite name of
// their own.
class CharacterEditorScreenshotTest : public CharacterEditorTest {};

TEST_F(CharacterEditorScreenshotTest, OneModelServesEveryPictureOfAFormAndTexturesGoBackToThePool) {
    open();
    const InteractableObjectInitParameters& services = *commonArgs().initParameters;
    SceneObject& target = SceneObject::create("ScreenshotTarget");
    Camera& camera = SceneObject::create("ScreenshotCamera").addComponent<Camera>();
    camera.transform().setPosition(Vector3(10000, 10000, 9990));
    camera.setOrthographicSize(5);
    DisposableTracker tracker;
    // The maker is tied to the outer tracker, while each picture below gets a tracker of its own.
    // Disposing the outer one ends the pool, which the last part of the test relies on.
    SpineCharacterScreenshotMaker maker(&target.transform(), &camera, Vector2Int(64, 64),
                                        {services.spineMaterialsCache, services.audio, services.clothesSettings,
                                         services.cache, services.templatesCache},
                                        tracker);
    // Warmed up, the form's model is made at once and rests apart until its first picture.
    maker.WarmUp(std::vector<CharacterFormDataResolved>{form("doll"), {}});
    // The list held two entries, the second of them empty. One child shows that the empty entry
    // made no model and caused no failure.
    const int models = target.transform().childCount();
    ASSERT_EQ(models, 1);
    const Handle<SpineCharacter> model = maker.PreviewModel(*formAsset("doll"));
    ASSERT_TRUE(model);
    // The model waits far away from the camera, which was placed around 10000, so it cannot show
    // up in a picture before its turn.
    EXPECT_EQ(model->rootTransform().transform().localPosition(), Vector3(11000, 11000, 11000));
    EXPECT_EQ(maker.PreviewModel(*formAsset("doll")), model);
    // Warming up a form that already has its model must not build a second one, hence the same
    // child count as before.
    maker.WarmUp(std::vector<CharacterFormDataResolved>{form("doll")});
    EXPECT_EQ(target.transform().childCount(), models);

    {
        // This tracker owns the texture of one picture. Disposing it is what hands the texture
        // back to the maker.
        DisposableTracker picture;
        const Handle<RenderTexture> texture =
            maker.TakeScreenshotOfPreviewModel(picture, *model, 1, Vector2(), None, "test", true, true);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->size(), Vector2Int(64, 64));
        // Centred and mirrored, at a finite size.
        const Vector3 scale = target.transform().localScale();
        EXPECT_LT(scale.x, 0);
        EXPECT_TRUE(std::isfinite(scale.y));
        // Equal sizes with opposite signs: the picture is flipped but not stretched.
        EXPECT_FLOAT_EQ(scale.x, -scale.y);
        // A texture that a picture still holds does not count as idle; it does so after the
        // tracker is disposed.
        EXPECT_EQ(maker.idleTextures(), 0U);
        picture.Dispose();
        EXPECT_EQ(maker.idleTextures(), 1U);
    }

    // A texture that comes back after the pool is gone is dropped.
    DisposableTracker late;
    maker.TakeScreenshotOfPreviewModel(late, *model, 1, Vector2(0.5f, 0), None, "test", false, false);
    // Both flags are off this time. The earlier picture left a negative x scale on the same
    // target, so a scale of 1 also shows that nothing of it is carried over.
    EXPECT_FLOAT_EQ(target.transform().localScale().x, 1);
    // The order matters: the maker's tracker goes first, while the late picture still holds its
    // texture. The count must then stay at 0 instead of rising to 1.
    tracker.Dispose();
    late.Dispose();
    EXPECT_EQ(maker.idleTextures(), 0U);
}

// A picture that asks for the item's own attachments gets those whose conditions hold on the model, and no others.
TEST_F(CharacterEditorScreenshotTest, AnItemCanAddTheAttachmentsThatItTouchesNowToWhatThePictureShows) {
    // The first removal has no condition, so it counts whatever the model's state is. The second
    // counts while the freckled variable is true.
    addFile("test/doll/marks.assets.json", R"({
      "mark": {"TovoSpineAnimationSkinAsset": {"forGroup": "wardrobe/test_lap", "skins": [
        {"RemoveAttachment": {"locator": "lap/always"}},
        {"RemoveAttachment": {"locator": "lap/freckles", "conditions": [{"BoolCondition": "test/doll/variables/freckled"}]}}]}}
    })");
    // Two forms whose only group pictures its items with and without the item's own attachments.
    const auto formWith = [](const std::string& preview) {
        // Doubled braces are literal ones for the formatter. The single empty pair takes the
        // preview's own JSON, whose braces need no doubling because arguments are not scanned
        // again.
        return format(R"({{"CharacterEditorFormData": {{"characterTemplateMesh": "test/doll", "categories": [
          {{"label": "Look", "subCategories": [{{"label": "Lap", "groupFilter": [
            {{"SkinPartsGroup": {{"group": "test/doll/wardrobe/test_lap",
                                "itemPreviewData": {{"ItemPreviewUsingSpineRigCenteredData": {}}}}}}}]}}]}}]}}}})",
                      preview);
    };
    // The two records differ in one setting, so a difference between their pictures can come from
    // nothing else.
    addFile("editor/pictures.assets.json",
            format(R"({{"pictures": {}, "listedOnly": {}}})",
                   formWith(R"({"addLocatorsFromAssetItself": true, "showAttachmentsWhitelist": ["hand/listed"]})"),
                   formWith(R"({"showAttachmentsWhitelist": ["hand/listed"]})")));
    open();
    const auto previewOf = [](const std::string& name) {
        // An address is the file's path without its ending, then the key in it: "listedOnly"
        // becomes editor/pictures/listedOnly.
        const Handle<CharacterEditorFormData> form = assets().load<CharacterEditorFormData>("editor/pictures/" + name);
        return form->categoriesThisOnly()[0]
            .subCategories()[0]
            .groupFilter()[0]
            ->maybeItemPreviewData()
            .as<ItemPreviewUsingSpineRig>();
    };
    SpineCharacter& model = spawnDoll();
    DisposableTracker tracker;
    const CharacterEditorItemId mark(dollAsset<TovoSpineAnimationSkinAssetBase>("marks/mark"));
    const auto shownWith = [&](const std::string& preview, bool freckled) {
        // The variable must be set before the edits are applied, because the conditions are tested
        // against the model as it is at that moment.
        model.animationInit().SetBool(dollAsset<TovoSpineBoolAsset>("variables/freckled"), freckled);
        ApplyCommonSkinEditsForPreview(mark, model, *previewOf(preview), true,
                                       *commonArgs().initParameters->templatesCache, tracker);
        // The whitelist is visible here through the error log. Taking the errors also empties the
        // log, so the next call cannot find the line of an earlier one.
        for (const std::string& error : log.takeErrors()) {
            if (error.starts_with("locatorsWhitelist:")) {
                return error;
            }
        }
        return std::string("no whitelist logged");
    };
    const std::string freckled = shownWith("pictures", true);
    EXPECT_THAT(freckled, HasSubstr("listed"));
    EXPECT_THAT(freckled, HasSubstr("always"));
    EXPECT_THAT(freckled, HasSubstr("freckles"));
    // Same item and same preview as before; the variable alone has changed, and with it the
    // conditional attachment drops out.
    const std::string plain = shownWith("pictures", false);
    EXPECT_THAT(plain, HasSubstr("always"));
    EXPECT_THAT(plain, Not(HasSubstr("freckles")));
    // The model is freckled again, so the missing attachment is due to the preview's setting and
    // not to a condition.
    EXPECT_THAT(shownWith("listedOnly", true), Not(HasSubstr("always")));
    tracker.Dispose();
}

TEST_F(CharacterEditorScreenshotTest, TheCameraSeesTheModelInAWindowOfAnyScale) {
    open();
    const InteractableObjectInitParameters& services = *commonArgs().initParameters;
    // As in the window that a location's HUD shows, whose canvas is a hundredth of the title's.
    for (const float windowScale : {0.01f, 1.f, 1.39f}) {
        SCOPED_TRACE(windowScale);
        SceneObject& window = SceneObject::create("Window");
        window.transform().setLocalScale(Vector3(windowScale));
        SceneObject& rig = SceneObject::create("Pictures");
        // Keeping the local values lets the window's scale reach the rig and, through it, the
        // target and the camera.
        rig.transform().setParent(&window.transform(), Keep::Local);
        rig.transform().setLocalPosition(Vector3(-40000, 40000, 0));
        SceneObject& target = SceneObject::create("Target");
        target.transform().setParent(&rig.transform(), Keep::Local);
        Camera& camera = SceneObject::create("Camera").addComponent<Camera>();
        camera.transform().setParent(&rig.transform(), Keep::Local);
        // The distance is in the rig's units: in a window of scale 0.01 these ten units would be a
        // tenth of a unit in the world.
        camera.transform().setLocalPosition(Vector3(0, 0, -10));
        camera.setOrthographicSize(1);

        DisposableTracker tracker;
        SpineCharacterScreenshotMaker maker(&target.transform(), &camera, Vector2Int(64, 64),
                                            {services.spineMaterialsCache, services.audio, services.clothesSettings,
                                             services.cache, services.templatesCache},
                                            tracker);
        // Checked right after the maker is built, since its constructor has to undo the window's
        // scale. At 0.01 that takes a factor of 100.
        EXPECT_NEAR(camera.transform().lossyScale().x, 1, 1e-4);
        // The model stands where the target is, which must lie between the camera's clip planes.
        const View view = camera.view(Vector2Int(64, 64));
        const float z = target.transform().position().z;
        EXPECT_LT(view.min.z, z);
        EXPECT_GT(view.max.z, z);
        // The maker's things are released while the target and the camera still exist; destroying
        // the window then clears the scene for the next scale.
        tracker.Dispose();
        window.destroy();
    }
}

// What a picture shows: the listed attachments, then those of the listed skins, with duplicates kept; the authoring
// aid adds a skin's attachments only once however often it is given the skin.
TEST_F(CharacterEditorScreenshotTest, AWhitelistKeepsItsDuplicatesAndTheAuthoringAidAddsOnlyWhatIsMissing) {
    addFile("test/doll/marks.assets.json", R"({
      "mark": {"TovoSpineAnimationSkinAsset": {"forGroup": "wardrobe/test_lap", "skins": [
        {"RemoveAttachment": {"locator": "lap/always"}}, {"RemoveAttachment": {"locator": "lap/freckles"}}]}}
    })");
    addFile("editor/lists.assets.json", R"({"twice": {"CharacterEditorFormData": {"categories": [
      {"label": "Look", "subCategories": [{"label": "Lap", "groupFilter": [
        {"SkinPartsGroup": {"group": "test/doll/wardrobe/test_lap", "itemPreviewData": {
          "ItemPreviewUsingSpineRigCenteredData": {"showAttachmentsWhitelist": ["lap/freckles"],
                                                   "showAttachmentsWhitelistCopyFrom": ["test/doll/marks/mark"]}}}}
      ]}]}]}}})");
    open();
    ITemplatesCache& templatesCache = *commonArgs().initParameters->templatesCache;
    const auto labelsOf = [](const std::vector<AttachmentLocator>& locators) {
        return ToVector(locators, [](const AttachmentLocator& locator) { return locator.labelText(); });
    };
    const Handle<CharacterEditorFormData> form = assets().load<CharacterEditorFormData>("editor/lists/twice");
    const auto listed = form->categoriesThisOnly()[0]
                            .subCategories()[0]
                            .groupFilter()[0]
                            ->maybeItemPreviewData()
                            .as<ItemPreviewUsingSpineRig>();
    ASSERT_TRUE(listed);
    // One entry comes from the list and two from the copied skin. The matcher compares order and
    // count, so a merged duplicate would fail.
    EXPECT_THAT(labelsOf(listed->GetShowAttachmentsWhitelist(templatesCache)),
                ::testing::ElementsAre("lap/freckles", "lap/always", "lap/freckles"));

    ItemPreviewUsingSpineRigCenteredData aided;
    const auto& mark = *dollAsset<TovoSpineAnimationSkinAssetBase>("marks/mark");
    // The first call adds two locators; the second finds both present and adds none.
    aided.editor_addLocatorsFrom(mark);
    aided.editor_addLocatorsFrom(mark);
    EXPECT_FALSE(aided.editor_addLocatorsFrom());
    EXPECT_THAT(labelsOf(aided.GetShowAttachmentsWhitelist(templatesCache)),
                ::testing::ElementsAre("lap/always", "lap/freckles"));
}

// A form whose default record is missing or is no record starts its new characters from the empty record.
TEST(CharacterEditorFormRefTest, ADefaultRecordThatIsNoRecordLogsTwiceAndGivesNothing) {
    // The texts include JSON that breaks off and valid JSON of the wrong kind, an array where an
    // object is needed.
    for (const char* text : {"", "{\"broken", "[1, 2]"}) {
        SCOPED_TRACE(text);
        LogWatcher log;
        const CharacterEditorFormDataWithCharacterRef entry(text);
        EXPECT_FALSE(entry.parseDefaultCharacterSaveData());
        // Taking the announcement removes it from the log, which leaves the exception itself as
        // the one remaining error.
        EXPECT_EQ(log.take("Failed to parse default character save data! See next exception."), 1);
        EXPECT_EQ(log.takeErrors().size(), 1U);
    }
}

} // namespace
} // namespace dv::game
