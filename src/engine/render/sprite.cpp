/*
 * Makes sprites and textures from SVG documents. A sprite takes its pixels from a packed atlas
 * page if the build has put the same picture there, and otherwise from a texture rasterised for it
 * alone, which it then owns. `Atlases` is shared through the application and finds pictures by
 * fingerprint; it makes a page's texture when a picture on it is first asked for and keeps it for
 * later ones, so sprites hold only handles to pages.
 */
#include "engine/render/sprite.h"

#include "engine/loop/application.h"
#include "engine/render/atlas_index.h"
#include "engine/render/svg_picture.h"

#include <filesystem>

namespace dv::engine {
namespace {

/// Only a page that holds one tile and nothing else repeats; on a shared page, a tile's margins repeat it.
TextureSettings pageSettings(const SvgPicture& picture, const AtlasIndex::Page& page) {
    TextureSettings settings = TextureSettings::of(picture);
    if (page.pictures.size() > 1) {
        settings.wrap = TextureWrap::Clamp;
    }
    return settings;
}

/// The pages that the build has packed. A page's file is read when something on it is first drawn.
class Atlases {
public:
    struct Place {
        Handle<Texture> page;
        Vector2Int position;
        std::optional<AtlasIndex::TexelBox> opaque;
    };

    Atlases()
        : _folder(app().generatedFolder() / "atlases"), _index(AtlasIndex::read(_folder / AtlasIndex::FILE_NAME)) {
        _textures.resize(_index.pages.size());
        _chosen.resize(_index.pages.size());
        // Groups the placements by fingerprint, so that one lookup gives all the pages that hold a
        // picture. The entries of `_textures` stay empty until `texture` fills them.
        for (std::size_t page = 0; page < _index.pages.size(); ++page) {
            for (const AtlasIndex::Placement& picture : _index.pages[page].pictures) {
                _places[picture.fingerprint].push_back({page, picture.position, picture.opaque, picture.isCopy});
            }
        }
    }

    /// An identical picture may lie on the pages of several folders; the one drawn is chosen by `AtlasIndex::pageFor`.
    /// The others follow it.
    std::vector<Place> find(const SvgPicture& picture, std::string_view address) {
        const auto found = _places.find(picture.fingerprint());
        if (found == _places.end()) {
            return {};
        }
        const std::vector<Copy>& copies = found->second;
        std::size_t number = copies.front().page;
        if (copies.size() > 1) {
            std::vector<std::size_t> pages;
            for (const Copy& copy : copies) {
                pages.push_back(copy.page);
            }
            // The last argument for `pageFor` is the first page where the picture is not marked as
            // a copy, or simply the first page if it is marked so on all of them.
            const auto own = std::ranges::find(copies, false, &Copy::isCopy);
            number = _index.pageFor(
                pages, address, [this](std::size_t page) { return _chosen[page]; },
                own == copies.end() ? number : own->page);
        }
        // Remembered for later calls, as `pageFor` can ask which pages have been chosen. The page
        // a sprite gets can therefore depend on which sprites were made before it.
        _chosen[number] = true;
        // Needs `number` to be a page out of `copies`, so `pageFor` has to give back one of those
        // it was handed.
        const Copy& chosen = *std::ranges::find(copies, number, &Copy::page);
        // The chosen place goes first: `fromSvg` draws from the front one and keeps the rest as
        // alternatives.
        std::vector<Place> places{{texture(number, picture), chosen.position, chosen.opaque}};
        for (const Copy& copy : copies) {
            if (copy.page != number) {
                places.push_back({texture(copy.page, picture), copy.position, copy.opaque});
            }
        }
        return places;
    }

private:
    struct Copy {
        std::size_t page = 0;
        Vector2Int position;
        std::optional<AtlasIndex::TexelBox> opaque;
        bool isCopy = false;
    };

    /// Its pixels are read when it is first drawn.
    Handle<Texture> texture(std::size_t number, const SvgPicture& picture) {
        // The settings come from whichever picture asks first, and then hold for the others on
        // that page.
        if (!_textures[number]) {
            const AtlasIndex::Page& page = _index.pages[number];
            const std::filesystem::path file = _folder / page.file;
            // The loaders keep the path and size by value, as they may run long after this call
            // has returned.
            _textures[number] = makeOwned<Texture>(
                page.size, [file] { return AtlasIndex::loadPage(file); },
                [file, size = page.size](int bandRows, const RowBand& band) {
                    AtlasIndex::loadPageInBands(file, size, bandRows, band);
                },
                pageSettings(picture, page));
            _textures[number]->setName(page.file);
        }
        return _textures[number];
    }

    std::filesystem::path _folder;
    AtlasIndex _index;
    std::vector<Owned<Texture>> _textures;
    /// Whether a sprite draws from the page first, not only from a copy there when it joins the page's draw call.
    std::vector<bool> _chosen;
    std::unordered_map<std::uint64_t, std::vector<Copy>> _places;
};

} // namespace

Sprite::Sprite(Handle<Texture> texture, const Shape& shape) : _texture(texture), _shape(shape) {
    // Written this way round so that NaN is refused as well, which a test for `<= 0` would let
    // through.
    if (!(shape.pixelsPerUnit > 0)) {
        throw std::invalid_argument("A sprite needs a positive number of pixels to the unit.");
    }
    const Vector2 texels(texture->size());
    // A region from 64 to 128 on a texture 256 texels wide spans 0.25 to 0.5.
    _uvRect = Rect::fromMinMax(shape.region.min() / texels, shape.region.max() / texels);
}

// The other constructor reads the size through the handle first; only then does the ownership move
// in.
Sprite::Sprite(Owned<Texture> texture, const Shape& shape) : Sprite(texture.handle(), shape) {
    _ownTexture = std::move(texture);
}

Sprite::Sprite(Handle<Texture> texture, Rect region, Vector2 pivot, float pixelsPerUnit)
    : Sprite(texture,
             Shape{.region = region, .pixelSize = region.size(), .pivot = pivot, .pixelsPerUnit = pixelsPerUnit}) {}

Sprite::~Sprite() = default;

Owned<Sprite> Sprite::fromSvg(std::string_view document, std::string_view address) {
    const SvgPicture picture{std::string(document)};
    const Vector2 texels(picture.rasterSize());
    const Vector2 pivot = picture.pivot() / picture.size();
    const auto [left, top, right, bottom] = picture.slice();
    // SVG counts y downwards and sprites count it upwards, so a pivot 0.25 from the top becomes
    // 0.75 from the bottom. Colour areas lie in a row: three of 100 by 50 give a size of 300 by
    // 50.
    Shape shape{.region = {0, 0, texels.x, texels.y},
                .pixelSize = picture.size() * Vector2(picture.areaCount(), 1),
                .pivot = {pivot.x, 1 - pivot.y},
                .border = {left, top, right, bottom},
                .areaCount = picture.areaCount()};

    if (const std::vector<Atlases::Place> places = app().local<Atlases>().find(picture, address); !places.empty()) {
        shape.region = Rect::fromMinMax(Vector2(places.front().position), Vector2(places.front().position) + texels);
        // The sprite may be drawn from any of its copies.
        if (std::ranges::all_of(places, [](const Atlases::Place& place) { return place.opaque.has_value(); })) {
            // The box around all the boxes holds for every copy: 2 to 10 on one page and 4 to 12
            // on another give 2 to 12, which is 0.125 to 0.75 of a picture 16 texels wide. If even
            // one place has no box, the whole region counts as opaque.
            Vector2Int min = places.front().opaque->min;
            Vector2Int max = places.front().opaque->max;
            for (const Atlases::Place& place : places) {
                min = glm::min(min, place.opaque->min);
                max = glm::max(max, place.opaque->max);
            }
            shape.opaque = Rect::fromMinMax(Vector2(min) / texels, Vector2(max) / texels);
        }
        Owned<Sprite> sprite = makeOwned<Sprite>(places.front().page, shape);
        for (const Atlases::Place& place : std::span(places).subspan(1)) {
            // Each copy needs coordinates of its own, since both the page's size and the picture's
            // position can differ.
            const Vector2 size(place.page->size());
            sprite->_copies.push_back({place.page, Rect::fromMinMax(Vector2(place.position) / size,
                                                                    (Vector2(place.position) + texels) / size)});
        }
        return sprite;
    }
    return makeOwned<Sprite>(Texture::fromSvg(picture), shape);
}

Owned<Texture> Sprite::textureFromSvg(std::string_view document, std::string_view address) {
    const SvgPicture picture{std::string(document)};
    // Made even for a packed tile, because the place on the page is only added to this texture and
    // does not replace it.
    Owned<Texture> texture = Texture::fromSvg(picture);
    if (!picture.isTile()) {
        return texture;
    }
    // A page that holds the tile alone repeats it itself, and is never shared.
    if (const std::vector<Atlases::Place> places = app().local<Atlases>().find(picture, address);
        !places.empty() && places.front().page->settings().wrap == TextureWrap::Clamp) {
        // The lookup has also marked the page as chosen, just as making a sprite from it does.
        const Vector2 size(places.front().page->size());
        const Vector2 position(places.front().position);
        texture->setTileOnPage(Texture::TileOnPage{
            places.front().page, Rect::fromMinMax(position / size, (position + Vector2(picture.rasterSize())) / size)});
    }
    return texture;
}

Rect Sprite::localRect() const {
    // A size of 2 by 1 with the pivot at (0.5, 0) gives x from -1 to 1 and y from 0 to 1.
    return Rect::fromMinMax(-_shape.pivot * size(), (1.f - _shape.pivot) * size());
}

} // namespace dv::engine
