#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/tracker.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "game/forward.h"

namespace dv::engine {
class Label;
class SpriteRenderer;
class Toggle;
} // namespace dv::engine

namespace dv::game {

class AudioTrackerBehavior;
class GameController;

/// A container's sound.
struct AudioData {
    static void describe(TypeBuilder<AudioData>& type);

    const Handle<AudioContainer>& audioContainer() const { return _audioContainer; }
    bool loop() const { return _loop; }

    Handle<AudioContainer> _audioContainer;
    bool _loop = false;
};

/// One effect of the demo: the objects it shows, and the sound it plays. Its name is the asset's.
class VFXContainerSO final : public Asset {
public:
    static void describe(TypeBuilder<VFXContainerSO>& type);

    const Option<AudioData>& maybeAudioData() const { return _maybeAudioData; }
    void setMaybeAudioData(Option<AudioData> data) { _maybeAudioData = std::move(data); }
    const std::vector<Handle<SceneObject>>& objectsToSpawn() const { return _objectsToSpawn; }

private:
    Option<AudioData> _maybeAudioData;
    std::vector<Handle<SceneObject>> _objectsToSpawn;
};

/// A named list of effects.
class VFXCategorySO final : public Asset {
public:
    static void describe(TypeBuilder<VFXCategorySO>& type);

    const std::vector<Handle<VFXContainerSO>>& vfxContainers() const { return _vfxContainers; }
    void setVfxContainers(std::vector<Handle<VFXContainerSO>> containers) { _vfxContainers = std::move(containers); }

private:
    std::vector<Handle<VFXContainerSO>> _vfxContainers;
};

/// What a button of the demo shows while its toggle is on.
struct VFXSelection {
    std::vector<Handle<SceneObject>> objects;
    Handle<Toggle> toggle;
    std::string name;

    bool operator==(const VFXSelection&) const = default;
};

/// The effects demo: a button per category opens its effects, and an effect's toggle shows its objects, plays its
/// sound and names what is shown.
class VFXLoader final : public Component {
public:
    static void describe(TypeBuilder<VFXLoader>& type);

    const RxRef<Option<VFXSelection>>& previousCategory() const { return _previousCategory; }
    const RxRef<Option<VFXSelection>>& previousContainer() const { return _previousContainer; }

    /// Shows or hides the objects; a shown one without a holder restarts its particles. Then sets the toggle.
    static void ToggleState(bool on, std::span<const Handle<SceneObject>> objects, Toggle& toggle);
    static void ShowObjects(bool on, std::span<const Handle<SceneObject>> objects);

private:
    void onWake() override;
    void createCategory(const VFXCategorySO& category);
    void createContainer(const VFXContainerSO& container, SceneObject& holder);
    void setupButton(SceneObject& button, const std::string& name, const Option<AudioData>& sound,
                     const RxRef<Option<VFXSelection>>& selection, std::vector<Handle<SceneObject>> objects);
    void onToggled(bool on, const Handle<Toggle>& toggle, const std::string& name, const Option<AudioData>& sound,
                   const RxRef<Option<VFXSelection>>& selection, const std::vector<Handle<SceneObject>>& objects);
    void play(const AudioData& sound) const;
    void onContainerSelected(const Option<VFXSelection>& container);

    std::string _path;
    Handle<AudioTrackerBehavior> _audioTrackerBehaviour;
    Handle<GameController> _gameController;
    Handle<SurfaceForwarder> _surfaceForwarder;
    Handle<SceneObject> _categoryButtonTemplate;
    Handle<SceneObject> _containerHolderTemplate;
    Handle<SceneObject> _containerButtonTemplate;
    Handle<Transform> _categoryContent;
    Handle<Transform> _containerContent;
    std::vector<Handle<VFXCategorySO>> _vfxCategories;
    Handle<Label> _pathText;
    Handle<Label> _objectsText;

    RxRef<Option<VFXSelection>> _previousCategory{None};
    RxRef<Option<VFXSelection>> _previousContainer{None};
    DisposableTracker _tracker;
};

/// A level bar: of its n segments, segment i shows while the value is at least i / n.
class RobotMusicBar final : public Component {
public:
    static void describe(TypeBuilder<RobotMusicBar>& type);

    float value() const { return m_Value; }
    void setValue(float value) { m_Value = value; }
    /// Whether segment `index` of `count` shows at `value`.
    static bool IsShown(int index, int count, float value);

private:
    void onUpdate() override;

    std::vector<Handle<SpriteRenderer>> _childSprites;
    float m_Value = 0;
};

} // namespace dv::game
