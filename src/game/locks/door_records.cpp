/*
 * Turns the leaves of a door into flags for the save and plays such flags back as taps, pairing
 * them by index, so a record fits only while the leaves keep their order.
 */
#include "game/locks/door_records.h"

#include "core/collections/sequences.h"
#include "game/clickables/clickable_part.h"
#include "game/objects/interactable_object.h"
#include "game/props/door.h"

namespace dv::game {

void RestoreRecordedDoors(Door& door, const std::vector<bool>& areDoorsOpened, CommonArgs args,
                          const InteractableObjectBaseInit& owner) {
    const std::span<const Owned<ClickablePartDoorInit>> doors = door.initDoors();
    for (std::size_t index = 0; index < areDoorsOpened.size(); ++index) {
        if (index >= doors.size()) {
            Log::Error(format("The record has a flag for door {}, but there are only {} doors", index, doors.size()),
                       &owner);
            continue;
        }
        // The tap counts suit leaves that start shut: {true, false} taps door 0 once and door 1
        // twice.
        for (int taps = areDoorsOpened[index] ? 1 : 2; taps > 0; --taps) {
            doors[index]->InvokeAction(args, true).forget();
        }
    }
}

std::vector<bool> RecordDoors(const Door& door) {
    return ToVector(door.initDoors(), [](const auto& leaf) { return leaf->IsOpened().value(); });
}

} // namespace dv::game
