#pragma once

#include "core/reactive/observable.h"
#include "core/types/type_fwd.h"

namespace dv::kit {
class UIButton;
}

namespace dv::game {

class FloorInit;

/// The buttons with which a floor is left.
class IFloorButtons : public Object {
public:
    virtual void Init(const FloorInit& floorInit) = 0;
    /// The index of the floor that is asked for, which need not exist.
    virtual Observable<int> onFloorButtonClick() const = 0;
};

class NoButtons final : public IFloorButtons {
public:
    void Init(const FloorInit& floorInit) override {}
    Observable<int> onFloorButtonClick() const override { return {}; }
};

class UpAndDownFloorButtons final : public IFloorButtons {
public:
    static void describe(TypeBuilder<UpAndDownFloorButtons>& type);

    void Init(const FloorInit& floorInit) override;
    Observable<int> onFloorButtonClick() const override;

private:
    Handle<UIButton> _floorButtonUp;
    Handle<UIButton> _floorButtonDown;
    int _thisFloorIdx = 0;
};

/// A button for each floor, lowest first. That of the current floor shows its alternative look.
class AllFloorButtons final : public IFloorButtons {
public:
    static void describe(TypeBuilder<AllFloorButtons>& type);

    void Init(const FloorInit& floorInit) override;
    Observable<int> onFloorButtonClick() const override;

private:
    std::vector<Handle<UIButton>> _floorButtons;
};

} // namespace dv::game
