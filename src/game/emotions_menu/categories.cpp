/*
 * Builds the list of icon groups for one character from what its body and hands are doing.
 * CollectAllCategories reads the two states, lets a factory for each kind filter an emotion set
 * down to what can be offered now, and joins the results in menu order. The seat comes before the
 * hands because its emotion set limits what held things may offer. Factories give null when
 * nothing is left, so callers test the pointer. Categories hold handles to shared emotions but own
 * the switch emotions made for them, and Equals compares such lists by content, so rebuilt
 * categories can still be equal.
 */
#include "game/emotions_menu/categories.h"

#include "core/text/strings.h"
#include "engine/loop/application.h"
#include "game/characters/character.h"
#include "game/clothing/clothing_item.h"
#include "game/dragging/hand_held_interface.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"

namespace dv::game {
namespace {

using Emotions = std::vector<Handle<ITovoSpineCharacterEmotion>>;

// Hidden emotions pass only while showHidden is true. Callers read the switch once and pass it in,
// so a single list is never filtered by two different answers.
bool passesHiddenRule(const ITovoSpineCharacterEmotion& emotion, bool showHidden) {
    return showHidden || !emotion.hideInProduction();
}

// The `from` index counts serialized positions before filtering. For a set of A (hidden), B, C
// with `from` 1 and hidden ones off, the result is B, C: the skipped place is A's, not that of the
// first visible emotion. An empty set with `from` 1 simply gives an empty list. Null entries are
// dropped.
template <class A>
Emotions visibleEmotions(const ITovoSpineCharacterEmotionSetOf<A>& set, bool showHidden, std::size_t from = 0) {
    Emotions emotions;
    const auto all = set.emotionsInSerializedOrder();
    for (std::size_t i = from; i < all.size(); ++i) {
        if (all[i] && passesHiddenRule(*all[i], showHidden)) {
            emotions.emplace_back(all[i]);
        }
    }
    return emotions;
}

// `shownIn` is the emotion's own setting and `hand` is where the item is now. A setting of
// BothHands accepts either hand, while a one-hand setting needs an exact match. The switch has no
// default, so a value outside the three cases reaches the throw below.
bool showInHand(HoldingHandSpine_3 shownIn, HoldingHandSpine_3 hand) {
    switch (shownIn) {
    case HoldingHandSpine_3::CloserHand_Right:
        return hand == HoldingHandSpine_3::CloserHand_Right;
    case HoldingHandSpine_3::FartherHand_Left:
        return hand == HoldingHandSpine_3::FartherHand_Left;
    case HoldingHandSpine_3::BothHands:
        return true;
    }
    throw std::logic_error("Unknown hand " + std::to_string(static_cast<int>(shownIn)));
}

/// Sitting in the held thing, when it is a seat that the character could take now, and that seat has emotions: one
/// emotion each, appended to `emotions` and kept in `owned`. Gives the seat's emotion set, or null.
NonHandsState::SnapperSet AddSnapperEmotions(const IHandHeld& item, SpineCharacter& character, bool showHidden,
                                             Emotions& emotions, EmotionsCategoryHandheld::SwitchEmotions& owned) {
    const auto holder = item.GetInit().GetProperty<ICustomSnapperHolder>();
    if (!holder) {
        return {};
    }
    // This is asked whenever the categories are built, and a refusal is an ordinary answer that
    // just means no sitting is offered, so errors are not logged.
    const SnappingExts::CanSnapAnswer answer = SnappingExts::CanSnapSomethingOnIt(
        *holder, character, {.force = false, .ignoreHandheldAlreadySnappedCondition = true, .logErrors = false});
    // Both tests are needed: the pair is dereferenced below, and an answer without one gives
    // nothing to build a switch emotion from.
    if (!answer || !answer.resolvedPair) {
        return {};
    }
    // The pair may not be a character pair, in which case there is no emotion set to read and the
    // function gives null.
    const auto pair = answer.resolvedPair->asCharacter();
    const NonHandsState::SnapperSet set = pair ? NonHandsState::SnapperSet(pair->holderType.emotionsSet()) : nullptr;
    if (!set) {
        return {};
    }
    for (const auto& emotion : set->emotionsInSerializedOrder()) {
        if (emotion && passesHiddenRule(*emotion, showHidden)) {
            // The new emotion is stored in `owned` first, and `emotions` gets a handle to that
            // stored object. Whoever keeps `emotions` must therefore keep `owned` for as long.
            owned.push_back(makeOwned<SwitchFromHandHeldToSnapperEmotion>(emotion, holder, *answer.resolvedPair, set));
            emotions.emplace_back(owned.back().handle());
        }
    }
    // The set is returned even when the hidden rule removed all of its emotions, so a non-null
    // result does not mean that something was appended.
    return set;
}

} // namespace

namespace {

// Lives in the application's local storage, so registering and asking meet there without a global
// variable. Until something registers, `isShown` is an empty function.
struct ShowHiddenEmotionsRegistration {
    std::function<bool()> isShown;
};

} // namespace

// The mark must split the name into exactly two parts. A name that carries it twice gives three
// parts and is cut by length like a name without it: "Umbrella" with a limit of 4 gives "Umbr".
std::string HeldObjectLabel(const std::string& name, std::size_t limit) {
    const auto parts = Split(name, "(Clone)");
    return parts.size() == 2 ? Trim(parts[0]) : name.substr(0, std::min(limit, name.size()));
}

bool showHiddenEmotions() {
    const auto& isShown = app().local<ShowHiddenEmotionsRegistration>().isShown;
    // Calling an empty std::function throws, so the emptiness test has to come first.
    return isShown && isShown();
}

// A later registration replaces the earlier one, and an empty function turns hidden emotions off
// again.
void RegisterShowHiddenEmotions(std::function<bool()> isShown) {
    app().local<ShowHiddenEmotionsRegistration>().isShown = std::move(isShown);
}

// The result is 0 for a null `playing`, for an emotion that is not in the list and for a match on
// the first entry, so callers cannot tell these apart. With duplicates the lowest index wins.
int EmotionsCategory::indexOf(const Handle<const ITovoSpineCharacterEmotion>& playing) const {
    if (!playing) {
        return 0;
    }
    const auto& emotions = iEmotionsInSerializedOrder();
    for (std::size_t i = 0; i < emotions.size(); ++i) {
        if (SameEmotion(emotions[i], playing)) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Order and length count as well as content: A, B differs from B, A and from A, B, C. It does not
// look at the kind of category, so each Equals checks that first.
bool EmotionsCategory::sameEmotions(const EmotionsCategory& other) const {
    const auto& mine = iEmotionsInSerializedOrder();
    const auto& theirs = other.iEmotionsInSerializedOrder();
    return std::ranges::equal(mine, theirs, [](const auto& a, const auto& b) { return SameEmotion(a, b); });
}

// Feelings

EmotionsCategoryMainEmotions::EmotionsCategoryMainEmotions(Handle<TovoSpineCharacterNonHandsEmotionMainSet> set,
                                                           Emotions filteredEmotions)
    : set(std::move(set)), _emotions(std::move(filteredEmotions)) {}

bool EmotionsCategoryMainEmotions::Allows(const ITovoSpineCharacterNonHandsEmotionMain& emotion,
                                          const HandsState& handsState, const NonHandsState& nonHandsState) {
    const auto snapperEmotion = nonHandsState.nullableSnapperEmotion();
    const auto snapperSet = nonHandsState.nullableSnapperEmotionSet();
    // The seat leaves room for a feeling if either the emotion playing there or the default
    // emotion of its set allows one. A seat emotion that forbids feelings thus does not block them
    // while the set's default permits them.
    const bool seatAllowsMain =
        snapperEmotion && (snapperEmotion->allowMainEmotion() || (snapperSet && snapperSet->defaultEmotion() &&
                                                                  snapperSet->defaultEmotion()->allowMainEmotion()));
    // Consent is needed from both sides: the feeling must accept being combined with a seat, and
    // the seat must accept a feeling. Without a seat emotion neither flag is looked at.
    if (snapperEmotion && (!emotion.allowSnappingEmotion() || !seatAllowsMain)) {
        return false;
    }
    // The feeling's hand setting matters only while something is held. Of the known values only
    // Disallow refuses; the restricted AllowOnlyDefaultsAnimations_HoldingReach still passes here.
    if (handsState.hasSomethingInHands()) {
        switch (emotion.allowHands()) {
        case AllowHandsState::Disallow:
            return false;
        case AllowHandsState::Allow:
        case AllowHandsState::AllowOnlyDefaultsAnimations_HoldingReach:
            break;
        default:
            throw std::logic_error("Unknown AllowHandsState");
        }
    }
    return true;
}

std::shared_ptr<EmotionsCategoryMainEmotions>
EmotionsCategoryMainEmotions::Create(const Handle<TovoSpineCharacterNonHandsEmotionMainSet>& set,
                                     const HandsState& handsState, const NonHandsState& nonHandsState) {
    if (!set) {
        return nullptr;
    }
    const bool showHidden = showHiddenEmotions();
    Emotions emotions;
    for (const auto& emotion : set->emotionsInSerializedOrder()) {
        // The null test must stay first, since the two calls after it dereference the emotion.
        if (emotion && Allows(*emotion, handsState, nonHandsState) && passesHiddenRule(*emotion, showHidden)) {
            emotions.emplace_back(emotion);
        }
    }
    if (emotions.empty()) {
        return nullptr;
    }
    return std::make_shared<EmotionsCategoryMainEmotions>(set, std::move(emotions));
}

// The set is left out of the comparison, so two different sets that filter down to the same
// emotions give equal categories.
bool EmotionsCategoryMainEmotions::Equals(const EmotionsCategory& other) const {
    return dynamic_cast<const EmotionsCategoryMainEmotions*>(&other) && sameEmotions(other);
}

// Held things

EmotionsCategoryHandheld::EmotionsCategoryHandheld(Handle<ITovoSpineCharacterHandHeldEmotionSet> set,
                                                   Handle<IHandHeld> item, Handle<CharacterSnapType> snapType,
                                                   Emotions filteredEmotions, SwitchEmotions switchEmotions,
                                                   Owned<SwitchFromHandHeldToSnapperEmotionSet> ownSet)
    : set(std::move(set)),
      item(std::move(item)),
      snapType(std::move(snapType)),
      _emotions(std::move(filteredEmotions)),
      _switchEmotions(std::move(switchEmotions)),
      _ownSet(std::move(ownSet)) {}

std::shared_ptr<EmotionsCategoryHandheld> EmotionsCategoryHandheld::CreateForSwitchingToSnapper(
    const Handle<IHandHeld>& item, const Handle<CharacterSnapType>& snapType, SpineCharacter& character,
    std::span<const NonHandsState::SnapperSet> snappedSets) {
    if (!item || !snappedSets.empty()) {
        return nullptr;
    }
    Emotions emotions;
    SwitchEmotions owned;
    const auto seat = AddSnapperEmotions(*item, character, showHiddenEmotions(), emotions, owned);
    // The two tests cover different cases: no seat to take at all, and a seat whose emotions are
    // all hidden. The first also protects the icon lookup on `seat` below.
    if (!seat || emotions.empty()) {
        return nullptr;
    }
    // The set holds copies of its own, so that each emotion has a single owner.
    std::vector<Owned<SwitchFromHandHeldToSnapperEmotion>> forSet;
    for (const auto& emotion : owned) {
        forSet.push_back(makeOwned<SwitchFromHandHeldToSnapperEmotion>(emotion->snapperEmotion, emotion->holder,
                                                                       emotion->resolvedPair, emotion->set));
    }
    auto ownSet = makeOwned<SwitchFromHandHeldToSnapperEmotionSet>(std::move(forSet), seat->icon());
    // The handle is taken before `ownSet` is moved into the category, since it has to serve as the
    // category's `set` while ownership travels separately in the same call.
    const Handle<ITovoSpineCharacterHandHeldEmotionSet> setHandle = ownSet.handle();
    return std::make_shared<EmotionsCategoryHandheld>(setHandle, item, snapType, std::move(emotions), std::move(owned),
                                                      std::move(ownSet));
}

std::shared_ptr<EmotionsCategoryHandheld>
EmotionsCategoryHandheld::Create(const Handle<TovoSpineCharacterHandHeldEmotionSet>& set, const Handle<IHandHeld>& item,
                                 const Handle<CharacterSnapType>& snapType, SpineCharacter& character,
                                 HoldingHandSpine_3 hand, std::span<const NonHandsState::SnapperSet> snappedSets) {
    if (!set || !item) {
        return nullptr;
    }
    const bool showHidden = showHiddenEmotions();
    InteractableObjectBaseInit& object = item->GetInit();
    Emotions emotions;
    for (const auto& emotion : set->emotionsInSerializedOrder()) {
        // A null entry here stops the whole collection with an exception that names the set,
        // unlike visibleEmotions, which passes over nulls.
        if (!emotion) {
            throw std::logic_error("A missing hand-held emotion in " + set->name());
        }
        if (emotion.as<TovoSpineCharacterHandHeldEmotionClick>()) {
            if (passesHiddenRule(*emotion, showHidden)) {
                emotions.emplace_back(emotion);
            }
        } else if (emotion.as<TovoSpineCharacterHandHeldEquipClothingEmotion>()) {
            const auto clothing = object.GetProperty<SpineCharacterClothingItem>();
            // An equip emotion on an item that is not clothing is logged and skipped, and the
            // item's remaining emotions are still offered.
            if (!clothing) {
                Log::Error("Handheld emotion " + emotion->name() +
                           " requires SpineCharacterClothingItem, but it is not set on " + object.sceneObject().name() +
                           ".");
                continue;
            }
            const auto holding = hand == HoldingHandSpine_3::CloserHand_Right
                                     ? HoldingHandTypeSpine_2::CloserHand_Right
                                     : HoldingHandTypeSpine_2::FartherHand_Left;
            // Only the presence of an equip action for this hand decides; the action itself is not
            // used here.
            if (character.GetEquipActionForClothingItemFromHandHeldItem(*clothing, holding) &&
                passesHiddenRule(*emotion, showHidden)) {
                emotions.emplace_back(emotion);
            }
        } else if (const auto regular = emotion.as<TovoSpineCharacterHandHeldEmotionRegularBase>()) {
            if (!regular->canPlayWith(object) || !showInHand(regular->showEmotionIconWhenItemIsInThisHand(), hand) ||
                !passesHiddenRule(*emotion, showHidden)) {
                continue;
            }
            // While the character sits, a regular emotion must allow snapping, and the default
            // emotion of the seat's set must allow hands with exactly Allow. The restricted value
            // that passes for feelings is not enough here, and a null set or a set without a
            // default refuses too. Click and equip emotions do not go through this test.
            if (!snappedSets.empty()) {
                const bool seatsAllow = regular->allowSnapping() && std::ranges::all_of(snappedSets, [](const auto& s) {
                                            const auto first = s ? s->defaultEmotion() : nullptr;
                                            return first && first->allowHands() == AllowHandsState::Allow;
                                        });
                if (!seatsAllow) {
                    continue;
                }
            }
            emotions.emplace_back(emotion);
        } else {
            throw std::logic_error("Unknown hand-held emotion kind: " + emotion->name());
        }
    }
    SwitchEmotions owned;
    // Sitting in the thing is appended after its own emotions: with three of those and two from
    // the seat, the seat's get indexes 3 and 4. The returned set is ignored because the category
    // keeps the item's own set.
    AddSnapperEmotions(*item, character, showHidden, emotions, owned);
    if (emotions.empty()) {
        return nullptr;
    }
    return std::make_shared<EmotionsCategoryHandheld>(set, item, snapType, std::move(emotions), std::move(owned));
}

bool EmotionsCategoryHandheld::Equals(const EmotionsCategory& other) const {
    const auto* held = dynamic_cast<const EmotionsCategoryHandheld*>(&other);
    // Item and snap type are compared before the emotions, so two cups with identical emotions
    // still count as different categories.
    return held && held->item == item && held->snapType == snapType && sameEmotions(other);
}

std::string EmotionsCategoryHandheld::debugIdForEditor() const {
    return item ? HeldObjectLabel(item->GetInit().sceneObject().name(), 32) : "null";
}

// The outer loop runs over the menu's list, so the lowest index wins whichever hand plays it. If
// the left hand plays the emotion at index 2 and the right hand the one at index 1, the result is
// 1.
int EmotionsCategoryHandheld::IndexOfActiveEmotionOrZero(const NonHandsState&, const HandsState& hs) const {
    const auto& emotions = iEmotionsInSerializedOrder();
    for (std::size_t i = 0; i < emotions.size(); ++i) {
        for (const auto& playing : {hs.bothHandsEmotion, hs.leftEmotion, hs.rightEmotion}) {
            if (playing && SameEmotion(emotions[i], playing)) {
                return static_cast<int>(i);
            }
        }
    }
    return 0;
}

// Seats

EmotionsCategorySnapper::EmotionsCategorySnapper(NonHandsState::SnapperSet set, SnapperDataResolved sd,
                                                 Emotions filteredEmotions, SwitchEmotions switchEmotions)
    : set(std::move(set)),
      sd(std::move(sd)),
      _emotions(std::move(filteredEmotions)),
      _switchEmotions(std::move(switchEmotions)) {}

std::shared_ptr<EmotionsCategorySnapper> EmotionsCategorySnapper::Create(const NonHandsState::SnapperSet& set,
                                                                         const SnapperDataResolved& sd) {
    if (!set) {
        return nullptr;
    }
    const bool showHidden = showHiddenEmotions();
    // The first emotion is how one sits there at all, and only a set that asks for it shows it.
    auto seatEmotions = visibleEmotions(*set, showHidden, set->showFirstEmotionForIconVisuals() ? 0 : 1);

    // A seat that can be held offers, first, getting up with it in hand.
    Emotions emotions;
    SwitchEmotions owned;
    const Handle<CharacterSnapType> t = sd.characterSnapPair().snapperType.specificType();
    const Handle<InteractableObjectBaseInit> seat = sd.snapperData.holderObject();
    // Stays null when the seating has no specific snap type, when the seat object is gone or when
    // it cannot be held. The seat's own emotions are then the whole list.
    const Handle<IHandHeld> held = t && seat ? seat->GetProperty<IHandHeld>() : nullptr;
    const auto* heldSet = held ? held->emotionsSets().find(t) : nullptr;
    // Two levels are checked: whether there is an entry for this snap type, and whether that entry
    // holds a set.
    if (heldSet && *heldSet) {
        for (const auto& emotion : (*heldSet)->emotionsInSerializedOrder()) {
            const auto base = emotion.as<TovoSpineCharacterHandHeldEmotionBase>();
            if (!base) {
                throw std::logic_error("A missing or unknown hand-held emotion in " + (*heldSet)->name());
            }
            bool offered = false;
            if (base.as<TovoSpineCharacterHandHeldEmotionClick>()) {
                offered = passesHiddenRule(*base, showHidden);
            } else if (base.as<TovoSpineCharacterHandHeldEquipClothingEmotion>()) {
                offered = true;
            } else if (const auto regular = base.as<TovoSpineCharacterHandHeldEmotionRegularBase>()) {
                offered = regular->canPlayWith(*seat) && passesHiddenRule(*base, showHidden);
            } else {
                throw std::logic_error("Unknown hand-held emotion kind: " + base->name());
            }
            if (offered) {
                // Wraps the hand-held emotion with the item and snap type it switches to. The
                // category must keep `owned`, as the list refers to the wrappers in it.
                owned.push_back(makeOwned<TovoSpineCharacterSwitchFromSnapperEmotionToHandHeld>(base, held, t));
                emotions.emplace_back(owned.back().handle());
            }
        }
    }
    // The seat's emotions go behind the switches, so their menu indexes shift. With two switches
    // and a three-emotion set that does not show its first, the seat's second and third emotions
    // land at 2 and 3.
    emotions.insert(emotions.end(), seatEmotions.begin(), seatEmotions.end());
    if (emotions.empty()) {
        return nullptr;
    }
    return std::make_shared<EmotionsCategorySnapper>(set, sd, std::move(emotions), std::move(owned));
}

bool EmotionsCategorySnapper::Equals(const EmotionsCategory& other) const {
    const auto* seat = dynamic_cast<const EmotionsCategorySnapper*>(&other);
    // The resolved seating is part of equality, so moving to another seating gives a different
    // category even when both offer the same emotions.
    return seat && seat->sd == sd && sameEmotions(other);
}

// Surfaces

EmotionsCategorySurface::EmotionsCategorySurface(NonHandsState::SurfaceSet set, Handle<ISurface> surface)
    : set(std::move(set)),
      surface(std::move(surface)),
      _emotions(this->set ? visibleEmotions(*this->set, showHiddenEmotions()) : Emotions()) {}

bool EmotionsCategorySurface::Equals(const EmotionsCategory& other) const {
    const auto* on = dynamic_cast<const EmotionsCategorySurface*>(&other);
    return on && on->surface == surface && sameEmotions(other);
}

// All of them

std::vector<CategoryPtr> CollectAllCategories(SpineCharacter& character,
                                              const Handle<TovoSpineCharacterNonHandsEmotionMainSet>& mainEmotions,
                                              const HandsState& handsState, const NonHandsState& nonHandsState) {
    std::vector<CategoryPtr> categories;
    // Holds at most one set, as a single branch below runs and only the seat branch fills it. An
    // empty list tells the held-thing factories that no seat restricts them.
    std::vector<NonHandsState::SnapperSet> snappedSets;

    switch (nonHandsState.which()) {
    case NonHandsState::Case::MainEmotion:
    case NonHandsState::Case::Nothing:
        break;
    case NonHandsState::Case::MainEmotion_SurfaceSnap:
    case NonHandsState::Case::SurfaceSnap:
    case NonHandsState::Case::SurfaceSnapWithEmotion:
        if (nonHandsState.nullableSurfaceEmotionSet()) {
            categories.push_back(std::make_shared<EmotionsCategorySurface>(nonHandsState.nullableSurfaceEmotionSet(),
                                                                           nonHandsState.surface()));
        }
        break;
    case NonHandsState::Case::SnapperWithEmotion:
    case NonHandsState::Case::SnapperWithEmotionAndMainEmotion:
        if (const auto sd = nonHandsState.maybeSnapperData()) {
            if (auto seat = EmotionsCategorySnapper::Create(nonHandsState.nullableSnapperEmotionSet(), *sd)) {
                // The set has to be read before the next line moves `seat` away.
                snappedSets.push_back(seat->set);
                categories.push_back(std::move(seat));
            }
        }
        break;
    default:
        throw std::logic_error("Unknown non-hands state");
    }

    // Without a hold type there is no key to look up an item's emotions by, so the held things are
    // skipped as a whole and only seat or surface and feelings remain.
    if (const auto& snapType = character.handHeldSnapType()) {
        const auto offer = [&](const HandsState::Item& item, HoldingHandSpine_3 hand) {
            if (!item) {
                return;
            }
            const auto& sets = item->emotionsSets();
            std::shared_ptr<EmotionsCategoryHandheld> held;
            // Items with an entry for this hold type offer their own emotions; the others can only
            // offer being sat in.
            if (const auto* set = sets.find(snapType)) {
                held = EmotionsCategoryHandheld::Create(*set, item, snapType, character, hand, snappedSets);
            } else {
                held = EmotionsCategoryHandheld::CreateForSwitchingToSnapper(item, snapType, character, snappedSets);
            }
            if (held) {
                categories.push_back(std::move(held));
            }
        };
        const auto holds = [](HandsState::Type type) {
            return type == HandsState::Type::DefaultHold || type == HandsState::Type::UserEmotion;
        };
        // An item held in both hands is offered once and passed as the left hand, so showInHand
        // lets through emotions set for the left hand or for both.
        if (handsState.bothHandsEmotion) {
            offer(handsState.both, HoldingHandSpine_3::FartherHand_Left);
        }
        if (holds(handsState.leftType)) {
            offer(handsState.left, HoldingHandSpine_3::FartherHand_Left);
        }
        if (holds(handsState.rightType)) {
            offer(handsState.right, HoldingHandSpine_3::CloserHand_Right);
        }
    }

    if (auto main = EmotionsCategoryMainEmotions::Create(mainEmotions, handsState, nonHandsState)) {
        categories.push_back(std::move(main));
    }
    // The factories already give null instead of an empty category, but the surface category is
    // constructed directly and can end up with no visible emotions. This removes it.
    std::erase_if(categories, [](const CategoryPtr& category) { return category->numberOfEmotions() == 0; });
    return categories;
}

std::shared_ptr<const EmotionsCategoryMainEmotions> ShouldShowShortcutButton(const EmotionsCategory& category,
                                                                             std::span<const CategoryPtr> categories) {
    const auto* held = dynamic_cast<const EmotionsCategoryHandheld*>(&category);
    // A held thing qualifies only if it made switch emotions, that is, if it can be sat in now.
    if (!dynamic_cast<const EmotionsCategorySnapper*>(&category) && !(held && held->offersSwitchingToSnapper())) {
        return nullptr;
    }
    for (const auto& other : categories) {
        // The cast shares ownership with the list's entry, so the result stays valid after
        // `categories` is gone.
        if (auto main = std::dynamic_pointer_cast<const EmotionsCategoryMainEmotions>(other)) {
            return main;
        }
    }
    return nullptr;
}

} // namespace dv::game
