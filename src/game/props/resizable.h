#pragma once

#include "core/reactive/rx_ref.h"
#include "game/objects/property.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/initial_look.h"

namespace dv::engine {
class RayCaster;
}

namespace dv::kit {
class UIButton;
}

namespace dv::game {

/// A property of a thing whose size handle shows while the room editor edits analytics zones, instead of in the
/// editor's hidden menu.
class IResizedInZoneMode {
public:
    virtual ~IResizedInZoneMode() = default;
};

/// A rectangle with a handle by which it is resized, in the room editor's hidden menu.
class Resizable final : public ISerializedInteractable, public IInitialLook {
public:
    static void describe(TypeBuilder<Resizable>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;

    RxVal<Vector2> sizeRx() const { return _sizeRx; }
    void setSize(Vector2 size) const { _sizeRx.setValue(size); }
    /// Registered with the location's world-space casters while a room editor can show the handle.
    const Handle<RayCaster>& graphicRaycaster() const { return _graphicRaycaster; }

    InitialLookStep initialLookStep() const override { return InitialLookStep::ResizeControls; }
    void showInitialLook(Transform& tr, const InitialLookArgs& args) override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void followFinger(CommonArgs commonArgs, const ITracker& hold);

    Handle<UIButton> _resizeButton;
    bool _vertical = true;
    bool _horizontal = true;
    Handle<RayCaster> _graphicRaycaster;
    RxRef<Vector2> _sizeRx{Vector2(1, 1)};
};

class ResizableSaveData final : public ISerializedInteractableSaveData {
public:
    explicit ResizableSaveData(Vector2 size) : size(size) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const Vector2 size;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::Resizable; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
