#pragma once

#include "core/validation/validation.h"
#include "game/audio/audio_track.h"
#include "game/spawners/spawner_behaviour.h"

namespace dv::engine {
class Sprite;
}

namespace dv::game {

class ObjectsDisplay;
class ObjectsDisplayInit;
class SelectAndSpawnInit;

/// One choice of a select-and-spawn spawner: what it spawns, and the picture that the display shows for it.
struct SelectAndSpawnObjectPair {
    static void describe(TypeBuilder<SelectAndSpawnObjectPair>& type);

    const SpawnableItemBundleAssetRef& spawnObject() const { return _spawnObject; }
    const Handle<engine::Sprite>& objectSprite() const { return _objectSprite; }

    SpawnableItemBundleAssetRef _spawnObject;
    Handle<engine::Sprite> _objectSprite;
};

/// A display of choices that two arrows step through, and buttons that spawn the choice that is shown.
class SelectAndSpawn final : public SpawnerBehaviourBase, public IValidationFieldsBlacklist {
public:
    using SelectAndSpawnObjectPair = game::SelectAndSpawnObjectPair;

    static void describe(TypeBuilder<SelectAndSpawn>& type);

    Owned<SpawnerBehaviourBaseInit> Initialize(Handle<IObjectSpawner> objectSpawner,
                                               InteractableObjectBaseInit& init) override;
    /// Without a sound, its place is not needed.
    std::vector<std::string> BlacklistedValidationFields() const override;
    std::span<const SelectAndSpawnObjectPair> spawnObjects() const { return _spawnObjects; }

private:
    friend class SelectAndSpawnInit;

    Handle<ClickablePart> _leftButton;
    Handle<ClickablePart> _rightButton;
    std::vector<Handle<ClickablePart>> _spawnButton;
    Handle<ObjectsDisplay> _display;
    Option<Handle<AudioContainer>> _maybeSpawnSound;
    Handle<Transform> _soundTransform;
    /// Played one after the other, before and after each spawn.
    TriggeredActions _beforeSpawnActions;
    TriggeredActions _afterSpawnActions;
    std::vector<SelectAndSpawnObjectPair> _spawnObjects;
};

class SelectAndSpawnInit final : public SpawnerBehaviourBaseInit {
public:
    SelectAndSpawnInit(SelectAndSpawn& backing, Handle<IObjectSpawner> objectSpawner, InteractableObjectBaseInit& init);
    ~SelectAndSpawnInit() override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    /// The arrows, then each spawn button.
    std::vector<ClickableData> GetActiveClickableParts() override;
    /// The choice that the display shows.
    Option<SpawnableItemBundleAssetRef> GetSpawnObject() const;
    /// Plays the sound and the before-actions, spawns the choice shown by then, and plays the after-actions.
    Task<> SpawnSequence(CommonArgs commonArgs);

    ObjectsDisplayInit& display() const { return *_display; }

private:
    /// Each action in turn, each awaited; a failure ends the sequence.
    static Task<> playInOrder(std::vector<Pin<TriggeredAction>> actions, CommonArgs commonArgs);
    static std::vector<Pin<TriggeredAction>> pinned(const TriggeredActions& actions);
    AudioTrack audioTrack();

    ITracker tracker;
    Handle<SelectAndSpawn> _backing;
    Owned<ClickablePartInit> _leftButton;
    Owned<ClickablePartInit> _rightButton;
    std::vector<Owned<ClickablePartInit>> _spawnButton;
    Owned<ObjectsDisplayInit> _display;
    Option<AudioTrack> _audioTrack;
};

} // namespace dv::game
