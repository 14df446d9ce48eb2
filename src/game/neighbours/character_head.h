#pragma once

#include "core/types/type_fwd.h"
// The head of a neighbour: its measures, its face, and one place for each kind of headgear.

#include "game/neighbours/face.h"
#include "game/snapping/snapper_holder_base.h"
#include "game/touch/resolved_interactions.h"

#include <functional>

namespace dv::engine {
class Animator;
}

namespace dv::game {

class HeadgearInit;

/// Takes hats, glasses, masks and earphones, at most one of each kind, and lets each fit itself to the head.
class CharacterHead final : public SnapperHolderBase {
public:
    enum class HairAnimatorParameters { HairOff = 0, HairOn = 1, ShowHair = 2, HideHair = 3 };

    static void describe(TypeBuilder<CharacterHead>& type);

    /// The apply-clothing sound is made the first time that it is asked for.
    void Init(InteractableObjectBaseInit& character, std::function<AudioTrack()> applyClothingSound);
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    void Emote(ExpressionType type, CharacterEmotionsLoop loop, float delay);
    /// What letting the dragged headgear go over the head does; none when it cannot go on.
    Option<ResolvedInteractions> TryApplyHeadgear(HeadgearInit& headgear, const Option<ObjectInFront>& objectInFront);

    // Measures, in the head's frame

    Vector2 center() const;
    Vector2 centerOffset() const { return _centerOffset; }
    float faceRadius() const { return _faceRadius; }
    float cupolaRadius() const { return _cupolaRadius; }
    float cupolaOffset() const { return _cupolaOffset; }
    Vector2 topperOffset() const { return _topperOffset; }
    Vector2 leftEye() const { return _leftEye; }
    Vector2 rightEye() const { return _rightEye; }
    float earsHeight() const { return _earsHeight; }
    float centerOfMouth() const { return _centerOfMouth; }
    float bottomOfMouth() const { return _bottomOfMouth; }

    Transform& snapTransform() const;
    Transform& mouth() const { return *_mouth; }
    Transform& hatParent() const { return *_hatParent; }
    Transform& glassesParent() const { return *_glassesParent; }
    Transform& maskParent() const { return *_maskParent; }
    Transform& earphonesParent() const { return *_earphonesParent; }
    CharacterEyes& eyes() { return _eyes; }
    CharacterEmotionsController& emotionsController() { return _emotionsController; }
    const Handle<Animator>& hairAnimator() const { return _hairAnimator; }

    const Option<SnappedState>& maybeHat() const { return _maybeHat; }
    const Option<SnappedState>& maybeGlasses() const { return _maybeGlasses; }
    const Option<SnappedState>& maybeEarphones() const { return _maybeEarphones; }
    const Option<SnappedState>& maybeMask() const { return _maybeMask; }

    // As a holder

    Transform& GetSnapParent(const InteractableObjectBaseInit* maybeSnapperInit = nullptr) const override;
    CanSnapSomethingOnItResult CanSnapSomethingOnIt(InteractableObjectBaseInit& snapperObject,
                                                    const IResolvedSnapTypePair& resolvedPair,
                                                    ISizeRestrictionFitsCache& sizeRestrictionFitsCache,
                                                    bool checkRelatives) override;
    void SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                           KeepLocal keep = {}) override;
    void ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                        KeepLocal keep = {}) override;
    void UnSnap_FromSnapperOnly(ICustomSnapper& snapper) override;
    bool excludeFromBagValidation() const override { return true; }
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor&, int) override {}

private:
    void SnapHeadgear(HeadgearInit& headgear, const HolderData& holderData, bool isImmediately);
    /// Takes off what the slot holds, and lets it fall.
    void TakeOff(Option<SnappedState>& slot);
    void setHair(HairAnimatorParameters set, Option<HairAnimatorParameters> reset = None);
    void requestSort();

    Vector2 _centerOffset{0, 0.2f};
    float _faceRadius = 0.36f;
    float _cupolaRadius = 0.36f;
    float _cupolaOffset = 0;
    Vector2 _topperOffset{0, 0.1f};
    Vector2 _leftEye{0.18f, -0.12f};
    Vector2 _rightEye{-0.18f, -0.12f};
    float _earsHeight = -0.19f;
    float _centerOfMouth = -0.36f;
    float _bottomOfMouth = -0.44f;
    CharacterEyes _eyes;
    Handle<Animator> _hairAnimator;
    CharacterEmotionsController _emotionsController;
    Handle<Transform> _hatParent;
    Handle<Transform> _glassesParent;
    Handle<Transform> _maskParent;
    Handle<Transform> _earphonesParent;
    Handle<Transform> _mouth;
    /// The head's own transform; the object's when not authored.
    Handle<Transform> _headTransform;

    Option<SnappedState> _maybeHat;
    Option<SnappedState> _maybeGlasses;
    Option<SnappedState> _maybeEarphones;
    Option<SnappedState> _maybeMask;
    CommonArgs _commonArgs;
    std::function<AudioTrack()> _applyClothingSound;
};

} // namespace dv::game
