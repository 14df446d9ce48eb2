// Rasterises every SVG of the content into atlas pages. A page's file is named after all that is on it, so only the
// pages whose pictures changed are drawn again. With --glyphs, draws every glyph of the typeface into a book instead,
// once for each version of the font files.

#include "atlas_layout.h"
#include "engine/render/atlas_index.h"
#include "engine/text/glyph_book.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>

namespace dv::pack {
namespace {

namespace fs = std::filesystem;
using engine::AtlasIndex;
using engine::Image;

/// Raise this when the same pictures in the same places would give other pixels, or other files.
constexpr int FORMAT_VERSION = 3;

std::string readText(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

std::vector<Source> findSources(const fs::path& content) {
    std::set<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(content)) {
        if (entry.path().extension() == ".svg") {
            files.insert(entry.path());
        }
    }

    std::vector<Source> sources;
    for (const fs::path& file : files) {
        try {
            sources.push_back({file.lexically_relative(content), engine::SvgPicture(readText(file))});
        } catch (const std::exception& error) {
            throw std::runtime_error(fmt::format("{}: {}", file.string(), error.what()));
        }
    }
    return sources;
}

AtlasIndex::Page describe(const PageLayout& layout) {
    AtlasIndex::Page page{.size = layout.size};
    for (const auto& [source, position, isCopy] : layout.entries) {
        page.pictures.push_back({.fingerprint = source->picture.fingerprint(), .position = position, .isCopy = isCopy});
    }

    std::string label = layout.folder.empty() ? "content" : layout.folder.generic_string();
    std::ranges::replace_if(label, [](unsigned char letter) { return !std::isalnum(letter); }, '_');
    const std::string contents = fmt::format("{} {}", FORMAT_VERSION, AtlasIndex{{page}}.toText());
    page.file = fmt::format("{}-{:016x}{}", label, engine::fingerprintOf(contents), AtlasIndex::PAGE_EXTENSION);
    return page;
}

/// The box of the texels of each picture on a drawn page that are not blank, as the index records it.
std::vector<AtlasIndex::TexelBox> opaqueParts(const PageLayout& layout, const Image& page) {
    std::vector<AtlasIndex::TexelBox> parts;
    // A page's reductions are exact halves only where its sides are whole numbers of the smallest one's texels, and
    // then each of their texels is the average of a square of texels that lies within one picture and its margin; the
    // device makes those of another page as it likes, so its pictures are given whole. So is a tile, which repeats.
    const bool halves = layout.size.x % MARGIN == 0 && layout.size.y % MARGIN == 0;
    for (const auto& [source, position, isCopy] : layout.entries) {
        const Vector2Int size = source->picture.rasterSize();
        if (!halves || source->picture.isTile()) {
            parts.push_back({{0, 0}, size});
            continue;
        }
        Vector2Int min = size;
        Vector2Int max(0);
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                // Pixels keep their colours multiplied by their alpha, so a texel with none adds nothing.
                if (page.at(position.x + x, position.y + y) != Color32{0, 0, 0, 0}) {
                    min = glm::min(min, Vector2Int(x, y));
                    max = glm::max(max, Vector2Int(x + 1, y + 1));
                }
            }
        }
        parts.push_back(min.x < max.x ? AtlasIndex::TexelBox{min, max} : AtlasIndex::TexelBox{});
    }
    return parts;
}

/// Gives the opaque part of each picture on it.
std::vector<AtlasIndex::TexelBox> drawPage(const PageLayout& layout, const fs::path& file) {
    Image page(layout.size);
    for (const auto& [source, position, isCopy] : layout.entries) {
        const Image picture = source->picture.rasterize();
        const Vector2Int first = glm::max(position - MARGIN, 0);
        const Vector2Int end = glm::min(position + picture.size() + MARGIN, layout.size);
        // A tile's margin goes on into its other side, as the tile repeats; other pictures' repeat their edge.
        const bool repeats = source->picture.isTile();
        for (int y = first.y; y < end.y; ++y) {
            for (int x = first.x; x < end.x; ++x) {
                const Vector2Int offset = Vector2Int(x, y) - position;
                const Vector2Int texel = repeats ? (offset % picture.size() + picture.size()) % picture.size()
                                                 : glm::clamp(offset, Vector2Int(0), picture.size() - 1);
                page.set(x, y, picture.at(texel.x, texel.y));
            }
        }
    }
    // An interrupted build must not leave half a page under the name of a whole one.
    const fs::path unfinished = fs::path(file) += ".part";
    AtlasIndex::savePage(page, unfinished);
    fs::rename(unfinished, file);
    return opaqueParts(layout, page);
}

/// The opaque parts of the pictures on a page drawn by an earlier build: as its index gave them, or else found anew in
/// the page's file.
std::vector<AtlasIndex::TexelBox> earlierOpaqueParts(const PageLayout& layout, const fs::path& file,
                                                     const AtlasIndex& earlier) {
    const auto page = std::ranges::find(earlier.pages, file.filename().string(), &AtlasIndex::Page::file);
    if (page != earlier.pages.end() && page->pictures.size() == layout.entries.size() &&
        std::ranges::all_of(page->pictures,
                            [](const AtlasIndex::Placement& picture) { return picture.opaque.has_value(); })) {
        std::vector<AtlasIndex::TexelBox> parts;
        for (const AtlasIndex::Placement& picture : page->pictures) {
            parts.push_back(*picture.opaque);
        }
        return parts;
    }
    return opaqueParts(layout, AtlasIndex::loadPage(file));
}

void writeIndex(const AtlasIndex& index, const fs::path& file) {
    const std::string text = index.toText();
    if (fs::exists(file) && readText(file) == text) {
        return;
    }
    if (!(std::ofstream(file, std::ios::binary) << text << std::flush)) {
        throw std::runtime_error(fmt::format("Cannot write `{}`.", file.string()));
    }
}

void pack(const fs::path& content, const fs::path& output) {
    const std::vector<Source> sources = findSources(content);
    const std::vector<PageLayout> layouts = layOutPages(sources);
    fs::create_directories(output);
    // The library's lazy start is not safe to race.
    IMG_Init(IMG_INIT_PNG);

    const AtlasIndex earlier = AtlasIndex::read(output / AtlasIndex::FILE_NAME);
    AtlasIndex index;
    std::set<fs::path> wanted;
    std::vector<std::future<std::vector<AtlasIndex::TexelBox>>> jobs;
    std::size_t drawn = 0;
    for (const PageLayout& layout : layouts) {
        const fs::path file = output / index.pages.emplace_back(describe(layout)).file;
        if (wanted.insert(file).second && !fs::exists(file)) {
            jobs.push_back(std::async(std::launch::async, drawPage, std::cref(layout), file));
            ++drawn;
        } else {
            // A page that two layouts share is drawn once, and the second reads it once the first is done.
            jobs.push_back(
                std::async(std::launch::deferred, earlierOpaqueParts, std::cref(layout), file, std::cref(earlier)));
        }
    }
    for (std::size_t page = 0; page < jobs.size(); ++page) {
        const std::vector<AtlasIndex::TexelBox> parts = jobs[page].get();
        for (std::size_t picture = 0; picture < parts.size(); ++picture) {
            index.pages[page].pictures[picture].opaque = parts[picture];
        }
    }
    writeIndex(index, output / AtlasIndex::FILE_NAME);

    for (const fs::directory_entry& entry : fs::directory_iterator(output)) {
        // Pages of earlier builds, also in the forms that the game no longer reads.
        const fs::path extension = entry.path().extension();
        if ((extension == AtlasIndex::PAGE_EXTENSION || extension == ".png" || extension == ".part") &&
            !wanted.contains(entry.path())) {
            fs::remove(entry.path());
        }
    }
    if (drawn > 0) {
        fmt::print("Packed {} pictures; drew {} of {} pages.\n", sources.size(), drawn, layouts.size());
    }
}

void drawGlyphs(const fs::path& fonts, const fs::path& file) {
    if (engine::GlyphBook::read(file, engine::Typefaces(fonts).fingerprint()).size() > 0) {
        return;
    }
    const engine::GlyphBook book = engine::GlyphBook::draw(fonts);
    const fs::path unfinished = fs::path(file) += ".part";
    book.write(unfinished);
    fs::rename(unfinished, file);
    fmt::print("Drew {} glyphs.\n", book.size());
}

} // namespace
} // namespace dv::pack

int main(int argc, char** argv) {
    const bool glyphs = argc == 4 && std::string_view(argv[1]) == "--glyphs";
    if (argc != 3 && !glyphs) {
        fmt::print(stderr, "Usage: dollvista-pack CONTENT_FOLDER OUTPUT_FOLDER\n"
                           "       dollvista-pack --glyphs FONT_FOLDER OUTPUT_FILE\n");
        return 2;
    }
    try {
        if (glyphs) {
            dv::pack::drawGlyphs(argv[2], argv[3]);
        } else {
            dv::pack::pack(argv[1], argv[2]);
        }
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
