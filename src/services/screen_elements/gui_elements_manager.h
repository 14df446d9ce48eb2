#pragma once

#include "kit/components/instance_component.h"

namespace dv::services {

/// Hides screen elements by key. An element is hidden for as long as any owner holds its key.
///
///     GuiElementsManager::Instance()->SetElementStatus("Dock", "ExitDialog", true);    // hides the docked elements
class GuiElementsManager final : public InstanceComponent<GuiElementsManager> {
public:
    /// Every full-screen dialog holds this key while it is open.
    static constexpr const char* DOCK = "Dock";

    /// True takes the key for the owner, which hides its elements; false lets go of it.
    void SetElementStatus(const std::string& key, const std::string& owner, bool permit);
    /// True while nobody holds the key.
    bool GetVisualState(const std::string& key) const;
    /// Refreshes every element on an active object.
    void Refresh() const;

private:
    std::map<std::string, std::set<std::string>> m_Permissions;
};

class GuiElementBase : public Component {
public:
    virtual void Refresh() {}

private:
    void onAttached() final;
};

/// An element that follows a key, and perhaps a second one that it shares with a group.
class GuiFilterElementBase : public GuiElementBase {
public:
    static void describe(TypeBuilder<GuiFilterElementBase>& type);

    void Refresh() override;
    virtual void SetVisible(bool /*visible*/) {}

protected:
    /// Runs when it starts and each time it is enabled, before it takes the state of its keys.
    virtual void resetToHidden() {}

private:
    void onStart() final { begin(); }
    void onEnable() final { begin(); }
    void begin();

    std::string m_Key;
    std::string m_GroupKey;
};

} // namespace dv::services
