#pragma once

#include "game/actions/triggered_actions.h"
#include "game/objects/references.h"
#include "game/props/timed_rules.h"
#include "kit/toggles/state_toggle.h"

namespace dv::game {

class SurfaceForwarder;

/// The goods that an entry puts on one surface.
struct SurfaceToSpawnItemsOn {
    /// In the space of the surface's snap parent.
    struct SpawnPoint {
        static void describe(TypeBuilder<SpawnPoint>& type);

        void pose(Transform& item) const;

        Vector2 offset;
        float rotation = 0;
        float scale = 1;
        bool flipX = false;
    };

    static void describe(TypeBuilder<SurfaceToSpawnItemsOn>& type);

    /// The points take the templates in turn.
    void SpawnItems(const PostLoadInitCommonArgs& commonArgs) const;
    /// Destroys those of its templates. Whatever else lies there is only unsnapped.
    void ClearItems(const PostLoadInitCommonArgs& commonArgs) const;
    /// Gives the restored goods their rotation and scale again, which a save does not keep.
    void EnableFromSave(const PostLoadInitCommonArgs& commonArgs) const;

    Handle<SurfaceForwarder> surface;
    std::vector<InteractableObjectHolderBundleAssetRef> itemsToSpawn;
    std::vector<SpawnPoint> spawnPoints;
};

/// One of the variants of a `TimedInteractable`.
struct TimedEntry {
    static void describe(TypeBuilder<TimedEntry>& type);

    TimedEntry();

    bool PassesTimeCheck() const;
    /// Throws for an enabled one without rules.
    int minSecondsToCheck() const;
    Task<InvocationResult> InvokeActions(bool enable, bool isImmediate, const PostLoadInitCommonArgs& commonArgs);
    void ApplyStateToggle(bool enable, bool isImmediate, const ITracker& tracker);

    std::string devTitle;
    std::string devDescription;
    bool enabled = true;
    /// All of them must hold.
    std::vector<Owned<IFrequency>> whenToApply;
    StateToggleBool effectsToApply;
    TriggeredActions onEnable;
    TriggeredActions onDisable;
    TriggeredActions onClick;
    std::vector<SurfaceToSpawnItemsOn> surfacesToSpawnItemsOn;
};

/// A change of entry. Either entry may be null.
struct EntrySwitch {
    TimedEntry* previous;
    TimedEntry* next;
    CommonArgs commonArgs;
    ITracker tracker;
};

/// One step of a change of entry. The next waits for its task.
class SwitchAnimationStep : public Object {
public:
    static void describe(TypeBuilder<SwitchAnimationStep>& type);

    virtual void Initialize(const InteractableObjectBaseInit& init) {}
    virtual Task<> Run(EntrySwitch change) = 0;

    std::string devComment;
};

namespace SwitchStep {

class ClearOldItems final : public SwitchAnimationStep {
public:
    Task<> Run(EntrySwitch change) override;
};

class SpawnNewItems final : public SwitchAnimationStep {
public:
    Task<> Run(EntrySwitch change) override;
};

class SetStateToggle final : public SwitchAnimationStep {
public:
    static void describe(TypeBuilder<SetStateToggle>& type);
    Task<> Run(EntrySwitch change) override;

private:
    bool _value = false;
    bool _useNewEntry = false;
};

/// An entry's list for enabling if `_value`, else that for disabling.
class RunEntryTriggerActions final : public SwitchAnimationStep {
public:
    static void describe(TypeBuilder<RunEntryTriggerActions>& type);
    Task<> Run(EntrySwitch change) override;

private:
    bool _isNonSkippable = false;
    bool _value = false;
    bool _useNewEntry = false;
};

class RunTriggeredActions final : public SwitchAnimationStep {
public:
    static void describe(TypeBuilder<RunTriggeredActions>& type);
    void Initialize(const InteractableObjectBaseInit& init) override { _actions.Initialize(init); }
    Task<> Run(EntrySwitch change) override;

private:
    bool _isNonSkippable = false;
    TriggeredActions _actions;
};

} // namespace SwitchStep

} // namespace dv::game
