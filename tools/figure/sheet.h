#pragma once

#include "engine/render/image.h"

namespace dv::game {

/// One figure in one look, at one or more moments.
struct FigureStrip {
    std::vector<std::string> skins;
    /// An entry's name for each palette's address.
    std::map<std::string, std::string> colors;
    std::vector<std::string> variables;
    std::vector<std::string> triggers;
    /// One for each track. Without any, the controller plays.
    std::vector<std::string> animations;
    int frames = 1;
    Option<float> seconds;
};

/// What an artist wants to see of a figure's template.
struct FigureSheet {
    std::string figure;
    std::vector<FigureStrip> strips{1};
    /// Pixels to the authored pixel.
    float zoom = 1.5f;
    bool marksBones = false;
    Option<int> columns;

    /// Reads the options of `./dev figure`. Throws for a wrong one.
    static FigureSheet fromOptions(std::string figure, std::span<const std::string> options);

    /// Uses the application's scene and screen. Throws for an address or a name that does not exist.
    Image draw() const;
};

} // namespace dv::game
