/*
 * Puts copies of a set of scene objects at a holder's point for each object that snaps there,
 * stretched to that object's width, and destroys them when it leaves. `Initialize` ties `attach`
 * and `detach` to the holder's events, and `_attachmentsMap` records which copies belong to which
 * object. `PostLoadInit` marks the end of loading, after which attaching waits for a delay, and
 * has the copies' depth renewed one frame after sorting events.
 */
#include "game/snapping/snapper_holder_attachments.h"

#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/waits.h"
#include "engine/particles/particle_system.h"
#include "game/motion/item_animation.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/snapper_holder.h"
#include "game/sorting/sorting_event_handler.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/placement.h"

namespace dv::game {
namespace {

constexpr float GAP_IN_FRONT = 0.001f;

float widthOf(SceneObject& attachment) {
    const auto* particles = attachment.component<ParticleSystem>();
    if (!particles || particles->shape().kind != ParticleShape::Kind::Arc) {
        return attachment.transform().localScale().x;
    }
    // The chord of the arc. That of a whole circle is nothing, which a sine in floats would just miss.
    const ParticleShape& shape = particles->shape();
    // A radius of 2 and an arc of 60 degrees give 2 * 2 * sin(30°) = 2.
    return shape.arc >= 360 ? 0 : 2 * shape.radius * std::sin(glm::radians(shape.arc / 2));
}

bool playsOnce(SceneObject& attachment) {
    const auto* particles = attachment.component<ParticleSystem>();
    return particles && !particles->emission().loop;
}

} // namespace

void SnapperHolderAttachments::describe(TypeBuilder<SnapperHolderAttachments>& type) {
    type.field("_objectsToAttach", &SnapperHolderAttachments::_objectsToAttach).nonEmpty();
    type.field("_zPositionReference", &SnapperHolderAttachments::_zPositionReference).notNull();
    type.field("_delay", &SnapperHolderAttachments::_delay).nonNegative();
}

void SnapperHolderAttachments::Initialize(InteractableObjectBaseInit& init) {
    _holder = init.GetProperty<SnapperHolder>();
    if (!_holder) {
        Log::Error("SnapperHolder is required!");
        return;
    }
    _holder->onSnap().Subscribe(init.sceneObjectTracker(),
                                [this](const SnappedState& state) { attach(state).forget(); });
    _holder->onUnSnap().Subscribe(init.sceneObjectTracker(),
                                  [this](const SnappedState& state) { detach(state.holderData.snapperObject); });
}

void SnapperHolderAttachments::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    const SortingEventHandler& events = *commonArgs.sortingEventHandler;
    events.onSort.JoinDiscard(events.onEndInteraction)
        .JoinDiscard(events.onPickUp)
        .Subscribe(owner().sceneObjectTracker(), [self = Handle(this)] {
            // The handle is checked again in the next frame, as the component may be gone by then.
            ASync::NextFrame([self] {
                if (self) {
                    self->UpdateAttachmentsZPosition();
                }
            });
        });
    _isInitialized = true;
}

void SnapperHolderAttachments::UpdateAttachmentsZPosition() {
    for (const auto& [object, attachments] : _attachmentsMap) {
        for (const Handle<SceneObject>& attachment : attachments) {
            if (attachment) {
                SetZ(attachment->transform(), attachmentZ());
            }
        }
    }
}

// Takes the state by value, because the coroutine can outlast the event that started it.
Task<> SnapperHolderAttachments::attach(SnappedState state) {
    if (_isInitialized) {
        co_await delay(_delay);
    }
    // During the delay the object may have been taken off or destroyed, or the holder may be gone,
    // so everything is checked anew.
    if (!_holder || !hasOwner() || !state.isAlive() || !_holder->currentlySnapped().value().contains(state)) {
        co_return;
    }
    const HolderData& data = state.holderData;
    Transform& parent = _holder->snapParent();
    const Vector3 position(SnapperHolder::restingPosition(data, *_holder->snapAnimation()).x, parent.position().y,
                           attachmentZ());
    const float objectWidth = data.snapperObject->currentSortingData().collisionSize().x;

    // Removes copies left from an earlier snap of the same object, which would otherwise be
    // doubled.
    detach(data.snapperObject);
    for (const Handle<SceneObject>& original : _objectsToAttach) {
        // Before loading ends, effects that play once are left out, so a snap made during loading
        // does not set them off.
        if (!_isInitialized && playsOnce(*original)) {
            continue;
        }
        SceneObject& copy = instantiate(*original, {.parent = &parent.sceneObject(), .position = position});
        _attachmentsMap[data.snapperObject].emplace_back(copy);
        const float width = widthOf(copy);
        const Vector3 scale = copy.transform().localScale();
        // A plain copy's width is its own x scale: at scale 2, under an object 3 wide, it becomes
        // 2 * (3 / 2) = 3. A width of 0 counts as 1, which avoids a division by zero.
        copy.transform().setLocalScale(WithX(scale, scale.x * (objectWidth / (width == 0 ? 1 : width))));
    }
}

void SnapperHolderAttachments::detach(Handle<InteractableObjectBaseInit> snapperObject) {
    // Takes the entry out of the map first; an object without one is ignored.
    if (const auto entry = _attachmentsMap.extract(snapperObject)) {
        for (const Handle<SceneObject>& attachment : entry.mapped()) {
            if (attachment) {
                attachment->destroy();
            }
        }
    }
}

float SnapperHolderAttachments::attachmentZ() const {
    // Lower z is in front here, so the gap is subtracted.
    return _zPositionReference->position().z - GAP_IN_FRONT;
}

} // namespace dv::game
