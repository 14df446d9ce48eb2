#include "engine/render/atlas_index.h"

#include <fmt/format.h>

#include <fstream>

namespace dv::engine {

AtlasIndex AtlasIndex::read(const std::filesystem::path& file) {
    AtlasIndex index;
    std::ifstream in(file);
    Page page;
    for (std::size_t count = 0; in >> page.file >> page.size.x >> page.size.y >> count;) {
        page.pictures.clear();
        for (Placement picture; count > 0 && in >> picture.fingerprint >> picture.position.x >> picture.position.y;
             --count) {
            page.pictures.push_back(picture);
        }
        index.pages.push_back(page);
    }
    return index;
}

std::string AtlasIndex::toText() const {
    std::string text;
    for (const Page& page : pages) {
        text += fmt::format("{} {} {} {}\n", page.file, page.size.x, page.size.y, page.pictures.size());
        for (const Placement& picture : page.pictures) {
            text += fmt::format("    {} {} {}\n", picture.fingerprint, picture.position.x, picture.position.y);
        }
    }
    return text;
}

} // namespace dv::engine
