#pragma once

// The room editor's overlay and the components of its template.

#include "core/collections/serializable_dictionary.h"
#include "engine/scene/component.h"
#include "game/forward.h"
#include "game/room_editor/outline_helper.h"
#include "game/room_editor/room_editor_state.h"
#include "kit/preferences/stored_value.h"
#include "services/popups/popup_wrapper.h"

namespace dv::engine {
class Label;
class RawImage;
class ScrollView;
class Sprite;
class UiImage;
class UiRect;
} // namespace dv::engine

namespace dv::kit {
class ActionArray;
class DynamicLayout;
class FlowTweenManagerV2;
class UIButton;
class UIButtonWithTextAndImage;
template <class E>
class StateToggleEnum;
} // namespace dv::kit

namespace dv::game {

class ColorButton;
class RoomEditorItemUI;
class RoomEditorLayoutGroupUI;
class RoomEditorPresetsPopup;
class RoomEditorSceneData;
class RoomEditorSelectedItemButtons;
class RoomEditorUIInit;

/// The editor's overlay, which the HUD loads when the player opens it, and what its template is made of.
class RoomEditorUI : public Component {
public:
    using Init = RoomEditorUIInit;

    RoomEditorUI();
    ~RoomEditorUI() override;

    static void describe(TypeBuilder<RoomEditorUI>& type);

    /// Makes a copy of this template under the parent and opens the editor in it.
    RoomEditorUIInit& Show(Transform& uiParent, RoomEditorSceneData& args, const PostLoadInitCommonArgs& commonArgs);

    /// Whether the player has ever opened the editor. Set at every opening; the HUD reads it.
    static kit::StoredValue<bool>& wasEnteredOnce();

    const Handle<kit::UIButtonWithTextAndImage>& buttonTemplateCategory() const { return _buttonTemplateCategory; }
    const Handle<kit::UIButtonWithTextAndImage>& buttonTemplatePack() const { return _buttonTemplatePack; }
    const Handle<kit::UIButton>& buttonExit() const { return _buttonExit; }
    const Handle<kit::UIButton>& expandCollapseButton() const { return _expandCollapseButton; }
    const Handle<kit::UIButton>& packsButton() const { return _packsButton; }
    const Handle<kit::UIButton>& presetsButton() const { return _presetsButton; }
    const Handle<RoomEditorSelectedItemButtons>& selectedItemButtonsTemplate() const {
        return _selectedItemButtonsTemplate;
    }
    const Handle<ColorButton>& colorButtonTemplate() const { return _colorButtonTemplate; }
    const Handle<Transform>& packsBg() const { return _packsBg; }
    const Handle<RoomEditorPresetsPopup>& presetsPopup() const { return _presetsPopup; }
    const Handle<Label>& packNameTitle() const { return _packNameTitle; }
    const Handle<AudioContainer>& clickOnObjectInSceneSound() const { return _clickOnObjectInSceneSound; }
    Vector2 minFurnitureSizeInUI() const { return _minFurnitureSizeInUI; }
    const Handle<kit::FlowTweenManagerV2>& expandCollapseTweenItems() const { return _expandCollapseTweenItems; }
    const Handle<kit::FlowTweenManagerV2>& expandCollapseTweenTopBar() const { return _expandCollapseTweenTopBar; }
    const Handle<kit::FlowTweenManagerV2>& expandCollapseColorsTween() const { return _expandCollapseColorsTween; }
    const Handle<kit::FlowTweenManagerV2>& topLeftSideShowTween() const { return _topLeftSideShowTween; }
    const Handle<kit::FlowTweenManagerV2>& tweenAppear() const { return _tweenAppear; }
    const Handle<kit::FlowTweenManagerV2>& tweenPacks() const { return _tweenPacks; }
    const Handle<kit::FlowTweenManagerV2>& tweenExitButton() const { return _tweenExitButton; }
    const Handle<ScrollView>& itemsScrollRect() const { return _itemsScrollRect; }
    const Handle<ScrollView>& colorsScrollRect() const { return _colorsScrollRect; }
    const Handle<RoomEditorLayoutGroupUI>& groupUiTemplate() const { return _groupUiTemplate; }
    float appearAnimDuration() const { return _appearAnimDuration; }
    float screenshotAddToScaleExtra() const { return _screenshotAddToScaleExtra; }
    const Handle<kit::DynamicLayout>& itemsLayout() const { return _itemsLayout; }
    const Handle<kit::DynamicLayout>& colorsLayout() const { return _colorsLayout; }
    const Handle<kit::StateToggleEnum<RoomEditorMode>>& roomModeState() const { return _roomModeState; }
    const Handle<RoomEditorItemUI>& itemTemplate() const { return _itemTemplate; }
    const Owned<kit::ActionArray>& onSpawnItem() const { return _onSpawnItem; }
    const Handle<UiRect>& trashCanPivot() const { return _trashCanPivot; }
    const Handle<UiRect>& categoryVisualParent() const { return _categoryVisualParent; }

private:
    Handle<kit::UIButtonWithTextAndImage> _buttonTemplateCategory;
    Handle<kit::UIButtonWithTextAndImage> _buttonTemplatePack;
    Handle<kit::UIButton> _buttonExit;
    Handle<kit::UIButton> _expandCollapseButton;
    Handle<kit::UIButton> _packsButton;
    Handle<kit::UIButton> _presetsButton;
    Handle<RoomEditorSelectedItemButtons> _selectedItemButtonsTemplate;
    /// Declared with the character editor's colour buttons, which are described there.
    Handle<ColorButton> _colorButtonTemplate;
    Handle<Transform> _packsBg;
    Handle<RoomEditorPresetsPopup> _presetsPopup;
    Handle<Label> _packNameTitle;
    Handle<AudioContainer> _clickOnObjectInSceneSound;
    Vector2 _minFurnitureSizeInUI{};
    Handle<kit::FlowTweenManagerV2> _expandCollapseTweenItems;
    Handle<kit::FlowTweenManagerV2> _expandCollapseTweenTopBar;
    Handle<kit::FlowTweenManagerV2> _expandCollapseColorsTween;
    Handle<kit::FlowTweenManagerV2> _topLeftSideShowTween;
    Handle<kit::FlowTweenManagerV2> _tweenAppear;
    Handle<kit::FlowTweenManagerV2> _tweenPacks;
    Handle<kit::FlowTweenManagerV2> _tweenExitButton;
    Handle<ScrollView> _itemsScrollRect;
    Handle<ScrollView> _colorsScrollRect;
    Handle<RoomEditorLayoutGroupUI> _groupUiTemplate;
    float _appearAnimDuration = 0.3f;
    float _screenshotAddToScaleExtra = 0.3f;
    Handle<kit::DynamicLayout> _itemsLayout;
    Handle<kit::DynamicLayout> _colorsLayout;
    Handle<kit::StateToggleEnum<RoomEditorMode>> _roomModeState;
    Handle<RoomEditorItemUI> _itemTemplate;
    Owned<kit::ActionArray> _onSpawnItem;
    Handle<UiRect> _trashCanPivot;
    Handle<UiRect> _categoryVisualParent;

    /// The open editor, on the copy that `Show` makes.
    Owned<RoomEditorUIInit> _init;
};

/// The panel of one category of the catalogue: a button per sub-category, by the sub-category's link id.
class RoomEditorCategoryUI : public Component {
public:
    static void describe(TypeBuilder<RoomEditorCategoryUI>& type);

    /// None for a link id that the panel has no button for.
    Handle<kit::UIButton> subCategoryButton(const std::string& buttonLinkId) const;
    const SerializableDictionary<std::string, Handle<kit::UIButton>>& subCategoryButtons() const {
        return _subCategoryButtons;
    }

private:
    SerializableDictionary<std::string, Handle<kit::UIButton>> _subCategoryButtons;
};

/// The choice between a floor's two presets: its empty state, its furnished state, or neither.
class RoomEditorPresetsPopup final : public Component {
public:
    enum class Result { Empty = 0, Preset = 1, Closed = 2 };

    static void describe(TypeBuilder<RoomEditorPresetsPopup>& type);

    /// Shows the furnished floor's picture as the current popup; completes once the popup has closed.
    Future<Result> Show(Handle<Sprite> sprite);
    services::PopupWrapper<Result> ToPopup();
    /// Takes it away without a choice, when it is showing.
    void CloseIfShown();

private:
    void onWake() override;

    Option<services::PopupWrapper<Result>> _shown;
    std::vector<Handle<kit::UIButton>> _closeButtons;
    Handle<kit::UIButton> _emptyButton;
    Handle<kit::UIButton> _presetButton;
    Handle<UiImage> _presetImage;
    Handle<kit::FlowTweenManagerV2> _tweenShow;
};

} // namespace dv::game
