#pragma once

// The two prepared states of a floor that the room editor offers: empty and furnished.

#include "game/saving/save_data.h"

namespace dv::game {

class ILoadingScreen;
class RoomEditorFloorPreset;
class RoomEditorWholeFloor;

/// A floor's presets, when it has exactly two. The shorter text is the empty floor; of two that are as long, the
/// second is.
struct RoomEditorPresetPair {
    Handle<RoomEditorFloorPreset> emptyPreset;
    Handle<RoomEditorFloorPreset> furnishedPreset;
    Handle<RoomEditorWholeFloor> floor;

    bool operator==(const RoomEditorPresetPair&) const = default;

    static Option<RoomEditorPresetPair> Of(const Handle<RoomEditorWholeFloor>& floor,
                                           const std::vector<Handle<RoomEditorFloorPreset>>& presets);
};

namespace room_editor_presets {

constexpr auto LOADING_TAG = "Presets";

/// The records of a preset's text. Logs and gives none for a text that holds no records or is no JSON at all, naming
/// the pair's empty preset as the floor's presets are known by it.
Option<std::vector<SaveDataPtr>> ParseRecords(const std::string& json, const std::string& emptyPresetName);

/// Rebuilds the pair's floor from the text behind the loading screen: it shows now, the floor is rebuilt on the next
/// frame, and it goes on the frame after that, whatever became of the floor meanwhile.
void Load(const RoomEditorPresetPair& pair, const std::string& json, const PostLoadInitCommonArgs& commonArgs,
          Handle<ILoadingScreen> loadingScreen);

} // namespace room_editor_presets

} // namespace dv::game
