#pragma once

#include "core/reactive/rx_ref.h"
#include "core/validation/validation.h"
#include "engine/scene/component.h"
#include "game/clickables/clickable.h"

namespace dv::game {

class ClickablePartDoorInit;
class ClickablePartInit;

/// A part of an object that answers taps by itself, through the colliders beside it: a button, a lid. Whoever owns it
/// makes its runtime object and lists that in `GetActiveClickableParts`.
class ClickablePart : public Component {
public:
    using Init = ClickablePartInit;

    static void describe(TypeBuilder<ClickablePart>& type);

    Clickable& clickActions() const { return *_clickActions; }
    void SetToStateWithoutBeingInitialized(bool isOpened, const PostLoadInitCommonArgs& args) const {
        _clickActions->SetToStateWithoutBeingInitialized(isOpened, args);
    }

private:
    Owned<Clickable> _clickActions = makeOwned<Clickable>();
};

class ClickablePartInit : public Object, public TaskOwner {
public:
    ClickablePartInit(ClickablePart& backing, InteractableObjectBaseInit& init);

    ClickablePart& backing() const { return *_backing; }
    InteractableObjectBaseInit& init() const { return *_init; }
    Clickable& clickable() const { return _backing->clickActions(); }
    std::vector<Handle<Collider>> GetEnabledColliders() const;

    bool areTriggerActionsRunning() const { return clickable().AreTriggerActionsRunning(); }
    bool canBeClickedAndNoActionsArePlaying() const { return clickable().canBeClickedAndNoActionsArePlaying(); }
    void SetBlocked(const std::string& objId, bool isBlocked) const { clickable().SetBlockedState(objId, isBlocked); }

    /// A tap. False when it was refused; actions that fail are logged, and still count.
    virtual Task<bool> InvokeAction(CommonArgs args, bool isImmediate);
    /// Before and after the actions of each accepted tap.
    Observable<Handle<ClickablePartInit>> onClick() const { return _onClick; }
    Observable<Handle<ClickablePartInit>> onFinish() const { return _onFinish; }

    TaskScope* taskScope() const override;

private:
    Handle<ClickablePart> _backing;
    Handle<InteractableObjectBaseInit> _init;
    std::vector<Handle<Collider>> _cachedColliders;
    Subject2<Handle<ClickablePartInit>> _onClick;
    Subject2<Handle<ClickablePartInit>> _onFinish;
};

/// A part as it is offered to a touch.
struct ClickableData {
    /// The part takes clicks unless a key blocks it.
    explicit ClickableData(ClickablePartInit& init) : ClickableData(init, init.clickable().canBeClicked()) {}
    ClickableData(ClickablePartInit& init, bool canReceiveClicks)
        : init(init),
          canReceiveClicks(canReceiveClicks),
          allowClickingThroughWhenDragging(init.clickable().allowClickingThroughWhenDragging()) {}

    Handle<ClickablePartInit> init;
    /// Otherwise it swallows the touch.
    bool canReceiveClicks;
    bool allowClickingThroughWhenDragging;

    Task<bool> InvokeAction(const PostLoadInitCommonArgs& args, bool isImmediate) const;
};

/// A part that its taps open and close. Its owner saves that, if anyone does.
class ClickablePartDoor final : public ClickablePart {
public:
    using Init = ClickablePartDoorInit;
};

/// A runtime that answers taps otherwise overrides `InvokeAction`, and opens and closes through `ChangeState`.
class ClickablePartDoorInit : public ClickablePartInit {
public:
    ClickablePartDoorInit(ClickablePartDoor& backing, InteractableObjectBaseInit& init)
        : ClickablePartInit(backing, init) {}

    /// Brings a door with a toggle, unless it was restored, to that toggle's default state.
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs);

    /// True from the start of the opening until the end of the closing.
    RxVal<bool> IsOpened() const { return _isOpened; }
    Task<bool> InvokeAction(CommonArgs args, bool isImmediate) override;
    Task<bool> ChangeState(bool isOpened, CommonArgs args, bool isImmediate);

private:
    RxRef<bool> _isOpened;
};

/// Gives an ordinary object its parts. Where two overlap, the first takes the tap. Nothing of them is saved.
class ClickableParts final : public ISerializedInteractable,
                             public IClickablePartSerializedInteractable,
                             public ICustomValidation {
public:
    static void describe(TypeBuilder<ClickableParts>& type);

    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;
    ValidationErrors Validate() const override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void onExpire() override;

    std::vector<Handle<ClickablePart>> _clickableParts;

    std::vector<Owned<ClickablePartInit>> _clickablePartInits;
};

} // namespace dv::game
