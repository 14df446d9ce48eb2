/*
 * Follows a quit token through half a minute, a pause and a resume, then a quit, using a coroutine
 * whose delay also listens to that token.
 */
#include "game/saving/application_lifetime.h"
#include "support/engine/app_test.h"

namespace dv::game {
namespace {

using ApplicationLifetimeTest = test::AppTest;

Task<> waitForAMinute(CancellationToken token, bool* waited) {
    co_await engine::delay(60, token);
    *waited = true;
}

TEST_F(ApplicationLifetimeTest, TheQuitTokenIsCancelledOnlyOnceTheGameQuits) {
    const CancellationToken token = ApplicationLifetime::ApplicationQuitToken();
    // As a watch whose owner is still there links the two.
    const CancellationSource owner;
    bool waited = false;
    const Task<> wait = waitForAMinute(CancellationToken::anyOf({owner.token(), token}), &waited);
    // Only 30 of the delay's 60 seconds pass, so the wait cannot finish by time.
    stepSeconds(30);
    engine::app().setPaused(true);
    engine::app().setPaused(false);
    EXPECT_FALSE(token.isCancelled());
    EXPECT_FALSE(wait.isDone());

    engine::app().quit();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_TRUE(ApplicationLifetime::ApplicationQuitToken().isCancelled());
    EXPECT_TRUE(wait.isDone());
    // The task ended inside its delay, before the assignment after it.
    EXPECT_FALSE(waited);
}

} // namespace
} // namespace dv::game
