/*
 * Hands out an authored element as a pointer to itself that shares ownership of a pin on it.
 */
#include "kit/tweening/authored/serialized_element.h"

namespace dv::kit {

TweenElementPtr ISerializedTweenTimelineElementBase::toTimelineElement() {
    return {std::make_shared<Pin<Object>>(this), this};
}

} // namespace dv::kit
