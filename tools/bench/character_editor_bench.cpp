/*
 * Times the frames of the character editor while items of one tab are tapped. The game is played
 * by script to an open floor, whose services are then used to file the clothes and to open the
 * editor's window directly, with character slots held in memory. After a slot and a tab are
 * chosen, each tap and the frames after it are timed one by one. The 99th percentile goes into the
 * figures, and the median is only printed.
 */
#include "character_editor_bench.h"

#include "app/launch.h"
#include "drive/game_things.h"
#include "drive/player.h"
#include "drive/script.h"
#include "drive/temporary_folder.h"
#include "drive/tutorials.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/application.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/audio_manager.h"
#include "game/camera/camera_controller.h"
#include "game/camera/full_screen_world_canvas.h"
#include "game/character_editor/editing_parts.h"
#include "game/character_editor/window.h"
#include "game/clothing/clothes_settings.h"
#include "game/figures/skin_templates.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"
#include "services/bundles/bundle_cache.h"
#include "services/popups/popup_manager.h"

#include <iostream>
#include <sstream>

namespace dv::bench {
namespace {

using drive::Player;
using game::GameControllerInit;

/// Taps on items, each followed by the frames in which the pictures of the grid are taken again.
constexpr int TAPS = 12;
constexpr int FRAMES_AFTER_A_TAP = 30;

// Needs a location that has finished initializing, so it is called only after the floor can be
// played.
const game::PostLoadInitCommonArgs& commonArgs() {
    return **(*GameControllerInit::initializedFtr().value())->commonArgsFtr().value();
}

// The output of the script's commands is dropped, since only their effect on the game matters
// here.
void play(Player& player, std::string_view script) {
    std::ostringstream ignored;
    drive::playScript(player, script, ignored);
}

} // namespace

void measureCharacterEditor(Figures& figures) {
    const drive::TemporaryFolder data;
    engine::Application application(
        game::withInstalledContent({.headless = true, .dataFolder = data.path(), .seed = 1}));
    // Done between the making of the application and the launch, so that the game finds the
    // tutorials already marked when it starts.
    drive::markTutorialsAsShown();
    game::launch();
    Player player{drive::gameThingOf};
    play(player, "wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until Play \n tap Play \n wait 70");
    player.tap("HomeGroundFloor");
    player.until("BackToMap");
    player.wait(30);

    const game::PostLoadInitCommonArgs& args = commonArgs();
    game::ClothesSettingsInit& settings = args.clothesSettings();
    const auto building = game::ClothesCatalogue::Create(Handle(&settings), Handle(&args.bundleCache()));
    // The catalogue is built over several frames, so the game has to keep running meanwhile. The
    // wait is bounded, and the check below tells a finished build from one that ran out of frames.
    for (int frame = 0; frame < Player::PATIENCE_FRAMES && !building.isDone(); ++frame) {
        player.wait(1);
    }
    if (!building.isDone()) {
        throw std::runtime_error("The clothes were not filed.");
    }
    const auto catalogue = std::make_shared<const game::ClothesCatalogue>(building.result());
    const Handle<game::CharacterEditorUI> original =
        args.bundleCache().Load(settings.backing->characterEditorUITemplate);
    if (!original) {
        throw std::runtime_error("The character editor's window does not load.");
    }
    game::CharacterEditorUI& ui = engine::instantiate(*original, {});

    // Three slots without a character, kept in a reactive value that the window is given.
    const RxRef<game::CharactersState> slots(game::CharactersState{std::vector<game::ICharacterSlotResult>(3)});
    game::ShowWindowArgs windowArgs;
    windowArgs.savedCharsRx = slots;
    // Copies the list, changes one slot and sets the whole as a new state. The index is not
    // checked, so it must be from 0 to 2.
    windowArgs.setSlot = [slots](int idx, const game::ICharacterSlotResult& result) {
        std::vector<game::ICharacterSlotResult> characters = slots.value().characters;
        characters[std::size_t(idx)] = result;
        slots.setValue(game::CharactersState{characters});
    };
    game::FullScreenWorldCanvasInit& canvas = args.cameraController().fullScreenWorldCanvasInit();
    windowArgs.worldCanvasRt = Handle(&canvas.rt());
    windowArgs.worldSpaceCamera = Handle(&args.cameraController().MainCamera());
    windowArgs.worldSpaceCanvasSize = canvas.rectSizeRx();
    game::CharacterEditorUIInit::Services services;
    services.formDatas = game::ResolveCharacterForms(settings, args.bundleCache(), args.templatesCache());
    services.clothesSettings = catalogue;
    services.templatesCache = Handle(&args.templatesCache());
    services.spineMaterialsCache = Handle(&args.spineMaterialsCache());
    services.audio = Handle(&args.audioManager());
    services.bundleCache = Handle(&args.bundleCache());
    // Already completed, so whatever waits for it can go on at once.
    services.showInterstitial = [] { return Future<Unit>(Unit()); };
    services::PopupManager::Instance()->ShowPopupNewSystem(
        ui.AsWindow(windowArgs, None, None, services, args.characterEditorIsVisibleRx()));
    player.wait(30);
    game::CharacterEditorUIInit* screen = ui.screen();
    if (!screen) {
        throw std::runtime_error("The character editor did not open.");
    }
    // The first slot is entered before the tab is set.
    screen->strip.ScrollTo(0);
    screen->ClickEntry(0);
    // The hair: the tab with the most pictures of the rig.
    screen->categoryIdx.setValue(1);
    screen->subCategoryIdx.setValue(0);
    // Lets the chosen tab settle, outside the measured time.
    player.wait(60);

    std::vector<double> frames;
    for (int tap = 0; tap < TAPS; ++tap) {
        const Option<game::MainData> main = screen->mainRx().value();
        if (!main || main->items.value().empty()) {
            throw std::runtime_error("The character editor shows no items.");
        }
        // A copy of the list, so `item` stays valid even if the click makes the screen replace its
        // items.
        const auto items = main->items.value();
        // Steps of five spread the taps over the grid and wrap at its end: with 12 items they go
        // 0, 5, 10, 3, 8 and so on, and meet each item once.
        const auto& item = items[std::size_t(tap * 5) % items.size()];
        double start = threadMilliseconds();
        item->button.onClick();
        player.wait(1);
        // The first sample of a tap holds the click itself as well as the frame after it.
        frames.push_back(threadMilliseconds() - start);
        for (int frame = 0; frame < FRAMES_AFTER_A_TAP; ++frame) {
            start = threadMilliseconds();
            player.wait(1);
            frames.push_back(threadMilliseconds() - start);
        }
    }
    std::cout << format("The character editor: {} frames over {} taps, median {:.2f} ms.\n", frames.size(), TAPS,
                        medianOf(frames));
    // Twelve taps of 31 samples make 372, so about four lie above this. The 12 tap frames are some
    // 3% of all, enough for slow ones to decide the figure.
    figures.set("character_editor_frame_p99_ms", percentileOf(frames, 0.99));
}

} // namespace dv::bench
