/*
 * Checks that starting the services writes the preferences once, on a thread other than the test's
 * own. A step hook on the data folder notes the thread of each such write, a flush waits for it,
 * and a restart then reads the session count back from the disk.
 */
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "services/analytics/app_session_tracker.h"
#include "services/register_types.h"
#include "support/services/services_test.h"

#include <mutex>
#include <thread>

namespace dv::services {
namespace {

using namespace dv::test;

/// Starts the services itself, in each test.
class ServicesStartTest : public AppTest {
protected:
    void registerTypes(TypeRegistry& types) override { services::registerTypes(types); }
};

TEST_F(ServicesStartTest, WhatTheServicesCountAsTheyStartGoesToTheDiskOnceOnAWorker) {
    std::mutex guard;
    std::vector<std::thread::id> writers;
    dataFolder().setStepHook([&](engine::FileStep step, const std::string& name) {
        if (step == engine::FileStep::Write && name.starts_with(engine::Preferences::FILE_NAME)) {
            // The hook may run on a worker while the test's thread goes on, so the list is
            // guarded.
            const std::scoped_lock lock(guard);
            writers.push_back(std::this_thread::get_id());
        }
    });
    loadServicesWithoutGame();
    // Waits for the write under way.
    ASSERT_TRUE(preferences().flush());
    // The hook refers to locals of this test and has to go before the restart.
    dataFolder().setStepHook({});
    ASSERT_EQ(writers.size(), 1U);
    EXPECT_NE(writers[0], std::this_thread::get_id());

    restart();
    loadServicesWithoutGame();
    EXPECT_EQ(AppSessionTracker::instance().sessionCountForCurrentVersion(), 2);
}

} // namespace
} // namespace dv::services
