#include "engine/render/sprite.h"

#include "engine/loop/application.h"
#include "engine/render/atlas_index.h"
#include "engine/render/svg_picture.h"

namespace dv::engine {
namespace {

/// The pages that the build has packed. A page's file is read when something on it is first drawn.
class Atlases {
public:
    struct Place {
        Handle<Texture> page;
        Vector2Int position;
    };

    Atlases()
        : _folder(app().generatedFolder() / "atlases"), _index(AtlasIndex::read(_folder / AtlasIndex::FILE_NAME)) {
        _textures.resize(_index.pages.size());
        for (std::size_t page = 0; page < _index.pages.size(); ++page) {
            for (const AtlasIndex::Placement& picture : _index.pages[page].pictures) {
                _places.try_emplace(picture.fingerprint, page, picture.position);
            }
        }
    }

    Option<Place> find(const SvgPicture& picture) {
        const auto found = _places.find(picture.fingerprint());
        if (found == _places.end()) {
            return None;
        }
        const auto [number, position] = found->second;
        if (!_textures[number]) {
            const AtlasIndex::Page& page = _index.pages[number];
            const std::filesystem::path file = _folder / page.file;
            _textures[number] = makeOwned<Texture>(
                page.size, [file] { return AtlasIndex::loadPage(file); },
                [file, size = page.size](int bandRows, const RowBand& band) {
                    AtlasIndex::loadPageInBands(file, size, bandRows, band);
                },
                TextureSettings::of(picture));
            _textures[number]->setName(page.file);
        }
        return Place{_textures[number], position};
    }

private:
    std::filesystem::path _folder;
    AtlasIndex _index;
    std::vector<Owned<Texture>> _textures;
    std::unordered_map<std::uint64_t, std::pair<std::size_t, Vector2Int>> _places;
};

} // namespace

Sprite::Sprite(Handle<Texture> texture, const Shape& shape) : _texture(texture), _shape(shape) {
    if (!(shape.pixelsPerUnit > 0)) {
        throw std::invalid_argument("A sprite needs a positive number of pixels to the unit.");
    }
    const Vector2 texels(texture->size());
    _uvRect = Rect::fromMinMax(shape.region.min() / texels, shape.region.max() / texels);
}

Sprite::Sprite(Owned<Texture> texture, const Shape& shape) : Sprite(texture.handle(), shape) {
    _ownTexture = std::move(texture);
}

Sprite::Sprite(Handle<Texture> texture, Rect region, Vector2 pivot, float pixelsPerUnit)
    : Sprite(texture,
             Shape{.region = region, .pixelSize = region.size(), .pivot = pivot, .pixelsPerUnit = pixelsPerUnit}) {}

Sprite::~Sprite() = default;

Owned<Sprite> Sprite::fromSvg(std::string_view document) {
    const SvgPicture picture{std::string(document)};
    const Vector2 texels(picture.rasterSize());
    const Vector2 pivot = picture.pivot() / picture.size();
    const auto [left, top, right, bottom] = picture.slice();
    Shape shape{.region = {0, 0, texels.x, texels.y},
                .pixelSize = picture.size() * Vector2(picture.areaCount(), 1),
                .pivot = {pivot.x, 1 - pivot.y},
                .border = {left, top, right, bottom},
                .areaCount = picture.areaCount()};

    if (const Option<Atlases::Place> place = app().local<Atlases>().find(picture)) {
        shape.region = Rect::fromMinMax(Vector2(place->position), Vector2(place->position) + texels);
        return makeOwned<Sprite>(place->page, shape);
    }
    return makeOwned<Sprite>(Texture::fromSvg(picture), shape);
}

Rect Sprite::localRect() const {
    return Rect::fromMinMax(-_shape.pivot * size(), (1.f - _shape.pivot) * size());
}

} // namespace dv::engine
