/*
 * Keeps textures, render targets and multisampled buffers in OpenGL ES, and moves pixels between
 * them and main memory. A texture gets its name and filtering when constructed, then its pixels
 * from an upload, whole or in bands, which makes the smaller levels too. A render target starts as
 * a transparent upload with a framebuffer around it. Drawing with several samples goes into
 * separate buffers, the texture's own or shared ones, and reaches the texture only through a
 * resolve, which must therefore come before sampling or reading it. The calls work on the
 * context's current bindings, and many leave them changed.
 */
#include "engine/render/gl/gl_texture.h"

#include "engine/render/gl/gl_device.h"
#include "engine/render/halving.h"
#include "engine/render/screen.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <bit>

namespace dv::engine {
namespace {

// Attaches to whichever framebuffer is bound, so the caller binds its own first. Zero samples give
// ordinary storage with one sample. The caller owns the returned name and must delete it.
GLuint attachRenderbuffer(GLenum attachment, GLenum format, Vector2Int size, int samples) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

/// The alpha of each texel of the rows, one byte apiece.
std::vector<std::uint8_t> alphasOf(std::span<const Color32> texels) {
    std::vector<std::uint8_t> alphas(texels.size());
    std::ranges::transform(texels, alphas.begin(), &Color32::a);
    return alphas;
}

/// Hands rows of single bytes to the device, whose rows are otherwise taken to start on four bytes.
void uploadAlphas(int level, Vector2Int corner, Vector2Int size, std::span<const Color32> texels) {
    const std::vector<std::uint8_t> alphas = alphasOf(texels);
    // With the default alignment of four, a row of 5 alphas would be read as 8 bytes long, and
    // each later row would start 3 bytes too far on. The default is put back afterwards because it
    // is state of the whole context, not of this texture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, level, corner.x, corner.y, size.x, size.y, GL_RED, GL_UNSIGNED_BYTE, alphas.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

} // namespace

void clearToTransparency() {
    constexpr GLfloat TRANSPARENT[4] = {};
    // `glClearBufferfv` obeys the scissor and the colour mask, so either could leave old pixels
    // standing.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(true, true, true, true);
    glClearBufferfv(GL_COLOR, 0, TRANSPARENT);
}

GlSharedSamples::GlSharedSamples(Vector2Int size, int samples) : _size(size), _samples(samples) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    _color = attachRenderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, size, samples);
    _depthStencil = attachRenderbuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, size, samples);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    // A constructor that throws never gets its destructor run, so the three names have to be
    // deleted here.
    if (!complete) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_color);
        glDeleteRenderbuffers(1, &_depthStencil);
        throw GraphicsError(fmt::format("The graphics device cannot draw into {} by {} pixels of {} samples.", size.x,
                                        size.y, samples));
    }
}

GlSharedSamples::~GlSharedSamples() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_color);
    glDeleteRenderbuffers(1, &_depthStencil);
}

GlTexture::GlTexture(std::weak_ptr<GlDevice> device, const TextureSettings& settings)
    : _device(std::move(device)), _settings(settings) {
    makeName();
}

void GlTexture::makeName() {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // A new texture name repeats on both axes by default in OpenGL. The flag has to say so again
    // for each new name, or `bind` would skip setting a wrap mode that the new name does not have.
    _repeatsNow = true;
    const TextureSettings& settings = _settings;
    const bool smooth = settings.filter == TextureFilter::Smooth;
    const GLint enlarging = smooth ? GL_LINEAR : GL_NEAREST;
    // Blending two reductions would double the cost of each pixel in software.
    const GLint reducing = smooth && settings.reductions > 0 ? GL_LINEAR_MIPMAP_NEAREST : enlarging;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, enlarging);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, reducing);
    // Limits the chain to the levels that an upload fills: with 3 reductions, levels 0 to 3.
    // Otherwise a reducing filter would expect levels down to a single texel and count the texture
    // as incomplete. `glGenerateMipmap` stops at the same level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, settings.reductions);
    if (settings.alphaOnly) {
        // The one channel kept is the alpha; the colours read as black, which is what such a texture holds.
        const GLint swizzle[] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        const GLenum channels[] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B,
                                   GL_TEXTURE_SWIZZLE_A};
        // OpenGL ES has no parameter that sets all four channels at once, as desktop OpenGL does.
        for (std::size_t i = 0; i < std::size(channels); ++i) {
            glTexParameteri(GL_TEXTURE_2D, channels[i], swizzle[i]);
        }
    }
}

GlTexture::~GlTexture() {
    // Holding the device for the whole destructor keeps it from going away between the deletions.
    // Names that are still zero are ignored by the delete calls.
    const std::shared_ptr<GlDevice> device = _device.lock();
    if (!device) {
        return;
    }
    device->forget(*this);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteFramebuffers(1, &_sampledFramebuffer);
    glDeleteRenderbuffers(1, &_stencil);
    glDeleteRenderbuffers(1, &_sampledColor);
    glDeleteTextures(1, &_texture);
}

void GlTexture::renewIfFixed() {
    if (std::exchange(_fixedStorage, false)) {
        glDeleteTextures(1, &_texture);
        makeName();
    }
}

void GlTexture::upload(const Image& image) {
    renewIfFixed();
    _size = image.size();
    glBindTexture(GL_TEXTURE_2D, _texture);
    if (_settings.alphaOnly) {
        // Only sets aside the storage; `uploadAlphas` replaces texels in storage that exists
        // already.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _size.x, _size.y, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        uploadAlphas(0, {0, 0}, _size, image.pixels());
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _size.x, _size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
    const int step = 1 << _settings.reductions;
    if (_settings.reductions == 0) {
        return;
    }
    // With 2 reductions the step is 4: sides of 1024 and 512 halve exactly twice, while 1022
    // leaves a remainder of 2 and goes to the device.
    if (_size.x % step != 0 || _size.y % step != 0) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    // Where each reduction is an exact half, it is made here: a software driver would first compile the programs that
    // it generates reductions with, which the first frame would wait for.
    Image reduced = image.halved();
    for (int level = 1; level <= _settings.reductions; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, reduced.width(), reduced.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     reduced.pixels().data());
        // Besides saving work, this avoids halving an odd side, which throws. A texture of 24 by 8
        // with 3 reductions goes through 12 by 4 and 6 by 2 to 3 by 1, and must stop there.
        if (level < _settings.reductions) {
            reduced = reduced.halved();
        }
    }
}

void GlTexture::upload(Vector2Int size, const BandedLoad& load) {
    renewIfFixed();
    _size = size;
    glBindTexture(GL_TEXTURE_2D, _texture);
    const int step = 1 << _settings.reductions;
    // As in the whole upload: exact halves are made here, band by band, and the device makes the others at the end.
    const bool halves = _settings.reductions > 0 && size.x % step == 0 && size.y % step == 0;
    // Stays zero when the device makes the reductions, so the loop over the levels below does
    // nothing.
    const int levels = halves ? _settings.reductions : 0;
    // The storage of every level at once, before the first band arrives.
    const int possible = static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(size.x, size.y))));
    // Asking for more levels than the size allows is an error. The longer side decides: 256 has a
    // bit width of 9, for the levels from 256 down to 1.
    glTexStorage2D(GL_TEXTURE_2D, std::min(_settings.reductions + 1, possible), _settings.alphaOnly ? GL_R8 : GL_RGBA8,
                   size.x, size.y);
    _fixedStorage = true;
    // A whole number of the smallest reduction's rows in each band, so that every band halves by itself.
    constexpr int BAND_ROWS = 64;
    // One buffer for each reduction serves every band: made and let go for each, they would be faulted in anew each
    // time.
    std::vector<std::vector<Color32>> reductions(levels);
    // The bands go to the texture bound above, so `load` must not leave another one bound while it
    // runs.
    load(BAND_ROWS, [&](int firstRow, std::span<const Color32> rows) {
        const int count = static_cast<int>(rows.size() / static_cast<std::size_t>(size.x));
        // The division drops any partial row, and the length check catches it: 250 texels at a
        // width of 100 count as 2 rows, but 200 is not 250. When halving here, a band must also
        // start and end on a multiple of the step, or its reduced rows would fall between those of
        // the level.
        if (firstRow < 0 || firstRow + count > size.y || rows.size() != static_cast<std::size_t>(size.x) * count ||
            (halves && (firstRow % step != 0 || count % step != 0))) {
            throw std::invalid_argument("A band of rows does not fit the texture.");
        }
        if (_settings.alphaOnly) {
            uploadAlphas(0, {0, firstRow}, {size.x, count}, rows);
            return;
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, size.x, count, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        std::span<const Color32> larger = rows;
        Vector2Int largerSize{size.x, count};
        for (int level = 1; level <= levels; ++level) {
            std::vector<Color32>& reduced = reductions[level - 1];
            reduced.resize(larger.size() / 4);
            halveRows(larger, largerSize, reduced);
            largerSize /= 2;
            // The first row shrinks along with the level: a band from row 128 lands at row 32 of
            // level 2.
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, firstRow >> level, largerSize.x, largerSize.y, GL_RGBA,
                            GL_UNSIGNED_BYTE, reduced.data());
            // The next level reads from this buffer and writes into its own, so the source is not
            // overwritten while it is halved.
            larger = reduced;
        }
    });
    if (_settings.reductions > 0 && !halves) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

void GlTexture::bind(bool forceClamp) {
    glBindTexture(GL_TEXTURE_2D, _texture);
    const bool repeats = _settings.wrap == TextureWrap::Repeat && !forceClamp;
    // The wrap mode is stored with the texture, so it is set only when it differs from the last
    // bind.
    if (std::exchange(_repeatsNow, repeats) == repeats) {
        return;
    }
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glTexParameteri(GL_TEXTURE_2D, axis, repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
}

void GlTexture::allocateTarget(Vector2Int size, int samples, bool ownSamples) {
    // This can happen in the middle of a pass, when a render texture is shown before anything was drawn into it.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    upload(Image(size));
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);

    GLint mostSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &mostSamples);
    // One sample counts as none, and a request for 8 on a device that allows 4 becomes 4.
    _samples = samples > 1 ? std::min(samples, mostSamples) : 0;
    if (_samples > 0) {
        if (ownSamples) {
            allocateSamples();
        }
    } else {
        _stencil = attachRenderbuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, size, 0);
    }

    // Checks whichever framebuffer is bound by now: the sampled one if `allocateSamples` ran,
    // otherwise the one around the texture.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    if (!complete) {
        throw GraphicsError(fmt::format("The graphics device cannot draw into {} by {} pixels.", size.x, size.y));
    }
}

void GlTexture::allocateSamples() {
    glGenFramebuffers(1, &_sampledFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _sampledFramebuffer);
    _sampledColor = attachRenderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, _size, _samples);
    clearToTransparency();
    _stencil = attachRenderbuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, _size, _samples);
}

void GlTexture::releaseSamples() {
    // Without extra samples, `_stencil` belongs to the texture's own framebuffer and must stay.
    if (!_sampledFramebuffer) {
        return;
    }
    glDeleteFramebuffers(1, &_sampledFramebuffer);
    glDeleteRenderbuffers(1, &_sampledColor);
    glDeleteRenderbuffers(1, &_stencil);
    // Zeroed names make `resolve` do nothing and the next `bindForDrawing` allocate again;
    // `_samples` is kept so that it knows how many.
    _sampledFramebuffer = _sampledColor = _stencil = 0;
}

void GlTexture::bindForDrawing() {
    if (_samples > 0 && !_sampledFramebuffer) {
        allocateSamples();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _sampledFramebuffer ? _sampledFramebuffer : _framebuffer);
}

void GlTexture::resolve() const {
    if (!_sampledFramebuffer) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _sampledFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
    // Only colour is carried over. Resolving several samples requires equal rectangles on both
    // sides, so this cannot scale. Both framebuffer bindings stay changed afterwards.
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlTexture::resolveFrom(const GlSharedSamples& samples) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, samples.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Reads the texture's own framebuffer, as `glReadPixels` cannot read a multisampled one; whatever
// was drawn since the last resolve is not in the result. It needs `allocateTarget` first, since
// framebuffer zero is the default one. Rows come bottom first, as `Image` keeps them, so nothing
// is turned over.
Image GlTexture::read() const {
    Image image(_size);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
    return image;
}

} // namespace dv::engine
