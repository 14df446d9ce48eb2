#pragma once

// The buttons of the character editor's editing screen as authored: a category or sub-category tab, a colour, an item,
// and the slider of a float variable.

#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"
#include "game/character_editor/item_lists.h"
#include "game/character_editor/navigation.h"
#include "game/character_editor/screen.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class Label;
class RawImage;
class RenderTexture;
class UiImage;
class UiRect;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
class UIButtonData;
} // namespace dv::kit

namespace dv::game {

/// Plays an appear animation as a button's data asks, a frame after it was set up: after the delay when there is one
/// above 0, else it shows the end at once.
void PlayAppearAnimation(const Handle<FlowTweenManagerV2>& animation, std::function<Option<float>()> askDelay,
                         const ITracker& tracker);

/// One tab of the category row or of the sub-category row.
class CategoryButton final : public Component {
public:
    using DesignType = CategoryButtonDesignType;

    static void describe(TypeBuilder<CategoryButton>& type);

    /// Shows the tab until `tracker` ends: its picture, selected or not, its dot for new items and its design.
    void Apply(const CategoryButtonData& data, const ITracker& tracker);

private:
    Handle<UIButton> _button;
    Handle<UiImage> _image;
    kit::StateToggleBool _notification;
    Handle<SceneObject> _forEditorOnly;
    kit::StateToggleEnum<CategoryButtonDesignType> _stateToggleForCategoryButtonDesign;
};

/// One colour of the colour row.
class CharacterEditorColorButton final : public Component {
public:
    struct Data {
        std::function<void()> onClick;
        kit::UIButton::OverrideVal stateOverride;
        Color color;
        /// Makes the picture to show, which the tracker owns. None shows the button's own picture, tinted.
        std::function<Handle<Sprite>(const ITracker&)> spriteOverride;
        std::function<Option<float>()> shouldPlayAppearAnimationDelay;

        /// The picture of an entry whose own material holds a "_WorldSpaceTexture": its corner, at most 256 pixels
        /// either way.
        static std::function<Handle<Sprite>(const ITracker&)>
        TypicalSpriteOverride(const TovoAnimationColorsPalette& pal, const TovoAnimationColorsPaletteIndex& idx);
    };

    static void describe(TypeBuilder<CharacterEditorColorButton>& type);

    void Apply(const Data& data, const ITracker& mainTracker);

private:
    void onWake() override;

    Handle<UIButton> _button;
    Handle<UiImage> _image;
    Handle<FlowTweenManagerV2> _appearAnimation;
    Handle<Sprite> _defaultSprite;
    bool _defaultSpriteKept = false;
};

/// One item of the item grid: an icon, an icon with a label, or a picture of the rig wearing the item.
class ItemButton final : public Component {
public:
    using State = ItemButtonState;

    static void describe(TypeBuilder<ItemButton>& type);

    /// What every kind of item shows. The tracker that it gives ends with `mainTracker`, or sooner when a picture is
    /// taken again.
    ITracker ApplyCommon(const ItemButtonData& data, const ITracker& mainTracker);
    void ApplyIcon(const ItemButtonData& data, const ITracker& mainTracker, const Handle<Sprite>& icon);
    /// `icon` while not selected, `iconSelected` while selected.
    void ApplyIconAndLabel(const ItemButtonData& data, const ITracker& mainTracker, const Handle<Sprite>& icon,
                           const Handle<Sprite>& iconSelected, const Handle<Sprite>& iconOverlay,
                           const std::string& label);
    /// Shows a rendered picture. `render(tracker)` takes it, lent until the tracker ends; it runs now or later, and
    /// again on every `visualsChanged`.
    void ApplyModel(const ItemButtonData& data, const ITracker& mainTracker, const Observable<Unit>& visualsChanged,
                    std::function<void(std::function<void()>)> schedule,
                    std::function<Handle<RenderTexture>(const ITracker&)> render);

    const Handle<RawImage>& rawImage() const { return _rawImage; }
    bool editorLogStates() const { return _editorLogStates; }

private:
    Handle<UIButton> _button;
    Handle<UIButton> _unEquipButton;
    Handle<UIButton> _excludeButton;
    Handle<RawImage> _rawImage;
    Handle<UiImage> _image;
    Handle<UiImage> _image2;
    Handle<Label> _label;
    kit::StateToggleBool _notification;
    kit::StateToggleBool _colorable;
    kit::StateToggleEnum<ItemButtonState> _stateToggle;
    Handle<FlowTweenManagerV2> _appearAnimation;
    Handle<SceneObject> _onlyEditorUI;
    /// Shown in the picture's place until the picture has been taken.
    Handle<SceneObject> _pictureWaiting;
    bool _editorLogStates = false;
};

/// One slot of the entries strip: the character that the slot holds, standing in front of the world-space background
/// under the button, or an empty place.
class CharacterEntryButton final : public Component {
public:
    using State = CharacterEntryButtonData::State;

    struct Services {
        Handle<SpineMaterialsCache> materialsCache;
        Handle<AudioManagerInit> audio;
        Handle<ClothesSettingsInit> clothesSettings;
        Handle<IBundleCache> bundleCache;
        Handle<ITemplatesCache> templatesCache;
        Handle<Transform> worldCanvas;
        Handle<Camera> uiOverlayCamera;
        Handle<Camera> worldSpaceCamera;
    };

    static void describe(TypeBuilder<CharacterEntryButton>& type);

    /// Shows the entry until `tracker` ends. It grows while `selectedIdx` names it.
    void Apply(const CharacterEntryButtonData& data, const ITracker& tracker, const Services& services,
               const RxVal<Option<int>>& selectedIdx);

private:
    Handle<UIButton> _button;
    Handle<UIButton> _deleteButton;
    Handle<Transform> _target;
    Handle<Transform> _pivotInScreenSpaceOverlay;
    Handle<Transform> _pivotInWorldSpace;
    Handle<FlowTweenManagerV2> _tweenManager;
    kit::StateToggleEnum<CharacterEntryButtonData::State> _stateToggle;
    float _scaleInWorldSpace = 0.0065f;
};

/// The slider of a float variable: a handle that a finger drags along a track.
class CharacterEditorSlider final : public Component, public PressHandler, public DragHandler {
public:
    static void describe(TypeBuilder<CharacterEditorSlider>& type);

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    float value() const { return _value; }
    void setRange(float min, float max);
    /// Moves the handle without telling the listeners.
    void SetValueWithoutNotify(float value);
    /// Each value that a finger gives it.
    Observable<float> onValueChanged() const { return _valueChanged; }

    /// The value at a point of the screen.
    float ValueAt(Vector2 screenPoint, const Camera* camera) const;

    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

private:
    void fromFinger(const PointerEvent& event);
    void placeHandle();

    Handle<UiRect> _track;
    Handle<UiRect> _handle;
    Handle<UiImage> _fill;
    float _min = 0;
    float _max = 1;
    float _value = 0;
    Subject2<float> _valueChanged;
};

} // namespace dv::game
