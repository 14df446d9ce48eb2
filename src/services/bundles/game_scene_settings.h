#pragma once

#include "engine/assets/asset.h"
#include "services/bundles/addresses.h"

namespace dv::services {

enum class RoomEditorSupport { NotSupported = 0, SupportedForUserAndEditor = 1, SupportedOnlyForEditor = 2 };

/// What the menu and the loader know of one location.
class GameSceneSettings final : public Asset {
public:
    static void describe(TypeBuilder<GameSceneSettings>& type);

    const SceneAddress& sceneAddress() const { return _sceneAddress; }
    RoomEditorSupport supportsRoomEditor() const { return _supportsRoomEditor; }
    /// Content folders whose templates are loaded ahead of the saved objects.
    const std::vector<std::string>& bundlesRequired() const { return _bundlesRequired; }

    std::int32_t GetHashCode() const { return HashOf(name()); }
    bool operator==(const GameSceneSettings& other) const { return name() == other.name(); }

private:
    SceneAddress _sceneAddress;
    RoomEditorSupport _supportsRoomEditor = RoomEditorSupport::NotSupported;
    std::vector<std::string> _bundlesRequired;
};

} // namespace dv::services
