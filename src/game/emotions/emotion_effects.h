#pragma once

#include "core/objects/pin.h"
#include "game/emotions/props.h"

namespace dv::game {

/// The start of an entry on a track.
struct EntryStart {
    Handle<CommonInit> controller;
    Handle<const PlaySpineAnimationsEntry> entry;
    int trackIdx = 0;
    /// Ends with the entry.
    ITracker subTracker;

    /// For a prop that lasts no longer than the entry.
    PropSpawn propAt(const PropPlace& place, bool isRegistered, Handle<InteractableObjectBaseInit> related) const {
        return {subTracker, place, isRegistered, trackIdx, controller, {}, related};
    }
};

/// What an emotion does with the object that it is about, besides animating: actions, props, skins, eating and
/// drinking. An emotion that plays on several tracks starts these once, and ends them with the last.
class EmotionEffects final : public Object {
public:
    explicit EmotionEffects(CommonInit& controller) : _controller(controller) {}

    void StartEmotionDataEffects(const EmotionRelatedData& data, const EntryStart& start);
    /// The object may be gone by now.
    void TryToDisposeOfEmotionRelatedData(const EmotionRelatedData& data, const PlaySpineAnimationsEntry& ended);

private:
    using Settings = TovoSpineCharacterNonHandsEmotionSettingsBase;

    struct Active {
        EmotionRelatedData data;
        int count = 1;
        /// They belong to the object, and must be undone even if that is destroyed first.
        Pin<Settings> settings;
    };

    void ApplySettings(Settings& settings, const EmotionRelatedData& data, const EntryStart& start);
    void DisposeOfSettings(Settings& settings);
    void startHandHeld(const EmotionRelatedData::HandHeldData& data, const EntryStart& start);
    void DisposeOfHandheldEmotionsData(const EmotionRelatedData::HandHeldData& data);

    Handle<CommonInit> _controller;
    std::vector<Active> _activeEmotionRelatedDatas;
};

} // namespace dv::game
