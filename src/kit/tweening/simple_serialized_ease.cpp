/*
 * Finds the function of a simple ease from its number: the tens pick a row of the table and the
 * units a column, so the enum's values and the table's order must change together.
 */
#include "kit/tweening/simple_serialized_ease.h"

namespace dv::kit {

Ease toEase(SimpleSerializedEase simple) {
    using namespace Eases;
    static constexpr float (*FAMILIES[][3])(float) = {
        {linear},
        {quadIn, quadOut, quadInOut},
        {cubicIn, cubicOut, cubicInOut},
        {quartIn, quartOut, quartInOut},
        {quintIn, quintOut, quintInOut},
        {sineIn, sineOut, sineInOut},
        {circularIn, circularOut, circularInOut},
        {expoIn, expoOut, expoInOut},
        {elasticIn, elasticOut, elasticInOut},
        {backIn, backOut, backInOut},
        {bounceIn, bounceOut, bounceInOut},
    };
    const auto value = static_cast<std::size_t>(simple);
    const std::size_t family = value / 10;
    const std::size_t variant = value % 10;
    // 12 gives row 1, column 2: `quadInOut`. The null test catches 1 and 2, since the linear row
    // has one entry.
    if (family >= std::size(FAMILIES) || variant >= std::size(FAMILIES[0]) || !FAMILIES[family][variant]) {
        throw std::runtime_error(format("Unknown ease {}!", value));
    }
    return FAMILIES[family][variant];
}

} // namespace dv::kit
