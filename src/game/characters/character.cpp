/*
 * Runs one animated character made of body parts: it builds the animation, gives it a random or a
 * given look, and moves it on some frames only. Initialize makes the animation, then the body
 * parts, then draws a random state; PostLoadInit follows for a character in play and connects
 * dragging, zones, emotions and events. Variables and palettes go straight to the animation, while
 * skins are gathered from the body parts, either at the next Update through skinsAreDirty or at
 * once in ForcedManualUpdate. Whether _interactableObjectInit is set separates a character in play
 * from one that is only shown.
 */
#include "game/characters/character.h"

#include "core/collections/random_choice.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/skeleton/bone_link.h"
#include "engine/text/text_mesh.h"
#include "game/clickables/click_draggable.h"
#include "game/clothing/body_part.h"
#include "game/clothing/palette_choices.h"
#include "game/emotions/emotions_settings.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_templates.h"
#include "game/health/diseases.h"
#include "game/objects/init_parameters.h"
#include "game/poses/character_runtime.h"
#include "game/poses/hand_support.h"
#include "game/room_editor/room_editor_state.h"
#include "game/snapping/snap_types.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {

namespace {

// Every so many frames the figure moves.
constexpr int PERIOD_IN_PLAY = 2;
constexpr int PERIOD_AS_PICTURE = 4;
constexpr int PERIOD_IN_DRAWER = 6;

/// Numbers the characters, so that they take turns to move.
struct CharacterCount {
    int soFar = 0;
};

/// Logs what a body part throws, so that the others get their turn.
void tryBodyPart(const BodyPart& bodyPart, std::string_view activity, const std::function<void()>& step) {
    // Nothing is thrown on, so the caller does not learn of a failure, and the body part stays in
    // whatever state it had reached.
    try {
        step();
    } catch (...) {
        Log::Error(format("Error {} body part `{}`, see next exception.", activity, bodyPart.name()));
        Log::Exception(std::current_exception());
    }
}

// Undoes the turning and mirroring that the label gets from its parents. Under a parent with an x
// scale of -1, a local x of 1 gives a world x of -1; the local x then becomes -1 and the world x
// is 1 again. A second call finds it positive and changes nothing.
void keepReadable(Transform& label) {
    label.setRotation({});
    if (label.lossyScale().x < 0) {
        label.setLocalScale(WithX(label.localScale(), -label.localScale().x));
    }
}

} // namespace

void SkeletonUtilityBoneHandHeldData::describe(TypeBuilder<SkeletonUtilityBoneHandHeldData>& type) {
    type.field("_bone", &SkeletonUtilityBoneHandHeldData::bone).notNull();
    type.field("_handHeldTr", &SkeletonUtilityBoneHandHeldData::handHeldTr).notNull();
    type.field("_slotForSorting", &SkeletonUtilityBoneHandHeldData::slotForSorting);
}

void SpineCharacter::TovoSpineEnumCases::describe(TypeBuilder<TovoSpineEnumCases>& type) {
    type.field("_cases", &TovoSpineEnumCases::cases).nonEmpty();
}

void SpineCharacter::PregnancyData::describe(TypeBuilder<PregnancyData>& type) {
    type.field("_babyTemplate", &PregnancyData::babyTemplate);
    type.field("_boolVariable", &PregnancyData::boolVariable);
}

// The fields marked notNull, such as _characterAnimation and _bodyParts, are used below without a
// check, whereas _debugText, _hasEmotions and _characterDiseasesController may be missing and are
// tested first.
void SpineCharacter::describe(TypeBuilder<SpineCharacter>& type) {
    using C = SpineCharacter;
    type.field("_clothesWereChangedEffects", &C::_clothesWereChangedEffects);
    type.field("_characterAnimation", &C::_characterAnimation).notNull();
    type.field("_customizableEnums", &C::_customizableEnums);
    type.field("_customizableBools", &C::_customizableBools);
    type.field("_customizableFloats", &C::_customizableFloats);
    type.field("_eventActions", &C::_eventActions);
    type.field("_canGetPregnant", &C::_canGetPregnant);
    type.field("_surfaceSnapType", &C::_surfaceSnapType);
    type.field("_wholeCharacter", &C::_wholeCharacter).notNull();
    type.field("_hasEmotions", &C::_hasEmotions);
    type.field("_requireConstantSorting", &C::_requireConstantSorting);
    type.field("_characterDiseasesController", &C::_characterDiseasesController);
    type.field("_bodyParts", &C::_bodyParts).notNull();
    type.field("_debugText", &C::_debugText);
    type.field("_onBeingXrayed", &C::_onBeingXrayed);
    type.field("_xRaySkinAssets", &C::_xRaySkinAssets);
    type.field("_flipItemsInHandsWhenCharacterGetsFlipped", &C::_flipItemsInHandsWhenCharacterGetsFlipped);
    type.field("_actionsOnStopDragging", &C::_actionsOnStopDragging);
    type.field("_setDragInertia", &C::_setDragInertia);
    type.field("_defaultFacing", &C::_defaultFacing);
    type.field("_isTouchingGroundWhenDragged", &C::_isTouchingGroundWhenDragged);
    type.field("_handHeldSnapType", &C::_handHeldSnapType);
    type.field("_bothHandsHandheldForwarders", &C::_bothHandsHandheldForwarders).notNull();
    type.field("_stomachHoldingTransform", &C::_stomachHoldingTransform);
    type.field("_pickHandHeldsLocalScaleFromThisTr", &C::_pickHandHeldsLocalScaleFromThisTr);
    type.field("_object1Bone", &C::_object1Bone);
    type.field("_object2RBone", &C::_object2RBone);
    type.field("_object2LBone", &C::_object2LBone);
    type.field("_specificSnapperTriggerForwarder", &C::_specificSnapperTriggerForwarder);
    type.field("_snapperSnapTypes", &C::_snapperSnapTypes).notNull();
    type.field("_snapTransform", &C::_snapTransform).notNull();
    type.field("_zoneInteractionTypes", &C::_zoneInteractionTypes).notNull();
    type.field("_zoneInteractionTriggerForwarder", &C::_zoneInteractionTriggerForwarder);
    type.field("_foamZoneType", &C::_foamZoneType);
    type.field("_zoneEnteringDatas", &C::_zoneEnteringDatas).notNull();
}

SpineCharacter::SpineCharacter() = default;
SpineCharacter::~SpineCharacter() = default;

// Can be called before Initialize has set the root transform; the name between the brackets is
// then empty.
std::string SpineCharacter::debugName() const {
    return format("SpineCharacter({})", _rootTransform ? _rootTransform.name() : "");
}

Transform& SpineCharacter::rootTransform() const {
    return _rootTransform.transform();
}

// The way in for a character in play. Passing on init itself is what makes the other overload set
// up zones, diseases and trigger subscriptions.
void SpineCharacter::Initialize(InteractableObjectBaseInit& init) {
    const InteractableObjectInitParameters& services = init.initParameters();
    Initialize({.materialsCache = services.spineMaterialsCache,
                .rootTransform = init.getTransform(),
                .interactableObjectInitForGameplay = init,
                .tracker = init.sceneObjectTracker(),
                .setupEyeFollowTarget = true,
                .audioManager = services.audio,
                .clothesSettings = services.clothesSettings,
                .bundleCache = services.cache,
                .templatesCache = services.templatesCache,
                .controllerOverride = {}});
}

// The order counts. _interactableObjectInit is set first because buildFigure and the branches
// below read it, and the figure has to exist before the body parts are initialized and before
// setRandomState writes to the animation.
void SpineCharacter::Initialize(const Args& args) {
    _interactableObjectInit = args.interactableObjectInitForGameplay;
    _rootTransform = args.rootTransform;
    // The first character gets 0, the next 1, and so on. Update compares this number with the
    // frame, so characters made one after another move on different frames.
    _instanceIndex = app().local<CharacterCount>().soFar++;
    SetBeingXRayedState(false);
    buildFigure(args);

    for (const auto& bodyPart : _bodyParts) {
        if (const auto& hand = bodyPart->handHeld()) {
            _handHeldBodyParts.set(hand->type(), {hand, bodyPart.handle()});
        }
        if (const auto& clothing = bodyPart->clothing()) {
            _clothedBodyParts.set(bodyPart->slot(), {clothing, bodyPart.handle()});
        }
    }

    if (_interactableObjectInit) {
        SubscribeForwarder(_specificSnapperTriggerForwarder);
        snapData().Subscribe(args.tracker, [] {});
        initZones(init());
        if (_characterDiseasesController) {
            _diseasesControllerInit = makeOwned<DiseasesControllerInit>(*_characterDiseasesController, *this);
        }
    } else if (_characterDiseasesController) {
        // A character that is only shown, as in the character editor, is never ill: its marks stay hidden.
        for (const auto& [disease, dot] : _characterDiseasesController->diseaseDots()) {
            if (dot) {
                dot->StopAnimations();
            }
        }
    }

    // Handed to each body part, which calls it for a forwarder that it wants to hear from. Several
    // body parts may share one forwarder, so each forwarder has a list, made on first use; a body
    // part that names the same forwarder twice is still listed once.
    const auto addTriggerForwarder = [this](Handle<TriggerForwarder> forwarder, BodyPart& bodyPart) {
        std::shared_ptr<BodyParts>& listeners = _bodyPartsByForwarder[forwarder];
        if (!listeners) {
            listeners = std::make_shared<BodyParts>();
        }
        if (!Contains(*listeners, Handle(bodyPart))) {
            listeners->emplace_back(bodyPart);
        }
    };
    for (const auto& bodyPart : _bodyParts) {
        tryBodyPart(*bodyPart, "initializing", [&] {
            bodyPart->Initialize(*this, args.tracker, args.setupEyeFollowTarget, addTriggerForwarder,
                                 *args.templatesCache);
        });
    }
    setRandomState(*args.templatesCache);

    // This has to wait until the body parts are initialized, since that is what fills the map. For
    // a character that is only shown the map may be filled too, but nothing subscribes to it.
    if (_interactableObjectInit) {
        for (const auto& [forwarder, listeners] : _bodyPartsByForwarder) {
            SubscribeForwarder(forwarder);
        }
    }
}

// Makes the animation and, through createRuntime, the runtime of its controller. The lambda
// captures args by reference, so it must not be called once buildFigure has returned.
void SpineCharacter::buildFigure(const Args& args) {
    const auto createRuntime = [&](TovoSpineAnimationControllerBase& controller, TovoSpineAnimationInit& figure,
                                   const ITracker& tracker,
                                   const auto& animationNames) -> Owned<TovoSpineAnimationControllerInitBase> {
        // Only this kind of controller gets the character's own runtime with voice and hands. With
        // another kind _emotionsInit is not set here, and the code below has to do without
        // emotions.
        auto* interactions = dynamic_cast<SpineCharacterInteractionsController*>(&controller);
        if (!interactions) {
            return controller.CreateInit(figure, tracker, animationNames);
        }
        // The voice is drawn once, here, so the character keeps it for the life of this runtime.
        // An empty list of voices gives an empty handle.
        auto runtime = makeOwned<SpineCharacterInit>(
            *interactions, figure, tracker, animationNames,
            SpineCharacterInit::Args{
                .audioManager = args.audioManager,
                .audioPitchMultiplier = _hasEmotions ? _hasEmotions->audioPitchMultiplier() : None,
                .voiceAsset = _hasEmotions ? RandomItemSafe(_hasEmotions->voiceAssets()).GetOrElse({}) : nullptr,
                .spineCharacter = this,
                .clothesSettings = args.clothesSettings,
                .interactableObjectInitForGameplay = _interactableObjectInit});
        // Only a handle is kept; ownership goes out with the return value.
        _emotionsInit.setValue(runtime.handle());
        return runtime;
    };
    // With onUpdate() as its update function the figure does not move by itself on each frame, but
    // when Update pushes to _onUpdate on this character's turn.
    _animationInit = makeOwned<TovoSpineAnimationInit>(
        *_characterAnimation, TovoSpineAnimationInit::Args{.materialsCache = args.materialsCache,
                                                           .customUpdateFuncOpt = onUpdate(),
                                                           .hideSkinWithNoPalette = true,
                                                           .tracker = args.tracker,
                                                           .createInitDelegate = createRuntime,
                                                           .bundleCache = args.bundleCache,
                                                           .templatesCache = args.templatesCache,
                                                           .maybeControllerOverride = args.controllerOverride});
}

// Only for a character in play, as it relies on init() throughout. Marking the skins dirty makes
// the next Update gather them from the body parts again.
void SpineCharacter::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    skinsAreDirty = true;
    const ITracker& tracker = init().sceneObjectTracker();

    // While the room editor is open the animation's scene object is switched off, and it comes
    // back when the editor closes. This applies only where the editor's state says that it
    // disables characters.
    if (const auto& editor = init().initParameters().roomEditorStateForThisLocation;
        editor && editor->disablesCharacters()) {
        editor->isOpen().Subscribe(tracker,
                                   [this](bool isOpen) { _characterAnimation->sceneObject().setActive(!isOpen); });
    }
    InitDragging(tracker, commonArgs);
    _mainZoneEntering->PostLoadInit(_rootTransform, commonArgs);
    if (_diseasesControllerInit) {
        _diseasesControllerInit->PostLoad(commonArgs);
    }
    if (emotions()) {
        emotions()->PostLoadInit(commonArgs, init(), _hasEmotions ? &_hasEmotions->onHasSomethingInHands() : nullptr,
                                 _requireConstantSorting);
        // A change of the hands' state is followed at once, without waiting for the character's
        // next turn in Update.
        emotions()->handsStateRx().Subscribe(tracker, [this](const HandsState&) { followReaches(); });
    }
    if (const auto clickable = init().GetProperty<ClickDraggable>()) {
        clickable->onClickAction().Subscribe(tracker,
                                             [this] { init().initParameters().clickedOnSpineCharacter.Push(this); });
    }

    SubscribeForwarder(_wholeCharacter);
    for (const auto& forwarder : _bothHandsHandheldForwarders) {
        SubscribeForwarder(forwarder);
    }
    for (const auto& bodyPart : _bodyParts) {
        bodyPart->PostLoadInit(commonArgs, tracker);
    }
    SpineEventData::SubscribeToTriggerEventsMany(_eventActions, tracker, this, commonArgs, animationInit());
}

// The case without _interactableObjectInit is tested first, because init() may only be asked when
// there is one.
void SpineCharacter::Update() {
    Update(!_interactableObjectInit          ? PERIOD_AS_PICTURE
           : init().isInCharacterSelection() ? PERIOD_IN_DRAWER
                                             : PERIOD_IN_PLAY);
}

// Skins, dragging and the debug label are handled on each call; only the movement of the figure is
// spread over frames.
void SpineCharacter::Update(int updateEveryXFrames) {
    UpdateIfSkinIsDirty();
    if (_interactableObjectInit) {
        UpdateDragging();
    }
    if (_debugText && _debugText->sceneObject().isActiveInHierarchy()) {
        keepReadable(_debugText->transform());
    }
    // A character in play does not move until PostLoadInit's arguments are there and its save has
    // loaded. The steps above run even then.
    if (_interactableObjectInit && (!init().maybeCommonArgs() || init().isLoadingSave())) {
        return;
    }
    // Keeps the period at 1 or more, since the remainder of a division by zero is undefined. A
    // period of 1 moves the figure on each frame.
    const int period = std::max(updateEveryXFrames, 1);
    // With a period of 4, instance 6 has the remainder 2 and moves on frames 2, 6 and 10, while
    // instance 7 moves on frames 3, 7 and 11.
    if (clocks().frame() % period == _instanceIndex % period) {
        _onUpdate.Push({});
        followReaches();
    }
}

// Tells each hand whether its slot is in the default reaching state. The state comes from the
// emotions, so without them the hands are left as they are.
void SpineCharacter::followReaches() {
    if (!emotions()) {
        return;
    }
    const HandsState hands = emotions()->handsState();
    for (const auto& [side, hand] : _handHeldBodyParts) {
        if (hand.first) {
            hand.first->FollowReach(hands.slot(placeOf(side)).type == HandsState::Type::DefaultReaching);
        }
    }
}

// Settles a configured default to a value. Random gives true only above 0.5, so a fraction of
// exactly 0.5 gives false.
bool SpineCharacter::draw(BoolDefaultState state) {
    switch (state) {
    case BoolDefaultState::Random:
        return rng().fraction() > 0.5f;
    case BoolDefaultState::True:
        return true;
    case BoolDefaultState::False:
        return false;
    }
    // Reached only by a value that is none of the enum's three cases.
    throw UnmatchedCase(state);
}

// Goes through the enums that the animation declares, not just the customizable ones. If it
// declares two and only the first has listed cases, the first gets one of those at random and the
// second its declared default. A type that yields no case at all is left out.
decltype(CharacterVariables::enums) SpineCharacter::randomEnums() const {
    const auto& declaredEnums = _characterAnimation->enumVariables();
    decltype(CharacterVariables::enums) enums;
    for (const auto& [type, declared] : declaredEnums) {
        const TovoSpineEnumCases* listed = _customizableEnums.find(type);
        if (const auto value = (listed ? RandomItemSafe(listed->cases) : None).GetOrElse(declared.defaultCase())) {
            enums.set(type, value);
        }
    }
    // A customizable type that the animation does not declare was passed over by the loop above,
    // so it gets no value and is only logged.
    for (const auto& type : _customizableEnums.keys()) {
        if (!declaredEnums.contains(type)) {
            Log::Error(format("Enum `{}` not found in the animation!", type));
        }
    }
    return enums;
}

// Unlike the enums, these come from the customizable list alone: a bool that is not listed there
// is not set, and none is checked against the animation.
decltype(CharacterVariables::bools) SpineCharacter::randomBools() const {
    decltype(CharacterVariables::bools) bools;
    for (const auto& [variable, state] : _customizableBools) {
        bools.set(variable.asset, draw(state));
    }
    return bools;
}

// Draws enums, bools and shared palettes and writes them straight to the animation; floats are not
// touched.
void SpineCharacter::setRandomState(ITemplatesCache& templatesCache) {
    for (const auto& [type, value] : randomEnums()) {
        SetEnum(value);
    }
    for (const auto& [variable, value] : randomBools()) {
        SetBool(variable, value);
    }
    // The default skins may name the same palette several times. They are gathered first and
    // chosen from together, so that skins sharing a palette also share its entry.
    Palettes shared;
    for (const auto& skin : _characterAnimation->skinsToApplyByDefault()) {
        skin->GetSharedColorPalettes_CanHaveDuplicates(shared, templatesCache);
    }
    for (const auto& [palette, index] : choosePalettes(shared)) {
        animationInit().SetSharedColorPalette(palette, index);
    }
}

// Applies a given state and fills its gaps by kind, not by variable: enums with a single entry are
// used as they stand, and only an empty set is drawn anew. If enums is empty and
// addCustomizableEnums is false, the animation keeps the cases it has. Since variables is a copy,
// the caller does not see what was filled in.
void SpineCharacter::SetState(CharacterVariables variables, const Handle<DiseaseData>& disease, Baby baby,
                              bool addCustomizableEnums) {
    if (variables.enums.empty() && addCustomizableEnums) {
        variables.enums = randomEnums();
    }
    if (variables.bools.empty()) {
        variables.bools = randomBools();
    }
    // Floats are not drawn at random but get their declared default. A customizable float that the
    // animation does not declare is skipped without a message.
    if (variables.floats.empty()) {
        for (const TovoSpineFloat& variable : _customizableFloats) {
            if (const FloatEffects* declared = _characterAnimation->floatVariables().find(variable)) {
                variables.floats.set(variable, declared->defaultValue);
            }
        }
    }

    for (const auto& [type, value] : variables.enums) {
        SetEnum(value);
    }
    for (const auto& [variable, value] : variables.bools) {
        SetBool(variable, value);
    }
    for (const auto& [variable, value] : variables.floats) {
        SetFloat(variable, value);
    }
    for (const auto& [palette, index] : variables.sharedPalettes) {
        animationInit().SetSharedColorPalette(palette, index);
    }
    // The disease has no effect on a character that is only shown, because Initialize makes this
    // controller only for one in play.
    if (_diseasesControllerInit) {
        _diseasesControllerInit->SetDiseaseData(disease);
    }
    SetPregnancyData(std::move(baby));
    skinsAreDirty = true;
}

// Builds the whole set of skins anew: the animation is cleared and each body part adds its own.
// Several changes before the next call cost one rebuild, as they only set the flag. The flag is
// lowered last, so if a body part throws, it stays up and the next call tries again.
void SpineCharacter::UpdateIfSkinIsDirty() {
    if (!skinsAreDirty) {
        return;
    }
    animationInit().ClearSkins();
    for (const auto& bodyPart : _bodyParts) {
        bodyPart->UpdateSkins(animationInit(), true);
    }
    skinsAreDirty = false;
}

// Brings the skins up to date first, since no Update may have come since they were marked dirty.
void SpineCharacter::ShapeWhileUnseen() {
    UpdateIfSkinIsDirty();
    animationInit().ShapeWhileUnseen();
}

Transform& SpineCharacter::animationTransform() const {
    return _characterAnimation->transform();
}

// This and the setters below reach the animation directly and, unlike SetState, do not mark the
// skins dirty.
void SpineCharacter::SetEnum(const Handle<TovoSpineEnumCaseAsset>& value) {
    animationInit().SetEnum(value);
}

void SpineCharacter::SetEnumToDefault(const Handle<TovoSpineEnumTypeAsset>& type) {
    animationInit().SetEnumToDefault(type);
}

void SpineCharacter::SetEnumToDefaultIfSame(const Handle<TovoSpineEnumCaseAsset>& value) {
    animationInit().SetEnumToDefaultIfSame(value);
}

void SpineCharacter::SetBool(const Handle<TovoSpineBoolAsset>& variable, bool value) {
    animationInit().SetBool(variable, value);
}

bool SpineCharacter::GetBool(const Handle<TovoSpineBoolAsset>& variable) const {
    return animationInit().GetBool(variable);
}

void SpineCharacter::SetFloat(const TovoSpineFloat& variable, float value) {
    animationInit().SetFloat(variable, value);
}

void SpineCharacter::SetFloatToDefault(const TovoSpineFloat& variable) {
    animationInit().SetFloatToDefault(variable);
}

void SpineCharacter::OnTrigger(const TovoAnimationTrigger& trigger) {
    animationInit().onTrigger().Push(trigger);
}

void SpineCharacter::ForcedManualUpdate(std::span<const Handle<TovoSpineAnimationSkinAsset>> skinGroupsToRemove,
                                        const ITracker& mainTracker) {
    ForcedManualUpdate(skinGroupsToRemove, mainTracker, {});
}

// Rebuilds the skins at once, whether or not they are dirty, and then updates the animation. A
// body part gets false when its slot has the same asset name as the group of one of the given
// skins, and true otherwise. With no skins given, none_of is true for each body part, as in
// UpdateIfSkinIsDirty.
void SpineCharacter::ForcedManualUpdate(std::span<const Handle<TovoSpineAnimationSkinAsset>> skinGroupsToRemove,
                                        const ITracker& mainTracker, const SkinUpdateOptions& options) {
    animationInit().ClearSkins();
    for (const auto& bodyPart : _bodyParts) {
        tryBodyPart(*bodyPart, "updating skins for", [&] {
            const auto isForThisSlot = [&](const auto& skin) { return ByAssetName()(skin->group(), bodyPart->slot()); };
            bodyPart->UpdateSkins(animationInit(), std::ranges::none_of(skinGroupsToRemove, isForThisSlot));
        });
    }
    // Spares the next Update a second rebuild. It is lowered even if a body part threw, as
    // tryBodyPart only logs that, so such a part is not tried again until the skins are next
    // marked dirty.
    skinsAreDirty = false;
    animationInit().ForcedManualUpdate(mainTracker, options);
}

void SpineCharacter::SetBeingXRayedState(bool isXRayed) {
    _onBeingXrayed.SetInstant(isXRayed);
}

// The draggable knows only flipped or not, so the facing is compared with the one the figure has
// by default: asking for that one gives false, another gives true. Without _interactableObjectInit
// or a draggable property nothing happens.
void SpineCharacter::ForceFacing(Facing facing) {
    if (const auto draggable = _interactableObjectInit ? init().GetProperty<IDraggable>() : nullptr) {
        draggable->ForceFlip(facing != _defaultFacing);
    }
}

} // namespace dv::game
