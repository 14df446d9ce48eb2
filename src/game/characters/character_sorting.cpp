/*
 * Works out what a character consists of for drawing, back to front, and gives those pieces their
 * z. Seat parts, held items, props and snapped objects are first collected with the separator each
 * belongs after; then the figure's segments are walked in order and each is followed by what
 * belongs to it. SortItself feeds the resulting list to the sorter and returns the z at which the
 * next thing may start.
 */
#include "game/characters/body_part_supports.h"
#include "game/characters/character.h"
#include "game/characters/figure_sorting.h"
#include "game/clothing/body_part.h"
#include "game/emotions/hand_emotions.h"
#include "game/emotions/props.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_presence.h"
#include "game/figures/skin_templates.h"
#include "game/poses/character_runtime.h"
#include "game/poses/hand_support.h"
#include "game/snapping/character_snap_types.h"

namespace dv::game {

namespace {

/// What follows a character starts this much nearer than its last piece.
constexpr float GAP_AFTER_CHARACTER = 1;
// Props are bare transforms without sorting data, so they need a depth from here.
constexpr float PROP_DEPTH = 0.01f;

/// The separator after which something is drawn; None for behind them all.
using Place = Option<Handle<TovoSpineSlotSeparatorTagAsset>>;

/// Something that is drawn between a character's segments.
struct SortablePart {
    // Compared for equality with each segment's tag. A part enters the list only where a segment
    // carries the same tag, or at the very start for None.
    Place place;
    std::variant<Handle<InteractableObjectBaseInit>, SortableObject> piece;
};

// A hand's item goes where the body part carrying that hand is drawn. Two hands have no single
// carrier, so such an item goes to `foremost`, as does one whose hand has no entry.
Place placeOfHeld(const SpineCharacter& character, HoldingHandSpine_3 hand, const Place& foremost) {
    const auto* entry =
        hand == HoldingHandSpine_3::BothHands ? nullptr : character.handHeldBodyParts().find(carrierOf(hand));
    return entry ? entry->first->slotSeparatorTag().asset() : foremost;
}

/// The parts of its seat, what it holds, and its props.
void addPartsOfEmotions(std::vector<SortablePart>& parts, const SpineCharacter& character, const Place& foremost) {
    // Dereferenced unchecked: the caller makes sure that there are emotions.
    const SpineCharacterInit& emotions = *character.emotions();
    TovoSpineAnimationInit& figure = character.animationInit();
    const TovoSpineConditions::SampleFromDictionary skins(figure.activeSkins());
    const TovoSpineConditions::Data data{figure.variables(), skins, figure.animationNames(),
                                         &figure.animationsController(), figure.templatesCache()};

    // A seat is split over several places, so that one part can lie behind the character and
    // another in front. It counts only while the character is really snapped to it.
    if (const auto seat = emotions.nonHandsState().maybeSnapperData(); seat && seat->snapperData.snappedTo) {
        for (const auto& [part, tag] : seat->characterSnapPair().holderType.sortTransformsByCharacter()) {
            parts.push_back({tag.asset(), part});
        }
    }
    const HandsState hands = emotions.handsState();
    for (const HoldingHandSpine_3 hand : HandsState::PLACES) {
        if (const HandsState::Slot slot = hands.slot(hand); slot.emotion && slot.item && slot.isHolding()) {
            const auto tag = slot.emotion->GetCustomSortingTag(data);
            // The emotion's own tag wins over the place of the hand.
            parts.push_back({tag ? tag->asset() : placeOfHeld(character, hand, foremost), Handle(slot.item->init())});
        }
    }
    for (const auto& [prop, copy] : emotions.spawnedAdditionalItems()) {
        if (copy) {
            const auto tag = prop ? prop->GetCustomSortingTag(data, character) : None;
            parts.push_back({tag ? tag->asset() : foremost, SortableObject{copy->transform(), PROP_DEPTH}});
        }
    }
}

} // namespace

// The skin is brought up to date first, because the segments and the conditions for custom tags
// are read from the figure afterwards. There must be at least one segment. With segments A and B,
// an item placed at A and a prop without a tag, the list becomes A, item, B, prop.
void SpineCharacter::GetSortableParts(FigureSortingList& sortingList) {
    UpdateIfSkinIsDirty();
    const auto segments = _characterAnimation->allSeparatorSlotDatas_allocates();

    // What names no place goes with the last segment, or behind them all when that segment has no tag.
    const Handle<TovoSpineSlotSeparatorTagAsset>& lastTag = segments.back()->asset();
    Pooled<std::vector<SortablePart>> parts;
    if (emotions()) {
        addPartsOfEmotions(*parts, *this, lastTag ? Some(lastTag) : None);
    }
    for (const auto& bodyPart : _bodyParts) {
        if (const auto& support = bodyPart->snapperHolder()) {
            for (const auto& snapped : support->snapperHolder().TryGetSnappedInits()) {
                parts->push_back({support->slotSeparatorTag().asset(), snapped});
            }
        }
    }

    // Parts of one place keep the order in which they were collected: seat, held items, props,
    // then snapped objects. As the list runs back to front, the later ones come out nearer.
    const auto addPartsAt = [&](const Place& place) {
        for (const SortablePart& part : *parts) {
            if (part.place != place) {
                continue;
            }
            if (const auto* object = std::get_if<SortableObject>(&part.piece)) {
                sortingList.add(object->transform, object->objectDepth);
            } else {
                sortingList.add(*std::get<0>(part.piece));
            }
        }
    };
    addPartsAt(None);
    for (const ISeparatorSlotData* segment : segments) {
        sortingList.AddAllFrom(*segment);
        addPartsAt(Some(segment->asset()));
    }
}

// The root is placed before its pieces, which are then sorted one level deeper from the z that it
// leaves. Nearer means a smaller z: if the pieces end at -3, the next thing starts at -4.
float SpineCharacter::SortItself(int recursionDepth, float zSoFar) {
    FigureSortingList pieces;
    GetSortableParts(pieces);
    const float next = SortingHelpers::SetWorldPosForSorting(_rootTransform, zSoFar, 0, 0);
    // A character without an object init has no resolver to offer; the sorter is then given null.
    ObjectResolver* resolver = _interactableObjectInit ? init().maybeObjectResolver().get() : nullptr;
    return pieces.sort(next, recursionDepth + 1, resolver) - GAP_AFTER_CHARACTER;
}

SortingPosition SpineCharacter::sortingPosition() const {
    return _interactableObjectInit ? init().sortingPosition() : SortingPosition();
}

// Returns a reference, so the fallback for a character without an object init is a static that
// outlives the call.
const SortingData& SpineCharacter::currentSortingData() const {
    static const SortingData OF_PICTURE({1, 1, 0}, {0, 0, 0}, 0.045f);
    return _interactableObjectInit ? init().currentSortingData() : OF_PICTURE;
}

} // namespace dv::game
