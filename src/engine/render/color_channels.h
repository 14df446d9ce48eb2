#pragma once

#include "engine/render/image.h"

#include <functional>
#include <string>
#include <string_view>

// The shapes of an SVG can leave their colour to a palette: `data-channel="3"` fills a shape or a group with channel 3,
// and `data-stroke-channel` does the same for its stroke.

namespace dv::engine {

/// 1 without channels, 2 with some of channels 1 to 4, 3 with any of 5 to 8. Throws for a channel that is none of them.
int areaCountOf(std::string_view document);

/// The details and then the masks, whose four components each say how much shows of one channel. The picture in any
/// colours is the details plus each mask times its colour, so smooth edges and shading come out right by themselves.
/// `rasterize` gives a document's pixels multiplied by their alpha.
std::vector<Image> separateChannels(std::string_view document, const std::function<Image(std::string)>& rasterize);

} // namespace dv::engine
