// The character editor's window as the game authors it, opened over Home: its slots, the character, the items with
// their pictures and the colours.

#include "drive/ways_back.h"
#include "engine/assets/instantiate.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/audio_manager.h"
#include "game/camera/camera_controller.h"
#include "game/camera/full_screen_world_canvas.h"
#include "game/camera/panel_in_sight.h"
#include "game/character_editor/colour_bar.h"
#include "game/character_editor/editing_parts.h"
#include "game/character_editor/editor_buttons.h"
#include "game/character_editor/save_file.h"
#include "game/character_editor/window.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/emotions/emotions_settings.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/palettes.h"
#include "game/figures/skin_assets.h"
#include "game/figures/skin_templates.h"
#include "game/health/diseases.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/property_save_data.h"
#include "services/bundles/bundle_cache.h"
#include "services/popups/popup_manager.h"
#include "support/game/play_test.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace dv::game {
namespace {

class CharacterEditorWindowTest : public test::PlayTest {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = screenSize;
    }

    /// Opens the game's own window over Home's ground floor by its button, and its editor on the first slot.
    void openTheFirstSlot() {
        showMap();
        visit("HomeGroundFloor");
        player.tap("CharacterEditor");
        player.until("Close", 300);
        // The strip settles on its first slot before a tap opens it.
        stepSeconds(1);
        player.tap("Slot");
        player.until("Randomize", 300);
        stepSeconds(1);
    }

    /// Saves a character in the first slot, whose card then shows its bin.
    void saveACharacterInTheFirstSlot() {
        openTheFirstSlot();
        player.tap("Save");
        player.until("Delete", 300);
    }

    /// Opens the editor of the window's first slot, and gives the window's screen.
    CharacterEditorUIInit& editTheFirstSlot(CharacterEditorUI& ui) {
        CharacterEditorUIInit& screen = *ui.screen();
        screen.strip.ScrollTo(0);
        screen.ClickEntry(0);
        step(3);
        return screen;
    }

    /// Opens the window over Home's ground floor, with three empty slots.
    CharacterEditorUI& open() {
        showMap();
        visit("HomeGroundFloor");
        const PostLoadInitCommonArgs& args = commonArgs();
        ClothesSettingsInit& settings = args.clothesSettings();
        const auto catalogue = std::make_shared<const ClothesCatalogue>(
            finish(ClothesCatalogue::Create(Handle(&settings), Handle(&args.bundleCache()))));
        const Handle<CharacterEditorUI> original = args.bundleCache().Load(settings.backing->characterEditorUITemplate);
        EXPECT_TRUE(original);
        CharacterEditorUI& ui = engine::instantiate(*original, {});

        ShowWindowArgs windowArgs;
        slots.setValue(CharactersState{std::vector<ICharacterSlotResult>(3)});
        windowArgs.savedCharsRx = slots;
        windowArgs.setSlot = [slots = slots](int idx, const ICharacterSlotResult& result) {
            std::vector<ICharacterSlotResult> characters = slots.value().characters;
            characters[std::size_t(idx)] = result;
            slots.setValue(CharactersState{characters});
        };
        FullScreenWorldCanvasInit& canvas = args.cameraController().fullScreenWorldCanvasInit();
        windowArgs.worldCanvasRt = Handle(&canvas.rt());
        windowArgs.worldSpaceCamera = Handle(&args.cameraController().MainCamera());
        windowArgs.worldSpaceCanvasSize = canvas.rectSizeRx();

        CharacterEditorUIInit::Services services;
        services.formDatas = ResolveCharacterForms(settings, args.bundleCache(), args.templatesCache());
        services.clothesSettings = catalogue;
        services.templatesCache = Handle(&args.templatesCache());
        services.spineMaterialsCache = Handle(&args.spineMaterialsCache());
        services.audio = Handle(&args.audioManager());
        services.bundleCache = Handle(&args.bundleCache());
        services.showInterstitial = [] { return Future<Unit>(Unit()); };
        services::PopupManager::Instance()->ShowPopupNewSystem(
            ui.AsWindow(windowArgs, None, None, services, args.characterEditorIsVisibleRx()));
        EXPECT_TRUE(stepUntil([&] { return ui.screen() != nullptr; }));
        step(30);
        return ui;
    }

    void shot(const std::string& name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / (name + ".png"));
        }
    }

    /// The item buttons that show a rendered picture.
    static int picturedItems(CharacterEditorUI& ui) {
        int count = 0;
        for (const ItemButton* button : ui.sceneObject().componentsInChildren<ItemButton>(engine::Inactive::Skip)) {
            if (button->rawImage() && button->rawImage()->sceneObject().isActiveInHierarchy() &&
                button->rawImage()->texture()) {
                ++count;
            }
        }
        return count;
    }

    Vector2Int screenSize{1600, 1000};
    RxRef<CharactersState> slots;
};

TEST_F(CharacterEditorWindowTest, AnEmptySlotStartsAChildWhoseItemsShowHerWearingThemAndATapChangesHerLook) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = *ui.screen();
    ASSERT_EQ(screen.formDatas().size(), 4U) << "the four ages";
    EXPECT_EQ(screen.entriesRx().value().size(), 3U);
    EXPECT_FALSE(screen.isTabletRx().value()) << "1.6 is the phone's";
    shot("character_editor_slots_phone");

    screen.strip.ScrollTo(0);
    screen.ClickEntry(0);
    step(3);
    ASSERT_EQ(screen.stateRx.value(), CharacterEditorUIState::Editor);
    ASSERT_TRUE(screen.instantiatedVisualRx.value());
    // A character that is only shown is never ill: no sickness mark stands over its head.
    const Handle<SpineCharacter> shown = screen.instantiatedVisualRx.value()->instance;
    ASSERT_TRUE(shown);
    EXPECT_FALSE(
        shown->rootTransform().sceneObject().componentsInChildren<DiseaseDot>(engine::Inactive::Include).empty());
    EXPECT_THAT(shown->rootTransform().sceneObject().componentsInChildren<DiseaseDot>(engine::Inactive::Skip),
                ::testing::IsEmpty());
    const Option<MainData> main = screen.mainRx().value();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->itemsPerRow, 2) << "the first tab offers the ages, two a row";

    // Hair: the rig wearing each style, a few pictures a frame.
    screen.categoryIdx.setValue(1);
    screen.subCategoryIdx.setValue(0);
    const auto items = screen.mainRx().value()->items.value();
    ASSERT_GE(items.size(), 12U) << "every hair style of today's people";
    step(1);
    const int afterOneFrame = picturedItems(ui);
    EXPECT_LE(afterOneFrame, ItemPictureQueue::PER_FRAME + 1);
    step(20);
    EXPECT_GE(picturedItems(ui), 8) << "the buttons in sight have their pictures";
    shot("character_editor_hair_phone");

    // The tab that was opened since the first step is a step of its own, before the new hair.
    const std::size_t before = screen.history.historyStack.value().size();
    items.back()->button.onClick();
    EXPECT_EQ(screen.history.historyStack.value().size(), before + 2);
    step(20);
    screen.Undo();
    screen.Undo();
    EXPECT_EQ(screen.history.historyStack.value().size(), before);

    // Tops come in colours: the colour row shows.
    screen.categoryIdx.setValue(2);
    screen.subCategoryIdx.setValue(0);
    step(20);
    EXPECT_TRUE(screen.mainRx().value()->maybePaletteRx.value()) << "the worn top's colours";
    shot("character_editor_tops_phone");

    screen.Save();
    step(5);
    EXPECT_EQ(screen.stateRx.value(), CharacterEditorUIState::Entries);
    EXPECT_FALSE(slots.value().characters[0].isEmpty());
    step(30);
    shot("character_editor_saved_phone");
}

// The pictures of a tab's items come a few a frame. Until its own comes, a button shows a soft figure in its place:
// never an empty white square, nor the picture of another item that it showed before.
TEST_F(CharacterEditorWindowTest, AnItemWhosePictureHasNotComeShowsAFigureInItsPlace) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = editTheFirstSlot(ui);
    ASSERT_EQ(screen.stateRx.value(), CharacterEditorUIState::Editor);
    const auto count = [&] {
        struct Seen {
            int pictured = 0;
            int waiting = 0;
        } seen;
        for (const ItemButton* button : ui.sceneObject().componentsInChildren<ItemButton>(engine::Inactive::Skip)) {
            const engine::SceneObject* waiting = button->sceneObject().find("Body/Waiting");
            EXPECT_NE(waiting, nullptr);
            const bool isWaiting = waiting && waiting->isActiveInHierarchy();
            const bool isShown = button->rawImage()->sceneObject().isActiveInHierarchy();
            EXPECT_FALSE(isShown && !button->rawImage()->texture()) << "an empty picture";
            EXPECT_FALSE(isShown && isWaiting) << "the figure over the picture";
            seen.pictured += isShown ? 1 : 0;
            seen.waiting += isWaiting ? 1 : 0;
        }
        return seen;
    };
    // Hair, then tops and hair again, whose buttons come back from the pool.
    for (const int category : {1, 2, 1}) {
        SCOPED_TRACE(category);
        screen.categoryIdx.setValue(category);
        screen.subCategoryIdx.setValue(0);
        step(1);
        const auto first = count();
        EXPECT_GT(first.waiting, 0);
        EXPECT_LE(first.pictured, ItemPictureQueue::PER_FRAME + 1);
        step(60);
        const auto later = count();
        EXPECT_EQ(later.waiting, 0);
        EXPECT_GE(later.pictured, 8);
    }
}

// What differs between the pictures of one tab of clothes is the garment itself, and it lies round the middle of the
// picture: tops, bottoms, dresses and shoes alike are neither cut off by the card's top edge nor left above an empty
// lower half of it. A top lies a little below the middle, under the face that its picture shows whole.
TEST_F(CharacterEditorWindowTest, EachTabOfClothesPicturesItsGarmentsAtTheMiddleOfTheirCards) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = editTheFirstSlot(ui);
    const auto differs = [](Color32 a, Color32 b) {
        const auto apart = [](std::uint8_t x, std::uint8_t y) { return std::abs(int(x) - int(y)); };
        return std::max({apart(a.r, b.r), apart(a.g, b.g), apart(a.b, b.b), apart(a.a, b.a)}) > 32;
    };
    // The clothes are the third category, and these its tabs in order.
    const std::pair<const char*, int> tabs[] = {{"tops", 0}, {"bottoms", 1}, {"dresses", 2}, {"shoes", 3}};
    for (const auto& [tab, index] : tabs) {
        SCOPED_TRACE(tab);
        screen.categoryIdx.setValue(2);
        screen.subCategoryIdx.setValue(index);
        step(60);
        std::vector<engine::Image> pictures;
        for (const ItemButton* button : ui.sceneObject().componentsInChildren<ItemButton>(engine::Inactive::Skip)) {
            if (button->rawImage() && button->rawImage()->sceneObject().isActiveInHierarchy() &&
                button->rawImage()->texture()) {
                pictures.push_back(button->rawImage()->texture()->readPixels());
            }
        }
        ASSERT_GE(pictures.size(), 4U);
        // Rows counted from the picture's bottom, over every pixel in which another garment's picture differs from
        // the first one's.
        double rows = 0;
        double count = 0;
        for (std::size_t other = 1; other < pictures.size(); ++other) {
            const engine::Image& a = pictures[0];
            const engine::Image& b = pictures[other];
            ASSERT_EQ(a.size(), b.size());
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    if (differs(a.at(x, y), b.at(x, y))) {
                        rows += y;
                        ++count;
                    }
                }
            }
        }
        ASSERT_GT(count, 0) << "the garments look alike";
        const double middle = rows / count / pictures[0].height();
        EXPECT_GT(middle, 0.25) << "the garment stands low in its card";
        EXPECT_LT(middle, 0.6) << "the garment stands high in its card, cut off at the top";
    }
}

// The pictures of the item buttons shown now, in the grid's order; each is also written out when pictures are asked
// for.
std::vector<engine::Image> shownPictures(CharacterEditorUI& ui, const std::string& name) {
    // A button taken back from the pool may stand anywhere among the others.
    std::vector<std::pair<Vector3, const ItemButton*>> placed;
    for (const ItemButton* button : ui.sceneObject().componentsInChildren<ItemButton>(engine::Inactive::Skip)) {
        if (button->rawImage() && button->rawImage()->sceneObject().isActiveInHierarchy() &&
            button->rawImage()->texture()) {
            placed.emplace_back(button->sceneObject().transform().position(), button);
        }
    }
    std::ranges::sort(placed, [](const auto& a, const auto& b) {
        return std::abs(a.first.y - b.first.y) > 1 ? a.first.y > b.first.y : a.first.x < b.first.x;
    });
    std::vector<engine::Image> pictures;
    for (const auto& [at, button] : placed) {
        {
            pictures.push_back(button->rawImage()->texture()->readPixels());
            if (const char* folder = std::getenv("DV_PICTURES")) {
                pictures.back().savePng(std::filesystem::path(folder) /
                                        (name + "_" + std::to_string(pictures.size()) + ".png"));
            }
        }
    }
    return pictures;
}

bool Differs(Color32 a, Color32 b) {
    const auto apart = [](std::uint8_t x, std::uint8_t y) { return std::abs(int(x) - int(y)); };
    return std::max({apart(a.r, b.r), apart(a.g, b.g), apart(a.b, b.b), apart(a.a, b.a)}) > 32;
}

// Picks the age of the edited figure on the first tab, and gives the figure.
SpineCharacter& ChooseForm(CharacterEditorUIInit& screen, int form, const std::function<void(int)>& step) {
    screen.categoryIdx.setValue(0);
    screen.subCategoryIdx.setValue(0);
    step(10);
    screen.mainRx().value()->items.value().at(std::size_t(form))->button.onClick();
    step(10);
    const Option<CharacterEditorInstance> visual = screen.instantiatedVisualRx.value();
    EXPECT_TRUE(visual && visual->instance);
    return *visual->instance;
}

// Blue eyes: no other colour of the figure or her clothes is theirs.
bool IsBlueIris(Color32 p) {
    const Color32 iris{0x4f, 0x94, 0xc9, 0xff};
    const auto near = [](std::uint8_t x, std::uint8_t y) { return std::abs(int(x) - int(y)) <= 2; };
    return p.a > 250 && near(p.r, iris.r) && near(p.g, iris.g) && near(p.b, iris.b);
}

// Gives the figure being edited blue eyes, as a change in the editor would, so that her pictures are taken again.
void GiveBlueEyes(CharacterEditorUIInit& screen, SpineCharacter& character, auto& templates,
                  const std::function<void(int)>& step) {
    Handle<TovoAnimationColorsPalette> eyes;
    for (const auto& [palette, index] : character.animationInit().activeSharedColorPalettes()) {
        eyes = palette && palette->name() == "eyes" ? palette : eyes;
    }
    ASSERT_TRUE(eyes);
    character.animationInit().SetSharedColorPalette(eyes, TovoAnimationColorsPaletteIndex("blue"));
    character.skinsAreDirty = true;
    screen.history.RecordAfterChange(screen.instantiatedVisualRx.value()->formData, character, None, templates);
    step(5);
}

// A picture of an item shows the eyes of the figure whole or not at all, in every tab and at every age: none is cut off
// by the card's edge through the eyes, as the tops', the dresses' and the mouths' were.
TEST_F(CharacterEditorWindowTest, NoItemsPictureCutsTheFigureOffAtTheEyes) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = editTheFirstSlot(ui);
    const auto stepping = [this](int frames) { step(frames); };
    for (int form = 0; form < 4; ++form) {
        SCOPED_TRACE(form);
        GiveBlueEyes(screen, ChooseForm(screen, form, stepping), commonArgs().templatesCache(), stepping);
        const Option<CharacterEditorInstance> visual = screen.instantiatedVisualRx.value();
        ASSERT_TRUE(visual && visual->instance);

        int withEyes = 0;
        const auto& categories = visual->categories;
        for (int c = 0; c < int(categories.size()); ++c) {
            for (int sub = 0; sub < int(categories[std::size_t(c)]->subCategories().size()); ++sub) {
                const std::string tab = categories[std::size_t(c)]->subCategories()[std::size_t(sub)].label();
                SCOPED_TRACE(tab);
                screen.categoryIdx.setValue(c);
                screen.subCategoryIdx.setValue(sub);
                step(60);
                for (const ItemButton* button :
                     ui.sceneObject().componentsInChildren<ItemButton>(engine::Inactive::Skip)) {
                    if (!button->rawImage() || !button->rawImage()->sceneObject().isActiveInHierarchy() ||
                        !button->rawImage()->texture()) {
                        continue;
                    }
                    const engine::Image picture = button->rawImage()->texture()->readPixels();
                    int lowest = picture.height();
                    int highest = -1;
                    for (int y = 0; y < picture.height(); ++y) {
                        for (int x = 0; x < picture.width(); ++x) {
                            if (IsBlueIris(picture.at(x, y))) {
                                lowest = std::min(lowest, y);
                                highest = std::max(highest, y);
                            }
                        }
                    }
                    if (highest < 0) {
                        continue;
                    }
                    ++withEyes;
                    // The white of the eye and the lashes reach a little past the iris.
                    const int margin = picture.height() / 12;
                    EXPECT_LT(highest, picture.height() - margin) << "the picture's top edge cuts the eyes";
                    EXPECT_GE(lowest, margin) << "the picture's bottom edge cuts the eyes";
                }
            }
        }
        EXPECT_GT(withEyes, 20) << "the pictures show her eyes";
    }
}

// The mittens are what a picture on the gloves' tab is of: at every age a mitten fills enough of it to be told apart by
// its colours, and no edge of the card cuts it.
TEST_F(CharacterEditorWindowTest, TheGlovesPicturesShowTheMittensBigAndWhole) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = editTheFirstSlot(ui);
    const auto stepping = [this](int frames) { step(frames); };
    for (int form = 0; form < 4; ++form) {
        SCOPED_TRACE(form);
        ChooseForm(screen, form, stepping);
        // The gloves are the third tab of the things to wear.
        screen.categoryIdx.setValue(3);
        screen.subCategoryIdx.setValue(2);
        step(60);
        const auto items = screen.mainRx().value()->items.value();
        const auto mitten = std::ranges::find_if(items, [](const auto& item) {
            const auto multi = item->id.AsMultiSlotAsset();
            return multi && *multi;
        });
        ASSERT_NE(mitten, items.end());
        (*mitten)->button.onClick();
        step(20);
        const auto palette = screen.mainRx().value()->maybePaletteRx.value();
        ASSERT_TRUE(palette);
        const std::vector<CharacterEditorColorEntryData> colours = ColorEntriesOf(palette);
        ASSERT_GE(colours.size(), 2U);
        (*(*palette)->action)(colours[0].idx);
        step(20);
        const std::vector<engine::Image> before = shownPictures(ui, "gloves_" + std::to_string(form) + "_a");
        (*(*palette)->action)(colours[1].idx);
        step(20);
        const std::vector<engine::Image> after = shownPictures(ui, "gloves_" + std::to_string(form) + "_b");
        ASSERT_EQ(before.size(), after.size());
        ASSERT_FALSE(before.empty());
        // Where the pictures differ, the mittens are; the tallest of them is the mittens' own picture.
        double largest = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(before[i].size(), after[i].size());
            const int w = before[i].width();
            const int h = before[i].height();
            int count = 0;
            int left = w, right = -1, bottom = h, top = -1;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (Differs(before[i].at(x, y), after[i].at(x, y))) {
                        ++count;
                        left = std::min(left, x);
                        right = std::max(right, x);
                        bottom = std::min(bottom, y);
                        top = std::max(top, y);
                    }
                }
            }
            if (count == 0) {
                continue;
            }
            largest = std::max(largest, double(top - bottom + 1) / h);
            EXPECT_GT(left, 0) << "the card's left edge cuts a mitten";
            EXPECT_LT(right, w - 1) << "the card's right edge cuts a mitten";
            EXPECT_GT(bottom, 0) << "the card's bottom edge cuts a mitten";
            EXPECT_LT(top, h - 1) << "the card's top edge cuts a mitten";
        }
        EXPECT_GT(largest, 0.25) << "the mittens are too small in their picture to be told apart";
    }
}

// Hair is pictured as it is, and a hat that the figure wears covers none of it in the hair's pictures: at every age
// they are the same with the hat on as with it off.
TEST_F(CharacterEditorWindowTest, TheHairPicturesLeaveAWornHatOff) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = editTheFirstSlot(ui);
    const auto stepping = [this](int frames) { step(frames); };
    for (int form = 0; form < 4; ++form) {
        SCOPED_TRACE(form);
        SpineCharacter& character = ChooseForm(screen, form, stepping);
        const auto hairPictures = [&](const std::string& name) {
            screen.categoryIdx.setValue(1);
            screen.subCategoryIdx.setValue(0);
            step(60);
            return shownPictures(ui, "hair_" + std::to_string(form) + "_" + name);
        };
        const std::vector<engine::Image> bareheaded = hairPictures("bare");
        ASSERT_GE(bareheaded.size(), 4U);
        // The hats are the first tab of the things to wear; the sun hat covers the most hair.
        screen.categoryIdx.setValue(3);
        screen.subCategoryIdx.setValue(0);
        step(60);
        bool worn = false;
        for (const auto& item : screen.mainRx().value()->items.value()) {
            const auto hat = item->id.AsSingleClothing();
            if (hat && *hat && (*hat)->name() == "sun_hat") {
                item->button.onClick();
                worn = true;
            }
        }
        ASSERT_TRUE(worn);
        step(20);
        bool wearsAHat = false;
        for (const auto& bodyPart : character.bodyParts()) {
            wearsAHat = wearsAHat || (bodyPart->slot() && bodyPart->slot()->name() == "hat" && bodyPart->clothing() &&
                                      bodyPart->clothing()->equippedClothing());
        }
        ASSERT_TRUE(wearsAHat);
        const std::vector<engine::Image> hatted = hairPictures("hat");
        ASSERT_EQ(hatted.size(), bareheaded.size());
        for (std::size_t i = 0; i < hatted.size(); ++i) {
            SCOPED_TRACE(i);
            int count = 0;
            for (int y = 0; y < hatted[i].height(); ++y) {
                for (int x = 0; x < hatted[i].width(); ++x) {
                    count += Differs(hatted[i].at(x, y), bareheaded[i].at(x, y)) ? 1 : 0;
                }
            }
            EXPECT_LT(count, hatted[i].width() * hatted[i].height() / 200) << "the hat covers the hair in its picture";
        }
        // The hat comes off again for the next age.
        screen.categoryIdx.setValue(3);
        screen.subCategoryIdx.setValue(0);
        step(30);
        for (const auto& item : screen.mainRx().value()->items.value()) {
            const auto hat = item->id.AsSingleClothing();
            if (hat && *hat && (*hat)->name() == "sun_hat") {
                item->button.onClick();
            }
        }
        step(10);
    }
}

// A mouth is pictured in the whole face it belongs to: at every age there is room in its card above the eyes for the
// brows and below them for the mouth, the pupils standing apart as far as the rig has them.
TEST_F(CharacterEditorWindowTest, TheMouthPicturesShowTheBrowsAboveTheEyes) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = editTheFirstSlot(ui);
    const auto stepping = [this](int frames) { step(frames); };
    for (int form = 0; form < 4; ++form) {
        SCOPED_TRACE(form);
        GiveBlueEyes(screen, ChooseForm(screen, form, stepping), commonArgs().templatesCache(), stepping);
        // The mouths are the fourth tab of the body.
        screen.categoryIdx.setValue(0);
        screen.subCategoryIdx.setValue(3);
        step(60);
        const std::vector<engine::Image> pictures = shownPictures(ui, "mouth_" + std::to_string(form));
        ASSERT_GE(pictures.size(), 4U);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(i);
            const engine::Image& picture = pictures[i];
            // The middles of the two irises, one in each half of the card.
            double sums[2][3] = {};
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    if (IsBlueIris(picture.at(x, y))) {
                        double* half = sums[x < picture.width() / 2 ? 0 : 1];
                        half[0] += x;
                        half[1] += y;
                        half[2] += 1;
                    }
                }
            }
            ASSERT_GT(sums[0][2], 0) << "no eye in the picture";
            ASSERT_GT(sums[1][2], 0) << "no eye in the picture";
            const double apart = sums[1][0] / sums[1][2] - sums[0][0] / sums[0][2];
            const double eyeRow = (sums[0][1] / sums[0][2] + sums[1][1] / sums[1][2]) / 2;
            // The rig's pupils stand 54 apart; the tops of the brows are 33 above them and the mouth's lowest point
            // about 45 below.
            const double unit = apart / 54;
            EXPECT_LT(eyeRow + 33 * unit, picture.height() * 23 / 24.0) << "the card's top edge cuts the brows";
            EXPECT_GT(eyeRow - 45 * unit, picture.height() / 24.0) << "the card's bottom edge cuts the mouth";
            EXPECT_GT(apart, picture.width() / 5.0) << "the face is small in the picture";
        }
    }
}

// The button that takes a worn garment off is not seen on a garment that is not worn; a tap where it would be is the
// card's, and puts the garment on, after which the button is seen and takes it off.
TEST_F(CharacterEditorWindowTest, ATapOnTheCornerOfAGarmentNotWornPutsItOn) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = editTheFirstSlot(ui);
    ASSERT_EQ(screen.stateRx.value(), CharacterEditorUIState::Editor);
    // Tops: a child wears one of them.
    screen.categoryIdx.setValue(2);
    screen.subCategoryIdx.setValue(0);
    step(60);
    // A card in sight with its button hidden, where no other button covers its corner.
    const auto garmentNotWorn = [&]() -> Option<std::pair<kit::UIButton*, Vector2>> {
        for (ItemButton* card : ui.sceneObject().componentsInChildren<ItemButton>(engine::Inactive::Skip)) {
            engine::SceneObject* off = card->sceneObject().find("Body/Off");
            kit::UIButton* button = off && off->isActiveInHierarchy() ? off->component<kit::UIButton>() : nullptr;
            if (!button || button->currentState() != kit::UIButton::State::Disabled) {
                continue;
            }
            const Vector2 corner = screenRectOf(off->requireComponent<engine::UiRect>()).center();
            const std::vector<engine::UiHit> hits = engine::RayCaster::castAll(corner);
            if (!hits.empty() && hits.front().graphic->sceneObject().isWithin(card->sceneObject())) {
                EXPECT_FALSE(hits.front().graphic->sceneObject().isWithin(*off)) << "the hidden button takes the touch";
                return std::pair(button, corner);
            }
        }
        return None;
    };
    for (int tap = 0; tap < 2; ++tap) {
        SCOPED_TRACE(tap);
        const auto found = garmentNotWorn();
        ASSERT_TRUE(found) << "a garment in sight that is not worn";
        const auto [button, corner] = *found;
        const std::size_t before = screen.history.historyStack.value().size();
        player.tap(corner);
        step(10);
        EXPECT_GT(screen.history.historyStack.value().size(), before) << "the tap changed nothing";
        EXPECT_NE(button->currentState(), kit::UIButton::State::Disabled) << "the garment is not worn";
        // Now seen, the button takes it off again.
        step(30);
        player.tap(corner);
        step(10);
        EXPECT_EQ(button->currentState(), kit::UIButton::State::Disabled) << "the garment is still worn";
    }
}

TEST_F(CharacterEditorWindowTest, TheMouthTabBesideTheEyesGivesAnotherMouthThatTheRecordKeeps) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = editTheFirstSlot(ui);
    screen.subCategoryIdx.setValue(3);
    step(20);
    const auto items = screen.mainRx().value()->items.value();
    ASSERT_EQ(items.size(), 4U) << "the plain mouth and three more";
    EXPECT_EQ(picturedItems(ui), 4);
    shot("character_editor_mouths_phone");

    const Handle<SpineCharacter> shown = screen.instantiatedVisualRx.value()->instance;
    ASSERT_TRUE(shown);
    const auto mouthOf = [](const SpineCharacter& character) {
        for (const auto& bodyPart : character.bodyParts()) {
            if (bodyPart->name() == "Mouth") {
                const auto skin = bodyPart->skin().value();
                return skin ? skin->address() : std::string("none");
            }
        }
        return std::string("no mouth");
    };
    EXPECT_EQ(mouthOf(*shown), "dolls/mouths/plain");
    items[1]->button.onClick();
    step(5);
    EXPECT_EQ(mouthOf(*shown), "dolls/mouths/rosy");
    const std::string record =
        SerializedInteractableConverter::WriteJson(shown->CreateSaveData2(false, true).ToSaveData()).write();
    EXPECT_THAT(record, ::testing::HasSubstr(R"("mouth":{"s":"dolls/mouths/rosy")"));
    screen.Undo();
    step(5);
    EXPECT_EQ(mouthOf(*shown), "dolls/mouths/plain");
}

TEST_F(CharacterEditorWindowTest, TheDiceDressAGrownUpInItsOwnBuildWithItsSkinColoured) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = editTheFirstSlot(ui);
    // The first tab lists the ages: the second is the grown-up.
    screen.mainRx().value()->items.value().at(1)->button.onClick();
    step(5);
    for (int attempt = 0; attempt < 12; ++attempt) {
        SCOPED_TRACE(attempt);
        screen.Randomize();
        step(2);
        const Handle<SpineCharacter> character = screen.instantiatedVisualRx.value()->instance;
        ASSERT_TRUE(character);
        const auto worn = [&](const std::string& saveTag) {
            const Handle<BodyPart> part = TovoSpineBodyPartTag(saveTag).GetBodyPart(*character);
            return part && part->clothing() && part->clothing()->equippedClothing().isSome();
        };
        const Handle<BodyPart> build = TovoSpineBodyPartTag("build").GetBodyPart(*character);
        ASSERT_TRUE(build && build->skin().value());
        EXPECT_EQ(build->skin().value()->name(), "grown_up");
        EXPECT_TRUE(worn("dress") || (worn("top") && worn("bottom"))) << "never in underwear";
        EXPECT_TRUE(worn("shoes"));
        int coloured = 0;
        for (const auto& [palette, index] : character->animationInit().activeSharedColorPalettes()) {
            coloured += palette && palette->name() == "skin" ? 1 : 0;
        }
        EXPECT_EQ(coloured, 1) << "the skin has a colour";
    }
}

TEST_F(CharacterEditorWindowTest, TheVoiceTabSetsThePitchOfTheVoiceAndTheSavedCharacterKeepsIt) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = editTheFirstSlot(ui);
    const CharacterEditorFormData::Categories categories = screen.instantiatedVisualRx.value()->categories;
    const auto voice = std::ranges::find_if(categories, [](const auto* c) { return c->label() == "Voice"; });
    ASSERT_NE(voice, categories.end());
    screen.categoryIdx.setValue(static_cast<int>(voice - categories.begin()));
    screen.subCategoryIdx.setValue(0);
    step(5);

    const Option<SliderShowData> slider = screen.mainRx().value()->showSlider;
    ASSERT_TRUE(slider) << "the voices and, under the character, the pitch";
    EXPECT_EQ(slider->sliderId, "voice_pitch");
    EXPECT_LT(slider->min, 1);
    EXPECT_GT(slider->max, 1);
    const Handle<SpineCharacter> shown = screen.instantiatedVisualRx.value()->instance;
    ASSERT_TRUE(shown);
    const TovoSpineFloat pitch("voice_pitch");
    EXPECT_EQ(shown->animationInit().GetFloat(pitch).value(), 1) << "a new character speaks at its voice's own pitch";
    ASSERT_TRUE(shown->hasEmotions() && shown->hasEmotions()->audioPitchMultiplier() == Some(pitch));

    (*slider->data.action)(1.2f, slider->sliderId);
    step(2);
    EXPECT_FLOAT_EQ(shown->animationInit().GetFloat(pitch).value(), 1.2f);
    shot("character_editor_voice_phone");

    screen.Save();
    step(5);
    ASSERT_FALSE(slots.value().characters[0].isEmpty());
    const CharacterEditorSaveDataResolved saved = ICharacterSlotResultNonEmpty(slots.value().characters[0]).entry();
    const float* kept = saved.data->floats.find(pitch);
    ASSERT_TRUE(kept);
    EXPECT_FLOAT_EQ(*kept, 1.2f);
    EXPECT_FLOAT_EQ(*saved.data->ToSaveData()->floats.find("voice_pitch"), 1.2f);
}

// A character saved in the HUD's editor is written with the location's save, which the game also makes when it goes
// to the background or quits: the editor still open then, it is kept as the location's moves are.
TEST_F(CharacterEditorWindowTest, ACharacterSavedInTheHudsEditorIsKeptWhenTheGameGoesToTheBackgroundOrQuitsMeanwhile) {
    saveACharacterInTheFirstSlot();
    player.pause();
    EXPECT_EQ(charactersOnDisk(), 1) << "written as the game went to the background";
    player.resume();
    step(30);
    // A second, in the next slot, and the game quits with the editor still open. A first tap brings the slot to the
    // middle of the strip, and a second opens it.
    const Vector2 first = player.locate("Delete");
    Option<Vector2> next;
    for (const drive::Touchable& touchable : player.touchables()) {
        if (touchable.object->name() == "Slot" && touchable.point && touchable.point->x > first.x + 50 &&
            (!next || touchable.point->x < next->x)) {
            next = touchable.point;
        }
    }
    ASSERT_TRUE(next) << "a slot beside the first";
    player.tap(*next);
    stepSeconds(1);
    if (!player.reach("Randomize")) {
        player.tap(Vector2(static_cast<float>(screenSize.x) / 2, next->y));
        stepSeconds(1);
    }
    ASSERT_TRUE(player.reach("Randomize")) << "the second slot's editor is open";
    player.tap("Randomize");
    step(60);
    player.tap("Save");
    stepSeconds(2);
    ASSERT_TRUE(player.reach("Close")) << "back on the strip of slots";
    int deletable = 0;
    for (const drive::Touchable& touchable : player.touchables()) {
        deletable += touchable.object->name() == "Delete" ? 1 : 0;
    }
    ASSERT_EQ(deletable, 2) << "both are on the strip";
    restart();
    EXPECT_EQ(charactersOnDisk(), 2) << "written as the game quit";
}

// A child taps whatever shows. Save stands on the window in its first frames, before there is a character to save:
// it answers only once there is one. Closed at any moment of its opening, the window gives the location back its way
// to the map.
TEST_F(CharacterEditorWindowTest, SaveTappedWhileTheHudsEditorOpensWaitsForTheCharacterAndTheWayBackReturns) {
    showMap();
    visit("HomeGroundFloor");
    player.tap("CharacterEditor");
    int tapsOnSave = 0;
    for (int frame = 0; frame < 240 && tapsOnSave < 3; ++frame) {
        if (player.reach("Save")) {
            player.tap("Save");
            ++tapsOnSave;
        } else {
            player.wait(1);
        }
    }
    EXPECT_EQ(tapsOnSave, 3) << "Save was in reach while the window opened";
    stepSeconds(1);
    ASSERT_TRUE(player.reach("Close")) << "the taps on Save closed nothing";
    player.tap("Close");
    player.until("BackToMap", 300);

    // Closed as soon as its button can be reached, and closed again while it disappears.
    player.tap("CharacterEditor");
    player.until("Close", 300);
    player.tap("Close");
    if (player.reach("Close")) {
        player.tap("Close");
    }
    player.until("BackToMap", 300);
    leave();
}

// The editor covers the location. While it is open, the location's pages go once the editor has been drawn a moment
// without them; once it has closed and the location is drawn again, the pages that only the editor drew go soon,
// rather than being kept for a return to it, and each side's come back when it is shown again.
TEST_F(CharacterEditorWindowTest, EachOfTheHudsEditorAndTheLocationLetsGoOfTheOthersPagesSoonAfterItIsShown) {
    showMap();
    visit("HomeGroundFloor");
    // The folders of the pages on the device as a frame is drawn.
    const auto onDevice = [] {
        engine::renderSystem().capture();
        std::set<std::string> folders;
        for (const engine::Texture* page : engine::screen().device().reloadables()) {
            const std::string& name = page->name();
            folders.insert(name.substr(0, name.rfind('-')));
        }
        return folders;
    };
    EXPECT_TRUE(onDevice().contains("kitchen"));
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "opened once" : "opened again");
        player.tap("CharacterEditor");
        player.until("Close", 300);
        EXPECT_TRUE(onDevice().contains("character_editor"));
        player.wait(engine::GlDevice::RELEASE_AFTER_UNLOAD_FRAMES + 2);
        const std::set<std::string> open = onDevice();
        EXPECT_TRUE(open.contains("character_editor"));
        for (const char* location : {"kitchen", "living_room", "home"}) {
            EXPECT_FALSE(open.contains(location)) << "A page of " << location << " was kept behind the editor.";
        }
        player.tap("Close");
        player.until("BackToMap", 300);
        player.wait(engine::GlDevice::RELEASE_AFTER_UNLOAD_FRAMES + 1);
        const std::set<std::string> closed = onDevice();
        EXPECT_TRUE(closed.contains("kitchen"));
        EXPECT_FALSE(closed.contains("character_editor"));
    }
    leave();
}

// The dice, the items and Save as a child taps them, again and again: each tap reaches the character shown then,
// and none reads one that was shown before.
TEST_F(CharacterEditorWindowTest, ItemsTappedAfterTheDiceAndAfterASavedSlotOpensAgainDressTheCharacterShown) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = *ui.screen();
    const auto tapAll = [&](const std::string& name, std::size_t most) {
        std::size_t tapped = 0;
        for (const drive::Touchable& touchable : player.touchables()) {
            if (tapped < most && touchable.point && touchable.object && touchable.object->name() == name) {
                player.tap(*touchable.point);
                player.wait(4);
                ++tapped;
            }
        }
        return tapped;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        player.tap("Slot");
        ASSERT_TRUE(stepUntil([&] { return player.reach("Randomize").isSome(); }));
        step(30);
        for (int tab = 0; tab < 3; ++tab) {
            player.tap("Randomize");
            player.wait(20);
            const std::size_t edits = screen.history.historyStack.value().size();
            EXPECT_GT(tapAll("Item", 6), 0U);
            EXPECT_GT(screen.history.historyStack.value().size(), edits) << "the taps changed the character shown";
            tapAll("Tab", std::size_t(tab + 1));
            player.wait(10);
        }
        player.tap("Save");
        ASSERT_TRUE(stepUntil([&] { return screen.stateRx.value() == CharacterEditorUIState::Entries; }));
        step(30);
    }
}

// A hand full of fingers on a slot's bin and on Close at once, let go in either order: either the window closes, or
// the question whether the character goes comes up over Close and holds the window until it is answered. Answered
// "no" as a child would, the character stays and Close leads back to the map.
TEST_F(CharacterEditorWindowTest, TheBinAndClosePressedTogetherLeaveAWayBackToTheMap) {
    saveACharacterInTheFirstSlot();
    player.tap("Close");
    player.until("BackToMap", 300);

    for (const bool binFirst : {true, false}) {
        SCOPED_TRACE(binFirst ? "the bin let go first" : "Close let go first");
        player.tap("CharacterEditor");
        // The slot has its character, with its bin, after "no" too.
        player.until("Delete", 300);
        stepSeconds(1);
        constexpr int CLOSE_FINGER = 1;
        constexpr int BIN_FINGER = 2;
        player.down(CLOSE_FINGER, "Close");
        player.down(BIN_FINGER, "Delete");
        player.wait(2);
        player.up(binFirst ? BIN_FINGER : CLOSE_FINGER);
        player.up(binFirst ? CLOSE_FINGER : BIN_FINGER);
        stepSeconds(1);
        EXPECT_EQ(player.reach("ConfirmDelete/Window/No").isSome(), binFirst) << "the question came up";
        EXPECT_EQ(player.reach("Close").isSome(), false) << "the question covers Close, or the window has gone";

        std::vector<std::string> taps;
        EXPECT_TRUE(drive::closeEditors(player, [&](const std::string& tapped) { taps.push_back(tapped); }));
        const std::vector<std::string> expected =
            binFirst ? std::vector<std::string>{"ConfirmDelete/Window/No", "Close"} : std::vector<std::string>{};
        EXPECT_EQ(taps, expected);
        player.until("BackToMap", 300);
    }
    leave();
}

// The bin and Close let go in the same frame, after the bin has asked once and been answered: the window closes while
// the question whether the character goes is still coming up, and its buttons are not left waiting for an answer to a
// window that has gone.
TEST_F(CharacterEditorWindowTest, TheBinAndCloseLetGoTogetherAfterAnAnswerCloseTheWindowWithItsQuestion) {
    saveACharacterInTheFirstSlot();
    stepSeconds(1);
    for (const bool binFirst : {true, false}) {
        SCOPED_TRACE(binFirst ? "the bin let go first" : "Close let go first");
        player.tap("Delete");
        player.until("ConfirmDelete/Window/No", 300);
        stepSeconds(1);
        player.tap("ConfirmDelete/Window/No");
        stepSeconds(1);
        constexpr int CLOSE_FINGER = 0;
        constexpr int BIN_FINGER = 1;
        player.down(BIN_FINGER, "Delete");
        player.wait(4);
        player.down(CLOSE_FINGER, "Close");
        player.wait(1);
        engine::input().release(binFirst ? BIN_FINGER : CLOSE_FINGER);
        engine::input().release(binFirst ? CLOSE_FINGER : BIN_FINGER);
        stepSeconds(2);
        EXPECT_FALSE(player.reach("ConfirmDelete/Window/No")) << "the question has gone with the window";
        EXPECT_TRUE(drive::closeEditors(player));
        player.until("BackToMap", 300);
        player.tap("CharacterEditor");
        player.until("Delete", 300);
        stepSeconds(1);
    }
    EXPECT_TRUE(drive::closeEditors(player));
    leave();
}

TEST_F(CharacterEditorWindowTest, ASlotsCharacterStandsOnItsCardInTheEditorOverALocationAlsoWhileTheBinAsks) {
    // The figures of the slots' characters, which stand in the world before the window's backdrop.
    const auto slotFigures = [] {
        std::vector<const engine::Renderer*> figures;
        for (InteractableObjectHolder* holder : engine::app().scenes().components<InteractableObjectHolder>()) {
            const engine::SceneObject* character = holder->sceneObject().parent();
            if (character && character->name() == "Character" && character->parent() &&
                character->parent()->name() == "Stand") {
                figures.push_back(Handle(holder->sceneObject().find("Figure"))->component<engine::Renderer>());
            }
        }
        return figures;
    };
    // Whether the middle of the figure is seen within the card of the slot with a bin.
    const auto standsOnTheCard = [](const engine::Renderer& figure) {
        for (engine::UiRect* card : engine::app().scenes().components<engine::UiRect>()) {
            const engine::SceneObject* bin = card->sceneObject().find("Delete");
            if (card->sceneObject().name() != "Card" || !bin || !bin->isActiveInHierarchy()) {
                continue;
            }
            const Vector2 seen(engine::Camera::main()->worldToScreen(figure.bounds().center));
            return card->containsScreenPoint(seen, engine::Canvas::around(card->sceneObject())->eventCamera());
        }
        return false;
    };

    saveACharacterInTheFirstSlot();
    stepSeconds(1);
    std::vector<const engine::Renderer*> figures = slotFigures();
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_TRUE(standsOnTheCard(*figures[0]));
    shot("slot_character_on_its_card");

    player.tap("Delete");
    player.until("ConfirmDelete/Window/No", 300);
    stepSeconds(1);
    figures = slotFigures();
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_TRUE(standsOnTheCard(*figures[0])) << "behind the question";
    player.tap("ConfirmDelete/Window/No");
    stepSeconds(1);
    EXPECT_TRUE(drive::closeEditors(player));
    leave();
}

// A slot's character keeps to the middle of her card in every frame while the strip glides to another slot: she
// followed where the card had been a frame before, and so stood off its middle, partly outside it, as the strip set
// off.
TEST_F(CharacterEditorWindowTest, ASlotsCharacterKeepsToHerCardInEveryFrameWhileTheStripMoves) {
    saveACharacterInTheFirstSlot();
    stepSeconds(1);
    const engine::UiRect* floor = nullptr;
    for (engine::UiRect* rect : engine::app().scenes().components<engine::UiRect>()) {
        const engine::SceneObject* bin = rect->sceneObject().find("Delete");
        if (rect->sceneObject().name() == "Card" && bin && bin->isActiveInHierarchy()) {
            floor = rect->sceneObject().find("Floor")->component<engine::UiRect>();
        }
    }
    const engine::SceneObject* stand = nullptr;
    for (InteractableObjectHolder* holder : engine::app().scenes().components<InteractableObjectHolder>()) {
        const engine::SceneObject* character = holder->sceneObject().parent();
        if (character && character->name() == "Character" && character->parent() &&
            character->parent()->name() == "Stand") {
            stand = character->parent();
        }
    }
    ASSERT_TRUE(floor && stand);
    const auto cardX = [floor] {
        return floor->localToScreen({0, 0}, engine::Canvas::around(floor->sceneObject())->eventCamera()).x;
    };
    const auto standX = [stand] { return engine::Camera::main()->worldToScreen(stand->transform().position()).x; };
    EXPECT_NEAR(standX(), cardX(), 1);

    const float from = cardX();
    player.tap("Slot@2");
    float worst = 0;
    for (int frame = 0; frame < 40; ++frame) {
        worst = std::max(worst, std::abs(standX() - cardX()));
        step();
    }
    EXPECT_GT(std::abs(cardX() - from), 200) << "the strip went to the next slot";
    EXPECT_LT(worst, 1) << "pixels between the character and the middle of her card";
    EXPECT_TRUE(drive::closeEditors(player));
    leave();
}

// A slot's character is seen whole within its card, what she wears on her head too: her bunny ears rose above the
// card's top, beside its bin.
TEST_F(CharacterEditorWindowTest, ASlotsCharacterWithBunnyEarsIsSeenWholeWithinHerCard) {
    showMap();
    visit("HomeGroundFloor");
    player.tap("CharacterEditor");
    player.until("Close", 300);
    stepSeconds(1);
    player.tap("Slot");
    player.until("Randomize", 300);
    stepSeconds(1);
    // Another build, and from the tab of hats the bunny ears, the tallest thing worn.
    player.tap("Item@2");
    stepSeconds(1);
    player.tap("Category@4");
    stepSeconds(1);
    player.tap("Item@3");
    stepSeconds(1);
    player.tap("Save");
    player.until("Delete", 300);
    stepSeconds(1);
    shot("slot_grown_up_with_bunny_ears");

    const engine::UiRect* card = nullptr;
    for (engine::UiRect* rect : engine::app().scenes().components<engine::UiRect>()) {
        const engine::SceneObject* bin = rect->sceneObject().find("Delete");
        if (rect->sceneObject().name() == "Card" && bin && bin->isActiveInHierarchy()) {
            card = rect;
        }
    }
    ASSERT_TRUE(card);
    std::size_t looked = 0;
    for (InteractableObjectHolder* holder : engine::app().scenes().components<InteractableObjectHolder>()) {
        const engine::SceneObject* character = holder->sceneObject().parent();
        if (!character || character->name() != "Character" || !character->parent() ||
            character->parent()->name() != "Stand") {
            continue;
        }
        for (const engine::Renderer* picture : holder->sceneObject().componentsInChildren<engine::Renderer>()) {
            if (!picture->isActiveAndEnabled() || picture->bounds().size().y <= 0) {
                continue;
            }
            ++looked;
            const Handle<engine::Camera> camera = engine::Camera::main();
            const Bounds seen = picture->bounds();
            for (const Vector3& corner : {seen.max(), Vector3(seen.min().x, seen.max().y, seen.max().z)}) {
                EXPECT_TRUE(card->containsScreenPoint(Vector2(camera->worldToScreen(corner)),
                                                      engine::Canvas::around(card->sceneObject())->eventCamera()))
                    << picture->sceneObject().name() << " rises out of the card at " << format("{}", corner);
            }
        }
    }
    EXPECT_GE(looked, 1U);
    EXPECT_TRUE(drive::closeEditors(player));
    leave();
}

// A character made in the editor and placed in the room is shown faded in the drawer's tab of made characters, with the
// button that sends it back, which is seen whole: its row stands near the bottom of the screen.
TEST_F(CharacterEditorWindowTest, ThePlacedCharactersButtonInTheDrawerIsWhollyOnTheScreen) {
    saveACharacterInTheFirstSlot();
    player.tap("Close");
    // The drawer opens by itself on the tab of the character just made.
    player.until("EditedCharacter0", 300);
    stepSeconds(1);
    player.drag("EditedCharacter0", "Seat");
    player.until("SendBack", 300);
    stepSeconds(1);
    shot("drawer_send_back");

    const auto buttons = engine::app().scenes().components<engine::UiRect>();
    const auto button = std::ranges::find_if(buttons, [](const engine::UiRect* rect) {
        return rect->sceneObject().name() == "SendBack" && rect->sceneObject().isActiveInHierarchy();
    });
    ASSERT_NE(button, buttons.end());
    for (const Vector3& corner : (*button)->worldCorners()) {
        const Vector2 seen(engine::Camera::main()->worldToScreen(corner));
        EXPECT_TRUE(IsBetween(seen.x, 0.f, float(screenSize.x)) && IsBetween(seen.y, 0.f, float(screenSize.y)))
            << "a corner at " << seen.x << ", " << seen.y;
    }
    leave();
}

/// The HUD's editor on a new child, on screens of every shape that the game supports, from 4:3 to 21:9, the shape at
/// which the tablet layout gives way to the phone's among them, and on one of 5:4, which gets the layout of 4:3.
class CharacterEditorShapesTest : public CharacterEditorWindowTest, public ::testing::WithParamInterface<Vector2Int> {
protected:
    CharacterEditorShapesTest() { screenSize = GetParam(); }

    /// Where a rectangle of the interface shows on the screen.
    static Rect seen(const engine::UiRect& rect) {
        const engine::Camera* camera = engine::Canvas::around(rect.sceneObject())->eventCamera();
        Vector2 low(std::numeric_limits<float>::max());
        Vector2 high(std::numeric_limits<float>::lowest());
        for (const Vector3& corner : rect.worldCorners()) {
            const Vector2 point = camera ? Vector2(camera->worldToScreen(corner)) : Vector2(corner);
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        return Rect::fromMinMax(low, high);
    }
    static const engine::UiRect& part(const CharacterEditorUI& ui, std::string_view path) {
        const auto* found = ui.sceneObject().find(path);
        if (!found || !found->isActiveInHierarchy() || !found->component<engine::UiRect>()) {
            throw std::runtime_error(format("The editor shows no {}.", path));
        }
        return *found->component<engine::UiRect>();
    }
    /// Where the character being edited is drawn on the screen.
    static Rect drawn(const CharacterEditorUI& ui) {
        Option<Bounds> all;
        for (const engine::Renderer* picture :
             ui.mainCharacterTarget()->sceneObject().componentsInChildren<engine::Renderer>(engine::Inactive::Skip)) {
            if (picture->isActiveAndEnabled() && picture->bounds().size().y > 0) {
                if (all) {
                    all->enclose(picture->bounds());
                } else {
                    all = picture->bounds();
                }
            }
        }
        if (!all) {
            throw std::runtime_error("The editor draws no character.");
        }
        const Handle<engine::Camera> camera = engine::Camera::main();
        return Rect::fromMinMax(Vector2(camera->worldToScreen(all->min())), Vector2(camera->worldToScreen(all->max())));
    }
};

// The character stands whole on the screen in the strip beside the wardrobe, clear of every button around her: the save
// button above her hair, the undo and dice buttons below her shoes and the way back; and a tap on her hair, on the top
// of her head or on either of her puffs, opens the hair's tab.
TEST_P(CharacterEditorShapesTest, TheCharacterStandsClearOfTheButtonsAndHerHairOpensItsTab) {
    openTheFirstSlot();
    shot(format("character_editor_{}x{}", screenSize.x, screenSize.y));

    const auto editors = engine::app().scenes().components<CharacterEditorUI>();
    ASSERT_EQ(editors.size(), 1U);
    CharacterEditorUI& ui = *editors.front();
    const Rect character = drawn(ui);
    EXPECT_GT(character.xMin(), 0) << character.ToString();
    EXPECT_GT(character.yMin(), 0) << character.ToString();
    EXPECT_LT(character.yMax(), float(screenSize.y)) << character.ToString();
    EXPECT_LT(character.xMax(), seen(part(ui, "Editor/Backdrop")).xMin()) << "she reaches into the wardrobe";
    for (const std::string button : {"Editor/Save", "Editor/Undo", "Editor/Randomize", "Close"}) {
        EXPECT_FALSE(seen(part(ui, button)).overlaps(character))
            << button << " at " << seen(part(ui, button)).ToString() << " over her at " << character.ToString();
    }

    CharacterEditorUIInit& screen = *ui.screen();
    const int hair = 1;
    const float top = character.yMax();
    for (const Vector2& onHair : {Vector2(character.center().x, top - character.height * 0.03f),
                                  Vector2(character.xMin() + character.width * 0.1f, top - character.height * 0.1f),
                                  Vector2(character.xMax() - character.width * 0.1f, top - character.height * 0.1f)}) {
        screen.categoryIdx.setValue(0);
        step(10);
        player.tap(onHair);
        step(10);
        EXPECT_EQ(screen.categoryIdx.value(), hair) << "a tap at " << onHair.x << ", " << onHair.y;
    }
    EXPECT_TRUE(drive::closeEditors(player));
    leave();
}

// Each build in bunny ears, the tallest thing worn, stands clear of the save button above her and of the undo and dice
// buttons below her, at every shape of screen, as the child of a new slot does; and none of those buttons reaches into
// the colours or the items, as the save button reached into the colours on a screen of 5:4.
TEST_P(CharacterEditorShapesTest, EachBuildInBunnyEarsStandsClearOfTheButtons) {
    openTheFirstSlot();
    const auto editors = engine::app().scenes().components<CharacterEditorUI>();
    ASSERT_EQ(editors.size(), 1U);
    const CharacterEditorUI& ui = *editors.front();
    for (int build = 1; build <= 4; ++build) {
        player.tap("Category@1");
        stepSeconds(1);
        player.tap("Tab@1");
        stepSeconds(1);
        player.tap(format("Item@{}", build));
        stepSeconds(1);
        player.tap("Category@4");
        stepSeconds(1);
        player.tap("Item@3");
        stepSeconds(1);
        shot(format("character_editor_bunny_ears_{}_{}x{}", build, screenSize.x, screenSize.y));

        const Rect character = drawn(ui);
        EXPECT_GT(character.yMin(), 0) << build << ": " << character.ToString();
        EXPECT_LT(character.yMax(), float(screenSize.y)) << build << ": " << character.ToString();
        for (const std::string button : {"Editor/Save", "Editor/Undo", "Editor/Randomize", "Close"}) {
            EXPECT_FALSE(seen(part(ui, button)).overlaps(character))
                << "build " << build << ": " << button << " at " << seen(part(ui, button)).ToString() << " over her at "
                << character.ToString();
            // Nor does one reach into the column of the ears' colours or the items beside her.
            for (const std::string panel : {"Editor/Colors", "Editor/Items"}) {
                EXPECT_FALSE(seen(part(ui, button)).overlaps(seen(part(ui, panel))))
                    << "build " << build << ": " << button << " at " << seen(part(ui, button)).ToString() << " over "
                    << panel << " at " << seen(part(ui, panel)).ToString();
            }
        }
    }
    EXPECT_TRUE(drive::closeEditors(player));
    leave();
}

// The strip of slots opens with its first slot in the middle of the screen, where a tap opens it at once, and the
// slots after it side by side to its right, at every shape of screen.
TEST_P(CharacterEditorShapesTest, TheStripOfSlotsOpensWithItsFirstSlotInTheMiddle) {
    showMap();
    visit("HomeGroundFloor");
    player.tap("CharacterEditor");
    player.until("Close", 300);
    stepSeconds(1);
    std::vector<Rect> slots;
    for (engine::UiRect* rect : engine::app().scenes().components<engine::UiRect>()) {
        if (rect->sceneObject().name() == "Slot" && rect->sceneObject().isActiveInHierarchy()) {
            slots.push_back(seen(*rect));
        }
    }
    ASSERT_GE(slots.size(), 2U);
    std::ranges::sort(slots, {}, &Rect::x);
    const float middle = float(screenSize.x) / 2;
    EXPECT_NEAR(slots[0].center().x, middle, 2) << slots[0].ToString();
    for (std::size_t i = 1; i < slots.size(); ++i) {
        EXPECT_GT(slots[i].xMin(), slots[i - 1].xMax()) << i;
        EXPECT_NEAR(slots[i].center().y, slots[0].center().y, 1) << i;
    }
    player.tap(slots[0].center());
    player.until("Randomize", 120);
    EXPECT_TRUE(drive::closeEditors(player));
    leave();
}

INSTANTIATE_TEST_SUITE_P(Shapes, CharacterEditorShapesTest,
                         ::testing::Values(Vector2Int(1280, 1024), Vector2Int(1024, 768), Vector2Int(1440, 900),
                                           Vector2Int(1280, 720), Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

class CharacterEditorTabletWindowTest : public CharacterEditorWindowTest {
protected:
    CharacterEditorTabletWindowTest() { screenSize = {1590, 1000}; }
};

TEST_F(CharacterEditorTabletWindowTest, ANarrowerScreenGetsTheTabletLayoutWithFewerItemsARow) {
    CharacterEditorUI& ui = open();
    CharacterEditorUIInit& screen = *ui.screen();
    EXPECT_TRUE(screen.isTabletRx().value());
    screen.strip.ScrollTo(0);
    screen.ClickEntry(0);
    screen.categoryIdx.setValue(2);
    screen.subCategoryIdx.setValue(0);
    step(30);
    ASSERT_TRUE(screen.mainRx().value());
    EXPECT_EQ(screen.mainRx().value()->itemsPerRow, 3);
    shot("character_editor_tops_tablet");
}

} // namespace
} // namespace dv::game
