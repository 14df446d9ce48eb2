#pragma once

#include "core/validation/validation.h"
#include "engine/scene/component.h"

namespace dv::engine {

class AnimationClip;

/// What clip players and animators share: they are advanced in the animation phase, in the order they were created.
class AnimationDriver : public Component, public ICustomValidation {
public:
    /// Moves on by `seconds` and poses the object. The frame loop calls it with the frame's game time.
    virtual void advance(float seconds) = 0;

    /// Reports the tracks and events of its clips that do not fit the object.
    ValidationErrors Validate() const override;

protected:
    /// Whether the frame loop advances it.
    void setDriven(bool driven);
    virtual std::vector<Handle<AnimationClip>> authoredClips() const = 0;
};

} // namespace dv::engine
