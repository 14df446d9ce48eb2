#pragma once

// The character editor's window as authored: its buttons, toggles and scroll views, and the popup that opens it.

#include "engine/scene/component.h"
#include "game/character_editor/screen.h"
#include "game/characters/variables_change.h"
#include "kit/toggles/state_toggle.h"
#include "services/popups/popup_wrapper.h"

namespace dv::engine {
class Camera;
class ScrollView;
class UiRect;
class LineLayout;
} // namespace dv::engine

namespace dv::kit {
class DynamicLayout;
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::game {

class CategoryButton;
class CharacterEditorSlider;
class CharacterEntryButton;
class CharacterEditorColorButton;
class ItemButton;
class TovoSpineCharacterEmotion;

class CharacterEditorUI final : public Component {
public:
    using Init = CharacterEditorUIInit;
    using State = CharacterEditorUIState;
    using Target = CharacterEditorUIInit::Target;

    static void describe(TypeBuilder<CharacterEditorUI>& type);

    /// One opening: the window shows the screen that it builds for the popup's life, and closes with nothing.
    PopupWrapper<Unit> AsWindow(ShowWindowArgs args, Option<CharacterToEditData> characterToEdit,
                                Option<Target> maybeScrollTarget, CharacterEditorUIInit::Services services,
                                RxRef<bool> isVisibleRx);

    const Handle<Transform>& mainCharacterTarget() const { return _mainCharacterTarget; }
    float aspectRatioForTabletMode() const { return _aspectRatioForTabletMode; }
    /// While it is shown.
    CharacterEditorUIInit* screen() const { return _screen.get(); }

    /// The slot buttons' look: they stand still, but the strip under them moves.
    static constexpr float CATEGORIES_SCROLL_IN_SECONDS = 0.75f;

    /// The right offset of the world-space background: the marker's place between the screen's edges, over the canvas
    /// width, from minus that width to 0.
    static float BackgroundRightOffset(float markerX, float leftX, float rightX, float canvasWidth);

private:
    friend class CharacterEditorScreenParts;

    void onUpdate() override;
    void bind(CharacterEditorUIInit& screen, const ITracker& tracker);
    void setupWorldSpaceCanvasPart(CharacterEditorUIInit& screen, const ITracker& tracker);
    void setupSlider(CharacterEditorUIInit& screen, const ITracker& tracker);
    void setupEntries(CharacterEditorUIInit& screen, const ITracker& tracker);
    CharacterEditorPlace scrollPositions() const;
    void snapEntries(CharacterEditorUIInit& screen);
    float entryStep() const;

    Handle<UIButton> _randomizeButton;
    Handle<UIButton> _undoButton;
    Handle<UIButton> _saveButton;
    Handle<UIButton> _copySaveDataButton;
    Handle<UIButton> _deleteBabyButton;
    Handle<UIButton> _editBabyButton;
    Handle<UIButton> _clickOnCharacterVisualButtonTemplate;
    kit::StateToggleBool _stateToggleForColorBar;
    kit::StateToggleBool _stateToggleForSlider;
    kit::StateToggleEnum<CategoryButtonDesignType> _stateToggleForCategoryButtonDesign;
    Handle<UiRect> _selector;
    float _selectorSpeed = 3000;
    Handle<CharacterEditorSlider> _slider;
    SpineCharacterVariablesChange _onSkinChange;
    Handle<TovoSpineCharacterEmotion> _emotionForTestingVoice;
    Handle<Transform> _mainCharacterTarget;
    /// Where the item pictures are taken: the models hang under the target, in front of the camera.
    Handle<Transform> _screenshotTarget;
    Handle<Camera> _screenshotCamera;
    Vector2Int _screenshotTextureSize{256, 256};
    bool _enableEyeMovement = true;
    Handle<DynamicLayout> _itemsLayout;
    Handle<DynamicLayout> _colorsLayout;
    Handle<ScrollView> _colorsScrollRect;
    Handle<ScrollView> _categoriesScrollRect;
    Handle<ScrollView> _itemsScrollRect;
    Handle<ItemButton> _itemButtonTemplate;
    Handle<CharacterEditorColorButton> _colorButtonTemplate;
    float _appearAnimationDelay = 0.03f;
    Handle<SceneObject> _editorHistoryLengthText;
    Handle<CategoryButton> _categoryButtonTemplate;
    Handle<CategoryButton> _subCategoryButtonTemplate;
    Handle<UIButton> _closeButton;
    Handle<UIButton> _confirmDeleteButton;
    Handle<UIButton> _cancelDeleteButton;
    Handle<CharacterEntryButton> _characterEntryButtonTemplate;
    Handle<UiRect> _entriesSpacerBefore;
    Handle<UiRect> _entriesSpacerAfter;
    Handle<ScrollView> _entriesScrollRect;
    Handle<LineLayout> _entriesGroup;
    Handle<FlowTweenManagerV2> _confirmDeletePopup;
    kit::StateToggleBool _stateToggleForTabletMode;
    Handle<UiRect> _maxOffsetFromRightEdgeRt;
    Handle<UiRect> _leftSideOfScreen;
    Handle<UiRect> _rightSideOfScreen;
    float _aspectRatioForTabletMode = 1.6f;
    Handle<UiRect> _worldSpaceBackgroundUI;
    kit::StateToggleEnum<CharacterEditorUIState> _stateToggleForState;
    Handle<FlowTweenManagerV2> _showWindowTween;

    std::unique_ptr<CharacterEditorUIInit> _screen;
    /// In unscaled time, since the editing screen last came.
    Option<float> _categoriesScrollInStartedAt;
};

} // namespace dv::game
