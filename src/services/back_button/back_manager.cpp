/*
 * Hands a back press to the last handler in a list that works as a stack. Registering appends,
 * unregistering takes an entry out from wherever it stands, and the update looks for a press and
 * runs at most one handler.
 */
#include "services/back_button/back_manager.h"

#include "engine/input/input.h"
#include "services/back_button/back_window.h"

namespace dv::services {

void BackEntity::DoBack() const {
    if (m_Action) {
        m_Action();
    }
}

std::shared_ptr<BackEntity> BackManager::Register(std::shared_ptr<BackEntity> o) {
    return m_Entities.emplace_back(std::move(o));
}

std::shared_ptr<BackEntity> BackManager::Register(std::function<void()> action) {
    return Register(std::make_shared<BackEntity>(std::move(action)));
}

std::shared_ptr<BackEntity> BackManager::Unregister(const std::shared_ptr<BackEntity>& o) {
    // Compares pointers, so two entities made from equal actions stay distinct.
    if (const auto found = std::ranges::find(m_Entities, o); found != m_Entities.end()) {
        m_Entities.erase(found);
    }
    return nullptr;
}

void BackManager::onUpdate() {
    if (!input().wasBackPressed()) {
        return;
    }
    if (m_Entities.empty()) {
        BackWindow::Instance()->ShowDialog(true);
    } else {
        // A copy keeps it while it unregisters itself.
        const std::shared_ptr<BackEntity> newest = m_Entities.back();
        newest->DoBack();
    }
}

} // namespace dv::services
