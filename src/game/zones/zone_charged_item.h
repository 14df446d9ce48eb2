#pragma once

#include "game/objects/property.h"
#include "game/zones/zone_type.h"
#include "kit/scheduling/routine_handle.h"

namespace dv::game {

/// A thing that runs down while it is in zones of some kinds, and fills up while something is in its own zone: a sponge
/// that uses up its foam. Its object needs a `ZoneEntering` and an `InteractionZone`. It is full after every load.
class ZoneChargedItem final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<ZoneChargedItem>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    /// From 0 to 1.
    float currentFill() const { return _currentFill; }
    void setCurrentFill(float fill);

private:
    void Initialize(InteractableObjectBaseInit&) override { setCurrentFill(1); }
    void keepChanging(IRoutine& task, bool shouldRun, float perSecond);

    std::vector<Handle<ZoneTypeObject>> _spendZones;
    /// Both are fill per second.
    float _chargeSpeed = 2;
    float _spendSpeed = 0.2f;
    /// Hidden while it is empty.
    std::vector<Handle<SceneObject>> _activeSceneObjects;

    IRoutine _charging;
    IRoutine _draining;
    float _currentFill = 0;
};

} // namespace dv::game
