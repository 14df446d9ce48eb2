/*
 * Evaluates colour and opacity from two separate key lists through one search-and-blend helper.
 * The constructor sorts the keys and `through` adds them in rising time, because the binary search
 * needs that order. The alpha blended from the colour keys is then overwritten.
 */
#include "core/math/gradient.h"

#include "core/math/scalar.h"

#include <algorithm>

namespace dv {
namespace {

template <class Key, class Value>
Value blend(const std::vector<Key>& keys, Value Key::* value, float time, Value none) {
    if (keys.empty()) {
        return none;
    }
    // The first key after `time`. Among keys at the same time the last one counts, and the divisor
    // below can't be zero.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin()) {
        return keys.front().*value;
    }
    const Key& from = *(next - 1);
    if (next == keys.end()) {
        return from.*value;
    }
    return Lerp(from.*value, (*next).*value, (time - from.time) / (next->time - from.time));
}

} // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys)
    : _colorKeys(std::move(colorKeys)), _alphaKeys(std::move(alphaKeys)) {
    std::ranges::stable_sort(_colorKeys, {}, &ColorKey::time);
    std::ranges::stable_sort(_alphaKeys, {}, &AlphaKey::time);
}

Gradient Gradient::through(const std::vector<Color>& colors) {
    Gradient gradient;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Three colours land at 0, 0.5 and 1; a single one sits at 0 without a division by zero.
        const float time = i == 0 ? 0 : static_cast<float>(i) / static_cast<float>(colors.size() - 1);
        gradient._colorKeys.push_back({colors[i], time});
        gradient._alphaKeys.push_back({colors[i].a, time});
    }
    return gradient;
}

Color Gradient::evaluate(float time) const {
    Color color = blend(_colorKeys, &ColorKey::color, time, Color{1, 1, 1, 1});
    color.a = blend(_alphaKeys, &AlphaKey::alpha, time, 1.0F);
    return color;
}

} // namespace dv
