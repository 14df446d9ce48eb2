#pragma once

#include "game/forward.h"

namespace dv::game {

class IAnimation;

/// A holder's yes. Whatever snaps takes one as proof that the question was asked.
struct CanSnap {
    /// What will move the object there; empty when nobody was asked.
    Handle<IAnimation> snapAnim;
    /// Where that will leave it, if it can tell.
    Option<Vector3> finalPositionOpt;
};

enum class CanSnapCase {
    Ok,
    SizeRestriction,
    /// The object has no snapper, or the animation finds no place for it.
    WillFailToSnap,
    /// The holder is in the hand of the very object that wants to snap.
    HandheldAlreadySnapped,
    /// The object carries the holder, or hangs on the same root already.
    AlreadySnappedToRelatives,
    /// The holder is full, or takes only one snap type at a time.
    LimitReachedAndCantSnap,
    /// The holder is full, but will make room.
    LimitReachedButCanSnap,
    /// The holder takes nothing in the ordinary way.
    Disabled,
    /// The snap type is blocked on the holder.
    StackingDisabled,
};

/// Whether an object may snap onto a holder, or why not.
class CanSnapSomethingOnItResult {
public:
    CanSnapSomethingOnItResult(CanSnapCase which, CanSnap proof = {}) : _case(which), _proof(proof) {}

    CanSnapCase which() const { return _case; }
    /// None for a refusal.
    Option<CanSnap> AsCanSnap() const {
        return _case == CanSnapCase::Ok || _case == CanSnapCase::LimitReachedButCanSnap ? Some(_proof) : None;
    }
    std::string ToString() const;

private:
    CanSnapCase _case;
    CanSnap _proof;
};

} // namespace dv::game
