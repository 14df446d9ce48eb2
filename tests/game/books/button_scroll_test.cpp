/*
 * Opens small locations holding a ButtonScroll and checks how its index, its content's position
 * and the shown objects change together. The picture book wraps round at its ends and swaps whole
 * pages, while the shelf wall moves its content by a fixed step and stops at either end. Tests
 * turn them by touch, by a tap action or straight through setIndex, then let time pass and read
 * the scene. A turn takes time, so a check after a step or two sees the slide under way, and one
 * after a longer wait sees it at rest.
 */
#include "engine/render/sprite_renderer.h"
#include "game/books/button_scroll.h"
#include "game/surfaces/surface_interface.h"
#include "kit/buttons/ui_button.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

// Just the sign of this reaches a check: the content's x is multiplied by it and the product must
// be positive, so the exact length of the slide is not pinned down.
constexpr float PAGE_WIDTH = 1.3f;

/// The picture book of the game, with changes. Home spawns its book, which the room editor moves; here it is placed
/// in the scene by its name, which its pages do not mind.
std::string book(std::string_view name, std::string_view scrollFields = "", float x = 0) {
    // Doubled braces come out of format as single ones. The result is one named member, not a
    // whole object, so callers join several with commas and put the outer braces round them. With
    // empty scrollFields the ButtonScroll object is empty and this text overrides none of its
    // fields.
    return format(R"("{}": {{"extends": "/books/picture_book", "position": [{}, -3],
        "InteractableObjectHolder": {{"addressType": "StaticObjectId",
            "interactableObject": {{"properties": {{"ButtonScroll": {{{}}}}}}}}}}})",
                  name, x, scrollFields);
}

class BookTest : public test::LocationTest {
protected:
    ButtonScroll& scroll(std::string_view name = "Book") const { return *object(name).GetProperty<ButtonScroll>(); }
    SceneObject& part(std::string_view book, std::string_view path) const { return *sceneObject(book).find(path); }
    // Asks for the whole chain of parents, so a page that is active itself under an inactive
    // parent counts as hidden.
    bool shows(std::string_view book, std::string_view page) const {
        return sceneObject(book).findDescendant(page)->isActiveInHierarchy();
    }
    // The names come in the fixed order of this list, not in the order of turning: a turn from
    // Boat to Hills would give Hills first.
    std::vector<std::string> shownPages(std::string_view book = "Book") const {
        std::vector<std::string> shown;
        for (const char* page : {"Hills", "Cat", "Boat"}) {
            if (shows(book, page)) {
                shown.emplace_back(page);
            }
        }
        return shown;
    }
    float contentX(std::string_view book = "Book") const {
        return part(book, "Pages/Content").transform().localPosition().x;
    }
};

TEST_F(BookTest, TheArrowsTurnThePagesRoundBothWaysAndTheNewPageSlidesInFromItsSide) {
    open("{" + book("Book") + "}");
    EXPECT_EQ(scroll().index(), 0);
    EXPECT_EQ(shownPages(), std::vector<std::string>{"Hills"}) << "All pages but the first start hidden.";
    EXPECT_FLOAT_EQ(contentX(), 0);

    struct Case {
        std::string button;
        int page;
        /// Where the new page comes from: the next one from the right, the previous from the left.
        float startX;
        std::string shown;
    };
    // Each case starts from the page where the one before it ended, so their order matters: 0 to
    // 1, 1 to 2, then 2 wraps forwards to 0, and 0 wraps backwards to 2.
    for (const Case& turnTo : {Case{"Next", 1, PAGE_WIDTH, "Cat"}, Case{"Next", 2, PAGE_WIDTH, "Boat"},
                               Case{"Next", 0, PAGE_WIDTH, "Hills"}, Case{"Previous", 2, -PAGE_WIDTH, "Boat"}}) {
        SCOPED_TRACE(turnTo.button + " to " + turnTo.shown);
        player.down(0, turnTo.button);
        player.up(0);
        step(1);
        EXPECT_EQ(scroll().index(), turnTo.page);
        EXPECT_EQ(shownPages().size(), 2U) << "The old page slides out while the new one comes in.";
        EXPECT_GT(contentX() * turnTo.startX, 0) << "It comes from " << turnTo.startX;
        // Next is locked during the slide whichever arrow began it: the last case presses Previous
        // and still finds Next disabled.
        EXPECT_EQ(part("Book", "Arrows/Next").requireComponent<kit::UIButton>().currentStateOverride(),
                  Some(kit::UIButton::StateOverride::Disabled));
        stepSeconds(1);
        EXPECT_FLOAT_EQ(contentX(), 0);
        EXPECT_EQ(shownPages(), std::vector<std::string>{turnTo.shown});
        EXPECT_EQ(part("Book", "Arrows/Next").requireComponent<kit::UIButton>().currentStateOverride(), None);
    }
}

TEST_F(BookTest, ATurnThatCutsAnotherShortHidesThePageThatWasGoing) {
    open("{" + book("Book") + "}");
    // The arrows are disabled during a slide, so a second turn that cuts in has to come through
    // setIndex.
    scroll().setIndex(1);
    step(2);
    // This proves that the first turn is still running, without which the next one would cut
    // nothing short. The extra parentheses keep the comma inside the braces from splitting the
    // macro's arguments.
    ASSERT_EQ(shownPages(), (std::vector<std::string>{"Hills", "Cat"}));
    scroll().setIndex(2);
    step(1);
    EXPECT_EQ(shownPages(), (std::vector<std::string>{"Cat", "Boat"})) << "The first page is not left under them.";
    stepSeconds(1);
    EXPECT_EQ(shownPages(), std::vector<std::string>{"Boat"});
}

TEST_F(BookTest, WithTwoPagesBothArrowsTurnForwardsAndWithoutADurationThePageJumps) {
    open("{" + book("Two", R"("pages": ["Pages/Hills", "Pages/Cat"])") + "," +
         book("Quick", R"("switchDuration": 0)", 4) + "}");
    // The book opens at page 0, so 1 comes first to make a real turn. Going from 1 to 0 lowers the
    // index, yet the content must still come from the right.
    for (const int page : {1, 0}) {
        scroll("Two").setIndex(page);
        step(1);
        EXPECT_GT(contentX("Two"), 0) << "Forwards, from the right, to " << page;
        stepSeconds(1);
    }

    // No time is stepped before the checks, so the jump and the hiding of the old page have to
    // happen within setIndex itself.
    scroll("Quick").setIndex(2);
    EXPECT_FLOAT_EQ(contentX("Quick"), 0);
    EXPECT_EQ(shownPages("Quick"), std::vector<std::string>{"Boat"}) << "The old page is hidden at once.";
}

TEST_F(BookTest, TheOpenPageIsSavedAndComesBackWithoutTurning) {
    open("{" + book("Book") + "}");
    scroll().setIndex(2);
    stepSeconds(1);
    save();
    // The raw text is matched, so a changed key or type number fails here even if saving and
    // loading still agree with each other.
    EXPECT_THAT(savedText(), testing::HasSubstr(R"("t":10,"i":2)"));

    relaunch();
    EXPECT_EQ(scroll().index(), 2);
    EXPECT_EQ(shownPages(), std::vector<std::string>{"Boat"});
    EXPECT_FLOAT_EQ(contentX(), 0) << "No switch runs for the restored page.";
    EXPECT_FALSE(sceneObject("Book").findDescendant("Content (copy)")->isActiveSelf());
}

TEST_F(BookTest, APageThatTheBookDoesNotHaveTurnsNothingAndASavedOneOpensItAtTheStart) {
    open("{" + book("Book") + "}");
    scroll().setIndex(1);
    stepSeconds(1);
    scroll().setIndex(7);
    step(1);
    EXPECT_TRUE(log.take("there is no page 7 of 3"));
    EXPECT_EQ(scroll().index(), 7) << "The index is not clamped.";
    EXPECT_EQ(shownPages(), std::vector<std::string>{"Cat"});
    tap("Next");
    // The result 2 is both the page after the shown Cat and (7 + 1) % 3, so this check does not
    // tell which of the two the next index is counted from.
    EXPECT_EQ(scroll().index(), 2) << "It still turns.";
    stepSeconds(1);
    EXPECT_EQ(shownPages(), std::vector<std::string>{"Boat"});

    // Unlike setIndex, which keeps 7, restoring an index outside the pages falls back to 0.
    restoreWith("Book", {std::make_shared<ButtonScrollSaveData>(5)});
    EXPECT_TRUE(log.take("the saved index 5 names nothing of 3"));
    EXPECT_EQ(scroll().index(), 0);
}

TEST_F(BookTest, ATapCanTurnTheBookToAPage) {
    // objectWith gives an unnamed object, so its key is inserted in front. The holder path climbs
    // from Bookmark to its sibling Book.
    open("{" + book("Book") + "," +
         objectWith("test/thing",
                    R"("Clickable": {"actions": [{"ScrollToPage": {"holder": "../Book", "pageIndex": 2}}]})",
                    R"("position": [4, -3])")
             .insert(0, R"("Bookmark": )") +
         "}");
    tap("Bookmark");
    EXPECT_EQ(scroll().index(), 2);
}

/// A shelf wall that slides sideways behind a window, with a surface at each of its three places.
class ScrollingShelfTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // The surfaces stand 3 apart and each place moves the content by -3, so place 2 puts it at
        // -6 and brings Right, at 6, to the window's x of 0. Its neighbour is then 3 away, beyond
        // the threshold of 2, and is hidden.
        addTemplate("shelf", R"({
            "extends": "test/thing",
            "InteractableObjectHolder": {"interactableObject": {"properties": {
              "ObjectGroup": {"baseObjects": ["Content/Left", "Content/Middle", "Content/Right"]},
              "ButtonScroll": {
                "buttonPrevious": "Arrows/Previous", "buttonNext": "Arrows/Next", "canvas": "Arrows",
                "scrollContent": "Content", "mask": "Window", "switchDuration": 0.3,
                "firstPosition": [0, 0], "deltaPosition": [-3, 0], "positionsCount": 3, "visibilityThreshold": 2
            }}}},
            "children": {
                "Window": {"position": [0, 2.5]},
                "Content": {"children": {
                    "Left": {"extends": "/things/shelf", "position": [0, 2.5], "children": {"Area": {"scale": [2, 1]}}},
                    "Middle": {"extends": "/things/shelf", "position": [3, 2.5], "children": {"Area": {"scale": [2, 1]}}},
                    "Right": {"extends": "/things/shelf", "position": [6, 2.5], "children": {"Area": {"scale": [2, 1]}}}
                }},
                "Arrows": {"scale": 0.01, "position": [0, 3], "UiRect": {"size": [300, 100]}, "Canvas": {"mode": "World"},
                    "RayCaster": {}, "children": {
                    "Previous": {"extends": "ui/round_button", "UiRect": {"position": [-100, 0]}},
                    "Next": {"extends": "ui/round_button", "UiRect": {"position": [100, 0]}}
                }}
            }
        })");
        addTemplate("jar", objectWith("test/toy", "",
                                      R"("children": {"Picture": {"SpriteRenderer": {"sprite": "ui/icon_gift"}}})"));
        open(R"({"Shelf": {"extends": "shelf", "position": [0, -3]}})");
    }
    ButtonScroll& scroll() const { return *object("Shelf").GetProperty<ButtonScroll>(); }
    kit::UIButton& button(std::string_view name) const {
        return sceneObject("Shelf").find("Arrows/" + std::string(name))->requireComponent<kit::UIButton>();
    }
    bool shows(std::string_view surface) const {
        return sceneObject("Shelf").find("Content/" + std::string(surface))->isActiveSelf();
    }
};

TEST_F(ScrollingShelfTest, TheArrowsStopAtTheEndsAndOnlyTheSurfaceInTheWindowIsShown) {
    using kit::UIButton;
    EXPECT_EQ(button("Previous").currentStateOverride(), Some(UIButton::StateOverride::Disabled));
    EXPECT_EQ(button("Next").currentStateOverride(), None);
    EXPECT_TRUE(shows("Left"));
    EXPECT_FALSE(shows("Middle"));
    EXPECT_FALSE(shows("Right"));

    tap("Previous");
    EXPECT_EQ(scroll().index(), 0) << "It stays at the first place.";
    // The third tap comes at the last place and must leave the index at 2. Each wait of 0.5
    // outlasts the switchDuration of 0.3.
    for (const int place : {1, 2, 2}) {
        tap("Next");
        stepSeconds(0.5f);
        EXPECT_EQ(scroll().index(), place);
    }
    EXPECT_FLOAT_EQ(sceneObject("Content").transform().localPosition().x, -6);
    EXPECT_EQ(button("Next").currentStateOverride(), Some(UIButton::StateOverride::Disabled));
    EXPECT_EQ(button("Previous").currentStateOverride(), None);
    EXPECT_FALSE(shows("Left"));
    EXPECT_TRUE(shows("Right"));
}

TEST_F(ScrollingShelfTest, WhatLiesOnASurfaceInsideIsClippedByTheWindowUntilItIsTakenOff) {
    // Left stands at height -3 + 2.5 = -0.5, so the jar starts just above the one surface that is
    // shown.
    spawn("jar", {0, 0});
    SpriteRenderer& picture = sceneObject("jar").findDescendant("Picture")->requireComponent<SpriteRenderer>();
    ASSERT_TRUE(object("jar").IsSnappedToSurface());
    EXPECT_EQ(&object("jar").IsSnappedToSurface()->GetInit(), &object("Left"));
    EXPECT_EQ(picture.maskInteraction(), MaskInteraction::VisibleInside);

    // At x 4 the jar is away from the surface in the window, so it comes off and loses the
    // clipping.
    drag("jar", {4, -3});
    EXPECT_EQ(picture.maskInteraction(), MaskInteraction::None) << "Its own masking is back.";
}

} // namespace
} // namespace dv::game
