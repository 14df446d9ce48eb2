#pragma once

#include "core/types/type_builder.h"

#include <map>
#include <memory>
#include <typeindex>

namespace dv {

/// The classes that authored data may name: components, data assets, and whatever an `Owned<Base>` field can hold.
/// A struct that is only ever a plain field needs no entry.
class TypeRegistry {
public:
    /// Throws if another class has the name.
    template <class T>
    void add(std::string name) {
        add(std::move(name), typeOf<T>());
    }
    void add(std::string name, const TypeInfo& type);

    /// A name that only counts in an `Owned<Base>` field, so that other families may use it too.
    template <class Base, class T>
    void addKind(std::string_view name) {
        add(kindName(shortTypeName(typeid(Base)), name), typeOf<T>());
    }
    static std::string kindName(std::string_view base, std::string_view name) { return format("{}.{}", base, name); }

    /// Null for an unknown name.
    const TypeInfo* find(std::string_view name) const;
    const std::map<std::string, const TypeInfo*, std::less<>>& all() const { return _types; }

    /// A further table that folders add rows to while they register their types, such as the asset loaders.
    template <class Table>
    Table& table() {
        std::shared_ptr<void>& table = _tables[typeid(Table)];
        if (!table) {
            table = std::make_shared<Table>();
        }
        return *static_cast<Table*>(table.get());
    }

private:
    std::map<std::string, const TypeInfo*, std::less<>> _types;
    std::map<std::type_index, std::shared_ptr<void>> _tables;
};

} // namespace dv
