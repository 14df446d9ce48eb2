#include "core/async/per_thread.h"

#include <memory>
#include <pthread.h>
#include <system_error>
#include <vector>

namespace dv::detail {
namespace {

struct End {
    void (*end)(void*);
    void* what;
};
using Ends = std::vector<End>;

/// Called by the thread library on a thread that ends, with what `endWithThisThread` enrolled there.
void endAll(void* enrolled) {
    const std::unique_ptr<Ends> ends(static_cast<Ends*>(enrolled));
    // An end that makes another object of the thread's own meanwhile enrols it in a list of its own, which the thread
    // library ends in a later round.
    while (!ends->empty()) {
        const End last = ends->back();
        ends->pop_back();
        last.end(last.what);
    }
}

pthread_key_t endsKey() {
    static const pthread_key_t key = [] {
        pthread_key_t made;
        if (const int failure = pthread_key_create(&made, endAll)) {
            throw std::system_error(failure, std::generic_category(), "No key is left for the threads' own objects");
        }
        return made;
    }();
    return key;
}

} // namespace

void endWithThisThread(void (*end)(void*), void* what) {
    const pthread_key_t key = endsKey();
    auto* ends = static_cast<Ends*>(pthread_getspecific(key));
    if (!ends) {
        auto made = std::make_unique<Ends>();
        if (const int failure = pthread_setspecific(key, made.get())) {
            throw std::system_error(failure, std::generic_category(), "A thread cannot keep objects of its own");
        }
        ends = made.release();
    }
    ends->push_back({end, what});
}

} // namespace dv::detail
