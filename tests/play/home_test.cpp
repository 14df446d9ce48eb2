// Playing with what is in Home and the Clinic, by fingers alone.

#include "drive/touchables.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/collision/drawn_shape.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/drawn_pictures.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/image.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/skeleton/drawn_slots_box.h"
#include "engine/skeleton/track_mixer.h"
#include "engine/skeleton/world_skeleton.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/books/button_scroll.h"
#include "game/camera/camera_controller.h"
#include "game/camera/panel_in_sight.h"
#include "game/characters/body_part_supports.h"
#include "game/characters/character.h"
#include "game/clickables/click_draggable.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_item.h"
#include "game/clothing/clothing_support.h"
#include "game/clothing_hangers/clothing_hangers.h"
#include "game/dragging/draggable.h"
#include "game/dragging/draggable_interface.h"
#include "game/drawer/character_selection.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/hand_emotions.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/names.h"
#include "game/floors/floor_manager.h"
#include "game/gift_progress_bar/gift_progress_bar.h"
#include "game/health/diseases.h"
#include "game/house/room_items.h"
#include "game/hud/ui_manager.h"
#include "game/liquids/liquid_container.h"
#include "game/location/game_controller.h"
#include "game/locks/key_locked_item.h"
#include "game/locks/lockable_door.h"
#include "game/moving_toys/moving_robot.h"
#include "game/moving_toys/remote_car.h"
#include "game/neighbours/character.h"
#include "game/neighbours/headgear.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/photos/photo.h"
#include "game/poses/character_runtime.h"
#include "game/poses/hands_state.h"
#include "game/poses/non_hands_state.h"
#include "game/props/door.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/object_resolver.h"
#include "game/saving/save_data.h"
#include "game/saving/save_file.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/sorting/sorting_position.h"
#include "game/surfaces/surface.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/interactions_manager.h"
#include "game/triggers/trigger_forwarder.h"
#include "support/core/log_watcher.h"
#include "support/game/old_saves.h"
#include "support/game/play_test.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class HomeTest : public test::PlayTest {
protected:
    static constexpr float FIRST_FLOOR = 7.8f;
    static constexpr float ATTIC = 15.6f;

    static ChristmasProgressBar& giftBar() {
        return app()
            .scenes()
            .components<ChristmasProgressBar>()
            .at(0)
            ->sceneObject()
            .requireComponent<ChristmasProgressBar>();
    }
    static std::size_t giftKeys() {
        const auto* copies = commonArgs().resolver->spawnedInits().find({"locks/key"});
        return copies ? copies->size() : 0;
    }
    /// The key to the big present under the roof, as the gift bar drops it once every present is unwrapped.
    void dropTheGiftKey() {
        giftBar().SpawnKey();
        ASSERT_TRUE(stepUntil(
            [] { return find("gift_key") && !find("gift_key")->GetProperty<Draggable>()->isFalling(); }, 240));
        step(10);
    }

    /// The bed of the wagon that stands on the floor in view.
    static engine::SceneObject& wagonBed() {
        engine::SceneObject* bed = commonArgs()
                                       .floorManager->currentFloor()
                                       .backing()
                                       .sceneObject()
                                       .findDescendant("Transporter")
                                       ->find("Road/wagon/Bed");
        return bed ? *bed : throw std::runtime_error("The floor has no wagon.");
    }

    /// Where a piece of a figure's skeleton is drawn, in the world.
    static Rect drawnRectOf(const engine::SceneObject& figure, const engine::SkeletonMesh::Piece& piece) {
        const Vector2 low = XY(figure.transform().transformPoint(Vector3(piece.min, 0)));
        const Vector2 high = XY(figure.transform().transformPoint(Vector3(piece.max, 0)));
        return Rect::fromMinMax(glm::min(low, high), glm::max(low, high));
    }
    /// The box around all that a figure's skeleton draws, if it draws anything.
    static Option<Rect> drawnBoxOf(const engine::SceneObject& figure) {
        Option<Rect> drawn;
        for (const engine::SkeletonMesh::Piece& piece :
             figure.requireComponent<engine::WorldSkeleton>().mesh().pieces()) {
            const Rect box = drawnRectOf(figure, piece);
            drawn =
                drawn ? Rect::fromMinMax(glm::min(drawn->min(), box.min()), glm::max(drawn->max(), box.max())) : box;
        }
        return drawn;
    }

    /// A scene object's id, or what follows the % in a spawned one's.
    static std::string nameOf(const Init& object) {
        const auto spawned = object.objectId().AsSpawnableObjectId();
        if (const auto* part = object.objectId().as<NestedObjectId>()) {
            // A part of a spawned thing, named as the part of a placed one is ("Sofa/LeftSeat").
            return part->parentInstanceId.v + "/" + part->nestedId.v;
        }
        return spawned ? spawned->instanceId.v : object.holder().sceneObjectId().v;
    }
    /// By its name, or by the whole id of a spawned one ("food/apple%apple").
    static Handle<Init> find(std::string_view name) {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto spawned = object->objectId().AsSpawnableObjectId();
            if (nameOf(*object) == name || (spawned && spawned->v == name)) {
                return object;
            }
        }
        return {};
    }
    static Init& thing(std::string_view name) {
        const Handle<Init> found = find(name);
        return found ? *found : throw std::runtime_error(format("The house has no {}.", name));
    }
    /// The holder or the surface that has it.
    static std::string placeOf(std::string_view name) {
        if (const auto holder = holderObjectOf(thing(name))) {
            return nameOf(*holder);
        }
        const auto surface = thing(name).IsSnappedToSurface();
        return surface ? nameOf(surface->GetInit()) : "nothing";
    }
    /// Whether it lies on a storey's floor: on an area of the floor that the storey's walls lay out before them, or on
    /// the strip of the storey's own ground along its front.
    static bool onTheFloor(std::string_view name) {
        const Handle<ISurface> surface = thing(name).IsSnappedToSurface();
        return surface && (surface->GetInit().HasProperty<RoomEditorFloorColliders>() ||
                           nameOf(surface->GetInit()).ends_with("Ground"));
    }
    /// Every holder and surface that lists it as its own, by name.
    static std::vector<std::string> ownersOf(std::string_view name) {
        const Handle<Init> wanted = thing(name);
        std::vector<std::string> owners;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto lists = [&](const std::vector<Handle<Init>>& listed) {
                if (std::ranges::find(listed, wanted) != listed.end()) {
                    owners.push_back(nameOf(*object));
                }
            };
            for (const auto& snapperHolder : object->HasProperties<ICustomSnapperHolder>()) {
                lists(snapperHolder->TryGetSnappedInits());
            }
            for (const auto& surface : object->HasProperties<ISurface>()) {
                lists(surface->snappedObjects());
            }
        }
        return owners;
    }
    static Vector2 middleOf(std::string_view name) {
        return thing(name).currentSortingData().WorldPosForCollisionCenter2D(thing(name).transform());
    }
    /// Whether a sound whose clip's name ends so is playing anywhere.
    static bool isSounding(std::string_view clipEnd) {
        return std::ranges::any_of(app().scenes().components<AudioSource>(), [clipEnd](const AudioSource* source) {
            return source->isPlaying() && source->clip() && source->clip()->name().ends_with(clipEnd);
        });
    }

    void open(const std::string& floorButton, float x) {
        showMap();
        visit(floorButton);
        lookAt(x);
    }
    /// Pans along the ceiling, where nothing is in the way.
    void carry(std::string_view name, Vector2 to) { carry({{std::string(name), to}}); }
    /// A finger for each. A small thing rides above its finger, so it is the thing that is steered to its place.
    void carry(const std::vector<std::pair<std::string, Vector2>>& moves) {
        std::vector<Vector2> fingers;
        const auto each = std::views::iota(0, static_cast<int>(moves.size()));
        for (const int finger : each) {
            fingers.push_back(middleOf(moves[finger].first));
            player.down(finger, screen(fingers[finger]));
        }
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            for (const int finger : each) {
                fingers[finger] += (moves[finger].second - middleOf(moves[finger].first)) * 0.15f;
                player.move(finger, screen(fingers[finger]));
            }
        }
        step(15);
        for (const auto& [name, to] : moves) {
            EXPECT_EQ(placeOf(name), "nothing") << name;
            EXPECT_LT(glm::distance(middleOf(name), to), 0.1f) << name;
        }
        for (const int finger : each) {
            player.up(finger);
        }
        stepSeconds(1);
    }
    void tap(Vector2 world) {
        player.tap(screen(world));
        stepSeconds(1);
    }
    /// A tap short enough to be no pick-up.
    void tapWith(int finger, std::string_view name) {
        player.down(finger, screen(middleOf(name)));
        step(2);
        player.up(finger);
        step(30);
    }
    /// The first finger takes hold of `carried` at `grip` and carries it a little way while the second taps `tapped`;
    /// then it brings it back and lets it go.
    void tapWhileCarrying(std::string_view tapped, std::string_view carried, Vector2 grip) {
        player.down(0, screen(grip));
        step(15);
        player.move(0, screen(grip + Vector2(0.5f, 0.5f)));
        step(5);
        EXPECT_EQ(placeOf(carried), "nothing") << "The first finger carries " << carried;
        tapWith(1, tapped);
        player.move(0, screen(grip));
        step(5);
        player.up(0);
        stepSeconds(1.5f);
    }

    /// Closes the game as it stands, and expects those things where they were at the next launch.
    void expectInPlaceAfterRestart(const std::string& floorButton, const std::vector<std::string>& names) {
        std::map<std::string, std::pair<std::string, Vector2>> before;
        for (const std::string& name : names) {
            before[name] = {placeOf(name), thing(name).position2D()};
        }
        restart();
        showMap();
        visit(floorButton);
        for (const auto& [name, was] : before) {
            EXPECT_EQ(placeOf(name), was.first) << name;
            EXPECT_LT(glm::distance(thing(name).position2D(), was.second), 0.01f) << name;
        }
    }
    /// What the surface holds with its foot beyond the ends of the surface's area.
    static std::vector<std::string> pastTheEnds(std::string_view surfaceName) {
        std::vector<std::string> past;
        const auto surface = thing(surfaceName).GetProperty<ISurface>();
        const Bounds area = surface->cachedCollider().bounds();
        for (const Handle<Init>& lying : surface->snappedObjects()) {
            const float foot = lying->currentSortingData().WorldPosForBottomAreaCenter(lying->transform()).x;
            if (foot < area.min().x || foot > area.max().x) {
                past.push_back(
                    format("{} at {:.2f}, past {:.2f} to {:.2f}", nameOf(*lying), foot, area.min().x, area.max().x));
            }
        }
        return past;
    }
};

TEST_F(HomeTest, TwoFingersPutTwoThingsOnAShelfAndATableAtOnce) {
    open("HomeGroundFloor", 7.6f);
    // The radio leaves no room for the ball on the middle shelf, and so it falls past onto the lower one.
    carry({{"ball", {12.5f, -0.4f}}, {"book_sky", {9.6f, -1.8f}}});

    EXPECT_EQ(placeOf("ball"), "Bookcase/Lower");
    EXPECT_EQ(placeOf("book_sky"), "Pouffe/Top");
    EXPECT_LT(thing("ball").position3D().z, thing("Bookcase").position3D().z);
    EXPECT_LT(thing("book_sky").position3D().z, thing("TelevisionStand").position3D().z);
    expectInPlaceAfterRestart("HomeGroundFloor", {"ball", "book_sky"});
}

TEST_F(HomeTest, ACupLetGoOnTheTelevisionTheRadioOrTheCactusLandsInSight) {
    // What stands on the same surface in front of it and covers more than half of it.
    const auto coveredBy = [](std::string_view name) {
        std::vector<std::string> covering;
        const Init& cup = thing(name);
        const auto surface = cup.IsSnappedToSurface();
        if (!surface) {
            return covering;
        }
        const Vector2 size = cup.currentSortingData().collisionSize2D();
        const Vector2 middle = middleOf(name);
        for (const Handle<Init>& other : surface->snappedObjects()) {
            if (!other || other.get() == &cup || other->position3D().z > cup.position3D().z) {
                continue;
            }
            const Vector2 otherSize = other->currentSortingData().collisionSize2D();
            const Vector2 otherMiddle = middleOf(nameOf(*other));
            const Vector2 overlap = glm::max(glm::min(middle + size / 2.f, otherMiddle + otherSize / 2.f) -
                                                 glm::max(middle - size / 2.f, otherMiddle - otherSize / 2.f),
                                             0.f);
            if (overlap.x * overlap.y > size.x * size.y / 2) {
                covering.push_back(nameOf(*other));
            }
        }
        return covering;
    };
    open("HomeGroundFloor", 7.6f);
    const std::vector<std::pair<std::string, std::string>> drops = {
        {"cup_pink", "Television"}, {"cup_sun", "radio"}, {"living_room_cup_sky", "cactus"}};
    for (const auto& [cup, onto] : drops) {
        carry(cup, middleOf(onto));
        EXPECT_NE(placeOf(cup), "nothing") << cup;
        EXPECT_THAT(coveredBy(cup), testing::IsEmpty())
            << cup << " let go on the " << onto << " lies on " << placeOf(cup);
    }
}

// A stack in the television stand's niche or on the bookcase's lowest shelf takes only what stays below the shelf over
// it: the bookcase's books let go on the television, and two cups let go on the books, used to be pushed up into the
// television or the radio, drawn behind them and out of reach. What the stack does not take lands elsewhere, and every
// book and cup is still in reach.
TEST_F(HomeTest, AStackUnderAShelfTakesOnlyWhatStaysBelowTheShelf) {
    open("HomeGroundFloor", 7.6f);
    // The highest point of what lies on that shelf, up its stacks.
    const auto highestOn = [](std::string_view shelf) {
        float top = std::numeric_limits<float>::lowest();
        for (const Handle<Init>& lying : thing(shelf).GetProperty<ISurface>()->snappedObjects()) {
            RunActionOnThisAndAllSnappedObjectsRecursive(*lying, [&](Init& carried) {
                const SortingData& box = carried.currentSortingData();
                top =
                    std::max(top, box.WorldPosForCollisionCenter2D(carried.transform()).y + box.collisionSize().y / 2);
                return VisitResult::Continue;
            });
        }
        return top;
    };
    const auto bottomOf = [](std::string_view shelf) {
        return thing(shelf).GetProperty<ISurface>()->cachedCollider().bounds().min().y;
    };
    // The sky cup carries the pink one.
    play("drag cup_sky lying_book_sky\nwait 90");
    EXPECT_LE(highestOn("Bookcase/Lower"), bottomOf("Bookcase/Middle"));
    const std::string reachable = play("drag lying_book_coral Television\nwait 90\n"
                                       "drag cup_sun lying_book_leaf\nwait 90\nlist");
    EXPECT_LE(highestOn("TelevisionStand/Niche"), bottomOf("TelevisionStand/Top"));
    for (const char* name :
         {"lying_book_leaf", "lying_book_coral", "lying_book_sky", "cup_sky", "cup_pink", "cup_sun"}) {
        EXPECT_THAT(reachable, testing::HasSubstr(format(" {}\n", name))) << name << " lies on " << placeOf(name);
    }
}

// Let go on any storey's floor, a thing lands on the area of the floor before the wall, where it was let go: the
// storey's own ground lies only along the front, and no longer puts it further back than the floor would.
TEST_F(HomeTest, AThingLetGoOnAFloorLandsOnTheFloorWhereItWasLetGo) {
    for (const auto& [floor, view, toy, to] :
         {std::tuple{"HomeGroundFloor", 7.6f, "ball", Vector2(6.1f, -2.3f)},
          std::tuple{"HomeFirstFloor", -2.f, "bunny", Vector2(-3.5f, FIRST_FLOOR - 2.3f)},
          std::tuple{"HomeAttic", -7.6f, "block_sky", Vector2(-9.6f, ATTIC - 2.8f)}}) {
        SCOPED_TRACE(floor);
        if (to.y > -FIRST_FLOOR / 2 && to.y < FIRST_FLOOR / 2) {
            open(floor, view);
        } else {
            player.tap("FloorUp");
            ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
            stepSeconds(1);
            lookAt(view);
        }
        // Theo stands there, and his hand would take the ball.
        if (std::string_view(floor) == "HomeGroundFloor") {
            carryByHead("theo", to + Vector2(-4, -0.6f));
        }
        carry(toy, to);
        const Handle<ISurface> surface = thing(toy).IsSnappedToSurface();
        ASSERT_TRUE(surface);
        EXPECT_TRUE(surface->GetInit().HasProperty<RoomEditorFloorColliders>()) << placeOf(toy);
        EXPECT_NEAR(middleOf(toy).x, to.x, 0.6f);
        EXPECT_TRUE(player.reach(thing(toy).sceneObject().name())) << toy;
    }
}

TEST_F(HomeTest, AStackIsBuiltAndCarriedByItsLowestBlock) {
    open("HomeAttic", -7.6f);
    carry("block_lilac", middleOf("block_sky") + Vector2(0, 0.4f));
    carry("block_roof", middleOf("block_lilac") + Vector2(0, 0.4f));
    carry("block_sky", {-9.6f, ATTIC - 3.2f});

    EXPECT_TRUE(onTheFloor("block_sky")) << placeOf("block_sky");
    EXPECT_EQ(placeOf("block_lilac"), "block_sky");
    EXPECT_EQ(placeOf("block_roof"), "block_lilac");
    EXPECT_NEAR(middleOf("block_roof").x, -9.6f, 0.1f);
    EXPECT_NEAR(thing("block_roof").position2D().y - thing("block_sky").position2D().y, 1, 0.1f);
    expectInPlaceAfterRestart("HomeAttic", {"block_sky", "block_lilac", "block_roof"});
}

// The roof block takes nothing on it: a block let go just over it comes down beside the stack, where it shows whole
// enough for a finger, and not at the back of the floor behind the stack, peeking over the roof as though stacked.
TEST_F(HomeTest, ABlockLetGoOverTheRoofOfAStackComesDownBesideTheStack) {
    open("HomeAttic", -7.6f);
    ASSERT_EQ(placeOf("block_roof"), "block_sun");
    const float stands = thing("block_coral").position2D().y;
    for (const float aside : {0.f, -0.2f, 0.1f}) {
        carry("block_sky", middleOf("block_roof") + Vector2(aside, 0.45f));
        EXPECT_TRUE(onTheFloor("block_sky")) << aside << " " << placeOf("block_sky");
        // Beside it, a little in front, where the blocks on the stack, which hide what is behind it, do not.
        EXPECT_NEAR(thing("block_sky").position2D().y, stands, 0.35f) << aside;
        EXPECT_LT(std::abs(middleOf("block_sky").x - middleOf("block_coral").x), 1.f) << aside;
        EXPECT_TRUE(player.reach(thing("block_sky").sceneObject().name())) << aside;
        EXPECT_EQ(placeOf("block_roof"), "block_sun");
        EXPECT_EQ(placeOf("block_sun"), "block_coral");
    }
}

TEST_F(HomeTest, TheToyBoxTakesFourToysAndHidesThemUnderItsLid) {
    open("HomeAttic", -7.6f);
    const Vector2 box = thing("ToyBox").position2D();
    for (const char* toy : {"robot", "toy_car", "stacking_rings"}) {
        carry(toy, box + Vector2(0, 1.3f));
    }
    EXPECT_EQ(placeOf("robot"), "ToyBox/Inside");
    EXPECT_EQ(placeOf("toy_car"), "ToyBox/Inside");
    EXPECT_TRUE(onTheFloor("stacking_rings")) << placeOf("stacking_rings");

    tap(box + Vector2(0.8f, 0.4f));
    EXPECT_FALSE(thing("robot").sceneObject().isActiveInHierarchy());
    expectInPlaceAfterRestart("HomeAttic", {"robot", "toy_car", "teddy2", "magic_wand", "stacking_rings"});
    lookAt(-7.6f);
    EXPECT_FALSE(thing("robot").sceneObject().isActiveInHierarchy());
    tap(box + Vector2(0.8f, 0.4f));
    EXPECT_TRUE(thing("robot").sceneObject().isActiveInHierarchy());
}

// The remote car put away in the toy box keeps its arrows in there with it, rather than over the box, its lid and its
// teddy; out again it has them back, and drives.
TEST_F(HomeTest, TheRemoteCarPutInTheToyBoxShowsItsArrowsOnlyOnceItIsOutAgain) {
    const auto car = [] { return &dynamic_cast<RemoteCarInit&>(thing("remote_car")); };
    // By its roof, which the robot in front of its shelf leaves free.
    const auto carryTheCar = [&](Vector2 to) {
        Vector2 finger = car()->position2D() + Vector2(-0.25f, 0.5f);
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to - middleOf("remote_car")) * 0.15f;
            player.move(0, screen(finger));
        }
        step(15);
        player.up(0);
        stepSeconds(1);
    };
    open("HomeAttic", -6.2f);
    ASSERT_TRUE(car()->isRemoteShown());
    const Vector2 box = thing("ToyBox").position2D();
    carryTheCar(box + Vector2(0, 1.3f));
    ASSERT_EQ(placeOf("remote_car"), "ToyBox/Inside");
    EXPECT_FALSE(car()->isRemoteShown());
    EXPECT_ANY_THROW(touchPointOf(*car(), "Left")) << "The arrows stood over the box.";

    expectInPlaceAfterRestart("HomeAttic", {"remote_car"});
    EXPECT_FALSE(car()->isRemoteShown());
    lookAt(-6.2f);
    carryTheCar(box + Vector2(2.4f, 0.2f));
    ASSERT_NE(placeOf("remote_car"), "ToyBox/Inside");
    EXPECT_TRUE(car()->isRemoteShown());
    const float x = car()->position2D().x;
    player.down(0, touchPointOf(*car(), "Right"));
    stepSeconds(0.3f);
    EXPECT_GT(car()->position2D().x, x);
    player.up(0);
}

// The remote car's arrows stand at either side of it, level with its body, wherever it has driven: driven along its
// shelf to the end under the swing, they rose from over its roof to the swing's seat, in front of the ropes.
TEST_F(HomeTest, TheRemoteCarsArrowsStandBesideItAfterItHasDrivenUnderTheSwing) {
    open("HomeAttic", -4.5f);
    auto& car = dynamic_cast<RemoteCarInit&>(thing("remote_car"));
    ASSERT_TRUE(car.isRemoteShown());
    player.down(0, touchPointOf(car, "Left"));
    stepSeconds(4);
    player.up(0);
    step(10);
    const Rect swing =
        thing("Swing").sceneObject().find("Picture")->requireComponent<engine::Renderer>().bounds().rect();
    const Rect body = car.currentSortingData().ToBounds(car.transform()).rect();
    ASSERT_TRUE(swing.xMin() < body.xMax() && body.xMin() < swing.xMax()) << "The car stopped clear of the swing.";
    for (const auto& [arrow, onTheLeft] : {std::pair("Remote/Left", true), std::pair("Remote/Right", false)}) {
        const auto corners = car.sceneObject().find(arrow)->requireComponent<engine::UiRect>().worldCorners();
        const float bottom = corners[0].y;
        const float top = corners[1].y;
        EXPECT_GE(bottom, body.yMin() - 0.05f) << arrow;
        EXPECT_LE(top, body.yMax() + 0.1f) << arrow << " rises over the car, to " << top - body.yMin();
        if (onTheLeft) {
            EXPECT_LE(corners[2].x, body.xMin() + 0.05f) << arrow;
            EXPECT_GT(corners[2].x, body.xMin() - 0.4f) << arrow << " stands away from the car";
        } else {
            EXPECT_GE(corners[0].x, body.xMax() - 0.05f) << arrow;
            EXPECT_LT(corners[0].x, body.xMax() + 0.4f) << arrow << " stands away from the car";
        }
    }
    // And they still drive it.
    const float x = car.position2D().x;
    player.down(0, touchPointOf(car, "Right"));
    stepSeconds(0.3f);
    EXPECT_GT(car.position2D().x, x);
    player.up(0);
}

// The toys in the toy box stand side by side on one line, each drawn in front of or behind the others as it was in
// play also after a restart, when the box is filled from the save: the robot put in beside the teddy was drawn behind
// the teddy, and in front of it after the restart.
TEST_F(HomeTest, ToysInTheToyBoxKeepTheirOrderInDepthAcrossARestart) {
    open("HomeAttic", -7.6f);
    const Vector2 box = thing("ToyBox").position2D();
    carry("robot", box + Vector2(0, 1.3f));
    ASSERT_EQ(placeOf("robot"), "ToyBox/Inside");
    // From the furthest back to the nearest.
    const auto depthOrder = [] {
        std::vector<std::string> toys = {"teddy2", "magic_wand", "robot"};
        std::ranges::sort(toys, std::greater<>(), [](const std::string& toy) { return thing(toy).position3D().z; });
        return toys;
    };
    const std::vector<std::string> played = depthOrder();
    expectInPlaceAfterRestart("HomeAttic", {"robot", "teddy2", "magic_wand"});
    EXPECT_EQ(depthOrder(), played);
}

// A tall plant is floor furniture: let go over the bookcase's shelves, which are lower than the plant, it stands on
// the floor, where it was drawn through the shelf above with its pot on a lower one.
TEST_F(HomeTest, ATallPlantLetGoOverTheBookcaseStandsOnTheFloor) {
    open("HomeGroundFloor", 7.6f);
    const Vector2 bookcase = thing("Bookcase").position2D();
    for (const float shelf : {0.18f, 1.16f}) {
        carry("plant_tall", bookcase + Vector2(0, shelf + 1.2f));
        EXPECT_TRUE(onTheFloor("plant_tall")) << shelf << ": on " << placeOf("plant_tall");
    }
}

// A carried toy rides above its finger, so one held over the open lid is drawn above the box's rim, where a child
// lets it drop in. Had the box taken only what reached down to just above its rim, the ball would have fallen past
// it to the floor in front.
TEST_F(HomeTest, AToyHeldOverTheToyBoxsOpenLidGoesIn) {
    open("HomeAttic", -7.6f);
    const Vector2 box = thing("ToyBox").position2D();
    carry("ball2", box + Vector2(0, 2.1f));
    EXPECT_EQ(placeOf("ball2"), "ToyBox/Inside");
    EXPECT_THAT(ownersOf("ball2"), ::testing::ElementsAre("ToyBox/Inside"));
}

// A carried duck rides above its finger, so one held over the tub's water lets the finger go above the rim, where a
// child lets it drop in. Had the tub taken only what reached down to its rim, the duck would have fallen past it to the
// floor in front; the shelf over the tub still takes what is let go on it.
TEST_F(HomeTest, ADuckHeldOverTheBathsWaterGoesInAndOneHeldOverTheShelfAboveItStaysThere) {
    open("HomeFirstFloor", 11.5f);
    const Vector2 bath = thing("Bath").position2D();
    for (const float x : {-1.0f, 0.2f, 0.7f}) {
        carry("rubber_duck", bath + Vector2(x, 2.3f));
        EXPECT_EQ(placeOf("rubber_duck"), "Bath/Toys") << x;
    }
    carry("rubber_duck", middleOf("BathroomShelf") + Vector2(0, 0.45f));
    EXPECT_EQ(placeOf("rubber_duck"), "BathroomShelf/Top") << "It went from the shelf into the tub.";
}

// Carried by the head over the bath's water, granny goes into the bath wherever the finger lets her go between the
// height at which her face just clears the rim and well above it; let go lower, with her face below the rim, she
// stands on the floor in front of the tub. A finger about a metre over the rim let her fall to the floor inside the
// tub's foot, drawn standing on its rim, between a finger a little lower and one a little higher that both put her in.
TEST_F(HomeTest, GrannyCarriedByTheHeadOverTheBathsWaterGoesInAtAnyHeightAboveTheRim) {
    open("HomeFirstFloor", 10);
    const Vector2 bath = thing("Bath").position2D();
    const Vector2 aside = bath + Vector2(-3.5f, 0.6f);
    // Lets her go with the finger, which holds her by the head, at that height over the bath's foot.
    const auto letGoAt = [&](float x, float height) {
        Vector2 finger = partOf("granny", "Figure/Head/Grip") + Vector2(0, 0.25f);
        player.down(0, screen(finger));
        step(15);
        const Vector2 to = bath + Vector2(x, height);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to - finger) * 0.15f;
            player.move(0, screen(finger));
        }
        step(15);
        player.up(0);
        stepSeconds(2);
        return placeOf("granny");
    };
    for (const float x : {-0.6f, 0.1f, 0.8f}) {
        for (float height = 1.75f; height <= 3.01f; height += 0.125f) {
            EXPECT_EQ(letGoAt(x, height), "Bath/Bather") << x << ", let go " << height << " over the bath's foot";
            carryByHead("granny", aside);
        }
    }
    EXPECT_NE(letGoAt(0.1f, 1.25f), "Bath/Bather") << "With her face below the rim she should stand in front of it.";
    EXPECT_LT(partOf("granny", "Hips").y, bath.y) << "She should stand in front of the tub.";
}

// A garment lying on the floor within reach of somebody's hand, only tapped, comes down just where it lay, as whatever
// else is tapped does, rather than into her hand: the heart glasses before Granny, the crown by Theo and the party
// dress by Yuki went into the hand beside them, and Granny, reaching over the wardrobe's lower shelf with the glasses,
// hid the skirt that lies there.
TEST_F(HomeTest, AGarmentOnTheFloorWithinReachOfAHandTappedComesDownWhereItLay) {
    showMap();
    for (const auto& [floor, name] : {std::pair<const char*, const char*>{"HomeFirstFloor", "w_heart_glasses"},
                                      {"HomeGroundFloor", "loose_crown"},
                                      {"HomeFirstFloor", "loose_party_dress"}}) {
        SCOPED_TRACE(name);
        visit(floor);
        lookAt(thing(name).position2D().x);
        stepSeconds(1);
        const Vector2 lay = thing(name).position2D();
        const std::string wasOn = placeOf(name);
        ASSERT_NE(wasOn, "nothing");
        player.tap(screen(middleOf(name)));
        stepSeconds(1);
        EXPECT_EQ(placeOf(name), wasOn);
        EXPECT_LT(glm::distance(thing(name).position2D(), lay), 0.05f);
        leave();
    }
}

// A toy tapped where it lies in the toy box gives its click and stays in the box, also when a second finger taps it
// while the first carries another toy: it is in no other holder and on no surface then, and a restart finds it in
// the box alone. A thing that answers a tap is let go after it as if it had been carried, and had it been made to fall
// from the box it would have landed on the floor too and belonged to both.
TEST_F(HomeTest, AToyTappedInTheToyBoxStaysInItAloneAlsoWhileAnotherFingerCarriesAnotherToy) {
    open("HomeAttic", -7.6f);
    const Vector2 box = thing("ToyBox").position2D();
    carry("robot", box + Vector2(0, 1.3f));
    ASSERT_EQ(placeOf("robot"), "ToyBox/Inside");
    ASSERT_THAT(ownersOf("robot"), ::testing::ElementsAre("ToyBox/Inside"));
    int clicks = 0;
    const auto clickDraggable = thing("robot").GetProperty<ClickDraggableBase>();
    ASSERT_TRUE(clickDraggable);
    DisposableTracker counting;
    clickDraggable->onClickAction().Subscribe(counting, [&](Unit) { ++clicks; });

    tapWith(0, "robot");
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(ownersOf("robot"), ::testing::ElementsAre("ToyBox/Inside"));
    tapWhileCarrying("robot", "toy_car", middleOf("toy_car"));
    EXPECT_EQ(clicks, 2);
    EXPECT_THAT(ownersOf("robot"), ::testing::ElementsAre("ToyBox/Inside"));
    counting.Dispose();

    expectInPlaceAfterRestart("HomeAttic", {"robot", "toy_car"});
    EXPECT_THAT(ownersOf("robot"), ::testing::ElementsAre("ToyBox/Inside"));
}

TEST_F(HomeTest, ABallLetGoLowInFrontOfTheLaundryBasketStaysOnTheFloorAndOneLetGoOverItGoesIn) {
    open("HomeFirstFloor", 8.7f);
    const Vector2 basket = thing("laundry_basket").position2D();
    ASSERT_EQ(placeOf("dirty_sock"), "laundry_basket");
    ASSERT_EQ(placeOf("dirty_tshirt"), "laundry_basket");
    // Each ball is taken from the floor beside the basket, clear of the clothes that lie in front of it. A ball
    // bounces and rolls a while after it lands.
    const auto newBall = [&] {
        const auto spawned =
            Spawning::Spawn(Vector3(basket + Vector2(1.3f, 0.2f), 0), {"playroom/ball"}, commonArgs(), {.fall = true});
        stepSeconds(3);
        return spawned ? nameOf(spawned->interactableInit()) : throw std::runtime_error("No ball was spawned.");
    };

    // Held in front of the basket's foot, the ball still covers its lower half; it falls to the floor, the storey's
    // ground or the area of the floor before the wall, near where it was let go, where a finger finds it, and the
    // basket keeps what it holds.
    for (const float side : {-0.3f, 0.f, 0.3f}) {
        const std::string ball = newBall();
        carry(ball, basket + Vector2(side, 0.3f));
        stepSeconds(3);
        EXPECT_TRUE(onTheFloor(ball)) << side << ": " << placeOf(ball);
        EXPECT_LT(std::abs(thing(ball).position2D().x - (basket.x + side)), 1.5f) << side;
        EXPECT_TRUE(player.reach(thing(ball).sceneObject().name())) << side;
        EXPECT_EQ(placeOf("dirty_sock"), "laundry_basket") << side;
        EXPECT_EQ(placeOf("dirty_tshirt"), "laundry_basket") << side;
    }
    // Over the rim it goes in, and pushes the oldest out.
    const std::string ball = newBall();
    carry(ball, basket + Vector2(0, 1.4f));
    EXPECT_EQ(placeOf(ball), "laundry_basket");
}

// A ball let go over the shins of somebody standing on Home's floor lands where her legs do not hide it: beside her, or
// drawn in front of her, on the floor before her feet or on the top of the dining table before her, where it was held
// over the top's edge, and where a finger takes it again.
TEST_F(HomeTest, ABallLetGoOverSomebodysShinsLandsInSight) {
    open("HomeGroundFloor", -3);
    // Whoever stands nearby is taken aside first, as the child there: as she moves, her hand comes by turns over where
    // the balls are let go, and takes one there.
    for (const std::string& near : charactersNear({-3, -3}, 2.5f)) {
        carryByHead(near, {1.5f, -2.9f});
    }
    const Handle<InteractableObjectHolderInit> made =
        Spawning::Spawn(Vector3(-3, -2.2f, 0), {"characters/grown_up"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(made);
    stepSeconds(1.5f);
    const Init& her = made->interactableInit();
    const Vector2 feet = her.position2D();
    const Bounds body = her.currentSortingData().ToBounds(her.transform());
    for (const float side : {-0.2f, 0.f, 0.2f}) {
        const auto spawned =
            Spawning::Spawn(Vector3(feet + Vector2(2.5f, -0.4f), 0), {"playroom/ball"}, commonArgs(), {.fall = true});
        ASSERT_TRUE(spawned);
        stepSeconds(3);
        const std::string ball = nameOf(spawned->interactableInit());
        // Low on the shins, below where her own hand takes what is brought to it.
        carry(ball, feet + Vector2(side, 0.35f));
        stepSeconds(3);
        const Init& lies = thing(ball);
        ASSERT_TRUE(lies.IsSnappedToSurface()) << side;
        const Bounds own = lies.currentSortingData().ToBounds(lies.transform());
        const bool beside = own.max().x <= body.min().x + 0.05f || own.min().x >= body.max().x - 0.05f;
        const bool before = lies.position3D().z < her.position3D().z;
        EXPECT_TRUE(beside || before) << side << ": on " << lies.IsSnappedToSurface()->GetInit().sceneObject().name()
                                      << " at (" << lies.position2D().x << ", " << lies.position2D().y
                                      << "), her feet at (" << feet.x << ", " << feet.y << ")";
        EXPECT_TRUE(player.reach(lies.sceneObject().name())) << side;
    }
}

TEST_F(HomeTest, AnAppleLetGoInFrontOfTheCounterUnderTheBlenderFallsPastItAndOneLetGoOverItGoesIn) {
    open("HomeGroundFloor", -7);
    const Vector2 blender = thing("blender").position2D();
    // Held in front of the cupboard, a little below the counter's top, the apple falls to the table's end. It is below
    // the blender's left side, clear of the plate on the table to the right, beside the jug there, which it leaves in
    // sight.
    carry("food/apple%apple", blender + Vector2(-0.35f, -0.3f));
    stepSeconds(1);
    EXPECT_NE(placeOf("food/apple%apple"), "blender");
    EXPECT_NEAR(thing("food/apple%apple").position2D().x, blender.x - 0.35f, 0.5f);
    EXPECT_LT(thing("food/apple%apple").position2D().y, blender.y - 1);
    // Over the jug it goes in.
    carry("food/apple%apple", blender + Vector2(0, 1.7f));
    EXPECT_EQ(placeOf("food/apple%apple"), "blender");
}

TEST_F(HomeTest, AThingRidesTheLiftToAnotherFloor) {
    open("HomeFirstFloor", -2);
    carry("bunny", {0, FIRST_FLOOR - 0.6f});
    ASSERT_EQ(placeOf("bunny"), "Cabin");

    player.tap("FloorUp");
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
    stepSeconds(4);
    EXPECT_NEAR(thing("bunny").position2D().y, ATTIC - 1.6f, 0.2f);
    carry("bunny", {2.5f, ATTIC - 2.6f});
    EXPECT_TRUE(onTheFloor("bunny")) << placeOf("bunny");
    expectInPlaceAfterRestart("HomeAttic", {"bunny"});
}

// Where the lift stands decides its place among what a floor draws, and which floor lets what is on it settle: after a
// ride that place is on the floor that the lift has come to, as a restart there finds it, and not on the one it left.
TEST_F(HomeTest, TheLiftsPlaceInTheDrawOrderRidesWithItAsARestartFindsIt) {
    open("HomeFirstFloor", -2);
    carry("bunny", {0, FIRST_FLOOR - 0.6f});
    ASSERT_EQ(placeOf("bunny"), "Cabin");
    const FloorManagerInit& floors = *commonArgs().floorManager;
    const auto sortedAt = [] { return thing("Cabin").sortingPosition().worldPos(); };
    const Vector2 offset = sortedAt() - thing("Cabin").position2D();
    for (const char* arrow : {"FloorUp", "FloorDown", "FloorUp"}) {
        SCOPED_TRACE(arrow);
        player.tap(arrow);
        ASSERT_TRUE(stepUntil([&] { return !floors.isChangingFloor(); }));
        stepSeconds(4);
        EXPECT_LT(glm::distance(sortedAt() - thing("Cabin").position2D(), offset), 0.01f)
            << "It is at " << format("{}", thing("Cabin").position2D()) << ", its place at "
            << format("{}", sortedAt());
        EXPECT_EQ(&floors.GetFloorByPosition(sortedAt().y), &floors.currentFloor());
    }
    ASSERT_EQ(floors.currentFloorIndex().value(), 2);
    const Vector2 rode = sortedAt();
    leave();
    restart();
    showMap();
    visit("HomeAttic");
    EXPECT_LT(glm::distance(sortedAt(), rode), 0.01f) << "A restart finds it at " << format("{}", sortedAt());
    EXPECT_EQ(placeOf("bunny"), "Cabin");
}

// The floor left by the lift is drawn no more: the pages that only it drew go a moment after the floor reached has been
// drawn without them, long before those of a floor merely panned away from would.
TEST_F(HomeTest, ThePagesThatOnlyAFloorLeftByTheLiftDrewGoSoonAfterTheLiftArrives) {
    open("HomeGroundFloor", -2);
    const engine::GlDevice& device = engine::screen().device();
    const auto onDevice = [&] {
        engine::renderSystem().capture();
        return device.reloadableCount();
    };
    const std::size_t below = onDevice();
    player.tap("FloorUp");
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
    const std::size_t arrived = onDevice();
    EXPECT_GT(arrived, below) << "The first floor's own pages come beside those of the ground floor.";
    step(engine::GlDevice::RELEASE_AFTER_UNLOAD_FRAMES + 1);
    EXPECT_LT(onDevice(), arrived);
}

// A finger that comes down on a toy in the lift a moment before another taps the arrow up has not lifted it yet when
// the lift sets off, and the toy rides along: let go on the way, it stays standing in the cabin, and nothing looks for
// a place where it would fall, which the cabin's closed floor and the floor left below it would not give.
TEST_F(HomeTest, AToyHeldInTheLiftAsTheArrowSendsItUpIsLetGoOnTheWayAndRidesOn) {
    open("HomeAttic", 0);
    lookAt(thing("robot").position2D().x);
    // Onto the floor between the robot's road and the lift.
    carry("robot", {-1.8f, ATTIC - 2.6f});
    lookAt(0);
    carry("robot", {0, ATTIC - 0.6f});
    player.tap("FloorDown");
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
    stepSeconds(4);
    ASSERT_EQ(placeOf("robot"), "Cabin");

    const test::LogWatcher log;
    const Vector2 grip = middleOf("robot");
    player.down(0, screen(grip));
    step(2);
    player.down(1, *player.reach("FloorUp"));
    step(2);
    player.up(1);
    ASSERT_TRUE(stepUntil([] { return thing("Cabin").position2D().y > FIRST_FLOOR - 1; }));
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, screen(grip + Vector2(0.2f, 0.1f) * static_cast<float>(frame)));
    }
    player.up(0);
    step(2);
    EXPECT_THAT(log.lines(LogT::Warning), testing::IsEmpty());
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
    stepSeconds(4);
    EXPECT_EQ(placeOf("robot"), "Cabin");
    EXPECT_NEAR(thing("robot").position2D().y, ATTIC - 1.6f, 0.3f);
}

TEST_F(HomeTest, WhatStandsOnTheShoeRacksTopIsFoundThereAfterARestart) {
    // The washing machine stands on the floor behind the rack, its foot just above the rack's top, and never lands on
    // the rack; the trainers on the rack's top do.
    open("HomeFirstFloor", 2);
    const Vector2 machineAt = thing("WashingMachine").position2D();
    ASSERT_TRUE(onTheFloor("WashingMachine")) << placeOf("WashingMachine");
    ASSERT_EQ(placeOf("w_trainers"), "ShoeRack/Top");
    expectInPlaceAfterRestart("HomeFirstFloor", {"WashingMachine", "w_trainers", "ShoeRack"});

    // Carried away in the room editor, the rack takes its trainers along and leaves the machine where it stands.
    lookAt(2);
    player.tap("RoomEditor");
    stepSeconds(1);
    player.tap("Fold");
    stepSeconds(1);
    const Vector2 rackWas = thing("ShoeRack").position2D();
    // Held where a finger reaches the rack itself, clear of the shoes on it.
    const Option<Vector2> held = player.reach(thing("ShoeRack").sceneObject().name());
    ASSERT_TRUE(held);
    const Vector2 by = screen(rackWas + Vector2(-3, 0)) - screen(rackWas);
    player.down(0, *held);
    step(15);
    for (int frame = 1; frame <= 40; ++frame) {
        player.move(0, *held + by * (frame / 40.f));
    }
    step(15);
    player.up(0);
    stepSeconds(1);
    EXPECT_LT(thing("ShoeRack").position2D().x, rackWas.x - 2);
    EXPECT_EQ(placeOf("w_trainers"), "ShoeRack/Top");
    EXPECT_TRUE(onTheFloor("WashingMachine")) << placeOf("WashingMachine");
    EXPECT_LT(glm::distance(thing("WashingMachine").position2D(), machineAt), 0.01f);
    player.tap("Exit");
    stepSeconds(1);
    expectInPlaceAfterRestart("HomeFirstFloor", {"WashingMachine", "w_trainers", "ShoeRack"});
}

struct FallOntoFurnitureCarriedAway {
    std::string floorButton;
    float lookAt;
    std::string thing;
    std::string furniture;
    std::string surface;
};

// A thing let go high over a piece of furniture's shelf, by its end, falls towards a place on the shelf; the room
// editor lifts the furniture before it has landed, and carries it away. The thing lies on the shelf still, and must
// not come down where the shelf was.
class FallOntoFurnitureCarriedAwayTest : public HomeTest,
                                         public testing::WithParamInterface<FallOntoFurnitureCarriedAway> {};

TEST_P(FallOntoFurnitureCarriedAwayTest, TheThingLiesOnTheShelfWhereverTheFurnitureGoes) {
    const FallOntoFurnitureCarriedAway& the = GetParam();
    open(the.floorButton, the.lookAt);
    player.tap("RoomEditor");
    stepSeconds(1);
    player.tap("Fold");
    stepSeconds(1);
    // The floor arrows beside the folded catalogue may stand over the thing at the floor's end: the view pans on.
    player.pan(thing(the.thing).sceneObject().name());
    stepSeconds(1);
    const Bounds shelf = thing(the.surface).GetProperty<ISurface>()->cachedCollider().bounds();
    const Vector2 grip = middleOf(the.thing);
    const Vector2 over(shelf.max().x - 0.05f, shelf.max().y + 5);
    player.down(0, screen(grip));
    step(15);
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, screen(grip + (over - grip) * (frame / 20.f)));
    }
    step(5);
    ASSERT_EQ(placeOf(the.thing), "nothing");

    const Vector2 furnitureWas = thing(the.furniture).position2D();
    const Option<Vector2> held = player.reach(thing(the.furniture).sceneObject().name());
    ASSERT_TRUE(held);
    player.up(0);
    player.down(1, *held);
    const Vector2 by = screen(furnitureWas + Vector2(-3, 0)) - screen(furnitureWas);
    bool carriedWhileFalling = false;
    for (int frame = 1; frame <= 40; ++frame) {
        player.move(1, *held + by * (frame / 40.f));
        carriedWhileFalling |= thing(the.furniture).position2D().x < furnitureWas.x - 0.1f &&
                               thing(the.thing).GetProperty<IDraggable>()->isFalling();
    }
    step(15);
    player.up(1);
    stepSeconds(1);
    ASSERT_LT(thing(the.furniture).position2D().x, furnitureWas.x - 2);
    EXPECT_FALSE(carriedWhileFalling) << "It landed once the furniture was lifted";
    EXPECT_EQ(placeOf(the.thing), the.surface);
    EXPECT_THAT(pastTheEnds(the.surface), testing::IsEmpty());
    player.tap("Exit");
    stepSeconds(1);
    expectInPlaceAfterRestart(the.floorButton, {the.thing});
    EXPECT_THAT(pastTheEnds(the.surface), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Home, FallOntoFurnitureCarriedAwayTest,
    testing::Values(FallOntoFurnitureCarriedAway{"HomeAttic", 11.2f, "crown2", "ClothesRail", "ClothesRail/Rack"},
                    FallOntoFurnitureCarriedAway{"HomeGroundFloor", 12.f, "cactus", "Bookcase", "Bookcase/Top"},
                    FallOntoFurnitureCarriedAway{"NewHouseUpstairs", 4.2f, "moving_flower_dress", "moving_shelf_family",
                                                 "moving_shelf_family/Top"}),
    [](const auto& info) { return info.param.furniture; });

// The cap lies at granny's hand, which takes what is let go there; but once the floor up is tapped, she stays behind on
// the floor that the view leaves, and the cap, tapped or carried a little way along her hand, comes along to the next.
class CapLetGoDuringAChangeOfFloorTest : public HomeTest, public testing::WithParamInterface<Vector2> {};

TEST_P(CapLetGoDuringAChangeOfFloorTest, ItArrivesOnTheNewFloor) {
    open("HomeFirstFloor", 7.6f);
    const Vector2 cap = middleOf("w_cap");
    player.tap("FloorUp");
    player.down(0, screen(cap));
    ASSERT_EQ(placeOf("w_cap"), "nothing");
    ASSERT_LT(middleOf("w_cap").y, ATTIC - 3.6f);
    player.move(0, screen(cap + GetParam()));
    player.up(0);
    stepSeconds(4);
    EXPECT_TRUE(onTheFloor("w_cap")) << placeOf("w_cap");
    EXPECT_GT(middleOf("w_cap").y, ATTIC - 3.6f);
}

INSTANTIATE_TEST_SUITE_P(Home, CapLetGoDuringAChangeOfFloorTest, testing::Values(Vector2(0, 0), Vector2(0.3f, 0.1f)),
                         [](const auto& info) { return info.param == Vector2(0, 0) ? "Tapped" : "Carried"; });

// The frame over the cubicle's door is the door's: a tap on its top edge opens the door, and does not flush the toilet
// behind it, whose bubbles would burst out over the shut door.
TEST_F(HomeTest, ATapOnTheToiletCubiclesTopEdgeOpensItsDoorAndLeavesTheToiletBehindItAlone) {
    open("HomeFirstFloor", 9.85f);
    const Init& door = thing("ToiletDoor");
    const Handle<engine::SceneObject> opened = door.sceneObject().find("Leaf/Open");
    ASSERT_TRUE(opened);
    ASSERT_FALSE(opened->isActiveSelf());
    const Vector2 top = door.position2D() + Vector2(0, 1.85f);
    for (const float dx : {-0.6f, 0.f, 0.6f}) {
        SCOPED_TRACE(dx);
        tap(top + Vector2(dx, 0));
        step(10);
        EXPECT_FALSE(isSounding("flush"));
        EXPECT_TRUE(opened->isActiveSelf()) << "the door stays shut";
        tap(door.position2D() + Vector2(0, 0.9f));
        stepSeconds(1);
        EXPECT_FALSE(opened->isActiveSelf());
    }
}

// The cubicle's door has no fall of its own: when the floor under it goes, as while the room editor lays a floor out
// anew, it stays where it stands and lies on the storey's ground there, and not on the basin's top beside it, which
// would take it onto itself at the next load.
TEST_F(HomeTest, TheToiletCubiclesDoorLeftWithoutItsFloorStaysBeforeTheToiletAndIsFoundThereAfterARestart) {
    open("HomeFirstFloor", 9.85f);
    Init& door = thing("ToiletDoor");
    const Vector2 at = door.position2D();
    auto* area = dynamic_cast<Surface*>(door.IsSnappedToSurface().get());
    ASSERT_TRUE(area);
    area->cachedCollider().sceneObject().setActive(false);
    door.TrySurfaceUnsnap();
    ASSERT_TRUE(door.TryFalling({.fallIfNoDraggable = true, .ignoreCharacterSelection = true}));
    step(5);
    EXPECT_EQ(ownersOf("ToiletDoor"), std::vector<std::string>{"FirstFloorGround"});
    EXPECT_LT(glm::distance(door.position2D(), at), 0.01f);
    area->cachedCollider().sceneObject().setActive(true);
    expectInPlaceAfterRestart("HomeFirstFloor", {"ToiletDoor"});
    EXPECT_LT(glm::distance(thing("ToiletDoor").position2D(), at), 0.01f);
}

// A save of an earlier version lists the cubicle's door on the basin's top beside it, which would take the door along
// wherever the basin went: the door comes off it, stands before the toilet, and is saved there. The toilet stands a
// little along its floor from where it was built, as the room editor leaves it when the wall beside it widens, and
// the door stands before it there.
TEST_F(HomeTest, TheToiletCubiclesDoorSavedOnTheBasinComesOffItAndStandsBeforeTheToilet) {
    open("HomeFirstFloor", 9.85f);
    const Vector2 along(0.6f, 0);
    const Vector2 own = thing("ToiletDoor").position2D() + along;
    leave();
    // The records of the earlier version in place of those of the same things, and the door off every other list.
    const Json earlier = Json::parse(readFile(DV_SOURCE_DIR "/tests/play/fixtures/toilet_door_on_the_basin.json"));
    static const std::regex LISTED(
        R"(\{\\"t\\":1,\\"v\\":\\"ToiletDoor\\"\},?|,\{\\"t\\":1,\\"v\\":\\"ToiletDoor\\"\})");
    const Json toilet = Json::object({{"t", 0}, {"id", "Toilet"}});
    const Json saved = Json::parse(*dataFolder().read("Save_home.dat"));
    Json::Array records;
    for (const Json& record : saved.at("saveDatas").elements()) {
        if (std::ranges::none_of(earlier.elements(),
                                 [&](const Json& old) { return old.at("loc") == record.at("loc"); })) {
            records.push_back(Json::parse(std::regex_replace(record.write(), LISTED, "")));
            if (record.at("loc") == toilet) {
                Json& x = records.back()["pos"]["x"];
                x = Json(x.asFloat() + along.x);
            }
        }
    }
    std::ranges::copy(earlier.elements(), std::back_inserter(records));
    dataFolder().write("Save_home.dat", Json::object({{"saveDatas", Json::array(std::move(records))}}).write());

    for (const bool isTheEarlierSave : {true, false}) {
        SCOPED_TRACE(isTheEarlierSave ? "the earlier save" : "the next launch");
        restart();
        // The next launch sees it from the ground floor, with the door's floor hidden.
        open(isTheEarlierSave ? "HomeFirstFloor" : "HomeGroundFloor", 9.85f);
        EXPECT_EQ(log.take("stands on its floor, off"), isTheEarlierSave ? 1 : 0) << "The basin's top leaves it off.";
        EXPECT_EQ(log.take("which it does not belong to, and stands in its own place"), isTheEarlierSave ? 1 : 0);
        const std::vector<std::string> owners = ownersOf("ToiletDoor");
        ASSERT_EQ(owners.size(), 1u);
        EXPECT_NE(owners[0], "Basin/Top");
        EXPECT_TRUE(onTheFloor("ToiletDoor")) << owners[0];
        EXPECT_LT(glm::distance(thing("ToiletDoor").position2D(), own), 0.01f);
        leave();
    }
}

TEST_F(HomeTest, ASnowGlobeTinklesAndWobblesWhenTappedAndStaysWhereItIsPut) {
    const auto picture = [&](std::string_view name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("Home_{}.png", name));
        }
    };
    const auto squash = [] {
        return Handle(thing("snow_globe").sceneObject().find("Picture"))->transform().localScale().y;
    };
    open("HomeGroundFloor", 7.6f);
    picture("snow_globe");
    player.tap(screen(middleOf("snow_globe")));
    EXPECT_TRUE(stepUntil([&] { return squash() < 0.95f; }, 20));
    EXPECT_TRUE(isSounding("tinkle"));
    stepSeconds(1);
    EXPECT_FLOAT_EQ(squash(), 1);

    carry("snow_globe", {9.6f, -1.85f});
    EXPECT_EQ(placeOf("snow_globe"), "Pouffe/Top");
    picture("snow_globe_on_the_pouffe");
    expectInPlaceAfterRestart("HomeGroundFloor", {"snow_globe"});
}

// The thin walls between the first floor's rooms are columns whose curtains and the caps of their rail and skirting
// reach over the walls beside them. Each wall is drawn by its depth, and each column after the walls beside it, so that
// neither wall's paper, rail or wainscot covers a part of it.
// A towel hangs from its rail and from a finger, and lies folded where it is let go, the same after a restart.
TEST_F(HomeTest, ATowelLetGoOnTheFloorLiesFoldedAndHangsAgainFromItsRail) {
    open("HomeFirstFloor", 9.9f);
    const auto looks = [] {
        SceneObject& towel = thing("towel").sceneObject();
        return std::pair(towel.find("Picture")->isActiveSelf(), towel.find("Folded")->isActiveSelf());
    };
    const auto height = [] { return thing("towel").sceneObject().requireComponent<BoxCollider>().size().y; };
    ASSERT_EQ(placeOf("towel"), "TowelRail/Hook");
    EXPECT_EQ(looks(), std::pair(true, false)) << "It hangs from the rail.";
    const Vector2 hook = thing("TowelRail/Hook").position2D();
    carry("towel", hook + Vector2(-1.3f, -3.3f));
    ASSERT_TRUE(onTheFloor("towel")) << placeOf("towel");
    EXPECT_EQ(looks(), std::pair(false, true)) << "It lies folded.";
    EXPECT_LT(height(), 0.5f);
    EXPECT_LT(middleOf("towel").y, hook.y - 2.9f) << "Its middle is down on the floor with it.";
    expectInPlaceAfterRestart("HomeFirstFloor", {"towel"});
    EXPECT_EQ(looks(), std::pair(false, true)) << "It still lies folded.";

    lookAt(9.9f);
    carry("towel", hook + Vector2(0, -0.45f));
    EXPECT_EQ(placeOf("towel"), "TowelRail/Hook");
    EXPECT_EQ(looks(), std::pair(true, false)) << "It hangs again.";
    EXPECT_GT(height(), 1);
}

TEST_F(HomeTest, TheColumnsBetweenTheFirstFloorsRoomsShowOverTheWallsBesideThem) {
    showMap();
    visit("HomeFirstFloor");
    step(30);
    const auto order = [](const Renderer& renderer) {
        return DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                         renderer.serial()};
    };
    for (const auto& [column, beside] :
         {std::pair("first-bedroom-divider", std::array{"first-bedroom", "first-child-bedroom"}),
          std::pair("first-bathroom-divider", std::array{"first-wardrobe", "first-bathroom"})}) {
        SCOPED_TRACE(column);
        const auto* picture = thing(column).sceneObject().find("Column")->component<Renderer>();
        ASSERT_TRUE(picture);
        for (const char* wall : beside) {
            int overlapping = 0;
            // Its own pictures: what hangs on it is drawn after the walls.
            for (const Renderer* part : thing(wall).sceneObject().componentsInChildren<Renderer>()) {
                if (part->isActiveAndEnabled() && part->bounds().rect().overlaps(picture->bounds().rect()) &&
                    part->sceneObject().componentInParents<InteractableObjectHolder>() == &thing(wall).holder()) {
                    ++overlapping;
                    EXPECT_TRUE(order(*part).isBehind(order(*picture))) << part->sceneObject().path();
                }
            }
            // Its paper, its rail and its wainscot at least.
            EXPECT_GE(overlapping, 3) << wall;
        }
    }
}

TEST_F(HomeTest, ALampLeftOnIsOnAfterARestartWithoutAClick) {
    const auto isLit = [] { return thing("WardrobeLamp").sceneObject().find("Lit")->isActiveSelf(); };
    const auto glow = [] {
        return thing("WardrobeLamp").sceneObject().find("Glow")->requireComponent<SpriteRenderer>().color().a;
    };
    const auto isClicking = [] { return isSounding("switch"); };
    const auto picture = [&](std::string_view name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("Home_{}.png", name));
        }
    };
    open("HomeFirstFloor", 7.6f);
    EXPECT_FALSE(isLit());
    EXPECT_EQ(glow(), 0);
    player.tap("WardrobeSwitch");
    EXPECT_TRUE(stepUntil(isClicking, 5));
    EXPECT_TRUE(isLit());
    EXPECT_TRUE(isSounding("lamp_hum"));
    // The glow warms up.
    EXPECT_LT(glow(), 0.3f);
    stepSeconds(1);
    EXPECT_NEAR(glow(), 0.75f, 0.01f);
    picture("lamp_on");

    restart();
    showMap();
    player.tap("HomeFirstFloor");
    EXPECT_FALSE(stepUntil(isClicking, 300));
    EXPECT_TRUE(isLit());
    EXPECT_NEAR(glow(), 0.75f, 0.01f);
    // Out of sight it is silent.
    lookAt(7.6f);
    stepSeconds(1);
    EXPECT_TRUE(isSounding("lamp_hum"));
    EXPECT_FALSE(isClicking());
    player.tap("WardrobeLamp");
    EXPECT_FALSE(isLit());
    EXPECT_TRUE(isSounding("click"));
    EXPECT_FALSE(isSounding("lamp_hum"));
    stepSeconds(1);
    picture("lamp_off");
}

TEST_F(HomeTest, ADrawerSlidesOutWithASwishAndIsFoundOpen) {
    const auto drawer = [] { return Handle(thing("ChestOfDrawers").sceneObject().find("Middle")); };
    const auto front = [&] { return drawer()->find("Doors")->transform().localPosition().y; };
    const auto footprint = [&] {
        return drawer()
            ->requireComponent<InteractableObjectHolder>()
            .interactableObject()
            .init()
            ->sortingDataTagRx()
            .value();
    };
    const auto picture = [&](std::string_view name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("Home_{}.png", name));
        }
    };
    open("HomeFirstFloor", 7.6f);
    EXPECT_EQ(front(), 0);
    player.tap(screen(Vector2(drawer()->find("Doors")->transform().position())));
    EXPECT_TRUE(stepUntil([] { return isSounding("rustle"); }, 5));
    stepSeconds(0.08f);
    EXPECT_NEAR(front(), -0.04f, 0.015f);
    EXPECT_TRUE(stepUntil([] { return isSounding("drawer_stop"); }, 30));
    EXPECT_FLOAT_EQ(front(), -0.08f);
    EXPECT_EQ(footprint(), "open");
    EXPECT_EQ(drawer()->find("Doors")->requireComponent<BoxCollider>().size(), Vector2(1.6f, 0.45f));
    stepSeconds(1);
    picture("drawer_open");

    restart();
    showMap();
    player.tap("HomeFirstFloor");
    EXPECT_FALSE(stepUntil([] { return isSounding("rustle") || isSounding("drawer_stop"); }, 300));
    EXPECT_FLOAT_EQ(front(), -0.08f);
    EXPECT_EQ(footprint(), "open");
    lookAt(7.6f);
    // By its front, beside what lies in it.
    tap(Vector2(drawer()->find("Doors")->transform().position()) + Vector2(0.6f, -0.1f));
    EXPECT_EQ(front(), 0);
    EXPECT_EQ(footprint(), "default");
}

TEST_F(HomeTest, TheTelevisionAndTheRadioAreFoundAsTheyWereLeft) {
    const auto programme = [] {
        for (const char* name : {"Meadow", "Space", "Sea"}) {
            if (thing("Television").sceneObject().find(format("Picture/{}", name))->isActiveSelf()) {
                return std::string(name);
            }
        }
        return std::string("off");
    };
    const auto notesFly = [] {
        return thing("radio").sceneObject().find("Notes")->requireComponent<ParticleSystem>().emission().enabled;
    };
    open("HomeGroundFloor", 7.6f);
    const std::string first = programme();
    tap(middleOf("Television"));
    const std::string second = programme();
    EXPECT_NE(second, first);
    ASSERT_EQ(test::analyticsEvents("tv_programme").size(), 1u);
    EXPECT_EQ(test::analyticsEvents("tv_programme")[0].parameters,
              (Analytics::Parameters{{"zone", "living_room"}, {"item", thing("Television").GetObjectName()}}));
    EXPECT_FALSE(isSounding("tune"));
    tap(middleOf("radio"));
    EXPECT_TRUE(isSounding("tune"));
    EXPECT_TRUE(notesFly());

    restart();
    showMap();
    player.tap("HomeGroundFloor");
    EXPECT_FALSE(stepUntil([] { return isSounding("switch"); }, 300));
    // Out of sight it is silent.
    lookAt(7.6f);
    stepSeconds(1);
    EXPECT_TRUE(isSounding("tune"));
    EXPECT_TRUE(notesFly());
    EXPECT_EQ(programme(), second);
    tap(middleOf("radio"));
    EXPECT_TRUE(stepUntil([] { return !isSounding("tune"); }, 120));
    EXPECT_FALSE(notesFly());
    for (int taps = 0; taps < 3 && programme() != "off"; ++taps) {
        tap(middleOf("Television"));
    }
    EXPECT_EQ(programme(), "off");
}

// The clothes rail under the roof clinks to a finger anywhere on it, also on the tops of its hooks, which stand above
// its bar over what hangs from them: there the hook took the finger and nothing answered it.
TEST_F(HomeTest, TheClothesRailClinksToAFingerOnTheTopsOfItsHooks) {
    showMap();
    visit("HomeAttic");
    lookAt(middleOf("ClothesRail").x);
    stepSeconds(1);
    for (const char* hook : {"Left", "Middle", "Right"}) {
        SCOPED_TRACE(hook);
        Option<Vector2> at;
        for (const drive::Touchable& touchable : player.touchables()) {
            if (touchable.object && touchable.object->name() == hook && touchable.point && !touchable.isCovered &&
                touchable.object->parent() == &thing("ClothesRail").sceneObject()) {
                at = touchable.point;
            }
        }
        ASSERT_TRUE(at);
        ASSERT_TRUE(stepUntil([] { return !isSounding("clink"); }, 120));
        player.tap(*at);
        EXPECT_TRUE(stepUntil([] { return isSounding("clink"); }, 10));
    }
}

TEST_F(HomeTest, ThePlayroomsToysDoWhatTheyLookLike) {
    open("HomeAttic", 7.6f);
    tap(middleOf("party_balloon") + Vector2(0, 0.4f));
    EXPECT_FALSE(find("party_balloon"));
    tap(middleOf("BalloonPump"));
    player.until("party_balloon", 1);

    carry("wooden_egg3", middleOf("paint_pot_coral"));
    EXPECT_EQ(placeOf("wooden_egg3"), "paint_pot_coral");
    const Color paint = thing("wooden_egg3").sceneObject().componentInChildren<SpriteRenderer>()->color();
    EXPECT_GT(paint.r, paint.b + 0.4f);

    tap(middleOf("gift_box"));
    stepSeconds(1);
    EXPECT_FALSE(find("gift_box"));
    player.until("toy_boat", 1);

    const Vector2 fish = thing("fish_orange").position2D();
    EXPECT_TRUE(stepUntil([&] { return glm::distance(thing("fish_orange").position2D(), fish) > 0.2f; }));
}

TEST_F(HomeTest, TheLockedPresentOpensWithItsKeyAndIsFoundOpenAfterARestart) {
    open("HomeAttic", 1.75f);
    const auto teddies = [] {
        const auto* copies = commonArgs().resolver->spawnedInits().find({"playroom/teddy"});
        return copies ? copies->size() : 0;
    };
    const std::size_t before = teddies();
    const auto gift = [] { return &dynamic_cast<KeyLockedItemInit&>(thing("LockedGift")); };
    const auto shows = [](std::string_view part) {
        const SceneObject* found = thing("LockedGift").sceneObject().find(part);
        return found && found->isActiveInHierarchy();
    };
    ASSERT_FALSE(gift()->WasUnlocked());
    EXPECT_TRUE(shows("PadlockClosed"));
    dropTheGiftKey();

    // The key's middle, once its tip is in the padlock.
    carry("gift_key", thing("LockedGift").position2D() + Vector2(0.26f, 0.23f));
    EXPECT_THAT(placeOf("gift_key"), testing::EndsWith("Keyhole"));
    stepSeconds(1);
    EXPECT_TRUE(gift()->WasUnlocked());
    EXPECT_TRUE(shows("PadlockOpen"));
    EXPECT_TRUE(shows("LidOpen"));
    EXPECT_FALSE(shows("Lid"));
    EXPECT_EQ(teddies(), before + 1) << "A teddy comes out";

    expectInPlaceAfterRestart("HomeAttic", {"gift_key"});
    EXPECT_TRUE(gift()->WasUnlocked());
    EXPECT_TRUE(shows("PadlockOpen"));
    EXPECT_TRUE(shows("LidOpen"));
    EXPECT_FALSE(shows("PadlockClosed"));
    EXPECT_EQ(teddies(), before + 1) << "It gives its teddy only once";
}

TEST_F(HomeTest, OneDragOfTheKeyThatLetsGoOverTheLockedPresentOpensIt) {
    open("HomeAttic", 1.75f);
    dropTheGiftKey();
    const auto gift = [] { return &dynamic_cast<KeyLockedItemInit&>(thing("LockedGift")); };
    ASSERT_FALSE(gift()->WasUnlocked());
    // As a child does it: down on the key, over to the present in one go, and let go there. The key rides a little
    // above the finger, into the padlock.
    player.down(0, std::string("key"));
    step(10);
    player.move(0, std::string("LockedGift"));
    step(10);
    player.up(0);
    EXPECT_TRUE(stepUntil([&] { return gift()->WasUnlocked(); }, 60));
    EXPECT_THAT(placeOf("gift_key"), testing::EndsWith("Keyhole"));
}

/// Restarts while the present opens: as its padlock springs, before anything has come out, or as its teddy is on its
/// way out. Either way it is found open, with the one teddy it gives.
class PresentOpeningTest : public HomeTest, public testing::WithParamInterface<bool> {};

TEST_P(PresentOpeningTest, ARestartWhileThePresentOpensGivesItsTeddyOnlyOnce) {
    const bool teddyOnItsWay = GetParam();
    const auto teddies = [] {
        const auto* copies = commonArgs().resolver->spawnedInits().find({"playroom/teddy"});
        return copies ? copies->size() : 0;
    };
    const auto gift = [] { return &dynamic_cast<KeyLockedItemInit&>(thing("LockedGift")); };
    open("HomeAttic", 1.75f);
    const std::size_t before = teddies();
    ASSERT_FALSE(gift()->WasUnlocked());
    dropTheGiftKey();
    // The key's middle, once its tip is in the padlock; the restart comes a few frames after the finger lets go.
    pickUpAndCarry(thing("gift_key"), thing("LockedGift").position2D() + Vector2(0.26f, 0.23f));
    player.up(0);
    ASSERT_TRUE(stepUntil([&] { return gift()->isUnlockInProgress(); }, 10));
    ASSERT_THAT(placeOf("gift_key"), testing::EndsWith("Keyhole"));
    if (teddyOnItsWay) {
        ASSERT_TRUE(stepUntil([&] { return teddies() == before + 1; }, 60));
        step(3);
    }
    ASSERT_TRUE(gift()->isUnlockInProgress());
    ASSERT_EQ(teddies(), before + (teddyOnItsWay ? 1 : 0));
    for (int restarts = 0; restarts < 2; ++restarts) {
        restart();
        showMap();
        visit("HomeAttic");
        stepSeconds(1.5f);
        EXPECT_TRUE(gift()->WasUnlocked()) << restarts;
        EXPECT_EQ(teddies(), before + 1) << restarts;
    }
}

INSTANTIATE_TEST_SUITE_P(Home, PresentOpeningTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "TeddyOnItsWay" : "PadlockSpringing";
});

/// A tap on a present that throws its toys out and then goes, and a restart some frames after they are out, while they
/// are on their way or about to land.
struct Giving {
    std::string giver;
    float x;
    std::vector<std::string> toys;
    int frames;
};

class GivingTest : public HomeTest, public testing::WithParamInterface<Giving> {};

TEST_P(GivingTest, ARestartAsAPresentGivesFindsItGoneWithTheToysItGaveOnce) {
    const Giving& giving = GetParam();
    const auto toys = [&] {
        std::size_t count = 0;
        for (const std::string& toy : giving.toys) {
            const auto* copies = commonArgs().resolver->spawnedInits().find({toy});
            count += copies ? copies->size() : 0;
        }
        return count;
    };
    open("HomeAttic", giving.x);
    const std::size_t before = toys();
    player.tap(screen(middleOf(giving.giver)));
    ASSERT_TRUE(stepUntil([&] { return toys() == before + giving.toys.size(); }, 60));
    step(giving.frames);
    ASSERT_TRUE(find(giving.giver)) << "Still giving";
    restart();
    showMap();
    visit("HomeAttic");
    stepSeconds(1.5f);
    EXPECT_FALSE(find(giving.giver));
    EXPECT_EQ(toys(), before + giving.toys.size()) << "One set of toys";
}

INSTANTIATE_TEST_SUITE_P(
    Home, GivingTest,
    testing::Values(Giving{"PresentLilac", 1.7f, {"playroom/magic_wand"}, 0},
                    Giving{"PresentLilac", 1.7f, {"playroom/magic_wand"}, 10},
                    Giving{"PresentLilac", 1.7f, {"playroom/magic_wand"}, 20},
                    Giving{"gift_box", 7.6f, {"playroom/spinning_top", "playroom/toy_boat", "playroom/magic_wand"}, 0},
                    Giving{"gift_box", 7.6f, {"playroom/spinning_top", "playroom/toy_boat", "playroom/magic_wand"}, 12},
                    Giving{
                        "gift_box", 7.6f, {"playroom/spinning_top", "playroom/toy_boat", "playroom/magic_wand"}, 22}),
    [](const testing::TestParamInfo<Giving>& info) {
        return info.param.giver.substr(0, info.param.giver.find('_')) + "After" + std::to_string(info.param.frames);
    });

TEST_F(HomeTest, TheAtticsCameraStandsClearOfTheDrumStoolAndWhatIsBeforeIt) {
    open("HomeAttic", 5);
    const auto boxOf = [](std::string_view name) {
        return thing(name).currentSortingData().ToBounds(thing(name).transform());
    };
    const std::vector<Bounds> before{boxOf("Stool"), boxOf("drum2"), boxOf("xylophone")};
    EXPECT_GE(shownOf(boxOf("photo_camera"), before), 0.95f);
}

// As Home begins, none of these loose things hides more than a tenth of another by their boxes: the mittens lay on the
// groceries' spot in the kitchen, over the bottom of the bag, the bunny ears over the pot of the plant in the child's
// bedroom, and the attic's snails before the xylophone beside the race's track, over all but its ends, the pink one
// half behind the mint one.
TEST_F(HomeTest, AsHomeBeginsItsLooseThingsLieClearOfEachOther) {
    const auto boxOf = [](std::string_view name) {
        return thing(name).currentSortingData().ToBounds(thing(name).transform());
    };
    showMap();
    for (const auto& [floor, x, pairs] :
         {std::tuple<const char*, float, std::vector<std::pair<const char*, const char*>>>{
              "HomeGroundFloor", -10, {{"groceries", "loose_mittens"}}},
          {"HomeFirstFloor", -8, {{"plant_leafy", "loose_bunny_ears"}}},
          {"HomeAttic", 8, {{"xylophone", "snail_pink"}, {"xylophone", "snail_mint"}, {"snail_pink", "snail_mint"}}}}) {
        SCOPED_TRACE(floor);
        visit(floor);
        lookAt(x);
        stepSeconds(1);
        for (const auto& [one, other] : pairs) {
            EXPECT_GE(shownOf(boxOf(one), boxOf(other)), 0.9f)
                << one << " behind " << other << ": " << shownOf(boxOf(one), boxOf(other));
            EXPECT_GE(shownOf(boxOf(other), boxOf(one)), 0.9f)
                << other << " behind " << one << ": " << shownOf(boxOf(other), boxOf(one));
        }
        leave();
    }
}

TEST_F(HomeTest, AToyLetGoOverTheLockedPresentIsFetchedFromBehindItByAFingerOnThePresentWhichStillKnocks) {
    open("HomeAttic", -4.5f);
    // Let go over the present, the drum lands on the floor where it is not hidden behind it.
    carry("drum", thing("LockedGift").position2D() + Vector2(0, 0.45f));
    EXPECT_TRUE(onTheFloor("drum")) << placeOf("drum");
    EXPECT_TRUE(thing("drum").position3D().z < thing("LockedGift").position3D().z ||
                shownOf(thing("drum").currentSortingData().ToBounds(thing("drum").transform()),
                        thing("LockedGift").currentSortingData().ToBounds(thing("LockedGift").transform())) >= 0.45f);
    // Put behind it on the floor, as a save of an earlier build may keep it, it is hidden.
    Init& drum = thing("drum");
    const Handle<ISurface> floor = drum.IsSnappedToSurface();
    ASSERT_TRUE(floor);
    SnappingExts::UnsnapThisFromEverything(drum, true, true);
    floor->SnapSomethingToIt(drum, true);
    drum.transform().setPosition(Vector3(thing("LockedGift").position2D() + Vector2(0, 0.1f), drum.position3D().z));
    drum.SetLocalSortingPosition(SortingPosition::InferParentFromWp(
        drum.transform(), Vector3(drum.position2D() + drum.localOffsetForSorting(), 0)));
    commonArgs().sortingEventHandler->Sort();
    step(5);
    EXPECT_GT(thing("drum").position3D().z, thing("LockedGift").position3D().z);

    // A finger on the present, where the drum stands behind it, carries the drum out.
    const Vector2 drumAt = middleOf("drum");
    player.down(0, screen(drumAt));
    step(15);
    for (int frame = 1; frame <= 30; ++frame) {
        player.move(0, screen(glm::mix(drumAt, drumAt + Vector2(-3, -0.5f), static_cast<float>(frame) / 30)));
    }
    step(15);
    player.up(0);
    stepSeconds(1);
    EXPECT_GT(glm::distance(middleOf("drum"), drumAt), 2.5f);

    // A tap on the present knocks on it as before.
    player.tap(screen(middleOf("LockedGift")));
    step(5);
    EXPECT_TRUE(isSounding("knock"));
}

TEST_F(HomeTest, ATapOnTheLockedPresentKnocksOnItWhereItIsSeenAndPlaysNothingThatLiesBehindIt) {
    open("HomeAttic", 0.4f);
    const Vector2 gift = thing("LockedGift").position2D();
    const auto knocksAfterATapAt = [&](Vector2 point) {
        EXPECT_TRUE(stepUntil([] { return !isSounding("knock"); }, 300));
        player.tap(screen(point));
        step(5);
        return isSounding("knock");
    };
    // On its bow, which stands up over its lid, and on the lid's top.
    for (const Vector2& on : {Vector2(-0.2f, 0.98f), Vector2(0.2f, 0.98f), Vector2(0.4f, 0.8f), Vector2(0, 0.3f)}) {
        EXPECT_TRUE(knocksAfterATapAt(gift + on)) << "no knock at " << format("{}", on);
    }

    // A drum behind it, as a save of an earlier build may keep one there: a tap on the present where the drum stands
    // behind it knocks, and the drum neither plays nor moves.
    Init& drum = thing("drum");
    const Handle<ISurface> floor = thing("LockedGift").IsSnappedToSurface();
    ASSERT_TRUE(floor);
    SnappingExts::UnsnapThisFromEverything(drum, true, true);
    floor->SnapSomethingToIt(drum, true);
    drum.transform().setPosition(Vector3(gift + Vector2(0.2f, 0.1f), drum.position3D().z));
    drum.SetLocalSortingPosition(SortingPosition::InferParentFromWp(
        drum.transform(), Vector3(drum.position2D() + drum.localOffsetForSorting(), 0)));
    commonArgs().sortingEventHandler->Sort();
    step(5);
    ASSERT_GT(drum.position3D().z, thing("LockedGift").position3D().z);
    const Vector2 drumWasAt = drum.position2D();
    EXPECT_TRUE(knocksAfterATapAt(middleOf("drum")));
    EXPECT_FALSE(isSounding("boom")) << "the drum behind the present played";
    stepSeconds(1);
    EXPECT_LT(glm::distance(drum.position2D(), drumWasAt), 0.01f) << format("{}", drum.position2D());
}

TEST_F(HomeTest, TheTreasureCabinetOpensForTheSilverKeyHeldAtItAndIsFoundOpenAfterARestart) {
    open("HomeAttic", 1.9f);
    const auto isOpen = [] {
        return dynamic_cast<LockableDoorInit&>(thing("TreasureCabinet")).door().isAnyDoorOpened().value().isOpen;
    };
    ASSERT_FALSE(isOpen());
    tap(middleOf("TreasureCabinet"));
    EXPECT_FALSE(isOpen()) << "A finger alone does not open it";

    // The key rides above its finger, so the key is steered to the cabinet, and held there.
    Vector2 finger = middleOf("cabinet_key");
    const Vector2 to = middleOf("TreasureCabinet");
    player.down(0, screen(finger));
    step(15);
    for (int frame = 0; frame < 50; ++frame) {
        finger += (to - middleOf("cabinet_key")) * 0.15f;
        player.move(0, screen(finger));
    }
    EXPECT_TRUE(stepUntil(isOpen, 90));
    player.up(0);
    stepSeconds(1);
    EXPECT_TRUE(isOpen());

    restart();
    showMap();
    visit("HomeAttic");
    EXPECT_TRUE(isOpen());
}

TEST_F(HomeTest, ASurpriseEggHatchesADucklingWhereItLay) {
    open("HomeAttic", 2);
    const auto ducks = [] {
        const auto* copies = commonArgs().resolver->spawnedInits().find({"bathroom/rubber_duck"});
        return copies ? std::vector<Handle<Init>>(copies->begin(), copies->end()) : std::vector<Handle<Init>>();
    };
    const std::size_t before = ducks().size();
    const Vector2 egg = thing("surprise_egg").position2D();
    const auto picture = [&](std::string_view name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("Home_{}.png", name));
        }
    };
    picture("egg");
    tap(middleOf("surprise_egg"));
    stepSeconds(1);
    picture("duckling");
    EXPECT_FALSE(find("surprise_egg"));
    ASSERT_EQ(ducks().size(), before + 1);
    const Init& duckling = *ducks().back();
    EXPECT_LT(glm::distance(duckling.position2D(), egg), 0.3f);
    EXPECT_TRUE(duckling.IsSnappedToSurface());
}

TEST_F(HomeTest, APhotoOfTheoIsTakenDownstairsAndFoundAfterARestart) {
    const auto rideDown = [&] {
        player.tap("FloorDown");
        ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
        stepSeconds(4);
    };
    open("HomeAttic", 2);
    carry("photo_camera", {0, ATTIC - 0.6f});
    ASSERT_EQ(placeOf("photo_camera"), "Cabin");
    rideDown();
    rideDown();
    lookAt(5);
    // On the floor before the side table, a little to the left of him.
    carry("photo_camera", thing("theo").position2D() + Vector2(-1.2f, 0.05f));
    const auto& lens = *thing("photo_camera").sceneObject().find("Capture")->component<Camera>();
    EXPECT_TRUE(lens.visibleRect().contains(middleOf("theo"))) << "Theo is in the picture.";

    tap(middleOf("photo_camera"));
    stepSeconds(1);
    const auto photos = commonArgs().resolver->spawnedInits().find(TemplateAddress{"photos/photo"});
    ASSERT_TRUE(photos && photos->size() == 1);
    const std::string photo = nameOf(**photos->begin());
    const auto text = [&] { return SaveDataConverter::WriteJson(*thing(photo).CreateSaveData()).at("tex").asString(); };
    const std::string taken = text();
    EXPECT_FALSE(taken.empty());
    expectInPlaceAfterRestart("HomeGroundFloor", {photo, "photo_camera"});
    EXPECT_EQ(text(), taken) << "The same picture, as it was saved.";
}

// A photo enlarged by either edge of the kitchen comes in clear of the HUD's round buttons at that side, which are
// drawn over it, on a screen of four by three and one of sixteen by nine. Brought in only as far as the screen's edge,
// the button that goes a floor down hid its top right corner.
class PhotoBesideTheButtonsTest : public HomeTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(PhotoBesideTheButtonsTest, APhotoEnlargedByAnEdgeIsSeenClearOfTheButtonsThere) {
    engine::screen().setSize(GetParam());
    showMap();
    visit("HomeGroundFloor");
    CameraControllerInit& view = commonArgs().cameraController();
    const Vector2 low(view.ViewportBottomLeftWorldSpacePosition());
    const Vector2 high(view.ViewportTopRightWorldSpacePosition());
    const Vector2 size(GetParam());
    const engine::Camera& camera = view.MainCamera();
    const auto onScreen = [&](const Bounds& world) {
        const Vector3 from = camera.worldToViewport(world.min());
        const Vector3 to = camera.worldToViewport(world.max());
        return Rect::fromMinMax(Vector2(from) * size, Vector2(to) * size);
    };
    std::vector<Handle<engine::UiRect>> buttons = commonArgs().uiManager->shownButtons();
    buttons.push_back(engine::app().scenes().findObject("DrawerButton")->component<engine::UiRect>());
    for (const float x : {high.x - 0.4f, low.x + 0.4f}) {
        SCOPED_TRACE(x);
        const auto holder = Spawning::Spawn(Vector3(x, (low.y + high.y) / 2, 0), {"photos/photo"}, commonArgs());
        ASSERT_TRUE(holder);
        auto& photo = dynamic_cast<PhotoCameraPhotoInit&>(holder->interactableInit());
        stepSeconds(0.5f);
        tap(Vector2(photo.photo().transform().position()));
        // Made in the air, it is looked at as soon as it has grown.
        stepSeconds(0.25f);
        ASSERT_TRUE(photo.isEnlarged());
        Option<Rect> frame;
        for (std::size_t index = 0; index < photo.borderCount(); ++index) {
            if (photo.border(index)->isActiveSelf()) {
                frame = onScreen(photo.border(index)->requireComponent<engine::Renderer>().bounds());
            }
        }
        ASSERT_TRUE(frame);
        EXPECT_GE(frame->xMin(), -1.f);
        EXPECT_LE(frame->xMax(), size.x + 1);
        for (const Handle<engine::UiRect>& button : buttons) {
            if (!button || !button->sceneObject().isActiveInHierarchy() ||
                button->sceneObject().componentsInChildren<engine::UiImage>().empty()) {
                continue;
            }
            const Rect place = screenRectOf(*button);
            if (std::abs(place.center().x - size.x / 2) < size.x / 4) {
                continue;
            }
            EXPECT_FALSE(place.overlaps(*frame)) << button->sceneObject().name() << " at " << place.ToString()
                                                 << " over the photo at " << frame->ToString();
        }
        // A touch shrinks it again, and the next one is made by the other edge.
        tap(Vector2(photo.photo().transform().position()));
        stepSeconds(0.5f);
        ASSERT_FALSE(photo.isEnlarged());
        Spawning::Destroy(photo, *commonArgs().resolver, Spawning::DeletePurpose::Destroy);
        stepSeconds(0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PhotoBesideTheButtonsTest,
                         testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// On a first start a finger finds each cushion with nobody in front of it, on every shape of screen. The boy stood
// before the sofa's coral cushion, and the girl upstairs before the one on the big bed's pillow: neither could be seen
// or taken until its child was carried away.
class CushionsInSightTest : public HomeTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(CushionsInSightTest, NobodyStandsBeforeACushionOnAFirstStart) {
    engine::screen().setSize(GetParam());
    const std::vector<std::pair<std::string, std::vector<std::string>>> floors = {
        {"HomeGroundFloor", {"living_room/cushion_coral%cushion_coral", "living_room/cushion_sun%cushion_sun"}},
        {"HomeFirstFloor", {"living_room/cushion_coral%cushion_coral2"}}};
    showMap();
    for (const auto& [floor, cushions] : floors) {
        visit(floor);
        for (const std::string& cushion : cushions) {
            SCOPED_TRACE(cushion);
            lookAt(middleOf(cushion).x);
            EXPECT_TRUE(drive::clearPointOf(thing(cushion).sceneObject(), drive::gameThingOf))
                << "behind " << testing::PrintToString(charactersNear(middleOf(cushion), 3.f));
        }
        leave();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CushionsInSightTest,
                         testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

TEST_F(HomeTest, TwoQuickTapsOnTheRobotsArrowSwitchItTwiceOneAfterTheOther) {
    open("HomeAttic", -3);
    const auto robot = []() -> MovingRobotInit& {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (auto* found = dynamic_cast<MovingRobotInit*>(object.get())) {
                return *found;
            }
        }
        throw std::runtime_error("The attic has no robot.");
    };
    ASSERT_EQ(robot().currentFunctionIndex(), 0);
    player.tap("MovingRobot/ArrowRight");
    step(8);
    player.tap("MovingRobot/ArrowRight");
    // The second switch waits for the first: the ring passes through following on its way to cleaning.
    ASSERT_TRUE(stepUntil([&] { return robot().currentFunctionIndex() == 1; }, 120));
    ASSERT_TRUE(stepUntil([&] { return robot().currentFunctionIndex() == 2; }, 180));
    EXPECT_TRUE(robot().HasFunction<MovingRobot::Cleaning>());
    EXPECT_EQ(&robot().currentFunction(), robot().HasFunction<MovingRobot::Cleaning>().get());
}

TEST_F(HomeTest, WhatAFingerDrawsOnTheBoardIsThereAfterARestartAndSoIsItsPrintInThePrintersSlot) {
    open("HomeAttic", 3);
    const Vector2 paper = thing("DrawingBoard").position2D() + Vector2(0, 1.79f);
    const auto pictureAt = [&](Vector2 world) {
        const auto& mesh = *thing("DrawingBoard").sceneObject().find("Paper")->component<MeshRenderer>();
        const Image image = mesh.sharedMaterial().texture()->readPixels();
        const Vector2 at = (world - paper) / Vector2(2.47f, 1.545f) + 0.5f;
        return image.at(static_cast<int>(at.x * image.width()), static_cast<int>(at.y * image.height()));
    };
    const Vector2 from = paper + Vector2(-0.8f, 0.5f);
    player.down(0, screen(from));
    step(2);
    for (int at = 1; at <= 16; ++at) {
        player.move(0, screen(from + Vector2(0.1f * at, 0)));
        step();
    }
    player.up(0);
    stepSeconds(0.5f);
    const Color32 drawn = pictureAt(from + Vector2(0.8f, 0));
    EXPECT_LT(drawn.r, 120) << "Plum where the finger went.";
    EXPECT_GT(pictureAt(from + Vector2(0.8f, -0.5f)).r, 230) << "Paper elsewhere.";

    // The print sticks out of the printer, on no surface, until a finger takes it.
    tap(middleOf("BoardPrinter"));
    const auto prints = commonArgs().resolver->spawnedInits().find(TemplateAddress{"drawing_board/print"});
    ASSERT_TRUE(prints && prints->size() == 1);
    const std::string print = nameOf(**prints->begin());
    const Vector2 printed = thing(print).position2D();
    ASSERT_EQ(placeOf(print), "nothing");
    ASSERT_GT(printed.y, ATTIC - 2);

    restart();
    showMap();
    visit("HomeAttic");
    EXPECT_LT(pictureAt(from + Vector2(0.8f, 0)).r, 130);
    EXPECT_GT(pictureAt(from + Vector2(0.8f, -0.5f)).r, 225);
    // The printer has it back in its slot, where it stood, and it stays there.
    const SceneObject& slot = *thing("BoardPrinter").sceneObject().find("Slot");
    const auto inSlot = [&] {
        EXPECT_EQ(thing(print).sceneObject().parent(), &slot);
        EXPECT_EQ(placeOf(print), "nothing");
        EXPECT_LT(glm::distance(thing(print).position2D(), printed), 0.01f)
            << thing(print).position2D().x << "," << thing(print).position2D().y;
    };
    inSlot();
    stepSeconds(2);
    inSlot();

    // A finger takes it out, and where it is put it stays, one print still.
    lookAt(3);
    const Vector2 table = thing("BoardPrinter").position2D() + Vector2(-2.2f, 0.3f);
    carry(print, table);
    const Vector2 put = thing(print).position2D();
    const std::string lies = placeOf(print);
    EXPECT_NE(lies, "nothing");
    EXPECT_NE(thing(print).sceneObject().parent(), &slot);
    restart();
    showMap();
    visit("HomeAttic");
    const auto again = commonArgs().resolver->spawnedInits().find(TemplateAddress{"drawing_board/print"});
    ASSERT_TRUE(again && again->size() == 1);
    EXPECT_EQ(placeOf(print), lies);
    EXPECT_LT(glm::distance(thing(print).position2D(), put), 0.01f);
    EXPECT_NE(thing(print).sceneObject().parent(), &slot);
}

class ClinicTest : public HomeTest {
protected:
    static constexpr float WARDS = 7.8f;

    /// Goes down to the ground floor, and the wards are hidden.
    void showTheGroundFloor() {
        player.tap("FloorDown");
        ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
        stepSeconds(1);
    }
    /// It lies on something of the wards, and not on what of the ground floor lies below it, as the bed there.
    static void expectLyingInTheWards(std::string_view name) {
        const Handle<ISurface> under = thing(name).IsSnappedToSurface();
        ASSERT_TRUE(under) << name;
        EXPECT_GT(under->GetInit().position2D().y, WARDS - 3.6f) << name << " lies on " << placeOf(name);
        EXPECT_GT(thing(name).position2D().y, WARDS - 3.6f) << name << " lies on " << placeOf(name);
    }
};

// The spots where the café's truck and the reception's taxi stand are moved only in a room editor, which the Clinic has
// not: a finger dragged across the floor where they lie leaves them there.
TEST_F(ClinicTest, TheSpotsWhereTheTruckAndTheTaxiStandStayWhereTheyAreWhenAFingerDragsOverThem) {
    showMap();
    visit("ClinicGroundFloor");
    for (const char* spot : {"CafeTruckSpot", "ReceptionTaxiSpot"}) {
        const Vector2 at = thing(spot).position2D();
        lookAt(at.x);
        player.down(0, screen(at + Vector2(0, 0.4f)));
        step(15);
        for (int frame = 1; frame <= 20; ++frame) {
            player.move(0, screen(at + Vector2(0.1f * static_cast<float>(frame) * (at.x < 0 ? 1 : -1), 0.4f)));
        }
        player.up(0);
        stepSeconds(1);
        EXPECT_LT(glm::distance(thing(spot).position2D(), at), 0.01f) << spot;
    }
}

// The reception desk's bell is rung at a tap, and what is let go over it on the desk leaves enough of it in sight for a
// finger to ring it still.
TEST_F(ClinicTest, ABookLetGoOverTheDesksBellLeavesItInSightToBeRung) {
    open("ClinicGroundFloor", -7.95f);
    const auto boxOf = [](std::string_view name) {
        return thing(name).currentSortingData().ToBounds(thing(name).transform());
    };
    for (const Vector2& over : {Vector2(0, 0.2f), Vector2(0.15f, 0.1f), Vector2(-0.15f, 0.3f)}) {
        SCOPED_TRACE(over.x);
        carry("clinic_story_book", middleOf("desk_bell") + over);
        EXPECT_EQ(placeOf("clinic_story_book"), "ReceptionDesk/Top");
        if (thing("clinic_story_book").position3D().z < thing("desk_bell").position3D().z) {
            EXPECT_GE(shownOf(boxOf("desk_bell"), boxOf("clinic_story_book")), 0.45f);
        }
        stepSeconds(2);
        player.tap(screen(middleOf("desk_bell")));
        step(5);
        EXPECT_TRUE(isSounding("ping")) << "the bell is not rung";
    }
}

// The café's awning spans the whole counter, just above the menu board that hangs under it and clear over the till
// and the cocoa machine. It hung up under the ceiling over the pastry case, as a strip of stripes with nothing below.
TEST_F(ClinicTest, TheCafesAwningSpansTheCounterJustAboveItsMenuBoard) {
    open("ClinicGroundFloor", 9.5f);
    engine::SceneObject& counter = thing("CafeCounter").sceneObject();
    // All that a part draws.
    const auto drawn = [](const engine::SceneObject& part) {
        Option<Rect> all;
        for (const engine::Renderer* renderer : part.componentsInChildren<engine::Renderer>()) {
            if (renderer->isActiveAndEnabled()) {
                const Rect box = renderer->bounds().rect();
                all = all ? Rect::fromMinMax(glm::min(all->min(), box.min()), glm::max(all->max(), box.max())) : box;
            }
        }
        return all.GetOrElse(Rect());
    };
    const Rect body = counter.requireComponent<engine::Renderer>().bounds().rect();
    const Rect awning = drawn(*counter.find("Awning"));
    const Rect menu = drawn(*counter.find("Menu"));
    EXPECT_LE(awning.xMin(), body.xMin());
    EXPECT_GE(awning.xMax(), body.xMax());
    EXPECT_LE(awning.width, body.width + 0.3f) << "No wider than the counter, but for a little at either end.";
    EXPECT_GE(awning.yMin(), menu.yMax());
    EXPECT_LE(awning.yMin() - menu.yMax(), 0.2f) << "The menu hangs just under it.";
    for (const char* machine : {"Till", "CocoaMachine"}) {
        EXPECT_GT(awning.yMin(), drawn(*counter.find(machine)).yMax()) << machine;
    }
}

TEST_F(ClinicTest, TheWaterCoolerFillsACup) {
    const auto drinks = [] { return thing("cup_sky").GetProperty<LiquidContainer>()->state().liquids; };
    open("ClinicGroundFloor", -7.6f);
    ASSERT_FALSE(drinks().drink1);
    carry("cup_sky", thing("WaterCooler").position2D() + Vector2(0, 1));
    EXPECT_EQ(placeOf("cup_sky"), "WaterCooler/Tap");
    EXPECT_TRUE(stepUntil([&] { return static_cast<bool>(drinks().drink1); }));
    expectInPlaceAfterRestart("ClinicGroundFloor", {"cup_sky", "desk_bell"});
}

TEST_F(ClinicTest, MedicineGoesFromTheCabinetToABedAndIsPutAway) {
    open("ClinicWards", -7.6f);
    const Vector2 cabinet = thing("MedicineCabinet").position2D();
    EXPECT_FALSE(thing("medicine_drops").sceneObject().isActiveInHierarchy());
    tap(cabinet + Vector2(0.5f, 1.1f));
    ASSERT_TRUE(thing("medicine_drops").sceneObject().isActiveInHierarchy());

    const float bed = thing("PinkBed").position2D().x;
    carry("medicine_drops", {bed - 0.3f, WARDS + 0.25f});
    // The bandage comes from the trolley by the delivery room's door, across the lift, by way of the bed.
    lookAt(bed + 3);
    carry("bandage", {bed + 0.6f, WARDS + 0.25f});
    lookAt(-7.6f);
    carry("bandage", cabinet + Vector2(0.3f, 1.1f));
    EXPECT_EQ(placeOf("medicine_drops"), "PinkBed/Cover");
    EXPECT_EQ(placeOf("bandage"), "MedicineCabinet/Upper");

    // The open door, above the top of the drip stand that stands in front of it.
    tap(cabinet + Vector2(-1, 1.25f));
    EXPECT_FALSE(thing("bandage").sceneObject().isActiveInHierarchy());
    expectInPlaceAfterRestart("ClinicWards", {"medicine_drops", "bandage", "wheelchair"});
}

// A bandage let go over the wheelchair's seat lies on it, rather than on the floor in front of the wheelchair over its
// wheel, and rides along when the wheelchair is pushed away, also after a restart.
TEST_F(ClinicTest, ABandageLetGoOverTheWheelchairsSeatLiesOnItAndRidesAlong) {
    open("ClinicWards", 0);
    lookAt(thing("wheelchair").position2D().x);
    // Where whoever sits in it has her hips, a little above the seat.
    const auto seat = [] { return Vector2(thing("wheelchair").sceneObject().find("Seat")->transform().position()); };
    for (const float x : {-0.3f, 0.f, 0.3f}) {
        SCOPED_TRACE(x);
        carry("bandage", seat() + Vector2(x, 0.15f));
        EXPECT_EQ(placeOf("bandage"), "wheelchair");
        EXPECT_NEAR(thing("bandage").position2D().y, seat().y - 0.15f, 0.1f);
    }
    // Pushed away by its handles.
    const Vector2 handles = thing("wheelchair").position2D() + Vector2(-0.7f, 1.75f);
    player.down(0, screen(handles));
    step(15);
    for (int frame = 1; frame <= 30; ++frame) {
        player.move(0, screen(handles + Vector2(-0.05f * static_cast<float>(frame), 0)));
    }
    step(10);
    ASSERT_EQ(placeOf("wheelchair"), "nothing");
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_EQ(placeOf("bandage"), "wheelchair");
    EXPECT_NEAR(thing("bandage").position2D().y, seat().y - 0.15f, 0.1f);
    EXPECT_NEAR(thing("bandage").position2D().x, seat().x, 0.5f);
    expectInPlaceAfterRestart("ClinicWards", {"bandage", "wheelchair"});
}

// The ultrasound's probe hangs by a cable from the lower corner of the machine's screen, and the cable goes along
// wherever the probe is carried, from the top of its handle back to the screen.
TEST_F(ClinicTest, TheUltrasoundProbeHangsByACableFromTheMachinesScreen) {
    open("ClinicWards", 4.7f);
    stepSeconds(1);
    const auto cable = []() -> const LineRenderer& {
        return Handle(thing("UltrasoundProbe").sceneObject().find("Cable"))->requireComponent<LineRenderer>();
    };
    const auto expectDrawnFromTheProbeToTheScreen = [&](const char* when) {
        const Vector2 start(thing("UltrasoundProbe").sceneObject().find("CableStart")->transform().position());
        const Vector2 outlet(thing("Ultrasound").sceneObject().find("Outlet")->transform().position());
        ASSERT_TRUE(cable().isEnabled() && cable().sceneObject().isActiveInHierarchy()) << when;
        ASSERT_GE(cable().points().size(), 2U) << when;
        EXPECT_LT(glm::distance(Vector2(cable().points().front()), start), 0.01f) << when;
        EXPECT_LT(glm::distance(Vector2(cable().points().back()), outlet), 0.01f) << when;
        // It hangs from the screen, above the handle.
        EXPECT_GT(outlet.y, start.y + 1) << when;
    };
    expectDrawnFromTheProbeToTheScreen("where it lies at first");
    const Vector2 machine = thing("Ultrasound").position2D();
    carry("UltrasoundProbe", machine + Vector2(-1.6f, 0.6f));
    stepSeconds(1);
    expectDrawnFromTheProbeToTheScreen("let go before the scales");
}

// The probe goes only as far as its cable reaches: carried on past that, along the floor or high over the bed, it stays
// at the end of its cable, and let go there it lands where the cable still reaches, whose links still sag a little. It
// was carried and let go anywhere, and its cable was drawn stretched straight to it, across whoever lay in the bed.
TEST_F(ClinicTest, TheUltrasoundProbeGoesOnlyAsFarAsItsCableReaches) {
    open("ClinicWards", 4.7f);
    stepSeconds(1);
    const Init& probe = thing("UltrasoundProbe");
    // Its 16 links of 0.22, as the wards lay it out.
    const float length = 16 * 0.22f;
    const Vector2 outlet(thing("Ultrasound").sceneObject().find("Outlet")->transform().position());
    const auto start = [&] { return Vector2(probe.sceneObject().find("CableStart")->transform().position()); };
    // How far the cable's middle hangs below the straight line between its two ends.
    const auto sag = [&] {
        const auto& points = probe.sceneObject().find("Cable")->requireComponent<LineRenderer>().points();
        const Vector2 a(points.front());
        const Vector2 b(points.back());
        const Vector2 middle(points[points.size() / 2]);
        return Lerp(a.y, b.y, (middle.x - a.x) / (b.x - a.x)) - middle.y;
    };
    const Vector2 machine = thing("Ultrasound").position2D();
    for (const Vector2& to : {machine + Vector2(6, -1.6f), machine + Vector2(5, 1.5f), machine + Vector2(-5, -1.4f)}) {
        SCOPED_TRACE(format("{},{}", to.x, to.y));
        const Vector2 from = middleOf("UltrasoundProbe");
        player.down(0, screen(from));
        step(15);
        for (int frame = 1; frame <= 60; ++frame) {
            player.move(0, screen(from + (to - from) * (static_cast<float>(frame) / 60)));
        }
        step(20);
        ASSERT_TRUE(probe.GetProperty<IDraggable>()->IsDragged());
        EXPECT_LT(glm::distance(start(), outlet), length) << "Held at the end of its cable.";
        EXPECT_GT(glm::distance(middleOf("UltrasoundProbe"), to), 1) << "Not at the finger.";
        player.up(0);
        stepSeconds(3);
        EXPECT_LT(glm::distance(start(), outlet), length) << "Let go, " << placeOf("UltrasoundProbe");
        EXPECT_GT(sag(), 0.02f) << "The cable sags.";
    }
}

// A probe that lies farther off than its cable reaches, as one that a hand took there or that lay on what was moved,
// stays where it lies: a restart finds it there, and a finger that picks it up is not pulled away from it to the end
// of the cable, but takes it no farther off, and once nearer, no farther than the cable then reaches. A restart put it
// back within the cable's reach, so that it was not found where it was left, and one let go over the wheelchair at the
// end of the cable was pulled off the end of its seat, where a restart found it floating and put it back on the seat.
TEST_F(ClinicTest, TheUltrasoundProbeLyingBeyondItsCablesReachStaysWhereItLies) {
    open("ClinicWards", 7.5f);
    stepSeconds(1);
    Init& probe = thing("UltrasoundProbe");
    const Vector2 reach(thing("Ultrasound").sceneObject().find("ProbeReach")->transform().position());
    const Vector2 machine = thing("Ultrasound").position2D();
    // On the floor by the cots, well beyond the cable's 3.3, put there as a hand lets it drop.
    SnappingExts::UnsnapThisFromEverything(probe, true, false);
    probe.getTransform().SetPosition2D(machine + Vector2(6.5f, -1.5f));
    ASSERT_TRUE(probe.TryFalling({.immediately = true}));
    stepSeconds(1);
    const Vector2 lies = probe.position2D();
    ASSERT_GT(glm::distance(lies, reach), 5) << placeOf("UltrasoundProbe");
    expectInPlaceAfterRestart("ClinicWards", {"UltrasoundProbe"});
    lookAt(7.5f);
    stepSeconds(1);

    const auto distance = [&] { return glm::distance(thing("UltrasoundProbe").position2D(), reach); };
    const float far = distance();
    const Vector2 from = middleOf("UltrasoundProbe");
    player.down(0, screen(from));
    step(15);
    for (int frame = 1; frame <= 10; ++frame) {
        player.move(0, screen(from + Vector2(0.02f * static_cast<float>(frame), 0.3f)));
        step(1);
    }
    EXPECT_LT(glm::distance(middleOf("UltrasoundProbe"), from), 1) << "It stays under the finger.";
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, screen(from + Vector2(0.1f * static_cast<float>(frame), 0.3f)));
        step(1);
    }
    EXPECT_LT(distance(), far + 0.01f) << "Taken no farther off.";
    for (int frame = 1; frame <= 60; ++frame) {
        player.move(0, screen(Lerp(from, machine + Vector2(1.2f, -1), static_cast<float>(frame) / 60)));
        step(1);
    }
    EXPECT_LT(distance(), 3.31f) << "Carried near the machine.";
    for (int frame = 1; frame <= 60; ++frame) {
        player.move(0, screen(Lerp(machine + Vector2(1.2f, -1), from, static_cast<float>(frame) / 60)));
        step(1);
    }
    EXPECT_LT(distance(), 3.31f) << "Held at the end of its cable.";
    // Let go there, over the wheelchair's seat, it lies on the seat where the cable still reaches, and no farther
    // towards the machine than the seat goes, where a restart finds it.
    player.up(0);
    stepSeconds(3);
    const Vector2 start(thing("UltrasoundProbe").sceneObject().find("CableStart")->transform().position());
    const Vector2 outlet(thing("Ultrasound").sceneObject().find("Outlet")->transform().position());
    EXPECT_EQ(placeOf("UltrasoundProbe"), "wheelchair");
    EXPECT_LT(glm::distance(start, outlet), 16 * 0.22f) << "Let go, " << placeOf("UltrasoundProbe");
    expectInPlaceAfterRestart("ClinicWards", {"UltrasoundProbe"});
}

// The teddy is taller than the room between a shelf of the open medicine cabinet and the shelf over it: let go over
// either shelf, it is not taken there, where it reached up through the shelf over it and was drawn through it, but
// lands where it stands clear of every shelf over it, also after a restart. What the cabinet holds still goes there.
TEST_F(ClinicTest, TheTeddyLetGoInTheMedicineCabinetDoesNotReachThroughAShelf) {
    open("ClinicWards", -7.6f);
    const Vector2 cabinet = thing("MedicineCabinet").position2D();
    tap(cabinet + Vector2(0.5f, 1.1f));
    ASSERT_TRUE(thing("medicine_drops").sceneObject().isActiveInHierarchy()) << "The cabinet is open.";
    const float middle = thing("clinic_teddy").currentSortingData().localCollisionCenterOffset2D().y;
    const float height = thing("clinic_teddy").currentSortingData().collisionSize2D().y;
    const auto orderOf = [](const engine::Renderer& renderer) {
        return engine::DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                                 renderer.serial()};
    };
    // Lying on a shelf of the cabinet, its top is against the bottom of each of the cabinet's shelves over it; lying
    // elsewhere, it is drawn in front of the cabinet where the two meet.
    const auto expectClearOfTheShelvesOver = [&](std::string_view when) {
        const Vector2 feet = thing("clinic_teddy").position2D();
        if (placeOf("clinic_teddy").starts_with("MedicineCabinet")) {
            for (const char* shelf : {"Lower", "Upper", "Top"}) {
                const engine::SceneObject& area =
                    *thing("MedicineCabinet").sceneObject().find(std::string(shelf) + "/Area");
                const Bounds bounds = area.requireComponent<engine::Collider>().bounds();
                if (bounds.min().y > feet.y && feet.x > bounds.min().x && feet.x < bounds.max().x) {
                    EXPECT_LE(feet.y + height, bounds.min().y + 0.02f)
                        << when << ": lying on " << placeOf("clinic_teddy") << ", it reaches through the shelf "
                        << shelf;
                }
            }
        } else {
            const engine::Renderer& teddy =
                thing("clinic_teddy").sceneObject().find("Picture")->requireComponent<engine::Renderer>();
            for (const engine::Renderer* part :
                 thing("MedicineCabinet").sceneObject().componentsInChildren<engine::Renderer>()) {
                if (part->isActiveAndEnabled() && part->bounds().rect().overlaps(teddy.bounds().rect())) {
                    EXPECT_TRUE(orderOf(*part).isBehind(orderOf(teddy)))
                        << when << ": lying on " << placeOf("clinic_teddy") << ", it is drawn behind "
                        << part->sceneObject().name();
                }
            }
        }
        EXPECT_TRUE(player.reach("teddy")) << when;
    };
    for (const float shelf : {0.12f, 0.74f}) {
        carry("clinic_teddy", cabinet + Vector2(0.3f, shelf + 0.1f + middle));
        expectClearOfTheShelvesOver(format("let go over the shelf at {}", shelf));
    }
    // What the cabinet holds still stands on each shelf, the drops as high as the lower one's room.
    for (const auto& [what, shelf, y] : {std::tuple("medicine_drops", "MedicineCabinet/Lower", 0.12f),
                                         std::tuple("syringe", "MedicineCabinet/Upper", 0.74f)}) {
        const float own = thing(what).currentSortingData().localCollisionCenterOffset2D().y;
        carry(what, cabinet + Vector2(-0.35f, y + 0.1f + own));
        EXPECT_EQ(placeOf(what), shelf) << what;
    }
    leave();
    restart();
    open("ClinicWards", -7.6f);
    expectClearOfTheShelvesOver("after a restart");
}

TEST_F(ClinicTest, WhatFallsByItselfInTheWardsWhileTheGroundFloorIsShownLandsInTheWards) {
    open("ClinicWards", 2);
    const std::vector<std::string> onTheTrolley = {"syrup", "thermometer", "ice_pack", "bandage", "plaster"};
    for (const std::string& name : onTheTrolley) {
        ASSERT_THAT(placeOf(name), testing::StartsWith("WardTrolley/")) << name;
    }
    showTheGroundFloor();
    // As what lies on a holder that is taken away unseen does, each falls by itself from where it lay, or is taken
    // off everything that holds it and falls.
    for (const std::string& name : {"syrup", "thermometer", "ice_pack"}) {
        thing(name).TrySurfaceUnsnap();
        ASSERT_TRUE(thing(name).TryFalling(Spawning::FALL_ANYWAY)) << name;
    }
    for (const std::string& name : {"bandage", "plaster"}) {
        SnappingExts::UnsnapThisFromEverythingAndFall(thing(name), false, true);
    }
    stepSeconds(2);
    for (const std::string& name : onTheTrolley) {
        expectLyingInTheWards(name);
    }
}

TEST_F(ClinicTest, WhatLiesOnTheTrolleysPartsFallsWhenTheTrolleyIsTakenAwayAtOnce) {
    open("ClinicWards", 2);
    const std::vector<std::string> onTheTrolley = {"syrup", "thermometer", "ice_pack", "bandage", "plaster"};
    for (const std::string& name : onTheTrolley) {
        ASSERT_THAT(placeOf(name), testing::StartsWith("WardTrolley/")) << name;
    }
    Spawning::UnsnapEverythingAndDestroy(thing("WardTrolley"), commonArgs(), Spawning::DeletePurpose::ForceDestroy);
    stepSeconds(2);
    EXPECT_FALSE(find("WardTrolley"));
    for (const std::string& name : onTheTrolley) {
        ASSERT_TRUE(find(name)) << name;
        EXPECT_FALSE(thing(name).wasDestroyed()) << name;
        expectLyingInTheWards(name);
    }
}

// The nursery's door has its foot level with the ward trolley's lower shelf in front of it, and an earlier version
// saved it as lying on that shelf, with its place under the shelf. It opens where it stands, on the wards' floor, and
// is saved there: the next launch, which shows the ground floor with the wards hidden, finds it there too. Opened with
// the wards hidden, it is on the wards' floor from the start, and a save made before the view goes up keeps it there.
TEST_F(ClinicTest, TheNurserysDoorThatASaveListsOnTheTrolleysShelfStandsInItsPlaceOnTheWardsFloor) {
    open("ClinicWards", 2);
    const Vector2 own = thing("DeliveryDoor").position2D();
    const std::vector<std::string> floor = ownersOf("DeliveryDoor");
    ASSERT_EQ(floor.size(), 1u);
    ASSERT_TRUE(onTheFloor("DeliveryDoor")) << floor[0];
    const Handle<Surface> shelf = thing("WardTrolley/Lower").GetProperty<Surface>();
    ASSERT_TRUE(shelf);
    const Vector3 underTheShelf = shelf->snapParent().inverseTransformPoint(thing("DeliveryDoor").position3D());
    leave();

    Json saved = Json::parse(*dataFolder().read("Save_clinic.dat"));
    int changed = 0;
    for (Json& record : saved["saveDatas"].elements()) {
        const std::string id = record.at("loc").at("id").isString() ? record.at("loc").at("id").asString() : "";
        if (id == "DeliveryDoor") {
            record["pos"]["x"] = Json(underTheShelf.x);
            record["pos"]["y"] = Json(underTheShelf.y);
            ++changed;
        } else if (record.contains("prs") && record.at("prs").isArray()) {
            // Listed on the shelf, and on nothing else.
            for (Json& property : record["prs"].elements()) {
                if (property.at("t").asInt() != 12) {
                    continue;
                }
                Json listed = Json::parse(property.at("srf").asString());
                auto& ids = listed.elements();
                if (id == "WardTrolley/Lower") {
                    ids.insert(ids.begin(), Json::object({{"t", 1}, {"v", "DeliveryDoor"}}));
                    ++changed;
                } else if (std::erase_if(ids, [](const Json& listedId) {
                               return listedId.at("v").isString() && listedId.at("v").asString() == "DeliveryDoor";
                           }) > 0) {
                    ++changed;
                }
                property["srf"] = Json(listed.write());
            }
        }
    }
    ASSERT_EQ(changed, 3) << "the door's record, the shelf's list and the floor's list";
    const std::string earlier = saved.write();

    for (const char* first : {"ClinicWards", "ClinicGroundFloor"}) {
        SCOPED_TRACE(format("the earlier save opened at {}", first));
        dataFolder().write("Save_clinic.dat", earlier);
        for (const bool isTheEarlierSave : {true, false}) {
            SCOPED_TRACE(isTheEarlierSave ? "the earlier save" : "the next launch");
            restart();
            open(isTheEarlierSave ? first : "ClinicGroundFloor", 2);
            EXPECT_EQ(log.take("stands on its floor, off"), isTheEarlierSave ? 1 : 0);
            EXPECT_EQ(ownersOf("DeliveryDoor"), floor);
            EXPECT_LT(glm::distance(thing("DeliveryDoor").position2D(), own), 0.01f);
            leave();
        }
    }
}

class PeopleTest : public ClinicTest {
protected:
    static SpineCharacter& person(std::string_view name) { return *thing(name).GetProperty<SpineCharacter>(); }
    static std::string hatOf(std::string_view name) {
        const auto state = TovoSpineBodyPartTag("hat").GetBodyPart(person(name))->clothing()->equippedClothing();
        return state ? state->clothingAsset->name() : "";
    }
    /// Carries somebody by the head, that far from its grip, until the hips are there, and lets them settle there for
    /// as long.
    void move(std::string_view name, Vector2 to, float secondsAfter = 1.5f, Vector2 fromGrip = {0, 0.25f}) {
        Vector2 finger = partOf(name, "Figure/Head/Grip") + fromGrip;
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to - partOf(name, "Hips")) * 0.15f;
            player.move(0, screen(finger));
        }
        step(15);
        player.up(0);
        stepSeconds(secondsAfter);
    }
    /// Spawns somebody of each age beside the child's bed upstairs at Home, carries her into it, looks at her there
    /// and takes her away again.
    void eachInTheChildsBed(const std::vector<std::string>& ages, const std::function<void(const std::string&)>& look) {
        visit("HomeFirstFloor");
        const Vector2 bed = thing("ChildBed").position2D();
        lookAt(bed.x);
        for (const std::string& age : ages) {
            SCOPED_TRACE(age);
            const auto spawned = Spawning::Spawn(Vector3(bed.x + 2.4f, bed.y, 0), {age}, commonArgs(), {.fall = true});
            ASSERT_TRUE(spawned);
            stepSeconds(1);
            const std::string who = nameOf(spawned->interactableInit());
            move(who, bed + Vector2(0, 1.1f));
            ASSERT_EQ(placeOf(who), "ChildBed/Sleeper");
            look(who);
            Spawning::UnsnapEverythingAndDestroy(thing(who), commonArgs(), Spawning::DeletePurpose::ForceDestroy);
            stepSeconds(0.5f);
        }
    }
    /// Opens the wards and carries Mum into the delivery bed.
    void layMumInTheDeliveryBed() {
        open("ClinicWards", 6.15f);
        const Vector2 seat(
            thing("DeliveryBed/Sleeper").transform().position().x,
            thing("DeliveryBed/Sleeper").GetProperty<ICustomSnapperHolder>()->GetSnapParent().position().y);
        move("mum", seat + Vector2(0, 0.1f));
    }
    /// Saves the screen under that name when DV_PICTURES names a folder.
    void shot(const std::string& name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / (name + ".png"));
        }
    }
    /// The middle of the reception laptop as it is drawn now, shut or open: a finger finds it only where it is drawn.
    static Vector2 lidOfTheLaptop() {
        engine::SceneObject& laptop = thing("ReceptionLaptop").sceneObject();
        engine::SceneObject& shown = *laptop.find(laptop.find("Open")->isActiveSelf() ? "Open" : "Closed");
        return shown.requireComponent<SpriteRenderer>().bounds().rect().center();
    }
    /// The record of what somebody holds and where it sits, as the next save writes it.
    static Json poseRecordOf(std::string_view name) {
        return person(name).emotions()->CreateSaveData().ToSaveData().toJson();
    }
    /// Whether one of the tracks of that person's figure plays the animation now.
    static bool plays(std::string_view name, std::string_view animation) {
        const engine::TrackMixer& tracks = person(name).animationInit().skeletonAnimationState();
        return std::ranges::any_of(std::views::iota(0, 8), [&](int track) {
            const auto entry = tracks.current(track);
            return entry && entry->animation().name == animation;
        });
    }
    static float lean(std::string_view name) {
        return std::remainder(Handle(thing(name).sceneObject().find("Figure/Sway"))->transform().localEulerAngles().z,
                              360.f);
    }
    /// Unlike `carry`, it allows for the thing being used up on the way.
    void give(std::string_view name, const std::function<Vector2()>& to) {
        bring(name, to);
        player.up(0);
        stepSeconds(1.5f);
    }
    /// Takes the thing there with a finger, and holds it there for some frames more. The finger stays down.
    /// Gives where the finger is.
    Vector2 bring(std::string_view name, const std::function<Vector2()>& to, int framesThere = 0) {
        Vector2 finger = middleOf(name);
        player.down(0, screen(finger));
        step(15);
        return steer(name, finger, to, 90 + framesThere);
    }
    /// Goes on with the finger that `bring` put down.
    Vector2 steer(std::string_view name, Vector2 finger, const std::function<Vector2()>& to, int frames = 60) {
        for (int frame = 0; frame < frames && find(name); ++frame) {
            finger += (to() - middleOf(name)) * 0.15f;
            player.move(0, screen(finger));
        }
        return finger;
    }
    /// With DV_PICTURES set to a folder, the screen is saved there, under the test's name and `what`.
    void picture(const std::string& what) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::ranges::replace(test, '/', '_');
            player.shot(std::filesystem::path(folder) / format("{}_{}.png", test, what));
        }
    }
    /// A strip of pictures, some frames apart.
    void strip(const std::string& what, int pictures = 6, int framesApart = 4) {
        for (int index = 0; index < pictures; ++index) {
            picture(format("{}{}", what, index));
            step(framesApart);
        }
    }
    void putToBedInTurn(std::string_view bed, const std::vector<std::string>& people, bool underTheTop = true);
    static SpineCharacterClothingItem* garmentOf(std::string_view assetName) {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto item = object->GetProperty<SpineCharacterClothingItem>();
            if (item && !object->wasDestroyed() && item->skinAsset() && item->skinAsset()->name() == assetName) {
                return item.get();
            }
        }
        return nullptr;
    }
    static Handle<TovoSpineBoolAsset> variable(std::string_view name) {
        return engine::assets().load<TovoSpineBoolAsset>(format("emotions/variables/{}", name));
    }
    static std::string idOf(const Init& object) {
        const auto spawned = object.objectId().AsSpawnableObjectId();
        return spawned ? spawned->v : object.holder().sceneObjectId().v;
    }
    static bool isInDrawer(std::string_view name) {
        const auto tab = commonArgs().uiManager->characterSelection().selectedTabRx().value();
        return tab->indexOfItemWith(thing(name)).isSome() && thing(name).sceneObject().isActiveInHierarchy();
    }
    /// As a child brings a garment: first beside the character, level with the hand on that side, then across that
    /// hand to where it is worn.
    void dressFromTheSide(std::string_view name, std::string_view garment, std::string_view part) {
        const float side = middleOf(garment).x < partOf(name, "Hips").x ? -1.f : 1.f;
        const bool leftIsOuter = (partOf(name, "Figure/HoldLeft").x - partOf(name, "Figure/HoldRight").x) * side > 0;
        const std::string hand = leftIsOuter ? "Figure/HoldLeft/Hand" : "Figure/HoldRight/Hand";
        const Vector2 finger = bring(garment, [=] { return partOf(name, hand) + Vector2(side * 1.2f, 0); }, 10);
        steer(garment, finger, [=] { return partOf(name, part); });
        player.up(0);
        stepSeconds(1.5f);
    }
    /// Into the bath, and the tap on.
    void intoTheBath(std::string_view name) {
        const Vector2 bath = thing("Bath").position2D();
        move(name, bath + Vector2(0.1f, 1.2f));
        EXPECT_THAT(placeOf(name), ::testing::StartsWith("Bath/"));
        EXPECT_FALSE(person(name).GetBool(variable("wet")));
        tap(bath + Vector2(-1.5f, 0.5f));
        EXPECT_TRUE(person(name).GetBool(variable("wet")));
    }
    /// The tap off, and out of the bath.
    void outOfTheBath(std::string_view name) {
        const Vector2 bath = thing("Bath").position2D();
        tap(bath + Vector2(-1.5f, 0.5f));
        move(name, bath + Vector2(-3.5f, 0));
        EXPECT_THAT(placeOf(name), ::testing::Not(::testing::StartsWith("Bath/")));
    }
    void dryWithTheTowel(std::string_view name) {
        bring("towel", [name] { return partOf(name, "Whole"); }, 90);
        strip("towel", 4, 8);
        EXPECT_FALSE(person(name).GetBool(variable("wet")));
        player.up(0);
        stepSeconds(1);
    }
    /// The seat emotion that the next save writes; empty when there is none.
    static std::string seatedAs(std::string_view name) {
        const Json record = poseRecordOf(name);
        const Json* seat = record.find("sn");
        return seat && seat->isString() ? seat->asString() : "";
    }
    /// The screen with somebody's figure and without it, to tell where she is seen.
    struct Sighting {
        engine::Image with;
        engine::Image without;

        /// Whether she changes the screen at that point and at the pixels two away from it on every side.
        bool isSeenAt(Vector2 world) const {
            const Vector2 at = screen(world);
            for (int dy = -2; dy <= 2; dy += 2) {
                for (int dx = -2; dx <= 2; dx += 2) {
                    if (with.at(int(at.x) + dx, int(at.y) + dy) == without.at(int(at.x) + dx, int(at.y) + dy)) {
                        return false;
                    }
                }
            }
            return true;
        }
    };
    /// Captures the screen as it is and with the figure hidden, and shows the figure again.
    static Sighting sightingOf(engine::SceneObject& figure) {
        Sighting sight{.with = engine::renderSystem().capture()};
        figure.setActive(false);
        sight.without = engine::renderSystem().capture();
        figure.setActive(true);
        return sight;
    }
    static std::string wornOn(std::string_view name, std::string_view saveTag) {
        const auto state =
            TovoSpineBodyPartTag(std::string(saveTag)).GetBodyPart(person(name))->clothing()->equippedClothing();
        return state ? state->clothingAsset->name() : "";
    }
};

// Whoever holds the ultrasound's probe and is carried off takes it only as far as its cable reaches: there it is pulled
// out of her hand and drops, and its cable, which was drawn across the bed before the machine as she was carried on,
// hangs from the machine to where the probe lies. Carried nearer, she keeps it.
TEST_F(PeopleTest, TheUltrasoundProbeIsPulledOutOfTheHandOfWhoeverIsCarriedBeyondItsCable) {
    open("ClinicWards", 4.7f);
    stepSeconds(1);
    const Init& probe = thing("UltrasoundProbe");
    const auto held = [&] { return static_cast<bool>(probe.GetProperty<IHandHeld>()->IsHandHeldSnapped()); };
    const Vector2 outlet(thing("Ultrasound").sceneObject().find("Outlet")->transform().position());
    const auto cableSpan = [&] {
        return glm::distance(Vector2(probe.sceneObject().find("CableStart")->transform().position()), outlet);
    };
    // A finger steers from where it is down to there, a little each frame.
    const auto steer = [&](Vector2 from, Vector2 to, int frames) {
        player.down(0, screen(from));
        step(15);
        for (int frame = 1; frame <= frames; ++frame) {
            player.move(0, screen(Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames))));
            step(1);
        }
        step(15);
        player.up(0);
        stepSeconds(1.5f);
    };
    steer(middleOf("UltrasoundProbe"), thing("mum").position2D() + Vector2(0.6f, 0.9f), 40);
    ASSERT_TRUE(held()) << placeOf("UltrasoundProbe");
    const Vector2 machine = thing("Ultrasound").position2D();
    const auto head = [&] { return partOf("mum", "Figure/Head/Grip") + Vector2(0, 0.25f); };
    steer(head(), head() + Vector2(machine.x - 1.5f - thing("mum").position2D().x, 0), 60);
    EXPECT_TRUE(held()) << "Carried nearer, " << placeOf("UltrasoundProbe");
    steer(head(), head() + Vector2(6, 0), 120);
    EXPECT_FALSE(held()) << "Carried beyond the cable's reach.";
    EXPECT_GT(thing("mum").position2D().x, machine.x + 3.5f) << "She is carried on.";
    EXPECT_LT(cableSpan(), 16 * 0.22f) << "It lies at " << placeOf("UltrasoundProbe");
}

TEST_F(PeopleTest, AChildIsCrownedAndSeatedAndStaysSo) {
    open("HomeGroundFloor", 7.6f);
    give("loose_crown", [] { return partOf("theo", "Figure/Head/Hat"); });
    EXPECT_EQ(hatOf("theo"), "crown");
    move("theo", thing("Sofa").position2D() + Vector2(-0.6f, 1));
    EXPECT_THAT(placeOf("theo"), ::testing::StartsWith("Sofa/"));
    expectInPlaceAfterRestart("HomeGroundFloor", {"theo", "granny"});
    EXPECT_EQ(hatOf("theo"), "crown");
}

// The sun hat on the living room's coat hooks is a hat to wear: let go over Theo's head, it is on it, and pulled off
// it and let go at the hook, it hangs there again, also after a restart. A save from when it was a thing to look at
// opens with it on the hook as a hat to wear, as the old saves' tests show.
TEST_F(PeopleTest, TheSunHatOnTheCoatHooksIsWornAndHangsBackOnThem) {
    open("HomeGroundFloor", 5);
    lookAt((thing("CoatHooks").position2D().x + thing("theo").position2D().x) / 2);
    stepSeconds(1);
    ASSERT_EQ(placeOf("sun_hat"), "CoatHooks/Right");
    give("sun_hat", [] { return partOf("theo", "Figure/Head/Hat"); });
    EXPECT_EQ(hatOf("theo"), "sun_hat");
    EXPECT_FALSE(find("sun_hat"));

    foldEmotionsMenu();
    const Vector2 hat = partOf("theo", "Figure/Head/Hat");
    player.down(0, screen(hat));
    step(5);
    Vector2 finger = hat;
    for (int frame = 0; frame < 30; ++frame) {
        finger += Vector2(0, 0.04f);
        player.move(0, screen(finger));
    }
    EXPECT_EQ(hatOf("theo"), "");
    std::string loose;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        const auto item = object->GetProperty<SpineCharacterClothingItem>();
        if (item && !object->wasDestroyed() && item->skinAsset() && item->skinAsset()->name() == "sun_hat" &&
            idOf(*object) != "clothes/garment%w_sun_hat") {
            loose = idOf(*object);
        }
    }
    ASSERT_FALSE(loose.empty()) << "Nothing came off his head";
    steer(loose, finger, [] { return partOf("CoatHooks", "Right"); }, 90);
    player.up(0);
    stepSeconds(1.5f);
    picture("hung_back");
    EXPECT_EQ(placeOf(loose), "CoatHooks/Right");
    expectInPlaceAfterRestart("HomeGroundFloor", {loose});
    EXPECT_EQ(placeOf(loose), "CoatHooks/Right");
}

// The slippers by Yuki's bed are hers to put on: let go at her feet, they are on them in place of her wellies.
TEST_F(PeopleTest, TheSlippersByTheBigBedGoOnTheFeet) {
    open("HomeFirstFloor", -10);
    ASSERT_EQ(wornOn("yuki", "shoes"), "wellies");
    give("loose_slippers", [] { return partOf("yuki", "Figure/Body/Shoes"); });
    EXPECT_EQ(wornOn("yuki", "shoes"), "bunny_slippers");
    expectInPlaceAfterRestart("HomeFirstFloor", {"yuki"});
    EXPECT_EQ(wornOn("yuki", "shoes"), "bunny_slippers");
}

TEST_F(PeopleTest, TappingTheSofaHasWhoeverSitsOnItsRightLieDownDozeAndSitUpAgain) {
    open("HomeGroundFloor", 7.6f);
    move("theo", thing("Sofa").position2D() + Vector2(0.8f, 1));
    ASSERT_EQ(placeOf("theo"), "Sofa/RightSeat");
    const auto shown = [] {
        const auto emotion = person("theo").emotions()->nonHandsState().nullableSnapperEmotion();
        return emotion ? emotion.as<Asset>()->name() : "";
    };
    EXPECT_EQ(shown(), "sit");
    for (const char* next : {"lie", "sleep", "sit"}) {
        tap(thing("Sofa").position2D() + Vector2(-1.6f, 0.6f));
        stepSeconds(1);
        EXPECT_EQ(shown(), next);
        picture(next);
    }
    EXPECT_EQ(placeOf("theo"), "Sofa/RightSeat");
}

// Let go standing on the floor in front of a seat, whose box the head and the shoulders reach over, somebody stands
// there, also further to the front of the room; let go with the hips on the seat, or lifted off the floor with them a
// little below it, as on the front of a cushion or lowered onto a mattress, they sit or lie on it. A bed takes whoever
// is let go with the face over its blanket as drawn, though the hips hang below the mattress, as they do for a child
// carried there by the head, and also at the blanket's foot, beyond the mattress; standing at its foot, a grown-up's
// face is far above the blanket. A cot takes a baby lifted over its mattress by the head, and the scales one lifted
// over their plate, but neither takes her standing before them or held beside them. A newcomer is spawned beside the
// seat.
TEST_F(PeopleTest, SomebodyLetGoStandingInFrontOfASeatStandsAndOneLetGoWithTheHipsOnItSits) {
    const struct {
        std::string floor, seat, who;
        // How far below the seat the hips may be let go, lifted, and still sit; 0 for not at all.
        float lifted = 0;
        // At how many of the two places in front, at its foot and further to the front, they stand; at the others
        // the face is over a bed's blanket.
        int standsInFront = 2;
        // Where a finger at the head lets go of them with the face over a bed's blanket, a cot's bars or the scales'
        // readout, from the foot on the floor.
        std::vector<Vector2> byTheHead = {};
        // Where a finger at the head lets go of them with the face over what is drawn in front but the body beside the
        // place or before it, and they stand on the floor.
        std::vector<Vector2> standsByTheHead = {};
        // Where that finger takes them, from the head's grip: above the face of somebody whose glasses a finger there
        // would take off.
        Vector2 grip = {};
    } seats[] = {
        {"HomeGroundFloor", "Sofa/LeftSeat", "theo", 0.3f},
        {"HomeGroundFloor", "Sofa/RightSeat", "characters/grown_up", 0.1f},
        {"HomeGroundFloor", "Sofa/LeftSeat", "characters/baby", 0.2f},
        {"HomeGroundFloor", "KitchenChair/Seat", "mia", 0.25f},
        {"HomeFirstFloor",
         "ChildBed/Sleeper",
         "characters/child",
         0.3f,
         1,
         {{-0.08f, 1.1f}, {0.62f, 1.f}, {-0.08f, 1.6f}, {-0.88f, 1.4f}, {1.92f, 1.2f}}},
        {"HomeFirstFloor", "Bed/Sleeper", "characters/elder", 0.3f, 1},
        {"HomeFirstFloor",
         "Bed/Sleeper",
         "characters/child",
         0.3f,
         1,
         {{-0.08f, 1.1f}, {0.62f, 1.f}, {-0.08f, 1.6f}, {-0.88f, 1.4f}, {1.7f, 1.2f}}},
        // Granny carried by the chin to the bath's rim, where her face is as a bather's is, goes in, and so does she
        // let go hanging at its foot with her face well over the rim; let go with her face below the rim she stands
        // in front of it.
        {"HomeFirstFloor",
         "Bath/Bather",
         "granny",
         0.2f,
         0,
         {{-0.6f, 1.8f}, {0.1f, 1.8f}, {0.8f, 1.75f}, {0.1f, 1.65f}},
         {{0.1f, 1.2f}, {-0.6f, 1.15f}},
         {0, 0.35f}},
        {"HomeAttic", "Stool/Seat", "characters/child", 0.1f},
        {"HomeAttic", "BeanBag/Seat", "characters/child"},
        {"ClinicGroundFloor", "WaitingBench/LeftSeat", "characters/child", 0.3f},
        {"ClinicGroundFloor", "WaitingBench/MiddleSeat", "characters/grown_up"},
        {"ClinicGroundFloor", "WaitingBench/RightSeat", "characters/baby", 0.2f},
        {"ClinicWards", "MintBed/Sleeper", "characters/grown_up", 0.3f, 1},
        {"ClinicWards",
         "MintBed/Sleeper",
         "characters/child",
         0.3f,
         0,
         {{0.f, 1.33f}, {-0.3f, 1.33f}, {0.8f, 1.13f}, {-1.2f, 1.83f}, {0.15f, 2.f}, {2.f, 2.f}, {1.88f, 1.5f}}},
        {"ClinicWards",
         "LeftCot/Sleeper",
         "characters/baby",
         0.15f,
         2,
         {{-0.25f, 1.42f}, {0.3f, 1.42f}, {-0.8f, 1.4f}},
         {{-1.5f, 1.42f}}},
        {"ClinicGroundFloor",
         "ExaminationScales",
         "characters/baby",
         0.15f,
         2,
         {{-0.3f, 1.36f}, {0.3f, 1.36f}},
         {{1.f, 1.36f}, {-1.f, 1.36f}, {0.f, 0.7f}}},
        {"ClinicGroundFloor", "ExaminationScales", "characters/child", 0.15f}};
    showMap();
    std::string shown;
    for (const auto& [floor, seat, newcomer, lifted, standsInFront, byTheHead, standsByTheHead, grip] : seats) {
        SCOPED_TRACE(format("{} on {}", newcomer, seat));
        if (floor != shown) {
            if (!shown.empty()) {
                leave();
            }
            visit(floor);
            shown = floor;
        }
        const Vector2 foot = thing(seat.substr(0, seat.find('/'))).position2D();
        const float ground = foot.y;
        const Vector2 at(thing(seat).transform().position().x,
                         thing(seat).GetProperty<ICustomSnapperHolder>()->GetSnapParent().position().y);
        lookAt(at.x);
        std::string who = newcomer;
        if (who.find('/') != std::string::npos) {
            const auto spawned = Spawning::Spawn(Vector3(at.x + 1.6f, ground, 0), {who}, commonArgs(), {.fall = true});
            ASSERT_TRUE(spawned);
            stepSeconds(1);
            who = nameOf(spawned->interactableInit());
        }
        const float hips = partOf(who, "Hips").y - thing(who).position2D().y;
        ASSERT_LT(ground + hips, at.y) << "Standing, the hips are below the seat.";
        int place = 0;
        for (const float feet : {ground, ground - 0.6f}) {
            move(who, {at.x, feet + hips});
            if (place++ >= standsInFront) {
                EXPECT_EQ(placeOf(who), seat) << "let go with the feet " << ground - feet << " to the front";
                continue;
            }
            EXPECT_FALSE(holderObjectOf(thing(who))) << "let go with the feet " << ground - feet << " to the front";
            EXPECT_LE(thing(who).position2D().y, ground + 0.1f) << "On the floor at its foot.";
            // Let go behind the child who stands before the clinic's bench, she steps aside as far as she must to
            // be seen.
            EXPECT_NEAR(thing(who).position2D().x, at.x, 0.8f);
        }
        for (const float over : {0.1f, -lifted}) {
            if (over != 0) {
                move(who, at + Vector2(0, over));
                EXPECT_EQ(placeOf(who), seat) << "let go with the hips " << over << " over the seat";
            }
        }
        const auto letGoByTheHead = [&](Vector2 head) {
            Vector2 finger = partOf(who, "Figure/Head/Grip") + grip;
            player.down(0, screen(finger));
            step(15);
            for (int frame = 0; frame < 50; ++frame) {
                finger += (foot + head - partOf(who, "Figure/Head/Grip")) * 0.15f;
                player.move(0, screen(finger));
            }
            step(15);
            ASSERT_EQ(placeOf(who), "nothing");
            EXPECT_LT(partOf(who, "Hips").y, at.y - hips) << "The hips hang below the mattress.";
            player.up(0);
            stepSeconds(1.5f);
        };
        for (const Vector2& head : byTheHead) {
            letGoByTheHead(head);
            EXPECT_EQ(placeOf(who), seat) << "let go by the head at " << head.x << ", " << head.y;
        }
        for (const Vector2& head : standsByTheHead) {
            letGoByTheHead(head);
            EXPECT_FALSE(holderObjectOf(thing(who))) << "let go by the head at " << head.x << ", " << head.y;
        }
        std::string name = seat;
        std::ranges::replace(name, '/', '_');
        picture(name);
        if (who != newcomer) {
            // Out of the way of whoever comes next.
            Spawning::UnsnapEverythingAndDestroy(thing(who), commonArgs(), Spawning::DeletePurpose::ForceDestroy);
            stepSeconds(0.5f);
        }
    }
}

// Carried a little way along the bed that she lies in, to its pillow end or to its foot, and let go there at once,
// before the contacts of the carried are looked at again, she lies in it again.
TEST_F(PeopleTest, MumCarriedQuicklyAlongTheDeliveryBedAndLetGoLiesInItAgain) {
    layMumInTheDeliveryBed();
    ASSERT_EQ(placeOf("mum"), "DeliveryBed/Sleeper");
    // At any moment between two looks.
    for (const float along : {-1.f, 1.f, -0.8f, 0.8f, -0.6f, 0.6f}) {
        Vector2 finger = partOf("mum", "Figure/Head/Grip") + Vector2(0, 0.25f);
        player.down(0, screen(finger));
        step(1);
        for (int frame = 0; frame < 3; ++frame) {
            finger.x += along / 3;
            player.move(0, screen(finger));
        }
        player.up(0);
        stepSeconds(1.5f);
        EXPECT_EQ(placeOf("mum"), "DeliveryBed/Sleeper") << "carried " << along << " along the bed";
    }
}

// A tap on somebody lying in a bed lifts her and lets her go where she lay, and she lies there still.
TEST_F(PeopleTest, MumTappedInTheDeliveryBedStaysInIt) {
    layMumInTheDeliveryBed();
    ASSERT_EQ(placeOf("mum"), "DeliveryBed/Sleeper");
    for (const Vector2& grip : {Vector2(0, 0.25f), Vector2(-0.3f, 0.4f), Vector2(0.3f, 0)}) {
        player.tap(screen(partOf("mum", "Figure/Head/Grip") + grip));
        stepSeconds(1);
        EXPECT_EQ(placeOf("mum"), "DeliveryBed/Sleeper") << "tapped " << format("{}", grip) << " from her head's grip";
    }
    picture("tapped");
}

// A tap on the cap that she wears lifts it off her head and lets it go there, where her head takes it back.
TEST_F(PeopleTest, ACapTappedOnAHeadStaysOnIt) {
    open("HomeFirstFloor", 5.2f);
    give("w_cap", [] { return partOf("granny", "Figure/Head/Hat"); });
    ASSERT_EQ(hatOf("granny"), "cap");
    for (const Vector2& at : {Vector2(0, 0), Vector2(-0.2f, 0.1f), Vector2(0.2f, 0.05f)}) {
        player.tap(screen(partOf("granny", "Figure/Head/Hat") + at));
        stepSeconds(1.5f);
        EXPECT_EQ(hatOf("granny"), "cap") << format("tapped {} from the hat", at);
        EXPECT_FALSE(find("w_cap"));
        EXPECT_FALSE(garmentOf("cap"));
    }
}

// Somebody who stands at the side of the screen, where a carried thing scrolls the view along, is lifted by the finger
// that comes down on her. A tap on her, or a finger that rests on her, leaves the view where it is; it moves along only
// once the finger carries her.
TEST_F(PeopleTest, ATapOnSomebodyAtTheSideOfTheScreenLeavesTheViewWhereItIs) {
    open("HomeGroundFloor", 5);
    const auto grip = [] { return screen(partOf("theo", "Figure/Head/Grip") + Vector2(0, 0.25f)); };
    const float pixelsPerUnit = screen(Vector2(1, 0)).x - screen(Vector2(0, 0)).x;
    const auto width = static_cast<float>(engine::screen().width());
    lookAt(cameraX() + (grip().x - (width - 60)) / pixelsPerUnit);
    stepSeconds(1);
    const Vector2 at = grip();
    ASSERT_GT(at.x, width * 0.9f);
    const float before = cameraX();

    player.tap(at);
    step(30);
    EXPECT_NEAR(cameraX(), before, 1e-4f) << "tapped";

    player.down(0, at);
    step(30);
    ASSERT_TRUE(thing("theo").GetProperty<IDraggable>()->IsDragged());
    EXPECT_NEAR(cameraX(), before, 1e-4f) << "held still";
    for (int frame = 1; frame <= 10; ++frame) {
        player.move(0, at + Vector2(0, 4.f * frame));
    }
    step(10);
    EXPECT_GT(cameraX(), before + 0.5f) << "carried up along the side";
    player.up(0);
    stepSeconds(1.5f);
}

TEST_F(PeopleTest, ALiftedChildDanglesTrailsBehindTheFingerAndLands) {
    open("HomeGroundFloor", 5);
    EXPECT_TRUE(plays("theo", "idle"));
    Vector2 finger = partOf("theo", "Figure/Head/Grip") + Vector2(0, 0.25f);
    player.down(0, screen(finger));
    step(12);
    EXPECT_TRUE(plays("theo", "dangle"));

    // Quickly to the right, and then to the left: she leans back from where she goes, and turns to face it.
    for (const float way : {1.f, -1.f}) {
        for (int frame = 0; frame < 24; ++frame) {
            finger += Vector2(way * 0.16f, 0.02f);
            player.move(0, screen(finger));
            if (frame % 6 == 5) {
                shot(format("theo_carried_{}_{}", way > 0 ? "right" : "left", frame / 6));
            }
        }
        EXPECT_LT(lean("theo"), -5);
        EXPECT_EQ(thing("theo").GetProperty<IDraggable>()->isFlipped(), way < 0);
    }
    step(30);
    EXPECT_NEAR(lean("theo"), 0, 0.5f);
    EXPECT_TRUE(plays("theo", "dangle"));

    player.up(0);
    EXPECT_TRUE(stepUntil([] { return plays("theo", "land"); }, 30));
    shot("theo_lands");
    stepSeconds(1.5f);
    EXPECT_TRUE(plays("theo", "idle"));
    EXPECT_TRUE(thing("theo").IsSnappedToSurface());
}

TEST_F(PeopleTest, AMotherToBeGivesBirthToTheBabyOfHerRecord) {
    open("ClinicWards", 0);
    SpineCharacter& mum = person("mum");
    const auto pregnant = engine::assets().load<TovoSpineBoolAsset>("dolls/variables/pregnant");
    ASSERT_TRUE(mum.pregnancyBabyData());
    EXPECT_TRUE(mum.GetBool(pregnant));
    const auto waist = [] {
        return Handle(thing("mum").sceneObject().find("Figure/Torso"))->transform().localScale().x;
    };
    stepSeconds(1);
    EXPECT_NEAR(waist(), 1.12f, 0.01f);
    shot("mum_expecting");

    // Asked directly here; the delivery room asks her once she lies on its bed.
    const Handle<SpineCharacter> baby =
        mum.GiveBirth(Vector3(partOf("mum", "Hips") + Vector2(1.2f, 0), 0), commonArgs());
    ASSERT_TRUE(baby);
    EXPECT_FALSE(mum.GetBool(pregnant));
    EXPECT_EQ(nameOf(baby->init()), "newborn");
    EXPECT_EQ(TovoSpineBodyPartTag("build").GetBodyPart(*baby)->skin().value()->name(), "baby");
    step(2);
    EXPECT_NEAR(waist(), 1, 0.01f);
    stepSeconds(1);
    EXPECT_TRUE(thing("newborn").IsSnappedToSurface());
    move("newborn", partOf("mum", "Hips") + Vector2(1.4f, -0.3f));
    shot("mum_and_newborn");

    expectInPlaceAfterRestart("ClinicWards", {"mum", "newborn"});
    EXPECT_FALSE(person("mum").pregnancyBabyData());
    EXPECT_TRUE(thing("newborn").IsSnappedToSurface());
}

TEST_F(PeopleTest, ABabyBornInTheWardsWhileTheGroundFloorIsShownLandsInTheWards) {
    open("ClinicWards", 0);
    const Vector3 at(partOf("mum", "Hips") + Vector2(1.2f, 0), 0);
    showTheGroundFloor();
    // As when the delivery room's clock runs out unseen.
    ASSERT_TRUE(person("mum").GiveBirth(at, commonArgs()));
    stepSeconds(1);
    expectLyingInTheWards("newborn");
}

// A garment that a character of the wards takes off, and a thing made there with a fall, land in the wards while the
// ground floor is shown, whose things lie below them, and are there once after a restart.
TEST_F(PeopleTest, AGarmentTakenOffAndAThingMadeInTheWardsWhileTheGroundFloorIsShownLandInTheWards) {
    open("ClinicWards", 0);
    SpineCharacter& mum = person("mum");
    const auto dressed = std::ranges::find_if(mum.bodyParts(), [](const Owned<BodyPart>& part) {
        return part->clothing() && part->clothing()->equippedClothing();
    });
    ASSERT_NE(dressed, mum.bodyParts().end());
    showTheGroundFloor();
    // As an undressing among her own actions does, unseen.
    const Handle<Init> garment = (*dressed)->clothing()->RemoveClothing(
        commonArgs(), CreateClothingItemPositionArgs(mum.init().sortingPosition()), false);
    ASSERT_TRUE(garment);
    const Handle<InteractableObjectHolderInit> made =
        Spawning::Spawn(Vector3(thing("PinkBed").position2D().x + 1.6f, WARDS + 0.5f, 0),
                        TemplateAddress{"living_room/book_sun"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(made);
    const std::vector<std::string> names = {nameOf(*garment), nameOf(made->interactableInit())};
    const std::vector<std::string> ids = {garment->objectId().AsSpawnableObjectId()->v,
                                          made->interactableInit().objectId().AsSpawnableObjectId()->v};
    stepSeconds(2);
    for (const std::string& name : names) {
        expectLyingInTheWards(name);
    }
    expectInPlaceAfterRestart("ClinicWards", names);
    for (std::size_t index = 0; index < names.size(); ++index) {
        expectLyingInTheWards(names[index]);
        EXPECT_EQ(test::countSpawned(commonArgs(), ids[index]), 1u) << ids[index];
    }
}

// A garden neighbour brought into the wards drops the tee that a new top replaces below his feet, where it falls onto
// the floor that he stands on: given the top while the ground floor is shown, it lands in the wards and not on what
// of the ground floor lies below.
TEST_F(PeopleTest, TheTeeThatANeighbourInTheWardsTakesOffWhileTheGroundFloorIsShownLandsInTheWards) {
    open("ClinicWards", 0);
    const Handle<InteractableObjectHolderInit> kenji =
        Spawning::Spawn(Vector3(thing("PinkBed").position2D().x + 1.6f, WARDS - 2.7f, 0),
                        TemplateAddress{"neighbours/kenji"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(kenji);
    auto& neighbour = dynamic_cast<CharacterInit&>(kenji->interactableInit());
    stepSeconds(2);
    ASSERT_EQ(placeOf(nameOf(neighbour)), "WardsGround");
    const Handle<InteractableObjectHolderInit> sling =
        Spawning::Spawn(Vector3(neighbour.position2D() + Vector2(0, 1), 0),
                        TemplateAddress{"neighbours/clothes/arm_sling"}, commonArgs(), {.fall = false});
    ASSERT_TRUE(sling);
    showTheGroundFloor();
    neighbour.AddClothing(dynamic_cast<ClothingInit&>(sling->interactableInit()));
    stepSeconds(2);
    std::vector<std::string> tees;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        const Option<TemplateAddress> address = object ? object->maybeTemplateAddress() : None;
        if (address && !object->wasDestroyed() && address->v == "neighbours/clothes/tee_mint") {
            tees.push_back(nameOf(*object));
        }
    }
    ASSERT_EQ(tees.size(), 1u);
    expectLyingInTheWards(tees[0]);
    EXPECT_NEAR(thing(tees[0]).position2D().x, neighbour.position2D().x, 0.5f);
}

TEST_F(PeopleTest, AChildGoesToBed) {
    open("HomeFirstFloor", -7.6f);
    move("yuki", thing("ChildBed").position2D() + Vector2(0, 1.1f));
    EXPECT_THAT(placeOf("yuki"), ::testing::StartsWith("ChildBed/"));
}

// A toy tapped in a child's hand stays in that hand and on nothing else, also when a second finger taps it while the
// first carries another child, and a restart finds it in the hand.
TEST_F(PeopleTest, AToyTappedInAHandStaysInIt) {
    open("HomeGroundFloor", 1);
    move("theo", thing("KitchenChair").position2D() + Vector2(0, 1.2f));
    give("telephone", [] { return partOf("theo", "Figure/HoldRight"); });
    const auto held = [] {
        const auto items = person("theo").itemsInHands();
        return items.size() == 1 && &items[0]->init() == &thing("telephone");
    };
    ASSERT_TRUE(held());
    tapWith(0, "telephone");
    EXPECT_TRUE(held());
    EXPECT_THAT(ownersOf("telephone"), ::testing::IsEmpty());
    tapWhileCarrying("telephone", "mia", partOf("mia", "Figure/Head/Grip") + Vector2(0, 0.25f));
    EXPECT_TRUE(held());
    EXPECT_THAT(ownersOf("telephone"), ::testing::IsEmpty());
    leave();

    restart();
    open("HomeGroundFloor", 1);
    EXPECT_TRUE(held());
    EXPECT_THAT(ownersOf("telephone"), ::testing::IsEmpty());
}

/// The open drawer hides the feet of whoever stands on the floor behind it, and shows its people in front of them. A
/// tap on a head above it only touches her, and she stands where she stood; one on somebody in the drawer, high on
/// the head, leaves him in it.
TEST_F(PeopleTest, ATapOnAHeadAboveTheOpenDrawerLeavesHerStandingBehindItAndOneInTheDrawerInIt) {
    open("HomeGroundFloor", 1);
    lookAt(thing("mia").position2D().x);
    const std::string ground = placeOf("mia");
    const Vector2 stood = thing("mia").position2D();
    player.tap("DrawerButton");
    stepSeconds(1);
    ASSERT_TRUE(isInDrawer("grandpa"));
    const auto overDrawer = [](Vector2 point) {
        return std::ranges::any_of(collisionWorld().overlapPoint(point), [](const Handle<Collider>& collider) {
            return collider->sceneObject().component<CharacterSelectionSurfaceCollider>() != nullptr;
        });
    };
    const Vector2 head = partOf("mia", "Figure/Head/Grip") + Vector2(0, 0.25f);
    ASSERT_TRUE(overDrawer(stood));
    ASSERT_FALSE(overDrawer(head));

    tap(head);
    EXPECT_FALSE(thing("mia").hasSpecialLocation());
    EXPECT_EQ(placeOf("mia"), ground);
    EXPECT_LT(glm::distance(thing("mia").position2D(), stood), 0.05f);
    const Vector2 grandpa = partOf("grandpa", "Figure/Head/Grip") + Vector2(0, 0.2f);
    ASSERT_TRUE(overDrawer(grandpa));
    tap(grandpa);
    EXPECT_TRUE(isInDrawer("grandpa"));
    player.tap("DrawerButton");
    stepSeconds(1);
    expectInPlaceAfterRestart("HomeGroundFloor", {"mia"});
}

// Yuki stands before the big bed with her face in front of its blanket. A tap on her face, her hair or her cheek only
// touches her: she stands where she stood, and does not lie down in the bed behind her. Carried into it she lies
// there, and a tap there leaves her lying in it.
TEST_F(PeopleTest, ATapOnSomebodyStandingBeforeABedLeavesHerStandingThere) {
    open("HomeFirstFloor", -7.6f);
    lookAt(thing("yuki").position2D().x);
    const std::string ground = placeOf("yuki");
    ASSERT_THAT(ground, ::testing::Not(::testing::StartsWith("Bed/")));
    const Vector2 stood = thing("yuki").position2D();
    const Bounds blanket =
        thing("Bed").sceneObject().find("Sleeper/Blanket")->requireComponent<SpriteRenderer>().bounds();
    ASSERT_GT(partOf("yuki", "Figure/Head/Grip").y, blanket.min().y);
    ASSERT_LT(partOf("yuki", "Figure/Head/Grip").y, blanket.max().y);
    for (const Vector2& grip : {Vector2(0, 0.25f), Vector2(-0.3f, 0.4f), Vector2(0.3f, 0)}) {
        tap(partOf("yuki", "Figure/Head/Grip") + grip);
        EXPECT_EQ(placeOf("yuki"), ground) << format("tapped {} from her head's grip", grip);
        EXPECT_LT(glm::distance(thing("yuki").position2D(), stood), 0.05f) << format("tapped {}", grip);
    }
    move("yuki", thing("Bed").position2D() + Vector2(0, 1.1f));
    ASSERT_THAT(placeOf("yuki"), ::testing::StartsWith("Bed/"));
    tap(partOf("yuki", "Figure/Head/Grip") + Vector2(0, 0.25f));
    EXPECT_THAT(placeOf("yuki"), ::testing::StartsWith("Bed/"));
}

// Taken from the open drawer and let go over the stove, the baby comes down at the stove's foot, which the drawer lies
// over, and not back into the drawer, nor behind the foot, where she would be seen standing up on the oven's door.
TEST_F(PeopleTest, SomebodyTakenFromTheOpenDrawerAndLetGoOverTheStoveStandsAtItsFoot) {
    open("HomeGroundFloor", -6.45f);
    player.tap("DrawerButton");
    stepSeconds(1);
    ASSERT_TRUE(isInDrawer("baby"));
    const Init& stove = thing("Stove");
    move("baby", stove.position2D() + Vector2(0, 1.2f));
    EXPECT_FALSE(isInDrawer("baby"));
    player.tap("DrawerButton");
    stepSeconds(1);
    // The back of her footprint.
    const float y = thing("baby").position2D().y + thing("baby").currentSortingData().localBottomAreaTopOffset2D().y;
    EXPECT_LE(y, stove.position2D().y) << "She stands up on the oven's door.";
    EXPECT_GT(y, stove.position2D().y - 0.1f) << "She stands far in front of the stove.";
    shot("at_the_stoves_foot");
}

// The toy box's open lid stands up behind the box, higher than the box itself: a baby let go over it, who is no toy
// for the box to take, stood on the floor behind the box with all of her hidden behind the lid.
TEST_F(PeopleTest, ABabyLetGoOverTheOpenToyBoxStandsWhereSheIsSeen) {
    open("HomeAttic", -7.6f);
    const Vector2 box = thing("ToyBox").position2D();
    const auto spawned =
        Spawning::Spawn(Vector3(box.x + 2.6f, box.y - 0.4f, 0), {"characters/baby"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(spawned);
    stepSeconds(1);
    const std::string who = nameOf(spawned->interactableInit());
    for (const float height : {1.5f, 1.9f, 2.4f}) {
        SCOPED_TRACE(height);
        move(who, box + Vector2(0, height));
        foldEmotionsMenu();
        stepSeconds(0.3f);
        EXPECT_NE(placeOf(who), "ToyBox/Inside");
        const Sighting sight = sightingOf(*thing(who).sceneObject().find("Figure"));
        EXPECT_TRUE(sight.isSeenAt(partOf(who, "Figure/Head/Grip"))) << "Her face is hidden.";
        shot(format("baby_over_the_toy_box_{:.1f}", height));
    }
}

// Let go high over the television's stand or the chest of drawers, from the open drawer, the baby does not land on
// the floor behind the piece where what stands on it, the television, or the cactus and the dress, hides her head: a
// departure from the rule that looks only at the piece's own box, which would leave her wholly out of sight there,
// where no finger could take her.
class LetGoOverFurnitureTest : public PeopleTest {
protected:
    void letBabyGoHighOver(const std::string& floor, float view, std::string_view furniture) {
        open(floor, view);
        player.tap("DrawerButton");
        stepSeconds(1);
        ASSERT_TRUE(isInDrawer("baby"));
        move("baby", thing(furniture).position2D() + Vector2(0, 3.2f));
        player.tap("DrawerButton");
        stepSeconds(1);
        EXPECT_TRUE(onTheFloor("baby")) << placeOf("baby");
        engine::SceneObject& figure = *thing("baby").sceneObject().find("Figure");
        const Vector2 grip = partOf("baby", "Figure/Head/Grip");
        const Sighting sight = sightingOf(figure);
        EXPECT_TRUE(sight.isSeenAt(grip)) << "Her head is hidden, standing at " << thing("baby").position2D().x << ", "
                                          << thing("baby").position2D().y;
        const Handle<IDraggable> taken = location().interactionManager()->picksUpAt(0, screen(grip));
        EXPECT_EQ(taken.get(), thing("baby").GetProperty<IDraggable>().get()) << "A finger does not take her by it.";
        shot(format("let_go_over_the_{}", furniture));
    }
};

TEST_F(LetGoOverFurnitureTest, SomebodyLetGoHighOverTheTelevisionsStandLandsWhereTheTelevisionLeavesHerHeadInSight) {
    letBabyGoHighOver("HomeGroundFloor", 7.6f, "TelevisionStand");
}

TEST_F(LetGoOverFurnitureTest, SomebodyLetGoHighOverTheChestOfDrawersLandsWhereWhatStandsOnItLeavesHerHeadInSight) {
    letBabyGoHighOver("HomeFirstFloor", 8.7f, "ChestOfDrawers");
}

// Let go high over the shut toilet cubicle, granny does not come down behind it with the toilet roll on its top over
// her nose and her mouth, and only her hair and her eyes above it: her face shows, from one eye to the other and down
// to her mouth, and a finger takes her by the head.
TEST_F(LetGoOverFurnitureTest, SomebodyLetGoHighOverTheShutToiletCubicleLandsWhereTheToiletRollLeavesHerFaceInSight) {
    open("HomeFirstFloor", 9.85f);
    const Vector2 toilet = thing("Toilet").position2D();
    for (const float height : {2.6f, 3.2f}) {
        SCOPED_TRACE(height);
        move("granny", toilet + Vector2(0, height));
        EXPECT_TRUE(onTheFloor("granny")) << placeOf("granny");
        const Sighting sight = sightingOf(*thing("granny").sceneObject().find("Figure"));
        for (const char* part : {"Figure/Eyes/RestLeft", "Figure/Eyes/RestRight", "Figure/Mouth"}) {
            EXPECT_TRUE(sight.isSeenAt(partOf("granny", part)))
                << part << " is hidden, standing at " << thing("granny").position2D().x << ", "
                << thing("granny").position2D().y;
        }
        // Above her glasses, which a finger at the grip would take off.
        const Vector2 grip = partOf("granny", "Figure/Head/Grip") + Vector2(0, 0.25f);
        const Handle<IDraggable> taken = location().interactionManager()->picksUpAt(0, screen(grip));
        EXPECT_EQ(taken.get(), thing("granny").GetProperty<IDraggable>().get()) << "A finger does not take her by it.";
        shot(format("let_go_over_the_toilet_cubicle_{}", height));
        move("granny", toilet + Vector2(-3, 0.5f));
    }
}

// Let go at points high over the shut toilet cubicle where the middles of her eyes showed beside the toilet roll on its
// top while the roll covered the rim of her glasses and an eye, granny lands where all of her eyes and her glasses
// show, and at one place for one point, however she swings in the finger or blinks as she is let go.
TEST_F(LetGoOverFurnitureTest, GrannyLetGoHighOverTheShutToiletCubicleLandsAlikeWithHerEyesAndGlassesInSight) {
    open("HomeFirstFloor", 9.85f);
    const Vector2 toilet = thing("Toilet").position2D();
    // Where the picture on a slot of her figure is drawn.
    const auto drawnOn = [](std::string_view slot) {
        const engine::SceneObject& figure = *thing("granny").sceneObject().find("Figure");
        const auto& skeleton = figure.requireComponent<engine::WorldSkeleton>();
        for (const engine::SkeletonMesh::Piece& piece : skeleton.mesh().pieces()) {
            if (skeleton.rig()->slots()[piece.slot].name == slot) {
                const Vector2 low = XY(figure.transform().transformPoint(Vector3(piece.min, 0)));
                const Vector2 high = XY(figure.transform().transformPoint(Vector3(piece.max, 0)));
                return Rect::fromMinMax(glm::min(low, high), glm::max(low, high));
            }
        }
        throw std::runtime_error(format("Nothing is drawn on {}.", slot));
    };
    for (const Vector2& over : {Vector2(0.3f, 3), Vector2(-0.6f, 3)}) {
        Option<Vector2> landed;
        for (const bool swings : {false, true}) {
            SCOPED_TRACE(format("{}, {} {}", over.x, over.y, swings ? "swinging" : "still"));
            Vector2 finger = partOf("granny", "Figure/Head/Grip") + Vector2(0, 0.25f);
            player.down(0, screen(finger));
            step(15);
            for (int frame = 0; frame < 50; ++frame) {
                finger += (toilet + over - partOf("granny", "Hips")) * 0.15f;
                player.move(0, screen(finger));
            }
            if (swings) {
                // Shaken from side to side, and let go as soon as her hips are back over the point.
                for (int frame = 0; frame < 6; ++frame) {
                    finger.x += frame % 2 ? 0.6f : -0.6f;
                    player.move(0, screen(finger));
                }
                finger += toilet + over - partOf("granny", "Hips");
                player.move(0, screen(finger));
                ASSERT_GT(
                    std::abs(std::remainder(
                        thing("granny").sceneObject().find("Figure/Sway")->transform().localEulerAngles().z, 360.f)),
                    5);
            } else {
                step(15);
            }
            player.up(0);
            stepSeconds(1.5f);
            EXPECT_TRUE(onTheFloor("granny")) << placeOf("granny");
            const Vector2 at = thing("granny").position2D();
            if (!landed) {
                landed = at;
            } else {
                EXPECT_LT(glm::distance(at, *landed), 0.02f) << at.x - toilet.x << ", " << at.y - toilet.y;
            }
            const Sighting sight = sightingOf(*thing("granny").sceneObject().find("Figure"));
            const Rect glasses = drawnOn("glasses");
            const Rect eyes = drawnOn("eyes");
            // Inside the outer sides of the rims, the eyes' own outer ends and their middles, and the mouth: where
            // the roll stood over them, they looked the same without her. The outlines of her pictures and of what
            // stands behind her are drawn alike, so the point itself is looked at rather than those around it.
            const std::vector<std::pair<std::string, Vector2>> parts = {
                {"the left rim", {glasses.xMin() + 0.1f, glasses.center().y}},
                {"the right rim", {glasses.xMax() - 0.1f, glasses.center().y}},
                {"an eye's outer end", {eyes.xMin() + 0.06f, eyes.center().y}},
                {"the other eye's outer end", {eyes.xMax() - 0.06f, eyes.center().y}},
                {"an eye", partOf("granny", "Figure/Eyes/RestLeft")},
                {"the other eye", partOf("granny", "Figure/Eyes/RestRight")},
                {"the mouth", partOf("granny", "Figure/Mouth")}};
            for (const auto& [part, point] : parts) {
                const Vector2 pixel = screen(point);
                EXPECT_NE(sight.with.at(int(pixel.x), int(pixel.y)), sight.without.at(int(pixel.x), int(pixel.y)))
                    << part << " is hidden, standing at " << at.x - toilet.x << ", " << at.y - toilet.y;
            }
            shot(format("let_go_over_the_toilet_cubicle_{}_{}", over.x, swings ? "swinging" : "still"));
            move("granny", toilet + Vector2(-3, 0.5f));
        }
    }
}

// With Yuki asleep in the big bed, her head over its pillow, a book let go over the pillow falls past it to the floor
// before the bed, where she leaves it in sight and a finger takes it, rather than lie on the pillow wholly under her
// head; what is let go over her blanket still lies on the blanket, drawn in front of her.
TEST_F(PeopleTest, ABookLetGoOverThePillowOfSomebodyAsleepComesDownInSight) {
    open("HomeFirstFloor", 0);
    lookAt(thing("Bed").position2D().x);
    const Vector2 pillow = thing("Bed/Mattress").position2D() + Vector2(0, 0.35f);
    // The one that lies on the blanket; the other stands in the living room's bookcase.
    const std::string book = placeOf("story_book") == "Bed/Cover" ? "story_book" : "story_book2";
    ASSERT_EQ(placeOf(book), "Bed/Cover");

    const Vector2 seat(thing("Bed/Sleeper").transform().position().x,
                       thing("Bed/Sleeper").GetProperty<ICustomSnapperHolder>()->GetSnapParent().position().y);
    move("yuki", seat + Vector2(0, 0.1f));
    ASSERT_EQ(placeOf("yuki"), "Bed/Sleeper");
    foldEmotionsMenu();
    std::vector<Bounds> yuki;
    for (const engine::Renderer* picture : thing("yuki").sceneObject().componentsInChildren<engine::Renderer>()) {
        if (picture->isEnabled() && picture->sceneObject().componentsInChildren<engine::Renderer>().size() <= 1) {
            yuki.push_back(picture->bounds());
        }
    }
    for (const float side : {-0.2f, 0.f, 0.2f}) {
        SCOPED_TRACE(side);
        carry(book, pillow + Vector2(side, 0));
        EXPECT_TRUE(onTheFloor(book)) << placeOf(book);
        const Init& lies = thing(book);
        EXPECT_GE(shownOf(lies.currentSortingData().ToBounds(lies.transform()), yuki), 0.5f)
            << "Yuki hides it, at " << lies.position2D().x << ", " << lies.position2D().y;
        const Handle<IDraggable> taken = location().interactionManager()->picksUpAt(0, screen(middleOf(book)));
        EXPECT_EQ(taken.get(), lies.GetProperty<IDraggable>().get()) << "A finger does not take it there.";
        picture(format("over_the_pillow{}", side));
    }
    EXPECT_EQ(placeOf("yuki"), "Bed/Sleeper");

    // Over her knees, beyond the reach of her hands.
    carry(book, thing("Bed/Cover").position2D() + Vector2(0.9f, 0.1f));
    EXPECT_EQ(placeOf(book), "Bed/Cover");
    EXPECT_LT(thing(book).transform().position().z, thing("yuki").transform().position().z);
    picture("over_the_blanket");
}

/// The bubbles of a flush rise in front of the toilet, but behind whoever stands in front of it.
TEST_F(PeopleTest, TheBubblesOfAFlushRiseInFrontOfTheToiletAndBehindWhoeverStandsBeforeIt) {
    open("HomeFirstFloor", 9.85f);
    const Init& door = thing("ToiletDoor");
    tap(door.position2D() + Vector2(0, 1.85f));
    ASSERT_TRUE(Handle(door.sceneObject().find("Leaf/Open"))->isActiveSelf());
    player.tap("DrawerButton");
    stepSeconds(1);
    const Vector2 toilet = thing("Toilet").position2D();
    // Out of the drawer over its top, and then, with the drawer shut, to the front of the floor.
    move("grandpa", toilet + Vector2(-1.2f, 2.2f));
    player.tap("DrawerButton");
    stepSeconds(1);
    move("grandpa", toilet + Vector2(-0.9f, 0.1f));
    foldEmotionsMenu();
    // He stands where he was let go, before the toilet, with the laundry basket before his legs.
    ASSERT_TRUE(onTheFloor("grandpa")) << placeOf("grandpa");
    EXPECT_LT(glm::distance(partOf("grandpa", "Hips"), toilet + Vector2(-0.9f, 0.1f)), 0.05f);
    ASSERT_LT(thing("grandpa").transform().position().z, thing("Toilet").transform().position().z);

    player.tap("Toilet");
    const auto* bubbles = thing("Toilet").sceneObject().find("Burst")->component<ParticleRenderer>();
    ASSERT_TRUE(bubbles);
    step(20);
    ASSERT_FALSE(bubbles->sceneObject().requireComponent<ParticleSystem>().particles().empty());
    picture("bubbles");
    const auto order = [](const Renderer& renderer) {
        return DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                         renderer.serial()};
    };
    const auto behind = [&](const Renderer& renderer, const Renderer& front) {
        return order(renderer).isBehind(order(front));
    };
    // The toilet's own pictures, and not what stands on it, such as the roll on its top.
    int parts = 0;
    for (const char* path : {"Picture", "Lid/Closed", "Lid/Open"}) {
        const auto* part = thing("Toilet").sceneObject().find(path)->component<Renderer>();
        if (part && part->isVisible()) {
            ++parts;
            EXPECT_TRUE(behind(*part, *bubbles)) << path;
        }
    }
    EXPECT_EQ(parts, 2);
    parts = 0;
    for (const Renderer* part : thing("grandpa").sceneObject().componentsInChildren<Renderer>()) {
        if (part->isVisible()) {
            ++parts;
            EXPECT_TRUE(behind(*bubbles, *part)) << part->sceneObject().name();
        }
    }
    EXPECT_GT(parts, 0);
}

// The cubicle's sign is red while somebody sits on the toilet and green while nobody does, door shut or open, and it
// stands over the cubicle clear of the face of whoever is in there, of any age, seated on the toilet or standing
// behind it, where it sat on a seated child's nose.
TEST_F(PeopleTest, TheToiletCubiclesSignShowsOverItClearOfTheFaceOfWhoeverIsInside) {
    open("HomeFirstFloor", 9.85f);
    const Init& door = thing("ToiletDoor");
    const Handle<engine::SceneObject> opened = door.sceneObject().find("Leaf/Open");
    const Handle<engine::SceneObject> red = door.sceneObject().find("Occupied");
    const Handle<engine::SceneObject> green = door.sceneObject().find("Free");
    ASSERT_TRUE(opened && red && green);
    const Rect frame = Handle(door.sceneObject().find("Picture"))->requireComponent<SpriteRenderer>().bounds().rect();
    const Vector2 toilet = thing("Toilet").position2D();
    const Vector2 seat(toilet.x,
                       thing("Toilet/Seat").GetProperty<ICustomSnapperHolder>()->GetSnapParent().position().y);
    // The whole picture on the head's slot, which holds the face and more around it.
    const auto faceOf = [](const std::string& who) {
        const engine::SceneObject& figure = *thing(who).sceneObject().find("Figure");
        const auto& skeleton = figure.requireComponent<engine::WorldSkeleton>();
        for (const engine::SkeletonMesh::Piece& piece : skeleton.mesh().pieces()) {
            if (skeleton.rig()->slots()[piece.slot].name == "head") {
                const Vector2 low = XY(figure.transform().transformPoint(Vector3(piece.min, 0)));
                const Vector2 high = XY(figure.transform().transformPoint(Vector3(piece.max, 0)));
                return Rect::fromMinMax(glm::min(low, high), glm::max(low, high));
            }
        }
        throw std::runtime_error(format("{} has no face.", who));
    };
    // The sign looks again at each touch of the door.
    const auto openOrShut = [&] {
        foldEmotionsMenu();
        const bool wasOpen = opened->isActiveSelf();
        player.tap("ToiletDoor");
        stepSeconds(1);
        ASSERT_NE(opened->isActiveSelf(), wasOpen);
    };
    const auto look = [&](const std::string& who, bool isSeated, const std::string& what) {
        for (int turn = 0; turn < 2; ++turn) {
            openOrShut();
            const std::string state = format("{} {}", what, opened->isActiveSelf() ? "open" : "shut");
            SCOPED_TRACE(state);
            EXPECT_EQ(red->isActiveSelf(), isSeated);
            EXPECT_NE(green->isActiveSelf(), isSeated);
            const Rect sign = (isSeated ? red : green)->requireComponent<SpriteRenderer>().bounds().rect();
            EXPECT_FALSE(faceOf(who).overlaps(sign));
            // Over the frame, on a post from its corner.
            EXPECT_GT(sign.center().x, frame.xMin());
            EXPECT_LT(sign.center().x, frame.xMax());
            EXPECT_GT(sign.yMin(), frame.yMax());
            picture(state);
        }
    };
    for (const std::string age : {"child", "grown_up", "elder", "baby"}) {
        SCOPED_TRACE(age);
        if (!opened->isActiveSelf()) {
            openOrShut();
        }
        const auto spawned = Spawning::Spawn(Vector3(toilet.x + 1.5f, toilet.y - 1.2f, 0), {"characters/" + age},
                                             commonArgs(), {.fall = true});
        ASSERT_TRUE(spawned);
        stepSeconds(1);
        const std::string who = nameOf(spawned->interactableInit());
        move(who, seat + Vector2(0, 0.1f));
        ASSERT_EQ(placeOf(who), "Toilet/Seat");
        look(who, true, age + " seated");
        if (!opened->isActiveSelf()) {
            openOrShut();
        }
        move(who, toilet + Vector2(0, 0.3f));
        ASSERT_TRUE(onTheFloor(who)) << placeOf(who);
        look(who, false, age + " standing");
        Spawning::UnsnapEverythingAndDestroy(thing(who), commonArgs(), Spawning::DeletePurpose::ForceDestroy);
        stepSeconds(0.5f);
    }
}

TEST_F(PeopleTest, AChildSeatedWithAToyAndOneInBedAreFoundSoAfterARestart) {
    open("HomeGroundFloor", 1);
    move("theo", thing("KitchenChair").position2D() + Vector2(0, 1.2f));
    EXPECT_EQ(placeOf("theo"), "KitchenChair/Seat");
    give("telephone", [] { return partOf("theo", "Figure/HoldRight"); });
    ASSERT_THAT(person("theo").itemsInHands(), ::testing::SizeIs(1));
    EXPECT_EQ(&person("theo").itemsInHands()[0]->init(), &thing("telephone"));
    shot("seated_with_a_toy");
    leave();

    visit("HomeFirstFloor");
    lookAt(-7.6f);
    move("yuki", thing("ChildBed").position2D() + Vector2(0, 1.1f));
    EXPECT_EQ(placeOf("yuki"), "ChildBed/Sleeper");
    shot("in_bed");
    const Json lying = poseRecordOf("yuki");
    const Vector2 head = partOf("yuki", "Figure/Head");
    leave();

    restart();
    showMap();
    visit("HomeGroundFloor");
    lookAt(1);
    EXPECT_EQ(placeOf("theo"), "KitchenChair/Seat");
    ASSERT_THAT(person("theo").itemsInHands(), ::testing::SizeIs(1));
    EXPECT_EQ(&person("theo").itemsInHands()[0]->init(), &thing("telephone"));
    const Json seated = poseRecordOf("theo");
    EXPECT_TRUE(seated.find("v")->isString());
    EXPECT_TRUE(seated.find("rh") || seated.find("lh"));
    EXPECT_EQ(seated.find("sn")->asString(), "emotions/seats/sit");
    EXPECT_EQ(IObjectId::read(*seated.find("si")), thing("KitchenChair/Seat").objectId());
    EXPECT_EQ(seated.find("ns")->asInt(), 3);
    shot("seated_with_a_toy_after_a_restart");
    leave();

    visit("HomeFirstFloor");
    lookAt(-7.6f);
    EXPECT_EQ(placeOf("yuki"), "ChildBed/Sleeper");
    // She is found lying as she was left, and does not lie down again.
    EXPECT_LT(glm::distance(partOf("yuki", "Figure/Head"), head), 0.05f);
    shot("in_bed_right_after_a_restart");
    EXPECT_EQ(poseRecordOf("yuki"), lying);
    EXPECT_EQ(lying.find("ns")->asInt(), 3);
    stepSeconds(3);
    shot("in_bed_after_a_restart");
}

/// Each of them in turn lies down in the bed, from the drawer if they are not in the room, and gets up again. Lying,
/// the head stays on the pillow, under the top of the head post unless the bed's sides are as low as a cot's, and
/// nobody reaches out of the ends of the bed.
void PeopleTest::putToBedInTurn(std::string_view bed, const std::vector<std::string>& people, bool underTheTop) {
    const auto bounds = [](std::string_view name, std::string_view part) {
        const SceneObject& object = *Handle(thing(name).sceneObject().find(part));
        if (const auto* figure = object.component<engine::WorldSkeleton>()) {
            return figure->bounds();
        }
        return object.component<SpriteRenderer>()->bounds();
    };
    lookAt(thing(bed).position2D().x);
    for (const std::string& who : people) {
        const bool fromDrawer = thing(who).hasSpecialLocation();
        if (fromDrawer) {
            player.tap("DrawerButton");
            stepSeconds(1);
        } else {
            // Whoever left the bed stands beside the others who left it before, maybe at the view's edge.
            lookAt((thing(bed).position2D().x + thing(who).position2D().x) / 2);
        }
        move(who, thing(bed).position2D() + Vector2(0, 1.1f));
        if (fromDrawer) {
            player.tap("DrawerButton");
        }
        stepSeconds(2);
        ASSERT_EQ(placeOf(who), format("{}/Sleeper", bed)) << who;
        const Bounds lying = bounds(who, "Figure");
        const Bounds frame = bounds(bed, "Picture");
        EXPECT_GE(lying.min().x, frame.min().x - 0.05f) << who << " in " << bed;
        EXPECT_LE(lying.max().x, frame.max().x + 0.1f) << who << " in " << bed;
        if (underTheTop) {
            EXPECT_LE(lying.max().y, frame.max().y) << who << " in " << bed;
        }
        // Her face is on the pillow, beside the blanket's turned-down end or above it, and not under it.
        if (const SceneObject* blanket = thing(bed).sceneObject().find("Sleeper/Blanket")) {
            const Bounds cover = blanket->requireComponent<SpriteRenderer>().bounds();
            const Vector2 mouth = partOf(who, "Figure/Mouth");
            EXPECT_TRUE(mouth.x < cover.min().x || mouth.y > cover.max().y)
                << who << "'s mouth at " << format("{}", mouth) << " under the blanket of " << bed << " from "
                << format("{}", XY(cover.min())) << " to " << format("{}", XY(cover.max()));
        }
        shot(format("{}_{}", bed, who));
        // Up again, and out of the way of the next.
        move(who, thing(bed).position2D() + Vector2(3.2f, -0.6f));
        EXPECT_NE(placeOf(who), format("{}/Sleeper", bed)) << who;
    }
}

TEST_F(PeopleTest, EveryAgeLiesInTheBedsOfHomeWithTheHeadOnThePillow) {
    open("HomeFirstFloor", -7.6f);
    putToBedInTurn("ChildBed", {"yuki", "dad", "grandpa", "baby"});
    putToBedInTurn("Bed", {"dad", "grandpa"});
}

TEST_F(PeopleTest, EveryAgeLiesInAWardBedWithTheHeadOnThePillow) {
    open("ClinicWards", -10);
    putToBedInTurn("MintBed", {"nurse", "grandpa", "baby"});
}

// The baby's head lies between the posts of the nursery's cot, where the newborn is put too, and not out through the
// post at its head end; above the low rails it may be seen. The other cot is the same.
TEST_F(PeopleTest, ABabyLiesInACotWithHerHeadBetweenItsPosts) {
    open("ClinicWards", 11.5f);
    putToBedInTurn("LeftCot", {"baby"}, false);
}

// A finger anywhere on the top of what is drawn of somebody's head, the hair over it or what she wears on it answers:
// on the head and the hair it lifts her, on a hat it takes the hat off. Every age is looked at with every hair the
// character editor offers, standing, seated on the sofa and lying in the child's bed, and standing with every hat. The
// points are those of a grid over the upper half of the pictures of the head, the hair drawn in front of it and the
// hat, at which she is seen and nothing else's box is before her.
TEST_F(PeopleTest, AFingerAnywhereOnTheTopOfAHeadAnswers) {
    const std::vector<std::string> ages = {"characters/child", "characters/grown_up", "characters/elder",
                                           "characters/baby"};
    std::vector<Handle<TovoSpineAnimationSkinAssetBase>> hairs;
    for (const std::string& hair :
         {"puffs", "tuft", "bob",    "long",  "curls",     "crop",  "bun",      "plaits", "ponytail", "swept", "fringe",
          "curl",  "afro", "mohawk", "spiky", "side_part", "waves", "pigtails", "locs",   "bowl",     "buzz"}) {
        hairs.push_back(engine::assets().load<TovoSpineAnimationSkinAssetBase>("dolls/hair/" + hair));
    }
    std::vector<Handle<ClothingLibraryAssetSpineBase>> hats;
    for (const std::string& hat :
         {"cap", "bobble_hat", "sun_hat", "crown", "party_hat", "bow", "bunny_ears", "nurse_cap", "chef_hat"}) {
        hats.push_back(engine::assets().load<ClothingLibraryAssetSpineBase>("clothes/hats/" + hat));
    }
    // A finger on a garment takes it off, rather than lifting her, and her hands and her mouth, which lie over the
    // ends of a baby's hair and under her hat's brim, answer in their own ways.
    const auto onWhatSheWears = [&](const std::string& who, Vector2 point) {
        for (const auto& part : person(who).bodyParts()) {
            const auto* box = part->triggerForwarder()->sceneObject().component<engine::BoxCollider>();
            const bool ownAnswer = (part->clothing() && part->clothing()->equippedClothing()) || part->handHeld() ||
                                   part->triggerForwarder()->sceneObject().name() == "Lips";
            if (ownAnswer && box && box->contains(point)) {
                return true;
            }
        }
        return false;
    };
    // Another's box may reach over her past its own picture, as the sofa's over whoever stands beside it: a finger
    // there finds what is nearer first.
    const auto behindAnother = [&](const std::string& who, Vector2 point) {
        const engine::SceneObject& her = thing(who).sceneObject();
        float hers = std::numeric_limits<float>::max();
        float others = std::numeric_limits<float>::max();
        for (const Handle<engine::Collider>& collider : engine::collisionWorld().overlapPoint(point)) {
            bool own = false;
            for (const engine::SceneObject* at = &collider->sceneObject(); at && !own; at = at->parent()) {
                own = at == &her;
            }
            float& nearest = own ? hers : others;
            nearest = std::min(nearest, collider->transform().position().z);
        }
        return others < hers;
    };
    const auto headSlot = [](std::string_view slot) { return slot == "head" || slot == "hair_front" || slot == "hat"; };
    // Looks at every point of the grid where she is seen, and gives how many there were.
    const auto touchAll = [&](const std::string& who, const std::string& what) -> Option<Vector2> {
        // The menu of what she feels would cover a baby's face at the foot of the screen.
        foldEmotionsMenu();
        stepSeconds(0.3f);
        engine::SceneObject& figure = *thing(who).sceneObject().find("Figure");
        const auto& skeleton = figure.requireComponent<engine::WorldSkeleton>();
        Option<Rect> head;
        for (const engine::SkeletonMesh::Piece& piece : skeleton.mesh().pieces()) {
            if (headSlot(skeleton.rig()->slots()[piece.slot].name)) {
                const Vector2 low = XY(figure.transform().transformPoint(Vector3(piece.min, 0)));
                const Vector2 high = XY(figure.transform().transformPoint(Vector3(piece.max, 0)));
                const Rect drawn = Rect::fromMinMax(glm::min(low, high), glm::max(low, high));
                head = head ? Rect::fromMinMax(glm::min(head->min(), drawn.min()), glm::max(head->max(), drawn.max()))
                            : drawn;
            }
        }
        EXPECT_TRUE(head) << what;
        if (!head) {
            return None;
        }
        // What of her is drawn there is her head: the slots before the head's are hidden for the second picture.
        const Sighting sight = sightingOf(figure);
        constexpr int STEPS = 9;
        int looked = 0;
        Option<Vector2> top;
        std::vector<std::string> missed;
        const Handle<IDraggable> her = thing(who).GetProperty<IDraggable>();
        for (int column = 0; column < STEPS; ++column) {
            for (int row = 0; row < STEPS; ++row) {
                const Vector2 point =
                    head->min() + head->size() * (Vector2(column, row) + 0.5f) / static_cast<float>(STEPS);
                if (row < STEPS / 2 || !sight.isSeenAt(point) || behindAnother(who, point)) {
                    continue;
                }
                ++looked;
                const Handle<IDraggable> taken = location().interactionManager()->picksUpAt(0, screen(point));
                if (taken.get() != her.get() &&
                    (location().interactionManager()->pansAt(0, screen(point)) || !onWhatSheWears(who, point))) {
                    missed.push_back(format("({:.2f}, {:.2f})", point.x - head->xMin(), point.y - head->yMin()));
                }
                if (!top || point.y > top->y) {
                    top = point;
                }
            }
        }
        EXPECT_TRUE(missed.empty()) << what << ": " << head->width << " by " << head->height << ", nothing takes "
                                    << format("{}", fmt::join(missed, " "));
        EXPECT_GE(looked, 5) << what;
        return top;
    };
    const auto everyHair = [&](const std::string& who, const std::string& pose) {
        BodyPart& hair = *TovoSpineBodyPartTag("hair").GetBodyPart(person(who));
        for (const auto& skin : hairs) {
            hair.SetSkin(skin, commonArgs().templatesCache());
            person(who).skinsAreDirty = true;
            touchAll(who, format("{} {} with {}", who, pose, skin->name()));
        }
    };
    showMap();
    visit("HomeGroundFloor");
    const std::string seat = "Sofa/RightSeat";
    const Vector2 sofa = thing("Sofa").position2D();
    const Vector2 onIt(thing(seat).transform().position().x,
                       thing(seat).GetProperty<ICustomSnapperHolder>()->GetSnapParent().position().y);
    lookAt(onIt.x);
    for (const std::string& age : std::span(ages).first(4)) {
        SCOPED_TRACE(age);
        const auto spawned =
            Spawning::Spawn(Vector3(onIt.x + 1.5f, sofa.y - 0.8f, 0), {age}, commonArgs(), {.fall = true});
        ASSERT_TRUE(spawned);
        stepSeconds(1);
        const std::string who = nameOf(spawned->interactableInit());
        everyHair(who, "standing");
        ClothingSupport& hat = *TovoSpineBodyPartTag("hat").GetBodyPart(person(who))->clothing();
        for (const auto& worn : hats) {
            hat.SetState(EquipState{worn, {}, 0});
            person(who).skinsAreDirty = true;
            const Option<Vector2> top = touchAll(who, format("{} standing in a {}", who, worn->name()));
            ASSERT_EQ(hatOf(who), worn->name()) << "looking took it off";
            // A finger on the very top of the hat, high over the head, takes it off and carries it.
            ASSERT_TRUE(top);
            player.down(0, screen(*top));
            step(15);
            for (int frame = 1; frame <= 10; ++frame) {
                player.move(0, screen(*top + Vector2(0, 0.1f * static_cast<float>(frame))));
                step(1);
            }
            EXPECT_EQ(hatOf(who), "") << worn->name() << " taken at its top";
            EXPECT_FALSE(holderObjectOf(thing(who))) << "she stays standing";
            SpineCharacterClothingItem* taken = nullptr;
            for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
                const auto item = object->GetProperty<SpineCharacterClothingItem>();
                if (item && object->GetProperty<IDraggable>()->IsDragged()) {
                    taken = item.get();
                }
            }
            EXPECT_TRUE(taken) << worn->name() << " is carried";
            player.up(0);
            step(2);
            // Out of the way of whoever comes next.
            if (taken) {
                Spawning::UnsnapEverythingAndDestroy(taken->GetInit(), commonArgs(),
                                                     Spawning::DeletePurpose::ForceDestroy);
            }
            stepSeconds(0.5f);
        }
        hat.SetState(None);
        person(who).skinsAreDirty = true;
        move(who, onIt + Vector2(0, 0.1f));
        ASSERT_EQ(placeOf(who), seat);
        everyHair(who, "seated");
        Spawning::UnsnapEverythingAndDestroy(thing(who), commonArgs(), Spawning::DeletePurpose::ForceDestroy);
        stepSeconds(0.5f);
    }
    leave();
    eachInTheChildsBed(ages, [&](const std::string& who) { everyHair(who, "lying"); });
}

// Every bit of somebody's hair that is seen lifts her, whatever her age and whichever hair the character editor gives
// her: a bun or a crown of curls over the head and hair that hangs beside the face as much as the hair over the
// forehead, standing and lying in the child's bed, whatever lies behind it there. The air over her head as she stands,
// clear of the box around every picture of hers, lifts nobody, so that there is nothing to take over the bald head of
// a grandfather, and nor does the air inside the pictures of her hair beside what they draw, as beside a round bun. The
// points are those of a grid over each picture of her hair where it is seen, neither under another picture of hers that
// is drawn over it nor behind another's box, and those of a finer grid over the air above and beside the head.
TEST_F(PeopleTest, AllOfSomebodysHairLiftsHerAndTheAirOverHerHeadDoesNot) {
    const std::vector<std::string> ages = {"characters/child", "characters/grown_up", "characters/elder",
                                           "characters/baby"};
    std::vector<Handle<TovoSpineAnimationSkinAssetBase>> hairs;
    for (const std::string& hair :
         {"puffs", "tuft", "bob",    "long",  "curls",     "crop",  "bun",      "plaits", "ponytail", "swept", "fringe",
          "curl",  "afro", "mohawk", "spiky", "side_part", "waves", "pigtails", "locs",   "bowl",     "buzz"}) {
        hairs.push_back(engine::assets().load<TovoSpineAnimationSkinAssetBase>("dolls/hair/" + hair));
    }
    const auto isHair = [](std::string_view slot) { return slot.starts_with("hair_"); };
    // A garment takes a finger on it off, and her hands and her mouth answer in their own ways.
    const auto onSomethingOfHers = [&](const std::string& who, Vector2 point) {
        for (const auto& part : person(who).bodyParts()) {
            const auto* box = part->triggerForwarder()->sceneObject().component<engine::BoxCollider>();
            const bool ownAnswer = (part->clothing() && part->clothing()->equippedClothing()) || part->handHeld() ||
                                   part->triggerForwarder()->sceneObject().name() == "Lips";
            if (ownAnswer && box && box->isActiveAndEnabled() && box->contains(point)) {
                return true;
            }
        }
        return false;
    };
    // Another's box may reach over her past its own picture, as the sofa's over whoever stands beside it: a finger
    // there finds what is nearer first.
    const auto behindAnother = [&](const std::string& who, Vector2 point) {
        engine::SceneObject& her = thing(who).sceneObject();
        const float hers = her.find("Figure/Head/Grip")->transform().position().z;
        return std::ranges::any_of(
            engine::collisionWorld().overlapPoint(point), [&](const Handle<engine::Collider>& collider) {
                return !collider->sceneObject().isWithin(her) && collider->transform().position().z < hers;
            });
    };
    int besideHair = 0;
    const auto touchAll = [&](const std::string& who, const std::string& what, bool standing) {
        foldEmotionsMenu();
        stepSeconds(0.3f);
        engine::SceneObject& figure = *thing(who).sceneObject().find("Figure");
        const auto& skeleton = figure.requireComponent<engine::WorldSkeleton>();
        // Her pictures back to front: the upright box around each, its corners where it is a plain picture, which
        // may have turned with her head, and whether it is hair.
        struct Picture {
            Rect box;
            std::vector<Vector2> corners;
            bool isHair = false;

            bool contains(Vector2 point) const {
                if (corners.size() != 4) {
                    return box.contains(point);
                }
                float turns = 0;
                for (std::size_t i = 0; i < 4; ++i) {
                    const Vector2 edge = corners[(i + 1) % 4] - corners[i];
                    const Vector2 to = point - corners[i];
                    const float side = edge.x * to.y - edge.y * to.x;
                    if (side != 0 && turns != 0 && (side > 0) != (turns > 0)) {
                        return false;
                    }
                    turns = side != 0 ? side : turns;
                }
                return true;
            }
        };
        std::vector<Picture> drawn;
        Option<Rect> head;
        for (const engine::SkeletonMesh::Piece& piece : skeleton.mesh().pieces()) {
            const std::string& slot = skeleton.rig()->slots()[piece.slot].name;
            Picture& picture = drawn.emplace_back(Picture{.isHair = isHair(slot)});
            Vector2 low(INFINITY);
            Vector2 high(-INFINITY);
            for (const engine::Vertex& vertex :
                 skeleton.mesh().vertices().subspan(piece.firstVertex, piece.vertexCount)) {
                const Vector2 at = XY(figure.transform().transformPoint(vertex.position));
                picture.corners.push_back(at);
                low = glm::min(low, at);
                high = glm::max(high, at);
            }
            picture.box = Rect::fromMinMax(low, high);
            if (slot == "head") {
                head = picture.box;
            }
        }
        ASSERT_TRUE(head) << what;
        const Sighting sight = sightingOf(figure);
        const Handle<IDraggable> her = thing(who).GetProperty<IDraggable>();
        const auto takesHer = [&](Vector2 point) {
            return location().interactionManager()->picksUpAt(0, screen(point)).get() == her.get();
        };
        const auto grid = [&](const Rect& area, int fineness, const std::function<void(Vector2)>& look) {
            const int steps = 9 * fineness;
            for (int column = 0; column < steps; ++column) {
                for (int row = 0; row < steps; ++row) {
                    look(area.min() + area.size() * (Vector2(column, row) + 0.5f) / static_cast<float>(steps));
                }
            }
        };
        int looked = 0;
        std::vector<std::string> missed;
        for (std::size_t index = 0; index < drawn.size(); ++index) {
            if (!drawn[index].isHair) {
                continue;
            }
            grid(drawn[index].box, 1, [&](Vector2 point) {
                const bool covered = std::ranges::any_of(std::span(drawn).subspan(index + 1), [&](const Picture& over) {
                    return !over.isHair && over.contains(point);
                });
                if (!drawn[index].contains(point)) {
                    return;
                }
                if (covered || !sight.isSeenAt(point) || behindAnother(who, point)) {
                    return;
                }
                ++looked;
                if (!takesHer(point) && !onSomethingOfHers(who, point)) {
                    missed.push_back(format("({:.2f}, {:.2f})", point.x - head->xMin(), point.y - head->yMin()));
                }
            });
        }
        EXPECT_TRUE(missed.empty()) << what << ": no hair of hers is taken at " << format("{}", fmt::join(missed, " "))
                                    << " from the foot of the left of her head";
        EXPECT_GE(looked, 5) << what;
        // Lying, the box of her head reaches over the pillow around it, so that a finger there takes her and not
        // the bed.
        if (!standing) {
            return;
        }

        // The air half a head high over the head and a quarter of a head beside it, well away from every picture of
        // hers, more finely than the hair, since what may wrongly reach there is a narrow strip over the head.
        const Vector2 margin(0.08f);
        const Rect air = Rect::fromMinMax(Vector2(head->xMin() - head->width / 4, head->yMax()),
                                          head->max() + Vector2(head->width / 4, head->height / 2));
        int empty = 0;
        std::vector<std::string> taken;
        grid(air, 3, [&](Vector2 point) {
            if (std::ranges::any_of(drawn, [&](const Picture& picture) {
                    return Rect::fromMinMax(picture.box.min() - margin, picture.box.max() + margin).contains(point);
                })) {
                return;
            }
            ++empty;
            if (takesHer(point)) {
                taken.push_back(format("({:.2f}, {:.2f})", point.x - head->xMin(), point.y - head->yMin()));
            }
        });
        EXPECT_TRUE(taken.empty()) << what << ": the air takes her at " << format("{}", fmt::join(taken, " "))
                                   << " from the foot of the left of her head";
        EXPECT_GE(empty, 5) << what;

        // Inside the pictures of her hair, where nothing of her is seen and only the boxes of her hair reach, as
        // beside a round bun, a finger lifts nobody either.
        const auto nothingOfHers = [&](Vector2 point) {
            const Vector2 at = screen(point);
            for (int dy = -4; dy <= 4; ++dy) {
                for (int dx = -4; dx <= 4; ++dx) {
                    if (sight.with.at(int(at.x) + dx, int(at.y) + dy) !=
                        sight.without.at(int(at.x) + dx, int(at.y) + dy)) {
                        return false;
                    }
                }
            }
            return true;
        };
        const auto onlyHairBoxes = [&](Vector2 point) {
            return std::ranges::none_of(engine::collisionWorld().overlapPoint(point),
                                        [&](const Handle<engine::Collider>& collider) {
                                            return collider->sceneObject().isWithin(thing(who).sceneObject()) &&
                                                   !collider->sceneObject().component<engine::DrawnSlotsBox>();
                                        });
        };
        std::vector<std::string> beside;
        for (const Picture& picture : drawn) {
            if (!picture.isHair) {
                continue;
            }
            grid(picture.box, 1, [&](Vector2 point) {
                if (!picture.contains(point) || !nothingOfHers(point) || !onlyHairBoxes(point) ||
                    behindAnother(who, point)) {
                    return;
                }
                ++besideHair;
                if (takesHer(point)) {
                    beside.push_back(format("({:.2f}, {:.2f})", point.x - head->xMin(), point.y - head->yMin()));
                }
            });
        }
        EXPECT_TRUE(beside.empty()) << what << ": the air beside her hair takes her at "
                                    << format("{}", fmt::join(beside, " ")) << " from the foot of the left of her head";
    };
    const auto everyHair = [&](const std::string& who, const std::string& pose) {
        BodyPart& hair = *TovoSpineBodyPartTag("hair").GetBodyPart(person(who));
        for (const auto& skin : hairs) {
            hair.SetSkin(skin, commonArgs().templatesCache());
            person(who).skinsAreDirty = true;
            touchAll(who, format("{} {} with {}", who, pose, skin->name()), pose == "standing");
        }
    };
    showMap();
    visit("HomeGroundFloor");
    const Vector2 sofa = thing("Sofa").position2D();
    lookAt(sofa.x + 1.5f);
    for (const std::string& age : ages) {
        SCOPED_TRACE(age);
        const auto spawned =
            Spawning::Spawn(Vector3(sofa.x + 2.5f, sofa.y - 0.8f, 0), {age}, commonArgs(), {.fall = true});
        ASSERT_TRUE(spawned);
        stepSeconds(1);
        const std::string who = nameOf(spawned->interactableInit());
        everyHair(who, "standing");
        Spawning::UnsnapEverythingAndDestroy(thing(who), commonArgs(), Spawning::DeletePurpose::ForceDestroy);
        stepSeconds(0.5f);
    }
    EXPECT_GE(besideHair, 10) << "points beside the hair inside its pictures";
    leave();
    eachInTheChildsBed(ages, [&](const std::string& who) { everyHair(who, "lying"); });
}

// In the wards the midwife's long hair hangs over the toy bunny in the cot behind her: where her hair is seen, a finger
// lifts her, and where the bunny shows beside or between the locks of her hair, inside their pictures, it takes the
// bunny.
TEST_F(PeopleTest, HairSeenOverAThingLiftsHerAndTheThingShowingBesideItIsTaken) {
    open("ClinicWards", 12);
    foldEmotionsMenu();
    stepSeconds(0.5f);
    engine::SceneObject& her = thing("midwife").sceneObject();
    engine::SceneObject& bunny = thing("clinic_bunny").sceneObject();
    engine::SceneObject& figure = *her.find("Figure");
    const engine::Image withHer = engine::renderSystem().capture();
    figure.setActive(false);
    const engine::Image withoutHer = engine::renderSystem().capture();
    figure.setActive(true);
    step();
    // How much of the neighbourhood of a point she changes on the screen: all of it, or none.
    const auto sheChanges = [&](Vector2 point, int reach) {
        const Vector2 at = screen(point);
        int changed = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                changed += withHer.at(int(at.x) + dx, int(at.y) + dy) != withoutHer.at(int(at.x) + dx, int(at.y) + dy);
            }
        }
        return changed == 0 ? 0 : changed == (2 * reach + 1) * (2 * reach + 1) ? 2 : 1;
    };
    // The boxes laid over her hair, and not those over her arms.
    const auto isHair = [](const engine::SceneObject& box) {
        return box.component<engine::DrawnSlotsBox>() && box.name().starts_with("Hair");
    };
    const auto within = [&](Vector2 point, const engine::SceneObject& owner, bool hairOnly) {
        return std::ranges::any_of(
            engine::collisionWorld().overlapPoint(point), [&](const Handle<engine::Collider>& collider) {
                return collider->sceneObject().isWithin(owner) && (!hairOnly || isHair(collider->sceneObject()));
            });
    };
    const auto onlyHerHair = [&](Vector2 point) {
        return std::ranges::none_of(
            engine::collisionWorld().overlapPoint(point), [&](const Handle<engine::Collider>& collider) {
                return collider->sceneObject().isWithin(her) && !isHair(collider->sceneObject());
            });
    };
    Option<Rect> area;
    for (const engine::BoxCollider* box : her.componentsInChildren<engine::BoxCollider>()) {
        if (box->isActiveAndEnabled() && isHair(box->sceneObject())) {
            const Rect rect = Rect::fromCenter(XY(box->transform().transformPoint(Vector3(box->offset(), 0))),
                                               glm::abs(box->size() * XY(box->transform().lossyScale())));
            area = area ? Rect::fromMinMax(glm::min(area->min(), rect.min()), glm::max(area->max(), rect.max())) : rect;
        }
    }
    ASSERT_TRUE(area);
    const Handle<IDraggable> midwife = thing("midwife").GetProperty<IDraggable>();
    const Handle<IDraggable> toy = thing("clinic_bunny").GetProperty<IDraggable>();
    int onHair = 0;
    int onBunny = 0;
    std::vector<std::string> wrong;
    constexpr int STEPS = 40;
    for (int column = 0; column < STEPS; ++column) {
        for (int row = 0; row < STEPS; ++row) {
            const Vector2 point = area->min() + area->size() * (Vector2(column, row) + 0.5f) / float(STEPS);
            if (!within(point, her, true) || !within(point, bunny, false) || !onlyHerHair(point)) {
                continue;
            }
            const int changes = sheChanges(point, 2);
            if (changes == 1) {
                continue;
            }
            const Handle<IDraggable> taken = location().interactionManager()->picksUpAt(0, screen(point));
            const Handle<IDraggable> expected = changes == 2 ? midwife : toy;
            ++(changes == 2 ? onHair : onBunny);
            if (taken.get() != expected.get()) {
                wrong.push_back(format("({:.2f}, {:.2f}) on the {}, which took {}", point.x, point.y,
                                       changes == 2 ? "hair" : "bunny",
                                       taken ? taken->GetInit().AsString() : "nothing"));
            }
        }
    }
    EXPECT_GE(onHair, 5);
    EXPECT_GE(onBunny, 5);
    EXPECT_TRUE(wrong.empty()) << "taken wrongly at " << format("{}", fmt::join(wrong, " "));
}

/// Lying in a bed, what is given to somebody is held up over the blanket, upright and at the body, and not through the
/// mattress below the frame; the arms lie down again with the body when it is taken away.
TEST_F(PeopleTest, WhatSomebodyInBedIsGivenIsHeldUpOverTheBlanket) {
    open("ClinicWards", -10);
    move("nurse", thing("MintBed").position2D() + Vector2(0, 1.1f));
    ASSERT_EQ(placeOf("nurse"), "MintBed/Sleeper");
    // The bag is empty, so that it is first shown turned over, and then held.
    bring("blood_bag", [] { return partOf("nurse", "Hips") + Vector2(0.3f, 0.5f); });
    player.up(0);
    step(30);
    ASSERT_THAT(person("nurse").itemsInHands(), ::testing::SizeIs(1));
    EXPECT_TRUE(plays("nurse", "empty_right_lying"));
    const float shown = partOf("nurse", "Figure/HoldRight").y;
    stepSeconds(2);
    EXPECT_TRUE(plays("nurse", "hold_right_lying"));
    shot("held_in_bed");
    const auto bounds = [](std::string_view part) {
        return Handle(thing("MintBed").sceneObject().find(part))->component<SpriteRenderer>()->bounds();
    };
    const Bounds frame = bounds("Picture");
    const Bounds blanket = bounds("Sleeper/Blanket");
    const Vector2 bag = middleOf("blood_bag");
    EXPECT_GT(bag.y, blanket.max().y);
    EXPECT_LT(bag.y, frame.max().y);
    EXPECT_GT(bag.x, frame.min().x);
    EXPECT_LT(bag.x, blanket.max().x);
    // Upright, as it is held standing.
    EXPECT_NEAR(std::remainder(thing("blood_bag").transform().eulerAngles().z, 360.f), 0, 8);
    EXPECT_GT(partOf("nurse", "Figure/HoldRight").y, frame.min().y + 1.5f);
    EXPECT_GT(shown, frame.min().y + 1.5f);
}

/// Lying in a bed or on a sofa, what somebody feels or does by itself keeps both hands above the mattress or the seat,
/// since the moves of a body that stands raise the lower arm straight down through it, and the head stays up on the
/// pillow, where a feeling that droops it would have sunk it behind the blanket.
TEST_F(PeopleTest, WhatSomebodyLyingFeelsKeepsTheHandsAboveTheBedAndTheHeadOnThePillow) {
    const auto feeling = [](std::string_view name) {
        return engine::assets().load<TovoSpineCharacterNonHandsEmotionMain>(format("emotions/feelings/{}", name));
    };
    struct Move {
        std::string feeling; // or a trigger
        std::string played;
    };
    const std::vector<Move> moves{{"happy", "happy_lying"},         {"cry", "cry_lying"}, {"sleepy", "yawn_lying"},
                                  {"surprised", "surprised_lying"}, {"sad", "sad"},       {"laugh", "laugh_in_bed"},
                                  {"dressed", "happy_lying"},       {"sneeze", "sneeze"}};
    // Each in turn: the lowest that either hand and the head come meanwhile.
    const auto lowest = [&](std::string_view who, const Move& move) {
        SpineCharacter& body = person(who);
        const auto main = move.feeling == "dressed" || move.feeling == "sneeze" ? nullptr : feeling(move.feeling);
        if (main) {
            body.emotions()->SetMainEmotion(*main);
        } else {
            body.OnTrigger(TovoAnimationTrigger(move.feeling));
        }
        float hands = std::numeric_limits<float>::max();
        float head = hands;
        bool played = false;
        for (int frame = 0; frame < 75; frame += 3) {
            step(3);
            played = played || plays(who, move.played);
            hands = std::min({hands, partOf(who, "Figure/HoldLeft").y, partOf(who, "Figure/HoldRight").y});
            head = std::min(head, partOf(who, "Figure/Head").y);
        }
        EXPECT_TRUE(played) << move.feeling;
        if (main) {
            body.emotions()->ClearNonHandMainEmotion();
        }
        stepSeconds(2);
        return std::pair{hands, head};
    };

    open("ClinicWards", -10);
    move("nurse", thing("MintBed").position2D() + Vector2(0, 1.1f));
    ASSERT_EQ(placeOf("nurse"), "MintBed/Sleeper");
    SpineCharacter& nurse = person("nurse");
    // In bed she first falls asleep, and only awake does she feel anything.
    nurse.emotions()->SetSnapperEmotion(
        *engine::assets().load<TovoSpineCharacterNonHandsEmotionSnapper>("emotions/seats/lie"),
        nurse.emotions()->nonHandsState().nullableSnapperEmotionSet());
    stepSeconds(2);
    const Bounds frame = Handle(thing("MintBed").sceneObject().find("Picture"))->component<SpriteRenderer>()->bounds();
    const float resting = partOf("nurse", "Figure/Head").y;
    for (const Move& move : moves) {
        const auto [hands, head] = lowest("nurse", move);
        // Raised down through the bed, the lower hand came to the floor below the frame.
        EXPECT_GT(hands, frame.min().y + 0.4f) << move.feeling;
        // Drooped, the head sank by more than half a unit.
        EXPECT_GT(head, resting - 0.1f) << move.feeling;
    }

    leave();
    visit("HomeGroundFloor");
    lookAt(7.6f);
    move("theo", thing("Sofa").position2D() + Vector2(0.8f, 1));
    ASSERT_EQ(placeOf("theo"), "Sofa/RightSeat");
    tap(thing("Sofa").position2D() + Vector2(-1.6f, 0.6f));
    stepSeconds(1);
    const float seat = thing("Sofa/RightSeat").position2D().y;
    for (const Move& move : std::vector<Move>(moves.begin(), moves.begin() + 4)) {
        const auto hands = lowest("theo", move).first;
        // Through the cushions, the lower hand came more than a unit below where he lies.
        EXPECT_GT(hands, seat - 0.6f) << move.feeling;
    }
}

/// In a bed, a cuddly is cuddled and waved upright above the blanket, and what is eaten comes up over it to the mouth,
/// where all three were lost under the blanket or swung down through the bed to the floor; eating and drinking, the
/// head comes up from the pillow, since lying the mouth is under the blanket's fold.
TEST_F(PeopleTest, WhatSomebodyInBedCuddlesWavesEatsAndDrinksIsSeenAboveTheBlanket) {
    open("ClinicWards", -10);
    move("nurse", thing("MintBed").position2D() + Vector2(0, 1.1f));
    ASSERT_EQ(placeOf("nurse"), "MintBed/Sleeper");
    SpineCharacter& nurse = person("nurse");
    const float blanket =
        Handle(thing("MintBed").sceneObject().find("Sleeper/Blanket"))->component<SpriteRenderer>()->bounds().max().y;
    // The highest and the lowest that its middle comes while that emotion plays, and the highest that the mouth comes.
    float mouth = std::numeric_limits<float>::lowest();
    const auto heights = [&](std::string_view item, int index, std::string_view played) {
        thing(item).transform().setPosition(Vector3(partOf("nurse", "Hips") + Vector2(0.3f, 0.5f), 0));
        step(2);
        IHandHeld& held = *thing(item).GetProperty<IHandHeld>();
        const auto& emotions = (*held.emotionsSets().find(nurse.handHeldSnapType()))->emotionsInSerializedOrder();
        nurse.emotions()->SetHandEmotion(held, *emotions.at(index), nurse.handHeldSnapType(), commonArgs());
        step(10);
        EXPECT_TRUE(plays("nurse", played)) << item;
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        float tilt = 0;
        for (int frame = 0; frame < 60 && find(item); frame += 3) {
            low = std::min(low, middleOf(item).y);
            high = std::max(high, middleOf(item).y);
            tilt = std::max(tilt, std::abs(std::remainder(thing(item).transform().eulerAngles().z, 360.f)));
            mouth = std::max(mouth, partOf("nurse", "Figure/Mouth").y);
            step(3);
        }
        return std::tuple{low, high, tilt};
    };
    // Upright, as standing, and not on its side with the body.
    for (const auto& [emotion, played] : {std::pair{0, "cuddle_in_bed"}, std::pair{1, "show_right_lying"}}) {
        const auto [low, high, tilt] = heights("clinic_teddy", emotion, played);
        EXPECT_GT(low, blanket) << played;
        EXPECT_LT(tilt, 15) << played;
    }
    nurse.emotions()->DropFromHand(HoldingHandSpine_3::BothHands, true);
    stepSeconds(1);
    mouth = std::numeric_limits<float>::lowest();
    const auto [low, high, tilt] = heights("cookie", 0, "eat_right_in_bed");
    EXPECT_GT(high, blanket + 0.1f);
    EXPECT_GT(mouth, blanket + 0.05f);
    // The drip's bag pours like a cup, and she drinks from it.
    LiquidContainer& bag = *thing("blood_bag").GetProperty<LiquidContainer>();
    bag.setState(LiquidContainerState{LiquidsState::fullOf(Color(0.8f, 0.1f, 0.1f, 1))});
    stepSeconds(1);
    mouth = std::numeric_limits<float>::lowest();
    heights("blood_bag", 0, "drink_right_in_bed");
    EXPECT_LT(bag.fillAmount(), 1);
    EXPECT_GT(mouth, blanket + 0.05f);
}

/// In a bed, what brings the hands to the face or the body brings them up above the blanket, under which they moved
/// unseen; on a sofa, where nothing covers them, these moves are those of a body that stands.
TEST_F(PeopleTest, WhatSomebodyInBedFeelsWithTheHandsIsSeenAboveTheBlanket) {
    struct Move {
        std::string name; // a feeling, a trigger, a fidget or being poorly
        std::string inBed;
        bool atTheFace = false;
    };
    const std::vector<Move> moves{{"think", "think_in_bed", true}, {"shy", "shy_in_bed", true},
                                  {"laugh", "laugh_in_bed"},       {"giggle", "laugh_in_bed"},
                                  {"love", "love_in_bed"},         {"angry", "angry_in_bed"},
                                  {"sick", "shiver_in_bed"}};
    // Each in turn: whether it played, the highest that either hand comes, and the nearest that one comes to the head.
    const auto during = [&](std::string_view who, const Move& move, std::string_view played) {
        SpineCharacter& body = person(who);
        Handle<TovoSpineCharacterNonHandsEmotionMain> main;
        if (move.name == "laugh" || move.name == "love" || move.name == "angry") {
            main =
                engine::assets().load<TovoSpineCharacterNonHandsEmotionMain>(format("emotions/feelings/{}", move.name));
            body.emotions()->SetMainEmotion(*main);
        } else if (move.name == "sick") {
            body.animationInit().SetBool(variable("sick"), true);
        } else if (move.name == "giggle") {
            body.OnTrigger(TovoAnimationTrigger("giggle"));
        } else {
            // A dreamy doll thinks or is shy now and then, as chance has it.
            body.animationInit().SetEnum(engine::assets().load<TovoSpineEnumCaseAsset>("emotions/variables/dreamy"));
            for (int tries = 0; tries < 60 && !plays(who, played); ++tries) {
                body.OnTrigger(TovoAnimationTrigger("fidget"));
                step(1);
            }
        }
        bool seen = false;
        float high = std::numeric_limits<float>::lowest();
        float near = std::numeric_limits<float>::max();
        // For a second, so that the hands are seen through a whole shiver whatever phase the figure is in.
        for (int frame = 0; frame < 60; frame += 3) {
            step(3);
            seen = seen || plays(who, played);
            for (const char* hand : {"Figure/HoldLeft", "Figure/HoldRight"}) {
                high = std::max(high, partOf(who, hand).y);
                near = std::min(near, glm::distance(partOf(who, hand), partOf(who, "Figure/Head")));
            }
        }
        if (main) {
            body.emotions()->ClearNonHandMainEmotion();
        } else if (move.name == "sick") {
            body.animationInit().SetBool(variable("sick"), false);
        }
        stepSeconds(3);
        return std::tuple{seen, high, near};
    };
    const auto awake = [&](std::string_view who) {
        SpineCharacter& body = person(who);
        body.emotions()->SetSnapperEmotion(
            *engine::assets().load<TovoSpineCharacterNonHandsEmotionSnapper>("emotions/seats/lie"),
            body.emotions()->nonHandsState().nullableSnapperEmotionSet());
        stepSeconds(2);
    };
    const auto inBed = [&](std::string_view who, std::string_view bed) {
        ASSERT_EQ(placeOf(who), format("{}/Sleeper", bed));
        awake(who);
        const float blanket =
            Handle(thing(bed).sceneObject().find("Sleeper/Blanket"))->component<SpriteRenderer>()->bounds().max().y;
        for (const Move& move : moves) {
            const auto [seen, high, near] = during(who, move, move.inBed);
            EXPECT_TRUE(seen) << move.name << " in " << bed;
            EXPECT_GT(high, blanket + 0.05f) << move.name << " in " << bed;
            if (move.atTheFace) {
                EXPECT_LT(near, 0.7f) << move.name << " in " << bed;
            }
        }
    };

    open("ClinicWards", -10);
    move("nurse", thing("MintBed").position2D() + Vector2(0, 1.1f));
    inBed("nurse", "MintBed");

    leave();
    visit("HomeFirstFloor");
    lookAt(thing("Bed").position2D().x);
    const bool fromDrawer = thing("dad").hasSpecialLocation();
    if (fromDrawer) {
        player.tap("DrawerButton");
        stepSeconds(1);
    }
    move("dad", thing("Bed").position2D() + Vector2(0, 1.1f));
    if (fromDrawer) {
        player.tap("DrawerButton");
        stepSeconds(1);
    }
    inBed("dad", "Bed");

    leave();
    visit("HomeGroundFloor");
    lookAt(7.6f);
    move("theo", thing("Sofa").position2D() + Vector2(0.8f, 1));
    ASSERT_EQ(placeOf("theo"), "Sofa/RightSeat");
    awake("theo");
    const float seat = thing("Sofa/RightSeat").position2D().y;
    for (const Move& move : moves) {
        const std::string standing = move.name == "giggle" ? "laugh" : move.name == "sick" ? "shiver" : move.name;
        const auto [seen, high, near] = during("theo", move, standing);
        EXPECT_TRUE(seen) << move.name << " on the sofa";
        EXPECT_GT(high, seat) << move.name << " on the sofa";
    }
}

TEST_F(PeopleTest, ACotTakesABabyAndNobodyElse) {
    open("ClinicWards", 8);
    const Vector2 cot = thing("LeftCot").position2D() + Vector2(0, 1.1f);
    move("midwife", cot);
    EXPECT_NE(placeOf("midwife"), "LeftCot/Sleeper");
    EXPECT_FALSE(holderObjectOf(thing("midwife")));
    shot("a_cot_refuses_a_grown_up");

    player.tap("DrawerButton");
    stepSeconds(1);
    move("baby", thing("RightCot").position2D() + Vector2(0, 1.1f));
    EXPECT_EQ(placeOf("baby"), "RightCot/Sleeper");
    player.tap("DrawerButton");
    stepSeconds(1);
    shot("a_baby_in_its_cot");
}

TEST_F(PeopleTest, ANurseCatchesAColdIsCuredAndHoldsAThermometer) {
    // The nurse between the beds, the germ on the mint bed and the trolley by the lift, all in one view.
    open("ClinicWards", -2);
    const Handle<IDiseasesController> health = person("nurse").diseasesControllerInit();
    give("germ", [] { return partOf("nurse", "Whole"); });
    const Handle<DiseaseData> illness = health->currentDiseaseData().value();
    ASSERT_TRUE(illness);
    EXPECT_TRUE(thing("nurse")
                    .sceneObject()
                    .find("Marks/" + std::string(illness->name() == "sniffles" ? "Sniffles" : "Bump"))
                    ->isActiveInHierarchy());
    picture("ill");

    // Each has its own cure, which lies on the trolley by the lift: somebody's hair may be drawn over the middle of it,
    // and the finger takes it where it reaches it.
    const std::string cure = illness->name() == "sniffles" ? "syrup" : "ice_pack";
    const Option<Vector2> reached = player.reach(cure);
    ASSERT_TRUE(reached);
    player.down(0, *reached);
    step(15);
    steer(
        cure, XY(commonArgs().cameraController().MainCamera().screenToWorld(*reached)),
        [] { return partOf("nurse", "Figure/Mouth"); }, 90);
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_FALSE(health->currentDiseaseData().value());
    picture("cured");
    give("thermometer", [] { return partOf("nurse", "Figure/HoldLeft"); });
    EXPECT_FALSE(person("nurse").itemsInHands().empty());
}

// A medicine let go at a sick doll's hand is taken into it, and it cures her all the same; one for the other illness
// is held and cures nothing; and the germ taken into a well doll's hand makes her ill, as it does held to her.
TEST_F(PeopleTest, AMedicineThatANurseTakesIntoHerHandCuresHerAndTheGermMakesHerIll) {
    const auto load = [](const std::string& name) {
        return engine::assets().load<DiseaseData>("health/diseases/" + name);
    };
    struct Case {
        std::string medicine;
        std::string illness;
        bool cures;
    };
    for (const auto& [medicine, illness, cures] :
         {Case{"syringe", "bump", false}, Case{"plaster", "bump", true}, Case{"first_aid_kit", "bump", true},
          Case{"syringe", "sniffles", true}, Case{"germ", "", false}}) {
        // Each from a fresh start, with her hands empty and nothing at her feet.
        restart();
        open("ClinicWards", -5);
        tap(thing("MedicineCabinet").position2D() + Vector2(0, 0.5f));
        const Handle<IDiseasesController> health = person("nurse").diseasesControllerInit();
        if (!illness.empty()) {
            health->SetDiseaseData(load(illness));
        }
        stepSeconds(0.5f);
        // Both in sight.
        lookAt((middleOf(medicine).x + partOf("nurse", "Figure/HoldRight").x) / 2);
        // Straight to the hand in a few quick steps, so that it comes at her nowhere else first.
        const Vector2 from = middleOf(medicine);
        player.down(0, screen(from));
        step(15);
        const Vector2 hand = partOf("nurse", "Figure/HoldRight");
        for (int frame = 1; frame <= 6; ++frame) {
            player.move(0, screen(from + (hand - from) * (static_cast<float>(frame) / 6)));
            step(1);
        }
        step(20);
        player.up(0);
        stepSeconds(1.5f);
        const auto held = person("nurse").itemsInHands();
        ASSERT_TRUE(std::ranges::any_of(held, [&](const auto& item) { return &item->init() == &thing(medicine); }))
            << medicine;
        if (illness.empty()) {
            EXPECT_TRUE(health->currentDiseaseData().value()) << medicine << " makes her ill";
        } else {
            EXPECT_EQ(health->currentDiseaseData().value() ? health->currentDiseaseData().value()->name() : "",
                      cures ? "" : illness)
                << medicine << " for the " << illness;
        }
        picture(medicine + "_for_the_" + illness);
    }
}

// The germ lies on the mint bed clear of the nurse who stands beside it: a finger that takes it up and carries it off
// makes nobody ill on the way.
TEST_F(PeopleTest, TheGermTakenOffTheMintBedAndCarriedAwayMakesNobodyIll) {
    open("ClinicWards", -5);
    const auto ill = [] {
        std::vector<std::string> names;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto character = object->GetProperty<SpineCharacter>();
            if (character && character->diseasesControllerInit() &&
                character->diseasesControllerInit()->currentDiseaseData().value()) {
                names.push_back(idOf(*object));
            }
        }
        return names;
    };
    ASSERT_THAT(ill(), ::testing::IsEmpty());
    ASSERT_EQ(placeOf("germ"), "MintBed/Cover");
    const Vector2 from = middleOf("germ");
    player.down(0, screen(from));
    step(15);
    EXPECT_THAT(ill(), ::testing::IsEmpty()) << "as it is taken up";
    // Along the bed to its pillow, away from the nurse.
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, screen(from + Vector2(-0.1f * static_cast<float>(frame), 0)));
        step(1);
    }
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_THAT(ill(), ::testing::IsEmpty()) << "once it is let go";
}

TEST_F(PeopleTest, AThermometerRisesInTheHandOfANurseWhoHasCaughtACold) {
    open("ClinicWards", -2);
    const auto column = [] {
        return thing("thermometer").sceneObject().find("Picture/Column")->transform().localScale().y;
    };
    EXPECT_FLOAT_EQ(column(), 0.5f);
    give("germ", [] { return partOf("nurse", "Whole"); });
    ASSERT_TRUE(person("nurse").diseasesControllerInit()->currentDiseaseData().value());
    give("thermometer", [] { return partOf("nurse", "Figure/HoldLeft"); });
    ASSERT_FALSE(person("nurse").itemsInHands().empty());
    stepSeconds(3);
    picture("feverish");
    EXPECT_FLOAT_EQ(column(), 1.5f);
}

TEST_F(PeopleTest, AChildEatsDrinksAndIsUndressedAndDressedAgainByHand) {
    // Mia is fetched from beside the lift to the kitchen's far end, and walked back into the kitchen from there.
    open("HomeGroundFloor", -5);
    move("mia", {-12.6f, -2.8f});
    lookAt(-12);
    move("mia", {-9.8f, -2.8f});
    picture("kitchen");
    const auto mouth = [] { return partOf("mia", "Figure/Mouth"); };
    bring("food/apple%apple", mouth, 10);
    picture("apple_at_mouth");
    EXPECT_TRUE(person("mia").GetBool(variable("mouth_open")));
    player.up(0);
    strip("eating");
    stepSeconds(1);
    EXPECT_FALSE(find("food/apple%apple"));
    EXPECT_FALSE(person("mia").GetBool(variable("mouth_open")));

    bring("food/orange_juice%orange_juice", mouth, 40);
    EXPECT_TRUE(person("mia").GetBool(variable("drinking")));
    strip("drinking");
    // Away towards the fridge, clear of where the dress falls at the stove's foot, so that the dress is taken up again
    // there and not the juice in front of it.
    player.move(0, screen(mouth() + Vector2(-2.5f, 0.5f)));
    step(15);
    EXPECT_FALSE(person("mia").GetBool(variable("drinking")));
    player.up(0);
    stepSeconds(1.5f);

    // The dress comes off under the finger that pulls it, once the emotions menu, open on what she drank, is folded
    // away from over it.
    foldEmotionsMenu();
    const Vector2 dress = partOf("mia", "Figure/Body/Dress");
    player.down(0, screen(dress));
    step(5);
    Vector2 finger = dress;
    for (int frame = 0; frame < 30; ++frame) {
        finger += Vector2(0.08f, 0.02f);
        player.move(0, screen(finger));
    }
    picture("dress_pulled_off");
    EXPECT_EQ(wornOn("mia", "dress"), "");
    SpineCharacterClothingItem* loose = garmentOf("dotty_dress");
    ASSERT_TRUE(loose);
    EXPECT_LT(glm::distance(loose->GetInit().position2D(), finger), 1.0f);
    player.up(0);
    stepSeconds(1.5f);
    picture("dress_dropped");
    // Lying, a garment shows its own folded picture; carried, the figure that wears it.
    EXPECT_FALSE(loose->usesSpineAnim());
    // From above, so that it does not pass a hand on its way, which would take it.
    const std::string looseDress = idOf(loose->GetInit());
    const Vector2 overHead = bring(looseDress, [] { return partOf("mia", "Figure/Head/Hat") + Vector2(0, 1.5f); });
    EXPECT_TRUE(loose->usesSpineAnim());
    steer(looseDress, overHead, [] { return partOf("mia", "Figure/Body/Dress"); });
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_EQ(wornOn("mia", "dress"), "dotty_dress");
    EXPECT_FALSE(garmentOf("dotty_dress"));

    // A pair of mittens goes on both hands, and comes off as a pair.
    foldEmotionsMenu();
    // Held at the hand for a moment: a contact counts only once the next look at contacts has seen it.
    bring("clothes/garment%loose_mittens", [] { return partOf("mia", "Figure/HoldLeft/Hand"); }, 20);
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_EQ(wornOn("mia", "glove_left"), "mitten");
    EXPECT_EQ(wornOn("mia", "glove_right"), "mitten");
    picture("mittens");
    foldEmotionsMenu();
    const Vector2 hand = partOf("mia", "Figure/HoldLeft/Hand");
    player.down(0, screen(hand));
    step(5);
    player.move(0, screen(hand + Vector2(1.5f, 0.5f)));
    step(15);
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_EQ(wornOn("mia", "glove_right"), "");
    EXPECT_EQ(wornOn("mia", "glove_left"), "");
    ASSERT_TRUE(garmentOf("mittens"));
    EXPECT_FALSE(garmentOf("mittens")->usesSpineAnim());
    EXPECT_FALSE(garmentOf("mitten"));
    picture("mittens_off");

    // Each mitten comes back on its own hand.
    foldEmotionsMenu();
    give(idOf(garmentOf("mittens")->GetInit()), [] { return partOf("mia", "Figure/HoldRight/Hand"); });
    restart();
    showMap();
    visit("HomeGroundFloor");
    EXPECT_EQ(wornOn("mia", "glove_left"), "mitten");
    EXPECT_EQ(wornOn("mia", "glove_right"), "mitten");
    EXPECT_EQ(TovoSpineBodyPartTag("glove_right")
                  .GetBodyPart(person("mia"))
                  ->clothing()
                  ->equippedClothing()
                  ->equippedSkinAssetIdx,
              1);
    EXPECT_EQ(wornOn("mia", "dress"), "dotty_dress");
}

TEST_F(PeopleTest, ABathWetsSoapFoamsAndTheTowelDries) {
    open("HomeFirstFloor", 10);
    intoTheBath("granny");
    picture("bathing");

    const auto foam = [] { return thing("soap").sceneObject().componentsInChildren<ParticleSystem>().size(); };
    const auto before = static_cast<int>(foam());
    bring("soap", [] { return partOf("granny", "Whole") + Vector2(0, 0.3f); }, 30);
    strip("foam", 6, 8);
    EXPECT_GE(static_cast<int>(foam()) - before, 4);
    player.up(0);
    stepSeconds(1);

    outOfTheBath("granny");
    picture("out_of_the_bath");
    ASSERT_TRUE(person("granny").GetBool(variable("wet")));
    dryWithTheTowel("granny");
}

// Held to the belly a toothbrush does nothing; held to the lips it brushes, and the doll grins and cheers.
TEST_F(PeopleTest, ADollWhoseTeethAreBrushedGrinsAndCheers) {
    open("HomeFirstFloor", 10);
    const auto cheers = [] { return isSounding("hooray") || isSounding("giggle"); };
    const Vector2 finger = bring("toothbrush", [] { return partOf("granny", "Hips") + Vector2(0, 0.3f); }, 30);
    EXPECT_FALSE(plays("granny", "refreshed"));
    EXPECT_FALSE(cheers());
    const auto bubbles = [] {
        return thing("toothbrush").sceneObject().find("Froth")->requireComponent<ParticleSystem>().particles().size();
    };
    EXPECT_EQ(bubbles(), 0U);
    steer("toothbrush", finger, [] { return partOf("granny", "Figure/Mouth/Lips"); }, 40);
    EXPECT_TRUE(stepUntil([] { return plays("granny", "refreshed"); }, 30)) << "The mouth grins.";
    EXPECT_TRUE(plays("granny", "happy"));
    EXPECT_TRUE(stepUntil(cheers, 30));
    EXPECT_GT(bubbles(), 0U);
    EXPECT_TRUE(isSounding("bubbles"));
    player.up(0);
    stepSeconds(1);
}

// The crumbs of a bite fly from the mouth in front of the face, the hair and the hands, which are drawn by layers in
// front of the figure's back, where the mouth follows its bone.
TEST_F(PeopleTest, TheCrumbsOfABiteAreDrawnInFrontOfTheOneWhoEats) {
    open("HomeGroundFloor", -5);
    move("mia", {-12.6f, -2.8f});
    lookAt(-12);
    move("mia", {-9.8f, -2.8f});
    bring("food/apple%apple", [] { return partOf("mia", "Figure/Mouth"); }, 10);
    player.up(0);
    step(6);
    picture("crumbs");
    SceneObject& mia = thing("mia").sceneObject();
    const auto found = mia.find("Figure/Mouth/crumbs");
    ASSERT_TRUE(found);
    const auto* crumbs = found->component<ParticleRenderer>();
    ASSERT_TRUE(crumbs);
    ASSERT_FALSE(crumbs->sceneObject().requireComponent<ParticleSystem>().particles().empty());
    const auto order = [](const Renderer& renderer) {
        return DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                         renderer.serial()};
    };
    int layers = 0;
    for (const auto* layer : mia.componentsInChildren<engine::SkeletonSegment>()) {
        EXPECT_TRUE(order(*layer).isBehind(order(*crumbs))) << layer->sceneObject().name();
        ++layers;
    }
    EXPECT_GT(layers, 1);
}

TEST_F(PeopleTest, AChildEatsTheCookieInItsHandAndDrinksFromTheCupInIt) {
    // Carried after the hand as it rises to take it, and let go at the outstretched hand.
    const auto handOver = [&](std::string_view item, std::string_view hand) {
        Vector2 finger = middleOf(item);
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 60; ++frame) {
            finger += (partOf("ana", hand) - middleOf(item)) * 0.15f;
            player.move(0, screen(finger));
        }
        player.up(0);
    };
    open("ClinicGroundFloor", 0.5f);
    handOver("cookie", "Figure/HoldLeft");
    EXPECT_FALSE(person("ana").itemsInHands().empty());
    EXPECT_TRUE(stepUntil([] { return !find("cookie"); }, 240));
    EXPECT_TRUE(person("ana").itemsInHands().empty());

    lookAt(-3);
    const LiquidContainer& cup = *thing("cup_sky").GetProperty<LiquidContainer>();
    carry("cup_sky", thing("WaterCooler").position2D() + Vector2(0, 1));
    ASSERT_TRUE(stepUntil([&] { return cup.fillAmount() > 0.5f; }));
    // The hand takes it, and it goes down only while the cup is at the lips.
    handOver("cup_sky", "Figure/HoldRight");
    std::vector<float> left;
    for (int tenth = 0; tenth < 30; ++tenth) {
        left.push_back(cup.fillAmount());
        stepSeconds(0.1f);
    }
    EXPECT_FALSE(person("ana").itemsInHands().empty());
    EXPECT_EQ(left[0], left[3]);
    EXPECT_LT(left.back(), left[3] - 0.05f);
    // A sip, not the whole cup.
    EXPECT_GT(left.back(), 0);
    EXPECT_EQ(left.back(), left[left.size() - 6]);
}

TEST_F(PeopleTest, EachFeelingPlaysOnAChildWithItsProps) {
    open("HomeGroundFloor", 5);
    SpineCharacter& theo = person("theo");
    const auto playing = [&] {
        std::vector<std::string> names;
        const engine::TrackMixer& tracks = theo.animationInit().skeletonAnimationState();
        for (int track = 0; track < 8; ++track) {
            if (const auto entry = tracks.current(track)) {
                names.push_back(entry->animation().name);
            }
        }
        return names;
    };
    const auto props = [&] {
        const SceneObject& root = thing("theo").sceneObject();
        return root.componentsInChildren<ParticleSystem>().size() + root.componentsInChildren<SpriteRenderer>().size();
    };
    const std::size_t without = props();
    const std::map<std::string, std::pair<std::string, std::size_t>> expected{
        {"happy", {"happy", 0}}, {"laugh", {"laugh", 0}}, {"sad", {"sad", 0}},
        {"cry", {"cry", 2}},     {"angry", {"angry", 1}}, {"love", {"love", 1}},
        {"sleepy", {"yawn", 1}}, {"dance", {"dance", 1}}, {"surprised", {"surprised", 1}}};
    const auto feelings = engine::assets().load<TovoSpineCharacterNonHandsEmotionMainSet>("emotions/sets/feelings");
    ASSERT_EQ(feelings->emotionsInSerializedOrder().size(), expected.size());
    for (const auto& feeling : feelings->emotionsInSerializedOrder()) {
        theo.emotions()->SetMainEmotion(*feeling);
        stepSeconds(0.3f);
        const auto& [animation, count] = expected.at(feeling->name());
        EXPECT_THAT(playing(), ::testing::Contains(animation)) << feeling->name();
        EXPECT_EQ(props() - without, count) << feeling->name();
        picture(feeling->name());
        theo.emotions()->ClearNonHandMainEmotion();
        stepSeconds(2);
        EXPECT_EQ(props(), without) << feeling->name();
    }
}

TEST_F(PeopleTest, ARubberDuckHandedToSomebodyIsSqueezed) {
    open("HomeFirstFloor", 10);
    const auto quacks = [] {
        return std::ranges::count_if(app().scenes().components<AudioSource>(), [](const AudioSource* source) {
            return source->isPlaying() && source->clip()->name() == "quack";
        });
    };
    move("granny", thing("Bath").position2D() + Vector2(-3.5f, 0));
    bring("rubber_duck", [] { return partOf("granny", "Figure/HoldRight"); });
    EXPECT_EQ(quacks(), 0);
    player.up(0);
    EXPECT_TRUE(stepUntil([&] { return quacks() > 0; }, 30));
    picture("squeezed");
    stepSeconds(1);
    EXPECT_EQ(person("granny").emotions()->handsState().right, thing("rubber_duck").GetProperty<IHandHeld>());
}

TEST_F(PeopleTest, ARubberDuckSitsOnTopOfAHeadAtItsOwnSizeGoesAlongAndIsFoundThereAfterARestart) {
    const auto perch = [] { return partOf("granny", "Figure/Head/Perch"); };
    const auto scaleOf = [](std::string_view name, std::string_view path) {
        const SceneObject& object =
            path.empty() ? thing(name).sceneObject() : *Handle(thing(name).sceneObject().find(path));
        return object.transform().lossyScale();
    };
    const auto onHead = [] {
        return TovoSpineBodyPartTag("hat")
            .GetBodyPart(person("granny"))
            ->snapperHolder()
            ->snapperHolder()
            .TryGetSnappedInits();
    };
    const auto sitsOnTheHead = [&] {
        const auto held = onHead();
        EXPECT_THAT(held, ::testing::SizeIs(1));
        EXPECT_TRUE(!held.empty() && held[0].get() == &thing("rubber_duck"));
        EXPECT_EQ(placeOf("rubber_duck"), "granny");
        EXPECT_LT(glm::distance(Vector2(thing("rubber_duck").transform().position()), perch()), 0.1f);
        // Whatever the size of the figure and its facing, the duck is its own size, and the mirror stays on the perch.
        // It then breathes with the head, by a few hundredths.
        const Vector3 duck = scaleOf("rubber_duck", "");
        EXPECT_NEAR(duck.x, 1, 0.06f);
        EXPECT_NEAR(duck.y, 1, 0.06f);
        const float facing = scaleOf("granny", "Figure").x;
        const Vector3 snapParent = scaleOf("granny", "Figure/Head/Perch");
        EXPECT_NEAR(snapParent.x, facing < 0 ? -1 : 1, 0.06f);
        EXPECT_NEAR(snapParent.y, 1, 0.06f);
    };
    open("HomeFirstFloor", 10);
    // Carried from the right to the left, she faces left.
    move("granny", thing("Bath").position2D() + Vector2(-1, 0));
    move("granny", thing("Bath").position2D() + Vector2(-3.5f, 0));
    ASSERT_LT(scaleOf("granny", "Figure").x, 0);
    // Half as big again, so that the duck would be too were it not brought back to its own size.
    Transform& whole = thing("granny").transform();
    whole.setLocalScale(whole.localScale() * 1.5f);
    step(2);
    EXPECT_GT(scaleOf("granny", "Figure/Head").y, 1.4f);

    give("rubber_duck", perch);
    sitsOnTheHead();
    picture("on_the_head");

    // Carried by the head to the other side, the duck goes along.
    move("granny", thing("Bath").position2D() + Vector2(-6, 0));
    EXPECT_THAT(onHead(), ::testing::SizeIs(1));
    EXPECT_EQ(placeOf("rubber_duck"), "granny");
    EXPECT_LT(glm::distance(Vector2(thing("rubber_duck").transform().position()), perch()), 0.1f);
    picture("carried");
    leave();

    restart();
    showMap();
    visit("HomeFirstFloor");
    lookAt(10);
    stepSeconds(0.5f);
    sitsOnTheHead();
    picture("after_a_restart");

    // Taken away while she is being carried.
    Vector2 finger = partOf("granny", "Figure/Head/Grip") + Vector2(0, 0.25f);
    player.down(0, screen(finger));
    step(15);
    for (int frame = 0; frame < 20; ++frame) {
        finger += Vector2(0.05f, 0);
        player.move(0, screen(finger));
    }
    Spawning::UnsnapEverythingAndDestroy(thing("rubber_duck"), commonArgs(), Spawning::DeletePurpose::Destroy);
    for (int frame = 0; frame < 20; ++frame) {
        finger += Vector2(0.05f, 0);
        player.move(0, screen(finger));
    }
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_FALSE(find("rubber_duck"));
    EXPECT_THAT(onHead(), ::testing::IsEmpty());
}

TEST_F(PeopleTest, ACrownInAChildsHandIsPutOnByItsEmotion) {
    open("HomeGroundFloor", 7.6f);
    give("loose_crown", [] { return partOf("theo", "Figure/HoldRight"); });
    IHandHeld& crown = *thing("loose_crown").GetProperty<IHandHeld>();
    ASSERT_EQ(person("theo").emotions()->handsState().right, thing("loose_crown").GetProperty<IHandHeld>());
    const auto set = crown.emotionsSets().find(person("theo").handHeldSnapType());
    ASSERT_TRUE(set);
    person("theo").emotions()->SetHandEmotion(crown, *(*set)->firstEmotion(), person("theo").handHeldSnapType(),
                                              commonArgs());
    stepSeconds(1);
    EXPECT_EQ(hatOf("theo"), "crown");
    EXPECT_FALSE(find("loose_crown"));
    EXPECT_TRUE(person("theo").itemsInHands().empty());
}

TEST_F(PeopleTest, ACupOffersOnlyTheDrinkEmotionsThatSuitHowFullItIs) {
    open("ClinicGroundFloor", -7.6f);
    const auto cup = [] { return thing("cup_sky").GetProperty<LiquidContainer>(); };
    const auto offered = [&] {
        std::vector<std::string> names;
        const auto set = engine::assets().load<TovoSpineCharacterHandHeldEmotionSet>("emotions/sets/cup");
        for (const auto& emotion : set->emotionsInSerializedOrder()) {
            const auto regular = emotion.as<TovoSpineCharacterHandHeldEmotionRegularBase>();
            if (regular && regular->canPlayWith(thing("cup_sky"))) {
                names.push_back(emotion->name());
            }
        }
        return names;
    };
    EXPECT_EQ(offered(), std::vector<std::string>{"drink_empty"});
    // Handed over empty, it is looked into, not drunk from.
    lookAt(-3);
    bring("cup_sky", [] { return partOf("ana", "Figure/HoldRight"); });
    player.up(0);
    step(10);
    picture("empty_cup");
    const HandsState& hands = person("ana").emotions()->handsState();
    ASSERT_EQ(hands.right, thing("cup_sky").GetProperty<IHandHeld>());
    ASSERT_TRUE(hands.rightEmotion);
    EXPECT_EQ(hands.rightEmotion->name(), "drink_empty");
    EXPECT_EQ(hands.rightType, HandsState::Type::UserEmotion);
    EXPECT_FALSE(person("ana").GetBool(variable("drinking")));
    carry("cup_sky", thing("WaterCooler").position2D() + Vector2(0, 1));
    ASSERT_TRUE(stepUntil([&] { return cup()->fillAmount() > 0.5f; }));
    EXPECT_EQ(offered(), std::vector<std::string>{"drink"});
}

TEST_F(PeopleTest, TheWardrobeDressesGrannyAndAPullTakesItOffAgain) {
    open("HomeFirstFloor", 3.8f);
    picture("wardrobe");
    // Every garment in the room can be worn. What hangs shows itself on a hanger, what lies or is piled is folded.
    int garments = 0;
    for (const auto& [object, unused] : commonArgs().resolver->initToHolder()) {
        const auto item = object->GetProperty<SpineCharacterClothingItem>();
        const Vector2 at = object->position2D();
        if (!item || at.x < -0.5f || at.x > 7.6f || at.y < FIRST_FLOOR - 4) {
            continue;
        }
        ++garments;
        ASSERT_TRUE(item->skinAsset()) << nameOf(*object);
        const auto hook = holderObjectOf(*object);
        const bool hangs = hook && nameOf(*hook).starts_with("BigWardrobe/");
        const bool liesAsFigure = item->skinAsset()->onGroundVisual().kind() == ItemVisual::Case::UseSpine;
        EXPECT_EQ(item->usesSpineAnim(), hangs || liesAsFigure) << nameOf(*object);
    }
    EXPECT_GE(garments, 24);

    // Carried, a hat shows the figure that wears it; let go on a head, it is worn.
    const Vector2 from = middleOf("w_bobble_hat");
    player.down(0, screen(from));
    step(15);
    Vector2 finger = from;
    for (int frame = 0; frame < 60; ++frame) {
        finger += (partOf("granny", "Figure/Head/Hat") - middleOf("w_bobble_hat")) * 0.15f;
        player.move(0, screen(finger));
    }
    EXPECT_TRUE(thing("w_bobble_hat").GetProperty<SpineCharacterClothingItem>()->usesSpineAnim());
    picture("carried");
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_FALSE(find("w_bobble_hat"));
    EXPECT_EQ(hatOf("granny"), "bobble_hat");
    picture("dressed");

    // A finger on the hat pulls it off, and it lies folded where it is let go.
    const Vector2 floor(2.8f, FIRST_FLOOR - 3);
    player.drag(screen(partOf("granny", "Figure/Head/Hat")), screen(floor));
    stepSeconds(1.5f);
    EXPECT_EQ(hatOf("granny"), "");
    Handle<SpineCharacterClothingItem> pulled;
    for (const auto& [object, unused] : commonArgs().resolver->initToHolder()) {
        const auto item = object->GetProperty<SpineCharacterClothingItem>();
        if (item && item->skinAsset() && item->skinAsset()->name() == "bobble_hat") {
            pulled = item;
        }
    }
    ASSERT_TRUE(pulled);
    EXPECT_FALSE(pulled->usesSpineAnim());
    EXPECT_NEAR(pulled->GetInit().position2D().x, floor.x, 0.6f);
    picture("pulled_off");
}

TEST_F(PeopleTest, WhoeverSitsAtTheLaptopTypesWhileItIsOpenAlsoAfterARestart) {
    const auto isTyping = [] { return isSounding("typing"); };
    const auto linesRun = [] {
        return thing("ReceptionLaptop").sceneObject().requireComponent<Animator>().getBool("Play");
    };
    const auto seatedAs = [] { return poseRecordOf("doctor").find("sn")->asString(); };
    // The doctor sits at the reception desk from the first start, clear of where the taxi stops and of its order
    // button; with the laptop shut she only sits.
    open("ClinicGroundFloor", -7.6f);
    ASSERT_EQ(placeOf("doctor"), "ReceptionChair");
    EXPECT_EQ(seatedAs(), "emotions/seats/sit");
    EXPECT_FALSE(isTyping());
    move("doctor", thing("WaterCooler").position2D() + Vector2(1.2f, 0.5f));
    ASSERT_NE(placeOf("doctor"), "ReceptionChair");

    tap(lidOfTheLaptop());
    EXPECT_TRUE(thing("ReceptionLaptop").sceneObject().find("Open")->isActiveSelf());
    EXPECT_FALSE(isTyping());
    EXPECT_FALSE(linesRun());

    move("doctor", Vector2(thing("ReceptionChair").sceneObject().find("Seat")->transform().position()));
    ASSERT_EQ(placeOf("doctor"), "ReceptionChair");
    EXPECT_TRUE(isTyping());
    EXPECT_TRUE(linesRun());
    EXPECT_EQ(seatedAs(), "emotions/seats/type");
    // She sits and types with both hands; she stood up behind the desk, her arms at rest.
    const auto typesSeated = [] {
        return plays("doctor", "sit") && plays("doctor", "use_left") && plays("doctor", "use_right");
    };
    EXPECT_TRUE(typesSeated());
    // The desk is placed by the scene: its record holds who sits there, and no position.
    const Json record = SaveDataConverter::WriteJson(*thing("ReceptionChair").CreateSaveData());
    EXPECT_EQ(record.find("t")->asInt(), 12);
    EXPECT_TRUE(record.find("loc") && record.find("snp"));
    EXPECT_FALSE(record.find("pos"));
    picture("typing");
    tap(lidOfTheLaptop());
    EXPECT_FALSE(isTyping());
    EXPECT_FALSE(linesRun());
    EXPECT_EQ(seatedAs(), "emotions/seats/sit");
    EXPECT_EQ(placeOf("doctor"), "ReceptionChair");
    tap(lidOfTheLaptop());
    EXPECT_EQ(seatedAs(), "emotions/seats/type");

    restart();
    showMap();
    visit("ClinicGroundFloor");
    EXPECT_EQ(placeOf("doctor"), "ReceptionChair");
    EXPECT_TRUE(stepUntil(isTyping));
    EXPECT_TRUE(linesRun());
    EXPECT_EQ(seatedAs(), "emotions/seats/type");
    EXPECT_TRUE(typesSeated());
    lookAt(-7.6f);
    stepSeconds(1);
    picture("typing_after_a_restart");
    move("doctor", thing("WaterCooler").position2D() + Vector2(1.2f, 0.5f));
    EXPECT_NE(placeOf("doctor"), "ReceptionChair");
    EXPECT_FALSE(isTyping());
    EXPECT_FALSE(linesRun());
}

// The doctor sits on the reception's chair from the first start, behind the desk, and the chair's back shows around her
// head: where its picture is seen, a finger finds the chair, and a tap there makes it creak and sway with her on it.
// Her head, wider than a small chair, hid it whole above the desk, so a child never saw where to seat anybody there.
TEST_F(PeopleTest, TheReceptionChairShowsAroundTheDoctorWhoSitsOnItAndAFingerFindsItThere) {
    open("ClinicGroundFloor", -7.6f);
    ASSERT_EQ(placeOf("doctor"), "ReceptionChair");
    stepSeconds(1);
    engine::SceneObject& chair = thing("ReceptionChair").sceneObject();
    engine::SceneObject& drawing = *chair.find("Picture");
    const Rect box = drawing.requireComponent<SpriteRenderer>().bounds().rect();
    const Vector2 low = glm::min(screen(box.min()), screen(box.max()));
    const Vector2 high = glm::max(screen(box.min()), screen(box.max()));
    const Vector2Int size(int(high.x - low.x), int(high.y - low.y));
    // The pixels of the picture's box, with the chair drawn and without it; the screen's rows are counted from its
    // foot.
    const auto seen = [&] {
        const engine::Image shot = engine::renderSystem().capture();
        std::vector<Color32> pixels;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                pixels.push_back(shot.at(int(low.x) + x, int(low.y) + y));
            }
        }
        return pixels;
    };
    const std::vector<Color32> drawn = seen();
    drawing.setActive(false);
    const std::vector<Color32> bare = seen();
    drawing.setActive(true);
    const auto isChair = [&](int x, int y) {
        const auto at = static_cast<std::size_t>(y * size.x + x);
        return x >= 0 && y >= 0 && x < size.x && y < size.y && drawn[at] != bare[at];
    };
    // A place as wide as a fingertip where all that shows is the chair, and where the chair takes a finger.
    constexpr int TIP = 12;
    Option<Vector2> place;
    for (int y = TIP; y < size.y - TIP && !place; y += 4) {
        for (int x = TIP; x < size.x - TIP && !place; x += 4) {
            bool whole = true;
            for (int dy = -TIP; dy <= TIP && whole; dy += 2) {
                for (int dx = -TIP; dx <= TIP && whole; dx += 2) {
                    whole = isChair(x + dx, y + dy);
                }
            }
            const Vector2 point = low + Vector2(x, y);
            const Vector2 world(engine::Camera::main()->screenToWorld(point));
            engine::SceneObject* foremost = nullptr;
            for (const Handle<engine::Collider>& collider : engine::collisionWorld().overlapPoint(world)) {
                if ((foremost = drive::gameThingOf(*collider))) {
                    break;
                }
            }
            if (whole && foremost == &chair) {
                place = point;
            }
        }
    }
    ASSERT_TRUE(place) << "Nowhere does the chair show, as wide as a fingertip, around the doctor.";
    picture("doctor_at_the_desk");
    player.tap(*place);
    float sway = 0;
    for (int frame = 0; frame < 20; ++frame) {
        step();
        sway = std::max(sway, std::abs(std::remainder(drawing.transform().localEulerAngles().z, 360.f)));
    }
    EXPECT_GT(sway, 1) << "The chair does not sway.";
    EXPECT_EQ(placeOf("doctor"), "ReceptionChair");
}

// The doctor sits behind the reception desk, at the laptop shut or open: nothing of her shows below the desk's top, in
// front of it or under it. Her shoes hung below the desk's front, on the floor before it.
TEST_F(PeopleTest, NothingOfTheDoctorAtTheReceptionDeskShowsBelowItsTop) {
    open("ClinicGroundFloor", -7.6f);
    ASSERT_EQ(placeOf("doctor"), "ReceptionChair");
    const Rect desk =
        thing("ReceptionDesk").sceneObject().find("Picture")->requireComponent<SpriteRenderer>().bounds().rect();
    // The desk's front, below the board along its top.
    const float front = desk.yMin() + 0.8f * desk.size().y;
    for (const char* laptop : {"shut", "open"}) {
        stepSeconds(1);
        EXPECT_EQ(seatedAs("doctor"), laptop == std::string("shut") ? "emotions/seats/sit" : "emotions/seats/type");
        engine::SceneObject& figure = *thing("doctor").sceneObject().find("Figure");
        const Option<Rect> drawn = drawnBoxOf(figure);
        ASSERT_TRUE(drawn) << laptop;
        EXPECT_LT(drawn->yMin(), front) << "Her legs do not reach down behind the desk's front with the laptop "
                                        << laptop;
        const Sighting sight = sightingOf(figure);
        std::vector<std::string> seen;
        for (float y = drawn->yMin() - 0.1f; y < front; y += 0.04f) {
            for (float x = drawn->xMin(); x <= drawn->xMax(); x += 0.04f) {
                if (sight.isSeenAt(Vector2(x, y))) {
                    seen.push_back(format("({:.2f}, {:.2f})", x - desk.center().x, y - desk.yMin()));
                }
            }
        }
        EXPECT_TRUE(seen.empty()) << "With the laptop " << laptop << " she shows below the desk's top, from its foot's "
                                  << "middle at " << ::testing::PrintToString(seen);
        picture(std::string("doctor_behind_the_desk_laptop_") + laptop);
        tap(lidOfTheLaptop());
    }
    EXPECT_EQ(placeOf("doctor"), "ReceptionChair");
}

// Whoever sits behind the reception desk is taken by a finger wherever she is seen above its top: on her chin and her
// chest above the shut laptop, whose box stands as high as its open screen, on her coat beside the computer's thin
// foot, and at the ends of her sleeves, where the chair behind her creaked. Those boxes took her place there. Where the
// laptop and the computer are drawn, a finger still finds them.
TEST_F(PeopleTest, AFingerOnTheDoctorAtTheReceptionDeskTakesHerWhereverSheIsSeenAboveIt) {
    open("ClinicGroundFloor", -7.6f);
    ASSERT_EQ(placeOf("doctor"), "ReceptionChair");
    const float top = thing("ReceptionDesk/Top").transform().position().y;
    const Handle<IDraggable> her = thing("doctor").GetProperty<IDraggable>();
    // What she wears there, such as her glasses, comes off at a finger rather than her, and her hands take what they
    // are given.
    const auto onWhatSheWears = [](Vector2 point) {
        return std::ranges::any_of(person("doctor").bodyParts(), [&](const auto& part) {
            const auto* box = part->triggerForwarder()->sceneObject().template component<engine::BoxCollider>();
            return ((part->clothing() && part->clothing()->equippedClothing()) || part->handHeld()) && box &&
                   box->contains(point);
        });
    };
    // The laptop and the computer before her are found where they are drawn, or just beside that, as a finger on them
    // should find.
    const auto onWhatIsBeforeHer = [](Vector2 point) {
        return std::ranges::any_of(std::array{"ReceptionLaptop", "computer"}, [&](const char* before) {
            return thing(before).sceneObject().requireComponent<engine::DrawnPictures>().drawsAt(point);
        });
    };
    const auto pictureOf = [](std::string_view part) {
        return thing("ReceptionLaptop").sceneObject().find(part)->requireComponent<SpriteRenderer>().bounds().rect();
    };
    for (const char* laptop : {"Closed", "Open"}) {
        SCOPED_TRACE(laptop);
        stepSeconds(1);
        engine::SceneObject& figure = *thing("doctor").sceneObject().find("Figure");
        const Option<Rect> drawn = drawnBoxOf(figure);
        ASSERT_TRUE(drawn);
        const Sighting sight = sightingOf(figure);
        int looked = 0;
        std::vector<std::string> missed;
        for (float y = top + 0.04f; y < drawn->yMax(); y += 0.06f) {
            for (float x = drawn->xMin(); x <= drawn->xMax(); x += 0.05f) {
                const Vector2 point(x, y);
                if (!sight.isSeenAt(point) || onWhatSheWears(point) || onWhatIsBeforeHer(point)) {
                    continue;
                }
                ++looked;
                const Handle<IDraggable> taken = location().interactionManager()->picksUpAt(0, screen(point));
                if (taken.get() != her.get()) {
                    missed.push_back(format("({:.2f}, {:.2f}) {}", x - drawn->xMin(), y - top,
                                            taken ? nameOf(taken->GetInit()) : "no pick-up"));
                }
            }
        }
        EXPECT_GE(looked, 100);
        EXPECT_TRUE(missed.empty()) << "A finger does not take her, from her left side and the desk's top, at "
                                    << ::testing::PrintToString(missed);
        const Vector2 screenOfTheComputer = thing("computer").position2D() + Vector2(0, 0.6f);
        EXPECT_EQ(location().interactionManager()->picksUpAt(0, screen(screenOfTheComputer)).get(),
                  thing("computer").GetProperty<IDraggable>().get());
        picture(std::string("doctor_at_the_laptop_") + laptop);
        // The laptop, shut or open, opens or shuts at a tap where it is drawn.
        tap(pictureOf(laptop).center());
        EXPECT_EQ(thing("ReceptionLaptop").sceneObject().find("Open")->isActiveSelf(), laptop == std::string("Closed"));
    }
}

// Lying in a bed, somebody holds a crutch along the body above the blanket, in either hand: held up as a cup is, it
// stood up from the hand high over the head. Standing, it is held upright.
TEST_F(PeopleTest, ACrutchHeldInABedLiesAlongTheBody) {
    open("ClinicWards", -7.2f);
    const auto tilt = [] { return std::abs(glm::degrees(glm::eulerAngles(thing("crutch").transform().rotation()).z)); };
    // In the hand that the record names so.
    const auto holdsTheCrutch = [](const char* hand) {
        const Json pose = poseRecordOf("nurse");
        const Json* held = pose.find(hand);
        return held && held->find("v") && held->find("v")->asString() == "clinic/crutch%crutch";
    };
    const Vector2 bed = thing("MintBed").position2D();
    // Before the bed, a little way from where he stands at first, which a tap would put him into it from.
    const Vector2 standing = partOf("nurse", "Hips") + Vector2(0.3f, -0.8f);
    for (const auto& [hand, record] : {std::pair("Figure/HoldRight", "rh"), std::pair("Figure/HoldLeft", "lh")}) {
        SCOPED_TRACE(hand);
        move("nurse", standing);
        ASSERT_TRUE(onTheFloor("nurse")) << placeOf("nurse");
        give("crutch", [&] { return partOf("nurse", hand); });
        ASSERT_TRUE(holdsTheCrutch(record));
        EXPECT_LT(tilt(), 30) << "standing";
        move("nurse", bed + Vector2(0, 1.1f));
        ASSERT_EQ(placeOf("nurse"), "MintBed/Sleeper");
        stepSeconds(1);
        EXPECT_TRUE(holdsTheCrutch(record));
        EXPECT_NEAR(tilt(), 90, 30) << "lying";
        shot(format("crutch_in_bed_{}", hand + 11));
    }
}

TEST_F(PeopleTest, TheDrawerAndTheWagonTakePeopleAndWhatTheyHoldToTheOtherHouseForGood) {
    const auto isOnScreen = [](std::string_view name) { return IsBetween(screen(middleOf(name)).x, 0.f, 1280.f); };
    open("HomeGroundFloor", 3);
    stepSeconds(3); // The wagon drives in.
    player.tap("DrawerButton");
    stepSeconds(1);
    EXPECT_TRUE(isInDrawer("grandpa"));

    // The things are more than the strip shows, so the teddy at the end of the row is found by scrolling.
    player.tap("Tab_things");
    stepSeconds(1);
    EXPECT_TRUE(isInDrawer("travel_block_top") && isInDrawer("travel_train"));
    picture("drawer_things");
    EXPECT_FALSE(isOnScreen("travel_teddy"));
    player.drag(screen({6, -1.4f}), screen({0, -1.4f}));
    stepSeconds(1);
    ASSERT_TRUE(isOnScreen("travel_teddy"));
    EXPECT_FALSE(isOnScreen("travel_train"));
    picture("drawer_scrolled");
    carry("travel_teddy", {4, 0.5f});
    EXPECT_FALSE(thing("travel_teddy").hasSpecialLocation());

    player.tap("Tab_people");
    stepSeconds(1);
    move("grandpa", {0, 0.5f});
    EXPECT_FALSE(thing("grandpa").hasSpecialLocation());
    EXPECT_TRUE(thing("grandpa").IsSnappedToSurface());
    player.tap("DrawerButton");
    stepSeconds(1);
    // He stands behind the telephone on its table with a hand free at either side of it.
    give("travel_teddy", [] { return partOf("theo", "Figure/HoldLeft"); });
    ASSERT_EQ(person("theo").itemsInHands().size(), 1U);
    move("grandpa", {2.7f, 0});
    EXPECT_EQ(thing("grandpa").IsSnappedToSurface()->GetInit().sceneObject().name(), "Bed");

    // Theo goes in with the teddy in his hand.
    player.tap("DrawerButton");
    stepSeconds(1);
    move("theo", {1, -2.6f});
    EXPECT_TRUE(isInDrawer("theo"));
    EXPECT_TRUE(isInDrawer("travel_teddy"));
    picture("drawer_with_theo");
    leave();

    restart();
    showMap();
    visit("ClinicGroundFloor");
    lookAt(3);
    stepSeconds(3);
    EXPECT_EQ(thing("grandpa").IsSnappedToSurface()->GetInit().sceneObject().name(), "Bed");
    EXPECT_NEAR(thing("grandpa").position2D().x, 2.7, 1);
    player.tap("DrawerButton");
    stepSeconds(1);
    EXPECT_TRUE(isInDrawer("theo"));
    ASSERT_EQ(person("theo").itemsInHands().size(), 1U);
    EXPECT_EQ(&person("theo").itemsInHands().front()->GetInit(), &thing("travel_teddy"));
    picture("clinic_with_the_wagon_and_the_drawer");
    leave();

    // Each of them is in exactly one of the files.
    for (const char* id : {"characters/elder%grandpa", "characters/child%theo", "playroom/teddy%travel_teddy",
                           "characters/grown_up%dad", "playroom/block_sun%travel_block_top"}) {
        const std::string key = format(R"("id":"{}")", id);
        std::size_t records = 0;
        for (const std::string& file : dataFolder().list()) {
            const std::string text = file.starts_with("Save_") ? *dataFolder().read(file) : "";
            for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
                ++records;
            }
        }
        EXPECT_EQ(records, 1U) << id;
    }
}

// A thing held still at somebody's hand keeps her reaching for it, through what she does of her own now and then, and
// let go there it is in her hand: the reaching arm carried the hand off the thing, which ended the reach, the arm came
// back and reached again, several times a second, and whether the thing was taken depended on the frame it was let go.
// While she reaches, she takes things through the box of her hand as it stood when the reach began, no bigger; taken
// away, the thing ends the reach, and once the hand holds it, it takes things where the hand is drawn again.
TEST_F(PeopleTest, AThingHeldStillAtAHandKeepsHerReachingUntilItIsTakenAway) {
    using Type = HandsState::Type;
    open("HomeGroundFloor", 7.6f);
    struct Hand {
        const char* grip;
        /// Where it takes things, and where it would take them as it is drawn.
        const char* area;
        const char* drawn;
        HoldingHandSpine_3 place;
    };
    const auto boxOf = [](const char* path) {
        return Handle(thing("theo").sceneObject().find(path))->requireComponent<engine::Collider>().bounds();
    };
    const auto near = [](const Bounds& one, const Bounds& other) {
        return glm::distance(one.min(), other.min()) < 0.001f && glm::distance(one.max(), other.max()) < 0.001f;
    };
    // The second time, the ball is taken out of the other hand.
    for (const Hand& hand :
         {Hand{"Figure/HoldLeft", "Figure/TakeLeft/Hand", "Figure/HoldLeft/Hand", HoldingHandSpine_3::FartherHand_Left},
          Hand{"Figure/HoldRight", "Figure/TakeRight/Hand", "Figure/HoldRight/Hand",
               HoldingHandSpine_3::CloserHand_Right}}) {
        SCOPED_TRACE(hand.grip);
        const auto type = [&] { return person("theo").emotions()->handsState().slot(hand.place).type; };
        const Vector2 rest = partOf("theo", hand.grip);
        ASSERT_TRUE(near(boxOf(hand.area), boxOf(hand.drawn)));
        Vector2 finger = middleOf("ball");
        player.down(0, screen(finger));
        step(15);
        // The hand's own box on the frame before the reach, and on the frame it began.
        Option<Bounds> before;
        Option<Bounds> began;
        for (int frame = 0; frame < 150 && !began; ++frame) {
            const Bounds now = boxOf(hand.drawn);
            finger = steer("ball", finger, [rest] { return rest; }, 1);
            if (type() == Type::DefaultReaching) {
                began = boxOf(hand.drawn);
            } else {
                before = now;
            }
        }
        ASSERT_TRUE(began && before);
        const Bounds area = boxOf(hand.area);
        EXPECT_TRUE(near(area, *before) || near(area, *began));
        finger = steer("ball", finger, [rest] { return rest; }, 90);
        ASSERT_EQ(type(), Type::DefaultReaching);
        // Held on the side of the hand away from which it reaches.
        stepSeconds(1);
        const float away = partOf("theo", hand.grip).x > rest.x ? -1 : 1;
        const Vector2 held = rest + Vector2(away * 0.3f, 0);
        finger = steer("ball", finger, [held] { return held; });
        // Longer than the longest while between two of the things she does of her own.
        int notReaching = 0;
        int areaMoved = 0;
        std::set<std::string> played;
        for (int frame = 0; frame < 12 * 60; ++frame) {
            step(1);
            notReaching += type() != Type::DefaultReaching;
            areaMoved += !near(boxOf(hand.area), area);
            for (const char* own : {"happy", "wave", "silly", "shy", "think", "yawn"}) {
                if (plays("theo", own)) {
                    played.insert(own);
                }
            }
        }
        EXPECT_EQ(notReaching, 0);
        EXPECT_EQ(areaMoved, 0);
        EXPECT_THAT(played, ::testing::Not(::testing::IsEmpty()));
        EXPECT_GT(glm::distance(partOf("theo", hand.area), partOf("theo", hand.drawn)), 0.1f);

        finger = steer("ball", finger, [rest] { return rest + Vector2(-2.5f, 0); });
        EXPECT_EQ(type(), Type::Nothing);
        steer("ball", finger, [held] { return held; }, 90);
        EXPECT_EQ(type(), Type::DefaultReaching);
        stepSeconds(1);
        player.up(0);
        stepSeconds(1.5f);
        ASSERT_EQ(type(), Type::DefaultHold);
        EXPECT_EQ(&person("theo").emotions()->handsState().slot(hand.place).item->init(), &thing("ball"));
        EXPECT_TRUE(near(boxOf(hand.area), boxOf(hand.drawn)));
    }
    EXPECT_EQ(person("theo").emotions()->handsState().leftType, Type::Nothing);
}

TEST_F(PeopleTest, WhatSomebodyReachesForEatsOrDrinksMayBeDestroyedMeanwhile) {
    const auto destroy = [](std::string_view name, Spawning::DeletePurpose purpose = Spawning::DeletePurpose::Destroy) {
        Spawning::UnsnapEverythingAndDestroy(thing(name), commonArgs(), purpose);
    };
    const auto right = [] { return person("theo").emotions()->handsState().rightType; };
    const auto emptyHanded = [] {
        const HandsState& hands = person("theo").emotions()->handsState();
        const Json record = poseRecordOf("theo");
        return person("theo").itemsInHands().empty() && hands.leftType == HandsState::Type::Nothing &&
               hands.rightType == HandsState::Type::Nothing && !record.find("rh") && !record.find("lh");
    };
    const auto toTheRightHand = [] { return partOf("theo", "Figure/HoldRight"); };
    open("HomeGroundFloor", 7.6f);

    // Reaching for a ball that goes while the finger still holds it there.
    bring("ball", toTheRightHand);
    EXPECT_EQ(right(), HandsState::Type::DefaultReaching);
    destroy("ball");
    step(5);
    player.up(0);
    stepSeconds(1);
    EXPECT_FALSE(find("ball"));
    EXPECT_TRUE(emptyHanded());

    lookAt(1);
    move("theo", {-4, -2.8f});
    lookAt(-8);

    // An apple in the hand, taken away on its way to the mouth.
    bring("food/apple%apple", toTheRightHand);
    player.up(0);
    step(8);
    ASSERT_TRUE(find("food/apple%apple"));
    EXPECT_EQ(right(), HandsState::Type::UserEmotion);
    destroy("food/apple%apple");
    stepSeconds(1);
    EXPECT_TRUE(emptyHanded());

    // A glass of juice, taken away while it is drunk.
    const LiquidContainer& glass = *thing("kitchen/glass%glass").GetProperty<LiquidContainer>();
    const Vector2 bottle = bring("food/orange_juice%orange_juice", [] { return middleOf("kitchen/glass%glass"); }, 70);
    steer("food/orange_juice%orange_juice", bottle, [] { return partOf("theo", "Hips") + Vector2(-4, 3); });
    player.up(0);
    stepSeconds(1.5f);
    const float poured = glass.fillAmount();
    ASSERT_GT(poured, 0.2f);
    bring("kitchen/glass%glass", toTheRightHand);
    player.up(0);
    ASSERT_TRUE(stepUntil([&] { return glass.fillAmount() < poured - 0.02f; }, 600));
    destroy("kitchen/glass%glass");
    stepSeconds(1);
    EXPECT_TRUE(emptyHanded());
    EXPECT_FALSE(person("theo").GetBool(variable("drinking")));
}

TEST_F(PeopleTest, GrannyIsLookedAfterFromHeadToToeAndFoundSoAfterARestart) {
    const auto holds = [](std::string_view what) {
        return std::ranges::any_of(person("granny").itemsInHands(),
                                   [&](const auto& item) { return &item->init() == &thing(what); });
    };
    const auto outOfTheDrawer = [&](Vector2 to) {
        if (!isInDrawer("granny")) {
            player.tap("DrawerButton");
            stepSeconds(1);
        }
        ASSERT_TRUE(isInDrawer("granny"));
        // By the face: just above her head, the finger would be on what stands behind the drawer.
        move("granny", to, 1.5f, {0, -0.2f});
        EXPECT_FALSE(isInDrawer("granny"));
        player.tap("DrawerButton");
        stepSeconds(1);
    };
    // With her in the middle of the screen, where the drawer's tabs do not cover her head.
    const auto intoTheDrawer = [&](Vector2 fromGrip) {
        lookAt(middleOf("granny").x);
        player.tap("DrawerButton");
        stepSeconds(1);
        const Vector3 camera = commonArgs().cameraController().transform().position();
        // Straight down, so that the view does not follow her to the edge of the screen.
        move("granny", {partOf("granny", "Hips").x, camera.y - 2.6f}, 1.5f, fromGrip);
        ASSERT_TRUE(isInDrawer("granny"));
    };
    const auto seatAtTheKitchenTable = [&] {
        outOfTheDrawer(thing("KitchenChair").position2D() + Vector2(0, 1.2f));
        EXPECT_EQ(placeOf("granny"), "KitchenChair/Seat");
        EXPECT_EQ(seatedAs("granny"), "emotions/seats/sit");
    };
    open("HomeFirstFloor", 3.8f);

    // Picked up, she dangles.
    player.down(0, screen(partOf("granny", "Figure/Head/Grip") + Vector2(0, 0.25f)));
    step(12);
    EXPECT_TRUE(plays("granny", "dangle"));
    picture("picked_up");
    player.up(0);
    stepSeconds(1.5f);

    // Out of her cardigan, which lies where the finger lets it go, and into a top from the wardrobe.
    player.drag(screen(partOf("granny", "Figure/Body/Top")), screen(partOf("granny", "Hips") + Vector2(-2, -0.4f)));
    stepSeconds(1.5f);
    EXPECT_EQ(wornOn("granny", "top"), "");
    EXPECT_TRUE(garmentOf("cardigan"));
    picture("cardigan_off");
    tap(thing("BigWardrobe").position2D() + Vector2(0, 1.5f));
    dressFromTheSide("granny", "w_stripes", "Figure/Body/Top");
    EXPECT_EQ(wornOn("granny", "top"), "stripes");
    EXPECT_FALSE(find("w_stripes"));
    EXPECT_TRUE(person("granny").itemsInHands().empty());
    picture("in_stripes");

    // A bath with soap, and the towel.
    lookAt(10);
    intoTheBath("granny");
    const auto foam = [] { return thing("soap").sceneObject().componentsInChildren<ParticleSystem>().size(); };
    const auto before = static_cast<int>(foam());
    bring("soap", [] { return partOf("granny", "Whole") + Vector2(0, 0.3f); }, 30);
    stepSeconds(1);
    EXPECT_GE(static_cast<int>(foam()) - before, 4);
    picture("soaped");
    player.up(0);
    stepSeconds(1);
    outOfTheBath("granny");
    ASSERT_TRUE(person("granny").GetBool(variable("wet")));
    dryWithTheTowel("granny");
    picture("dried");

    // Down to the kitchen in the drawer, to a chair, where she drinks juice from a glass and eats an apple.
    intoTheDrawer({0, 0.25f});
    player.tap("FloorDown");
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
    stepSeconds(1);
    lookAt(1);
    seatAtTheKitchenTable();
    picture("seated");
    lookAt(-7);
    const LiquidContainer& glass = *thing("kitchen/glass%glass").GetProperty<LiquidContainer>();
    const Vector2 bottle = bring("food/orange_juice%orange_juice", [] { return middleOf("kitchen/glass%glass"); }, 70);
    steer("food/orange_juice%orange_juice", bottle, [] { return thing("KitchenChair").position2D() + Vector2(-6, 3); });
    player.up(0);
    stepSeconds(1.5f);
    ASSERT_GT(glass.fillAmount(), 0.2f);
    const float poured = glass.fillAmount();
    give("kitchen/glass%glass", [] { return partOf("granny", "Figure/HoldLeft"); });
    EXPECT_TRUE(holds("kitchen/glass%glass"));
    EXPECT_TRUE(stepUntil([&] { return glass.fillAmount() < poured - 0.05f; }, 600));
    picture("drinking");
    // Eaten, not only gone: her mouth opens for it, and closes once it is eaten.
    bring("food/apple%apple", [] { return partOf("granny", "Figure/Mouth"); }, 10);
    EXPECT_TRUE(person("granny").GetBool(variable("mouth_open")));
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_FALSE(find("food/apple%apple"));
    EXPECT_FALSE(person("granny").GetBool(variable("mouth_open")));
    picture("fed");

    // To the clinic, where she catches a cold or a bump and is given its cure.
    intoTheDrawer({0, 0.25f});
    leave();
    visit("ClinicWards");
    lookAt(-7.f);
    // Let go above the drawer, she falls to the floor past the foot of the bed, where nothing stands behind her.
    const Vector3 wards = commonArgs().cameraController().transform().position();
    outOfTheDrawer({wards.x + 6.3f, wards.y});
    EXPECT_TRUE(thing("granny").IsSnappedToSurface());
    const Handle<IDiseasesController> health = person("granny").diseasesControllerInit();
    // Let go at her, the germ would lie at her feet and make her ill again when she is lifted; so it is taken away.
    const Vector2 finger = bring("germ", [] { return partOf("granny", "Whole"); });
    const Handle<DiseaseData> illness = health->currentDiseaseData().value();
    ASSERT_TRUE(illness);
    steer("germ", finger, [] { return partOf("granny", "Hips") + Vector2(-2.5f, 0.5f); });
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_GT(std::abs(thing("germ").position2D().x - thing("granny").position2D().x), 1.5f);
    EXPECT_EQ(health->currentDiseaseData().value(), illness);
    picture("ill");
    // The cures lie on the trolley by the lift, before which Mum stands: as she sways, an arm may lie over the middle
    // of one, and the finger takes it where it reaches it.
    lookAt(0.5f);
    const std::string cure = illness->name() == "sniffles" ? "syrup" : "ice_pack";
    const Option<Vector2> reached = player.reach(cure);
    ASSERT_TRUE(reached);
    player.down(0, *reached);
    step(15);
    steer(
        cure, XY(commonArgs().cameraController().MainCamera().screenToWorld(*reached)),
        [] { return partOf("granny", "Figure/Mouth"); }, 90);
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_FALSE(health->currentDiseaseData().value());
    picture("cured");

    // Home again, to her chair, with the telephone.
    intoTheDrawer({0, 0.25f});
    EXPECT_FALSE(health->currentDiseaseData().value());
    leave();
    visit("HomeGroundFloor");
    lookAt(1);
    seatAtTheKitchenTable();
    lookAt(3);
    give("telephone", [] { return partOf("granny", "Figure/HoldRight"); });
    EXPECT_TRUE(holds("telephone"));
    picture("with_the_telephone");
    leave();

    restart();
    showMap();
    visit("HomeGroundFloor");
    lookAt(1);
    EXPECT_EQ(placeOf("granny"), "KitchenChair/Seat");
    EXPECT_EQ(wornOn("granny", "top"), "stripes");
    EXPECT_TRUE(holds("telephone"));
    EXPECT_FALSE(person("granny").GetBool(variable("wet")));
    EXPECT_EQ(seatedAs("granny"), "emotions/seats/sit");
    EXPECT_FALSE(person("granny").diseasesControllerInit()->currentDiseaseData().value());
    for (const char* mark : {"Marks/Sniffles", "Marks/Bump"}) {
        EXPECT_FALSE(thing("granny").sceneObject().find(mark)->isActiveInHierarchy()) << mark;
    }
    const Json record = poseRecordOf("granny");
    const Json* seat = record.find("si");
    ASSERT_TRUE(seat);
    EXPECT_EQ(IObjectId::read(*seat), thing("KitchenChair/Seat").objectId());
    picture("after_a_restart");
}

/// Destroys, by the game's own path, what somebody holds, wears or sits on while it is in use, and expects that person
/// left standing or fallen, whole, and so after a restart.
class DestroyedMeanwhileTest : public PeopleTest, public ::testing::WithParamInterface<std::string> {
protected:
    struct Case {
        std::string floor;
        float x = 0;
        std::string who;
        /// What goes: the name of what is in use at the moment.
        std::function<std::string()> what;
        /// Brings it to the moment.
        std::function<void(DestroyedMeanwhileTest&)> start;
        bool isSeat = false;
        /// The finger that brought it is lifted after the destruction.
        bool fingerStaysDown = false;
    };

    static std::function<std::string()> named(std::string name) {
        return [name] { return name; };
    }

    static const std::map<std::string, Case>& cases() {
        const auto seat = [](std::string floor, float x, std::string who, std::string seat, Vector2 offset,
                             float secondsAfter) {
            return Case{floor,
                        x,
                        who,
                        named(seat),
                        [=](DestroyedMeanwhileTest& test) {
                            test.move(who, test.thing(seat).position2D() + offset, secondsAfter);
                            ASSERT_THAT(test.placeOf(who), ::testing::StartsWith(seat + "/"));
                        },
                        true};
        };
        const auto handOver = [](DestroyedMeanwhileTest& test, const std::string& item, const std::string& hand) {
            test.bring(item, [hand] { return partOf("ana", hand); });
            test.player.up(0);
        };
        static const std::map<std::string, Case> all{
            {"ACookieBeingEaten",
             {"ClinicGroundFloor", 0.5f, "ana", named("cookie"),
              [=](DestroyedMeanwhileTest& test) {
                  handOver(test, "cookie", "Figure/HoldLeft");
                  test.step(20);
                  ASSERT_FALSE(person("ana").itemsInHands().empty());
              }}},
            {"ACupBeingDrunkFrom",
             {"ClinicGroundFloor", -3, "ana", named("cup_sky"),
              [=](DestroyedMeanwhileTest& test) {
                  const LiquidContainer& cup = *thing("cup_sky").GetProperty<LiquidContainer>();
                  test.carry("cup_sky", thing("WaterCooler").position2D() + Vector2(0, 1));
                  ASSERT_TRUE(test.stepUntil([&] { return cup.fillAmount() > 0.5f; }));
                  const float full = cup.fillAmount();
                  handOver(test, "cup_sky", "Figure/HoldRight");
                  ASSERT_TRUE(test.stepUntil([&] { return cup.fillAmount() < full - 0.02f; }, 300));
              }}},
            {"ACrownBeingPutOn",
             {"HomeGroundFloor", 7.6f, "theo", named("loose_crown"),
              [](DestroyedMeanwhileTest& test) {
                  test.bring("loose_crown", [] { return partOf("theo", "Figure/Head/Hat"); }, 10);
              },
              false, true}},
            {"ADressBeingPulledOff",
             {"HomeGroundFloor", -5, "mia", [] { return idOf(garmentOf("dotty_dress")->GetInit()); },
              [](DestroyedMeanwhileTest& test) {
                  const Vector2 dress = partOf("mia", "Figure/Body/Dress");
                  test.player.down(0, test.screen(dress));
                  test.step(5);
                  for (int frame = 1; frame <= 20; ++frame) {
                      test.player.move(0, test.screen(dress + Vector2(0.08f, 0.02f) * static_cast<float>(frame)));
                  }
                  ASSERT_EQ(wornOn("mia", "dress"), "");
                  ASSERT_TRUE(garmentOf("dotty_dress"));
              },
              false, true}},
            {"AKitchenChairBeingSatOn", seat("HomeGroundFloor", 1, "theo", "KitchenChair", {0, 1.2f}, 0.05f)},
            {"AKitchenChairSatOn", seat("HomeGroundFloor", 1, "theo", "KitchenChair", {0, 1.2f}, 2)},
            {"ASofaBeingSatOn", seat("HomeGroundFloor", 7.6f, "theo", "Sofa", {-0.6f, 1}, 0.05f)},
            {"ASofaSatOn", seat("HomeGroundFloor", 7.6f, "theo", "Sofa", {-0.6f, 1}, 2)},
            {"ABedBeingLainIn", seat("HomeFirstFloor", -7.6f, "yuki", "ChildBed", {0, 1.1f}, 0.05f)},
            {"ABedLainIn", seat("HomeFirstFloor", -7.6f, "yuki", "ChildBed", {0, 1.1f}, 2)},
        };
        return all;
    }

public:
    static std::vector<std::string> names() {
        std::vector<std::string> names;
        for (const auto& [name, unused] : cases()) {
            names.push_back(name);
        }
        return names;
    }
};

TEST_P(DestroyedMeanwhileTest, LeavesSomebodyWhoUsedItWholeAndSoAfterARestart) {
    const Case& meanwhile = cases().at(GetParam());
    open(meanwhile.floor, meanwhile.x);
    meanwhile.start(*this);
    if (HasFatalFailure()) {
        return;
    }
    const std::string what = idOf(thing(meanwhile.what()));
    // Furniture placed in the house's own floors comes back with them; a spawned piece, such as the sofa, is gone.
    const bool placed = !thing(what).objectId().AsSpawnableObjectId();
    picture("before");
    Spawning::UnsnapEverythingAndDestroy(thing(what), commonArgs(), Spawning::DeletePurpose::ForceDestroy);
    step(3);
    if (meanwhile.fingerStaysDown) {
        player.up(0);
    }
    stepSeconds(2);
    picture("after");

    const std::string& who = meanwhile.who;
    ASSERT_TRUE(find(who));
    EXPECT_FALSE(find(what));
    EXPECT_FALSE(thing(who).wasDestroyed());
    for (const auto& item : person(who).itemsInHands()) {
        EXPECT_FALSE(item->init().wasDestroyed());
    }
    const Json record = poseRecordOf(who);
    EXPECT_THAT(SaveDataConverter::WriteJson(*thing(who).CreateSaveData()).write(),
                ::testing::Not(::testing::HasSubstr(what)));
    EXPECT_FALSE(person(who).GetBool(variable("drinking")));
    if (meanwhile.isSeat) {
        // Let go, and fallen to the floor.
        EXPECT_FALSE(holderObjectOf(thing(who)));
        EXPECT_TRUE(thing(who).IsSnappedToSurface());
        EXPECT_EQ(seatedAs(who), "");
        EXPECT_TRUE(plays(who, "idle"));
    }

    const std::string place = placeOf(who);
    const Vector2 at = thing(who).position2D();
    restart();
    showMap();
    visit(meanwhile.floor);
    ASSERT_TRUE(find(who));
    EXPECT_EQ(static_cast<bool>(find(what)), meanwhile.isSeat && placed);
    EXPECT_EQ(placeOf(who), place);
    EXPECT_LT(glm::distance(thing(who).position2D(), at), 0.01f);
    EXPECT_EQ(poseRecordOf(who), record);
}

INSTANTIATE_TEST_SUITE_P(PeopleTest, DestroyedMeanwhileTest, ::testing::ValuesIn(DestroyedMeanwhileTest::names()),
                         [](const auto& info) { return info.param; });

TEST_F(HomeTest, ThePictureBooksArrowsTurnItsPagesAndItOpensWhereItWasLeftAfterARestart) {
    open("HomeFirstFloor", -1.95f);
    const auto book = [] { return thing("PictureBook").GetProperty<ButtonScroll>(); };
    const auto arrow = [](std::string_view name) {
        return Vector2(thing("PictureBook").sceneObject().find("Arrows/" + std::string(name))->transform().position());
    };
    const auto shows = [](std::string_view page) {
        return thing("PictureBook").sceneObject().findDescendant(page)->isActiveInHierarchy();
    };
    ASSERT_EQ(book()->index(), 0);
    EXPECT_TRUE(shows("Hills"));
    tap(arrow("Next"));
    tap(arrow("Next"));
    EXPECT_EQ(book()->index(), 2);
    EXPECT_TRUE(shows("Boat"));
    tap(arrow("Next"));
    EXPECT_EQ(book()->index(), 0) << "After the last page comes the first.";
    tap(arrow("Previous"));
    EXPECT_EQ(book()->index(), 2) << "And back again.";
    tap(arrow("Previous"));
    EXPECT_EQ(book()->index(), 1);
    EXPECT_TRUE(shows("Cat"));
    EXPECT_FALSE(shows("Boat"));

    restart();
    showMap();
    visit("HomeFirstFloor");
    EXPECT_EQ(book()->index(), 1);
    EXPECT_TRUE(shows("Cat"));
    EXPECT_FALSE(shows("Hills"));
    EXPECT_FALSE(shows("Boat"));
}

// The picture book stands between the child's bedside table and the lift. Its arrows keep within the stand, so that a
// tap on any part of the alarm clock beside it rings the clock and turns no page, and neither arrow hangs over the
// lift's frame.
TEST_F(HomeTest, ATapAnywhereOnTheAlarmClockBesideThePictureBookRingsItAndTurnsNoPage) {
    open("HomeFirstFloor", -2.5f);
    const auto book = [] { return thing("PictureBook").GetProperty<ButtonScroll>(); };
    ASSERT_EQ(placeOf("alarm_clock"), "ChildBedsideTable/Top");
    const Vector2 clock = middleOf("alarm_clock");
    for (const Vector2& offset :
         {Vector2(0, 0), Vector2(0.24f, 0.2f), Vector2(0.24f, -0.2f), Vector2(-0.24f, 0.2f), Vector2(-0.24f, -0.2f)}) {
        player.tap(screen(clock + offset));
        step(6);
        EXPECT_TRUE(isSounding("alarm")) << offset.x << ", " << offset.y;
        stepSeconds(3);
        EXPECT_EQ(book()->index(), 0) << offset.x << ", " << offset.y;
    }
    // The lift's frame on this floor, and the clock's box: no arrow reaches over either.
    const Bounds clockBox = thing("alarm_clock").sceneObject().component<engine::BoxCollider>()->bounds();
    Option<Bounds> frame;
    for (const engine::SpriteRenderer* picture : app().scenes().components<engine::SpriteRenderer>()) {
        const engine::SceneObject& object = picture->sceneObject();
        if (object.name() == "Frame" && object.parent() && object.parent()->name() == "Lift" &&
            picture->bounds().contains(Vector3(picture->bounds().center.x, clock.y, picture->bounds().center.z))) {
            frame = Some(picture->bounds());
        }
    }
    ASSERT_TRUE(frame);
    for (const std::string_view name : {"Previous", "Next"}) {
        const std::array<Vector3, 4> corners =
            Handle(thing("PictureBook").sceneObject().find("Arrows/" + std::string(name)))
                ->component<engine::UiRect>()
                ->worldCorners();
        Bounds arrow = Bounds::fromSize(corners[0], Vector3(0));
        for (const Vector3& corner : corners) {
            arrow.enclose(corner);
        }
        EXPECT_FALSE(arrow.rect().overlaps(frame->rect())) << name;
        EXPECT_FALSE(arrow.rect().overlaps(clockBox.rect())) << name;
    }
}

// The alarm clock on the child's bedside table tells the device's time with its hands, as the wall clocks do, and
// looks again once a minute. The hands turn about the middle of its face, in front of it.
TEST_F(HomeTest, TheAlarmClockOnTheChildsBedsideTableTellsTheTimeWithItsHands) {
    const auto setLocalTime = [this](int hour, int minute) {
        using namespace std::chrono;
        timeSource().setUtcOffset(hours(2));
        timeSource().setUtcNow(sys_days(year(2026) / 3 / 14) + hours(hour - 2) + minutes(minute));
    };
    setLocalTime(18, 45);
    open("HomeFirstFloor", -2.5f);
    ASSERT_EQ(placeOf("alarm_clock"), "ChildBedsideTable/Top");
    engine::SceneObject& clock = thing("alarm_clock").sceneObject();
    const auto hand = [&](const std::string& name) { return Handle(clock.find("Picture/" + name)); };
    ASSERT_TRUE(hand("Hours") && hand("Minutes"));
    const auto turnOf = [&](const std::string& name) { return toEuler(hand(name)->transform().localRotation()).z; };
    // -202.5 and -270 degrees, read back from 0 to 360.
    EXPECT_NEAR(turnOf("Hours"), 157.5f, 0.01f);
    EXPECT_NEAR(turnOf("Minutes"), 90, 0.01f);

    const Bounds face = clock.find("Picture")->component<engine::SpriteRenderer>()->bounds();
    for (const char* name : {"Hours", "Minutes"}) {
        const Vector3 middle = hand(name)->transform().position();
        EXPECT_NEAR(middle.x, face.center.x, 0.01f) << name;
        EXPECT_NEAR(middle.y, face.min().y + 0.30f, 0.01f) << name;
        EXPECT_LT(middle.z, face.center.z) << name;
        const Bounds drawn = hand(name)->component<engine::SpriteRenderer>()->bounds();
        EXPECT_LT(glm::distance(Vector2(drawn.min()), Vector2(middle)), 0.16f) << name;
        EXPECT_LT(glm::distance(Vector2(drawn.max()), Vector2(middle)), 0.16f) << name;
    }

    setLocalTime(9, 5);
    stepSeconds(61);
    EXPECT_NEAR(turnOf("Hours"), 360 - 272.5f, 0.01f);
    EXPECT_NEAR(turnOf("Minutes"), 360 - 30, 0.01f);
}

// The tops piled in the wardrobe rise behind the dress on the middle hanger. The top ones, taken and let go there, go
// back onto the pile: what hangs takes nothing folded onto it, which would stand up over the rail.
TEST_F(HomeTest, TopsLetGoOverAHangingDressGoBackOntoTheirPileAndNotOntoTheDress) {
    showMap();
    visit("HomeFirstFloor");
    lookAt(thing("BigWardrobe").position2D().x);
    tap(thing("BigWardrobe").position2D() + Vector2(0, 1.95f));
    ASSERT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle");
    ASSERT_EQ(placeOf("w_star_tee"), "w_cat_tee/Pile");
    ASSERT_EQ(placeOf("w_stripes"), "w_star_tee/Pile");

    // A tap on the dress, just above its hem, finds the top of the pile behind it, since the dress answers no finger.
    tap(partOf("w_flower_dress", "Grip") + Vector2(0, 0.18f));
    stepSeconds(1.5f);
    for (const std::string hanging : {"w_cardigan", "w_flower_dress", "w_checked_shirt"}) {
        EXPECT_TRUE(thing(hanging + "/Pile").GetProperty<ICustomSnapperHolder>()->TryGetSnappedInits().empty())
            << hanging;
    }
    EXPECT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle");
    EXPECT_EQ(placeOf("w_star_tee"), "w_cat_tee/Pile");
    EXPECT_EQ(placeOf("w_stripes"), "w_star_tee/Pile");
    // Under the rail, as all that the wardrobe holds.
    EXPECT_LT(partOf("w_stripes", "Grip").y, thing("BigWardrobe/Middle").position2D().y);
}

// A dress let go where it hung, off the hanger it came from, hangs on it again beside the shirt, and not on the tops
// piled behind the rail, which would stand it up over the rail and behind the shirt on the next hanger.
TEST_F(HomeTest, ADressLetGoWhereItHungHangsThereAgainAndNotOnThePileBehindTheRail) {
    showMap();
    visit("HomeFirstFloor");
    lookAt(thing("BigWardrobe").position2D().x);
    tap(thing("BigWardrobe").position2D() + Vector2(0, 1.95f));
    ASSERT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle");
    const Vector2 hung = middleOf("w_flower_dress");
    const Vector2 bar(thing("BigWardrobe/Middle").GetProperty<ClothingHanger>()->snapPoint());
    const auto box = [](std::string_view name) {
        const Init& garment = thing(name);
        return Bounds::fromSize(
            Vector3(garment.currentSortingData().WorldPosForCollisionCenter2D(garment.transform()), 0),
            Vector3(garment.currentSortingData().collisionSize2D(), 0));
    };
    const float shownAtFirst = shownOf(box("w_flower_dress"), box("w_checked_shirt"));

    // Pulled off, let go on the floor beside the wardrobe, then carried back and let go where it hung, or higher
    // and to either side, over its hanger.
    for (const Vector2& by : {Vector2(0, 0), Vector2(0, 0.2f), Vector2(0.15f, 0.3f), Vector2(-0.15f, 0.1f)}) {
        SCOPED_TRACE(format("{},{}", by.x, by.y));
        const Vector2 from = bar + Vector2(0, -0.3f);
        player.down(0, screen(from));
        step(10);
        for (int i = 1; i <= 60; ++i) {
            player.move(0, screen(from + Vector2(0, -1.2f) * (static_cast<float>(i) / 60)));
        }
        step(30);
        ASSERT_EQ(placeOf("w_flower_dress"), "nothing");
        for (int i = 1; i <= 100; ++i) {
            player.move(0, screen(from + Vector2(0, -1.2f) + Vector2(-2.5f, -3.2f) * (static_cast<float>(i) / 100)));
        }
        step(30);
        player.up(0);
        stepSeconds(1.5f);
        ASSERT_NE(placeOf("w_flower_dress"), "BigWardrobe/Middle");

        carry("w_flower_dress", hung + by);
        stepSeconds(2);
        EXPECT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle");
        EXPECT_NEAR(thing("w_flower_dress").positionAtTop().y, bar.y, 0.01f) << "Hangs from the bar.";
        EXPECT_GE(shownOf(box("w_flower_dress"), box("w_checked_shirt")), shownAtFirst - 0.01f);
    }
}

TEST_F(HomeTest, TheWardrobesHangersSlideTakeAFingerAgainAndADressComesOffAndGoesBackOnToBeFoundThereAfterARestart) {
    showMap();
    visit("HomeFirstFloor");
    lookAt(thing("BigWardrobe").position2D().x);
    // Its doors open.
    tap(thing("BigWardrobe").position2D() + Vector2(0, 1.95f));
    ASSERT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle");
    EXPECT_TRUE(thing("w_flower_dress").AreInteractionsBlockedBy("hanger"));
    const auto hanger = [](std::string_view name) { return Vector2(thing(name).transform().position()); };
    const float middle = hanger("BigWardrobe/Middle").x;
    const float right = hanger("BigWardrobe/Right").x;
    // A finger on the top of the dress, slower than the hanger may move or the dress would come off.
    const auto glide = [&](Vector2 from, Vector2 by) {
        const int steps = static_cast<int>(glm::length(by) / 0.02f);
        for (int i = 1; i <= steps; ++i) {
            player.move(0, screen(from + by * (static_cast<float>(i) / static_cast<float>(steps))));
        }
        step(30);
    };
    const auto slide = [&](Vector2 from, Vector2 by) {
        player.down(0, screen(from));
        step(10);
        glide(from, by);
    };

    // The finger takes the hanger along the rail, and the hanger on the right makes room.
    slide(hanger("BigWardrobe/Middle") + Vector2(0, -0.3f), {0.5f, 0});
    EXPECT_NEAR(hanger("BigWardrobe/Middle").x, middle + 0.5f, 0.05f);
    EXPECT_GT(hanger("BigWardrobe/Right").x, right) << "Pushed along.";
    EXPECT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle");
    player.up(0);
    stepSeconds(1);

    // Let go, it takes a finger again, and again.
    for (const float by : {-0.3f, 0.2f}) {
        const float was = hanger("BigWardrobe/Middle").x;
        slide(hanger("BigWardrobe/Middle") + Vector2(0, -0.3f), {by, 0});
        EXPECT_NEAR(hanger("BigWardrobe/Middle").x, was + by, 0.05f) << "Taken along by " << by;
        player.up(0);
        stepSeconds(1);
    }

    // A finger low on the hung cardigan, well below the strip of it that its hanger covers and clear of the tops
    // piled below, takes it too: pulled down, it comes off into the finger. Where a top of the pile lies under the
    // finger as well, the top takes it, as it always did.
    ASSERT_EQ(placeOf("w_cardigan"), "BigWardrobe/Left");
    const auto grip = [](std::string_view name) {
        return thing(name).sceneObject().find("Grip")->component<Collider>()->bounds().rect();
    };
    const Vector2 low = hanger("BigWardrobe/Left") + Vector2(-0.2f, -0.8f);
    ASSERT_FALSE(thing("BigWardrobe/Left").sceneObject().component<Collider>()->bounds().rect().contains(low));
    ASSERT_TRUE(grip("w_cardigan").contains(low));
    ASSERT_FALSE(grip("w_stripes").contains(low));
    slide(low, {0, -0.9f});
    EXPECT_EQ(placeOf("w_cardigan"), "nothing");
    EXPECT_TRUE(thing("w_cardigan").GetProperty<IDraggable>()->IsDragged());
    player.up(0);
    stepSeconds(1.5f);

    // Pulled down, away from the rail, the dress comes off into the finger.
    const Vector2 pulled = hanger("BigWardrobe/Middle") + Vector2(0, -1.5f);
    slide(pulled + Vector2(0, 1.2f), {0, -1.2f});
    EXPECT_EQ(placeOf("w_flower_dress"), "nothing");
    EXPECT_TRUE(thing("w_flower_dress").GetProperty<IDraggable>()->IsDragged());
    // And is let go on the floor beside the wardrobe, in front of the shoe rack, so that the finger finds it there by
    // its middle again.
    glide(pulled, {-2.5f, -3.2f});
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_FALSE(thing("w_flower_dress").AreInteractionsBlockedBy("hanger"));
    slide(hanger("BigWardrobe/Middle") + Vector2(0, -0.3f), {0.3f, 0});
    EXPECT_FALSE(thing("BigWardrobe/Middle").GetProperty<IDraggable>()->IsDragged()) << "An empty hanger stays.";
    player.up(0);

    // Carried back, it hangs on the empty hanger, and is found there after a restart, with everything in the wardrobe
    // as it was saved.
    carry("w_flower_dress", hanger("BigWardrobe/Middle") + Vector2(0, -0.45f));
    stepSeconds(2);
    EXPECT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle");
    // Its hanger, which handed the dress to a finger, takes one itself again.
    const float was = hanger("BigWardrobe/Middle").x;
    slide(hanger("BigWardrobe/Middle") + Vector2(0, -0.3f), {-0.3f, 0});
    EXPECT_NEAR(hanger("BigWardrobe/Middle").x, was - 0.3f, 0.05f);
    player.up(0);
    stepSeconds(1);
    const auto wardrobe = [] {
        GamePlaySaving::FinishPendingWrite();
        std::vector<std::string> records;
        const SaveFile file = SaveFile::ReadFromJsonSync(*dataFolder().read("Save_home.dat"), "home");
        for (const SaveDataPtr& record : file.saveDatas) {
            Json json = Json::object();
            record->WriteToJObject(json);
            const std::string text = json.write();
            if (text.find("BigWardrobe") != std::string::npos || text.find("garment%w_cardigan") != std::string::npos ||
                text.find("garment%w_flower_dress") != std::string::npos ||
                text.find("garment%w_checked_shirt") != std::string::npos) {
                records.push_back(text);
            }
        }
        return records;
    };
    leave();
    const auto saved = wardrobe();
    ASSERT_FALSE(saved.empty());
    restart();
    showMap();
    visit("HomeFirstFloor");
    EXPECT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle");
    EXPECT_TRUE(thing("w_flower_dress").AreInteractionsBlockedBy("hanger"));
    leave();
    EXPECT_EQ(wardrobe(), saved);
}

TEST_F(HomeTest, AHangerHeldByItsBarKeepsItsDressAndTakesItAlongTheRailInQuickSteps) {
    showMap();
    visit("HomeFirstFloor");
    lookAt(thing("BigWardrobe").position2D().x);
    tap(thing("BigWardrobe").position2D() + Vector2(0, 1.95f));
    ASSERT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle");
    const auto hanger = [](std::string_view name) { return Vector2(thing(name).transform().position()); };
    const Vector2 bar(thing("BigWardrobe/Middle").GetProperty<ClothingHanger>()->snapPoint());
    const float middle = hanger("BigWardrobe/Middle").x;
    const float right = hanger("BigWardrobe/Right").x;
    // Held still where the dress hangs from it, the hanger stays under the finger and the dress on the hanger.
    player.down(0, screen(bar));
    stepSeconds(1);
    EXPECT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle") << "Came off a finger that did not move.";
    // Then along the rail in steps that the hanger takes a few frames to catch up with, up to where its neighbour hung.
    for (int i = 1; i <= 4; ++i) {
        player.move(0, screen(bar + Vector2((right - middle) * static_cast<float>(i) / 4, 0)));
        step(5);
    }
    step(30);
    EXPECT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle");
    EXPECT_NEAR(hanger("BigWardrobe/Middle").x, right, 0.1f);
    EXPECT_GT(hanger("BigWardrobe/Right").x, right + 0.2f) << "Made room.";
    player.up(0);
    stepSeconds(1);
    EXPECT_EQ(placeOf("w_flower_dress"), "BigWardrobe/Middle");
}

TEST_F(HomeTest, TheGiftBarFillsAsThePresentsAreUnwrappedAndThenDropsTheKeyToTheBigPresent) {
    open("HomeGroundFloor", -1.45f);
    const auto bar = [] { return &giftBar(); };
    ASSERT_EQ(bar()->currentGifts(), 0);
    tap(middleOf("PresentCoral"));
    stepSeconds(1);
    EXPECT_FALSE(find("PresentCoral"));
    EXPECT_EQ(bar()->currentGifts(), 1);
    EXPECT_EQ(test::analyticsEvents("christmas_gift_opened").size(), 1U);

    // An unwrapped present stays unwrapped, and its slot is filled again without a sound or an event.
    restart();
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(1);
    EXPECT_FALSE(find("PresentCoral"));
    EXPECT_EQ(bar()->currentGifts(), 1);
    EXPECT_TRUE(test::analyticsEvents("christmas_gift_opened").empty());

    player.tap(std::string("FloorUp"));
    stepSeconds(3);
    lookAt(10.75f);
    tap(middleOf("PresentMint"));
    stepSeconds(1);
    EXPECT_EQ(bar()->currentGifts(), 2);

    player.tap(std::string("FloorUp"));
    stepSeconds(3);
    lookAt(1.7f);
    tap(middleOf("PresentLilac"));
    stepSeconds(2);
    EXPECT_EQ(bar()->currentGifts(), 3);

    ASSERT_EQ(giftKeys(), 0U) << "The house has no key to the big present until the bar gives it.";
    const Option<Vector2> barAt = player.reach("GiftBar");
    ASSERT_TRUE(barAt.isSome());
    player.tap(*barAt);
    stepSeconds(3);
    EXPECT_EQ(giftKeys(), 1U) << "A key fell into the attic.";
    ASSERT_TRUE(find("gift_key"));
    const Vector2 where = thing("gift_key").position2D();
    player.tap(*barAt);
    stepSeconds(1);
    EXPECT_EQ(giftKeys(), 1U);

    // The bar gave its key once: after a restart it stays hidden, and a tap where it stood gives no other.
    for (int restarts = 0; restarts < 2; ++restarts) {
        restart();
        showMap();
        visit("HomeAttic");
        stepSeconds(2);
        EXPECT_EQ(bar()->currentGifts(), 3) << restarts;
        EXPECT_EQ(giftKeys(), 1U) << restarts;
        ASSERT_TRUE(find("gift_key")) << restarts;
        EXPECT_LT(glm::distance(thing("gift_key").position2D(), where), 0.05f) << restarts;
        EXPECT_LT(giftBar().sceneObject().requireComponent<engine::CanvasGroup>().alpha(), 0.01f) << restarts;
        player.tap(*barAt);
        stepSeconds(3);
        EXPECT_EQ(giftKeys(), 1U) << "A restart gave another key. " << restarts;
    }
}

TEST_F(HomeTest, TheGiftBarMakesWayForTheCharacterEditorAndComesBackAfterIt) {
    open("HomeGroundFloor", -1.45f);
    ASSERT_TRUE(player.reach("GiftBar").isSome());
    player.tap(std::string("CharacterEditor"));
    player.until("Close", 300);
    stepSeconds(1);
    EXPECT_FALSE(player.place("GiftBar").isSome()) << "It stood over the editor's save button.";
    player.tap(std::string("Close"));
    player.until("BackToMap", 300);
    EXPECT_TRUE(player.reach("GiftBar").isSome());
}

// The room editor hides the gift bar with the HUD's other buttons, and the floor arrows stay, switched off.
TEST_F(HomeTest, TheGiftBarMakesWayForTheRoomEditorAndComesBackAfterIt) {
    open("HomeGroundFloor", -1.45f);
    ASSERT_TRUE(player.reach("GiftBar").isSome());
    player.tap(std::string("RoomEditor"));
    player.until("TopLeft/Exit", 300);
    stepSeconds(1);
    EXPECT_FALSE(player.place("GiftBar").isSome()) << "It stood beside the editor's buttons.";
    EXPECT_FALSE(player.place("BackToMap").isSome());
    EXPECT_TRUE(player.place("FloorUp").isSome());
    player.tap(std::string("TopLeft/Exit"));
    player.until("BackToMap", 300);
    EXPECT_TRUE(player.reach("GiftBar").isSome());
}

// The wagon's side hides the lower part of what is let go over its bed, so that a bag or the telephone let go with its
// bottom down there is seen in the wagon, and goes into it and along to the Clinic, as does what is let go lower, over
// its wheels; let go below the road under the wheels, it falls to the floor in front.
TEST_F(HomeTest, WhatIsLetGoOverTheWagonsBedWithItsBottomBehindTheWagonsSideRidesInTheWagon) {
    open("HomeGroundFloor", 2.7f);
    stepSeconds(3); // The wagon drives in.
    engine::SceneObject* bed = &wagonBed();
    const Vector2 line(bed->transform().position());
    const auto isInTheWagon = [](std::string_view name) { return placeOf(name).ends_with("/Bed"); };
    const auto bottomOf = [](std::string_view name) {
        return middleOf(name).y - thing(name).currentSortingData().collisionSize2D().y / 2;
    };
    const auto carryWithItsBottomAt = [&](std::string_view name, Vector2 bottom) {
        carry(name, bottom + Vector2(0, thing(name).currentSortingData().collisionSize2D().y / 2));
    };

    // A little above its bottom, what lies in the wagon is covered by a picture of the wagon's own drawn in front of
    // all of its pictures: it was drawn over the wagon's side, as if sunk into it.
    const auto isItsBottomHidden = [&](std::string_view name) {
        const auto orderOf = [](const engine::Renderer& renderer) {
            return engine::DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                                     renderer.serial()};
        };
        const Vector2 foot(middleOf(name).x, bottomOf(name) + 0.05f);
        const std::vector<engine::Renderer*> own = thing(name).sceneObject().componentsInChildren<engine::Renderer>();
        for (const engine::Renderer* wagon : bed->parent()->componentsInChildren<engine::Renderer>()) {
            if (wagon->sceneObject().isWithin(*bed) || !wagon->isVisible() || !wagon->bounds().rect().contains(foot)) {
                continue;
            }
            if (std::ranges::all_of(own, [&](const engine::Renderer* mine) {
                    return !mine->isVisible() || orderOf(*mine).isBehind(orderOf(*wagon));
                })) {
                return true;
            }
        }
        return false;
    };

    // Low behind the side, more than 0.15 below the line of the bed.
    carryWithItsBottomAt("bag", line + Vector2(0.6f, -0.35f));
    EXPECT_TRUE(isInTheWagon("bag")) << "The bag lies at " << thing("bag").position2D().y << " on " << placeOf("bag");
    EXPECT_TRUE(isItsBottomHidden("bag"));
    carryWithItsBottomAt("telephone", line + Vector2(-0.5f, -0.3f));
    EXPECT_TRUE(isInTheWagon("telephone"))
        << "The telephone lies at " << thing("telephone").position2D().y << " on " << placeOf("telephone");
    EXPECT_TRUE(isItsBottomHidden("telephone"));
    if (const char* folder = std::getenv("DV_PICTURES")) {
        player.shot(std::filesystem::path(folder) / "Home_wagon_bed.png");
    }

    // Below the side, over the wheels down to the road, it still goes in: a box let go there stood on the floor in
    // front of the wagon and stayed behind.
    carryWithItsBottomAt("coat", line + Vector2(0, -0.6f));
    EXPECT_TRUE(isInTheWagon("coat")) << "The coat lies at " << thing("coat").position2D().y << " on "
                                      << placeOf("coat");
    // Below the road, it lies on the floor in front of the wagon.
    carryWithItsBottomAt("coat", line + Vector2(0.3f, -0.95f));
    EXPECT_FALSE(isInTheWagon("coat"));
    EXPECT_LT(bottomOf("coat"), line.y - 0.7f);

    leave();
    restart();
    showMap();
    visit("ClinicGroundFloor");
    stepSeconds(3);
    EXPECT_TRUE(isInTheWagon("bag") && isInTheWagon("telephone")) << placeOf("bag") << ", " << placeOf("telephone");
}

// What is let go over the wagon's bed, a little below its line, goes into the wagon and is drawn in front of its body:
// over the bed's middle the floor behind the wagon fitted the living room's sun hat, then a thing to look at, in a hair
// further back than the fall met it, and so took it from the bed, where it lay behind the wagon with the wagon's body
// over all but its crown, and stayed behind when the wagon went. The bag is let go there now, and the sun hat, a
// garment since, too.
TEST_F(HomeTest, WhatIsLetGoJustBelowTheLineOfTheWagonsBedGoesIntoTheWagonAndNotBehindIt) {
    open("HomeGroundFloor", 2.7f);
    stepSeconds(3); // The wagon drives in.
    const engine::SceneObject* bed = &wagonBed();
    const Vector2 line(bed->transform().position());
    // As it is drawn now: the wagon goes deeper or less deep as things are moved elsewhere on the floor.
    const auto body = [&] { return bed->parent()->transform().position().z; };
    // Each goes back to its own place on the floor before the lift between the tries.
    const Vector2 aside = line + Vector2(-1.2f, -2);
    const auto sock =
        Spawning::Spawn(Vector3(aside + Vector2(1, 0), 0), {"laundry/sock"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(sock);
    stepSeconds(1.5f);
    for (const auto& [name, away] :
         {std::pair(std::string("bag"), aside), std::pair(nameOf(sock->interactableInit()), aside + Vector2(1, 0)),
          std::pair(std::string("sun_hat"), aside + Vector2(2, 0))}) {
        for (const float dx : {0.f, 0.15f}) {
            for (const float dy : {0.15f, 0.05f}) {
                SCOPED_TRACE(format("{} at {}, {} from the bed's middle", name, dx, dy));
                carry(name, line + Vector2(dx, dy));
                EXPECT_TRUE(placeOf(name).ends_with("/Bed")) << "It lies on " << placeOf(name);
                EXPECT_LT(thing(name).position3D().z, body()) << "It is drawn behind the wagon's body.";
                carry(name, away);
            }
        }
    }
}

// What is let go low over the wagon, with its bottom just above the road, rides in it showing at least its upper half
// above the wagon's side, and nothing of it below the side: it sat as deep as it was let go, so that the side hid most
// of a sock and of a ball, and all but the handle of a bag, whose bottom showed between the wheels.
TEST_F(HomeTest, WhatIsLetGoJustAboveTheRoadIntoTheWagonShowsItsUpperHalfAboveTheSide) {
    open("HomeGroundFloor", 2.7f);
    stepSeconds(3); // The wagon drives in.
    const engine::SceneObject* bed = &wagonBed();
    const Vector2 line(bed->transform().position());
    // The side, as drawn, reaches from about 0.26 to 0.64 above the road, which runs 0.7 below the bed's line.
    const float road = line.y - 0.7f;
    const MinMaxFloat side{road + 0.26f, road + 0.62f};
    // How many pixels of the screen it changes, as a share of those that it changes on the floor in the open.
    const auto pixelsOf = [](std::string_view name) {
        const std::vector<engine::Renderer*> own = thing(name).sceneObject().componentsInChildren<engine::Renderer>();
        const engine::Image with = engine::renderSystem().capture();
        for (engine::Renderer* picture : own) {
            picture->setEnabled(false);
        }
        const engine::Image without = engine::renderSystem().capture();
        for (engine::Renderer* picture : own) {
            picture->setEnabled(true);
        }
        return std::ranges::count_if(std::views::iota(std::size_t(0), with.pixels().size()), [&](std::size_t at) {
            const Color32 a = with.pixels()[at];
            const Color32 b = without.pixels()[at];
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
        });
    };
    const Vector2 aside = line + Vector2(-1.2f, -2);
    std::vector<std::pair<std::string, Vector2>> things{{"bag", aside}, {"sun_hat", aside + Vector2(0, -0.6f)}};
    // Each comes down where it lies clear of the other, and where a finger on its middle takes it.
    for (const char* kind : {"laundry/sock", "playroom/ball"}) {
        const auto later = static_cast<float>(things.size() - 2);
        const Vector2 at = aside + Vector2(1.1f + 0.7f * later, -0.6f * later);
        const auto made = Spawning::Spawn(Vector3(at, 0), {kind}, commonArgs(), {.fall = true});
        ASSERT_TRUE(made);
        things.emplace_back(nameOf(made->interactableInit()), at);
    }
    stepSeconds(1.5f);
    for (const auto& [name, away] : things) {
        SCOPED_TRACE(name);
        carry(name, away);
        const auto inTheOpen = static_cast<float>(pixelsOf(name));
        ASSERT_GT(inTheOpen, 0) << "It is not seen on the floor.";
        const float half = thing(name).currentSortingData().collisionSize2D().y / 2;
        for (const float dx : {-0.5f, 0.4f}) {
            carry(name, Vector2(line.x + dx, road + 0.08f + half));
            EXPECT_TRUE(placeOf(name).ends_with("/Bed")) << "It lies on " << placeOf(name);
            EXPECT_GE(middleOf(name).y, side.max) << "Its middle is hidden behind the side.";
            EXPECT_GE(middleOf(name).y - half, side.min - 0.03f) << "It shows below the side, between the wheels.";
            EXPECT_LE(middleOf(name).y - half, line.y) << "It floats above the bed.";
            // Seen, too: the box's upper half is not half of every picture, as of the bag with its handle on top.
            EXPECT_GE(static_cast<float>(pixelsOf(name)) / inTheOpen, 0.3f) << "It is hardly seen.";
            carry(name, away);
        }
    }
}

/// A child made in the character editor, who waits in the drawer's editor tab.
class SlotChildTest : public PeopleTest {
protected:
    static constexpr auto CHILD = "characters/child%character-editor-0";

    void configure(engine::ApplicationOptions& options) override {
        if (!std::exchange(_written, true)) {
            std::filesystem::create_directories(options.dataFolder);
            std::ofstream(options.dataFolder / "Save_CharacterEditorV2.dat")
                << R"([{"data":{"prefab":{"_address":)"
                   R"("characters/child"},"data":{"t":22,"e":{},"b":{},"f":{"voice_pitch":1.0},"p2":{"dolls/palettes/)"
                   R"(skin":"honey","dolls/palettes/hair":"brown","dolls/palettes/eyes":"dark"},"bp":{"build":{"s":)"
                   R"("dolls/builds/child"},"eyes":{"s":"dolls/eyes/round"},"hair":{"s":"dolls/hair/puffs"},)"
                   R"("features":{"s":"dolls/features/none"},"hat":{"s":"dolls/bare/hat"},"glasses":{"s":"dolls/bare/)"
                   R"(glasses"},"top":{"s":"dolls/bare/top"},"bottom":{"s":"dolls/bare/bottom"},"dress":{"s":"dolls/)"
                   R"(bare/dress"},"shoes":{"s":"dolls/bare/shoes"},"glove_left":{"s":"dolls/bare/glove_left"},)"
                   R"("glove_right":{"s":"dolls/bare/glove_right"},"mouth":{"s":"dolls/mouths/plain"}}},)"
                   R"("lastModificationAt":638844552656833330},"locationType":"NotPlaced","placedInSceneAddress":""}])";
        }
    }
    /// Opens the drawer on its editor tab.
    void showTheEditorTab() {
        player.tap("DrawerButton");
        stepSeconds(1);
        player.tap("Tab_characterEditorTab");
        stepSeconds(1);
    }
    /// Takes her picture out of the open tab, up over the floor above the drawer, where she lands.
    void takeHerOut(float x) {
        player.drag("EditedCharacter0", Vector2(screen({x, 0}).x, 420));
        stepSeconds(1.5f);
    }
    static bool isInTheWagon() { return placeOf(CHILD).ends_with("/Bed"); }
    /// How many records of her the files hold.
    static std::size_t recordsOfHer() {
        const std::string key = format(R"("id":"{}")", CHILD);
        std::size_t records = 0;
        for (const std::string& file : dataFolder().list()) {
            const std::string text = file.starts_with("Save_") ? *dataFolder().read(file) : "";
            for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
                ++records;
            }
        }
        return records;
    }

private:
    bool _written = false;
};

// Sent back into the drawer from the garden while she stood in Home, she stays in Home's file until Home is next
// opened. Taken out again in the garden and laid in the wagon, she rides in it to Home, where she is once, in the
// wagon, and Home's old copy of her is gone.
TEST_F(SlotChildTest, TakenFromHomeToTheGardenAndIntoTheWagonSheIsOnceInTheWagonInHome) {
    open("HomeGroundFloor", 0);
    stepSeconds(3); // The wagon drives in.
    showTheEditorTab();
    takeHerOut(-2);
    ASSERT_TRUE(find(CHILD));
    EXPECT_FALSE(thing(CHILD).hasSpecialLocation());
    // Let go over the other child, with the open drawer in front of the floor below, she stands on the floor near
    // there, and not in the wagon beside the lift, which is nearly as near and would take her off to the garden.
    EXPECT_TRUE(onTheFloor(CHILD)) << placeOf(CHILD);
    EXPECT_NEAR(thing(CHILD).position2D().x, -2, 1) << placeOf(CHILD);
    leave();

    visit("GardenLawn");
    stepSeconds(3);
    const Vector2 bed(wagonBed().transform().position());
    lookAt(bed.x);
    showTheEditorTab();
    player.tap("SendBack");
    stepSeconds(1);
    EXPECT_FALSE(find(CHILD));
    takeHerOut(bed.x + 2);
    ASSERT_TRUE(find(CHILD));
    player.tap("DrawerButton");
    stepSeconds(1);
    move(CHILD, bed + Vector2(0, 0.4f));
    ASSERT_TRUE(isInTheWagon()) << placeOf(CHILD);
    leave();
    // Home's file has her yet, and the wagon's.
    EXPECT_EQ(recordsOfHer(), 2U);

    visit("HomeGroundFloor");
    stepSeconds(3);
    EXPECT_EQ(test::countSpawned(commonArgs(), CHILD), 1U);
    EXPECT_TRUE(isInTheWagon()) << placeOf(CHILD);
    leave();
    EXPECT_EQ(recordsOfHer(), 1U);

    restart();
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(3);
    EXPECT_EQ(test::countSpawned(commonArgs(), CHILD), 1U);
    EXPECT_TRUE(isInTheWagon()) << placeOf(CHILD);
}

// The clothes put away upstairs stand on the boards they are put on, as a garment that a finger puts there does: the
// hats on the wardrobe, the dress on the chest of drawers and the shoes on the rack hang through none of them.
TEST_F(HomeTest, TheClothesPutAwayUpstairsStandOnTheirBoards) {
    showMap();
    visit("HomeFirstFloor");
    expectStandingOnTheirBoards({"clothes/garment%w_bobble_hat", "clothes/garment%w_party_hat",
                                 "clothes/garment%w_tutu", "clothes/garment%w_jumper", "clothes/garment%w_jeans",
                                 "clothes/garment%w_pleated_skirt", "clothes/garment%w_nurse_dress",
                                 "clothes/garment%w_trainers", "clothes/garment%w_wellies",
                                 "clothes/garment%w_strap_shoes", "clothes/garment%w_bunny_slippers"});
}

// The doctor sits at the reception desk; somebody taken out of the drawer and let go on her chair sits there instead,
// and she stands up beside it, where she hides neither him nor herself behind the desk.
TEST_F(PeopleTest, SomebodyLetGoOnTheDoctorsChairSitsThereInSightAndSheStandsBesideIt) {
    open("ClinicGroundFloor", -7.95f);
    ASSERT_EQ(placeOf("doctor"), "ReceptionChair");
    player.tap("DrawerButton");
    stepSeconds(1);
    ASSERT_TRUE(isInDrawer("dad"));
    const Vector2 seat = XY(thing("ReceptionChair").GetProperty<ICustomSnapperHolder>()->GetSnapParent().position());
    move("dad", seat + Vector2(0, 0.1f));
    player.tap("DrawerButton");
    stepSeconds(2);
    foldEmotionsMenu();
    EXPECT_EQ(placeOf("dad"), "ReceptionChair");
    EXPECT_NE(placeOf("doctor"), "ReceptionChair");
    const auto boxOf = [](std::string_view name) {
        return thing(name).currentSortingData().ToBounds(thing(name).transform());
    };
    // Whoever of the two is drawn behind the other shows most of the body.
    const bool sheIsBehind = thing("doctor").position3D().z > thing("dad").position3D().z;
    const std::string behind = sheIsBehind ? "doctor" : "dad";
    EXPECT_GE(shownOf(boxOf(behind), boxOf(sheIsBehind ? "dad" : "doctor")), 0.6f) << behind << " is hidden";
    expectInPlaceAfterRestart("ClinicGroundFloor", {"dad", "doctor"});
}
// What is drawn in front of somebody's hair hides it from a finger as it does from the eye: the blanket of the child's
// bed over the back of a baby's hair took her by the hair under it. Wherever only the boxes of her hair reach and
// nothing of her is seen near the finger, it does not take her, whatever her hair.
TEST_F(PeopleTest, HairHiddenUnderTheBlanketOfABedLiftsNobody) {
    std::vector<Handle<TovoSpineAnimationSkinAssetBase>> hairs;
    for (const std::string& hair :
         {"puffs", "tuft", "bob",    "long",  "curls",     "crop",  "bun",      "plaits", "ponytail", "swept", "fringe",
          "curl",  "afro", "mohawk", "spiky", "side_part", "waves", "pigtails", "locs",   "bowl",     "buzz"}) {
        hairs.push_back(engine::assets().load<TovoSpineAnimationSkinAssetBase>("dolls/hair/" + hair));
    }
    int hidden = 0;
    std::vector<std::string> taken;
    const auto touchHidden = [&](const std::string& who, const std::string& what) {
        foldEmotionsMenu();
        stepSeconds(0.3f);
        engine::SceneObject& her = thing(who).sceneObject();
        engine::SceneObject& figure = *her.find("Figure");
        const Sighting sight = sightingOf(figure);
        step();
        // The boxes of her hair, on the screen.
        Option<Rect> area;
        for (const engine::BoxCollider* box : her.componentsInChildren<engine::BoxCollider>()) {
            if (box->isActiveAndEnabled() && box->sceneObject().component<engine::DrawnShape>()) {
                const Bounds bounds = box->bounds();
                const Rect rect = Rect::fromMinMax(screen(XY(bounds.min())), screen(XY(bounds.max())));
                area = area ? Rect::fromMinMax(glm::min(area->min(), rect.min()), glm::max(area->max(), rect.max()))
                            : rect;
            }
        }
        ASSERT_TRUE(area) << what;
        const auto unseen = [&](int x, int y) {
            for (int dy = -4; dy <= 4; ++dy) {
                for (int dx = -4; dx <= 4; ++dx) {
                    if (sight.with.at(x + dx, y + dy) != sight.without.at(x + dx, y + dy)) {
                        return false;
                    }
                }
            }
            return true;
        };
        const auto isHers = [&](const Handle<engine::Collider>& collider) {
            return collider->sceneObject().isWithin(her);
        };
        const auto isHairBox = [&](const Handle<engine::Collider>& collider) {
            return collider->sceneObject().component<engine::DrawnShape>() != nullptr;
        };
        const Handle<IDraggable> lifted = thing(who).GetProperty<IDraggable>();
        const engine::Camera& camera = commonArgs().cameraController().MainCamera();
        for (int y = std::max(int(area->yMin()), 6); y <= std::min(int(area->yMax()), sight.with.size().y - 6);
             y += 2) {
            for (int x = std::max(int(area->xMin()), 6); x <= std::min(int(area->xMax()), sight.with.size().x - 6);
                 x += 2) {
                const auto here = engine::collisionWorld().overlapPoint(XY(camera.screenToWorld(Vector2(x, y))));
                if (std::ranges::none_of(here, isHers) || !unseen(x, y) ||
                    std::ranges::any_of(here, [&](const Handle<engine::Collider>& collider) {
                        return isHers(collider) && !isHairBox(collider);
                    })) {
                    continue;
                }
                ++hidden;
                if (location().interactionManager()->picksUpAt(0, Vector2(x, y)) == lifted) {
                    taken.push_back(format("{} at ({}, {})", what, x, y));
                }
            }
        }
    };
    showMap();
    eachInTheChildsBed({"characters/child", "characters/grown_up", "characters/elder", "characters/baby"},
                       [&](const std::string& who) {
                           BodyPart& hair = *TovoSpineBodyPartTag("hair").GetBodyPart(person(who));
                           for (const auto& skin : hairs) {
                               hair.SetSkin(skin, commonArgs().templatesCache());
                               person(who).skinsAreDirty = true;
                               touchHidden(who, format("{} with {}", who, skin->name()));
                           }
                       });
    EXPECT_GE(hidden, 100) << "points where only the boxes of somebody's hair reach and she is not seen";
    EXPECT_TRUE(taken.empty()) << "hair that is not seen is taken: " << format("{}", fmt::join(taken, ", "));
}

} // namespace

} // namespace dv::game
