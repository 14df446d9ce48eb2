#pragma once

#include "core/reactive/subscription.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"
#include "game/snapping/holder_data.h"

namespace dv::game {

class KeyLockedItemInit;
class SnapperHolder;
class SnapperHolderForwarder;

/// Something that opens when a key is put into its keyhole: any draggable thing that the keyhole takes counts as the
/// key. It stays open, and says so in its record. To the touch it is also an interaction zone, whose own actions it
/// never runs.
class KeyLockedItem final : public InteractableObjectBase {
public:
    using Init = KeyLockedItemInit;

    static void describe(TypeBuilder<KeyLockedItem>& type);

    KeyLockedItem();
    ~KeyLockedItem() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return {&_interactionZone, 1}; }

private:
    friend class KeyLockedItemInit;

    /// An `InteractionZone`.
    Owned<ISerializedInteractable> _interactionZone;
    /// The keyhole, which may be on another object.
    Handle<SnapperHolderForwarder> _keyHolder;
    /// Run once, when a key opens it.
    TriggeredActions _unlockActions;
    /// Run when the location opens with it open already.
    TriggeredActions _actionsWhenObjectIsUnlockedAtStart;
};

class KeyLockedItemSaveData final : public ISaveData {
public:
    static constexpr std::string_view WAS_UNLOCKED = "unlocked";

    KeyLockedItemSaveData(BaseSaveData base, bool isUnlocked) : baseSaveData(std::move(base)), isUnlocked(isUnlocked) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    const bool isUnlocked;

    SaveDataType GetDataType() const override { return SaveDataType::KeyLockedItem; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
    std::string ToString() const override;
};

class KeyLockedItemInit final : public InteractableObjectBaseInit {
public:
    KeyLockedItemInit(KeyLockedItem& backing, const Args& args);

    void SetStateFromSave(const KeyLockedItemSaveData& saveData);
    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

    /// True once a key has opened it, in this visit or before.
    bool WasUnlocked() const { return _wasUnlocked; }
    bool isUnlockInProgress() const { return _isUnlockInProgress; }
    /// One try with what the keyhole holds now. Nobody waits for it.
    Task<> RunUnlockAnimation(SnappedList currentlySnapped);

private:
    Handle<KeyLockedItem> _backing;
    /// The time before an unlock may start.
    float _unlockingTimeLeft = 0;
    bool _wasUnlocked = false;
    bool _isUnlockInProgress = false;
    /// The unlock has begun its last action, what it leaves behind such as what comes out of a gift: from then on it
    /// is saved as unlocked, or a restart would run it all again and give that twice.
    bool _unlockHasBegunItsLastAction = false;
    Handle<SnapperHolder> _keyHolder;
    CommonArgs _commonArgs;
    /// The watch over the keyhole, while there is one.
    Subscription _disposable;
    /// The restored record, until the post-load applies it.
    std::optional<KeyLockedItemSaveData> _maybeSaveData;
};

} // namespace dv::game
