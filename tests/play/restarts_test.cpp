// Every floor played into by a finger that moves things from one to another, and found exactly as it was left after
// one restart and after a second.

#include "engine/scene/scene_object.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/floors/floor_manager.h"
#include "game/house/room_items.h"
#include "game/house/wall.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/saving/save_data.h"
#include "game/snapping/custom_snapper.h"
#include "game/surfaces/surface_interface.h"
#include "game/transporter/transport_vehicle.h"
#include "game/visitors/ambulance.h"
#include "support/game/play_test.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <utility>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

/// What can be seen of one thing: where it is, whether it is there, and what it rests on.
struct Seen {
    std::string name;
    Vector3 at;
    /// What keeps it out of sight, but for the camera's culling, which comes and goes with the view.
    std::string hiddenBy;
    /// It moves by itself: it waits in the strip of characters and toys, which lays out what it holds each time it
    /// opens, floats in a gravity chamber, rides the wagon, which drives in again each time a floor opens, or is
    /// held by somebody, whose hands are where the pose of the moment puts them.
    bool movesByItself = false;
    std::string holder;
    std::string surface;
    /// Who holds it in a hand, and in which.
    std::string hand;
    /// The floor that it is counted on, as where it stands in the draw order falls.
    int floor = -1;
};

std::string idOf(const Init& object) {
    return object.objectId().ToString();
}

/// Whether it is a vehicle, lies inside one, is held by somebody or rests on either, or on what rests on one. Somebody
/// is not carried by herself: where she stands or lies is hers to keep.
bool isCarried(Init& object, const std::set<const Transform*>& carriers) {
    Handle<Init> on(object);
    for (int depth = 0; on && depth < 8; ++depth) {
        const Transform* from = &on->transform();
        for (const Transform* at = depth == 0 && on->isCharacter() ? from->parent() : from; at; at = at->parent()) {
            if (carriers.contains(at)) {
                return true;
            }
        }
        const Handle<ISurface> surface = on->IsSnappedToSurface();
        on = surface ? Handle<Init>(surface->GetInit()) : holderObjectOf(*on);
    }
    return false;
}

/// Where a thing that the culling has switched off lies, and how far it is turned.
struct Resting {
    std::string name;
    Vector3 at;
    float turned = 0;
};

/// What every thing of the open location is seen to be, and a check that it is found so again.
class WorldWatchTest : public test::PlayTest {
protected:
    /// Every thing of the open location by its id; one that is there twice is listed again with a mark.
    static std::map<std::string, Seen> everything() {
        std::map<std::string, Seen> seen;
        std::set<const Transform*> carriers;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object && !object->wasDestroyed() && (object.as<TransportVehicleInit>() || object->isCharacter())) {
                carriers.insert(&object->transform());
            }
        }
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (!object || object->wasDestroyed()) {
                continue;
            }
            Seen one{object->sceneObject().name(), object->transform().position()};
            one.floor =
                commonArgs().floorManager->GetFloorByPosition(object->sortingPosition().worldPos().y).thisFloorIdx;
            for (const std::string& tag : object->sceneObjectDisablers()) {
                if (tag != "culling") {
                    one.hiddenBy += tag + " ";
                }
            }
            if (const Handle<IHandHeld> handHeld = object->GetProperty<IHandHeld>()) {
                if (const auto held = handHeld->IsHandHeldSnapped(); held && held->character) {
                    one.hand = format("{} {}", idOf(held->init()), held->isLeftHand() ? "left" : "right");
                }
            }
            one.movesByItself = object->hasSpecialLocation() || isCarried(*object.get(), carriers);
            if (const Handle<Init> on = holderObjectOf(*object)) {
                one.holder = idOf(*on);
            }
            if (const Handle<ISurface> surface = object->IsSnappedToSurface()) {
                one.surface = idOf(surface->GetInit());
            }
            std::string key = idOf(*object);
            while (seen.contains(key)) {
                key += " (again)";
            }
            seen.emplace(key, std::move(one));
        }
        return seen;
    }

    /// What is switched off, by the culling or with what holds it, by id.
    static std::map<std::string, Resting> outOfSight() {
        std::map<std::string, Resting> found;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object && !object->wasDestroyed() && !object->hasSpecialLocation() &&
                !object->sceneObject().isActiveInHierarchy()) {
                const Transform& at = object->transform();
                found.emplace(idOf(*object), Resting{object->sceneObject().name(), at.position(), at.eulerAngles().z});
            }
        }
        return found;
    }

    /// Whether no ambulance is on its way: it comes with its patient some seconds after the Clinic first opens, and
    /// what it carries rides along with it out of sight as in sight.
    static bool isNoAmbulanceOnItsWay() {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (const auto* ambulance = dynamic_cast<const AmbulanceControllerInit*>(object.get())) {
                const AmbulanceState& now = ambulance->state().value();
                if (now.state == VisitorVehicleState::DrivingIn || now.state == VisitorVehicleState::DrivingOut ||
                    (now.state == VisitorVehicleState::Away && now.actionToSpawnNextCharacter)) {
                    return false;
                }
            }
        }
        return true;
    }

    /// Pans towards that end of the floor as far as the view goes. Each pan takes the view as far past the end as a
    /// finger can, and it springs back once the finger lifts: a pan that leaves it where the last one did has found
    /// the end, and more would only do the same.
    void lookAtTheEnd(float end) {
        float was = cameraX();
        for (int pan = 0; pan < 12; ++pan) {
            lookAt(end, 10, 1);
            if (std::abs(cameraX() - std::exchange(was, cameraX())) < 0.01f) {
                return;
            }
        }
    }

    /// The next launch, back on that floor, once it has settled.
    void reopen(const std::string& floor) {
        restart();
        showMap();
        visit(floor);
        player.wait(300);
    }

    /// Carries things from one to another where a finger reaches them, as a child tidies and untidies a room.
    void play(int moves, unsigned seed) {
        std::mt19937 random(seed);
        std::set<const engine::SceneObject*> things;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object && !object->wasDestroyed()) {
                things.insert(&object->sceneObject());
            }
        }
        for (int move = 0; move < moves; ++move) {
            std::vector<Vector2> points;
            for (const auto& touchable : player.touchables()) {
                if (touchable.point && !touchable.isCovered && things.contains(touchable.object.get())) {
                    points.push_back(*touchable.point);
                }
            }
            if (points.size() < 2) {
                return;
            }
            std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
            const Vector2 from = points[pick(random)];
            const Vector2 to = points[pick(random)];
            player.drag(from, to + Vector2(0, 10));
            player.wait(30);
            // A drag from a thing to itself is a tap, which may open the safe's keypad over the view: its cross
            // closes it.
            if (!player.reach("BackToMap") && player.reach("Panel/Close")) {
                player.tap("Panel/Close");
                player.wait(30);
            }
        }
    }

    /// The ids of what stands still for a second: what moves by its own animation is not compared.
    std::set<std::string> stillOnes(const std::map<std::string, Seen>& seen) {
        player.wait(60);
        std::set<std::string> still;
        for (const auto& [id, is] : everything()) {
            const auto was = seen.find(id);
            if (was != seen.end() && glm::distance(was->second.at, is.at) < 0.001f) {
                still.insert(id);
            }
        }
        return still;
    }

    /// `allowed` is how far a thing that stands still may be found from where it was.
    static void compare(const std::map<std::string, Seen>& before, const std::map<std::string, Seen>& after,
                        const std::set<std::string>& settled, std::string_view when, float allowed = 0.03f) {
        for (const auto& [id, was] : before) {
            const auto found = after.find(id);
            if (found == after.end()) {
                ADD_FAILURE() << when << ": " << id << " (" << was.name << ") is gone";
                continue;
            }
            const Seen& is = found->second;
            // Depth is left out: things of one sorting rank may swap it. A hair is allowed: a snail waiting at the
            // start of the race is stood on its trail's start on loading, a fortieth of a unit from where the start
            // holder snapped it.
            EXPECT_TRUE(was.movesByItself || !settled.contains(id) ||
                        glm::distance(Vector2(was.at), Vector2(is.at)) < allowed)
                << when << ": " << id << " (" << was.name << ") moved from " << was.at.x << "," << was.at.y << ","
                << was.at.z << " to " << is.at.x << "," << is.at.y << "," << is.at.z << " on " << is.holder
                << is.surface;
            EXPECT_EQ(was.hiddenBy, is.hiddenBy) << when << ": " << id << " (" << was.name << ")";
            EXPECT_EQ(was.holder, is.holder) << when << ": " << id << " (" << was.name << ")";
            EXPECT_EQ(was.hand, is.hand) << when << ": " << id << " (" << was.name << ")";
            EXPECT_EQ(was.surface, is.surface) << when << ": " << id << " (" << was.name << ")";
        }
        for (const auto& [id, is] : after) {
            EXPECT_TRUE(before.contains(id)) << when << ": " << id << " (" << is.name << ") has come";
        }
    }
};

class RestartsPlayTest : public WorldWatchTest, public ::testing::WithParamInterface<const char*> {
protected:
    void reopen() { WorldWatchTest::reopen(GetParam()); }
};

TEST_P(RestartsPlayTest, WhatIsMovedAboutIsFoundWhereItWasLeftAfterARestartAndAfterASecond) {
    showMap();
    visit(GetParam());
    player.wait(60);
    play(30, 16);
    player.wait(300);
    auto before = everything();
    std::set<std::string> settled = stillOnes(before);
    leave();
    for (const std::string_view when : {"after a restart", "after a second restart"}) {
        reopen();
        const auto after = everything();
        const std::set<std::string> stillAfter = stillOnes(after);
        std::erase_if(settled, [&](const std::string& id) { return !stillAfter.contains(id); });
        compare(before, after, settled, when);
        before = after;
        leave();
    }
}

// What lies out of sight does not move, and the frames of loading, in which everything is shown until the culling has
// had its first frame, must not move it on either: whatever moves by itself is found exactly where it was left. The
// other end is looked at in the launch that has just found what the first left out of sight after a second restart.
TEST_P(RestartsPlayTest, WhatMovesByItselfOutOfSightIsFoundExactlyWhereItWasAfterEachRestart) {
    showMap();
    visit(GetParam());
    player.wait(60);
    ASSERT_TRUE(stepUntil(isNoAmbulanceOnItsWay, 60 * 60)) << "The ambulance is still on its way.";
    for (const float end : {-1000.f, 1000.f}) {
        lookAtTheEnd(end);
        player.wait(300);
        auto before = outOfSight();
        for (const std::string_view when : {"after a restart", "after a second restart"}) {
            leave();
            reopen();
            const auto after = outOfSight();
            for (const auto& [id, was] : before) {
                const auto is = after.find(id);
                if (is != after.end()) {
                    EXPECT_LT(glm::distance(Vector2(was.at), Vector2(is->second.at)), 1e-4f)
                        << when << ", looking at " << end << ": " << id << " (" << was.name << ") moved from "
                        << was.at.x << "," << was.at.y << " to " << is->second.at.x << "," << is->second.at.y;
                    EXPECT_NEAR(was.turned, is->second.turned, 0.01f)
                        << when << ": " << id << " (" << was.name << ") turned";
                }
            }
            lookAtTheEnd(end);
            player.wait(300);
            before = outOfSight();
        }
    }
}

struct LiftRides {
    const char* floor;
    /// The arrows of one round trip, which ends on the floor it began on.
    std::vector<const char*> arrows;
};

void PrintTo(const LiftRides& rides, std::ostream* out) {
    *out << rides.floor;
}

class LiftRidesTest : public WorldWatchTest, public ::testing::WithParamInterface<LiftRides> {
protected:
    /// Rides there and back `times` times, waiting at each floor as a child does for the doors. What moves by itself
    /// while a floor is in view, as a fish in its tank or a duck on the bath water, goes into `restless`.
    void rideThereAndBack(int times, std::set<std::string>* restless = nullptr) {
        const FloorManagerInit& floors = *commonArgs().floorManager;
        for (int trip = 0; trip < times; ++trip) {
            for (const char* arrow : GetParam().arrows) {
                player.tap(arrow);
                ASSERT_TRUE(stepUntil([&] { return !floors.isChangingFloor(); }, 60 * 30)) << arrow;
                if (!restless) {
                    player.wait(60);
                    continue;
                }
                const auto arrived = everything();
                const std::set<std::string> still = stillOnes(arrived);
                for (const auto& [id, seen] : arrived) {
                    if (!still.contains(id)) {
                        restless->insert(id);
                    }
                }
            }
        }
    }
};

// However often the lift is ridden up and back, the floor is left for the map or the game is restarted, what lies on
// the floors and in the lift, and who stands there, is found exactly where it was, on what it was on. A first ride
// lets what lies by itself on the floors not yet shown come down first, and a finger moves things about.
TEST_P(LiftRidesTest, NothingCreepsHoweverOftenTheLiftIsRidden) {
    const std::string floor = GetParam().floor;
    showMap();
    visit(floor);
    player.wait(60);
    std::set<std::string> restless;
    rideThereAndBack(1, &restless);
    play(20, 68);
    player.wait(300);
    const auto before = everything();
    std::set<std::string> settled = stillOnes(before);
    // The fish swim in their tank and the bath's toys float on its water whenever the view is near them.
    std::erase_if(settled, [&](const std::string& id) {
        const Seen& seen = before.at(id);
        const std::string on = seen.holder + seen.surface;
        return restless.contains(id) || on == "SceneObjectId(FishTank)" || on == "SceneObjectId(Bath/Toys)";
    });
    int ridden = 0;
    for (const int times : {1, 9, 40}) {
        rideThereAndBack(times);
        ridden += times;
        player.wait(120);
        compare(before, everything(), settled, format("after {} rides", ridden), 0.002f);
    }
    leave();
    visit(floor);
    player.wait(300);
    compare(before, everything(), settled, "back from the map", 0.002f);
    leave();
    reopen(floor);
    compare(before, everything(), settled, "after a restart", 0.002f);
}

INSTANTIATE_TEST_SUITE_P(Locations, LiftRidesTest,
                         ::testing::Values(LiftRides{"HomeGroundFloor",
                                                     {"FloorUp", "FloorUp", "FloorDown", "FloorDown"}},
                                           LiftRides{"HomeFirstFloor", {"FloorDown", "FloorUp"}},
                                           LiftRides{"HomeAttic", {"FloorDown", "FloorUp"}},
                                           LiftRides{"ClinicGroundFloor", {"FloorUp", "FloorDown"}},
                                           LiftRides{"ClinicWards", {"FloorDown", "FloorUp"}},
                                           LiftRides{"WorkshopGroundFloor", {"FloorUp", "FloorDown"}},
                                           LiftRides{"NewHouseGroundFloor", {"FloorUp", "FloorDown"}},
                                           LiftRides{"NewHouseUpstairs", {"FloorDown", "FloorUp"}}));

struct FloorReachedFirst {
    const char* floor;
    /// Where a child starts from instead, and the arrows that take her to the floor.
    const char* from;
    std::vector<const char*> arrows;
};

void PrintTo(const FloorReachedFirst& the, std::ostream* out) {
    *out << the.floor << " from " << the.from;
}

class FloorReachedFirstTest : public WorldWatchTest, public ::testing::WithParamInterface<FloorReachedFirst> {
protected:
    /// What lies on the floor in view.
    static std::map<std::string, Seen> onThisFloor() {
        std::map<std::string, Seen> seen = everything();
        const int floor = commonArgs().floorManager->currentFloorIndex().value();
        std::erase_if(seen, [&](const auto& one) { return one.second.floor != floor; });
        return seen;
    }

    /// The first launch again, on a device that has never played.
    void startAfresh() {
        stop();
        std::filesystem::remove_all(scratchFolder() / "data");
        std::filesystem::create_directory(scratchFolder() / "data");
        start();
    }
};

// A house that has never been played is found the same on each of its floors whether a child opens that floor from
// the map or rides the lift to it first: what lies there by itself has come down where it lies, on what it lies on.
TEST_P(FloorReachedFirstTest, ItsThingsLieAsWhenItIsOpenedFirst) {
    const FloorReachedFirst& the = GetParam();
    showMap();
    visit(the.floor);
    player.wait(300);
    const auto opened = onThisFloor();
    ASSERT_GT(opened.size(), 5u);
    const std::set<std::string> settled = stillOnes(opened);
    leave();

    startAfresh();
    showMap();
    visit(the.from);
    player.wait(60);
    const FloorManagerInit& floors = *commonArgs().floorManager;
    for (const char* arrow : the.arrows) {
        player.tap(arrow);
        ASSERT_TRUE(stepUntil([&] { return !floors.isChangingFloor(); }, 60 * 30)) << arrow;
        player.wait(60);
    }
    player.wait(240);
    // The floor areas and what the wagon brings are made afresh with new ids at each first start; what is made alike
    // is compared.
    const auto ridden = everything();
    for (const auto& [id, was] : opened) {
        const auto found = ridden.find(id);
        if (found == ridden.end()) {
            continue;
        }
        const Seen& is = found->second;
        EXPECT_TRUE(was.movesByItself || !settled.contains(id) ||
                    glm::distance(Vector2(was.at), Vector2(is.at)) < 0.002f)
            << id << " (" << was.name << ") lies at " << was.at.x << "," << was.at.y
            << " when its floor is opened first, at " << is.at.x << "," << is.at.y << " when it is ridden to from "
            << the.from << ", on " << was.surface << " / " << is.surface;
        EXPECT_EQ(was.surface.empty(), is.surface.empty()) << id << ": " << was.surface << " / " << is.surface;
        EXPECT_EQ(was.holder.empty(), is.holder.empty()) << id << ": " << was.holder << " / " << is.holder;
    }
}

INSTANTIATE_TEST_SUITE_P(Locations, FloorReachedFirstTest,
                         ::testing::Values(FloorReachedFirst{"HomeGroundFloor", "HomeFirstFloor", {"FloorDown"}},
                                           FloorReachedFirst{"HomeFirstFloor", "HomeGroundFloor", {"FloorUp"}},
                                           FloorReachedFirst{"HomeAttic", "HomeFirstFloor", {"FloorUp"}},
                                           FloorReachedFirst{"ClinicGroundFloor", "ClinicWards", {"FloorDown"}},
                                           FloorReachedFirst{"ClinicWards", "ClinicGroundFloor", {"FloorUp"}},
                                           FloorReachedFirst{"WorkshopUpstairs", "WorkshopGroundFloor", {"FloorUp"}},
                                           FloorReachedFirst{"NewHouseUpstairs", "NewHouseGroundFloor", {"FloorUp"}}));

/// What carries a thing off with it, should it move: a thing that a finger can carry, or a piece of the house that the
/// room editor lays out afresh when the walls change, a floor area or a wall.
bool canMove(const Init& object) {
    return object.HasProperty<IDraggable>() || object.HasProperty<RoomEditorFloorColliders>() ||
           object.HasProperty<RoomEditorWall>();
}

/// What it lies on, or the holder that has it, and so on down, where something of that can move.
std::string movingCarrierOf(const Init& object) {
    Handle<Init> on = holderObjectOf(object);
    if (const Handle<ISurface> surface = object.IsSnappedToSurface(); !on && surface) {
        on = Handle<Init>(surface->GetInit());
    }
    for (int depth = 0; on && depth < 8; ++depth) {
        if (canMove(*on)) {
            return idOf(*on);
        }
        const Handle<ISurface> surface = on->IsSnappedToSurface();
        const Handle<Init> below = holderObjectOf(*on);
        on = below ? below : surface ? Handle<Init>(surface->GetInit()) : Handle<Init>();
    }
    return {};
}

// A thing whose record keeps no place comes back where it is authored at every load. So none of those may be carried
// by a finger, or lie on anything that a finger or the room editor moves: a wider wall in the room editor moves Home's
// floor areas, and with them what lies there, and the kitchen's mud came back at the next visit where it is authored.
class RecordsWithoutAPlaceTest : public test::PlayTest {};

TEST_F(RecordsWithoutAPlaceTest, NothingWhoseRecordKeepsNoPlaceCanBeCarriedOffOnAnyFloor) {
    int placeless = 0;
    showMap();
    // A location is built whole, whichever of its floors is opened.
    for (const char* floor :
         {"HomeGroundFloor", "NewHouseGroundFloor", "GardenLawn", "ClinicGroundFloor", "WorkshopGroundFloor"}) {
        SCOPED_TRACE(floor);
        visit(floor);
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (!object || object->wasDestroyed()) {
                continue;
            }
            const SaveDataPtr record = object->CreateSaveData();
            if (!record || record->GetObjectWorldPosition() ||
                record->GetDataType() == SaveDataType::DestroyedSceneObject) {
                continue;
            }
            ++placeless;
            EXPECT_FALSE(object->HasProperty<IDraggable>()) << idOf(*object) << " is carried by a finger";
            EXPECT_EQ(movingCarrierOf(*object), "") << idOf(*object) << " lies on what moves";
        }
        leave();
    }
    // The workshop alone has a dozen machines that stay where they stand.
    EXPECT_GT(placeless, 10);
}

INSTANTIATE_TEST_SUITE_P(Floors, RestartsPlayTest,
                         ::testing::Values("HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "ClinicGroundFloor",
                                           "ClinicWards", "NewHouseGroundFloor", "NewHouseUpstairs", "GardenLawn",
                                           "WorkshopGroundFloor", "WorkshopUpstairs"));

} // namespace
} // namespace dv::game
