#pragma once

#include "game/actions/triggered_actions.h"
#include "game/snapping/snap_types.h"

namespace dv::game {

enum class AfterSnapBehaviour { Dragged = 1, InteractableWithOtherObjects = 2 };

/// Lets an object snap to the holders that name the same snap type.
class DefaultSnapperType final : public ISnapperSnapType {
public:
    static void describe(TypeBuilder<DefaultSnapperType>& type);

    DefaultSnapperType() = default;
    explicit DefaultSnapperType(Handle<SnapType> snapType, SnapOffset snapOffset = SnapOffset::BottomOffset)
        : _snapType(snapType), _snapOffset(snapOffset) {}

    const Handle<SnapType>& snapType() const { return _snapType; }
    Handle<SnapType> defaultSnapType() const override { return _snapType; }
    AfterSnapBehaviour afterSnapBehaviour() const { return _afterSnapBehaviour; }
    SnapOffset snapOffset() const { return _snapOffset; }
    std::string AsString() const override;

    /// Their target is the snapping point of the object.
    TriggeredActionsWithTarget onSnapActions;
    TriggeredActionsWithTarget onUnsnapActions;

private:
    Handle<SnapType> _snapType;
    AfterSnapBehaviour _afterSnapBehaviour = AfterSnapBehaviour::Dragged;
    SnapOffset _snapOffset = SnapOffset::BottomOffset;
};

enum class FlipState { Unflipped = 0, Flipped = 1 };

/// Lets a holder take the objects that name the same snap type.
class DefaultHolderType final : public IHolderSnapType {
public:
    static void describe(TypeBuilder<DefaultHolderType>& type);

    DefaultHolderType() = default;
    explicit DefaultHolderType(Handle<SnapType> snapType) : _snapType(snapType) {}

    const Handle<SnapType>& snapType() const { return _snapType; }
    Option<FlipState> forceFlipState() const { return _forceFlipState; }
    std::string AsString() const override;
    bool hasSameKeyAs(const IHolderSnapType& other) const override;

    void setCustomHolderSnapParent(Handle<Transform> parent) { _customHolderSnapParent = parent; }
    void setSnapOffsetOverride(Option<SnapOffset> offset) { _snapOffsetOverride = offset; }
    void setCustomSnapAnimation(Owned<IAnimation> animation) { _customSnapAnimation = std::move(animation); }
    void setCustomSizeRestriction(Option<SizeRestriction> restriction) { _customSizeRestriction = restriction; }
    void setCustomSimultaneouslySnappedLimit(Option<std::uint32_t> limit) { _customSimultaneouslySnappedLimit = limit; }
    void setForceFlipState(Option<FlipState> state) { _forceFlipState = state; }

    /// Their target is the snapping point of the object that comes or goes.
    TriggeredActionsWithTarget onSnapActions;
    TriggeredActionsWithTarget onUnsnapActions;
    /// Their target is the object that is dragged over the holder, or off it again.
    TriggeredActionsWithInteractableObjectBaseInit onHoverActions;
    TriggeredActionsWithInteractableObjectBaseInit onUnHoverActions;

private:
    Handle<SnapType> _snapType;
    Option<FlipState> _forceFlipState;
};

} // namespace dv::game
