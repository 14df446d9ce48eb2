#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "game/forward.h"

namespace dv::game {

/// What the rest of a location knows of its drawer, from before the drawer is built. Copies are the same state.
struct DrawerState {
    enum class OpenState { Off = 0, On = 1, OnInstant = 2, OffInstant = 3 };

    static constexpr bool ToBool(OpenState state) { return state == OpenState::On || state == OpenState::OnInstant; }

    Handle<CharacterSelectionSettings> settings;
    RxRef<OpenState> characterSelectionActiveRx;
    /// Something that may go in is being dragged over it.
    RxRef<bool> characterSelectionHoveredRx;
    /// A tutorial may clear it.
    RxRef<bool> characterSelectionButtonEnabledRx{true};
    /// Something went in or out.
    Subject2<Unit> characterSelectionChanged;
};

} // namespace dv::game
