// The garden and the workshop: reached by sliding the map, played in, and found as they were left.

#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/collider.h"
#include "engine/particles/particle_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/skeleton/rig.h"
#include "engine/skeleton/world_skeleton.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/panel_in_sight.h"
#include "game/characters/character.h"
#include "game/clickables/click_draggable.h"
#include "game/clickables/clickable_interface.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/floor_manager.h"
#include "game/health/diseases.h"
#include "game/hud/emotions_menu_hooks.h"
#include "game/hud/ui_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/props/door.h"
#include "game/room_editor/room_editor_state.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapping.h"
#include "game/spawners/object_spawner.h"
#include "game/surfaces/surface_interface.h"
#include "kit/buttons/ui_button.h"
#include "services/bundles/game_scene_settings.h"
#include "support/game/play_test.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <map>
#include <set>
#include <tuple>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class PlacesTest : public test::PlayTest {
protected:
    static std::string nameOf(const Init& object) {
        const auto spawned = object.objectId().AsSpawnableObjectId();
        return spawned ? spawned->instanceId.v : object.holder().sceneObjectId().v;
    }
    /// The holder or the surface that has it.
    static std::string placeOf(std::string_view name) {
        if (const auto holder = holderObjectOf(thing(name))) {
            return nameOf(*holder);
        }
        const auto surface = thing(name).IsSnappedToSurface();
        return surface ? nameOf(surface->GetInit()) : "nothing";
    }

    /// Opens the wards with the view at the nursery's end, where the midwife stands, and gives her.
    const Init& theMidwifeAtTheNurserysEnd() {
        showMap();
        visit("ClinicWards");
        lookAt(12, 20, 8);
        stepSeconds(1);
        return thing("midwife");
    }

    /// Pans along the top of the screen, where nothing is in the way.
    /// The same, as far as it goes.
    void panRight() {
        for (int pans = 0; pans < 6; ++pans) {
            const float before = cameraX();
            player.drag(Vector2(1040, 700), Vector2(240, 700));
            if (std::abs(cameraX() - before) < 0.05f) {
                return;
            }
        }
    }
    /// Carries somebody by the head until the hips are at `to`, and lets go.
    void carry(std::string_view name, Vector2 to) {
        Vector2 finger = partOf(name, "Figure/Head/Grip") + Vector2(0, 0.25f);
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to - partOf(name, "Hips")) * 0.15f;
            player.move(0, screen(finger));
        }
        step(15);
        EXPECT_EQ(placeOf(name), "nothing") << name << " is carried";
        EXPECT_LT(glm::distance(partOf(name, "Hips"), to), 0.2f) << name;
        player.up(0);
        stepSeconds(2);
    }
    /// Lets go of it high over the floor whose middle is at `floorY`, at `x`.
    void dropFromHigh(std::string_view name, float x, float floorY) { carry(name, {x, floorY + 0.5f}); }
    /// Picks a thing up by its middle, steers it until its foot is at `to`, and lets go.
    void carryByFoot(std::string_view name, Vector2 to) {
        const Vector2 grip = thing(name).currentSortingData().WorldPosForCollisionCenter2D(thing(name).transform()) -
                             thing(name).position2D();
        Vector2 finger = thing(name).position2D() + grip;
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to - thing(name).position2D()) * 0.15f;
            player.move(0, screen(finger));
        }
        step(15);
        ASSERT_LT(glm::distance(thing(name).position2D(), to), 0.1f) << name;
        player.up(0);
        stepSeconds(1.5f);
    }
    /// Takes somebody lying down by her face and carries her towards `to` in small steps: once she has stood up, her
    /// body hangs below the finger all the way, and the finger is on her face. Gives where the finger is; it is still
    /// down.
    Vector2 expectHangingFromTheFinger(std::string_view name, Vector2 to) {
        Vector2 finger = partOf(name, "Figure/Head/Grip") + Vector2(0, 0.1f);
        const Vector2 lying = partOf(name, "Figure/Body/Top") - finger;
        EXPECT_GT(std::abs(lying.x), 0.5f) << "She lies with her body beside her face.";
        player.down(0, screen(finger));
        step(20);
        EXPECT_EQ(placeOf(name), "nothing");
        for (int frame = 0; frame < 40; ++frame) {
            finger += (to - finger) * 0.1f;
            player.move(0, screen(finger));
            step(1);
            const Vector2 body = partOf(name, "Figure/Body/Top") - finger;
            const Vector2 face = partOf(name, "Figure/Head/Grip") - finger;
            EXPECT_LT(std::abs(body.x), 0.5f) << "frame " << frame << ": her body is beside the finger";
            EXPECT_LT(body.y, -0.6f) << "frame " << frame;
            EXPECT_LT(glm::length(face), 0.45f) << "frame " << frame << ": the finger is off her face";
        }
        return finger;
    }
    /// Somebody new, let fall on the wards' floor just before `bed`, once she stands there. Gives her name.
    std::string aPatientBefore(Vector2 bed) {
        const auto spawned =
            Spawning::Spawn(Vector3(bed.x + 2.5f, bed.y - 0.5f, 0), {"characters/child"}, commonArgs(), {.fall = true});
        EXPECT_TRUE(spawned);
        stepSeconds(1);
        return spawned ? nameOf(spawned->interactableInit()) : std::string();
    }
    /// At each of the wards' beds in turn, with the view on it, with somebody new standing before it, and how high her
    /// hips are over her place.
    void atEachWardsBed(
        const std::function<void(const char* name, Vector2 bed, const std::string& patient, float hips)>& atTheBed) {
        showMap();
        visit("ClinicWards");
        for (const char* name : {"MintBed", "PinkBed"}) {
            SCOPED_TRACE(name);
            const Vector2 bed = thing(name).position2D();
            lookAt(bed.x);
            const std::string patient = aPatientBefore(bed);
            ASSERT_FALSE(patient.empty());
            atTheBed(name, bed, patient, partOf(patient, "Hips").y - thing(patient).position2D().y);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    static float depthOf(std::string_view name) { return thing(name).transform().position().z; }
    /// How much of a thing's box that on the floor under it, other than people and rugs, leave in sight before it.
    static float shownPart(const Init& object) {
        std::vector<Bounds> before;
        for (const Handle<Init>& other : object.IsSnappedToSurface()->snappedObjects()) {
            const auto behavior = other ? other->backing().surfaceCutoutsBehavior() : SurfaceCutoutsBehavior{};
            if (other && other.get() != &object && !other->isCharacter() &&
                behavior != SurfaceCutoutsBehavior::ItemsLikeCharacter &&
                behavior != SurfaceCutoutsBehavior::ItemsLikeCarpet &&
                other->transform().position().z < object.transform().position().z) {
                before.push_back(other->currentSortingData().ToBounds(other->transform()));
            }
        }
        return shownOf(object.currentSortingData().ToBounds(object.transform()), before);
    }
};

TEST_F(PlacesTest, TheGardenIsReachedOverTheMapAndWhatIsDroppedThereLandsOnTheLawnAndStays) {
    showMap();
    EXPECT_FALSE(player.reach("GardenLawn")) << "the garden is past the screen's right edge";
    visit("GardenLawn");
    EXPECT_EQ(commonArgs().gameSceneSettings().sceneAddress().value, "garden");

    // Rosa stands by the gate. Let go of high over the hedge, she falls onto the lawn.
    dropFromHigh("rosa", -9.5f, 0);
    EXPECT_EQ(placeOf("rosa"), "LawnGround");
    const Vector2 landed = thing("rosa").position2D();
    EXPECT_NEAR(landed.x, -9.5f, 0.5f);
    EXPECT_LT(landed.y, -1.8f) << "she stands on the lawn, not in the air";

    // The lawn is wider than the other floors: it pans on past them, to the shed.
    panRight();
    EXPECT_GT(cameraX(), 12.f);
    leave();

    restart();
    showMap();
    visit("GardenLawn");
    EXPECT_EQ(placeOf("rosa"), "LawnGround");
    EXPECT_LT(glm::distance(thing("rosa").position2D(), landed), 0.01f);
}

// Each place draws from its own pages and the shared ones: the Clinic's story book and vase, which Home's living room
// has too, would load the living room's whole page beside them, the new house's table lamp, book and teapot the
// bedroom's, the living room's and the café's, the garden's lemonade the kitchen's, and the teddy, the bunny, the boat,
// the cushion, the plant and the speaker in Home's bedrooms the kitchen's, the living room's and the music's.
TEST_F(PlacesTest, APlaceLoadsNoPageOfAnotherRoomWhereverTheViewIsPanned) {
    const std::pair<const char*, std::vector<std::string>> places[]{
        {"ClinicGroundFloor", {"living_room"}},
        {"HomeFirstFloor", {"kitchen", "living_room", "music"}},
        {"NewHouseGroundFloor", {"bedroom", "living_room", "cafe"}},
        {"NewHouseUpstairs", {"bedroom", "living_room", "cafe"}},
        {"GardenLawn", {"kitchen"}},
    };
    showMap();
    for (const auto& [floor, strangers] : places) {
        SCOPED_TRACE(floor);
        visit(floor);
        // What the last place drew goes from the device.
        step(engine::GlDevice::RELEASE_AFTER_UNLOAD_FRAMES + 1);
        std::set<std::string> loaded;
        const auto look = [&] {
            engine::renderSystem().capture();
            for (const engine::Texture* page : engine::screen().device().reloadables()) {
                const std::string& name = page->name();
                loaded.insert(name.substr(0, name.rfind('-')));
            }
        };
        look();
        // To one end of the floor and then to the other.
        for (const auto& [from, to] :
             {std::pair(Vector2(240, 700), Vector2(1040, 700)), std::pair(Vector2(1040, 700), Vector2(240, 700))}) {
            for (int pans = 0; pans < 8; ++pans) {
                const float before = cameraX();
                player.drag(from, to);
                look();
                if (std::abs(cameraX() - before) < 0.05f) {
                    break;
                }
            }
        }
        for (const std::string& stranger : strangers) {
            EXPECT_FALSE(loaded.contains(stranger)) << "A page of " << stranger << " was loaded.";
        }
        leave();
    }
}

TEST_F(PlacesTest, TheWorkshopsInventorRidesTheLiftUpstairsAndIsFoundThereAfterARestart) {
    static constexpr float UPSTAIRS = 7.8f;
    showMap();
    visit("WorkshopGroundFloor");
    EXPECT_EQ(commonArgs().gameSceneSettings().sceneAddress().value, "workshop");
    dropFromHigh("inventor", -4.5f, 0);
    EXPECT_EQ(placeOf("inventor"), "LabGround");

    lookAt(0, 20);
    carry("inventor", {0, -0.6f});
    ASSERT_EQ(placeOf("inventor"), "Cabin");
    player.tap("FloorUp");
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
    stepSeconds(4);
    EXPECT_NEAR(thing("inventor").position2D().y, UPSTAIRS - 1.6f, 0.3f);
    dropFromHigh("inventor", 4, UPSTAIRS);
    EXPECT_EQ(placeOf("inventor"), "UpstairsLabGround");
    const Vector2 landed = thing("inventor").position2D();
    EXPECT_LT(landed.y, UPSTAIRS - 1.8f) << "he stands on the upper floor, not in the air";
    leave();

    // The map's button for the upper floor opens it.
    restart();
    showMap();
    visit("WorkshopUpstairs");
    EXPECT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 1);
    EXPECT_EQ(placeOf("inventor"), "UpstairsLabGround");
    EXPECT_LT(glm::distance(thing("inventor").position2D(), landed), 0.01f);
}

// In every location with a wagon, it is drawn among what stands on the floor by the depth of its road: what stands
// nearer covers it, and it covers what stands further back.
TEST_F(PlacesTest, TheWagonCoversWhatStandsBehindItsRoadAndWhatStandsBeforeItCoversTheWagon) {
    const auto drawOrderOf = [](const engine::Renderer& renderer) {
        return engine::DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                                 renderer.serial()};
    };
    showMap();
    // Elsewhere the road runs along the back of the floor, where what is let go behind it comes to stand before it.
    // What is let go higher, over the wagon's side, goes into the wagon: what is let go behind it is let go so low
    // among its wheels that the foot that a fall starts from is below the side.
    for (const auto& [floor, hasRoomBehind] :
         {std::pair{"HomeGroundFloor", false}, std::pair{"ClinicGroundFloor", true},
          std::pair{"NewHouseGroundFloor", true}, std::pair{"GardenLawn", false},
          std::pair{"WorkshopGroundFloor", false}}) {
        SCOPED_TRACE(floor);
        visit(floor);
        engine::SceneObject& transporter =
            *commonArgs().floorManager->currentFloor().backing().sceneObject().find("Transporter");
        const Vector2 road(transporter.transform().position());
        lookAt(road.x);
        stepSeconds(2);
        std::vector<Init*> standing;
        for (const auto& [kind, at] :
             {std::pair{"characters/child", Vector2(-0.7f, -0.5f)}, std::pair{"playroom/ball", Vector2(0.6f, -0.4f)},
              std::pair{"playroom/ball", Vector2(-0.3f, 0.05f)}, std::pair{"characters/child", Vector2(0.4f, 0.05f)}}) {
            const auto spawned = Spawning::Spawn(Vector3(road + at, 0), {kind}, commonArgs(), {.fall = true});
            ASSERT_TRUE(spawned);
            standing.push_back(&spawned->interactableInit());
        }
        stepSeconds(2);
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("{}_wagon.png", floor));
        }
        int inFront = 0;
        int behind = 0;
        for (const Init* one : standing) {
            const float y = one->sortingPosition().worldPos().y;
            SCOPED_TRACE(format("{} at y = {:.2f}, the road at {:.2f}", one->name(), y, road.y));
            EXPECT_GT(std::abs(y - road.y), 0.005f) << "it stands on the road";
            const bool isBehind = y > road.y;
            for (const engine::Renderer* own : one->sceneObject().componentsInChildren<engine::Renderer>()) {
                for (const engine::Renderer* wagon : transporter.componentsInChildren<engine::Renderer>()) {
                    if (!own->isVisible() || !wagon->isVisible() ||
                        !own->bounds().rect().overlaps(wagon->bounds().rect())) {
                        continue;
                    }
                    ++(isBehind ? behind : inFront);
                    if (isBehind) {
                        EXPECT_TRUE(drawOrderOf(*own).isBehind(drawOrderOf(*wagon)))
                            << own->sceneObject().path() << " over " << wagon->sceneObject().path();
                    } else {
                        EXPECT_TRUE(drawOrderOf(*wagon).isBehind(drawOrderOf(*own)))
                            << wagon->sceneObject().path() << " over " << own->sceneObject().path();
                    }
                }
            }
        }
        EXPECT_GT(inFront, 0) << "Nothing stands before the wagon.";
        if (hasRoomBehind) {
            EXPECT_GT(behind, 0) << "Nothing stands behind the wagon.";
        }
        for (Init* one : standing) {
            Spawning::Destroy(*one, *commonArgs().resolver, Spawning::DeletePurpose::ForceDestroy);
        }
        stepSeconds(1);
        leave();
    }
}

// In every location the wagon answers a finger that takes it at once, as whatever else a finger picks up does, with the
// sound of being taken: it stays on its road and grows no bigger, so without a sound it showed nothing at all, and a
// tap on it went unanswered.
TEST_F(PlacesTest, TheWagonAnswersAFingerThatTakesItWithASound) {
    const auto isSounding = [](std::string_view clip) {
        return std::ranges::any_of(app().scenes().components<engine::AudioSource>(),
                                   [clip](const engine::AudioSource* source) {
                                       return source->isPlaying() && source->clip() && source->clip()->name() == clip;
                                   });
    };
    showMap();
    for (const char* floor :
         {"HomeGroundFloor", "ClinicGroundFloor", "NewHouseGroundFloor", "GardenLawn", "WorkshopGroundFloor"}) {
        SCOPED_TRACE(floor);
        visit(floor);
        const engine::SceneObject& transporter =
            *commonArgs().floorManager->currentFloor().backing().sceneObject().find("Transporter");
        lookAt(transporter.transform().position().x);
        // It has driven in, and the squeak of its arrival is over.
        stepSeconds(3);
        Option<Vector2> wagon;
        for (const drive::Touchable& touchable : player.touchables()) {
            if (touchable.object && touchable.object->name() == "wagon" && touchable.point && !touchable.isCovered) {
                wagon = touchable.point;
            }
        }
        ASSERT_TRUE(wagon);
        ASSERT_FALSE(isSounding("pick_up"));
        player.down(0, *wagon);
        step(2);
        EXPECT_TRUE(isSounding("pick_up"));
        player.up(0);
        stepSeconds(1);
        leave();
    }
}

// At the Clinic's wagon stop, nothing that stays where it stands on the floor nearer than the wagon's road covers
// any of the wagon, nor so whoever rides in it: the café's left chair stood across the wagon's front end, over its
// wheel and the legs of a child standing in it.
TEST_F(PlacesTest, NothingThatStaysWhereItStandsBeforeTheClinicsWagonCoversTheWagonOrWhoeverRidesInIt) {
    showMap();
    visit("ClinicGroundFloor");
    engine::SceneObject& transporter =
        *commonArgs().floorManager->currentFloor().backing().sceneObject().find("Transporter");
    const Vector2 road(transporter.transform().position());
    lookAt(road.x);
    stepSeconds(3); // It drives in to its stop.
    const auto pictureOf = [](const engine::SceneObject& object) {
        Option<Rect> drawn;
        for (const engine::Renderer* renderer : object.componentsInChildren<engine::Renderer>()) {
            if (renderer->isVisible() && !dynamic_cast<const engine::ParticleRenderer*>(renderer) &&
                renderer->sceneObject().name() != "Shadow") {
                const Rect area = renderer->bounds().rect();
                drawn = drawn ? Rect::fromMinMax(glm::min(drawn->min(), area.min()), glm::max(drawn->max(), area.max()))
                              : area;
            }
        }
        return drawn;
    };
    const Option<Rect> wagon = pictureOf(*transporter.find("Road/wagon"));
    ASSERT_TRUE(wagon);
    // A child standing at either end of the wagon's bed, as far out as she stands in it.
    const engine::SceneObject& bed = *transporter.find("Road/wagon/Bed");
    std::vector<Rect> riders;
    for (const float end : {-1.f, 1.f}) {
        const Vector2 at = Vector2(bed.transform().position()) + Vector2(end, 0.3f);
        const auto spawned = Spawning::Spawn(Vector3(at, 0), {"characters/child"}, commonArgs(), {.fall = true});
        ASSERT_TRUE(spawned);
        stepSeconds(2);
        EXPECT_THAT(placeOf(nameOf(spawned->interactableInit())), testing::EndsWith("Bed")) << "at " << end;
        riders.push_back(*pictureOf(spawned->interactableInit().sceneObject()));
        Spawning::Destroy(spawned->interactableInit(), *commonArgs().resolver, Spawning::DeletePurpose::ForceDestroy);
        stepSeconds(1);
    }
    std::size_t looked = 0;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        if (!object || object->wasDestroyed() || !object->sceneObject().isActiveInHierarchy() ||
            !object->IsSnappedToSurface() || object->sortingPosition().worldPos().y >= road.y) {
            continue;
        }
        const Handle<IDraggable> draggable = object->GetProperty<IDraggable>();
        const auto where = draggable ? draggable->roomEditorEnableDragOverride() : None;
        if (draggable && (!where || hasFlag(*where, ObjectEnableDragFlags::NonRoomEditor))) {
            continue; // A finger moves it out of the way.
        }
        const Option<Rect> drawn = pictureOf(object->sceneObject());
        if (!drawn || drawn->xMax() < wagon->xMin() - 3 || drawn->xMin() > wagon->xMax() + 3) {
            continue;
        }
        ++looked;
        const std::string& name = object->holder().sceneObject().name();
        EXPECT_FALSE(drawn->overlaps(*wagon)) << name << " covers the wagon from " << drawn->xMin() << " to "
                                              << drawn->xMax() << ", the wagon reaching to " << wagon->xMax();
        for (const Rect& rider : riders) {
            EXPECT_FALSE(drawn->overlaps(rider))
                << name << " covers the rider, from " << rider.xMin() << " to " << rider.xMax();
        }
    }
    EXPECT_GE(looked, 1u) << "Nothing stands near the wagon's stop.";
}

// The Clinic's tiled floors meet edge to edge where the reception's wall meets the café's, under the wagon's stop:
// down the floor there the pictures show the tiles of one floor or the other. A strip of brown boards ran down it, as
// between Home's wooden floors, and looked like a gap between the two.
TEST_F(PlacesTest, TheClinicsTiledFloorsMeetWithNoStripOfBoardsBetweenThem) {
    showMap();
    visit("ClinicGroundFloor");
    // The light and the darker tiles of the reception and of the café.
    const std::vector<Color32> tiles{
        {240, 237, 247, 255}, {223, 217, 238, 255}, {253, 240, 224, 255}, {247, 203, 187, 255}};
    // A tile's own colour, or that colour in a shade, as under the wagon's shadow.
    const auto isTile = [&](Color32 pixel) {
        return std::ranges::any_of(tiles, [&](Color32 tile) {
            const float shade =
                static_cast<float>(pixel.r + pixel.g + pixel.b) / static_cast<float>(tile.r + tile.g + tile.b);
            const auto near = [&](std::uint8_t seen, std::uint8_t own) {
                return std::abs(static_cast<float>(seen) - shade * static_cast<float>(own)) <= 14;
            };
            return shade >= 0.7f && shade <= 1.03f && near(pixel.r, tile.r) && near(pixel.g, tile.g) &&
                   near(pixel.b, tile.b);
        });
    };
    const auto expectTilesAcross = [&](float meet, float floorY, std::string_view where) {
        lookAt(meet);
        stepSeconds(3);
        const engine::Image picture = engine::renderSystem().capture();
        const auto columnOf = [&](float x) { return static_cast<int>(std::lround(screen(Vector2(x, floorY)).x)); };
        // The rows of the floor's picture, whose back edge is the foot of the walls.
        const float back = screen(Vector2(meet, floorY + 0.8f)).y;
        const float front = screen(Vector2(meet, floorY - 0.8f)).y;
        int rows = 0;
        std::vector<std::string> strip;
        for (int y = static_cast<int>(std::max(0.f, std::min(back, front)));
             y < std::min(static_cast<float>(picture.height()), std::max(back, front)); ++y) {
            // Only where the floor shows on either side, clear of what stands on it.
            if (!isTile(picture.at(columnOf(meet - 0.45f), y)) || !isTile(picture.at(columnOf(meet + 0.45f), y))) {
                continue;
            }
            ++rows;
            for (const float across : {-0.08f, 0.f, 0.08f}) {
                if (const Color32 pixel = picture.at(columnOf(meet + across), y); !isTile(pixel)) {
                    strip.push_back(
                        format("row {} at {}: {},{},{}", y, across, int(pixel.r), int(pixel.g), int(pixel.b)));
                }
            }
        }
        EXPECT_TRUE(strip.empty()) << where << ": " << strip.size() << " pixels down the meet are no tile's, as "
                                   << strip.front();
        EXPECT_GT(rows, 20) << where << ": the floor should show on both sides of the meet.";
    };
    expectTilesAcross(2.2f, -2.7f, "ground floor");
}

TEST_F(PlacesTest, TheWorkshopsWorkbenchAndShelfHoldWhatIsPutOnTheirTopsAndTheFloorTakesWhatIsLetGoUnderThem) {
    // Where their tops are drawn.
    static constexpr float BENCH_TOP = -0.41f;
    static constexpr float SHELF_TOP = 0.56f;
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-7.6f, 20);

    // Let go over the bench, a block stands on its top where it was let go, in front of the bench.
    carryByFoot("chamber_block_sky", {-13, BENCH_TOP + 0.4f});
    EXPECT_EQ(placeOf("chamber_block_sky"), "LabWorkbench");
    EXPECT_NEAR(thing("chamber_block_sky").position2D().x, -13, 0.1f);
    EXPECT_NEAR(thing("chamber_block_sky").position2D().y, BENCH_TOP, 0.05f);
    EXPECT_LT(depthOf("chamber_block_sky"), depthOf("LabWorkbench")) << "it is drawn in front of the bench";
    // Under the top, between the legs, one falls to the floor.
    carryByFoot("chamber_block_sun", {-12.6f, -1.2f});
    EXPECT_EQ(placeOf("chamber_block_sun"), "LabGround");
    EXPECT_NEAR(thing("chamber_block_sun").position2D().x, -12.6f, 0.1f);
    EXPECT_LT(thing("chamber_block_sun").position2D().y, -1.8f);

    // The shelf over the foosball table takes the boot on its board.
    lookAt(7.6f, 20);
    carryByFoot("foosball_boot", {12.6f, SHELF_TOP + 0.5f});
    EXPECT_EQ(placeOf("foosball_boot"), "LabShelf");
    EXPECT_NEAR(thing("foosball_boot").position2D().x, 12.6f, 0.1f);
    EXPECT_NEAR(thing("foosball_boot").position2D().y, SHELF_TOP, 0.05f);
    EXPECT_LT(depthOf("foosball_boot"), depthOf("LabShelf")) << "it is drawn in front of the jars";

    struct Left {
        const char* name;
        const char* place;
        Vector2 at;
    };
    const std::vector<Left> left = {
        {"chamber_block_sky", "LabWorkbench", thing("chamber_block_sky").position2D()},
        {"chamber_block_sun", "LabGround", thing("chamber_block_sun").position2D()},
        {"foosball_boot", "LabShelf", thing("foosball_boot").position2D()},
    };
    leave();

    restart();
    showMap();
    visit("WorkshopGroundFloor");
    for (const Left& each : left) {
        EXPECT_EQ(placeOf(each.name), each.place) << each.name;
        EXPECT_LT(glm::distance(thing(each.name).position2D(), each.at), 0.01f) << each.name;
    }
}

// What is painted on the workshop's walls hangs clear of its lamps and of the fixtures on those walls: once the lamps
// hung nearer the middle of each floor, clear of the buttons at its ends, the left one upstairs hung over the top of
// the height chart and hid its star.
TEST_F(PlacesTest, WhatIsPaintedOnTheWorkshopsWallsHangsClearOfItsLampsAndFixtures) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> floors = {
        {"WorkshopGroundFloor",
         {"Window", "Pegboard", "GearsPoster", "LabLeftLamp", "LabRightLamp", "LabShelf", "MathBoard"}},
        {"WorkshopUpstairs",
         {"Window", "RocketPoster", "HeightChart", "NoticeBoard", "WallClock", "BottleShelf", "UpstairsLabLeftLamp",
          "UpstairsLabRightLamp", "UpstairsLabShelf", "LabFlaskCabinet"}},
    };
    showMap();
    for (const auto& [floor, names] : floors) {
        SCOPED_TRACE(floor);
        visit(floor);
        stepSeconds(1);
        // All that each draws, but for a lamp's glow and the motes in its light, which spread over the wall. The two
        // windows of a floor share a name.
        std::map<const engine::SceneObject*, std::pair<std::string, Rect>> drawn;
        for (engine::Renderer* renderer : engine::app().scenes().components<engine::Renderer>()) {
            if (!renderer->isActiveAndEnabled() || dynamic_cast<const engine::ParticleRenderer*>(renderer)) {
                continue;
            }
            for (const engine::SceneObject* up = &renderer->sceneObject(); up; up = up->parent()) {
                if (up->name() == "Glow" || up->name() == "Motes") {
                    break;
                }
                if (std::ranges::find(names, up->name()) == names.end()) {
                    continue;
                }
                const Rect area = renderer->bounds().rect();
                const auto [at, added] = drawn.emplace(up, std::pair(up->name(), area));
                if (!added) {
                    at->second.second = Rect::fromMinMax(glm::min(at->second.second.min(), area.min()),
                                                         glm::max(at->second.second.max(), area.max()));
                }
                break;
            }
        }
        for (const std::string& name : names) {
            EXPECT_TRUE(std::ranges::any_of(drawn, [&](const auto& each) { return each.second.first == name; }))
                << name << " is not drawn";
        }
        const auto inset = [](const Rect& area) {
            constexpr float RIM = 0.05f;
            return Rect::fromMinMax(area.min() + Vector2(RIM), area.max() - Vector2(RIM));
        };
        for (auto one = drawn.begin(); one != drawn.end(); ++one) {
            for (auto other = std::next(one); other != drawn.end(); ++other) {
                const auto& [oneName, oneArea] = one->second;
                const auto& [otherName, otherArea] = other->second;
                // Less the clear rim round each picture.
                EXPECT_FALSE(inset(oneArea).overlaps(inset(otherArea)))
                    << oneName << " from " << oneArea.ToString() << " overlaps " << otherName << " from "
                    << otherArea.ToString();
            }
        }
        leave();
    }
}

// What is let go over the nursery's floor behind the midwife, who stands at its right end, lands where her legs do not
// hide it and a finger takes it again: the toys let go there once her hands were full, or carried on towards the
// floor's right end, piled up behind her legs.
TEST_F(PlacesTest, WhatIsLetGoBehindTheMidwifeAtTheNurserysEndLandsWhereSheDoesNotHideIt) {
    const Init& midwife = theMidwifeAtTheNurserysEnd();
    const Vector2 feet = midwife.position2D();
    const Bounds body = midwife.currentSortingData().ToBounds(midwife.transform());
    // Her hands hold a toy each, so that what is let go over her falls.
    for (const auto& [id, hand] :
         {std::pair{"elephant", "Figure/HoldLeft/Hand"}, {"baby_bottle", "Figure/HoldRight/Hand"}}) {
        Init& toy = thing(id);
        // Her reach comes and goes while a toy is held at the side of her hand away from it, so a toy that she has
        // not taken is brought back and let go again a few frames later each time, until her hand has it.
        for (int attempt = 0; attempt < 8 && placeOf(id) != "nothing"; ++attempt) {
            pickUpAndCarry(toy, partOf("midwife", hand));
            step(10 + 3 * attempt);
            player.up(0);
            stepSeconds(1.5f);
        }
        ASSERT_EQ(placeOf(id), "nothing") << id << " is in her hand";
    }
    struct Drop {
        const char* toy;
        /// Where its foot is let go, from her feet.
        Vector2 at;
    };
    for (const Drop& drop :
         {Drop{"clinic_rubber_duck", {-0.4f, 0.4f}}, Drop{"moon_lamp", {0, 0.4f}}, Drop{"sample_tube", {1.5f, 0.4f}}}) {
        SCOPED_TRACE(drop.toy);
        Init& toy = thing(drop.toy);
        pickUpAndCarry(toy, feet + drop.at + middleOf(toy) - toy.position2D());
        step(10);
        player.up(0);
        stepSeconds(1.5f);
        const Vector2 at = toy.position2D();
        EXPECT_EQ(placeOf(drop.toy), "WardsGround") << at.x << ", " << at.y;
        const Bounds own = toy.currentSortingData().ToBounds(toy.transform());
        const bool inFront = at.y < feet.y;
        const bool beside = own.max().x < body.min().x || own.min().x > body.max().x;
        EXPECT_TRUE(inFront || beside) << "at (" << at.x << ", " << at.y << "), her feet at (" << feet.x << ", "
                                       << feet.y << ")";
        EXPECT_TRUE(player.reach(toy.sceneObject().name()));
    }
}

// A toy let go anywhere between the rails of a nursery's cot lies on its mattress: the spot where a baby is let go to
// lie there reached down over the mattress and hid it from a toy let go over it, which fell past the cot onto the floor
// in front, unless it was let go right on the mattress's top or beyond that spot's end.
TEST_F(PlacesTest, AToyLetGoBetweenTheRailsOfACotLiesOnItsMattress) {
    // Where the mattress's top and the rails' top are drawn, above the cot's foot.
    static constexpr float MATTRESS = 0.92f;
    static constexpr float RAILS = 1.6f;
    theMidwifeAtTheNurserysEnd();
    // The elephant lies at the left cot's head end, and the duck is let go over the other half. The midwife stands
    // before the right cot, and her hands would take it there; both cots are the same. She is taken aside first, before
    // the delivery bed, since the hand that reaches for what is carried near it comes over the left cot's foot end too.
    const Vector2 foot = thing("LeftCot").position2D();
    carryByHead("midwife", foot + Vector2(-3, -0.4f));
    ASSERT_LT(thing("midwife").position2D().x, foot.x - 2) << "She was not taken aside.";
    Init& duck = thing("clinic_rubber_duck");
    for (const Vector2& at : {Vector2(0.5f, MATTRESS + 0.3f), Vector2(0.2f, MATTRESS + 0.45f),
                              Vector2(0.4f, RAILS - 0.05f), Vector2(0.6f, MATTRESS + 0.15f)}) {
        SCOPED_TRACE(testing::Message() << "let go at (" << at.x << ", " << at.y << ") from the cot's foot");
        pickUpAndCarry(duck, foot + at + middleOf(duck) - duck.position2D());
        step(10);
        ASSERT_EQ(placeOf("clinic_rubber_duck"), "nothing") << "it is carried";
        player.up(0);
        stepSeconds(1.5f);
        EXPECT_EQ(placeOf("clinic_rubber_duck"), "LeftCot/Mattress");
        EXPECT_NEAR(duck.position2D().y, foot.y + MATTRESS, 0.05f);
        EXPECT_NEAR(duck.position2D().x, foot.x + at.x, 0.3f);
    }
    // Let go below the mattress, in front of the cot's lower bars, it falls to the floor before the cot.
    pickUpAndCarry(duck, foot + Vector2(0.2f, 0.5f) + middleOf(duck) - duck.position2D());
    step(10);
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_EQ(placeOf("clinic_rubber_duck"), "WardsGround");
}

// A patient let go behind the midwife at the nursery's end lands where at least half of her shows: she came down
// right behind the midwife, who hid all of her but her hair, as nothing kept people from standing behind people.
TEST_F(PlacesTest, APatientLetGoBehindTheMidwifeLandsWhereAtLeastHalfOfHerShows) {
    const Init& midwife = theMidwifeAtTheNurserysEnd();
    const Vector2 feet = midwife.position2D();
    const auto spawned =
        Spawning::Spawn(Vector3(feet.x - 3, feet.y, 0), {"characters/child"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(spawned);
    stepSeconds(1);
    const std::string patient = nameOf(spawned->interactableInit());
    const float hips = partOf(patient, "Hips").y - thing(patient).position2D().y;
    for (const Vector2& behind : {Vector2(0, 0.3f), Vector2(0.3f, 0.2f), Vector2(-0.15f, 0.15f)}) {
        SCOPED_TRACE(format("{}", behind));
        carryByHead(patient, feet + behind + Vector2(0, hips));
        const Init& her = thing(patient);
        ASSERT_EQ(placeOf(patient), "WardsGround");
        const Bounds own = her.currentSortingData().ToBounds(her.transform());
        const Bounds front = midwife.currentSortingData().ToBounds(midwife.transform());
        float shown = 1;
        if (midwife.transform().position().z < her.transform().position().z) {
            const float coveredX =
                std::max(0.f, std::min(own.max().x, front.max().x) - std::max(own.min().x, front.min().x));
            const float coveredY =
                std::max(0.f, std::min(own.max().y, front.max().y) - std::max(own.min().y, front.min().y));
            shown = 1 - coveredX * coveredY / (own.size().x * own.size().y);
        }
        EXPECT_GE(shown, 0.45f) << "at " << format("{}", her.position2D()) << ", her feet at " << format("{}", feet);
        EXPECT_TRUE(player.reach(her.sceneObject().name()));
    }
}

// Somebody let go before another person standing on Home's ground floor, or over her feet, lands where at least half
// of the other shows beside her or above her: she came down in front of the other and hid nearly all of her, as
// nothing kept people from standing before people.
TEST_F(PlacesTest, SomebodyLetGoBeforeAnotherPersonLandsWhereAtLeastHalfOfTheOtherShows) {
    showMap();
    visit("HomeGroundFloor");
    lookAt(-2);
    stepSeconds(1);
    const auto spawn = [&](float x) {
        const auto spawned =
            Spawning::Spawn(Vector3(x, -2.6f, 0), {"characters/grown_up"}, commonArgs(), {.fall = true});
        EXPECT_TRUE(spawned);
        stepSeconds(1);
        return nameOf(spawned->interactableInit());
    };
    const std::string standing = spawn(-1);
    const std::string visitor = spawn(-4);
    const Init& other = thing(standing);
    const Vector2 feet = other.position2D();
    const float hips = partOf(visitor, "Hips").y - thing(visitor).position2D().y;
    for (const Vector2& before : {Vector2(0, -0.3f), Vector2(0.2f, -0.5f), Vector2(-0.1f, -0.1f)}) {
        SCOPED_TRACE(format("{}", before));
        carryByHead(visitor, feet + before + Vector2(0, hips));
        const Init& her = thing(visitor);
        const Bounds own = her.currentSortingData().ToBounds(her.transform());
        const Bounds behind = other.currentSortingData().ToBounds(other.transform());
        const bool inFront = her.transform().position().z < other.transform().position().z;
        EXPECT_GE(inFront ? shownOf(behind, own) : shownOf(own, behind), 0.45f)
            << "at " << format("{}", her.position2D()) << ", the other's feet at " << format("{}", feet);
        EXPECT_LT(glm::distance(her.position2D(), feet + before), 1.5f);
        EXPECT_TRUE(player.reach(her.sceneObject().name()));
        EXPECT_TRUE(player.reach(other.sceneObject().name()));
    }
}

// Small things let go where others lie on the lawn, behind them or before them, land where each of them stays in
// sight: a cookie let go behind the football boot, a ball behind the picnic's banana and grapes and a cup before the
// cookie came down where what stood before them hid them, or they hid it, as there was nothing to keep them apart.
TEST_F(PlacesTest, SmallThingsLetGoWhereOthersLieOnTheLawnLandWhereEachStaysInSight) {
    showMap();
    visit("GardenLawn");
    struct Drop {
        const char* thing;
        /// Its foot is let go this far from the foot of that.
        const char* by;
        Vector2 at;
    };
    for (const Drop& drop :
         {Drop{"neighbours_cookie", "field_boot", {0, 0.07f}}, Drop{"basketball", "picnic_grapes", {-0.22f, 0.05f}},
          Drop{"neighbours_mitten", "basketball", {0, -0.07f}}}) {
        SCOPED_TRACE(drop.thing);
        lookAt((thing(drop.thing).position2D().x + thing(drop.by).position2D().x) / 2);
        carryByFoot(drop.thing, thing(drop.by).position2D() + drop.at);
        ASSERT_EQ(placeOf(drop.thing), "LawnGround");
        for (const char* name : {drop.thing, drop.by}) {
            EXPECT_GE(shownPart(thing(name)), 0.45f) << name << " at " << format("{}", thing(name).position2D());
        }
        EXPECT_TRUE(player.reach(thing(drop.thing).sceneObject().name()));
    }
    EXPECT_GE(shownPart(thing("picnic_banana")), 0.45f);
}

// A block let go high over one that stands at the back of the lawn, or a little in front of its back, falls onto it, as
// a child sees it, although the lawn, which keeps small things in sight of each other, would put it down in front of
// the other, and what is let go high over the lawn comes down at its back.
TEST_F(PlacesTest, ABlockLetGoHighOverOneNearTheBackOfTheLawnGoesOnIt) {
    showMap();
    visit("GardenLawn");
    lookAt(0.5f);
    stepSeconds(1);
    std::vector<std::string> blocks;
    for (const char* kind : {"playroom/block_leaf", "playroom/block_lilac"}) {
        const auto made =
            Spawning::Spawn(Vector3(blocks.empty() ? -0.3f : 1.3f, -3.2f, 0), {kind}, commonArgs(), {.fall = true});
        ASSERT_TRUE(made);
        blocks.push_back(nameOf(made->interactableInit()));
    }
    stepSeconds(1);
    for (const float foot : {-2.05f, -2.35f}) {
        carryByFoot(blocks[0], {0.5f, foot});
        ASSERT_EQ(placeOf(blocks[0]), "LawnGround");
        const Vector2 below = thing(blocks[0]).position2D();
        pickUpAndCarry(thing(blocks[1]), middleOf(thing(blocks[0])) + Vector2(0.1f, 1.5f));
        step(10);
        player.up(0);
        stepSeconds(1.5f);
        EXPECT_EQ(placeOf(blocks[1]), blocks[0])
            << "It lies at " << format("{}", thing(blocks[1]).position2D()) << ", the other at " << format("{}", below);
        // Off again, for the next.
        carryByFoot(blocks[1], {1.6f, -3.2f});
    }
}

// A thing let go low behind others lands where all that is drawn in front of it together leaves at least half of it
// in sight, with its middle, where a finger takes it, and them in sight as well: the new house's backpack let go behind
// the suitcase showed a fifth of itself above it, and the seeds let go behind the picnic's cheese, where the tutorial
// sets them down, showed only their top above the cheese and the burger, each of which alone left enough of them.
TEST_F(PlacesTest, AThingLetGoLowBehindOthersLandsWhereAllInFrontOfItTogetherLeaveItInSightAndInReach) {
    struct Drop {
        const char* floor;
        const char* thing;
        /// Its foot is let go this far from the foot of that.
        const char* by;
        Vector2 at;
    };
    showMap();
    for (const Drop& drop : {Drop{"NewHouseGroundFloor", "moving_backpack", "moving_suitcase", {0, 0.15f}},
                             Drop{"NewHouseGroundFloor", "moving_backpack", "moving_suitcase", {0.2f, 0.05f}},
                             Drop{"GardenLawn", "seed_bag_tomato", "picnic_cheese", {-0.2f, 0.1f}},
                             Drop{"GardenLawn", "seed_bag_tomato", "picnic_cheese", {0.1f, 0.05f}}}) {
        SCOPED_TRACE(format("{} by {}, {}", drop.thing, drop.by, drop.at));
        visit(drop.floor);
        lookAt(thing(drop.by).position2D().x);
        stepSeconds(1);
        const std::string surface = placeOf(drop.by);
        // The seeds wait in their stand, known by the name of their picture.
        const auto named = std::ranges::find_if(commonArgs().resolver->initToHolder(), [&](const auto& entry) {
            return entry.first && !entry.first->wasDestroyed() && entry.first->sceneObject().name() == drop.thing;
        });
        ASSERT_TRUE(find(drop.thing) || named != commonArgs().resolver->initToHolder().end());
        const std::string name = find(drop.thing) ? std::string(drop.thing) : nameOf(*named->first);
        carryByFoot(name, thing(drop.by).position2D() + drop.at);
        const Init& let = thing(name);
        ASSERT_EQ(placeOf(name), surface);
        EXPECT_LT(glm::distance(let.position2D(), thing(drop.by).position2D() + drop.at), 1.5f);
        for (const Handle<Init>& lying : let.IsSnappedToSurface()->snappedObjects()) {
            if (lying && !lying->isCharacter() &&
                lying->backing().surfaceCutoutsBehavior() == SurfaceCutoutsBehavior::RegularItem &&
                std::abs(lying->position2D().x - let.position2D().x) < 2) {
                EXPECT_GE(shownPart(*lying), 0.45f) << nameOf(*lying) << " at " << format("{}", lying->position2D());
            }
        }
        // A finger put on its middle takes it up again.
        const Vector2 landed = let.position2D();
        player.down(0, screen(middleOf(let)));
        step(15);
        const PickedUpObjects held = commonArgs().initParameters->pickedUpObjectsRx.value();
        EXPECT_TRUE(held.size() == 1 && held.front().get() == &let)
            << (held.empty() ? "nothing" : nameOf(*held.front())) << " was taken, at " << format("{}", landed);
        player.up(0);
        stepSeconds(1.5f);
        EXPECT_LT(glm::distance(let.position2D(), landed), 0.3f);
        leave();
    }
}

// Small things let go one after another at one spot before somebody standing on the lawn land where each of them
// stays in sight: the second came down where the first lay, and a third behind the two, where they hid it.
TEST_F(PlacesTest, SmallThingsLetGoAtOneSpotBeforeSomebodyLandWhereEachStaysInSight) {
    showMap();
    visit("GardenLawn");
    const float x = thing("neighbours_mitten").position2D().x + 3;
    lookAt(x - 1);
    stepSeconds(1);
    const auto spawned = Spawning::Spawn(Vector3(x, -2.8f, 0), {"characters/grown_up"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(spawned);
    stepSeconds(1.5f);
    const std::string person = nameOf(spawned->interactableInit());
    ASSERT_EQ(placeOf(person), "LawnGround");
    const Vector2 spot = thing(person).position2D() + Vector2(0.1f, -0.35f);
    std::vector<std::string> names;
    float from = x - 5;
    for (const char* kind : {"neighbours/things/mitten", "neighbours/things/flower", "neighbours/things/lemonade"}) {
        const auto made = Spawning::Spawn(Vector3(from += 1.2f, -3.3f, 0), {kind}, commonArgs(), {.fall = true});
        ASSERT_TRUE(made);
        stepSeconds(1);
        names.push_back(nameOf(made->interactableInit()));
    }
    for (const std::string& name : names) {
        carryByFoot(name, spot);
        ASSERT_EQ(placeOf(name), "LawnGround") << name;
        EXPECT_LT(glm::distance(thing(name).position2D(), spot), 1.5f) << name;
    }
    for (const std::string& name : names) {
        const Init& object = thing(name);
        const Bounds own = object.currentSortingData().ToBounds(object.transform());
        int shown = 0;
        constexpr int STEPS = 20;
        for (int column = 0; column < STEPS; ++column) {
            for (int row = 0; row < STEPS; ++row) {
                const Vector2 point = XY(own.min()) + XY(own.size()) * (Vector2(column, row) + 0.5f) / float(STEPS);
                shown += std::ranges::none_of(names, [&](const std::string& other) {
                    const Init& before = thing(other);
                    if (&before == &object || before.transform().position().z >= object.transform().position().z) {
                        return false;
                    }
                    const Bounds box = before.currentSortingData().ToBounds(before.transform());
                    return point.x > box.min().x && point.x < box.max().x && point.y > box.min().y &&
                           point.y < box.max().y;
                });
            }
        }
        EXPECT_GE(static_cast<float>(shown) / (STEPS * STEPS), 0.45f)
            << name << " at " << format("{}", object.position2D());
        EXPECT_TRUE(player.reach(object.sceneObject().name())) << name;
    }
}

// A patient carried by the head to a ward's bed and let go with her feet about its front, her face over its blanket,
// lies in it; let go further to the front, with her face below the blanket, she stands in front of it, where it does
// not hide her: she once stood in the narrow stretch of floor between the bed and the wall, where the bed and the
// nurse before it hid all but her hair, as what the bed stood on reached no further back than its front.
TEST_F(PlacesTest, APatientLetGoWithHerFeetAtTheFrontOfAWardsBedLiesInItAndFurtherToTheFrontStandsBeforeIt) {
    atEachWardsBed([&](const char* name, Vector2 bed, const std::string& patient, float hips) {
        for (const float feet : {-0.1f, 0.f, 0.1f, 0.25f}) {
            carryByHead(patient, bed + Vector2(0.3f, feet + hips));
            EXPECT_EQ(placeOf(patient), std::string(name) + "/Sleeper") << "let go " << feet << " behind its front";
        }
        carryByHead(patient, bed + Vector2(0.3f, hips - 1.5f));
        const Vector2 at = thing(patient).position2D();
        EXPECT_EQ(placeOf(patient), "WardsGround");
        EXPECT_LT(at.y, bed.y) << "she stands " << at.y - bed.y << " behind its front";
        EXPECT_GT(at.y, bed.y - 1.7f);
    });
}

// As each place begins, nothing that a finger takes lies wholly, or all but wholly, under other things, wherever the
// view is along its floor: a finger finds at least a tenth of each of them. Things are shipped where they lie, and one
// that others cover is lost to a child, who can neither see nor reach it.
TEST_F(PlacesTest, AsEachPlaceBeginsNothingLiesAllButWhollyUnderOtherThings) {
    showMap();
    for (const auto& [floor, from, to] : {std::tuple<const char*, float, float>{"HomeGroundFloor", -12, 12},
                                          {"HomeFirstFloor", -12, 12},
                                          {"HomeAttic", -12, 12},
                                          {"ClinicGroundFloor", -12, 12},
                                          {"ClinicWards", -12, 12},
                                          {"NewHouseGroundFloor", -12, 12},
                                          {"NewHouseUpstairs", -12, 12},
                                          {"GardenLawn", -16, 16},
                                          {"WorkshopGroundFloor", -12, 12},
                                          {"WorkshopUpstairs", -12, 12}}) {
        SCOPED_TRACE(floor);
        visit(floor);
        const std::map<std::string, FingersReach> best = sharesAFingerReachesAlong(from, to);
        ASSERT_FALSE(best.empty());
        for (const auto& [id, reach] : best) {
            EXPECT_GE(reach.share, 0.1f) << id << " is reached by a finger on " << reach.share * 100
                                         << "% of it, under " << fmt::format("{}", fmt::join(reach.under, ", "));
        }
        leave();
    }
}

// As each place begins, nobody stands where she hides more than half of a thing on the floor behind her: the
// nursery's wheelchair stood right behind the midwife at the floor's end, where only its handle and a wheel showed
// beside her skirt.
TEST_F(PlacesTest, AsEachPlaceBeginsNobodyStandsBeforeAThingOnTheFloorAndHidesMostOfIt) {
    showMap();
    for (const auto& [floor, grounds] :
         {std::pair<const char*, std::vector<const char*>>{"ClinicWards", {"WardsGround", "GroundFloorGround"}},
          {"HomeGroundFloor", {"GroundFloorGround", "FirstFloorGround", "AtticGround"}},
          {"NewHouseGroundFloor", {"NewHouseGroundGround", "NewHouseUpstairsGround"}},
          {"GardenLawn", {"LawnGround"}},
          {"WorkshopGroundFloor", {"LabGround", "UpstairsLabGround"}}}) {
        SCOPED_TRACE(floor);
        visit(floor);
        stepSeconds(1);
        for (const char* ground : grounds) {
            const LyingObjects lying = thing(ground).GetProperty<ISurface>()->snappedObjects();
            for (const Handle<Init>& object : lying) {
                if (!object || !object->objectId().AsSpawnableObjectId() || object->isCharacter()) {
                    continue;
                }
                const Bounds own = object->currentSortingData().ToBounds(object->transform());
                std::vector<Bounds> people;
                std::vector<std::string> names;
                for (const Handle<Init>& other : lying) {
                    if (!other || !other->isCharacter() ||
                        other->transform().position().z >= object->transform().position().z) {
                        continue;
                    }
                    const Bounds before = other->currentSortingData().ToBounds(other->transform());
                    if (shownOf(own, before) < 1) {
                        people.push_back(before);
                        names.push_back(nameOf(*other));
                    }
                }
                EXPECT_GE(shownOf(own, people), 0.5f)
                    << ground << ": " << nameOf(*object) << " at " << format("{}", object->position2D()) << " behind "
                    << format("{}", fmt::join(names, ", "));
            }
        }
        leave();
    }
}

// As each place begins, nobody stands right behind furniture on the floor that hides the middle of her: Theo once
// stood behind the living room's side table, the telephone on it before his tummy as if it were in his hands.
TEST_F(PlacesTest, AsEachPlaceBeginsNobodyStandsBehindAThingOnTheFloorThatHidesHerMiddle) {
    showMap();
    for (const char* floor :
         {"ClinicWards", "HomeGroundFloor", "NewHouseGroundFloor", "GardenLawn", "WorkshopGroundFloor"}) {
        SCOPED_TRACE(floor);
        visit(floor);
        stepSeconds(1);
        for (const auto& [address, copies] : commonArgs().resolver->spawnedInits()) {
            for (const Handle<Init>& person : copies) {
                if (!person || !person->isCharacter()) {
                    continue;
                }
                const Handle<ISurface> ground = person->IsSnappedToSurface();
                if (!ground) {
                    continue;
                }
                // The middle of her: the third of her height above her legs, from her hips to her shoulders.
                const Bounds whole = person->currentSortingData().ToBounds(person->transform());
                const Vector3 size(whole.size().x, whole.size().y / 3, whole.size().z);
                const Bounds middle =
                    Bounds::fromSize(whole.min() + Vector3(size.x / 2, whole.size().y / 2, size.z / 2), size);
                std::vector<Bounds> before;
                std::vector<std::string> names;
                for (const Handle<Init>& other : ground->snappedObjects()) {
                    if (!other || other->isCharacter() || !other->objectId().AsSpawnableObjectId() ||
                        other->transform().position().z >= person->transform().position().z) {
                        continue;
                    }
                    // What stands on it is before her too.
                    std::vector<Handle<Init>> parts{other};
                    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
                        const Handle<ISurface> on = object->IsSnappedToSurface();
                        for (const engine::SceneObject* above = on ? &on->GetInit().sceneObject() : nullptr; above;
                             above = above->parent()) {
                            if (above == &other->sceneObject()) {
                                parts.push_back(object);
                                break;
                            }
                        }
                    }
                    for (const Handle<Init>& part : parts) {
                        const Bounds box = part->currentSortingData().ToBounds(part->transform());
                        if (shownOf(middle, box) < 1) {
                            before.push_back(box);
                            names.push_back(nameOf(*part));
                        }
                    }
                }
                EXPECT_GE(shownOf(middle, before), 0.75f)
                    << nameOf(*person) << " at " << format("{}", person->position2D()) << " behind "
                    << format("{}", fmt::join(names, ", "));
            }
        }
        leave();
    }
}

// The teddy by the pink bed as the Clinic begins leaves the bubble of a sick patient lying in that bed in sight: on the
// bed's blanket it lay as high as the bubble beside her face, and was drawn over it.
TEST_F(PlacesTest, TheTeddyByThePinkBedLeavesTheBubbleOfASickPatientLyingThereInSight) {
    const Handle<DiseaseData> sniffles = engine::assets().load<DiseaseData>("health/diseases/sniffles");
    ASSERT_TRUE(sniffles);
    atEachWardsBed([&](const char* name, Vector2 bed, const std::string& patient, float hips) {
        if (std::string_view(name) != "PinkBed") {
            return;
        }
        carryByHead(patient, bed + Vector2(0.3f, hips));
        ASSERT_EQ(placeOf(patient), "PinkBed/Sleeper");
        thing(patient).GetProperty<SpineCharacter>()->diseasesControllerInit()->SetDiseaseData(sniffles);
        stepSeconds(1);
        const engine::Renderer& bubble =
            thing(patient).sceneObject().find("Marks/Sniffles/Bubble")->requireComponent<engine::Renderer>();
        ASSERT_TRUE(bubble.isActiveAndEnabled());
        const Rect marks = bubble.bounds().rect();
        for (const engine::Renderer* part :
             thing("clinic_teddy").sceneObject().componentsInChildren<engine::Renderer>(engine::Inactive::Skip)) {
            const Rect teddy = part->bounds().rect();
            if (teddy.width <= 0 || teddy.height <= 0) {
                continue;
            }
            EXPECT_FALSE(teddy.xMax() > marks.xMin() && teddy.xMin() < marks.xMax() && teddy.yMax() > marks.yMin() &&
                         teddy.yMin() < marks.yMax())
                << "the teddy's " << part->sceneObject().name() << " from (" << teddy.xMin() << ", " << teddy.yMin()
                << ") to (" << teddy.xMax() << ", " << teddy.yMax() << ") covers the bubble from (" << marks.xMin()
                << ", " << marks.yMin() << ") to (" << marks.xMax() << ", " << marks.yMax() << ")";
        }
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / "Places_teddy_by_a_sick_patient.png");
        }
    });
}

// A finger anywhere on the hair of a patient lying in a ward's bed takes her, though her hair spreads over the pillow
// past the head's box: by the mint bed a finger there took the bed or the medicine cabinet, by the pink bed the bed or
// the drip stand. The points are those of a grid over where her hair is drawn at which she is seen, and not what lies
// in front of her.
TEST_F(PlacesTest, AFingerOnTheHairOfAPatientLyingInAWardsBedTakesHer) {
    atEachWardsBed([&](const char* name, Vector2 bed, const std::string& patient, float hips) {
        // What lies on the bed is put on the floor before it first, as the germ on the mint bed's blanket: lying in
        // front of her, it takes a finger anywhere in its box, which reaches over hair that spreads far over the
        // pillow.
        for (const char* top : {"Cover", "Mattress"}) {
            for (const Handle<Init>& lying :
                 thing(std::string(name) + "/" + top).GetProperty<ISurface>()->snappedObjects()) {
                SnappingExts::UnsnapThisFromItsPlace(*lying, true, true);
                thing("WardsGround").GetProperty<ISurface>()->SnapSomethingToIt(*lying, true);
                lying->transform().setPosition(Vector3(bed + Vector2(1.5f, -1.4f), lying->transform().position().z));
            }
        }
        step();
        const auto layHerDown = [&] {
            carryByHead(patient, bed + Vector2(0.3f, hips));
            ASSERT_EQ(placeOf(patient), std::string(name) + "/Sleeper");
        };
        layHerDown();
        // Where her hair is drawn, by the pictures of its slots.
        engine::SceneObject& figure = *thing(patient).sceneObject().find("Figure");
        const auto& skeleton = figure.requireComponent<engine::WorldSkeleton>();
        Option<Rect> hair;
        for (const engine::SkeletonMesh::Piece& piece : skeleton.mesh().pieces()) {
            if (skeleton.rig()->slots()[piece.slot].name.starts_with("hair")) {
                const Vector2 low = XY(figure.transform().transformPoint(Vector3(piece.min, 0)));
                const Vector2 high = XY(figure.transform().transformPoint(Vector3(piece.max, 0)));
                const Rect drawn = Rect::fromMinMax(glm::min(low, high), glm::max(low, high));
                hair = hair ? Rect::fromMinMax(glm::min(hair->min(), drawn.min()), glm::max(hair->max(), drawn.max()))
                            : drawn;
            }
        }
        ASSERT_TRUE(hair) << "She has no hair.";
        constexpr int STEPS = 7;
        std::vector<Vector2> grid;
        for (int column = 0; column < STEPS; ++column) {
            for (int row = 0; row < STEPS; ++row) {
                grid.push_back(hair->min() + hair->size() * (Vector2(column, row) + 0.5f) / static_cast<float>(STEPS));
            }
        }
        // She is seen at a point where the screen shows something else without her, all around it, just before the
        // finger comes down there: she moves as she lies, and now and then does something of her own.
        const auto around = [&](const engine::Image& shot, Vector2 point) {
            std::vector<Color32> pixels;
            const Vector2 at = screen(point);
            for (int dy = -2; dy <= 2; dy += 2) {
                for (int dx = -2; dx <= 2; dx += 2) {
                    pixels.push_back(shot.at(int(at.x) + dx, int(at.y) + dy));
                }
            }
            return pixels;
        };
        stepSeconds(0.5f);
        std::size_t looked = 0;
        for (const Vector2& point : grid) {
            const engine::Image withHer = engine::renderSystem().capture();
            figure.setActive(false);
            const engine::Image withoutHer = engine::renderSystem().capture();
            figure.setActive(true);
            const std::vector<Color32> seen = around(withHer, point);
            const std::vector<Color32> behind = around(withoutHer, point);
            bool isSeen = true;
            for (std::size_t pixel = 0; pixel < seen.size(); ++pixel) {
                isSeen = isSeen && seen[pixel] != behind[pixel];
            }
            if (!isSeen) {
                continue;
            }
            ++looked;
            player.down(0, screen(point));
            step(20);
            const bool taken = thing(patient).GetProperty<IDraggable>()->IsDragged();
            player.up(0);
            stepSeconds(1);
            EXPECT_TRUE(taken) << "a finger at (" << point.x << ", " << point.y << ") on her hair, from ("
                               << hair->xMin() << ", " << hair->yMin() << ") to (" << hair->xMax() << ", "
                               << hair->yMax() << ")";
            if (placeOf(patient) != std::string(name) + "/Sleeper") {
                layHerDown();
            }
        }
        EXPECT_GE(looked, 8u) << "Little of her hair is seen.";
    });
}

// Lying in the parked ambulance, the patient is taken by her face and carried with the finger over the foot of the
// mint bed's blanket. She stands up as she leaves the stretcher, and hangs by her face from the finger, her body below
// it, where she once hung as far to the right of it as her middle lay from her face; let go there, she lies in the bed.
TEST_F(PlacesTest, APatientTakenOutOfTheAmbulanceByHerFaceHangsFromTheFingerAndLetGoOverAWardBedLiesInIt) {
    showMap();
    visit("ClinicWards");
    const std::string patient = "characters/child%zoe";
    ASSERT_TRUE(stepUntil([&] { return find(patient) && placeOf(patient) == "Ambulance/Bed"; }, 60 * 60));
    // Until the ambulance stands still, parked.
    Vector2 last = thing(patient).position2D();
    ASSERT_TRUE(stepUntil(
        [&] {
            stepSeconds(0.5f);
            const Vector2 now = thing(patient).position2D();
            return std::exchange(last, now) == now;
        },
        120));
    const Vector2 bed = thing("MintBed").position2D();
    const Vector2 finger = expectHangingFromTheFinger(patient, bed + Vector2(0.3f, 2.2f));
    player.up(0);
    stepSeconds(2);
    EXPECT_EQ(placeOf(patient), "MintBed/Sleeper") << "let go at " << format("{}", finger - bed) << " from the bed";
}

// A patient lying in a ward's bed, taken by her face, hangs by it from the finger as she is carried, her body below it.
TEST_F(PlacesTest, APatientTakenOutOfAWardBedByHerFaceHangsFromTheFinger) {
    showMap();
    visit("ClinicWards");
    const Vector2 bed = thing("PinkBed").position2D();
    lookAt(bed.x);
    const std::string patient = aPatientBefore(bed);
    ASSERT_FALSE(patient.empty());
    const float hips = partOf(patient, "Hips").y - thing(patient).position2D().y;
    carryByHead(patient, bed + Vector2(0.3f, hips));
    ASSERT_EQ(placeOf(patient), "PinkBed/Sleeper");
    expectHangingFromTheFinger(patient, bed + Vector2(3.5f, 1));
    player.up(0);
    stepSeconds(2);
}

// The tooth and apple pictures over the reception's desk hang above the back of the receptionist's chair, below which
// their frames' bottom edges went.
TEST_F(PlacesTest, TheReceptionsPicturesHangAboveTheBackOfTheReceptionistsChair) {
    showMap();
    visit("ClinicGroundFloor");
    const auto colliderOf = [](const std::string& id) {
        const std::vector<engine::Collider*> colliders = thing(id).sceneObject().components<engine::Collider>();
        return colliders.empty() ? throw std::runtime_error(id + " has no collider.") : colliders.front()->bounds();
    };
    const Bounds chair = colliderOf("ReceptionChair");
    for (const char* picture : {"ToothPicture", "ApplePicture"}) {
        EXPECT_GE(shownOf(colliderOf(picture), chair), 0.97f) << picture;
    }
}

// The café's chairs keep what is put on their cushions, as the waiting bench does, where a chair with only a place to
// sit let the sugar bowl fall to the floor in front of it; after a restart it is still there.
TEST_F(PlacesTest, WhatIsPutOnACafeChairsCushionStaysThereAfterARestart) {
    // The cushion's top, above the chair's foot.
    static constexpr float CUSHION = 0.84f;
    showMap();
    visit("ClinicGroundFloor");
    lookAt(thing("LeftCafeChair").position2D().x, 20);
    const std::vector<std::pair<const char*, const char*>> onChairs = {{"sugar_bowl", "LeftCafeChair"},
                                                                       {"clinic_vase", "RightCafeChair"}};
    std::vector<Vector2> left;
    for (const auto& [name, chair] : onChairs) {
        const Vector2 foot = thing(chair).position2D();
        carryByFoot(name, foot + Vector2(0, CUSHION + 0.3f));
        EXPECT_EQ(placeOf(name), std::string(chair) + "/Cushion") << name;
        EXPECT_NEAR(thing(name).position2D().x, foot.x, 0.1f) << name;
        EXPECT_NEAR(thing(name).position2D().y, foot.y + CUSHION, 0.05f) << name;
        EXPECT_LT(depthOf(name), depthOf(chair)) << name << " is drawn in front of the chair's back";
        left.push_back(thing(name).position2D());
    }
    // Somebody still sits down on a chair with a vase on its cushion, in front of the vase, which stays.
    const Vector2 seat = partOf("RightCafeChair", "Seat");
    // Ana is brought along from the reception a few steps at a time, each let go where she stands on the floor.
    for (int steps = 0; steps < 6 && thing("ana").position2D().x < seat.x - 4; ++steps) {
        const Vector2 hips = partOf("ana", "Hips");
        lookAt(hips.x + 2, 20);
        carryByHead("ana", hips + Vector2(3, 0));
    }
    lookAt((thing("ana").position2D().x + seat.x) / 2, 20);
    carryByHead("ana", seat + Vector2(0, 0.3f));
    EXPECT_EQ(placeOf("ana"), "RightCafeChair/Seat");
    EXPECT_LT(depthOf("ana"), depthOf("clinic_vase")) << "she sits in front of the vase";
    EXPECT_EQ(placeOf("clinic_vase"), "RightCafeChair/Cushion");
    EXPECT_LT(glm::distance(thing("clinic_vase").position2D(), left.back()), 0.01f);
    leave();

    restart();
    showMap();
    visit("ClinicGroundFloor");
    for (std::size_t each = 0; each < onChairs.size(); ++each) {
        const auto& [name, chair] = onChairs[each];
        EXPECT_EQ(placeOf(name), std::string(chair) + "/Cushion") << name;
        EXPECT_LT(glm::distance(thing(name).position2D(), left[each]), 0.01f) << name;
    }
}

class OpeningViewTest : public test::PlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = GetParam();
    }
};

TEST_P(OpeningViewTest, HomeAndTheClinicOpenAtTheLeftEndOfTheirFloorsUpTo16By9AndNeverPastIt) {
    const Vector2 size(GetParam());
    showMap();
    for (const std::string button : {"HomeGroundFloor", "ClinicGroundFloor"}) {
        visit(button);
        stepSeconds(1);
        const float border = commonArgs().floorManager->currentFloor().floorBorders().leftBorder->position().x;
        const float edge = commonArgs().cameraController().MainCamera().screenToWorld(Vector2(0, size.y / 2)).x;
        EXPECT_GE(edge, border - 0.05f) << button;
        if (size.x / size.y < 1.8f) {
            EXPECT_LT(edge, border + 0.3f) << button << ": the fridge and the entrance are seen whole";
        }
        leave();
    }
}

TEST_P(OpeningViewTest, TheGardenOpensAtTheLeftEndOfItsLawnOnEveryScreenWithTheHoopWhole) {
    const Vector2 size(GetParam());
    showMap();
    visit("GardenLawn");
    stepSeconds(1);
    const float border = commonArgs().floorManager->currentFloor().floorBorders().leftBorder->position().x;
    const float edge = commonArgs().cameraController().MainCamera().screenToWorld(Vector2(0, size.y / 2)).x;
    EXPECT_GE(edge, border - 0.05f);
    EXPECT_LT(edge, border + 0.3f) << "the view opens " << edge - border << " short of the lawn's end";
    const float hoop = screen(middleOf(thing("Hoop"))).x;
    EXPECT_GT(hoop, 120) << "the hoop stands at the screen's edge";
}

/// What the tests of the HUD over the world ask of the screen and of what lies on it.
class HudClearViews : public test::PlayTest {
protected:
    static Vector2 screenSize() { return Vector2(engine::screen().size()); }
    /// Whether a finger picks the thing up in play, where the room editor is not open.
    static bool picksUp(const Init& object) {
        const Handle<IDraggable> draggable = object.GetProperty<IDraggable>();
        const auto where = draggable ? draggable->roomEditorEnableDragOverride() : None;
        return draggable && (!where || hasFlag(*where, ObjectEnableDragFlags::NonRoomEditor));
    }
    /// The box on the screen over which a box of the world lies.
    static Rect onScreen(const Rect& world) {
        return Rect::fromMinMax(glm::min(screen(world.min()), screen(world.max())),
                                glm::max(screen(world.min()), screen(world.max())));
    }
    /// Where the renderers of a thing that are its own, and not those of the things that stand on it, lie on the
    /// screen. Empty when it draws nothing. With `picturesOnly`, only its opaque pictures count, and not the glow, the
    /// shadow or the sparkles about it.
    static Option<Rect> screenRectOfThing(const Init& object, bool picturesOnly = false) {
        Option<Rect> covered;
        for (engine::Renderer* renderer : object.sceneObject().componentsInChildren<engine::Renderer>()) {
            if (renderer->sceneObject().componentInParents<InteractableObjectHolder>() != &object.holder() ||
                !renderer->isActiveAndEnabled()) {
                continue;
            }
            if (picturesOnly) {
                const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(renderer);
                if (dynamic_cast<const engine::ParticleRenderer*>(renderer) || (sprite && sprite->color().a < 1)) {
                    continue;
                }
            }
            const Rect world = renderer->bounds().rect();
            const Vector2 low = glm::min(screen(world.min()), screen(world.max()));
            const Vector2 high = glm::max(screen(world.min()), screen(world.max()));
            covered = covered ? Rect::fromMinMax(glm::min(covered->min(), low), glm::max(covered->max(), high))
                              : Rect::fromMinMax(low, high);
        }
        return covered;
    }
    /// The HUD's buttons that lie over that part of the screen by more than a few pixels, by name.
    static std::vector<std::string> buttonsOver(const Rect& area, const std::function<bool(const Rect&)>& counts) {
        constexpr float SLACK = 4;
        std::vector<std::string> names;
        for (const Handle<engine::UiRect>& button : commonArgs().uiManager->shownButtons()) {
            const Rect hud = screenRectOf(*button);
            if (counts(hud) && area.xMax() > hud.xMin() + SLACK && area.xMin() < hud.xMax() - SLACK &&
                area.yMax() > hud.yMin() + SLACK && area.yMin() < hud.yMax() - SLACK) {
                names.push_back(button->sceneObject().name());
            }
        }
        return names;
    }
    /// Pans to the right end of the floor, until the view stops.
    void panToTheRightEnd(Vector2 size) {
        for (int pan = 0; pan < 20; ++pan) {
            const float before = cameraX();
            player.drag(Vector2(size.x * 0.8f, size.y - 10), Vector2(size.x * 0.2f, size.y - 10));
            stepSeconds(1);
            if (std::abs(cameraX() - before) < 0.01f) {
                return;
            }
        }
    }
    /// Pans to the left end of the floor, until the view stops.
    void panToTheLeftEnd(Vector2 size) {
        for (int pan = 0; pan < 20; ++pan) {
            const float before = cameraX();
            player.drag(Vector2(size.x * 0.2f, size.y - 10), Vector2(size.x * 0.8f, size.y - 10));
            stepSeconds(1);
            if (std::abs(cameraX() - before) < 0.01f) {
                return;
            }
        }
    }
    /// On each floor, with the view at either end, none of the things that `counts` keeps lies under a HUD button at
    /// that end of the screen or at its top middle by more than `share` of what it draws: with none, by more than a few
    /// pixels. At least `fewest` of them are seen at each end.
    void expectClearOfTheHudAtEitherEnd(const std::vector<std::string>& floors,
                                        const std::function<bool(Init&)>& counts, float share, std::size_t fewest) {
        const Vector2 size = screenSize();
        showMap();
        for (const std::string& floor : floors) {
            visit(floor);
            stepSeconds(1);
            for (const bool atRight : {false, true}) {
                SCOPED_TRACE(floor + (atRight ? " at the right end" : " at the left end"));
                if (atRight) {
                    panToTheRightEnd(size);
                }
                const auto atThisEnd = [&](const Rect& hud) {
                    const float middle = size.x / 2;
                    return atRight ? hud.xMax() > middle : hud.xMin() < middle;
                };
                std::size_t looked = 0;
                for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
                    if (!object || object->wasDestroyed() || !object->sceneObject().isActiveInHierarchy() ||
                        !counts(*object)) {
                        continue;
                    }
                    const Option<Rect> area = screenRectOfThing(*object);
                    if (!area || area->xMax() < 0 || area->xMin() > size.x) {
                        continue;
                    }
                    ++looked;
                    const std::vector<std::string> over = buttonsOver(*area, atThisEnd);
                    const float covered = coveredShareOf(*area, atThisEnd);
                    EXPECT_TRUE(share > 0 ? covered <= share : over.empty())
                        << object->holder().sceneObject().name() << " lies under " << testing::PrintToString(over)
                        << ", " << covered * 100 << "% of it";
                }
                EXPECT_GE(looked, fewest);
            }
            leave();
        }
    }
    /// Expects that none of those parts of the screen, named by `names`, lies over where a finger picks up or taps
    /// anything on the screen, by the colliders that the finger touches, by more than a few pixels, nor over a button
    /// that a thing carries in the world, such as the picture book's arrows. Gives how many of those colliders and
    /// buttons it looked at.
    std::size_t expectNothingToPickUpOrTapUnder(const std::vector<Rect>& parts, const std::vector<std::string>& names) {
        const Vector2 size = screenSize();
        constexpr float SLACK = 4;
        std::size_t looked = 0;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (!object || object->wasDestroyed() || !object->sceneObject().isActiveInHierarchy()) {
                continue;
            }
            // Its own buttons in the world, which a finger taps wherever the thing itself answers no finger.
            for (kit::UIButton* button : object->holder().sceneObject().componentsInChildren<kit::UIButton>()) {
                const Handle<engine::UiRect> rect = button->sceneObject().component<engine::UiRect>();
                if (!rect || !button->isActiveAndEnabled() ||
                    button->sceneObject().componentInParents<InteractableObjectHolder>() != &object->holder()) {
                    continue;
                }
                const Rect area = screenRectOf(*rect);
                if (area.xMax() < 0 || area.xMin() > size.x) {
                    continue;
                }
                ++looked;
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    const Rect& hud = parts[i];
                    EXPECT_FALSE(area.xMax() > hud.xMin() + SLACK && area.xMin() < hud.xMax() - SLACK &&
                                 area.yMax() > hud.yMin() + SLACK && area.yMin() < hud.yMax() - SLACK)
                        << object->holder().sceneObject().name() << "'s " << button->sceneObject().name()
                        << " lies under " << names[i] << ": from (" << area.xMin() << ", " << area.yMin() << ") to ("
                        << area.xMax() << ", " << area.yMax() << ")";
                }
            }
            // A spawner counts as well, since a finger takes what it gives out there.
            if (!picksUp(*object) && !(object->GetProperty<IClickable>() && !object->GetProperty<IDraggable>()) &&
                !dynamic_cast<const ObjectSpawner*>(&object->holder().interactableObject())) {
                continue;
            }
            // Its own colliders, and not those by which it catches what is let go on it.
            for (engine::Collider* collider : object->holder().sceneObject().components<engine::Collider>()) {
                if (!collider->isActiveAndEnabled()) {
                    continue;
                }
                const Rect world = collider->bounds().rect();
                const Vector2 low = glm::min(screen(world.min()), screen(world.max()));
                const Vector2 high = glm::max(screen(world.min()), screen(world.max()));
                if (high.x < 0 || low.x > size.x) {
                    continue;
                }
                ++looked;
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    const Rect& hud = parts[i];
                    EXPECT_FALSE(high.x > hud.xMin() + SLACK && low.x < hud.xMax() - SLACK &&
                                 high.y > hud.yMin() + SLACK && low.y < hud.yMax() - SLACK)
                        << object->holder().sceneObject().name() << " lies under " << names[i] << ": from (" << low.x
                        << ", " << low.y << ") to (" << high.x << ", " << high.y << "), in the world from ("
                        << world.xMin() << ", " << world.yMin() << ") to (" << world.xMax() << ", " << world.yMax()
                        << ")";
                }
            }
        }
        return looked;
    }
    /// How much of that part of the screen the HUD's buttons cover, of those that `counts` keeps.
    static float coveredShareOf(const Rect& area, const std::function<bool(const Rect&)>& counts) {
        float covered = 0;
        for (const Handle<engine::UiRect>& button : commonArgs().uiManager->shownButtons()) {
            const Rect hud = screenRectOf(*button);
            if (counts(hud)) {
                const Vector2 low = glm::max(area.min(), hud.min());
                const Vector2 high = glm::min(area.max(), hud.max());
                covered += std::max(0.f, high.x - low.x) * std::max(0.f, high.y - low.y);
            }
        }
        return area.width * area.height > 0 ? covered / (area.width * area.height) : 0;
    }
};

/// The same at the screen sizes that are its parameter.
class HudClearViewTest : public HudClearViews, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = GetParam();
    }
};

// The board's sums are seen whole and clear of the HUD's buttons with the view at either end of the floor, where it
// cannot be panned further to uncover them.
TEST_P(HudClearViewTest, TheWorkshopsMathBoardIsClearOfTheHudAtBothEndsOfTheFloor) {
    const Vector2 size(GetParam());
    showMap();
    visit("WorkshopGroundFloor");
    const engine::Renderer& board =
        *Handle(thing("MathBoard").sceneObject().find("Picture"))->component<engine::Renderer>();
    for (const bool atRight : {false, true}) {
        SCOPED_TRACE(atRight ? "at the right end" : "at the left end");
        for (int pan = 0; atRight && pan < 6; ++pan) {
            player.drag(Vector2(size.x * 0.8f, size.y - 10), Vector2(size.x * 0.2f, size.y - 10));
        }
        stepSeconds(1);
        const Rect world = board.bounds().rect();
        const Vector2 low = glm::min(screen(world.min()), screen(world.max()));
        const Vector2 high = glm::max(screen(world.min()), screen(world.max()));
        if (high.x < 0 || low.x > size.x) {
            continue;
        }
        EXPECT_GE(low.x, 0) << "it is cut off at the left";
        EXPECT_LE(high.x, size.x) << "it is cut off at the right";
        for (const Handle<engine::UiRect>& button : commonArgs().uiManager->shownButtons()) {
            const Rect hud = screenRectOf(*button);
            EXPECT_FALSE(high.x >= hud.xMin() && low.x <= hud.xMax() && high.y >= hud.yMin() && low.y <= hud.yMax())
                << button->sceneObject().name() << " covers it";
        }
    }
}

// With the view at either end of one of the Clinic's floors, where the floor opens and the view cannot be panned
// further, nothing that a finger can pick up lies under a HUD button at that end of the screen or at its top middle:
// the first-aid kit on the wards' medicine cabinet lay half under the character editor's button in the view that the
// wards open with at 16:9. What lies under a button at the other side is uncovered by panning.
TEST_P(HudClearViewTest, NothingToPickUpLiesUnderAHudButtonAtEitherEndOfTheClinicsFloors) {
    expectClearOfTheHudAtEitherEnd(
        {"ClinicGroundFloor", "ClinicWards"},
        [](Init& object) {
            const Handle<IDraggable> draggable = object.GetProperty<IDraggable>();
            const auto where = draggable ? draggable->roomEditorEnableDragOverride() : None;
            // Not furniture, which only the room editor moves.
            return draggable && (!where || hasFlag(*where, ObjectEnableDragFlags::NonRoomEditor));
        },
        0, 6);
}

// The bubble of a sick patient lying in a ward's bed shows whole on the screen and clear of every HUD button, in the
// view that the wards open with and at either end of the floor: it stood as high over the bed as over a standing head,
// under the button that goes a floor down by the mint bed as the wards opened at 4:3, and by the pink bed at 16:9.
TEST_P(HudClearViewTest, TheBubbleOfASickPatientLyingInAWardsBedShowsWholeAndClearOfTheHud) {
    constexpr float SLACK = 4;
    const Vector2 size(GetParam());
    showMap();
    visit("ClinicWards");
    stepSeconds(1);
    const Handle<DiseaseData> sniffles = engine::assets().load<DiseaseData>("health/diseases/sniffles");
    ASSERT_TRUE(sniffles);
    std::vector<std::string> patients;
    for (const char* bed : {"MintBed", "PinkBed"}) {
        const Vector2 at = thing(bed).position2D();
        lookAt(at.x);
        const auto spawned =
            Spawning::Spawn(Vector3(at.x + 2.5f, at.y - 0.5f, 0), {"characters/child"}, commonArgs(), {.fall = true});
        ASSERT_TRUE(spawned);
        stepSeconds(1);
        const std::string patient = spawned->interactableInit().objectId().AsSpawnableObjectId()->instanceId.v;
        const float hips = partOf(patient, "Hips").y - thing(patient).position2D().y;
        carryByHead(patient, at + Vector2(0.3f, hips));
        ASSERT_EQ(holderObjectOf(thing(patient))->sceneObject().name(), "Sleeper") << bed;
        thing(patient).GetProperty<SpineCharacter>()->diseasesControllerInit()->SetDiseaseData(sniffles);
        patients.push_back(patient);
    }
    stepSeconds(1);
    std::size_t seen = 0;
    for (const int end : {-1, 1}) {
        SCOPED_TRACE(end < 0 ? "at the left end, where the wards open" : "at the right end");
        end < 0 ? panToTheLeftEnd(size) : panToTheRightEnd(size);
        for (const std::string& patient : patients) {
            const engine::Renderer& bubble =
                thing(patient).sceneObject().find("Marks/Sniffles/Bubble")->requireComponent<engine::Renderer>();
            // Out of sight, it is not drawn.
            const Rect area = onScreen(bubble.bounds().rect());
            if (!bubble.isActiveAndEnabled() || area.xMax() < 0 || area.xMin() > size.x) {
                continue;
            }
            ++seen;
            EXPECT_GE(area.yMin(), 0) << "it is cut off at the bottom";
            EXPECT_LE(area.yMax(), size.y) << "it is cut off at the top";
            std::vector<Handle<engine::UiRect>> parts = commonArgs().uiManager->shownButtons();
            parts.push_back(engine::app().scenes().findObject("DrawerButton")->component<engine::UiRect>());
            for (const Handle<engine::UiRect>& part : parts) {
                if (part->sceneObject().componentsInChildren<engine::UiImage>().empty()) {
                    continue;
                }
                const Rect hud = screenRectOf(*part);
                EXPECT_FALSE(area.xMax() > hud.xMin() + SLACK && area.xMin() < hud.xMax() - SLACK &&
                             area.yMax() > hud.yMin() + SLACK && area.yMin() < hud.yMax() - SLACK)
                    << patient << "'s bubble lies under " << part->sceneObject().name() << ": from (" << area.xMin()
                    << ", " << area.yMin() << ") to (" << area.xMax() << ", " << area.yMax() << ")";
            }
        }
    }
    EXPECT_GE(seen, 1u);
}

/// The corner buttons at the screen's shapes where they stand nearest to what a floor holds.
class CornerButtonsTest : public HudClearViewTest {};

// Nor, with the view at either end of a floor, does a corner button of either side cover where a finger picks up or
// taps anything there, by the colliders that the finger touches: the cactus and the vase on the bookcase at the right
// end of Home's ground floor stood under the buttons that go a floor down and open the room editor, and the left lamp
// upstairs in the new house hung under the room editor's button at 4:3. The drawer's button at the bottom left counts
// at both ends of every floor: with the view at a floor's right end the screen's left side shows the middle of the
// floor, and the button stood there over the attic's camera, xylophone and robot's duster, the wagon at its stop, the
// garden's lemonade and the new house's teapot, which no floor opens beside, and at 21:9 over the east end of the
// attic's robot road and then over the robot at the end of the shortened road. The HUD's own corner buttons count on
// every floor: the café's lamp, the eye chart, the hand gels, the X-ray, the nursery's shelf and its stacking rings and
// the workshop's lamps stood under the buttons that go back to the map or a floor up or down at one end or the other,
// and the flask cabinet, which a finger takes flasks out of, under the floor-down button upstairs in the workshop at
// 16:9. Nor does one lie over a button that a thing carries in the world: the picture book's arrows stood either
// side of the drawer's button with the view at the right end of Home's first floor at 21:9.
// The button at the top middle is left out, as what hangs there may reach under it by a corner and is tapped beside it.
TEST_P(CornerButtonsTest, NothingToPickUpOrTapLiesUnderACornerButtonAtEitherEndOfAnyFloor) {
    const Vector2 size(GetParam());
    showMap();
    for (const char* floor :
         {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "NewHouseGroundFloor", "NewHouseUpstairs", "GardenLawn",
          "ClinicGroundFloor", "ClinicWards", "WorkshopGroundFloor", "WorkshopUpstairs"}) {
        visit(floor);
        stepSeconds(1);
        for (const bool atRight : {false, true}) {
            SCOPED_TRACE(std::string(floor) + (atRight ? " at the right end" : " at the left end"));
            atRight ? panToTheRightEnd(size) : panToTheLeftEnd(size);
            std::vector<Rect> corners;
            std::vector<std::string> names;
            std::vector<Handle<engine::UiRect>> buttons = commonArgs().uiManager->shownButtons();
            // The drawer's button is the drawer's own, and not one of the HUD's.
            engine::SceneObject* drawer = engine::app().scenes().findObject("DrawerButton");
            ASSERT_TRUE(drawer && drawer->isActiveInHierarchy()) << "The drawer's button is shown.";
            buttons.push_back(drawer->component<engine::UiRect>());
            for (const Handle<engine::UiRect>& button : buttons) {
                const Rect hud = screenRectOf(*button);
                // A button that shows nothing, as the timers' while none runs, covers nothing either.
                if (std::abs(hud.center().x - size.x / 2) > size.x / 4 &&
                    !button->sceneObject().componentsInChildren<engine::UiImage>().empty()) {
                    corners.push_back(hud);
                    names.push_back(button->sceneObject().name());
                }
            }
            EXPECT_GE(expectNothingToPickUpOrTapUnder(corners, names), 1u);
        }
        leave();
    }
}

// Once somebody is chosen, the emotions menu's button stands beside the drawer's at the bottom of the screen's left
// side, and in the view that a floor opens with, which is its left end up to 16:9, neither covers where a finger picks
// up or taps anything: Home's juice pop stood wholly under the emotions button in the kitchen's opening view at 16:9.
TEST_P(HudClearViewTest, NothingToPickUpOrTapLiesUnderTheDrawersOrTheEmotionsButtonInTheViewAFloorOpensWith) {
    showMap();
    for (const std::string floor : {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "ClinicGroundFloor",
                                    "ClinicWards", "GardenLawn", "WorkshopGroundFloor", "WorkshopUpstairs"}) {
        SCOPED_TRACE(floor);
        visit(floor);
        stepSeconds(1);
        Handle<SpineCharacter> somebody;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (const auto character = object ? object->GetProperty<SpineCharacter>() : nullptr; character) {
                somebody = character;
                break;
            }
        }
        ASSERT_TRUE(somebody) << "nobody lives there";
        ASSERT_TRUE(commonArgs().uiManager->maybeEmotionsMenu());
        commonArgs().uiManager->maybeEmotionsMenu()->TryOpeningMenu(somebody, None);
        stepSeconds(2);
        std::vector<Rect> buttons;
        std::vector<std::string> names;
        for (const engine::UiRect* rect : engine::app().scenes().components<engine::UiRect>()) {
            const std::string& name = rect->sceneObject().name();
            if ((name == "DrawerButton" || name == "EmotionsMain") && rect->sceneObject().isActiveInHierarchy()) {
                buttons.push_back(screenRectOf(*rect));
                names.push_back(name);
            }
        }
        ASSERT_THAT(names, testing::UnorderedElementsAre("DrawerButton", "EmotionsMain"));
        EXPECT_GE(expectNothingToPickUpOrTapUnder(buttons, names), 1u);
        leave();
    }
}

// Nor does much of anything that stays where it hangs or stands and answers a tap, in the Clinic, the garden or the
// workshop: the nursery's baby mobile hung a third under the character editor's button with the wards' view at their
// right end at 4:3. A picture or a lamp may reach under a button by its corner, and is tapped beside it.
TEST_P(HudClearViewTest, LittleOfWhatAnswersATapLiesUnderAHudButtonAtEitherEndOfAFloor) {
    expectClearOfTheHudAtEitherEnd(
        {"ClinicGroundFloor", "ClinicWards", "GardenLawn", "WorkshopGroundFloor", "WorkshopUpstairs"},
        [](Init& object) { return object.GetProperty<IClickable>() && !object.GetProperty<IDraggable>(); }, 0.2f, 0);
}

// The view that a house's floor opens with, the child's first sight of it, shows what hangs there and answers a tap
// clear of every HUD button, those on the far side too: the new house's ground floor opened with its left room's lamp
// behind the room editor's button at 16:9, and Home's with the kitchen's clock there at 4:3.
TEST_P(HudClearViewTest, LittleOfWhatHangsAndAnswersATapLiesUnderAHudButtonInTheViewAHousesFloorOpensWith) {
    const Vector2 size(GetParam());
    showMap();
    for (const std::string floor :
         {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "NewHouseGroundFloor", "NewHouseUpstairs"}) {
        SCOPED_TRACE(floor);
        visit(floor);
        stepSeconds(1);
        std::size_t looked = 0;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (!object || object->wasDestroyed() || !object->sceneObject().isActiveInHierarchy() ||
                (!object->GetProperty<IClickable>() && !object->GetProperty<ClickDraggableBase>())) {
                continue;
            }
            // What a finger moves in play is found where it is put, and not where the floor opens.
            const Handle<IDraggable> draggable = object->GetProperty<IDraggable>();
            const auto where = draggable ? draggable->roomEditorEnableDragOverride() : None;
            if (draggable && (!where || hasFlag(*where, ObjectEnableDragFlags::NonRoomEditor))) {
                continue;
            }
            const Option<Rect> area = screenRectOfThing(*object);
            if (!area || area->xMax() < 0 || area->xMin() > size.x) {
                continue;
            }
            ++looked;
            const auto every = [](const Rect&) { return true; };
            EXPECT_LE(coveredShareOf(*area, every), 0.2f) << object->holder().sceneObject().name() << " lies under "
                                                          << testing::PrintToString(buttonsOver(*area, every));
        }
        EXPECT_GE(looked, 1u);
        leave();
    }
}

// With the view at either end of Home's ground floor, where it cannot be panned further, the boat picture and the
// photo frame on the living room's wall hang clear of every HUD button and of the gift bar: the gift bar covered the
// top of the boat at 21:9, the character editor's button a corner of the photo frame, and the button back to the map
// half of the frame at 4:3.
TEST_P(HudClearViewTest, TheLivingRoomsPicturesHangClearOfTheHudAtEitherEndOfHomesGroundFloor) {
    constexpr float SLACK = 4;
    const Vector2 size(GetParam());
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(1);
    for (const bool atRight : {false, true}) {
        SCOPED_TRACE(atRight ? "at the right end" : "at the left end");
        atRight ? panToTheRightEnd(size) : panToTheLeftEnd(size);
        std::vector<Handle<engine::UiRect>> parts = commonArgs().uiManager->shownButtons();
        engine::SceneObject* bar = engine::app().scenes().findObject("GiftBar");
        ASSERT_TRUE(bar && bar->isActiveInHierarchy()) << "The gift bar is shown.";
        parts.push_back(bar->component<engine::UiRect>());
        std::size_t looked = 0;
        for (const char* name : {"BoatPicture", "PhotoFrame"}) {
            const Option<Rect> area = screenRectOfThing(thing(name));
            if (!area || area->xMax() < 0 || area->xMin() > size.x) {
                continue;
            }
            ++looked;
            for (const Handle<engine::UiRect>& part : parts) {
                // A button that shows nothing, as the timers' while none runs, covers nothing either.
                if (part->sceneObject().componentsInChildren<engine::UiImage>().empty()) {
                    continue;
                }
                const Rect hud = screenRectOf(*part);
                EXPECT_FALSE(area->xMax() > hud.xMin() + SLACK && area->xMin() < hud.xMax() - SLACK &&
                             area->yMax() > hud.yMin() + SLACK && area->yMin() < hud.yMax() - SLACK)
                    << name << " lies under " << part->sceneObject().name() << ": from " << area->yMin() << " up to "
                    << area->yMax() << ", and it from " << hud.yMin();
            }
        }
        EXPECT_GE(looked, atRight ? 1u : 0u);
    }
}

/// A location and its floors, by the buttons of the map that open them, some of what a child picks up, taps or
/// opens there that is seen in one of their views, and what hangs on its walls, by the id of the thing or the name of
/// the object.
struct Location {
    std::string name;
    std::vector<std::string> floors;
    std::vector<std::string> seen;
    std::vector<std::string> hung = {};
};

/// Every location at the four shapes of screen at which its floors are looked at.
class OpeningViewsTest : public HudClearViews, public testing::WithParamInterface<std::tuple<Location, Vector2Int>> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = std::get<1>(GetParam());
    }
    /// The HUD's shown buttons, the drawer's button and the gift bar, where they are shown, by name. A button that
    /// shows nothing, as the timers' while none runs, covers nothing either.
    static std::vector<std::pair<std::string, Rect>> hudParts() {
        std::vector<Handle<engine::UiRect>> buttons = commonArgs().uiManager->shownButtons();
        for (const char* name : {"DrawerButton", "GiftBar"}) {
            engine::SceneObject* part = engine::app().scenes().findObject(name);
            if (part && part->isActiveInHierarchy()) {
                buttons.push_back(part->component<engine::UiRect>());
            }
        }
        std::vector<std::pair<std::string, Rect>> parts;
        for (const Handle<engine::UiRect>& button : buttons) {
            if (!button->sceneObject().componentsInChildren<engine::UiImage>().empty()) {
                parts.emplace_back(button->sceneObject().name(), screenRectOf(*button));
            }
        }
        return parts;
    }
};

// In the view that each floor of every location opens with, the child's first sight of it, nothing there that a finger
// picks up, taps or opens lies under a HUD button, the drawer's button or the gift bar, by where a finger touches it or
// by more than a tenth of what it draws; nor, with the view panned to either end of the floor, under one at that end of
// the screen or at its top middle, where no further pan uncovers it: a third of Home's wall cupboard hung under the
// buttons that go a floor up and down at 4:3, the right edge of where a finger opens it under the room editor's button
// at 16:9, and its top under the character editor's button at 21:9; what a finger takes things out of counts too, as
// the flask cabinet stood under the floor-down button as the workshop's upper floor opened at 16:9. Nor does more than
// a tenth of a window, a picture or anything else that hangs on a wall there, touched or not, under any part of the HUD
// at an end too, as the gift bar stood over the attic's right bunting at its right end at 16:9 and 21:9; even where the
// edge of the screen cuts it: the floor-down button stood over the left curtain of the child's window as Home's first
// floor opened at 4:3, and the edge of the screen cut off its right, the buttons that go a floor up and down over what
// the edge left of the new house's first window upstairs on the right as that floor opened at 21:9, and over the
// Clinic's second window in the ward as the wards opened at 4:3; and the character editor's button stood over the
// middle of the café's awning with the view at the ground floor's right end at 4:3, and over its left end at 16:9. At
// 5:4, which shows the least of a floor's width, the floor-down button stood over the kitchen's clock as Home's ground
// floor opened, over the child's window upstairs and, with the view at the workshop's left ends, over the top of the
// height chart upstairs and with the floor-up button over the window downstairs; and the character editor's button
// over where a finger touches the attic's lamp and the nursery's mobile with the view at their right ends.
TEST_P(OpeningViewsTest, NothingAChildPicksUpTapsOrOpensLiesUnderTheHudInTheViewAFloorOpensWithNorAtItsEnds) {
    constexpr float SLACK = 4;
    const Location& place = std::get<0>(GetParam());
    const Vector2 size = screenSize();
    showMap();
    std::set<std::string> looked;
    std::set<std::string> known;
    for (const std::string& floor : place.floors) {
        visit(floor);
        stepSeconds(1);
        // As it opens, then panned to the right end, then back to the left.
        for (const auto& [view, pan] :
             {std::pair("as it opens", 0), std::pair("at its right end", 1), std::pair("at its left end", -1)}) {
            SCOPED_TRACE(floor + " " + view);
            if (pan > 0) {
                panToTheRightEnd(size);
            } else if (pan < 0) {
                panToTheLeftEnd(size);
            }
            // At an end, what lies under a part of the HUD wholly on the other half of the screen is uncovered by
            // a pan back along the floor; in the view that the floor opens with, every part counts.
            const std::vector<std::pair<std::string, Rect>> everyPart = hudParts();
            std::vector<std::pair<std::string, Rect>> parts = everyPart;
            std::erase_if(parts, [&](const auto& part) {
                return pan > 0 ? part.second.xMax() < size.x / 2 : pan < 0 && part.second.xMin() > size.x / 2;
            });
            const auto under = [&](const Rect& area, const std::vector<std::pair<std::string, Rect>>& among) {
                std::vector<std::string> over;
                for (const auto& [name, hud] : among) {
                    if (area.xMax() > hud.xMin() + SLACK && area.xMin() < hud.xMax() - SLACK &&
                        area.yMax() > hud.yMin() + SLACK && area.yMin() < hud.yMax() - SLACK) {
                        over.push_back(name);
                    }
                }
                return over;
            };
            // What hangs on the wall, by all that it draws: a thing by its id, or else every object of that name.
            std::map<const engine::SceneObject*, std::string> hanging;
            for (const std::string& name : place.hung) {
                if (const Handle<Init> init = find(name)) {
                    hanging.emplace(&init->sceneObject(), name);
                }
            }
            std::map<const engine::SceneObject*, std::pair<std::string, Rect>> drawn;
            for (engine::Renderer* renderer : engine::app().scenes().components<engine::Renderer>()) {
                if (!renderer->isActiveAndEnabled() || dynamic_cast<const engine::ParticleRenderer*>(renderer)) {
                    continue;
                }
                for (const engine::SceneObject* up = &renderer->sceneObject(); up; up = up->parent()) {
                    const auto byThing = hanging.find(up);
                    const bool byName = std::ranges::find(place.hung, up->name()) != place.hung.end();
                    if (byThing == hanging.end() && !byName) {
                        continue;
                    }
                    const std::string& name = byThing != hanging.end() ? byThing->second : up->name();
                    known.insert(name);
                    const Rect area = onScreen(renderer->bounds().rect());
                    const auto [at, added] = drawn.emplace(up, std::pair(name, area));
                    if (!added) {
                        at->second.second = Rect::fromMinMax(glm::min(at->second.second.min(), area.min()),
                                                             glm::max(at->second.second.max(), area.max()));
                    }
                    break;
                }
            }
            for (const auto& [hung, drawing] : drawn) {
                const auto& [name, area] = drawing;
                // What the edge of the screen cuts counts by all that it draws; only what lies past it is not seen.
                const bool unseen = area.xMax() < SLACK || area.xMin() > size.x - SLACK;
                if (unseen || area.yMax() < 0 || area.yMin() > size.y) {
                    continue;
                }
                // The view rests at an end, where the wall is looked at: every part of the HUD counts there.
                float hidden = 0;
                for (const auto& [part, hud] : everyPart) {
                    const Vector2 low = glm::max(area.min(), hud.min());
                    const Vector2 high = glm::min(area.max(), hud.max());
                    hidden += std::max(0.f, high.x - low.x) * std::max(0.f, high.y - low.y);
                }
                EXPECT_LE(hidden, 0.1f * area.width * area.height)
                    << name << " hangs under " << testing::PrintToString(under(area, everyPart)) << ", from ("
                    << area.xMin() << ", " << area.yMin() << ") to (" << area.xMax() << ", " << area.yMax() << ")";
            }
            for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
                if (!object || object->wasDestroyed() || !object->sceneObject().isActiveInHierarchy()) {
                    continue;
                }
                // A spawner counts as well, since a finger takes what it gives out there.
                if (!picksUp(*object) && !object->GetProperty<IClickable>() &&
                    !object->GetProperty<ClickDraggableBase>() && !object->GetProperty<Door>() &&
                    !dynamic_cast<const ObjectSpawner*>(&object->holder().interactableObject())) {
                    continue;
                }
                // What the edge of the screen cuts is brought whole into sight by a pan.
                const Option<Rect> area = screenRectOfThing(*object, true);
                if (!area || area->xMin() < -SLACK || area->xMax() > size.x + SLACK) {
                    continue;
                }
                const std::string& name = object->holder().sceneObject().name();
                looked.insert(name);
                // Of what it draws, the HUD may hide a rope or a cord up to the ceiling by a corner, but no more.
                float hidden = 0;
                for (const auto& [part, hud] : parts) {
                    const Vector2 low = glm::max(area->min(), hud.min());
                    const Vector2 high = glm::min(area->max(), hud.max());
                    hidden += std::max(0.f, high.x - low.x) * std::max(0.f, high.y - low.y);
                }
                EXPECT_LE(hidden, 0.1f * area->width * area->height)
                    << name << " is drawn under " << testing::PrintToString(under(*area, parts)) << ", from ("
                    << area->xMin() << ", " << area->yMin() << ") to (" << area->xMax() << ", " << area->yMax() << ")";
                // Where a finger touches it, the colliders of its own parts and not of what stands on it.
                for (engine::Collider* collider : object->sceneObject().componentsInChildren<engine::Collider>()) {
                    if (collider->sceneObject().componentInParents<InteractableObjectHolder>() != &object->holder() ||
                        !collider->isActiveAndEnabled()) {
                        continue;
                    }
                    const Rect world = collider->bounds().rect();
                    EXPECT_THAT(under(onScreen(world), parts), testing::IsEmpty())
                        << name << " is touched under the HUD, in the world from (" << world.xMin() << ", "
                        << world.yMin() << ") to (" << world.xMax() << ", " << world.yMax() << ")";
                }
            }
        }
        leave();
    }
    for (const std::string& name : place.seen) {
        EXPECT_TRUE(looked.contains(name)) << name << " is not seen in " << place.name;
    }
    for (const std::string& name : place.hung) {
        EXPECT_TRUE(known.contains(name)) << name << " does not hang in " << place.name;
    }
}

// 4:3, 3:2, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(Screens, OpeningViewTest,
                         ::testing::Values(Vector2Int(960, 720), Vector2Int(1080, 720), Vector2Int(1280, 720),
                                           Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// 5:4, 4:3, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(Screens, HudClearViewTest,
                         ::testing::Values(Vector2Int(1280, 1024), Vector2Int(1024, 768), Vector2Int(1280, 720),
                                           Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// 4:3, 16:9 and 21:9, the last at two sizes.
INSTANTIATE_TEST_SUITE_P(Screens, CornerButtonsTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(1680, 720),
                                           Vector2Int(2520, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// The attic's lamp hangs from the rafter under the roof's slope, where the room's beams are: its cord starts at the
// rafter's lower edge, with the rafter beside the top of the cord and the wall a little below. Higher, its cord began
// in the middle of the slope's rafter, and the lamp seemed to hang from the slope itself.
TEST_F(PlacesTest, TheAtticsLampHangsFromTheRafterUnderTheSlope) {
    showMap();
    visit("HomeAttic");
    const engine::SceneObject* lamp = engine::app().scenes().findObject("AtticLamp");
    ASSERT_TRUE(lamp);
    const Vector2 top(lamp->transform().position());
    lookAt(top.x);
    stepSeconds(1);
    const auto colourAt = [](Vector2 world) {
        const Vector2 pixel = screen(world);
        return engine::renderSystem().capture().at(RoundToInt(pixel.x), RoundToInt(pixel.y));
    };
    const auto distance = [](Color32 a, Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    const Color32 rafter = Color32::from(Color::fromHex(0xb9794a));
    const Color32 rafterEdge = Color32::from(Color::fromHex(0xcf9563));
    const Color32 tiles = Color32::from(Color::fromHex(0xf47c6a));
    const auto onTheRafter = [&](Color32 seen) {
        return std::min(distance(seen, rafter), distance(seen, rafterEdge)) <= 24;
    };
    // Just left of the cord, clear of its outline, as high as its top, and a little lower.
    const Color32 besideTheTop = colourAt(top + Vector2(-0.06f, 0));
    const Color32 below = colourAt(top + Vector2(-0.06f, -0.15f));
    EXPECT_TRUE(onTheRafter(besideTheTop)) << besideTheTop.ToString();
    EXPECT_FALSE(onTheRafter(below)) << below.ToString();
    EXPECT_GT(distance(below, tiles), 60) << below.ToString();
    EXPECT_GT(distance(besideTheTop, tiles), 60) << besideTheTop.ToString();
}

// Every location, at 5:4, 4:3 at two sizes, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(
    Screens, OpeningViewsTest,
    ::testing::Combine(
        ::testing::Values(
            Location{"Home",
                     {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic"},
                     {"CupboardDoors", "digital_clock", "milk", "FridgeDoor"},
                     {"KitchenWindow", "Window", "ChildWindow", "BathroomWindow", "Bunting", "BoatPicture",
                      "FlowerPicture", "PhotoFrame", "CatPicture", "RocketPicture", "RainbowPicture",
                      "BathroomMirror"}},
            Location{"NewHouse", {"NewHouseGroundFloor", "NewHouseUpstairs"}, {}, {"LeftWindow", "RightWindow"}},
            Location{"Clinic",
                     {"ClinicGroundFloor", "ClinicWards"},
                     {},
                     {"Window", "CafeWindow", "ToothPicture", "ApplePicture", "ReceptionClock", "TeacupPicture",
                      "Awning", "NurseryWindow", "EyeChart", "NurseryPicture"}},
            Location{"Garden", {"GardenLawn"}, {}},
            Location{"Workshop",
                     {"WorkshopGroundFloor", "WorkshopUpstairs"},
                     {},
                     {"GearsPoster", "Window", "RocketPoster", "HeightChart", "NoticeBoard", "WallClock"}}),
        ::testing::Values(Vector2Int(1280, 1024), Vector2Int(960, 720), Vector2Int(1024, 768), Vector2Int(1280, 720),
                          Vector2Int(1680, 720))),
    [](const testing::TestParamInfo<std::tuple<Location, Vector2Int>>& info) {
        const Vector2Int size = std::get<1>(info.param);
        return format("{}_{}x{}", std::get<0>(info.param).name, size.x, size.y);
    });

} // namespace
} // namespace dv::game
