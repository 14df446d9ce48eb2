#pragma once

// The groups of emotions that the menu offers for the selected character, one icon each: what its seat or surface
// offers, what each held thing offers, its own feelings, and taking clothes off. Their equality decides when the menu
// sees a category as new, so that it can open on it.

#include "game/emotions/body_emotions.h"
#include "game/emotions/hand_emotions.h"
#include "game/emotions/switch_emotions.h"
#include "game/poses/hands_state.h"
#include "game/poses/non_hands_state.h"

#include <memory>

namespace dv::game {

class EmotionsCategory {
public:
    virtual ~EmotionsCategory() = default;

    virtual const ITovoSpineCharacterEmotionSet& iSet() const = 0;
    /// In the order that the menu shows them.
    virtual const std::vector<Handle<ITovoSpineCharacterEmotion>>& iEmotionsInSerializedOrder() const = 0;
    int numberOfEmotions() const { return static_cast<int>(iEmotionsInSerializedOrder().size()); }
    virtual bool Equals(const EmotionsCategory& other) const = 0;
    virtual std::string debugIdForEditor() const = 0;
    /// The index of the emotion that plays now, or 0 when none of this category plays.
    virtual int IndexOfActiveEmotionOrZero(const NonHandsState& nhs, const HandsState& hs) const = 0;

protected:
    int indexOf(const Handle<const ITovoSpineCharacterEmotion>& playing) const;
    bool sameEmotions(const EmotionsCategory& other) const;
};

using CategoryPtr = std::shared_ptr<const EmotionsCategory>;

/// The character's own feelings. Equal for the same offered emotions, also across characters.
class EmotionsCategoryMainEmotions final : public EmotionsCategory {
public:
    EmotionsCategoryMainEmotions(Handle<TovoSpineCharacterNonHandsEmotionMainSet> set,
                                 std::vector<Handle<ITovoSpineCharacterEmotion>> filteredEmotions);

    /// Empty when nothing is left to offer.
    static std::shared_ptr<EmotionsCategoryMainEmotions>
    Create(const Handle<TovoSpineCharacterNonHandsEmotionMainSet>& set, const HandsState& handsState,
           const NonHandsState& nonHandsState);
    /// Whether the character's seat and hands leave room for that feeling now (hidden ones aside). One that they
    /// do not is never offered, and one chosen before they changed is not started.
    static bool Allows(const ITovoSpineCharacterNonHandsEmotionMain& emotion, const HandsState& handsState,
                       const NonHandsState& nonHandsState);

    const Handle<TovoSpineCharacterNonHandsEmotionMainSet> set;

    const ITovoSpineCharacterEmotionSet& iSet() const override { return *set; }
    const std::vector<Handle<ITovoSpineCharacterEmotion>>& iEmotionsInSerializedOrder() const override {
        return _emotions;
    }
    bool Equals(const EmotionsCategory& other) const override;
    std::string debugIdForEditor() const override { return "-"; }
    int IndexOfActiveEmotionOrZero(const NonHandsState& nhs, const HandsState&) const override {
        return indexOf(nhs.nullableMainEmotion());
    }

private:
    std::vector<Handle<ITovoSpineCharacterEmotion>> _emotions;
};

/// What one held thing offers, for the kind of hold that the character has, and sitting in it when it is a seat
/// that can be held. Equal only for the same thing.
class EmotionsCategoryHandheld final : public EmotionsCategory {
public:
    using SwitchEmotions = std::vector<Owned<SwitchFromHandHeldToSnapperEmotion>>;

    EmotionsCategoryHandheld(Handle<ITovoSpineCharacterHandHeldEmotionSet> set, Handle<IHandHeld> item,
                             Handle<CharacterSnapType> snapType,
                             std::vector<Handle<ITovoSpineCharacterEmotion>> filteredEmotions,
                             SwitchEmotions switchEmotions = {},
                             Owned<SwitchFromHandHeldToSnapperEmotionSet> ownSet = {});

    /// `snappedSets` are the emotion sets of the seat that the character sits in now, if any.
    static std::shared_ptr<EmotionsCategoryHandheld> Create(const Handle<TovoSpineCharacterHandHeldEmotionSet>& set,
                                                            const Handle<IHandHeld>& item,
                                                            const Handle<CharacterSnapType>& snapType,
                                                            SpineCharacter& character, HoldingHandSpine_3 hand,
                                                            std::span<const NonHandsState::SnapperSet> snappedSets);
    /// For a held thing without emotions of its own: only sitting in it, unless the character sits somewhere already.
    static std::shared_ptr<EmotionsCategoryHandheld>
    CreateForSwitchingToSnapper(const Handle<IHandHeld>& item, const Handle<CharacterSnapType>& snapType,
                                SpineCharacter& character, std::span<const NonHandsState::SnapperSet> snappedSets);

    const Handle<ITovoSpineCharacterHandHeldEmotionSet> set;
    const Handle<IHandHeld> item;
    const Handle<CharacterSnapType> snapType;

    const ITovoSpineCharacterEmotionSet& iSet() const override { return *set; }
    const std::vector<Handle<ITovoSpineCharacterEmotion>>& iEmotionsInSerializedOrder() const override {
        return _emotions;
    }
    bool Equals(const EmotionsCategory& other) const override;
    std::string debugIdForEditor() const override;
    int IndexOfActiveEmotionOrZero(const NonHandsState&, const HandsState& hs) const override;
    bool offersSwitchingToSnapper() const { return !_switchEmotions.empty(); }

private:
    std::vector<Handle<ITovoSpineCharacterEmotion>> _emotions;
    /// The emotions made for sitting in the thing live as long as the category.
    SwitchEmotions _switchEmotions;
    Owned<SwitchFromHandHeldToSnapperEmotionSet> _ownSet;
};

/// What the seat, bed or vehicle that the character sits in offers. Equal only for the same seating.
class EmotionsCategorySnapper final : public EmotionsCategory {
public:
    using SwitchEmotions = std::vector<Owned<TovoSpineCharacterSwitchFromSnapperEmotionToHandHeld>>;

    EmotionsCategorySnapper(NonHandsState::SnapperSet set, SnapperDataResolved sd,
                            std::vector<Handle<ITovoSpineCharacterEmotion>> filteredEmotions,
                            SwitchEmotions switchEmotions = {});

    static std::shared_ptr<EmotionsCategorySnapper> Create(const NonHandsState::SnapperSet& set,
                                                           const SnapperDataResolved& sd);

    const NonHandsState::SnapperSet set;
    const SnapperDataResolved sd;

    const ITovoSpineCharacterEmotionSet& iSet() const override { return *set; }
    const std::vector<Handle<ITovoSpineCharacterEmotion>>& iEmotionsInSerializedOrder() const override {
        return _emotions;
    }
    bool Equals(const EmotionsCategory& other) const override;
    std::string debugIdForEditor() const override { return "snapper"; }
    int IndexOfActiveEmotionOrZero(const NonHandsState& nhs, const HandsState&) const override {
        return indexOf(nhs.nullableSnapperEmotion());
    }

private:
    std::vector<Handle<ITovoSpineCharacterEmotion>> _emotions;
    /// Getting up and taking the seat in hand, for a seat that can be held.
    SwitchEmotions _switchEmotions;
};

/// What the surface that the character stands on offers. Equal only for the same surface.
class EmotionsCategorySurface final : public EmotionsCategory {
public:
    EmotionsCategorySurface(NonHandsState::SurfaceSet set, Handle<ISurface> surface);

    const NonHandsState::SurfaceSet set;
    const Handle<ISurface> surface;

    const ITovoSpineCharacterEmotionSet& iSet() const override { return *set; }
    const std::vector<Handle<ITovoSpineCharacterEmotion>>& iEmotionsInSerializedOrder() const override {
        return _emotions;
    }
    bool Equals(const EmotionsCategory& other) const override;
    std::string debugIdForEditor() const override { return "surface"; }
    int IndexOfActiveEmotionOrZero(const NonHandsState& nhs, const HandsState&) const override {
        return indexOf(nhs.nullableSurfaceEmotion());
    }

private:
    std::vector<Handle<ITovoSpineCharacterEmotion>> _emotions;
};

/// A held thing's name for the authoring tools: "Cup(Clone)" gives "Cup"; any other name its first `limit` characters.
std::string HeldObjectLabel(const std::string& name, std::size_t limit);

/// Whether the menu offers emotions that are hidden in production: only in the animation test scene, with its
/// switch on.
bool showHiddenEmotions();
/// The test scene registers its switch at start-up; without one, hidden emotions stay hidden.
void RegisterShowHiddenEmotions(std::function<bool()> isShown);

/// The categories of a character in its current state, in the order that the menu shows them, each with at least one
/// emotion: seat or surface, each held thing (both hands, left, right), its own feelings.
std::vector<CategoryPtr> CollectAllCategories(SpineCharacter& character,
                                              const Handle<TovoSpineCharacterNonHandsEmotionMainSet>& mainEmotions,
                                              const HandsState& handsState, const NonHandsState& nonHandsState);

/// The feelings to offer a jump back to from a seat's category, or from a held thing's that offers sitting in it;
/// empty for every other category.
std::shared_ptr<const EmotionsCategoryMainEmotions> ShouldShowShortcutButton(const EmotionsCategory& category,
                                                                             std::span<const CategoryPtr> categories);

} // namespace dv::game
