/*
 * Shows the character in a holder as an x-ray picture on a renderer. PostLoadInit picks the
 * condition for showing and pairs it with the holder's character; each change of that pair calls
 * Show with a tracker of its own. Show clones the character under a spawn point, restores its
 * state from a record, gives it x-ray skins and lets a camera draw it into a texture. From then on
 * ShowDisease swaps skins as the disease changes, and MirrorPose copies the animation variables at
 * a fixed period. The tracker of a show removes its clone, subscription and routine before the
 * next one counts.
 */
#include "game/x_ray/x_ray.h"

#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/characters/body_part_supports.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/clickables/toggle_clickable.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_support.h"
#include "game/dragging/draggable_interface.h"
#include "game/figures/animation_controller.h"
#include "game/figures/figure.h"
#include "game/figures/figure_runtime.h"
#include "game/health/diseases.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/poses/character_runtime.h"
#include "game/poses/hand_support.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/states/condition_records.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

/// Each separate part of the copy's figure lies this much in front of the one before it.
constexpr float PART_DEPTH_STEP = 0.01f;

// Walks the whole subtree, since each object carries a layer of its own and a part left on its old
// one could be missing from the camera's picture.
void setLayerWithChildren(SceneObject& object, int layer) {
    object.setLayer(layer);
    for (SceneObject* child : object.children()) {
        setLayerWithChildren(*child, layer);
    }
}

void destroyChildren(Transform& parent) {
    for (SceneObject* child : parent.sceneObject().children()) {
        child->destroy();
    }
}

/// The lowest layer that the camera sees, where the copy goes.
int layerOf(const engine::Camera& camera) {
    for (int layer = 0; layer < 32; ++layer) {
        if (camera.cullingMask() & (1u << layer)) {
            return layer;
        }
    }
    return 0;
}

} // namespace

void XRay::SpawnSkeletonData::describe(TypeBuilder<SpawnSkeletonData>& type) {
    type.field("_spawnPoint", &SpawnSkeletonData::_spawnPoint).notNull();
    type.field("_animationController", &SpawnSkeletonData::_animationController);
    type.field("_overrideBools", &SpawnSkeletonData::_overrideBools);
}

void XRay::describe(TypeBuilder<XRay>& type) {
    type.base<ISerializedInteractable>();
    type.field("_camera", &XRay::_camera).notNull();
    type.field("_xRayRenderer", &XRay::_xRayRenderer).notNull();
    type.field("_resolution", &XRay::_resolution);
    type.field("_snapperHolder", &XRay::_snapperHolder).notNull();
    type.field("_isXRayOn", &XRay::_isXRayOn);
    type.field("_spawnSkeletonData", &XRay::_spawnSkeletonData);
}

XRay::XRay() = default;
XRay::~XRay() = default;

// Chooses one of three conditions, in this order: being dragged, being toggled on, or the holder
// being visible. An owner that has both a draggable and a toggle follows the draggable alone. In
// each case an unmet condition yields an empty character, which Show treats as switched off.
void XRay::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Must be set before the subscription at the end, because Show and ShowDisease dereference it.
    _commonArgs = CommonArgs(commonArgs);
    const Handle<ICustomSnapperHolder> holder =
        _snapperHolder && commonArgs.resolver ? _snapperHolder->GetProperty(*commonArgs.resolver) : nullptr;
    if (!holder) {
        Log::Warning("XRay: its holder is not found, so it shows nothing.", &owner().sceneObject());
        return;
    }
    const RxVal<Handle<SpineCharacter>> character = holder->GetSnappedSpineCharacterRx();
    const ITracker& tracker = owner().sceneObjectTracker();

    const RxVal<Handle<SpineCharacter>> shown = [&]() -> RxVal<Handle<SpineCharacter>> {
        if (const Handle<IDraggable> draggable = owner().GetProperty<IDraggable>()) {
            return Zip(draggable->draggedCondition(), character,
                       [](const DraggedCondition& dragged, const Handle<SpineCharacter>& main) {
                           return dragged.isDragged ? main : Handle<SpineCharacter>();
                       });
        }
        if (const Handle<ToggleClickable> toggle = owner().GetProperty<ToggleClickable>()) {
            // A machine with a toggle has its texture on camera and renderer from loading on, even
            // while it is off. The other two kinds get theirs at the first Show that has a
            // character.
            PrepareRenderTexture();
            return Zip(toggle->maybeToggleState(), character,
                       [](const Option<IsToggleableEnabledCondition>& state, const Handle<SpineCharacter>& main) {
                           // A toggle that has no state yet counts as off.
                           return state && state->enabled ? main : Handle<SpineCharacter>();
                       });
        }
        const RxVal<bool> visible = holder->GetInit().isVisibleRxCreate();
        return Zip(visible, character, [](bool isVisible, const Handle<SpineCharacter>& main) {
            return isVisible ? main : Handle<SpineCharacter>();
        });
    }();
    // The object's own tracker ends this, and each change ends what the show before it built.
    shown.SubscribeWithSubTracker(
        tracker, [this](const Handle<SpineCharacter>& main, const ITracker& subTracker) { Show(main, subTracker); });
}

// May be called any number of times: once the texture exists, later calls return at once. Without
// a camera or a renderer it does nothing, and a later call tries again.
void XRay::PrepareRenderTexture() {
    if (_renderTexture || !_camera || !_xRayRenderer) {
        return;
    }
    // Each side is raised to at least 1, so a resolution of 0 by 256 makes a texture of 1 by 256
    // and not one without area.
    _renderTexture =
        makeOwned<engine::RenderTexture>(Vector2Int(std::max(_resolution.x, 1), std::max(_resolution.y, 1)));
    _renderTexture->setName("XRayRenderTexture");
    _camera->setTargetTexture(_renderTexture.handle());
    // A material of its own, so that machines of one template never share a picture.
    _xRayRenderer->ownMaterial().setTexture(engine::MAIN_TEXTURE, _renderTexture.handle());
    const Handle<engine::Camera> camera = _camera;
    // This object owns the texture, so the camera has to let go of it when the object's tracker
    // ends. The camera is held by a handle, as it may be gone before that.
    owner().sceneObjectTracker().Track([camera] {
        if (camera) {
            camera->setTargetTexture({});
        }
    });
}

// Runs for an empty character too, and then only switches the toggle off and clears the fields.
// For a character the order matters: clone, strip, initialize, restore the record, put on x-ray
// skins, follow the disease, mirror the pose.
void XRay::Show(Handle<SpineCharacter> maybeMain, const ITracker& subTracker) {
    _isXRayOn.SetInstant(static_cast<bool>(maybeMain), false);
    _shownCharacter = maybeMain;
    _shownCopy = {};
    _prevSkins.clear();
    // Runs when the next change or the end of the object closes this show. The old skins must go
    // with their copy: ShowDisease would otherwise put them on the parts of the next one.
    subTracker.Track([self = Handle(this)] {
        if (self) {
            self->_shownCharacter = {};
            self->_shownCopy = {};
            self->_prevSkins.clear();
        }
    });
    if (!maybeMain) {
        return;
    }
    SpineCharacter& main = *maybeMain;
    SceneObject& original = main.getTransform().sceneObject();
    // Without spawn data, a spawn point or a forwarder on the original no copy is made: the camera
    // only gets its texture and draws whatever it sees by itself.
    if (!_spawnSkeletonData || !_spawnSkeletonData->spawnPoint() || !original.component<SpineCharacterForwarder>()) {
        PrepareRenderTexture();
        return;
    }
    const SpawnSkeletonData& spawn = *_spawnSkeletonData;

    // A picture only: it takes no touches, meets nothing and is in no registry.
    Owned<SceneObject> detached = engine::cloneDetached(original);
    // Done before the copy is adopted into the scene, so that its colliders are not live there
    // even for a moment. Inactive children are included, since they could be switched on later.
    for (engine::Collider* collider : detached->componentsInChildren<engine::Collider>(Inactive::Include)) {
        collider->setEnabled(false);
    }
    detached->transform().setLocalScale(Vector3(1, 1, 1));
    detached->transform().setLocalPosition(Vector3(0, 0, 0));
    SceneObject& copyObject = spawn.spawnPoint()->sceneObject().adopt(std::move(detached));
    copyObject.setActive(true);

    const auto* forwarder = copyObject.component<SpineCharacterForwarder>();
    const Handle<SpineCharacter> copyHandle = forwarder ? forwarder->GetProperty() : nullptr;
    if (!copyHandle) {
        Log::Error("No SpineCharacterForwarder found on the copied SpineCharacter", &owner().sceneObject());
        // Destroyed by hand, because the tracker learns of the copy only further down.
        copyObject.destroy();
        return;
    }
    const Handle<SceneObject> copyObjectHandle(copyObject);
    // Registered before the long setup that follows, so the copy is removed with this show however
    // far that setup gets. The handle allows for a copy that was already destroyed.
    subTracker.Track([copyObjectHandle] {
        if (copyObjectHandle) {
            copyObjectHandle->destroy();
        }
    });

    SpineCharacter& sc = *copyHandle;
    PrepareRenderTexture();
    setLayerWithChildren(copyObject, layerOf(*_camera));

    // The clone also duplicated whatever was snapped to the body parts or held in the hands. These
    // children are cleared before Initialize; the holders themselves stay.
    for (const auto& bodyPart : sc.bodyParts()) {
        if (const auto& holder = bodyPart->snapperHolder()) {
            destroyChildren(holder->snapperHolder().snapParent());
        }
        if (const auto& hand = bodyPart->handHeld()) {
            destroyChildren(hand->snapParent());
        }
    }

    // The record comes from the original and is applied to the copy only after Initialize. It is a
    // snapshot: a later change to the original's record does not reach this copy.
    const CharacterSaveDataResolved record = main.CreateSaveData2(false, true);
    const PostLoadInitCommonArgs& commonArgs = *_commonArgs;
    const InteractableObjectInitParameters& services = *commonArgs.initParameters;
    // The copy gets the shared caches and settings but no interactable object for gameplay. It is
    // given the tracker of this show, not the one of the machine, so what it registers there ends
    // with the copy.
    sc.Initialize({.materialsCache = services.spineMaterialsCache,
                   .rootTransform = copyObject.transform(),
                   .interactableObjectInitForGameplay = {},
                   .tracker = subTracker,
                   .setupEyeFollowTarget = false,
                   .audioManager = services.audio,
                   .clothesSettings = services.clothesSettings,
                   .bundleCache = services.cache,
                   .templatesCache = services.templatesCache,
                   .controllerOverride = spawn.animationController()});
    sc.SetStateFromSave(record, CharacterRestoreOptions{.gameplayArgs = nullptr,
                                                        .applyJustAppearanceProperties = false,
                                                        .addCustomizableEnums = true,
                                                        .setPregnancy = true});
    // Copied once for each show. MirrorPose makes neither of these calls; it carries over only the
    // bool, enum and float variables.
    if (const Handle<SpineCharacterInit> copyEmotions = sc.emotions()) {
        if (const Handle<SpineCharacterInit> mainEmotions = main.emotions()) {
            copyEmotions->SetNonHandsState(mainEmotions->nonHandsState());
            copyEmotions->SetHandsState(mainEmotions->handsState());
        }
    }
    // Set a second time, so that the copy stands on the spawn point whatever initializing and
    // restoring did to its position.
    copyObject.transform().setLocalPosition(Vector3(0, 0, 0));
    for (TriggerForwarder* trigger : copyObject.componentsInChildren<TriggerForwarder>()) {
        trigger->setEnabled(false);
    }

    // Nothing sorts the copy, so its parts are laid out in front of one another here.
    float z = copyObject.transform().position().z;
    // A smaller z is nearer to the viewer here. With the copy at z = 2, three separate parts land
    // at 1.99, 1.98 and 1.97. A segment without a renderer is skipped and takes no step.
    for (const ISeparatorSlotData* segment : sc.characterAnimation().allSeparatorSlotDatas_allocates()) {
        if (segment && segment->separatorRenderer()) {
            z -= PART_DEPTH_STEP;
            Transform& part = segment->separatorRenderer()->transform();
            part.setPosition(WithZ(part.position(), z));
        }
    }

    ITemplatesCache& templates = *services.templatesCache;
    // Clothing is taken off every part that has some, but a skin is changed only where the
    // character has an x-ray skin for that slot; the other parts keep the one they had.
    for (const auto& bodyPart : sc.bodyParts()) {
        if (const auto& clothing = bodyPart->clothing()) {
            clothing->SetState(None);
        }
        if (const auto* skin = sc.xRaySkinAssets().find(bodyPart->slot()); skin && *skin) {
            bodyPart->SetSkin(*skin, templates, {.setupSharedPalettes = nullptr, .setupThisPalettes = false});
        }
    }
    sc.skinsAreDirty = true;
    sc.SetBeingXRayedState(true);
    _shownCopy = copyHandle;

    // Comes after the x-ray skins are on, because ShowDisease remembers the current skin of a part
    // as the one to return to. Subscribed earlier, it could bring back an ordinary skin when the
    // disease ends.
    if (const Handle<IDiseasesController> diseases = main.diseasesControllerInit()) {
        diseases->currentDiseaseData().Subscribe(subTracker,
                                                 [self = Handle(this), copyHandle](const Handle<DiseaseData>& disease) {
                                                     if (self && copyHandle) {
                                                         self->ShowDisease(*copyHandle, disease);
                                                     }
                                                 });
    }

    // Mirrors once right away, so that the picture does not wait for the routine's first run to
    // take the original's pose.
    MirrorPose(main, sc);
    sc.ForcedManualUpdate({}, owner().sceneObjectTracker());

    const Handle<Transform> machine(owner().getTransform().transform());
    const kit::IRoutine mirroring =
        kit::ASync::EveryXSeconds(MIRROR_PERIOD, [self = Handle(this), machine, maybeMain, copyHandle] {
            // Returning false ends the routine for good. This covers a character or machine that
            // is destroyed during a show; a normal change of character ends it through the tracker
            // below.
            if (!self || !machine || !maybeMain || !copyHandle) {
                return false;
            }
            self->MirrorPose(*maybeMain, *copyHandle);
            return true;
        });
    subTracker.Track(Disposable(mirroring));
}

// First undoes the previous disease, then applies the new one. Suppose the head has x-ray skin S
// and the first disease puts A there: S is remembered. When the next disease also changes the
// head, S is put back and remembered again; without that step A would be saved and S lost. An
// empty disease only restores.
void XRay::ShowDisease(SpineCharacter& copy, const Handle<DiseaseData>& disease) {
    ITemplatesCache& templates = *_commonArgs->initParameters->templatesCache;
    const SetSkinOptions plain{.setupSharedPalettes = nullptr, .setupThisPalettes = false};
    for (const auto& bodyPart : copy.bodyParts()) {
        if (const auto* previous = _prevSkins.find(bodyPart->slot())) {
            bodyPart->SetSkin(*previous, templates, plain);
        }
    }
    _prevSkins.clear();
    if (disease) {
        for (const auto& bodyPart : copy.bodyParts()) {
            if (const auto* skin = disease->xrayAssets().find(bodyPart->slot()); skin && *skin) {
                // Saved before the line below replaces it, and only for the slots that this
                // disease changes.
                _prevSkins.set(bodyPart->slot(), bodyPart->skin().value());
                bodyPart->SetSkin(*skin, templates, plain);
            }
        }
    }
    copy.skinsAreDirty = true;
    copy.UpdateIfSkinIsDirty();
}

// Writes the original's variables into the copy and updates it once at the end. The variables are
// listed from what the original's animation declares, so any other variable of the copy is left
// alone.
void XRay::MirrorPose(SpineCharacter& main, SpineCharacter& copy) const {
    TovoSpineAnimationInit& from = main.animationInit();
    TovoSpineAnimationInit& to = copy.animationInit();
    const TovoSpineAnimation& declared = main.characterAnimation();
    for (const Handle<TovoSpineBoolAsset>& variable : declared.boolVariables()) {
        if (variable) {
            to.SetBool(variable, from.GetBool(variable));
        }
    }
    if (_spawnSkeletonData) {
        // Written after the mirrored bools, so an override wins over the original's value on every
        // pass. Moved above that loop, it would be overwritten for each variable that the original
        // declares.
        for (const auto& [variable, value] : _spawnSkeletonData->overrideBools()) {
            if (variable.asset) {
                to.SetBool(variable.asset, value);
            }
        }
    }
    const std::vector<Handle<TovoSpineEnumCaseAsset>> enums = from.getEnums();
    for (const auto& [type, cases] : declared.enumVariables()) {
        for (const Handle<TovoSpineEnumCaseAsset>& current : enums) {
            // Types are matched by asset name, and the first current case of a type is taken. When
            // the original has no case for a type, the copy keeps the one it had.
            if (current && type && ByAssetName()(current->enumType(), type)) {
                to.SetEnum(current);
                break;
            }
        }
    }
    const std::vector<std::pair<TovoSpineFloat, float>> floats = from.variables().getFloats();
    for (const auto& [variable, effects] : declared.floatVariables()) {
        const auto found = std::ranges::find_if(floats, [&](const auto& entry) { return entry.first == variable; });
        if (found != floats.end()) {
            to.SetFloat(variable, found->second);
        } else {
            // Without this, a float that the original no longer sets would keep its last mirrored
            // value on the copy: 0.8 from one pass would still be there on the next.
            to.SetFloatToDefault(variable);
        }
    }
    // Its update runs now, not on its staggered frames: asked for once a second, at 60 frames a second that is always
    // a frame of the same phase, which for most copies is never theirs.
    copy.Update(1);
}

} // namespace dv::game
