/*
 * Builds SDL events by hand, passes them to WindowEvents and checks what reaches the input and the
 * application. Touches and keys show up after a step(), whereas pausing and quitting have taken
 * effect when handle() returns.
 */
#include "engine/input/window_events.h"

#include "support/engine/app_test.h"

#include <SDL2/SDL_events.h>

namespace dv::engine {
namespace {

using WindowEventsTest = test::AppTest;

// SDL gives finger positions as fractions of the window, from its top left. In the 1280 by 720
// window used here 0.25 becomes x 320 and, as y is turned to run upwards, 720 - 180 = 540.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID name, float x = 0.25f, float y = 0.25f) {
    return {.tfinger = {.type = type, .fingerId = name, .x = x, .y = y}};
}

SDL_Event windowEvent(Uint8 what) {
    return {.window = {.type = SDL_WINDOWEVENT, .event = what}};
}

TEST_F(WindowEventsTest, GivesFingersTheLowestFreeIdAndIgnoresTheEleventh) {
    WindowEvents events;
    for (SDL_FingerID name = 500; name < 511; ++name) {
        events.handle(fingerEvent(SDL_FINGERDOWN, name));
    }
    step();
    ASSERT_EQ(input().touches().size(), 10u);
    EXPECT_EQ(input().touches()[0].position, Vector2(320, 540));

    // Finger 510 was the eleventh and has no id, so lifting it changes nothing; 503 held id 3,
    // which is then free for finger 900.
    events.handle(fingerEvent(SDL_FINGERUP, 510));
    events.handle(fingerEvent(SDL_FINGERUP, 503));
    step();
    events.handle(fingerEvent(SDL_FINGERDOWN, 900, 0.5f));
    step();
    ASSERT_EQ(input().touches().size(), 10u);
    EXPECT_EQ(input().touches().back().fingerId, 3);
    EXPECT_EQ(input().touches().back().position.x, 640);
}

TEST_F(WindowEventsTest, PassesOnTheBackKeyMinimisingAndClosing) {
    WindowEvents events;
    events.handle({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_ESCAPE}}});
    // A held key repeats. Were this counted as a second press, the next frame would report the
    // back key again.
    events.handle({.key = {.type = SDL_KEYDOWN, .repeat = 1, .keysym = {.sym = SDLK_ESCAPE}}});
    events.handle(fingerEvent(SDL_FINGERDOWN, 1));
    step();
    EXPECT_TRUE(input().wasBackPressed());

    events.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(app().isPaused());
    events.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    step();
    EXPECT_FALSE(input().wasBackPressed());
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Canceled);

    events.handle(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(app().isQuitting());
}

} // namespace
} // namespace dv::engine
