#pragma once

#include "game/dragging/hand_held_interface.h"

#include <variant>

namespace dv::game {

/// How an object was attached, so that it, or whatever replaces it, can be attached the same way later. The holder,
/// surface or character may be gone by then.
class ReSnapUnion {
public:
    /// In a hand of a character of either kind.
    struct HandHeld {
        Handle<IHandOwner> character;
        HoldingHandSpine_3 location = HoldingHandSpine_3::CloserHand_Right;
        /// Empty for a sprite-rig character.
        Handle<CharacterSnapType> snapType;

        bool operator==(const HandHeld&) const = default;
    };
    struct Holder {
        Handle<ICustomSnapperHolder> holder;
        /// In the world.
        Vector2 position;

        bool operator==(const Holder&) const = default;
    };
    struct Surface {
        Handle<ISurface> surface;
        Vector2 position;

        bool operator==(const Surface&) const = default;
    };

    ReSnapUnion(HandHeld hand) : _case(hand) {}
    ReSnapUnion(Holder holder) : _case(holder) {}
    ReSnapUnion(Surface surface) : _case(surface) {}

    /// How the object is attached now; None when it is free. With `unsnap` it is also taken off, at once.
    static Option<ReSnapUnion> Create(InteractableObjectBaseInit& holderInit, bool unsnap);

    /// Each is null unless it is the case in use.
    const HandHeld* AsHandHeld() const { return std::get_if<HandHeld>(&_case); }
    const Holder* AsHolder() const { return std::get_if<Holder>(&_case); }
    const Surface* AsSurface() const { return std::get_if<Surface>(&_case); }

    /// Gives that object, or what a recipe has turned it into. It stays loose when the place is gone or refuses it.
    Handle<InteractableObjectBaseInit> Resnap(InteractableObjectBaseInit& holderInit,
                                              const PostLoadInitCommonArgs& commonArgs, bool applySamePosition) const;

    std::string ToString() const;
    bool operator==(const ReSnapUnion&) const = default;

private:
    std::variant<HandHeld, Holder, Surface> _case;
};

} // namespace dv::game
