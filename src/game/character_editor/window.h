#pragma once

// The character editor's window as authored: its buttons, toggles and scroll views, and the popup that opens it.

#include "engine/scene/component.h"
#include "game/character_editor/screen.h"
#include "kit/toggles/state_toggle.h"
#include "services/popups/popup_wrapper.h"

namespace dv::engine {
class ScrollView;
class UiRect;
class LineLayout;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::game {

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

private:
    void onUpdate() override;
    void bind(CharacterEditorUIInit& screen, const ITracker& tracker);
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
    Handle<Transform> _mainCharacterTarget;
    bool _enableEyeMovement = true;
    Handle<ScrollView> _categoriesScrollRect;
    float _appearAnimationDelay = 0.03f;
    Handle<SceneObject> _editorHistoryLengthText;
    Handle<UIButton> _closeButton;
    Handle<UIButton> _confirmDeleteButton;
    Handle<UIButton> _cancelDeleteButton;
    Handle<UiRect> _characterEntryButtonTemplate;
    Handle<UiRect> _entriesSpacerBefore;
    Handle<UiRect> _entriesSpacerAfter;
    Handle<ScrollView> _entriesScrollRect;
    Handle<LineLayout> _entriesGroup;
    Handle<FlowTweenManagerV2> _confirmDeletePopup;
    kit::StateToggleBool _stateToggleForTabletMode;
    float _aspectRatioForTabletMode = 1.6f;
    kit::StateToggleEnum<CharacterEditorUIState> _stateToggleForState;
    Handle<FlowTweenManagerV2> _showWindowTween;

    std::unique_ptr<CharacterEditorUIInit> _screen;
    /// In unscaled time, since the editing screen last came.
    Option<float> _categoriesScrollInStartedAt;
};

} // namespace dv::game
