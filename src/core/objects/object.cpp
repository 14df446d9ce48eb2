#include "core/objects/object.h"

#include "core/objects/handle.h"
#include "core/text/type_name.h"

#include <algorithm>
#include <functional>

namespace dv {
namespace {

/// Freeing at least so many objects at once puts their records in order for the next ones.
constexpr std::size_t SORTED_FREEING = 1024;

struct Population {
    std::deque<detail::Life> lives;
    std::vector<detail::Life*> freeLives;
    // Handles, because an object that is pinned and released after it was dropped is listed more than once.
    std::vector<AnyHandle> garbage;
    std::uint64_t lastSerial = 0;
    std::size_t live = 0;
    std::size_t allocated = 0;
};

// Never destroyed, so that a handle may be tested at any time, even while the process exits.
Population& population() {
    static auto* const instance = new Population;
    return *instance;
}

detail::Life& takeLife(Population& all) {
    if (all.freeLives.empty()) {
        return all.lives.emplace_back();
    }
    detail::Life* life = all.freeLives.back();
    all.freeLives.pop_back();
    return *life;
}

} // namespace

Object::Object() {
    Population& all = population();
    _life = &takeLife(all);
    const std::uint64_t serial = ++all.lastSerial;
    *_life = {.liveSerial = serial, .serial = serial, .object = this};
    ++all.live;
    ++all.allocated;
}

Object::~Object() {
    Population& all = population();
    if (isAlive()) {
        --all.live;
    }
    --all.allocated;
    // An object that is a member or a local cannot wait for its pins; the last of them then frees the record.
    *_life = {.pins = _life->pins};
    if (_life->pins == 0) {
        all.freeLives.push_back(_life);
    }
}

void Object::expire() {
    if (!isAlive()) {
        return;
    }
    _life->liveSerial = 0;
    --population().live;
    try {
        onExpire();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

std::string Object::debugName() const {
    return shortTypeName(typeid(*this));
}

void detail::disown(Object& object) {
    object.expire();
    Life& life = object.life();
    life.disowned = true;
    if (life.pins == 0) {
        population().garbage.emplace_back(&object);
    }
}

void detail::unpin(Life& life) {
    if (--life.pins != 0) {
        return;
    }
    if (!life.object) {
        population().freeLives.push_back(&life);
    } else if (life.disowned) {
        population().garbage.emplace_back(life.object);
    }
}

void collectGarbage() {
    Population& all = population();
    const std::size_t freeBefore = all.freeLives.size();
    // Freeing an owner drops what it owned, which makes the next batch.
    while (!all.garbage.empty()) {
        for (const AnyHandle& handle : std::exchange(all.garbage, {})) {
            Object* object = handle.remains();
            if (object && object->life().pins == 0) {
                delete object;
            }
        }
    }
    // A location that closes frees the records of its objects in the order of its tree, all over the list. Handed out
    // again in that order, each object of the next location would write its record far from the last one's, and many
    // a check of a handle would read memory of its own. The records of a large batch are therefore handed out in the
    // order of their addresses, from the back of the list, so that those of objects made together lie together.
    if (all.freeLives.size() >= freeBefore + SORTED_FREEING) {
        std::sort(all.freeLives.begin() + static_cast<std::ptrdiff_t>(freeBefore), all.freeLives.end(),
                  std::greater<>());
    }
}

std::size_t liveObjectCount() {
    return population().live;
}

std::size_t allocatedObjectCount() {
    return population().allocated;
}

void detail::throwDeadHandle(std::uint64_t serial, const std::source_location& where) {
    throw DeadHandleError(format("{} ({})", serial == 0 ? "An empty handle was used" : "A destroyed object was used",
                                 where.function_name()));
}

} // namespace dv
