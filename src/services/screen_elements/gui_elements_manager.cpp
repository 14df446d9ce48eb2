/*
 * Keeps, for each key, the set of owners that hold it, and has the elements follow. A change goes
 * through SetElementStatus to the manager's Refresh, which calls each joined element on an active
 * object. A filter element then asks GetVisualState about its keys and passes the answer to
 * SetVisible. Elements on inactive objects are passed over and catch up in begin when they are
 * enabled.
 */
#include "services/screen_elements/gui_elements_manager.h"

#include "core/types/type_builder.h"
#include "engine/scene/scene_object.h"
#include "services/screen_elements/component_roll.h"

namespace dv::services {

void GuiElementsManager::SetElementStatus(const std::string& key, const std::string& owner, bool permit) {
    if (permit) {
        // A set counts an owner once, so taking a key twice still needs only one release.
        m_Permissions[key].insert(owner);
    } else if (const auto owners = m_Permissions.find(key); owners != m_Permissions.end()) {
        owners->second.erase(owner);
    }
    Refresh();
}

bool GuiElementsManager::GetVisualState(const std::string& key) const {
    const auto owners = m_Permissions.find(key);
    return owners == m_Permissions.end() || owners->second.empty();
}

void GuiElementsManager::Refresh() const {
    ComponentRoll<GuiElementBase>::forEach([](GuiElementBase& element) {
        if (element.sceneObject().isActiveInHierarchy()) {
            element.Refresh();
        }
    });
}

void GuiElementBase::onAttached() {
    ComponentRoll<GuiElementBase>::join(*this);
}

void GuiFilterElementBase::describe(TypeBuilder<GuiFilterElementBase>& type) {
    type.base<Component>();
    type.field("m_Key", &GuiFilterElementBase::m_Key);
    type.field("m_GroupKey", &GuiFilterElementBase::m_GroupKey);
}

void GuiFilterElementBase::Refresh() {
    const Handle<GuiElementsManager> manager = GuiElementsManager::Instance();
    // One held key of the two is enough to hide it.
    SetVisible(manager->GetVisualState(m_Key) && (m_GroupKey.empty() || manager->GetVisualState(m_GroupKey)));
}

void GuiFilterElementBase::begin() {
    resetToHidden();
    Refresh();
}

} // namespace dv::services
