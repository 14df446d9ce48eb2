#include "crowded_house.h"

#include "game_session.h"

#include "app/launch.h"
#include "drive/game_things.h"
#include "drive/player.h"
#include "drive/script.h"
#include "drive/temporary_folder.h"
#include "drive/tutorials.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/template.h"
#include "engine/input/device.h"
#include "engine/loop/application.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_manager.h"
#include "game/camera/move_camera.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_item.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/house/wall.h"
#include "game/house/whole_floor.h"
#include "game/hud/ui_manager.h"
#include "game/location/game_controller.h"
#include "game/location/loading_screen.h"
#include "game/objects/init_parameters.h"
#include "game/objects/tutorial_hooks.h"
#include "game/saving/object_id.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/touch/interactions_manager.h"
#include "game/tutorials/manager.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <unordered_map>

namespace dv::bench {
namespace {

namespace fs = std::filesystem;
using drive::Player;
using game::GameControllerInit;

constexpr int OBJECT_COUNT = 1'000;
constexpr int MANY_OBJECT_COUNT = 4'000;
constexpr int CHARACTER_COUNT = 12;
/// Of the things, so many are dropped onto one that is there already, and the rest anywhere on a floor.
constexpr double STACKED_SHARE = 0.35;
/// Frames for everything that was dropped to land.
constexpr int SETTLING_FRAMES = 600;
/// A drag holds still this long, goes round for the rest and is let go; then the thing lands before the next one.
constexpr int HOLD_FRAMES = 20;
constexpr int CARRY_FRAMES = 160;
constexpr int LANDING_FRAMES = 40;
constexpr int DRAGS = 8;
/// Drags of a person out of the crowd, which is measured apart from the things.
constexpr int CHARACTER_DRAGS = 4;
/// The frames that a pick-up may cost: the one that picks the thing up, and those until the next fixed step has surely
/// come.
constexpr int PICK_UP_FRAMES = 4;
/// Times that each thing dragged is picked up, the first included, for the median of its pick-ups; one that could not
/// be picked up again at least so many times has no median, since one or two pick-ups swing too much.
constexpr int PICK_UPS_OF_A_THING = 7;
constexpr int PICK_UPS_FOR_A_MEDIAN = 4;
/// Changes of a wall's width, each rebuilding its floor.
constexpr int WALL_CHANGES = 60;

/// The people of a house, which the drawer gives too.
constexpr const char* CHARACTERS[] = {"characters/child", "characters/grown_up", "characters/elder"};
/// Folders of things that a child moves about; the rest of the content is rooms, people and the interface.
constexpr const char* THING_FOLDERS[] = {"bathroom", "bedroom",     "cafe",     "clothes", "food",
                                         "kitchen",  "living_room", "playroom", "things"};

GameControllerInit& location() {
    return **GameControllerInit::initializedFtr().value();
}

const game::PostLoadInitCommonArgs& commonArgs() {
    return **location().commonArgsFtr().value();
}

/// Every object of the location, nested ones too.
std::size_t objectCount() {
    return commonArgs().resolver->idToHolder().size();
}

/// Drops things from the content all over Home's floors through the game's own spawning, some of them onto others.
/// A loose garment comes from a template that shows no garment of its own, so each is given one, as the game does when
/// it takes a garment off a person. Each is known by its id, which outlives saving and loading, so that after Home is
/// loaded again `findAgain` can tell which of the new scene objects are its things.
class Filler {
public:
    explicit Filler(const fs::path& content)
        : _templates(draggableTemplates(content, THING_FOLDERS)),
          _garments(engine::assets().loadAll<game::ClothingLibraryAssetSpineBase>("clothes")) {
        if (_templates.empty()) {
            throw std::runtime_error("The content has no things to pick up.");
        }
        if (_garments.empty()) {
            throw std::runtime_error("The content has no garments.");
        }
    }

    void addThings(int count) {
        const auto& floors = commonArgs().floorManager->floors();
        for (int i = 0; i < count; ++i) {
            const std::string& address = _templates[_random() % _templates.size()];
            const Option<Vector3> above =
                _spawned.empty() || chance() > STACKED_SHARE ? Option<Vector3>() : aboveSomething();
            const Vector3 where = above ? *above : somewhereOn(*floors[_random() % floors.size()]);
            if (spawn(where, address, false)) {
                ++_things;
            }
        }
    }

    void addCharacters(int count) {
        const auto& floors = commonArgs().floorManager->floors();
        for (int i = 0; i < count; ++i) {
            if (spawn(somewhereOn(*floors[i % floors.size()]), CHARACTERS[i % std::size(CHARACTERS)], true)) {
                ++_characters;
            }
        }
    }

    int things() const { return _things; }
    int characters() const { return _characters; }
    /// Whether the object is one of the spawned things, or of the spawned people.
    bool isSpawned(const engine::SceneObject& object, bool isCharacter) const {
        const auto found = _indices.find(&object);
        if (found == _indices.end()) {
            return false;
        }
        // A new object may be made where one that has gone lay in memory.
        const Spawned& spawned = _spawned[found->second];
        return spawned.object.get() == &object && spawned.isCharacter == isCharacter;
    }

    /// Looks up every spawned thing and person by its id in the location, whose objects are all new once it has been
    /// loaded again, and forgets those that it no longer holds. Gives how many those were.
    std::size_t findAgain() {
        const auto& registered = commonArgs().resolver->idToHolder();
        const std::size_t before = _spawned.size();
        std::erase_if(_spawned, [&](Spawned& spawned) {
            const auto* entry = registered.find(spawned.id);
            spawned.object = entry && entry->holder ? Handle(&entry->holder->backing().sceneObject())
                                                    : Handle<engine::SceneObject>();
            return !spawned.object;
        });
        _indices.clear();
        for (std::size_t i = 0; i < _spawned.size(); ++i) {
            _indices[_spawned[i].object.get()] = i;
        }
        return before - _spawned.size();
    }

private:
    double chance() { return std::uniform_real_distribution<double>(0, 1)(_random); }

    Vector3 somewhereOn(const game::FloorInit& floor) {
        const game::FloorBorders& borders = floor.floorBorders();
        const float left = borders.leftEnd->position().x + 1;
        const float right = borders.rightEnd->position().x - 1;
        const float bottom = borders.floorBottomPt->position().y;
        const float top = borders.floorTopPt->position().y;
        return {left + static_cast<float>(chance()) * (right - left),
                bottom + static_cast<float>(chance()) * (top - bottom) + 1.5f, 0};
    }

    /// Just above one of the spawned things or people, passing over any that has gone; none if none is left.
    Option<Vector3> aboveSomething() {
        for (std::size_t tries = 0; tries < _spawned.size(); ++tries) {
            if (const Handle<engine::SceneObject>& object = _spawned[_random() % _spawned.size()].object) {
                return object->transform().position() + Vector3(0, 1.2f, 0);
            }
        }
        return None;
    }

    bool spawn(Vector3 where, const std::string& address, bool isCharacter) {
        const auto init = game::Spawning::Spawn(where, {address}, commonArgs(), {.fall = true});
        if (!init) {
            return false;
        }
        if (const auto garment = init->interactableInit().GetProperty<game::SpineCharacterClothingItem>()) {
            garment->SetState(*_garments[_random() % _garments.size()], {}, commonArgs().clothesSettings());
        }
        engine::SceneObject& object = init->backing().sceneObject();
        _indices[&object] = _spawned.size();
        _spawned.push_back({init->interactableInit().objectId(), Handle(&object), isCharacter});
        return true;
    }

    std::vector<std::string> _templates;
    std::vector<Handle<game::ClothingLibraryAssetSpineBase>> _garments;
    std::mt19937_64 _random{14};
    /// A spawned thing or person, and its object in the scene as the location was last loaded.
    struct Spawned {
        game::IObjectId id;
        Handle<engine::SceneObject> object;
        bool isCharacter = false;
    };

    std::vector<Spawned> _spawned;
    /// Where each of `_spawned` lies in it, by its object.
    std::unordered_map<const engine::SceneObject*, std::size_t> _indices;
    int _things = 0;
    int _characters = 0;
};

/// Whether a finger has picked up the object and carries it.
bool isCarried(const engine::SceneObject& object) {
    const auto manager = location().interactionManager();
    if (!manager) {
        return false;
    }
    for (const auto& [draggable, finger] : manager->draggedObjects()) {
        if (draggable && &draggable->GetInit().sceneObject() == &object) {
            return draggable->IsDragged();
        }
    }
    return false;
}

struct Aim {
    Handle<engine::SceneObject> object;
    Vector2 point;
};

/// A spawned thing or person in reach, after the first `skip` of them, where no other lies in front of it; none of
/// those that did not come to the finger before. A person in the crowd has things in front of its middle, so any of
/// its parts that stands clear will do, and one that stands nowhere clear is aimed at all the same when no other is.
Option<Aim> aimAt(Player& player, const Filler& filler, bool isCharacter, std::size_t skip,
                  const std::set<Handle<engine::SceneObject>>& refused) {
    std::vector<Aim> clear;
    std::vector<Aim> covered;
    for (const drive::Touchable& touchable : player.touchables()) {
        if (!touchable.point || !touchable.object || !filler.isSpawned(*touchable.object, isCharacter) ||
            refused.contains(touchable.object)) {
            continue;
        }
        if (!touchable.isCovered) {
            clear.push_back({touchable.object, *touchable.point});
        } else if (const Option<Vector2> point =
                       isCharacter ? drive::clearPointOf(*touchable.object, drive::gameThingOf) : None) {
            clear.push_back({touchable.object, *point});
        } else if (isCharacter) {
            covered.push_back({touchable.object, *touchable.point});
        }
    }
    const std::vector<Aim>& aims = clear.empty() ? covered : clear;
    return aims.empty() ? None : Some(aims[skip % aims.size()]);
}

struct Drags {
    /// Every frame of every drag.
    std::vector<double> frames;
    /// One for each thing dragged that was picked up again often enough: the median of its pick-ups, each the longest
    /// of the frame that picks the thing up and the few after it, while the finger holds still. The colliders of the
    /// house move to their layers for what is picked up, and meet their new partners in the next fixed step, which may
    /// come a frame or two later. A thing that is also tapped is picked up only once the finger has stayed a moment.
    std::vector<double> pickUps;
    /// One for each thing dragged: the first time it was picked up, as a child would first pick it up.
    std::vector<double> firstPickUps;
};

/// The frames of one pick-up: the finger comes down on the object and holds still there, and stays down. Gives the
/// longest of the frame that took the object and those after it, or none if the finger did not take it in time.
Option<double> pickUp(Player& player, const engine::SceneObject& object, Vector2 grip,
                      const std::function<void(const std::function<void()>&)>& timed, std::vector<double>& drag) {
    Option<std::size_t> pickedUp;
    const auto notePickUp = [&] {
        if (!pickedUp && isCarried(object)) {
            pickedUp = drag.size() - 1;
        }
    };
    timed([&] { player.down(0, grip); });
    notePickUp();
    for (int frame = 0; frame < HOLD_FRAMES; ++frame) {
        timed([&] { player.move(0, grip); });
        notePickUp();
    }
    if (!pickedUp || *pickedUp + PICK_UP_FRAMES > drag.size()) {
        return None;
    }
    const auto first = drag.begin() + static_cast<std::ptrdiff_t>(*pickedUp);
    return *std::max_element(first, first + PICK_UP_FRAMES);
}

/// The processor time of each frame while a finger picks up one of the spawned things or people, carries it round in
/// circles, and lets go; the frames of the drop and landing count too. The finger aims where nothing lies in front of
/// what it means, and a touch that does not pick that up, or that loses it, is not counted. Each thing carried is then
/// picked up again where it landed, a few times, and let go on the spot: a single pick-up's time swings with what else
/// the machine does, and the median of the same pick-up does not.
Drags dragFrames(Player& player, const Filler& filler, bool isCharacter, int count) {
    Drags drags;
    std::vector<double> drag;
    const auto timed = [&](const std::function<void()>& oneFrame) {
        const double start = threadMilliseconds();
        oneFrame();
        drag.push_back(threadMilliseconds() - start);
    };
    const auto land = [&] {
        timed([&] { player.up(0); });
        for (int frame = 0; frame < LANDING_FRAMES; ++frame) {
            timed([&] { player.wait(1); });
        }
    };
    std::size_t tried = 0;
    std::set<Handle<engine::SceneObject>> refused;
    for (int done = 0; done < count; ++tried) {
        if (tried > 20 * static_cast<std::size_t>(count)) {
            throw std::runtime_error(
                format("A finger could not pick up a spawned {}.", isCharacter ? "person" : "thing"));
        }
        const Option<Aim> aim = aimAt(player, filler, isCharacter, tried * 7, refused);
        // Few people stand in sight, and those that another thing or the interface covers do not come to the finger.
        if (!aim && isCharacter && done > 0) {
            break;
        }
        if (!aim) {
            throw std::runtime_error(
                format("No spawned {} is within reach of a finger.", isCharacter ? "person" : "thing"));
        }
        const Vector2 grip = aim->point;
        const engine::SceneObject& object = *aim->object;
        drag.clear();
        const Vector2 middle(640, 400);
        const Option<double> first = pickUp(player, object, grip, timed, drag);
        bool carried = static_cast<bool>(first);
        if (!carried) {
            refused.insert(aim->object);
        }
        for (int frame = 0; carried && frame < CARRY_FRAMES; ++frame) {
            const float angle = 2 * PI * static_cast<float>(frame) / 80;
            const Vector2 along = Lerp(grip, middle + Vector2(std::cos(angle), std::sin(angle)) * 200.0f,
                                       std::min(1.0f, static_cast<float>(frame) / 30));
            timed([&] { player.move(0, along); });
            carried = carried && isCarried(object);
        }
        land();
        if (!carried) {
            continue;
        }
        drags.frames.insert(drags.frames.end(), drag.begin(), drag.end());
        std::vector<double> picks{*first};
        for (int again = 1; again < PICK_UPS_OF_A_THING; ++again) {
            // Where it landed, if a finger can still reach it there.
            const Option<Vector2> point = drive::clearPointOf(*aim->object, drive::gameThingOf);
            if (!point) {
                break;
            }
            drag.clear();
            const Option<double> picked = pickUp(player, object, *point, timed, drag);
            land();
            if (!picked) {
                break;
            }
            picks.push_back(*picked);
        }
        drags.firstPickUps.push_back(*first);
        if (picks.size() >= static_cast<std::size_t>(PICK_UPS_FOR_A_MEDIAN)) {
            drags.pickUps.push_back(medianOf(picks));
        }
        ++done;
    }
    return drags;
}

void report(const std::string& what);

/// The main thread's time for one poll of the conditions of Home's first-visit tutorial, over the crowded house. The
/// tutorial is brought back for the measurement and then taken away again, with all that it locked.
double tutorialPoll(Player& player) {
    const Handle<game::tutorials::TutorialManager> manager =
        game::RunningTutorialManager().as<game::tutorials::TutorialManager>();
    engine::SceneObject* object = engine::app().scenes().findObject("HomeFirstVisit");
    game::tutorials::TutorialBehavior* tutorial =
        object ? object->component<game::tutorials::TutorialBehavior>() : nullptr;
    if (!manager || !tutorial) {
        throw std::runtime_error("Home has no first-visit tutorial.");
    }
    // In sight of the apple, so that the first step holds and every poll checks all of its conditions.
    const auto* apples = commonArgs().resolver->spawnedInits().find(services::TemplateAddress{"food/apple"});
    if (apples && !apples->empty()) {
        const float x = (*apples->begin())->position2D().x;
        game::MoveCameraToPosition(x, 0, Handle(&commonArgs()), true).forget();
        player.wait(30);
    }
    const int shown = tutorial->timesTutorialWasShown();
    tutorial->setTimesTutorialWasShown(0);
    manager->Add(*tutorial);
    player.wait(30);
    report(format("The tutorial's step while polling: {}.", manager->state().ToString()));
    std::vector<double> polls;
    for (int i = 0; i < 200; ++i) {
        const double start = threadMilliseconds();
        manager->RunUpdate();
        polls.push_back(threadMilliseconds() - start);
    }
    manager->Remove(*tutorial);
    tutorial->setTimesTutorialWasShown(shown);
    player.wait(30);
    return medianOf(polls);
}

/// The main thread's time for one save beyond that of the frames it spans.
double saveStall(Player& player, double frameMilliseconds) {
    double spent = 0;
    int frames = 0;
    double start = threadMilliseconds();
    Task<> save = location().TrySave(GameControllerInit::SaveReason::RecurringSave);
    spent += threadMilliseconds() - start;
    for (; !save.isDone() && frames < Player::PATIENCE_FRAMES; ++frames) {
        start = threadMilliseconds();
        player.wait(1);
        spent += threadMilliseconds() - start;
    }
    if (frames == 0) {
        throw std::runtime_error("Another save was under way.");
    }
    if (!save.isDone()) {
        throw std::runtime_error("The save did not end.");
    }
    return spent - frames * frameMilliseconds;
}

/// The main thread's time for the frame in which the room editor opens over the crowded floor, beyond an ordinary
/// frame's. The editor closes again afterwards.
double editorOpen(Player& player, double frameMilliseconds) {
    player.down(0, std::string("RoomEditor"));
    player.wait(2);
    const double start = threadMilliseconds();
    player.up(0);
    const double spent = threadMilliseconds() - start;
    player.until("TopLeft/Exit");
    player.wait(30);
    player.tap(std::string("TopLeft/Exit"));
    player.until("RoomEditor");
    player.wait(30);
    return spent - frameMilliseconds;
}

/// From a tap on the HUD's editor button until the editor is shown and the loading screen has lifted: the main thread's
/// work beyond that of a plain frame. None when the editor does not come.
Option<double> characterEditorOpening(Player& player, double frameMilliseconds) {
    const game::PostLoadInitCommonArgs& common = commonArgs();
    const RxRef<bool> shown = common.characterEditorIsVisibleRx();
    const RxVal<bool> loading = common.uiManager->loadingScreen().enabledRx();
    double spent = 0;
    int frames = 0;
    double start = threadMilliseconds();
    player.tap("CharacterEditor");
    spent += threadMilliseconds() - start;
    ++frames;
    for (; !(shown.value() && !loading.value()) && frames < Player::PATIENCE_FRAMES; ++frames) {
        start = threadMilliseconds();
        player.wait(1);
        spent += threadMilliseconds() - start;
    }
    if (!shown.value()) {
        return None;
    }
    return spent - frames * frameMilliseconds;
}

void report(const std::string& what) {
    std::cerr << what << '\n';
}

void reportPickUps(const Drags& drags, int things, const std::string& what = "a pick-up") {
    report(format("With {} things {} took {:.2f} to {:.2f} ms the first time.", things, what,
                  std::ranges::min(drags.firstPickUps), std::ranges::max(drags.firstPickUps)));
    if (!drags.pickUps.empty()) {
        report(format("Of those, {} were picked up again where they landed, {:.2f} to {:.2f} ms at the median.",
                      drags.pickUps.size(), std::ranges::min(drags.pickUps), std::ranges::max(drags.pickUps)));
    }
}

/// The longest of the medians, for the growth of a pick-up's time; none if no thing was picked up often enough.
Option<double> mostOfTheMedians(const Drags& drags) {
    return drags.pickUps.empty() ? None : Some(std::ranges::max(drags.pickUps));
}

/// The name of the screenshot written last into a folder, if any.
std::string lastShot(const fs::path& folder) {
    std::string newest;
    fs::file_time_type newestTime;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".png" && (newest.empty() || entry.last_write_time() > newestTime)) {
            newest = entry.path().filename().string();
            newestTime = entry.last_write_time();
        }
    }
    return newest;
}

} // namespace

fs::path sourceFolder() {
    return fs::canonical(engine::programFolder() / "content").parent_path();
}

void measureCrowdedHouse(Figures& figures) {
    const drive::TemporaryFolder data;
    Game game(data.path());
    game.openHome();

    Filler filler(game.application.contentFolder());
    filler.addCharacters(CHARACTER_COUNT - 4);
    filler.addThings(OBJECT_COUNT);
    game.player.wait(SETTLING_FRAMES);
    report(format("Home holds {} more things and {} more people: {} objects.", filler.things(), filler.characters(),
                  objectCount()));

    const Drags drags = dragFrames(game.player, filler, false, DRAGS);
    const double frameMilliseconds = medianOf(drags.frames);
    figures.set("frame_ms", frameMilliseconds);
    figures.set("frame_p99_ms", percentileOf(drags.frames, 0.99));
    // Most things make little react when they are picked up; the figure is for the one that makes the most, the first
    // time a child picks it up, which costs a little more than picking it up again.
    figures.set("pickup_ms", std::ranges::max(drags.firstPickUps));
    // The growth compares the steadier medians, measured alike in both houses.
    reportPickUps(drags, filler.things());
    // A person picked up out of the crowd meets far more than a thing does, and is measured on its own.
    const Drags people = dragFrames(game.player, filler, true, CHARACTER_DRAGS);
    figures.set("pickup_character_ms", std::ranges::max(people.firstPickUps));
    reportPickUps(people, filler.things(), format("picking up {} people", people.pickUps.size()));

    figures.set("save_stall_ms", saveStall(game.player, frameMilliseconds));
    figures.set("tutorial_poll_ms", tutorialPoll(game.player));
    // What follows is long, and of no use to a run that measures only the figures above.
    if (!anyWanted({"load_ms", "frame_growth", "pickup_growth", "editor_open_ms", "character_editor_open_ms"})) {
        return;
    }

    game.player.tap("BackToMap");
    game.player.until("HomeGroundFloor");
    game.player.wait(60);
    const double loadStart = processMilliseconds();
    game.enterHome();
    figures.set("load_ms", processMilliseconds() - loadStart);
    const std::size_t lost = filler.findAgain();
    report(format("Home opened again with {} objects, {} of its spawned things and people not among them.",
                  objectCount(), lost));

    filler.addThings(MANY_OBJECT_COUNT - OBJECT_COUNT);
    game.player.wait(SETTLING_FRAMES);
    report(format("Home holds {} more things.", filler.things()));
    const Drags crowded = dragFrames(game.player, filler, false, DRAGS);
    figures.set("frame_growth", medianOf(crowded.frames) / frameMilliseconds);
    reportPickUps(crowded, filler.things());
    if (const Option<double> few = mostOfTheMedians(drags), many = mostOfTheMedians(crowded); few && many) {
        figures.set("pickup_growth", *many / *few);
    } else {
        figures.miss("pickup_growth", "no thing could be picked up again where it landed");
    }

    figures.set("editor_open_ms", editorOpen(game.player, medianOf(crowded.frames)));
    // Last, in the crowded house, since the editor stays open.
    if (const Option<double> opening = characterEditorOpening(game.player, frameMilliseconds)) {
        figures.set("character_editor_open_ms", *opening);
    } else {
        figures.miss("character_editor_open_ms", "the editor's window did not open");
    }
}

void measureWallRebuild(Figures& figures) {
    const drive::TemporaryFolder data;
    Game game(data.path());
    game.play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until Play \n tap Play \n wait 70");
    game.player.tap("NewHouseGroundFloor");
    game.waitUntilLoaded();
    game.player.wait(30);

    const Handle<game::RoomEditorWholeFloor> floor = commonArgs().currentWholeFloorRx().value();
    if (!floor) {
        throw std::runtime_error("The new house's ground floor is not built from walls.");
    }
    // The widest straight wall, which each change widens and narrows again.
    Handle<game::RoomEditorWall> wall;
    for (const game::SnappedState& state : floor->currentlySnapped().value()) {
        const auto& object = state.holderData.snapperObject;
        if (const auto candidate =
                object ? object->GetProperty<game::RoomEditorWall>() : Handle<game::RoomEditorWall>();
            candidate && (!wall || candidate->width() > wall->width())) {
            wall = candidate;
        }
    }
    if (!wall) {
        throw std::runtime_error("The new house's ground floor has no wall.");
    }
    const float width = wall->width();
    // The pieces right of the wall move with its right edge: that the rebuild ran is seen there.
    const auto rightmost = [&] {
        float x = -1e9f;
        for (const game::SnappedState& state : floor->currentlySnapped().value()) {
            if (const auto& object = state.holderData.snapperObject;
                object && object->GetProperty<game::RoomEditorWall>()) {
                x = std::max(x, object->position2D().x);
            }
        }
        return x;
    };
    const float rightmostBefore = rightmost();
    std::vector<double> times;
    for (int change = 0; change < WALL_CHANGES; ++change) {
        const double start = threadMilliseconds();
        wall->setWidth(change % 2 == 0 ? width + 0.5f : width);
        floor->RecalculateState(commonArgs());
        times.push_back(threadMilliseconds() - start);
        // What the rebuild let go of ends with the frame, as it would in play.
        game.player.wait(1);
        if (floor->isDirty) {
            throw std::runtime_error("The floor did not settle after a rebuild.");
        }
        const float shift = rightmost() - rightmostBefore;
        if (std::abs(shift - (change % 2 == 0 ? 0.5f : 0.f)) > 0.01f) {
            throw std::runtime_error(format("The walls right of the changed one moved by {}.", shift));
        }
    }
    report(format("{} wall changes rebuilt a floor of {} pieces.", times.size(),
                  floor->currentlySnapped().value().size()));
    figures.set("wall_rebuild_ms", medianOf(times));
}

void measureDrawCalls(Figures& figures) {
    const drive::TemporaryFolder data;
    const std::string tour = readFile(sourceFolder() / "tools/scripts/tour.txt");
    // The tour leaves its screenshots in the working directory.
    const fs::path before = fs::current_path();
    fs::current_path(data.path());
    const Finally back([&] { fs::current_path(before); });

    const fs::path saves = fs::path(data.path()) / "saves";
    fs::create_directories(saves);
    Game game(saves);
    int frame = 0;
    // The most draw calls of the frames after each screenshot.
    std::map<std::string, int> screens;
    const engine::FrameHook counter = game.application.addHook(engine::Phase::EndOfFrame, [&] {
        if (++frame % 10 == 0) {
            engine::renderSystem().drawOffscreen();
            int& most = screens[lastShot(data.path())];
            most = std::max(most, engine::renderSystem().stats().drawCalls);
        }
    });
    game.play(tour);
    std::vector<std::pair<int, std::string>> busiest;
    for (const auto& [shot, most] : screens) {
        busiest.emplace_back(most, shot.empty() ? "start" : shot);
    }
    std::ranges::sort(busiest, std::greater{});
    std::string listed;
    for (std::size_t i = 0; i < std::min<std::size_t>(busiest.size(), 8); ++i) {
        listed += format("{}{} after {}", i == 0 ? "" : ", ", busiest[i].first, busiest[i].second);
    }
    report(format("The most draw calls of the tour's screens: {}.", listed));
    figures.set("draw_calls", busiest.empty() ? 0 : busiest.front().first);
}

} // namespace dv::bench
