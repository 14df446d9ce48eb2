/*
 * Turns a character's voice, held items and pose into a JSON record and puts them back on load.
 * Saving goes from CreateSaveData through ToSaveData, which replaces assets by their addresses, to
 * toJson; loading goes through read and Resolve, which loads the assets, to SetStateFromSave.
 * Other objects stay as ids until that last step, when a resolver finds them and each link is
 * checked against what the object offers now. The pose is restored before the hands, and whatever
 * depends on other objects being restored is left to callbacks in SetStateFromSaveResult.
 */
#include "game/poses/emotions_save_data.h"

#include "game/characters/character.h"
#include "game/emotions/emotions_settings.h"
#include "game/emotions/hand_emotions.h"
#include "game/poses/character_runtime.h"
#include "game/saving/object_resolver.h"
#include "game/saving/record_json.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/surfaces/surface_interface.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

namespace {

using Case = NonHandsState::Case;
using Id = Option<IObjectId>;
using Address = Option<std::string>;

// The optional members, in the order in which they are written.
constexpr std::pair<std::string_view, Id EmotionsSaveData::*> HELD_ITEMS[] = {{"lh", &EmotionsSaveData::leftHandHeld},
                                                                              {"rh", &EmotionsSaveData::rightHandHeld},
                                                                              {"bh", &EmotionsSaveData::bothHandHeld}};
// Both tables drive toJson and read alike, so a member added here is written and read together.
// The keys are part of the saved format: with a renamed key, the value in existing records would
// no longer be found.
constexpr std::pair<std::string_view, Address EmotionsSaveData::*> EMOTIONS[] = {
    {"le", &EmotionsSaveData::leftEmotion},     {"re", &EmotionsSaveData::rightEmotion},
    {"be", &EmotionsSaveData::bothHandEmotion}, {"ne", &EmotionsSaveData::mainEmotion},
    {"sn", &EmotionsSaveData::snapperEmotion},  {"sf", &EmotionsSaveData::surfaceEmotion}};

Id readId(const Json& record, std::string_view key) {
    const Json* member = optionalMember(record, key);
    return member ? IObjectId::read(*member) : None;
}

Address readAddress(const Json& record, std::string_view key) {
    const Json* member = optionalMember(record, key);
    return member ? Address(member->asString()) : None;
}

Address addressOf(const Handle<Asset>& asset) {
    return asset ? Some(asset->address()) : None;
}

// Without an address the handle is left as it was. A failed load is not reported here, so later
// steps have to cope with an empty handle.
template <class A>
void load(Handle<A>& into, const Address& address, const IBundleCache& cache) {
    if (address) {
        into = cache.LoadDataAsset<A>({*address});
    }
}

/// Of the object that a property belongs to.
template <class Property>
Id idOf(const Handle<Property>& property) {
    return property ? Some(property->GetInit().objectId()) : None;
}

// Empty for a missing id, an unknown object and an object without the property alike. A caller
// that must tell these apart has to ask the resolver again, as findHandHeld does for its message.
template <class Property>
Handle<Property> propertyOf(const Id& id, const ObjectResolver& resolver) {
    const auto object = id ? resolver.TryGetObjectById(*id) : nullptr;
    return object ? object->GetProperty<Property>() : nullptr;
}

/// Whether one of the character and what her record names is in the drawer and the other is not. What is in the drawer
/// is the drawer's alone, whatever the record of an earlier version says.
bool isAcrossTheDrawer(const Id& id, const InteractableObjectBaseInit& character, const ObjectResolver& resolver) {
    const auto object = id ? resolver.TryGetObjectById(*id) : nullptr;
    // An object that can't be found does not count as being across, so the caller goes on and
    // reports it as missing. Two things in the drawer, or two outside it, compare equal and may be
    // joined.
    if (!object || object->isInCharacterSelection() == character.isInCharacterSelection()) {
        return false;
    }
    Log::Info(format("`{}` and `{}` that its record names are not both in the drawer, and so stay apart.",
                     character.name(), *id));
    return true;
}

// A link across the drawer is dropped before the search, as that is expected and only noted. An
// error is logged just for an id that was saved and yields no item; an empty hand is silent.
Handle<IHandHeld> findHandHeld(const Id& id, const InteractableObjectBaseInit& character,
                               const ObjectResolver& resolver) {
    if (isAcrossTheDrawer(id, character, resolver)) {
        return nullptr;
    }
    const auto item = propertyOf<IHandHeld>(id, resolver);
    if (id && !item) {
        Log::Error(format("Object with id `{}` {}.", *id,
                          resolver.TryGetObjectById(*id) ? "does not have hand held property" : "not found"));
    }
    return item;
}

/// Nothing when the holder is gone, or no longer takes the character.
NonHandsState seatedState(const EmotionsSaveDataResolved& saved, SpineCharacter& character,
                          const ObjectResolver& resolver) {
    const auto holder = propertyOf<ICustomSnapperHolder>(saved.snappedTo, resolver);
    // The pair is worked out afresh from the holder and the character as they are now, since the
    // record keeps only the holder's id. A holder whose types have changed therefore gives None,
    // and the seat is not restored.
    const auto pair = holder ? SnapTypes::TryInteractSnapTypes(*holder, character) : None;
    // The emotion is empty if none was saved or its asset did not load. The pair must also be one
    // for characters and have an emotion set, because the seated state below is built from both.
    if (!saved.snapperEmotion || !pair || !pair->asCharacter() || !pair->asCharacter()->holderType.emotionsSet()) {
        return NonHandsState::Nothing();
    }
    return NonHandsState::SnapperWithEmotion({{holder, character.init(), *pair}}, saved.snapperEmotion,
                                             pair->asCharacter()->holderType.emotionsSet());
}

/// Nothing when the surface is gone, or no longer offers what the character did there.
NonHandsState standingState(const EmotionsSaveDataResolved& saved, const SpineCharacter& character,
                            const ObjectResolver& resolver) {
    const auto surface = propertyOf<ISurface>(saved.snappedTo, resolver);
    const NonHandsState::SurfaceSet set =
        surface ? surface->GetCharacterEmotionSetFor(character.surfaceSnapType()) : nullptr;
    if (!set) {
        return NonHandsState::Nothing();
    }
    // The other surface cases need no surface emotion, so the set alone is enough for them. A main
    // emotion is not added here but by restorePose.
    if (saved.nonHandStateIdx != static_cast<int>(Case::SurfaceSnapWithEmotion)) {
        return NonHandsState::SurfaceSnap(surface, set);
    }
    // The surface may have stopped offering the saved emotion. The result is then Nothing, not a
    // plain SurfaceSnap, and restorePose treats it like a missing surface.
    return set->contains(saved.surfaceEmotion)
               ? NonHandsState::SurfaceSnapWithEmotion(surface, saved.surfaceEmotion, set)
               : NonHandsState::Nothing();
}

// Decides by the saved index and not by whether an emotion is present. The index comes from a
// file, and a number that matches no case simply gives false.
bool hasMainEmotion(int nonHandStateIdx) {
    const auto which = static_cast<Case>(nonHandStateIdx);
    return which == Case::MainEmotion || which == Case::MainEmotion_SurfaceSnap ||
           which == Case::SnapperWithEmotionAndMainEmotion;
}

/// Empty unless the saved state has one, and the character still offers it.
NonHandsState::Main validMainEmotion(const EmotionsSaveDataResolved& saved, const SpineCharacter& character) {
    // The character's settings may be absent or lack a set of emotions, so each is checked before
    // the set is searched.
    const auto settings = character.hasEmotions();
    const bool isOffered = settings && settings->emotions() && settings->emotions()->contains(saved.mainEmotion);
    return hasMainEmotion(saved.nonHandStateIdx) && isOffered ? saved.mainEmotion : nullptr;
}

} // namespace

// "v" is written even without a voice, then as null, while the other optional members are left out
// when empty. "ns" is always written.
Json EmotionsSaveData::toJson() const {
    Json record = Json::object({{"v", voicesAsset ? Json(*voicesAsset) : Json()}});
    for (const auto& [key, member] : HELD_ITEMS) {
        if (const Id& id = this->*member) {
            record[key] = id->toJson();
        }
    }
    for (const auto& [key, member] : EMOTIONS) {
        if (const Address& address = this->*member) {
            record[key] = *address;
        }
    }
    if (snappedTo) {
        record["si"] = snappedTo->toJson();
    }
    record["ns"] = nonHandStateIdx;
    return record;
}

// Absent members become None, so a record that lacks some of them can still be read. Only
// something other than an object is refused outright.
EmotionsSaveData EmotionsSaveData::read(const Json& json) {
    if (!json.isObject()) {
        json.throwExpected("an object");
    }
    EmotionsSaveData data;
    data.voicesAsset = readAddress(json, "v");
    for (const auto& [key, member] : HELD_ITEMS) {
        data.*member = readId(json, key);
    }
    for (const auto& [key, member] : EMOTIONS) {
        data.*member = readAddress(json, key);
    }
    data.snappedTo = readId(json, "si");
    // Without "ns" the index keeps the default it has in a new EmotionsSaveData.
    if (const Json* index = optionalMember(json, "ns")) {
        data.nonHandStateIdx = index->asInt();
    }
    return data;
}

// A voice that was named but can't be loaded fails the whole record. Emotions are more lenient:
// one that does not load stays empty, and the pose or hand that needs it is sorted out during
// restoring. Ids are passed on without being looked up.
Option<EmotionsSaveDataResolved> EmotionsSaveData::Resolve(const IBundleCache& bundlesCache) const {
    Resolved resolved;
    if (voicesAsset) {
        resolved.voicesAsset = bundlesCache.LoadDataAsset<SpineCharacterVoicesAsset>({*voicesAsset}, false, false);
        if (!resolved.voicesAsset) {
            Log::Error("Failed to load voices asset: `" + *voicesAsset + "`");
            return None;
        }
    }
    resolved.leftHandHeld = leftHandHeld;
    resolved.rightHandHeld = rightHandHeld;
    resolved.bothHandHeld = bothHandHeld;
    resolved.snappedTo = snappedTo;
    load(resolved.leftEmotion, leftEmotion, bundlesCache);
    load(resolved.rightEmotion, rightEmotion, bundlesCache);
    load(resolved.bothHandEmotion, bothHandEmotion, bundlesCache);
    load(resolved.mainEmotion, mainEmotion, bundlesCache);
    load(resolved.snapperEmotion, snapperEmotion, bundlesCache);
    load(resolved.surfaceEmotion, surfaceEmotion, bundlesCache);
    resolved.nonHandStateIdx = nonHandStateIdx;
    return resolved;
}

// Lists what the hands hold, in table order; the seat or surface in snappedTo is not among them.
std::vector<IObjectId> EmotionsSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids;
    for (const auto& [key, member] : HELD_ITEMS) {
        if (const Id& id = this->*member) {
            ids.push_back(*id);
        }
    }
    return ids;
}

// Works on a copy, so the original keeps its ids. Empty ids stay empty, and snappedTo is mapped
// along with the held items, so that the copy's seat follows its new objects.
EmotionsSaveData EmotionsSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    EmotionsSaveData copy = *this;
    for (Id* id : {&copy.leftHandHeld, &copy.rightHandHeld, &copy.bothHandHeld, &copy.snappedTo}) {
        *id = id->Map(mapper);
    }
    return copy;
}

// The reverse of Resolve: assets become addresses again, while ids and the index pass through as
// they are.
EmotionsSaveData EmotionsSaveDataResolved::ToSaveData() const {
    return {.voicesAsset = addressOf(voicesAsset),
            .leftHandHeld = leftHandHeld,
            .rightHandHeld = rightHandHeld,
            .bothHandHeld = bothHandHeld,
            .leftEmotion = addressOf(leftEmotion),
            .rightEmotion = addressOf(rightEmotion),
            .bothHandEmotion = addressOf(bothHandEmotion),
            .mainEmotion = addressOf(mainEmotion),
            .snapperEmotion = addressOf(snapperEmotion),
            .surfaceEmotion = addressOf(surfaceEmotion),
            .snappedTo = snappedTo,
            .nonHandStateIdx = nonHandStateIdx};
}

// Drops all that ties the character to other objects: held items, hand emotions, and the seat or
// surface. The index is rewritten to match. SnapperWithEmotionAndMainEmotion becomes MainEmotion
// and keeps that emotion, whereas SnapperWithEmotion becomes Nothing.
EmotionsSaveDataResolved EmotionsSaveDataResolved::standingAlone() const {
    const bool hasMain = hasMainEmotion(nonHandStateIdx);
    return {.voicesAsset = voicesAsset,
            .mainEmotion = hasMain ? mainEmotion : nullptr,
            .nonHandStateIdx = static_cast<int>(hasMain ? Case::MainEmotion : Case::Nothing)};
}

std::string EmotionsSaveDataResolved::ToString() const {
    return format("Resolved(voicesAsset: {}, leftHandHeld: {}, rightHandHeld: {}, bothHandHeld: {}, snappedTo: {}, "
                  "leftEmotion: {}, rightEmotion: {}, bothHandEmotion: {}, mainEmotion: {}, snapperEmotion: {}, "
                  "surfaceEmotion: {}, nonHandStateIdx: {})",
                  voicesAsset, leftHandHeld, rightHandHeld, bothHandHeld, snappedTo, addressOf(leftEmotion),
                  addressOf(rightEmotion), addressOf(bothHandEmotion), addressOf(mainEmotion),
                  addressOf(snapperEmotion), addressOf(surfaceEmotion), nonHandStateIdx);
}

// A hand emotion is saved only if the user chose it. A default hold is saved as empty, which
// restoreHands reads as a request for the default, so the item comes back with whatever default
// applies then. snappedTo serves for seat and surface alike, and the index tells which of them to
// look for.
EmotionsSaveDataResolved SpineCharacterInit::CreateSaveData() const {
    const HandsState hands = handsState();
    const NonHandsState pose = nonHandsState();
    const Option<SnapperData> seat = IsSnapped();
    return {.voicesAsset = voiceAsset.value(),
            .leftHandHeld = idOf(hands.left),
            .rightHandHeld = idOf(hands.right),
            .bothHandHeld = idOf(hands.both),
            .snappedTo = seat ? idOf(seat->snappedTo) : idOf(pose.surface()),
            .leftEmotion = hands.leftType == HandsState::Type::UserEmotion ? hands.leftEmotion : nullptr,
            .rightEmotion = hands.rightType == HandsState::Type::UserEmotion ? hands.rightEmotion : nullptr,
            .bothHandEmotion = hands.bothHandsEmotion,
            .mainEmotion = pose.nullableMainEmotion().as<TovoSpineCharacterNonHandsEmotionMain>(),
            .snapperEmotion = pose.nullableSnapperEmotion().as<TovoSpineCharacterNonHandsEmotionSnapper>(),
            .surfaceEmotion = pose.nullableSurfaceEmotion().as<TovoSpineCharacterNonHandsEmotionSurface>(),
            .nonHandStateIdx = static_cast<int>(pose.which())};
}

// Does nothing for a character without gameplay. The pose goes first, then the hands, and the
// temporary emotions are replayed only when both have been set, so that they play over the
// restored state.
void SpineCharacterInit::SetStateFromSave(const EmotionsSaveDataResolved& saveData, const ObjectResolver& resolver,
                                          SetStateFromSaveResult& setStateFromSaveResults) {
    if (!_interactableObjectInitForGameplay) {
        return;
    }
    StartSettled();
    restorePose(saveData, resolver, setStateFromSaveResults);
    SetHandsState(restoreHands(saveData, resolver));
    replayTemporaryEmotions();
    SetStateFromSaveVoiceAsset(saveData);
}

// A record without a voice keeps the one that the character already has.
void SpineCharacterInit::SetStateFromSaveVoiceAsset(const EmotionsSaveDataResolved& saveData) {
    if (saveData.voicesAsset) {
        voiceAsset.setValue(saveData.voicesAsset);
    }
}

void SpineCharacterInit::replayTemporaryEmotions() {
    for (const auto& emotion : runningEmotions()) {
        if (emotion->isTemporary()) {
            PlayTemporaryEmotion(emotion);
        }
    }
}

// Each path ends in the saved pose, in a fallback that keeps only the main emotion, or in a wait
// for the surface. A link that can't be restored therefore never costs the character a main
// emotion that is still valid.
void SpineCharacterInit::restorePose(const EmotionsSaveDataResolved& saveData, const ObjectResolver& resolver,
                                     SetStateFromSaveResult& results) {
    // Checked once for all the cases below. It is empty for an index that has no main emotion,
    // such as SnapperWithEmotion, so adding it to a state is harmless there.
    const NonHandsState::Main main = validMainEmotion(saveData, spineCharacter());
    const NonHandsState free = NonHandsState::Nothing().withMain(main);
    const Handle<InteractableObjectBaseInit> object = _interactableObjectInitForGameplay;
    const auto giveUp = [&](std::string_view what) {
        Log::Error(format("Failed to find {} to object with id `{}` for character `{}`.", what, saveData.snappedTo,
                          object->name()));
        SetNonHandsState(free);
    };

    // Comes before the cases, so that neither a seat nor a surface is taken up across the drawer.
    // This was already logged as information and needs no error from giveUp.
    if (isAcrossTheDrawer(saveData.snappedTo, *object, resolver)) {
        return SetNonHandsState(free);
    }
    switch (static_cast<Case>(saveData.nonHandStateIdx)) {
    case Case::MainEmotion:
    case Case::Nothing:
        return SetNonHandsState(free);
    case Case::SnapperWithEmotion:
    case Case::SnapperWithEmotionAndMainEmotion: {
        const NonHandsState seated = seatedState(saveData, spineCharacter(), resolver);
        const auto seat = seated.maybeSnapperData();
        if (!seat) {
            return giveUp("snapped");
        }
        // Points are chosen for the complete state, main emotion included, so it is added before
        // the call and not after.
        MakeSureCorrectSnapperPointIsUsed(*seat, seated.withMain(main));
        // Whether the holder took her back is known once every record is restored.
        results.Add(
            [self = Handle(this), holder = seat->snapperData.snappedTo](int) {
                // This runs later, when the runtime may already be gone. It returns true either
                // way, since one look is enough and there is nothing to wait for.
                if (self) {
                    self->leaveSeatThatLostTo(holder);
                }
                return true;
            },
            "Settling the seat of this character", Handle(object->transform()));
        return;
    }
    case Case::MainEmotion_SurfaceSnap:
    case Case::SurfaceSnap:
    case Case::SurfaceSnapWithEmotion: {
        const NonHandsState standing = standingState(saveData, spineCharacter(), resolver);
        // Covers a missing surface as well as an emotion that it no longer offers, as
        // standingState returns Nothing for both.
        if (!standing.isOnSurface()) {
            return giveUp("surface");
        }
        // The state, the object and a handle to the runtime are captured by value, because the
        // callback can outlive this call and its references.
        const auto onceOnSurface = [self = Handle(this), object,
                                    state = main ? standing.withMain(main) : standing](int) {
            // With the runtime or the surface gone there is nothing left to wait for, so it
            // reports that it is done.
            if (!self || !state.surface()) {
                return true;
            }
            // False means not yet: the surface has to list the character as its own before the
            // pose may claim to stand on it.
            if (object->IsSnappedToSurface() != state.surface()) {
                return false;
            }
            // When this runs late, SetStateFromSave has long finished, so settling and replaying
            // are repeated here around the new state.
            self->StartSettled();
            self->SetNonHandsState(state);
            self->replayTemporaryEmotions();
            return true;
        };
        // Tried at once, as the surface may have been restored before the character. If so,
        // nothing is queued; if not, the pose is left unset until a later try succeeds.
        if (!onceOnSurface(0)) {
            results.Add(onceOnSurface, "Waiting for surface to snap this character", Handle(object->transform()));
        }
        return;
    }
    }
    // Reached only by an index that matches no case, since each case returns.
    Log::Error(
        format("Unknown non-hand state index `{}` for character `{}`.", saveData.nonHandStateIdx, object->name()));
    SetNonHandsState(free);
}

// Settles a record that puts the character both on a surface and in a holder. It acts only if the
// character is still seated in the very holder that was restored, stands on a surface, and is
// missing from the holder's list. In any other situation the seat is kept.
void SpineCharacterInit::leaveSeatThatLostTo(const Handle<ICustomSnapperHolder>& holder) {
    const Handle<InteractableObjectBaseInit> object = _interactableObjectInitForGameplay;
    const auto seat = nonHandsState().maybeSnapperData();
    const Handle<ISurface> surface = object ? object->IsSnappedToSurface() : nullptr;
    if (!seat || !surface || seat->snapperData.snappedTo != holder ||
        (holder && holder->currentlySnapped().value().find(*object))) {
        return;
    }
    // A save written while the two disagreed: what carries her is the surface, which lists her, and not the holder.
    Log::Warning(format("`{}` was saved both on `{}` and in a holder that does not hold her; she stays on the surface.",
                        object->name(), surface->GetInit().name()),
                 Handle(object->transform()));
    // The state is replaced directly, without TryUnsnap, as the holder does not list the character
    // and has nothing to release. The seat must be gone before the surface takes over; the main
    // emotion is kept.
    SetNonHandsState(NonHandsState::Nothing().withMain(nonHandsState().nullableMainEmotion()));
    SnappedToSurface_CallFromInteractionsControllerInitOnly(*surface);
}

// Builds the state of the hands and returns it, leaving it to the caller to set. A character
// without a snap type for held things gets empty hands.
HandsState SpineCharacterInit::restoreHands(const EmotionsSaveDataResolved& saveData, const ObjectResolver& resolver) {
    HandsState hands;
    const SnapTypeHandle snapType = handHeldSnapType();
    if (!snapType) {
        return hands;
    }
    const auto restore = [&](HoldingHandSpine_3 place, const HandsState::Item& item, const HandsState::Emotion& saved) {
        if (!item) {
            return;
        }
        // A record that names one thing for both hands was damaged: the thing is held by the first hand alone, or the
        // state would list it in a hand that does not hold it.
        if (hands.placeOf(*item)) {
            Log::Error(format("Hand held `{}` is named for two hands of character `{}`, and is held once.",
                              item->init().name(), _spineCharacter->init().name()));
            return;
        }
        // An empty saved emotion means the default hold for that hand, in line with
        // CreateSaveData, which saves only emotions chosen by the user.
        HandEmotion& emotion = saved ? *saved : defaultHold(carrierOf(place));
        if (const auto error = _spineCharacter->HoldInHand_fromInteractionsControllerOnly(*item, carrierOf(place), true,
                                                                                          emotion, snapType, !saved)) {
            Log::Error(format("Failed to snap hand held `{}` to character `{}`: {}", item->init().name(),
                              _spineCharacter->init().name(), *error));
        }
        hands =
            hands.with(place, {item, emotion, saved ? HandsState::Type::UserEmotion : HandsState::Type::DefaultHold});
    };
    // An item for both hands rules out the single ones, so those are looked up only if it is
    // absent or can't be found. It comes back only with its saved emotion; without that, the hands
    // stay empty.
    if (const auto both = findHandHeld(saveData.bothHandHeld, *_interactableObjectInitForGameplay, resolver)) {
        if (saveData.bothHandEmotion) {
            restore(HoldingHandSpine_3::BothHands, both, saveData.bothHandEmotion);
        }
    } else {
        restore(HoldingHandSpine_3::FartherHand_Left,
                findHandHeld(saveData.leftHandHeld, *_interactableObjectInitForGameplay, resolver),
                saveData.leftEmotion);
        restore(HoldingHandSpine_3::CloserHand_Right,
                findHandHeld(saveData.rightHandHeld, *_interactableObjectInitForGameplay, resolver),
                saveData.rightEmotion);
    }
    return hands;
}

} // namespace dv::game
