/*
 * Opens an item once when something draggable sits in its keyhole, and keeps that in the save. A
 * restored record is only stored at first. The post-load then takes one of three ways: it runs the
 * start actions of an item that is open already, tries at once with what the keyhole holds, or
 * watches the keyhole for changes. The direct try and the watch lead to the same coroutine, whose
 * flags keep the unlock actions from running twice and tell the save when the item counts as open.
 */
#include "game/locks/key_locked_item.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "game/dragging/draggable.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/zones/interaction_zone.h"

namespace dv::game {
namespace {

/// The key stays where it is once it has been used.
constexpr std::string_view UNLOCK_ANIMATION = "unlock_animation";

} // namespace

void KeyLockedItem::describe(TypeBuilder<KeyLockedItem>& type) {
    type.base<InteractableObjectBase>();
    type.field("_interactionZone", &KeyLockedItem::_interactionZone).notNull();
    type.field("_keyHolder", &KeyLockedItem::_keyHolder).notNull();
    type.field("_unlockActions", &KeyLockedItem::_unlockActions);
    type.field("_actionsWhenObjectIsUnlockedAtStart", &KeyLockedItem::_actionsWhenObjectIsUnlockedAtStart);
}

KeyLockedItem::KeyLockedItem() : _interactionZone(makeOwned<InteractionZone>()) {}
KeyLockedItem::~KeyLockedItem() = default;

Owned<InteractableObjectBaseInit> KeyLockedItem::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<KeyLockedItemInit>(*this, args);
}

KeyLockedItemInit::KeyLockedItemInit(KeyLockedItem& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    backing._interactionZone->initializeFor(*this);
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void KeyLockedItemInit::SetStateFromSave(const KeyLockedItemSaveData& saveData) {
    // Applied at the post-load, once the keyhole and what it holds are restored too.
    _maybeSaveData.emplace(saveData);
}

void KeyLockedItemInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // Kept for the tries that the keyhole's watch starts later, when no arguments are handed in.
    _commonArgs = CommonArgs(commonArgs);
    InteractableObjectBaseInit::PostLoad(commonArgs);
    if (_maybeSaveData) {
        _wasUnlocked = _maybeSaveData->isUnlocked;
    }
    _backing->_unlockActions.InitializeWithAudio(commonArgs.audioManager());
    _backing->_actionsWhenObjectIsUnlockedAtStart.InitializeWithAudio(commonArgs.audioManager());
    _keyHolder = _backing->_keyHolder->GetProperty();
    // The record's flag has been taken over by now, so an item that returns here still saves as
    // unlocked if it was.
    if (!_keyHolder) {
        Log::Error("The keyhole of a key-locked item is not a snap holder", this);
        return;
    }
    // An open item gets no watch, so a key put in later starts nothing.
    if (_wasUnlocked) {
        _backing->_actionsWhenObjectIsUnlockedAtStart.InvokeAction(_commonArgs).forget();
    } else if (const SnappedList snapped = _keyHolder->currentlySnapped().value(); !snapped.empty()) {
        // The watch below does not emit the current value, so a key that is in place already has
        // to be tried directly.
        RunUnlockAnimation(snapped).forget();
    } else {
        const Handle<KeyLockedItemInit> self(*this);
        _disposable =
            _keyHolder->currentlySnapped().SubscribeWithoutEmit(sceneObjectTracker(), [self](const SnappedList& now) {
                if (self) {
                    self->RunUnlockAnimation(now).forget();
                }
            });
    }
}

// Looks at the first snapped object only. An empty list gives an empty handle and ends in the same
// logged error as an object that cannot be dragged.
Task<> KeyLockedItemInit::RunUnlockAnimation(SnappedList currentlySnapped) {
    const Handle<InteractableObjectBaseInit> key =
        currentlySnapped.empty() ? Handle<InteractableObjectBaseInit>() : currentlySnapped[0].holderData.snapperObject;
    const Handle<IDraggable> draggable = key ? key->GetProperty<IDraggable>() : Handle<IDraggable>();
    if (!draggable) {
        Log::Error("snapped object is not a draggable", this);
        co_return;
    }
    draggable->Disable(std::string(UNLOCK_ANIMATION));
    // The countdown starts at 0 and is never raised, so the first try unlocks. It does so also in a frame in which
    // no time passed: otherwise the key would be stuck in the keyhole and the item locked for the whole visit.
    _unlockingTimeLeft -= clocks().deltaTime();
    // A frame of 0.016 s takes the countdown from 0 to -0.016, and one of 0 s leaves it at 0:
    // neither is above 0, so both pass. The two flags turn away a try made during or after an
    // unlock.
    if (_unlockingTimeLeft > 0 || _wasUnlocked || _isUnlockInProgress) {
        co_return;
    }
    _isUnlockInProgress = true;
    const std::span<const Owned<TriggeredAction>> actions = _backing->_unlockActions.actions_();
    // The callback knows the last action by its address. With no actions this stays null, and only
    // the end of the unlock marks the item as open.
    const TriggeredAction* last = actions.empty() ? nullptr : actions.back().get();
    const Handle<KeyLockedItemInit> self(*this);
    co_await _backing->_unlockActions.InvokeAction(_commonArgs, {}, [self, last](const TriggeredAction& action) {
        if (self && &action == last) {
            self->_unlockHasBegunItsLastAction = true;
        }
    });
    _wasUnlocked = true;
    _isUnlockInProgress = false;
    _disposable.Dispose();
}

// With actions A, B and C, a save made during B still says locked, so a restart runs all three
// again; one made once C has begun says unlocked.
SaveDataPtr KeyLockedItemInit::CreateSaveData() const {
    return makeShared<KeyLockedItemSaveData>(BaseSaveData::of(*this), _wasUnlocked || _unlockHasBegunItsLastAction);
}

SaveDataPtr KeyLockedItemSaveData::ReadFromJObject(const Json& obj) {
    // A record without this entry reads as locked.
    const Json* unlocked = obj.find(WAS_UNLOCKED);
    return makeShared<KeyLockedItemSaveData>(BaseSaveData::ReadFromJObject(obj), unlocked && unlocked->asBool());
}

void KeyLockedItemSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj[WAS_UNLOCKED] = isUnlocked;
}

SaveDataPtr KeyLockedItemSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<KeyLockedItemSaveData>(baseSaveData.MapReferencedObjectIds(mapper), isUnlocked);
}

void KeyLockedItemSaveData::restore(const RestoreArgs& args) const {
    if (auto* item = expect<KeyLockedItemInit>(args.init, "KeyLockedItem")) {
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
        item->SetStateFromSave(*this);
    }
}

std::string KeyLockedItemSaveData::ToString() const {
    return "[baseSaveData=" + baseSaveData.ToString() + ", isUnlocked=" + (isUnlocked ? "true" : "false") + "]";
}

} // namespace dv::game
