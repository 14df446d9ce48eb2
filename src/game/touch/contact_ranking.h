#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dv::game {

/// What a dragged contact is ranked by.
struct ContactRank {
    /// The dragged thing is about to fall onto a surface of the other side's group, so the gap in depth counts first.
    bool byDepth = false;
    /// The gap in depth between the colliders; only looked at where a contact is ranked by depth.
    float gap = 0;
    /// The squared distance between the colliders in the plane of the screen.
    float distance2D = 0;
};

/// The indices of the contacts, best first. Two contacts of which neither falls onto the other's surfaces go by their
/// distance, nearest first; where either does, the smaller gap in depth goes first, and the distance on equal gaps.
///
/// Taken pair by pair, that does not make an order: a contact that falls onto a surface may come before a near one by
/// its depth and after a far one, which itself comes after the near one by its distance. So the contacts that are
/// ranked by distance alone are put in a row, nearest first and at one distance the nearer in depth first, and each
/// contact ranked by depth goes right after the last of them that comes before it by depth: a toy held at a child's
/// hand goes to the hand rather than to the side table that he stands at, where the telephone on the table is nearer
/// to the toy in depth than the table and further from it than the hand. Wherever the pairwise rule gives an order,
/// this is it; where it does not, the answer still does not depend on the order in which the contacts are given, save
/// for contacts that are alike in all three, which keep the order that they came in.
std::vector<std::uint32_t> RankContacts(std::span<const ContactRank> contacts);

} // namespace dv::game
