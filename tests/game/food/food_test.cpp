// Slicing, bags, recipes, washing and burning, on the game's own food and dishes.

#include "core/geometry/boxes.h"
#include "engine/assets/asset_file.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/box_collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_picture.h"
#include "engine/text/text_mesh.h"
#include "game/clickables/clickable.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/food/burnable.h"
#include "game/food/burner_control.h"
#include "game/food/food_bag.h"
#include "game/food/recipes.h"
#include "game/food/washable.h"
#include "game/liquids/liquid_container.h"
#include "game/saving/spawning.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snapping.h"
#include "game/zones/interaction_zone.h"
#include "kit/tweening/flow_tween_manager.h"
#include "support/game/character_test.h"
#include "support/game/finger_test.h"

#include <gmock/gmock.h>

#include <map>
#include <ranges>

namespace dv::game {
namespace {

using testing::HasSubstr;
using Init = InteractableObjectBaseInit;

/// Where a piece's picture, as it is drawn now, shows ink: for each column of the world a pixel wide, the highest and
/// the lowest inked texel, in world units.
std::map<int, std::pair<float, float>> inkOf(const Init& piece) {
    // The sprite's SVG is rasterized afresh instead of reading the screen, so nothing drawn over
    // the piece can hide its ink. The piece needs a child called Picture with a SpriteRenderer.
    const auto* renderer = piece.sceneObject().find("Picture")->component<SpriteRenderer>();
    const AssetFile* file = engine::assets().findFile(renderer->sprite()->address() + ".svg");
    const engine::SvgPicture picture(file->read());
    const engine::Image image = picture.rasterize();
    // The size of one image pixel in the picture's own units, which need not be 1.
    const Vector2 texel = picture.size() / Vector2(image.size());
    std::map<int, std::pair<float, float>> columns;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Texels less than half opaque, such as the soft edge of an outline, don't count as
            // ink.
            if (image.at(x, y).a < 128) {
                continue;
            }
            // The rows of an image count from the bottom, and those of the picture from its top.
            const Vector2 authored =
                Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(image.height() - y) - 0.5f) * texel;
            // The picture's y grows downwards and the world's upwards, so y is subtracted from the
            // pivot while the pivot is subtracted from x. Dividing by the sprite's pixels per unit
            // then gives the renderer's local units.
            const Vector2 local = Vector2(authored.x - picture.pivot().x, picture.pivot().y - authored.y) /
                                  renderer->sprite()->pixelsPerUnit();
            const Vector3 world = renderer->transform().transformPoint(Vector3(local, 0));
            // Floor keeps columns left of zero apart from those right of it: -0.5 goes to column
            // -1, where a plain cast would give 0.
            const int column = static_cast<int>(std::floor(world.x * engine::PIXELS_PER_UNIT));
            // The first inked texel of a column sets both ends, and later ones only widen them. A
            // column without ink gets no entry.
            auto& [top, bottom] = columns.try_emplace(column, world.y, world.y).first->second;
            top = std::max(top, world.y);
            bottom = std::min(bottom, world.y);
        }
    }
    return columns;
}

// Runs the game's own food with settings whose actions write short notes into a book, so that a
// test can check which actions ran and in what order. The helpers lay objects out, stack them by
// snapping and hold tools with pointer 0; objects are looked up by name, so a test that reuses a
// name first gets rid of the earlier object or uses the reference that lay returns.
class FoodTest : public test::CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // The burn stages are listed out of order on purpose of the stage test, which expects them
        // ranked by burnLevel: 0, 0.3, 0.7. Stage 0 has start and end actions, the middle one
        // enter and exit actions, and the last one enter and end actions, so a note tells both the
        // stage and the kind of event.
        addFile("notes.assets.json", R"({
            "food": {"FoodSettings": {
                "sliceableZoneType": "food/kinds/sliceable", "cleaningZoneTypes": ["food/kinds/washable"],
                "surfaceTypeForCooking": "food/kinds/board", "foodSnapTypes": ["snap/types/Food"],
                "stainData": {"stainTemplate": "food/stain", "liquidColorsToExclude": ["food/drinks/water"], "minFallDistance": 1.5},
                "snapColliderOffsetMultiX": 0, "snapColliderOffsetMultiY": 0, "liquidStainDishesChance": 1,
                "sliceActions": [{"Note": "chop"}], "cleanActions": [{"Note": "shine"}],
                "stoppedCookingActions": [{"Note": "stopped"}]}},
            "burning": {"BurnableSettings": {
                "burnSnapTypes": ["snap/types/Cooking"], "burnSurfaceTypes": ["food/kinds/oven"],
                "spriteTintColors": ["#ffffff", "#000000"],
                "effectsOnPercentageBurned": [
                    {"burnLevel": 0.7, "onEnterStateActions": [{"Note": "burnt"}], "endBurningActions": [{"Note": "out"}]},
                    {"burnLevel": 0, "startBurningActions": [{"Note": "sizzle"}], "endBurningActions": [{"Note": "hush"}]},
                    {"burnLevel": 0.3, "onEnterStateActions": [{"Note": "brown"}], "onExitStateActions": [{"Note": "past"}]}]}},
            "twoStages": {"BurnableSettings": {"effectsOnPercentageBurned": [{"burnLevel": 0.5}, {"burnLevel": 0.2}]}}})");
        // This must be set before open() builds the location. A test that assigns locationMembers
        // again replaces both defaults.
        locationMembers =
            R"("GameController": {"defaultFoodStainData": "notes/food", "burnableSettings": "notes/burning"})";
    }

    void registerTypes(TypeRegistry& types) override {
        CharacterTest::registerTypes(types);
        types.add<test::Note>("Note");
    }
    // Reading empties the book, so each check sees just the notes written since the previous call.
    static std::string notes() { return std::exchange(app().local<test::Note::Book>().text, {}); }

    Init& lay(const std::string& address, float x) { return spawn(address, {x, GROUND_Y}); }
    // The object put onto must have an ICustomSnapperHolder, as it is dereferenced unchecked. A
    // failed ASSERT here leaves this helper but not the calling test, which goes on with the
    // pieces unstacked.
    void put(Init& object, Init& onto) {
        ASSERT_TRUE(
            SnappingExts::TrySnappingSomethingOnIt(*onto.GetProperty<ICustomSnapperHolder>(), object, commonArgs()));
        step(2);
    }
    void put(std::string_view name, std::string_view onto) { put(object(name), object(onto)); }
    /// Takes it off, and puts it on the ground to one side.
    void lift(std::string_view name) {
        // It is freed from its holder before it is moved, and then has to fall to find the ground
        // by itself. Whatever is stacked on it is not touched here.
        SnappingExts::UnsnapThisFromEverything(object(name));
        object(name).getTransform().SetPosition3D({-2, GROUND_Y, 0});
        object(name).TryFalling(Spawning::FALL_ANYWAY);
        settle();
    }
    /// What is stacked on it, upwards. Sliced food ends in a slash.
    std::string stackOn(std::string_view name) const {
        // Climbs from holder to holder through the first snapped object of each, and ends at one
        // that has no holder or holds nothing. With two things side by side on a platter, the
        // second is not listed. A plate under a sliced tomato and a whole cookie would give
        // "tomato/ cookie".
        std::string text;
        for (Handle<Init> at = object(name);;) {
            const auto holder = at->GetProperty<ICustomSnapperHolder>();
            if (!holder || holder->TryGetSnappedInits().empty()) {
                return text;
            }
            at = holder->TryGetSnappedInits().front();
            const auto food = at->GetProperty<Food>();
            text += (text.empty() ? "" : " ") + at->name() + (food && food->isSliced() ? "/" : "");
        }
    }
    /// Picks the tool up, and returns as soon as it is in the other object's zone.
    void bring(const std::string& tool, std::string_view to) {
        // The pointer stays down when this returns, so the tool is still held in the zone and the
        // caller ends the hold with takeAway. The zone gets 60 frames to notice the tool.
        player.down(0, tool);
        step(15);
        player.move(0, screen(object(to).position2D() + Vector2(0, 0.05f)));
        ASSERT_TRUE(stepUntil([&] { return !property<IInteractionZone>(to).activeDraggables().value().empty(); }, 60));
    }
    void takeAway() {
        // The tool is moved out while still held and two frames pass, so it is dropped on open
        // ground and not on the object it was used on.
        player.move(0, screen({3.5f, GROUND_Y}));
        step(2);
        letGo();
    }
    bool isSliced(std::string_view name) const { return property<Food>(name).isSliced(); }
    float burnLevel(std::string_view name) const { return property<Burnable>(name).burnLevelRx().value().value(); }
};

TEST_F(FoodTest, EachPieceOfAPileRestsOnTheTopThatTheOneBelowShows) {
    // Where one piece stands on another, the columns of its foot (where its outline is lowest) meet the top of the
    // outline below with no gap between them. A piece goes onto the one below by the middle of its bottom area, 0.06
    // high, so that it stands 0.03 into it; beyond that, unless the pieces are drawn to sink in, they overlap by no
    // more than their outlines, half of each, and a pixel.
    constexpr float PIXEL = 1 / engine::PIXELS_PER_UNIT;
    constexpr float DEEPEST = 0.03f + 3.5f * PIXEL + PIXEL;
    // Plates nest, and a roll stands in the top of the one below, which is drawn as seen from above.
    const struct {
        const char* piece;
        bool sinksIn;
    } cases[] = {{"food/cake_slice", false},
                 {"food/bread_slice", false},
                 {"food/pancakes", false},
                 {"living_room/cup_sky", false},
                 {"living_room/lying_book_coral", false},
                 {"playroom/block_coral", false},
                 {"bathroom/toilet_roll", true},
                 {"living_room/plate_pink", true},
                 {"kitchen/plate_sky", true}};
    open();
    // Pairs stand 2.5 apart, with the upper piece laid 1 to the right before it is stacked, so
    // that neighbouring cases don't touch.
    float x = -5;
    for (const auto& [piece, sinksIn] : cases) {
        SCOPED_TRACE(piece);
        Init& lower = lay(piece, x);
        Init& upper = lay(piece, x + 1);
        put(upper, lower);
        settle();
        // A piece that lands gives a little squash.
        stepSeconds(1);
        // Makes sure the piece is still on the lower one after settling, as the comparison of
        // outlines means nothing otherwise.
        ASSERT_EQ(holderObjectOf(upper).get(), &lower);
        const auto below = inkOf(lower);
        const auto above = inkOf(upper);
        // The lowest ink of the whole upper piece, over all its columns.
        const float foot = std::ranges::min(above | std::views::values | std::views::elements<1>);
        std::vector<float> overlaps;
        for (const auto& [column, ink] : above) {
            // A column whose lowest ink is more than a pixel above the foot hangs over and does
            // not stand on anything, so it is left out. The column that set the foot passes this
            // check, so at least one overlap is collected for the median below.
            if (ink.second > foot + PIXEL) {
                continue;
            }
            const auto under = below.find(column);
            ASSERT_NE(under, below.end()) << "at column " << column;
            // The upper piece's lowest ink minus the lower one's highest ink: positive means
            // daylight between them, and up to a pixel of it is allowed for rounding to texels.
            EXPECT_LE(ink.second - under->second.first, PIXEL) << "a gap at column " << column;
            overlaps.push_back(under->second.first - ink.second);
        }
        // Takes the median, the upper one for an even count, so that a few columns with an odd
        // outline don't decide how deep the piece stands.
        std::ranges::nth_element(overlaps, overlaps.begin() + overlaps.size() / 2);
        if (!sinksIn) {
            EXPECT_LE(overlaps[overlaps.size() / 2], DEEPEST);
        }
        x += 2.5f;
    }
}

// The chop action runs as soon as the knife arrives, but the cut comes later: 5 frames leave the
// tomato whole, and 20 more on a second visit are enough.
TEST_F(FoodTest, AKnifeSlicesOnlyIfItStays) {
    open();
    lay("kitchen/plate_sky", 0);
    lay("food/tomato", 2);
    lay("kitchen/knife", 3.5f);
    put("tomato", "plate_sky");
    settle();
    bring("knife", "tomato");
    step(5);
    takeAway();
    EXPECT_EQ(notes(), "chop");
    EXPECT_FALSE(isSliced("tomato"));

    bring("knife", "tomato");
    step(20);
    EXPECT_EQ(stackOn("plate_sky"), "tomato/");
    // Sliced food lying on a plate does not dirty it yet; that happens when the last food is taken
    // off.
    EXPECT_TRUE(property<Washable>("plate_sky").IsClean());
    takeAway();
    reopen();
    // The slicing is saved as a flag, and loading must rebuild from it the sprite, the smaller
    // collider and the emptied zone types. With no types left, the zone takes no knife a second
    // time.
    EXPECT_THAT(savedText(), HasSubstr(R"({"t":20,"s":true})"));
    EXPECT_EQ(object("tomato").sceneObject().componentInChildren<SpriteRenderer>()->sprite()->name(), "tomato_sliced");
    EXPECT_EQ(object("tomato").sceneObject().component<BoxCollider>()->size(), Vector2(0.6f, 0.22f));
    EXPECT_TRUE(property<IInteractionZone>("tomato").GetTypes().empty());
}

// Putting one food on another slices both the carrier and the carried. When they part, bread
// becomes whole again while the apple stays cut.
TEST_F(FoodTest, StackingSlicesBothAndOnlyBreadTurnsBack) {
    open();
    lay("food/apple", 0);
    Init& lower = lay("food/bread_slice", 2);
    Init& upper = lay("food/bread_slice", 4);
    put(lower, object("apple"));
    put(upper, lower);
    EXPECT_TRUE(isSliced("apple"));
    EXPECT_EQ(stackOn("apple"), "bread_slice/ bread_slice/");

    SnappingExts::UnsnapThisFromEverythingAndFall(upper);
    EXPECT_FALSE(upper.GetProperty<Food>()->isSliced());
    EXPECT_EQ(stackOn("apple"), "bread_slice/");
    lift("bread_slice");
    EXPECT_FALSE(isSliced("bread_slice"));
    EXPECT_TRUE(isSliced("apple"));

    // On the board a slice of bread counts as sliced even with nothing above or below it.
    spawn("kitchen/board", {-4, -1.65f});
    drag("bread_slice", {-4, -1});
    EXPECT_TRUE(property<ISurface>("board").snappedObjects().at(0)->GetProperty<Food>()->isSliced());
}

// The bun names the cookie as the item that closes its stack. The search starts at the cookie and
// finds that setting at the bottom, below the pear.
TEST_F(FoodTest, TheTopOfASavedBunStaysOn) {
    addTemplate("bun", objectWith("food/dough", R"("Food": {"isStackWithItemOnTop": "food/cookie"})"));
    open();
    lay("bun", 0);
    lay("food/pear", 2);
    lay("food/cookie", 4);
    put("pear", "bun");
    put("cookie", "pear");
    EXPECT_EQ(Food::FindTopItemHolderDataAtTheBottomOfStack(object("cookie"))->second.addressStr(), "food/cookie");
    reopen();
    // After loading, the closing cookie can no longer be picked up, while the pear beneath it
    // still can.
    EXPECT_FALSE(property<IDraggable>("cookie").IsInteractable());
    EXPECT_TRUE(property<IDraggable>("pear").IsInteractable());
}

// Three drops, one cause changed at a time: whole from high up, sliced from less than the
// minFallDistance of 1.5, then sliced from high up. The last alone leaves a stain, which the count
// of one and its place near x = 4 confirm.
TEST_F(FoodTest, OnlySlicedFoodThatFallsFarLeavesAStain) {
    open();
    lay("food/tomato", 0);
    drag("tomato", {0, 2});
    property<Food>("tomato").Slice();
    drag("tomato", {2, -1.5f});
    EXPECT_TRUE(objects("stain").empty());
    drag("tomato", {4, 2});
    // The colour is read before reopening, so the saved stain is compared with the food it came
    // from.
    const Color tomato = property<Food>("tomato").GetColor();
    reopen();
    ASSERT_EQ(objects("stain").size(), 1u);
    EXPECT_TRUE(object("stain").IsSnappedToSurface());
    EXPECT_NEAR(object("stain").position2D().x, 4, 0.3);
    EXPECT_EQ(object("stain").sceneObject().componentInChildren<Renderer>()->properties().get<Color>(MAIN_COLOR),
              Some(tomato));
}

// The second tap comes before the burst is over and must not start another, which would give eight
// slices. No slice exists right after the taps; they come within the next second.
TEST_F(FoodTest, AFreeBagBurstsOnceIntoWholePieces) {
    open();
    lay("food/bread", 0);
    EXPECT_EQ(property<FoodBag>("bread").GetColor(), Color::fromHex(0xe2a562));
    tap("bread");
    tap("bread");
    EXPECT_TRUE(objects("bread_slice").empty());
    stepSeconds(1);
    EXPECT_TRUE(objects("bread").empty());
    ASSERT_EQ(objects("bread_slice").size(), 4u);
    for (const auto& piece : objects("bread_slice")) {
        EXPECT_FALSE(piece->GetProperty<Food>()->isSliced());
        EXPECT_TRUE(piece->IsSnappedToSurface());
        // The bag stood at x = 0, so this bounds how far the slices scatter.
        EXPECT_LE(std::abs(piece->position2D().x), 0.31f);
    }
}

TEST_F(FoodTest, ALoafTappedOnTheTableBurstsOntoTheTableAroundIt) {
    // As it stands in the kitchen: the loaf beside a plate, on the dining table's top. No slice falls through the
    // top to the floor behind the table, and none is kept clear of the loaf that is going, at the table's end. The
    // slices come down together, and each leaves at least half of each other in sight, also of one that lies between
    // two of them: those that find no room beside the loaf lie beyond the plate.
    open();
    spawn("kitchen/dining_table", {0, -3.1f});
    settle();
    spawn("kitchen/plate_sky", {-0.15f, -1.77f});
    Init& loaf = spawn("food/bread", {0.65f, -1.77f});
    settle();
    const Handle<ISurface> table = loaf.IsSnappedToSurface();
    ASSERT_TRUE(table);
    // Noted now because the loaf is gone once it has burst.
    const float x = loaf.position2D().x;
    tap("bread");
    stepSeconds(1);
    std::vector<float> xs;
    int besideTheLoaf = 0;
    for (const auto& piece : objects("bread_slice")) {
        EXPECT_TRUE(piece->IsSnappedToSurface() == table) << piece->position2D().x << ", " << piece->position2D().y;
        EXPECT_LT(std::abs(piece->position2D().x), 1.2f) << "It should not lie at the table's end.";
        // The comparison adds 1 for each slice within 0.5 of the loaf's old place.
        besideTheLoaf += std::abs(piece->position2D().x - x) < 0.5f;
        xs.push_back(piece->position2D().x);
    }
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_GE(besideTheLoaf, 2);
    // Each slice's stretch of the table, with what the others take of it together.
    const float width = objects("bread_slice").front()->currentSortingData().bottomArea2DSize().x;
    // Two slices overlap by the width less the distance of their middles: for a width of 0.6 and a
    // distance of 0.4, that is 0.2. Overlaps are added up over the other slices, so a slice half
    // hidden from the left and a little from the right fails too.
    for (const float middle : xs) {
        float covered = 0;
        for (const float other : xs) {
            if (other != middle) {
                covered += std::max(0.f, width - std::abs(other - middle));
            }
        }
        EXPECT_LE(covered, width / 2 + 0.01f) << "The slice at " << middle << " is mostly hidden.";
    }
}

// The dining table as it stands in the kitchen, with the jug and the plate on its top beside the loaf, whose four
// slices come down at once, where the loaf's burst scatters them there, with no room to lie side by side: the last
// comes to the table's front, where it is drawn in front of all, and still leaves each thing there, with what is
// drawn in front of it already, at least half in sight. Minded alone, it came to the front beside two slices that
// overlapped, and left only a quarter of the one behind in sight between them.
TEST_F(FoodTest, SlicesComingDownTogetherOnTheCrowdedTableLeaveEachThingThereHalfInSight) {
    open();
    spawn("kitchen/dining_table", {0, -3.1f});
    settle();
    spawn("kitchen/jug", {-0.95f, -1.77f});
    spawn("kitchen/plate_sky", {-0.15f, -1.77f});
    settle();
    const Handle<ISurface> table = object("plate_sky").IsSnappedToSurface();
    ASSERT_TRUE(table);
    std::vector<Handle<Init>> slices;
    // The slices are all spawned just above the table before any falls, so that each looks for its
    // place while the others are on their way down.
    for (const float x : {0.778f, 0.518f, 0.548f, 0.625f}) {
        const auto holder = Spawning::Spawn({x, -1.6f, 0}, {"food/bread_slice"}, commonArgs());
        ASSERT_TRUE(holder);
        slices.emplace_back(holder->interactableInit());
    }
    for (const Handle<Init>& slice : slices) {
        slice->TryFalling(Spawning::FALL_ANYWAY);
    }
    settle();
    // The picture's bounds in the world, flattened to x and y, since covering is judged as it is
    // seen from the front.
    const auto boxOf = [](const Init& thing) {
        const Bounds bounds = thing.currentSortingData().ToBounds(thing.transform());
        return MinMaxVector2{XY(bounds.min()), XY(bounds.max())};
    };
    for (const Handle<Init>& slice : slices) {
        EXPECT_TRUE(slice->IsSnappedToSurface() == table) << slice->position2D().x;
    }
    for (const Handle<Init>& each : table->snappedObjects()) {
        std::vector<MinMaxVector2> before;
        for (const Handle<Init>& other : table->snappedObjects()) {
            // A smaller z is nearer to the viewer, so these are the things drawn over this one.
            if (other != each && other->position3D().z < each->position3D().z) {
                before.push_back(boxOf(*other));
            }
        }
        // The boxes in front are taken together, so what two of them cover jointly counts. The jug
        // and the plate are held to the same half as the slices.
        EXPECT_GE(UncoveredShare(boxOf(*each), before), 0.5f)
            << each->sceneObject().name() << " at " << each->position2D().x;
    }
}

// Goes through four ways of opening a bag: food put on it, the bag put on food, a knife, and a
// drop on the board. A bag lying on a plate stays closed until one of these happens, which is why
// the pear and the knife have work to do.
TEST_F(FoodTest, ABagBecomesAStackWhereverItIsOpened) {
    const std::string slices = "bread_slice/ bread_slice/ bread_slice/ bread_slice/";
    open();
    lay("kitchen/plate_sky", -4);
    lay("food/bread", 0);
    lay("food/pear", 2);
    put("bread", "plate_sky");
    put("pear", "bread");
    EXPECT_EQ(stackOn("plate_sky"), slices + " pear/");

    // The first loaf has turned into slices, so the name bread is free again for this one.
    lay("food/bread", 0);
    lay("food/cookie", -2);
    put("bread", "cookie");
    EXPECT_EQ(stackOn("cookie"), slices);

    lay("kitchen/plate_sun", 0);
    lay("food/bread", 2);
    lay("kitchen/knife", 3.5f);
    put("bread", "plate_sun");
    settle();
    bring("knife", "bread");
    step(20);
    takeAway();
    EXPECT_EQ(stackOn("plate_sun"), slices);

    spawn("kitchen/board", {2, -1.65f});
    lay("food/bread", -1);
    drag("bread", {2, -0.5f});
    EXPECT_TRUE(objects("bread").empty());
    const LyingObjects lying = property<ISurface>("board").snappedObjects();
    // One object lies on the board, as the other three slices are stacked on the lowest and not on
    // the board itself.
    ASSERT_EQ(lying.size(), 1u);
    EXPECT_NEAR(lying.front()->position2D().y, object("board").position2D().y + 0.16f, 0.1);
    EXPECT_EQ(log.take("Surface already contains"), 0) << "The lowest piece is laid on the board once.";
}

// The pizza has room for one food and the cookie takes it. The bag must be refused before it
// opens, or its slices would have nowhere to go.
TEST_F(FoodTest, FoodWithNoRoomLeftTurnsABagAwayUnopened) {
    open();
    lay("food/pizza", 0);
    lay("food/cookie", 2);
    put("cookie", "pizza");
    lay("food/bread", -3);
    dragOnto("bread", "pizza");
    EXPECT_EQ(property<ICustomSnapperHolder>("pizza").TryGetSnappedInits().size(), 1u);
    EXPECT_EQ(stackOn("pizza"), "cookie");
    EXPECT_EQ(objects("bread").size(), 1u);
    EXPECT_TRUE(objects("bread_slice").empty());
}

// A marble can be snapped onto food holders but carries nothing itself. So the first one takes the
// plate, and the other three fall, as does the pear that had been put on the sack.
TEST_F(FoodTest, PiecesThatCannotBeStackedFall) {
    addTemplate("marble",
                objectWith("test/trinket", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Food"}]})"));
    addTemplate("sack", objectWith("food/bread", R"("FoodBag": {"items": ["marble"], "itemsToSpawn": 0})"));
    open();
    lay("kitchen/plate_sky", 0);
    lay("sack", 2);
    lay("food/pear", 4);
    put("sack", "plate_sky");
    put("pear", "sack");
    EXPECT_EQ(stackOn("plate_sky"), "marble");
    EXPECT_EQ(std::ranges::count_if(objects("marble"), [](auto& marble) { return bool(marble->IsSnappedToSurface()); }),
              3);
    EXPECT_TRUE(object("pear").IsSnappedToSurface());
}

// Two changes in the hand: chocolate on held dough turns it into a cookie, and slicing a held cake
// leaves a cake slice carrying the other three. The hand must end up with the new lowest object,
// not with the one that is gone.
TEST_F(FoodTest, WhatAHeldBagOrIngredientBecomesStaysInTheHand) {
    open();
    spawnDoll();
    const auto hold = [&](Init& item) {
        doll().holdAgain(*item.GetProperty<IHandHeld>(), HoldingHandSpine_3::CloserHand_Right,
                         doll().handHeldSnapType());
    };
    const auto inHand = [&] { return doll().itemsInHands().at(0)->init().name(); };
    hold(lay("food/dough", 3));
    put(lay("food/chocolate", 3), object("dough"));
    EXPECT_EQ(inHand(), "cookie");

    // Empties the hand before the cake is taken, so that index 0 of the held items is the cake.
    lift("cookie");
    hold(lay("food/cake", 3));
    property<FoodBag>("cake").SliceAction(commonArgs());
    step();
    EXPECT_EQ(inHand(), "cake_slice");
    EXPECT_EQ(stackOn("cake_slice"), "cake_slice/ cake_slice/ cake_slice/");
}

// Covers both orders of a pair, a pair without a recipe that simply stacks and slices, and things
// carried on the upper ingredient. A carried pear ends on the cookie, whereas a carried strawberry
// crafts again with that new cookie, so dough, chocolate and strawberry end as ice cream.
TEST_F(FoodTest, ARecipeWorksEitherWayUpAndTakesThePlaceOfTheLowerOne) {
    const struct {
        const char *lower, *upper, *carried, *result;
    } cases[] = {
        {"bread_slice", "cheese", nullptr, "sandwich"},   {"cheese", "bread_slice", nullptr, "sandwich"},
        {"toast_jam", "banana", nullptr, "toast_banana"}, {"toast_jam", "strawberry", nullptr, "toast_jam strawberry/"},
        {"dough", "chocolate", "pear", "cookie pear/"},   {"dough", "chocolate", "strawberry", "ice_cream"},
    };
    open();
    for (const auto& c : cases) {
        Init& plate = lay("kitchen/plate_sky", 0);
        Init& lower = lay(format("food/{}", c.lower), 2);
        Init& upper = lay(format("food/{}", c.upper), 4);
        put(lower, plate);
        // The carried food goes onto the upper ingredient first, so that it is there when the
        // recipe takes effect.
        if (c.carried) {
            put(lay(format("food/{}", c.carried), -2), upper);
        }
        put(upper, lower);
        EXPECT_EQ(stackOn("plate_sky"), c.result);
        // The next case lays a plate of the same name, and stackOn must find that one.
        Spawning::Destroy(plate, resolver(), Spawning::DeletePurpose::Destroy, 0);
        step();
    }
    // Crafting uses up both ingredients; none of them may be left behind in the location.
    EXPECT_TRUE(objects("dough").empty() && objects("cheese").empty() && objects("chocolate").empty());
}

// The book gives dough and egg in both orders for cake, which is accepted quietly, and then a
// pizza for the same pair, which is logged once and dropped.
TEST_F(FoodTest, SceneObjectsNeverCraftAndTheFirstOfTwoResultsStays) {
    addFile("book.asset.json", R"({"RecipesSO": {"recipes": [
        [["food/dough"], ["food/egg"], "food/cake"], [["food/egg"], ["food/dough"], "food/cake"],
        [["food/egg"], ["food/dough"], "food/pizza"]]}})");
    locationMembers = R"("GameController": {"recipes": "book"})";
    open(
        R"({"Display": {"extends": "food/dough", "position": [0, -2.5], "InteractableObjectHolder": {"addressType": "StaticObjectId"}}})");
    EXPECT_EQ(log.take("`food/dough` and `food/egg` already make `food/cake`"), 1);
    // The Display dough is part of the location and not spawned, so an egg on it stacks and is
    // sliced but makes no cake.
    lay("food/egg", 2);
    put("egg", "Display");
    EXPECT_EQ(stackOn("Display"), "egg/");
    // The same egg on spawned dough does craft, and the cake appears where the dough lay, at x =
    // 4.
    put(object("egg"), lay("food/dough", 4));
    ASSERT_EQ(objects("cake").size(), 1u);
    EXPECT_TRUE(object("cake").IsSnappedToSurface());
    EXPECT_NEAR(object("cake").position2D().x, 4, 0.01);
}

// With room for two foods, lifting the tomato leaves the plate clean because the pear is still on
// it. The pear, being last, gives the dirt its colour.
TEST_F(FoodTest, APlateIsLeftDirtyByItsLastFoodAndASpongeMustStayToCleanIt) {
    addTemplate("platter", objectWith("kitchen/plate_sky", R"("SnapperHolder": {"simultaneouslySnapped": 2})"));
    open();
    lay("platter", 0);
    lay("kitchen/sponge", 3.5f);
    for (const std::string name : {"tomato", "pear"}) {
        lay("food/" + name, -3).GetProperty<Food>()->Slice();
        put(name, "platter");
    }
    lift("tomato");
    EXPECT_TRUE(property<Washable>("platter").IsClean());
    lift("pear");
    reopen();
    const Color pear = property<Food>("pear").GetColor();
    EXPECT_EQ(property<Washable>("platter").dirtyColor().value(), Some(pear));
    const SceneObject& smears = *object("platter").sceneObject().find("Smears");
    EXPECT_TRUE(smears.isActiveInHierarchy());
    EXPECT_EQ(smears.component<SpriteRenderer>()->color(), pear);

    // Half a second of wiping and then 0.9 more would be enough if the time added up, but leaving
    // the zone starts it over. The smears go between 0.9 and 1.1 seconds of one unbroken stay.
    bring("sponge", "platter");
    stepSeconds(0.5f);
    takeAway();
    bring("sponge", "platter");
    stepSeconds(0.9f);
    EXPECT_TRUE(smears.isActiveInHierarchy());
    stepSeconds(0.2f);
    EXPECT_FALSE(smears.isActiveInHierarchy());
    // One note in all, so the wiping that was broken off ran no clean actions.
    EXPECT_EQ(notes(), "shine");
}

// A tap on this mug washes and empties it, waits a second and then soils it in green, all aimed at
// the mug itself.
TEST_F(FoodTest, AnyDrinkButWaterStainsItsGlassAndActionsWashOrSoilIt) {
    addTemplate("mug", objectWith("kitchen/glass", R"("Clickable": {"actions": [
        {"ChangeWashableState": {"target": ".", "state": {"clean": true, "emptyLiquidContainers": true, "playVisualEffects": true}}},
        {"TriggeredDelay": 1}, {"ChangeWashableState": {"target": ".", "state": {"dirtColor": "#00ff00"}}}]})",
                                  R"("WashableForwarder": {})"));
    open();
    lay("mug", 0);
    LiquidContainer& mug = property<LiquidContainer>("mug");
    const RxVal<Option<Color>> dirt = property<Washable>("mug").dirtyColor();
    // Water comes first because the check for a clean mug at the top of the loop would fail after
    // the red drink has stained it.
    for (const auto& [color, stains] : {std::pair(Color::fromHex(0x8ecbea), false), std::pair(Color(1, 0, 0), true)}) {
        mug.setState({LiquidsState::fullOf(color)});
        EXPECT_FALSE(dirt.value());
        // Drains until nothing more comes out; the stain is decided when the glass runs empty and
        // not while it is full.
        while (mug.drain(100)) {
        }
        EXPECT_EQ(dirt.value(), stains ? Some(color) : None);
    }

    // Full of red and already stained, so the wash has both to clean and to empty. Emptying it
    // this way must not leave a new stain.
    mug.setState({LiquidsState::fullOf({1, 0, 0})});
    tap("mug");
    step(5);
    EXPECT_TRUE(!dirt.value() && !mug.hasAnyLiquids());
    EXPECT_EQ(notes(), "shine");
    stepSeconds(1.1f);
    EXPECT_EQ(dirt.value(), Some(Color(0, 1, 0)));

    // A failing one is named with its settings.
    const std::string soiling = property<Clickable>("mug").actions()[2]->debugName();
    EXPECT_THAT(soiling, testing::StartsWith("ChangeWashableState(_target: "));
    // Values left out of the JSON show their defaults: the flags are False, the colour's alpha is
    // 1 and _isNonSkippable is True.
    EXPECT_THAT(soiling,
                testing::EndsWith(", _state: ChangeWashableStateForThis(_clean: False, _dirtColor: "
                                  "RGBA(0.000, 1.000, 0.000, 1.000), _playVisualEffects: False, "
                                  "_emptyLiquidContainers: False, _isNonSkippable: True), _isNonSkippable: True)"));
}

TEST_F(FoodTest, TheStageTheTintAndTheRecordFollowTheBurnLevel) {
    const BurnableSettings& settings = *assets().load<BurnableSettings>("notes/burning");
    const BurnableSettings& twoStages = *assets().load<BurnableSettings>("notes/twoStages");
    // A stage begins exactly at its level, so 0.29 is stage 0 and 0.3 is stage 1. Below the lowest
    // level the first stage still applies: in twoStages 0.1 gives 0, although that stage is set at
    // 0.2.
    for (const auto& [stages, level, stage] :
         {std::tuple(&settings, 0.29f, 0), std::tuple(&settings, 0.3f, 1), std::tuple(&settings, 0.69f, 1),
          std::tuple(&settings, 1.f, 2), std::tuple(&twoStages, 0.1f, 0), std::tuple(&twoStages, 0.5f, 1)}) {
        EXPECT_EQ(stages->stageIndexAt(Percentage(level)), stage) << level;
    }

    addTemplate("red_dough", objectWith("food/dough", R"("Burnable": {"renderersToColor": ["Picture"],
        "spriteTintColorOverride": "#ff0000"})"));
    open();
    spawn("food/dough", {-3, GROUND_Y});
    spawn("red_dough", {3, GROUND_Y});
    const Burnable& dough = property<Burnable>("dough");
    const Burnable& red = property<Burnable>("red_dough");
    // The override replaces the last tint, so the blend runs from white to red and halfway is (1,
    // 0.5, 0.5). Levels above 1 are held at 1, as the next check shows with 1.4.
    EXPECT_EQ(red.SpriteTintColor(settings, Percentage(0.5f)), Color(1, 0.5f, 0.5f, 1));
    EXPECT_EQ(red.SpriteTintColor(settings, Percentage(1.4f)), Color(1, 0, 0, 1));
    EXPECT_EQ(dough.SpriteTintColor(settings, Percentage(0.5f)), settings.GetSpriteTintColor(Percentage(0.5f)));

    const auto record = [](const Burnable& burnable) {
        return SerializedInteractableConverter::WriteJson(burnable.CreateSaveData()).write();
    };
    // A level of 0 is left out of the record, and reading a record without it gives 0 back.
    EXPECT_EQ(record(dough), R"({"t":17})");
    const auto restored = [](std::string_view json) {
        const auto data = SerializedInteractableConverter::ReadJson(Json::parse(json));
        return std::dynamic_pointer_cast<const BurnableSaveData>(data)->burnLevel.value();
    };
    EXPECT_EQ(restored(R"({"t":17})"), 0);
    EXPECT_EQ(restored(R"({"t":17,"b":0.25})"), 0.25f);
}

TEST_F(FoodTest, FoodInAPanBurnsThroughItsStagesWhileTheHobIsLit) {
    open(R"({"Stove": {"extends": "kitchen/stove", "position": [0, -2.5]}})");
    lay("kitchen/frying_pan", 3);
    lay("food/dough", 5);
    put("frying_pan", "LeftHob");
    put("dough", "frying_pan");
    stepSeconds(1);
    tap("LeftHob/Knob");
    stepSeconds(0.4f);
    // Burning starts about half a second after the hob is lit, so at 0.4 seconds nothing has
    // happened.
    EXPECT_EQ(burnLevel("dough"), 0);
    EXPECT_EQ(notes(), "");
    stepSeconds(1.6f);
    // 2 seconds less the half-second delay leaves 1.5 of burning at 0.3 a second, thus 0.45. That
    // is past 0.3, so the second stage is entered, and the first stage's end action runs after the
    // new stage's enter action.
    EXPECT_NEAR(burnLevel("dough"), 0.45, 0.02);
    EXPECT_EQ(notes(), "sizzle brown hush");

    const float level = burnLevel("dough");
    reopen();
    EXPECT_NEAR(burnLevel("dough"), level, 0.03);
    // Loading runs the enter action of the restored stage again, and the book marks that note
    // differently from a first entry.
    EXPECT_THAT(notes(), testing::EndsWith("brown!"));
    ASSERT_TRUE(stepUntil([&] { return burnLevel("dough") == 1; }, 180));
    // Leaving the middle stage is noted before the last one is entered.
    EXPECT_EQ(notes(), "past burnt");
    EXPECT_EQ(property<Food>("dough").GetColor(), Color::black());
    // Putting the fire out runs the end action of the current stage, and after it the food's own
    // stopped actions.
    tap("LeftHob/Knob");
    step(2);
    EXPECT_EQ(notes(), "out stopped");
}

TEST_F(FoodTest, FoodOnAHobWaitsForTheDelayAndTheFramesEndAndNeverStartsAgainOnceBurntThrough) {
    open(R"({"Stove": {"extends": "kitchen/stove", "position": [0, -2.5]}})");
    lay("kitchen/frying_pan", 3);
    lay("food/dough", 5);
    put("frying_pan", "LeftHob");
    tap("LeftHob/Knob");
    put("dough", "frying_pan");
    stepSeconds(0.3f);
    // Taken off within the delay, the dough has not begun to burn, so no start or end action may
    // run later.
    lift("dough");
    stepSeconds(1);
    EXPECT_EQ(burnLevel("dough"), 0);
    EXPECT_EQ(notes(), "");

    put("dough", "frying_pan");
    stepSeconds(0.7f);
    EXPECT_EQ(notes(), "sizzle");
    // A key given and taken back in one frame is one change, to the heat it had: burning starts over, and does not end.
    property<Burnable>("dough").Disable("lid");
    property<Burnable>("dough").Enable("lid");
    step(2);
    // The first stage's end action runs, but "stopped" does not appear, so the cooking as a whole
    // is not taken as over.
    EXPECT_EQ(notes(), "hush");
    stepSeconds(0.6f);
    EXPECT_EQ(notes(), "sizzle");
    // Jumps from the first stage straight to the last. The middle stage is skipped, so neither its
    // enter nor its exit action is noted.
    property<Burnable>("dough").SetStateFromSave(BurnableSaveData(Percentage(1)));
    step(2);
    EXPECT_EQ(notes(), "burnt hush");
    // Burnt through, it stays on the fire until the fire goes out, and a new fire does nothing to it.
    stepSeconds(1);
    EXPECT_EQ(notes(), "");
    tap("LeftHob/Knob");
    step(2);
    EXPECT_EQ(notes(), "out stopped");
    // Lit and put out once more: with the level at 1 there is nothing left to burn, and no action
    // runs for either change.
    tap("LeftHob/Knob");
    stepSeconds(1);
    tap("LeftHob/Knob");
    step(2);
    EXPECT_EQ(notes(), "");
    EXPECT_EQ(burnLevel("dough"), 1);
}

TEST_F(FoodTest, BurningFollowsTheBurnersSpeedAndStopsOutOfSightOrWhileBlocked) {
    open(format(R"({{"Grill": {}}})", objectWith("test/table", R"("Surface": {"surfaceTypes": ["food/kinds/oven"]},
        "BurnerControl": {"toggleClickable": {"defaultState": true}, "burnSpeedMultiplier": 0},
        "Clickable": {"actions": [{"ChangeBurnerControlSpeed": [".", 0.5]}]})",
                                                 R"("position": [-9, -2.5], "BurnerControlForwarder": {})")));
    lookAt(-7.6f);
    spawn("food/dough", {-9, 0});
    Burnable& dough = property<Burnable>("dough");
    // The first 0.6 seconds let the start delay run out, so that the measured second is one of
    // steady burning, if it burns at all.
    const auto gainInASecond = [&] {
        stepSeconds(0.6f);
        const float before = burnLevel("dough");
        stepSeconds(1);
        return burnLevel("dough") - before;
    };
    // The grill is on from the start but its multiplier is 0, so the level stands still until the
    // tap sets it to 0.5.
    EXPECT_EQ(gainInASecond(), 0);
    player.tap(screen({-8.3f, -2}));
    EXPECT_NEAR(gainInASecond(), 0.15, 0.01);

    // Blocks with the same key are counted: two calls to Disable need two to Enable, and after the
    // first the dough is still blocked.
    dough.Disable("lid");
    dough.Disable("lid");
    dough.Enable("lid");
    EXPECT_EQ(gainInASecond(), 0);
    dough.Enable("lid");
    lookAt(7.6f);
    EXPECT_EQ(gainInASecond(), 0);
    lookAt(-7.6f);
    EXPECT_NEAR(gainInASecond(), 0.15, 0.01);

    // It may be eaten while it burns.
    notes();
    // By now it has burnt twice for about 1.1 seconds at 0.15, which makes about 0.33 and puts it
    // in the middle stage. Destroying it runs that stage's exit action.
    Spawning::Destroy(object("dough"), resolver(), Spawning::DeletePurpose::Destroy, 0);
    stepSeconds(1);
    EXPECT_EQ(notes(), "past");
}

TEST_F(FoodTest, FoodInOnePanSharesThePansHeatWhereverThePanGoes) {
    open(format(R"({{"Stove": {{"extends": "kitchen/stove", "position": [0, -2.5]}}, "Grill": {}}})",
                objectWith("test/table", R"("Surface": {"surfaceTypes": ["food/kinds/oven"]},
        "BurnerControl": {"toggleClickable": {"defaultState": true}, "burnSpeedMultiplier": 3})",
                           R"("position": [-9, -2.5])")));
    lay("kitchen/frying_pan", 3);
    lay("food/dough", 5);
    lay("food/cookie", 6);
    put("dough", "frying_pan");
    put("cookie", "dough");
    put("frying_pan", "LeftHob");
    // Two frames let a change of heat reach the food before the speeds of the dough and the cookie
    // are read. A speed of -1 means no heat at all, as opposed to a burner at speed 0.
    const auto speeds = [&] {
        step(2);
        return std::pair(property<Burnable>("dough").currentBurnSpeed(),
                         property<Burnable>("cookie").currentBurnSpeed());
    };
    EXPECT_EQ(speeds(), std::pair(-1.f, -1.f));
    // The cookie finds the heat through the dough, and both through the pan: each of them works it out once.
    for (const std::string_view name : {"cookie", "dough", "frying_pan"}) {
        EXPECT_EQ(Burnable::knownBurnConditionsOf(object(name)).size(), 1) << name;
    }
    // The hob supplies the heat but has no burn condition worked out for itself.
    EXPECT_TRUE(Burnable::knownBurnConditionsOf(object("LeftHob")).empty());
    // Kept to compare at the end: after all the moves the pan must still use this same node and
    // not a new one.
    const auto pansHeat = Burnable::knownBurnConditionsOf(object("frying_pan")).front().node();

    tap("LeftHob/Knob");
    EXPECT_EQ(speeds(), std::pair(1.f, 1.f));
    property<BurnerControl>("LeftHob").SetSpeed(2);
    EXPECT_EQ(speeds(), std::pair(2.f, 2.f));
    lift("frying_pan");
    EXPECT_EQ(speeds(), std::pair(-1.f, -1.f));
    // The left hob is still lit, but the pan now stands on the unlit right one and must follow
    // that.
    put("frying_pan", "RightHob");
    EXPECT_EQ(speeds(), std::pair(-1.f, -1.f));
    tap("RightHob/Knob");
    EXPECT_EQ(speeds(), std::pair(1.f, 1.f));

    lift("frying_pan");
    // lift has put the pan down at x = -2, so it is carried on to the grill, whose burner is on
    // and three times as fast.
    object("frying_pan").getTransform().SetPosition3D({-9, 0, 0});
    object("frying_pan").TryFalling(Spawning::FALL_ANYWAY);
    settle();
    EXPECT_EQ(speeds(), std::pair(3.f, 3.f));
    // Without the pan the cookie loses its heat, while the dough left in the pan keeps it.
    lift("cookie");
    EXPECT_EQ(speeds(), std::pair(3.f, -1.f));
    put("cookie", "dough");
    EXPECT_EQ(speeds(), std::pair(3.f, 3.f));
    for (const std::string_view name : {"cookie", "dough", "frying_pan"}) {
        EXPECT_EQ(Burnable::knownBurnConditionsOf(object(name)).size(), 1) << name;
    }
    EXPECT_EQ(Burnable::knownBurnConditionsOf(object("frying_pan")).front().node(), pansHeat);
}

TEST_F(FoodTest, TheTillGivesEachThingItsOwnLastingPrice) {
    open(R"({"Till": {"extends": "cafe/till", "position": [0, -2.5]}})");
    const TextMesh& price = *sceneObject("Price").component<TextMesh>();
    // Puts the item on the till and gives the price 0.6 seconds to appear before it is read.
    const auto scan = [&](Init& item) {
        put(item, object("Till"));
        stepSeconds(0.6f);
        return price.text();
    };
    Init& apple = lay("food/apple", 3);
    std::set<std::string> prices{scan(apple)};
    const std::string first = price.text();
    for (int i = 0; i < 3; ++i) {
        prices.insert(scan(lay("food/pear", 3)));
    }
    // Four prices are drawn here, and they must not all be the same.
    EXPECT_GT(prices.size(), 1u);
    EXPECT_THAT(prices, testing::Each(testing::MatchesRegex("[0-8]\\.[0-8]9")));
    // The apple is scanned again after the pears, and its price must have stayed with it.
    EXPECT_EQ(scan(apple), first);
}

TEST_F(FoodTest, TheTillBeepsAndJumpsAtATapOnItsKeysAndPricesWhatIsDroppedOnItsScanner) {
    open(R"({"Till": {"extends": "cafe/till", "position": [0, -2.5]}})");
    // Looks through the audio sources of the loaded scenes for one that is playing a clip whose
    // address ends in beep.
    const auto beeping = [] {
        return std::ranges::any_of(app().scenes().components<AudioSource>(), [](const AudioSource* source) {
            return source->isPlaying() && source->clip() && source->clip()->address().ends_with("beep");
        });
    };
    auto& picture = sceneObject("Picture").requireComponent<kit::FlowTweenManagerV2>();
    const auto jumping = [&] { return picture.manager().isPlaying(); };
    player.tap(screen({0, -2.5f + 0.45f}));
    step(2);
    EXPECT_TRUE(beeping());
    EXPECT_TRUE(jumping());
    // Lets the beep and the jump pass before things are dropped on the till.
    stepSeconds(1);

    // Dropped on the keys, it is not priced; on the scanner, it is.
    const TextMesh& price = *sceneObject("Price").component<TextMesh>();
    lay("food/apple", 3);
    drag("apple", {0.2f, -2.5f + 0.3f});
    stepSeconds(0.6f);
    EXPECT_EQ(price.text(), "");
    // The scanner is at the till's left end, 0.88 from its middle; the drop before it, at 0.2 to
    // the right, was on the keys.
    drag("apple", {-0.88f, -2.5f + 0.4f});
    stepSeconds(0.6f);
    EXPECT_THAT(price.text(), testing::MatchesRegex("[0-8]\\.[0-8]9"));
}

} // namespace
} // namespace dv::game
