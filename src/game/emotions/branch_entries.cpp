/*
 * Implements the branching entries, which play nothing themselves but pass an evaluation on to
 * nested lists. Each CheckIfShouldRun picks by a draw, a condition, a trigger, an enum case or the
 * emotions a character currently has, and hands down either the same evaluation or an adjusted
 * copy. allEmotions works the other way: it ignores the present state and gathers from every
 * branch, so that callers see whatever could be reached. Choices are not remembered in the entries
 * between evaluations.
 */
#include "game/emotions/branch_entries.h"

#include "core/collections/random_choice.h"
#include "core/types/type_builder.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/hand_emotions.h"
#include "game/figures/asset_identity.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/character_snap_types.h"

namespace dv::game {
namespace {

// Appends after what is already there, keeping order and duplicates, so a caller can gather
// several lists into one result.
void appendEmotions(EmotionAssets& emotions, const Entries& entries) {
    std::ranges::copy(entries.allEmotions(), std::back_inserter(emotions));
}

} // namespace

void EntriesEntry::describe(TypeBuilder<EntriesEntry>& type) {
    type.field("_entries", &EntriesEntry::_entries);
}

void TitledEntry::describe(TypeBuilder<TitledEntry>& type) {
    type.field("_title", &TitledEntry::_title);
}

void RandomEntries::RandomEntry::describe(TypeBuilder<RandomEntry>& type) {
    type.field("_entries", &RandomEntry::entries);
    type.field("_weight", &RandomEntry::weight);
}

void RandomEntries::describe(TypeBuilder<RandomEntries>& type) {
    type.base<TitledEntry>();
    type.field("_entriesToPickFrom", &RandomEntries::_entriesToPickFrom);
}

void RandomEntries::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    // The chance of a list is its weight over the sum of weights: with 100, 100 and 200 the third
    // is drawn half the time. When nothing can be drawn the Option is empty and no list is
    // evaluated.
    if (const Option<int> drawn = RandomWeightedIndexSafe(_entriesToPickFrom, &RandomEntry::weight)) {
        _entriesToPickFrom[*drawn].entries.CheckIfShouldRun(evaluation);
    }
}

EmotionAssets RandomEntries::allEmotions() const {
    EmotionAssets emotions;
    // Covers every choice rather than drawing one, so the result does not vary from call to call.
    for (const RandomEntry& choice : _entriesToPickFrom) {
        appendEmotions(emotions, choice.entries);
    }
    return emotions;
}

std::string RandomEntries::labelText() const {
    const std::string prefix = titlePrefix();
    // With the title "Idle" and three lists this gives "Idle: 3 of random entries"; without a
    // title the text starts with a space instead.
    return format("{}{} of random entries", prefix.empty() ? " " : prefix, _entriesToPickFrom.size());
}

void ConditionsEntry::describe(TypeBuilder<ConditionsEntry>& type) {
    type.base<TitledEntry>();
    type.base<Conditional>();
    type.field("_entries", &ConditionsEntry::_entries);
    type.field("_entriesIfFalse", &ConditionsEntry::_entriesIfFalse);
}

void ConditionsEntry::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    (conditionsAreMet(evaluation.conditionData, false) ? _entries : _entriesIfFalse).CheckIfShouldRun(evaluation);
}

EmotionAssets ConditionsEntry::allEmotions() const {
    EmotionAssets emotions = _entries.allEmotions();
    // Both outcomes are included, those for a met condition first, because the conditions cannot
    // be judged without an evaluation.
    appendEmotions(emotions, _entriesIfFalse);
    return emotions;
}

void TriggerEntry::describe(TypeBuilder<TriggerEntry>& type) {
    type.base<TitledEntry>();
    type.field("_trigger", &TriggerEntry::_trigger);
    type.field("_entries", &TriggerEntry::_entries);
    type.field("_setBoolWhenActive", &TriggerEntry::_setBoolWhenActive);
}

void TriggerEntry::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    if (evaluation.triggers.contains(_trigger)) {
        // The nested list gets an evaluation that names this entry as its play-once data. That is
        // how setBoolWhenActive, which belongs to this entry, becomes reachable from what the list
        // chooses.
        _entries.CheckIfShouldRun(evaluation.playedOnceBy(*this));
    }
}

void EmotionsSetBasedEntry::describe(TypeBuilder<EmotionsSetBasedEntry>& type) {
    type.base<TitledEntry>();
    type.field("_emotions", &EmotionsSetBasedEntry::_emotions).notNull();
}

void EmotionsSetBasedEntry::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    // Emotions are read from a character, so an evaluation without one has nothing to offer here.
    if (!evaluation.spineDataOpt) {
        return;
    }
    using Data = EmotionRelatedData;
    const SpineCharacterInit& character = *evaluation.spineDataOpt;
    const HandsState hands = character.handsState();
    const NonHandsState body = character.nonHandsState();

    // A main emotion involves no seat, surface or item, so its entries get no related data.
    check(evaluation, body.nullableMainEmotion(), None);
    if (const auto emotion = body.nullableSnapperEmotion()) {
        // Map runs only when there is seat data. Without it the emotion is still checked, but with
        // None, so its entries must cope with missing data. Surfaces and held items below follow
        // the same rule.
        check(evaluation, emotion, body.maybeSnapperData().Map([&](const SnapperDataResolved& seat) {
            return Data(Data::SnapperData{emotion, seat.snapperData.snappedTo, seat.characterSnapPair().holderType,
                                          character.spineCharacterOpt()});
        }));
    }
    if (const auto emotion = body.nullableSurfaceEmotion()) {
        const Handle<ISurface> surface = body.maybeSuface();
        check(evaluation, emotion, surface ? Some(Data(Data::SurfaceData{emotion, surface})) : None);
    }
    // A fixed order: both hands, left, right. A character with only a right-hand emotion passes
    // the test below once, and its entries receive the item in that hand, if there is one.
    for (const auto& [emotion, item] :
         {std::pair(hands.bothHandsEmotion, hands.both), std::pair(hands.leftEmotion, hands.left),
          std::pair(hands.rightEmotion, hands.right)}) {
        if (emotion) {
            check(evaluation, emotion, item ? Some(Data(Data::HandHeldData{emotion, item})) : None);
        }
    }
}

void EmotionsSetBasedEntry::check(const EntryEvaluation& evaluation, const AnyHandle& emotion,
                                  Option<EmotionRelatedData> data) const {
    const auto asset = emotion.as<TovoSpineCharacterEmotion>();
    // Three things must hold: the emotion is an authored asset, this entry lists it, and its kind
    // has entries. Otherwise the pointer is null and the emotion is skipped, which also covers a
    // body emotion that is absent.
    if (const Entries* entries = asset && _emotions.contains(asset) ? asset->mainInteractionsOpt() : nullptr) {
        // Works on a copy, so that data about one emotion does not reach the check of the next.
        // Assigning None also clears related data that came from an outer entry.
        EntryEvaluation about = evaluation;
        about.emotionRelatedData = std::move(data);
        entries->CheckIfShouldRun(about);
    }
}

void EnumBasedEntry::describe(TypeBuilder<EnumBasedEntry>& type) {
    type.base<TitledEntry>();
    type.field("_enumType", &EnumBasedEntry::_enumType);
    type.field("_enums", &EnumBasedEntry::_enums);
}

void EnumBasedEntry::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    // Two lookups, from the enum type to its present case and from that case to a list. If the
    // variable has no state, or the case has no list, nothing is evaluated; there is no fallback
    // list.
    const auto* present = evaluation.conditionData.variables.GetEnumState_Unsafe().find(_enumType.enumType);
    if (const Entries* entries = present ? _enums.find(*present) : nullptr) {
        entries->CheckIfShouldRun(evaluation);
    }
}

EmotionAssets EnumBasedEntry::allEmotions() const {
    EmotionAssets emotions;
    for (const Entries& entries : _enums.values()) {
        appendEmotions(emotions, entries);
    }
    return emotions;
}

std::string EnumBasedEntry::labelText() const {
    return format("{} `{}` {} enums", titlePrefix(), assetNameOr(_enumType.enumType, "NULL"), _enums.size());
}

} // namespace dv::game
