// The freezer, the stove, the mud and the sponge, the washing machine, the music box and the drinks machines, played
// by fingers alone and found as they were left after a restart.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "game/dirt/dirt.h"
#include "game/drinks_machines/liquid_machine.h"
#include "game/food/washable.h"
#include "game/freezing/freezable.h"
#include "game/laundry/washing_machine.h"
#include "game/liquids/liquid_container.h"
#include "game/music/music_speaker.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/play_test.h"

#include <filesystem>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

// Plays the appliances through a simulated finger and judges them by reading the house's own
// objects. Names are resolved to objects by scanning the resolver's table on each call, so the
// same helpers work again after `restart()`. References taken before a restart belong to the house
// of that time, and the tests fetch them anew afterwards. A test opens a floor, taps and carries
// things while frames run, and checks where they landed before it checks what the appliance did to
// them. After a restart it shows the map and visits the floor again before it looks at what was
// kept.
class AppliancesTest : public test::PlayTest {
protected:
    // Spawned objects go by their instance id and the rest by their holder's scene id, so one
    // lookup by name serves both kinds.
    static std::string nameOf(const Init& object) {
        const auto spawned = object.objectId().AsSpawnableObjectId();
        return spawned ? spawned->instanceId.v : object.holder().sceneObjectId().v;
    }
    static Handle<Init> find(std::string_view name) {
        // A linear scan in the table's own order: if two objects shared a name, the first one met
        // would be returned.
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (nameOf(*object) == name) {
                return object;
            }
        }
        // No match gives an empty handle, which `thing()` turns into an exception that names what
        // is missing.
        return {};
    }
    static Init& thing(std::string_view name) {
        const Handle<Init> found = find(name);
        // The `throw` operand leaves the conditional an lvalue, so this returns the object itself
        // and not a copy.
        return found ? *found : throw std::runtime_error(format("The house has no {}.", name));
    }
    template <class T>
    static T& property(std::string_view name) {
        // The result is dereferenced unchecked, so the named object must have a property of type
        // T.
        return *thing(name).GetProperty<T>();
    }
    static std::string placeOf(std::string_view name) {
        // A holder takes precedence over a surface; "nothing" means that the object has neither.
        if (const auto holder = holderObjectOf(thing(name))) {
            return nameOf(*holder);
        }
        const auto surface = thing(name).IsSnappedToSurface();
        return surface ? nameOf(surface->GetInit()) : "nothing";
    }
    /// The washing machine, which is a part of the piece that the room editor moves.
    static WashingMachineInit& machine() {
        // Searches by type and not by name, and takes the first machine it meets.
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (auto* found = dynamic_cast<WashingMachineInit*>(object.get())) {
                return *found;
            }
        }
        throw std::runtime_error("The house has no washing machine.");
    }
    static Vector2 middleOf(std::string_view name) {
        // This is the middle of the collision shape, unlike `position2D()`, from which the tests
        // measure heights upwards.
        return thing(name).currentSortingData().WorldPosForCollisionCenter2D(thing(name).transform());
    }
    static bool isSounding(std::string_view clipEnd) {
        // Looks at the audio sources of all scenes, so a match says that the clip plays somewhere,
        // not which object plays it. The clip is checked before its name is read, as a source may
        // have none.
        return std::ranges::any_of(app().scenes().components<AudioSource>(), [clipEnd](const AudioSource* source) {
            return source->isPlaying() && source->clip() && source->clip()->name().ends_with(clipEnd);
        });
    }
    void picture(std::string_view name) {
        // Without `DV_PICTURES` in the environment this does nothing, so no check may depend on a
        // picture having been taken.
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("Appliances_{}.png", name));
        }
    }

    void open(const std::string& floorButton, float x) {
        showMap();
        visit(floorButton);
        lookAt(x);
    }
    /// Pans along the ceiling, where nothing is in the way.
    /// Picks it up, steers it until its middle is there, and lets go.
    void carry(std::string_view name, Vector2 to, float wiggle = 0) {
        // The finger starts on the object's middle, but from here on the two are tracked apart, as
        // a held object need not hang centred under the finger.
        Vector2 finger = middleOf(name);
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            // Steers by feedback: the finger moves by 15% of what still separates the object's
            // middle from the target, which also cancels any offset between finger and object. If
            // the object keeps step with the finger, 0.85 of the gap is left after each pass, and
            // after 50 passes about 0.0003 of it: a carry of 3 units ends within 0.001.
            finger += (to - middleOf(name)) * 0.15f;
            player.move(0, screen(finger));
        }
        // `wiggle` is in seconds at 60 frames each. A value of 2 gives 120 moves: ten swings of
        // six frames to the right and six to the left. The offset is added to the resting point
        // and not summed up, so the finger does not drift; the last move leaves it 0.12 to the
        // left.
        for (int frame = 0; frame < static_cast<int>(wiggle * 60); ++frame) {
            player.move(0, screen(finger + Vector2(frame % 12 < 6 ? 0.12f : -0.12f, 0)));
        }
        step(15);
        player.up(0);
        // Gives the dropped object a second to settle before the caller asks where it is.
        stepSeconds(1);
    }
    void tap(Vector2 world) {
        player.tap(screen(world));
        // Callers may read the outcome at once after this wait. Tests that must watch what happens
        // sooner use `player.tap` directly.
        stepSeconds(1);
    }
    static float freezeLevel(std::string_view name) {
        const Option<Percentage> level = property<Freezable>(name).freezeLevel().value();
        // A missing level reads as 0, the same as one that is present and zero.
        return level ? level->value() : 0;
    }
    static bool isClean(std::string_view name) { return property<Washable>(name).IsClean(); }
};

// One juice passes through both appliances, so the melting is tested on something that really
// froze. The checks of its place stop the test early, which tells a missed drop from a freezer or
// stove that does not work.
TEST_F(AppliancesTest, JuiceFreezesInTheFreezerMeltsOnTheStoveAndTheSpongeWipesTheMudForGood) {
    open("HomeGroundFloor", -9.6f);
    const Vector2 fridge = thing("Fridge").position2D();
    // The door has to be open before the juice is carried to the tray behind it.
    tap(fridge + Vector2(0, 1.7f));
    picture("fridge_open");
    // `carry()` brings the middle of the object to the target, so the point aimed at is 0.35 above
    // the spot itself, here as at the hob.
    carry("juice_pop", fridge + Vector2(0.36f, 2.5f + 0.35f));
    ASSERT_EQ(placeOf("juice_pop"), "IceTray");
    // Half a second longer than freezing takes, because the next check wants a level of exactly 1.
    stepSeconds(1.5f);
    EXPECT_EQ(freezeLevel("juice_pop"), 1) << "It freezes in a second.";
    ASSERT_TRUE(property<Freezable>("juice_pop").iceCube());
    picture("juice_frozen");

    const Vector2 hob = thing("RightHob").position2D();
    carry("juice_pop", hob + Vector2(0, 0.35f));
    ASSERT_EQ(placeOf("juice_pop"), "RightHob");
    stepSeconds(1);
    EXPECT_FALSE(property<Freezable>("juice_pop").isFrozen()) << "The stove melts it in half a second.";
    EXPECT_FALSE(property<Freezable>("juice_pop").iceCube());

    // A cast to a reference throws if the object is of another type, so there is no null to check
    // for.
    auto& mud = dynamic_cast<DirtInit&>(thing("KitchenDirt"));
    // Without mud at the start, the check after the wiping would pass for no reason.
    ASSERT_TRUE(mud.isDirtEnabled());
    // Two seconds of rubbing to and fro over the mud, before the finger lets the sponge go.
    carry("sponge", mud.position2D() + Vector2(0, 0.3f), 2);
    EXPECT_FALSE(mud.isDirtEnabled());
    picture("mud_wiped");

    restart();
    showMap();
    visit("HomeGroundFloor");
    EXPECT_EQ(placeOf("juice_pop"), "RightHob");
    EXPECT_FALSE(property<Freezable>("juice_pop").isFrozen());
    // Looked up anew, because `mud` refers to the object from before the restart.
    EXPECT_FALSE(dynamic_cast<DirtInit&>(thing("KitchenDirt")).isDirtEnabled()) << "Wiped mud stays wiped.";
}

TEST_F(AppliancesTest, TheWashingMachineWashesTheLaundryAndTheMusicBoxPlaysItsSecondTuneAfterARestart) {
    open("HomeFirstFloor", 5.3f);
    // The class name is needed: the local variable is already in scope in its own initializer and
    // hides the function `machine()`.
    WashingMachineInit& machine = AppliancesTest::machine();
    const Vector2 porthole = machine.position2D() + Vector2(0, 0.5f);
    ASSERT_FALSE(isClean("dirty_sock"));
    tap(porthole);
    ASSERT_TRUE(machine.door().IsOpened().value());
    // Both garments are let go while the door stands open, and the asserts below make sure that
    // they are in the drum before it is shut.
    carry("dirty_sock", porthole);
    carry("dirty_tshirt", porthole);
    ASSERT_EQ(holderObjectOf(thing("dirty_sock")), Handle<Init>(&machine));
    ASSERT_EQ(holderObjectOf(thing("dirty_tshirt")), Handle<Init>(&machine));
    // The open door stands 0.56 to the left of the porthole, so it is tapped there. Shutting it is
    // what starts the wash, which must still be running after the second that `tap()` waits.
    tap(porthole + Vector2(-0.56f, 0));
    EXPECT_TRUE(machine.isCleaning());
    picture("washing");
    // Waits for the end of the wash instead of a fixed time, and gives up after 400 frames.
    ASSERT_TRUE(stepUntil([&] { return !machine.isCleaning(); }, 400));
    EXPECT_TRUE(isClean("dirty_sock"));
    EXPECT_TRUE(isClean("dirty_tshirt"));

    lookAt(-5.1f);
    // Two taps bring the box to state 2, whose tune is the lullaby. The state and the sound are
    // checked separately, since either could be right without the other.
    for (int taps = 0; taps < 2; ++taps) {
        player.tap(screen(middleOf("music_box")));
        stepSeconds(0.5f);
    }
    EXPECT_EQ(property<MusicSpeaker>("music_box").currentState(), 2);
    EXPECT_TRUE(isSounding("lullaby"));

    restart();
    showMap();
    visit("HomeFirstFloor");
    // Compared with the machine found now, as the local `machine` is the one from before the
    // restart.
    EXPECT_EQ(holderObjectOf(thing("dirty_sock")), Handle<Init>(&AppliancesTest::machine()));
    EXPECT_TRUE(isClean("dirty_sock"));
    EXPECT_TRUE(isClean("dirty_tshirt"));
    EXPECT_FALSE(AppliancesTest::machine().door().IsOpened().value());
    EXPECT_EQ(property<MusicSpeaker>("music_box").currentState(), 2);
    lookAt(-3.3f);
    EXPECT_TRUE(isSounding("lullaby"));
}

// The drum and the rack in front both lie near the point of release, so the check asks which of
// them holds the shoes, not merely whether they landed.
TEST_F(AppliancesTest, AGarmentGoesIntoTheOpenWashingMachine) {
    open("HomeFirstFloor", 5.3f);
    WashingMachineInit& machine = AppliancesTest::machine();
    const Vector2 porthole = machine.position2D() + Vector2(0, 0.5f);
    tap(porthole);
    ASSERT_TRUE(machine.door().IsOpened().value());
    // Taken from the shoe rack in front, and let go over the drum.
    carry("w_trainers", porthole);
    EXPECT_EQ(holderObjectOf(thing("w_trainers")), Handle<Init>(&machine)) << "Not on the rack in front";
}

// A teddy, which the machine does not take, let go over its open door lands where it leaves the door to a finger, open
// and shut: on the shoe rack in front, it sat over the porthole, where the shut door took no tap to open it again.
TEST_F(AppliancesTest, ATeddyLetGoOverTheOpenWashingMachineLeavesItsDoorToATap) {
    open("HomeFirstFloor", -1.5f);
    WashingMachineInit& machine = AppliancesTest::machine();
    const Vector2 porthole = machine.position2D() + Vector2(0, 0.5f);
    tap(porthole);
    ASSERT_TRUE(machine.door().IsOpened().value());
    // The open door swings out to the machine's left.
    const Vector2 openDoor = porthole + Vector2(-0.56f, 0);
    carry("teddy", openDoor + Vector2(0, 0.3f));
    stepSeconds(1);
    picture("teddy_over_the_machine");
    EXPECT_NE(placeOf("teddy"), "nothing");
    // A point of the door, as near its middle as there is one, that the teddy leaves in sight.
    const Bounds teddy = thing("teddy").currentSortingData().ToBounds(thing("teddy").transform());
    // Tries a 7 by 7 grid around the middle and keeps the nearest point outside the teddy's
    // bounds, or none if all are covered. Offsets run to three quarters of `half`: with a half
    // width of 0.22 the outermost columns lie 0.165 from the middle, so a tap does not land on the
    // door's very edge.
    const auto openPointNear = [&](Vector2 middle, Vector2 half) {
        Option<Vector2> open;
        for (int column = -3; column <= 3; ++column) {
            for (int row = -3; row <= 3; ++row) {
                const Vector2 point = middle + half * Vector2(column, row) / 4.f;
                // The point borrows the teddy's own depth, so that the test in three dimensions is
                // decided by x and y alone.
                if (!teddy.contains(Vector3(point, teddy.center.z)) &&
                    (!open || glm::distance(point, middle) < glm::distance(*open, middle))) {
                    open = point;
                }
            }
        }
        return open;
    };
    // The order matters: the door is open now, the first tap shuts it, and the second round needs
    // it shut to open it again.
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "open" : "shut");
        const Option<Vector2> point =
            opened ? openPointNear(openDoor, Vector2(0.22f, 0.4f)) : openPointNear(porthole, Vector2(0.4f, 0.4f));
        ASSERT_TRUE(point) << "The teddy hides all of the door.";
        tap(*point);
        // `opened` is the state before the tap, so a door that has not changed fails in both
        // rounds.
        EXPECT_NE(machine.door().IsOpened().value(), opened) << "The tap went to the teddy on " << placeOf("teddy");
    }
}

TEST_F(AppliancesTest, BothDrinksMachinesFillACupAndTheCupsAreStillFullAfterARestart) {
    open("WorkshopGroundFloor", 7);
    // Finds the cup again at each call, so it serves before and after the restart. An empty
    // machine throws with its name, before the first element is read.
    const auto cupIn = [](std::string_view machine) -> Init& {
        const auto cups = dynamic_cast<LiquidMachineInit&>(thing(machine)).snapperHolder().TryGetSnappedInits();
        return cups.empty() ? throw std::runtime_error(format("{} has no cup.", machine)) : *cups[0];
    };
    const auto fill = [](Init& cup) { return cup.GetProperty<LiquidContainer>()->fillAmount(); };
    ASSERT_TRUE(stepUntil([&] { return fill(cupIn("JuiceMachine")) > 0.99f; }, 300)) << "It fills its cup by itself.";
    // The fountain must still be empty here, which shows that its button is what fills it.
    EXPECT_EQ(fill(cupIn("SodaFountain")), 0);
    player.tap(screen(Vector2(thing("SodaFountain").sceneObject().find("LemonadeButton")->transform().position())));
    ASSERT_TRUE(stepUntil([&] { return fill(cupIn("SodaFountain")) > 0.99f; }, 300));
    stepSeconds(1);
    picture("drinks");
    // The ids are kept as values across the restart, to prove that the same cups come back and not
    // merely full ones.
    const IObjectId juice = cupIn("JuiceMachine").objectId();
    const IObjectId lemonade = cupIn("SodaFountain").objectId();

    restart();
    showMap();
    visit("WorkshopGroundFloor");
    EXPECT_EQ(cupIn("JuiceMachine").objectId(), juice);
    EXPECT_EQ(cupIn("SodaFountain").objectId(), lemonade);
    EXPECT_GT(fill(cupIn("JuiceMachine")), 0.99f);
    EXPECT_GT(fill(cupIn("SodaFountain")), 0.99f);
    // A full cup could hold the wrong drink, so the colour is checked besides the amount.
    EXPECT_TRUE(isSameColor(cupIn("SodaFountain").GetProperty<LiquidContainer>()->state().liquids.drink1->color,
                            Color::fromHex(0xffe45e)));
}

// The stream hangs from its top. It must start at the spout's mouth and fall into the cup, or the cup in front of it
// hides it whole and the lemonade seems to rise in the cup by itself; and it is the lemonade's colour.
TEST_F(AppliancesTest, TheSodaFountainsStreamIsSeenFallingFromItsSpoutIntoTheCup) {
    // Where the spout of the fountain's picture ends, over its foot.
    static constexpr float SPOUT_MOUTH = 0.675f;
    open("WorkshopGroundFloor", 7);
    stepSeconds(1);
    Init& fountain = thing("SodaFountain");
    const auto cups = dynamic_cast<LiquidMachineInit&>(fountain).snapperHolder().TryGetSnappedInits();
    ASSERT_EQ(cups.size(), 1u);
    // The cup's foot plus its collision height gives its upper edge.
    const float rim = cups[0]->position2D().y + cups[0]->currentSortingData().collisionSize().y;
    // At least 0.05 must stay free between rim and spout, or the pixel probed below would lie on
    // one of them.
    ASSERT_LT(rim, fountain.position2D().y + SPOUT_MOUTH - 0.05f) << "There is a gap between the spout and the cup.";
    // Halfway between rim and mouth: with the fountain's foot at 0 and the rim at 0.475, the probe
    // is at 0.575.
    const Vector2 gap = screen(Vector2(fountain.position2D().x, (rim + fountain.position2D().y + SPOUT_MOUTH) / 2));
    // Captures the picture anew at each call but reads the same screen point, so the view must not
    // move between the two readings.
    const auto pixel = [&] { return engine::renderSystem().capture().at(RoundToInt(gap.x), RoundToInt(gap.y)); };
    // Has to be read before the button is pressed, as it supplies the background for the expected
    // blend.
    const Color32 still = pixel();

    const engine::SceneObject& stream = *fountain.sceneObject().find("Stream");
    player.tap(screen(Vector2(fountain.sceneObject().find("LemonadeButton")->transform().position())));
    ASSERT_TRUE(stepUntil([&] { return stream.isActiveInHierarchy(); }, 60));
    step(2);
    const Color32 pouring = pixel();
    picture("stream");
    // The stream is nearly opaque, and lemonade coloured, over the dark inside of the fountain.
    const Color lemonade = Color::fromHex(0xffe45e);
    const Color behind = still.toColor();
    // Nine parts lemonade to one part of what was there before. Over pure black, 0xffe45e would
    // give about 230, 205 and 85.
    const Color32 seen = Color32::from(Color(lemonade.r * 0.9f + behind.r * 0.1f, lemonade.g * 0.9f + behind.g * 0.1f,
                                             lemonade.b * 0.9f + behind.b * 0.1f, 1));
    // The differences of the three channels are summed, so being 10 off in each still passes. This
    // leaves room for the stream's real opacity.
    EXPECT_LE(std::abs(pouring.r - seen.r) + std::abs(pouring.g - seen.g) + std::abs(pouring.b - seen.b), 30)
        << "Between the spout and the cup the lemonade is seen falling.";
}

// The bubbles button fills the cup with bubbles, and they must be seen in it: in front of the cup's inside and within
// its sides, alone and under the lemonade poured over them. The cup drew only the top of a drink, and no bubbles at
// all.
TEST_F(AppliancesTest, TheSodaFountainsBubblesAreSeenInTheCup) {
    open("WorkshopGroundFloor", 7);
    stepSeconds(1);
    Init& fountain = thing("SodaFountain");
    const auto cups = dynamic_cast<LiquidMachineInit&>(fountain).snapperHolder().TryGetSnappedInits();
    ASSERT_EQ(cups.size(), 1u);
    Init& cup = *cups[0];
    // Returns a fresh copy of the state at each call, as a deduced return type drops the
    // reference; the waits below therefore see the changes.
    const auto& state = [&] { return cup.GetProperty<LiquidContainer>()->state(); };
    const auto press = [&](const char* button) {
        player.tap(screen(Vector2(fountain.sceneObject().find(button)->transform().position())));
    };
    press("BubblesButton");
    ASSERT_TRUE(stepUntil([&] { return state().fillFloatersForShader() > 0.99f; }, 300)) << "It fills with bubbles.";
    stepSeconds(1);

    // The return type is spelled out so that the renderer is returned by reference. A wrong path
    // throws with its name instead of ending in a null dereference.
    const auto renderer = [&](const char* path) -> const SpriteRenderer& {
        const engine::SceneObject* found = cup.sceneObject().find(path);
        if (!found || !found->component<SpriteRenderer>()) {
            throw std::runtime_error(format("The cup has no picture at {}.", path));
        }
        return *found->component<SpriteRenderer>();
    };
    const auto order = [](const Renderer& each) {
        return DrawOrder{each.sortingLayer(), each.sortingOrder(), each.bounds().center.z, each.serial()};
    };
    // Compares width and height only, since depth is the business of `order`; 0.001 of slack
    // absorbs rounding.
    const auto within = [](const Bounds& inner, const Bounds& outer) {
        return inner.min().x >= outer.min().x - 0.001f && inner.max().x <= outer.max().x + 0.001f &&
               inner.min().y >= outer.min().y - 0.001f && inner.max().y <= outer.max().y + 0.001f;
    };
    const auto& floaters = *commonArgs().initParameters->floatersInLiquidTypeSettings->floatersInLiquidTypes()[0];
    // Checks the cup as it is drawn, for a given amount of bubbles. The asserts inside leave just
    // this lambda when they fail, and the test goes on after the call.
    const auto shown = [&](float bubbles) {
        const SpriteRenderer& drink = renderer("Tilt/Drink");
        const SpriteRenderer& inside = renderer("Tilt/Back");
        const SpriteRenderer& sides = renderer("Tilt/Picture");
        EXPECT_TRUE(drink.sceneObject().isActiveInHierarchy());
        EXPECT_TRUE(drink.isActiveAndEnabled());
        EXPECT_EQ(drink.properties().get<float>("_FillFloaters"), Some(bubbles));
        const Option<TextureSlot> overlay = drink.properties().get<TextureSlot>("_OverlayTex");
        ASSERT_TRUE(overlay.isSome());
        EXPECT_EQ(overlay->texture, TextureSlot::of(*floaters.sprite()).texture) << "It shows the bubbles' picture.";
        // Together these two checks put the drink between the cup's back and its sides.
        EXPECT_TRUE(order(inside).isBehind(order(drink))) << "In front of the cup's inside";
        EXPECT_TRUE(order(drink).isBehind(order(sides))) << "Behind the cup's sides";
        EXPECT_TRUE(within(drink.bounds(), sides.bounds()))
            << drink.bounds().ToString() << " " << sides.bounds().ToString();
    };
    // `shown()` compares with the first type's picture, so the cup must really hold that type.
    EXPECT_EQ(floaters.name(), state().floater->floaterName);
    // The amount is compared exactly. The wait above ends at anything over 0.99, and the further
    // second lets it reach 1.
    shown(1);
    picture("bubbles");

    press("LemonadeButton");
    // The liquid's amount is counted apart from that of the bubbles, so this wait does not end at
    // once in a cup already full of them.
    ASSERT_TRUE(stepUntil([&] { return state().liquids.fillAmount() > 0.99f; }, 300));
    stepSeconds(1);
    EXPECT_TRUE(state().floater.isSome()) << "The bubbles stay under the lemonade.";
    // Takes the expected amount from the state instead of assuming 1, so what is drawn must agree
    // with what the cup now holds.
    shown(state().fillFloatersForShader());
    picture("lemonade_with_bubbles");
}

} // namespace
} // namespace dv::game
