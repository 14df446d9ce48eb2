#include "game/touch/contact_ranking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>

namespace dv::game {

namespace {

/// A distance or a gap that could not be measured is as far as can be, so that every comparison is an order.
float measured(float value) {
    return std::isnan(value) ? std::numeric_limits<float>::infinity() : value;
}

} // namespace

std::vector<std::uint32_t> RankContacts(std::span<const ContactRank> contacts) {
    const auto count = static_cast<std::uint32_t>(contacts.size());
    const auto gap = [&](std::uint32_t i) { return measured(contacts[i].gap); };
    const auto distance = [&](std::uint32_t i) { return measured(contacts[i].distance2D); };
    const auto byDepthAndDistance = [&](std::uint32_t a, std::uint32_t b) {
        return std::tuple(gap(a), distance(a)) < std::tuple(gap(b), distance(b));
    };
    std::vector<std::uint32_t> plain;
    std::vector<std::uint32_t> deep;
    for (std::uint32_t i = 0; i < count; ++i) {
        (contacts[i].byDepth ? deep : plain).push_back(i);
    }
    if (deep.empty()) {
        std::ranges::stable_sort(plain, {}, distance);
        return plain;
    }
    // Of two contacts at one distance, the one nearer in depth goes first: either may come before the other, but
    // what falls onto a surface and ranks between them by depth puts the nearer one before it and the other behind.
    std::ranges::stable_sort(plain, {}, [&](std::uint32_t i) { return std::tuple(distance(i), gap(i)); });
    std::ranges::stable_sort(deep, byDepthAndDistance);

    // Where each contact ranked by depth goes among the others: right after the last of them that comes before it by
    // depth, and so before all the others behind that one that it comes before. What comes before the better of two
    // contacts ranked by depth comes before the worse too, so the worse never goes in front of the better; taken from
    // the worst, the search goes on down from where the worse one went.
    struct Placed {
        std::size_t slot;
        bool byDepth;
        std::size_t within;
        std::uint32_t index;
    };
    std::vector<Placed> placed;
    placed.reserve(count);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        placed.push_back({i, false, i, plain[i]});
    }
    std::size_t slot = plain.size();
    for (std::size_t i = deep.size(); i-- > 0;) {
        while (slot > 0 && !byDepthAndDistance(plain[slot - 1], deep[i])) {
            --slot;
        }
        placed.push_back({slot, true, i, deep[i]});
    }
    std::ranges::sort(placed, {}, [](const Placed& each) {
        // In one slot the contacts ranked by depth go first, then the one of the row that the slot is before.
        return std::tuple(each.slot, !each.byDepth, each.within);
    });
    std::vector<std::uint32_t> order;
    order.reserve(count);
    for (const Placed& each : placed) {
        order.push_back(each.index);
    }
    return order;
}

} // namespace dv::game
