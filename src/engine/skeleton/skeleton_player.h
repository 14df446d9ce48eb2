#pragma once

#include "core/types/type_fwd.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_mesh.h"
#include "engine/skeleton/track_mixer.h"

namespace dv::engine {

class BoneLink;
class Component;
class Transform;

/// Whether updating a skeleton does anything.
enum class SkeletonUpdateMode { Nothing, Full };

/// What the two components that show a skeleton, `WorldSkeleton` and `CanvasSkeleton`, have in common.
///
/// By itself it advances every frame and rebuilds its mesh after the update. An owner with a clock of its own makes it
/// manual, calls `advance`, and decides with `setAllowsLateStep` when the mesh is rebuilt.
class SkeletonPlayer {
public:
    static void describe(TypeBuilder<SkeletonPlayer>& type);

    /// The component that this is part of.
    virtual Component& component() = 0;

    const Handle<Rig>& rig() const { return _rig; }
    /// Starts over with a new skeleton and new tracks.
    void setRig(Handle<Rig> rig);

    /// Both are made on first use, also on an inactive object. They throw without a rig.
    Skeleton& skeleton() { return state().skeleton; }
    TrackMixer& mixer() { return state().mixer; }

    bool isManual() const { return _manual; }
    void setManual(bool manual) { _manual = manual; }

    /// Coming into sight sets it to full, and going out of sight to `modeWhenInvisible`.
    SkeletonUpdateMode mode() const { return _mode; }
    void setMode(SkeletonUpdateMode mode) { _mode = mode; }
    SkeletonUpdateMode modeWhenInvisible() const { return _modeWhenInvisible; }
    void setModeWhenInvisible(SkeletonUpdateMode mode) { _modeWhenInvisible = mode; }

    /// Unless the mode is nothing: moves the tracks on, poses the skeleton and its links, and then raises the events.
    void advance(float seconds);
    /// Poses the skeleton and its links as the tracks stand. No time passes and no event is raised.
    void refreshPose();

    bool allowsLateStep() const { return _allowsLateStep; }
    void setAllowsLateStep(bool allowed) { _allowsLateStep = allowed; }
    /// Rebuilds the mesh if that is allowed.
    void lateStep();
    /// Makes the mesh show the skeleton as it is now.
    void rebuildMesh();
    const SkeletonMesh& mesh() const { return _mesh; }

    /// The transform under which the link of the root bone belongs; the component's own unless another is authored.
    Transform& boneRoot();
    /// Local units to the unit of the rig.
    virtual float positionScale() const = 0;
    /// Added to the position of the links that have no link above them.
    Vector2 linkOffset() const { return _linkOffset; }
    /// Moves the links that follow their bones.
    void updateLinks();

protected:
    SkeletonPlayer() = default;
    ~SkeletonPlayer() = default;

    /// For the component's `onUpdate`.
    void advanceUnlessManual();
    /// The first call counts as a change.
    void noteVisibility(bool visible);

private:
    friend class BoneLink;

    struct State {
        explicit State(const Rig& rig) : skeleton(rig), mixer(rig) {}

        Skeleton skeleton;
        TrackMixer mixer;
        std::uint64_t meshStamp = 0;
    };

    State& state();

    Handle<Rig> _rig;
    /// One of the rig's skins, and an animation to loop on track 0, for a skeleton that no code drives.
    std::string _skin;
    std::string _animation;
    /// Whether vertices carry coordinate channels. Palette shaders need them.
    bool _darkTint = true;
    Handle<Transform> _boneRoot;
    Vector2 _linkOffset{0, 0};
    SkeletonUpdateMode _modeWhenInvisible = SkeletonUpdateMode::Full;

    std::shared_ptr<State> _state;
    SkeletonMesh _mesh;
    std::vector<Handle<BoneLink>> _links;
    SkeletonUpdateMode _mode = SkeletonUpdateMode::Full;
    Option<bool> _wasVisible;
    bool _manual = false;
    bool _allowsLateStep = true;
};

} // namespace dv::engine
