#pragma once

#include "core/math/vector.h"
#include "core/objects/handle.h"
#include "core/values/option.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace dv::engine {

class SceneObject;
class Transform;
class WorldSkeleton;

/// The least upright box around what some slots draw, in some object's space.
struct DrawnExtent {
    Vector2 low;
    Vector2 high;
};

/// The skeleton above an object and the indices, in its rig, of the slots that the object names, found once the
/// skeleton has a rig. The boxes that follow what some slots draw keep one each.
class NamedSlots {
public:
    /// Looks again for the skeleton above the object, as when it is attached or moved under another parent.
    void findSkeleton(SceneObject& object);
    /// The skeleton above, or null.
    const Handle<WorldSkeleton>& skeleton() const { return _skeleton; }
    /// The skeleton once it has a rig, with the named slots found in it; null before.
    WorldSkeleton* posed(const std::vector<std::string>& names);
    /// Whether the named slots have been looked for in a rig.
    bool isFound() const { return _found; }
    bool holds(int slot) const;
    /// Around every vertex of what the named slots draw as the skeleton is posed, each brought into the space of
    /// `own`, where a head may have turned, as it does lying down; none while they draw nothing, or before they are
    /// found.
    Option<DrawnExtent> drawnIn(const Transform& own) const;

private:
    /// What brings the skeleton's space into that of the object asked about, and what it was worked out from: both
    /// transforms, by serial, and their change stamps. Worked out afresh, it walks up both of them, after every frame.
    struct Bringing {
        std::uint64_t own = 0;
        std::uint64_t ownStamp = 0;
        std::uint64_t skeleton = 0;
        std::uint64_t skeletonStamp = 0;
        Matrix4 toOwn{1};
    };

    const Matrix4& toOwn(const Transform& own) const;

    Handle<WorldSkeleton> _skeleton;
    std::vector<int> _indices;
    bool _found = false;
    mutable Bringing _bringing;
};

/// A component that, after each frame, follows what the slots that it names draw on the skeleton above its object.
class SlotsFollower : public Component {
public:
    const std::vector<std::string>& slotNames() const { return _slots; }

protected:
    void onAttached() override { _named.findSkeleton(sceneObject()); }
    void onParentChanged() override { _named.findSkeleton(sceneObject()); }
    void onAfterUpdate() override { fit(); }
    virtual void fit() = 0;

    std::vector<std::string> _slots;
    NamedSlots _named;
};

} // namespace dv::engine
