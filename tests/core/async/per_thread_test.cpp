/*
 * Checks that objects kept per thread are made and destroyed with their thread, and that a
 * thread's first uses of such caches do not wait for a library being loaded elsewhere. The first
 * test counts constructions and destructions around a short thread. The second holds a library in
 * the middle of its load by means of a socket pair, and lets another thread run its first uses
 * meanwhile.
 */
#include "core/async/per_thread.h"
#include "core/collections/pooled.h"
#include "core/objects/remembered_cast.h"
#include "core/types/type_info.h"

#include <dlfcn.h>
#include <future>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace dv {
namespace {

struct Counted {
    // Atomic, because several threads make and destroy these objects.
    static inline std::atomic<int> made = 0;
    static inline std::atomic<int> destroyed = 0;
    Counted() { ++made; }
    Counted(const Counted&) = delete;
    ~Counted() { ++destroyed; }
    int value = 0;
};

Counted& mine() {
    thread_local PerThread<Counted> counted;
    return *counted;
}

/// Makes another object of the thread's own as the thread ends.
struct MakesAnotherAsItGoes {
    ~MakesAnotherAsItGoes() {
        // First reached while the thread's own objects are already being destroyed, so this one is
        // made late and must still be destroyed.
        thread_local PerThread<Counted> later;
        later->value = 3;
    }
};

TEST(PerThread, EachThreadHasItsOwnMadeAtItsFirstUseAndDestroyedAsTheThreadEnds) {
    // Makes this thread's object before the counts are taken, so that they change only by what the
    // new thread does.
    mine().value = 1;
    const int madeBefore = Counted::made;
    const int destroyedBefore = Counted::destroyed;
    std::thread([] {
        EXPECT_EQ(mine().value, 0);
        mine().value = 2;
        EXPECT_EQ(&mine(), &mine());
        thread_local PerThread<MakesAnotherAsItGoes> last;
        *last;
    }).join();
    EXPECT_EQ(Counted::made - madeBefore, 2) << "the thread's own, and the one made as it ended";
    EXPECT_EQ(Counted::destroyed - destroyedBefore, 2);
    EXPECT_EQ(mine().value, 1);
}

struct IRolls {
    virtual ~IRolls() = default;
};
struct IFloats {
    virtual ~IFloats() = default;
};
// The two bases are unrelated, so getting from `IRolls` to `IFloats` needs a cast at run time
// through the whole object.
struct Barrel : IRolls, IFloats {};

/// A socket whose two ends close with it.
struct SocketPair {
    SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0); }
    ~SocketPair() {
        for (const int end : ends) {
            close(end);
        }
    }
    int ends[2] = {-1, -1};
};

TEST(PerThread, TheFirstUseInAThreadGoesOnWhileAnotherThreadLoadsALibrary) {
    SocketPair socket;
    setenv("DV_SLOW_LIBRARY_SOCKET", std::to_string(socket.ends[1]).c_str(), 1);

    // Started before the library begins to load, so that only the first uses meet the load.
    std::promise<void> go;
    std::future<bool> uses = std::async(std::launch::async, [started = go.get_future()] {
        started.wait();
        Barrel barrel;
        IRolls* rolls = &barrel;
        const Pooled<std::vector<int>> pooled;
        // Each part is a first use in this thread: the remembered cast, the type lookup, which
        // must find nothing for `SocketPair`, and the counted object, whose value goes from 0 to
        // 1.
        return rememberedCast<IFloats>(rolls) == static_cast<IFloats*>(&barrel) &&
               !TypeInfo::find(typeid(SocketPair)) && ++mine().value == 1;
    });
    void* library = nullptr;
    std::string failure;
    std::thread loader([&] {
        library = dlopen(DV_BUILD_DIR "/tests/libdv_test_slow_library.so", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            failure = dlerror();
        }
        // Ends the test's wait if the library never got to its constructor.
        shutdown(socket.ends[1], SHUT_WR);
    });

    char byte = 0;
    // One byte means that the library is in the middle of loading. After the loader's `shutdown`
    // the read gives 0 instead, so a failed load does not hang the test.
    const bool isLoading = read(socket.ends[0], &byte, 1) == 1;
    go.set_value();
    // The limit turns uses that are stuck behind the load into a failed expectation rather than an
    // endless wait.
    const bool wentOn = uses.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Comes after the wait, so that the load is still held while the uses run, and before the
    // join, because the loader may still be inside `dlopen`.
    EXPECT_EQ(write(socket.ends[0], &byte, 1), 1);
    loader.join();
    unsetenv("DV_SLOW_LIBRARY_SOCKET");
    // A failed `ASSERT` returns from the test, so it has to follow the join: destroying a joinable
    // thread ends the program.
    ASSERT_TRUE(library) << failure;
    dlclose(library);
    ASSERT_TRUE(isLoading);
    EXPECT_TRUE(wentOn) << "the first uses waited for the library";
    EXPECT_TRUE(uses.get());
}

} // namespace
} // namespace dv
