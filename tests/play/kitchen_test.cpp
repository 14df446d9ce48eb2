// An afternoon in Home's kitchen.

#include "core/math/random.h"
#include "core/text/strings.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/food/burnable.h"
#include "game/food/burner_control.h"
#include "game/food/food.h"
#include "game/food/washable.h"
#include "game/liquids/liquid_container.h"
#include "game/objects/init_parameters.h"
#include "game/objects/input_manager.h"
#include "game/props/door.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/surfaces/surface.h"
#include "support/game/play_test.h"

#include <filesystem>

namespace dv::game {
namespace {

class KitchenTest : public test::PlayTest {
protected:
    static InteractableObjectBaseInit& object(std::string_view name) {
        for (const auto* holder : app().scenes().components<InteractableObjectHolder>(Inactive::Include)) {
            // Other rooms have plates too.
            const Vector3 place = holder->transform().position();
            if (holder->sceneObject().name() == name && place.x < 0 && place.y < 3.6f) {
                return *holder->interactableObject().init();
            }
        }
        throw std::runtime_error(format("There is no {}.", name));
    }
    template <class T>
    static T& property(std::string_view name) {
        return *object(name).GetProperty<T>();
    }

    /// Holds the tool to the other thing for a while, and puts it back. A small one hovers above the finger.
    void use(const std::string& tool, const std::string& on, int frames, float hover = 0) {
        const Vector2 home = player.locate(tool);
        const Vector2 there = player.locate(on) - Vector2(0, hover);
        player.down(0, tool);
        player.wait(15);
        player.move(0, there);
        player.wait(frames);
        player.move(0, home + Vector2(0, 10));
        player.wait(15);
        player.up(0);
        player.wait(20);
    }
    void put(const std::string& name, const drive::Target& onto) {
        player.drag(name, onto);
        player.wait(20);
    }
    /// Picks a thing up, carries it until its middle is at that point of the world, and lets go there.
    void carry(InteractableObjectBaseInit& thing, Vector2 to) {
        pickUpAndCarry(thing, to);
        player.wait(10);
        player.up(0);
        player.wait(60);
    }
    void enter() {
        showMap();
        visit("HomeGroundFloor");
    }
    /// With DV_PICTURES set to a folder, a picture of the screen goes there.
    void picture(std::string_view name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("Kitchen_{}.png", name));
        }
    }
};

TEST_F(KitchenTest, TheSwitchByTheDoorShutsTheKitchensDoorsAndPutsOutItsHobs) {
    enter();
    const auto isOpen = [](std::string_view door) { return property<Door>(door).initDoors()[0]->IsOpened().value(); };
    const auto isLit = [](std::string_view hob) { return property<BurnerControl>(hob).toggleClickable().isOn(); };
    play("tap FridgeDoor \n tap CupboardDoors \n tap LeftHob/Knob \n tap RightHob/Knob \n wait 30");
    ASSERT_TRUE(isOpen("FridgeDoor") && isOpen("CupboardDoors") && isLit("LeftHob") && isLit("RightHob"));
    picture("all_on");
    play("tap MasterSwitch \n wait 60");
    picture("all_off");
    EXPECT_FALSE(isOpen("FridgeDoor"));
    EXPECT_FALSE(isOpen("CupboardDoors"));
    EXPECT_FALSE(isLit("LeftHob") || isLit("RightHob"));
    play("tap MasterSwitch \n wait 60");
    EXPECT_FALSE(isOpen("FridgeDoor") || isLit("LeftHob"));
}

// The wall cupboard answers only where its doors are drawn: shut, a tap on the bare wall where its right door swings
// out opens nothing, and open, a tap on that door shuts both.
TEST_F(KitchenTest, TheWallCupboardOpensByItsDoorsAndNotByTheWallBesideThem) {
    enter();
    const auto isOpen = [] { return property<Door>("CupboardDoors").initDoors()[0]->IsOpened().value(); };
    const Vector2 doors = object("CupboardDoors").position2D();
    const Vector2 besideThem = screen(doors + Vector2(1.2f, 0.7f));
    player.tap(besideThem);
    step(10);
    EXPECT_FALSE(isOpen()) << "opened by the wall beside it";
    player.tap(screen(doors + Vector2(0, 0.7f)));
    step(10);
    ASSERT_TRUE(isOpen());
    player.tap(besideThem);
    step(10);
    EXPECT_FALSE(isOpen()) << "the open right door takes no tap";
}

TEST_F(KitchenTest, TheFridgeLightsUpAndHumsWhileItsDoorIsOpen) {
    enter();
    const auto light = [] { return object("Fridge").sceneObject().component<SpriteRenderer>()->color().r; };
    const auto isHumming = [] {
        return std::ranges::any_of(app().scenes().components<AudioSource>(), [](const AudioSource* source) {
            return source->isPlaying() && source->clip() && source->clip()->name() == "fridge_hum";
        });
    };
    EXPECT_NEAR(light(), 0.72f, 1e-4f);
    EXPECT_FALSE(isHumming());
    play("tap FridgeDoor \n wait 30");
    picture("fridge_open");
    EXPECT_NEAR(light(), 1, 1e-4f);
    EXPECT_TRUE(isHumming());

    // The open door stands at the edge of the screen.
    property<Door>("FridgeDoor").ChangeState(false, commonArgs(), false).forget();
    player.wait(30);
    EXPECT_NEAR(light(), 0.72f, 1e-4f);
    EXPECT_FALSE(isHumming());
}

// What is put in the oven shows through the window of its shut door, and goes on baking there.
TEST_F(KitchenTest, WhatBakesInTheShutOvenShowsThroughItsDoorAndGoesOnBaking) {
    enter();
    const auto isOpen = [] { return property<Door>("OvenDoor").isAnyDoorOpened().value().isOpen; };
    const auto shows = [] {
        return std::ranges::any_of(object("tomato").sceneObject().componentsInChildren<SpriteRenderer>(),
                                   [](const SpriteRenderer* picture) { return picture->isActiveAndEnabled(); });
    };
    const auto baked = [] { return property<Burnable>("tomato").burnLevelRx().value().value(); };
    play("pan Stove \n tap OvenDoor \n wait 40 \n drag tomato OvenDoor+0,-60 \n wait 30");
    ASSERT_TRUE(isOpen());
    const auto& inside = property<Surface>("OvenRack").snappedObjects();
    ASSERT_NE(std::ranges::find(inside, Handle(object("tomato"))), inside.end());

    property<Door>("OvenDoor").ChangeState(false, commonArgs(), false).forget();
    player.wait(30);
    ASSERT_FALSE(isOpen());
    picture("oven_shut");
    EXPECT_TRUE(shows());
    const float before = baked();
    player.wait(60);
    EXPECT_GT(baked(), before + 0.05f);
}

// The open door stands at the screen's left side, where a finger that rests is reported further in.
TEST_F(KitchenTest, TheOpenFridgeDoorAtTheSideOfTheScreenShutsWhenTappedAndTheViewStays) {
    enter();
    const auto isOpen = [] { return property<Door>("FridgeDoor").initDoors()[0]->IsOpened().value(); };
    play("tap FridgeDoor \n wait 30");
    ASSERT_TRUE(isOpen());
    const float before = cameraX();
    const Option<Vector2> door = player.reach("FridgeDoor");
    ASSERT_TRUE(door);
    ASSERT_LT(door->x, InputManager::ScreenEdgeDragOffset());
    play("tap FridgeDoor \n wait 30");
    EXPECT_FALSE(isOpen());
    EXPECT_NEAR(cameraX(), before, 1e-4f);
}

constexpr int SLICE_SEED = 2;

TEST_F(KitchenTest, WhatIsSlicedMadePouredBurntAndWashedStaysSoAfterARestart) {
    enter();
    use("knife", "tomato", 45);
    ASSERT_TRUE(property<Food>("tomato").isSliced());

    // Where the slice falls is random, and what the people of the kitchen did so far has drawn from the same stream.
    // Behind the table, the finger would take the table, as it does for about half the seeds.
    RandomSeed(SLICE_SEED);
    play("tap FridgeDoor \n tap bread \n wait 45");
    put("bread_slice", "plate_sky");
    put("cheese", "plate_sky/Top/bread_slice");
    ASSERT_EQ(holderObjectOf(object("sandwich")), Handle(object("plate_sky")));
    picture("sliced_and_made");

    use("orange_juice", "glass", 70);
    use("berry_juice", "glass", 90);
    picture("poured");

    put("egg", "frying_pan");
    play("tap LeftHob/Knob \n wait 330");
    picture("burnt");
    play("tap LeftHob/Knob \n tap CupboardDoors \n wait 5");

    // Two plates get dirty, and one of them is washed.
    for (const std::string plate : {"plate_pink", "plate_sun"}) {
        put("tomato", plate);
        player.drag("tomato", Vector2(400, 350));
        player.wait(20);
        ASSERT_FALSE(property<Washable>(plate).IsClean()) << plate;
    }
    picture("dirty");
    use("sponge", "plate_pink", 90, 50);
    ASSERT_TRUE(property<Washable>("plate_pink").IsClean());
    picture("washed");

    const LiquidsState drinks = property<LiquidContainer>("glass").state().liquids;
    const float burnt = property<Burnable>("egg").burnLevelRx().value().value();
    ASSERT_TRUE(drinks.drink1 && drinks.drink2);
    EXPECT_EQ(drinks.drink1->color, property<LiquidContainer>("orange_juice").state().liquids.topColor());
    EXPECT_EQ(drinks.drink2->color, property<LiquidContainer>("berry_juice").state().liquids.topColor());
    EXPECT_GT(burnt, 0.7f);

    restart();
    enter();
    picture("after_restart");
    EXPECT_TRUE(property<Food>("tomato").isSliced());
    EXPECT_EQ(holderObjectOf(object("sandwich")), Handle(object("plate_sky")));
    EXPECT_EQ(property<LiquidContainer>("glass").state().liquids, drinks);
    EXPECT_EQ(property<Burnable>("egg").burnLevelRx().value().value(), burnt);
    EXPECT_TRUE(property<Washable>("plate_pink").IsClean());
    EXPECT_EQ(property<Washable>("plate_sun").dirtyColor().value(), Some(property<Food>("tomato").GetColor()));
}

// A loaf let go on the cheese in the fridge opens: its first slice and the cheese make a sandwich, and the other slices
// are stacked on the sandwich, in sight, where a restart finds them.
TEST_F(KitchenTest, ALoafLetGoOnTheCheeseMakesASandwichAndItsOtherSlicesStackOnIt) {
    using Held = std::vector<Handle<InteractableObjectBaseInit>>;
    const auto slices = [] {
        Held found;
        for (const auto* holder : app().scenes().components<InteractableObjectHolder>()) {
            const Handle<InteractableObjectBaseInit>& init = holder->interactableObject().init();
            if (init && init->maybeTemplateAddress() == Some(TemplateAddress{"food/bread_slice"})) {
                found.push_back(init);
            }
        }
        return found;
    };
    // What is stacked on the sandwich, from the bottom up.
    const auto stackOnTheSandwich = [] {
        Held stack;
        Handle<InteractableObjectBaseInit> below(object("sandwich"));
        while (below && stack.size() < 10) {
            const Held on = below->GetProperty<ICustomSnapperHolder>()->TryGetSnappedInits();
            below = on.empty() ? nullptr : on.front();
            if (below) {
                stack.push_back(below);
            }
        }
        return stack;
    };
    const auto expectStacked = [&](std::string_view when) {
        const Held stack = stackOnTheSandwich();
        Held sorted = stack;
        Held all = slices();
        std::ranges::sort(sorted);
        std::ranges::sort(all);
        EXPECT_EQ(stack.size(), 3u) << when;
        EXPECT_EQ(sorted, all) << when << ": every other slice should be on the sandwich's stack.";
        EXPECT_TRUE(object("sandwich").IsSnappedToSurface()) << when << ": the sandwich should lie on the shelf.";
    };

    enter();
    play("tap FridgeDoor \n wait 45");
    put("bread", "cheese");
    player.wait(60);
    picture("loaf_on_the_cheese");
    ASSERT_FALSE(player.reach("bread")) << "The loaf should have opened.";
    ASSERT_FALSE(player.reach("cheese")) << "The cheese should have gone into the sandwich.";
    expectStacked("made");
    const Vector2 sandwich = object("sandwich").position2D();

    restart();
    enter();
    expectStacked("after a restart");
    EXPECT_LT(glm::distance(object("sandwich").position2D(), sandwich), 0.01f);
}

TEST_F(KitchenTest, TwoDrinksStayLevelInAGlassTippedToPour) {
    enter();
    use("orange_juice", "glass", 70);
    use("berry_juice", "glass", 90);
    const auto& glass = property<LiquidContainer>("glass");
    ASSERT_TRUE(glass.state().liquids.drink1 && glass.state().liquids.drink2);

    // Held over the empty pot on the floor, it pours after a moment and leans as it does.
    const Vector2 home = player.locate("glass");
    player.down(0, "glass");
    player.wait(15);
    player.move(0, player.locate("pot") + Vector2(0, 30));
    player.wait(60);
    EXPECT_EQ(glass.isPouring().value().pourState, IsPouringLiquidCondition::PourState::PouringToTheRight);
    const float tilt = DeltaAngle(0, object("glass").sceneObject().find("Tilt")->transform().localEulerAngles().z);
    EXPECT_NEAR(tilt, -55, 1) << "The glass should lean over the pot.";
    EXPECT_TRUE(glass.state().liquids.drink1 && glass.state().liquids.drink2) << "Both drinks are still in it.";
    picture("tilted_glass");
    player.move(0, home + Vector2(0, 10));
    player.wait(15);
    player.up(0);
}

/// Widens `depths` to every depth at which a thing and what it holds are drawn.
void addDrawnDepths(const SceneObject& object, MinMaxFloat& depths) {
    if (!object.isActiveInHierarchy()) {
        return;
    }
    if (object.component<Renderer>()) {
        const float z = object.transform().position().z;
        depths = {std::min(depths.min, z), std::max(depths.max, z)};
    }
    for (const SceneObject* child : object.children()) {
        addDrawnDepths(*child, depths);
    }
}

/// The foremost depth (min) and the deepest (max), as a smaller z is nearer.
MinMaxFloat drawnDepths(const SceneObject& root) {
    MinMaxFloat depths{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    addDrawnDepths(root, depths);
    return depths;
}

/// Whether a finger reaches it somewhere: nothing else lies in front there.
bool inReach(InteractableObjectBaseInit& object) {
    for (const drive::Touchable& part : drive::findTouchables(object.sceneObject(), drive::gameThingOf)) {
        if (!part.point) {
            continue;
        }
        const Vector2 world(Camera::main()->screenToWorld(*part.point));
        for (const Handle<Collider>& collider : collisionWorld().overlapPoint(world)) {
            if (SceneObject* foremost = drive::gameThingOf(*collider)) {
                if (foremost == &object.sceneObject()) {
                    return true;
                }
                break;
            }
        }
    }
    return false;
}

// The units stand a little in front of the wall, and the floor reaches back to the wall behind them, but one stands
// on it only up to their feet: what is let go at the foot of one comes down there, the back of its own footprint at
// the unit's foot, in front of the unit and drawn in front of it, where a finger finds it.
TEST_F(KitchenTest, WhatIsLetGoAtTheFootOfAUnitIsDrawnInFrontOfItAlsoAfterARestart) {
    constexpr auto MIA = "characters/child%mia";
    const auto expectInFront = [&](InteractableObjectBaseInit& thing, std::string_view unit) {
        const float foot = object(unit).position2D().y;
        const float back = thing.position2D().y + thing.currentSortingData().localBottomAreaTopOffset2D().y;
        const auto surface = thing.IsSnappedToSurface();
        if (!surface || surface->GetInit().name() != "dining_table") {
            EXPECT_LE(back, foot) << thing.name() << " up the front of " << unit;
            EXPECT_GT(back, foot - 0.1f) << thing.name() << " at " << unit << ", not at its foot";
        }
        EXPECT_LT(drawnDepths(thing.sceneObject()).max, drawnDepths(object(unit).sceneObject()).min)
            << thing.name() << " at " << unit;
        EXPECT_TRUE(inReach(thing)) << thing.name() << " at " << unit;
    };
    enter();
    // At the right counter the dining table that stands before it takes it; at the others it comes down on the floor at
    // the unit's foot, and it is left at the sink for the restart.
    for (const std::string_view unit : {"Fridge", "Stove", "RightCounter", "LeftCounter", "Sink"}) {
        player.drag("apple", screen(Vector2(object(unit).position2D().x, -1.9f)));
        player.wait(120);
        expectInFront(thing("apple"), unit);
    }
    // She is carried to the left counter from the screen's right side, where she stands: the view moves along as the
    // finger carries her off.
    const Vector2 counter = object("LeftCounter").position2D();
    player.drag(screen(partOf(MIA, "Figure/Head/Grip")),
                screen(Vector2(counter.x, object("Fridge").position2D().y + 4.1f)));
    player.wait(120);
    expectInFront(thing(MIA), "LeftCounter");
    picture("at_the_foot_of_the_units");

    leave();
    restart();
    enter();
    expectInFront(thing("apple"), "Sink");
    expectInFront(thing(MIA), "LeftCounter");
}

// A knife let go over the chopping board on the counter, or over the sink's front just below its top, lands on the
// board or the top, or else falls past the unit's front to the floor at its foot. It had fallen onto the floor behind
// the unit, which is drawn in front of the units, and lay there over the drawers as if it hung on them.
TEST_F(KitchenTest, AKnifeLetGoOverTheBoardOrTheSinkLandsOnItOrAtTheFootOfTheUnit) {
    enter();
    InteractableObjectBaseInit& knife = object("knife");
    const Vector2 sink = object("Sink").position2D();
    const std::vector<std::tuple<std::string, std::string, Vector2>> drops{
        {"board", "LeftCounter", middleOf(object("board"))},
        {"board", "LeftCounter", middleOf(object("board")) - Vector2(0, 0.1f)},
        {"board", "LeftCounter", middleOf(object("board")) - Vector2(0, 0.25f)},
        {"sink", "Sink", sink + Vector2(0.6f, 1.4f)},
    };
    for (const auto& [over, unit, at] : drops) {
        carry(knife, at);
        const float foot = object(unit).position2D().y;
        const Handle<ISurface> lyingOn = knife.IsSnappedToSurface();
        ASSERT_TRUE(lyingOn) << over << " " << at.y;
        const bool onTheUnit = lyingOn->GetInit().sceneObject().path().find(unit) != std::string::npos;
        if (!onTheUnit) {
            EXPECT_LE(knife.position2D().y, foot) << "behind " << unit << ", let go at " << at.y;
            EXPECT_GT(knife.position2D().y, foot - 0.3f) << "not at the foot of " << unit << ", let go at " << at.y;
        }
        EXPECT_TRUE(inReach(knife)) << over << " " << at.y;
    }
}

// A hob's reach lies behind the stove's top, and its rings are drawn with the stove: what is let go over a ring with no
// pan on it, lit or not, stays up there, on the top or on the ring, in sight and in reach of a finger, and does not
// drop to the stove's foot. It is taken away where a finger finds it, clear of the pan's handle over that ring.
TEST_F(KitchenTest, WhatIsLetGoOverAHobWithoutAPanStaysOnTheStove) {
    enter();
    const Vector2 hob = object("RightHob").position2D();
    const struct {
        const char* name;
        float height;
        bool lit;
    } drops[] = {{"apple", 0.4f, false}, {"tomato", 0.8f, false}, {"juice_pop", 1.2f, false}, {"apple", 0.4f, true}};
    for (const auto& [name, height, lit] : drops) {
        if (lit != property<BurnerControl>("RightHob").toggleClickable().isOn()) {
            play("tap RightHob/Knob \n wait 30");
        }
        InteractableObjectBaseInit& thing = KitchenTest::thing(name);
        carry(thing, hob + Vector2(0, height));
        const auto surface = thing.IsSnappedToSurface();
        const bool onTheTop = surface && &surface->GetInit() == &object("StoveTop");
        EXPECT_TRUE(onTheTop || holderObjectOf(thing).get() == &object("RightHob"))
            << name << (lit ? " over the lit hob" : "") << " lies on "
            << (surface ? surface->GetInit().name() : "nothing");
        EXPECT_GT(thing.position2D().y, hob.y - 0.1f) << name;
        EXPECT_TRUE(inReach(thing)) << name;
        picture(format("over_the_hob_{}{}", name, lit ? "_lit" : ""));
        player.drag(name, screen(object("LeftCounter").position2D() + Vector2(0, 2)));
        player.wait(60);
    }
}

// A pan on a hob stands in front of what stands on the stove's top: an apple let go over the other ring, where the
// pan's handle reaches, is drawn behind the pan, and both are in reach of a finger.
TEST_F(KitchenTest, APanOnAHobIsDrawnInFrontOfWhatStandsOnTheStovesTop) {
    enter();
    InteractableObjectBaseInit& pan = object("frying_pan");
    ASSERT_EQ(holderObjectOf(pan).get(), &object("LeftHob"));
    InteractableObjectBaseInit& apple = thing("apple");
    carry(apple, object("RightHob").position2D() + Vector2(0, 0.4f));
    picture("pan_in_front");
    const auto surface = apple.IsSnappedToSurface();
    ASSERT_TRUE(surface && &surface->GetInit() == &object("StoveTop"));
    EXPECT_LT(drawnDepths(pan.sceneObject()).max, drawnDepths(apple.sceneObject()).min);
    EXPECT_TRUE(inReach(pan));
    EXPECT_TRUE(inReach(apple));
}

// The pot stood on a lit hob cooks what is let go over its mouth: the tomato goes in, behind its front and above its
// rim where a finger finds it, and browns there, and it is still in the pot after a restart. The pot took no food
// before, and the tomato fell onto the stove's top under it, away from the flame.
TEST_F(KitchenTest, FoodLetGoOverThePotOnALitHobGoesInAndCooksThere) {
    enter();
    InteractableObjectBaseInit& pot = object("pot");
    carry(pot, object("RightHob").position2D() + Vector2(0, 0.3f));
    ASSERT_EQ(holderObjectOf(pot).get(), &object("RightHob"));
    play("tap RightHob/Knob \n wait 30");
    InteractableObjectBaseInit& tomato = thing("tomato");
    carry(tomato, pot.position2D() + Vector2(0, 0.6f));
    picture("tomato_in_the_pot");
    ASSERT_EQ(holderObjectOf(tomato).get(), &pot);
    EXPECT_GT(drawnDepths(tomato.sceneObject()).min, drawnDepths(*pot.sceneObject().find("Tilt/Picture")).max)
        << "Behind the pot's front.";
    EXPECT_GT(middleOf(tomato).y, pot.position2D().y + 0.4f) << "Above the rim.";
    EXPECT_TRUE(inReach(tomato));
    play("wait 180");
    const float burnt = property<Burnable>("tomato").burnLevelRx().value().value();
    EXPECT_GT(burnt, 0.2f);

    restart();
    enter();
    EXPECT_EQ(holderObjectOf(object("tomato")).get(), &object("pot"));
    EXPECT_GE(property<Burnable>("tomato").burnLevelRx().value().value(), burnt);
}

// In the room editor, what is hung on the wall behind the kitchen's units is hung clear of them, where it is seen: the
// clock let go behind a counter or the sink, low or high, hangs above or beside them, wholly in sight and in reach,
// and so it is after a restart.
TEST_F(KitchenTest, WhatIsHungOnTheWallBehindTheUnitsHangsClearOfThem) {
    enter();
    play("tap RoomEditor \n wait 60 \n tap Fold \n wait 60");
    const std::string_view units[] = {"LeftCounter", "Sink", "Stove", "RightCounter", "Fridge"};
    const auto boxOf = [](const InteractableObjectBaseInit& thing) {
        return thing.currentSortingData().ToBounds(thing.transform());
    };
    const auto expectInSight = [&](std::string_view where) {
        InteractableObjectBaseInit& clock = thing("KitchenClock");
        for (const std::string_view unit : units) {
            EXPECT_GT(shownOf(boxOf(clock), boxOf(object(unit))), 0.99f) << "behind the " << unit << ", " << where;
        }
        EXPECT_TRUE(inReach(clock)) << where;
    };
    const struct {
        std::string_view unit;
        float height;
    } drops[] = {{"LeftCounter", 0.5f}, {"Sink", 1.2f}, {"LeftCounter", 1.3f}};
    for (const auto& [unit, height] : drops) {
        InteractableObjectBaseInit& clock = thing("KitchenClock");
        const Vector2 to = object(unit).position2D() + Vector2(0, height);
        pickUpAndCarry(clock, to);
        ASSERT_LT(glm::distance(middleOf(clock), to), 0.2f) << "carried behind the " << unit;
        player.wait(10);
        player.up(0);
        player.wait(60);
        picture(format("clock_behind_{}", unit));
        expectInSight(format("let go at {} over the {}", height, unit));
    }
    play("tap Exit \n wait 60");
    expectInSight("out of the editor");
    restart();
    enter();
    expectInSight("after a restart");
}

// On a screen of four by three the frying pan stands well in from the side, where the view slides along while a
// finger holds something: the tomato carried to it goes into it, and the view stays where it was.
TEST_F(KitchenTest, OnANarrowScreenFoodCarriedToThePanGoesInAndTheViewStays) {
    engine::screen().setSize({1024, 768});
    enter();
    const Option<Vector2> pan = player.reach("frying_pan");
    ASSERT_TRUE(pan);
    const float width = static_cast<float>(engine::screen().width());
    EXPECT_GT(pan->x, 0.15f * width);
    EXPECT_LT(pan->x, 0.85f * width);
    const float before = cameraX();
    put("tomato", "frying_pan");
    EXPECT_EQ(holderObjectOf(object("tomato")), Handle(object("frying_pan")));
    EXPECT_NEAR(cameraX(), before, 1e-4f);
}

TEST_F(KitchenTest, WhatIsPutOnABoardOnTheFloorStaysOnTheBoard) {
    enter();
    player.drag("board", player.locate("groceries") + Vector2(350, 0));
    player.wait(30);
    const Vector2 board = object("board").position2D();
    ASSERT_LT(board.y, -1.9f) << "The board should lie on the floor, in front of the wall.";

    put("tomato", "board");
    picture("board_on_the_floor");
    EXPECT_EQ(object("tomato").IsSnappedToSurface(), object("board").GetProperty<ISurface>());
}

// The groceries put away on a fridge shelf reach up to the shelf over them, so what a tap brings up stands above that
// shelf. Each tap still brings up something on their top, in place of what the last one brought, where it used to
// bring up nothing and leave the food lying in front of them, one over the other.
TEST_F(KitchenTest, TheGroceriesPutAwayInTheFridgeBringUpSomethingOnEveryTap) {
    enter();
    play("tap FridgeDoor \n wait 30");
    put("groceries", "FridgeShelf2");
    InteractableObjectBaseInit& groceries = object("groceries");
    ASSERT_EQ(groceries.IsSnappedToSurface(), object("FridgeShelf2").GetProperty<ISurface>());
    const auto onTop = [&] { return groceries.GetProperty<ICustomSnapperHolder>()->TryGetSnappedInits(); };
    Handle<InteractableObjectBaseInit> last;
    for (int tap = 0; tap < 3; ++tap) {
        player.tap(screen(middleOf(groceries)));
        player.wait(60);
        const auto held = onTop();
        ASSERT_EQ(held.size(), 1U) << "after tap " << tap;
        EXPECT_FALSE(last) << last->name() << " should have made room for " << held[0]->name();
        EXPECT_GT(held[0]->position2D().y, groceries.position2D().y + 0.6f) << held[0]->name();
        last = held[0];
    }
    picture("groceries_in_the_fridge");
}

// Food let go on the loaf where it lies on the dining table opens the loaf there: its slices and the food stay on the
// table, stacked where the loaf lay, and do not drop to the floor in front of it.
TEST_F(KitchenTest, FoodLetGoOnTheLoafOnTheDiningTableStacksItsSlicesOnTheTable) {
    enter();
    InteractableObjectBaseInit& bread = object("bread");
    const Handle<ISurface> table = bread.IsSnappedToSurface();
    ASSERT_TRUE(table) << "The loaf should lie on the table.";
    const Vector2 loaf = bread.position2D();

    InteractableObjectBaseInit& apple = object("apple");
    carry(apple, middleOf(bread) + Vector2(0, 0.2f));
    ASSERT_FALSE(player.reach("bread")) << "The loaf should have opened.";
    picture("apple_on_the_loaf");

    std::vector<Handle<InteractableObjectBaseInit>> slices;
    for (const auto* holder : app().scenes().components<InteractableObjectHolder>()) {
        const Handle<InteractableObjectBaseInit>& init = holder->interactableObject().init();
        if (init && init->maybeTemplateAddress() == Some(TemplateAddress{"food/bread_slice"})) {
            slices.push_back(init);
        }
    }
    ASSERT_EQ(slices.size(), 4u);
    int onTheTable = 0;
    for (const auto& slice : slices) {
        if (slice->IsSnappedToSurface() == table) {
            ++onTheTable;
            EXPECT_LT(std::abs(slice->position2D().x - loaf.x), 0.3f);
        }
    }
    EXPECT_EQ(onTheTable, 1) << "The lowest slice should lie on the table, where the loaf lay.";
    const auto snap = apple.GetProperty<ICustomSnapper>()->IsSnapped();
    ASSERT_TRUE(snap) << "The apple should lie on the slices.";
    EXPECT_GT(apple.position2D().y, loaf.y);
}

// A carried thing hovers above the finger, so the plate on the dining table takes one from well above its rim, and
// food on the plate takes it from above that; but one held low between the table's legs, its top just under the
// tablecloth's hem, lands on the floor, clear of the table, where it is seen. A plate that holds food takes nothing
// more beside it.
TEST_F(KitchenTest, AnAppleLetGoBetweenTheDiningTablesLegsLandsOnTheFloorInSightAndOneOverThePlateGoesOnTopOfItsStack) {
    enter();
    InteractableObjectBaseInit& apple = object("apple");
    InteractableObjectBaseInit& plate = object("plate_sky");
    const Vector2 foot = object("dining_table").position2D();
    const auto heldBy = [](InteractableObjectBaseInit& holder) {
        return holder.GetProperty<ICustomSnapperHolder>()->TryGetSnappedInits();
    };
    using Held = std::vector<Handle<InteractableObjectBaseInit>>;
    ASSERT_GT(plate.position2D().y, foot.y + 1.2f) << "The plate should lie on the table.";
    ASSERT_TRUE(heldBy(plate).empty());

    // The floor keeps the table's place clear for a small thing, so the apple lies near where it was let go, out from
    // under the table.
    for (const float side : {-0.25f, 0.25f}) {
        const Vector2 underTheTable(plate.position2D().x + side, foot.y + 0.75f);
        carry(apple, underTheTable);
        EXPECT_FALSE(apple.GetProperty<ICustomSnapper>()->IsSnapped()) << side;
        EXPECT_TRUE(apple.IsSnappedToSurface()) << side;
        EXPECT_TRUE(heldBy(plate).empty()) << side;
        EXPECT_LT(glm::distance(middleOf(apple), underTheTable), 1.5f) << side;
        EXPECT_TRUE(player.reach(apple.sceneObject().name())) << side;
    }
    picture("under_the_dining_table");

    // A tap opens the loaf into slices, some of which fall off the table; one that stays there is put on the plate:
    // the highest, or the one in front of those as high, which the finger takes.
    player.tap(screen(middleOf(object("bread"))));
    player.wait(60);
    Handle<InteractableObjectBaseInit> slice;
    for (const auto* holder : app().scenes().components<InteractableObjectHolder>()) {
        const Handle<InteractableObjectBaseInit>& init = holder->interactableObject().init();
        if (init && init->maybeTemplateAddress() == Some(TemplateAddress{"food/bread_slice"}) &&
            (!slice || middleOf(*init).y > middleOf(*slice).y + 0.1f ||
             (middleOf(*init).y > middleOf(*slice).y - 0.1f && init->position3D().z < slice->position3D().z))) {
            slice = init;
        }
    }
    ASSERT_TRUE(slice) << "The loaf should have opened into slices.";
    carry(*slice, plate.position2D() + Vector2(0, 0.5f));
    ASSERT_EQ(heldBy(plate), Held{slice});

    // Let go beside the slice, over the plate, the apple does not push the slice off: the plate is full. The other
    // slices, which come down beside the table's things where Mia at its end leaves them in sight, may take it.
    for (const float side : {-0.3f, 0.3f}) {
        carry(apple, middleOf(*slice) + Vector2(side, 0.1f));
        EXPECT_EQ(heldBy(plate), Held{slice}) << side;
        picture(format("beside_the_slice{}", side));
        if (const auto snap = apple.GetProperty<ICustomSnapper>()->IsSnapped()) {
            EXPECT_NE(&snap->snappedTo->GetInit(), &plate) << side;
        }
    }
    // Let go over the slice, the apple goes onto it, and the slice stays on the plate.
    carry(apple, middleOf(*slice) + Vector2(0, 0.4f));
    EXPECT_EQ(heldBy(*slice), Held{Handle(apple)});
    EXPECT_EQ(heldBy(plate), Held{slice});
    picture("on_the_slice_on_the_plate");
}

// An apple let go under the dining table comes to lie out from under it, where a finger on the apple takes it and not
// the table.
TEST_F(KitchenTest, AnAppleLetGoUnderTheDiningTableIsTakenAgainByAFingerOnIt) {
    enter();
    InteractableObjectBaseInit& apple = object("apple");
    const Vector2 foot = object("dining_table").position2D();
    carry(apple, foot + Vector2(-0.4f, 0.75f));
    const Vector2 lying = middleOf(apple);
    ASSERT_TRUE(apple.IsSnappedToSurface()) << "The apple should lie on the floor.";
    player.down(0, screen(lying));
    player.wait(15);
    player.move(0, screen(lying + Vector2(0, -1.3f)));
    player.wait(15);
    EXPECT_LT(middleOf(apple).y, lying.y - 0.5f) << "The apple should come with the finger.";
    EXPECT_EQ(object("dining_table").position2D(), foot) << "The table should stay.";
    player.up(0);
    player.wait(60);
}

// The loaf on the dining table, tapped, opens into four slices that come down at once: each lies beside the others on
// the table, none over another on one spot beside the plate, and each shows at least half of itself past what is drawn
// in front of it, where a finger takes it up. The table has no room for all four side by side; the last came to its
// front beside two that overlapped, and left only a quarter of the one behind in sight between them.
TEST_F(KitchenTest, TheLoafTappedOnTheDiningTableOpensIntoSlicesSideBySide) {
    enter();
    player.tap(screen(middleOf(object("bread"))));
    player.wait(90);
    picture("loaf_opened");
    const auto isSlice = [](const InteractableObjectBaseInit& init) {
        return init.maybeTemplateAddress() == Some(TemplateAddress{"food/bread_slice"});
    };
    const auto boxOf = [](const InteractableObjectBaseInit& init) {
        return init.currentSortingData().ToBounds(init.transform());
    };
    const ISurface& table = *object("plate_sky").IsSnappedToSurface();
    std::vector<Handle<InteractableObjectBaseInit>> slices;
    for (const auto* holder : app().scenes().components<InteractableObjectHolder>()) {
        const Handle<InteractableObjectBaseInit>& init = holder->interactableObject().init();
        if (init && isSlice(*init)) {
            EXPECT_TRUE(init->IsSnappedToSurface() == &table) << init->position2D().x;
            slices.push_back(init);
        }
    }
    ASSERT_EQ(slices.size(), 4u) << "The loaf should have opened into four slices.";
    std::vector<float> xs;
    for (const auto& slice : slices) {
        xs.push_back(slice->position2D().x);
    }
    std::ranges::sort(xs);
    for (std::size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GT(xs[i] - xs[i - 1], 0.1f) << "Two slices lie on one spot, at " << xs[i];
    }
    // What is drawn in front of each thing on the table: the boxes it is seen by, and the colliders a finger meets.
    const auto inFrontOf = [&](const InteractableObjectBaseInit& thing) {
        std::pair<std::vector<Bounds>, std::vector<Bounds>> before;
        for (const Handle<InteractableObjectBaseInit>& other : table.snappedObjects()) {
            if (other.get() != &thing && other->position3D().z < thing.position3D().z) {
                before.first.push_back(boxOf(*other));
                before.second.push_back(other->sceneObject().requireComponent<Collider>().bounds());
            }
        }
        return before;
    };
    for (const Handle<InteractableObjectBaseInit>& each : table.snappedObjects()) {
        EXPECT_GE(shownOf(boxOf(*each), inFrontOf(*each).first), 0.5f)
            << each->sceneObject().name() << " at " << each->position2D().x;
    }
    for (const auto& slice : slices) {
        SCOPED_TRACE(slice->position2D().x);
        const Bounds box = boxOf(*slice);
        const std::vector<Bounds> colliders = inFrontOf(*slice).second;
        Option<Vector2> open;
        for (int column = 0; column < 9; ++column) {
            for (int row = 0; row < 9; ++row) {
                const Vector2 point = XY(box.min()) + XY(box.size()) * (Vector2(column, row) + 0.5f) / 9.f;
                if (std::ranges::none_of(colliders, [&](const Bounds& b) { return b.contains(Vector3(point, 0)); }) &&
                    (!open || glm::distance(point, XY(box.center)) < glm::distance(*open, XY(box.center)))) {
                    open = point;
                }
            }
        }
        ASSERT_TRUE(open) << "Nothing of it is open to a finger.";
        player.down(0, screen(*open));
        player.wait(15);
        player.move(0, screen(*open + Vector2(0, 0.4f)));
        player.wait(10);
        EXPECT_FALSE(slice->IsSnappedToSurface()) << "The press did not take it.";
        player.move(0, screen(*open));
        player.wait(5);
        player.up(0);
        player.wait(60);
    }
}

// The jug tapped once the loaf beside it has opened into slices comes down where it stood, still on the table: a tap
// lifts it and puts it straight down again. Its landing was sought afresh, fitted in among the slices that had come to
// lie about it, and the jug went to the table's far end, half behind Mia. Carried along the table, it is still fitted
// in among them.
TEST_F(KitchenTest, TheJugTappedBesideTheSlicesOfTheLoafComesDownWhereItStood) {
    enter();
    player.tap(screen(middleOf(object("bread"))));
    player.wait(90);
    InteractableObjectBaseInit& jug = object("jug");
    const Handle<ISurface> table = jug.IsSnappedToSurface();
    ASSERT_TRUE(table) << "The jug should stand on the table.";
    for (int tap = 0; tap < 2; ++tap) {
        const Vector2 stood = jug.position2D();
        player.tap(screen(middleOf(jug)));
        player.wait(60);
        EXPECT_EQ(jug.IsSnappedToSurface(), table) << tap;
        EXPECT_LT(glm::distance(jug.position2D(), stood), 0.01f)
            << tap << ": " << stood.x << " to " << jug.position2D().x;
    }
    picture("jug_tapped");

    const Vector2 stood = jug.position2D();
    carry(jug, middleOf(jug) + Vector2(0.8f, 0.1f));
    EXPECT_EQ(jug.IsSnappedToSurface(), table);
    EXPECT_GT(glm::distance(jug.position2D(), stood), 0.3f) << "Carried, the jug should be let go elsewhere.";
}

TEST_F(KitchenTest, TheJugTappedAsTheTableThatItStoodOnFallsAwayComesDownOnWhatIsUnderIt) {
    enter();
    InteractableObjectBaseInit& jug = object("jug");
    InteractableObjectBaseInit& table = object("dining_table");
    ASSERT_TRUE(jug.IsSnappedToSurface()) << "The jug should stand on the table.";
    // One finger lifts the table, with the jug on it, and another takes the jug off it up there; the table is let go
    // and comes down, and the jug, only tapped, is let go after it.
    Vector2 finger = table.position2D() + Vector2(0.3f, 1.1f);
    player.down(0, screen(finger));
    player.wait(15);
    for (int frame = 0; frame < 40; ++frame) {
        finger += Vector2(0, 0.05f);
        player.move(0, screen(finger));
    }
    player.wait(10);
    const Vector2 lifted = screen(middleOf(jug));
    player.down(1, lifted);
    player.wait(10);
    player.up(0);
    player.wait(90);
    player.up(1);
    player.wait(90);
    picture("jug_tapped_as_the_table_falls");
    const Handle<ISurface> under = jug.IsSnappedToSurface();
    ASSERT_TRUE(under) << "The jug should have come down on something.";
    const float surface = under->cachedCollider().transform().position().y;
    EXPECT_LT(std::abs(jug.position2D().y - surface), 1.0f)
        << "The jug hangs at " << jug.position2D().y << " over " << under->GetInit().name() << " at " << surface
        << ", where the table stood while it was lifted.";
}

TEST_F(KitchenTest, TheJugTappedAsItFallsOntoTheTableComesDownOnItsTopAndNotInTheAir) {
    enter();
    InteractableObjectBaseInit& jug = object("jug");
    InteractableObjectBaseInit& table = object("dining_table");
    const Handle<ISurface> top = table.GetProperty<ISurface>();
    ASSERT_TRUE(top && jug.IsSnappedToSurface() == top) << "The jug should stand on the table.";
    const float stood = jug.position2D().y;
    const Bounds area = top->cachedCollider().bounds();
    // Let go high over the very end of the table, the jug falls onto the top and in along it, clear of the end; a
    // finger taps it on its way down, while it is still in the air.
    pickUpAndCarry(jug, Vector2(area.max().x - 0.1f, stood + 2.5f));
    player.wait(10);
    player.up(0);
    player.wait(4);
    const Option<Vector2> end = jug.GetProperty<IDraggable>()->fallEnd();
    ASSERT_TRUE(end && jug.position2D().y > stood + 0.8f) << "The jug should still be falling.";
    player.down(1, screen(middleOf(jug)));
    player.wait(2);
    player.up(1);
    player.wait(90);
    picture("jug_tapped_as_it_falls");
    ASSERT_TRUE(jug.IsSnappedToSurface() == top) << "The jug should have come down on the table.";
    EXPECT_LT(glm::distance(jug.position2D(), *end), 0.05f)
        << "The jug is at " << dv::ToString(jug.position2D()) << ", and its fall was to end at " << dv::ToString(*end)
        << " on the top at " << stood << ": it hangs where the tap caught it.";
    const SortingData& footprint = jug.currentSortingData();
    const float foot = footprint.WorldPosForBottomAreaCenter(jug.transform()).x;
    EXPECT_GE(foot, area.min().x) << "The jug stands beyond the table's left end, at " << area.min().x << ".";
    EXPECT_LE(foot, area.max().x) << "The jug stands beyond the table's right end, at " << area.max().x << ".";
}

/// The café is on the Clinic's ground floor, to the right.
class CafeTest : public KitchenTest {
protected:
    void enterTheCafe() {
        showMap();
        visitTheCafe();
    }
    /// From the map.
    void visitTheCafe() {
        visit("ClinicGroundFloor");
        for (int pans = 0; pans < 4 && commonArgs().cameraController().transform().position().x < 7; ++pans) {
            player.drag(Vector2(1040, 710), Vector2(240, 710));
        }
    }
    /// The café's own, and not another room's of the same name.
    static InteractableObjectBaseInit& inTheCafe(std::string_view name) {
        for (const auto* holder : app().scenes().components<InteractableObjectHolder>(Inactive::Include)) {
            const Vector3 place = holder->transform().position();
            if (holder->sceneObject().name() == name && place.x > 3 && place.y < 3.6f) {
                return *holder->interactableObject().init();
            }
        }
        throw std::runtime_error(format("The café has no {}.", name));
    }
    /// The name of what the thing lies on, with its owner's, as "CafeTable/Top", or of the holder that has it.
    static std::string placeOf(const InteractableObjectBaseInit& thing) {
        if (const Handle<ISurface> surface = thing.IsSnappedToSurface()) {
            const SceneObject& place = surface->GetInit().sceneObject();
            return format("{}/{}", place.parent() ? place.parent()->name() : "", place.name());
        }
        if (const auto holder = holderObjectOf(thing)) {
            return holder->sceneObject().name();
        }
        return "nothing";
    }
    static SceneObject& dishOfTheDay() {
        for (auto* holder : app().scenes().components<InteractableObjectHolder>(Inactive::Include)) {
            if (holder->sceneObject().name() == "DishOfTheDay") {
                return holder->sceneObject();
            }
        }
        throw std::runtime_error("The café has no dish of the day.");
    }
    /// What stands on the stand, and which dish the sign shows.
    static std::pair<std::vector<std::string>, std::vector<std::string>> shown() {
        SceneObject& dish = dishOfTheDay();
        std::vector<std::string> onTheStand;
        const auto surface = dish.find("Top")->requireComponent<SurfaceForwarder>().GetProperty();
        for (const auto& item : surface->currentlySnapped().value()) {
            onTheStand.push_back(item->sceneObject().name());
            EXPECT_TRUE(item->shouldBlockInteractions()) << item->sceneObject().name();
        }
        std::vector<std::string> onTheSign;
        for (SceneObject* picture : dish.find("Sign")->children()) {
            if (picture->isActiveSelf()) {
                onTheSign.push_back(picture->name());
            }
        }
        return {onTheStand, onTheSign};
    }
};

// A cup let go with its foot on the pastry case's upper shelf stays on that shelf, also over the cake or the croissant
// below, whose reach for other food stands out above them up to that shelf: it had fallen to the lower shelf and lay
// there hidden behind the cake.
TEST_F(CafeTest, WhatIsLetGoOnThePastryCasesUpperShelfOverTheFoodBelowStaysOnThatShelf) {
    struct Drop {
        const char* thing;
        const char* over;
    };
    showMap();
    for (const Drop& drop : {Drop{"cup_pink", "cake_slice"}, Drop{"glass", "croissant"}}) {
        SCOPED_TRACE(drop.thing);
        visitTheCafe();
        stepSeconds(1);
        InteractableObjectBaseInit& thing = inTheCafe(drop.thing);
        const InteractableObjectBaseInit& below = inTheCafe(drop.over);
        const InteractableObjectBaseInit& shelf = inTheCafe("PastryShelf1");
        ASSERT_EQ(&below.IsSnappedToSurface()->GetInit(), &inTheCafe("PastryShelf2"));
        // Its foot where the things on the upper shelf stand, above the left of the one below.
        const float footY = inTheCafe("doughnut").position2D().y;
        const Vector2 foot(below.position2D().x - 0.2f, footY);
        carry(thing, foot + middleOf(thing) - thing.position2D());
        ASSERT_TRUE(thing.IsSnappedToSurface());
        EXPECT_EQ(&thing.IsSnappedToSurface()->GetInit(), &shelf);
        EXPECT_NEAR(thing.position2D().y, footY, 0.05f);
        // Beside what already stands there, in sight of it.
        EXPECT_NEAR(thing.position2D().x, foot.x, 0.45f);
        leave();
    }
}

// Food takes what is let go over it: a bowl of soup let go on the café's table beside the cookie there, with only its
// rim across the box through which the cookie takes food, stands on the table. It sat on top of the cookie.
TEST_F(CafeTest, ABowlOfSoupLetGoOnTheTableBesideTheCookieStandsOnTheTable) {
    enterTheCafe();
    stepSeconds(1);
    InteractableObjectBaseInit& soup = inTheCafe("soup");
    // The pastry case has a cookie too.
    const InteractableObjectBaseInit* onTheTable = nullptr;
    for (const auto* holder : app().scenes().components<InteractableObjectHolder>()) {
        const InteractableObjectBaseInit& each = *holder->interactableObject().init();
        if (holder->sceneObject().name() == "cookie" && placeOf(each) == "CafeTable/Top") {
            onTheTable = &each;
        }
    }
    ASSERT_NE(onTheTable, nullptr);
    const InteractableObjectBaseInit& cookie = *onTheTable;
    const Bounds reach = cookie.sceneObject().find("Reach")->component<engine::Collider>()->bounds();
    const float top = inTheCafe("CafeTable").sceneObject().find("Top")->transform().position().y;
    // Its middle left of the cookie's box, its right side over it.
    const float x = reach.min().x - 0.1f;
    carry(soup, Vector2(x, top + 0.5f));
    EXPECT_EQ(placeOf(soup), "CafeTable/Top");
    EXPECT_TRUE(cookie.GetProperty<ICustomSnapperHolder>()->currentlySnapped().value().empty());
    EXPECT_NEAR(middleOf(soup).x, x, 0.3f) << "It should stand where it was let go.";
}

// What is let go over the ice cream cart's lid stands on it, also beside the soup on the till's scanner next to it: a
// croissant let go there went into the bowl, and with only its edge over the bowl it fell to the floor's front edge.
TEST_F(CafeTest, ACroissantLetGoOverTheIceCreamCartBesideTheSoupOnTheScannerStandsOnTheCart) {
    enterTheCafe();
    stepSeconds(1);
    InteractableObjectBaseInit& soup = inTheCafe("soup");
    const engine::SceneObject& scanner = *inTheCafe("Till").sceneObject().find("Scanner");
    const Vector2 scanned = XY(scanner.transform().position());
    carry(soup, scanned + Vector2(0, 0.5f));
    ASSERT_EQ(placeOf(soup), "Till");
    const InteractableObjectBaseInit& cart = inTheCafe("IceCreamCart");
    // Its lid is drawn this high over its foot.
    const float lid = cart.position2D().y + 1.24f;
    const float x = cart.position2D().x + 0.1f;
    InteractableObjectBaseInit& croissant = inTheCafe("croissant");
    carry(croissant, Vector2(x, lid + 0.4f));
    EXPECT_EQ(placeOf(croissant), "IceCreamCart/Top");
    EXPECT_NEAR(croissant.position2D().y, lid, 0.1f);
    EXPECT_NEAR(middleOf(croissant).x, x, 0.3f) << "It should stand where it was let go.";
    EXPECT_TRUE(soup.GetProperty<ICustomSnapperHolder>()->currentlySnapped().value().empty());

    restart();
    enterTheCafe();
    stepSeconds(1);
    EXPECT_EQ(placeOf(inTheCafe("croissant")), "IceCreamCart/Top");
    EXPECT_EQ(placeOf(inTheCafe("soup")), "Till");
}

TEST_F(CafeTest, TheDishOfTheDayStandsOnThePastryCaseAndTheSignShowsIt) {
    enterTheCafe();
    stepSeconds(2);
    picture("cafe");
    const auto [onTheStand, onTheSign] = shown();
    ASSERT_EQ(onTheStand.size(), 1U);
    ASSERT_EQ(onTheSign.size(), 1U);
    const std::string sign = onTheSign.front();
    std::string dish = onTheStand.front();
    std::erase(dish, '_');
    EXPECT_EQ(dish, ToLower(sign)) << "The sign should show the dish on the stand.";

    restart();
    enterTheCafe();
    stepSeconds(2);
    EXPECT_EQ(shown(), std::pair(onTheStand, onTheSign));
}

} // namespace

namespace {

/// The pictures of a thing and of all that it carries, or only those of the fridge's own pieces.
std::vector<engine::SpriteRenderer*> picturesOf(InteractableObjectBaseInit& thing, bool fridgeOnly) {
    std::vector<engine::SpriteRenderer*> found;
    for (auto* picture : thing.sceneObject().componentsInChildren<engine::SpriteRenderer>()) {
        const auto* holder = picture->sceneObject().componentInParents<InteractableObjectHolder>();
        const std::string name(holder ? holder->sceneObject().name() : "");
        if (!fridgeOnly || name == "Fridge" || name == "FridgeDoor" || name == "IceTray" ||
            name.starts_with("FridgeShelf")) {
            found.push_back(picture);
        }
    }
    return found;
}

/// Pictures that only touch at their outlines do not hide each other.
bool meet(const Bounds& a, const Bounds& b) {
    constexpr float OUTLINE = 0.05f;
    const Vector2 shared = Vector2(glm::min(a.max(), b.max()) - glm::max(a.min(), b.min()));
    return shared.x > OUTLINE && shared.y > OUTLINE;
}

/// Each of `own`, the pictures of `thing`, that meets one of `others` is drawn in front of it.
void expectInFront(InteractableObjectBaseInit& thing, const std::vector<engine::SpriteRenderer*>& others,
                   const std::vector<engine::SpriteRenderer*>& own, std::string_view when) {
    const engine::View view = engine::Camera::main()->view(engine::screen().size());
    for (auto* picture : own) {
        const Option<engine::DrawOrder> order = picture->placeIn(view);
        ASSERT_TRUE(order) << when << ": " << thing.name() << " is not drawn.";
        for (auto* other : others) {
            const Option<engine::DrawOrder> behind = other->placeIn(view);
            if (other != picture && behind && meet(picture->bounds(), other->bounds())) {
                EXPECT_TRUE(behind->isBehind(*order))
                    << when << ": " << thing.name() << " is drawn behind " << other->sceneObject().name() << " of "
                    << other->sceneObject().componentInParents<InteractableObjectHolder>()->sceneObject().name();
            }
        }
    }
}

} // namespace

// What lies on a shelf of the open fridge is drawn over the fridge's own pictures where the two meet, its body, its
// open door and the ice tray, and a finger reaches it; shut, the door hides it all. A sponge let go on the strawberry
// in the freezer, with the egg taken out, lies there beside the strawberry, and a restart finds it so.
TEST_F(KitchenTest, WhatIsPutInTheOpenFridgeIsSeenOnItsShelfAndTheShutDoorHidesIt) {
    const std::vector<std::string> shelves = {"FridgeShelf1", "FridgeShelf2", "FridgeShelf3", "FridgeShelf4"};
    const auto isOpen = [] { return property<Door>("FridgeDoor").initDoors()[0]->IsOpened().value(); };
    const auto lying = [](const std::string& shelf) { return object(shelf).GetProperty<ISurface>()->snappedObjects(); };
    const auto expectAllInSight = [&](std::string_view when) {
        const std::vector<engine::SpriteRenderer*> insides = picturesOf(object("Fridge"), true);
        for (const std::string& shelf : shelves) {
            for (const Handle<InteractableObjectBaseInit>& thing : lying(shelf)) {
                EXPECT_TRUE(player.reach(std::string(thing->name())))
                    << when << ": " << thing->name() << " on " << shelf;
                expectInFront(*thing, insides, picturesOf(*thing, false), when);
            }
        }
        EXPECT_EQ(std::ranges::count(lying("FridgeShelf1"), Handle(object("sponge"))), 1) << when;
    };

    enter();
    play("tap FridgeDoor \n wait 45");
    ASSERT_TRUE(isOpen());
    // The egg is taken out, which leaves room in the freezer beside the strawberry.
    player.drag("egg", screen(object("LeftCounter").position2D() + Vector2(0.4f, 1.2f)));
    player.wait(60);
    const std::size_t inTheFreezer = lying("FridgeShelf1").size();
    ASSERT_EQ(inTheFreezer, 1u) << "The strawberry alone should be left in the freezer.";
    put("sponge", "strawberry");
    picture("sponge_in_the_freezer");
    expectAllInSight("open");
    EXPECT_EQ(lying("FridgeShelf1").size(), inTheFreezer + 1);

    play("tap FridgeDoor \n wait 45");
    ASSERT_FALSE(isOpen());
    for (const std::string& shelf : shelves) {
        for (const Handle<InteractableObjectBaseInit>& thing : lying(shelf)) {
            EXPECT_FALSE(player.reach(std::string(thing->name())))
                << thing->name() << " is seen through the shut door.";
        }
    }

    restart();
    enter();
    play("tap FridgeDoor \n wait 45");
    expectAllInSight("after a restart");
}

// A sponge let go over the middle of the full freezer, where it comes down over the egg and the ice tray, is drawn in
// front of both and of all else there that it meets, as the last thing put there is, also after a restart.
TEST_F(KitchenTest, WhatIsLetGoOnTheFullFreezerIsDrawnInFrontOfWhatItComesDownOver) {
    const auto expectSpongeInFront = [&](std::string_view when) {
        InteractableObjectBaseInit& sponge = object("sponge");
        const auto shelf = sponge.IsSnappedToSurface();
        ASSERT_TRUE(shelf && shelf->GetInit().name() == "FridgeShelf1")
            << when << ": the sponge is not in the freezer.";
        std::vector<engine::SpriteRenderer*> others = picturesOf(object("Fridge"), true);
        for (const Handle<InteractableObjectBaseInit>& thing : shelf->snappedObjects()) {
            if (thing.get() != &sponge) {
                const auto pictures = picturesOf(*thing, false);
                others.insert(others.end(), pictures.begin(), pictures.end());
            }
        }
        expectInFront(sponge, others, picturesOf(sponge, false), when);
        EXPECT_TRUE(player.reach("sponge")) << when;
    };

    enter();
    play("tap FridgeDoor \n wait 45");
    const InteractableObjectBaseInit& freezer = object("FridgeShelf1");
    ASSERT_EQ(freezer.GetProperty<ISurface>()->snappedObjects().size(), 2u) << "The strawberry and the egg.";
    put("sponge", screen(freezer.position2D() + Vector2(0.1f, 0.3f)));
    player.wait(40);
    picture("sponge_in_the_full_freezer");
    expectSpongeInFront("let go");

    leave();
    restart();
    enter();
    // The door was left open.
    ASSERT_TRUE(property<Door>("FridgeDoor").initDoors()[0]->IsOpened().value());
    expectSpongeInFront("after a restart");
}

// A toy car let go high over the right counter just left of the blender, where the glass and the blender leave it no
// room to stand beside them, comes down at the counter's front, drawn in front of both and leaving the top of each in
// sight above it or beside it, where a finger takes each of the three, and so after a restart. It came down behind
// them at the height where its fall met the counter, with only its roof and its wheels showing.
TEST_F(KitchenTest, AToyLetGoHighOverTheFullRightCounterComesDownInFrontOfWhatStandsThere) {
    enter();
    const Vector2 blender = object("blender").position2D();
    lookAt(blender.x);
    const auto spawned = Spawning::Spawn(Vector3(blender.x - 2.5f, object("Sink").position2D().y - 0.5f, 0),
                                         {"playroom/toy_car"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(spawned);
    const std::string car = spawned->interactableInit().objectId().AsSpawnableObjectId()->v;
    stepSeconds(2);
    const auto expectCarInFront = [&](std::string_view when) {
        InteractableObjectBaseInit& toy = thing(car);
        const auto counter = toy.IsSnappedToSurface();
        ASSERT_TRUE(counter && &counter->GetInit() == &object("RightCounter")) << when << ": not on the counter.";
        std::vector<engine::SpriteRenderer*> others;
        const Bounds own = toy.currentSortingData().ToBounds(toy.transform());
        for (const char* name : {"glass", "blender"}) {
            const auto pictures = picturesOf(object(name), false);
            others.insert(others.end(), pictures.begin(), pictures.end());
            EXPECT_GE(shownOf(object(name).currentSortingData().ToBounds(object(name).transform()), own), 0.5f)
                << when << ": the car hides the " << name;
            EXPECT_TRUE(inReach(object(name))) << when << ": " << name;
        }
        expectInFront(toy, others, picturesOf(toy, false), when);
        EXPECT_TRUE(inReach(toy)) << when;
    };
    play("drag toy_car blender+-60,-150 \n wait 90");
    picture("toy_car_on_the_full_counter");
    expectCarInFront("let go");

    leave();
    restart();
    enter();
    lookAt(blender.x);
    expectCarInFront("after a restart");
}

// The sink's top is only beside its basin: a toy dinosaur let go high over the basin does not stand on it, with its
// feet over the water as if on the basin's rim, but comes down at the sink's foot, where a finger takes it; let go over
// the top beside the basin, it stands there.
TEST_F(KitchenTest, AToyLetGoHighOverTheSinksBasinDoesNotStandOnTheBasin) {
    enter();
    const Vector2 sink = object("Sink").position2D();
    lookAt(sink.x);
    // A new one each time, from the floor clear of the others, where a finger takes it and nothing else.
    const auto letGo = [&](Vector2 at) -> Handle<InteractableObjectBaseInit> {
        const auto spawned = Spawning::Spawn(Vector3(sink.x + 3.45f, sink.y - 1.2f, 0), {"playroom/dinosaur"},
                                             commonArgs(), {.fall = true});
        if (!spawned) {
            return {};
        }
        const Handle<InteractableObjectBaseInit> toy(&spawned->interactableInit());
        stepSeconds(2);
        carry(*toy, at);
        return toy;
    };
    for (const float over : {0.f, -0.4f, 0.4f}) {
        const Handle<InteractableObjectBaseInit> toy = letGo(sink + Vector2(over, 2.6f));
        ASSERT_TRUE(toy) << over;
        const float foot = toy->currentSortingData().WorldPosForBottomAreaCenter(toy->transform()).x - sink.x;
        const auto surface = toy->IsSnappedToSurface();
        ASSERT_TRUE(surface) << over;
        if (surface->GetInit().name().starts_with("SinkTop")) {
            EXPECT_GT(std::abs(foot), 0.66f) << "Let go at " << over << ", it stands over the basin at " << foot;
        } else {
            EXPECT_LE(toy->position2D().y, sink.y) << "Let go at " << over << ", it is not at the sink's foot.";
        }
        EXPECT_TRUE(inReach(*toy)) << over;
        picture(format("dinosaur_over_the_sink_{}", over));
        Spawning::UnsnapEverythingAndDestroy(*toy, commonArgs(), Spawning::DeletePurpose::ForceDestroy);
        stepSeconds(0.5f);
    }
    // The apple that lies on the strip left of the basin is taken down first: the toy would stand over it there, at
    // the strip's middle, the one place that the strip has for it, and hide it wholly.
    carry(object("apple"), sink + Vector2(0, -0.6f));
    const Handle<InteractableObjectBaseInit> toy = letGo(sink + Vector2(-0.95f, 2.4f));
    ASSERT_TRUE(toy && toy->IsSnappedToSurface());
    EXPECT_EQ(toy->IsSnappedToSurface()->GetInit().name(), "SinkTopLeft");
}

// A juice pop let go over the kitchen chair, which stands behind the table's right end with only its back showing,
// comes down where Mia, standing at that end in front of the table, leaves it in sight and in reach of a finger, at
// each height: it came down on the table's top wholly behind her head.
TEST_F(KitchenTest, AJuicePopLetGoOverTheChairBehindTheTableStaysInSightOfWhoStandsBeforeIt) {
    constexpr auto MIA = "characters/child%mia";
    enter();
    lookAt(object("dining_table").position2D().x);
    // What is drawn of her: her head, her hair and her dress reach wider than the box that she is placed by.
    std::vector<Bounds> mia;
    for (const engine::Renderer* picture : thing(MIA).sceneObject().componentsInChildren<engine::Renderer>()) {
        if (picture->isEnabled() && picture->sceneObject().componentsInChildren<engine::Renderer>().size() <= 1) {
            mia.push_back(picture->bounds());
        }
    }
    for (const int height : {90, 150, 200}) {
        SCOPED_TRACE(height);
        play(format("drag juice_pop chair+0,-{} \n wait 90", height));
        InteractableObjectBaseInit& pop = thing("juice_pop");
        const Bounds own = pop.currentSortingData().ToBounds(pop.transform());
        EXPECT_GE(shownOf(own, mia), 0.5f) << "Mia hides it, at " << pop.position2D().x << ", " << pop.position2D().y;
        EXPECT_TRUE(inReach(pop));
        picture(format("juice_pop_over_the_chair_{}", height));
    }
}

} // namespace dv::game
