/*
 * Draws an object's surfaces in chosen paints and carries the choice through saves. The property
 * holds one shared state that maps asset sets to a paint and a palette index; it is replaced as a
 * whole and not edited in place. Setting a state stores it, builds its save record, tells the
 * watchers and passes each surface the part for its set. A surface ends what its last paint set
 * up, rebuilds mesh and material, and then follows two kinds of overlay, which are drawn by the
 * same code on child objects. Loading a save turns ids back into assets and falls back to
 * defaults.
 */
#include "game/room_editor/paintable.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/figures/textures_provider.h"
#include "game/house/paint_effect.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/polygons/line_renderer_contours.h"
#include "game/saving/record_json.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

// These keys are shared by ReadFromJObject and WriteToJObject and are part of the save format. If
// one changes, records written before read as empty and the object falls back to default paints.
constexpr std::string_view DATA_KEY = "d";
constexpr std::string_view SET_KEY = "Key";
constexpr std::string_view VALUE_KEY = "Value";
constexpr std::string_view PALETTE_KEY = "p";
constexpr std::string_view ASSET_KEY = "i";

using StateMap = OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, PaintableUsingSpinePaletteEntryState>;

// None means that the paint has no palette, which later code tells apart from a palette whose
// index is missing.
Option<TovoAnimationColorsPaletteIndex> defaultOrRandomIndex(const PaintableUsingSpinePaletteAsset& asset) {
    if (!asset.palette()) {
        return None;
    }
    return Some(asset.palette()->randomEntryOrDefaultIdx());
}

// A choice without a surface id or an effect. A surface given such a state draws its regular look
// and follows the temporary overlay, but no spreading paint.
PaintableUsingSpinePaletteEntryState plainState(Option<TovoAnimationColorsPaletteIndex> index,
                                                Handle<PaintableUsingSpinePaletteAsset> asset) {
    return {std::move(index), std::move(asset), None, {}};
}

} // namespace

void PaintableUsingSpinePaletteAssetsSingleSavableEntry::describe(
    TypeBuilder<PaintableUsingSpinePaletteAssetsSingleSavableEntry>& type) {
    type.field("assets", &PaintableUsingSpinePaletteAssetsSingleSavableEntry::assets).notNull();
    type.field("asset", &PaintableUsingSpinePaletteAssetsSingleSavableEntry::asset).notNull();
    type.field("paletteIndex", &PaintableUsingSpinePaletteAssetsSingleSavableEntry::paletteIndex);
}

// The entry

namespace {

// The contour colour returned when a palette cannot supply one; the reason is logged each time.
constexpr Color MAGENTA{1, 0, 1, 1};
constexpr std::array<PropertyId, 3> MAIN_TEXTURES{"_MainTex", "_MainTex2", "_MainTex3"};
constexpr PropertyId UV_MULTI = "_UvMulti";
constexpr PropertyId ASPECT_RATIO = "_AspectRatio";
constexpr PropertyId PAINT_ID = "_PaintId";

std::string nameOf(const Handle<PaintableUsingSpinePaletteUseTypeAsset>& useType) {
    return useType ? useType->name() : "null";
}

bool hasPropertyOfType(const Material& material, PropertyId id, PropertyType type) {
    const Shader::Property* property = material.shader().findProperty(id);
    return property && property->type() == type;
}

} // namespace

void PaintableUsingSpinePaletteEntry::Vertex::describe(TypeBuilder<Vertex>& type) {
    type.field("_transform", &Vertex::_transform).notNull();
    type.field("_uvX", &Vertex::uvX);
    type.field("_uvY", &Vertex::uvY);
}

// Each coordinate is a fixed number or the distance from a given transform to this vertex,
// measured in world x and y with z left out. From a source at (1, 0) to a vertex at (4, 4) it is
// 5. With either transform missing it is 0.
Vector2 PaintableUsingSpinePaletteEntry::Vertex::uv() const {
    const auto coordinate = [this](const UvSource& source) {
        if (const float* number = source.ifRight()) {
            return *number;
        }
        const Handle<Transform>& from = *source.ifLeft();
        if (!from || !_transform) {
            return 0.f;
        }
        return glm::distance(Vector2(from->position()), Vector2(_transform->position()));
    };
    return {coordinate(uvX), coordinate(uvY)};
}

void PaintableUsingSpinePaletteEntry::Triangle::describe(TypeBuilder<Triangle>& type) {
    type.field("_a", &Triangle::_a);
    type.field("_b", &Triangle::_b);
    type.field("_c", &Triangle::_c);
}

void PaintableUsingSpinePaletteEntry::LineContourSettings::describe(TypeBuilder<LineContourSettings>& type) {
    type.field("_contour", &LineContourSettings::_contour).notNull();
    type.field("_lineWidth", &LineContourSettings::_lineWidth).nonZero();
    type.field("_loop", &LineContourSettings::_loop);
    type.field("_offsetVertices", &LineContourSettings::_offsetVertices);
    type.field("_verticesIndices", &LineContourSettings::_verticesIndices).nonEmpty();
    type.field("_colorChannelId", &LineContourSettings::_colorChannelId);
}

void PaintableUsingSpinePaletteEntry::describe(TypeBuilder<PaintableUsingSpinePaletteEntry>& type) {
    type.field("_assets", &PaintableUsingSpinePaletteEntry::_assets).notNull();
    type.field("_useType", &PaintableUsingSpinePaletteEntry::_useType).notNull();
    type.field("_sourceMaterialOverride", &PaintableUsingSpinePaletteEntry::_sourceMaterialOverride);
    type.field("_meshRenderer", &PaintableUsingSpinePaletteEntry::_meshRenderer).notNull();
    type.field("_keepAspectRatio", &PaintableUsingSpinePaletteEntry::_keepAspectRatio);
    type.field("_zOffset", &PaintableUsingSpinePaletteEntry::_zOffset);
    type.field("_vertices", &PaintableUsingSpinePaletteEntry::_vertices).notNull().nonEmpty();
    type.field("_triangles", &PaintableUsingSpinePaletteEntry::_triangles).notNull().nonEmpty();
    type.field("_contours", &PaintableUsingSpinePaletteEntry::_contours).notNull();
}

void PaintableUsingSpinePaletteEntry::Reset() {
    _meshRenderer = Handle(sceneObject().ensureComponent<MeshRenderer>());
}

// Shows a new choice on this surface. The arguments are kept in fields because the look is redrawn
// later without a new call, when an overlay goes away. The regular look is drawn before the
// overlays are followed, so that an overlay's contour colours are not painted over.
void PaintableUsingSpinePaletteEntry::Apply(const PaintableUsingSpinePaletteEntryState& state, bool forScreenshot,
                                            const ITracker& wholeItemTracker,
                                            const MaterialReplacements* materialReplace) {
    // What the last paint set up ends first: its overlays go, and its look is drawn once more.
    if (!_applyTracker) {
        // Made and tied to the item's tracker on the first call; later calls reuse it, whatever
        // tracker they pass. It is disposed and filled again with each paint, so its end always
        // concerns the last paint alone.
        _applyTracker.emplace();
        wholeItemTracker.Track(*_applyTracker);
    }
    // Disposing runs the clean-up of old overlays, which calls DoRegular and so still draws from
    // the old fields. It has to come before the follow calls below, as they register with this
    // same tracker and would be ended at once.
    _applyTracker->Dispose();
    _applied = state;
    _appliedForScreenshot = forScreenshot;
    _materialReplace = materialReplace;
    DoRegular();
    if (state.paintEffectInitOpt && state.paintableIdx) {
        FollowPaintEffect(*state.paintEffectInitOpt, *state.paintableIdx, *_applyTracker);
    }
    FollowTempOverlay(*_applyTracker);
}

void PaintableUsingSpinePaletteEntry::onDestroy() {
    // The tracker of the whole item may outlive this surface, or be let go without ending what it holds; the overlays
    // and the watches of the last paint end with the surface in any case.
    if (_applyTracker) {
        _applyTracker->Dispose();
    }
}

// Draws the set's default paint without a state from the property. Loading may fail by throwing or
// by returning nothing; in both cases the asset stays empty, the error names it, and the surface
// is left as it was.
void PaintableUsingSpinePaletteEntry::ApplyFirstAvailablePalette(IBundleCache& bundleCache, bool forScreenshot,
                                                                 const ITracker& wholeItemTracker) {
    if (!_assets) {
        return;
    }
    Handle<PaintableUsingSpinePaletteAsset> asset;
    try {
        asset = bundleCache.Load(_assets->defaultAsset());
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    if (!asset) {
        Log::Error("Failed to load " + _assets->defaultAsset().ToString(), this);
        return;
    }
    Apply({defaultOrRandomIndex(*asset), asset, None, {}}, forScreenshot, wholeItemTracker, nullptr);
}

// Draws the stored choice again from scratch, so it can be called at any time and does nothing
// before the first Apply. The mesh is made once and reused. It is cleared before drawing, so a
// paint that cannot be drawn leaves no old shape behind.
void PaintableUsingSpinePaletteEntry::DoRegular() {
    if (!_applied || !_applied->asset || !_meshRenderer) {
        return;
    }
    if (!_ownMesh) {
        _ownMesh = makeOwned<Mesh>();
    }
    _ownMesh->clear();
    _meshRenderer->setMesh(_ownMesh.handle());
    // The regular look never carries the surface id: only the spreading paint does.
    DoAsset(*_ownMesh, *_meshRenderer, {_applied->asset.get(), &_applied->index, None, None, 0, true});
}

// A paint holds one entry per use type, and the surface picks the one for its own. If there is
// none, mesh and material are not touched; in the regular look the mesh is already empty by then,
// so the surface shows nothing.
void PaintableUsingSpinePaletteEntry::DoAsset(Mesh& mesh, MeshRenderer& meshRenderer, const Look& look) {
    if (const PaintableUsingSpinePaletteAsset::Entry* entry = look.asset->entryFor(_useType)) {
        DoAssetWithEntry(mesh, meshRenderer, look, *entry);
        return;
    }
    Log::Error("Asset `" + look.asset->name() + "` does not have an entry for use type `" + nameOf(_useType) +
                   "` used by PaintableUsingSpinePaletteEntry `" + sceneObject().name() + "`.",
               this);
}

// Fills the given renderer and mesh for one look, be it the surface itself or an overlay. The
// material comes first because its shader decides where colours and picture placement go, into the
// material or into the vertices. The contours come last and belong to the surface, even when an
// overlay is drawn.
void PaintableUsingSpinePaletteEntry::DoAssetWithEntry(Mesh& mesh, MeshRenderer& meshRenderer, const Look& look,
                                                       const PaintableUsingSpinePaletteAsset::Entry& entry) {
    const PaintableUsingSpinePaletteAsset& asset = *look.asset;
    const TexturesProviderForTovo* texture = entry.texture().get();
    if (texture && !texture->splitResultTextures()) {
        Log::Error("Texture for entry `" + nameOf(_useType) + "` in asset `" + asset.name() +
                       "` is not properly set up (SplitResultTextures is false).",
                   this);
    }

    // The copy belongs to the renderer, which lets go of the one before.
    Handle<Material> source = _sourceMaterialOverride ? _sourceMaterialOverride : entry.sourceMaterial();
    // Replacements are looked up by the material chosen so far, so where an override is set, the
    // map has to name the override and not the paint's own material.
    if (_materialReplace && source) {
        if (const Handle<Material>* replacement = _materialReplace->find(source)) {
            source = *replacement;
        }
    }
    // The shared material is set first so that the renderer's own copy is made from it. All values
    // below go into that copy, and other users of the source keep theirs.
    meshRenderer.setSharedMaterial(source);
    Material& material = meshRenderer.ownMaterial();

    if (look.useSingleColorOpt) {
        for (const ColorEntry::ChannelId channel : ColorEntry::CHANNELS) {
            material.setColor(ColorEntry::shaderPropName(channel), *look.useSingleColorOpt);
        }
    } else if (asset.palette()) {
        // The look holds a pointer to an optional index: one star gives the option, two give the
        // index. The pointer must be set even when there is no index. A missing index is logged,
        // and drawing goes on with the colours of the source material.
        if (*look.paletteIndexOpt) {
            asset.palette()->ApplyPalette(**look.paletteIndexOpt, material);
        } else {
            Log::Error("No palette index provided to PaintableUsingSpinePaletteEntry `" + sceneObject().name() +
                           "` while asset `" + asset.name() + "` for mesh requires it.",
                       this);
        }
    }

    std::array<Handle<Sprite>, 3> sprites{};
    if (texture) {
        sprites = {texture->sprite(), texture->sprite2(), texture->sprite3()};
    }
    // Slots without a sprite are removed, so a texture copied from the source material does not
    // show through.
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (sprites[i]) {
            material.properties().set(MAIN_TEXTURES[i], TextureSlot::of(*sprites[i]));
        } else {
            material.properties().remove(MAIN_TEXTURES[i]);
        }
    }
    // A shader that reads the vertices' channels takes the first two colours from there, and where the picture lies on
    // its page: pieces whose pictures share a page then draw with one material whatever their colours, and share a
    // draw call. A picture with copies on other pages keeps its slot, from which the page that the frame draws anyway
    // is chosen, and the vertices then place it nowhere else.
    const bool inVertices = material.shader().readsChannels();
    std::array<Vector4, 2> vertexColors{};
    Vector4 placement(1, 1, 0, 0);
    if (inVertices) {
        // The colours must be read before the next loop takes them off the material. Left there,
        // they would make materials differ that now differ in their vertices alone.
        for (std::size_t i = 0; i < vertexColors.size(); ++i) {
            const Color color = material.color(ColorEntry::shaderPropName(ColorEntry::CHANNELS[i]));
            vertexColors[i] = Vector4(color.r, color.g, color.b, color.a);
        }
        for (const ColorEntry::ChannelId channel : ColorEntry::CHANNELS) {
            material.properties().remove(ColorEntry::shaderPropName(channel));
        }
        // Moves the picture's place from the slot to the vertices. For a picture on the right half
        // of its page, scale (0.5, 1) and offset (0.5, 0), the placement is (0.5, 1, 0.5, 0) and
        // the slot keeps the bare texture. Otherwise the placement stays (1, 1, 0, 0), which
        // changes nothing.
        if (const TextureSlot slot = material.textureSlot(MAIN_TEXTURES[0]); slot.texture && slot.copies.empty()) {
            placement = Vector4(slot.scale, slot.offset);
            material.properties().set(MAIN_TEXTURES[0], TextureSlot{.texture = slot.texture});
        }
    }
    // Values that the shader does not declare would only keep apart renderers that draw alike.
    const float m = _appliedForScreenshot ? asset.uvMultiScreenshot() : asset.uvMulti();
    if (material.hasProperty(UV_MULTI)) {
        material.setFloat(UV_MULTI, m);
    }
    const Vector2 region = texture ? texture->regionSize() : Vector2(1, 1);
    // Height over width: a region of 200 by 100 gives 0.5. Without a texture it is 1, and a width
    // of zero gives 0 instead of a division by zero.
    if (material.hasProperty(ASPECT_RATIO)) {
        material.setFloat(ASPECT_RATIO, region.x == 0 ? 0 : region.y / region.x);
    }
    // Just the spreading paint brings an id. The property's type is checked because the name alone
    // does not say that the shader takes a number there.
    if (look.paintableWallIdx) {
        if (hasPropertyOfType(material, PAINT_ID, PropertyType::Float) ||
            hasPropertyOfType(material, PAINT_ID, PropertyType::Int)) {
            material.setInt(PAINT_ID, *look.paintableWallIdx);
        } else {
            Log::Error("Material " + material.name() + " does not have _PaintId property, but PaintableWallIdx was " +
                       "provided.");
        }
    }

    // One region of the picture keeps its proportions along the surface.
    Vector2 pixels{1, 1};
    for (const Handle<Sprite>& sprite : sprites) {
        if (sprite) {
            pixels = sprite->pixelSize();
            break;
        }
    }
    // The picture's width is shared by as many areas as have an offset, at least one. A picture of
    // 400 by 100 with two areas has regions 200 wide, so the factor below is 2: one step along u
    // and two along v then both cover 200 pixels.
    const int areas = texture ? static_cast<int>(texture->firstFourPalettesUvxOffset().isSome()) +
                                    static_cast<int>(texture->secondFourPalettesUvxOffset().isSome()) +
                                    static_cast<int>(texture->detailsUvxOffset().isSome())
                              : 0;
    const float g =
        _keepAspectRatio && pixels.y != 0 ? (pixels.x / static_cast<float>(std::max(areas, 1))) / pixels.y : 1;

    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    const Matrix4 toRenderer = meshRenderer.transform().worldToLocal();
    for (const Vertex& vertex : _vertices) {
        const Vector2 uv = vertex.uv();
        // With a multiplier of 0.5, a factor of 2 and the coordinates (4, 3), this gives (2, 3).
        const Vector2 scaled{m * uv.x, g * m * uv.y};
        uvs.push_back(texture ? texture->RemapAndEncodeUvs(scaled, {}) : scaled);
        // The vertex transforms may sit anywhere in the scene, so they go through world space into
        // the renderer's. A missing one counts as the world origin and is not skipped, since the
        // triangles refer to vertices by number. The offsets are added afterwards, along the
        // renderer's own z.
        const Vector3 world = vertex._transform ? vertex._transform->position() : Vector3(0);
        positions.push_back(Vector3(toRenderer * Vector4(world, 1)) + Vector3(0, 0, _zOffset + look.zOffset));
    }
    std::vector<int> indices;
    for (const Triangle& triangle : _triangles) {
        indices.insert(indices.end(), {triangle._a, triangle._b, triangle._c});
    }
    mesh.clear();
    mesh.setPositions(positions);
    mesh.setTriangles(indices);
    // Channel 0 holds the coordinates and the mark, 1 and 2 the first two colours, 3 the
    // placement. The last three have the same value at each vertex, as the whole mesh has one
    // paint. Other shaders get plain coordinates and read the rest from the material.
    if (inVertices) {
        // The third coordinate says that the vertices bring the colours and the placement.
        std::vector<Vector4> marked;
        for (const Vector2& uv : uvs) {
            marked.emplace_back(uv, 1, 0);
        }
        mesh.setChannel(0, marked);
        for (std::size_t i = 0; i < vertexColors.size(); ++i) {
            mesh.setChannel(i + 1, std::vector(uvs.size(), vertexColors[i]));
        }
        mesh.setChannel(3, std::vector(uvs.size(), placement));
    } else {
        mesh.setChannel(0, uvs);
    }

    // A look without an outline leaves the contours as the last one coloured them. An early
    // spreading paint uses this to keep the old outline.
    if (!look.doOutline) {
        return;
    }
    for (const LineContourSettings& settings : _contours) {
        if (!settings._contour) {
            continue;
        }
        std::vector<LineRendererContours::Vertex> points;
        // Indices outside the vertex list are left out, and the contour joins the points that
        // remain.
        for (const int index : settings._verticesIndices) {
            if (index >= 0 && index < static_cast<int>(_vertices.size())) {
                points.push_back(LineRendererContours::Vertex::Left(_vertices[index]._transform));
            }
        }
        settings._contour->SetVertices(std::move(points));
        settings._contour->CreateLocalContoursV2(
            settings._lineWidth, settings._loop,
            static_cast<LineRendererContours::OffsetVertices>(settings._offsetVertices), {0, 0, _zOffset - 0.01f});
        Color color;
        // In order of preference: the overlay's colour darkened to 70 percent with its alpha kept,
        // so (1, 0.5, 0) becomes (0.7, 0.35, 0); then the fixed colour of the contour; then the
        // paint's colour for the contour's channel.
        if (look.useSingleColorOpt) {
            const Color& single = *look.useSingleColorOpt;
            color = {0.7f * single.r, 0.7f * single.g, 0.7f * single.b, single.a};
        } else if (const Color* fixed = settings._colorChannelId.ifRight()) {
            color = *fixed;
        } else {
            color = FindContourColor(asset, *look.paletteIndexOpt, *settings._colorChannelId.ifLeft(), *this);
        }
        LineRenderer& line = settings._contour->contour();
        line.setStartColor(color);
        line.setEndColor(color);
    }
}

// A paint without a palette has one outline colour of its own, whatever the channel. With a
// palette, a missing index and an index the palette does not know are logged apart and both give
// magenta. The component passed in serves the messages alone.
Color PaintableUsingSpinePaletteEntry::FindContourColor(const PaintableUsingSpinePaletteAsset& asset,
                                                        const Option<TovoAnimationColorsPaletteIndex>& paletteIndexOpt,
                                                        ChannelId channelId, const Component& logScope) {
    const Handle<TovoAnimationColorsPalette>& palette = asset.palette();
    if (!palette) {
        return asset.outlineColor();
    }
    if (!paletteIndexOpt) {
        Log::Error("No palette index provided to PaintableUsingSpinePaletteEntry `" + logScope.sceneObject().name() +
                       "` while asset `" + asset.name() + "` requires it for contour color.",
                   &logScope);
        return MAGENTA;
    }
    if (const ColorEntry* colors = palette->Get(*paletteIndexOpt)) {
        return colors->GetColor(channelId);
    }
    Log::Error("Palette index `" + paletteIndexOpt->paletteId() + "` provided to PaintableUsingSpinePaletteEntry `" +
                   logScope.sceneObject().name() + "` is not valid for palette `" + palette->name() +
                   "` used by asset `" + asset.name() + "`.",
               &logScope);
    return MAGENTA;
}

// Makes a child object with its own renderer and empty mesh, for the caller to fill. The tracker
// decides how long it lives: its end destroys the child, frees the mesh and draws the surface's
// regular look again. Callers should keep just the handles and test them.
std::pair<Handle<MeshRenderer>, Handle<Mesh>> PaintableUsingSpinePaletteEntry::CreateOverlay(const std::string& name,
                                                                                             const ITracker& tracker) {
    SceneObject& child = SceneObject::create(name);
    child.setParent(&sceneObject(), Keep::World);
    child.transform().setLocalPosition({0, 0, 0});
    auto& renderer = child.addComponent<MeshRenderer>();
    // The overlay sorts like the surface it covers, so the z offset of its look is what sets the
    // two apart.
    if (_meshRenderer) {
        renderer.setSortingLayer(_meshRenderer->sortingLayer());
        renderer.setSortingOrder(_meshRenderer->sortingOrder());
    }
    // The mesh lives as long as the overlay, and the renderer owns its material.
    auto mesh = std::make_shared<Owned<Mesh>>(makeOwned<Mesh>());
    renderer.setMesh(mesh->handle());
    const Handle<SceneObject> childHandle(child);
    const Handle<PaintableUsingSpinePaletteEntry> self(*this);
    tracker.Track([childHandle, self, mesh]() mutable {
        // Noted before the child is destroyed, as the handle is empty afterwards. If the child was
        // already gone, for instance with its scene, nothing is redrawn.
        const bool wasShown = static_cast<bool>(childHandle);
        if (childHandle) {
            childHandle->destroy();
        }
        mesh.reset();
        // The overlay may have recoloured the contours, which belong to the surface.
        if (wasShown && self) {
            self->DoRegular();
        }
    });
    return {Handle(renderer), mesh->handle()};
}

// Shows the new paint spreading over the old one while the effect runs a paint under this
// surface's id. Entries for other ids are ignored. The overlay belongs to the tracker of the
// current value, so it goes when that tracker ends, and its clean-up brings back the regular look.
void PaintableUsingSpinePaletteEntry::FollowPaintEffect(RoomEditorPaintEffectInit& effect, int paintId,
                                                        const ITracker& tracker) {
    const Handle<PaintableUsingSpinePaletteEntry> self(*this);
    const Handle<RoomEditorPaintEffectInit> effectHandle(effect);
    effect.currentlyRunningEntries.SubscribeWithSubTracker(
        tracker, [self, effectHandle, paintId](const OrderedMap<int, RoomEditorRunningPaint>& running,
                                               const ITracker& valueTracker) {
            const RoomEditorRunningPaint* paint = running.find(paintId);
            if (!self || !effectHandle || !paint || !paint->first) {
                return;
            }
            const auto [renderer, mesh] = self->CreateOverlay("PaintEffect", valueTracker);
            // Copied because the inner callback runs after this one has returned, and the look
            // points at the index inside the copy.
            const RoomEditorRunningPaint shown = *paint;
            // The contours take the new paint's colour once the radius is above 3; at exactly 3
            // they still have the old one.
            effectHandle->paintRadiusRx.Map([](float radius) { return radius > 3; })
                .Subscribe(valueTracker, [self, renderer, mesh, shown, paintId](bool outlined) {
                    if (self && renderer && mesh) {
                        self->DoAsset(*mesh, *renderer,
                                      {shown.first.get(), &shown.second, None, Some(paintId), -0.01f, outlined});
                    }
                });
        });
}

// Covers the surface with one flat colour for as long as the value is set. The overlay brings a
// paint and a colour, but material and pictures come from the paint applied now, so without one,
// or with one that has no entries, nothing is shown.
void PaintableUsingSpinePaletteEntry::FollowTempOverlay(const ITracker& tracker) {
    const Handle<PaintableUsingSpinePaletteEntry> self(*this);
    tempOverlayRx.SubscribeWithSubTracker(
        tracker, [self](const Option<std::pair<Handle<PaintableUsingSpinePaletteAsset>, Color>>& overlay,
                        const ITracker& valueTracker) {
            if (!self || !overlay || !overlay->first || !self->_applied || !self->_applied->asset ||
                self->_applied->asset->entries().empty()) {
                return;
            }
            const auto [renderer, mesh] = self->CreateOverlay("TempEffect", valueTracker);
            // The pictures and material of the paint shown, in the overlay's single colour.
            static const Option<TovoAnimationColorsPaletteIndex> noIndex;
            // Goes past DoAsset on purpose: no entry for the use type is looked up, neither in the
            // overlay's paint nor in the applied one, whose first entry serves. The empty index is
            // not read, since the single colour takes its place for the surface and the contours.
            self->DoAssetWithEntry(*mesh, *renderer,
                                   {overlay->first.get(), &noIndex, overlay->second, None, -0.01f, true},
                                   self->_applied->asset->entries().front());
        });
}

// The property

void PaintableUsingSpinePalette::describe(TypeBuilder<PaintableUsingSpinePalette>& type) {
    type.field("_entries", &PaintableUsingSpinePalette::_entries).notNull();
}

// A state set earlier, for instance from a save, is kept; without this test it would be replaced
// by a default one.
void PaintableUsingSpinePalette::PostLoadInit(const PostLoadInitCommonArgs&) {
    if (!_state) {
        SetDefaultStateAndApplyIfDifferent(owner().bundleCache(), false, owner().sceneObjectTracker());
    }
}

// Not a plain getter: the first call without a state chooses, stores and draws the default one.
// The result is not null.
auto PaintableUsingSpinePalette::GetCurrentState(IBundleCache& bundleCache, bool forScreenshot,
                                                 const ITracker& wholeItemTracker) -> EntriesStatePtr {
    if (_state) {
        return _state;
    }
    return SetDefaultStateAndApplyIfDifferent(bundleCache, forScreenshot, wholeItemTracker);
}

// Chooses the default paint of each set and a default or random colour from its palette. The
// choice is stored, so a random colour stays the same for later callers. A set whose default asset
// does not load gets no entry, and Apply then logs its surfaces and skips them.
auto PaintableUsingSpinePalette::SetDefaultStateAndApplyIfDifferent(IBundleCache& bundleCache, bool forScreenshot,
                                                                    const ITracker& wholeItemTracker)
    -> EntriesStatePtr {
    StateMap states;
    for (const Handle<PaintableUsingSpinePaletteAssets>& set : distinctSets()) {
        if (const auto asset = bundleCache.Load(set->defaultAsset())) {
            states.set(set, plainState(defaultOrRandomIndex(*asset), asset));
        }
    }
    auto state = std::make_shared<const EntriesState>(EntriesState{std::move(states)});
    SetStateAndApplyIfDifferent(state, forScreenshot, wholeItemTracker, nullptr);
    return state;
}

void PaintableUsingSpinePalette::SetStateAndApplyIfDifferent(const EntriesStatePtr& state, bool forScreenshot,
                                                             const ITracker& wholeItemTracker,
                                                             const MaterialReplacements* materialReplace) {
    // States are compared by pointer, not by content: passing the current object does nothing,
    // while an equal state in a new object is drawn again. An empty state is ignored, so a state
    // once set is not taken away here.
    if (!state || state == _state) {
        return;
    }
    _state = state;
    // On the heap, and not among the records of a save that may be under way, which it would keep for as long as the
    // choice stands. Applying the state costs far more than this.
    _record = nullptr;
    try {
        _record = std::make_shared<const SaveData>(*state);
    } catch (...) {
        // Then each save tries again, and the save says what is wrong.
    }
    // The new state is in place before this, so a watcher that asks for the current state gets the
    // new one. The surfaces are drawn after the watchers have been told.
    _onEntriesStateChanged.Push(state);
    Apply(forScreenshot, wholeItemTracker, materialReplace);
}

// Redraws without a new choice, which SetStateAndApplyIfDifferent would refuse for the same
// pointer. It passes no replacements, so materials replaced by an earlier call go back to their
// sources.
void PaintableUsingSpinePalette::ForceApplySameState(IBundleCache& bundleCache, bool forScreenshot,
                                                     const ITracker& wholeItemTracker) {
    if (!_state) {
        SetDefaultStateAndApplyIfDifferent(bundleCache, forScreenshot, wholeItemTracker);
        return;
    }
    Apply(forScreenshot, wholeItemTracker, nullptr);
}

void PaintableUsingSpinePalette::Apply(bool forScreenshot, const ITracker& wholeItemTracker,
                                       const MaterialReplacements* materialReplace) {
    // Keep the state alive through the entries' work, which may set another.
    const EntriesStatePtr state = _state;
    for (const Handle<PaintableUsingSpinePaletteEntry>& entry : _entries) {
        if (!entry) {
            continue;
        }
        // Surfaces that share a set find the same entry and so show the same paint and colour.
        if (const EntryState* found = state->states.find(entry->assets())) {
            entry->Apply(*found, forScreenshot, wholeItemTracker, materialReplace);
        } else {
            Log::Error("No state found for assets `" + (entry->assets() ? entry->assets()->name() : "null") +
                       "`, skipping it.");
        }
    }
}

// Lists each set once, in the order of its first surface: surfaces with the sets A, B, A give A,
// B. This is why a set gets one random colour and not one for each surface.
std::vector<Handle<PaintableUsingSpinePaletteAssets>> PaintableUsingSpinePalette::distinctSets() const {
    std::vector<Handle<PaintableUsingSpinePaletteAssets>> sets;
    for (const Handle<PaintableUsingSpinePaletteEntry>& entry : _entries) {
        if (entry && entry->assets() && std::ranges::find(sets, entry->assets()) == sets.end()) {
            sets.push_back(entry->assets());
        }
    }
    return sets;
}

// Starts from the sets the object uses now, not from the saved ones: a saved set that is no longer
// used is dropped, and a set without a usable record gets its default. The new state has no
// surface ids or effects, as these are not saved.
void PaintableUsingSpinePalette::SetStateFromSave(const SaveData& saveData, IBundleCache& bundleCache,
                                                  const ITracker& wholeItemTracker) {
    const StateMap saved = saveData.Load(bundleCache);
    StateMap states;
    for (const Handle<PaintableUsingSpinePaletteAssets>& set : distinctSets()) {
        const EntryState* record = saved.find(set);
        if (!record) {
            if (const auto asset = bundleCache.Load(set->defaultAsset())) {
                states.set(set, plainState(defaultOrRandomIndex(*asset), asset));
            }
            continue;
        }
        // The saved colour where the paint's palette still has it, else the default or a random one.
        const auto resolvePaletteIdx =
            [&](const PaintableUsingSpinePaletteAsset& asset) -> Option<TovoAnimationColorsPaletteIndex> {
            if (!asset.palette()) {
                return None;
            }
            if (!record->index) {
                Log::Error("No index found for asset " + asset.name() + " in saved data, picking random one.");
            } else if (asset.palette()->Get(*record->index)) {
                return record->index;
            } else {
                Log::Error(format("Saved index {} for asset {} is out of range, picking random one.",
                                  record->index->ToString(), asset.name()));
            }
            return Some(asset.palette()->randomEntryOrDefaultIdx());
        };
        // The paint may since have left its set. Then the set's default paint takes its place, and
        // the saved index is still tried on that paint's palette before another one is picked.
        if (record->asset->BelongsToGroup(*set)) {
            states.set(set, plainState(resolvePaletteIdx(*record->asset), record->asset));
            continue;
        }
        Log::Error("Asset with id " + record->asset->assetIdBaseGuid() + " not found in assets picking default one.");
        if (const auto asset = bundleCache.Load(set->defaultAsset())) {
            states.set(set, plainState(resolvePaletteIdx(*asset), asset));
        }
    }
    SetStateAndApplyIfDifferent(std::make_shared<const EntriesState>(EntriesState{std::move(states)}), false,
                                wholeItemTracker, nullptr);
}

void PaintableUsingSpinePalette::SetStateFromSave(const SaveData& saveData) {
    SetStateFromSave(saveData, owner().bundleCache(), owner().sceneObjectTracker());
}

// Const for its callers, but it may choose and draw a default state first, so that the record
// holds what the object shows from then on and not a colour that changes with the next load.
PropertySaveDataPtr PaintableUsingSpinePalette::CreateSaveData() const {
    auto& self = const_cast<PaintableUsingSpinePalette&>(*this);
    if (!_state) {
        // Saving an object that was never shown gives it its first look.
        self.SetDefaultStateAndApplyIfDifferent(owner().bundleCache(), false, owner().sceneObjectTracker());
    }
    // Normally the record built when the state was set, which successive saves share. It is
    // missing if building it failed; building it here lets that error reach the save.
    return _record ? _record : makeShared<SaveData>(*_state);
}

// Answers with the first set, in the state's order, that has both an index and a paint. A paint
// without a palette gives its outline colour. An index that its palette does not know moves on to
// the next set, and None means that no set could answer.
Option<Color> PaintableUsingSpinePalette::mainPaintColor(const PostLoadInitCommonArgs&, const ITracker& tracker) {
    const EntriesStatePtr state = GetCurrentState(owner().bundleCache(), false, tracker);
    // A set painted without a colour of a palette does not say what colour the object is: the next set may.
    for (const auto& [set, chosen] : state->states) {
        if (!chosen.index || !chosen.asset) {
            continue;
        }
        const Handle<TovoAnimationColorsPalette>& palette = chosen.asset->palette();
        if (!palette) {
            return chosen.asset->outlineColor();
        }
        if (palette->Get(*chosen.index)) {
            return palette->GetMainColor(*chosen.index);
        }
    }
    return None;
}

// Draws the default look directly on the surfaces and leaves the property without a state, so
// nothing here reaches a save. Each surface picks its own colour. What is drawn is tied to the
// object of `tr`, not to the owner.
void PaintableUsingSpinePalette::showInitialLook(Transform& tr, const InitialLookArgs& args) {
    const ITracker tracker = kit::AsDisposableTracker(tr.sceneObject());
    for (const Handle<PaintableUsingSpinePaletteEntry>& entry : _entries) {
        if (entry) {
            entry->ApplyFirstAvailablePalette(args.bundleCache, args.forScreenshot, tracker);
        }
    }
}

// The record

Option<TovoAnimationColorsPaletteIndex> PaintableUsingSpinePaletteSavedEntry::paletteId() const {
    if (p.empty()) {
        return None;
    }
    return Some(TovoAnimationColorsPaletteIndex(p));
}

// Each entry needs a set and a paint, as both are read for their ids. A choice without an index is
// written as an empty text, which paletteId reads back as None.
PaintableUsingSpinePaletteSaveData::PaintableUsingSpinePaletteSaveData(
    const PaintableUsingSpinePaletteEntriesState& state) {
    for (const auto& [set, entry] : state.states) {
        d.emplace_back(set->assetIdBaseGuid(),
                       PaintableUsingSpinePaletteSavedEntry{entry.index ? entry.index->paletteId() : std::string(),
                                                            entry.asset->assetIdBaseGuid()});
    }
}

PropertySaveDataPtr PaintableUsingSpinePaletteSaveData::ReadFromJObject(const Json& obj) {
    // A member that is missing reads as no text, whose set or paint then loads as none: that element alone is dropped
    // with its message, and the object's other sets keep their saved paints.
    std::vector<Element> elements;
    if (const Json* data = obj.find(DATA_KEY); data && !data->isNull()) {
        for (const Json& element : data->elements()) {
            const Json* value = element.find(VALUE_KEY);
            const bool hasValue = value && !value->isNull();
            elements.emplace_back(textOrEmpty(element, SET_KEY),
                                  PaintableUsingSpinePaletteSavedEntry{hasValue ? textOrEmpty(*value, PALETTE_KEY) : "",
                                                                       hasValue ? textOrEmpty(*value, ASSET_KEY) : ""});
        }
    }
    return makeShared<PaintableUsingSpinePaletteSaveData>(std::move(elements));
}

// The record is one array under `d`. An element has the set's id under `Key` and, under `Value`,
// an object with the palette index in `p` and the paint's id in `i`.
void PaintableUsingSpinePaletteSaveData::WriteToJObject(Json& obj) const {
    Json::Array elements;
    for (const auto& [set, entry] : d) {
        Json value = Json::object();
        value[PALETTE_KEY] = entry.p;
        value[ASSET_KEY] = entry.i;
        Json element = Json::object();
        element[SET_KEY] = set;
        element[VALUE_KEY] = std::move(value);
        elements.push_back(std::move(element));
    }
    obj[DATA_KEY] = Json::array(std::move(elements));
}

void PaintableUsingSpinePaletteSaveData::restore(const PropertyRestore& restore) const {
    if (const auto paintable = restore.GetPropertyOrLog<PaintableUsingSpinePalette>()) {
        paintable->SetStateFromSave(*this);
    }
}

// Turns the saved ids into assets. An element whose set or paint does not load is logged and left
// out, so the result may hold fewer sets than the record; SetStateFromSave fills the gaps. Whether
// a paint still belongs to its set is not checked here.
StateMap PaintableUsingSpinePaletteSaveData::Load(IBundleCache& bundleCache) const {
    StateMap states;
    for (const auto& [setAddress, entry] : d) {
        const auto set = bundleCache.Load(BundleAssetRef<PaintableUsingSpinePaletteAssets>(setAddress));
        if (!set) {
            Log::Error("Failed to load PaintableUsingSpinePaletteAssets with id " + setAddress);
            continue;
        }
        const BundleAssetRef<PaintableUsingSpinePaletteAsset> assetRef = entry.assetId();
        const auto asset = bundleCache.Load(assetRef);
        if (!asset) {
            Log::Error(format("Failed to load {} with id {}", "PaintableUsingSpinePaletteAsset", assetRef.ToString()));
            continue;
        }
        states.set(set, plainState(entry.paletteId(), asset));
    }
    return states;
}

} // namespace dv::game
