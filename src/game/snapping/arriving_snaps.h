#pragma once

#include "core/collections/ordered_set.h"
#include "core/objects/handle.h"

namespace dv::game {

class SnapperHolder;

/// The holders that may still be bringing something to its place, so that a save can let it arrive first, as it lands
/// what is still falling, without asking every holder of the location.
///
/// A holder enters whenever it sets something on its way; the list is emptied once they have all been brought in. It
/// may thus hold more than what is on its way, never less.
class ArrivingSnaps {
public:
    void enter(SnapperHolder& holder);
    /// Brings in at once whatever each holder still has on its way, and forgets them all.
    void completeAll();

private:
    OrderedSet<Handle<SnapperHolder>> _holders;
};

} // namespace dv::game
