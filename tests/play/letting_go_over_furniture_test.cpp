// Where somebody let go over a piece of furniture comes to be: on the garden's stage when held over its boards, on the
// sofa when let go with the finger on its seat, in the cubicle with its door open when let go over the toilet, and on
// the sofa or at its foot, never behind its back, when let go high over it.

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/locks/toilet_door.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/props/door.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/play_test.h"

#include <filesystem>
#include <functional>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

constexpr const char* KENJIS_HEAD = "Figure/Root/rig_Pelvis/rig_Torso/Head/Grip";
constexpr const char* KENJIS_PELVIS = "Figure/Root/rig_Pelvis";
constexpr const char* HEAD = "Figure/Head/Grip";

class LettingGoOverFurnitureTest : public test::PlayTest {
protected:
    /// A scene object's id, or what follows the % in a spawned one's; a part of a spawned thing as "Sofa/RightSeat".
    static std::string nameOf(const Init& object) {
        const auto spawned = object.objectId().AsSpawnableObjectId();
        if (const auto* part = object.objectId().as<NestedObjectId>()) {
            return part->parentInstanceId.v + "/" + part->nestedId.v;
        }
        return spawned ? spawned->instanceId.v : object.holder().sceneObjectId().v;
    }
    static Init& named(std::string_view name) {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object && !object->wasDestroyed() && nameOf(*object) == name) {
                return *object;
            }
        }
        throw std::runtime_error(format("The location has no {}.", name));
    }
    /// The holder or the surface that has it.
    static std::string placeOf(std::string_view name) {
        if (const auto holder = holderObjectOf(named(name))) {
            return nameOf(*holder);
        }
        const auto surface = named(name).IsSnappedToSurface();
        return surface ? nameOf(surface->GetInit()) : "nothing";
    }
    static Vector2 placeOfTheSeat(std::string_view seat) {
        return XY(named(seat).GetProperty<ICustomSnapperHolder>()->GetSnapParent().position());
    }
    static Bounds boxOf(const Init& init) { return init.currentSortingData().ToBounds(init.transform()); }
    /// Takes somebody by the head, a little above its grip, and carries her until `part` of her is at `to`, or, with
    /// no part, until the finger is there; and lets go.
    void carry(std::string_view who, std::string_view grip, Option<std::string_view> part, Vector2 to) {
        liftAndCarry(who, partOf(who, grip) + Vector2(0, 0.25f), part, to, 15, 2);
    }
    void picture(const std::string& name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("LettingGo_{}.png", name));
        }
    }
};

// Kenji held with his chest over the garden stage's boards, his feet hanging over the lawn in front, stands on the
// stage, beside the yellow sling on the lawn below; held lower, with his chest in front of the boards, he stands on the
// lawn and leaves the sling in sight. A grown-up let go with the finger on the sofa's cushion sits there, though her
// hips hang far below it. Granny let go over the toilet in its shut cubicle sits on it with the door opened for her,
// rather than unseen behind it.
TEST_F(LettingGoOverFurnitureTest, SomebodyLetGoOverAPieceOfFurnitureIsWhereAChildMeantHer) {
    const auto frontOfTheStage = [] { return named("StagePlatform").transform().position().y; };
    const auto kenjiLeavesTheSlingInSight = [] {
        const Init& sling = named("neighbours_arm_sling");
        const Init& kenji = named("kenji");
        EXPECT_EQ(placeOf("neighbours_arm_sling"), "LawnGround");
        // Behind it he hides nothing of it; in front, most of it shows.
        if (kenji.position2D().y < sling.position2D().y) {
            EXPECT_GE(shownOf(boxOf(sling), boxOf(kenji)), 0.5f);
        }
    };
    const struct {
        const char* name;
        const char* floor;
        float view;
        std::function<std::string()> letGo;
        std::string place;
        std::function<void()> also = nullptr;
    } cases[] = {
        {"kenji_over_the_boards", "GardenLawn", -3,
         [&] {
             carry("kenji", KENJIS_HEAD, KENJIS_PELVIS, {-3.6f, frontOfTheStage() + 0.05f});
             return "kenji";
         },
         "StagePlatform/Top", kenjiLeavesTheSlingInSight},
        {"kenji_over_the_middle_of_the_boards", "GardenLawn", -3,
         [&] {
             carry("kenji", KENJIS_HEAD, KENJIS_PELVIS, {-2.4f, frontOfTheStage() + 0.2f});
             return "kenji";
         },
         "StagePlatform/Top"},
        {"kenji_before_the_boards", "GardenLawn", -3,
         [&] {
             carry("kenji", KENJIS_HEAD, KENJIS_PELVIS, {-3.6f, frontOfTheStage() - 0.45f});
             return "kenji";
         },
         "LawnGround", kenjiLeavesTheSlingInSight},
        {"grown_up_by_the_finger_on_the_sofa", "HomeGroundFloor", 8,
         [&] {
             const auto spawned = Spawning::Spawn(Vector3(placeOfTheSeat("Sofa/RightSeat").x + 2.6f, -3.3f, 0),
                                                  {"characters/grown_up"}, commonArgs(), {.fall = true});
             stepSeconds(1);
             const std::string who = nameOf(spawned->interactableInit());
             carry(who, HEAD, None, placeOfTheSeat("Sofa/RightSeat") + Vector2(0, 0.15f));
             return who;
         },
         "Sofa/RightSeat"},
        {"granny_over_the_shut_cubicle", "HomeFirstFloor", 9.85f,
         [&] {
             EXPECT_FALSE(dynamic_cast<WCDoorInit&>(named("ToiletDoor")).door().isAnyDoorOpened().value().isOpen);
             carry("granny", HEAD, "Hips", named("Toilet").position2D() + Vector2(0, 2.0f));
             return "granny";
         },
         "Toilet/Seat",
         [] {
             EXPECT_TRUE(dynamic_cast<WCDoorInit&>(named("ToiletDoor")).door().isAnyDoorOpened().value().isOpen)
                 << "She sits in the cubicle with its door open.";
         }},
    };
    showMap();
    std::string shown;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.floor != shown) {
            if (!shown.empty()) {
                leave();
            }
            visit(each.floor);
            shown = each.floor;
        }
        lookAt(each.view);
        const std::string who = each.letGo();
        EXPECT_EQ(placeOf(who), each.place);
        if (each.also) {
            each.also();
        }
        picture(each.name);
    }
}

// Theo let go with the finger high over the sofa, his feet above its back, sits on it or stands at its foot before it:
// the sofa's back is against the wall, and the floor there, behind its foot, is where a child could not see him.
TEST_F(LettingGoOverFurnitureTest, SomebodyLetGoHighOverTheSofaIsNotHiddenBehindItsBack) {
    showMap();
    visit("HomeGroundFloor");
    lookAt(8);
    // Where the finger lets go, from the sofa's foot in its middle: just over its back, at its left arm, its middle and
    // towards its right arm, and higher over its middle.
    for (const Vector2& over : {Vector2(-1.6f, 2.2f), Vector2(0, 2.2f), Vector2(0.8f, 2.2f), Vector2(0, 2.6f)}) {
        SCOPED_TRACE(format("{}, {} from the sofa's foot", over.x, over.y));
        const Init& sofa = named("Sofa");
        carry("theo", HEAD, None, sofa.position2D() + over);
        const Init& theo = named("theo");
        const std::string place = placeOf("theo");
        picture(format("theo_over_the_sofa_{}_{}", over.x, over.y));
        if (!place.starts_with("Sofa/")) {
            EXPECT_LT(theo.position2D().y, sofa.position2D().y)
                << "He stands on " << place << " behind the sofa's foot, hidden by its back.";
        }
        // Back on the rug before the sofa for the next.
        carry("theo", HEAD, None, sofa.position2D() + Vector2(2.6f, -0.4f));
    }
}

} // namespace
} // namespace dv::game
