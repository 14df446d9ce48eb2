#pragma once

#include "core/objects/handle.h"
#include "game/objects/trigger_roles.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dv::game {

class InteractableObjectBaseInit;

/// The registered objects of a location whose colliders a change of what is dragged may move: those that react to a
/// drag, and those whose colliders are not known to stand where they belong. A pick-up tells only these, and the others
/// take the state that they missed as they join. They lie in a flat array, each object knowing its place there, so that
/// telling them walks only them and joining or leaving costs the same however many there are.
///
/// A holder that can react to nothing but a snapper that it takes, with its colliders where they belong, is filed apart
/// under each snap type that it has, and hears only of what is dragged with one of those types, or was. Any other drag
/// leaves its colliders where they were, as none of them can take it. A house holds a crowd of such holders, shelves,
/// hooks and plates, and most of them have no type of what a finger picks up.
class DragListeners final : public Object {
public:
    /// The place of an object that is not among them.
    static constexpr std::size_t NOWHERE = static_cast<std::size_t>(-1);

    /// What a holder is filed under: a plain snap type, a character snap type (none for the generic one), or any
    /// character snap type at all, which a holder that takes the generic one takes.
    struct HolderKey {
        enum class Kind : std::uint8_t { Plain, Character, AnyCharacter };
        Kind kind = Kind::Plain;
        const void* type = nullptr;

        bool operator==(const HolderKey&) const = default;
    };
    /// One of the keys that a holder is filed under, and its place among those filed under it.
    struct HolderSlot {
        HolderKey key;
        std::size_t slot = 0;
    };

    /// What is dragged as it was last told, null while nothing is.
    const std::shared_ptr<const DraggedObjectsState>& state() const { return _state; }
    void setState(std::shared_ptr<const DraggedObjectsState> state) { _state = std::move(state); }

    /// A copy of the listeners to a change of what is dragged from `before` to `now`, to tell them: telling one may
    /// spawn, destroy, join and leave others. Each comes once, those filed as holders after the others.
    std::vector<Handle<InteractableObjectBaseInit>> listeners(const DraggedObjectsState* before,
                                                              const DraggedObjectsState* now);
    /// Those that hear of every drag, and the holders filed apart.
    std::size_t count() const { return _listeners.size(); }
    std::size_t holderCount() const { return _holderCount; }
    /// Whether the object is filed as a holder under the key.
    bool isFiledUnder(const InteractableObjectBaseInit& object, HolderKey key) const;

    /// The registry calls these as an object enters and leaves it, and the object then joins or leaves by itself.
    void registered(InteractableObjectBaseInit& object);
    void unregistered(InteractableObjectBaseInit& object);
    /// Every object leaves, as the registry is emptied.
    void clear();

private:
    friend class InteractableObjectBaseInit;

    /// `takeTheState`: it is told what is dragged now, which it missed while it stood aside.
    void join(InteractableObjectBaseInit& object, bool takeTheState = true);
    void leave(InteractableObjectBaseInit& object);
    /// Files a holder under its keys, in place of those it had, and takes it from there.
    void file(InteractableObjectBaseInit& object, std::vector<HolderKey> keys);
    void unfile(InteractableObjectBaseInit& object);

    struct KeyHash {
        std::size_t operator()(const HolderKey& key) const {
            return std::hash<const void*>()(key.type) * 3 + static_cast<std::size_t>(key.kind);
        }
    };
    /// A holder filed under a key, with the place of that key among its own.
    struct Filed {
        Handle<InteractableObjectBaseInit> object;
        std::size_t keyIndex = 0;
    };

    std::vector<Handle<InteractableObjectBaseInit>> _listeners;
    std::unordered_map<HolderKey, std::vector<Filed>, KeyHash> _holders;
    std::size_t _holderCount = 0;
    /// Counts the calls of `listeners`, so that a holder filed under several keys of a change comes once.
    std::uint64_t _round = 0;
    std::shared_ptr<const DraggedObjectsState> _state;
};

} // namespace dv::game
