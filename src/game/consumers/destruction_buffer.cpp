#include "game/consumers/destruction_buffer.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/actions/world/drop_beside.h"
#include "game/clickables/clickable_forwarders.h"
#include "game/clickables/clickable_part.h"
#include "game/dragging/draggable_interface.h"
#include "game/motion/item_animation.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {

void DestructionBuffer::describe(TypeBuilder<DestructionBuffer>& type) {
    type.field("_bufferSize", &DestructionBuffer::_bufferSize);
    type.field("_restoreDuration", &DestructionBuffer::_restoreDuration);
    type.field("_clickablePart", &DestructionBuffer::_clickablePart);
    type.field("_toggleClickDraggable", &DestructionBuffer::_toggleClickDraggable);
    type.field("_retrieveActions", &DestructionBuffer::_retrieveActions);
}

DestructionBuffer::DestructionBuffer() = default;
DestructionBuffer::~DestructionBuffer() = default;

TaskScope* DestructionBuffer::taskScope() const {
    return _owner ? _owner->taskScope() : nullptr;
}

void DestructionBuffer::Initialize(InteractableObjectBaseInit& owner, const MovableAbstraction& rootTransform,
                                   const IAnimation& objectConsumptionAnimation) {
    _owner = owner;
    _retrieveActions.Initialize(owner);
    // Parked objects hang under an inactive parent, where they are neither drawn nor touched.
    SceneObject& parent = rootTransform.sceneObject().createChild("destructionBufferParent");
    _bufferParent = parent.transform();
    parent.setActive(false);
    const MovableAbstraction parentTransform(*_bufferParent);
    const GetFinalPositionResult final = objectConsumptionAnimation.GetFinalPosition(
        SnapParentPlace::Of(rootTransform.transform()), Vector3(0), parentTransform, TargetData());
    _bufferParent->setPosition(final.position().GetOrElse(rootTransform.position3D()));

    if (_clickablePart) {
        _clickablePartInit = makeOwned<ClickablePartInit>(*_clickablePart, owner);
    } else if (!_toggleClickDraggable) {
        Log::Error("Destruction buffer does not have a clickable part assigned. It will not be interactable.",
                   &owner.transform());
    }
}

void DestructionBuffer::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // A restored buffer may hold more than it keeps.
    kit::ASync::NextFrame([self = Handle(this), commonArgs = CommonArgs(commonArgs)] {
        if (self && commonArgs) {
            self->FixBufferOverflow(*commonArgs);
        }
    });
}

std::vector<Handle<InteractableObjectBaseInit>> DestructionBuffer::bufferedObjects() const {
    std::vector<Handle<InteractableObjectBaseInit>> alive;
    for (const auto& object : _bufferedObjects) {
        if (object && !object->wasDestroyed()) {
            alive.push_back(object);
        }
    }
    return alive;
}

Task<> DestructionBuffer::AddToBuffer(Handle<InteractableObjectBaseInit> init, float duration) {
    if (!init || std::ranges::find(_bufferedObjects, init) != _bufferedObjects.end()) {
        co_return;
    }
    init->DisableInteractions(Spawning::DISABLE_TAG);
    if (const auto draggable = init->GetProperty<IDraggable>()) {
        draggable->Disable(Spawning::DISABLE_TAG);
        if (init->initParameters().removeDraggedObject) {
            init->initParameters().removeDraggedObject(*draggable);
        }
    }
    switch (init->holder().destroyMode()) {
    case DestroyMode::WithChildren:
        Spawning::CollectAllDestructibleChildrenAndUnsnapNonDestructibleChildren(*init,
                                                                                 Spawning::DeletePurpose::Trashcan);
        break;
    case DestroyMode::DoNotDestroyAnyChildren:
        SnappingExts::UnsnapThisFromEverything(*init, true);
        SnappingExts::UnsnapEverythingAndFall(*init);
        break;
    default:
        throw UnmatchedCase(static_cast<int>(init->holder().destroyMode()));
    }
    // It is listed, and so saved as kept, from the start, so that a save in the middle of its way in finds it.
    _bufferedObjects.push_back(init);
    if (duration > 0) {
        // It shrinks, and is kept, facing the way that it went in: a thing turned round comes back out turned round.
        const Vector3 facing(init->transform().localScale().x < 0 ? -1 : 1, 1, 1);
        ++_shrinking;
        const Tween shrink = tweenScale(init->transform(), facing * 0.2f, duration);
        co_await shrink.finished();
        --_shrinking;
        if (!init || init->wasDestroyed()) {
            co_return;
        }
        init->transform().setLocalScale(facing);
    }
    // A tap in the meantime could not take it out, and neither could an overflow: it is still listed.
    if (std::ranges::find(_bufferedObjects, init) == _bufferedObjects.end()) {
        co_return;
    }
    init->AssignToObjectGroup_FromObjectGroupOnly(Handle<IObjectGroup>::within(Handle(*this), this));
    // Parked the way round that it faces in itself, which its record keeps: a load parks it again from there, and
    // would turn round a thing that had been parked facing against a consumer that was turned round, as the room editor
    // turns Home's kitchen bin, with what stands on it mirrored about it.
    init->getTransform().SetParentAdvanced(&*_bufferParent, true);
    init->transform().setLocalPosition(Vector3(0));
}

Task<> DestructionBuffer::DestroyWithBuffer(Handle<InteractableObjectBaseInit> init, CommonArgs commonArgs,
                                            float duration) {
    co_await AddToBuffer(init, duration);
    if (commonArgs) {
        FixBufferOverflow(*commonArgs);
    }
}

void DestructionBuffer::FixBufferOverflow(const PostLoadInitCommonArgs& commonArgs) {
    std::erase_if(_bufferedObjects, [](const auto& object) { return !object || object->wasDestroyed(); });
    while (std::cmp_greater(_bufferedObjects.size(), std::max(_bufferSize, 0))) {
        const Handle<InteractableObjectBaseInit> oldest = _bufferedObjects.front();
        _bufferedObjects.pop_front();
        oldest->TryUnassignFromObjectGroup();
        Spawning::Destroy(*oldest, *commonArgs.resolver, Spawning::DeletePurpose::Destroy, 0, 0.2f);
    }
}

bool DestructionBuffer::OnClickAction() {
    const CommonArgs commonArgs = _owner ? _owner->maybeCommonArgs() : CommonArgs();
    if (!commonArgs) {
        Log::Error("Cannot get common args for destruction buffer click action.");
        return false;
    }
    std::erase_if(_bufferedObjects, [](const auto& object) { return !object || object->wasDestroyed(); });
    // While one is still on its way in or out, a tap takes nothing: it would leave the one coming in parked unlisted.
    if (_bufferedObjects.empty() || isBusy()) {
        return false;
    }
    const Handle<InteractableObjectBaseInit> newest = _bufferedObjects.back();
    _bufferedObjects.pop_back();
    drop(newest, commonArgs).forget();
    return true;
}

Task<> DestructionBuffer::drop(Handle<InteractableObjectBaseInit> toRelease, CommonArgs commonArgs) {
    _isBusy = true;
    const DropContainer container{_owner->getTransform(), _owner->FindMinZAfterAllObjectsInsideOfIt(),
                                  _owner->currentSortingData()};
    try {
        co_await DropItemOnTheGroundNextToContainer(toRelease, container, commonArgs, _restoreDuration, false);
    } catch (...) {
        _isBusy = false;
        throw;
    }
    _isBusy = false;
}

void DestructionBuffer::RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) {
    if (recursionDepth > MAX_VISIT_DEPTH) {
        Log::Error("Recursion depth exceeded for " + _owner->name() + " at " + _owner->getTransform().DebugPath() +
                   ".");
        return;
    }
    for (const auto& object : bufferedObjects()) {
        RunActionOnThisAndAllSnappedObjectsRecursive(*object, actionOnVisit, recursionDepth + 1);
    }
}

void DestructionBuffer::GetAllRelatedObjects(int, RelatedObjects& dictToPopulate) {
    for (const auto& object : bufferedObjects()) {
        dictToPopulate.set(object, _owner);
    }
}

std::vector<Handle<InteractableObjectHolder>> DestructionBuffer::getObjectsInGroupForEditorValidation() const {
    std::vector<Handle<InteractableObjectHolder>> holders;
    for (const auto& object : bufferedObjects()) {
        holders.emplace_back(object->holder());
    }
    return holders;
}

} // namespace dv::game
