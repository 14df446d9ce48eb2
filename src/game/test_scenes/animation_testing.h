#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/math/color.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "engine/scene/component.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/entry.h"
#include "game/forward.h"
#include "game/objects/references.h"
#include "kit/preferences/stored_value.h"

namespace dv::engine {
class Label;
class UiImage;
class UiRect;
} // namespace dv::engine

namespace dv::kit {
class UIButton;
}

namespace dv::game {

class AnimationGroupTabButton;
class AnimationSnappingZone;
class AnimationTestingUI;
class ObjectGroup;
class ObjectGroupForwarder;
class SnapperHolderForwarder;
class SpineCharacterForwarder;
class TovoSpineEnumCaseAsset;

/// One cell of an animation row: the case it stands for, and how far its review has come.
class AnimationInstance {
public:
    enum class State { Regular = 0, Red = 1, Blue = 2, Purple = 3, Green = 4 };

    static void describe(TypeBuilder<AnimationInstance>& type);
    /// Of the zone's title. Throws for a value outside the enumeration.
    static Color TitleColor(State state);

    AnimationInstance() = default;
    AnimationInstance(Handle<TovoSpineEnumCaseAsset> caseAsset, State state)
        : _caseAsset(std::move(caseAsset)), _state(state) {}

    const Handle<TovoSpineEnumCaseAsset>& caseAsset() const { return _caseAsset; }
    State state() const { return _state; }
    void setState(State state) { _state = state; }

private:
    Handle<TovoSpineEnumCaseAsset> _caseAsset;
    State _state = State::Regular;
};

/// A titled row of animation cases, `_spawningGap` apart.
class AnimationGroup {
public:
    static void describe(TypeBuilder<AnimationGroup>& type);

    AnimationGroup() = default;
    AnimationGroup(std::string title, std::vector<AnimationInstance> animations)
        : _title(std::move(title)), _animations(std::move(animations)) {}

    const std::string& title() const { return _title; }
    const std::vector<AnimationInstance>& animations() const { return _animations; }
    float spawningGap() const { return _spawningGap; }
    float getCanvasWidth() const { return _spawningGap * static_cast<float>(_animations.size()); }

private:
    std::string _title;
    std::vector<AnimationInstance> _animations;
    float _spawningGap = 2.5f;
};

/// The title of a zone for an animation case's name: "Expression_face_big_smile" reads "big smile".
std::string AnimationCaseTitle(std::string caseName);

/// One row of zones, with its title on a background of the next row colour.
class AnimationGroupUI final : public Component {
public:
    static void describe(TypeBuilder<AnimationGroupUI>& type);

    using TemplateOverrides = SerializableDictionary<Handle<TovoSpineEnumCaseAsset>, InteractableObjectHolderRef>;

    /// `objectGroup` may be empty; the zones' holders join it otherwise. An override stands in for the zone of its case
    /// when it names a template.
    void Init(const AnimationGroup& group, const Handle<ObjectGroup>& objectGroup, const CommonArgs& commonArgs,
              const TemplateOverrides& templateOverrides, const ITracker& tracker);
    /// The next row colour; successive rows go round ten hues.
    Color GetColor() const { return NextRowColor(colorSaturation, colorValue); }
    static Color NextRowColor(float saturation, float value);
    /// Where the shared hue starts again, as in a new run.
    static void ResetColorHue();
    /// In the order of their case names.
    const std::vector<Handle<AnimationSnappingZone>>& zones() const { return _zones; }

private:
    Handle<Label> _title;
    Handle<UiImage> _titleBg;
    Handle<AnimationSnappingZone> _zoneTemplate;
    Handle<Transform> _parent;
    Handle<UiRect> _canvas;
    float colorSaturation = 0.4f;
    float colorValue = 0.95f;

    std::vector<Handle<AnimationSnappingZone>> _zones;
};

/// The test scene's controller. It owns the stored switches that the emotions menu and the characters read, and
/// builds the animation rows.
class AnimationTesting final : public Component {
public:
    static constexpr const char* TEST_SCENE_NAME = "TestScene";

    static void describe(TypeBuilder<AnimationTesting>& type);

    static const StoredValue<bool>& showEmotionIcons();
    static const StoredValue<bool>& showAnimStateAboveCharacter();
    static const StoredValue<bool>& showHiddenAnimations();

    /// Whether a scene of this name is the test scene.
    static bool isInTestScene(std::string_view sceneName);
    /// Whether the active scene is the test scene.
    static bool isInTestScene();

    /// Replaces the rows: one for each group, the hand-written ones first, two gaps apart. With a tab template, each
    /// row also gets a tab that takes the camera to it.
    std::vector<std::pair<AnimationGroup, Handle<AnimationGroupUI>>> SpawnAnimationGroups();

private:
    void onStart() override;
    void onDestroy() override { _tabsTracker.Dispose(); }
    void spawnTabs(const std::vector<std::pair<AnimationGroup, Handle<AnimationGroupUI>>>& rows);

    Handle<SpineCharacterForwarder> _spineCharacter;
    std::vector<AnimationGroup> _manualGroups;
    std::vector<AnimationGroup> _generatedGroups;
    /// Left out when the groups are generated by the tools; the game does not read it.
    std::vector<Handle<TovoSpineEnumCaseAsset>> _enumsToExclude;
    Handle<AnimationGroupUI> _animationGroupUITemplate;
    Handle<AnimationTestingUI> _animationTestingUI;
    Handle<Transform> _animationGroupsParent;
    Handle<ObjectGroupForwarder> _objectGroup;
    AnimationGroupUI::TemplateOverrides _overrideTemplates;
    /// One tab for each row, under `_tabButtonsParent`.
    Handle<AnimationGroupTabButton> _tabButtonTemplate;
    Handle<Transform> _tabButtonsParent;
    Option<CommonArgs> _commonArgs;
    DisposableTracker _tabsTracker;
};

/// A tab named after an animation row: it lights up while the camera is over the row, and a click asks for the
/// camera to go there.
class AnimationGroupTabButton final : public Component {
public:
    static void describe(TypeBuilder<AnimationGroupTabButton>& type);

    void Init(const AnimationGroup& group, const AnimationGroupUI& groupUI, const RxVal<float>& cameraPosition);
    /// The x of the row in the world.
    Observable<float> cameraPositionChange() const { return _cameraPositionChange; }

private:
    Handle<Label> _text;
    Handle<kit::UIButton> _uiButton;
    Subject2<float> _cameraPositionChange;
};

/// A cell of an animation row: a holder that a character snaps into, titled with its animation case.
class AnimationSnappingZone final : public Component {
public:
    static void describe(TypeBuilder<AnimationSnappingZone>& type);

    /// The tracker is taken for the zone's subscriptions, though it has none yet.
    void Init(const AnimationInstance& animInstance, const Option<TemplateAddress>& maybeOverride,
              const CommonArgs& commonArgs, const ITracker& tracker);
    const Handle<InteractableObjectHolder>& holder() const { return _holder; }
    /// Empty until the zone is registered, and for a zone that an override stands in for.
    const Handle<InteractableObjectHolderInit>& holderInit() const { return _holderInit; }
    const Handle<Label>& title() const { return _title; }

private:
    Handle<InteractableObjectHolder> _holder;
    Handle<SnapperHolderForwarder> _forwarder;
    Handle<Label> _title;
    Handle<Label> _animationsList;
    Handle<SceneObject> _dropdown;
    Handle<InteractableObjectHolderInit> _holderInit;
};

/// A surface of the test scene that is its own set of emotions, for every kind of character, and lists the running
/// animations of the first character on it.
class AnimationSnappingSurface final : public Component, public ITovoSpineCharacterNonHandsEmotionSurfaceSet {
public:
    /// An emotion written on the surface itself. No controller lists it, so the character plays its interactions
    /// above its whole tree while it is the character's emotion there.
    class ITovoSpineCharacterNonHandsEmotionImpl final : public Object,
                                                         public ITovoSpineCharacterNonHandsEmotionMain,
                                                         public ITovoSpineCharacterNonHandsEmotionSnapper,
                                                         public ITovoSpineCharacterNonHandsEmotionSurface {
    public:
        static void describe(TypeBuilder<ITovoSpineCharacterNonHandsEmotionImpl>& type);

        const std::string& name() const override { return _name; }
        AllowHandsState allowHands() const override { return _allowHands; }
        bool allowMainEmotion() const override { return _allowMainEmotion; }
        bool allowSnappingEmotion() const override { return _allowSnappingEmotion; }
        bool preventCharacterCodeFromMovingEyes() const override { return _preventCharacterCodeFromMovingEyes; }
        const Entries& mainInteractions() const { return _mainInteractions; }
        const Entries* mainInteractionsOpt() const override { return &_mainInteractions; }
        bool isTemporary() const override { return false; }
        bool playsAboveTree() const override { return true; }
        bool Equals(const ITovoSpineCharacterEmotion& other) const override {
            return dynamic_cast<const void*>(&other) == dynamic_cast<const void*>(this);
        }

    private:
        std::string _name;
        Entries _mainInteractions;
        AllowHandsState _allowHands = AllowHandsState::Allow;
        bool _allowMainEmotion = true;
        bool _allowSnappingEmotion = true;
        bool _preventCharacterCodeFromMovingEyes = false;
    };

    static void describe(TypeBuilder<AnimationSnappingSurface>& type);

    /// The running animations, one a line.
    static std::string AnimationsText(std::string runningAnims);

    // As a set of emotions
    const std::string& name() const override;
    Handle<Sprite> icon() const override { return nullptr; }
    bool Equals(const ITovoSpineCharacterEmotionSet& other) const override;
    /// The overrides when there are any, else those written here, else the one main emotion; only those that are
    /// surface emotions.
    std::vector<Handle<ITovoSpineCharacterNonHandsEmotionSurface>> emotionsInSerializedOrder() const override;
    bool forceFirstEmotionOnStart() const override { return true; }
    bool hasSingleOverride() const { return static_cast<bool>(_mainEmotion); }
    bool hasMultiOverride() const { return !_mainEmotionOverrides.empty(); }
    bool hasManualEmotions() const { return !_manualEmotions.empty(); }
    const Handle<InteractableObjectHolder>& holder() const { return _holder; }

private:
    void onFixedStep() override;

    Handle<InteractableObjectHolder> _holder;
    Handle<SurfaceForwarder> _forwarder;
    Handle<Label> _title;
    Handle<Label> _animationsList;
    Handle<SceneObject> _dropdown;
    Handle<TovoSpineCharacterNonHandsEmotion> _mainEmotion;
    std::vector<Handle<TovoSpineCharacterNonHandsEmotion>> _mainEmotionOverrides;
    std::vector<Owned<ITovoSpineCharacterNonHandsEmotionImpl>> _manualEmotions;
};

} // namespace dv::game
