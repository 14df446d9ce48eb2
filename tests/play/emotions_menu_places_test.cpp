// The emotions menu for somebody in each of the odd places a child may put them: in a bath, a bed, a seat of a vehicle,
// a cot, the gravity chamber or the lift.

#include "engine/scene/scene_object.h"
#include "game/characters/character.h"
#include "game/emotions_menu/menu_runtime.h"
#include "game/emotions_menu/menu_state.h"
#include "game/emotions_menu/menu_ui.h"
#include "game/floors/floor_manager.h"
#include "game/gravity_chamber/gravity_chamber.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/surfaces/surface_interface.h"
#include "game/visitors/ambulance.h"
#include "game/visitors/taxi.h"
#include "support/game/play_test.h"

#include <functional>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;
using S = VisitorVehicleState;

// Used for both vehicles: she is never carried in, since she is already aboard when the ambulance
// or the taxi arrives full.
constexpr auto ZOE = "characters/child%zoe";

// Declared ahead because Place holds a pointer to one of its methods, while the class itself takes
// Place as its test parameter and so has to come second.
class EmotionsMenuPlacesTest;

// One row of the table at the end. The test calls put on its own fixture, so each row starts from
// a fresh game and has to do its own travelling.
struct Place {
    const char* name;
    /// Puts somebody there and gives who it is.
    std::string (EmotionsMenuPlacesTest::*put)();
    /// Whether the menu serves them there.
    bool served;
};

class EmotionsMenuPlacesTest : public test::PlayTest, public testing::WithParamInterface<Place> {
public:
    // Takes the first menu in the scenes that already has its init; with none, it gives a
    // default-constructed state rather than failing.
    static EmotionsMenuState menuState() {
        for (const EmotionsMenuUI* menu : engine::app().scenes().components<EmotionsMenuUI>()) {
            if (const Handle<EmotionsMenuUIInit>& init = menu->init()) {
                return init->runtime().stateRx().value();
            }
        }
        return {};
    }
    // A holder wins over a surface, and "nothing" is the answer only when there is neither. The
    // result is a scene object's name, so two places of the same name compare as equal.
    static std::string placeOf(std::string_view id) {
        if (const auto holder = holderObjectOf(thing(id))) {
            return holder->sceneObject().name();
        }
        const auto surface = thing(id).IsSnappedToSurface();
        return surface ? surface->GetInit().sceneObject().name() : "nothing";
    }
    // The point where the holder snaps its guest, read from the scene at the moment of the call.
    // The id has to name something with an ICustomSnapperHolder. Callers let go 0.1 above this
    // point.
    static Vector2 seatOf(std::string_view holder) {
        return XY(thing(holder).GetProperty<ICustomSnapperHolder>()->GetSnapParent().position());
    }
    // The view is moved last, because x is a position on the floor that the visit has just opened.
    void open(const std::string& floorButton, float x) {
        showMap();
        visit(floorButton);
        lookAt(x);
    }

    std::string intoTheChamber() {
        open("WorkshopGroundFloor", -6);
        // The cast is to a reference, so an object of another type throws here instead of giving a
        // null to be used later.
        auto& chamber = dynamic_cast<GravityChamberInit&>(thing("GravityChamber"));
        carryByHead("inventor", XY(chamber.sceneObject().find("Inside")->transform().position()));
        return "inventor";
    }
    std::string intoTheBath() {
        open("HomeFirstFloor", 10);
        carryByHead("granny", thing("Bath").position2D() + Vector2(0.1f, 1.2f));
        return "granny";
    }
    std::string onTheToilet() {
        open("HomeFirstFloor", 9.85f);
        // The door is tapped 1.85 above its own position and gets a second before she is carried
        // to the seat behind it.
        player.tap(screen(thing("ToiletDoor").position2D() + Vector2(0, 1.85f)));
        stepSeconds(1);
        carryByHead("granny", seatOf("Toilet/Seat") + Vector2(0, 0.1f));
        return "granny";
    }
    std::string intoBed() {
        open("HomeFirstFloor", -8.5f);
        carryByHead("yuki", thing("ChildBed").position2D() + Vector2(0, 1.1f));
        return "yuki";
    }
    std::string intoAWardsBed() {
        open("ClinicWards", -6);
        carryByHead("nurse", seatOf("MintBed/Sleeper") + Vector2(0, 0.1f));
        return "nurse";
    }
    std::string inTheAmbulancesBed() {
        showMap();
        visit("ClinicWards");
        Init& car = thing("Ambulance");
        lookAt(car.position2D().x + 2);
        // Looks the ambulance up again at each call, so no reference to it is kept over the many
        // steps of the wait.
        const auto state = [] { return dynamic_cast<AmbulanceControllerInit&>(thing("Ambulance")).state().value(); };
        // Both must hold at once: the vehicle has arrived full and she can be found in the scene.
        // The wait is limited to 60 * 60 = 3600. It is an EXPECT because an ASSERT returns without
        // a value and does not compile in a function that returns a string.
        EXPECT_TRUE(stepUntil([&] { return state().state == S::ArrivedFull && find(ZOE); }, 60 * 60));
        stepSeconds(2);
        return ZOE;
    }
    std::string intoTheWheelchair() {
        open("ClinicWards", 12);
        carryByHead("midwife", partOf("wheelchair", "Seat") + Vector2(0, 0.1f));
        return "midwife";
    }
    // The order matters: the taxi has to be driving out before its order button is awaited and
    // tapped, and the claim bubble, awaited for up to 70 * 60 = 4200, has to be tapped before the
    // taxi is expected to arrive full.
    void bringTheTaxi() {
        showMap();
        visit("ClinicGroundFloor");
        const auto state = [] { return dynamic_cast<TaxiControllerInit&>(thing("Taxi")).state().value().state; };
        EXPECT_TRUE(stepUntil([&] { return state() == S::DrivingOut; }));
        player.until("Taxi/Order/Button");
        player.tap("Taxi/Order/Button");
        player.until("Taxi/Panel/Bubble/Claim", 70 * 60);
        player.tap("Taxi/Panel/Bubble/Claim");
        EXPECT_TRUE(stepUntil([&] { return state() == S::ArrivedFull; }, 400));
        stepSeconds(1);
    }
    std::string inTheTaxisSeatWithItsDoorOpen() {
        bringTheTaxi();
        player.tap("Taxi/Car/CharacterDoor/Leaf");
        stepSeconds(0.5f);
        return ZOE;
    }
    std::string intoTheWagon() {
        open("ClinicGroundFloor", -1);
        carryByHead("ana", {2.7f, 0});
        return "ana";
    }
    std::string inTheLiftWhileItRides() {
        open("WorkshopGroundFloor", 0);
        carryByHead("inventor", {0, -0.6f});
        // Checked before the button is tapped, so that a ride without him is reported here and not
        // as a puzzling result in the test.
        EXPECT_EQ(placeOf("inventor"), "Cabin");
        player.tap("FloorUp");
        EXPECT_TRUE(stepUntil([] { return commonArgs().floorManager->isChangingFloor(); }, 60));
        // The floor change has only just begun when the wait ends; 20 more steps bring him well
        // into the ride.
        step(20);
        return "inventor";
    }
    // Goes through the whole ride first, so this row differs from the one before it only in the
    // ride being over.
    std::string inTheLiftOnceItHasStopped() {
        inTheLiftWhileItRides();
        EXPECT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
        stepSeconds(4);
        return "inventor";
    }
    /// Out of the drawer into the cot, over the drawer's top, and then, with the drawer shut, on to there.
    void babyFromTheDrawer(const std::function<Vector2()>& to) {
        open("ClinicWards", 11.5f);
        player.tap("DrawerButton");
        stepSeconds(1);
        carryByHead("baby", seatOf("LeftCot/Sleeper") + Vector2(0, 0.1f));
        player.tap("DrawerButton");
        stepSeconds(1);
        // The target is asked for only now, after the drawer has shut, so it is where the place
        // stands at this moment. A baby whose hips are 0.1 from it stays as she is; at 0.5 she is
        // carried on.
        if (const Vector2 there = to(); glm::distance(there, partOf("baby", "Hips")) > 0.3f) {
            carryByHead("baby", there);
        }
    }
    std::string theBabyInTheCot() {
        // The target is the point she was first carried to, so the second carry is skipped if her
        // hips have settled within 0.3 of it.
        babyFromTheDrawer([] { return seatOf("LeftCot/Sleeper") + Vector2(0, 0.1f); });
        return "baby";
    }
    std::string theBabyInTheBouncer() {
        babyFromTheDrawer([] { return seatOf("Bouncer/Sleeper") + Vector2(0, 0.1f); });
        return "baby";
    }
};

// Somebody is put there and tapped, which lifts them and lets them go where they were: they stay there, and the menu
// serves them, with its button in reach. Floating in the gravity chamber or riding in the lift's cabin, something
// blocks them, and the menu lets go of anybody blocked, so that no button comes for them until they are out again.
TEST_P(EmotionsMenuPlacesTest, ATapOnSomebodyThereBringsTheMenusButtonForThemUnlessSomethingBlocksThemThere) {
    const Place& place = GetParam();
    const std::string who = (this->*place.put)();
    // Noted before the tap, to be compared with where the person is after it.
    const std::string where = placeOf(who);
    Init& person = thing(who);
    // Ties the table to the game: a served place has no blockers and an unserved one has at least
    // one. If that fails, the checks below would have no meaning, so the test stops.
    ASSERT_EQ(person.blockers().value().empty(), place.served) << where;
    player.tap(screen(partOf(who, "Figure/Head/Grip") + Vector2(0, 0.25f)));
    stepSeconds(1);
    EXPECT_EQ(placeOf(who), where);
    const EmotionsMenuState state = menuState();
    if (place.served) {
        EXPECT_NE(state.kind, EmotionsMenuState::Kind::Hidden) << where;
        // Compares the character itself, so a menu that is showing for somebody else does not
        // pass.
        EXPECT_EQ(state.character.get(), person.GetProperty<SpineCharacter>().get()) << where;
        EXPECT_TRUE(player.reach("EmotionsMain")) << where;
    } else {
        EXPECT_EQ(state.kind, EmotionsMenuState::Kind::Hidden) << where;
        EXPECT_FALSE(player.reach("EmotionsMain")) << where;
    }
}

// The last argument turns each name into the end of its test's name, such as .../InTheBath, so
// names have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Places, EmotionsMenuPlacesTest,
    testing::Values(Place{"FloatingInTheGravityChamber", &EmotionsMenuPlacesTest::intoTheChamber, false},
                    Place{"InTheBath", &EmotionsMenuPlacesTest::intoTheBath, true},
                    Place{"OnTheToilet", &EmotionsMenuPlacesTest::onTheToilet, true},
                    Place{"InBed", &EmotionsMenuPlacesTest::intoBed, true},
                    Place{"InAWardsBed", &EmotionsMenuPlacesTest::intoAWardsBed, true},
                    Place{"InTheAmbulancesBed", &EmotionsMenuPlacesTest::inTheAmbulancesBed, true},
                    Place{"InTheWheelchair", &EmotionsMenuPlacesTest::intoTheWheelchair, true},
                    Place{"InTheTaxiWithItsDoorOpen", &EmotionsMenuPlacesTest::inTheTaxisSeatWithItsDoorOpen, true},
                    Place{"InTheWagon", &EmotionsMenuPlacesTest::intoTheWagon, true},
                    Place{"InTheLiftWhileItRides", &EmotionsMenuPlacesTest::inTheLiftWhileItRides, false},
                    Place{"InTheLiftOnceItHasStopped", &EmotionsMenuPlacesTest::inTheLiftOnceItHasStopped, true},
                    Place{"TheBabyInTheCot", &EmotionsMenuPlacesTest::theBabyInTheCot, true},
                    Place{"TheBabyInTheBouncer", &EmotionsMenuPlacesTest::theBabyInTheBouncer, true}),
    [](const testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

} // namespace
} // namespace dv::game
