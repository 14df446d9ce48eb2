#include "atlas_layout.h"

#include <algorithm>
#include <filesystem>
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

    /// As `take`, but only where the cell ends within `bounds`.
    bool takeWithin(Vector2Int cell, Vector2Int bounds, Vector2Int& place) {
        const int columns = cell.x / MARGIN;
        place = {0, PAGE_SIDE};
        for (auto first = _heights.begin(); _heights.end() - first >= columns; ++first) {
            const int floor = *std::max_element(first, first + columns);
            const int x = static_cast<int>(first - _heights.begin()) * MARGIN;
            if (floor < place.y && x + cell.x <= bounds.x && floor + cell.y <= bounds.y) {
                place = {x, floor};
            }
        }
        if (place.y == PAGE_SIDE) {
            return false;
        }
        std::fill_n(_heights.begin() + place.x / MARGIN, columns, place.y + cell.y);
        return true;
    }

    /// What the pictures already on a page cover, from its bottom up to the top of each.
    static Skyline of(const PageLayout& page) {
        Skyline skyline;
        for (const auto& [source, position, isCopy] : page.entries) {
            const Vector2Int cell = cellOf(*source);
            const Vector2Int place = position - MARGIN;
            for (int column = place.x / MARGIN; column < (place.x + cell.x) / MARGIN; ++column) {
                skyline._heights[column] = std::max(skyline._heights[column], place.y + cell.y);
            }
        }
        return skyline;
    }

private:
    std::vector<int> _heights = std::vector<int>(PAGE_SIDE / MARGIN);
};

void layOutFolder(const fs::path& folder, const Sources& sources, std::vector<PageLayout>& pages);

/// Puts the pictures onto the page whose free space the skyline describes, all of them or none.
bool fillPage(PageLayout& page, Skyline& skyline, const Sources& sources) {
    Skyline trial = skyline;
    std::vector<PageLayout::Entry> entries;
    Vector2Int size = page.size;
    for (const Source* source : sources) {
        const Vector2Int cell = cellOf(*source);
        Vector2Int place;
        if (!trial.take(cell, place)) {
            return false;
        }
        entries.push_back({source, place + MARGIN});
        size = glm::max(size, place + cell);
    }
    skyline = trial;
    page.entries.insert(page.entries.end(), entries.begin(), entries.end());
    page.size = size;
    return true;
}

void sortForPacking(Sources& sources) {
    std::ranges::sort(sources, {}, [](const Source* source) { return std::pair(-cellOf(*source).y, source->path); });
}

std::vector<PageLayout> fillPages(const fs::path& folder, Sources sources) {
    sortForPacking(sources);
    std::vector<PageLayout> pages;
    std::vector<Skyline> skylines;
    for (const Source* source : sources) {
        std::size_t page = 0;
        for (;; ++page) {
            if (page == pages.size()) {
                pages.push_back({.folder = folder});
                skylines.emplace_back();
            }
            if (fillPage(pages[page], skylines[page], {source})) {
                break;
            }
        }
    }
    return pages;
}

std::size_t areaOf(const Sources& sources) {
    std::size_t area = 0;
    for (const Source* source : sources) {
        const Vector2Int cell = cellOf(*source);
        area += static_cast<std::size_t>(cell.x) * cell.y;
    }
    return area;
}

/// Lays out a folder that does not fit on one page. Each subfolder that fits on one page stays on one, but shares it
/// with as many of its siblings as fit beside it: the parts of one thing are spread over subfolders and seen at once,
/// and every page more is a draw call more.
void layOutSubfolders(const fs::path& folder, const Sources& sources, std::vector<PageLayout>& pages) {
    std::map<fs::path, Sources> groups;
    for (const Source* source : sources) {
        const fs::path below = source->path.lexically_relative(folder);
        groups[below.has_parent_path() ? folder / *below.begin() : folder].push_back(source);
    }

    std::vector<std::pair<fs::path, Sources>> whole;
    for (auto& [subfolder, inside] : groups) {
        if (subfolder == folder || fillPages(subfolder, inside).size() == 1) {
            sortForPacking(inside);
            whole.emplace_back(subfolder, inside);
        } else {
            layOutFolder(subfolder, inside, pages);
        }
    }
    // Largest first, and of equals by name, so that the same content always gives the same pages.
    std::ranges::stable_sort(whole, std::greater{}, [](const auto& group) { return areaOf(group.second); });

    std::vector<PageLayout> shared;
    std::vector<Skyline> skylines;
    for (const auto& [subfolder, inside] : whole) {
        std::size_t page = 0;
        while (page < shared.size() && !fillPage(shared[page], skylines[page], inside)) {
            ++page;
        }
        if (page == shared.size()) {
            if (subfolder == folder && fillPages(folder, inside).size() > 1) {
                // The folder's own pictures alone may need more than a page.
                const std::vector<PageLayout> own = fillPages(folder, inside);
                pages.insert(pages.end(), own.begin(), own.end());
                continue;
            }
            shared.push_back({.folder = subfolder});
            skylines.emplace_back();
            fillPage(shared.back(), skylines.back(), inside);
        } else {
            shared[page].folder = folder;
        }
    }
    pages.insert(pages.end(), shared.begin(), shared.end());
}

void layOutFolder(const fs::path& folder, const Sources& sources, std::vector<PageLayout>& pages) {
    std::vector<PageLayout> filled = fillPages(folder, sources);
    if (filled.size() > 1) {
        layOutSubfolders(folder, sources, pages);
    } else {
        pages.insert(pages.end(), filled.begin(), filled.end());
    }
}

/// Folders whose pictures are shown over another's, or among its pictures, and share its page as far as they fit on it,
/// first come first. The room editor's buttons and tabs, the emotions menu's strip and its faces, the gift bar, the
/// people button's toys and the locks' signs stand among the interface's buttons, which every location shows. The
/// small folders of things that stand about the rooms, and the bathroom's, join the shadow that lies under each of
/// them, and the playroom's toys the kitchen's furniture, which stands in every house.
const std::vector<std::pair<fs::path, fs::path>> SHOWN_OVER{
    {"room_editor", "ui"},  {"emotions_menu", "ui"}, {"emotions", "ui"},          {"gift_progress_bar", "ui"},
    {"moving_toys", "ui"},  {"locks", "ui"},         {"drawing_board", "things"}, {"snail_race", "things"},
    {"photos", "things"},   {"laundry", "things"},   {"timed_toggle", "things"},  {"transporter", "things"},
    {"clocks", "things"},   {"books", "things"},     {"food", "things"},          {"bathroom", "things"},
    {"playroom", "kitchen"}};

/// Moves pictures of the folders in `SHOWN_OVER` to the topic they are shown over: the folder's own first, then each
/// subfolder's in order of name, as long as all that the topic then holds fits on one page.
void shareWhatIsShownTogether(std::map<fs::path, Sources>& topics) {
    for (const auto& [folder, over] : SHOWN_OVER) {
        if (!topics.contains(folder) || !topics.contains(over) || fillPages(over, topics[over]).size() != 1) {
            continue;
        }
        std::map<fs::path, Sources> groups;
        for (const Source* source : topics[folder]) {
            const fs::path below = source->path.lexically_relative(folder);
            groups[below.has_parent_path() ? *below.begin() : fs::path()].push_back(source);
        }
        Sources staying;
        for (const auto& [subfolder, inside] : groups) {
            Sources together = topics[over];
            together.insert(together.end(), inside.begin(), inside.end());
            if (fillPages(over, together).size() == 1) {
                topics[over] = together;
            } else {
                staying.insert(staying.end(), inside.begin(), inside.end());
            }
        }
        topics[folder] = staying;
    }
    std::erase_if(topics, [](const auto& topic) { return topic.second.empty(); });
}

/// Pictures of one room that the furnished house also shows among another room's furniture, with that room's folder:
/// the bedroom's pouffe stands by the living room's sofa, and upstairs the living room's cushion lies on the big bed
/// and the music's speaker by the child's. A copy goes onto that folder's page, so that it joins their draw calls
/// there, and the floor loads no page of the other room's for it: each of these held a whole page for one picture. The
/// playroom's bunny and boat and the living room's plant, which lie about the bedrooms too, have their copy among the
/// things that stand in every house, whose page every floor draws. The playroom's pictures lie on the kitchen's page,
/// which does not bear the playroom's name, so a copy on a page that comes before it, as the bedroom's does, would be
/// the one they are drawn from first, also in the attic and the Clinic.
const std::vector<std::pair<fs::path, fs::path>> ALSO_AMONG{{"bedroom/pouffe.svg", "living_room"},
                                                            {"bedroom/pouffe_cloth.svg", "living_room"},
                                                            {"living_room/cushion_coral.svg", "bedroom"},
                                                            {"music/speaker.svg", "bedroom"},
                                                            {"playroom/bunny.svg", "things"},
                                                            {"playroom/toy_boat.svg", "things"},
                                                            {"living_room/plant_leafy.svg", "things"}};

/// Puts a copy of each picture of `ALSO_AMONG` among the pictures of its other folder where that folder has one page
/// and keeps to one with it, so that the copy is packed with them, tallest first, rather than added above them: added
/// later, the copies left the bedroom's page no room for all of them, and made the page of the things taller by as much
/// as the tallest of them.
void packWhatIsAlsoAmong(const Sources& sources, std::map<fs::path, Sources>& topics) {
    for (const auto& [picture, folder] : ALSO_AMONG) {
        const auto source = std::ranges::find(sources, picture, &Source::path);
        if (source == sources.end() || !topics.contains(folder) || fillPages(folder, topics[folder]).size() != 1) {
            continue;
        }
        Sources together = topics[folder];
        together.push_back(*source);
        if (fillPages(folder, together).size() == 1) {
            topics[folder] = together;
        }
    }
}

/// The folders at the top are the rooms, the town and the interface, which are seldom seen together: each keeps pages
/// of its own, so that showing one never loads another's, but for those that `SHOWN_OVER` puts with what they are seen
/// with.
void layOutContent(const Sources& sources, std::vector<PageLayout>& pages) {
    std::map<fs::path, Sources> topics;
    Sources own;
    for (const Source* source : sources) {
        (source->path.has_parent_path() ? topics[*source->path.begin()] : own).push_back(source);
    }
    shareWhatIsShownTogether(topics);
    packWhatIsAlsoAmong(sources, topics);
    for (const auto& [topic, inside] : topics) {
        layOutFolder(topic, inside, pages);
    }
    const std::vector<PageLayout> filled = fillPages({}, own);
    pages.insert(pages.end(), filled.begin(), filled.end());
}

/// Pictures drawn among those of every folder: the shadow that lies under each thing, whatever page the thing is on. A
/// copy goes onto every page that has room for it, so that the game can draw it from the page of what it lies under,
/// in the same call.
const std::vector<fs::path> DRAWN_EVERYWHERE{"things/shadow.svg"};

/// Adds a copy of the picture to the page unless it holds one already, where it fits within the page as it is, else
/// where it makes the page the least taller.
void addCopy(const Source& source, PageLayout& page) {
    const bool holds = std::ranges::any_of(page.entries, [&](const PageLayout::Entry& entry) {
        return entry.source->picture.fingerprint() == source.picture.fingerprint();
    });
    const Vector2Int cell = cellOf(source);
    Skyline skyline = Skyline::of(page);
    Vector2Int place;
    if (!holds && (skyline.takeWithin(cell, page.size, place) || skyline.take(cell, place))) {
        page.entries.push_back({&source, place + MARGIN, true});
        page.size = glm::max(page.size, place + cell);
    }
}

/// Copies each picture of `DRAWN_EVERYWHERE` onto every page, and each of `ALSO_AMONG` that `packWhatIsAlsoAmong` left
/// out onto its other folder's, as far as it fits. Each copy says that it is one, also where `packWhatIsAlsoAmong` put
/// it, so that a page that sorts before the picture's own never takes its place.
void copyWhatIsDrawnElsewhere(const std::vector<Source>& sources, std::vector<PageLayout>& pages) {
    for (PageLayout& page : pages) {
        for (PageLayout::Entry& entry : page.entries) {
            entry.isCopy = entry.isCopy || std::ranges::any_of(ALSO_AMONG, [&](const auto& pair) {
                               return pair.first == entry.source->path && page.folder == pair.second;
                           });
        }
    }
    for (const Source& source : sources) {
        const bool everywhere = std::ranges::find(DRAWN_EVERYWHERE, source.path) != DRAWN_EVERYWHERE.end();
        for (PageLayout& page : pages) {
            const bool among = std::ranges::any_of(
                ALSO_AMONG, [&](const auto& pair) { return pair.first == source.path && page.folder == pair.second; });
            if (everywhere || among) {
                addCopy(source, page);
            }
        }
    }
}

/// Pictures that a house draws in among its tiles, which go on the tiles' page rather than with the rest of their
/// folder: Home's lift stands in the wall between the floors' boards and the slab over them, and its threshold on the
/// boards, so that from another page they would split the floors' calls in three on every storey. Their margins repeat
/// their edge, as on any page.
const std::vector<fs::path> AMONG_TILES{"home/lift_cabin.svg", "home/lift_door_left.svg", "home/lift_door_right.svg",
                                        "home/lift_frame.svg", "home/lift_needle.svg",    "home/threshold.svg"};

/// The tiles of each folder at the top, on pages of their own beside its other pictures: the walls, floors and trims
/// of a house are drawn one after another behind everything else, and on one page they share draw calls. Their
/// margins repeat them, so that filtering across the edge of a tile meets its other side. The pictures of
/// `AMONG_TILES` join them.
void layOutTiles(const Sources& tiles, std::vector<PageLayout>& pages) {
    std::map<fs::path, Sources> topics;
    for (const Source* tile : tiles) {
        topics[tile->path.has_parent_path() ? *tile->path.begin() : fs::path()].push_back(tile);
    }
    for (const auto& [topic, inside] : topics) {
        const std::vector<PageLayout> filled = fillPages(topic, inside);
        pages.insert(pages.end(), filled.begin(), filled.end());
    }
}

} // namespace

std::vector<PageLayout> layOutPages(const std::vector<Source>& sources) {
    std::vector<PageLayout> pages;
    Sources shared;
    Sources tiles;
    for (const Source& source : sources) {
        const Vector2Int cell = cellOf(source);
        if (std::max(cell.x, cell.y) > PAGE_SIDE) {
            pages.push_back({source.path.parent_path(), source.picture.rasterSize(), {{&source, {0, 0}}}});
        } else {
            const bool amongTiles = std::ranges::find(AMONG_TILES, source.path) != AMONG_TILES.end();
            (source.picture.isTile() || amongTiles ? tiles : shared).push_back(&source);
        }
    }
    layOutTiles(tiles, pages);
    std::vector<PageLayout> content;
    layOutContent(shared, content);
    copyWhatIsDrawnElsewhere(sources, content);
    pages.insert(pages.end(), content.begin(), content.end());
    return pages;
}

} // namespace dv::pack
