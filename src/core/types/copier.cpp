/*
 * Copies objects at once but leaves handles and after-load hooks for `finish()`, since a handle's
 * target may be copied later than the handle.
 */
#include "core/types/copier.h"

#include "core/types/object_types.h"
#include "core/types/type_info.h"

namespace dv {

Owned<Object> Copier::copyObject(ValueRef source) {
    const auto& type = static_cast<const TypeInfo&>(*source.type);
    if (followsCopyRules() && type.description().copyRule == CopyRule::Nothing) {
        return {};
    }
    Owned<Object> copy = type.create();
    // The cast gives the start of the whole object, which may differ from the address of its
    // `Object` base.
    source.type->copy(dynamic_cast<void*>(copy.get()), source.data, *this);
    return copy;
}

Object* Copier::copyOf(std::uint64_t serial) const {
    const auto copy = std::ranges::lower_bound(_copies, serial, {}, &Copy::originalSerial);
    return copy != _copies.end() && copy->originalSerial == serial ? copy->object : nullptr;
}

void Copier::finish() {
    // `copyOf` searches by halving and needs this order.
    std::ranges::sort(_copies, {}, &Copy::originalSerial);
    for (const auto& [type, handle] : _references) {
        if (Object* copy = copyOf(type->untyped(handle).serial())) {
            type->pointTo(handle, copy);
        }
    }
    // Hooks run last, so they see handles already redirected.
    for (const ValueRef record : _hooked) {
        static_cast<const TypeInfo&>(*record.type).runAfterLoadHooks(record.data);
    }
}

} // namespace dv
