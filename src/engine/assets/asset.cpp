/*
 * Lets an asset take its name from the first address it gets; later addresses leave that name
 * alone.
 */
#include "engine/assets/asset.h"

namespace dv::engine {

void Asset::setAddress(std::string address) {
    _address = std::move(address);
    if (_name.empty()) {
        // Without a slash, npos + 1 wraps to 0 and the whole address becomes the name.
        _name = _address.substr(_address.rfind('/') + 1);
    }
}

std::string Asset::debugName() const {
    return _name.empty() ? Object::debugName() : _name;
}

} // namespace dv::engine
