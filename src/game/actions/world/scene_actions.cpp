/*
 * Carries out small one-step changes to the scene: sorting, culling updates, local rotation and
 * position, what counts as being in front, and the character selection screen. A type tells the
 * registry about its serialised fields in describe and does its work in
 * PlayAction_CallFromBaseOnly, which finishes within the call and returns an empty task. Where the
 * work needs the shared services in run.args.commonArgs, isInitialized is tested first and a run
 * without them quietly does nothing. The two actions that only write to a Transform need no
 * services and ignore the run altogether.
 */
#include "game/actions/action_kinds.h"
#include "game/culling/object_culling_manager.h"
#include "game/hud/ui_manager.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_event_handler.h"

namespace dv::game {
namespace {

class SortScene final : public TriggeredAction {
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // commonArgs is dereferenced only behind this test, so a run that is not initialised skips
        // the sort without an error.
        if (run.args.isInitialized) {
            run.args.commonArgs->sortingEventHandler->Sort();
        }
        return {};
    }
};

/// For objects that an animation has carried far.
class UpdateObjectCulling final : public TriggeredAction {
public:
    static void describe(TypeBuilder<UpdateObjectCulling>& type) {
        type.base<TriggeredAction>();
        type.field("_objects", &UpdateObjectCulling::_objects).nonEmpty();
    }

    AnyHandle ObjectForLogging() const override { return firstOf(_objects); }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            return {};
        }
        for (const auto& holder : _objects) {
            // An object without a registered init is logged and passed over, and the loop goes on,
            // so one bad entry does not keep the rest from being updated.
            if (const auto init = registeredObject(*holder, run)) {
                // Whatever is snapped to the object, at any depth, has moved along with it, so the
                // update must reach those too. Returning Continue keeps the walk going past the
                // first object.
                RunActionOnThisAndAllSnappedObjectsRecursive(*init, [&](InteractableObjectBaseInit& visited) {
                    run.args.commonArgs->cullingManager().UpdateObject(visited, false, false);
                    return VisitResult::Continue;
                });
            } else {
                Log::Error(format("Init for {} was not found!", holder));
            }
        }
        return {};
    }

    std::vector<Handle<InteractableObjectHolder>> _objects;
};

class SetLocalRotationZ final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<SetLocalRotationZ>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_target", &SetLocalRotationZ::_target).notNull();
        type.field("_state", &SetLocalRotationZ::_state);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget, ActionRun) override {
        // The present angles are read and only z is replaced, so (10, 20, 30) with a state of 90
        // becomes (10, 20, 90). The value is set rather than added, and playing the action twice
        // gives the same result.
        _target->setLocalEulerAngles(WithZ(_target->localEulerAngles(), _state));
        return {};
    }

    Handle<Transform> _target;
    /// Degrees.
    float _state = 0;
};

class SetLocalPosition final : public TriggeredAction {
public:
    static void describe(TypeBuilder<SetLocalPosition>& type) {
        type.base<TriggeredAction>();
        type.field("_target", &SetLocalPosition::_target).notNull();
        type.field("_x", &SetLocalPosition::_x);
        type.field("_y", &SetLocalPosition::_y);
        type.field("_z", &SetLocalPosition::_z);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        // An axis without a value falls back to this reading. At (1, 2, 3) with only _y set to 5,
        // the object ends at (1, 5, 3).
        const Vector3 now = _target->localPosition();
        _target->setLocalPosition({_x.GetOrElse(now.x), _y.GetOrElse(now.y), _z.GetOrElse(now.z)});
        return {};
    }

    Handle<Transform> _target;
    Option<float> _x;
    Option<float> _y;
    Option<float> _z;
};

/// Without `_objectInFront`, nothing is in front any more.
class SetObjectInFrontForSnapperHolder final : public TriggeredAction {
public:
    static void describe(TypeBuilder<SetObjectInFrontForSnapperHolder>& type) {
        type.base<TriggeredAction>();
        type.field("_target", &SetObjectInFrontForSnapperHolder::_target).notNull();
        type.field("_objectInFront", &SetObjectInFrontForSnapperHolder::_objectInFront);
    }

    AnyHandle ObjectForLogging() const override {
        // The side is tested before it is dereferenced, because only one of the two pointers can
        // be used at a time.
        return _target.isLeft() ? AnyHandle(*_target.ifLeft()) : AnyHandle(*_target.ifRight());
    }

private:
    // Handed over only with a group's object in front; the snapper holder's call takes the
    // transform alone.
    static constexpr float DEPTH = 0.01f;

    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // A group is reached without the resolver, so this branch works even in a run that is not
        // initialised. A snapper holder has to be looked up through commonArgs, hence the test in
        // the other branch, and one that is not found is skipped without a log entry.
        if (const auto* group = _target.ifRight()) {
            (*group)->GetProperty()->SetObjectInFront(_objectInFront ? Some(ObjectInFront(_objectInFront, DEPTH))
                                                                     : None);
        } else if (run.args.isInitialized) {
            if (const auto holder = (*_target.ifLeft())->GetProperty(*run.args.commonArgs->resolver)) {
                holder->SetObjectInFront(_objectInFront);
            }
        }
        return {};
    }

    Either<Handle<ISnapperHolderForwarder>, Handle<ObjectGroupForwarder>> _target;
    Handle<Transform> _objectInFront;
};

class OpenOrCloseCharacterSelection final : public TriggeredAction {
public:
    static void describe(TypeBuilder<OpenOrCloseCharacterSelection>& type) {
        type.base<TriggeredAction>();
        type.field("_open", &OpenOrCloseCharacterSelection::_open);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (run.args.isInitialized && _open) {
            run.args.commonArgs->uiManager->OpenCharacterSelection();
        } else if (run.args.isInitialized) {
            // Reached only when _open is false, since the first branch has already taken the
            // initialised runs that open.
            run.args.commonArgs->uiManager->CloseCharacterSelection();
        }
        return {};
    }

    bool _open = false;
};

} // namespace

void registerSceneActions(TypeRegistry& types) {
    addActions<SortScene, UpdateObjectCulling, SetLocalRotationZ, SetLocalPosition, SetObjectInFrontForSnapperHolder,
               OpenOrCloseCharacterSelection>(types);
}

} // namespace dv::game
