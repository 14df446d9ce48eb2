#pragma once

#include "core/async/task_scope.h"
#include "core/reactive/rx_val.h"
#include "core/types/type_fwd.h"
#include "game/forward.h"

#include <memory>

namespace dv::game {

class TouchResult;
struct ClickableData;
struct DraggedObjectsState;
struct TouchQuery;

/// A property or runtime object that wants a call every frame, for as long as its object is in sight.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void Update() = 0;
};

/// The same for every fixed step.
class IFixedUpdatable {
public:
    virtual ~IFixedUpdatable() = default;
    virtual void FixedUpdate() = 0;
};

/// One thing that an object can do: be dragged, hold others, be eaten. An object is an ordered list of these (see
/// `CustomInteractable`), and each copy of it has its own, so a property keeps run-time state beside its authored
/// fields.
///
/// When a location opens, or a saved group of objects is spawned, all of them pass each step before any goes on:
/// `Initialize`, then the restoring of their records, then `PostLoadInit`.
class ISerializedInteractable : public Object, public TaskOwner {
public:
    /// Gives the property its object and initialises it. A property that embeds another calls this on it.
    void initializeFor(InteractableObjectBaseInit& init);

    /// False in a template, and in a copy that is only looked at.
    bool hasOwner() const { return static_cast<bool>(_owner); }
    /// Its object. Throws when there is none.
    InteractableObjectBaseInit& owner() const { return *_owner; }
    const Handle<InteractableObjectBaseInit>& maybeOwner() const { return _owner; }

    /// Every object of the location exists and is restored.
    virtual void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {}

    /// Null when there is nothing to save.
    virtual std::shared_ptr<const ISerializedInteractableSaveData> CreateSaveData() const { return nullptr; }

    /// Another footprint for the object while it snaps as that type to that holder. Either may be null.
    virtual Option<SortingData> GetCustomSortingDataForSnapping(const ISnapperSnapType* snapType,
                                                                const InteractableObjectBaseInit* snapperHolder) const;

    /// True when analytics should tell this object from the other copies of its template.
    virtual bool namesObjectByInstance() const { return false; }

    /// Member coroutines belong to the scene of the object.
    TaskScope* taskScope() const override;

protected:
    /// The object is being built: its other properties may not be initialised yet, and other objects may not exist.
    virtual void Initialize(InteractableObjectBaseInit& init) {}

private:
    Handle<InteractableObjectBaseInit> _owner;
};

/// A property with parts that answer taps by themselves, such as a door's leaves.
class IClickablePartSerializedInteractable {
public:
    virtual ~IClickablePartSerializedInteractable() = default;
    virtual std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) = 0;
};

/// What makes an object a character, as far as the other objects care. A character is made of body parts, so it
/// answers touches and reports contacts by itself.
class ICharacterProperty {
public:
    virtual ~ICharacterProperty() = default;

    virtual Option<TouchResult> GetTouchResult(const TouchQuery& touch) = 0;
    /// Can one of its zones, or one of its holders, react through this collider to what is being dragged?
    virtual bool hasZoneFor(const TriggerForwarder& forwarder, const DraggedObjectsState& dragged) const = 0;
    virtual bool hasHolderFor(const TriggerForwarder& forwarder, const DraggedObjectsState& dragged) const = 0;
};

/// A property that wants to know when its object is touched, before anything else answers.
class ITouchListener {
public:
    virtual ~ITouchListener() = default;
    virtual void Touching(bool touching) = 0;
};

/// Marks a draggable that goes back to its holder in place of falling.
class IReturnsToHolder {
public:
    virtual ~IReturnsToHolder() = default;
};

/// Marks the properties that make up the room editor's house.
class ISerializedInteractableForRoomEditorAll {
public:
    virtual ~ISerializedInteractableForRoomEditorAll() = default;
};

/// Marks those of them whose object never lies on a surface.
class ISerializedInteractableForRoomEditorCannotSnapToSurfaces {
public:
    virtual ~ISerializedInteractableForRoomEditorCannotSnapToSurfaces() = default;
};

/// Marks the properties whose object answers a touch on any of its colliders, also on those of child objects that
/// are no holders of their own: the walls, floor separators and paint receivers of the editable house.
class IAnswersTouchesOnAnyCollider {
public:
    virtual ~IAnswersTouchesOnAnyCollider() = default;
};

/// The first of the properties that is a `T`, a class or an interface; empty when there is none.
template <class T>
Handle<T> GetProperty(std::span<const Owned<ISerializedInteractable>> properties) {
    for (const auto& property : properties) {
        if (auto* found = dynamic_cast<T*>(property.get())) {
            return Handle<T>::within(property.handle(), found);
        }
    }
    return {};
}

/// A reactive value that a condition reads, as the option that such a condition takes: always Some of its current
/// value, and each later value as it comes.
template <class T>
RxVal<Option<T>> ExtractAsyncProperty(const RxVal<T>& condition) {
    return condition.Map([](const T& value) { return Some(value); });
}

} // namespace dv::game
