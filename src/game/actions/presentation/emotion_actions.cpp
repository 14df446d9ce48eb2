/*
 * Sets, clears and steps the emotions of a spine character, both the main one and the one tied to
 * a seat or surface. Each effect struct holds its fields and its work, and the wrappers near the
 * end decide whether it acts on the list's own character or on one that the action names. An
 * effect first gets the character's controller, then compares the request with the character's
 * settings or current state, and only then changes anything. The changes are made within the call,
 * so these actions have nothing to wait for.
 */
#include "core/collections/sequences.h"
#include "game/actions/character_action.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/emotions_settings.h"
#include "game/poses/character_runtime.h"

// Each checks its request against what the character is doing, and logs a refusal.

namespace dv::game {
namespace {

// Gives an empty handle after logging that the controller is missing, so callers just return and
// don't log again.
Handle<SpineCharacterInit> controllerOrLog(const SpineCharacter& character) {
    if (!character.emotions()) {
        Log::Error(format("Spine character {} has no emotions controller", character.debugName()));
    }
    return character.emotions();
}

struct SetMainEmotion : CharacterEffect {
    static void describeEffect(auto& type) { type.field("_emotion", &SetMainEmotion::emotion).notNull(); }

    void apply(SpineCharacter& character, const ActionRun& run) const {
        const auto controller = controllerOrLog(character);
        if (!controller) {
            return;
        }
        const auto settings = character.hasEmotions();
        if (!settings) {
            // Without settings there is no set to check against, so the emotion is refused, not
            // set unchecked.
            Log::Error(format("Spine character {} has no emotions settings", character.debugName()));
        } else if (settings->emotions() && settings->emotions()->contains(emotion)) {
            // Only an emotion from the character's own set gets this far; the immediate flag is
            // handed on to the controller.
            controller->SetMainEmotion(*emotion, run.isImmediate);
        } else {
            Log::Error(format("Given emotion `{}` is not in the main emotions set of spine character {}", emotion,
                              character.debugName()));
        }
    }

    Handle<TovoSpineCharacterNonHandsEmotionMain> emotion;
};

/// With an emotion, it leaves any other one alone.
struct ClearMainEmotion : CharacterEffect {
    static void describeEffect(auto& type) { type.field("_maybeSpecificEmotion", &ClearMainEmotion::only); }

    void apply(SpineCharacter& character, const ActionRun&) const {
        if (const auto controller = controllerOrLog(character)) {
            const auto shown = controller->nonHandsState().nullableMainEmotion();
            // Clearing is held back in one case: an emotion is named, one is shown, and the two
            // differ. If "smile" is named while "frown" is shown, the frown stays, and nothing is
            // logged as this is no error.
            if (!only || !shown || SameEmotion(shown, only)) {
                controller->ClearNonHandMainEmotion();
            }
        }
    }

    Handle<TovoSpineCharacterNonHandsEmotionMain> only;
};

// Sets the emotion for the seat or surface that the character is on now. What is allowed depends
// on that spot, so the same request can succeed on one and be refused on another.
struct SetSnappedEmotion : CharacterEffect {
    static void describeEffect(auto& type) { type.field("_emotion", &SetSnappedEmotion::emotion).notNull(); }

    void apply(SpineCharacter& character, const ActionRun&) const {
        const auto controller = controllerOrLog(character);
        if (!controller) {
            return;
        }
        const NonHandsState state = controller->nonHandsState();
        const auto set = state.nullableSnapperEmotionSet();
        if (set && set->contains(emotion)) {
            // The set goes along with the emotion, and both come from the one state read above, so
            // they belong together.
            controller->SetSnapperEmotion(*emotion, set);
        } else if (state.maybeSnapperData() || state.isOnSurface()) {
            // Two refusals are kept apart: the character is somewhere that doesn't offer this
            // emotion, or it isn't snapped at all.
            Log::Error(format("Trying to set snapper emotion `{}` but it is not in the {} emotions set!", emotion,
                              state.isOnSurface() ? "surface" : "snapper"));
        } else {
            Log::Error("Trying to set snapper emotion, but not snapped!");
        }
    }

    Handle<TovoSpineCharacterNonHandsEmotionSnapper> emotion;
};

/// After the seat's last emotion comes its first.
struct NextSnappedEmotion : CharacterEffect {
    void apply(SpineCharacter& character, const ActionRun& run) const {
        const auto controller = run.args.isInitialized && run.args.commonArgs ? controllerOrLog(character) : nullptr;
        // A step is relative to the emotion of the moment, so taking one while a save loads would
        // move the character on from what it had. This case passes without a log.
        if (!controller || run.args.commonArgs->isLoadingSave().value()) {
            return;
        }
        const NonHandsState state = controller->nonHandsState();
        if (const auto next = emotionAfter(state)) {
            controller->SetSnapperEmotion(*next, state.nullableSnapperEmotionSet());
        } else if (state.maybeSnapperData() || state.isOnSurface()) {
            Log::Error(format("Trying to set next snapper emotion but it is not in the {} emotions set!",
                              state.isOnSurface() ? "surface" : "snapper"));
        } else {
            Log::Error("Trying to set next snapper emotion, but not snapped!");
        }
    }

    // Finds the successor of the current emotion in the serialized order, or nothing when there is
    // no set or the current emotion isn't in it.
    static NonHandsState::SnapperEmotion emotionAfter(const NonHandsState& state) {
        if (!state.nullableSnapperEmotionSet()) {
            return {};
        }
        const auto emotions = state.nullableSnapperEmotionSet()->emotionsInSerializedOrder();
        const auto index = IndexOf(
            emotions, [&](const auto& emotion) { return SameEmotion(emotion, state.nullableSnapperEmotion()); });
        // The remainder wraps the end round to the start: of three emotions, index 0 leads to 1
        // and index 2 leads to 3 % 3 = 0. A single emotion follows itself. An empty list has no
        // index, so the remainder is never taken by zero.
        return index ? emotions[(*index + 1) % emotions.size()] : nullptr;
    }
};

struct ClearSnappedEmotion : CharacterEffect {
    void apply(SpineCharacter& character, const ActionRun&) const {
        if (const auto controller = controllerOrLog(character)) {
            const NonHandsState state = controller->nonHandsState();
            // A seat and a surface are cleared by different calls, and the seat's needs its data.
            // On a surface without an emotion, or when not snapped, there is nothing to clear and
            // nothing is logged.
            if (const auto seat = state.maybeSnapperData()) {
                controller->ClearSnapperEmotion(*seat);
            } else if (state.which() == NonHandsState::Case::SurfaceSnapWithEmotion) {
                controller->ClearCharacterSurfaceEmotion();
            }
        }
    }
};

// These add no code of their own; each joins an effect to a way of finding the character and gives
// the pair the type that is registered below. Work on an effect's `apply` therefore changes both
// of its kinds, where it has two.
class SetSpineMainEmotion final : public ForNamedCharacter<SetMainEmotion> {};
class ClearSpineMainEmotion final : public ForNamedCharacter<ClearMainEmotion> {};
class ClearSpineMainEmotionForThis final : public ForThisCharacter<ClearMainEmotion> {};
class SetSpineSnappedEmotion final : public ForNamedCharacter<SetSnappedEmotion> {};
class SetSpineSnappedEmotionForThis final : public ForThisCharacter<SetSnappedEmotion> {};
class SetNextSpineSnappedEmotionForThis final : public ForThisCharacter<NextSnappedEmotion> {};
class ClearSpineSnappedEmotionForThis final : public ForThisCharacter<ClearSnappedEmotion> {};

} // namespace

void registerEmotionActions(TypeRegistry& types) {
    addActions<SetSpineMainEmotion, ClearSpineMainEmotion, ClearSpineMainEmotionForThis, SetSpineSnappedEmotion,
               SetSpineSnappedEmotionForThis, SetNextSpineSnappedEmotionForThis, ClearSpineSnappedEmotionForThis>(
        types);
}

} // namespace dv::game
