/*
 * Shows a loose garment as its asset describes it and derives its sizes from what is drawn. In
 * play, applyLook takes a Look from lookOf, which measures the visual once and caches the result.
 * It then shows the pictures, shifts their parent so that the drawn centre falls on the garment's
 * origin, and hands the sizes to the footprint, triggers and stacking holder. Skeletal visuals are
 * worn by a figure that is made at first use and kept. showInitialLook takes a shorter path
 * without that figure, and shares lookMeasured so that both paths reach the same sizes. Materials
 * belong to the tracker passed in, while the meshes stay with the garment.
 */
#include "core/values/unmatched_case.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/clothing/clothing_item.h"
#include "game/clothing/clothing_item_save_data.h"
#include "game/clothing/clothing_runtime.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/textures_provider.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/effects/renderers.h"
#include "kit/scheduling/async.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

// Compared with the name of a snap type. If the two differ, stackingTypeOf finds nothing and
// fitStackHolder leaves the stack point where it is.
constexpr std::string_view STACKING_SNAP_TYPE = "Stacking";
// Added to the measured depth, so that a flat picture still gets a footprint with some thickness:
// a depth of 0 becomes 0.01.
constexpr float LEAST_DEPTH = 0.01f;
// These three are fractions of the footprint's height, and of the collider's width.
constexpr float BOTTOM_AREA_HEIGHT = 0.32f;
constexpr float STACK_POINT_HEIGHT = 0.01f;
constexpr float STACK_EXTENT_WITHOUT_FOOTPRINT = 0.8f;

// Each axis is capped separately, so an oversized garment can change its proportions: if the limit
// were 2 on both axes, 3 by 1 would become 2 by 1.
Vector2 capped(Vector2 size) {
    return glm::min(size, Vector2(SpineCharacterClothingItem::MAX_SIZE));
}

/// Null for no forwarder, and for any other shape.
BoxCollider* boxOf(const Handle<TriggerForwarder>& forwarder) {
    return forwarder ? forwarder->cachedCollider().as<BoxCollider>().get() : nullptr;
}

// Does nothing for a missing forwarder or one whose collider is not a box, so callers pass
// optional forwarders without checking. The box keeps its offset.
void resize(const Handle<TriggerForwarder>& forwarder, Vector2 size) {
    if (BoxCollider* box = boxOf(forwarder)) {
        box->setSize(size);
    }
}

// Returns the first descriptor whose type bears the stacking name, skipping null types. The handle
// is null when there is none, and callers use it as a test.
template <class Descriptor>
Handle<Descriptor> stackingTypeOf(const DefaultTypeTable<Descriptor>& table) {
    for (const auto& [type, descriptor] : table) {
        if (type && type->name() == STACKING_SNAP_TYPE) {
            return descriptor;
        }
    }
    return {};
}

/// What is above `root` does not count: an item is measured while it is hidden too, as when its location loads.
void appendShownRenderers(const SceneObject& root, std::vector<Renderer*>& renderers) {
    std::ranges::copy(root.components<Renderer>(), std::back_inserter(renderers));
    for (const SceneObject* child : root.children()) {
        // A child that is switched off cuts off its whole branch. The flag of `root` itself is not
        // asked for.
        if (child->isActiveSelf()) {
            appendShownRenderers(*child, renderers);
        }
    }
}

/// From the space of `step` to its parent's, as the world placement is built.
Matrix4 localMatrixOf(const Transform& step) {
    // Scaling the columns of the rotation makes a point scaled first, then turned, then moved.
    // With scale 2, no turn and position (1, 0, 0), the point (3, 0, 0) goes to (7, 0, 0).
    const glm::mat3 turn = glm::mat3_cast(step.localRotation());
    const Vector3 scale = step.localScale();
    return {Vector4(turn[0] * scale.x, 0), Vector4(turn[1] * scale.y, 0), Vector4(turn[2] * scale.z, 0),
            Vector4(step.localPosition(), 1)};
}

/// From `place`'s space to that of `own`, one of its ancestors. It is built from the local values between the two
/// alone, so that it comes out the same to the last bit wherever the garment is and however it is turned: a garment
/// measured in play and the same garment measured after a load have to save the same stacking heights.
Matrix4 placeWithin(const Transform& place, const Transform& own) {
    Matrix4 within(1);
    for (const Transform* step = &place; step != &own; step = step->parent()) {
        if (!step) {
            // Not below the garment after all: through the world, then.
            return own.worldToLocal() * place.localToWorld();
        }
        // Each step up is multiplied on the left, so the transform nearest to `place` acts first.
        // The local values of `own` never enter, and if `place` is `own` the result is the
        // identity.
        within = localMatrixOf(*step) * within;
    }
    return within;
}

/// The box around those of the renderers that are worth framing, in the space of `own`: a garment measures the same
/// however it is turned, as it is when it is restored afloat in a chamber at the angle that it was saved at, and
/// whatever size it is shown at, as it is in the drawer.
Option<Bounds> boundsInSpaceOf(const Transform& own, std::span<Renderer* const> renderers) {
    // Stays None when no renderer passes the filter; lookMeasured then works with a zero size.
    Option<Bounds> combined;
    for (const Renderer* renderer : renderers) {
        // Only whether there is a result matters here. The box itself comes from the local bounds,
        // which are then carried into the garment's space.
        if (!GetBoundsAdvanced(*renderer)) {
            continue;
        }
        const Bounds seen = renderer->localBounds();
        const Matrix4 within = placeWithin(renderer->transform(), own);
        // All eight corners are carried over, because after a turn any of them can be the
        // outermost: a picture of 2 by 1 turned by 90 degrees measures 1 by 2.
        for (const float x : {seen.min().x, seen.max().x}) {
            for (const float y : {seen.min().y, seen.max().y}) {
                for (const float z : {seen.min().z, seen.max().z}) {
                    const Vector3 corner(within * Vector4(x, y, z, 1));
                    if (combined) {
                        combined->enclose(corner);
                    } else {
                        // The box starts at the first corner with no size. Starting from a default
                        // box could draw the origin into the bounds of a picture that lies away
                        // from it.
                        combined = Bounds(corner, Vector3(0));
                    }
                }
            }
        }
    }
    return combined;
}

// The sorting data under the object's current tag, or its default data when the tag finds none.
// The result is a reference, so assigning to it changes the object's own footprint.
SortingData& footprintOf(InteractableObjectBaseInit& init) {
    SortingData* tagged = init.GetSortingDataByTag(init.sortingDataTagRx().value());
    return tagged ? *tagged : init.backing().sortingDataDefault();
}

} // namespace

// Makes the figure on the first call and returns the same one from then on. The default variables
// are therefore set once, not with each change of garment.
TovoSpineAnimationInit& SpineCharacterClothingItem::figure() {
    if (_spineAnimation) {
        return *_spineAnimation;
    }
    TovoSpineAnimation& copy = instantiate(*_animationTemplate, {.parent = &_spineVisualParent->sceneObject()});
    // The copy serves as a picture, and the garment has triggers and colliders of its own.
    // Inactive objects are included, or one activated later would come up with its collider
    // enabled.
    for (TriggerForwarder* forwarder : copy.sceneObject().componentsInChildren<TriggerForwarder>(Inactive::Include)) {
        forwarder->setEnabled(false);
    }
    for (Collider* collider : copy.sceneObject().componentsInChildren<Collider>(Inactive::Include)) {
        collider->setEnabled(false);
    }
    copy.addSkinsToApplyByDefault(_additionalSkinsToApplyBefore);

    const InteractableObjectInitParameters& parameters = owner().initParameters();
    // An interactions controller is wrapped in SpineClothingInit, the class that postLoadFigure
    // looks for later; any other controller makes its own. The audio handle is captured by value,
    // so the delegate keeps no reference to `parameters`.
    const auto createController =
        [audio = parameters.audio](TovoSpineAnimationControllerBase& controller, TovoSpineAnimationInit& animations,
                                   const ITracker& tracker,
                                   const auto& playing) -> Owned<TovoSpineAnimationControllerInitBase> {
        if (auto* interactions = dynamic_cast<SpineCharacterInteractionsController*>(&controller)) {
            return makeOwned<SpineClothingInit>(*interactions, animations, tracker, playing, audio);
        }
        return controller.CreateInit(animations, tracker, playing);
    };
    // The figure takes its updates from _updateFigure, which startAsItsGarment and
    // SetStateFromSave push a frame after they set the state.
    _spineAnimation = makeOwned<TovoSpineAnimationInit>(
        copy, TovoSpineAnimationInit::Args{.materialsCache = parameters.spineMaterialsCache,
                                           .customUpdateFuncOpt = Observable<Unit>(_updateFigure),
                                           .tracker = owner().sceneObjectTracker(),
                                           .createInitDelegate = createController,
                                           .bundleCache = parameters.cache,
                                           .templatesCache = parameters.templatesCache,
                                           .maybeControllerOverride = _animationController});
    // Has to follow the assignment above, since postLoadFigure returns at once while
    // _spineAnimation is null.
    postLoadFigure();
    for (const auto& [variable, value] : _defaultBools) {
        _spineAnimation->SetBool(variable, value);
    }
    for (const TovoSpineEnumCase& value : _defaultEnums) {
        _spineAnimation->SetEnum(value.enumCase());
    }
    return *_spineAnimation;
}

// Needs both the figure and the common arguments, and quietly does nothing while either is
// missing. If the arguments are not there when figure() calls it, it has to be called again once
// they are.
void SpineCharacterClothingItem::postLoadFigure() const {
    if (!_spineAnimation || !_commonArgs) {
        return;
    }
    if (auto* controller = dynamic_cast<SpineClothingInit*>(&_spineAnimation->animationsController())) {
        controller->PostLoadInit(*_commonArgs);
    }
}

// Puts the garment's item-form skins on the figure, then the extra skins of the visual. Each skin
// gets the palettes of its own slot, with the entries picked by way of _palettes. _skinAsset must
// be set by now.
void SpineCharacterClothingItem::dressFigure(const UseSpine& visual) {
    TovoSpineAnimationInit& dummy = figure();
    const auto putOn = [&](const auto& group, const Handle<TovoSpineAnimationSkinAssetBase>& skin) {
        dummy.SetSkin(group, skin, choosePalettes(thisSlotPalettesOf(*skin, dummy.templatesCache()), _palettes));
    };
    for (const auto& skin : _skinAsset->skinsInItemForm()) {
        putOn(skin->group(), skin);
    }
    for (const auto& [group, skin] : visual.additionalSkinAssets()) {
        putOn(group, skin);
    }
    // The skins have to reach the renderers at once, because measure reads their bounds as soon as
    // this method returns.
    dummy.ForcedManualUpdate(owner().sceneObjectTracker());
    dummy.setAllowUsingLateUpdate(false);
}

// The transform that is scaled and shifted for a visual of this kind. Both texture kinds use the
// parent of the first texture renderer. A new kind needs a case here, or it throws.
Transform& SpineCharacterClothingItem::visualParentFor(const ItemVisual& visual) const {
    switch (visual.kind()) {
    case ItemVisual::Case::SingleSprite:
    case ItemVisual::Case::ShoesSprites:
        return *_spritesVisualParent;
    case ItemVisual::Case::UseSpine:
        return *_spineVisualParent;
    case ItemVisual::Case::SingleTexture:
    case ItemVisual::Case::TwoTextures:
        return *Handle(_textureRenderer->transform().parent());
    }
    throw UnmatchedCase(visual.kind());
}

void SpineCharacterClothingItem::showPictures(const ItemVisual& visual, const ITracker& tracker) {
    const std::array renderers{_textureRenderer, _textureRenderer2};
    const auto textures = visual.textures();
    for (std::size_t i = 0; i < textures.size(); ++i) {
        if (!textures[i]) {
            continue;
        }
        // The mesh is made once per renderer and reused for later visuals. It must be in place
        // before showTexture, which passes the renderer's mesh on to be filled.
        if (!_textureMeshes[i]) {
            _textureMeshes[i] = makeOwned<Mesh>();
            renderers[i]->setMesh(_textureMeshes[i]);
        }
        showTexture(*renderers[i], *textures[i], visual, tracker);
    }
    _visualStateToggle.SetInstant(visual.kind());
    // This scale is part of what gets measured, since placeWithin multiplies it in: a picture 1
    // wide shown at 0.5 measures 0.5. It must therefore be set before measuring.
    visualParentFor(visual).setLocalScale({visual.scale(), visual.scale(), 1});
    _spriteVisual1->setSprite(visual.sprites()[0]);
    _spriteVisual2->setSprite(visual.sprites()[1]);
}

void SpineCharacterClothingItem::showTexture(MeshRenderer& renderer, const TexturesProviderForTovo& texture,
                                             const ItemVisual& visual, const ITracker& tracker) const {
    Option<PaletteSettings> colors;
    // The palette of the visual takes precedence over that of the texture. With neither, `colors`
    // stays None.
    const Handle<ITovoAnimationColorsPalette> palette =
        visual.maybePalette() ? visual.maybePalette() : Handle<ITovoAnimationColorsPalette>(texture.paletteProperty());
    if (palette) {
        // The lookup with `at` relies on choosePalettes returning an entry for the palette it was
        // given. A palette that yields no asset gets a default index instead.
        const auto asset = palette->AsTovoAnimationColorsPalette();
        colors = PaletteSettings{palette, asset ? choosePalettes({asset}, _palettes).at(asset)
                                                : TovoAnimationColorsPaletteIndex()};
    }
    // The callback below shares ownership of the material, while the renderer gets only a handle.
    // Disposing of the tracker frees the material, so the tracker has to last as long as the
    // picture is shown.
    const auto material = std::make_shared<Owned<Material>>(
        texture.CreateDataForMeshPreview(*_textureMaterial, colors, *renderer.mesh()));
    renderer.setSharedMaterial(material->handle());
    tracker.Track([material] { material->reset(); });
}

// Expects showPictures to have run for the same visual. For textures only the first renderer is
// measured, so a second texture does not widen the box.
Option<Bounds> SpineCharacterClothingItem::measure(const ItemVisual& visual) {
    const Transform& own = owner().transform();
    if (visual.textures()[0]) {
        Renderer* const texture = _textureRenderer.get();
        return boundsInSpaceOf(own, std::span(&texture, 1));
    }
    const auto* skeletal = dynamic_cast<const UseSpine*>(&visual);
    // The figure may not exist before this call, so it is dressed before the renderers are
    // collected.
    if (skeletal) {
        dressFigure(*skeletal);
    }
    std::vector<Renderer*> renderers;
    appendShownRenderers(visualParentFor(visual).sceneObject(), renderers);
    Option<Bounds> bounds = boundsInSpaceOf(own, renderers);
    if (bounds && skeletal) {
        // The offset is in the garment's own units, those it has on the ground, as the bounds now are.
        bounds->center += Vector3(visual.colliderOffset(), 0);
    }
    return bounds;
}

// Turns bounds into sizes without touching the object. With no bounds, the centre and sizes are
// zero and only the least depth remains.
SpineCharacterClothingItem::Look SpineCharacterClothingItem::lookMeasured(const ItemVisual& visual,
                                                                          const Option<Bounds>& bounds) {
    const Vector3 center = bounds ? bounds->center : Vector3(0);
    const Vector3 size = bounds ? bounds->size() : Vector3(0);
    // With a scale of 1 and no capping, a picture of 1 by 0.5 and no depth gives a box of (1, 0.5,
    // 0.01). Its offset in z is then -0.005 and its bottom area 0.5 * 0.32 = 0.16 high.
    const Vector3 box(capped(Vector2(size) * visual.sortingDataScale()), size.z + LEAST_DEPTH);
    const VisualBoundsData picture{capped(Vector2(size) * visual.visualBoundsScale()), {0, 0, 0}};
    // The depth of the centre is dropped, so that shifting the visual parent by this offset keeps
    // it at the garment's own depth.
    return {.centerOffset = {center.x, center.y, 0},
            .colliderSize = capped(Vector2(size) * visual.colliderScale()),
            .footprint = {box, {0, 0, -box.z / 2}, box.y * BOTTOM_AREA_HEIGHT, None, {0, 0}, picture}};
}

SpineCharacterClothingItem::Look SpineCharacterClothingItem::lookOf(ItemVisual& visual) {
    if (const auto known = _looks.find(visual); known != _looks.end()) {
        return known->second;
    }
    const DisposableTracker measuring;
    // The materials used for measuring go when this method is left, also by an exception. The
    // renderers then need new ones, so the caller has to show the pictures again.
    const Finally done([&] { measuring.Dispose(); });
    showPictures(visual, measuring);
    // A shift left over from an earlier look would otherwise be counted into the measured centre.
    visualParentFor(visual).setLocalPosition({0, 0, 0});
    // The footprint and the colliders are the garment's own sizes, whatever size it is shown at and however it is
    // turned while it is measured: a garment in the drawer is shown smaller, and one restored afloat in a chamber is
    // turned, and each keeps what it measured there once it is taken out and stands upright again.
    const Option<Bounds> bounds = measure(visual);
    return _looks[visual] = lookMeasured(visual, bounds);
}

// Reads _startsAs unchecked, so it must be set. On failure this logs, returns null and leaves
// `palettes` as it was.
Handle<ClothingLibraryAssetSpineBase> SpineCharacterClothingItem::loadStartingGarment(const IBundleCache& cache,
                                                                                      PaletteChoices& palettes) const {
    const BundleAssetRef<ClothingLibraryAssetSpineBase> garmentRef(_startsAs->garment);
    const auto garment = cache.Load(garmentRef, false, false);
    if (!garment) {
        Log::Error(format("Skin asset `{}` not found!", garmentRef));
        return {};
    }
    // Brought into the form that a saved record has, so that LoadPaletteChoices serves both.
    OrderedMap<std::string, std::string> chosen;
    for (const auto& [palette, entry] : _startsAs->palettes) {
        chosen.set(palette, entry);
    }
    palettes = LoadPaletteChoices(chosen, cache);
    return garment;
}

void SpineCharacterClothingItem::startAsItsGarment(const PostLoadInitCommonArgs& commonArgs) {
    PaletteChoices palettes;
    const Handle<ClothingLibraryAssetSpineBase> garment = loadStartingGarment(commonArgs.bundleCache(), palettes);
    if (!garment) {
        // As a record that names a garment that is gone: the object goes.
        _destroyInPostLoad = true;
        return;
    }
    SetState(*garment, std::move(palettes), commonArgs.clothesSettings());
    if (_spineAnimation) {
        // The lambda captures `this`, so the wait is handed to the object's tracker.
        owner().sceneObjectTracker().Track(ASync::NextFrame([this] { _updateFigure.Push(); }));
    }
}

// Follows the steps of lookOf and applyLook with `tr` in place of the owner's transform, and
// without the cache. Without a starting garment, or when it cannot be loaded, the copy keeps the
// look it has.
void SpineCharacterClothingItem::showInitialLook(Transform& tr, const InitialLookArgs& args) {
    if (!_startsAs) {
        return;
    }
    PaletteChoices palettes;
    const Handle<ClothingLibraryAssetSpineBase> garment = loadStartingGarment(args.bundleCache, palettes);
    if (!garment) {
        return;
    }
    _skinAsset = garment;
    // Must be set before showPictures, because showTexture picks its colours by way of _palettes.
    _palettes = std::move(palettes);
    ItemVisual& visual = garment->onGroundVisual();
    // A little figure wearing it is made only for a garment in play.
    if (visual.kind() == ItemVisual::Case::UseSpine) {
        return;
    }
    // The copy is thrown away once it is pictured, and the materials of its pictures with it.
    showPictures(visual, _initialLookTracker);
    Transform& parent = visualParentFor(visual);
    parent.setLocalPosition({0, 0, 0});
    // Measured as in play.
    std::vector<Renderer*> renderers;
    if (visual.textures()[0]) {
        renderers.push_back(_textureRenderer.get());
    } else {
        appendShownRenderers(parent.sceneObject(), renderers);
    }
    const Look look = lookMeasured(visual, boundsInSpaceOf(tr, renderers));
    parent.setPosition(tr.transformPoint(-look.centerOffset));
    if (auto* holder = tr.sceneObject().component<InteractableObjectHolder>();
        holder && holder->hasInteractableObject()) {
        holder->interactableObject().sortingDataDefault() = look.footprint;
    }
}

// lookOf has to come first: when it measures, it moves the visual parent to zero and leaves the
// renderers with freed materials. Showing the pictures and placing the parent afterwards puts both
// right.
void SpineCharacterClothingItem::applyLook(ItemVisual& visual, const ITracker& tracker) {
    const Look look = lookOf(visual);
    InteractableObjectBaseInit& init = owner();
    _usesSpineAnim = visual.kind() == ItemVisual::Case::UseSpine;
    showPictures(visual, tracker);
    // With a centre offset of (0.2, 0.5), the parent goes to (-0.2, -0.5) in the garment's space,
    // which brings the drawn centre to its origin.
    visualParentFor(visual).setPosition(init.transform().transformPoint(-look.centerOffset));
    footprintOf(init) = look.footprint;

    for (const auto& [forwarder, roles] : init.triggerForwarders()) {
        // The roles must equal Trashcan exactly; a forwarder with any other value is passed over.
        if (BoxCollider* box = roles == TriggerForwarderType::Trashcan ? boxOf(forwarder) : nullptr) {
            const Rect area = InteractableObjectBaseInit::CommonTrashcanColliderSizes(look.footprint);
            box->setSize(area.size());
            box->setOffset(area.center());
        }
    }
    // A garment must have an IDraggable, which is used unchecked, whereas the snapper holder and
    // the hand-held property are optional. Only the first of the draggable's forwarders is
    // resized.
    if (const auto handles = init.GetProperty<IDraggable>()->specificTriggerForwarders();
        handles && !handles->empty()) {
        resize(handles->front(), look.colliderSize);
    }
    if (const auto holder = GetSnapperHolder()) {
        fitStackHolder(*holder, look);
    }
    resize(_specificEquipClothingTriggerForwarder, look.colliderSize);
    if (const auto handHeld = init.GetProperty<IHandHeld>()) {
        resize(handHeld->GetSpecificTriggerForwarder(), look.colliderSize);
    }
}

// Fits the holder on which other items are stacked. The garment must also have an ICustomSnapper,
// which is used unchecked.
void SpineCharacterClothingItem::fitStackHolder(ICustomSnapperHolder& holder, const Look& look) const {
    InteractableObjectBaseInit& init = owner();
    Transform& stackPoint = holder.GetSnapParent();
    const auto stacksAs = stackingTypeOf(init.GetProperty<ICustomSnapper>()->snapTypeTables().defaultTypes);
    // The stack point moves only if the holder takes the stacking type and the garment itself
    // stacks by its bottom. It must also be a transform of its own, or setting its position would
    // move the whole garment.
    if (stackingTypeOf(holder.snapTypeTables().defaultTypes) && &stackPoint != &init.transform() && stacksAs &&
        stacksAs->snapOffset() == SnapOffset::BottomOffset) {
        if (SizeRestriction* restriction = holder.sizeRestriction(); restriction && restriction->hasXRestriction()) {
            // A folded width of 0.6 gives an extent of 0.3. Without folded data, a collider 0.5
            // wide gives 0.5 * 0.8 = 0.4.
            const Option<SortingData> folded = GetCustomSortingDataForSnapping(stacksAs.get(), &holder.GetInit());
            restriction->horizontalExtent =
                folded ? folded->collisionSize().x / 2 : look.colliderSize.x * STACK_EXTENT_WITHOUT_FOOTPRINT;
        }
        // For a footprint 0.5 high the point lies at y = 0.005. Its depth is kept.
        stackPoint.setLocalPosition(
            {0, look.footprint.collisionSize().y * STACK_POINT_HEIGHT, stackPoint.localPosition().z});
    }
    resize(holder.specificTriggerForwarder(), look.colliderSize / 2.f);
    // Only for a holder that belongs to another object. On the garment itself this would overwrite
    // the collision size that applyLook has just written.
    if (&holder.GetInit() != &init && _sortingDataForSnappingUsingFoldedVisual) {
        footprintOf(holder.GetInit()).setCollisionSize(_sortingDataForSnappingUsingFoldedVisual->collisionSize());
    }
}

} // namespace dv::game
