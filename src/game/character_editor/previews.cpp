/*
 * Turns the preview model of a character form into pictures of single items. RenderItemPicture
 * drives one picture: it puts the model back to the base record, applies the item, the rig's pose
 * and the skin edits, then has the screenshot maker place the model before the camera and draw it
 * into a pooled texture. The maker keeps one model per form and parks it far off between pictures,
 * so whatever one picture leaves on a model is still there when the next one starts.
 * ItemPictureQueue spreads the render calls over frames.
 */
#include "game/character_editor/previews.h"

#include "core/math/random.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/world_skeleton.h"
#include "engine/text/text_mesh.h"
#include "game/character_editor/editing_data.h"
#include "game/character_editor/form_data.h"
#include "game/character_editor/item_id.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/figures/figure.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_assets.h"
#include "game/figures/skin_templates.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/references.h"
#include "kit/effects/renderers.h"

#include <cmath>

namespace dv::game {

Option<CenteredScreenshotFit> FitCenteredScreenshot(const Option<Bounds>& boundsInCameraSpace, float orthographicSize,
                                                    float zoom, Vector2 pan) {
    if (!boundsInCameraSpace) {
        return None;
    }
    const Vector3 size = boundsInCameraSpace->size();
    // The test below is written as a negation so that a `larger` that is not a number is refused
    // along with zero.
    const float larger = std::max(size.x, size.y);
    // An item that shows nothing has bounds of no size; dividing by it would give the shared model an infinite scale.
    if (!(larger > 0) || !std::isfinite(larger)) {
        return None;
    }
    // The view is twice the orthographic size high. With a size of 5, bounds of 2 by 4 and a zoom
    // of 1 the scale is 2 * 5 / 4 = 2.5, which makes the side of 4 fill the height of 10.
    const float scale = 2 * orthographicSize / larger * zoom;
    const Vector3 c = boundsInCameraSpace->center;
    // Scaling the model also scales the offset of its centre, so the offset is undone at the same
    // scale: a centre at (1, 2) with scale 2.5 and no pan gives (-2.5, -5, 0). The pan is added
    // before the scaling and therefore grows with it. The z of 0 is a filler; the caller keeps the
    // model's own depth.
    return Some(CenteredScreenshotFit{scale, Vector3(pan.x + c.x, pan.y + c.y, 0) * -scale});
}

} // namespace dv::game

namespace dv::game {

// Shared by the maker and by the callbacks of the trackers that borrowed textures, so a texture
// can come back after the maker itself is gone.
struct SpineCharacterScreenshotMaker::Pool {
    static constexpr int SAMPLES = 4;

    Vector2Int size;
    std::vector<Owned<RenderTexture>> idle;
    /// 0 once the pool is disposed: a texture that comes back later is dropped.
    std::size_t mostIdle = 10000;
};

namespace {

// Both are local positions under the target, well away from the origin where a model stands for
// its picture.
constexpr Vector3 RESTING_POSITION{10000, 10000, 10000};
constexpr Vector3 WARMED_UP_POSITION{11000, 11000, 11000};

// Gives bounds in world space. Inactive children are left out, so a hidden part does not widen the
// frame.
Option<Bounds> meshBounds(SceneObject& model) {
    auto renderers = model.componentsInChildren<Renderer>(Inactive::Skip);
    // The figure's skeleton draws as meshes too; texts, particles and lines do not count.
    std::erase_if(renderers, [](Renderer* renderer) {
        return !dynamic_cast<MeshRenderer*>(renderer) && !dynamic_cast<WorldSkeleton*>(renderer) &&
               !dynamic_cast<SkeletonSegment*>(renderer);
    });
    return CombinedBounds(renderers);
}

} // namespace

void KeepAtWorldScaleOne(Transform* rig) {
    if (!rig) {
        return;
    }
    const Vector3 lossy = rig->lossyScale();
    const Vector3 local = rig->localScale();
    // With an axis at zero no local scale could bring the world scale back to 1, and the division
    // would fail, so the rig is left as it is.
    if (lossy.x == 0 || lossy.y == 0 || lossy.z == 0) {
        return;
    }
    // The lossy scale is the local one times that of the parents, so the quotient cancels the
    // parents: local 1 under parents of 0.01 gives 1 / 0.01 = 100, and 100 * 0.01 = 1. This holds
    // for the parents' scale at the time of the call; a later change needs another call.
    rig->setLocalScale(Vector3(local.x / lossy.x, local.y / lossy.y, local.z / lossy.z));
}

SpineCharacterScreenshotMaker::SpineCharacterScreenshotMaker(Handle<Transform> target, Handle<Camera> camera,
                                                             Vector2Int renderTextureSize, Services services,
                                                             const ITracker& tracker)
    : _target(std::move(target)),
      _camera(std::move(camera)),
      _services(std::move(services)),
      _tracker(tracker),
      _pool(std::make_shared<Pool>(Pool{renderTextureSize})) {
    if (_camera) {
        _camera->setEnabled(false);
        KeepAtWorldScaleOne(_camera->transform().parent());
    }
    // The callback captures the pool and not `this`, so it does not depend on the maker being
    // alive. Setting `mostIdle` to 0 makes the callbacks in `borrow` drop textures that return
    // after this point.
    tracker.Track([pool = _pool] {
        pool->idle.clear();
        pool->mostIdle = 0;
    });
}

std::size_t SpineCharacterScreenshotMaker::idleTextures() const {
    return _pool->idle.size();
}

// Makes a texture just when none is idle, so the pool grows to the largest number lent at one
// time. The reference is good until `tracker` ends; after that the texture may be lent to another
// picture or be gone.
RenderTexture& SpineCharacterScreenshotMaker::borrow(const ITracker& tracker) const {
    Pool& pool = *_pool;
    if (pool.idle.empty()) {
        // Each preview clears it first.
        pool.idle.push_back(makeOwned<RenderTexture>(pool.size, Pool::SAMPLES));
        pool.idle.back()->setSamplesOnlyWhileDrawing(true);
    }
    // The owner is moved out of the pool into a shared holder that the tracker's callback keeps.
    // That callback is what holds the texture alive while it is lent.
    const auto lent = std::make_shared<Owned<RenderTexture>>(std::move(pool.idle.back()));
    pool.idle.pop_back();
    RenderTexture& texture = **lent;
    tracker.Track([pool = _pool, lent] {
        if (pool->idle.size() < pool->mostIdle) {
            pool->idle.push_back(std::move(*lent));
        }
        // Frees the texture when the pool did not take it back.
        lent->reset();
    });
    return texture;
}

Handle<SpineCharacter> SpineCharacterScreenshotMaker::PreviewModel(const CharacterEditorFormData& form) {
    // A cached handle that has become empty counts as no model, and a new one is made. A failed
    // load is not remembered, so each further call for that form tries again and logs again.
    if (const auto* made = _models.find(&form); made && *made) {
        return *made;
    }
    const auto loaded = form.characterTemplateMesh().LoadCustomInteractableTemplate(*_services.bundleCache);
    if (!loaded) {
        Log::Error("Failed to load the character of " + form.name() + " for item pictures");
        return {};
    }
    auto& holder = instantiate(*loaded->second, {.parent = _target ? &_target->sceneObject() : nullptr});
    const Handle<SpineCharacter> model = GetProperty<SpineCharacter>(holder.interactableObject().properties());
    model->Initialize({.materialsCache = _services.materialsCache,
                       .rootTransform = holder.transform(),
                       .tracker = _tracker,
                       .audioManager = _services.audio,
                       .clothesSettings = _services.clothesSettings,
                       .bundleCache = _services.bundleCache,
                       .templatesCache = _services.templatesCache,
                       .controllerOverride = form.animationControllerScreenshots()});
    // A picture takes no touches.
    for (Collider* collider : holder.sceneObject().componentsInChildren<Collider>(Inactive::Include)) {
        // Inactive children were asked for too, so a part that is switched on later for an item
        // brings no live collider with it.
        collider->setEnabled(false);
    }
    // Held as a handle because the object hangs under the target and may already have been
    // destroyed with it when the tracker ends.
    const Handle<SceneObject> object(&holder.sceneObject());
    _tracker.Track([object] {
        if (object) {
            object->destroy();
        }
    });
    model->ForcedManualUpdate({}, _tracker);
    if (model->debugText()) {
        model->debugText()->setEnabled(false);
    }
    holder.transform().setLocalPosition(RESTING_POSITION);
    _models.set(&form, model);
    return model;
}

void SpineCharacterScreenshotMaker::WarmUp(std::span<const CharacterFormDataResolved> forms) {
    for (const CharacterFormDataResolved& form : forms) {
        // Skipping forms that have an entry keeps a model already in use where it is, and makes a
        // form listed twice harmless.
        if (!form.formData || _models.find(form.formData.get())) {
            continue;
        }
        if (const Handle<SpineCharacter> model = PreviewModel(*form.formData)) {
            model->rootTransform().transform().setLocalPosition(WARMED_UP_POSITION);
        }
    }
}

// Draws the model in its present state, so dressing and updating it must be finished before the
// call. All models share one target and one camera, which is why each call begins by resetting the
// placement and ends by parking the model.
Handle<RenderTexture> SpineCharacterScreenshotMaker::TakeScreenshotOfPreviewModel(
    const ITracker& tracker, SpineCharacter& target, float zoom, Vector2 pan,
    const Option<std::string>& transformNameToCenter, const std::string& debugText, bool center, bool flipX) {
    Transform& model = target.rootTransform().transform();
    model.setParent(_target.get(), Keep::World);
    model.setLocalPosition(Vector3(0, 0, 0));
    // The target still has the scale and perhaps the mirroring of the last picture. Bounds
    // measured under them would give a wrong fit.
    _target->setLocalScale(Vector3(1, 1, 1));

    bool boundsMissing = false;
    float finalScale = zoom;
    if (center) {
        const Option<Bounds> world = meshBounds(model.sceneObject());
        Option<Bounds> inCamera;
        if (world) {
            // The centre alone is converted; the extents stay as measured along the world's axes.
            // The fit thus relies on a camera that is neither turned nor scaled, which is one
            // reason for keeping its rig at world scale 1.
            inCamera = Some(Bounds{_camera->transform().inverseTransformPoint(world->center), world->extents});
        }
        const float ortho = _camera->orthographicSize();
        if (const auto fit = FitCenteredScreenshot(inCamera, ortho, zoom, pan)) {
            _target->setLocalScale(Vector3(fit->scale));
            const Vector3 point = _camera->transform().transformPoint(fit->modelPositionInCameraSpace);
            // Just x and y come from the fit. Taking its z as well would move the model into the
            // plane of the camera.
            model.setPosition(Vector3(point.x, point.y, model.position().z));
            finalScale = fit->scale;
        } else {
            Log::Error("Failed to get bounds for screenshot in " + debugText);
            boundsMissing = true;
        }
    } else {
        const auto& transforms = target.characterAnimation().overriddenTransforms();
        const Handle<Transform>* bone = transformNameToCenter ? transforms.find(*transformNameToCenter) : nullptr;
        if (bone && *bone) {
            // The bone's scale relative to the target. Dividing the zoom by it makes the zoom
            // count for the bone and not for the whole model: with a ratio of 0.5 and a zoom of 3
            // the target is scaled by 6, and the bone ends at 0.5 * 6 = 3.
            const float ratio = (*bone)->lossyScale().y / _target->lossyScale().y;
            model.setLocalPosition(Vector3(0, 0, 0));
            const Vector3 p = _target->inverseTransformPoint((*bone)->position());
            // Moves the bone to the target's origin, less the pan. For a bone at (2, 1), ratio 0.5
            // and pan (1, 0) the model goes to (-2.5, -1), which leaves the bone at (-0.5, 0); the
            // later scale of zoom / 0.5 turns this into minus the zoom times the pan.
            model.setPosition(_target->transformPoint(-p - ratio * Vector3(pan.x, pan.y, 0)));
            finalScale = zoom / ratio;
        } else {
            // Reached when no bone is named or the model does not have it. The pan is added here,
            // while the two other placements subtract it, so the same value shifts the picture the
            // opposite way.
            model.setLocalPosition(Vector3(pan.x, pan.y, 0));
        }
    }
    if (!boundsMissing) {
        // The placements above were worked out without the flip, so it comes in last, mirroring
        // about the target's origin. When the bounds are missing the target stays at scale 1, and
        // a picture is still drawn.
        _target->setLocalScale(ScreenshotTargetScale(finalScale, flipX));
    }

    RenderTexture& texture = borrow(tracker);
    // A pooled texture still holds the picture it was last lent for.
    texture.clear(Color(0, 0, 0, 0));
    _camera->setEnabled(true);
    _camera->renderInto(texture);
    _camera->setEnabled(false);
    // Left at the origin, this model would also appear in the next picture of another form's
    // model.
    model.setLocalPosition(RESTING_POSITION);
    return Handle<RenderTexture>(&texture);
}

} // namespace dv::game

namespace dv::game {

void ApplyCommonSkinEditsForPreview(const CharacterEditorItemId& id, SpineCharacter& spineCharacter,
                                    const ItemPreviewUsingSpineRig& previewData, bool editorLogStates,
                                    ITemplatesCache& templatesCache, const ITracker& mainTracker) {
    for (const auto& group : previewData.groupBlacklist()) {
        for (const auto& bp : spineCharacter.bodyParts()) {
            if (bp->slot() != group) {
                continue;
            }
            // Clothing is redrawn just where something is worn, so a bare slot does not gain a
            // garment, while the part's skin is redrawn in either case.
            if (bp->clothing() && bp->clothing()->equippedClothing()) {
                bp->clothing()->SetRandomDefault(templatesCache);
            }
            bp->SetRandomDefault(templatesCache);
        }
    }
    // Gathers the rig's own locators and, if asked for, those of the item. An empty set means no
    // restriction: it is not put into the options further down, so everything is shown.
    OrderedSet<AttachmentLocator> whitelist;
    for (const auto& locator : previewData.GetShowAttachmentsWhitelist(templatesCache)) {
        whitelist.insert(locator);
    }
    if (previewData.addLocatorsFromAssetItself()) {
        // What the item itself would touch on this model now: nothing counts as worn, so that a condition on another
        // skin does not hold.
        TovoSpineAnimationInit& animation = spineCharacter.animationInit();
        const TovoSpineConditions::Data data{.variables = animation.variables(),
                                             .skinsPresent = TovoSpineConditions::IContainsSkinAsset::NoOp(),
                                             .animationNames = animation.animationNames(),
                                             .animationController = &animation.animationsController(),
                                             .templatesCache = &templatesCache};
        const auto addFrom = [&](const auto& skin) {
            if (skin) {
                for (const auto& locator : skin->AllLocatorsWithCheckedConditions(data)) {
                    whitelist.insert(locator);
                }
            }
        };
        // The first form of the id that yields an asset is used. A single garment that is present
        // but null falls through to the next test.
        if (const auto single = id.AsSingleClothing(); single && *single) {
            addFrom((*single)->asset());
        } else if (const auto multi = id.AsMultiSlotAsset(); multi && *multi) {
            for (const auto& skin : (*multi)->assets()) {
                addFrom(skin);
            }
        } else if (const auto skin = id.AsSkin()) {
            addFrom(*skin);
        }
    }
    SkinUpdateOptions options{.materialsBatchingOverride = MaterialBatchSetting::DontBatch,
                              .logState = editorLogStates};
    if (!whitelist.empty()) {
        options.locatorsWhitelist = Some(std::move(whitelist));
    }
    for (const auto& [locator, material] : previewData.materialOverrides()) {
        options.sourceMaterialOverridesByLocator.set(locator, material);
    }
    // The options take part through this call, so the whitelist and the material overrides have to
    // be complete before it.
    spineCharacter.ForcedManualUpdate({}, mainTracker, options);
}

Handle<RenderTexture> RenderItemPicture(SpineCharacterScreenshotMaker& maker, SpineCharacter& model,
                                        const ICharacterEditorFormItemPreview& previewData,
                                        const CharacterSaveDataResolved& baseRecord,
                                        const std::function<void(SpineCharacter&)>& applyToPreview,
                                        const CharacterEditorItemId& id, bool editorLogStates,
                                        ITemplatesCache& templatesCache, const std::string& debugText,
                                        const ITracker& pictureTracker) {
    const bool centred = previewData.kind() == ICharacterEditorFormItemPreview::Case::SpineRigCentered;
    // An item with any other kind of preview returns before the model is touched.
    if (!centred && previewData.kind() != ICharacterEditorFormItemPreview::Case::SpineRigPanned) {
        return {};
    }
    const auto& rig = static_cast<const ItemPreviewUsingSpineRig&>(previewData);
    // Dressing the model for a picture picks random defaults for the parts it hides. Those draws must not move the
    // game's dice, or whatever the house decides next at random would depend on which pictures were taken.
    struct KeepGameDice {
        // Copies of both generators are taken here and written back by the destructor, which runs
        // on every way out, an exception included.
        Random game = rng();
        Random lists = listRng();
        ~KeepGameDice() {
            rng() = game;
            listRng() = lists;
        }
    } const keepGameDice;
    // Wipes what the previous item left on the shared model; without it pictures would depend on
    // the order in which they were taken.
    model.SetStateFromSave(baseRecord, {.applyJustAppearanceProperties = true});
    // The item first, then the rig's pose for the picture.
    if (applyToPreview) {
        applyToPreview(model);
    }
    rig.previewItemVariablesChange().Invoke(model, true, true);
    ApplyCommonSkinEditsForPreview(id, model, rig, editorLogStates, templatesCache, pictureTracker);
    Option<std::string> bone;
    if (!centred) {
        // The downcast rests on the kind test at the top: a rig that is not centred has to be a
        // panned one here.
        if (const auto& named =
                static_cast<const ItemPreviewUsingSpineRigPannedData&>(rig).maybeTransformNameToCenterItemPreview()) {
            bone = Some(named->name());
        }
    }
    const Handle<RenderTexture> picture = maker.TakeScreenshotOfPreviewModel(
        pictureTracker, model, rig.previewItemZoom(), rig.previewItemPanning(), bone, debugText, centred, rig.flipX());
    // The counterpart of the call with `true` above, made once the picture is drawn, because the
    // same model goes on to serve other items.
    rig.previewItemVariablesChange().Invoke(model, false, true);
    return picture;
}

void ItemPictureQueue::Request(const std::string& key, std::function<void()> render) {
    _waiting.set(key, std::move(render));
}

int ItemPictureQueue::RunFrame() {
    int rendered = 0;
    while (rendered < PER_FRAME && !_waiting.empty()) {
        // The entry is copied out and erased before it runs, so a render may request its own key
        // again without losing that request. Such a request also counts towards this frame's
        // limit. With seven waiting and none added, three frames render 3, 3 and 1.
        auto [key, render] = *_waiting.begin();
        _waiting.erase(key);
        render();
        ++rendered;
    }
    return rendered;
}

} // namespace dv::game
