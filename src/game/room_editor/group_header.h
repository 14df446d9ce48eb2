#pragma once

// The header behind the items of one pack in the catalogue list.

#include "game/room_editor/item_ui.h"
#include "kit/lists/layout_entry.h"

namespace dv::game {

class RoomEditorPack;

/// Covers the rectangle of its group's entries, shows the pack's name in its colour, and appears and disappears in
/// step with the item buttons.
class RoomEditorLayoutGroupUI : public Component {
public:
    static void describe(TypeBuilder<RoomEditorLayoutGroupUI>& type);

    /// Fills the header for one pack and follows its entries every frame until the tracker ends.
    void Apply(const ITracker& tracker, const RoomEditorPack& pack,
               std::vector<std::shared_ptr<const kit::DynamicLayoutEntry>> entries);
    void SetVisibilityInstant(bool visible);
    void StartVisibility(bool visible);
    void AppearStep();

    float spaceBefore() const { return _spaceBefore; }
    float spaceAfter() const { return _spaceAfter; }
    float appearDuration() const;

    /// The union of the entries' rectangles, in the list's content, with y growing downwards.
    static Rect UnionOf(std::span<const std::shared_ptr<const kit::DynamicLayoutEntry>> entries);

    float stateChangeTime = 0;
    RoomEditorItemUI::AppearStateRef appearStateRef;
    Rect currentRect;

protected:
    void onEnable() override;
    void onStart() override { AppearStep(); }
    void onUpdate() override { AppearStep(); }

private:
    void place();

    Handle<UiRect> _rt;
    Handle<UiImage> _bg;
    float _spaceBefore = 0;
    float _spaceAfter = 0;
    Handle<Label> _title;
    Handle<kit::FlowTweenManagerV2> _appearTween;
    Handle<kit::StateToggleBool> _showBg;
    RoomEditorItemUI::AppearStatePair _prevAppearState{RoomEditorItemUI::AppearState::Visible, -1};
    std::vector<std::shared_ptr<const kit::DynamicLayoutEntry>> _entries;
};

} // namespace dv::game
