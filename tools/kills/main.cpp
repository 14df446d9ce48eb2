#include "app/command_line.h"
#include "app/launch.h"
#include "core/json/json.h"
#include "drive/game_things.h"
#include "drive/player.h"
#include "drive/temporary_folder.h"
#include "drive/touchables.h"
#include "drive/tutorials.h"
#include "drive/watchdog.h"
#include "drive/ways_back.h"
#include "engine/loop/application.h"
#include "engine/loop/time_source.h"
#include "engine/loop/worker_pool.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/data_folder.h"
#include "game/consumers/object_consumer.h"
#include "game/delivery/truck.h"
#include "game/food/food_bag.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/save_store.h"
#include "game/snapping/custom_snapper.h"
#include "game/visitors/ambulance.h"
#include "game/visitors/taxi.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fmt/ranges.h>
#include <fstream>
#include <iostream>
#include <map>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dv::kills {
namespace {

constexpr const char* USAGE = R"(usage: dollvista-kills [--seed N] [--count K] [--data-dir DIR]

Kills the real game K times (200 by default) at moments spread around its saves, and restarts it on the same data
folder each time. Every restart must open its location with no error logged and find exactly the last save that had
counted before the kill. It fails on the first restart that does not.

Some rounds start on a save that another version of the game wrote, which the game does not use, and are killed just
as their first save has gone in. The next start must then find that save current, and use it.

Some rounds find a save whose journal had gone in when the game was killed, and are killed again while the start
finishes it, before their location opens. The next start must find that save, whole.

Some rounds throw a thing into the kitchen's bin and save while it is still on its way in, and are killed around those
saves. The next such round must find that thing exactly once: kept out of sight in the bin and listed there once, or
still in the room, or in the drawer where that lay under the finger. A thing that the kitchen's toy monster eats instead, where it stands by a bin, is not looked for.

Some rounds are killed while something is busy: the room editor or the character editor open and played in, the
title's character editor making, changing and deleting characters, closed, which writes them, and opened again, a
photo or a drawing being printed, the taxi or the truck ordered (a vehicle whose wait is over is brought in with its
claim, and one that waits is unloaded, first), the ambulance on its way, or the kitchen's toy monster chomping what
was held to its mouth. What is out of reach gives way to another busy thing of the floor.

A round fails that neither opens nor is killed within two minutes, which leave out the time that the game stands
waiting for the disk and the time that the machine holds this program stopped, or that waits for the disk for ten
minutes at one go.

Each round starts its clock a minute later than the one before, as a child comes back to the game after a while, so
that a wait that is longer than a round ends between rounds.
)";

constexpr std::array FLOOR_BUTTONS{
    "HomeGroundFloor",     "HomeFirstFloor",   "HomeAttic",  "ClinicGroundFloor",   "ClinicWards",
    "NewHouseGroundFloor", "NewHouseUpstairs", "GardenLawn", "WorkshopGroundFloor", "WorkshopUpstairs"};
using drive::LEAVE_BUTTON;
constexpr auto JOURNAL = "Save.journal";
constexpr auto NEXT = ".next";
/// Of the game's own time, not counting what it stood waiting for the disk.
constexpr std::chrono::seconds ROUND_TIME{120};
/// The time that this program stood stopped between two looks at the clock counts for no more than one such share of a
/// round's time.
constexpr int STEPS_OF_ROUND_TIME = 24;
/// A disk that keeps one write for so long is broken, or the game waits for something that never comes.
constexpr std::chrono::minutes DISK_HANG_TIME{10};
/// What the game tells while it stands waiting for the disk, and once it goes on.
constexpr auto DISK_WAIT = "disk wait";
constexpr auto DISK_WAIT_OVER = "disk wait over";
constexpr auto PREFERENCES = "preferences.json";
constexpr auto STAMPS = "Save.stamps";
/// How long a child stays away between two rounds. The wall clock of a headless game starts at the same moment in
/// every run, so without this a vehicle that waits longer than a round lasts would never come back.
constexpr std::chrono::minutes AWAY_BETWEEN_ROUNDS{1};
/// A round that starts on a save of another version comes this often.
constexpr int STALE_START_EVERY = 7;
/// Two rounds in a row of every so many throw a thing into the kitchen's bin, and the second checks the first's.
constexpr int BIN_EVERY = 5;
constexpr auto BIN_FLOOR = "HomeGroundFloor";
/// The kitchen's bin is spawned, and so is named by its template.
constexpr auto BIN = "bin";
/// What a bin round throws in: the first of these that a finger can reach.
constexpr std::array BIN_FOOD{"tomato", "apple", "pear", "banana", "carrot", "cheese", "bread"};
/// Two rounds of every `BIN_EVERY`, those before the bin's, are killed while something is busy.
constexpr int BUSY_FROM = 1;
/// Mixed into the seed for the dice of the kills at the start.
constexpr std::uint64_t RECOVERY_DICE = 0x5eedull;

/// What a busy round sets going, on which floors (any when empty), by tapping which button; and for a vehicle, the
/// claim button of its timer, which shows in place of the order button once its wait is over.
struct Busy {
    const char* name;
    std::vector<const char*> floors;
    const char* button;
    const char* claim = nullptr;
};
/// The door of the taxi's seat, which a visitor gets out of.
constexpr auto TAXI_DOOR = "Taxi/Car/CharacterDoor";
/// The kitchen's toy monster, which chomps what is held to its mouth.
constexpr auto MUNCH = "munch";
/// Takes a photo at a tap, which comes out of it a moment later.
constexpr auto PHOTO_CAMERA = "photo_camera";
/// Draws where a finger goes, and its printer prints the drawing at a tap.
constexpr auto DRAWING_BOARD = "DrawingBoard";
constexpr auto BOARD_PRINTER = "BoardPrinter";
/// Not a floor: a busy round of the title's character editor stays in the title.
constexpr auto TITLE = "Title";
/// The title's button that opens its character editor.
constexpr auto TITLES_EDITOR = "CharacterMenu";
const std::array BUSY{
    // The room editor is offered in the houses that a child furnishes.
    Busy{"room editor",
         {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "NewHouseGroundFloor", "NewHouseUpstairs"},
         "RoomEditor"},
    Busy{"character editor", {}, "CharacterEditor"},
    Busy{"title's character editor", {TITLE}, TITLES_EDITOR},
    Busy{"taxi", {"ClinicGroundFloor"}, "Taxi/Order/Button", "Taxi/Panel/Bubble/Claim"},
    Busy{"truck", {"ClinicGroundFloor"}, "Truck/Order/Button", "Truck/Panel/Bubble/Claim"},
    // The ambulance drives in by itself for a patient while the bed is empty; its button sends it away again.
    Busy{"ambulance", {"ClinicWards"}, "Ambulance/Car/Screen/Go"},
    // A consumer at work: the monster chomping a thing held to its mouth.
    Busy{"consumer", {"HomeGroundFloor"}, MUNCH},
    // A picture being made: a photo coming out of the camera, or a drawing on the board printed.
    Busy{"photo camera", {"HomeAttic"}, PHOTO_CAMERA},
    Busy{"drawing board", {"HomeAttic"}, DRAWING_BOARD},
};
constexpr std::array TRUCK_GOODS{"Meats", "Fruits", "Vegetables", "Dairy", "Drinks", "Snacks"};

class KillsFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- What counts in a folder

/// FNV-1a, so that the same files give the same figure in every process.
std::uint64_t digestOf(const std::map<std::string, std::string>& files) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&](std::string_view bytes) {
        for (const char byte : bytes) {
            hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
        }
        hash = (hash ^ 0xff) * 1099511628211ull;
    };
    for (const auto& [name, bytes] : files) {
        add(name);
        add(bytes);
    }
    return hash;
}

bool isSaveName(const std::string& name) {
    return name.starts_with("Save_") && name.ends_with(".dat");
}

/// The save files that a start would load, read through the store without finishing anything.
std::map<std::string, std::string> countingFiles(const std::filesystem::path& root) {
    const engine::DataFolder folder(root);
    const game::SaveStore store(folder);
    std::map<std::string, std::string> files;
    for (std::string name : folder.list()) {
        if (name.ends_with(NEXT)) {
            name.resize(name.size() - std::string_view(NEXT).size());
        }
        if (isSaveName(name)) {
            if (const Option<std::string> bytes = store.read(name)) {
                files[name] = *bytes;
            }
        }
    }
    return files;
}

/// The names that the journal which is about to go in keeps aside. It is still a temporary file, read here without
/// the folder, so that the reading is not told as a step of the save.
std::set<std::string> keptAsideByNextJournal(const engine::DataFolder& folder) {
    for (const std::string& name : folder.list()) {
        if (name.starts_with(std::string(JOURNAL) + ".") && name.ends_with(".unfinished")) {
            std::ostringstream text;
            text << std::ifstream(folder.pathOf(name)).rdbuf();
            const Json journal = Json::parse(text.str());
            std::set<std::string> names;
            for (const Json& kept : journal.at("keepAside").elements()) {
                names.insert(kept.asString());
            }
            return names;
        }
    }
    return {};
}

/// The set that a save is about to make count, just before its journal goes in: each new file over the old one, and
/// without the old ones that it keeps aside.
std::map<std::string, std::string> pendingFiles(const engine::DataFolder& folder) {
    const std::set<std::string> keptAside = keptAsideByNextJournal(folder);
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.list()) {
        if (isSaveName(name) && !files.contains(name) && !keptAside.contains(name)) {
            files[name] = *folder.read(name);
        } else if (name.ends_with(NEXT) && isSaveName(name.substr(0, name.size() - std::string_view(NEXT).size()))) {
            files[name.substr(0, name.size() - std::string_view(NEXT).size())] = *folder.read(name);
        }
    }
    return files;
}

/// Whether the preferences still have the stamp that `makeStale` gave them.
bool isStaleInPreferences(const std::filesystem::path& root) {
    const Option<std::string> text = engine::DataFolder(root).read(PREFERENCES);
    const Json preferences = text ? Json::parse(*text) : Json();
    const Json* stamp = preferences.find("SaveCodeFileVersion");
    return stamp && stamp->isInteger() && stamp->asInt() == 0;
}

/// Makes the save look like one that another version of the game wrote, which kept its stamps in the preferences
/// alone. False when there is no save yet.
bool makeStale(const std::filesystem::path& root) {
    const engine::DataFolder folder(root);
    // A save that was cut short is finished first, as the next start would, so that its stamps do not come after.
    game::SaveStore(folder).recover();
    const Option<std::string> text = folder.read(PREFERENCES);
    if (!text || countingFiles(root).empty()) {
        return false;
    }
    Json preferences = Json::parse(*text);
    preferences["SaveCodeFileVersion"] = 0;
    folder.write(PREFERENCES, preferences.write(JsonLayout::Indented));
    folder.remove(STAMPS);
    return true;
}

// ---- The game, in the child

/// One line to the parent at once, from any thread, so that what a killed game said before it died is all there.
void tell(const std::string& line) {
    const std::string text = line + '\n';
    std::ignore = ::write(STDOUT_FILENO, text.data(), text.size());
}

const char* stepName(engine::FileStep step) {
    switch (step) {
    case engine::FileStep::Read:
        return "read";
    case engine::FileStep::Write:
        return "write";
    case engine::FileStep::Flush:
        return "flush";
    case engine::FileStep::Rename:
        return "rename";
    case engine::FileStep::MoveAside:
        return "aside";
    case engine::FileStep::Remove:
        return "remove";
    }
    return "?";
}

/// How a child plays its round.
/// `BusyInALocation` is a busy round that stays out of the title: the save is one that another version wrote, which the
/// title's writes would not make current, and which only a location can find stale.
enum class Mode { Play, Open, Bin, Busy, BusyInALocation };

std::vector<game::InteractableObjectBaseInit*> objectsOfLocation() {
    std::vector<game::InteractableObjectBaseInit*> objects;
    for (auto* holder : engine::app().scenes().components<game::InteractableObjectHolder>(engine::Inactive::Include)) {
        if (const auto init = holder->interactableObject().init(); init && !init->wasDestroyed()) {
            objects.push_back(init.get());
        }
    }
    return objects;
}

/// The thing that the last bin round threw in is there exactly once: parked in a bin and listed there once, or in the
/// room, or in the drawer, where it went if the drawer lay under the finger that let it go. The drawer comes up over
/// the bin by itself on the first start after a character was made, such as in the title's editor of a busy round: it
/// opens its tab of the editor's characters just after the location has loaded, while the thing is on its way to the
/// bin. Anything else is told as an error.
void checkBinned(const std::string& binnedId) {
    int copies = 0;
    bool shows = false;
    bool isInTheDrawer = false;
    int listings = 0;
    for (game::InteractableObjectBaseInit* object : objectsOfLocation()) {
        if (object->objectId().ToString() == binnedId) {
            ++copies;
            shows = object->sceneObject().isActiveInHierarchy();
            isInTheDrawer = object->isInCharacterSelection();
        }
        if (const auto consumer = object->GetProperty<game::ObjectConsumerV2>()) {
            if (const auto buffer = consumer->destructionBuffer()) {
                for (const auto& kept : buffer->bufferedObjects()) {
                    listings += kept->objectId().ToString() == binnedId ? 1 : 0;
                }
            }
        }
    }
    if (copies != 1) {
        tell(format("error The thing thrown into the bin, {}, is there {} times.", binnedId, copies));
    } else if (listings > 1) {
        tell(format("error The bin lists {} {} times.", binnedId, listings));
    } else if (listings == 1 && shows) {
        tell(format("error {} is kept in the bin, and shows in the room.", binnedId));
    } else if (listings == 1 && isInTheDrawer) {
        tell(format("error {} is kept in the bin, and lies in the drawer.", binnedId));
    } else if (listings == 0 && !shows && !isInTheDrawer) {
        tell(format("error {} is neither in the bin nor in the room.", binnedId));
    }
}

/// Whether the thing of `thrownId`, a bag of food such as a loaf, is gone and pieces that were not there before,
/// `before`, are: a bag opens into its pieces where a knife lies, and a knife may lie by the bin.
bool hasOpenedOnTheWay(const std::string& thrownId, const std::set<std::string>& before) {
    bool piecesCame = false;
    for (game::InteractableObjectBaseInit* object : objectsOfLocation()) {
        const std::string id = object->objectId().ToString();
        if (id == thrownId) {
            return false;
        }
        piecesCame = piecesCame || !before.contains(id);
    }
    return piecesCame;
}

/// Whether what was just let go over a bin went into the mouth of a consumer that eats, and keeps nothing, rather than
/// into a bin. A child may stand a bin where the kitchen's toy monster stands, or the monster by the bin, and food let
/// go there is then the monster's, which eats it for good. Waits until a bin lists the thing, or it is gone while an
/// eater was busy, or it has had time for either. What is gone without an eater at work is left for the next round to
/// miss.
bool isEatenInsteadOfBinned(drive::Player& player, const std::string& thrownId) {
    bool wasAnEaterBusy = false;
    for (int frame = 0; frame < 90; ++frame) {
        bool isThere = false;
        for (game::InteractableObjectBaseInit* object : objectsOfLocation()) {
            isThere = isThere || object->objectId().ToString() == thrownId;
            const auto consumer = object->GetProperty<game::ObjectConsumerV2>();
            if (!consumer) {
                continue;
            }
            if (const auto buffer = consumer->destructionBuffer()) {
                for (const auto& kept : buffer->bufferedObjects()) {
                    if (kept->objectId().ToString() == thrownId) {
                        return false;
                    }
                }
            } else {
                wasAnEaterBusy = wasAnEaterBusy || consumer->isBusy();
            }
        }
        if (!isThere) {
            return wasAnEaterBusy;
        }
        player.wait(1);
    }
    return false;
}

/// Throws a thing into the kitchen's bin and, while it is still on its way in, goes to the background and back, which
/// saves; then again and again, until it is killed.
void bin(drive::Player& player, const std::function<int(int, int)>& between) {
    for (const char* food : BIN_FOOD) {
        if (!player.reach(food)) {
            continue;
        }
        std::string thrownId;
        Handle<game::InteractableObjectBaseInit> thrown;
        Handle<game::InteractableObjectBaseInit> into;
        bool isABag = false;
        std::set<std::string> before;
        for (game::InteractableObjectBaseInit* object : objectsOfLocation()) {
            before.insert(object->objectId().ToString());
            if (thrownId.empty() && object->sceneObject().name() == food &&
                object->sceneObject().isActiveInHierarchy()) {
                thrownId = object->objectId().ToString();
                thrown = Handle(object);
                isABag = object->HasProperty<game::FoodBag>();
            }
        }
        // The bin that a finger reaches, nearest to where it does.
        const Vector2 binAt = player.locate(BIN);
        for (game::InteractableObjectBaseInit* object : objectsOfLocation()) {
            const Option<Vector2> place =
                object->sceneObject().name() == BIN ? drive::screenPlaceOf(object->sceneObject()) : None;
            if (place && (!into || glm::distance(*place, binAt) <
                                       glm::distance(*drive::screenPlaceOf(into->sceneObject()), binAt))) {
                into = Handle(object);
            }
        }
        if (!thrownId.empty()) {
            tell("binning " + thrownId);
        }
        // The finger carries the thing itself over the middle of the bin. A small thing rides above the finger that
        // holds it, and a loaf hardly does: a finger held below the bin for the thing to ride up into it held the loaf
        // in front of the bin's foot, where it was let go and fell to the floor.
        Vector2 finger = player.locate(std::string(food));
        player.down(0, std::string(food));
        player.wait(15);
        for (int frame = 0; frame < 40; ++frame) {
            const Option<Vector2> at =
                thrown && !thrown->wasDestroyed() ? drive::screenPlaceOf(thrown->sceneObject()) : None;
            const Option<Vector2> aim =
                into && !into->wasDestroyed() ? drive::screenPlaceOf(into->sceneObject()) : None;
            if (at && aim) {
                finger += (*aim - *at) * 0.2f;
            } else {
                finger = binAt - Vector2(0, 60); // it rides up into the bin, if it is small
            }
            player.move(0, finger);
        }
        player.up(0);
        if (isEatenInsteadOfBinned(player, thrownId)) {
            tell("eaten");
        } else if (isABag && hasOpenedOnTheWay(thrownId, before)) {
            tell("bag opened");
        }
        player.wait(between(0, 20));
        break;
    }
    for (;;) {
        player.pause();
        player.wait(between(1, 5));
        player.resume();
        player.wait(between(0, 30));
    }
}

bool isAmbulanceDriving() {
    using State = game::VisitorVehicleState;
    for (game::InteractableObjectBaseInit* object : objectsOfLocation()) {
        if (const auto* ambulance = dynamic_cast<game::AmbulanceControllerInit*>(object)) {
            const State state = ambulance->state().value().state;
            return state == State::DrivingIn || state == State::DrivingOut;
        }
    }
    return false;
}

/// Whether the taxi or the truck of a busy round stands arrived, with or without what it brought.
bool hasArrived(const Busy& busy) {
    using State = game::VisitorVehicleState;
    using TruckState = game::TruckController::State;
    const std::string_view name = busy.name;
    for (game::InteractableObjectBaseInit* object : objectsOfLocation()) {
        if (const auto* taxi = dynamic_cast<game::TaxiControllerInit*>(object); taxi && name == "taxi") {
            const State state = taxi->state().value().state;
            return state == State::ArrivedFull || state == State::ArrivedEmpty ||
                   state == State::WaitingForLuggageToBeEmpty;
        }
        if (const auto* truck = dynamic_cast<game::TruckControllerInit*>(object); truck && name == "truck") {
            const TruckState state = truck->state().value().state;
            return state == TruckState::ArrivedFull || state == TruckState::ArrivedEmpty;
        }
    }
    return false;
}

/// A vehicle that an earlier round ordered, and whose wait is over, shows its timer's claim button, and not its order
/// button, until a child brings it in with the claim. Taps the claim where a finger reaches it, and waits for the
/// vehicle to arrive, so that what it brought can be unloaded.
void bringIn(drive::Player& player, const Busy& busy) {
    if (!busy.claim || !player.reach(busy.claim)) {
        return;
    }
    tell("claiming");
    player.tap(std::string(busy.claim));
    for (int frame = 0; frame < 600 && !hasArrived(busy); ++frame) {
        player.wait(1);
    }
    player.wait(30);
}

/// Takes out of the taxi and the truck what they have brought and wait to be rid of, the visitor, her luggage or the
/// goods, as a child would: a vehicle that has come shows its order button again only once it is empty and gone.
void unloadVehicles(drive::Player& player, const std::function<int(int, int)>& between) {
    std::vector<const engine::SceneObject*> vehicles;
    for (game::InteractableObjectBaseInit* object : objectsOfLocation()) {
        if (dynamic_cast<game::TruckControllerInit*>(object) || dynamic_cast<game::TaxiControllerInit*>(object)) {
            vehicles.push_back(&object->sceneObject());
        }
    }
    // The seat and the trunk are things of their own inside the car.
    const auto isInAVehicle = [&](const engine::SceneObject& object) {
        for (const engine::SceneObject* at = &object; at; at = at->parent()) {
            if (std::ranges::find(vehicles, at) != vehicles.end()) {
                return true;
            }
        }
        return false;
    };
    const auto loads = [&] {
        std::set<const engine::SceneObject*> found;
        for (game::InteractableObjectBaseInit* object : objectsOfLocation()) {
            const Handle<game::InteractableObjectBaseInit> holder = game::holderObjectOf(*object);
            // Its own parts have ids of their own kind; what it brought was spawned.
            if (holder && isInAVehicle(holder->sceneObject()) && object->objectId().AsSpawnableObjectId()) {
                found.insert(&object->sceneObject());
            }
        }
        return found;
    };
    // The visitor gets out once her door is open.
    if (player.reach(TAXI_DOOR)) {
        tell("unloading");
        player.tap(std::string(TAXI_DOOR));
        player.wait(40);
    }
    for (int tries = 0; tries < 12; ++tries) {
        const std::set<const engine::SceneObject*> inside = loads();
        Option<Vector2> from;
        for (const drive::Touchable& touchable : player.touchables()) {
            if (touchable.point && touchable.object && inside.contains(touchable.object.get())) {
                from = touchable.point;
                break;
            }
        }
        if (!from) {
            return;
        }
        tell("unloading");
        try {
            player.drag(*from, Vector2(between(150, engine::screen().width() - 150),
                                       between(120, engine::screen().height() / 2)));
        } catch (const drive::PlayError&) {
            // It may have gone meanwhile.
        }
        player.wait(20);
    }
}

/// A thing that the monster may chomp, where a finger reaches it.
Option<std::string> foodInReach(drive::Player& player) {
    for (const char* food : BIN_FOOD) {
        if (player.reach(food)) {
            return std::string(food);
        }
    }
    return None;
}

bool isAConsumerBusy() {
    for (game::InteractableObjectBaseInit* object : objectsOfLocation()) {
        if (const auto consumer = object->GetProperty<game::ObjectConsumerV2>(); consumer && consumer->isBusy()) {
            return true;
        }
    }
    return false;
}

/// Whether what a busy round is about can be set going now, where it is.
bool canStart(drive::Player& player, const Busy& busy) {
    const std::string_view name = busy.name;
    if (name == "ambulance") {
        return player.reach(busy.button) || isAmbulanceDriving();
    }
    if (name == "consumer") {
        return player.reach(std::string(MUNCH) + "/Mouth") && foodInReach(player);
    }
    return player.reach(busy.button).isSome();
}

/// Sets it going; false when it did not take.
bool start(drive::Player& player, const Busy& busy, const std::function<int(int, int)>& between) {
    const std::string_view name = busy.name;
    if (name == "ambulance" && isAmbulanceDriving()) {
        return true;
    }
    if (name == "consumer") {
        const Option<std::string> food = foodInReach(player);
        const std::string mouth = std::string(MUNCH) + "/Mouth";
        if (!food || !player.reach(mouth)) {
            return false;
        }
        // A small thing floats a little above the finger that holds it.
        player.down(0, *food);
        player.wait(15);
        player.move(0, player.locate(mouth) - Vector2(0, 60));
        player.wait(45);
        player.up(0);
        // It chomps for a moment, and the saves come while it does.
        for (int frame = 0; frame < 60; ++frame) {
            if (isAConsumerBusy()) {
                return true;
            }
            player.wait(1);
        }
        return false;
    }
    if (!player.reach(busy.button)) {
        return false;
    }
    if (name == "photo camera" || name == "drawing board") {
        if (name == "drawing board") {
            // A stroke or more across the paper, and the printer tapped.
            const Vector2 board = player.locate(DRAWING_BOARD);
            for (int strokes = between(1, 3); strokes > 0; --strokes) {
                player.drag(board + Vector2(between(-80, 0), between(-40, 40)),
                            board + Vector2(between(0, 80), between(-40, 40)));
                player.wait(between(2, 10));
            }
            if (!player.reach(BOARD_PRINTER)) {
                return true;
            }
            player.tap(std::string(BOARD_PRINTER));
        } else {
            player.tap(std::string(busy.button));
        }
        // What it prints comes out for a moment, and the first save comes while it does.
        player.wait(between(0, 30));
        player.pause();
        player.wait(between(1, 5));
        player.resume();
        return true;
    }
    player.tap(std::string(busy.button));
    player.wait(between(30, 90));
    if (name == "truck") {
        const std::string goods = format("Choice/Canvas/Row/{}", TRUCK_GOODS[between(0, TRUCK_GOODS.size() - 1)]);
        if (player.reach(goods)) {
            player.tap(goods);
        }
    }
    return true;
}

/// Where the vehicle of a busy round stands on the screen, if it has one: its button may be hidden.
Option<Vector2> vehiclePlace(const Busy& busy) {
    const std::string_view name = busy.name;
    for (game::InteractableObjectBaseInit* object : objectsOfLocation()) {
        if ((name == "truck" && dynamic_cast<game::TruckControllerInit*>(object)) ||
            (name == "taxi" && dynamic_cast<game::TaxiControllerInit*>(object))) {
            return drive::screenPlaceOf(object->sceneObject());
        }
    }
    return None;
}

/// Pans the floor, by dragging along its ceiling, until what the round is about is in sight: a floor is wider than
/// the screen, and a vehicle out of sight stands still until the view comes near.
void bringIntoView(drive::Player& player, const Busy& busy) {
    const float width = static_cast<float>(engine::screen().width());
    const float top = static_cast<float>(engine::screen().height()) - 12;
    for (int pans = 0; pans < 4; ++pans) {
        const std::string target =
            std::string_view(busy.name) == "consumer" ? std::string(MUNCH) + "/Mouth" : std::string(busy.button);
        Option<Vector2> place = player.reach(target) ? None : player.place(target);
        if (!place && !player.reach(target)) {
            place = vehiclePlace(busy);
        }
        if (!place || (place->x > 80 && place->x < width - 80)) {
            return;
        }
        const float half = std::clamp((place->x - width / 2) / 2, -width / 3, width / 3);
        player.drag(Vector2(width / 2 + half, top), Vector2(width / 2 - half, top));
        player.wait(30);
    }
}

/// Sets going what a busy round is about and, while it goes on, drags things about and goes to the background and back,
/// which saves; again and again, until it is killed. What is out of reach is made reachable where a child could (a
/// vehicle that waits is unloaded), or else another busy thing of this floor is chosen.
void keepBusy(drive::Player& player, const Busy& chosen, const std::string& floor,
              const std::function<int(int, int)>& between) {
    const bool isAmbulance = std::string_view(chosen.name) == "ambulance";
    if (isAmbulance && !player.reach(chosen.button)) {
        // Without its button, it is busy while it drives in or out.
        for (int frame = 0; frame < 240 && !isAmbulanceDriving(); ++frame) {
            player.wait(1);
        }
    }
    bringIntoView(player, chosen);
    // The interface may still be coming in.
    for (int frame = 0; frame < 120 && !canStart(player, chosen); ++frame) {
        player.wait(1);
    }
    const std::string_view name = chosen.name;
    if ((name == "taxi" || name == "truck") && !canStart(player, chosen)) {
        bringIn(player, chosen);
        unloadVehicles(player, between);
        for (int frame = 0; frame < 600 && !canStart(player, chosen); ++frame) {
            player.wait(1);
        }
    }
    const Busy* busy = &chosen;
    if (!canStart(player, chosen)) {
        tell(format("missed {}", chosen.name));
        std::vector<const Busy*> others;
        for (const Busy& other : BUSY) {
            if (&other != &chosen &&
                (other.floors.empty() || std::ranges::find(other.floors, floor) != other.floors.end()) &&
                canStart(player, other)) {
                others.push_back(&other);
            }
        }
        busy = others.empty() ? nullptr : others[between(0, static_cast<int>(others.size()) - 1)];
    }
    if (busy && start(player, *busy, between)) {
        tell(format("busy {}", busy->name));
    }
    for (;;) {
        for (int drag = between(0, 2); drag > 0; --drag) {
            const std::vector<drive::Touchable> things = player.touchables();
            if (things.empty()) {
                break;
            }
            const drive::Touchable& thing = things[between(0, static_cast<int>(things.size()) - 1)];
            if (!thing.point) {
                continue;
            }
            try {
                player.drag(*thing.point, Vector2(between(100, engine::screen().width() - 100),
                                                  between(100, engine::screen().height() - 100)));
            } catch (const drive::PlayError&) {
                // Whatever was there may have gone.
            }
            player.wait(between(5, 30));
        }
        player.pause();
        player.wait(between(1, 5));
        player.resume();
        player.wait(between(0, 30));
    }
}

/// A drag of play that ends on the button of the interface where it began taps it, as a child's finger would, and the
/// character editor or the room editor that it opens covers the way back to the map. Once what opened has come, it is
/// closed again, as a child would, and the floor shows once more.
void comeBackToTheFloor(drive::Player& player) {
    const auto canClose = [&] {
        return std::ranges::any_of(drive::EDITOR_CLOSE_BUTTONS,
                                   [&](const char* close) { return player.reach(close).isSome(); });
    };
    for (int frame = 0; frame < drive::Player::PATIENCE_FRAMES && !player.reach(LEAVE_BUTTON); ++frame) {
        if (canClose()) {
            tell("closing");
            drive::closeEditors(player);
        }
        player.wait(1);
    }
}

/// A round in the title's character editor, whose writes the step hook tells as saves: no location saves then.
std::atomic<bool> isEditingInTheTitle = false;
/// Whether the title's character editor has a write of its slots under way, which the step hook told as a save.
std::atomic<bool> isWritingSlots = false;

/// The title's character editor writes its slots on the main thread, within the frame of what made it write: once
/// that is played, the write is over.
void tellSlotsWritten() {
    if (isWritingSlots.exchange(false)) {
        tell("saved");
    }
}

/// Opens the title's character editor and, until it is killed, makes characters in its slots, changes them, deletes
/// some and saves, closes it, which writes the slots, and opens it again, and goes to the background and back.
[[noreturn]] void editInTheTitle(drive::Player& player, const std::function<int(int, int)>& between) {
    isEditingInTheTitle = true;
    player.until(TITLES_EDITOR);
    player.wait(150);
    tell("opened");
    tell("busy title's character editor");
    const auto slots = [&] {
        std::vector<Vector2> points;
        for (const drive::Touchable& touchable : player.touchables()) {
            if (touchable.point && touchable.object && touchable.object->name() == "Slot") {
                points.push_back(*touchable.point);
            }
        }
        return points;
    };
    for (;;) {
        const int dice = between(0, 9);
        if (player.reach("ConfirmDelete/Window/Yes")) {
            player.tap(dice < 7 ? "ConfirmDelete/Window/Yes" : "ConfirmDelete/Window/No");
            player.wait(60);
        } else if (player.reach("Randomize")) {
            // A character being made: a throw or more of the dice, and saved, which brings the strip back.
            for (int throws = between(1, 3); throws > 0; --throws) {
                player.tap("Randomize");
                player.wait(between(10, 60));
            }
            if (player.reach("Save")) {
                player.tap("Save");
            }
            player.wait(between(60, 240));
        } else if (player.reach("Close")) {
            // The strip of slots: one is tapped, which brings it to the middle or opens it there, or one is deleted,
            // or the editor is closed.
            const std::vector<Vector2> points = slots();
            if (dice == 7 && player.reach("Delete")) {
                player.tap("Delete");
                player.wait(60);
            } else if (dice < 8 && !points.empty()) {
                // Mostly the slot in the middle, which opens.
                const float middle = static_cast<float>(engine::screen().width()) / 2;
                const auto nearest = std::ranges::min_element(
                    points, {}, [&](const Vector2& point) { return std::abs(point.x - middle); });
                player.tap(dice < 5 ? *nearest : points[between(0, static_cast<int>(points.size()) - 1)]);
                player.wait(between(60, 240));
            } else {
                tell("closing");
                player.tap("Close");
                player.wait(between(60, 180));
            }
        } else if (player.reach(TITLES_EDITOR)) {
            player.tap(TITLES_EDITOR);
            player.wait(240);
        } else {
            player.wait(30);
        }
        tellSlotsWritten();
        if (between(0, 2) == 0) {
            player.pause();
            player.wait(between(1, 5));
            tellSlotsWritten();
            player.resume();
            player.wait(between(0, 30));
        }
    }
}

/// Plays and saves until it is killed, telling each file step before it is taken. `Mode::Open` opens one location
/// and quits.
int playGame(const std::filesystem::path& root, std::uint64_t seed, int round, Mode mode, const std::string& binnedId) {
    const bool openOnly = mode == Mode::Open;
    Log::setPrintedLevel(LogT::Exception);
    Log::consoleEvent().add([](const Log::Entry& entry) {
        if (entry.level >= LogT::Error) {
            tell("error " + entry.text.substr(0, entry.text.find('\n')));
        } else if (entry.text.starts_with("GamePlaySaving: trying to save files")) {
            tell("saving");
        } else if (entry.text.starts_with("GamePlaySaving: files saved")) {
            tell("saved");
        } else if (entry.text.starts_with("GamePlaySaving: save file version mismatch")) {
            tell("stale");
        }
    });
    // Each round comes back later than the last, as a child would, so that waits end between rounds.
    const auto clock = std::make_shared<engine::SimulatedTimeSource>();
    clock->setUtcNow(clock->utcNow() + round * AWAY_BETWEEN_ROUNDS);
    const engine::Application application(
        game::withInstalledContent({.headless = true, .dataFolder = root, .seed = seed, .timeSource = clock}));
    // So that the round's clock stands still meanwhile: a busy disk can keep a save's flush for seconds.
    application.workers().diskWaits()->setHook([](bool isWaiting) { tell(isWaiting ? DISK_WAIT : DISK_WAIT_OVER); });
    engine::dataFolder().setStepHook([](engine::FileStep step, const std::string& name) {
        // A location's save tells of itself in the log; the title's character editor writes its slots silently.
        if (isEditingInTheTitle && step == engine::FileStep::Write && name.ends_with(NEXT) &&
            isSaveName(name.substr(0, name.size() - std::string_view(NEXT).size())) && !isWritingSlots.exchange(true)) {
            tell("saving");
        }
        if (step == engine::FileStep::Rename && name == JOURNAL) {
            tell(format("pending {}", digestOf(pendingFiles(engine::dataFolder()))));
        }
        tell(format("step {} {}", stepName(step), name));
    });
    // Every floor of the map is chosen, which a first-start tutorial would not let a finger reach.
    drive::markTutorialsAsShown();
    game::launch();

    std::mt19937_64 dice(seed);
    const auto between = [&](int low, int high) {
        return low + static_cast<int>(dice() % static_cast<std::uint64_t>(high - low + 1));
    };
    drive::Player player(drive::gameThingOf);
    player.wait(90);
    player.dismiss("IntroPrivacyPopup/Window/Close");
    player.until("Play");
    const std::size_t drawn = between(0, BUSY.size() - 1);
    const auto staysInTheTitle = [](const Busy& busy) {
        return busy.floors.size() == 1 && std::string_view(busy.floors.front()) == TITLE;
    };
    // The character editor over a location, in place of the title's.
    const Busy& busy = mode == Mode::BusyInALocation && staysInTheTitle(BUSY[drawn]) ? BUSY[drawn - 1] : BUSY[drawn];
    if (mode == Mode::BusyInALocation) {
        mode = Mode::Busy;
    }
    if (mode == Mode::Busy && staysInTheTitle(busy)) {
        editInTheTitle(player, between);
    }
    player.tap("Play");
    for (bool isFirst = true;; isFirst = false) {
        const std::string floor = mode == Mode::Bin ? std::string(BIN_FLOOR)
                                  : mode == Mode::Busy && !busy.floors.empty()
                                      ? std::string(busy.floors[between(0, static_cast<int>(busy.floors.size()) - 1)])
                                      : FLOOR_BUTTONS[between(0, FLOOR_BUTTONS.size() - 1)];
        player.wait(70);
        player.untilOnMap(floor);
        player.tap(floor);
        player.until(LEAVE_BUTTON);
        player.wait(30);
        if (isFirst) {
            tell("opened");
            if (openOnly) {
                return 0;
            }
            if (mode == Mode::Bin) {
                if (binnedId != "-") {
                    checkBinned(binnedId);
                }
                bin(player, between);
            }
            if (mode == Mode::Busy) {
                keepBusy(player, busy, floor, between);
            }
        }
        for (int pause = between(1, 4); pause > 0; --pause) {
            comeBackToTheFloor(player);
            const Vector2 leave = player.locate(LEAVE_BUTTON);
            for (int drag = between(1, 3); drag > 0; --drag) {
                std::vector<drive::Touchable> things = player.touchables();
                std::erase_if(things, [&](const drive::Touchable& thing) {
                    return !thing.point || glm::distance(*thing.point, leave) < 90;
                });
                if (things.empty()) {
                    break;
                }
                const Vector2 from = *things[between(0, static_cast<int>(things.size()) - 1)].point;
                const Vector2 to(between(100, engine::screen().width() - 100),
                                 between(100, engine::screen().height() - 100));
                try {
                    player.drag(from, to);
                } catch (const drive::PlayError&) {
                    // Whatever was there may have gone; the next drag will find something else.
                }
                player.wait(between(5, 40));
            }
            player.pause();
            player.wait(between(1, 5));
            player.resume();
            player.wait(between(0, 30));
        }
        comeBackToTheFloor(player);
        player.until(LEAVE_BUTTON);
        player.tap(LEAVE_BUTTON);
        player.until(drive::MAP_BACK_BUTTON);
    }
}

// ---- The parent, which kills

struct Child {
    pid_t pid;
    int output;
};

Child startGame(const std::filesystem::path& root, std::uint64_t seed, int round, Mode mode,
                const std::string& binnedId = "-") {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        throw KillsFailure("No pipe for the game.");
    }
    const pid_t pid = fork();
    if (pid < 0) {
        throw KillsFailure("The game cannot be started.");
    }
    if (pid == 0) {
        ::dup2(pipe[1], STDOUT_FILENO);
        ::close(pipe[0]);
        ::close(pipe[1]);
        const std::string seedText = std::to_string(seed);
        const std::string roundText = std::to_string(round);
        const char* modeText = mode == Mode::Open              ? "--open"
                               : mode == Mode::Bin             ? "--bin"
                               : mode == Mode::Busy            ? "--busy"
                               : mode == Mode::BusyInALocation ? "--busy-in-a-location"
                                                               : "--play";
        const char* arguments[] = {"dollvista-kills", modeText,         root.c_str(), seedText.c_str(),
                                   roundText.c_str(), binnedId.c_str(), nullptr};
        ::execv("/proc/self/exe", const_cast<char* const*>(arguments));
        _exit(127);
    }
    ::close(pipe[1]);
    return {pid, pipe[0]};
}

/// Where in a save the game was when it died, from the last thing it told.
enum class Moment { BetweenSaves, BeforeWrites, WritingNew, Journal, Renaming, Finishing, Recovering };
constexpr std::array MOMENT_NAMES{"between saves",
                                  "save begun, nothing written",
                                  "writing new files",
                                  "writing the journal",
                                  "renaming into place",
                                  "removing the journal",
                                  "finishing at the start a save that was cut short"};

struct Tally {
    int kills = 0;
    int restarts = 0;
    /// By a save of the run that was killed.
    int foundLast = 0;
    int foundOneBefore = 0;
    /// The run was killed before its first save had counted.
    int foundEarlierRun = 0;
    int staleStarts = 0;
    /// Of the first saves after a stale start, those that had gone in when the game was killed, and whose stamps the
    /// preferences did not have yet. The next start has found each of them current.
    int killedBeforeNoted = 0;
    /// Rounds that threw a thing into the bin just before they were killed.
    int binned = 0;
    /// Rounds whose thing the toy monster ate instead.
    int eaten = 0;
    /// Busy rounds by what they set going, and those whose button was out of reach.
    std::map<std::string, int> busy;
    std::map<std::string, int> missed;
    std::array<int, MOMENT_NAMES.size()> moments{};
};

class Round {
public:
    explicit Round(Child child) : _child(child) {}

    /// Lines told so far, or an empty list once the game has closed its end.
    std::vector<std::string> read(int waitMilliseconds) {
        pollfd poller{_child.output, POLLIN, 0};
        std::vector<std::string> lines;
        if (::poll(&poller, 1, waitMilliseconds) <= 0) {
            return lines;
        }
        char buffer[65536];
        const ssize_t count = ::read(_child.output, buffer, sizeof buffer);
        if (count <= 0) {
            _isClosed = true;
            return lines;
        }
        _pending.append(buffer, static_cast<std::size_t>(count));
        for (std::size_t end; (end = _pending.find('\n')) != std::string::npos;) {
            lines.push_back(_pending.substr(0, end));
            _pending.erase(0, end + 1);
        }
        return lines;
    }

    bool isClosed() const { return _isClosed; }

    int finish() {
        int status = 0;
        ::waitpid(_child.pid, &status, 0);
        ::close(_child.output);
        return status;
    }

    void kill() const { ::kill(_child.pid, SIGKILL); }

private:
    Child _child;
    std::string _pending;
    bool _isClosed = false;
};

class Killer {
public:
    Killer(std::filesystem::path root, std::uint64_t seed)
        : _root(std::move(root)), _seed(seed), _dice(seed), _recoveryDice(seed ^ RECOVERY_DICE) {
        _saves.push_back(digestOf(countingFiles(_root)));
    }

    void killOnce(int number) {
        // A save that another version wrote is not used, and its first save after that is killed just as it has gone
        // in: before the game has taken note of it, which is the moment when it could pass for stale itself.
        const bool startsStale = number % STALE_START_EVERY == STALE_START_EVERY / 2 && makeStale(_root);
        _isStale = _isStale || startsStale;
        const bool bins = !startsStale && number % BIN_EVERY >= 3;
        const bool isBusy = !startsStale && !bins && number % BIN_EVERY >= BUSY_FROM;
        Round round(startGame(_root, _seed * 1000 + number, number,
                              bins     ? Mode::Bin
                              : isBusy ? (_isStale ? Mode::BusyInALocation : Mode::Busy)
                                       : Mode::Play,
                              bins ? _binnedId : "-"));
        if (!bins) {
            _binnedId = "-";
        }
        // A start that finds a save whose journal had gone in finishes it before its location opens, and a child may
        // leave again at once. Those kills have dice of their own, so that the rest of a seed's rounds play as before.
        const bool hasJournal = std::filesystem::exists(_root / JOURNAL);
        const bool killsInRecovery = hasJournal && _recoveryDice() % 3 == 0;
        const int targetRecoveryStep = 1 + static_cast<int>(_recoveryDice() % 8);
        const auto recoveryLateness = std::chrono::microseconds(_recoveryDice() % 400);
        // Most kills are aimed at one step of one of the first saves, a few microseconds late; the rest fall at a
        // moment of play, wherever that is.
        const int aim = between(0, 99);
        const bool isAimed = aim < 80 || startsStale;
        // Some are aimed at the moment just before the journal goes in, which is the narrowest.
        const bool isAimedAtJournal = aim < 20 && !startsStale;
        const int targetSave = startsStale ? 1 : between(1, 3);
        const int targetStep = between(0, 32);
        const auto timedKill = std::chrono::milliseconds(between(0, 4000));
        const auto lateness = std::chrono::microseconds(between(0, isAimedAtJournal ? 50 : 400));
        bool wasFoundStale = false;

        Moment moment = Moment::BetweenSaves;
        bool isOpen = false;
        bool hasJournalIn = false;
        int savesBegun = 0;
        int stepsOfSave = 0;
        int stepsOfRecovery = 0;
        bool isKilledInRecovery = false;
        bool isKilled = false;
        // This program looks at the clock every few milliseconds while it runs, so that the time that the machine
        // holds it stopped counts for hardly anything.
        drive::RunningClock running(ROUND_TIME / STEPS_OF_ROUND_TIME);
        drive::GameTime roundTime(running.look());
        Option<std::chrono::steady_clock::time_point> openedAt;
        std::deque<std::string> lastLines;
        const auto take = [&](const std::string& line) {
            lastLines.push_back(line);
            if (lastLines.size() > 6) {
                lastLines.pop_front();
            }
            if (line.starts_with("error ")) {
                throw KillsFailure(format("Kill {}: the game logged an error: {}", number, line.substr(6)));
            }
            if (line.starts_with("binning ")) {
                _binnedId = line.substr(8);
                ++_tally.binned;
            } else if (line == "eaten" || line == "bag opened") {
                // Gone for good, as a child fed it to the monster or opened a loaf over a knife on the way; the next
                // round has nothing to look for.
                _binnedId = "-";
                --_tally.binned;
                ++_tally.eaten;
            } else if (line.starts_with("busy ")) {
                ++_tally.busy[line.substr(5)];
            } else if (line.starts_with("missed ")) {
                ++_tally.missed[line.substr(7)];
            } else if (line == "stale") {
                if (!_isStale) {
                    throw KillsFailure(
                        format("Kill {}: the game found the last save stale, and would set it aside.", number));
                }
                wasFoundStale = true;
                ++_tally.staleStarts;
            } else if (line == "opened") {
                if (_isStale && !wasFoundStale) {
                    throw KillsFailure(format("Kill {}: the game used a save that another version wrote.", number));
                }
                isOpen = true;
                moment = Moment::BetweenSaves;
                openedAt = std::chrono::steady_clock::now();
                ++_tally.restarts;
            } else if (line == "saving") {
                moment = Moment::BeforeWrites;
                hasJournalIn = false;
                ++savesBegun;
                stepsOfSave = 0;
            } else if (line == "saved") {
                moment = Moment::BetweenSaves;
            } else if (line.starts_with("pending ")) {
                // A save may begin without saying so, but never without this.
                _saves.push_back(std::stoull(line.substr(8)));
                moment = Moment::Journal;
                hasJournalIn = false;
            } else if (line.starts_with("step ") && !isOpen && savesBegun == 0) {
                // Before its location opens, the game reads, and finishes the save that a journal lists.
                const std::string name = line.substr(line.find(' ', 5) + 1);
                if (!line.starts_with("step read ") && name.starts_with("Save")) {
                    moment = Moment::Recovering;
                    ++stepsOfRecovery;
                }
            } else if (line.starts_with("step ")) {
                const std::string name = line.substr(line.find(' ', 5) + 1);
                const bool isJournal = name.starts_with(JOURNAL);
                if (moment == Moment::Journal && !isJournal) {
                    hasJournalIn = true;
                }
                if (moment != Moment::BetweenSaves) {
                    if (name.ends_with(NEXT) && !hasJournalIn) {
                        moment = Moment::WritingNew;
                    } else if (isJournal && !hasJournalIn) {
                        moment = Moment::Journal;
                    } else if (isJournal) {
                        moment = Moment::Finishing;
                    } else if (hasJournalIn) {
                        moment = Moment::Renaming;
                    }
                    ++stepsOfSave;
                }
            }
        };
        while (!round.isClosed()) {
            for (const std::string& line : round.read(isKilled ? 1000 : 2)) {
                if (line == DISK_WAIT || line == DISK_WAIT_OVER) {
                    roundTime.setWaitingForTheDisk(line == DISK_WAIT, running.look());
                    continue;
                }
                take(line);
                if (!isKilled && killsInRecovery && !isOpen && savesBegun == 0 &&
                    stepsOfRecovery == targetRecoveryStep) {
                    std::this_thread::sleep_for(recoveryLateness);
                    round.kill();
                    isKilled = true;
                    isKilledInRecovery = true;
                }
                const bool isDue = startsStale        ? hasJournalIn
                                   : isAimedAtJournal ? line == format("step rename {}", JOURNAL)
                                                      : stepsOfSave == targetStep || line == "saved";
                if (!isKilled && isAimed && savesBegun == targetSave && isDue) {
                    std::this_thread::sleep_for(lateness);
                    round.kill();
                    isKilled = true;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            const auto runningNow = running.look(now);
            if (!isKilled && ((!isAimed && openedAt && now - *openedAt >= timedKill) ||
                              (isAimed && openedAt && savesBegun > targetSave + 1))) {
                round.kill();
                isKilled = true;
            }
            if (!isKilled && roundTime.spent(runningNow) > ROUND_TIME) {
                round.kill();
                throw KillsFailure(format("Kill {}: the game neither opened nor saved in time.", number));
            }
            if (!isKilled && roundTime.waitingForTheDisk(runningNow) > DISK_HANG_TIME) {
                round.kill();
                throw KillsFailure(format("Kill {}: the game has waited for the disk for {} minutes.", number,
                                          DISK_HANG_TIME.count()));
            }
        }
        const int status = round.finish();
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            throw KillsFailure(format("Kill {}: the game ended by itself (status {}).", number, status));
        }
        if (!isOpen && !isKilledInRecovery) {
            throw KillsFailure(format("Kill {}: the game was killed before its location opened.", number));
        }
        ++_tally.kills;
        ++_tally.moments[static_cast<std::size_t>(moment)];
        // The journal of the save that counts is in until the recovery's last step, and that save must be found.
        const bool counts = checkFolder(number, hasJournalIn || isKilledInRecovery, moment, lastLines);
        if (startsStale && counts && isStaleInPreferences(_root)) {
            ++_tally.killedBeforeNoted;
        }
    }

    void openLast(int number) {
        Round round(startGame(_root, _seed * 1000 + 999, number, Mode::Open));
        bool isOpen = false;
        while (!round.isClosed()) {
            for (const std::string& line : round.read(1000)) {
                if (line.starts_with("error ")) {
                    throw KillsFailure("The last restart logged an error: " + line.substr(6));
                }
                if (line == "stale" && !_isStale) {
                    throw KillsFailure("The last restart found the last save stale, and would set it aside.");
                }
                isOpen = isOpen || line == "opened";
            }
        }
        if (round.finish() != 0 || !isOpen) {
            throw KillsFailure("The last restart did not open its location.");
        }
        ++_tally.restarts;
    }

    const Tally& tally() const { return _tally; }

private:
    int between(int low, int high) {
        return low + static_cast<int>(_dice() % static_cast<std::uint64_t>(high - low + 1));
    }

    /// The files that count must be those of the last save whose journal may have gone in, or, if it may not have,
    /// the one before. Anything else was lost or made up. Gives whether a save of this round counts.
    bool checkFolder(int number, bool hasJournalIn, Moment moment, const std::deque<std::string>& lastLines) {
        const std::uint64_t found = digestOf(countingFiles(_root));
        // Whether a save of this round counts, which makes a stale save current again.
        bool hasCounted = false;
        if (found == _saves.back()) {
            hasCounted = _saves.size() > 1;
            ++(hasCounted ? _tally.foundLast : _tally.foundEarlierRun);
        } else if (!hasJournalIn && _saves.size() >= 2 && found == _saves[_saves.size() - 2]) {
            // The journal of the last was about to go in, and had not.
            hasCounted = _saves.size() > 2;
            ++_tally.foundOneBefore;
            _saves.pop_back();
        } else {
            std::string told;
            for (const std::string& line : lastLines) {
                told += "\n  " + line;
            }
            throw KillsFailure(format("Kill {} ({}): the files that count are none of the last two saves. The folder "
                                      "holds {}. The game last told:{}",
                                      number, MOMENT_NAMES[static_cast<std::size_t>(moment)],
                                      fmt::join(engine::DataFolder(_root).list(), ", "), told));
        }
        _saves.erase(_saves.begin(), _saves.end() - 1);
        _isStale = _isStale && !hasCounted;
        return hasCounted;
    }

    std::filesystem::path _root;
    std::uint64_t _seed;
    std::mt19937_64 _dice;
    std::mt19937_64 _recoveryDice;
    std::vector<std::uint64_t> _saves;
    /// The save that counts was written by another version, and the next start must pass it over.
    bool _isStale = false;
    /// What the last round threw into the bin, if it was a bin round; else "-".
    std::string _binnedId = "-";
    Tally _tally;
};

} // namespace
} // namespace dv::kills

int main(int argc, char** argv) {
    using namespace dv::kills;
    try {
        if (argc == 6) {
            const std::string_view mode = argv[1];
            if (mode == "--play" || mode == "--open" || mode == "--bin" || mode == "--busy" ||
                mode == "--busy-in-a-location") {
                return playGame(argv[2], std::stoull(argv[3]), std::stoi(argv[4]),
                                mode == "--open"                 ? Mode::Open
                                : mode == "--bin"                ? Mode::Bin
                                : mode == "--busy"               ? Mode::Busy
                                : mode == "--busy-in-a-location" ? Mode::BusyInALocation
                                                                 : Mode::Play,
                                argv[5]);
            }
        }
        std::uint64_t seed = 1;
        int count = 200;
        const dv::drive::TemporaryFolder freshFolder;
        std::filesystem::path dataFolder = freshFolder.path();
        for (dv::game::CommandLine line(argc, argv); !line.isAtEnd();) {
            if (line.take("--seed")) {
                seed = line.takeNumber();
            } else if (line.take("--count")) {
                count = static_cast<int>(line.takeNumber());
            } else if (line.take("--data-dir")) {
                dataFolder = std::filesystem::absolute(line.takeText());
            } else if (line.take("--help") || line.take("-h")) {
                std::cout << USAGE;
                return 0;
            } else {
                line.refuse();
            }
        }
        std::filesystem::create_directories(dataFolder);
        Killer killer(dataFolder, seed);
        for (int number = 1; number <= count; ++number) {
            killer.killOnce(number);
        }
        killer.openLast(count + 1);
        const Tally& tally = killer.tally();
        std::string moments;
        for (std::size_t moment = 0; moment < MOMENT_NAMES.size(); ++moment) {
            moments += dv::format("{}{} {}", moment ? ", " : "", tally.moments[moment], MOMENT_NAMES[moment]);
        }
        std::cout << dv::format(
            "Seed {}: {} kills ({}), {} restarts; they found the last save {} times, the one "
            "before {} times, and the last of an earlier run {} times. {} starts found a stale "
            "save; {} saves after one were killed after they had gone in but before the "
            "preferences had their stamps, and were found current. {} rounds threw a thing into the bin as they "
            "were killed, and {} fed it to the toy monster instead.\n",
            seed, tally.kills, moments, tally.restarts, tally.foundLast, tally.foundOneBefore, tally.foundEarlierRun,
            tally.staleStarts, tally.killedBeforeNoted, tally.binned, tally.eaten);
        for (const Busy& busy : BUSY) {
            const auto count = [&](const std::map<std::string, int>& counts) {
                const auto found = counts.find(busy.name);
                return found == counts.end() ? 0 : found->second;
            };
            std::cout << dv::format("  killed while the {} was busy: {} times; its button out of reach: {} times\n",
                                    busy.name, count(tally.busy), count(tally.missed));
        }
        return 0;
    } catch (const dv::game::UsageError& error) {
        std::cerr << error.what() << "\n\n" << USAGE;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
