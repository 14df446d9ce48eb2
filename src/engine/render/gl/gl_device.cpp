/*
 * Replays draw lists as OpenGL ES calls into a texture or the window, and copies textures and
 * shaders to the device on first need. A drawing is framed by `begin` and `end`, with `clear` and
 * `draw` between them. `draw` notes the pages in use, uploads the whole list's geometry, then lets
 * `shadeBatches` choose a shader and property blocks per batch and pass them to a callback that
 * sets the state and draws. `markUsed` walks the same choices without drawing. The frame numbers
 * noted on the way tell `releaseUnused` which copies to drop, and `onDevice` makes those again
 * when needed.
 */
#include "engine/render/gl/gl_device.h"

#include "core/log/log.h"
#include "engine/loop/application.h"
#include "engine/loop/clocks.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_texture.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_manager.h"

#include <GLES3/gl3.h>
#include <malloc.h>

namespace dv::engine {
namespace {

using Stencil = DrawList::Stencil;

// The stencil's top bit is the area of the sprite masks; the rest counts the pushed masks that a pixel lies in.
constexpr GLuint SPRITE_MASK_BIT = 0x80;
// Seven bits count up to 127 nested masks. A deeper nesting would carry into the sprite mask bit,
// so depths have to stay within that.
constexpr GLuint MASK_DEPTH_BITS = 0x7f;

// Has to match the uniform's name in the mask shader below, since properties are looked up by
// name.
constexpr PropertyId MASK_CUTOFF = "_Cutoff";
constexpr std::string_view MASK_SHADER = R"(
uniform sampler2D _MainTex;
uniform float _Cutoff;
vec4 shade() {
    if (picture(_MainTex, v_uv).a < _Cutoff) discard;
    return vec4(0.0);
}
)";

// The default shader without its tints. Most batches have none, and in software each multiplication shows.
constexpr std::string_view UNTINTED_SHADER = R"(
uniform sampler2D _MainTex;
vec4 shade() { return pictureOrBlank(_MainTex, v_uv); }
)";

// The same for batches of pictures alone, with no plain triangles among them to fill with white.
constexpr std::string_view PICTURES_SHADER = R"(
uniform sampler2D _MainTex;
vec4 shade() { return picture(_MainTex, v_uv); }
)";

// Plain pictures and glyphs in one call: the default shader without its tints, and the glyphs' own shader.
constexpr PropertyId GLYPH_PAGE = "_Glyphs";
// Both textures are sampled before the choice is made: inside a branch that differs between
// neighbouring pixels, the derivatives that pick the mipmap level and the glyph's edge width would
// be undefined.
constexpr std::string_view PICTURES_AND_GLYPHS_SHADER = R"(
uniform sampler2D _MainTex;
uniform sampler2D _Glyphs;
vec4 shade() {
    vec4 pictured = pictureOrBlank(_MainTex, v_uv) * v_color;
    vec4 written = glyph(_Glyphs, v_uv);
    return isGlyph() ? written : pictured;
}
)";

/// Whether any of the batch's triangles are plain ones without a picture, which lie at a depth of their own.
bool hasBlanks(const DrawList& list, const DrawList::Batch& batch) {
    // A batch's indices count from its own first vertex, not from the start of the list, so the
    // span is shifted to match.
    const std::span<const Vertex> vertices = list.vertices().subspan(batch.firstVertex);
    // The same comparison as in the vertex stage, which marks such vertices with 2 so that
    // `pictureOrBlank` gives white.
    return std::ranges::any_of(
        list.indices(batch), [&](std::uint32_t index) { return vertices[index].position.z <= -DrawList::GLYPH_DEPTH; });
}

// With a buffer bound, OpenGL reads its pointer parameters as byte offsets into that buffer.
const void* atOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

template <class T>
void fillBuffer(GLenum kind, GLuint buffer, std::span<const T> items) {
    // The buffer stays bound afterwards. For indices the binding is recorded in the current vertex
    // array, so that has to be bound before this is called.
    glBindBuffer(kind, buffer);
    glBufferData(kind, static_cast<GLsizeiptr>(items.size_bytes()), items.data(), GL_STREAM_DRAW);
}

void setEnabled(GLenum capability, bool enabled) {
    (enabled ? glEnable : glDisable)(capability);
}

// Also decides in `draw` whether the stencil gets cleared. A batch that tests the stencil without
// being counted here could meet values left by an earlier drawing.
bool usesStencil(const DrawList::Batch& batch) {
    return batch.stencil != Stencil::Test || batch.maskDepth > 0 ||
           batch.paint.maskInteraction != MaskInteraction::None;
}

void applyMasks(const DrawList::Batch& batch) {
    // Mask batches shape the stencil alone. Pixels that the mask shader discards below the cutoff
    // leave it untouched.
    const bool writesColor = batch.stencil == Stencil::Test;
    glColorMask(writesColor, writesColor, writesColor, writesColor);
    setEnabled(GL_STENCIL_TEST, usesStencil(batch));

    switch (batch.stencil) {
    case Stencil::Test: {
        const MaskInteraction interaction = batch.paint.maskInteraction;
        // At depth 2, a batch visible inside sprite masks compares all eight bits with 0x82. With
        // no interaction it compares just the low seven with 0x02, so a pixel passes whether or
        // not a sprite mask covers it.
        glStencilFunc(GL_EQUAL, batch.maskDepth | (interaction == MaskInteraction::VisibleInside ? SPRITE_MASK_BIT : 0),
                      MASK_DEPTH_BITS | (interaction == MaskInteraction::None ? 0 : SPRITE_MASK_BIT));
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        break;
    }
    case Stencil::PushMask:
    case Stencil::PopMask:
        // Changing just the pixels at the batch's own depth keeps a mask within its parent. A push
        // at depth 1 turns 1 into 2 and leaves 0 alone; the matching pop has to come with depth 2
        // to turn 2 back into 1.
        glStencilFunc(GL_EQUAL, batch.maskDepth, MASK_DEPTH_BITS);
        glStencilOp(GL_KEEP, GL_KEEP, batch.stencil == Stencil::PushMask ? GL_INCR : GL_DECR);
        break;
    case Stencil::SpriteMask:
        glStencilFunc(GL_ALWAYS, SPRITE_MASK_BIT, SPRITE_MASK_BIT);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        break;
    }
}

void applyClip(const std::array<int, 4>& clip, Vector2Int targetSize) {
    const auto [left, bottom, right, top] = clip;
    // A clip that covers the whole target needs no scissor test. The edges become an origin and a
    // size: {10, 20, 110, 70} gives 100 by 50 at (10, 20). Crossed edges give a size of 0, which
    // draws nothing, where a negative one would be an OpenGL error that leaves the previous
    // scissor in force.
    setEnabled(GL_SCISSOR_TEST, clip != std::array{0, 0, targetSize.x, targetSize.y});
    glScissor(left, bottom, std::max(right - left, 0), std::max(top - bottom, 0));
}

/// Colours and vectors stand in for each other, and so do floats and integers.
Option<Vector4> asNumbers(const PropertyValue& value) {
    if (const auto* color = std::get_if<Color>(&value)) {
        return Vector4(color->r, color->g, color->b, color->a);
    }
    if (const auto* vector = std::get_if<Vector4>(&value)) {
        return *vector;
    }
    if (const auto* number = std::get_if<float>(&value)) {
        return Vector4(*number);
    }
    if (const auto* integer = std::get_if<int>(&value)) {
        return Vector4(static_cast<float>(*integer));
    }
    return None;
}

void setNumbers(GLint location, PropertyType type, const PropertyValue& value) {
    const Vector4 numbers = asNumbers(value).GetOrElse({});
    if (type == PropertyType::Float) {
        glUniform1f(location, numbers.x);
    } else if (type == PropertyType::Int) {
        // An integer goes through as it is, since a float holds whole numbers exactly only up to
        // 2^24: 16777217 would arrive as 16777216.
        glUniform1i(location, std::holds_alternative<int>(value) ? std::get<int>(value) : RoundToInt(numbers.x));
    } else {
        glUniform4f(location, numbers.x, numbers.y, numbers.z, numbers.w);
    }
}

// The first block that has the property wins and null blocks are skipped, so the order of
// `sources` is the order of precedence. The result refers into that block or into the shader's
// property, and must not outlive them.
const PropertyValue& lookUp(const Shader::Property& property, std::span<const PropertyBlock* const> sources) {
    for (const PropertyBlock* source : sources) {
        if (const PropertyValue* value = source ? source->find(property.id) : nullptr) {
            return *value;
        }
    }
    return property.defaultValue;
}

/// What a texture property of a shader samples for a paint: null for nothing, which is drawn as white.
struct Sampled {
    const Texture* texture = nullptr;
    /// Its mapping.
    TextureSlot slot;
    bool clamp = false;
};

// Takes the page choice as a function because `notePagesDrawn` has to leave out the slots that
// `choosePage` decides later. A value that is no texture slot gives an empty one. The paint's own
// texture replaces the main texture alone; other properties keep what the blocks say.
Sampled sampled(const Shader::Property& property, const PropertyValue& value, const Paint& paint,
                const std::function<TextureSlot(const TextureSlot&)>& choosePage) {
    const auto* given = std::get_if<TextureSlot>(&value);
    Sampled result{.slot = given ? choosePage(*given) : TextureSlot()};
    result.texture = result.slot.texture.get();
    if (property.id == MAIN_TEXTURE && paint.texture) {
        // The mapping of the material's own picture means nothing to the paint's; a bare offset scrolls it, unless
        // the triangles are a sprite's, which has already been moved within its part of the atlas.
        if (result.texture || paint.clampTexture) {
            result.slot = {};
        }
        result.texture = paint.texture;
        result.clamp = paint.clampTexture;
    }
    return result;
}

} // namespace

namespace {

/// Pictures come and go in blocks of megabytes. Given back to the system as soon as they are freed, they leave no holes
/// in the heap that would hold its pages: otherwise the allocator raises this bound to the largest block freed so far.
const bool PICTURES_ARE_MAPPED = [] { return mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1; }();

} // namespace

GlDevice::GlDevice(const Option<WindowSettings>& window)
    : GlDevice(std::make_unique<GlContext>(window), window.isSome()) {}

// The context is the first member, so it exists before the body generates OpenGL names and, as
// members end in reverse order, outlives the shared samples. The white texture and the built-in
// shaders reach the device on first use.
GlDevice::GlDevice(std::unique_ptr<GlContext> context, bool hasWindow)
    : _context(std::move(context)),
      _hasWindow(hasWindow),
      _white(makeOwned<Texture>(Image({1, 1}, OPAQUE_WHITE))),
      _maskShader(makeOwned<Shader>("Mask", MASK_SHADER)),
      _untintedShader(makeOwned<Shader>("Untinted", UNTINTED_SHADER)),
      _picturesShader(makeOwned<Shader>("Pictures", PICTURES_SHADER)),
      _picturesAndGlyphsShader(makeOwned<Shader>("Pictures and glyphs", PICTURES_AND_GLYPHS_SHADER)) {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_channelBuffer);
    glGenBuffers(1, &_indexBuffer);
}

// Defined here because the header only declares `GlSharedSamples`, and destroying the vector of
// unique pointers needs the whole type.
GlDevice::~GlDevice() = default;

// Gives the texture's copy on the device, making it if there is none or if the old one is no
// longer there, and filling it when it is new or marked stale. It also counts as a use in this
// frame, which keeps `releaseUnused` away.
GlTexture& GlDevice::onDevice(const Texture& texture) {
    if (!texture._onDevice || !texture._onDevice->isOnDevice()) {
        auto made = std::make_unique<GlTexture>(weak_from_this(), texture.settings());
        if (const auto* target = dynamic_cast<const RenderTexture*>(&texture)) {
            made->allocateTarget(target->size(), target->samples(), !target->samplesOnlyWhileDrawing());
        }
        // Render textures stay off the list even if they have a source: what was drawn into them
        // could not be loaded again.
        if (texture._source && !dynamic_cast<const RenderTexture*>(&texture)) {
            _reloadable.emplace_back(made.get(), &texture);
        }
        texture._onDevice = std::move(made);
        texture._isStale = true;
    }
    texture._onDevice->markUsed(clocks().frame());
    // The mark is taken off before loading, so a source that fails is logged once and not tried
    // again on each use. A single pixel stands in for it until the texture is marked stale again.
    if (std::exchange(texture._isStale, false) && texture._source) {
        try {
            if (texture._bands) {
                texture._onDevice->upload(texture.size(), texture._bands);
            } else {
                Image image = texture._source();
                // Blending adds the source colour unscaled, so the pixels have to be multiplied by
                // their alpha first. Verbatim textures are uploaded with the values that their
                // source gave.
                if (!texture.settings().verbatim) {
                    image.premultiply();
                }
                texture._onDevice->upload(image);
            }
        } catch (const std::exception&) {
            Log::Exception(std::current_exception());
            texture._onDevice->upload(Image({1, 1}));
        }
    }
    return *texture._onDevice;
}

const GlProgram& GlDevice::onDevice(const Shader& shader) {
    if (!shader._onDevice || !shader._onDevice->isOnDevice()) {
        shader._onDevice = std::make_unique<GlProgram>(weak_from_this(), shader);
    }
    return *shader._onDevice;
}

// Sets the state that `clear`, `draw` and `end` work on. The framebuffer is one of three: shared
// samples for a target that keeps none of its own, the target's own storage, or the window's
// framebuffer 0.
void GlDevice::begin(const RenderTexture* target) {
    _target = target ? &onDevice(*target) : nullptr;
    _targetTexture = target;
    _targetSize = target ? target->size() : _context->sizeInPixels();
    _targetSamples = nullptr;
    _targetSamplesHeld = false;
    if (_target && target->samplesOnlyWhileDrawing() && _target->samples() > 0) {
        // Samples of its own, from before it was told to keep none, go.
        _target->releaseSamples();
        _targetSamples = &sharedSamples(_targetSize, _target->samples());
        _targetSamples->markUsed(clocks().frame());
        // Nothing is cleared yet. A `clear` that follows covers the old picture anyway; otherwise
        // `draw` or `end` does it through `clearIfStillHeld`.
        _targetSamplesHeld = true;
        glBindFramebuffer(GL_FRAMEBUFFER, _targetSamples->framebuffer());
    } else if (_target) {
        _target->bindForDrawing();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, _targetSize.x, _targetSize.y);
}

void GlDevice::clear(const Color& color) {
    if (_targetTexture) {
        ++_targetTexture->_drawings;
    }
    // Targets hold colours multiplied by alpha, so (1, 0.5, 0, 0.5) is cleared to as (0.5, 0.25,
    // 0, 0.5).
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    // No clipping or mask is left on outside a drawing: this covers the whole target.
    glClear(GL_COLOR_BUFFER_BIT);
    _targetSamplesHeld = false;
}

void GlDevice::end() {
    _targetTexture = nullptr;
    if (GlTexture* target = std::exchange(_target, nullptr)) {
        if (GlSharedSamples* samples = std::exchange(_targetSamples, nullptr)) {
            // If there was neither a `clear` nor a drawn batch since `begin`, the samples still
            // show another texture's picture, and resolving them would copy it into this target.
            clearIfStillHeld();
            target->resolveFrom(*samples);
        } else {
            target->resolve();
        }
        if (!_hasWindow) {
            finish();
        }
    }
}

void GlDevice::finish() {
    glFinish();
}

// Searches by exact size and sample count. The sets are held by pointer, so the reference stays
// good when the vector grows, which `_targetSamples` relies on between `begin` and `end`.
GlSharedSamples& GlDevice::sharedSamples(Vector2Int size, int samples) {
    for (const std::unique_ptr<GlSharedSamples>& each : _sharedSamples) {
        if (each->size() == size && each->samples() == samples) {
            return *each;
        }
    }
    return *_sharedSamples.emplace_back(std::make_unique<GlSharedSamples>(size, samples));
}

void GlDevice::clearIfStillHeld() {
    if (std::exchange(_targetSamplesHeld, false)) {
        clearToTransparency();
    }
}

// A copy goes for one of two reasons: no use for more than 600 frames, or no use since a scene was
// unloaded or `releaseSoonWhatIsLeft` was called, once more than 60 frames have passed since then.
void GlDevice::releaseUnused() {
    const int now = clocks().frame();
    // Whether a copy was last drawn before the mark, which was set long enough ago for what is still shown to be drawn
    // since.
    const auto leftBehind = [&](int lastUsed, int mark) {
        // With a mark at frame 1000, a copy last used in frame 990 goes from frame 1061 on, while
        // one used in frame 1000 or later stays. A negative mark means that there has been no such
        // event.
        return mark >= 0 && now - mark > RELEASE_AFTER_UNLOAD_FRAMES && lastUsed < mark;
    };
    const int unloaded = app().scenes().lastUnloadFrame();
    // Collected first and let go of afterwards, because each copy that ends erases its entry from
    // `_reloadable`, which would break the loop over it.
    std::vector<const Texture*> unused;
    for (const auto& [copy, texture] : _reloadable) {
        const int lastUsed = copy->lastUsedFrame();
        if (now - lastUsed > RELEASE_AFTER_FRAMES || leftBehind(lastUsed, unloaded) ||
            leftBehind(lastUsed, _leftFrame)) {
            unused.push_back(texture);
        }
    }
    // Each copy takes itself off the list as it ends.
    for (const Texture* texture : unused) {
        texture->_onDevice.reset();
        // Makes the next `onDevice` load the pixels again.
        texture->_isStale = true;
    }
    std::erase_if(_sharedSamples, [&](const std::unique_ptr<GlSharedSamples>& samples) {
        return now - samples->lastUsedFrame() > RELEASE_SHARED_SAMPLES_AFTER_FRAMES;
    });
    if (!unused.empty()) {
        // The pixels lay in the middle of the heap, which keeps the pages they were on unless told otherwise.
        malloc_trim(0);
    }
}

void GlDevice::releaseSoonWhatIsLeft() {
    _leftFrame = clocks().frame();
}

std::vector<const Texture*> GlDevice::reloadables() const {
    std::vector<const Texture*> textures;
    for (const auto& [copy, texture] : _reloadable) {
        textures.push_back(texture);
    }
    return textures;
}

// Matches by the copy and not by its texture: when `onDevice` replaces a copy, the new one is
// listed before the old one ends, and its entry has to stay.
void GlDevice::forget(const GlTexture& copy) {
    std::erase_if(_reloadable, [&](const auto& entry) { return entry.first == &copy; });
}

Image GlDevice::read(const RenderTexture& texture) {
    return onDevice(texture).read();
}

void GlDevice::draw(const DrawList& list, const Material& defaultMaterial, const PropertyBlock& globals) {
    if (list.batches().empty()) {
        return;
    }
    if (_targetTexture) {
        ++_targetTexture->_drawings;
    }
    clearIfStillHeld();
    // Has to come before the batches are painted, as `choosePage` searches the pages noted here.
    notePagesDrawn(list, defaultMaterial, globals);
    upload(list);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The whole list shares one stencil, so it is cleared once, before the first batch, and not at
    // all when no batch uses it.
    if (std::ranges::any_of(list.batches(), usesStencil)) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    // Runs along the index buffer, where `upload` laid the batches end to end. Hidden batches were
    // uploaded too, so they have to move it on as well: after a hidden batch of 6 indices the next
    // begins at index 6, which is byte 12 with short indices and byte 24 with long ones.
    std::size_t firstIndex = 0;
    shadeBatches(list, defaultMaterial, globals,
                 [&](const DrawList::Batch& batch, const Shader& shader, const PropertySources& sources) {
                     const std::size_t count = list.indices(batch).size();
                     if (batch.hidden) {
                         firstIndex += count;
                         return;
                     }
                     applyPaint(shader, batch.paint, sources, list.view());
                     applyMasks(batch);
                     applyClip(batch.clip, _targetSize);
                     pointAttributes(batch);
                     glDrawElements(
                         GL_TRIANGLES, static_cast<GLsizei>(count), _shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                         atOffset(firstIndex * (_shortIndices ? sizeof(std::uint16_t) : sizeof(std::uint32_t))));
                     firstIndex += count;
                 });

    // Clearing and resolving obey these too.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(true, true, true, true);
}

void GlDevice::markUsed(const DrawList& list, const Material& defaultMaterial, const PropertyBlock& globals) {
    const int now = clocks().frame();
    // Gives `choosePage` the same pages to go by as in `draw`, so that the copies marked are those
    // that drawing would sample.
    notePagesDrawn(list, defaultMaterial, globals);
    shadeBatches(list, defaultMaterial, globals,
                 [&](const DrawList::Batch& batch, const Shader& shader, const PropertySources& sources) {
                     for (const Shader::Property& property : shader.properties()) {
                         if (property.type() != PropertyType::Texture) {
                             continue;
                         }
                         const Texture* texture =
                             sampled(property, lookUp(property, sources), batch.paint, [this](const TextureSlot& slot) {
                                 return choosePage(slot);
                             }).texture;
                         // Looks at the copy directly instead of calling `onDevice`, which would
                         // make and fill one.
                         if (texture && texture->_onDevice) {
                             texture->_onDevice->markUsed(now);
                         }
                     }
                 });
}

void GlDevice::notePagesDrawn(const DrawList& list, const Material& defaultMaterial, const PropertyBlock& globals) {
    _drawnPages.clear();
    shadeBatches(list, defaultMaterial, globals,
                 [&](const DrawList::Batch& batch, const Shader& shader, const PropertySources& sources) {
                     for (const Shader::Property& property : shader.properties()) {
                         if (property.type() != PropertyType::Texture) {
                             continue;
                         }
                         // A slot with copies may move to a page that the others bring; it brings none itself.
                         const Sampled found =
                             sampled(property, lookUp(property, sources), batch.paint, [](const TextureSlot& slot) {
                                 return slot.copies.empty() ? slot : TextureSlot();
                             });
                         if (found.texture) {
                             _drawnPages.push_back(found.texture);
                         }
                     }
                 });
    // Sorted because `choosePage` uses a binary search; sorting also brings together the repeats
    // that `unique` then drops.
    std::ranges::sort(_drawnPages);
    const auto [end, last] = std::ranges::unique(_drawnPages);
    _drawnPages.erase(end, last);
}

// Keeps down the number of pages in use when the same picture lies on several. Say a slot is on
// page A with copies on B and C: if the list draws from C anyway, C is taken even though A is on
// the device. If the list needs none of the three, the first that is on the device is taken, and
// failing that A, which then gets uploaded.
TextureSlot GlDevice::choosePage(const TextureSlot& slot) const {
    if (slot.copies.empty() || !slot.texture) {
        return slot;
    }
    // The first of its pages that the list draws from anyway, else the first that is on the device already.
    const auto firstThat = [&](const auto& wanted) -> Option<TextureSlot> {
        if (wanted(slot.texture.get())) {
            return slot;
        }
        for (const TextureSlot::Copy& copy : slot.copies) {
            if (copy.texture && wanted(copy.texture.get())) {
                // The picture lies elsewhere on the other page, so the copy's own scale and offset
                // have to go with its texture.
                return TextureSlot{copy.texture, copy.scale, copy.offset};
            }
        }
        return None;
    };
    if (Option<TextureSlot> chosen =
            firstThat([this](const Texture* page) { return std::ranges::binary_search(_drawnPages, page); })) {
        return *chosen;
    }
    if (Option<TextureSlot> chosen =
            firstThat([](const Texture* page) { return page->_onDevice && page->_onDevice->isOnDevice(); })) {
        return *chosen;
    }
    return slot;
}

// Shared by `draw`, `markUsed` and `notePagesDrawn`, so that all three see the same shader and
// sources for a batch. Some sources point to blocks that live just for one round of the loop, so a
// callback must not keep them.
void GlDevice::shadeBatches(const DrawList& list, const Material& defaultMaterial, const PropertyBlock& globals,
                            const BatchShading& shade) {
    const Shader& defaultShader = defaultMaterial.shader();
    for (const DrawList::Batch& batch : list.batches()) {
        if (batch.stencil == Stencil::Test && batch.glyphs) {
            PropertyBlock page;
            page.set(GLYPH_PAGE, TextureSlot{Handle<Texture>(const_cast<Texture&>(*batch.glyphs))});
            // The page comes first so that no other block can replace it. The batch's own material
            // and properties are not consulted here.
            shade(batch, *_picturesAndGlyphsShader, {&page, &defaultMaterial.properties(), &globals});
        } else if (batch.stencil == Stencil::Test) {
            const Material& material = batch.paint.material ? *batch.paint.material : defaultMaterial;
            const PropertySources sources{batch.paint.properties, &material.properties(), &globals};
            // A material whose shader did not compile is drawn with the default one, still looking
            // properties up in its own blocks.
            const Shader* shader = onDevice(material.shader()).isValid() ? &material.shader() : &defaultShader;
            // The tints can be left out only if they would change nothing: no vertex colours, and
            // a main colour of 1 in all four numbers. The property is dereferenced unchecked, so
            // the default shader has to declare the main colour.
            if (shader == &defaultShader && !batch.hasColors &&
                asNumbers(lookUp(*shader->findProperty(MAIN_COLOR), sources)) == Some(Vector4(1))) {
                shader = hasBlanks(list, batch) ? _untintedShader.get() : _picturesShader.get();
            }
            shade(batch, *shader, sources);
        } else {
            PropertyBlock cutoff;
            cutoff.setFloat(MASK_CUTOFF, batch.maskCutoff);
            // The cutoff is the sole source, and the two null entries after it are skipped. The
            // mask's picture comes from the paint; without one, white is sampled, so the whole
            // shape counts up to a cutoff of 1.
            shade(batch, *_maskShader, {&cutoff});
        }
    }
}

void GlDevice::upload(const DrawList& list) {
    // Bound before the buffers, since the index buffer's binding and the attribute pointers are
    // stored in it.
    glBindVertexArray(_vertexArray);
    fillBuffer(GL_ARRAY_BUFFER, _vertexBuffer, list.vertices());
    if (!list.channels().empty()) {
        fillBuffer(GL_ARRAY_BUFFER, _channelBuffer, list.channels());
    }
    // Most lists index fewer vertices than a short can count, and then send half the bytes.
    _shortIndices = list.vertices().size() <= std::numeric_limits<std::uint16_t>::max() + std::size_t(1);
    _indices.clear();
    _narrowIndices.clear();
    // Follows the order of the batches and includes hidden ones, as `draw` counts its way through
    // the buffer in the same manner.
    for (const DrawList::Batch& batch : list.batches()) {
        const std::span<const std::uint32_t> indices = list.indices(batch);
        // 65536 vertices are numbered 0 to 65535 and still fit into shorts; with one more the list
        // goes out with 32-bit indices.
        if (_shortIndices) {
            _narrowIndices.insert(_narrowIndices.end(), indices.begin(), indices.end());
        } else {
            _indices.insert(_indices.end(), indices.begin(), indices.end());
        }
    }
    if (_shortIndices) {
        fillBuffer<std::uint16_t>(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer, _narrowIndices);
    } else {
        fillBuffer<std::uint32_t>(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer, _indices);
    }
}

// Points the attributes at the batch's first vertex, because its indices start from there: with
// `firstVertex` 100, index 0 has to read vertex 100. This is why it runs again for each batch
// drawn.
void GlDevice::pointAttributes(const DrawList::Batch& batch) {
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const auto point = [&](GLuint attribute, int size, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(attribute);
        // Colour bytes are normalized, so 255 reaches the shader as 1.0; floats pass unchanged.
        glVertexAttribPointer(attribute, size, type, type == GL_UNSIGNED_BYTE, sizeof(Vertex),
                              atOffset(batch.firstVertex * sizeof(Vertex) + offset));
    };
    point(GlProgram::POSITION, 3, GL_FLOAT, offsetof(Vertex, position));
    point(GlProgram::UV, 2, GL_FLOAT, offsetof(Vertex, uv));
    point(GlProgram::COLOR, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));

    glBindBuffer(GL_ARRAY_BUFFER, _channelBuffer);
    for (GLuint channel = 0; channel < std::tuple_size_v<VertexChannels>; ++channel) {
        const GLuint attribute = GlProgram::FIRST_CHANNEL + channel;
        if (batch.hasChannels) {
            glEnableVertexAttribArray(attribute);
            // The integer form of the call hands over the bits without conversion, as the shader's
            // `uvec4` inputs need. Channels lie one `Vector4` apart within a vertex.
            glVertexAttribIPointer(attribute, 4, GL_UNSIGNED_INT, sizeof(VertexChannels),
                                   atOffset(batch.firstChannels * sizeof(VertexChannels) + channel * sizeof(Vector4)));
        } else {
            glDisableVertexAttribArray(attribute);
            // A disabled attribute reads a constant that persists between calls, so it is set to
            // zero here, as integers to suit the shader's inputs.
            glVertexAttribI4ui(attribute, 0, 0, 0, 0);
        }
    }
}

void GlDevice::applyPaint(const Shader& shader, const Paint& paint, const PropertySources& sources, const View& view) {
    const GlProgram& program = onDevice(shader);
    program.use();
    // Listed column by column, as OpenGL expects when it is told not to transpose.
    const GLfloat projection[] = {view.projection[0].x, view.projection[0].y, view.projection[1].x,
                                  view.projection[1].y};
    glUniformMatrix2fv(program.projection, 1, false, projection);
    glUniform2f(program.center, view.center.x, view.center.y);
    glUniform4f(program.spriteRect, paint.spriteRect.x, paint.spriteRect.y, paint.spriteRect.z, paint.spriteRect.w);

    // The identity mapping, for shaders without a main texture: `v_uv` is computed from it in any
    // case.
    Vector4 mainMap(1, 1, 0, 0);
    GLint unit = 0;
    // The program's locations were stored in the order of the shader's properties, so one index
    // serves both. A program that failed to link has none, and the loop is skipped.
    for (std::size_t i = 0; i < program.properties.size(); ++i) {
        const Shader::Property& property = shader.properties()[i];
        const PropertyValue& value = lookUp(property, sources);
        if (property.type() != PropertyType::Texture) {
            setNumbers(program.properties[i].value, property.type(), value);
            continue;
        }

        const auto [texture, slot, clamp] =
            sampled(property, value, paint, [this](const TextureSlot& given) { return choosePage(given); });
        if (property.id == MAIN_TEXTURE) {
            mainMap = Vector4(slot.scale, slot.offset);
        }
        // Texture units are numbered by the textures met, not by the properties. The unit has to
        // be active before `bind`, which acts on the current one.
        glActiveTexture(GL_TEXTURE0 + unit);
        GlTexture& bound = onDevice(texture ? *texture : *_white);
        // A texture cannot be read while it is drawn into.
        (&bound == _target ? onDevice(*_white) : bound).bind(clamp);
        glUniform1i(program.properties[i].value, unit++);
        glUniform4f(program.properties[i].map, slot.scale.x, slot.scale.y, slot.offset.x, slot.offset.y);
    }
    // Sent after the loop, once the main texture's mapping is known, whatever place that property
    // has among the others.
    glUniform4f(program.mainMap, mainMap.x, mainMap.y, mainMap.z, mainMap.w);
}

} // namespace dv::engine
