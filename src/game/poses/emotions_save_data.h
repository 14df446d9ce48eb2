#pragma once

#include "game/characters/forward.h"
#include "game/saving/object_id.h"

namespace dv::game {

class SpineCharacterVoicesAsset;
class TovoSpineCharacterNonHandsEmotionMain;
class TovoSpineCharacterNonHandsEmotionSnapper;
class TovoSpineCharacterNonHandsEmotionSurface;
struct EmotionsSaveDataResolved;

/// A character's voice, what it holds and where it sits, as its record stores them under "em2". Assets are named by
/// address. Any thread may use it, except to resolve it.
struct EmotionsSaveData {
    using Resolved = EmotionsSaveDataResolved;

    Option<std::string> voicesAsset;
    Option<IObjectId> leftHandHeld;
    Option<IObjectId> rightHandHeld;
    Option<IObjectId> bothHandHeld;
    Option<std::string> leftEmotion;
    Option<std::string> rightEmotion;
    Option<std::string> bothHandEmotion;
    Option<std::string> mainEmotion;
    Option<std::string> snapperEmotion;
    Option<std::string> surfaceEmotion;
    Option<IObjectId> snappedTo;
    /// A `NonHandsState::Case`.
    int nonHandStateIdx = 0;

    Json toJson() const;
    /// Throws for a member of the wrong kind.
    static EmotionsSaveData read(const Json& json);

    /// An emotion that cannot be loaded is logged and left out, and the rest is kept. A voice that cannot be loaded
    /// loses the whole record. A record without a voice, as that of a character who never had one, is kept.
    Option<Resolved> Resolve(const IBundleCache& bundlesCache) const;
    /// What it holds. What it sits on does not travel with it.
    std::vector<IObjectId> GetReferencedObjectIds() const;
    EmotionsSaveData MapReferencedObjectIds(const ObjectIdMapper& mapper) const;

    bool operator==(const EmotionsSaveData&) const = default;
};

/// The same with its assets loaded. A handle is empty for what is absent.
struct EmotionsSaveDataResolved {
    Handle<SpineCharacterVoicesAsset> voicesAsset;
    Option<IObjectId> leftHandHeld;
    Option<IObjectId> rightHandHeld;
    Option<IObjectId> bothHandHeld;
    Option<IObjectId> snappedTo;
    Handle<TovoSpineCharacterHandHeldEmotionRegularBase> leftEmotion;
    Handle<TovoSpineCharacterHandHeldEmotionRegularBase> rightEmotion;
    Handle<TovoSpineCharacterHandHeldEmotionRegularBase> bothHandEmotion;
    Handle<TovoSpineCharacterNonHandsEmotionMain> mainEmotion;
    Handle<TovoSpineCharacterNonHandsEmotionSnapper> snapperEmotion;
    Handle<TovoSpineCharacterNonHandsEmotionSurface> surfaceEmotion;
    int nonHandStateIdx = 0;

    EmotionsSaveData ToSaveData() const;
    /// The same voice and main emotion, holding nothing and on nothing: what it held and where it was belong to the
    /// place that it left.
    EmotionsSaveDataResolved standingAlone() const;

    std::string ToString() const;
    bool operator==(const EmotionsSaveDataResolved&) const = default;
};

} // namespace dv::game
