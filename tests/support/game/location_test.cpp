/*
 * Opens a small location for a test with the game's own controller and services, and drives it by
 * visits and fingers. What belongs to one launch of the app lives in `Launch`, while the added
 * files and the floors' texts live in the test itself and so are there again after a restart.
 * `open` writes the scene file, builds the controller's arguments, loads the scene and steps until
 * the loading screen is off; the helpers for objects, camera and fingers need that to have
 * happened. `close` waits for the task that the controller hands over when it asks for the menu.
 */
#include "support/game/location_test.h"

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/scene_files.h"
#include "engine/render/camera.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ray_caster.h"
#include "game/camera/camera_controller.h"
#include "game/clothing/clothes_settings.h"
#include "game/house/room_editor_settings.h"
#include "game/location/game_controller.h"
#include "game/location/loading_screen.h"
#include "game/menu/menu_controller.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/game_settings.h"
#include "game/register_types.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/spawning.h"
#include "game/timers/timer_controller.h"
#include "services/bundles/bundle_cache.h"
#include "services/bundles/game_scene_settings.h"
#include "support/game/parts.h"
#include "support/services/services_test.h"

#include <filesystem>

namespace dv::test {

using namespace dv::game;

namespace {

/// A loading screen that shows nothing.
class BlankLoadingScreen final : public Object, public ILoadingScreen {
public:
    // This flag is the one thing the screen keeps, because `open` watches it to learn that loading
    // is over.
    void SetEnabled(bool enabled, const std::string&) override { _enabled.setValue(enabled); }
    void Reset() override {}
    void SetSpawnProgress(std::uint32_t, std::uint32_t) override {}
    void SetGoalProgress(float) override {}
    RxVal<bool> enabledRx() const override { return _enabled; }

private:
    RxRef<bool> _enabled;
};

// Throws instead of using a gtest assertion, so that it also works in functions that return a
// value and ends the test's step at once.
void require(bool holds, std::string_view problem) {
    if (!holds) {
        throw std::runtime_error(std::string(problem));
    }
}

Json parse(std::string_view text) {
    return Json::parse(text, JsonSyntax::Authored);
}

} // namespace

/// What the preloader would keep for one launch of the game.
struct LocationTest::Launch {
    // Members are destroyed in reverse order, so the services, declared first, outlive the
    // controllers and settings below that were made while they ran.
    GameHandOver services = startServices();
    Owned<BlankLoadingScreen> loadingScreen = makeOwned<BlankLoadingScreen>();
    /// Made for the first visit, so that a test can prepare the timers file.
    Owned<TimerController> timerController;
    Owned<ClothesSettingsInit> clothesSettings;
    Owned<RoomEditorSettingsInit> roomEditorSettings;
    /// What the location wants the menu to wait for.
    Option<Task<>> menuRequest;
    /// The game's one manager, made as the preloader makes it.
    Owned<ITutorialManager> tutorialManager = MakeTutorialManager();
};

LocationTest::LocationTest() = default;
LocationTest::~LocationTest() = default;

void LocationTest::registerTypes(TypeRegistry& types) {
    game::registerTypes(types);
}

void LocationTest::onStarted() {
    // The game's own defaults would bring objects that no test has asked for.
    assets().addFolder(std::filesystem::path(DV_SOURCE_DIR) / "tests/support/game/content");
    // A restarted app has its assets to fill again, so each file that the test has added so far is
    // given to it here, after the folder that it may override.
    for (const auto& [path, text] : _files) {
        assets().addFile(path, text);
    }
    // The first use makes the launch, so its services are started here and not in the middle of
    // the first visit.
    app().local<Launch>();
}

Handle<ITutorialManager> LocationTest::tutorialManager() const {
    return app().local<Launch>().tutorialManager.handle();
}

void LocationTest::addFile(const std::string& path, const std::string& text) {
    // The file is kept for later launches as well as given to the app that runs now.
    _files[path] = text;
    assets().addFile(path, text);
}

std::string LocationTest::objectWith(std::string_view base, std::string_view properties, std::string_view members) {
    return format(
        R"({{"extends": "{}", "InteractableObjectHolder": {{"interactableObject": {{"properties": {{{}}}}}}}, {}}})",
        base, properties, members);
}

void LocationTest::open(const std::string& lowerFloor, const std::string& upperFloor) {
    // Both floors are replaced together. A lower text without an upper one empties the upper
    // floor, and an upper text counts only beside a lower one. With no lower text, both stay as
    // they were.
    if (!lowerFloor.empty()) {
        _lowerFloor = lowerFloor;
        _upperFloor = upperFloor.empty() ? "{}" : upperFloor;
    }
    // The scene is written anew for each visit, so changes to `locationMembers` or the floors
    // between visits take effect.
    Json location = parse(format(R"({{"extends": "test/location", {}}})", locationMembers));
    // The whole path is one key below "children", which reaches into the template that the
    // location extends.
    location["children"]["House/Lower/Room/Things"]["children"] = parse(_lowerFloor);
    location["children"]["House/Upper/Room/Things"]["children"] = parse(_upperFloor);
    assets().addFile(format("{}.scene.json", SCENE_ADDRESS), Json::object({{"Location", location}}).write());

    Launch& launch = app().local<Launch>();
    if (!launch.timerController) {
        launch.timerController = makeOwned<TimerController>(assets().load<TimerSettings>("timers/styles"));
    }
    // `close` leaves its finished request here. If it stayed, the wait below would end at once and
    // the visit would count as failed.
    launch.menuRequest = None;
    // The wait below ends when this is off, so it has to be on before the loading begins.
    launch.loadingScreen->SetEnabled(true, "test");
    const Handle<IBundleCache> cache = *BundleCache::bundleCacheFtr().value();
    // These settings are made at most once in a launch. Changing the address after that has no
    // effect until `relaunch`.
    if (!launch.clothesSettings && !clothesSettingsAddress.empty()) {
        launch.clothesSettings =
            makeOwned<ClothesSettingsInit>(*assets().load<ClothesSettings>(clothesSettingsAddress), *cache);
    }
    if (!launch.roomEditorSettings && !roomEditorSettingsAddress.empty()) {
        RoomEditorSettings& settings = *assets().load<RoomEditorSettings>(roomEditorSettingsAddress);
        launch.roomEditorSettings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
    }
    const GameControllerArgs args{
        .initialFloor = initialFloor,
        .floorPosition = FloorPosition(0.f),
        .saveLoad = PendingSaveLoad::start(*assets().load<GameSceneSettings>("test/scene_settings"),
                                           *launch.timerController, *launch.loadingScreen, *cache),
        .uiCamera = launch.services.uiCamera,
        .loadingScreen = launch.loadingScreen,
        .bundleCache = cache,
        .gameSettings = assets().load<GameSettings>("location/settings/game"),
        .timerController = launch.timerController,
        .servicesUiOverlayRaycaster = launch.services.guiParent->sceneObject().component<RayCaster>(),
        .kidlock = launch.services.kidLock,
        .eventSystem = launch.services.eventSystem,
        .clothesSettings = launch.clothesSettings,
        .roomEditorSettings = launch.roomEditorSettings,
        .thisLocationSupportsRoomEditor = !roomEditorSettingsAddress.empty(),
        .tutorialManager = launch.tutorialManager.handle()};

    MenuFlooredControllerInit::ShowGUIButtons(false, {});
    _scene = loadScene(SCENE_ADDRESS);
    app().scenes().setActive(*_scene);
    GameController* backing = _scene->component<GameController>();
    require(backing, "The test's scene has no location in it.");
    // The subscription follows directly, before any frame is stepped, so a request for the menu
    // during loading is caught too.
    _controller = backing->createInit(args);
    args.loadMenu.Subscribe(_controller->mainGameTracker(),
                            [&launch](const Task<>& save) { launch.menuRequest = save; });

    // Two things can end the wait: the loading screen going off, which is success, or a request
    // for the menu, which means the location gave up. The check after it tells them apart, and
    // from running out of steps.
    const bool hasEnded = stepUntil([&] { return launch.menuRequest || !launch.loadingScreen->enabledRx().value(); });
    require(hasEnded && !launch.menuRequest, "The location did not open.");
    // Kept for the whole visit; `resolver`, `object`, `screen` and the other helpers read it
    // without a check.
    _commonArgs = *_controller->commonArgsFtr().value();
    step();
}

void LocationTest::save() {
    finish(_controller->TrySave(GameController::SaveReason::RecurringSave));
}

void LocationTest::close() {
    _controller->leave();
    // The request is read without a step in between, so `leave` has to have raised it by the time
    // it returns. It is finished before the scene is unloaded, since the save needs the objects.
    finish(*app().local<Launch>().menuRequest);
    finish(app().scenes().unload(*_scene));
    step();
}

void LocationTest::reopen() {
    close();
    open();
}

void LocationTest::relaunch() {
    // The save has to be on disk before the restart, as the next launch reads it from there.
    // `open` without texts then uses the floors kept in the test.
    close();
    restart();
    open();
}

std::string LocationTest::savedText(std::string_view key) {
    // A file that cannot be read gives an empty text, not an error.
    return dataFolder().read(GamePlaySaving::GetPath(key)).GetOrElse("");
}

std::vector<Handle<InteractableObjectBaseInit>> LocationTest::objects(std::string_view name) const {
    std::vector<Handle<InteractableObjectBaseInit>> found;
    for (const auto& init : resolver().initToHolder() | std::views::keys) {
        if (init && init->name() == name) {
            found.push_back(init);
        }
    }
    // Ordered by the handles themselves, so that `object` picks the same one of several namesakes
    // whatever the order of the resolver's map.
    std::ranges::sort(found, std::less());
    return found;
}

InteractableObjectBaseInit& LocationTest::object(std::string_view name) const {
    const auto found = objects(name);
    require(!found.empty(), format("The location has no object `{}`.", name));
    return *found.front();
}

Vector2 LocationTest::partOf(std::string_view name, std::string_view path) const {
    return worldPointOf(object(name), path);
}

SceneObject& LocationTest::sceneObject(std::string_view nameOrPath) const {
    SceneObject* found = _scene->find(nameOrPath);
    require(found, format("The scene has no `{}`.", nameOrPath));
    return *found;
}

SetStateFromSaveResult LocationTest::restoreWith(std::string_view name, std::vector<PropertySaveDataPtr> records) {
    // The cast to a reference throws `std::bad_cast` for an object that is not a custom one.
    auto& init = dynamic_cast<CustomInteractableInit&>(object(name));
    const auto own = std::dynamic_pointer_cast<const CustomInteractableSaveData>(init.CreateSaveData());
    require(static_cast<bool>(own), format("`{}` has no record of a custom object.", name));
    // Answers each question about another object with an empty record, so the restore rests on the
    // given records alone.
    const SaveDataLookup noOthers = [](const IObjectId&) { return SaveDataPtr(); };
    SetStateFromSaveResult later;
    // The base data comes from the object's own fresh record, and only the property records are
    // swapped. They are moved out of `records`.
    init.SetStateFromSave(CustomInteractableSaveData(own->baseSaveData, {std::make_move_iterator(records.begin()),
                                                                         std::make_move_iterator(records.end())}),
                          {init, commonArgs(), noOthers, later});
    return later;
}

InteractableObjectBaseInit& LocationTest::spawn(const std::string& address, Vector2 position) {
    const auto holderInit = Spawning::Spawn(Vector3(position, 0), {address}, commonArgs(), {.fall = true});
    require(static_cast<bool>(holderInit), format("`{}` could not be spawned.", address));
    settle();
    return holderInit->interactableInit();
}

void LocationTest::lookAt(float x) {
    Transform& camera = commonArgs().cameraController().transform();
    // Only x changes; the height and depth of the camera stay.
    camera.setPosition(WithX(camera.position(), x));
    step(2);
}

Vector2 LocationTest::screen(Vector2 worldPosition) const {
    return Vector2(commonArgs().cameraController().MainCamera().worldToScreen(Vector3(worldPosition, 0)));
}

void LocationTest::drag(const std::string& name, Vector2 to) {
    player.drag(name, screen(to));
    settle();
}

void LocationTest::dragOnto(const std::string& name, const std::string& other) {
    player.drag(name, other);
    settle();
}

void LocationTest::settle() {
    // The count starts again whenever a transform differs from the last look, or an object comes
    // or goes. With objects present, the first look merely fills `before`, so the sixth look is
    // the earliest that can end the wait.
    constexpr int STILL_FRAMES = 5;
    std::vector<Matrix4> before;
    int stillFor = 0;
    const auto hasBeenStill = [&] {
        std::vector<Matrix4> now;
        for (const auto& init : resolver().initToHolder() | std::views::keys) {
            if (init) {
                now.push_back(init->transform().localToWorld());
            }
        }
        stillFor = now == before ? stillFor + 1 : 0;
        before = std::move(now);
        return stillFor == STILL_FRAMES;
    };
    require(stepUntil(hasBeenStill), "Something in the location never comes to rest.");
}

} // namespace dv::test
