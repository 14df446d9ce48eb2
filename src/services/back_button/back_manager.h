#pragma once

#include "kit/components/instance_component.h"

namespace dv::services {

/// What the back key does while some dialog is open.
class BackEntity {
public:
    explicit BackEntity(std::function<void()> action) : m_Action(std::move(action)) {}

    void DoBack() const;

private:
    std::function<void()> m_Action;
};

/// Gives the back key to the newest handler, or opens the exit dialog if there is none. A handler stays until it is
/// unregistered, which it may do itself.
///
///     _back = BackManager::Instance()->Register([self = Handle(this)] { self->close(); });
///     _back = BackManager::Instance()->Unregister(_back);
class BackManager final : public InstanceComponent<BackManager> {
public:
    std::shared_ptr<BackEntity> Register(std::shared_ptr<BackEntity> o);
    std::shared_ptr<BackEntity> Register(std::function<void()> action);
    /// Gives null. One that is not registered is ignored.
    std::shared_ptr<BackEntity> Unregister(const std::shared_ptr<BackEntity>& o);
    void UnregisterAll() { m_Entities.clear(); }

private:
    void onUpdate() override;

    std::vector<std::shared_ptr<BackEntity>> m_Entities;
};

} // namespace dv::services
