#pragma once

#include "core/reactive/subject.h"
#include "engine/ui/control.h"

namespace dv::engine {

/// A switch that each click turns over.
class Toggle : public Control {
public:
    static void describe(TypeBuilder<Toggle>& type);

    bool isOn() const { return _isOn; }
    /// Tells the subscribers if that is a change.
    void setOn(bool isOn);
    void setOnSilently(bool isOn);
    const Observable<bool>& onChanged() const { return _changed; }

    void onPointerClick(const PointerEvent& event) override;

protected:
    void onEnable() override;

private:
    bool _isOn = false;
    /// Active exactly while it is on.
    Handle<SceneObject> _mark;

    Subject2<bool> _changed;
};

} // namespace dv::engine
