// The machines of the Clinic and of the workshop, played by touch and found as they were left after a restart.

#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/skeleton/track_mixer.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/clothing/body_part.h"
#include "game/culling/object_culling_manager.h"
#include "game/dragging/draggable.h"
#include "game/dragging/hand_held_interface.h"
#include "game/drinks_machines/liquid_machine.h"
#include "game/examination/testing_machine.h"
#include "game/examination/ultrasound.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/names.h"
#include "game/floors/floor_manager.h"
#include "game/liquids/liquid_container.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/poses/character_runtime.h"
#include "game/props/door.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapper_holder.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/play_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class MachinesTest : public test::PlayTest {
protected:
    static std::string nameOf(const Init& object) {
        const auto spawned = object.objectId().AsSpawnableObjectId();
        return spawned ? spawned->instanceId.v : object.holder().sceneObjectId().v;
    }
    static std::vector<Handle<Init>> things(const std::function<bool(const Init&)>& which) {
        std::vector<Handle<Init>> found;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (which(*object)) {
                found.push_back(object);
            }
        }
        return found;
    }
    static Init& thing(std::string_view name) {
        const auto found = things([&](const Init& object) { return nameOf(object) == name; });
        if (found.empty()) {
            throw std::runtime_error(format("The location has no {}.", name));
        }
        return *found.front();
    }
    static std::string placeOf(std::string_view name) {
        if (const auto holder = holderObjectOf(thing(name))) {
            return nameOf(*holder);
        }
        return "nothing";
    }
    /// The name of the surface that it lies on, or "nothing".
    static std::string lyingOn(std::string_view name) {
        const Handle<ISurface> surface = thing(name).IsSnappedToSurface();
        return surface ? nameOf(surface->GetInit()) : "nothing";
    }

    /// Drags a loose thing by its middle onto a place in the world.
    void drop(std::string_view name, Vector2 to) {
        const Init& object = thing(name);
        const Vector2 middle = object.position2D() + Vector2(0, object.currentSortingData().collisionSize().y / 2);
        player.down(0, screen(middle));
        step(10);
        for (int frame = 1; frame <= 30; ++frame) {
            player.move(0, screen(middle + (to - middle) * (frame / 30.f)));
        }
        step(15);
        player.up(0);
        stepSeconds(1.5f);
    }
    /// Steers a loose thing by its middle onto somebody's part, which may move meanwhile, and lets go.
    void give(std::string_view name, std::string_view who, std::string_view part) {
        const auto middle = [&] {
            const Init& object = thing(name);
            return object.position2D() + Vector2(0, object.currentSortingData().collisionSize().y / 2);
        };
        Vector2 finger = middle();
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 90; ++frame) {
            finger += (partOf(who, part) - middle()) * 0.15f;
            player.move(0, screen(finger));
        }
        player.up(0);
        stepSeconds(1.5f);
    }
    static std::string readout() {
        return thing("ExaminationScales").sceneObject().find("Readout/Weight")->component<engine::TextMesh>()->text();
    }
    static std::vector<std::string> heldBy(const Init& holder) {
        std::vector<std::string> names;
        for (const SnappedState& state : holder.GetProperty<ICustomSnapperHolder>()->currentlySnapped().value()) {
            names.push_back(nameOf(*state.holderData.snapperObject));
        }
        std::ranges::sort(names);
        return names;
    }
    /// Carries the ultrasound's probe over whoever lies on the delivery bed, and says whether the monitor showed the
    /// picture for an expecting mother, or the other one, while it did.
    bool scan(bool expecting) {
        const Init& probe = thing("UltrasoundProbe");
        const Vector2 from = *player.reach("UltrasoundProbe");
        const Vector2 tummy = screen(partOf("DeliveryBed", "Sleeper") + Vector2(0.2f, 0.3f));
        player.down(0, from);
        step(15);
        for (int frame = 1; frame <= 30; ++frame) {
            player.move(0, from + (tummy - from) * (frame / 30.f));
        }
        step(10);
        const auto& ultrasound = dynamic_cast<const UltrasoundInit&>(thing("Ultrasound"));
        EXPECT_TRUE(probe.GetProperty<IDraggable>()->IsDragged()) << "The finger has the probe.";
        const bool shown = ultrasound.isScanning() &&
                           ultrasound.sceneObject().find("Screen/Working/Picture/Baby")->isActiveSelf() == expecting &&
                           ultrasound.sceneObject().find("Screen/Working/Picture/Tummy")->isActiveSelf() != expecting;
        player.move(0, from);
        step(5);
        player.up(0);
        stepSeconds(1.5f);
        EXPECT_FALSE(ultrasound.isScanning()) << "Let go, the probe scans no more.";
        return shown;
    }
    static std::vector<Handle<Init>> boxes() {
        return things([](const Init& object) -> bool {
            const auto address = object.maybeTemplateAddress();
            return address && address->v.starts_with("packing/box_");
        });
    }
};

TEST_F(MachinesTest, AnaIsWeighedOnTheClinicsScalesAndStillStandsThereAfterARestart) {
    showMap();
    visit("ClinicGroundFloor");
    lookAt(-2.5f, 20);
    EXPECT_EQ(readout(), "0");
    carryByHead("ana", partOf("ExaminationScales", "Plate/Stand"));
    ASSERT_EQ(placeOf("ana"), "ExaminationScales");
    stepSeconds(2);
    EXPECT_EQ(readout(), "27") << "a child's weight";
    leave();

    restart();
    showMap();
    visit("ClinicGroundFloor");
    EXPECT_EQ(placeOf("ana"), "ExaminationScales");
    stepSeconds(2.5f);
    EXPECT_EQ(readout(), "27");
}

// What stands before the café's counter leaves the till's keys and scanner in sight, and a cupcake put on the scanner
// is priced.
TEST_F(MachinesTest, TheCafesTillIsInSightOverWhatStandsBeforeTheCounterAndPricesACupcakeOnItsScanner) {
    showMap();
    visit("ClinicGroundFloor");
    Init& till = thing("Till");
    lookAt(till.position2D().x, 20);
    stepSeconds(1);
    // The picture of the till's keys and of its scanner is the same with and without the cart that stands before
    // the counter.
    engine::SceneObject& cart = thing("IceCreamCart").sceneObject();
    const auto seen = [&] {
        const engine::Image shot = engine::renderSystem().capture();
        std::vector<Color32> pixels;
        for (const char* part : {"Picture", "Scanner"}) {
            const Rect world = till.sceneObject().find(part)->component<engine::Renderer>()->bounds().rect();
            const Vector2 low = glm::min(screen(world.min()), screen(world.max()));
            const Vector2 high = glm::max(screen(world.min()), screen(world.max()));
            for (int y = int(low.y); y < int(high.y); ++y) {
                for (int x = int(low.x); x < int(high.x); ++x) {
                    pixels.push_back(shot.at(x, y));
                }
            }
        }
        return pixels;
    };
    const std::vector<Color32> withCart = seen();
    cart.setActive(false);
    const std::vector<Color32> withoutCart = seen();
    cart.setActive(true);
    ASSERT_EQ(withCart.size(), withoutCart.size());
    int hidden = 0;
    for (std::size_t pixel = 0; pixel < withCart.size(); ++pixel) {
        hidden += withCart[pixel] != withoutCart[pixel];
    }
    EXPECT_EQ(hidden, 0) << "of " << withCart.size() << " pixels of the till are the cart's";
    drop("clinic_cupcake", partOf("Till", "Scanner/Top"));
    ASSERT_EQ(placeOf("clinic_cupcake"), "Till");
    stepSeconds(1);
    EXPECT_THAT(till.sceneObject().find("Price")->component<engine::TextMesh>()->text(),
                testing::MatchesRegex("[0-8]\\.[0-8]9"));
}

// The scanner of the till takes one thing: what is put on it while something lies there knocks that off, which falls
// clear of the till, where a finger finds it, rather than onto the counter under the scanner, where it stood over the
// thing that was priced, or behind it, as if still on the scanner.
TEST_F(MachinesTest, WhatTheNextThingOnTheTillsScannerKnocksOffLandsClearOfIt) {
    const auto price = [] { return thing("Till").sceneObject().find("Price")->component<engine::TextMesh>()->text(); };
    const auto picture = [](std::string_view name) {
        Bounds seen;
        bool any = false;
        for (const engine::Renderer* part : thing(name).sceneObject().componentsInChildren<engine::Renderer>()) {
            if (part->isActiveAndEnabled()) {
                if (any) {
                    seen.enclose(part->bounds());
                } else {
                    seen = part->bounds();
                }
                any = true;
            }
        }
        return seen;
    };
    showMap();
    visit("ClinicGroundFloor");
    lookAt(thing("Till").position2D().x, 20);
    stepSeconds(1);
    drop("clinic_cupcake", partOf("Till", "Scanner/Top"));
    ASSERT_EQ(placeOf("clinic_cupcake"), "Till");
    for (const auto& [next, knocked] :
         {std::pair("clinic_cup_pink", "clinic_cupcake"), std::pair("clinic_cupcake", "clinic_cup_pink")}) {
        SCOPED_TRACE(next);
        drop(next, partOf("Till", "Scanner/Top"));
        stepSeconds(1);
        ASSERT_EQ(placeOf(next), "Till");
        EXPECT_NE(placeOf(knocked), "Till");
        EXPECT_THAT(price(), testing::MatchesRegex("[0-8]\\.[0-8]9"));
        EXPECT_GT(shownOf(picture(next), picture(knocked)), 0.95f);
        EXPECT_GT(shownOf(picture(knocked), picture(next)), 0.95f);
        EXPECT_NE(lyingOn(knocked), "nothing");
    }
}

// The cupcake left on the till's scanner is still priced on the till's screen after a restart, where the screen stood
// blank over it until something else was put on the scanner.
TEST_F(MachinesTest, TheCupcakeLeftOnTheTillsScannerIsStillPricedAfterARestart) {
    const auto price = [] { return thing("Till").sceneObject().find("Price")->component<engine::TextMesh>()->text(); };
    showMap();
    visit("ClinicGroundFloor");
    lookAt(thing("Till").position2D().x, 20);
    stepSeconds(1);
    EXPECT_EQ(price(), "") << "Nothing has been priced yet.";
    drop("clinic_cupcake", partOf("Till", "Scanner/Top"));
    ASSERT_EQ(placeOf("clinic_cupcake"), "Till");
    stepSeconds(1);
    ASSERT_THAT(price(), testing::MatchesRegex("[0-8]\\.[0-8]9"));
    leave();

    restart();
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_EQ(placeOf("clinic_cupcake"), "Till");
    EXPECT_THAT(price(), testing::MatchesRegex("[0-8]\\.[0-8]9"));
    // Taken off and put back, it is priced as before.
    const std::string shown = price();
    lookAt(thing("Till").position2D().x, 20);
    drop("clinic_cupcake", thing("Till").position2D() + Vector2(2.5f, 0.5f));
    ASSERT_NE(placeOf("clinic_cupcake"), "Till");
    drop("clinic_cupcake", partOf("Till", "Scanner/Top"));
    ASSERT_EQ(placeOf("clinic_cupcake"), "Till");
    stepSeconds(1);
    EXPECT_EQ(price(), shown);
}

// A display in the world: the texts that it shows, in the colour of their ink, on a screen of one colour in a picture.
struct Display {
    const char* floor;
    const char* thing;
    /// The picture that holds the screen.
    const char* picture;
    std::vector<const char*> texts;
    Color32 ink;
    Color32 screen;
    /// What the texts show, one value for each.
    std::vector<std::vector<const char*>> values;
    /// What is switched on while they show: the screen itself, or a picture beside the text on the same screen.
    std::vector<const char*> switchedOn = {};
    /// Whether what shows on the screen stands in its middle.
    bool centred = true;
    /// Where the screen lies in the picture, as fractions of its width and height from its top left, where the
    /// screen's colour is also found round the picture.
    Rect area = Rect::fromMinMax({0, 0}, {1, 1});
    /// Who and what stands before the screen where the display stands.
    std::vector<const char*> inFront = {};
    /// What is switched off while the texts show, such as a picture that the screen shows instead.
    std::vector<const char*> switchedOff = {};
    /// The part that a finger taps to turn the screen to the next picture, before each reading but the first.
    const char* next = nullptr;
};

// Each display's text or picture, at the widest that it shows, lies wholly on its screen with some of the screen
// around it, and alone in the middle of it: the café till's price ran over its green strip, the dashes of the treadmill
// and of the drip stand stood right of their screens' middles, and the treadmill's, the garden scoreboard's scores,
// the math board's answer and the idle picture of the ultrasound and of the testing machine stood high, as did the
// ticket machine's smile and number, and the choosing machine's magnet and gear.
TEST_F(MachinesTest, EachDisplaysTextLiesOnItsScreenAndInItsMiddle) {
    const Color32 plum{0x4a, 0x35, 0x48, 0xff};
    const Color32 cream{0xff, 0xfa, 0xf0, 0xff};
    const Color32 sky{0x8e, 0xcb, 0xea, 0xff};
    const Color32 coral{0xf4, 0x7c, 0x6a, 0xff};
    const Color32 lime{0xa5, 0xd6, 0x7e, 0xff};
    const Color32 teal{0x2f, 0x6b, 0x63, 0xff};
    const Color32 navy{0x3d, 0x4f, 0x66, 0xff};
    const Color32 sun{0xff, 0xd4, 0x5e, 0xff};
    const Rect whole = Rect::fromMinMax({0, 0}, {1, 1});
    const std::vector<std::vector<const char*>> scores{{"0"}, {"99"}, {"100"}, {"1000"}};
    const std::vector<Display> displays{
        {"WorkshopUpstairs", "Treadmill", "Picture", {"Screen/Pulse"}, plum, sky, {{"---"}}},
        // Each toy that the choosing machine lets out, on its screen in a frame of the ink's colour: their pictures
        // stand on their feet in the world.
        {"WorkshopUpstairs",
         "ChoosingMachine",
         "Picture",
         {},
         plum,
         cream,
         {{}, {}, {}},
         {},
         true,
         Rect::fromMinMax({0.16f, 0.1f}, {0.84f, 0.455f}),
         {},
         {},
         "Next"},
        {"WorkshopUpstairs",
         "Treadmill",
         "Picture",
         {"Screen/Pulse"},
         plum,
         sky,
         {{"140"}, {"70"}},
         {"Screen/Heart"},
         false},
        {"ClinicGroundFloor", "Till", "Picture", {"Price"}, plum, lime, {{"8.89"}, {"0.09"}, {"4.49"}}},
        {"ClinicGroundFloor",
         "ExaminationScales",
         "Readout",
         {"Readout/Weight"},
         plum,
         cream,
         {{"0"}, {"188"}},
         {},
         true,
         Rect::fromMinMax({0.08f, 0.05f}, {0.92f, 0.54f})},
        {"ClinicWards",
         "DripStand",
         "Monitor/On",
         {"Monitor/On/Pulse"},
         cream,
         teal,
         {{"---"}},
         {"Monitor/On"},
         true,
         whole,
         {"nurse"}},
        {"ClinicWards",
         "DripStand",
         "Monitor/On",
         {"Monitor/On/Pulse"},
         cream,
         teal,
         {{"88"}, {"140"}},
         {"Monitor/On", "Monitor/On/Heart"},
         false,
         whole,
         {"nurse"}},
        {"WorkshopGroundFloor",
         "Foosball",
         "Picture",
         {"Red"},
         cream,
         coral,
         scores,
         {},
         true,
         Rect::fromMinMax({0.3f, 0.49f}, {0.485f, 0.67f})},
        {"WorkshopGroundFloor",
         "Foosball",
         "Picture",
         {"Blue"},
         cream,
         sky,
         scores,
         {},
         true,
         Rect::fromMinMax({0.515f, 0.49f}, {0.7f, 0.67f})},
        {"GardenLawn", "FootballField", "Scoreboard", {"Scoreboard/Red"}, cream, coral, scores},
        {"GardenLawn", "FootballField", "Scoreboard", {"Scoreboard/Blue"}, cream, sky, scores},
        // The ticket machine's smile, and the number of the ticket that it has printed, which takes the smile's place.
        {"WorkshopGroundFloor",
         "TicketMachine",
         "Picture",
         {},
         sun,
         plum,
         {{}},
         {},
         true,
         Rect::fromMinMax({0.15f, 0.12f}, {0.85f, 0.37f})},
        {"WorkshopGroundFloor",
         "TicketMachine",
         "Picture",
         {"Screen"},
         sun,
         plum,
         {{"1"}, {"10"}, {"88"}},
         {},
         true,
         Rect::fromMinMax({0.15f, 0.12f}, {0.85f, 0.37f}),
         {},
         {"Face"}},
        {"WorkshopGroundFloor",
         "MathBoard",
         "Picture",
         {"Answer"},
         plum,
         cream,
         {{"18"}, {"-9"}, {"0"}},
         {"Answer"},
         true,
         Rect::fromMinMax({0.69f, 0.07f}, {0.96f, 0.45f}),
         {},
         {"IdleFace"}},
        {"HomeGroundFloor",
         "KitchenClock",
         "Picture",
         {"Picture/Hours", "Picture/Minutes"},
         plum,
         cream,
         {{"00", "00"}, {"23", "59"}},
         {},
         true,
         Rect::fromMinMax({0.1f, 0.17f}, {0.9f, 0.83f})},
        // Each half stands in the middle of its own place, so that a narrow digit leaves the whole off the middle.
        {"HomeGroundFloor",
         "KitchenClock",
         "Picture",
         {"Picture/Hours", "Picture/Minutes"},
         plum,
         cream,
         {{"10", "11"}},
         {},
         false,
         Rect::fromMinMax({0.1f, 0.17f}, {0.9f, 0.83f})},
        // A picture alone, that shows while there is no text to show.
        {"ClinicWards",
         "TestingMachine",
         "Picture",
         {},
         sky,
         navy,
         {{}},
         {},
         true,
         Rect::fromMinMax({0.09f, 0.2f}, {0.63f, 0.76f})},
        {"ClinicWards",
         "Ultrasound",
         "Picture",
         {},
         sky,
         navy,
         {{}},
         {},
         true,
         Rect::fromMinMax({0.05f, 0.03f}, {0.95f, 0.35f})},
    };
    // The box, in the screen's pixels, of the pixels of a colour within a box.
    struct Box {
        Vector2 min{1e9f};
        Vector2 max{-1e9f};
        bool empty() const { return min.x > max.x; }
        Vector2 middle() const { return (min + max) / 2.f; }
    };
    const auto distance = [](Color32 one, Color32 other) {
        return glm::length(Vector3(one.r - other.r, one.g - other.g, one.b - other.b));
    };
    // A pixel of the screen's own colour; and one of the text or of its soft edge, which is nearer the ink than the
    // screen.
    const auto ofScreen = [&](Color32 pixel, const Display& display) { return distance(pixel, display.screen) < 20; };
    const auto ofInk = [&](Color32 pixel, const Display& display) {
        return distance(pixel, display.ink) < distance(pixel, display.screen);
    };
    const auto pixelsOf = [&](const engine::Image& shot, Vector2 low, Vector2 high, const auto& which) {
        Box box;
        for (int y = std::max(0, int(low.y)); y <= std::min(shot.height() - 1, int(high.y)); ++y) {
            for (int x = std::max(0, int(low.x)); x <= std::min(shot.width() - 1, int(high.x)); ++x) {
                if (which(Vector2(x, y), shot.at(x, y))) {
                    box.min = glm::min(box.min, Vector2(x, y));
                    box.max = glm::max(box.max, Vector2(x, y));
                }
            }
        }
        return box;
    };
    showMap();
    std::string floor;
    for (const Display& display : displays) {
        if (display.floor != floor) {
            if (!floor.empty()) {
                leave();
            }
            floor = display.floor;
            visit(floor);
        }
        Init& machine = thing(display.thing);
        lookAt(machine.position2D().x);
        stepSeconds(1);
        // The screen set to show, and what stands before it put aside; and all as it was once the screen is read.
        const auto readyTheScreen = [&](bool ready) {
            for (const char* path : display.switchedOn) {
                machine.sceneObject().find(path)->setActive(ready);
            }
            for (const char* other : display.inFront) {
                thing(other).sceneObject().setActive(!ready);
            }
            for (const char* path : display.switchedOff) {
                machine.sceneObject().find(path)->setActive(!ready);
            }
        };
        readyTheScreen(true);
        step(1);
        const Rect picture =
            machine.sceneObject().find(display.picture)->component<engine::Renderer>()->bounds().rect();
        const auto at = [&](Vector2 fraction) {
            return screen({picture.xMin() + picture.width * fraction.x, picture.yMax() - picture.height * fraction.y});
        };
        const Vector2 pictureLow = glm::min(at(display.area.min()), at(display.area.max()));
        const Vector2 pictureHigh = glm::max(at(display.area.min()), at(display.area.max()));
        for (const std::vector<const char*>& values : display.values) {
            if (display.next && &values != &display.values.front()) {
                player.tap(screen(Vector2(machine.sceneObject().find(display.next)->transform().position())));
                stepSeconds(1);
            }
            std::string shown;
            for (const char* value : values) {
                shown += format(" {}", value);
            }
            SCOPED_TRACE(format("{} showing{}", display.thing, shown));
            for (std::size_t text = 0; text < display.texts.size(); ++text) {
                machine.sceneObject().find(display.texts[text])->component<engine::TextMesh>()->setText(values[text]);
            }
            step(2);
            const engine::Image shot = engine::renderSystem().capture();
            const Box screenBox = pixelsOf(shot, pictureLow, pictureHigh,
                                           [&](Vector2, Color32 pixel) { return ofScreen(pixel, display); });
            ASSERT_FALSE(screenBox.empty()) << "The screen shows.";
            // The screen's rounded corners, where its frame shows inside the box, are left out.
            const Vector2 low = screenBox.min + 1.f;
            const Vector2 high = screenBox.max - 1.f;
            const float corner = std::min(high.x - low.x, high.y - low.y) / 4;
            const auto inside = [&](Vector2 point) {
                const Vector2 fromSide = glm::min(point - low, high - point);
                return fromSide.x + fromSide.y >= corner;
            };
            const Box ink = pixelsOf(
                shot, low, high, [&](Vector2 point, Color32 pixel) { return inside(point) && ofInk(pixel, display); });
            ASSERT_FALSE(ink.empty()) << "The text shows on the screen.";
            // Some of the screen shows all round what it shows.
            EXPECT_GE(ink.min.x, screenBox.min.x + 2)
                << "from " << ink.min.x << " on a screen from " << screenBox.min.x;
            EXPECT_LE(ink.max.x, screenBox.max.x - 2) << "to " << ink.max.x << " on a screen to " << screenBox.max.x;
            EXPECT_GE(ink.min.y, screenBox.min.y + 2)
                << "from " << ink.min.y << " on a screen from " << screenBox.min.y;
            EXPECT_LE(ink.max.y, screenBox.max.y - 2) << "to " << ink.max.y << " on a screen to " << screenBox.max.y;
            if (display.centred) {
                EXPECT_NEAR(ink.middle().x, screenBox.middle().x, 1.5f);
                EXPECT_NEAR(ink.middle().y, screenBox.middle().y, 1.5f);
            }
        }
        readyTheScreen(false);
    }
}

TEST_F(MachinesTest, TwoBlocksArePackedIntoABoxThatKeepsThemAfterARestart) {
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-6, 20);
    stepSeconds(1);
    const Vector2 belt = partOf("PackingMachine", "Belt");
    drop("chamber_block_sky", belt + Vector2(0, -0.3f));
    EXPECT_EQ(placeOf("chamber_block_sky"), "PackingMachine");
    // Clear of the first, or it would stack on it.
    drop("chamber_block_leaf", belt + Vector2(0.9f, -0.6f));
    ASSERT_EQ(heldBy(thing("PackingMachine")), (std::vector<std::string>{"chamber_block_leaf", "chamber_block_sky"}));
    EXPECT_TRUE(boxes().empty());

    player.tap(screen(thing("PackingMachine").position2D() + Vector2(0.2f, 0.6f)));
    stepSeconds(2);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->maybeTemplateAddress()->v, "packing/box_small") << "blocks fit a small box";
    EXPECT_EQ(heldBy(*boxes()[0]), (std::vector<std::string>{"chamber_block_leaf", "chamber_block_sky"}));
    EXPECT_TRUE(heldBy(thing("PackingMachine")).empty());
    // Each block lies in the box, drawn behind its side: in front of it, it stuck out of the box's top as if it stood
    // before it.
    const auto order = [](const engine::Renderer& renderer) {
        return engine::DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                                 renderer.serial()};
    };
    const engine::Renderer& side =
        boxes()[0]->transform().sceneObject().find("Picture")->requireComponent<engine::Renderer>();
    for (const char* block : {"chamber_block_leaf", "chamber_block_sky"}) {
        for (const engine::Renderer* part : thing(block).sceneObject().componentsInChildren<engine::Renderer>()) {
            if (part->isActiveAndEnabled()) {
                EXPECT_TRUE(order(*part).isBehind(order(side))) << block << "/" << part->sceneObject().name();
            }
        }
    }
    leave();

    restart();
    showMap();
    visit("WorkshopGroundFloor");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(heldBy(*boxes()[0]), (std::vector<std::string>{"chamber_block_leaf", "chamber_block_sky"}));
}

// The block that one finger holds could be stacked on the other blocks, which are then ready to take it; a second
// finger must still pick one of them up, not slide the view.
TEST_F(MachinesTest, TwoFingersCarryTwoBlocksIntoThePackingMachineAtOnce) {
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-6, 20);
    stepSeconds(1);
    const float view = cameraX();
    const Vector2 belt = partOf("PackingMachine", "Belt");
    const auto isDragged = [](std::string_view name) { return thing(name).GetProperty<IDraggable>()->IsDragged(); };

    Vector2 first = middleOf(thing("chamber_block_sky"));
    player.down(0, screen(first));
    step(15);
    ASSERT_TRUE(isDragged("chamber_block_sky"));
    Vector2 second = middleOf(thing("chamber_block_leaf"));
    player.down(1, screen(second));
    step(15);
    EXPECT_TRUE(isDragged("chamber_block_leaf")) << "The second finger has the second block.";
    EXPECT_TRUE(isDragged("chamber_block_sky")) << "The first finger still has the first.";

    // Both are carried up to the hopper together, side by side, and let go one after the other.
    const Vector2 firstTo = belt + Vector2(-0.2f, -0.3f);
    const Vector2 secondTo = belt + Vector2(0.45f, -0.3f);
    for (int frame = 0; frame < 40; ++frame) {
        first += (firstTo - middleOf(thing("chamber_block_sky"))) * 0.2f;
        second += (secondTo - middleOf(thing("chamber_block_leaf"))) * 0.2f;
        player.move(0, screen(first));
        player.move(1, screen(second));
    }
    step(10);
    EXPECT_NEAR(cameraX(), view, 0.01f) << "Neither finger slid the view.";
    player.up(0);
    step(5);
    player.up(1);
    stepSeconds(1.5f);
    EXPECT_EQ(heldBy(thing("PackingMachine")), (std::vector<std::string>{"chamber_block_leaf", "chamber_block_sky"}));
}

TEST_F(MachinesTest, ABlockLetGoInFrontOfThePackingMachinesFootStaysOnTheFloorThere) {
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-6, 20);
    stepSeconds(1);
    const Vector2 foot = thing("PackingMachine").position2D();
    // Held low, the block hovers in front of the machine's body, well below its belt; it falls to the floor, which
    // lies behind the machine's foot, and the machine holds nothing.
    drop("chamber_block_sky", foot + Vector2(-0.8f, 0.2f));
    EXPECT_EQ(placeOf("chamber_block_sky"), "nothing");
    EXPECT_NE(lyingOn("chamber_block_sky"), "nothing");
    EXPECT_TRUE(heldBy(thing("PackingMachine")).empty());
    EXPECT_NEAR(thing("chamber_block_sky").position2D().x, foot.x - 0.8f, 0.15f);
    EXPECT_LT(thing("chamber_block_sky").position2D().y, foot.y + 0.5f);
}

TEST_F(MachinesTest, ABlockLetGoInFrontOfAnotherBlocksFootFallsToTheFloorAndOneLetGoOverItStacksOnIt) {
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-6, 20);
    stepSeconds(1);
    const Vector2 below = middleOf(thing("chamber_block_coral"));
    // Held low in front of the block that stands on the floor, over its lower half only, the block falls to the floor
    // straight below the finger.
    pickUpAndCarry(thing("chamber_block_sky"), below + Vector2(0, -0.4f));
    step(10);
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_EQ(placeOf("chamber_block_sky"), "nothing");
    EXPECT_EQ(lyingOn("chamber_block_sky"), "LabGround");
    EXPECT_NEAR(middleOf(thing("chamber_block_sky")).x, below.x, 0.15f);
    EXPECT_LT(middleOf(thing("chamber_block_sky")).y, below.y);
    EXPECT_TRUE(heldBy(thing("chamber_block_coral")).empty());

    // Held over its upper half, it goes on top.
    pickUpAndCarry(thing("chamber_block_sky"), middleOf(thing("chamber_block_coral")) + Vector2(0, 0.2f));
    step(10);
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_EQ(placeOf("chamber_block_sky"), "chamber_block_coral");
}

// A block rides above the finger that carries it, and goes where the child sees it let go: over a block, even with the
// finger on that block's top and the block hovering above it, it goes on that block, and so up a stack; let go high
// over a block that stands at the back of the floor, it falls to where that block stands, and goes on it as well.
TEST_F(MachinesTest, BlocksLetGoOverABlockGoOnItAsTheyAreSeenAndNoneEndsInAnothersPlace) {
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-6, 20);
    stepSeconds(1);
    const float x = thing("chamber_block_coral").position2D().x;
    std::string top = "chamber_block_coral";
    for (const char* name : {"chamber_block_sky", "chamber_block_sun"}) {
        const Init& below = thing(top);
        drop(name, {x, below.position2D().y + below.currentSortingData().collisionSize().y});
        EXPECT_EQ(placeOf(name), top) << name << " lies at " << thing(name).position2D().x << ", "
                                      << thing(name).position2D().y;
        top = name;
    }

    // Beside the packing machine, where the floor ends at its back edge.
    drop("chamber_block_leaf", {-4, -1.2f});
    ASSERT_EQ(placeOf("chamber_block_leaf"), "nothing");
    ASSERT_EQ(lyingOn("chamber_block_leaf"), "LabGround");
    const Vector2 leaf = thing("chamber_block_leaf").position2D();
    drop("chamber_block_lilac", leaf + Vector2(0.1f, 1.5f));
    EXPECT_EQ(placeOf("chamber_block_lilac"), "chamber_block_leaf")
        << "It lies at " << thing("chamber_block_lilac").position2D().x << ", "
        << thing("chamber_block_lilac").position2D().y << ", the leaf at " << leaf.x << ", " << leaf.y;
}

// Let go over a machine's body where nothing takes it, a thing falls to the floor in front of the machine: the floor
// behind it lies out of sight, where no finger can reach it.
TEST_F(MachinesTest, WhatIsLetGoOverAWorkshopMachinesBodyLandsInFrontOfIt) {
    showMap();
    visit("WorkshopGroundFloor");
    struct Case {
        const char* machine;
        const char* what;
        float view;
    };
    for (const Case& each :
         {Case{"PackingMachine", "chamber_block_sky", -5}, Case{"TicketMachine", "chamber_block_sun", -5},
          Case{"SodaFountain", "foosball_boot", 8}, Case{"JuiceMachine", "foosball_boot", 8}}) {
        lookAt(each.view, 20);
        stepSeconds(1);
        const Init& machine = thing(each.machine);
        const Vector2 foot = machine.position2D();
        pickUpAndCarry(thing(each.what), foot + Vector2(-0.2f, machine.currentSortingData().collisionSize().y * 0.4f));
        step(10);
        player.up(0);
        stepSeconds(1.5f);
        EXPECT_EQ(placeOf(each.what), "nothing") << each.what;
        EXPECT_NE(lyingOn(each.what), "nothing") << each.what;
        EXPECT_LE(thing(each.what).position2D().y, foot.y) << each.what << " stands in front of the " << each.machine;
        EXPECT_LT(thing(each.what).transform().position().z, machine.transform().position().z)
            << each.what << " is drawn in front of the " << each.machine;
    }
}

// A ball let go over the shins of somebody standing on either of the workshop's floors lands where her legs do not
// hide it: in front of her feet or beside her, where a finger takes it again.
TEST_F(MachinesTest, ABallLetGoOverSomebodysShinsInTheWorkshopLandsInSight) {
    showMap();
    for (const auto& [floor, at] : {std::pair{"WorkshopGroundFloor", Vector2(4.6f, -2.6f)},
                                    std::pair{"WorkshopUpstairs", Vector2(-1.2f, 7.8f - 2.6f)}}) {
        SCOPED_TRACE(floor);
        if (at.y < 0) {
            visit(floor);
        } else {
            player.tap("FloorUp");
            ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
        }
        lookAt(at.x, 20);
        stepSeconds(1);
        const Handle<InteractableObjectHolderInit> made =
            Spawning::Spawn(Vector3(at, 0), {"characters/grown_up"}, commonArgs(), {.fall = true});
        ASSERT_TRUE(made);
        stepSeconds(1.5f);
        const Init& her = made->interactableInit();
        const Vector2 feet = her.position2D();
        const Bounds body = her.currentSortingData().ToBounds(her.transform());
        // Her hands, which keep reaching for the ball while it is carried by them, take nothing here, so that the ball
        // is let go over her shins and not into a hand.
        for (const char* hand : {"glove_left", "glove_right"}) {
            TovoSpineBodyPartTag(hand)
                .GetBodyPart(*her.GetProperty<SpineCharacter>())
                ->SetInteractionsBlockedState("test", true);
        }
        const auto spawned =
            Spawning::Spawn(Vector3(feet + Vector2(2.5f, -0.4f), 0), {"playroom/ball"}, commonArgs(), {.fall = true});
        ASSERT_TRUE(spawned);
        const std::string ball = nameOf(spawned->interactableInit());
        for (const float side : {-0.2f, 0.f, 0.2f}) {
            stepSeconds(3);
            drop(ball, feet + Vector2(side, 0.5f));
            stepSeconds(3);
            const Init& lies = thing(ball);
            EXPECT_TRUE(lies.IsSnappedToSurface()) << side << ": " << placeOf(ball);
            const Bounds own = lies.currentSortingData().ToBounds(lies.transform());
            const bool beside = own.max().x <= body.min().x + 0.05f || own.min().x >= body.max().x - 0.05f;
            EXPECT_TRUE(beside || lies.position2D().y < feet.y)
                << side << ": at (" << lies.position2D().x << ", " << lies.position2D().y << "), her feet at ("
                << feet.x << ", " << feet.y << ")";
            EXPECT_TRUE(player.reach(lies.sceneObject().name())) << side;
            // Aside again, for the next.
            drop(ball, feet + Vector2(2.5f, -0.4f));
        }
    }
}

// A ball let go over the shins of somebody who rides the wagon, standing on its bed, lands in front of her feet: the
// bed keeps no cut-outs, and it would land at the bed's back behind her legs.
TEST_F(MachinesTest, ABallLetGoOverTheShinsOfSomebodyOnTheWagonLandsInFrontOfHerFeet) {
    showMap();
    visit("WorkshopGroundFloor");
    const float x = thing("Transporter").position2D().x;
    lookAt(x, 20);
    stepSeconds(1);
    const Handle<InteractableObjectHolderInit> made =
        Spawning::Spawn(Vector3(x, -1.2f, 0), {"characters/grown_up"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(made);
    stepSeconds(1.5f);
    const Init& her = made->interactableInit();
    ASSERT_EQ(lyingOn(nameOf(her)), "Bed");
    const Vector2 feet = her.position2D();
    const auto spawned =
        Spawning::Spawn(Vector3(feet + Vector2(-1.8f, -0.9f), 0), {"playroom/ball"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(spawned);
    stepSeconds(1.5f);
    const std::string ball = nameOf(spawned->interactableInit());
    pickUpAndCarry(thing(ball), feet + Vector2(0, 0.5f));
    step(10);
    player.up(0);
    stepSeconds(2);
    const Init& lies = thing(ball);
    EXPECT_TRUE(lies.IsSnappedToSurface()) << placeOf(ball);
    EXPECT_LT(lies.position2D().y, feet.y)
        << "at " << format("{}", lies.position2D()) << ", her feet at " << format("{}", feet);
    EXPECT_TRUE(player.reach(lies.sceneObject().name()));
}

// Somebody let go over the wagon with her feet below its side's bottom stands on the floor, and with them above it
// rides in the wagon standing where she was let go, her legs behind the side: let go low, she stood on the road inside
// the wagon, with her shoes showing under the side between the wheels.
TEST_F(MachinesTest, SomebodyLetGoOverTheWagonRidesInItOnlyWithHerFeetBehindItsSide) {
    showMap();
    visit("WorkshopGroundFloor");
    const float x = thing("Transporter").position2D().x;
    lookAt(x, 20);
    stepSeconds(1);
    engine::SceneObject* wagon = thing("Transporter").sceneObject().find("Road/wagon");
    ASSERT_NE(wagon, nullptr);
    const float line = wagon->find("Bed")->transform().position().y;
    const float road = line - 0.7f;
    const float sideBottom = wagon->find("Side")->component<engine::Renderer>()->bounds().min().y;
    ASSERT_GT(sideBottom, road + 0.1f) << "The side is drawn down to the road.";
    const Handle<InteractableObjectHolderInit> made =
        Spawning::Spawn(Vector3(x - 3.5f, -1.2f, 0), {"characters/child"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(made);
    stepSeconds(1.5f);
    const std::string child = nameOf(made->interactableInit());
    const auto feet = [&] { return thing(child).position2D(); };
    const float hipsAboveFeet = partOf(child, "Hips").y - feet().y;
    for (const float above : {0.05f, 0.15f, 0.45f}) {
        SCOPED_TRACE(format("let go with her feet {} above the road", above));
        carryByHead(child, Vector2(x + 0.3f, road + above + hipsAboveFeet), 1.5f);
        if (road + above < sideBottom) {
            EXPECT_NE(lyingOn(child), "Bed") << "Her feet show under the side, at " << feet().y;
            EXPECT_NE(lyingOn(child), "nothing");
        } else {
            ASSERT_EQ(lyingOn(child), "Bed") << "at " << format("{}", feet());
            EXPECT_NEAR(feet().y, road + above, 0.05f) << "She does not stand where she was let go.";
        }
        carryByHead(child, Vector2(x - 3.5f, feet().y - 1.2f + hipsAboveFeet), 1.5f);
        ASSERT_NE(lyingOn(child), "Bed") << "She was not carried out of the wagon again.";
    }
}

// The foosball table's ball belongs to the workshop, and the wagon does not take it: let go over the wagon, over either
// wheel or between them, it lands clear of the wheels, in front of the wagon or beside it, and in reach, and a finger
// that pulls the wagon by its side takes the wagon, which rolls away behind the ball. It lay at the wagon's foot over a
// wheel, where the finger took the ball.
TEST_F(MachinesTest, TheFoosballBallLetGoOverTheWagonLandsClearOfItsWheels) {
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(7, 20);
    // Until the wagon stands at its stop.
    stepSeconds(2);
    engine::SceneObject& wagon = *thing("Transporter").sceneObject().find("Road/wagon");
    const Vector2 stop = XY(wagon.transform().position());
    // Aside on the floor, from where it is carried over the wagon each time, with the view over both and clear of the
    // band at the screen's side that scrolls the view while a thing is carried there.
    const Vector2 aside = stop + Vector2(3.5f, -0.5f);
    drop("FoosballBall", aside);
    // As far as the view goes towards the lift there.
    lookAt(stop.x + 1.2f, 20);
    stepSeconds(1);
    // A wheel and the ball are round: the middle and half the width of a picture.
    const auto circleOf = [](const engine::SceneObject& object) {
        const auto& picture = *object.componentInChildren<engine::SpriteRenderer>();
        return std::pair(XY(picture.bounds().center),
                         picture.size().x * std::abs(object.transform().lossyScale().x) / 2);
    };
    const Init& ball = thing("FoosballBall");
    for (const Vector2& over : {Vector2(-0.8f, 0.4f), Vector2(0, 0.7f), Vector2(0.8f, 0.4f), Vector2(0.8f, 1.1f)}) {
        SCOPED_TRACE(format("let go at {} from the wagon's foot", over));
        drop("FoosballBall", stop + over);
        ASSERT_EQ(lyingOn("FoosballBall"), "LabGround");
        const auto [middle, radius] = circleOf(*ball.sceneObject().find("Picture/Ball"));
        for (const char* name : {"Side/BackWheel", "Side/FrontWheel"}) {
            const auto [hub, size] = circleOf(*wagon.find(name));
            EXPECT_GE(distance(middle, hub), radius + size)
                << "It lies at " << format("{}", ball.position2D()) << ", over the wagon's " << name;
        }
        EXPECT_NEAR(middle.x, stop.x + over.x, 1) << "It should lie near where it was let go.";
        EXPECT_TRUE(player.reach("FoosballBall"));
        if (over != Vector2(0.8f, 1.1f)) {
            drop("FoosballBall", aside);
        }
    }
    const Vector2 lies = ball.position2D();
    const Vector2 side = stop + Vector2(0.5f, 0.45f);
    player.down(0, screen(side));
    step(10);
    for (int frame = 1; frame <= 30; ++frame) {
        player.move(0, screen(side + Vector2(frame / 30.f, 0)));
    }
    step(10);
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_GT(wagon.transform().position().x, stop.x + 0.5f) << "The finger did not pull the wagon.";
    EXPECT_EQ(ball.position2D(), lies) << "The ball came along.";
}

// Things let go one after another over a machine on either of the workshop's floors come down in front of it where
// each of them stays in sight: they once came down at one spot, one over the other.
TEST_F(MachinesTest, ThingsLetGoOneAfterAnotherOverAWorkshopMachineLandWhereEachStaysInSight) {
    showMap();
    for (const auto& [floor, machine] :
         {std::pair{"WorkshopGroundFloor", "TicketMachine"}, std::pair{"WorkshopUpstairs", "CapsuleMachine"}}) {
        SCOPED_TRACE(floor);
        if (std::string_view(floor) == "WorkshopGroundFloor") {
            visit(floor);
        } else {
            player.tap("FloorUp");
            ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
        }
        const Init& it = thing(machine);
        lookAt(it.position2D().x, 20);
        stepSeconds(1);
        // Whoever stands by the machine is taken aside first, as the grown-up beside the ticket machine: as she moves,
        // her hand comes by turns over where the things are let go, and takes one there.
        for (const std::string& near : charactersNear(it.position2D(), 2.5f)) {
            carryByHead(near, it.position2D() + Vector2(4.7f, -0.5f));
        }
        std::vector<std::string> names;
        for (const char* kind : {"playroom/ball", "playroom/spinning_top", "playroom/wooden_egg"}) {
            const auto made = Spawning::Spawn(
                Vector3(it.position2D() + Vector2(1.2f + 0.8f * static_cast<float>(names.size()), -0.6f), 0), {kind},
                commonArgs(), {.fall = true});
            ASSERT_TRUE(made);
            stepSeconds(1);
            names.push_back(nameOf(made->interactableInit()));
            drop(names.back(), it.position2D() + Vector2(0, it.currentSortingData().collisionSize().y * 0.6f));
            ASSERT_NE(lyingOn(names.back()), "nothing") << names.back() << " in " << placeOf(names.back()) << " at "
                                                        << format("{}", thing(names.back()).position2D());
        }
        for (const std::string& one : names) {
            for (const std::string& other : names) {
                const Init& behind = thing(one);
                const Init& before = thing(other);
                if (&behind == &before || before.transform().position().z >= behind.transform().position().z) {
                    continue;
                }
                EXPECT_GE(shownOf(behind.currentSortingData().ToBounds(behind.transform()),
                                  before.currentSortingData().ToBounds(before.transform())),
                          0.45f)
                    << one << " at " << format("{}", behind.position2D()) << " behind " << other << " at "
                    << format("{}", before.position2D());
            }
        }
    }
}

// The open drawer lies across the view in front of the upstairs machines' feet. The baby taken out of it and let go
// over a machine's upper half, where nothing takes her, stands in front of the machine, as she does when she is let go
// there with the drawer shut: the search for where she lands met the drawer first and gave up, and she was left on the
// floor's back edge behind the machine, where a child saw nothing of her but the top of her hair.
TEST_F(MachinesTest, TheBabyTakenOutOfTheDrawerAndLetGoOverAnUpstairsMachineStandsInFrontOfIt) {
    showMap();
    visit("WorkshopUpstairs");
    for (const char* machine : {"CapsuleMachine", "ChoosingMachine", "DnaEditor"}) {
        const Init& it = thing(machine);
        lookAt(it.position2D().x);
        stepSeconds(1);
        player.tap("DrawerButton");
        stepSeconds(1);
        ASSERT_TRUE(test::PlayTest::thing("baby").hasSpecialLocation()) << "The baby waits in the drawer.";
        player.drag(std::string("baby"),
                    screen(it.position2D() + Vector2(0, it.currentSortingData().collisionSize().y * 0.7f)));
        stepSeconds(2);
        const Init& baby = test::PlayTest::thing("baby");
        ASSERT_FALSE(baby.hasSpecialLocation()) << "She is out of the drawer, over the " << machine;
        EXPECT_EQ(lyingOn("baby"), "UpstairsLabGround") << machine;
        EXPECT_LT(baby.position2D().y, it.position2D().y) << "She stands in front of the " << machine;
        EXPECT_LT(baby.transform().position().z, it.transform().position().z)
            << "She is drawn in front of the " << machine;
        // Back into the drawer, by her head, for the next machine.
        player.drag(screen(partOf("baby", "Figure/Head/Grip")), screen(baby.position2D() + Vector2(0, -0.5f)));
        stepSeconds(1);
        player.tap("DrawerButton");
        stepSeconds(1);
        foldEmotionsMenu();
    }
}

// Whoever is let go standing over the treadmill's belt stands on it, the soles of her feet on the belt, a baby as a
// grown-up: the belt took her by the hips as a chair does, so that she hung in front of the machine with her legs
// below the belt and her feet on nothing. She still stands there after a restart.
TEST_F(MachinesTest, WhoeverIsLetGoOverTheTreadmillStandsOnItsBeltAndStillDoesAfterARestart) {
    const auto feetOf = [](std::string_view who) { return thing(who).position2D(); };
    const auto hipsOver = [&](std::string_view who) { return partOf(who, "Hips").y - feetOf(who).y; };
    const auto standsOnTheBelt = [&](std::string_view who) {
        const Vector2 deck = partOf("Treadmill", "Deck");
        EXPECT_EQ(placeOf(who), "Treadmill/Deck") << who;
        EXPECT_NEAR(feetOf(who).y, deck.y, 0.05f) << who << "'s feet are on the belt";
        EXPECT_NEAR(feetOf(who).x, deck.x, 0.3f) << who;
    };
    showMap();
    visit("WorkshopUpstairs");
    const Vector2 deck = partOf("Treadmill", "Deck");
    for (const char* who : {"dad", "grandpa", "baby"}) {
        lookAt(deck.x);
        stepSeconds(1);
        player.tap("DrawerButton");
        stepSeconds(1);
        ASSERT_TRUE(thing(who).hasSpecialLocation()) << who << " waits in the drawer.";
        player.drag(std::string(thing(who).sceneObject().name()), screen(deck + Vector2(-1.5f, 3)));
        stepSeconds(2);
        ASSERT_FALSE(thing(who).hasSpecialLocation()) << who << " is out of the drawer.";
        player.tap("DrawerButton");
        stepSeconds(1);
        foldEmotionsMenu();
        carryByHead(who, deck + Vector2(0, hipsOver(who) + 0.1f));
        standsOnTheBelt(who);
        if (std::string_view(who) != "baby") {
            // Off again, for the next.
            carryByHead(who, deck + Vector2(-2.5f, hipsOver(who) - 0.6f));
            ASSERT_EQ(placeOf(who), "nothing") << who;
        }
    }
    leave();

    restart();
    showMap();
    visit("WorkshopUpstairs");
    stepSeconds(1);
    standsOnTheBelt("baby");
}

// Whoever stands on the treadmill walks in place while its belt runs slowly and runs while it runs fast, and stands
// again once it stops, a baby as a grown-up: she stood still while the belt ran under her at full speed. Carried off
// the moving belt she stands, and after a restart, where the belt starts again stopped, she stands on it.
TEST_F(MachinesTest, WhoeverStandsOnTheTreadmillWalksOrRunsWithItsBeltAndStandsWhenItStops) {
    const auto pose = [](std::string_view who) {
        const engine::TrackMixer& tracks =
            thing(who).GetProperty<SpineCharacter>()->animationInit().skeletonAnimationState();
        for (const char* name : {"walk", "run", "idle"}) {
            for (int track = 0; track < 8; ++track) {
                const auto entry = tracks.current(track);
                if (entry && entry->animation().name == name) {
                    return std::string(name);
                }
            }
        }
        return std::string("something else");
    };
    const auto pressSpeed = [&] {
        player.tap(screen(partOf("Treadmill", "SpeedButton")));
        stepSeconds(1);
    };
    showMap();
    visit("WorkshopUpstairs");
    const Vector2 deck = partOf("Treadmill", "Deck");
    const auto hipsOver = [&](std::string_view who) { return partOf(who, "Hips").y - thing(who).position2D().y; };
    const auto putOnTheBelt = [&](std::string_view who) {
        lookAt(deck.x);
        stepSeconds(1);
        player.tap("DrawerButton");
        stepSeconds(1);
        player.drag(std::string(thing(who).sceneObject().name()), screen(deck + Vector2(-1.5f, 3)));
        stepSeconds(2);
        player.tap("DrawerButton");
        stepSeconds(1);
        foldEmotionsMenu();
        carryByHead(who, deck + Vector2(0, hipsOver(who) + 0.1f));
        ASSERT_EQ(placeOf(who), "Treadmill/Deck") << who;
    };
    putOnTheBelt("dad");
    EXPECT_EQ(pose("dad"), "idle") << "on the stopped belt";
    pressSpeed();
    EXPECT_EQ(pose("dad"), "walk") << "on the slow belt";
    pressSpeed();
    EXPECT_EQ(pose("dad"), "run") << "on the fast belt";
    pressSpeed();
    EXPECT_EQ(pose("dad"), "idle") << "on the belt stopped again";
    pressSpeed();
    ASSERT_EQ(pose("dad"), "walk");
    carryByHead("dad", deck + Vector2(-2.5f, hipsOver("dad") - 0.6f));
    ASSERT_EQ(placeOf("dad"), "nothing");
    EXPECT_EQ(pose("dad"), "idle") << "carried off the moving belt";

    // Put onto the moving belt, the baby walks at once, and runs with it too.
    putOnTheBelt("baby");
    EXPECT_EQ(pose("baby"), "walk");
    pressSpeed();
    EXPECT_EQ(pose("baby"), "run");
    pressSpeed();
    pressSpeed();
    ASSERT_EQ(pose("baby"), "walk");
    // The baby is left walking on the slow belt.
    leave();

    restart();
    showMap();
    visit("WorkshopUpstairs");
    lookAt(deck.x);
    stepSeconds(1);
    ASSERT_EQ(placeOf("baby"), "Treadmill/Deck");
    EXPECT_EQ(pose("baby"), "idle") << "on the belt, stopped again after the restart";
    pressSpeed();
    EXPECT_EQ(pose("baby"), "walk");
}

// The party box let go over the treadmill's post, from its screen down to its belt, lands where at least half of it
// shows and a finger takes it again: the machine stood only as tall as its belt, so that the box came down on the
// floor behind the post and the screen, out of sight.
TEST_F(MachinesTest, ThePartyBoxLetGoOverTheTreadmillsPostLandsInSight) {
    showMap();
    visit("WorkshopUpstairs");
    const Init& treadmill = thing("Treadmill");
    const engine::Renderer& machine = treadmill.sceneObject().find("Picture")->requireComponent<engine::Renderer>();
    const auto orderOf = [](const engine::Renderer& renderer) {
        return engine::DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                                 renderer.serial()};
    };
    for (const float height : {0.6f, 1.0f, 1.4f, 1.8f}) {
        // Both in view: the box starts a little way off.
        lookAt((treadmill.position2D().x + thing("party_box").position2D().x) / 2, 700);
        stepSeconds(1);
        drop("party_box", treadmill.position2D() + Vector2(0.8f, height));
        ASSERT_NE(lyingOn("party_box"), "nothing") << "let go " << height << " up the post";
        const engine::Renderer& box =
            thing("party_box").sceneObject().find("Picture")->requireComponent<engine::Renderer>();
        if (orderOf(box).isBehind(orderOf(machine))) {
            const Rect own = box.bounds().rect();
            const Rect covered = Rect::fromMinMax(glm::max(own.min(), machine.bounds().rect().min()),
                                                  glm::min(own.max(), machine.bounds().rect().max()));
            const float hidden = covered.width > 0 && covered.height > 0 ? covered.width * covered.height : 0;
            EXPECT_LT(hidden, own.width * own.height / 2)
                << "let go " << height << " up the post, it lies at " << thing("party_box").position2D().x << ", "
                << thing("party_box").position2D().y << " behind the machine";
        }
        EXPECT_TRUE(player.reach("party_box")) << "let go " << height << " up the post";
    }
}

// The drinks machines and the hologram projector have their cup and their buttons low on their fronts. What is let go
// over them, where nothing takes it, lands on the floor in front of them clear of those: there it hid the cup that
// the machine had put out, so that the child could not tell the two cups apart, or half the projector's button.
TEST_F(MachinesTest, WhatIsLetGoOverAMachineLandsClearOfTheCupInItsTrayAndOfItsButtons) {
    showMap();
    visit("WorkshopGroundFloor");
    const auto pictureOf = [](engine::SceneObject& object) {
        const auto* renderer = object.component<engine::SpriteRenderer>();
        return (renderer ? renderer : object.findDescendant("Picture")->component<engine::SpriteRenderer>())
            ->bounds()
            .rect();
    };
    const auto cupIn = [](std::string_view machine) -> Init& {
        const auto cups = dynamic_cast<LiquidMachineInit&>(thing(machine)).snapperHolder().TryGetSnappedInits();
        return cups.empty() ? throw std::runtime_error(format("{} has no cup.", machine)) : *cups[0];
    };
    // Taken where a finger reaches it: what lies in front of it keeps only half of it in sight, maybe not its middle.
    const auto letGoOver = [&](Init& what, const Init& machine, Vector2 at) {
        const Vector2 size = machine.currentSortingData().collisionSize2D();
        const Vector2 to = machine.position2D() + Vector2(at.x * size.x, at.y * size.y);
        const std::vector<drive::Touchable> touchables = player.touchables();
        const auto part = std::ranges::find_if(touchables, [&](const drive::Touchable& each) {
            return each.object == Handle(what.sceneObject()) && each.point;
        });
        ASSERT_NE(part, touchables.end()) << nameOf(what) << " is out of reach";
        Vector2 finger = *part->point;
        player.down(0, finger);
        step(15);
        for (int frame = 0; frame < 40; ++frame) {
            finger += (screen(to) - screen(middleOf(what))) * 0.2f;
            player.move(0, finger);
        }
        EXPECT_TRUE(what.GetProperty<IDraggable>()->IsDragged()) << nameOf(what);
        step(10);
        player.up(0);
        stepSeconds(1.5f);
    };
    // Over the middle, and to either side, low and high.
    const std::vector<Vector2> places{{0, 0.4f}, {0, 0.8f}, {-0.3f, 0.5f}, {0.3f, 0.5f}};
    struct Case {
        const char* machine;
        const char* other;
    };
    for (const Case& each : {Case{"SodaFountain", "JuiceMachine"}, Case{"JuiceMachine", "SodaFountain"}}) {
        lookAt(thing(each.machine).position2D().x);
        for (const Vector2& at : places) {
            ASSERT_TRUE(
                stepUntil([&] { return !dynamic_cast<LiquidMachineInit&>(thing(each.other)).isPouring(); }, 600));
            for (Init* what : {&cupIn(each.other), &thing("foosball_boot")}) {
                const Handle<Init> was(&cupIn(each.machine));
                letGoOver(*what, thing(each.machine), at);
                Init& inTray = cupIn(each.machine);
                // A cup that went into the tray pushed out the one that was there, which must stay clear as well.
                Init& lying = &inTray == what ? *was : *what;
                EXPECT_FALSE(pictureOf(lying.sceneObject()).overlaps(pictureOf(inTray.sceneObject())))
                    << nameOf(lying) << " let go over the " << each.machine << " at " << at.x << "," << at.y
                    << " lies at " << lying.position2D().x << "," << lying.position2D().y
                    << " before its tray's cup at " << inTray.position2D().x << "," << inTray.position2D().y;
            }
        }
    }

    leave();
    visit("WorkshopUpstairs");
    const Init& board = thing("HologramBoard");
    lookAt(board.position2D().x);
    stepSeconds(1);
    Init& star = *things([](const Init& object) {
                      const auto address = object.maybeTemplateAddress();
                      return address && address->v == "holograms/star";
                  }).front();
    // All that is drawn of it.
    const auto drawnOf = [](const Init& lying) {
        Option<Bounds> drawn;
        for (const auto* renderer : lying.sceneObject().componentsInChildren<engine::SpriteRenderer>()) {
            if (renderer->isActiveAndEnabled()) {
                drawn ? drawn->enclose(renderer->bounds()) : void(drawn = renderer->bounds());
            }
        }
        return drawn ? drawn->rect() : Rect();
    };
    const auto expectClearOfTheButtons = [&](const Init& lying, Vector2 at) {
        for (const char* button : {"Power", "SpaceSwitch", "SeaSwitch"}) {
            EXPECT_FALSE(drawnOf(lying).overlaps(pictureOf(*board.sceneObject().find(button))))
                << nameOf(lying) << " let go over the projector at " << at.x << "," << at.y << " lies at "
                << lying.position2D().x << "," << lying.position2D().y << ", over its " << button;
        }
    };
    for (const Vector2& at : {Vector2(0.33f, 0.4f), Vector2(0.33f, 0.9f), Vector2(-0.3f, 0.4f), Vector2(-0.1f, 0.6f)}) {
        letGoOver(star, board, at);
        expectClearOfTheButtons(star, at);
    }
    // A plant from the DNA editor, taller than the floor kept clear in front of the buttons is deep, stands so far in
    // front that it reaches no higher than the projector's foot: at the front of that floor it hid half the power
    // button.
    lookAt(board.position2D().x - 3);
    stepSeconds(1);
    Init& plant = *things([](const Init& object) { return object.sceneObject().name() == "plant"; }).front();
    for (const Vector2& at : {Vector2(0.33f, 0.5f), Vector2(0.33f, 1.2f), Vector2(-0.3f, 0.5f)}) {
        letGoOver(plant, board, at);
        ASSERT_TRUE(plant.IsSnappedToSurface()) << placeOf(nameOf(plant));
        expectClearOfTheButtons(plant, at);
        EXPECT_TRUE(player.reach(plant.sceneObject().name()));
    }
}

// A tap on a machine anywhere answers, away from its buttons too, as the workshop's other machines do.
TEST_F(MachinesTest, ATapOnTheCaseOfAMachineWithButtonsKnocksOnIt) {
    showMap();
    visit("WorkshopGroundFloor");
    const auto knocks = [] {
        return std::ranges::any_of(
            app().scenes().components<engine::AudioSource>(), [](const engine::AudioSource* source) {
                return source->isPlaying() && source->clip() && source->clip()->address().ends_with("knock");
            });
    };
    struct Case {
        const char* machine;
        bool upstairs;
        Vector2 where; // from the machine's foot, away from its buttons, its tray and its cup
    };
    for (const Case& each : {Case{"SodaFountain", false, {-0.65f, 0.6f}}, Case{"JuiceMachine", false, {-0.45f, 1.3f}},
                             Case{"CapsuleMachine", true, {0, 1.6f}}}) {
        if (each.upstairs && commonArgs().floorManager->currentFloorIndex().value() == 0) {
            leave();
            visit("WorkshopUpstairs");
        }
        const Init& machine = thing(each.machine);
        lookAt(machine.position2D().x);
        stepSeconds(2);
        ASSERT_FALSE(knocks());
        player.tap(screen(machine.position2D() + each.where));
        EXPECT_TRUE(stepUntil(knocks, 30)) << "A tap on the " << each.machine << "'s case";
    }
}

/// The workshop on a screen of another size.
class MachinesScreensTest : public MachinesTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        MachinesTest::configure(options);
        options.screenSize = GetParam();
    }
};

// At the floor's left end the drawer's button stands over the floor's front, which the view cannot be dragged past. A
// finger that carries a block into the corner keeps it as far from the side as on any screen, however many pixels the
// screen has, and the block let go there is still within a finger's reach beside the button.
TEST_P(MachinesScreensTest, ABlockCarriedIntoTheCornerAtTheFloorsEndIsStillWithinReach) {
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-14);
    stepSeconds(1);
    const Vector2 from = *player.reach("block_coral");
    const Vector2 corner(2, 2);
    player.down(0, from);
    step(15);
    for (int frame = 1; frame <= 40; ++frame) {
        player.move(0, from + (corner - from) * (frame / 40.f));
    }
    step(30);
    player.up(0);
    stepSeconds(1.5f);
    ASSERT_NE(lyingOn("chamber_block_coral"), "nothing");
    EXPECT_TRUE(player.reach("block_coral")) << "It lies at " << thing("chamber_block_coral").position2D().x << ", "
                                             << thing("chamber_block_coral").position2D().y;
}

INSTANTIATE_TEST_SUITE_P(Screens, MachinesScreensTest,
                         ::testing::Values(Vector2Int(1280, 720), Vector2Int(1680, 720), Vector2Int(2520, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// The pulse headband lies on the floor upstairs beside the treadmill, for a child to put on somebody's head: it is
// drawn as wide as the party box beside the capsule machine, and casts a shadow there as the things that stand about
// do, where it was a thin pale band that a child did not see.
TEST_F(MachinesTest, ThePulseHeadbandOnTheFloorIsAsWideAsTheOtherSmallThingsThereAndCastsAShadow) {
    showMap();
    visit("WorkshopUpstairs");
    lookAt(thing("PulseHeadband").position2D().x);
    stepSeconds(1);
    const auto pictureOf = [](std::string_view id) -> const engine::Renderer& {
        return *Handle(thing(id).sceneObject().find("Picture"))->component<engine::Renderer>();
    };
    EXPECT_GE(pictureOf("PulseHeadband").bounds().rect().width, pictureOf("party_box").bounds().rect().width);
    const engine::SceneObject* shadow = thing("PulseHeadband").sceneObject().find("Shadow");
    ASSERT_TRUE(shadow) << "it casts no shadow";
    const engine::Renderer& under = *shadow->component<engine::Renderer>();
    EXPECT_TRUE(under.isActiveAndEnabled());
    // Under the band, and wider than the band's own foot.
    EXPECT_LT(under.bounds().rect().yMin(), pictureOf("PulseHeadband").bounds().rect().yMin());
    EXPECT_GE(under.bounds().rect().width, pictureOf("PulseHeadband").bounds().rect().width * 0.9f);
}

// The pulse headband let go anywhere over a grown-up's head from the eyes up goes onto his head, also while a hand of
// his rests by his cheek, as a dreamy grown-up's does when he stops to think: only the top of the head took it, and
// let go over his face it went into that hand instead, or fell to his feet.
TEST_F(MachinesTest, ThePulseHeadbandLetGoOverAGrownUpsHeadGoesOnItThoughHisHandIsByHisCheek) {
    showMap();
    visit("WorkshopUpstairs");
    const Vector2 treadmill = thing("Treadmill").position2D();
    lookAt(treadmill.x + 1);
    const Handle<InteractableObjectHolderInit> made = Spawning::Spawn(
        Vector3(treadmill.x - 2.2f, treadmill.y + 0.5f, 0), {"characters/grown_up"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(made);
    stepSeconds(1.5f);
    const std::string him = made->interactableInit().objectId().AsSpawnableObjectId()->v;
    Init& person = PlayTest::thing(him);
    SpineCharacter& doll = *person.GetProperty<SpineCharacter>();
    doll.SetEnum(engine::assets().load<TovoSpineEnumCaseAsset>("emotions/variables/dreamy"));
    Init& band = thing("PulseHeadband");
    const Vector2 grip = partOf(him, "Figure/Head/Grip");
    for (const Vector2& over : {Vector2(0, 0), Vector2(0.3f, 0.1f), Vector2(-0.3f, 0.2f), Vector2(0, 0.5f)}) {
        SCOPED_TRACE(format("let go {} from the middle of his head", over));
        ASSERT_FALSE(holderObjectOf(band));
        // Held high over his head, clear of him, until his hand comes up to his face.
        const Option<Vector2> reached = player.reach("PulseHeadband");
        ASSERT_TRUE(reached);
        Vector2 finger = *reached;
        player.down(0, finger);
        step(15);
        const auto carryTo = [&](Vector2 to, int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                finger += (screen(to) - screen(middleOf(band))) * 0.2f;
                player.move(0, finger);
            }
        };
        carryTo(grip + Vector2(0, 2), 30);
        bool thinking = false;
        for (int fidgets = 0; fidgets < 40 && !thinking; ++fidgets) {
            doll.OnTrigger(TovoAnimationTrigger("fidget"));
            step(40);
            thinking = distance(partOf(him, "Figure/HoldRight"), partOf(him, "Figure/Head/Grip")) < 0.7f;
            if (!thinking) {
                step(120);
            }
        }
        ASSERT_TRUE(thinking) << "His hand never came up to his face.";
        carryTo(grip + over, 40);
        player.up(0);
        stepSeconds(1.5f);
        EXPECT_FALSE(band.GetProperty<IHandHeld>()->IsHandHeldSnapped()) << "It is in his hand.";
        ASSERT_EQ(holderObjectOf(band), Handle<Init>(&person)) << "It is not on his head.";
        // Off his head again, onto the floor beside him, for the next go.
        drop("PulseHeadband", partOf(him, "Hips") + Vector2(1.6f, -0.9f));
    }
}

TEST_F(MachinesTest, TheBeltCarriesABlockToItsEndAndStillRunsAfterARestart) {
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-6.5f, 20);
    stepSeconds(1);
    const Vector2 top = partOf("ConveyorBelt", "Top");
    drop("chamber_block_leaf", top + Vector2(-0.6f, 0.5f));
    ASSERT_THAT(lyingOn("chamber_block_leaf"), testing::HasSubstr("ConveyorBelt"));
    const float start = thing("chamber_block_leaf").position2D().x;
    // How far the chevrons on the belt have run round in a fifth of a second.
    const auto treadRuns = [this] {
        const auto scroll = [] {
            const engine::SceneObject& tread = *Handle(thing("ConveyorBelt").sceneObject().find("Tread"));
            return tread.requireComponent<engine::SpriteRenderer>().sharedMaterial().textureSlot().offset.x;
        };
        const float before = scroll();
        stepSeconds(0.2f);
        return std::abs(std::remainder(scroll() - before, 1.f));
    };
    EXPECT_EQ(treadRuns(), 0) << "Its chevrons stand still until it is switched on.";
    player.tap(screen(partOf("ConveyorBelt", "Switch")));
    EXPECT_NEAR(treadRuns(), 0.3f, 0.03f) << "A length and a half of a chevron a second.";
    stepSeconds(4);
    const float end = thing("chamber_block_leaf").position2D().x;
    EXPECT_GT(end, start + 0.5f);
    EXPECT_NEAR(end, top.x + 1.05f - 0.29f, 0.05f) << "Packed against the right end, by the machine.";
    leave();

    restart();
    showMap();
    visit("WorkshopGroundFloor");
    EXPECT_THAT(lyingOn("chamber_block_leaf"), testing::HasSubstr("ConveyorBelt"));
    EXPECT_NEAR(thing("chamber_block_leaf").position2D().x, end, 0.05f);
    EXPECT_NEAR(treadRuns(), 0.3f, 0.03f) << "Still switched on, its chevrons run.";
    player.tap(screen(partOf("ConveyorBelt", "Switch")));
    step(2);
    EXPECT_EQ(treadRuns(), 0);
}

// Where the view is while the belt runs, seen from the belt, from its right end with the back of the belt out of sight,
// and from far to the right with the whole belt out of sight.
class BeltBesideTheChamberTest : public MachinesTest, public testing::WithParamInterface<float> {};

// The belt's left end lies beside the gravity chamber's glass: what it pushes back until it reaches into the glass is
// taken in and floats there, as the area takes in whatever reaches into it, and so it is wherever the view is. The
// culling had what lay out of sight switched off, the area never met it, and it was saved lying on the belt, where the
// next launch found it reaching into the glass and took it in.
TEST_P(BeltBesideTheChamberTest, WhatTheBeltPushesIntoTheGlassFloatsThereWhereverTheViewIsAndAfterARestart) {
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-6.5f, 20);
    stepSeconds(1);
    player.tap(screen(partOf("ConveyorBelt", "Switch")));
    step(2);
    const float viewAt = GetParam();
    lookAt(viewAt, 20, 8);
    ASSERT_NEAR(cameraX(), viewAt, 0.5f);

    // Five tokens on the running belt, the last of them as far back as the four before it leave it room for: 0.93 left
    // of the belt's middle, whence its edge reaches into the glass.
    Init& top = thing("ConveyorBelt/Top");
    const std::vector<std::string> tokens = {"math_token_one", "math_token_two", "math_token_three", "math_token_four",
                                             "math_token_five"};
    const std::vector<float> from = {0.8f, 0.4f, 0.f, -0.4f, -0.75f};
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Init& token = thing(tokens[i]);
        top.GetProperty<ISurface>()->SnapSomethingToIt(token, true);
        token.transform().setLocalPosition(Vector3(from[i], 0, token.transform().localPosition().z));
        commonArgs().cullingManager().UpdateObject(token, true, true);
    }
    step(2);
    ASSERT_EQ(lyingOn("math_token_five"), "ConveyorBelt/Top");
    ASSERT_EQ(thing("math_token_five").sceneObject().isActiveInHierarchy(), viewAt < 0)
        << "In sight only from the belt.";
    stepSeconds(3);

    const auto expectAsLeft = [&](std::string_view when) {
        SCOPED_TRACE(std::string(when));
        const std::vector<float> packed = {0.83f, 0.39f, -0.05f, -0.49f};
        const float middle = thing("ConveyorBelt/Top").position2D().x;
        for (std::size_t i = 0; i < packed.size(); ++i) {
            EXPECT_EQ(lyingOn(tokens[i]), "ConveyorBelt/Top") << tokens[i];
            EXPECT_NEAR(thing(tokens[i]).position2D().x, middle + packed[i], 0.02f) << tokens[i];
        }
        const Init& last = thing("math_token_five");
        const Option<ItemPositionRuntime> place = last.maybeSpecialLocationRx().value();
        EXPECT_TRUE(place && place->AsGravityChamberId()) << "It lies on " << lyingOn("math_token_five") << " at "
                                                          << last.position2D().x << ", " << last.position2D().y;
        EXPECT_EQ(lyingOn("math_token_five"), "nothing");
    };
    expectAsLeft("as the belt left them");
    leave();

    restart();
    showMap();
    visit("WorkshopGroundFloor");
    stepSeconds(0.5f);
    expectAsLeft("after a restart");
}

INSTANTIATE_TEST_SUITE_P(Views, BeltBesideTheChamberTest, testing::Values(-6.5f, 4.5f, 9.f),
                         [](const testing::TestParamInfo<float>& info) {
                             return info.param < 0   ? "FromTheBelt"
                                    : info.param < 6 ? "BackOutOfSight"
                                                     : "BeltOutOfSight";
                         });

// A block let go on the belt's legs, below the belt itself, falls to the floor at the belt's foot, and lies there in
// sight: the gravity chamber's stick beside the tank stands lower, in front, and hides nothing of it.
TEST_F(MachinesTest, ABlockLetGoOnTheBeltsLegsLandsOnTheFloorInSight) {
    showMap();
    visit("WorkshopGroundFloor");
    stepSeconds(1);
    // The block hangs above the finger: with the finger where one takes the belt, it would hang over the chevrons.
    const Vector2 legs = thing("ConveyorBelt").position2D() + Vector2(0, 0.3f);
    player.drag("block_sky", screen(legs));
    stepSeconds(2);
    Init& block = thing("chamber_block_sky");
    EXPECT_EQ(lyingOn("chamber_block_sky"), "LabGround");
    // Where the block's picture and the chamber's stick would share the screen, the block is drawn in front.
    engine::SceneObject& panel = *Handle(thing("GravityChamber").sceneObject().find("Panel"));
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high(std::numeric_limits<float>::lowest());
    for (const Vector3& corner : Handle(panel.find("Stick"))->requireComponent<engine::UiRect>().worldCorners()) {
        low = glm::min(low, Vector2(corner));
        high = glm::max(high, Vector2(corner));
    }
    const engine::Renderer& picture = *block.sceneObject().componentsInChildren<engine::Renderer>().front();
    const engine::DrawOrder blockOrder{picture.sortingLayer(), picture.sortingOrder(), picture.bounds().center.z,
                                       picture.serial()};
    EXPECT_TRUE(!picture.bounds().rect().overlaps(Rect::fromMinMax(low, high)) ||
                panel.requireComponent<engine::Canvas>().drawOrder().isBehind(blockOrder))
        << "The block lies at " << block.position2D().x << ", " << block.position2D().y << ", behind the stick";
    EXPECT_TRUE(player.reach("block_sky"));
}

// A packed box held low over the belt, over its chevrons with its bottom among them or below them, stays on the belt
// when let go, as it is seen to be over it: it fell past the belt to the floor under it. Held lower, its middle below
// the chevrons' middle, it is in front of the belt and falls to the floor at the belt's foot.
TEST_F(MachinesTest, APackedBoxHeldLowOverTheBeltLandsOnTheBelt) {
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-6.5f, 20);
    stepSeconds(1);
    const Vector2 belt = partOf("PackingMachine", "Belt");
    drop("chamber_block_sky", belt + Vector2(0, -0.3f));
    player.tap(screen(thing("PackingMachine").position2D() + Vector2(0.2f, 0.6f)));
    stepSeconds(2);
    ASSERT_EQ(boxes().size(), 1u);
    Init& box = *boxes()[0];
    const Vector2 top = partOf("ConveyorBelt", "Top");
    const float tread = partOf("ConveyorBelt", "Tread").y;
    // Held by its front low down, below the block that it holds, and carried until its bottom is at `bottom`.
    const auto letGoWithItsBottomAt = [&](Vector2 bottom) {
        Vector2 finger = box.position2D() + Vector2(0, 0.12f);
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 40; ++frame) {
            finger += (bottom - box.position2D()) * 0.2f;
            player.move(0, screen(finger));
        }
        step(20);
        const float held = box.position2D().y;
        player.up(0);
        stepSeconds(1.5f);
        return held;
    };
    // Where the box's bottom is when it is let go, against the belt's top: the last with its middle just below the top,
    // its bottom below the chevrons.
    for (const float below : {0.f, 0.12f, 0.24f, 0.36f}) {
        const float bottom = letGoWithItsBottomAt(Vector2(top.x - 0.3f, top.y - below));
        EXPECT_THAT(lyingOn(nameOf(box)), testing::HasSubstr("ConveyorBelt"))
            << "let go with its bottom at " << bottom - top.y << " from the belt's top, " << bottom - tread
            << " from the chevrons' middle";
    }
    // With its middle below the chevrons' middle it is in front of the belt, and lower over the legs.
    for (const float below : {0.6f, 0.9f}) {
        letGoWithItsBottomAt(Vector2(top.x - 0.3f, top.y - below));
        EXPECT_EQ(lyingOn(nameOf(box)), "LabGround") << "let go " << below << " below the belt's top";
        EXPECT_LT(box.position2D().y, thing("ConveyorBelt").position2D().y + 0.05f) << "at the belt's foot";
    }
}

TEST_F(MachinesTest, TheExpectingMumHasHerBabyInTheDeliveryRoomAndItSleepsInACotAfterARestart) {
    showMap();
    visit("ClinicWards");
    lookAt(5, 20);
    stepSeconds(1);
    const Door& door = *thing("DeliveryDoor").GetProperty<Door>();
    carryByHead("mum", partOf("DeliveryBed", "Sleeper"));
    ASSERT_EQ(placeOf("mum"), "DeliveryBed/Sleeper");
    stepSeconds(4);
    EXPECT_TRUE(door.isBlocked()) << "Locked while she is delivering.";
    EXPECT_FALSE(door.isAnyDoorOpened().value().isOpen);
    // Taken off the bed and laid back, she starts no second delivery beside the first, which would find her no
    // longer expecting and log its failure.
    carryByHead("mum", partOf("DeliveryBed", "Sleeper") + Vector2(-2.5f, -1.5f));
    carryByHead("mum", partOf("DeliveryBed", "Sleeper"));
    ASSERT_EQ(placeOf("mum"), "DeliveryBed/Sleeper");

    // The ultrasound shows her baby while the probe is carried over her tummy.
    EXPECT_TRUE(scan(true)) << "the baby";

    // The clock runs for half a minute, and then its reward is taken.
    stepSeconds(31);
    player.tap("Claim");
    stepSeconds(3);
    EXPECT_EQ(placeOf("newborn"), "LeftCot/Sleeper");
    EXPECT_FALSE(door.isBlocked());
    EXPECT_TRUE(door.isAnyDoorOpened().value().isOpen);
    EXPECT_TRUE(scan(false)) << "Now only her tummy.";
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_EQ(placeOf("newborn"), "LeftCot/Sleeper");
    EXPECT_EQ(placeOf("mum"), "DeliveryBed/Sleeper");
    stepSeconds(2);
    EXPECT_FALSE(thing("DeliveryDoor").GetProperty<Door>()->isBlocked()) << "She is no longer expecting.";
}

TEST_F(MachinesTest, TheSampleShowsItsGermsInTheTestingMachineAndStaysThereAfterARestart) {
    showMap();
    visit("ClinicWards");
    lookAt(10, 20);
    stepSeconds(1);
    carryByHead("midwife", Vector2(9.1f, -3.1f + 7.8f));
    const auto germs = [] { return thing("TestingMachine").sceneObject().find("Screen/Germs")->isActiveSelf(); };
    EXPECT_FALSE(germs());
    drop("sample_tube", partOf("TestingMachine", "Slot") + Vector2(0, -0.2f));
    ASSERT_EQ(placeOf("sample_tube"), "TestingMachine");
    stepSeconds(1);
    EXPECT_TRUE(germs());
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_EQ(placeOf("sample_tube"), "TestingMachine");
    stepSeconds(1);
    EXPECT_TRUE(germs());
}

// Seen whole above the midwife's head, the testing machine answers a bare finger: its screen jumps and it hums.
TEST_F(MachinesTest, TheTestingMachineIsSeenWholeAndATapMakesItsScreenJumpAndHum) {
    showMap();
    visit("ClinicWards");
    lookAt(10, 20);
    stepSeconds(1);
    Init& machine = thing("TestingMachine");
    const Vector2 middle = machine.position2D() + Vector2(0, machine.currentSortingData().collisionSize().y / 2);
    // Nothing else takes a finger anywhere on it.
    for (const Vector2& offset :
         {Vector2(-0.5f, -0.4f), Vector2(0.5f, -0.4f), Vector2(-0.5f, 0.4f), Vector2(0.5f, 0.4f)}) {
        const Vector2 corner = middle + offset;
        ASSERT_TRUE(drive::isOnScreen(screen(corner))) << offset.x << "," << offset.y;
        const auto touched = engine::collisionWorld().overlapPoint(corner);
        const auto foremost = std::ranges::find_if(
            touched, [](const Handle<engine::Collider>& collider) { return drive::gameThingOf(*collider) != nullptr; });
        ASSERT_NE(foremost, touched.end()) << offset.x << "," << offset.y;
        EXPECT_EQ(drive::gameThingOf(**foremost), &machine.sceneObject()) << offset.x << "," << offset.y;
    }
    engine::SceneObject& screenPart = *machine.sceneObject().find("Screen");
    const auto humming = [] {
        return std::ranges::any_of(
            app().scenes().components<engine::AudioSource>(), [](const engine::AudioSource* source) {
                return source->isPlaying() && source->clip() && source->clip()->address() == "examination/scan";
            });
    };
    EXPECT_FALSE(humming());
    player.tap(screen(middle));
    float grewTo = 1;
    bool hummed = false;
    for (int frame = 0; frame < 30; ++frame) {
        step();
        grewTo = std::max(grewTo, screenPart.transform().localScale().x);
        hummed = hummed || humming();
    }
    EXPECT_GT(grewTo, 1.05f);
    EXPECT_TRUE(hummed);
    stepSeconds(1);
    EXPECT_NEAR(screenPart.transform().localScale().x, 1, 1e-3f) << "It settles back.";
}

TEST_F(MachinesTest, TheDripStandsNeedleOnTheNurseFillsTheBagAndShowsHerPulse) {
    showMap();
    visit("ClinicWards");
    lookAt(-10, 20);
    stepSeconds(1);
    const auto monitorOn = [] { return thing("DripStand").sceneObject().find("Monitor/On")->isActiveSelf(); };
    const auto pulse = [] {
        return thing("DripStand").sceneObject().find("Monitor/On/Pulse")->component<engine::TextMesh>()->text();
    };
    const auto blood = [] { return thing("blood_bag").GetProperty<LiquidContainer>()->fillAmount(); };
    EXPECT_FALSE(monitorOn());
    drop("blood_bag", partOf("DripStand", "Hook"));
    ASSERT_EQ(placeOf("blood_bag"), "DripStand/Hook");
    stepSeconds(1);
    EXPECT_EQ(blood(), 0) << "Nobody is on the needle yet.";

    give("DripNeedle", "nurse", "Figure/Head/Perch");
    ASSERT_EQ(placeOf("DripNeedle"), "nurse");
    const float before = blood();
    EXPECT_GT(before, 0);
    stepSeconds(2);
    EXPECT_TRUE(monitorOn());
    const int shown = std::stoi(pulse());
    EXPECT_GE(shown, 68);
    EXPECT_LE(shown, 88);
    EXPECT_NEAR(blood() - before, 0.2f, 0.02f) << "A tenth of the bag a second.";

    drop("DripNeedle", partOf("DripStand", "Hook") + Vector2(0.2f, -1.5f));
    EXPECT_NE(placeOf("DripNeedle"), "nurse");
    const float kept = blood();
    stepSeconds(1);
    EXPECT_FALSE(monitorOn());
    EXPECT_EQ(pulse(), "---");
    EXPECT_FLOAT_EQ(blood(), kept) << "The filling stops where it was.";
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_EQ(placeOf("blood_bag"), "DripStand/Hook");
    EXPECT_NEAR(blood(), kept, 1e-3f);
}

TEST_F(MachinesTest, TheDripStandCarriedAcrossTheWardIsFoundThereAfterARestart) {
    showMap();
    visit("ClinicWards");
    lookAt(-8, 20);
    stepSeconds(1);
    const Vector2 authored = thing("DripStand").position2D();
    ASSERT_TRUE(player.reach("DripStand")) << "x " << cameraX();
    // Taken where a finger reaches it, and carried a few steps along the ward.
    const Vector2 from = *player.reach("DripStand");
    const Vector2 by = screen(authored + Vector2(3.3f, 0)) - screen(authored);
    player.down(0, from);
    step(15);
    for (int frame = 1; frame <= 40; ++frame) {
        player.move(0, from + by * (frame / 40.f));
    }
    step(15);
    player.up(0);
    stepSeconds(1.5f);
    const std::string surface = lyingOn("DripStand");
    ASSERT_NE(surface, "nothing");
    const Vector2 left = thing("DripStand").position2D();
    ASSERT_GT(glm::distance(left, authored), 1) << "It was carried away from where it stood.";
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_EQ(lyingOn("DripStand"), surface);
    const Vector2 found = thing("DripStand").position2D();
    EXPECT_LT(glm::distance(found, left), 0.05f)
        << "left at (" << left.x << ", " << left.y << "), found at (" << found.x << ", " << found.y << ")";
}

TEST_F(MachinesTest, LeavingDuringADeliveryEndsItAndItGoesOnAtTheNextVisit) {
    showMap();
    visit("ClinicWards");
    lookAt(5, 20);
    stepSeconds(1);
    carryByHead("mum", partOf("DeliveryBed", "Sleeper"));
    ASSERT_EQ(placeOf("mum"), "DeliveryBed/Sleeper");
    stepSeconds(4);
    ASSERT_TRUE(thing("DeliveryDoor").GetProperty<Door>()->isBlocked());
    // Away from the Clinic for longer than the clock runs: the delivery of that visit is gone with its room.
    leave();
    visit("ClinicGroundFloor");
    stepSeconds(40);
    leave();

    visit("ClinicWards");
    lookAt(5, 20);
    stepSeconds(2);
    EXPECT_TRUE(thing("DeliveryDoor").GetProperty<Door>()->isBlocked())
        << "Still expecting on the bed: it starts again.";
    player.tap("Claim");
    stepSeconds(3);
    EXPECT_EQ(placeOf("newborn"), "LeftCot/Sleeper");
    EXPECT_FALSE(thing("DeliveryDoor").GetProperty<Door>()->isBlocked());
}

TEST_F(MachinesTest, AMotherWhoIsGoneEndsTheDeliveryWithTheDoorOpen) {
    showMap();
    visit("ClinicWards");
    lookAt(5, 20);
    stepSeconds(1);
    carryByHead("mum", partOf("DeliveryBed", "Sleeper"));
    stepSeconds(4);
    const Door& door = *thing("DeliveryDoor").GetProperty<Door>();
    ASSERT_TRUE(door.isBlocked());
    Spawning::Destroy(thing("mum"), *commonArgs().resolver, Spawning::DeletePurpose::ForceDestroy, 0);
    stepSeconds(2);
    EXPECT_FALSE(door.isBlocked());
    EXPECT_TRUE(door.isAnyDoorOpened().value().isOpen);
}

TEST_F(MachinesTest, ABirthThatGivesNoBabyEndsWithTheDoorUnlockedAndOpen) {
    showMap();
    visit("ClinicWards");
    lookAt(5, 20);
    stepSeconds(1);
    carryByHead("mum", partOf("DeliveryBed", "Sleeper"));
    stepSeconds(4);
    const Door& door = *thing("DeliveryDoor").GetProperty<Door>();
    ASSERT_TRUE(door.isBlocked());
    // Her baby's template has gone missing meanwhile.
    SpineCharacter& mum = *thing("mum").GetProperty<SpineCharacter>();
    auto lost = std::make_shared<BabySaveDataResolved>(*mum.pregnancyBabyData());
    lost->babyTemplate = SpineCharacterAddressableRef("characters/no_such_baby");
    mum.SetPregnancyData(lost);

    stepSeconds(31);
    player.tap("Claim");
    stepSeconds(3);
    EXPECT_FALSE(door.isBlocked());
    EXPECT_TRUE(door.isAnyDoorOpened().value().isOpen);
    EXPECT_EQ(log.take("Something went wrong, baby is null."), 1);
    EXPECT_GE(log.take("Failed to spawn baby from"), 1);
    log.takeErrors();
}

} // namespace
} // namespace dv::game
