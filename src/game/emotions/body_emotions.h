/*
 * Models body emotions in three kinds, main, snapper and surface, each as an interface, an
 * authored asset and a set of such assets. The interfaces let other code ask which emotions may be
 * combined without knowing the asset class. Each asset joins its interface to a common base that
 * holds the behaviour and the hands rule. Each set stores concrete assets but hands them out as
 * interface handles in authored order, and that order matters because the first one can act as a
 * default or starting emotion.
 */
#pragma once

// What a character does apart from its hands: by itself, in a seat, or on a surface.

#include "game/emotions/emotion.h"

namespace dv::game {

/// What the hands may do meanwhile.
enum class AllowHandsState { Disallow = 0, Allow = 1, AllowOnlyDefaultsAnimations_HoldingReach = 2 };

// The inheritance is virtual because an asset reaches this interface twice, through its common
// base and through the interface of its kind. Sharing one subobject lets the single allowHands
// override serve both paths; with two copies, one would stay pure and the asset could not be
// created.
class ITovoSpineCharacterNonHandsEmotion : public virtual ITovoSpineCharacterEmotion {
public:
    virtual AllowHandsState allowHands() const = 0;
};

class ITovoSpineCharacterNonHandsEmotionMain : public virtual ITovoSpineCharacterNonHandsEmotion {
public:
    /// It may play together with a seat's emotion that allows it.
    virtual bool allowSnappingEmotion() const = 0;
};

class ITovoSpineCharacterNonHandsEmotionSnapper : public virtual ITovoSpineCharacterNonHandsEmotion {
public:
    // The counterpart of allowSnappingEmotion. The main emotion and the snapper one each carry
    // their own flag, so changing one leaves the other as it was.
    virtual bool allowMainEmotion() const = 0;
    /// The point of the character that is brought to the seat; empty for its usual one.
    virtual Handle<Transform> OverrideSnapperTransform(const SpineCharacter& character) const { return {}; }
};

class ITovoSpineCharacterNonHandsEmotionSurface : public virtual ITovoSpineCharacterNonHandsEmotion {
public:
    // Here the permission is on the surface side alone: the main interface has a flag for snapper
    // emotions but none for surface ones.
    virtual bool allowMainEmotion() const = 0;
    /// True for one that no controller lists: its entries are evaluated after, and above, the whole tree.
    virtual bool playsAboveTree() const { return false; }
};

// Holds what the three kinds share. It stays abstract in use: a concrete kind derives from it and
// from its own interface, and cannot change allowHands, which is final here.
class TovoSpineCharacterNonHandsEmotion : public TovoSpineCharacterEmotion,
                                          public virtual ITovoSpineCharacterNonHandsEmotion {
public:
    using AllowHandsState = game::AllowHandsState;

    static void describe(TypeBuilder<TovoSpineCharacterNonHandsEmotion>& type);

    AllowHandsState allowHands() const final { return _allowHands; }

private:
    // An asset that does not author this field leaves the hands free.
    AllowHandsState _allowHands = AllowHandsState::Allow;
};

class TovoSpineCharacterNonHandsEmotionMain final : public TovoSpineCharacterNonHandsEmotion,
                                                    public ITovoSpineCharacterNonHandsEmotionMain {
public:
    static void describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionMain>& type);

    bool allowSnappingEmotion() const override { return _allowSnappingEmotion; }

private:
    bool _allowSnappingEmotion = true;
};

class TovoSpineCharacterNonHandsEmotionSnapper final : public TovoSpineCharacterNonHandsEmotion,
                                                       public ITovoSpineCharacterNonHandsEmotionSnapper {
public:
    static void describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionSnapper>& type);

    bool allowMainEmotion() const override { return _allowMainEmotion; }
    Handle<Transform> OverrideSnapperTransform(const SpineCharacter& character) const override;
    // A view into the vector, not a copy: it is valid only while this emotion lives and its list
    // is unchanged. The items stay owned by the emotion.
    std::span<const Owned<AdditionalTemporaryItemOnCharacter>> additionalTemporaryItems() const {
        return _additionalTemporaryItems;
    }

private:
    // Unset means that OverrideSnapperTransform returns an empty handle, which is also what the
    // interface does by default.
    Option<TovoSpineAnimationSkeletonUtilityBone> _overrideSnapperTransform;
    std::vector<Owned<AdditionalTemporaryItemOnCharacter>> _additionalTemporaryItems;
    bool _allowMainEmotion = true;
};

class TovoSpineCharacterNonHandsEmotionSurface final : public TovoSpineCharacterNonHandsEmotion,
                                                       public ITovoSpineCharacterNonHandsEmotionSurface {
public:
    static void describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionSurface>& type);

    bool allowMainEmotion() const override { return _allowMainEmotion; }

private:
    bool _allowMainEmotion = true;
};

// Gives all three kinds of set the same question about starting, answered with false unless a set
// overrides it. Of the sets below, only the surface one does, from an authored flag.
template <class A>
class ITovoSpineCharacterNonHandsEmotionSet : public ITovoSpineCharacterEmotionSetOf<A> {
public:
    virtual bool forceFirstEmotionOnStart() const { return false; }
};

class ITovoSpineCharacterNonHandsEmotionMainSet
    : public ITovoSpineCharacterNonHandsEmotionSet<ITovoSpineCharacterNonHandsEmotionMain> {};

class ITovoSpineCharacterNonHandsEmotionSnapperSet
    : public ITovoSpineCharacterNonHandsEmotionSet<ITovoSpineCharacterNonHandsEmotionSnapper> {
public:
    /// Empty for an empty set.
    Handle<ITovoSpineCharacterNonHandsEmotionSnapper> defaultEmotion() const { return firstEmotion(); }
    /// Whether the menu lists the default one too.
    virtual bool showFirstEmotionForIconVisuals() const = 0;
};

class ITovoSpineCharacterNonHandsEmotionSurfaceSet
    : public ITovoSpineCharacterNonHandsEmotionSet<ITovoSpineCharacterNonHandsEmotionSurface> {};

// The three arguments are the set interface, the emotion interface handed out and the asset class
// stored. A list of three main assets thus comes back from emotionsInSerializedOrder as three
// interface handles in the same order.
class TovoSpineCharacterNonHandsEmotionMainSet final
    : public TovoSpineCharacterEmotionSetOf<ITovoSpineCharacterNonHandsEmotionMainSet,
                                            ITovoSpineCharacterNonHandsEmotionMain,
                                            TovoSpineCharacterNonHandsEmotionMain> {
public:
    static void describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionMainSet>& type);
};

// Reordering the list changes behaviour, since defaultEmotion is whichever entry is authored
// first.
class TovoSpineCharacterNonHandsEmotionSnapperSet final
    : public TovoSpineCharacterEmotionSetOf<ITovoSpineCharacterNonHandsEmotionSnapperSet,
                                            ITovoSpineCharacterNonHandsEmotionSnapper,
                                            TovoSpineCharacterNonHandsEmotionSnapper> {
public:
    static void describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionSnapperSet>& type);

    bool showFirstEmotionForIconVisuals() const override { return _showFirstEmotionForIconVisuals; }

private:
    bool _showFirstEmotionForIconVisuals = false;
};

class TovoSpineCharacterNonHandsEmotionSurfaceSet final
    : public TovoSpineCharacterEmotionSetOf<ITovoSpineCharacterNonHandsEmotionSurfaceSet,
                                            ITovoSpineCharacterNonHandsEmotionSurface,
                                            TovoSpineCharacterNonHandsEmotionSurface> {
public:
    static void describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionSurfaceSet>& type);

    /// Its first emotion starts when a character comes to stand there.
    bool forceFirstEmotionOnStart() const override { return _forceFirstEmotionOnStart; }

private:
    // Off by default, so a surface set has to opt in before its first emotion is forced.
    bool _forceFirstEmotionOnStart = false;
};

} // namespace dv::game
