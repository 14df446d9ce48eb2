#pragma once

#include "core/text/full_type_name.h"
#include "core/types/described.h"
#include "core/types/enum_names.h"
#include "kit/components/instance_component.h"

namespace dv::services {

/// The name of an entry that code knows by an enumeration: "dv.game.Sounds_Pop".
template <class E>
    requires std::is_enum_v<E>
std::string FormatEnumName(E value) {
    return fullTypeName(typeid(E)) + "_" + enumName(value);
}

/// A service that finds assets by name: in its own lists of `CUSTOM`, or else by loading them. A `CUSTOM` has
/// `GetName`, `GetObject` and `GetFileName`. Of two with one name, the later counts.
template <class CLASS, class CUSTOM>
class CategoryManagerBase : public InstanceComponent<CLASS> {
public:
    Handle<Object> GetObject(const std::string& name) const {
        const auto entry = m_Dictionary.find(name);
        if (entry == m_Dictionary.end()) {
            return LoadObject(name);
        }
        const Handle<Object> object = entry->second.GetObject();
        return object ? object : LoadObject(entry->second.GetFileName());
    }

    virtual Handle<Object> LoadObject(const std::string& fileName) const = 0;

protected:
    void RegisterInstance() override {
        InstanceComponent<CLASS>::RegisterInstance();
        for (const std::vector<CUSTOM>* list : fieldsOfType<std::vector<CUSTOM>>(static_cast<CLASS&>(*this))) {
            for (const CUSTOM& entry : *list) {
                m_Dictionary.insert_or_assign(entry.GetName(), entry);
            }
        }
    }

private:
    std::map<std::string, CUSTOM> m_Dictionary;
};

} // namespace dv::services
