/*
 * Shapes progress with closed formulas that keep no state, so an ease can be called in any order
 * and as often as wanted. The InOut curves play the In curve at half size up to 0.5 and the Out
 * curve from there, meeting at 0.5. Only punch prepares anything: it builds a table of swings once
 * and returns a closure that walks it on each call.
 */
#include "kit/tweening/eases.h"

namespace dv::kit::Eases {
namespace {

// Thirteen quarter turns are three full turns and one quarter, so the sine stands at 1 when p is 1
// and elasticIn ends exactly on its target. Another factor has to leave a remainder of 1 when
// divided by 4.
constexpr float ELASTIC_TURN = 13 * HALF_PI;

} // namespace

float linear(float p) {
    return p;
}

float quadIn(float p) {
    return p * p;
}

float quadOut(float p) {
    return (2 - p) * p;
}

float quadInOut(float p) {
    return p < 0.5f ? 2 * p * p : (4 - 2 * p) * p - 1;
}

float cubicIn(float p) {
    return p * p * p;
}

float cubicOut(float p) {
    return cubicIn(p - 1) + 1;
}

float cubicInOut(float p) {
    // The factor 4 is half of 2 cubed: 0.5 * cubicIn(2 * p) written out.
    return p < 0.5f ? 4 * cubicIn(p) : 4 * cubicIn(p - 1) + 1;
}

float quartIn(float p) {
    return p * p * p * p;
}

float quartOut(float p) {
    // An even power loses the sign of p - 1, so it is subtracted here, where the odd powers are
    // added.
    return 1 - quartIn(p - 1);
}

float quartInOut(float p) {
    return p < 0.5f ? 8 * quartIn(p) : -8 * quartIn(p - 1) + 1;
}

float quintIn(float p) {
    return p * p * p * p * p;
}

float quintOut(float p) {
    return quintIn(p - 1) + 1;
}

float quintInOut(float p) {
    return p < 0.5f ? 16 * quintIn(p) : 16 * quintIn(p - 1) + 1;
}

float sineIn(float p) {
    return std::sin((p - 1) * HALF_PI) + 1;
}

float sineOut(float p) {
    return std::sin(p * HALF_PI);
}

float sineInOut(float p) {
    return 0.5f * (1 - std::cos(p * PI));
}

float circularIn(float p) {
    return 1 - std::sqrt(1 - p * p);
}

float circularOut(float p) {
    return std::sqrt((2 - p) * p);
}

float circularInOut(float p) {
    return p < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * p * p)) : 0.5f * (std::sqrt(-(2 * p - 3) * (2 * p - 1)) + 1);
}

float expoIn(float p) {
    // The power alone would start at 2^-10, about 0.001, so 0 is returned as it is.
    return p == 0 ? p : std::exp2(10 * (p - 1));
}

float expoOut(float p) {
    return p == 1 ? 1 : 1 - std::exp2(-10 * p);
}

float expoInOut(float p) {
    if (p == 0 || p == 1) {
        return p;
    }
    return p < 0.5f ? 0.5f * std::exp2(20 * p - 10) : -0.5f * std::exp2(10 - 20 * p) + 1;
}

float elasticIn(float p) {
    return std::sin(ELASTIC_TURN * p) * std::exp2(10 * (p - 1));
}

float elasticOut(float p) {
    return std::sin(-ELASTIC_TURN * (p + 1)) * std::exp2(-10 * p) + 1;
}

float elasticInOut(float p) {
    const float q = 2 * p - 1;
    return p < 0.5f ? 0.5f * elasticIn(2 * p) : 0.5f * (std::sin(-ELASTIC_TURN * (q + 1)) * std::exp2(-10 * q) + 2);
}

float backIn(float p) {
    return p * p * p - p * std::sin(p * PI);
}

float backOut(float p) {
    return 1 - backIn(1 - p);
}

float backInOut(float p) {
    return p < 0.5f ? 0.5f * backIn(2 * p) : 0.5f * backOut(2 * p - 1) + 0.5f;
}

float bounceIn(float p) {
    return 1 - bounceOut(1 - p);
}

float bounceOut(float p) {
    // Four parabolas that meet at height 1, at 4/11, 8/11 and 0.9. Between the contacts they dip
    // to about 0.7, 0.91 and 0.973, so changing one coefficient opens a step at a joint.
    if (p < 4.f / 11) {
        return 121 * p * p / 16;
    }
    if (p < 8.f / 11) {
        return 9.075f * p * p - 9.9f * p + 3.4f;
    }
    if (p < 0.9f) {
        return 12.066482f * p * p - 19.635458f * p + 8.898061f;
    }
    return 10.8f * p * p - 20.52f * p + 10.72f;
}

float bounceInOut(float p) {
    return p < 0.5f ? 0.5f * bounceIn(2 * p) : 0.5f * bounceOut(2 * p - 1) + 0.5f;
}

Ease punch(int vibrato, float elasticity) {
    struct Swing {
        float length;
        float target;
    };
    const int count = std::max(vibrato, 2);
    std::vector<Swing> swings;
    float totalLength = 0;
    for (int i = 0; i < count; ++i) {
        // With vibrato 4 and elasticity 1 the targets become 1, -1, 0.75, 0 and the lengths, once
        // scaled to sum to 1, are 0.1, 0.2, 0.3, 0.4.
        const float reach = 1 - static_cast<float>(i - 1) / count;
        swings.push_back({static_cast<float>(i + 1) / count, i % 2 == 1 ? -reach * Clamp01(elasticity) : reach});
        totalLength += swings.back().length;
    }
    swings.front().target = 1;
    swings.back().target = 0;
    for (Swing& swing : swings) {
        swing.length *= 1 / totalLength;
    }

    return [swings = std::move(swings)](float p) {
        std::size_t i = 0;
        // With those four swings, p = 0.2 leaves 0.1 for the second swing, a share of 0.5, which
        // quadOut makes 0.75: the result is -0.5. The loop stops at the last swing, so a rounding
        // remainder cannot run past the table.
        for (; i + 1 < swings.size() && p > swings[i].length; ++i) {
            p -= swings[i].length;
        }
        // Past its end the last swing rests: the parabola of the ease would come down again.
        const float share = std::min(p / swings[i].length, 1.f);
        return Lerp(i == 0 ? 0 : swings[i - 1].target, swings[i].target, quadOut(share));
    };
}

} // namespace dv::kit::Eases
