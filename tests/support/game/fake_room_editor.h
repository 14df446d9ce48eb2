#pragma once

#include "core/reactive/rx_ref.h"
#include "game/room_editor/room_editor_state.h"

namespace dv::test {

/// A room editor that a test opens and closes by its mode. It lists nothing in its catalogue, shows no trash can and
/// spreads no paint; its catalogue is that of its settings.
class FakeRoomEditor final : public Object, public game::RoomEditorDataForCurrentScene {
public:
    explicit FakeRoomEditor(game::RoomEditorSettingsInit& settings);

    /// None while it is closed.
    RxRef<Option<game::RoomEditorMode>> mode;

    RxVal<bool> isOpen() const override;
    RxVal<Option<game::RoomEditorMode>> openedMode() const override { return mode; }
    bool isInDebugMode() const override { return false; }
    bool showTrashCanInRoomEditor() const override { return false; }
    bool isInCatalogue(const game::TemplateAddress&) const override { return false; }
    void ClickedAssetInScene(game::InteractableObjectBaseInit&) override {}
    const game::RoomEditorAssets& currentAssets() const override;
    RxVal<Handle<game::RoomEditorPaintEffectInit>> paintEffectInit() const override;
};

} // namespace dv::test
