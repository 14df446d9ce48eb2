#include "core/objects/object.h"

#include "core/objects/handle.h"
#include "core/text/type_name.h"

namespace dv {
namespace {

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
    auto& garbage = population().garbage;
    // Freeing an owner drops what it owned, which makes the next batch.
    while (!garbage.empty()) {
        for (const AnyHandle& handle : std::exchange(garbage, {})) {
            Object* object = handle.remains();
            if (object && object->life().pins == 0) {
                delete object;
            }
        }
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
