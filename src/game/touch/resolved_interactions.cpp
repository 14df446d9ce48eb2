/*
 * Merges the handlers of several interactions into one set that is called like a single
 * interaction, and turns interaction flags into text. Combine gathers the handlers of each kind
 * with handlersOf. Those without a result go through inTurn, while releases get a closure of their
 * own because their answers have to be merged.
 */
#include "game/touch/resolved_interactions.h"

namespace dv::game {

namespace {

// Copies the handlers that the member pointer selects, so the merged closures do not depend on the
// span once Combine has returned. Empty ones are left out, because calling an empty std::function
// throws.
template <class Handler>
std::vector<Handler> handlersOf(std::span<const ResolvedInteractions> all, Handler ResolvedInteractions::* kind) {
    std::vector<Handler> handlers;
    for (const ResolvedInteractions& one : all) {
        if (one.*kind) {
            handlers.push_back(one.*kind);
        }
    }
    return handlers;
}

std::function<void()> inTurn(std::vector<std::function<void()>> handlers) {
    // An empty function rather than a closure that does nothing, so testing the merged handler
    // still tells whether there is anything to run.
    if (handlers.empty()) {
        return nullptr;
    }
    return [handlers = std::move(handlers)] {
        for (const auto& handler : handlers) {
            handler();
        }
    };
}

} // namespace

std::string textOf(InteractionType types) {
    static constexpr std::string_view NAMES[] = {
        "AddClothing",     "HoldInHands",       "Weighting", "Snapping",      "LiquidPouring",         "Trashcan",
        "ZoneInteraction", "CharacterClothing", "Eating",    "OverlaySprite", "ObjectStateController", "FallOnSurface"};
    std::string text;
    // A name's index is the bit number of its flag: Snapping is 8, which is 1 << 3, so it stands
    // at index 3. A new flag needs its name at the matching place.
    for (std::size_t bit = 0; bit < std::size(NAMES); ++bit) {
        if (hasFlag(types, static_cast<InteractionType>(1 << bit))) {
            text.append(text.empty() ? "" : ", ").append(NAMES[bit]);
        }
    }
    return text.empty() ? "None" : text;
}

ResolvedInteractions ResolvedInteractions::Combine(std::span<const ResolvedInteractions> resolvedInteractions) {
    ResolvedInteractions combined;
    if (auto releases = handlersOf(resolvedInteractions, &ResolvedInteractions::onRelease); !releases.empty()) {
        combined.onRelease = [releases = std::move(releases)] {
            OnReleaseResult result = OnReleaseResult::ShouldDrop;
            // There is no early exit: the releases that follow one that answered Handled still
            // run.
            for (const auto& release : releases) {
                if (release() != OnReleaseResult::ShouldDrop) {
                    result = OnReleaseResult::Handled;
                }
            }
            return result;
        };
    }
    combined.onTriggerStay = inTurn(handlersOf(resolvedInteractions, &ResolvedInteractions::onTriggerStay));
    combined.onTriggerExit = inTurn(handlersOf(resolvedInteractions, &ResolvedInteractions::onTriggerExit));
    combined.onTriggerEnter = inTurn(handlersOf(resolvedInteractions, &ResolvedInteractions::onTriggerEnter));
    for (const ResolvedInteractions& one : resolvedInteractions) {
        combined.type = combined.type | one.type;
    }
    return combined;
}

std::string ResolvedInteractions::ToString() const {
    const auto isSet = [](const auto& handler) { return dv::ToString(static_cast<bool>(handler)); };
    return format("ResolvedInteractions({}, onTriggerEnter={}, onTriggerExit={}, onTriggerStay={}, onRelease={})",
                  textOf(type), isSet(onTriggerEnter), isSet(onTriggerExit), isSet(onTriggerStay), isSet(onRelease));
}

} // namespace dv::game
