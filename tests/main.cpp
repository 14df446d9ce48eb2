#include "core/log/log.h"
#include "core/objects/object.h"

#include <gmock/gmock.h>
#include <iostream>

// The sanitizer keeps the stack of every allocation and freeing that it has seen until the process ends, which in a
// shard of play tests grows by megabytes a test: packed, the same stacks take a sixth less of the process.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:detect_stack_use_after_return=0:handle_abort=1:compress_stack_depot=1";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    dv::Log::setPrintedLevel(std::getenv("DV_VERBOSE") ? dv::LogT::Debug : dv::LogT::Warning);
    const int result = RUN_ALL_TESTS();
    // Tests that run no frames leave their dropped objects waiting.
    dv::collectGarbage();
    // CTest runs some tests by name: one that has been renamed since would pass without running.
    if (!GTEST_FLAG_GET(list_tests) && testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::cerr << "No test matches " << GTEST_FLAG_GET(filter) << ".\n";
        return 1;
    }
    return result;
}
