/*
 * Keeps the colliders' boxes in Box2D dynamic trees, one for each layer or group of layers, and
 * works out ray hits and trigger contacts from them. A change only queues a collider through
 * noteChange(); placeChanged() later updates its proxy, and step() looks at its contacts again.
 * Both queues hold handles, since a collider may be gone by then. The trees only offer candidates
 * by box, and the exact shapes decide. step() gathers the ended and begun pairs before it tells
 * any listener, because listeners may move, disable or destroy colliders.
 */
#include "engine/collision/collision_world.h"

#include "core/collections/pooled.h"
#include "engine/collision/body.h"
#include "engine/collision/collider.h"
#include "engine/collision/trigger_listener.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <box2d/b2_dynamic_tree.h>

#include <bit>

namespace dv::engine {
namespace {

/// Widens each search of the tree, so that colliders which merely touch are not lost to rounding.
constexpr float SEARCH_MARGIN = 0.01f;
// The largest finite float. Adding SEARCH_MARGIN rounds back to the same value, so the search box
// stays finite.
constexpr float EVERYWHERE = std::numeric_limits<float>::max();

b2AABB boxOf(Vector2 lower, Vector2 upper) {
    return {{lower.x, lower.y}, {upper.x, upper.y}};
}

bool isOnLayers(const Collider& collider, std::uint32_t layerMask) {
    return (layerMask >> collider.sceneObject().layer() & 1) != 0;
}

// A collider without a body counts as simulated, so a pair is kept apart only when both sides have
// a body that is switched off.
bool isSimulated(const Collider& collider) {
    const Body* body = collider.body();
    return !body || body->isSimulated();
}

void tellListeners(Collider& collider, void (TriggerListener::*event)(Collider&), Collider& other) {
    if (!collider.isAlive()) {
        return;
    }
    // Those that are there now, each with its component, whose handle tells whether an earlier listener destroyed it.
    // A dragged person begins a thousand contacts in one step, and the list is borrowed rather than made for each.
    Pooled<std::vector<std::pair<Handle<Component>, TriggerListener*>>> listeners;
    for (const Owned<Component>& component : collider.sceneObject().allComponents()) {
        if (TriggerListener* listener = rememberedCast<TriggerListener>(component.get())) {
            listeners->emplace_back(component.get(), listener);
        }
    }
    for (const auto& [component, listener] : *listeners) {
        // A listener that throws is logged and the rest are still told; otherwise the contacts
        // left in step() would go unreported.
        try {
            if (component && other.isAlive()) {
                (listener->*event)(other);
            }
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

template <class T>
void sortAndDeduplicate(std::vector<T>& items) {
    std::ranges::sort(items);
    items.erase(std::unique(items.begin(), items.end()), items.end());
}

} // namespace

CollisionWorld& collisionWorld() {
    return app().local<CollisionWorld>();
}

CollisionWorld::CollisionWorld() : _hook(app().addHook(Phase::Collision, [this] { step(); })) {
    for (std::size_t layer = 0; layer < _treeOf.size(); ++layer) {
        _treeOf[layer] = static_cast<std::uint8_t>(layer);
        _layersOf[layer] = 1u << layer;
    }
}

CollisionWorld::~CollisionWorld() = default;

void CollisionWorld::setLayerMatrix(const LayerMatrix& matrix) {
    _matrix = matrix;
    // near() needs trees that are up to date, so waiting changes are placed before the colliders
    // are collected.
    placeChanged();
    for (Collider* collider : near(Vector2(-EVERYWHERE), Vector2(EVERYWHERE), LayerMatrix::ALL_LAYERS)) {
        noteChange(*collider, false);
    }
}

void CollisionWorld::shareTree(std::uint32_t layerMask) {
    // The zero test comes first, as countr_zero(0) is 32, one past the last layer. A mask that is
    // already exactly one tree's set needs no rebuilding.
    if (layerMask == 0 || _layersOf[_treeOf[static_cast<std::size_t>(std::countr_zero(layerMask))]] == layerMask) {
        return;
    }
    // The layers that share a tree now, without those of the mask, which share one of their own.
    std::vector<std::uint32_t> shared{layerMask};
    for (const std::uint32_t layers : _layersOf) {
        // With layers 1, 2 and 3 in one tree, a mask of 0b11000 leaves 0b00110, which stays a
        // group. A single layer left over is not listed, since the reset below gives it its own
        // tree.
        if (std::popcount(layers & ~layerMask) > 1) {
            shared.push_back(layers & ~layerMask);
        }
    }
    placeChanged();
    // Collected before the tables are reset, because near() chooses its trees by _layersOf.
    const std::vector<Collider*> placed = near(Vector2(-EVERYWHERE), Vector2(EVERYWHERE), LayerMatrix::ALL_LAYERS);
    for (Collider* collider : placed) {
        dropProxy(*collider);
    }
    for (std::size_t layer = 0; layer < _treeOf.size(); ++layer) {
        _treeOf[layer] = static_cast<std::uint8_t>(layer);
        _layersOf[layer] = 1u << layer;
    }
    for (const std::uint32_t layers : shared) {
        const auto tree = static_cast<std::uint8_t>(std::countr_zero(layers));
        for (std::size_t layer = 0; layer < _treeOf.size(); ++layer) {
            if ((layers >> layer & 1) != 0) {
                _treeOf[layer] = tree;
                _layersOf[layer] = 0;
            }
        }
        _layersOf[tree] = layers;
    }
    for (Collider* collider : placed) {
        noteChange(*collider, true);
    }
}

std::vector<Handle<Collider>> CollisionWorld::overlapPoint(Vector2 point, std::uint32_t layerMask) {
    std::vector<Handle<Collider>> colliders;
    for (const RayHit& hit : rayCast(point, {}, 0, layerMask)) {
        colliders.push_back(hit.collider);
    }
    return colliders;
}

std::vector<RayHit> CollisionWorld::rayCast(Vector2 origin, Vector2 direction, float length, std::uint32_t layerMask) {
    placeChanged();
    direction = Normalized(direction);
    // The upper limit keeps an infinite length from turning a zero component of the direction into
    // NaN (0 * infinity). A negative length becomes 0.
    length = direction == Vector2() ? 0 : Clamp(length, 0, EVERYWHERE);
    const Vector2 end = origin + direction * length;

    std::vector<RayHit> hits;
    for (Collider* collider : near(glm::min(origin, end), glm::max(origin, end), layerMask)) {
        if (const auto distance = collider->shape().rayDistance(origin, direction, length)) {
            hits.push_back({collider, origin + direction * *distance, *distance});
        }
    }
    std::ranges::sort(hits, {}, [](const RayHit& hit) {
        return std::tuple(hit.distance, hit.collider->transform().position().z, hit.collider.serial());
    });
    return hits;
}

void CollisionWorld::step() {
    placeChanged();
    std::vector<Pair> begun;
    std::vector<Pair> ended;
    // The queue is swapped out first, so a change that a listener makes further down waits for the
    // next step.
    for (const Handle<Collider>& collider : std::exchange(_toContact, {})) {
        if (!collider) {
            continue;
        }
        collider->_awaitsContacts = false;
        for (const Collider::Contact& contact : collider->_contacts) {
            if (!areInContact(*collider, *contact.other)) {
                // std::minmax puts the two handles in a fixed order, so a pair found from both
                // sides, when both have changed, gives two equal entries that are merged below.
                ended.emplace_back(std::minmax(collider, contact.other));
            }
        }
        // Disabled or empty: its old contacts have been checked above, but it can meet nothing
        // new.
        if (collider->_proxy == Collider::NO_PROXY) {
            continue;
        }
        const WorldShape& shape = collider->shape();
        const std::uint32_t partners = _matrix.partnersOf(collider->sceneObject().layer());
        // A collider in a crowd has many contacts, and a look through all of them for each neighbour would cost their
        // square.
        std::vector<const Collider*> known;
        known.reserve(collider->_contacts.size());
        for (const Collider::Contact& contact : collider->_contacts) {
            known.push_back(contact.other.get());
        }
        std::ranges::sort(known);
        const bool isTrigger = collider->isTrigger();
        for (Collider* other : near(shape.lowerCorner(), shape.upperCorner(), partners)) {
            // The cheap tests go before the exact overlap. The search also finds the collider
            // itself when its layer meets itself, and areInContact() rejects that as the same
            // scene object.
            if ((isTrigger || other->isTrigger()) && !std::ranges::binary_search(known, other) &&
                areInContact(*collider, *other)) {
                begun.emplace_back(std::minmax(collider, Handle<Collider>(other)));
            }
        }
    }
    sortAndDeduplicate(ended);
    sortAndDeduplicate(begun);

    // From here on listeners run, and each of them may have changed everything.
    for (const auto& [a, b] : ended) {
        if (a && b) {
            endContact(*a, *b);
        }
    }
    for (const auto& [a, b] : begun) {
        // Tested again, because an earlier listener may have moved or disabled either side.
        if (a && b && areInContact(*a, *b)) {
            beginContact(*a, *b);
        }
    }
}

void CollisionWorld::noteChange(Collider& collider, bool moved) {
    // A collider that only goes to another layer of its tree, or whose body is switched, stays as it lies there: a
    // pick-up does that to a crowd at once.
    const bool toPlace =
        moved || (collider._proxy != Collider::NO_PROXY &&
                  collider._proxyTree != _treeOf[static_cast<std::size_t>(collider.sceneObject().layer())]);
    // The flag stays up while the collider is queued, so many changes before the next placing
    // leave one entry.
    if (toPlace && !std::exchange(collider._awaitsPlacing, true)) {
        _toPlace.emplace_back(collider);
    }
    if (!std::exchange(collider._awaitsContacts, true)) {
        _toContact.emplace_back(collider);
    }
}

void CollisionWorld::remove(Collider& collider) {
    dropProxy(collider);
    // endContact() takes the entry off this list before it tells anyone, so the loop moves on even
    // when listeners change the list.
    while (!collider._contacts.empty()) {
        endContact(collider, *collider._contacts.front().other.remains());
    }
}

void CollisionWorld::placeChanged() {
    for (const Handle<Collider>& collider : _toPlace) {
        if (!collider) {
            continue;
        }
        collider->_awaitsPlacing = false;
        if (!collider->_isInWorld || collider->shape().isEmpty()) {
            dropProxy(*collider);
            continue;
        }
        const b2AABB box = boxOf(collider->shape().lowerCorner(), collider->shape().upperCorner());
        const std::uint8_t treeIndex = _treeOf.at(static_cast<std::size_t>(collider->sceneObject().layer()));
        // A proxy id means something only in its own tree, so the old proxy goes before _proxyTree
        // is overwritten.
        if (collider->_proxy != Collider::NO_PROXY && collider->_proxyTree != treeIndex) {
            dropProxy(*collider);
        }
        std::unique_ptr<b2DynamicTree>& tree = _trees[treeIndex];
        if (!tree) {
            tree = std::make_unique<b2DynamicTree>();
        }
        if (collider->_proxy == Collider::NO_PROXY) {
            // The tree stores a raw pointer, so the proxy must be dropped before the collider
            // dies; remove() does that on disable.
            collider->_proxy = tree->CreateProxy(box, collider.get());
            collider->_proxyTree = treeIndex;
        } else {
            // Box2D keeps an enlarged box and leaves the tree alone while the new one still fits,
            // so small moves are cheap. Zero displacement asks for no stretching ahead of the
            // motion.
            tree->MoveProxy(collider->_proxy, box, {0, 0});
        }
    }
    _toPlace.clear();
}

// Goes by the stored tree index, as the collider's layer may have changed since it was placed.
// Does nothing when there is no proxy.
void CollisionWorld::dropProxy(Collider& collider) {
    if (collider._proxy != Collider::NO_PROXY) {
        _trees.at(collider._proxyTree)->DestroyProxy(std::exchange(collider._proxy, Collider::NO_PROXY));
    }
}

std::vector<Collider*> CollisionWorld::near(Vector2 lower, Vector2 upper, std::uint32_t layerMask) const {
    struct Collector {
        const b2DynamicTree* tree = nullptr;
        /// All layers, where the tree holds none but those asked for.
        std::uint32_t layerMask = LayerMatrix::ALL_LAYERS;
        std::vector<Collider*> found;

        bool QueryCallback(int32 proxy) {
            auto* collider = static_cast<Collider*>(tree->GetUserData(proxy));
            if (layerMask == LayerMatrix::ALL_LAYERS || isOnLayers(*collider, layerMask)) {
                found.push_back(collider);
            }
            return true;
        }
    } collector;
    const b2AABB box = boxOf(lower - SEARCH_MARGIN, upper + SEARCH_MARGIN);
    for (std::size_t tree = 0; tree < _trees.size(); ++tree) {
        if ((layerMask & _layersOf[tree]) != 0 && _trees[tree]) {
            collector.tree = _trees[tree].get();
            // A tree of 0b0110 searched with 0b1110 has no layer left over, so its colliders go
            // unchecked. Searched with 0b0010 it leaves 0b0100, and each collider's layer is
            // tested.
            collector.layerMask = (_layersOf[tree] & ~layerMask) == 0 ? LayerMatrix::ALL_LAYERS : layerMask;
            _trees[tree]->Query(&collector, box);
        }
    }
    return std::move(collector.found);
}

bool CollisionWorld::areInContact(const Collider& a, const Collider& b) const {
    return a._isInWorld && b._isInWorld && (a.isTrigger() || b.isTrigger()) && &a.sceneObject() != &b.sceneObject() &&
           isOnLayers(b, _matrix.partnersOf(a.sceneObject().layer())) && a.shape().overlaps(b.shape()) &&
           (isSimulated(a) || isSimulated(b));
}

void CollisionWorld::beginContact(Collider& a, Collider& b) {
    // Recorded on both sides before any listener runs, so a listener that disables one of them
    // ends the contact for both.
    a._contacts.push_back({b});
    b._contacts.push_back({a});
    // The first side's listener may end the contact before the second side has heard of it.
    for (const auto& [side, other] : {std::pair(&a, &b), std::pair(&b, &a)}) {
        if (Collider::Contact* contact = side->contactWith(*other)) {
            // Set before the call: if the listener ends the contact, endContact() must see that
            // this side is owed an exit. The pointer is not used afterwards, as the list may have
            // changed.
            contact->isAnnounced = true;
            tellListeners(*side, &TriggerListener::onTriggerEnter, *other);
        }
    }
}

void CollisionWorld::endContact(Collider& a, Collider& b) {
    // Both sides forget the contact before either is told, so a listener that disables a collider
    // here cannot cause a second exit.
    const bool aHeardEnter = a.forgetContactWith(b);
    const bool bHeardEnter = b.forgetContactWith(a);
    if (aHeardEnter) {
        tellListeners(a, &TriggerListener::onTriggerExit, b);
    }
    if (bHeardEnter) {
        tellListeners(b, &TriggerListener::onTriggerExit, a);
    }
}

} // namespace dv::engine
