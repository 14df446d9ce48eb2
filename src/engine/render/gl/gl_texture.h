#pragma once

#include "engine/render/texture.h"

namespace dv::engine {

class GlDevice;

/// Clears what is bound for drawing to transparency, whatever clipping and colour mask were on; leaves them off.
void clearToTransparency();

/// Extra samples with their depth and stencil, which the render textures of one size and count of samples that keep
/// none of their own take turns to draw into. Each drawing finds there what the last one left.
class GlSharedSamples {
public:
    GlSharedSamples(Vector2Int size, int samples);
    GlSharedSamples(const GlSharedSamples&) = delete;
    GlSharedSamples& operator=(const GlSharedSamples&) = delete;
    ~GlSharedSamples();

    Vector2Int size() const { return _size; }
    int samples() const { return _samples; }
    unsigned framebuffer() const { return _framebuffer; }

    /// The frame in which something last drew into them.
    int lastUsedFrame() const { return _lastUsedFrame; }
    void markUsed(int frame) { _lastUsedFrame = frame; }

private:
    Vector2Int _size;
    int _samples;
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _depthStencil = 0;
    int _lastUsedFrame = 0;
};

/// A texture's copy on the graphics device, and for a render texture the buffers that are drawn into.
/// It may outlive the device, which takes its names along.
class GlTexture {
public:
    GlTexture(std::weak_ptr<GlDevice> device, const TextureSettings& settings);
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    ~GlTexture();

    bool isOnDevice() const { return !_device.expired(); }

    void upload(const Image& image);
    /// The same pixels as `upload` would take from the whole picture, a band of rows at a time.
    void upload(Vector2Int size, const BandedLoad& load);
    /// Binds it to the active texture unit.
    void bind(bool forceClamp);

    /// Makes it something to draw into, transparent at first. Without `ownSamples` it makes none of its extra samples,
    /// and is drawn through `GlSharedSamples`.
    void allocateTarget(Vector2Int size, int samples, bool ownSamples = true);
    /// How many samples drawing uses, beyond one; zero for none.
    int samples() const { return _samples; }
    /// Makes the extra samples anew if `releaseSamples` let them go: transparent, as at first.
    void bindForDrawing();
    /// Brings what was drawn with several samples into the texture.
    void resolve() const;
    /// Brings what was drawn into the shared samples into the texture.
    void resolveFrom(const GlSharedSamples& samples) const;
    /// Lets go of the extra samples and their depth and stencil, which only drawing needs; the texture keeps the
    /// resolved picture.
    void releaseSamples();
    Image read() const;

    /// The frame in which a batch last drew with it.
    int lastUsedFrame() const { return _lastUsedFrame; }
    void markUsed(int frame) { _lastUsedFrame = frame; }

private:
    /// The sampled buffers for drawing, transparent; leaves them bound.
    void allocateSamples();
    /// A new name for the texture, with the filtering of its settings, bound.
    void makeName();
    /// Storage that is fixed cannot be defined again: the texture then takes a new name.
    void renewIfFixed();

    std::weak_ptr<GlDevice> _device;
    TextureSettings _settings;
    Vector2Int _size;
    bool _repeatsNow = true;
    /// Whether its storage was made once for all its levels.
    bool _fixedStorage = false;
    unsigned _texture = 0;
    unsigned _framebuffer = 0;
    unsigned _stencil = 0;
    unsigned _sampledFramebuffer = 0;
    unsigned _sampledColor = 0;
    /// How many samples drawing uses, beyond one; zero for none.
    int _samples = 0;
    int _lastUsedFrame = 0;
};

} // namespace dv::engine
