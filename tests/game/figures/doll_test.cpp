/*
 * Dresses a rigged doll from skins, palettes and builds and checks the result both in the mesh and
 * in captured pixels. A helper adds a doll, which becomes the fixture's current figure, and the
 * helpers for clothes, shared colours and slot areas all act on that one, so a test must measure a
 * doll before it adds the next or put the old handle back. Changes are made first, then frames are
 * stepped, then the screen is captured. Pixel checks take a slot's area from the live mesh, so
 * image and pose must belong together.
 */
#include "core/collections/sequences.h"
#include "figure_test.h"
#include "game/figures/separators.h"

#include <filesystem>

namespace dv::game {
namespace {

using namespace testing;
using test::Looks;

// The first colour of an entry, which most of a picture shows.
constexpr Color ROSE = Color::fromHex(0xffe2cf);
// Not the same value as the COCOA of skins_test.cpp, which ends in 4c: the doll and the puppet
// load palettes from different folders, so the constants of the two files must not be merged.
constexpr Color COCOA = Color::fromHex(0xb5764f);
constexpr Color CORAL = Color::fromHex(0xf47c6a);
constexpr Color SKY = Color::fromHex(0x8ecbea);
constexpr Color GINGER = Color::fromHex(0xdc8140);
constexpr Color LEAF = Color::fromHex(0xa5d67e);

/// The family's doll, on a screen eight units wide and four high: one authored pixel is one pixel of the screen.
class DollTest : public FigureTest {
protected:
    using Pixels = std::vector<Vector2Int>;

    void configure(engine::ApplicationOptions& options) override { options.screenSize = {800, 400}; }

    void SetUp() override {
        FigureTest::SetUp();
        // Half the view's height, so 400 pixels span 4 units, 100 pixels to a unit. With the
        // camera over (4, 2) the world's origin falls on pixel (0, 0), which lets `areaOf` turn a
        // position into a pixel by scaling alone. Moving the camera or resizing the screen breaks
        // that.
        camera->setOrthographicSize(2);
        camera->transform().setPosition({4, 2, -100});
    }

    /// Standing at `x`, dressed like a child of the house.
    TovoSpineAnimationInit& addDoll(float x, const std::string& build = "child") {
        // The doubled braces are the format string's way to write one: an `x` of 0.8 gives a
        // position of [0.8, 0.1]. `start` also makes this doll the current `figure`, so the calls
        // below dress the new one.
        start(test::makeObject(format(R"({{"extends": "dolls/doll", "position": [{}, 0.1]}})", x)));
        wear("builds/" + build);
        wear("eyes/round");
        wear("hair/tuft");
        wear("tops/star_tee", "cloth", "coral");
        wear("bottoms/shorts", "trousers", "denim");
        wear("shoes/trainers", "cloth", "coral");
        share("skin", "rose");
        share("hair", "ginger");
        share("eyes", "blue");
        // Applies the clothes and colours at once, so that a caller can read the mesh through
        // `piece` without a frame in between.
        figure->ForcedManualUpdate(tracker);
        return *figure;
    }

    template <class T>
    static Handle<T> doll(const std::string& address) {
        return OptionA(assets().load<T>("dolls/" + address)).GetOrThrow(address);
    }
    // The skin goes into the group that it names itself, which is how a test swaps the tuft for a
    // bob without taking anything off. Without a palette the choices stay empty, as for builds,
    // eyes and hair; hair is coloured through `share` instead.
    void wear(const std::string& address, const std::string& palette = "", const std::string& entry = "") {
        const auto skin = doll<TovoSpineAnimationSkinAsset>(address);
        PaletteChoices choices;
        if (!palette.empty()) {
            choices.set(doll<TovoAnimationColorsPalette>("palettes/" + palette), Index(entry));
        }
        figure->SetSkin(skin->group(), skin, std::move(choices));
    }
    void share(const std::string& palette, const std::string& entry) {
        figure->SetSharedColorPalette(doll<TovoAnimationColorsPalette>("palettes/" + palette), Index(entry));
    }

    /// What a slot of the last doll shows.
    Option<SkeletonMesh::Piece> piece(const std::string& slot) {
        // A name that the rig lacks throws here, so a misspelt slot cannot pass for an empty one.
        // None means only that the slot exists and has no piece in the mesh at the moment.
        const int index = figure->skeletonAnimation().rig()->findSlot(slot).GetOrThrow(slot);
        const auto pieces = figure->skeletonAnimation().mesh().pieces();
        const auto found = std::ranges::find(pieces, index, &SkeletonMesh::Piece::slot);
        return found == pieces.end() ? None : Some(*found);
    }

    /// The screen's pixels around what a slot of the last doll shows.
    Rect areaOf(const std::string& slot) {
        const auto shown = piece(slot);
        if (!shown) {
            return {};
        }
        // A piece's bounds are relative to the doll, so its position is added before scaling. A
        // doll at x = 4 with a piece from -0.3 to 0.3 covers the pixels from 370 to 430.
        const Vector2 at(figure->skeletonAnimation().component().transform().position());
        return Rect::fromMinMax((at + shown->min) * PIXELS_PER_UNIT, (at + shown->max) * PIXELS_PER_UNIT);
    }

    /// Those of them that look like the colour.
    Pixels pixelsOf(const Image& image, const std::string& slot, const Color& color) {
        const Rect area = areaOf(slot);
        const auto looksLike = Looks(color, 2);
        Pixels found;
        // Rounds outwards and clips to the picture: an area from 10.4 to 20.2 is searched from row
        // 10 to row 20. Rows and columns off the screen are left out, since `at` is asked only for
        // pixels inside.
        for (int y = std::max(0, FloorToInt(area.yMin())); y < std::min(image.height(), CeilToInt(area.yMax())); ++y) {
            for (int x = std::max(0, FloorToInt(area.xMin())); x < std::min(image.width(), CeilToInt(area.xMax()));
                 ++x) {
                if (looksLike.Matches(image.at(x, y))) {
                    found.emplace_back(x, y);
                }
            }
        }
        return found;
    }

    /// Lets the new look come, and saves the screen under the test's name and `what` when DV_PICTURES names a folder.
    Image look(std::string_view what) {
        // The frames pass before the capture, so whatever was worn or shared just before the call
        // is in the picture.
        step(2);
        const Image image = renderSystem().capture();
        if (const char* folder = std::getenv("DV_PICTURES")) {
            const std::string test = UnitTest::GetInstance()->current_test_info()->name();
            image.savePng(std::filesystem::path(folder) / format("{}_{}.png", test, what));
        }
        return image;
    }

    /// Each of the pixels looks like the colour.
    static Matcher<const Image&> Shows(const Pixels& pixels, const Color& color) {
        // Pixels and colour are captured by value, since the matcher is used after this function
        // has returned. An empty list of pixels matches every image, so a test has to check the
        // size of a list before it relies on this.
        return Truly([pixels, color](const Image& image) {
            return std::ranges::all_of(pixels, [&](Vector2Int at) { return looksLike(image, at, color); });
        });
    }
    static Matcher<const Image&> ShowsNone(const Pixels& pixels, const Color& color) {
        return Truly([pixels, color](const Image& image) {
            return std::ranges::none_of(pixels, [&](Vector2Int at) { return looksLike(image, at, color); });
        });
    }
    static bool looksLike(const Image& image, Vector2Int at, const Color& color) {
        return Looks(color, 2).Matches(image.at(at.x, at.y));
    }
};

TEST_F(DollTest, OneRigInFourBuildsSkinsAndPalettesWithABoardBetweenItsLayers) {
    std::vector<float> tops;
    // Reads the current figure, so it has to be called before the next `addDoll`. The bounds do
    // not include the doll's place on the screen, which makes the heights of different dolls
    // comparable.
    const auto heightOfHead = [&] { tops.push_back(piece("head")->max.y); };
    addDoll(0.8f, "baby");
    heightOfHead();
    addDoll(2.6f, "child");
    wear("hair/bob");
    wear("tops/stripes", "cloth", "sky");
    share("skin", "cocoa");
    share("hair", "black");
    heightOfHead();
    addDoll(4.6f, "elder");
    wear("hair/bun");
    wear("tops/cardigan", "cloth", "lilac");
    wear("bottoms/pleated_skirt", "trousers", "plum");
    share("skin", "honey");
    share("hair", "silver");
    heightOfHead();
    addDoll(6.6f, "grown_up");
    wear("hair/long");
    wear("tops/jumper", "cloth", "leaf");
    wear("bottoms/jeans", "trousers", "denim");
    wear("hats/sun_hat", "cloth", "sun");
    share("skin", "chestnut");
    share("hair", "blond");
    share("eyes", "green");
    look("dressed");
    heightOfHead();
    // Compares the sorted heights with the unsorted ones, which agree only if the dolls were added
    // from the smallest to the tallest: baby, child, elder, grown-up.
    EXPECT_THAT(tops, WhenSorted(ElementsAreArray(tops)));
    EXPECT_GT(tops[3], tops[0] * 1.5f);

    // A board held by the last doll: her arms are behind it, and her hands before it.
    const auto segments = figure->backing().allSeparatorSlotDatas_allocates();
    // An assertion that ends the test, because the next line indexes the fifth segment.
    ASSERT_EQ(segments.size(), 5);
    // The camera looks from z = -100, so a smaller z is nearer to it. The last segment goes to
    // -0.2 and the board below to -0.1, which puts the board behind that segment and before
    // whatever stays at 0.
    segments[4]->transform()->setLocalPosition({0, 0, -0.2f});
    const Rect hands = Rect::fromMinMax(glm::min(areaOf("hand_left").min(), areaOf("hand_right").min()),
                                        glm::max(areaOf("hand_left").max(), areaOf("hand_right").max()));
    // Ten pixels narrower than both hands together, so 5 at each end are left uncovered. Its
    // centre lies between the hands, where the board itself must be seen, while each hand must
    // still show some of its skin colour.
    show(whitePicture(static_cast<int>(hands.width) - 10, 40), Vector3(hands.center() / PIXELS_PER_UNIT, -0.1f), SKY);
    const Image held = look("holding");
    EXPECT_THAT(held.at(RoundToInt(hands.center().x), RoundToInt(hands.center().y)), Looks(SKY));
    EXPECT_THAT(pixelsOf(held, "hand_left", Color::fromHex(0x96603f)), Not(IsEmpty()));
    EXPECT_THAT(pixelsOf(held, "hand_right", Color::fromHex(0x96603f)), Not(IsEmpty()));
}

TEST_F(DollTest, ABuildHoldsInEveryFrameOfANewLook) {
    addDoll(4, "grown_up");
    step(2);
    const float height = piece("head")->max.y;
    const float width = piece("torso")->max.x;
    EXPECT_FALSE(piece("bump"));
    figure->SetBool(doll<TovoSpineBoolAsset>("variables/pregnant"), true);
    // A single frame, unlike the two before the first measurement: the build's height has to be
    // right in the very first frame after the switch, not only once things have settled.
    step();
    EXPECT_NEAR(piece("head")->max.y, height, 0.02f);
    // The waist has to grow by more than a tenth: from 0.20 it would have to pass 0.22.
    EXPECT_GT(piece("torso")->max.x, width * 1.1f);
    // A round belly shows in front of the top, in the top's own colour, and reaches below its hem.
    ASSERT_TRUE(piece("bump"));
    EXPECT_LT(piece("bump")->min.y, piece("top")->min.y);
    EXPECT_THAT(pixelsOf(look("expecting"), "bump", CORAL), SizeIs(Gt(300)));

    // Once the baby is born, the belly goes and the waist is slim again.
    figure->SetBool(doll<TovoSpineBoolAsset>("variables/pregnant"), false);
    step();
    EXPECT_FALSE(piece("bump"));
    EXPECT_NEAR(piece("torso")->max.x, width, 0.02f);
}

TEST_F(DollTest, TheSkinColourReachesEveryPartAndAGarmentsColourOnlyThatGarment) {
    addDoll(4);
    const Image rose = look("rose");
    std::map<std::string, Pixels> skin;
    for (const char* part : {"head", "arm_left", "arm_right", "hand_left", "hand_right", "leg_left", "leg_right"}) {
        // Away from the edges, where other colours blend in.
        skin[part] = Filter(pixelsOf(rose, part, ROSE), [&](Vector2Int at) {
            // Keeps a pixel only if its four direct neighbours have the colour too, which drops
            // the rim of each part.
            return std::ranges::all_of(
                std::array{Vector2Int(1, 0), Vector2Int(-1, 0), Vector2Int(0, 1), Vector2Int(0, -1)},
                [&](Vector2Int step) { return looksLike(rose, at + step, ROSE); });
        });
        // Guards the checks below, which would hold for an empty list whatever the picture showed.
        EXPECT_THAT(skin[part], SizeIs(Gt(20))) << part;
    }
    const Pixels top = pixelsOf(rose, "top", CORAL);
    const Pixels sleeve = pixelsOf(rose, "sleeve_left", CORAL);
    const Pixels shoe = pixelsOf(rose, "shoe_left", CORAL);
    EXPECT_THAT(top, SizeIs(Gt(500)));
    EXPECT_THAT(sleeve, SizeIs(Gt(20)));
    EXPECT_THAT(shoe, SizeIs(Gt(20)));

    share("skin", "cocoa");
    const Image cocoa = look("cocoa");
    for (const auto& [part, pixels] : skin) {
        EXPECT_THAT(cocoa, Shows(pixels, COCOA)) << part;
        // The saved pixels leave out the rim, so this searches the part's whole area again: no
        // spot of the old colour may be left anywhere in it.
        EXPECT_THAT(pixelsOf(cocoa, part, ROSE), IsEmpty()) << part;
    }
    EXPECT_THAT(cocoa, Shows(top, CORAL));
    EXPECT_THAT(cocoa, Shows(shoe, CORAL));

    wear("tops/star_tee", "cloth", "sky");
    const Image sky = look("sky_top");
    EXPECT_THAT(sky, Shows(top, SKY));
    // The sleeve is another slot but belongs to the same skin as the top, so one choice has to
    // colour both.
    EXPECT_THAT(sky, Shows(sleeve, SKY));
    EXPECT_THAT(sky, Shows(shoe, CORAL)) << "the shoes have a choice of their own in the same palette";
    for (const auto& [part, pixels] : skin) {
        EXPECT_THAT(sky, Shows(pixels, COCOA)) << part;
    }
}

TEST_F(DollTest, OnePictureShowsEightColoursOfItsOwn) {
    const auto rainbow = doll<TovoAnimationColorsPalette>("palettes/rainbow");
    const auto stripesDownTheSide = [&](const Image& image) {
        // Down the middle, from the collar, the runs of the colours that the jumper may have.
        const Rect area = areaOf("top");
        const int x = RoundToInt(area.center().x);
        std::vector<Color32> runs;
        Color32 last;
        int length = 0;
        // Walks downwards, since y grows towards the top of the screen, so the colours come out in
        // the order from collar to hem.
        for (int y = CeilToInt(area.yMax()) - 1; y >= FloorToInt(area.yMin()); --y) {
            const Color32 pixel = image.at(x, y);
            // The first pixel gives a length of 1 whether or not it equals the initial `last`, so
            // that starting value does not matter.
            length = pixel == last ? length + 1 : 1;
            last = pixel;
            // A colour counts once, when its run reaches exactly 3 pixels, so blended rows of one
            // or two between stripes are skipped. A A A A b B B B yields A, B; the same colour on
            // both sides of a blended row is not listed twice.
            if (length == 3 && (runs.empty() || runs.back() != pixel)) {
                runs.push_back(pixel);
            }
        }
        // Keeps exact matches with a colour of any entry, not only the chosen one. A stripe that
        // took its colour from the other doll's entry would therefore stay in the list and fail
        // the comparison.
        return Filter(runs, [&](Color32 run) {
            return std::ranges::any_of(rainbow->entriesPairsInSerializedOrder_slow(), [&](const auto& pair) {
                return std::ranges::any_of(ColorEntry::CHANNELS, [&](ColorEntry::ChannelId channel) {
                    return Color32::from(pair.second->GetColor(channel)) == run;
                });
            });
        });
    };
    const auto channelsOf = [&](const std::string& entry) {
        return ToVector(ColorEntry::CHANNELS, [&](ColorEntry::ChannelId channel) {
            return Color32::from(rainbow->Get(Index(entry))->GetColor(channel));
        });
    };

    addDoll(2);
    wear("bottoms/shorts", "trousers", "moss");
    wear("tops/rainbow_jumper", "rainbow", "bright");
    const Image bright = look("bright");
    EXPECT_THAT(stripesDownTheSide(bright), ElementsAreArray(channelsOf("bright")));
    const auto brightDoll = figure;
    addDoll(6);
    wear("bottoms/shorts", "trousers", "moss");
    wear("tops/rainbow_jumper", "rainbow", "sea");
    const Image both = look("bright_and_sea");
    EXPECT_THAT(stripesDownTheSide(both), ElementsAreArray(channelsOf("sea")));
    // `areaOf` follows `figure`, so the first doll has to be made current again before her column
    // is read from the same picture. This shows that dressing the second doll left her colours
    // alone.
    figure = brightDoll;
    EXPECT_THAT(stripesDownTheSide(both), ElementsAreArray(channelsOf("bright")));
}

TEST_F(DollTest, AHatFlattensTheHairThatItCovers) {
    addDoll(4);
    const Image bare = look("bare");
    const Pixels tuft = pixelsOf(bare, "hair_top", GINGER);
    EXPECT_THAT(tuft, SizeIs(Gt(50)));

    wear("hats/cap", "cloth", "leaf");
    const Image capped = look("cap");
    // The covered part has no piece at all, so it is gone from the mesh and not merely hidden
    // behind the cap.
    EXPECT_FALSE(piece("hair_top"));
    EXPECT_TRUE(piece("hair_front") && piece("hat"));
    EXPECT_THAT(pixelsOf(capped, "hair_front", GINGER), SizeIs(Gt(50)));
    EXPECT_THAT(pixelsOf(capped, "hat", LEAF), SizeIs(Gt(100)));

    wear("hats/crown", "cloth", "sun");
    look("crown");
    // The crown takes the cap's place, and the hair that the cap removed has to be back, so the
    // removal may not outlast the hat that asked for it.
    EXPECT_TRUE(piece("hair_top") && piece("hat")) << "a crown is no hat";
}

} // namespace
} // namespace dv::game
