#pragma once

#include "game/emotions/body_emotions.h"
#include "game/emotions/interactions_controller.h"
#include "game/poses/emotions_save_data.h"
#include "game/poses/hands_state.h"
#include "game/poses/non_hands_state.h"

namespace dv::game {

class SetStateFromSaveResult;
class SpineCharacterVariablesChange;
class SwitchFromHandHeldToSnapperEmotion;

/// The interactions runtime of a character: what its hands do, where it sits or stands, and the emotions that go with
/// those. The entries of the controller read the two states and choose the animations.
///
/// The later emotion wins: one for the hands ends a pose that cannot go with it, and the other way round. The
/// operations call one another, also by way of items and holders, so keep copies of a state and never references.
/// Where a scene wants characters to show their debug text, the switch that shows it; None everywhere else. The
/// animation test scene registers it at start-up.
using CharacterDebugTextSwitch = std::function<Option<RxVal<bool>>()>;
void RegisterCharacterDebugTextSwitch(CharacterDebugTextSwitch isShown);

class SpineCharacterInit final : public CommonInit {
public:
    using HandsState = game::HandsState;
    using NonHandsState = game::NonHandsState;
    using SnapperDataResolved = game::SnapperDataResolved;
    using SaveData = EmotionsSaveData;
    using SnapTypeHandle = Handle<CharacterSnapType>;

    struct Args {
        Handle<AudioManagerInit> audioManager;
        /// The variable that gives the pitch of its voice and sounds.
        Option<TovoSpineFloat> audioPitchMultiplier;
        /// May be empty.
        Handle<SpineCharacterVoicesAsset> voiceAsset;
        Handle<SpineCharacter> spineCharacter;
        Handle<ClothesSettingsInit> clothesSettings;
        /// Empty for a character that is only a picture.
        Handle<InteractableObjectBaseInit> interactableObjectInitForGameplay;
    };

    SpineCharacterInit(SpineCharacterInteractionsController& backing, TovoSpineAnimationInit& animations,
                       const ITracker& tracker, const AnimationNames& playingAnimationNames, const Args& args);

    using CommonInit::PostLoadInit;
    /// From now on it follows its object onto surfaces, and dries by itself. `onHasSomethingInHands` may be null, and
    /// must otherwise last as long as the character.
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs, InteractableObjectBaseInit& init,
                      const SpineCharacterVariablesChange* onHasSomethingInHands, bool requireConstantSorting);

    SpineCharacter& spineCharacter() const { return *_spineCharacter; }
    Handle<SpineCharacter> spineCharacterOpt() const override { return _spineCharacter; }
    /// Empty when it cannot hold anything.
    SnapTypeHandle handHeldSnapType() const;
    /// Of the left hand, the right hand, then the main, snapper and surface emotions, then that of both hands.
    std::vector<Handle<ITovoSpineCharacterEmotion>> runningEmotions() const;

    /// While `isShown`, the character's debug label lists the running animations and the latest events.
    void showDebugText(const RxVal<bool>& isShown);

    // Hands

    RxVal<HandsState> handsStateRx() const { return _handsStateRx; }
    HandsState handsState() const { return _handsStateRx.value(); }
    /// Only stores it: no item moves.
    void SetHandsState(const HandsState& state);

    /// Ignored by a busy hand, and while an emotion forbids it.
    void StartReachingWithHand_FromResolveInteractionsOnly(HoldingHandTypeSpine_2 hand);
    void StopReachingWithHand_FromResolveInteractionsOnly(HoldingHandTypeSpine_2 hand);
    /// What that hand held falls, and what both held goes to the other.
    void DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(IHandHeld& item, HoldingHandTypeSpine_2 hand,
                                                                 SnapTypeHandle handHeldSnapType);
    /// Ignored when the item does not suit the emotion, as an empty cup does not suit drinking.
    void SetHandEmotion(IHandHeld& hh, ITovoSpineCharacterHandHeldEmotion& emotion, SnapTypeHandle handHeldSnapType,
                        const PostLoadInitCommonArgs& commonArgs);
    /// Back to the default hold.
    void ClearHandEmotion(IHandHeld& item, SnapTypeHandle handHeldSnapType);
    void ClearAllHandsEmotions(SnapTypeHandle handHeldSnapType);
    void WasHandheldDropped_FromHandheldOnly(const IHandHeld& handHeldItem);
    /// What both hands hold falls, whichever is named.
    void DropFromHand(HoldingHandSpine_3 hand, bool isImmediately);

    /// The hands give way to a pose that starts.
    void UnsnapFromHandsOrSnapWithDefaultHoldAnimationsIfNeeded(AllowHandsState nonHandsEmotionAllowsHands,
                                                                bool isSnapping, SnapTypeHandle handHeldSnapType);
    /// With these two, the pose gives way to what the hands have started.
    void UnsnapCharacterOrInvalidateSurfaceEmotionIfNeededForHandheld(bool handHeldsAllowSnapping, bool isImmediately,
                                                                      bool fall);
    void ClearMainEmotionIfNeeded_HandheldIsPriority(bool handHeldAllowsFullBodyEmotions);

    // The rest of the body. A request that does not fit the state is logged.

    RxVal<NonHandsState> nonHandsStateRx() const { return _nonHandsStateRx; }
    NonHandsState nonHandsState() const { return _nonHandsStateRx.value(); }
    /// Only stores it: no emotion is applied or taken back.
    void SetNonHandsState(const NonHandsState& state);

    /// A seat whose emotion forbids it goes back to its first one. With `isImmediate`, a repeat is no error.
    void SetMainEmotion(ITovoSpineCharacterNonHandsEmotionMain& emotion, bool isImmediate = false);
    void ClearNonHandMainEmotion();
    void ClearMainEmotionIfNeededForSnapperOrSurface(bool snapperAllowsMainEmotion);

    /// Takes up the first emotion of that holder. One that has none is left again in the next frame.
    void SetDefaultSnapEmotion(const SnapperDataResolved& state);
    void SetSnapperEmotion(ITovoSpineCharacterNonHandsEmotionSnapper& emotion, NonHandsState::SnapperSet set);
    /// Back to the holder's first emotion; from that one, out of a holder that can be held, which it then holds.
    /// Nothing when the character is no longer in that holder.
    void ClearSnapperEmotion(const SnapperDataResolved& state);
    /// Applies the emotion, and gives the state without storing it.
    NonHandsState CreateNonHandsStateFromNewSnapperData(const SnapperDataResolved& sd,
                                                        ITovoSpineCharacterNonHandsEmotionSnapper& emotion,
                                                        NonHandsState::SnapperSet set);
    /// Stores the state, and in the next frame moves the character to the point that its emotion asks for.
    void MakeSureCorrectSnapperPointIsUsed(const SnapperDataResolved& newState,
                                           const NonHandsState& stateWithNewEmotion);

    void SetSurfaceEmotion(ITovoSpineCharacterNonHandsEmotionSurface& emotion, NonHandsState::SurfaceSet set);
    void ClearCharacterSurfaceEmotion();
    void SnappedToSurface_CallFromInteractionsControllerInitOnly(ISurface& surface);
    void UnsnapSurface_CallFromInteractionsControllerInitOnly();

    // As a snapper. Whether it is snapped is read from the state above.

    RxVal<Option<SnapperDataResolved>> snapDataResolved() const;
    RxVal<Option<SnapperData>> snapData() const;
    Option<SnapperData> IsSnapped() const;
    RxVal<Handle<InteractableObjectBaseInit>> maybeLastItemInASnapperOrObjectGroupChainInitForSnapper();
    void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) const;

    /// Throws when two of the character's descriptors name one type.
    const SnapperTypeTables& snapTypeTables() const;
    const Handle<TriggerForwarder>& GetMainSpecificTriggerForwarder() const { return _specificSnapperTriggerForwarder; }
    void SetSpecificTriggerForwarderForSnapper(Handle<TriggerForwarder> v) { _specificSnapperTriggerForwarder = v; }
    bool IsSnapperInteractable() const { return _snapperBlockers.empty(); }
    /// A new key also takes it out of its holder.
    void SetSnapperBlockedState(const std::string& key, bool blocked);

    void SnapTo_FromHolderOnly(const HolderData& data, bool isImmediately);
    void TryUnsnap(bool logError, bool isImmediately, bool fall);
    void TryUnsnap(const SnapperDataResolved& sData, bool isImmediately, bool fall);
    void UnSnapCharacterSnapperFromSnapperHolder(const NonHandsState& newState, bool logError, bool fall,
                                                 bool isImmediately);
    void Unsnap_CallFromSnapperOnly();

    // Its record

    EmotionsSaveDataResolved CreateSaveData() const;
    /// Holders and surfaces put the character back by their own records; this restores what it does there.
    void SetStateFromSave(const EmotionsSaveDataResolved& saveData, const ObjectResolver& resolver,
                          SetStateFromSaveResult& setStateFromSaveResults);
    /// A record without a voice leaves it the one that it has.
    void SetStateFromSaveVoiceAsset(const EmotionsSaveDataResolved& saveData);

private:
    using HandEmotion = TovoSpineCharacterHandHeldEmotionRegularBase;

    void onAudioStateChanged(const AudioState& previous, const AudioState& next) override;
    void sortWhileVisible(InteractableObjectBaseInit& init);
    void dryAutomatically(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs);
    void markSkinsIfAffectedBy(std::initializer_list<Handle<ITovoSpineCharacterEmotion>> emotions);

    HandEmotion& defaultHold(HoldingHandTypeSpine_2 hand) const;
    void hold(HoldingHandSpine_3 place, const HandsState::Slot& slot, SnapTypeHandle snapType);
    void holdByDefault(IHandHeld& item, HoldingHandTypeSpine_2 hand, SnapTypeHandle snapType);
    /// Gives the item; empty when there was none, or it is gone.
    HandsState::Item takeOut(HoldingHandSpine_3 place, bool isImmediately, bool fall);
    void playRegularEmotion(IHandHeld& item, HandEmotion& emotion, SnapTypeHandle snapType);
    void playForcedEmotion(IHandHeld& item, HoldingHandTypeSpine_2 hand, SnapTypeHandle snapType);
    void putOn(IHandHeld& item, ITovoSpineCharacterHandHeldEmotion& emotion);
    void climbOnto(IHandHeld& item, const SwitchFromHandHeldToSnapperEmotion& emotion,
                   const PostLoadInitCommonArgs& commonArgs);
    void givePriorityTo(const ITovoSpineCharacterHandHeldEmotion& emotion);
    void makeHandsGiveWayTo(const ITovoSpineCharacterNonHandsEmotion& emotion, bool isSnapping);

    /// Stores the state, and takes back the main and surface emotions that it no longer has: an emotion that has ended
    /// resets its variables and runs its end actions, whatever ended it, or a character would go on showing it.
    void changeTo(const NonHandsState& state);
    void startMainEmotion(ITovoSpineCharacterNonHandsEmotionMain& emotion);
    void endPassingEmotion();
    bool isPlayingOnce(const NonHandsState::Main& emotion) const;
    bool canGoOnWithHands(const ITovoSpineCharacterNonHandsEmotion& emotion, bool countBothHands) const;
    bool hasEmotionsOrLeave(const SnapperDataResolved& state);
    void leaveHolder(const SnapperData& snap, bool isImmediately, bool fall);
    /// Logs the refusal for a character that is only a picture.
    bool isInGameplay(std::string_view refusal) const;

    void restorePose(const EmotionsSaveDataResolved& saveData, const ObjectResolver& resolver,
                     SetStateFromSaveResult& results);
    /// A restored seat whose holder does not hold the character, while a surface does, is left for the surface.
    void leaveSeatThatLostTo(const Handle<ICustomSnapperHolder>& seat);
    HandsState restoreHands(const EmotionsSaveDataResolved& saveData, const ObjectResolver& resolver);
    /// A temporary emotion leaves the state when its animation ends, so a restored one must be played again.
    void replayTemporaryEmotions();

    Handle<SpineCharacter> _spineCharacter;
    Handle<InteractableObjectBaseInit> _interactableObjectInitForGameplay;
    Handle<ClothesSettingsInit> _clothesSettings;
    Option<TovoSpineFloat> _audioPitchMultiplier;

    RxRef<HandsState> _handsStateRx;
    RxRef<NonHandsState> _nonHandsStateRx;
    /// A temporary main emotion that plays without being in the state, until its animation ends.
    NonHandsState::Main _passingEmotion;

    Handle<TriggerForwarder> _specificSnapperTriggerForwarder;
    std::set<std::string> _snapperBlockers;
    mutable Option<SnapperTypeTables> _snapTypeTables;
    Option<RxVal<Handle<InteractableObjectBaseInit>>> _maybeLastItemInASnapperOrObjectGroupChainInit;
    /// Tells an unsnapping that another has overtaken it.
    std::uint32_t _timesUnsnapped = 0;
};

/// Is the object there, and not about to be destroyed?
bool isStillInPlay(const Handle<InteractableObjectBaseInit>& object);

} // namespace dv::game
