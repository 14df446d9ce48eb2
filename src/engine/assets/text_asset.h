#pragma once

#include "engine/assets/asset.h"

namespace dv::engine {

/// A ".txt", ".csv" or plain ".json" file, as it stands.
class TextAsset final : public Asset {
public:
    explicit TextAsset(std::string text) : _text(std::move(text)) {}

    const std::string& text() const { return _text; }

private:
    std::string _text;
};

} // namespace dv::engine
