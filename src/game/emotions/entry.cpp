/*
 * Implements the data that passes through the animation tree and the list that walks its entries.
 * EmotionRelatedData holds one of three kinds of object and folds over them, so callers get the
 * emotion and the affected object without asking which kind it is. Entries hands one evaluation to
 * its children in turn, and they write their choices into the track and audio state that it refers
 * to.
 */
#include "game/emotions/entry.h"

#include "core/types/enum_names.h"
#include "core/types/type_builder.h"
#include "game/dragging/hand_held_interface.h"
#include "game/emotions/animation_entries.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/hand_emotions.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game {
namespace {

// Serves items, surfaces and holders alike; an empty part gives an empty handle.
template <class Part>
Handle<InteractableObjectBaseInit> objectWith(const Handle<Part>& part) {
    return part ? &part->GetInit() : nullptr;
}

} // namespace

std::string EmotionRelatedData::HandHeldData::ToString() const {
    return format("HandHeldData(emotion: {}, handHeld: {})", emotion, handHeld);
}

std::string EmotionRelatedData::SurfaceData::ToString() const {
    return format("SurfaceData(emotion: {}, surface: {})", emotion, surface);
}

std::string EmotionRelatedData::SnapperData::ToString() const {
    // The holder type is compared by equality but not printed, so two values that differ only in
    // it look the same in a log.
    return format("SnapperData(emotion: {}, data: {}, spineCharacter: {})", emotion, snappedTo, spineCharacter);
}

Handle<ITovoSpineCharacterEmotion> EmotionRelatedData::emotion() const {
    // The stated return type is needed: the three cases hold different handle types, and each is
    // converted to the common one.
    const auto emotionOf = [](const auto& data) -> Handle<ITovoSpineCharacterEmotion> { return data.emotion; };
    return _value.Fold(emotionOf, emotionOf, emotionOf);
}

Handle<InteractableObjectBaseInit> EmotionRelatedData::affectedInit() const {
    return _value.Fold([](const HandHeldData& data) { return objectWith(data.handHeld); },
                       [](const SurfaceData& data) { return objectWith(data.surface); },
                       [](const SnapperData& data) { return objectWith(data.snappedTo); });
}

std::string EmotionRelatedData::ToString() const {
    const auto text = [](const auto& data) { return data.ToString(); };
    return format("EmotionRelatedData({}, {})", enumName(which()), _value.Fold(text, text, text));
}

std::string EntryResult::ToString() const {
    return format("EntryResult(entry: {}, emotionRelatedData: {}, isAnimationPlayedOnce: {}, priorityIndex: {})", entry,
                  emotionRelatedData, isAnimationPlayedOnce, priorityIndex);
}

EntryEvaluation EntryEvaluation::playedOnceBy(const AnimationPlayedOnlyOnceData& source) const {
    // The copy refers to the same track results and audio state, so what is chosen through it
    // reaches the original walk.
    EntryEvaluation once = *this;
    // With source A above source B, A is set first and B finds it filled, so whatever is chosen
    // below counts as played once by A.
    if (once.isFromTrigger.isEmpty()) {
        once.isFromTrigger = source;
    }
    return once;
}

void Entries::describe(TypeBuilder<Entries>& type) {
    type.field("_entries", &Entries::_entries).notNull();
}

std::vector<Handle<const PlaySpineAnimationsEntry>> Entries::animationEntries() const {
    std::vector<Handle<const PlaySpineAnimationsEntry>> found;
    for (const Owned<IEntry>& entry : _entries) {
        // Entries of other kinds are skipped without looking inside them, and the order is kept.
        if (const auto animation = entry.handle().as<PlaySpineAnimationsEntry>()) {
            found.push_back(animation);
        }
    }
    return found;
}

void Entries::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    for (const Owned<IEntry>& entry : _entries) {
        // The order of the list is a priority: where two children choose for the same track, the
        // later one replaces the earlier.
        entry->CheckIfShouldRun(evaluation);
    }
}

EmotionAssets Entries::allEmotions() const {
    EmotionAssets emotions;
    for (const Owned<IEntry>& entry : _entries) {
        // Duplicates stay: an emotion reported by two children appears twice.
        std::ranges::copy(entry->allEmotions(), std::back_inserter(emotions));
    }
    return emotions;
}

} // namespace dv::game
