#include "engine/render/texture.h"

#include "engine/loop/worker_pool.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/gl/gl_texture.h"
#include "engine/render/render_system.h"
#include "engine/render/svg_picture.h"

#include <mutex>

namespace dv::engine {

TextureSettings TextureSettings::of(const SvgPicture& picture) {
    return {.wrap = picture.isTile() ? TextureWrap::Repeat : TextureWrap::Clamp,
            .reductions = SvgPicture::REDUCTIONS,
            .verbatim = true};
}

Texture::Texture(Vector2Int size, TextureSettings settings) : _size(size), _settings(settings) {
    if (size.x <= 0 || size.y <= 0) {
        throw std::invalid_argument("A texture needs a positive width and height.");
    }
    if (settings.alphaOnly && (!settings.verbatim || settings.reductions > 0)) {
        throw std::invalid_argument("Only a verbatim texture without reductions keeps its alpha alone.");
    }
}

Texture::Texture(Image image, TextureSettings settings) : Texture(image.size(), settings) {
    setPixels(std::move(image));
}

Texture::Texture(Vector2Int size, std::function<Image()> load, TextureSettings settings) : Texture(size, settings) {
    _source = std::move(load);
}

Texture::Texture(Vector2Int size, std::function<Image()> load, BandedLoad loadInBands, TextureSettings settings)
    : Texture(size, std::move(load), settings) {
    if (!settings.verbatim) {
        throw std::invalid_argument("Only a verbatim texture loads its pixels in bands.");
    }
    _bands = std::move(loadInBands);
}

Texture::~Texture() = default;

Owned<Texture> Texture::fromSvg(const SvgPicture& picture) {
    return makeOwned<Texture>(
        picture.rasterSize(), [picture] { return picture.rasterize(); }, TextureSettings::of(picture));
}

void Texture::setPixels(Image image) {
    if (image.pixels().empty() || dynamic_cast<RenderTexture*>(this)) {
        throw std::invalid_argument("Only a plain texture takes pixels, and it needs at least one.");
    }
    _size = image.size();
    _source = [image = std::move(image)] { return image; };
    _bands = nullptr;
    reload();
}

Image Texture::readPixels() const {
    return _source();
}

namespace {

/// The map of where a texture is seen has at most this many cells a side, so that a whole page costs little room.
constexpr int MOST_SEEN_CELLS = 1024;
/// A cell holds at least this many texels a side. A point counts as seen in the cells around one where a texel is,
/// since a picture drawn smaller than its texture blends its edge out over the texels beside it.
constexpr int LEAST_SEEN_CELL = 2;
/// The pixels of a page that loads in bands are read this many rows at a time, so that the whole page never lies in
/// main memory for it.
constexpr int SEEN_BAND_ROWS = 64;
/// A texel at least this opaque hides what is drawn behind it.
constexpr std::uint8_t SOLID_ALPHA = 128;

} // namespace

/// Where a texture is seen, and where it is solid, a cell of texels at a time; both come from one reading of its
/// pixels.
struct TextureSeenMap {
    /// One flag for each cell, bottom row first.
    std::vector<bool> cells;
    /// The same for the cells that hold an all but opaque texel.
    std::vector<bool> solid;
    Vector2Int size{0, 0};
    /// The texels a side of each cell.
    int cell = 1;
    /// For pixels that do not fit the texture, and so cannot say where it is blank.
    bool everywhere = false;
};

/// What a worker and the main thread share of one reading of a map: whichever comes first reads it, and the other
/// finds it read. Only values: the worker never sees the texture.
struct TextureSeenMapReading {
    Vector2Int size;
    BandedLoad bands;

    std::mutex mutex;
    std::shared_ptr<const TextureSeenMap> map;
    /// Whether the main thread has taken the map, or has read it itself, so that a worker that begins later does
    /// nothing.
    bool isTaken = false;
};

namespace {

/// Reads the pixels, from `bands` if it is given, else from `source`.
std::shared_ptr<const TextureSeenMap> readSeenMap(Vector2Int size, const BandedLoad& bands,
                                                  const std::function<Image()>& source) {
    auto made = std::make_shared<TextureSeenMap>();
    TextureSeenMap& map = *made;
    map.cell = LEAST_SEEN_CELL;
    while (std::max(size.x, size.y) > MOST_SEEN_CELLS * map.cell) {
        map.cell *= 2;
    }
    map.size = (size + map.cell - 1) / map.cell;
    map.cells.assign(static_cast<std::size_t>(map.size.x) * map.size.y, false);
    map.solid.assign(map.cells.size(), false);
    const auto mark = [&](int firstRow, std::span<const Color32> rows) {
        const auto width = static_cast<std::size_t>(size.x);
        for (std::size_t row = 0; row * width < rows.size(); ++row) {
            const std::size_t cells = static_cast<std::size_t>((firstRow + static_cast<int>(row)) / map.cell) *
                                      static_cast<std::size_t>(map.size.x);
            const std::span<const Color32> texels = rows.subspan(row * width, width);
            for (std::size_t x = 0; x < width; ++x) {
                if (texels[x].a > 0) {
                    const std::size_t at = cells + x / static_cast<std::size_t>(map.cell);
                    map.cells[at] = true;
                    if (texels[x].a >= SOLID_ALPHA) {
                        map.solid[at] = true;
                    }
                }
            }
        }
    };
    if (bands) {
        bands(SEEN_BAND_ROWS, mark);
        return made;
    }
    const Image image = source();
    if (image.size() != size) {
        return std::make_shared<TextureSeenMap>(TextureSeenMap{.everywhere = true});
    }
    mark(0, image.pixels());
    return made;
}

/// Reads a map on a worker, unless the main thread has begun to read it first.
class SeenMapJob final : public WorkerJob {
public:
    explicit SeenMapJob(std::shared_ptr<TextureSeenMapReading> reading) : _reading(std::move(reading)) {}

    void work() override {
        const std::scoped_lock lock(_reading->mutex);
        if (!_reading->isTaken && !_reading->map) {
            _reading->map = readSeenMap(_reading->size, _reading->bands, nullptr);
        }
    }
    /// A page that cannot be read is read again where the map is needed, which reports why.
    void deliver(std::exception_ptr) override {}

private:
    std::shared_ptr<TextureSeenMapReading> _reading;
};

} // namespace

void Texture::prepareSeenMap() const {
    if (_seen || _seenReading || !_bands) {
        return;
    }
    _seenReading = std::make_shared<TextureSeenMapReading>();
    _seenReading->size = _size;
    _seenReading->bands = _bands;
    submitToWorkers(std::make_unique<SeenMapJob>(_seenReading));
}

const TextureSeenMap& Texture::seenMap() const {
    if (_seen) {
        return *_seen;
    }
    if (const std::shared_ptr<TextureSeenMapReading> reading = std::exchange(_seenReading, nullptr)) {
        std::unique_lock lock(reading->mutex, std::try_to_lock);
        // A worker is reading it: that takes less time than beginning again.
        if (!lock.owns_lock()) {
            const DiskWaits::WaitingForWorkers waiting(*app().workers().diskWaits());
            lock.lock();
        }
        reading->isTaken = true;
        if (reading->map) {
            _seen = std::move(reading->map);
            return *_seen;
        }
    }
    _seen = readSeenMap(_size, _bands, _source);
    return *_seen;
}

Option<Vector2Int> Texture::seenCellAt(const TextureSeenMap& seen, Vector2 uv) const {
    const Vector2 wrapped = _settings.wrap == TextureWrap::Repeat ? uv - glm::floor(uv) : uv;
    const Vector2Int texel(glm::floor(wrapped * Vector2(_size)));
    if (texel.x < 0 || texel.y < 0 || texel.x >= _size.x || texel.y >= _size.y) {
        return None;
    }
    return texel / seen.cell;
}

bool Texture::isSeenAt(Vector2 uv) const {
    if (!_source) {
        return true;
    }
    const TextureSeenMap& seen = seenMap();
    if (seen.everywhere) {
        return true;
    }
    const Option<Vector2Int> cell = seenCellAt(seen, uv);
    if (!cell) {
        return false;
    }
    for (int y = std::max(cell->y - 1, 0); y <= std::min(cell->y + 1, seen.size.y - 1); ++y) {
        for (int x = std::max(cell->x - 1, 0); x <= std::min(cell->x + 1, seen.size.x - 1); ++x) {
            if (seen.cells[static_cast<std::size_t>(y) * seen.size.x + x]) {
                return true;
            }
        }
    }
    return false;
}

bool Texture::isSolidAt(Vector2 uv) const {
    if (!_source) {
        return false;
    }
    const TextureSeenMap& seen = seenMap();
    // Pixels that cannot say where the picture is blank cannot say where it is solid either.
    if (seen.everywhere) {
        return false;
    }
    const Option<Vector2Int> cell = seenCellAt(seen, uv);
    return cell && seen.solid[static_cast<std::size_t>(cell->y) * seen.size.x + cell->x];
}

RenderTexture::RenderTexture(Vector2Int size, int samples, TextureFilter filter)
    : Texture(size, TextureSettings{.filter = filter}), _samples(samples) {}

void RenderTexture::clear(const Color& color) {
    GlDevice& device = screen().device();
    device.begin(this);
    device.clear(color);
    device.end();
}

Image RenderTexture::readPixels() const {
    renderSystem().refresh(*this);
    Image image = screen().device().read(*this);
    image.unpremultiply();
    return image;
}

} // namespace dv::engine
