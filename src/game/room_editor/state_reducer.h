#pragma once

// The fold of the player's actions in the open room editor into its selection states.

#include "game/room_editor/room_editor_ui_init.h"

namespace dv::game {

class PaintableUsingSpinePalette;
class RoomEditorPaintReceiver;

/// Turns each event into the next state. Apart from the states, a category click is reported to analytics, a click on
/// a placed object plays the screen's sound, and a clicked or picked-up object's colours go into the selected palettes.
class RoomEditorStateReducer final {
public:
    struct Context {
        Handle<RoomEditorSettingsInit> settings;
        Handle<IBundleCache> bundleCache;
        std::shared_ptr<SpawnableItemsMemo> allSpawnableItemsMemo;
        /// Its sound of a click on a placed object.
        Handle<AudioContainer> clickSound;
        /// The categories in display order, and the selected object as the list has it.
        const RoomEditorItemsLayoutLinks* itemsLayout = nullptr;
        SelectedPalettesDict selectedPalettesRx;
        /// Game time in seconds.
        std::function<float()> now;
    };

    explicit RoomEditorStateReducer(Context context) : _context(std::move(context)) {}

    /// Expanded, dropped 100 s ago, regular, all items, nothing selected.
    SelectionStatePtr InitialState() const;

    SelectionStatePtr HandleStateChange(const IStateEvent& event, const SelectionStatePtr& prev) const;
    SelectionStatePtr HandleClickOnCategory(const IStateEvent::ClickedOnCategory& c,
                                            const SelectionStatePtr& prev) const;
    static SelectionStatePtr HandleClickOnPacks(const SelectionStatePtr& prev);
    static SelectionStatePtr HandleClickOnExpand(const SelectionStatePtr& prev);
    SelectionStatePtr HandleClickedOrDraggedItem(InteractableObjectBaseInit& item,
                                                 const Option<Handle<TriggerForwarder>>& trigger, bool clicked,
                                                 const SelectionStatePtr& prev) const;
    /// Sends "RE_categoryClick" when the click type asks for it.
    static void Emit(const IStateEvent::ClickedOnCategory& c, const SelectionStatePtr& prev);

    /// The receiver of a wall's or floor's paint for the object: its own, its wall's holder's, its separator's.
    static Handle<RoomEditorPaintReceiver> FindPaintReceiver(InteractableObjectBaseInit& item);

private:
    void CopyPalettes(const SelectedPalettesKey& key, PaintableUsingSpinePalette& paintable,
                      InteractableObjectBaseInit& item,
                      const std::function<bool(const Handle<PaintableUsingSpinePaletteAssets>&)>& filter) const;

    Context _context;
};

} // namespace dv::game
