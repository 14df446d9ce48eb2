/*
 * Sets up a character's runtime and keeps its debug label, sounds, wetness and skins in step with
 * what happens to it. The constructor needs just the character and its animations; PostLoadInit
 * then subscribes to the object's surface, visibility and wetness. Those subscriptions hang on the
 * character's tracker, and the nested ones on a sub-tracker that lasts as long as one value holds.
 * The hands and the rest of the body are two separate reactive states, and storing either marks
 * the skins for an update where an emotion calls for it.
 */
#include "game/poses/character_runtime.h"

#include "core/reactive/changes.h"
#include "core/reactive/zip.h"
#include "core/text/strings.h"
#include "engine/loop/application.h"
#include "engine/loop/clocks.h"
#include "engine/text/text_mesh.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_players.h"
#include "game/characters/character.h"
#include "game/characters/character_settings.h"
#include "game/characters/wetness.h"
#include "game/emotions/hand_emotions.h"
#include "game/emotions/sound_entries.h"
#include "game/figures/figure_runtime.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/saving/spawning.h"
#include "game/surfaces/surface_interface.h"
#include "kit/scheduling/async.h"

namespace dv::game {

namespace {

constexpr float CONSTANT_SORTING_PERIOD = 0.25f;
constexpr double EVENT_SHOWN_FOR = 0.15;

/// Its own, or else that of its group.
Handle<CharacterIsWetProperty> wettingSourceOf(const Handle<InteractableObjectBaseInit>& object) {
    if (!object) {
        return {};
    }
    if (const auto own = object->GetProperty<CharacterIsWetProperty>()) {
        return own;
    }
    const Handle<IObjectGroup>& group = object->objectGroupData();
    return group ? group->GetInit().GetProperty<CharacterIsWetProperty>() : nullptr;
}

// An object without a source, or no object, gives a constant false, so that callers can combine
// the result without a special case.
RxVal<bool> makesWet(const Handle<InteractableObjectBaseInit>& object) {
    const auto source = wettingSourceOf(object);
    return source ? source->isOn() : RxValStatic(false);
}

RxVal<bool> isWettedInItsZone(const InteractableObjectBaseInit& init) {
    const auto zone = init.GetProperty<IInteractionZone>();
    if (!zone) {
        return RxValStatic(false);
    }
    // Evaluated again when the objects in the zone change. The result then follows the source of
    // the first object that has one, so it also changes when that source is switched on or off.
    return zone->activeDraggables().FlatMap([](const ObjectsInZone& objects) {
        for (const auto& [object, forwarder] : objects) {
            if (const auto source = wettingSourceOf(object)) {
                return source->isOn();
            }
        }
        return RxValStatic(false);
    });
}

} // namespace

bool isStillInPlay(const Handle<InteractableObjectBaseInit>& object) {
    return object && !object->wasDestroyed() && !object->AreInteractionsBlockedBy(Spawning::DISABLE_TAG);
}

SpineCharacterInit::SpineCharacterInit(SpineCharacterInteractionsController& backing,
                                       TovoSpineAnimationInit& animations, const ITracker& tracker,
                                       const AnimationNames& playingAnimationNames, const Args& args)
    : CommonInit(backing, animations, tracker, playingAnimationNames, args.audioManager,
                 args.interactableObjectInitForGameplay.isEmpty()),
      _spineCharacter(args.spineCharacter),
      _interactableObjectInitForGameplay(args.interactableObjectInitForGameplay),
      _clothesSettings(args.clothesSettings),
      _audioPitchMultiplier(args.audioPitchMultiplier),
      _specificSnapperTriggerForwarder(args.spineCharacter->specificSnapperTriggerForwarderSerialized()) {
    voiceAsset.setValue(args.voiceAsset);
    if (const Handle<TextMesh>& label = _spineCharacter->debugText()) {
        label->sceneObject().setActive(false);
    }
    // A passing emotion is not part of the stored state, so its end is noticed by looking after
    // each update whether its animation still plays.
    afterUpdate().Subscribe(tracker, [this] {
        if (_passingEmotion && !isPlayingOnce(_passingEmotion)) {
            endPassingEmotion();
        }
    });
}

namespace {

struct CharacterDebugTextRegistration {
    CharacterDebugTextSwitch isShown;
};

} // namespace

// Call this before the characters get their PostLoadInit, which reads the switch once: one
// registered later does not reach characters that are already set up. A second call replaces the
// first switch.
void RegisterCharacterDebugTextSwitch(CharacterDebugTextSwitch isShown) {
    app().local<CharacterDebugTextRegistration>().isShown = std::move(isShown);
}

void SpineCharacterInit::PostLoadInit(const PostLoadInitCommonArgs& commonArgs, InteractableObjectBaseInit& init,
                                      const SpineCharacterVariablesChange* onHasSomethingInHands,
                                      bool requireConstantSorting) {
    PostLoadInit(commonArgs);
    if (const CharacterDebugTextSwitch& debugText = app().local<CharacterDebugTextRegistration>().isShown) {
        if (const Option<RxVal<bool>> isShown = debugText()) {
            showDebugText(*isShown);
        }
    }
    ChangesOpt(init.surfaceSnapData())
        .Subscribe(tracker(), [this](const std::pair<Option<Handle<ISurface>>, Handle<ISurface>>& change) {
            // The old surface is left before the new one is taken up, so a move straight from one
            // to another runs both steps in that order. The previous value may be missing or be an
            // empty handle, and in both cases there is nothing to leave.
            if (change.first && !change.first->isEmpty()) {
                UnsnapSurface_CallFromInteractionsControllerInitOnly();
            }
            if (change.second) {
                SnappedToSurface_CallFromInteractionsControllerInitOnly(*change.second);
            }
        });
    if (onHasSomethingInHands) {
        _handsStateRx.Map([](const HandsState& hands) { return hands.hasSomethingInHands(); })
            .Subscribe(tracker(), [this, onHasSomethingInHands](bool hasSomething) {
                onHasSomethingInHands->Invoke(spineCharacter(), hasSomething, false);
            });
    }
    if (requireConstantSorting) {
        sortWhileVisible(init);
    }
    dryAutomatically(init, commonArgs);
}

void SpineCharacterInit::sortWhileVisible(InteractableObjectBaseInit& init) {
    // The timer belongs to `whileVisible`, so a hidden character is not sorted. While visible it
    // is sorted four times a second, and each tick checks the captured handle again, because the
    // character may be gone or its animation switched off by then.
    init.isVisibleRxCreate().SubscribeWithSubTracker(
        tracker(), [character = _spineCharacter](bool isVisible, const ITracker& whileVisible) {
            if (!isVisible) {
                return;
            }
            ASync::EveryXSeconds(CONSTANT_SORTING_PERIOD, whileVisible).Subscribe(whileVisible, [character] {
                if (character && character->characterAnimation().isActiveAndEnabled()) {
                    character->sortInPlace();
                }
            });
        });
}

void SpineCharacterInit::dryAutomatically(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs) {
    const Handle<SpineCharacterSettings> settings = commonArgs.gameSettings().spineCharacterSettings();
    if (!settings->isWetBoolAsset()) {
        return;
    }
    const RxVal<bool> inHolder = snapData().FlatMap(
        [](const Option<SnapperData>& snap) { return makesWet(snap ? snap->holderObject() : nullptr); });
    const RxVal<bool> onSurface = init.surfaceSnapData().FlatMap(
        [](const Handle<ISurface>& surface) { return surface ? makesWet(surface->GetInit()) : RxValStatic(false); });
    // True only while the character is wet and neither its holder, its surface nor its zone wets
    // it. A wet character in a holder that is switched on gives false; when that holder is
    // switched off, with no other source on, this turns true and the wait begins.
    const RxVal<bool> isDrying =
        Zip(animations().variables().GetBoolIRxVal(settings->isWetBoolAsset()), inHolder, onSurface,
            isWettedInItsZone(init), [](bool isWet, bool a, bool b, bool c) { return isWet && !a && !b && !c; });
    isDrying.SubscribeWithSubTracker(tracker(), [this, settings](bool dries, const ITracker& whileDrying) {
        if (dries) {
            // The wait is tied to `whileDrying`: being wetted again before it is over cancels it,
            // and the next one starts from the full time. Clearing the variable also turns
            // `isDrying` false.
            ASync::WithDelayTracked(
                settings->secondsUntilAutomaticallyDry().totalSeconds(),
                [this, settings] { animations().SetBool(settings->isWetBoolAsset(), false); }, whileDrying);
        }
    });
}

void SpineCharacterInit::showDebugText(const RxVal<bool>& isShown) {
    const Handle<TextMesh> label = _spineCharacter->debugText();
    if (!label) {
        return;
    }
    isShown.SubscribeWithSubTracker(tracker(), [this, label](bool shown, const ITracker& whileShown) {
        label->sceneObject().setActive(shown);
        if (!shown) {
            return;
        }
        // Shared by the two subscriptions below, which outlive this call. It is made anew each
        // time the label is shown, so events from an earlier showing do not come back.
        const auto lastReceived = std::make_shared<OrderedMap<std::string, double>>();
        SpineEventDataBase::SubscribeToTriggerEventsOne(whileShown, animations(), [lastReceived](const auto& name) {
            lastReceived->set(name, clocks().gameTime());
        });
        afterUpdate().Subscribe(whileShown, [this, label, lastReceived] {
            std::string text = runningAnims();
            std::ranges::replace(text, '+', '\n');
            for (const auto& [name, time] : *lastReceived) {
                // An event received at 10.00 is listed until just before 10.15 of game time.
                // Receiving it again overwrites its time and so extends its stay.
                if (clocks().gameTime() - time < EVENT_SHOWN_FOR) {
                    text += "\n" + name;
                }
            }
            label->setText(text);
        });
    });
}

void SpineCharacterInit::onAudioStateChanged(const AudioState& previous, const AudioState& next) {
    if (!hasAudioManager()) {
        return;
    }
    AudioTrackerBehavior& speaker = audioTrackerBehavior();
    IAudioManager& audio = audioManager();
    // The previous sound ends before the next one starts, because both use the same speaker and
    // the other order could cut off the new sound. A temporary voice has no entry to end it, so
    // the speaker is stopped directly.
    if (previous) {
        const auto end = [&](const auto& entry) { entry->End(speaker, audio); };
        previous->Fold(end, end, [&](const TemporaryVoice&) { speaker.Stop(audio); });
    }
    if (!next) {
        return;
    }
    // Read once as the sound starts, so a later change of the variable does not reach a sound
    // through this value. Without a variable the pitch is 1.
    const float pitch = _audioPitchMultiplier ? animations().GetFloat(*_audioPitchMultiplier).value() : 1;
    const Handle<SpineCharacterVoicesAsset> voice = voiceAsset.value();
    next->Fold([&](const Handle<const PlayVoiceEntry>& entry) { entry->Start(speaker, pitch, audio, false, voice); },
               [&](const Handle<const PlaySoundEntry>& entry) { entry->Start(speaker, pitch, audio, false); },
               [&](const TemporaryVoice& said) {
                   // Without a voice there is nothing to choose a sound from, and the character
                   // stays silent.
                   if (voice) {
                       playRandomSound(voice->GetSound(said.soundType), speaker, audio, said.loop, pitch);
                   }
               });
}

SpineCharacterInit::SnapTypeHandle SpineCharacterInit::handHeldSnapType() const {
    return _spineCharacter->handHeldSnapType();
}

std::vector<Handle<ITovoSpineCharacterEmotion>> SpineCharacterInit::runningEmotions() const {
    const HandsState hands = handsState();
    const NonHandsState pose = nonHandsState();
    std::vector<Handle<ITovoSpineCharacterEmotion>> running{hands.leftEmotion,
                                                            hands.rightEmotion,
                                                            pose.nullableMainEmotion(),
                                                            pose.nullableSnapperEmotion(),
                                                            pose.nullableSurfaceEmotion(),
                                                            hands.bothHandsEmotion};
    // Empty slots are dropped, so callers get between none and six emotions and need no null
    // check.
    std::erase_if(running, [](const auto& emotion) { return !emotion; });
    return running;
}

void SpineCharacterInit::SetHandsState(const HandsState& state) {
    const HandsState previous = handsState();
    _handsStateRx.setValue(state);
    // Both states count, because an emotion that ends can change the skins as much as one that
    // starts. The previous state has to be copied before the new one is stored, or the ended
    // emotion would no longer be known here.
    for (const HandsState& hands : {previous, state}) {
        markSkinsIfAffectedBy({hands.leftEmotion, hands.rightEmotion, hands.bothHandsEmotion});
    }
}

void SpineCharacterInit::SetNonHandsState(const NonHandsState& state) {
    const NonHandsState previous = nonHandsState();
    _nonHandsStateRx.setValue(state);
    // The same rule for the snapper, surface and main emotions. A passing emotion is not in this
    // state, so it marks nothing here.
    for (const NonHandsState& pose : {previous, state}) {
        markSkinsIfAffectedBy(
            {pose.nullableSnapperEmotion(), pose.nullableSurfaceEmotion(), pose.nullableMainEmotion()});
    }
}

void SpineCharacterInit::markSkinsIfAffectedBy(std::initializer_list<Handle<ITovoSpineCharacterEmotion>> emotions) {
    for (const auto& emotion : emotions) {
        // This only raises the flag and never clears it, so one affecting emotion is enough,
        // whatever the others are.
        if (_spineCharacter && emotion && emotionsThatAffectsSkins.contains(emotion)) {
            _spineCharacter->skinsAreDirty = true;
        }
    }
}

bool SpineCharacterInit::isInGameplay(std::string_view refusal) const {
    // `refusal` is logged just for the missing gameplay object, and a missing character has its
    // own message. The caller must stop on false, as one of the two handles is then empty.
    if (!_interactableObjectInitForGameplay) {
        Log::Error(std::string(refusal));
        return false;
    }
    if (!_spineCharacter) {
        Log::Error("Spine character is not initialized!");
        return false;
    }
    return true;
}

} // namespace dv::game
