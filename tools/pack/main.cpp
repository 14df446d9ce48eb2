// Rasterises every SVG of the content into atlas pages. A page's file is named after all that is on it, so only the
// pages whose pictures changed are drawn again. With --glyphs, draws every glyph of the typeface into a book instead,
// once for each version of the font files.

#include "atlas_layout.h"
#include "engine/render/atlas_index.h"
#include "engine/text/glyph_book.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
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
    for (const auto& [source, position] : layout.entries) {
        page.pictures.push_back({source->picture.fingerprint(), position});
    }

    std::string label = layout.folder.empty() ? "content" : layout.folder.generic_string();
    std::ranges::replace_if(label, [](unsigned char letter) { return !std::isalnum(letter); }, '_');
    const std::string contents = fmt::format("{} {}", FORMAT_VERSION, AtlasIndex{{page}}.toText());
    page.file = fmt::format("{}-{:016x}{}", label, engine::fingerprintOf(contents), AtlasIndex::PAGE_EXTENSION);
    return page;
}

void drawPage(const PageLayout& layout, const fs::path& file) {
    Image page(layout.size);
    for (const auto& [source, position] : layout.entries) {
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

    AtlasIndex index;
    std::set<fs::path> wanted;
    std::vector<std::future<void>> jobs;
    for (const PageLayout& layout : layouts) {
        const fs::path file = output / index.pages.emplace_back(describe(layout)).file;
        if (wanted.insert(file).second && !fs::exists(file)) {
            jobs.push_back(std::async(std::launch::async, drawPage, std::cref(layout), file));
        }
    }
    for (std::future<void>& job : jobs) {
        job.get();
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
    if (!jobs.empty()) {
        fmt::print("Packed {} pictures; drew {} of {} pages.\n", sources.size(), jobs.size(), layouts.size());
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
