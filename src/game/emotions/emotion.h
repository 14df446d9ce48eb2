#pragma once

// An emotion is something that a character does: it sets variables, names the entries that animate it and runs actions.
// The kinds are in hand_emotions.h, body_emotions.h and take_off_emotions.h.
//
// An address is loaded only once, so two handles to emotion assets are equal exactly when the addresses are. The few
// emotions that are made at run time are objects too; they compare by content, through `SameEmotion`.

#include "game/actions/triggered_actions.h"
#include "game/emotions/entry.h"

namespace dv::game {

class ITovoSpineCharacterEmotion {
public:
    virtual ~ITovoSpineCharacterEmotion() = default;

    virtual const std::string& name() const = 0;
    virtual Handle<Sprite> icon() const { return {}; }
    /// Forwards when it starts, backwards when it ends.
    virtual void Apply(SpineCharacter& character, bool forwards) {}
    /// The menu leaves it out.
    virtual bool hideInProduction() const { return false; }
    /// Null for a kind without animations of its own.
    virtual const Entries* mainInteractionsOpt() const { return nullptr; }
    /// It plays once, and does not stay.
    virtual bool isTemporary() const = 0;
    virtual bool preventCharacterCodeFromMovingEyes() const { return false; }
    virtual bool Equals(const ITovoSpineCharacterEmotion& other) const = 0;
};

/// Emotions that are missing or gone equal one another.
bool SameEmotion(const Handle<const ITovoSpineCharacterEmotion>& a, const Handle<const ITovoSpineCharacterEmotion>& b);

class TovoSpineCharacterEmotion : public Asset, public virtual ITovoSpineCharacterEmotion, public ICustomValidation {
public:
    static void describe(TypeBuilder<TovoSpineCharacterEmotion>& type);

    BundleAssetRef<TovoSpineCharacterEmotion> id() const {
        return BundleAssetRef<TovoSpineCharacterEmotion>(address());
    }
    const std::string& name() const final { return Asset::name(); }
    Handle<Sprite> icon() const final { return _icon; }
    bool hideInProduction() const final { return _hideInProduction; }

    /// Backwards, enums go to their defaults and bools to false, whatever they were before; triggers do not fire.
    void Apply(SpineCharacter& character, bool forwards) final;

    std::span<const TovoSpineEnumCase> setEnums() const { return _setEnum; }
    std::span<const TovoSpineBoolSerialized> setBools() const { return _setBool; }
    std::span<const TovoAnimationTrigger> triggers() const { return _triggers; }
    const Entries* mainInteractionsOpt() const override { return &_mainInteractions; }
    bool isTemporary() const override { return _isTemporary; }
    bool preventCharacterCodeFromMovingEyes() const final { return _preventCharacterCodeFromMovingEyes; }

    bool Equals(const ITovoSpineCharacterEmotion& other) const final;
    std::int32_t GetHashCode() const { return isAlive() ? HashOf(address()) : 0; }
    ValidationErrors Validate() const override;

protected:
    /// Each kind says which of the fields below can be authored. This lists all.
    template <class Kind>
    static void describeBehaviour(TypeBuilder<Kind>& type) {
        type.field("_setEnum", &Kind::_setEnum);
        type.field("_setBool", &Kind::_setBool);
        type.field("_triggers", &Kind::_triggers);
        type.field("_mainInteractions", &Kind::_mainInteractions);
        type.field("_actionsOnStart", &Kind::_actionsOnStart);
        type.field("_actionsOnEnd", &Kind::_actionsOnEnd);
        type.field("_isTemporary", &Kind::_isTemporary);
        type.field("_preventCharacterCodeFromMovingEyes", &Kind::_preventCharacterCodeFromMovingEyes);
    }

    std::vector<TovoSpineEnumCase> _setEnum;
    std::vector<TovoSpineBoolSerialized> _setBool;
    std::vector<TovoAnimationTrigger> _triggers;
    Entries _mainInteractions;
    TriggeredActionsWithSpineCharacter _actionsOnStart;
    TriggeredActionsWithSpineCharacter _actionsOnEnd;
    bool _isTemporary = false;
    bool _preventCharacterCodeFromMovingEyes = false;

private:
    Handle<Sprite> _icon;
    bool _hideInProduction = false;
};

/// Emotions of one kind that something offers.
class ITovoSpineCharacterEmotionSet {
public:
    virtual ~ITovoSpineCharacterEmotionSet() = default;

    virtual const std::string& name() const = 0;
    virtual Handle<Sprite> icon() const = 0;
    virtual bool Equals(const ITovoSpineCharacterEmotionSet& other) const = 0;
};

bool SameEmotionSet(const Handle<const ITovoSpineCharacterEmotionSet>& a,
                    const Handle<const ITovoSpineCharacterEmotionSet>& b);

template <class A>
class ITovoSpineCharacterEmotionSetOf : public virtual ITovoSpineCharacterEmotionSet {
public:
    virtual std::vector<Handle<A>> emotionsInSerializedOrder() const = 0;

    /// Each once, without missing ones.
    std::vector<Handle<A>> emotionsSet() const {
        std::vector<Handle<A>> distinct;
        for (const Handle<A>& emotion : emotionsInSerializedOrder()) {
            if (emotion && std::ranges::none_of(distinct, [&](const auto& met) { return SameEmotion(met, emotion); })) {
                distinct.push_back(emotion);
            }
        }
        return distinct;
    }
    bool contains(const Handle<const ITovoSpineCharacterEmotion>& emotion) const {
        return emotion && std::ranges::any_of(emotionsInSerializedOrder(),
                                              [&](const Handle<A>& own) { return SameEmotion(own, emotion); });
    }
    /// Empty for an empty set.
    Handle<A> firstEmotion() const {
        const std::vector<Handle<A>> emotions = emotionsInSerializedOrder();
        return emotions.empty() ? Handle<A>() : emotions.front();
    }

protected:
    bool hasSameEmotionsAs(const ITovoSpineCharacterEmotionSetOf& other) const {
        return std::ranges::equal(emotionsInSerializedOrder(), other.emotionsInSerializedOrder(),
                                  [](const Handle<A>& a, const Handle<A>& b) { return SameEmotion(a, b); });
    }
};

class TovoSpineCharacterEmotionSet : public Asset,
                                     public virtual ITovoSpineCharacterEmotionSet,
                                     public ICustomValidation {
public:
    static void describe(TypeBuilder<TovoSpineCharacterEmotionSet>& type);

    const std::string& name() const final { return Asset::name(); }
    Handle<Sprite> icon() const final { return _icon; }
    virtual EmotionAssets allEmotions() const = 0;

    bool Equals(const ITovoSpineCharacterEmotionSet& other) const final;
    std::int32_t GetHashCode() const { return isAlive() ? HashOf(address()) : 0; }
    ValidationErrors Validate() const final;

private:
    Handle<Sprite> _icon;
};

/// An authored list of `Kind`, which `Interface` hands out as `A`.
template <class Interface, class A, class Kind>
class TovoSpineCharacterEmotionSetOf : public TovoSpineCharacterEmotionSet, public Interface {
public:
    std::vector<Handle<A>> emotionsInSerializedOrder() const final { return {_emotions.begin(), _emotions.end()}; }
    EmotionAssets allEmotions() const final { return {_emotions.begin(), _emotions.end()}; }

protected:
    std::vector<Handle<Kind>> _emotions;
};

} // namespace dv::game
