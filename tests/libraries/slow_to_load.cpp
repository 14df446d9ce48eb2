// A library that stands still while it is being loaded, for as long as the test that loads it wants: its constructor
// runs with the dynamic loader's lock held, as every library's does. The test names a socket in the environment; the
// constructor says on it that it runs, and waits for a byte back.

#include <cstdlib>
#include <unistd.h>

namespace {

[[gnu::constructor]] void waitToBeLetGo() {
    if (const char* socket = std::getenv("DV_SLOW_LIBRARY_SOCKET")) {
        const int end = std::atoi(socket);
        char byte = 1;
        if (write(end, &byte, 1) == 1) {
            [[maybe_unused]] const ssize_t answered = read(end, &byte, 1);
        }
    }
}

} // namespace
