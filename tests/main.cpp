#include "core/log/log.h"
#include "core/objects/object.h"

#include <gmock/gmock.h>

extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:detect_stack_use_after_return=0:handle_abort=1";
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
    return result;
}
