#pragma once

#include "core/objects/owned.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/property_block.h"

#include <functional>

namespace dv::engine {

class GlProgram;
class GlSharedSamples;
class GlTexture;
class Image;
class RenderTexture;
class Shader;

/// Turns draw lists into OpenGL calls. Textures and shaders come onto the device when a batch first needs them.
class GlDevice : public std::enable_shared_from_this<GlDevice> {
public:
    /// Offscreen without settings. Throws `GraphicsError`.
    explicit GlDevice(const Option<WindowSettings>& window);
    /// Over a context that is current on this thread.
    GlDevice(std::unique_ptr<GlContext> context, bool hasWindow);
    ~GlDevice();

    GlContext& context() { return *_context; }

    /// What follows, up to `end`, draws into the texture, or into the window for null.
    void begin(const RenderTexture* target);
    void clear(const Color& color);
    void draw(const DrawList& list, const Material& defaultMaterial, const PropertyBlock& globals);
    /// Counts the textures that `draw` would sample for the list as used in this frame, as far as they are on the
    /// device already, and uploads nothing: `releaseUnused` then spares them.
    void markUsed(const DrawList& list, const Material& defaultMaterial, const PropertyBlock& globals);
    void end();
    /// Waits until the device has carried out all that it was given. Headless, `end` does so after each drawing into a
    /// texture: a software device begins another list of commands whenever the last one is still being carried out,
    /// and a list then left unused keeps the textures that it last drew with, let go or not, until it is used again.
    /// Headless pictures are drawn seldom and frames follow fast, so such a list could hold the pages of a location
    /// long left; waiting keeps to one list.
    void finish();

    /// With colours multiplied by their alpha.
    Image read(const RenderTexture& texture);

    /// Lets go of the copies of the textures that can load their pixels again and that no batch has drawn with (or
    /// `markUsed` counted) for `RELEASE_AFTER_FRAMES`, or not since a scene was unloaded `RELEASE_AFTER_UNLOAD_FRAMES`
    /// ago: the atlas pages of a location that was left go soon after the next one shows, rather than both being held
    /// at once. One that is drawn again comes back.
    void releaseUnused();
    /// For a screen of its own that has just closed, such as an editor's, or a floor that the view has left: the copies
    /// that nothing draws again within
    /// `RELEASE_AFTER_UNLOAD_FRAMES` go then, as after a scene is unloaded, rather than after `RELEASE_AFTER_FRAMES`.
    void releaseSoonWhatIsLeft();
    /// A copy that ends leaves the device's list.
    void forget(const GlTexture& copy);
    /// How many copies of textures that can load their pixels again are on the device.
    std::size_t reloadableCount() const { return _reloadable.size(); }
    /// The textures whose copies those are.
    std::vector<const Texture*> reloadables() const;

    static constexpr int RELEASE_AFTER_FRAMES = 600;
    static constexpr int RELEASE_AFTER_UNLOAD_FRAMES = 60;
    /// Shared samples that nothing has drawn into for so long go: a burst of snapshots keeps them.
    static constexpr int RELEASE_SHARED_SAMPLES_AFTER_FRAMES = 60;

private:
    /// The blocks that a property is looked up in, first to last. Some may be null.
    using PropertySources = std::array<const PropertyBlock*, 3>;
    using BatchShading =
        std::function<void(const DrawList::Batch& batch, const Shader& shader, const PropertySources& sources)>;

    GlTexture& onDevice(const Texture& texture);
    const GlProgram& onDevice(const Shader& shader);
    void upload(const DrawList& list);
    void pointAttributes(const DrawList::Batch& batch);
    /// Gives each batch of the list with the shader that draws it and where that shader's properties are looked up.
    void shadeBatches(const DrawList& list, const Material& defaultMaterial, const PropertyBlock& globals,
                      const BatchShading& shade);
    void applyPaint(const Shader& shader, const Paint& paint, const PropertySources& sources, const View& view);
    /// Notes in `_drawnPages` the textures that the list's batches sample whatever `choosePage` chooses.
    void notePagesDrawn(const DrawList& list, const Material& defaultMaterial, const PropertyBlock& globals);
    /// The slot itself, or the copy that it samples instead (`TextureSlot::copies`).
    TextureSlot choosePage(const TextureSlot& slot) const;
    /// The samples that render textures of this size and count share, made on first use.
    GlSharedSamples& sharedSamples(Vector2Int size, int samples);
    /// Shared samples hold what the last texture drew: the next one begins from transparency.
    void clearIfStillHeld();

    std::unique_ptr<GlContext> _context;
    bool _hasWindow = false;
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _channelBuffer = 0;
    unsigned _indexBuffer = 0;
    std::vector<std::uint32_t> _indices;
    std::vector<std::uint16_t> _narrowIndices;
    /// Whether the list being drawn was sent with `_narrowIndices`.
    bool _shortIndices = false;
    /// See `notePagesDrawn`: of the list being drawn or counted, sorted.
    std::vector<const Texture*> _drawnPages;
    /// The copies that `releaseUnused` may let go of, and the textures that they belong to.
    std::vector<std::pair<const GlTexture*, const Texture*>> _reloadable;
    Owned<Texture> _white;
    Owned<Shader> _maskShader;
    Owned<Shader> _untintedShader;
    Owned<Shader> _picturesShader;
    Owned<Shader> _picturesAndGlyphsShader;
    GlTexture* _target = nullptr;
    const RenderTexture* _targetTexture = nullptr;
    /// What render textures that keep no samples of their own draw into: one set for each size and count of samples.
    std::vector<std::unique_ptr<GlSharedSamples>> _sharedSamples;
    /// What the target draws into in place of samples of its own, if anything.
    GlSharedSamples* _targetSamples = nullptr;
    /// Whether the target's shared samples still hold what another texture drew.
    bool _targetSamplesHeld = false;
    Vector2Int _targetSize;
    /// The frame of the last `releaseSoonWhatIsLeft`, or -1 before any.
    int _leftFrame = -1;
};

} // namespace dv::engine
