/*
 * Puts headgear on a character's head and takes it off again, with one slot each for a hat,
 * glasses, earphones and a mask. Releasing a dragged piece runs the callback from
 * `TryApplyHeadgear`, which plays the effects and passes the holder data through
 * `SnapSomethingOnIt` to `SnapHeadgear`. That method clears whatever stands in the way, fills the
 * slot, fits the piece and asks for a new sorting. Removal comes back through
 * `UnSnap_FromSnapperOnly`, which empties the slot and shows the hair again after a hat.
 */
#include "game/neighbours/character_head.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "game/neighbours/headgear.h"
#include "game/objects/init_parameters.h"
#include "game/particles/particles_pool.h"
#include "game/snapping/custom_snapper.h"
#include "game/sorting/sorting_event_handler.h"

namespace dv::game {

namespace {

constexpr float POOF_SECONDS = 0.85f;
// Serves both as the delay of the happy expression and as the time given to `ApplyTo`, so that the
// two stay in step.
constexpr float FIT_SECONDS = 0.2f;

// Gives null for null and for objects that are not headgear. The const is cast away because
// callers with a const pointer share this with those that go on to change the piece.
HeadgearInit* asHeadgear(const InteractableObjectBaseInit* object) {
    return dynamic_cast<HeadgearInit*>(const_cast<InteractableObjectBaseInit*>(object));
}

// Tests the headgear's type object, not the headgear itself; a type derived from `Kind` also
// matches.
template <class Kind>
bool is(const HeadgearInit& headgear) {
    return dynamic_cast<const Kind*>(&headgear.headgearType()) != nullptr;
}

} // namespace

// The fields marked `notNull` are dereferenced without a check by their accessors or by
// `GetSnapParent`. `_hairAnimator` and `_headTransform` may be missing, and the code that uses
// them handles that. The four slots are not registered here.
void CharacterHead::describe(TypeBuilder<CharacterHead>& type) {
    type.base<SnapperHolderBase>();
    type.field("_centerOffset", &CharacterHead::_centerOffset);
    type.field("_faceRadius", &CharacterHead::_faceRadius).nonNegative();
    type.field("_cupolaRadius", &CharacterHead::_cupolaRadius).nonNegative();
    type.field("_cupolaOffset", &CharacterHead::_cupolaOffset);
    type.field("_topperOffset", &CharacterHead::_topperOffset);
    type.field("_leftEye", &CharacterHead::_leftEye);
    type.field("_rightEye", &CharacterHead::_rightEye);
    type.field("_earsHeight", &CharacterHead::_earsHeight);
    type.field("_centerOfMouth", &CharacterHead::_centerOfMouth);
    type.field("_bottomOfMouth", &CharacterHead::_bottomOfMouth);
    type.field("_eyes", &CharacterHead::_eyes);
    type.field("_hairAnimator", &CharacterHead::_hairAnimator);
    type.field("_emotionsController", &CharacterHead::_emotionsController);
    type.field("_hatParent", &CharacterHead::_hatParent).notNull();
    type.field("_glassesParent", &CharacterHead::_glassesParent).notNull();
    type.field("_maskParent", &CharacterHead::_maskParent).notNull();
    type.field("_earphonesParent", &CharacterHead::_earphonesParent).notNull();
    type.field("_mouth", &CharacterHead::_mouth).notNull();
    type.field("_headTransform", &CharacterHead::_headTransform);
}

void CharacterHead::Init(InteractableObjectBaseInit& character, std::function<AudioTrack()> applyClothingSound) {
    _applyClothingSound = std::move(applyClothingSound);
    initializeFor(character);
}

void CharacterHead::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // The poof and the sorting both need these arguments; until they are set, both are skipped.
    _commonArgs = commonArgs;
    _eyes.PostLoadInit();
    _emotionsController.PostLoadInit(owner().audio());
    SnapperHolderBase::PostLoadInit(commonArgs);
}

void CharacterHead::Emote(ExpressionType type, CharacterEmotionsLoop loop, float delay) {
    _emotionsController.Emote(type, loop, delay);
}

Transform& CharacterHead::snapTransform() const {
    return _headTransform ? *_headTransform : owner().transform();
}

// The offset is added in world units, neither turned nor scaled with the head. A head at (2, 3)
// with the default offset (0, 0.2) has its centre at (2, 3.2).
Vector2 CharacterHead::center() const {
    return XY(snapTransform().position()) + _centerOffset;
}

// Only decides whether the piece can go on; nothing changes until the release callback runs.
// Headgear without a snapper, or with no matching pair of snap types, gives none.
Option<ResolvedInteractions> CharacterHead::TryApplyHeadgear(HeadgearInit& headgear,
                                                             const Option<ObjectInFront>& objectInFront) {
    const Handle<ICustomSnapper> snapper = headgear.GetProperty<ICustomSnapper>();
    if (!snapper) {
        return None;
    }
    const Option<IResolvedSnapTypePair> pair = SnapTypes::TryInteractSnapTypes(*this, *snapper);
    if (!pair) {
        return None;
    }
    // The callback outlives this call, so it holds handles. If the head, the piece or its snapper
    // is gone by then, the piece is dropped.
    const Handle<CharacterHead> head = this;
    const Handle<HeadgearInit> item = headgear;
    const Handle<Transform> inFront = objectInFront ? objectInFront->transform() : Handle<Transform>();
    const IResolvedSnapTypePair resolved = *pair;
    return ResolvedInteractions{
        .type = InteractionType::CharacterClothing, .onRelease = [head, item, snapper, inFront, resolved] {
            if (!head || !item || !snapper) {
                return OnReleaseResult::ShouldDrop;
            }
            if (head->_applyClothingSound) {
                if (const AudioTrack sound = head->_applyClothingSound()) {
                    sound->PlayOnce().forget();
                }
            }
            if (head->_commonArgs) {
                // The object in front only decides what the particle is attached to. Its position
                // is the centre of the head either way.
                Transform& parent = inFront ? *inFront : head->snapTransform();
                head->_commonArgs->particlesPool()
                    .PlayParticleAtTransform(parent, head->center(), ParticleType::PoofParticle, POOF_SECONDS)
                    .forget();
            }
            head->Emote(ExpressionType::Positive, CharacterEmotionsLoop::NoLoop, FIT_SECONDS);
            const HolderData data = HolderData::CreateAndSetState(*head, *snapper, *item, resolved, true);
            // `OverTime` makes `SnapHeadgear` fit the piece gradually and hide the hair with
            // `HideHair` instead of `HairOff`.
            head->SnapSomethingOnIt(data, ActionApplyType::OverTime, CanSnap{});
            return OnReleaseResult::Handled;
        }};
}

// Each kind of headgear has its own parent. Called with the default null, or with something that
// is not headgear, it logs an error and falls back to the head's transform; headgear of a fifth
// kind throws.
Transform& CharacterHead::GetSnapParent(const InteractableObjectBaseInit* maybeSnapperInit) const {
    const HeadgearInit* headgear = asHeadgear(maybeSnapperInit);
    if (!headgear) {
        Log::Error("Transform was not found! This should not happen!", Handle(owner().transform()));
        return snapTransform();
    }
    if (is<Headgear::Hat>(*headgear)) {
        return *_hatParent;
    }
    if (is<Headgear::Glasses>(*headgear)) {
        return *_glassesParent;
    }
    if (is<Headgear::Mask>(*headgear)) {
        return *_maskParent;
    }
    if (is<Headgear::Earphones>(*headgear)) {
        return *_earphonesParent;
    }
    throw UnmatchedCase(headgear->name());
}

CanSnapSomethingOnItResult CharacterHead::CanSnapSomethingOnIt(InteractableObjectBaseInit&,
                                                               const IResolvedSnapTypePair&, ISizeRestrictionFitsCache&,
                                                               bool) {
    // An occupied slot is no reason to refuse, because `SnapHeadgear` takes off the earlier piece
    // of the same kind.
    return {CanSnapCase::Ok, CanSnap{}};
}

void CharacterHead::SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap&,
                                      KeepLocal) {
    if (HeadgearInit* headgear = asHeadgear(holderData.snapperObject.get())) {
        // Every apply type except `OverTime` counts as immediate. An object that is not headgear
        // is passed over silently.
        SnapHeadgear(*headgear, holderData, applyType != ActionApplyType::OverTime);
    }
}

void CharacterHead::ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType,
                                                   const CanSnap& proof, KeepLocal keep) {
    SnapSomethingOnIt(holderData, applyType, proof, keep);
}

// The opposite trigger is cleared first, since one still pending could undo the new one. This
// matters when one hat replaces another: taking off the old hat sets `ShowHair`, just before the
// new one may ask for the hair to be hidden.
void CharacterHead::setHair(HairAnimatorParameters set, Option<HairAnimatorParameters> reset) {
    if (!_hairAnimator) {
        return;
    }
    if (reset) {
        _hairAnimator->resetTrigger(enumName(*reset));
    }
    _hairAnimator->setTrigger(enumName(set));
}

void CharacterHead::TakeOff(Option<SnappedState>& slot) {
    if (!slot) {
        return;
    }
    // Taking it off clears the slot through `UnSnap_FromSnapperOnly`; what it held is kept here.
    const SnappedState state = *slot;
    const Handle<InteractableObjectBaseInit> object = state.holderData.snapperObject;
    if (state.holderData.snapper) {
        state.holderData.snapper->TryUnsnap(false);
    }
    // Cleared here as well, for a state whose snapper is gone and which therefore had nobody to
    // clear it.
    slot = None;
    if (object) {
        object->TryFalling({.fallIfNoDraggable = true, .ignoreCharacterSelection = true});
    }
}

// Nothing happens if `prepareToSnap` refuses. In each branch the old piece is taken off before the
// new state is stored, because `TakeOff` leaves the slot empty and would otherwise wipe out the
// new piece.
void CharacterHead::SnapHeadgear(HeadgearInit& headgear, const HolderData& holderData, bool isImmediately) {
    if (!prepareToSnap(holderData)) {
        return;
    }
    const SnappedState state{holderData, Disposable()};
    const Handle<HeadgearInit> item = headgear;
    if (is<Headgear::Earphones>(headgear)) {
        TakeOff(_maybeEarphones);
        _maybeEarphones = state;
    } else if (is<Headgear::Glasses>(headgear)) {
        TakeOff(_maybeGlasses);
        _maybeGlasses = state;
        const HeadgearInit* hat = _maybeHat ? asHeadgear(_maybeHat->holderData.snapperObject.get()) : nullptr;
        // A hat that removes glasses cannot be worn with them, and the later piece wins: new
        // glasses take off such a hat, and such a hat takes off the glasses. Other hats and
        // glasses stay on together.
        if (hat && is<Headgear::Hat>(*hat) && dynamic_cast<const Headgear::Hat&>(hat->headgearType()).removeGlasses()) {
            TakeOff(_maybeHat);
        }
    } else if (const auto* hat = dynamic_cast<const Headgear::Hat*>(&headgear.headgearType())) {
        TakeOff(_maybeHat);
        _maybeHat = state;
        if (hat->hideHair()) {
            setHair(isImmediately ? HairAnimatorParameters::HairOff : HairAnimatorParameters::HideHair,
                    HairAnimatorParameters::ShowHair);
        }
        if (hat->removeGlasses() && _maybeGlasses) {
            TakeOff(_maybeGlasses);
        }
    } else if (is<Headgear::Mask>(headgear)) {
        TakeOff(_maybeMask);
        _maybeMask = state;
    } else {
        throw UnmatchedCase(headgear.name());
    }
    // Taking off other pieces runs code outside this class, so the new piece is checked again
    // before it is fitted.
    if (!item) {
        return;
    }
    item->ApplyTo(*this, isImmediately ? 0 : FIT_SECONDS);
    list(state, CanSnap{}, isImmediately);
    requestSort();
}

// Clears up the head's side of a removal. Something that is not headgear is logged and changes no
// slot, but the sorting is still requested.
void CharacterHead::UnSnap_FromSnapperOnly(ICustomSnapper& snapper) {
    HeadgearInit* headgear = asHeadgear(&snapper.GetInit());
    if (!headgear) {
        Log::Error(format("Snapper {} was not of the required type {}", snapper.GetInit().ToString(), "Headgear"));
        requestSort();
        return;
    }
    Transform& drag = headgear->dragTransform();
    // Read while the piece is still listed on the head, then written back as the local scale. A
    // piece of local scale 0.5 under a parent of scale 2 looks 1 in size, and so gets 1.
    const Vector3 worldScale = drag.lossyScale();
    unlist(snapper, {true, true});
    drag.setRotation(Quaternion(1, 0, 0, 0));
    drag.setLocalScale(worldScale);
    headgear->UnScale();
    const auto clear = [&](Option<SnappedState>& slot) {
        // Only a slot that holds this very piece is emptied, so removing a piece does not forget
        // another one of the same kind.
        if (slot && slot->holderData.snapperObject == headgear) {
            slot = None;
        }
    };
    if (is<Headgear::Earphones>(*headgear)) {
        clear(_maybeEarphones);
    } else if (is<Headgear::Glasses>(*headgear)) {
        clear(_maybeGlasses);
    } else if (is<Headgear::Mask>(*headgear)) {
        clear(_maybeMask);
    } else if (is<Headgear::Hat>(*headgear)) {
        clear(_maybeHat);
        // Sent for each hat that comes off, whether or not that hat had hidden the hair.
        setHair(HairAnimatorParameters::ShowHair);
    } else {
        throw UnmatchedCase(headgear->name());
    }
    requestSort();
}

void CharacterHead::requestSort() {
    if (_commonArgs && _commonArgs->sortingEventHandler) {
        _commonArgs->sortingEventHandler->Sort();
    }
}

} // namespace dv::game
