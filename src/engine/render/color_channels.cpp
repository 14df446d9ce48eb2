#include "engine/render/color_channels.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace dv::engine {
namespace {

constexpr int CHANNELS_PER_MASK = 4;
constexpr std::array COMPONENTS{&Color32::r, &Color32::g, &Color32::b, &Color32::a};
/// One drawing can tell this many channels apart.
constexpr std::array PRIMARIES{"#ff0000", "#00ff00", "#0000ff"};

struct ChannelUse {
    /// From 0.
    int channel;
    std::string_view paint;
    /// Where the element's attributes end.
    std::size_t tagEnd;
};

/// From the end of the document back, so that inserting at one does not move the next.
std::vector<ChannelUse> findUses(std::string_view document) {
    using Attribute = std::pair<std::string_view, std::string_view>;
    std::vector<ChannelUse> uses;
    for (const auto& [name, paint] :
         {Attribute("data-channel=", "fill"), Attribute("data-stroke-channel=", "stroke")}) {
        for (std::size_t at = document.find(name); at != document.npos; at = document.find(name, at + 1)) {
            const std::string_view value = document.substr(at + name.size(), 3);
            const std::size_t close = document.find('>', at);
            if (value.size() < 3 || value[0] != value[2] || value[1] < '1' || value[1] > '8' ||
                close == document.npos) {
                throw std::runtime_error("A colour channel must be one of 1 to 8.");
            }
            uses.push_back({value[1] - '1', paint, document[close - 1] == '/' ? close - 1 : close});
        }
    }
    std::ranges::sort(uses, std::greater(), &ChannelUse::tagEnd);
    return uses;
}

int channelCount(const std::vector<ChannelUse>& uses) {
    return uses.empty() ? 0 : std::ranges::max(uses, {}, &ChannelUse::channel).channel + 1;
}

/// Paints the channels from `first` on in the primaries, and all others black.
std::string repainted(std::string_view document, const std::vector<ChannelUse>& uses, int first) {
    std::string result(document);
    for (const ChannelUse& use : uses) {
        const int primary = use.channel - first;
        const char* color = primary >= 0 && primary < std::ssize(PRIMARIES) ? PRIMARIES[primary] : "#000000";
        // Of two attributes with one name, the rasteriser takes the later.
        result.insert(use.tagEnd, fmt::format(R"( {}="{}")", use.paint, color));
    }
    return result;
}

} // namespace

int areaCountOf(std::string_view document) {
    return 1 + (channelCount(findUses(document)) + CHANNELS_PER_MASK - 1) / CHANNELS_PER_MASK;
}

std::vector<Image> separateChannels(std::string_view document, const std::function<Image(std::string)>& rasterize) {
    const std::vector<ChannelUse> uses = findUses(document);
    const int count = channelCount(uses);
    std::vector<Image> areas{rasterize(repainted(document, uses, count))};
    areas.resize(areaCountOf(document), Image(areas.front().size()));
    const std::span<const Color32> details = areas.front().pixels();

    // What a channel adds when it turns from black to a primary is how much of it shows.
    Image lit;
    for (int channel = 0; channel < count; ++channel) {
        if (channel % PRIMARIES.size() == 0) {
            lit = rasterize(repainted(document, uses, channel));
        }
        const auto primary = COMPONENTS[channel % PRIMARIES.size()];
        const auto component = COMPONENTS[channel % CHANNELS_PER_MASK];
        const std::span<Color32> mask = areas[1 + channel / CHANNELS_PER_MASK].pixels();
        for (std::size_t i = 0; i < mask.size(); ++i) {
            mask[i].*component = static_cast<std::uint8_t>(std::max(lit.pixels()[i].*primary - details[i].*primary, 0));
        }
    }
    return areas;
}

} // namespace dv::engine
