/*
 * Fills a test scene with rows of animation cases that characters can be snapped into. Once the
 * location's common arguments arrive, the controller hands its UI a callback that rebuilds the
 * rows: old zones are unregistered and destroyed, a row is instantiated for each group, each row
 * creates its zones, and the tabs are made last because they read the finished rows. Row colours
 * come from one hue kept with the application, so the order in which rows are initialised decides
 * their colours. Separately, a surface component offers its own set of emotions and prints the
 * running animations of a character lying on it.
 */
#include "game/test_scenes/animation_testing.h"

#include "game/test_scenes/animation_testing_ui.h"

#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/loop/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/move_camera.h"
#include "game/characters/character.h"
#include "game/figures/names.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/poses/character_runtime.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/surfaces/surface.h"
#include "kit/buttons/ui_button.h"
#include "kit/preferences/pref_val.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::game {
namespace {

/// The switches, opened on first use and then shared for the run.
struct AnimationTestingFlags {
    StoredValue<bool> showEmotionIcons = kit::PrefVal::Bool("AnimationTesting:showEmotionIconsV2", true);
    StoredValue<bool> showAnimStateAboveCharacter =
        kit::PrefVal::Bool("AnimationTesting:showAnimStateAboveCharacter", true);
    StoredValue<bool> showHiddenAnimations = kit::PrefVal::Bool("AnimationTesting:showHiddenAnimationsV2", false);
};

/// Shared by every row of the run, so that neighbouring rows differ.
struct RowHue {
    float hue = 0;
};

// The hue counts in turns, and its whole part is dropped; it must not be negative, as fmod keeps
// the sign and no sector case would match. The hue times six gives the sector and, in its
// fraction, the way through it. For hue 0.1, saturation 0.4 and value 0.95, h is 0.6, so sector 0
// with f = 0.6 gives p = 0.57, t = 0.798 and the colour (0.95, 0.798, 0.57).
Color FromHsv(float hue, float saturation, float value) {
    const float h = std::fmod(hue, 1.f) * 6;
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const float f = h - std::floor(h);
    const float p = value * (1 - saturation);
    const float q = value * (1 - saturation * f);
    const float t = value * (1 - saturation * (1 - f));
    switch (sector) {
    case 0:
        return {value, t, p, 1};
    case 1:
        return {q, value, p, 1};
    case 2:
        return {p, value, t, 1};
    case 3:
        return {p, q, value, 1};
    case 4:
        return {t, p, value, 1};
    default:
        return {value, p, q, 1};
    }
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: an empty pattern matches at every position and the
// loop would not end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

void AnimationInstance::describe(TypeBuilder<AnimationInstance>& type) {
    type.field("_caseAsset", &AnimationInstance::_caseAsset).notNull();
    type.field("_state", &AnimationInstance::_state);
}

Color AnimationInstance::TitleColor(State state) {
    switch (state) {
    case State::Regular:
        return {0, 0, 0, 1};
    case State::Red:
        return {1, 0, 0, 1};
    case State::Blue:
        return {0, 0, 1, 1};
    case State::Purple:
        return {0.82f, 0.31f, 1.0f, 1};
    case State::Green:
        return {0.23f, 0.47f, 0.12f, 1};
    }
    // Reached only by a number that is none of the five states, for instance one cast to the
    // enumeration.
    throw std::invalid_argument(format("No title colour for the review state {}", static_cast<int>(state)));
}

void AnimationGroup::describe(TypeBuilder<AnimationGroup>& type) {
    type.field("_title", &AnimationGroup::_title);
    type.field("_animations", &AnimationGroup::_animations);
    type.field("_spawningGap", &AnimationGroup::_spawningGap);
}

std::string AnimationCaseTitle(std::string caseName) {
    // The longer prefix has to go first. Were "Expression_" removed before it,
    // "Expression_face_big_smile" would become "face_big_smile", this pattern would no longer
    // match, and "face" would stay in the title. The underscores turn into spaces last because
    // both patterns contain them. Matches are removed wherever they occur in the name, not just at
    // its start.
    replaceAll(caseName, "Expression_face_", "");
    replaceAll(caseName, "Expression_", "");
    std::ranges::replace(caseName, '_', ' ');
    return caseName;
}

void AnimationGroupUI::describe(TypeBuilder<AnimationGroupUI>& type) {
    type.base<Component>();
    type.field("_title", &AnimationGroupUI::_title).notNull();
    type.field("_titleBg", &AnimationGroupUI::_titleBg).notNull();
    type.field("_zoneTemplate", &AnimationGroupUI::_zoneTemplate).notNull();
    type.field("_parent", &AnimationGroupUI::_parent).notNull();
    type.field("_canvas", &AnimationGroupUI::_canvas);
    type.field("colorSaturation", &AnimationGroupUI::colorSaturation);
    type.field("colorValue", &AnimationGroupUI::colorValue);
}

Color AnimationGroupUI::NextRowColor(float saturation, float value) {
    // A reference, so that the step below is written back to the hue all rows share.
    float& hue = app().local<RowHue>().hue;
    const Color color = FromHsv(hue, saturation, value);
    // The colour was taken before this step, so the first row after a reset has hue 0, the second
    // 0.1, and the eleventh is back at about 0.
    hue = std::fmod(hue + 0.1f, 1.f);
    return color;
}

void AnimationGroupUI::ResetColorHue() {
    // Affects just the rows initialised afterwards; a row takes its colour once, in Init, and
    // keeps it.
    app().local<RowHue>().hue = 0;
}

// Expects a freshly instantiated row: the zones are appended to `_zones`, and nothing here removes
// earlier ones.
void AnimationGroupUI::Init(const AnimationGroup& group, const Handle<ObjectGroup>& objectGroup,
                            const CommonArgs& commonArgs, const TemplateOverrides& templateOverrides,
                            const ITracker& tracker) {
    _title->setText(group.title());
    if (_canvas) {
        _canvas->sceneObject().setActive(false);
        // Just the width follows the group, one gap for each animation: four animations at the
        // default gap of 2.5 give 10. The other component keeps the template's value.
        _canvas->setExtraSize(WithX(_canvas->extraSize(), group.getCanvasWidth()));
    }
    // GetColor moves the shared hue on, so it is called once for each row; another call would skip
    // a colour.
    _titleBg->setColor(GetColor());

    // Sorted in a copy, so the group itself keeps its serialized order. Instances without a case
    // asset sort as an empty name and come first, and instances of equal name keep their relative
    // order.
    std::vector<AnimationInstance> ordered = group.animations();
    std::ranges::stable_sort(ordered, std::less<>(), [](const AnimationInstance& instance) {
        return instance.caseAsset() ? instance.caseAsset()->name() : std::string();
    });
    float x = 0;
    for (const AnimationInstance& instance : ordered) {
        Option<TemplateAddress> maybeOverride;
        // An entry counts as an override only if it holds a spawnable object's address. With any
        // other kind of reference the case gets its ordinary zone.
        if (const InteractableObjectHolderRef* entry = templateOverrides.find(instance.caseAsset());
            entry && entry->refAddressType() == ObjectIdType::SpawnableObjectId) {
            maybeOverride = TemplateAddress{entry->address()};
        }
        auto& zone = instantiate(*_zoneTemplate, {.parent = &_parent->sceneObject()});
        // Placed before Init, because an override is spawned at the world position the zone has at
        // that moment.
        zone.transform().setLocalPosition(Vector3(x, 0, 0));
        zone.Init(instance, maybeOverride, commonArgs, tracker);
        _zones.emplace_back(&zone);
        // Matches the conditions under which the zone registers its holder in Init; without a
        // registered holder there is nothing to put into the group. The link is made from both
        // sides: the object learns its group, and the group lists the object.
        if (objectGroup && !maybeOverride && commonArgs && commonArgs->resolver) {
            if (const Handle<InteractableObjectHolderInit> init = zone.holderInit()) {
                ObjectGroup::AssignObjectToThisGroup(init->interactableInit(), *objectGroup);
                objectGroup->AddObject(init->interactableInit());
            }
        }
        // Overridden zones take up a place too, so the spacing does not depend on the overrides.
        x += group.spawningGap();
    }
}

void AnimationTesting::describe(TypeBuilder<AnimationTesting>& type) {
    type.base<Component>();
    type.field("_spineCharacter", &AnimationTesting::_spineCharacter);
    type.field("_manualGroups", &AnimationTesting::_manualGroups);
    type.field("_generatedGroups", &AnimationTesting::_generatedGroups);
    type.field("_enumsToExclude", &AnimationTesting::_enumsToExclude);
    type.field("_animationGroupUITemplate", &AnimationTesting::_animationGroupUITemplate).notNull();
    type.field("_animationTestingUI", &AnimationTesting::_animationTestingUI).notNull();
    type.field("_animationGroupsParent", &AnimationTesting::_animationGroupsParent).notNull();
    type.field("_objectGroup", &AnimationTesting::_objectGroup);
    type.field("_overrideTemplates", &AnimationTesting::_overrideTemplates);
    // Optional together with `_tabButtonsParent`: if either is empty, spawnTabs makes no tabs.
    type.field("_tabButtonTemplate", &AnimationTesting::_tabButtonTemplate);
    type.field("_tabButtonsParent", &AnimationTesting::_tabButtonsParent);
}

const StoredValue<bool>& AnimationTesting::showEmotionIcons() {
    return app().local<AnimationTestingFlags>().showEmotionIcons;
}

const StoredValue<bool>& AnimationTesting::showAnimStateAboveCharacter() {
    return app().local<AnimationTestingFlags>().showAnimStateAboveCharacter;
}

const StoredValue<bool>& AnimationTesting::showHiddenAnimations() {
    return app().local<AnimationTestingFlags>().showHiddenAnimations;
}

bool AnimationTesting::isInTestScene(std::string_view sceneName) {
    return sceneName == TEST_SCENE_NAME;
}

bool AnimationTesting::isInTestScene() {
    return isInTestScene(app().scenes().active().name());
}

// The subscription is tracked by this component and captures `this` directly. The callback passed
// to the UI is kept outside that tracking, so it holds a handle instead and returns an empty list
// once the component is gone.
void AnimationTesting::onStart() {
    AsDisposableTracker(*this).Track(
        GameControllerInit::initializedFtr()
            .FlatMap([](const Handle<GameControllerInit>& location) { return location->commonArgsFtr(); })
            .Subscribe([this](const CommonArgs& commonArgs) {
                // Stored before the UI gets its callback, because SpawnAnimationGroups leaves rows
                // uninitialised while these arguments are missing.
                _commonArgs = commonArgs;
                _animationTestingUI->Init(
                    commonArgs,
                    [self = Handle(this)]() -> std::vector<std::pair<AnimationGroup, Handle<AnimationGroupUI>>> {
                        return self ? self->SpawnAnimationGroups()
                                    : std::vector<std::pair<AnimationGroup, Handle<AnimationGroupUI>>>();
                    });
            }));
}

std::vector<std::pair<AnimationGroup, Handle<AnimationGroupUI>>> AnimationTesting::SpawnAnimationGroups() {
    for (SceneObject* child : _animationGroupsParent->sceneObject().children()) {
        // The zones are registered objects: they leave the location, and let go of whoever sits in them, before their
        // rows go; else the registry would keep them after they are gone.
        if (_commonArgs) {
            // Inactive objects are included, since a zone that is switched off may still have a
            // registered holder.
            for (AnimationSnappingZone* zone : child->componentsInChildren<AnimationSnappingZone>(Inactive::Include)) {
                // Empty for zones that an override replaced or that were never registered; those
                // have no holder to take out.
                if (const Handle<InteractableObjectHolderInit> init = zone->holderInit()) {
                    Spawning::UnsnapEverythingAndDestroy(init->interactableInit(), **_commonArgs,
                                                         Spawning::DeletePurpose::ForceDestroy, false);
                }
            }
        }
        child->destroy();
    }
    const Handle<ObjectGroup> objectGroup = _objectGroup ? _objectGroup->GetProperty() : Handle<ObjectGroup>();
    const ITracker tracker = AsDisposableTracker(*this);
    std::vector<std::pair<AnimationGroup, Handle<AnimationGroupUI>>> rows;
    float x = 0;
    // Shared by both lists of groups, so `x` runs on from the last manual row to the first
    // generated one.
    const auto spawn = [&](const AnimationGroup& group) {
        auto& row = instantiate(*_animationGroupUITemplate, {.parent = &_animationGroupsParent->sceneObject()});
        row.transform().setLocalPosition(Vector3(x, 0, 0));
        // Without the common arguments the row is still placed and returned, but it has no title
        // and no zones.
        if (_commonArgs) {
            row.Init(group, objectGroup, *_commonArgs, _overrideTemplates, tracker);
        }
        rows.emplace_back(group, &row);
        // Advances by the row's canvas width plus two gaps. Four animations at a gap of 2.5 put
        // the next row 15 further on: the zones stand at 0 to 7.5, the canvas width is 10, and 5
        // stays free.
        x += group.spawningGap() * static_cast<float>(group.animations().size() + 2);
    };
    std::ranges::for_each(_manualGroups, spawn);
    std::ranges::for_each(_generatedGroups, spawn);
    spawnTabs(rows);
    return rows;
}

void AnimationTesting::spawnTabs(const std::vector<std::pair<AnimationGroup, Handle<AnimationGroupUI>>>& rows) {
    // Comes before the early return, so the subscriptions to the previous tabs end even when no
    // new tabs are made.
    _tabsTracker.Dispose();
    if (!_tabButtonTemplate || !_tabButtonsParent || !_commonArgs) {
        return;
    }
    for (SceneObject* child : _tabButtonsParent->sceneObject().children()) {
        // The template may itself sit under this parent; it has to survive, as the tabs of this
        // and later rebuilds are copied from it.
        if (child != &_tabButtonTemplate->sceneObject()) {
            child->destroy();
        }
    }
    _tabButtonTemplate->sceneObject().setActive(false);
    // A copy for the click handlers below, which then do not depend on the component's own member.
    const CommonArgs commonArgs = *_commonArgs;
    const RxVal<float> cameraX =
        commonArgs->cameraController().positionRx.Map([](const Vector3& position) { return position.x; });
    for (const auto& [group, row] : rows) {
        auto& tab = instantiate(*_tabButtonTemplate, {.parent = &_tabButtonsParent->sceneObject()});
        // The template was switched off above, so each copy is switched on explicitly.
        tab.sceneObject().setActive(true);
        tab.Init(group, *row, cameraX);
        // Tracked by `_tabsTracker` and not by the component, so that a rebuild can drop these
        // subscriptions alone. The tab merely reports the row's x; the camera move is started here
        // and nothing waits for it to finish.
        tab.cameraPositionChange().Subscribe(
            _tabsTracker, [commonArgs](float rowX) { MoveCameraToPosition(rowX, None, commonArgs, false).forget(); });
    }
}

void AnimationGroupTabButton::describe(TypeBuilder<AnimationGroupTabButton>& type) {
    type.base<Component>();
    type.field("_text", &AnimationGroupTabButton::_text).notNull();
    type.field("_uiButton", &AnimationGroupTabButton::_uiButton).notNull();
}

void AnimationGroupTabButton::Init(const AnimationGroup& group, const AnimationGroupUI& groupUI,
                                   const RxVal<float>& cameraPosition) {
    _text->setText(group.title());
    // A handle, because a rebuild destroys the rows while a tab's callbacks may still exist; both
    // callbacks below check it first.
    const Handle<Transform> row(&groupUI.transform());
    const float width = group.getCanvasWidth();
    _uiButton->SetStateOverride(cameraPosition.Map([row, width](float x) -> Option<kit::UIButton::StateOverride> {
        if (!row) {
            return None;
        }
        const float start = row->position().x;
        // Both ends count. A row at x = 15 with four animations at a gap of 2.5 lights its tab
        // from 15 to 25; in the two free gaps before the next row, this tab is not lit. The start
        // is read again on each camera change, while the width stays as it was at Init.
        return x >= start && x <= start + width ? Some(kit::UIButton::StateOverride::Alternative) : None;
    }),
                                true);
    _uiButton->onClick().Subscribe(AsDisposableTracker(*this), [this, row] {
        if (row) {
            _cameraPositionChange.Push(row->position().x);
        }
    });
}

void AnimationSnappingZone::describe(TypeBuilder<AnimationSnappingZone>& type) {
    type.base<Component>();
    type.field("_holder", &AnimationSnappingZone::_holder).notNull();
    type.field("_forwarder", &AnimationSnappingZone::_forwarder).notNull();
    type.field("_title", &AnimationSnappingZone::_title).notNull();
    type.field("_animationsList", &AnimationSnappingZone::_animationsList);
    type.field("_dropdown", &AnimationSnappingZone::_dropdown);
}

// Takes one of two paths. With an override, the template is spawned at the forwarder's position
// and the zone's own holder, forwarder and collider are switched off, leaving `_holderInit` empty.
// Otherwise the holder is registered, if there is a resolver. The title is set on both paths, so a
// replaced zone still shows its case.
void AnimationSnappingZone::Init(const AnimationInstance& animInstance, const Option<TemplateAddress>& maybeOverride,
                                 const CommonArgs& commonArgs, const ITracker&) {
    if (maybeOverride) {
        if (commonArgs) {
            Spawning::Spawn(_forwarder->transform().position(), *maybeOverride, *commonArgs);
        }
        _forwarder->setEnabled(false);
        _holder->setEnabled(false);
        // The thing spawned in its place takes the fingers: a zone without its holder has nothing to answer them with.
        if (auto* collider = sceneObject().component<Collider>()) {
            collider->setEnabled(false);
        }
    } else {
        const Handle<SnapperHolder> snapper = _forwarder->GetProperty();
        // The review colour is applied only to zones whose snapper lists character types; other
        // titles keep the template's colour and their dropdown is left as it is.
        if (snapper && snapper->snapTypeTables().characterTypes.size() > 0) {
            _title->setColor(AnimationInstance::TitleColor(animInstance.state()));
            if (_dropdown) {
                _dropdown->setActive(false);
            }
        }
        if (commonArgs && commonArgs->resolver) {
            // The row uses this result to add the zone to the object group, and the next rebuild
            // uses it to unregister the zone.
            _holderInit = commonArgs->resolver->AddSpawnable(*_holder);
        }
    }
    _title->setText(AnimationCaseTitle(animInstance.caseAsset() ? animInstance.caseAsset()->name() : std::string()));
}

void AnimationSnappingSurface::describe(TypeBuilder<AnimationSnappingSurface>& type) {
    type.base<Component>();
    type.field("_holder", &AnimationSnappingSurface::_holder).notNull();
    type.field("_forwarder", &AnimationSnappingSurface::_forwarder).notNull();
    type.field("_title", &AnimationSnappingSurface::_title);
    type.field("_animationsList", &AnimationSnappingSurface::_animationsList).notNull();
    type.field("_dropdown", &AnimationSnappingSurface::_dropdown);
    type.field("_mainEmotion", &AnimationSnappingSurface::_mainEmotion);
    type.field("_mainEmotionOverrides", &AnimationSnappingSurface::_mainEmotionOverrides);
    type.field("_manualEmotions", &AnimationSnappingSurface::_manualEmotions);
}

void AnimationSnappingSurface::ITovoSpineCharacterNonHandsEmotionImpl::describe(
    TypeBuilder<ITovoSpineCharacterNonHandsEmotionImpl>& type) {
    type.field("_name", &ITovoSpineCharacterNonHandsEmotionImpl::_name);
    type.field("_mainInteractions", &ITovoSpineCharacterNonHandsEmotionImpl::_mainInteractions);
    type.field("_allowHands", &ITovoSpineCharacterNonHandsEmotionImpl::_allowHands);
    type.field("_allowMainEmotion", &ITovoSpineCharacterNonHandsEmotionImpl::_allowMainEmotion);
    type.field("_allowSnappingEmotion", &ITovoSpineCharacterNonHandsEmotionImpl::_allowSnappingEmotion);
    type.field("_preventCharacterCodeFromMovingEyes",
               &ITovoSpineCharacterNonHandsEmotionImpl::_preventCharacterCodeFromMovingEyes);
}

const std::string& AnimationSnappingSurface::name() const {
    return sceneObject().name();
}

bool AnimationSnappingSurface::Equals(const ITovoSpineCharacterEmotionSet& other) const {
    // Compares identity, not content. The cast to `const void*` yields the address of the complete
    // object, which is needed because this class has several bases and a pointer to one of them
    // may differ from `this`.
    return dynamic_cast<const void*>(&other) == dynamic_cast<const void*>(this);
}

std::vector<Handle<ITovoSpineCharacterNonHandsEmotionSurface>>
AnimationSnappingSurface::emotionsInSerializedOrder() const {
    std::vector<Handle<ITovoSpineCharacterNonHandsEmotionSurface>> surfaceEmotions;
    // Overrides take precedence even if none of them turns out to be a surface emotion: the result
    // is then empty, without falling back to the manual emotions or the main one.
    if (_mainEmotionOverrides.empty() && !_manualEmotions.empty()) {
        for (const Owned<ITovoSpineCharacterNonHandsEmotionImpl>& emotion : _manualEmotions) {
            // The emotions stay owned by `_manualEmotions`; the list carries only handles to them.
            surfaceEmotions.emplace_back(emotion.handle());
        }
        return surfaceEmotions;
    }
    const std::vector<Handle<TovoSpineCharacterNonHandsEmotion>> offered =
        !_mainEmotionOverrides.empty() ? _mainEmotionOverrides
        : _mainEmotion                 ? std::vector{_mainEmotion}
                                       : std::vector<Handle<TovoSpineCharacterNonHandsEmotion>>();
    for (const Handle<TovoSpineCharacterNonHandsEmotion>& emotion : offered) {
        // Emotions of other kinds are dropped silently, so the result can be shorter than the
        // configured list.
        if (const auto surfaceEmotion = emotion.as<TovoSpineCharacterNonHandsEmotionSurface>()) {
            surfaceEmotions.emplace_back(surfaceEmotion);
        }
    }
    return surfaceEmotions;
}

std::string AnimationSnappingSurface::AnimationsText(std::string runningAnims) {
    // "idle+blink" becomes two lines, "idle" and "blink".
    std::ranges::replace(runningAnims, '+', '\n');
    return runningAnims;
}

// The text starts empty on each step and is written even if nobody is found, so the label clears
// once the character leaves the surface.
void AnimationSnappingSurface::onFixedStep() {
    std::string text;
    if (const Handle<Surface> surface = _forwarder->GetPropertyStatic(_forwarder->Holder(), false)) {
        for (const Handle<InteractableObjectBaseInit>& lying : surface->snappedObjects()) {
            const Handle<SpineCharacter> character = lying ? lying->GetProperty<SpineCharacter>() : nullptr;
            // Objects that are not characters, and characters without emotions, are passed over;
            // the first one that has emotions supplies the text.
            if (character && character->emotions()) {
                text = AnimationsText(character->emotions()->runningAnims());
                break;
            }
        }
    }
    _animationsList->setText(text);
}

} // namespace dv::game
