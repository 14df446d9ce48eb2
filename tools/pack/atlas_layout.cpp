#include "atlas_layout.h"

#include <algorithm>
#include <map>

namespace dv::pack {
namespace {

namespace fs = std::filesystem;
using Sources = std::vector<const Source*>;

constexpr int PAGE_SIDE = 2048;

Vector2Int cellOf(const Source& source) {
    return (source.picture.rasterSize() + (MARGIN - 1)) / MARGIN * MARGIN + 2 * MARGIN;
}

/// Fills a page from the bottom, keeping the height reached in each column of `MARGIN` texels.
class Skyline {
public:
    /// Gives the lowest place for the cell and takes it, or false when there is none.
    bool take(Vector2Int cell, Vector2Int& place) {
        const int columns = cell.x / MARGIN;
        place = {0, PAGE_SIDE};
        for (auto first = _heights.begin(); _heights.end() - first >= columns; ++first) {
            const int floor = *std::max_element(first, first + columns);
            if (floor < place.y) {
                place = {static_cast<int>(first - _heights.begin()) * MARGIN, floor};
            }
        }
        if (place.y + cell.y > PAGE_SIDE) {
            return false;
        }
        std::fill_n(_heights.begin() + place.x / MARGIN, columns, place.y + cell.y);
        return true;
    }

private:
    std::vector<int> _heights = std::vector<int>(PAGE_SIDE / MARGIN);
};

std::vector<PageLayout> fillPages(const fs::path& folder, Sources sources) {
    std::ranges::sort(sources, {}, [](const Source* source) { return std::pair(-cellOf(*source).y, source->path); });

    std::vector<PageLayout> pages;
    std::vector<Skyline> skylines;
    for (const Source* source : sources) {
        const Vector2Int cell = cellOf(*source);
        Vector2Int place;
        std::size_t page = 0;
        for (;; ++page) {
            if (page == pages.size()) {
                pages.push_back({.folder = folder});
                skylines.emplace_back();
            }
            if (skylines[page].take(cell, place)) {
                break;
            }
        }
        pages[page].entries.push_back({source, place + MARGIN});
        pages[page].size = glm::max(pages[page].size, place + cell);
    }
    return pages;
}

void layOutFolder(const fs::path& folder, const Sources& sources, std::vector<PageLayout>& pages) {
    std::vector<PageLayout> filled = fillPages(folder, sources);
    if (filled.size() > 1) {
        std::map<fs::path, Sources> bySubfolder;
        Sources own;
        for (const Source* source : sources) {
            const fs::path below = source->path.lexically_relative(folder);
            (below.has_parent_path() ? bySubfolder[folder / *below.begin()] : own).push_back(source);
        }
        for (const auto& [subfolder, inside] : bySubfolder) {
            layOutFolder(subfolder, inside, pages);
        }
        filled = fillPages(folder, own);
    }
    pages.insert(pages.end(), filled.begin(), filled.end());
}

} // namespace

std::vector<PageLayout> layOutPages(const std::vector<Source>& sources) {
    std::vector<PageLayout> pages;
    Sources shared;
    for (const Source& source : sources) {
        const Vector2Int cell = cellOf(source);
        if (source.picture.isTile() || std::max(cell.x, cell.y) > PAGE_SIDE) {
            pages.push_back({source.path.parent_path(), source.picture.rasterSize(), {{&source, {0, 0}}}});
        } else {
            shared.push_back(&source);
        }
    }
    layOutFolder({}, shared, pages);
    return pages;
}

} // namespace dv::pack
