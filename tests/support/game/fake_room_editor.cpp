/*
 * Stands in for the scene's room editor, with its open state derived from the mode that a test
 * sets.
 */
#include "support/game/fake_room_editor.h"

#include "game/house/room_editor_settings.h"

namespace dv::test {

FakeRoomEditor::FakeRoomEditor(game::RoomEditorSettingsInit& settings) : RoomEditorDataForCurrentScene(settings) {}

RxVal<bool> FakeRoomEditor::isOpen() const {
    // Mapped from the mode, so the two cannot disagree.
    return mode.Map([](const Option<game::RoomEditorMode>& open) { return open.isSome(); });
}

const game::RoomEditorAssets& FakeRoomEditor::currentAssets() const {
    return settings().currentAssets();
}

RxVal<Handle<game::RoomEditorPaintEffectInit>> FakeRoomEditor::paintEffectInit() const {
    // A constant null handle: there is no paint effect.
    return RxValStatic(Handle<game::RoomEditorPaintEffectInit>());
}

} // namespace dv::test
