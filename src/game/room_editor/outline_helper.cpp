/*
 * Surrounds sprites, meshes, interface images and skeleton figures with tinted copies, each a
 * child of its original and set at an equal angle on a ring around it. BakeWithRenderers and Bake
 * both end in BakeAt, which handles the first three kinds, while BakeSkeletons makes echoes of
 * figures on the same kind of ring. The copies share a name prefix, by which later passes know
 * them and leave them out. Subscriptions keep the copies in place, ending with the copy or with
 * the tracker passed in; the end of that tracker stops the placing here but does not itself remove
 * a copy.
 */
#include "game/room_editor/outline_helper.h"

#include "core/text/strings.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/world_skeleton.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"

#include <cmath>
#include <numbers>

namespace dv::game {
namespace {

// The prefix is the only mark that tells a copy from an original. Copies hang under the objects
// they outline, so a later search of the children meets them, and without the mark a ring would
// get rings of its own.
constexpr auto COPY_NAME = "Outline_";
constexpr int OUTLINE_LAYER = 6;
// Looked up by name on the outline material, and passed over where its shader has no texture under
// that name. The same holds for the colours below.
constexpr std::array<PropertyId, 4> COPIED_TEXTURES{"_MainTex", "_MainTex2", "_MainTex3", "_PaletteTex"};
constexpr std::array<PropertyId, 8> COPIED_COLORS{"_Color1", "_Color2", "_Color3", "_Color4",
                                                  "_Color5", "_Color6", "_Color7", "_Color8"};
constexpr PropertyId COLOR_OVERLAY = "_ColorOverlay";

// A prefix test that heeds case: "Outline_" and "Outline_3" are copies, "outline_3" is not.
bool isCopy(const SceneObject& object) {
    return object.name().starts_with(COPY_NAME);
}

// A property with the right name but another type counts as absent, so callers may set a value of
// that type once this returns true.
bool hasPropertyOfType(const Material& material, PropertyId id, PropertyType type) {
    const Shader::Property* property = material.shader().findProperty(id);
    return property && property->type() == type;
}

/// Whether every page of the figure as it is posed now is drawn by a shader that takes the outline's colour.
bool takesOverlay(const WorldSkeleton& skeleton) {
    // The check for emptiness matters because all_of is true for an empty range: a figure that
    // draws nothing now would otherwise pass and be given a ring of echoes.
    const auto pieces = skeleton.mesh().pieces();
    return !pieces.empty() && std::ranges::all_of(pieces, [&skeleton](const SkeletonMesh::Piece& piece) {
        // A page without a material of its own is judged by the one that the whole skeleton
        // shares. One page that fails is enough to refuse the figure, since its part of the ring
        // would not take the colour.
        const Material& material = piece.page.material ? *piece.page.material : skeleton.sharedMaterial();
        return hasPropertyOfType(material, COLOR_OVERLAY, PropertyType::Color);
    });
}

/// Ends when either tracker does: the copy's own object, or the outline that returns it to its pool.
ITracker positioningTracker(SceneObject& copy, const ITracker& outlineTracker) {
    // A new tracker is handed to both parents, and whichever ends first ends it, and with it the
    // subscription made on it. Tracking only the outline would leave the callback running for a
    // copy destroyed early; tracking only the copy would keep moving one that is already back in
    // its pool.
    const DisposableTracker tracker;
    const Disposable ownEnd = tracker;
    kit::AsDisposableTracker(copy).Track(ownEnd);
    outlineTracker.Track(ownEnd);
    return tracker;
}

/// Keeps a sprite's or a mesh's copy on its ring, at the outlined object's depth, after every frame.
void placeOnRing(Transform& copy, Transform& commonParent, float zOffset, int count, int index, float thickness,
                 const ITracker& outlineTracker) {
    // Sets the world depth and leaves x and y alone: with the common parent at z 2 and a zOffset
    // of 0.1, the copy goes to z 2.101. Depth comes from the common parent, so the copies of an
    // object made of many parts share one depth, whatever the depth of each part.
    const auto depth = [&copy, &commonParent, zOffset] {
        copy.setPosition(WithZ(copy.position(), commonParent.position().z + zOffset + 0.001f));
    };
    // Gives the copy its depth at once, since the subscription below first acts at the next late
    // update. Until then the copy lies at its original's x and y.
    depth();
    // The callback runs long after this call returns, so it holds handles that can be tested and
    // not the references.
    const Handle<Transform> copyHandle(copy);
    const Handle<Transform> parentHandle(commonParent);
    kit::ASync::onLateUpdate().Subscribe(
        positioningTracker(copy.sceneObject(), outlineTracker),
        [copyHandle, parentHandle, zOffset, count, index, thickness] {
            if (!copyHandle || !parentHandle) {
                return;
            }
            // Read anew on each run, so the ring keeps its width in the world while the object
            // grows, shrinks or is flipped.
            const Vector3 scale = copyHandle->lossyScale();
            // While the object has shrunk to nothing, its ring has no place: the copy stays where it was.
            if (scale.x == 0 || scale.y == 0) {
                return;
            }
            // The check above has to come first, because CalcOffsets divides by both scales.
            const Vector2 offset = OutlineMonoHelper::CalcOffsets(count, thickness, index, Vector2(scale));
            // The order matters. Setting the local position puts the copy at its parent's own
            // depth, and the next line then replaces the world z; the other way round the depth
            // would be lost.
            copyHandle->setLocalPosition(Vector3(offset, 0));
            copyHandle->setPosition(WithZ(copyHandle->position(), parentHandle->position().z + zOffset + 0.001f));
        });
}

// Parents first and resets the local values after, so the copy lies exactly on its parent. Its
// local scale of 1 also makes its lossy scale that of the parent, which the ring offsets are
// worked out from.
SceneObject& newCopyUnder(SceneObject& parent) {
    SceneObject& copy = SceneObject::create(COPY_NAME);
    copy.setParent(&parent, Keep::Local);
    copy.transform().setLocalPosition({0, 0, 0});
    copy.transform().setLocalRotation({});
    copy.transform().setLocalScale({1, 1, 1});
    return copy;
}

} // namespace

// The offset is in the parent's local units, so it is divided by the scale that will multiply it
// again. With count 4, thickness 0.05 and scale (2, 1), index 0 gives (0.025, 0), which is 0.05 in
// the world, and index 1 gives about (0, 0.05). The absolute value lets a mirrored object through
// with a negative scale. Neither count nor a scale may be zero: the callers test the scale, and
// their loops do not get here with a count of 0.
Vector2 OutlineMonoHelper::CalcOffsets(int count, float thickness, int index, Vector2 lossyScale) {
    const float angle = static_cast<float>(index) * std::numbers::pi_v<float> * 2 / static_cast<float>(count);
    return {thickness * std::cos(angle) / std::abs(lossyScale.x), thickness * std::sin(angle) / std::abs(lossyScale.y)};
}

// Fills in this helper's own count, colour, materials and thicknesses; the caller chooses the
// objects, the depth, the pools and how long the copies are kept in place.
std::vector<OutlineRenderer>
OutlineMonoHelper::BakeWithRenderers(std::span<const OutlineRenderer> renderers, Transform& commonParent, float zOffset,
                                     const std::string& suffix, const Option<kit::ObjectPool<RawImage>>& imagesPool,
                                     const Option<kit::ObjectPool<SpriteRenderer>>& spriteRenderersPool,
                                     const ITracker& tracker) {
    return BakeAt(renderers, commonParent, zOffset, _count, _color, _outlineMaterial, _thickness, suffix,
                  _outlineMaterialRawImage, _outlineMaterialsMesh, _thicknessUI, imagesPool, spriteRenderersPool,
                  tracker);
}

// Every copy exists by the time this returns, in the order of the renderers and then of the ring.
// A sprite or mesh that is accepted adds count copies and an image count + 1, so one sprite and
// one image at count 10 give 21. Renderers that are gone or are copies themselves add nothing, so
// the result cannot be matched to the input by index.
std::vector<OutlineRenderer>
OutlineMonoHelper::BakeAt(std::span<const OutlineRenderer> renderers, Transform& commonParent, float zOffset, int count,
                          Color color, const Handle<Material>& outlineMaterialSr, float thickness, const std::string&,
                          const Handle<Material>& outlineMaterialRawImage,
                          std::span<const Handle<Material>> outlineMaterialsMesh, float thicknessUI,
                          const Option<kit::ObjectPool<RawImage>>& imagesPool,
                          const Option<kit::ObjectPool<SpriteRenderer>>& spriteRenderersPool, const ITracker& tracker) {
    std::vector<OutlineRenderer> copies;
    for (const OutlineRenderer& renderer : renderers) {
        if (const Handle<SpriteRenderer>* found = renderer.ifA()) {
            const Handle<SpriteRenderer>& sr = *found;
            if (!sr) {
                continue;
            }
            // Lowered first, so that "Eye_Cutout" and "eye_cutout" are both left out. The words
            // may stand anywhere in the name, which lets a sprite opt out by its name alone.
            const std::string name = ToLower(sr->sceneObject().name());
            if (name.find("cutout") != std::string::npos || name.find("_no_outline") != std::string::npos ||
                isCopy(sr->sceneObject())) {
                continue;
            }
            for (int i = 0; i < count; ++i) {
                SpriteRenderer* copy = nullptr;
                // A pooled renderer may have served another sprite before, so its name, parent,
                // transform and looks are all set again below rather than taken as new.
                if (spriteRenderersPool) {
                    copy = &spriteRenderersPool->get();
                    // A pooled object may come back under another name, and isCopy would then take
                    // it for an original.
                    copy->sceneObject().setName(COPY_NAME);
                } else {
                    copy = &SceneObject::create(COPY_NAME).addComponent<SpriteRenderer>();
                }
                SceneObject& object = copy->sceneObject();
                object.setLayer(OUTLINE_LAYER);
                object.setParent(&sr->sceneObject(), Keep::Local);
                object.transform().setLocalPosition({0, 0, 0});
                object.transform().setLocalRotation({});
                object.transform().setLocalScale({1, 1, 1});
                // These settings are taken once. Only the position is kept up afterwards, so a
                // sprite that changes its picture, flip or order needs a new bake for its ring to
                // follow.
                copy->setSprite(sr->sprite());
                copy->setSortingLayer(sr->sortingLayer());
                copy->setSortingOrder(sr->sortingOrder());
                copy->setFlipX(sr->flipX());
                copy->setFlipY(sr->flipY());
                copy->setMaskInteraction(sr->maskInteraction());
                copy->setDrawMode(sr->drawMode());
                copy->setSize(sr->size());
                copy->setColor(color);
                // All copies share the one material, since the tint goes through each renderer's
                // own colour.
                copy->setSharedMaterial(outlineMaterialSr);
                placeOnRing(object.transform(), commonParent, zOffset, count, i, thickness, tracker);
                copies.push_back(OutlineRenderer::FromA(Handle(*copy)));
            }
        } else if (const Handle<MeshRenderer>* foundMesh = renderer.ifB()) {
            const Handle<MeshRenderer>& mr = *foundMesh;
            // A mesh renderer that is switched off gets no ring, nor does one without a mesh to
            // copy.
            if (!mr || !mr->isEnabled() || isCopy(mr->sceneObject()) || !mr->mesh()) {
                continue;
            }
            // For each material of the mesh, the outline material of the same shader, with the mesh's pictures.
            std::vector<Handle<Material>> sources;
            // Runs in step with sources: entry m here is the outline for entry m there. Both are
            // filled together, only once a match is found, so a skipped material leaves no gap in
            // either.
            std::vector<Handle<Material>> outlines;
            for (const Handle<Material>& source : mr->sharedMaterials()) {
                if (!source) {
                    continue;
                }
                // The first outline material with the same shader name wins, and empty slots are
                // passed over. Sharing a shader is what lets the values be copied across by
                // property name below.
                const auto outline = std::ranges::find_if(outlineMaterialsMesh, [&](const Handle<Material>& candidate) {
                    return candidate && candidate->shader().name() == source->shader().name();
                });
                if (outline == outlineMaterialsMesh.end()) {
                    // Text is expected to have no match and is skipped without a word; any other
                    // mesh gets a warning. In both cases the material takes no part in the
                    // outline.
                    if (!mr->sceneObject().component<TextMesh>()) {
                        Log::Warning("MeshRenderer `" + mr->sceneObject().path() +
                                         "` uses a different shader than the outline material. Outline may not work "
                                         "correctly.",
                                     mr.get());
                    }
                    continue;
                }
                sources.push_back(source);
                outlines.push_back(*outline);
            }
            // With no material matched there is nothing to draw the copies with, so none are made.
            if (outlines.empty()) {
                continue;
            }
            for (int i = 0; i < count; ++i) {
                SceneObject& object = newCopyUnder(mr->sceneObject());
                auto& copy = object.addComponent<MeshRenderer>();
                copy.setMesh(mr->mesh());
                copy.setSortingLayer(mr->sortingLayer());
                copy.setSortingOrder(mr->sortingOrder());
                // The copies of the materials belong to the copy's renderer.
                copy.setSharedMaterials(outlines);
                // Has to follow setSharedMaterials, as these are the renderer's own versions of
                // the materials set there. Writing to the entries of outlines instead would change
                // the colour and pictures of every mesh that shares them.
                const std::vector<Handle<Material>> owned = copy.ownMaterials();
                for (std::size_t m = 0; m < owned.size(); ++m) {
                    Material& material = *owned[m];
                    const Material& source = *sources[m];
                    for (const PropertyId id : COPIED_TEXTURES) {
                        // The outline material is what gets written to, so its shader decides
                        // which properties are copied.
                        if (hasPropertyOfType(material, id, PropertyType::Texture)) {
                            material.properties().set(id, source.textureSlot(id));
                        }
                    }
                    for (const PropertyId id : COPIED_COLORS) {
                        if (hasPropertyOfType(material, id, PropertyType::Color)) {
                            material.setColor(id, source.color(id));
                        }
                    }
                    // The hue is the outline's and the alpha is the outline material's own: a
                    // colour of (1, 0, 0, 1) with a material alpha of 0.8 gives (1, 0, 0, 0.8).
                    // This way the material decides how strongly the tint covers the picture.
                    if (hasPropertyOfType(source, COLOR_OVERLAY, PropertyType::Color)) {
                        material.setColor(COLOR_OVERLAY, color.withAlpha(outlines[m]->color(COLOR_OVERLAY).a));
                    }
                }
                placeOnRing(object.transform(), commonParent, zOffset, count, i, thickness, tracker);
                copies.push_back(OutlineRenderer::FromB(Handle(copy)));
            }
        } else if (const Handle<RawImage>* foundImage = renderer.ifC()) {
            const Handle<RawImage>& raw = *foundImage;
            if (!raw || isCopy(raw->sceneObject())) {
                continue;
            }
            // One more copy than the ring: the image itself, drawn again over its outline.
            for (int i = 0; i <= count; ++i) {
                RawImage* copy = nullptr;
                // As with sprites, a pooled image gets its name back and has its parent, rotation,
                // scale and picture set again.
                if (imagesPool) {
                    copy = &imagesPool->get();
                    copy->sceneObject().setName(COPY_NAME);
                } else {
                    SceneObject& object = SceneObject::create(COPY_NAME);
                    object.setLayer(OUTLINE_LAYER);
                    copy = &object.addComponent<RawImage>();
                }
                SceneObject& object = copy->sceneObject();
                object.setParent(&raw->sceneObject(), Keep::Local);
                object.transform().setLocalRotation({});
                object.transform().setLocalScale({1, 1, 1});
                copy->setTexture(raw->texture());
                copy->setUvRect(raw->uvRect());
                // With count 10, indexes 0 to 9 make the ring and 10 is the picture, with its own
                // material and no tint.
                const bool isTheImage = i == count;
                copy->setColor(isTheImage ? Color::white() : color);
                copy->setMaterial(isTheImage ? raw->material() : outlineMaterialRawImage);
                // Anchored to all four sides with no margin, so the copy takes the image's size
                // and follows it when that changes. An object without a rectangle is not placed on
                // the ring.
                if (UiRect* rect = object.component<UiRect>()) {
                    rect->setOffsetMin({0, 0});
                    rect->setOffsetMax({0, 0});
                    rect->setAnchors(Anchors::fill());
                    rect->setPivot({0.5f, 0.5f});
                    const Handle<UiRect> rectHandle(*rect);
                    const Handle<Transform> copyTransform(object.transform());
                    // Images are placed by anchored position and with thicknessUI, a width apart
                    // from the one for sprites and meshes. The common parent and zOffset have no
                    // effect on them, as no depth is set here.
                    kit::ASync::onUpdate().Subscribe(positioningTracker(object, tracker),
                                                     [rectHandle, copyTransform, isTheImage, count, i, thicknessUI] {
                                                         if (!rectHandle || !copyTransform) {
                                                             return;
                                                         }
                                                         const Vector3 scale = copyTransform->lossyScale();
                                                         // The picture stays in the middle at any scale; only
                                                         // the ring has to wait while the scale is zero.
                                                         if (isTheImage) {
                                                             rectHandle->setAnchoredPosition({0, 0});
                                                         } else if (scale.x != 0 && scale.y != 0) {
                                                             rectHandle->setAnchoredPosition(
                                                                 CalcOffsets(count, thicknessUI, i, Vector2(scale)));
                                                         }
                                                     });
                }
                copies.push_back(OutlineRenderer::FromC(Handle(*copy)));
            }
        }
    }
    return copies;
}

// Leaves out figures that are gone, are copies or fail takesOverlay. That last test looks at the
// pose at the moment of the call, so a figure refused now may pass in a later call. Each accepted
// figure adds as many echoes as this helper's count.
std::vector<Handle<SkeletonEcho>> OutlineMonoHelper::BakeSkeletons(std::span<const Handle<WorldSkeleton>> skeletons,
                                                                   Transform& commonParent, float zOffset, Color color,
                                                                   const ITracker& tracker) const {
    std::vector<Handle<SkeletonEcho>> echoes;
    for (const Handle<WorldSkeleton>& skeleton : skeletons) {
        if (!skeleton || isCopy(skeleton->sceneObject()) || !takesOverlay(*skeleton)) {
            continue;
        }
        for (int i = 0; i < _count; ++i) {
            SceneObject& object = newCopyUnder(skeleton->sceneObject());
            object.setLayer(OUTLINE_LAYER);
            auto& echo = object.addComponent<SkeletonEcho>();
            echo.echo(*skeleton);
            echo.setSortingLayer(skeleton->sortingLayer());
            echo.setSortingOrder(skeleton->sortingOrder());
            // Set on the echo's own properties, so the figure's material keeps its colour. The
            // alpha is forced to 1, whatever the alpha of the colour passed in.
            echo.properties().setColor(COLOR_OVERLAY, color.withAlpha(1));
            placeOnRing(object.transform(), commonParent, zOffset, _count, i, _thickness, tracker);
            echoes.emplace_back(echo);
        }
    }
    return echoes;
}

// Clears away the copies directly under this object and under its listed sprites before making new
// ones, so that baking again does not pile up rings on them.
void OutlineMonoHelper::Bake() {
    // Gathered first and destroyed after the walk, so the child indexes hold still while they are
    // being counted through.
    std::vector<SceneObject*> stale;
    const auto collect = [&stale](SceneObject& parent) {
        for (int i = 0; i < parent.childCount(); ++i) {
            if (isCopy(parent.child(i))) {
                stale.push_back(&parent.child(i));
            }
        }
    };
    collect(sceneObject());
    for (const Handle<SpriteRenderer>& renderer : _renderers) {
        if (renderer) {
            collect(renderer->sceneObject());
        }
    }
    for (SceneObject* object : stale) {
        object->destroy();
    }
    std::vector<OutlineRenderer> renderers;
    for (const Handle<SpriteRenderer>& renderer : _renderers) {
        renderers.push_back(OutlineRenderer::FromA(renderer));
    }
    for (const Handle<MeshRenderer>& renderer : _meshRenderers) {
        renderers.push_back(OutlineRenderer::FromB(renderer));
    }
    // The copies take their depth from this object, with no offset. They come from no pool, and
    // their placing lasts as long as this component.
    BakeAt(renderers, transform(), 0, _count, _color, _outlineMaterial, _thickness, "", _outlineMaterialRawImage,
           _outlineMaterialsMesh, _thicknessUI, None, None, kit::AsDisposableTracker(*this));
}

// Walks the whole tree with a stack, this object included, and replaces both lists. Copies from an
// earlier bake are listed too, but BakeAt passes over them.
void OutlineMonoHelper::Reset() {
    _renderers.clear();
    _meshRenderers.clear();
    std::vector<SceneObject*> pending{&sceneObject()};
    while (!pending.empty()) {
        SceneObject& object = *pending.back();
        pending.pop_back();
        if (auto* sprite = object.component<SpriteRenderer>()) {
            _renderers.push_back(Handle(*sprite));
        }
        if (auto* mesh = object.component<MeshRenderer>()) {
            _meshRenderers.push_back(Handle(*mesh));
        }
        // Pushed last to first, so the first child is popped first and the lists follow the order
        // of the tree: A with children B and C gives A, B, whatever is under B, then C.
        for (int i = object.childCount() - 1; i >= 0; --i) {
            pending.push_back(&object.child(i));
        }
    }
}

} // namespace dv::game
