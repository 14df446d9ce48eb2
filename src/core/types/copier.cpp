#include "core/types/copier.h"

#include "core/types/object_types.h"
#include "core/types/type_info.h"

namespace dv {

Owned<Object> Copier::copyObject(ValueRef source) {
    Owned<Object> copy = static_cast<const TypeInfo&>(*source.type).create();
    source.type->copy(dynamic_cast<void*>(copy.get()), source.data, *this);
    return copy;
}

void Copier::finish() {
    std::ranges::sort(_copies, {}, &Copy::originalSerial);
    for (const auto& [type, handle] : _references) {
        const std::uint64_t serial = type->untyped(handle).serial();
        const auto copy = std::ranges::lower_bound(_copies, serial, {}, &Copy::originalSerial);
        if (copy != _copies.end() && copy->originalSerial == serial) {
            type->pointTo(handle, copy->object);
        }
    }
    for (const ValueRef record : _hooked) {
        static_cast<const TypeInfo&>(*record.type).runAfterLoadHooks(record.data);
    }
}

} // namespace dv
