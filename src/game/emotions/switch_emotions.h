#pragma once

// For a thing that can be both held and sat on, such as a ride-on toy: each of these stands, in the one state, for an
// emotion of the other. They are made at run time. Whoever plays one copies what it needs, and does not keep it.

#include "game/emotions/body_emotions.h"
#include "game/emotions/hand_emotions.h"
#include "game/snapping/snap_types.h"

namespace dv::game {

/// Puts the held item down and sits in it.
class SwitchFromHandHeldToSnapperEmotion final : public Object, public ITovoSpineCharacterHandHeldEmotion {
public:
    SwitchFromHandHeldToSnapperEmotion(Handle<ITovoSpineCharacterNonHandsEmotionSnapper> snapperEmotion,
                                       Handle<ICustomSnapperHolder> holder, IResolvedSnapTypePair resolvedPair,
                                       Handle<ITovoSpineCharacterNonHandsEmotionSnapperSet> set)
        : snapperEmotion(snapperEmotion), holder(holder), resolvedPair(std::move(resolvedPair)), set(set) {}

    const Handle<ITovoSpineCharacterNonHandsEmotionSnapper> snapperEmotion;
    const Handle<ICustomSnapperHolder> holder;
    const IResolvedSnapTypePair resolvedPair;
    const Handle<ITovoSpineCharacterNonHandsEmotionSnapperSet> set;

    const std::string& name() const override { return snapperEmotion->name(); }
    Handle<Sprite> icon() const override { return snapperEmotion->icon(); }
    bool isTemporary() const override { return true; }
    /// The item takes no part.
    bool Equals(const ITovoSpineCharacterEmotion& other) const override;
};

class SwitchFromHandHeldToSnapperEmotionSet final : public Object, public ITovoSpineCharacterHandHeldEmotionSet {
public:
    SwitchFromHandHeldToSnapperEmotionSet(std::vector<Owned<SwitchFromHandHeldToSnapperEmotion>> emotions,
                                          Handle<Sprite> icon)
        : _emotions(std::move(emotions)), _icon(icon) {}

    std::vector<Handle<ITovoSpineCharacterHandHeldEmotion>> emotionsInSerializedOrder() const override {
        return {_emotions.begin(), _emotions.end()};
    }
    const std::string& name() const override;
    Handle<Sprite> icon() const override { return _icon; }
    bool Equals(const ITovoSpineCharacterEmotionSet& other) const override;

private:
    std::vector<Owned<SwitchFromHandHeldToSnapperEmotion>> _emotions;
    Handle<Sprite> _icon;
};

/// Gets up and takes the seat in hand.
class TovoSpineCharacterSwitchFromSnapperEmotionToHandHeld final : public Object,
                                                                   public ITovoSpineCharacterNonHandsEmotionSnapper {
public:
    TovoSpineCharacterSwitchFromSnapperEmotionToHandHeld(Handle<TovoSpineCharacterHandHeldEmotionBase> handHeldEmotion,
                                                         Handle<IHandHeld> hh,
                                                         Handle<CharacterSnapType> handHeldSnapType)
        : handHeldEmotion(handHeldEmotion), hh(hh), handHeldSnapType(handHeldSnapType) {}

    const Handle<TovoSpineCharacterHandHeldEmotionBase> handHeldEmotion;
    const Handle<IHandHeld> hh;
    const Handle<CharacterSnapType> handHeldSnapType;

    const std::string& name() const override { return handHeldEmotion->name(); }
    Handle<Sprite> icon() const override { return handHeldEmotion->icon(); }
    bool hideInProduction() const override { return handHeldEmotion->hideInProduction(); }
    bool isTemporary() const override { return handHeldEmotion->isTemporary(); }
    bool preventCharacterCodeFromMovingEyes() const override {
        return handHeldEmotion->preventCharacterCodeFromMovingEyes();
    }
    bool allowMainEmotion() const override { return handHeldEmotion->allowFullBodyEmotions(); }
    AllowHandsState allowHands() const override { return AllowHandsState::Allow; }
    bool Equals(const ITovoSpineCharacterEmotion& other) const override;
};

} // namespace dv::game
