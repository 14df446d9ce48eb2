/*
 * Turns a value that an item provides into a condition record, found through a property by
 * readProperty or by any finder given to read. With _sources present, the first read of a key
 * subscribes onChange and keeps the source for later reads; without it, each read looks the value
 * up afresh.
 */
#pragma once

// How the members of `IConditions` get at a fact. Only their own source files include this.

#include "game/states/conditions.h"

namespace dv::game {

template <class Find, class Make>
auto IConditions::read(const Key& key, Find find, Make make) {
    using Rx = typename std::invoke_result_t<Find&, InteractableObjectBaseInit&>::value_type;
    using Value = typename Rx::Event;
    using Record = std::remove_cvref_t<std::invoke_result_t<Make&, const Value&>>;
    using Source = Option<RxVal<Record>>;

    if (!_sources) {
        const Option<Rx> provided = find(*_item);
        return provided ? Some<Record>(make(provided->value())) : Option<Record>();
    }
    std::any& made = _sources->made[{key.member, key.argument}];
    if (!made.has_value()) {
        // Stored before the search, so a missing provider is remembered as well and logged only
        // once per key.
        made = Source();
        if (const Option<Rx> provided = _item ? find(*_item) : Option<Rx>()) {
            // The mapping outlives this call and so takes its own copy of make, which must not
            // refer to the caller's locals.
            const RxVal<Record> source = provided->Map([make](const Value& value) -> Record { return make(value); });
            made = Source(source);
            if (key.reportsEveryChange) {
                provided->SubscribeWithoutEmit(_sources->mainTracker, _sources->onChange);
            } else {
                source.SubscribeWithoutEmit(_sources->mainTracker, _sources->onChange);
            }
        } else if (_item && !key.provider.empty()) {
            logMissing(key.provider);
        }
    }
    const Source& source = std::any_cast<const Source&>(made);
    return source ? Some<Record>(source->value()) : Option<Record>();
}

template <class Provider, class Get, class Make>
auto IConditions::readProperty(const Key& key, Get get, Make make) {
    const auto find = [&](const InteractableObjectBaseInit& init) {
        const Handle<Provider> provider = init.GetProperty<Provider>();
        return provider ? Some(std::invoke(get, *provider)) : None;
    };
    return read(key, find, make);
}

} // namespace dv::game
