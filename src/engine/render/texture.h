#pragma once

#include "core/math/rect.h"
#include "core/objects/handle.h"
#include "core/objects/owned.h"
#include "core/values/option.h"
#include "engine/assets/asset.h"
#include "engine/render/image.h"

#include <functional>
#include <memory>
#include <span>

namespace dv::engine {

class GlTexture;
class SvgPicture;
struct TextureSeenMap;
struct TextureSeenMapReading;

enum class TextureFilter { Nearest, Smooth };
enum class TextureWrap { Clamp, Repeat };

struct TextureSettings {
    TextureFilter filter = TextureFilter::Smooth;
    TextureWrap wrap = TextureWrap::Clamp;
    /// How many halved copies are kept for drawing the texture small.
    int reductions = 0;
    /// Shaders sample colours multiplied by their alpha. Set this when the pixels must reach them untouched: they are
    /// multiplied already, or they are a look-up table.
    bool verbatim = false;
    /// Keeps only the alpha of each texel on the device, in a quarter of the room; it samples as black with that
    /// alpha. For a verbatim texture without reductions whose colours are all black, such as a page of glyphs.
    bool alphaOnly = false;

    /// For a picture of the content, or the atlas page that it is on.
    static TextureSettings of(const SvgPicture& picture);
};

/// Hands a picture over a band of rows at a time, bottom first: the index of the band's lowest row, and whole rows.
using RowBand = std::function<void(int firstRow, std::span<const Color32> rows)>;
/// Gives a picture's rows to the band, in bands of the given number of rows (the last may have fewer).
using BandedLoad = std::function<void(int bandRows, const RowBand& band)>;

/// A picture that shaders can sample; (0, 0) is its bottom left corner and (1, 1) its top right.
/// Making, changing and measuring one needs no graphics device: the pixels go there when they are first drawn.
class Texture : public Asset {
public:
    explicit Texture(Image image, TextureSettings settings = {});
    /// Calls `load` whenever the pixels are needed, and keeps no copy of them.
    Texture(Vector2Int size, std::function<Image()> load, TextureSettings settings = {});
    /// The same, and the device takes its pixels from `loadInBands`, so that a large picture never lies whole in main
    /// memory beside its copy on the device. Both must give the same pixels, of this size; for a verbatim texture only.
    Texture(Vector2Int size, std::function<Image()> load, BandedLoad loadInBands, TextureSettings settings = {});
    ~Texture() override;

    /// The picture by itself, outside any atlas. This is what an SVG's address gives when a texture is asked for.
    static Owned<Texture> fromSvg(const SvgPicture& picture);

    Vector2Int size() const { return _size; }
    int width() const { return _size.x; }
    int height() const { return _size.y; }
    const TextureSettings& settings() const { return _settings; }

    /// Where the build has also put a tile among other pictures on a page of the atlas, ringed there by its other side:
    /// drawn from that part of the page one repeat at a time, it looks as it does repeating by itself, and shares the
    /// page's draw calls with the pictures around it.
    struct TileOnPage {
        Handle<Texture> page;
        /// In texture coordinates of the page.
        Rect uvRect;
    };
    const Option<TileOnPage>& tileOnPage() const { return _tileOnPage; }
    void setTileOnPage(Option<TileOnPage> place) { _tileOnPage = std::move(place); }

    /// Replaces the whole picture, which may change its size.
    void setPixels(Image image);
    /// Tells a texture that loads its pixels that they have changed.
    void reload() {
        _isStale = true;
        _seen.reset();
        _seenReading = nullptr;
    }
    /// The picture in plain colours, or as it was given if it is verbatim.
    virtual Image readPixels() const;
    /// Whether the picture is seen at these texture coordinates or just beside them, as a finger on it should find.
    /// The pixels are read once for a coarse map of where they are seen and where they are solid, which a change of
    /// the pixels throws away. A render texture, whose pixels lie on the device, counts as seen everywhere.
    bool isSeenAt(Vector2 uv) const;
    /// Whether the picture is all but opaque at these texture coordinates, so that it hides what is drawn behind it
    /// there, from the same reading. A render texture hides nothing.
    bool isSolidAt(Vector2 uv) const;
    /// Has a worker read the maps of where the picture is seen and where it is solid, unless they are read or being
    /// read already, so that the first finger on it need not wait for its pixels. Only a texture whose pixels come a
    /// band at a time, as an atlas page's do, is read on a worker; `isSeenAt` and `isSolidAt` read any other when
    /// first asked, and wait for a worker that is reading one, or read it themselves if none has begun yet.
    void prepareSeenMap() const;
    /// Whether the maps of where the picture is seen and solid have been read, or a worker has been asked to read them.
    bool hasSeenMap() const { return _seen || _seenReading; }

protected:
    Texture(Vector2Int size, TextureSettings settings);

private:
    friend class GlDevice;

    Vector2Int _size;
    TextureSettings _settings;
    /// Empty for a render texture.
    std::function<Image()> _source;
    /// Empty unless the pixels can also be had a band at a time.
    BandedLoad _bands;
    mutable std::unique_ptr<GlTexture> _onDevice;
    mutable bool _isStale = true;
    Option<TileOnPage> _tileOnPage;

    const TextureSeenMap& seenMap() const;
    /// The cell of the map at these texture coordinates; none off the picture.
    Option<Vector2Int> seenCellAt(const TextureSeenMap& seen, Vector2 uv) const;

    /// Null until first asked, or until a worker's reading is taken.
    mutable std::shared_ptr<const TextureSeenMap> _seen;
    /// A worker's reading of the map, while `_seen` is null.
    mutable std::shared_ptr<TextureSeenMapReading> _seenReading;
};

/// A texture that cameras draw into (`Camera::renderInto`). It starts transparent.
class RenderTexture : public Texture {
public:
    /// More than one sample a pixel smooths the edges of meshes.
    explicit RenderTexture(Vector2Int size, int samples = 1, TextureFilter filter = TextureFilter::Smooth);

    int samples() const { return _samples; }
    /// For a texture that each drawing starts afresh, as a snapshot's: its extra samples, which take several times the
    /// room of the picture, are then let go after each drawing. What is drawn into it without clearing first lies
    /// over transparency, not over the last picture.
    void setSamplesOnlyWhileDrawing(bool onlyWhileDrawing) { _samplesOnlyWhileDrawing = onlyWhileDrawing; }
    bool samplesOnlyWhileDrawing() const { return _samplesOnlyWhileDrawing; }
    /// Counts the clearings and the drawings that put anything into it: while the count stays, so does the picture.
    std::uint64_t drawings() const { return _drawings; }

    void clear(const Color& color);
    Image readPixels() const override;

private:
    friend class GlDevice;

    int _samples;
    bool _samplesOnlyWhileDrawing = false;
    mutable std::uint64_t _drawings = 0;
};

} // namespace dv::engine
