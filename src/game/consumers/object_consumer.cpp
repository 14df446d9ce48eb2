/*
 * Carries a thing from hovering over the consumer to being swallowed and, with a buffer, back out
 * again. Initialize prepares the actions, the drinking support and the buffer; PostLoadInit stores
 * the arguments that retrieve runs with and subscribes to taps. Open and Close meet in
 * PlayOpenActions, while Destroy starts the swallow coroutine, which holds _isBusy until its last
 * action has ended. Opening, closing and retrieving share one cancellation source, so the latest
 * of them stops the one before. The save data holds only the ids of the buffered objects and hands
 * them back in a deferred step.
 */
#include "game/consumers/object_consumer.h"

#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "game/clickables/clickable_forwarders.h"
#include "game/clickables/clickable_part.h"
#include "game/clickables/toggle_clickable.h"
#include "game/consumers/consumer_rules.h"
#include "game/dragging/draggable_interface.h"
#include "game/motion/item_animation.h"
#include "game/motion/path_animations.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/property_restore.h"
#include "game/particles/particles_pool.h"
#include "game/poses/food_hooks.h"
#include "game/poses/mouth_supports.h"
#include "game/saving/object_resolver.h"
#include "game/saving/record_json.h"
#include "game/saving/spawning.h"
#include "game/touch/interactions.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {

// Only the consumption animation is declared not null. The interact animation, buffer, drinking
// support and crumbs position may be unset, so the methods below test them before use.
void ObjectConsumerV2::describe(TypeBuilder<ObjectConsumerV2>& type) {
    type.field("_objectConsumptionAnimation", &ObjectConsumerV2::_objectConsumptionAnimation).notNull();
    type.field("_objectInteractAnimation", &ObjectConsumerV2::_objectInteractAnimation);
    type.field("_typesFilter", &ObjectConsumerV2::_typesFilter);
    type.field("_destructionBuffer", &ObjectConsumerV2::_destructionBuffer);
    type.field("_drinkingSupport", &ObjectConsumerV2::_drinkingSupport);
    type.field("_specificTriggerForwarder", &ObjectConsumerV2::_specificTriggerForwarder);
    type.field("_canConsumeFood", &ObjectConsumerV2::_canConsumeFood);
    type.field("_shouldPlayParticlesAtFood", &ObjectConsumerV2::_shouldPlayParticlesAtFood);
    type.field("_foodParticlesPosition", &ObjectConsumerV2::_foodParticlesPosition);
    type.field("_activeActions", &ObjectConsumerV2::_activeActions);
    type.field("_openActions", &ObjectConsumerV2::_openActions);
    type.field("_closeActions", &ObjectConsumerV2::_closeActions);
}

// Filled from construction on, because Initialize and swallow dereference the animation without a
// test.
ObjectConsumerV2::ObjectConsumerV2() : _objectConsumptionAnimation(makeOwned<MovePathAnimation>()) {}
ObjectConsumerV2::~ObjectConsumerV2() = default;

// Both flags start as true, so a consumer left at its defaults needs the position; one that does
// not eat food passes without it.
ValidationErrors ObjectConsumerV2::Validate() const {
    if (canConsumeAndShouldPlayParticles() && !_foodParticlesPosition) {
        return {{"A consumer that eats food with crumbs needs `_foodParticlesPosition`.",
                 ErrorCategory::Critical_NullReference}};
    }
    return {};
}

void ObjectConsumerV2::Initialize(InteractableObjectBaseInit& init) {
    _activeActions.Initialize(init);
    _openActions.Initialize(init);
    _closeActions.Initialize(init);
    if (_drinkingSupport) {
        _drinkingSupport->Initialize(init.audio());
    }
    if (_destructionBuffer) {
        // The buffer works with the same consumption animation that swallow plays, not with one of
        // its own.
        _destructionBuffer->Initialize(init, init.getTransform(), *_objectConsumptionAnimation);
    }
    if (_objectInteractAnimation) {
        // Kill also shows the hidden thing again, so no thing stays invisible because its
        // consumer's scene object went first. The callback holds a handle and tests it, since the
        // consumer may be gone by then.
        init.sceneObjectTracker().Track([self = Handle(this)] {
            if (self) {
                self->killInteractAnimations();
            }
        });
    }
}

void ObjectConsumerV2::killInteractAnimations() {
    // A kill removes its own entry, so the walk is over a copy of the keys.
    std::vector<Handle<InteractableObjectBaseInit>> keys;
    for (const auto& [key, animation] : _interactionsSubscriptions) {
        keys.push_back(key);
    }
    for (const auto& key : keys) {
        // Looked up afresh for each key, since an earlier Kill has changed the map.
        if (const auto* animation = _interactionsSubscriptions.find(key)) {
            (*animation)->Kill();
        }
    }
}

void ObjectConsumerV2::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Kept for retrieve. PlayOpenActions and swallow ask the owner for their arguments instead.
    _commonArgs = commonArgs;
    if (!_destructionBuffer) {
        return;
    }
    _destructionBuffer->PostLoadInit(commonArgs);
    const auto onClick = [self = Handle(this)] {
        if (self) {
            self->retrieve();
        }
    };
    // The toggle is looked at only when there is no clickable part, so one tap cannot retrieve
    // twice.
    if (ClickablePartInit* part = _destructionBuffer->clickablePartInit()) {
        part->onClick().Subscribe(owner().sceneObjectTracker(), [onClick](const auto&) { onClick(); });
    } else if (const auto& forwarder = _destructionBuffer->toggleClickDraggable()) {
        if (const Handle<ToggleClickable> toggle = forwarder->GetProperty()) {
            toggle->onClick().Subscribe(owner().sceneObjectTracker(), [onClick](const Unit&) { onClick(); });
        }
    }
}

// Reached only through the tap handlers, which exist only with a buffer, hence no test for one.
// When OnClickAction returns false, the tap ends here and an open or close run that is still
// playing goes on undisturbed.
void ObjectConsumerV2::retrieve() {
    // A tap while a thing is still on its way in or out takes nothing.
    if (_isBusy || !_destructionBuffer->OnClickAction()) {
        return;
    }
    if (_openClose) {
        _openClose->cancel();
    }
    // A cancelled source stays cancelled, so each run needs a new one. Its token lets the next
    // open, close or tap stop these actions.
    _openClose = CancellationSource();
    _destructionBuffer->retrieveActions()
        .InvokeAction(_commonArgs, {.needToWaitForPreviousRunToRunAgain = false, .token = _openClose->token()})
        .forget();
}

void ObjectConsumerV2::RunActionOnKeptObjects(const ObjectVisitor& actionOnVisit, int recursionDepth) {
    if (_destructionBuffer) {
        _destructionBuffer->RunActionOnSnappedObjectsRecursive(actionOnVisit, recursionDepth);
    }
}

// Without a buffer the record is still made, with an empty list. The order of the ids matters:
// SetStateFromSave adds them in the same order, which makes the last one the newest again.
PropertySaveDataPtr ObjectConsumerV2::CreateSaveData() const {
    std::vector<IObjectId> ids;
    if (_destructionBuffer) {
        for (const auto& object : _destructionBuffer->bufferedObjects()) {
            ids.push_back(object->objectId());
        }
    }
    return std::make_shared<ObjectConsumerV2SaveData>(std::move(ids));
}

void ObjectConsumerV2::SetStateFromSave(std::span<const IObjectId> bufferedObjectsIds, const ObjectResolver& resolver) {
    if (!_destructionBuffer) {
        return;
    }
    // An id that cannot be resolved is logged and passed over. From A, B, C with B lost, the
    // buffer gets A and then C.
    for (const IObjectId& id : bufferedObjectsIds) {
        if (const auto init = resolver.TryGetObjectById(id)) {
            _destructionBuffer->AddToBuffer(init, 0).forget();
        } else {
            Log::Error(format("Holder.Init with address {} could not be found.", id.ToString()));
        }
    }
}

// An empty filter lets everything in. Edible food gets past a filter that does not list it, as
// long as _canConsumeFood is set.
bool ObjectConsumerV2::CanDestroy(InteractableObjectBaseInit& init) const {
    if (_typesFilter.empty() || (_canConsumeFood && isEdibleFood(init))) {
        return true;
    }
    if (!_filterTables) {
        // Built at the first question that needs it and then kept, so a later change to
        // _typesFilter would have no effect unless _filterTables is cleared too.
        _filterTables = consumerFilterTables(_typesFilter);
    }
    return fitsConsumerFilter(init, *_filterTables);
}

// The container argument is not used: the drinkable is looked up on the query's main object.
// Without drinking support or an owner the answer is None.
Option<ResolvedInteractions> ObjectConsumerV2::ResolveDrinking(const InteractionQuery& query, IPourable&) {
    if (!_drinkingSupport || !hasOwner()) {
        return None;
    }
    return _drinkingSupport->ResolveDrinking(query.mainObject().GetProperty<IDrinkable>(), maybeOwner(),
                                             query.commonArgs);
}

void ObjectConsumerV2::assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) {
    if (rule == RoleRule::Consumer) {
        addToSpecificOrAll(TriggerForwarderType::ObjectConsumer, forwarders, _specificTriggerForwarder);
    }
}

// An empty list means that there is no part to offer, or that the room editor is open. A part that
// merely cannot be tapped now is still listed, with false: so it is during a swallow, or while the
// buffer is empty.
std::vector<ClickableData> ObjectConsumerV2::GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) {
    ClickablePartInit* part = _destructionBuffer ? _destructionBuffer->clickablePartInit() : nullptr;
    if (!part || commonArgs.roomEditorIsOpen()) {
        return {};
    }
    const bool canReceiveClicks =
        !_isBusy && !_destructionBuffer->isBusy() && !_destructionBuffer->bufferedObjects().empty();
    return {ClickableData(*part, canReceiveClicks && part->clickable().canBeClicked())};
}

void ObjectConsumerV2::PlayOpenActions(bool isForward, Handle<InteractableObjectBaseInit> init) {
    if (_openClose) {
        _openClose->cancel();
    }
    _openClose = CancellationSource();
    // The earlier run has been cancelled by now, even if there is no owner to play the new one
    // for.
    if (!hasOwner()) {
        return;
    }
    TriggeredActions& actions = isForward ? _openActions : _closeActions;
    actions
        .InvokeAction(owner().maybeCommonArgs(),
                      {.needToWaitForPreviousRunToRunAgain = false, .token = _openClose->token()})
        .forget();
    if (!_objectInteractAnimation || !init) {
        return;
    }
    // A thing that leaves and returns while its picture still floats turns that picture round
    // instead of getting a second one. Leaving without a picture starts none.
    if (const auto* running = _interactionsSubscriptions.find(init)) {
        isForward ? (*running)->Enter() : (*running)->Exit();
    } else if (isForward) {
        // The map owns the animation, and the animation gets the map so that Kill can take its
        // entry out. It starts entered, so no Enter follows.
        _interactionsSubscriptions.insert(init, makeOwned<InteractAnimation::Init>(*_objectInteractAnimation,
                                                                                   init->getTransform().sceneObject(),
                                                                                   init, _interactionsSubscriptions));
    }
}

void ObjectConsumerV2::Open(InteractableObjectBaseInit& init) {
    PlayOpenActions(true, init);
}

// The handle may be empty: the close actions still play, and only the picture is left alone.
void ObjectConsumerV2::Close(Handle<InteractableObjectBaseInit> init) {
    PlayOpenActions(false, init);
}

// Does not wait for the swallow to end; isBusy() tells whether it is still going on.
void ObjectConsumerV2::Destroy(InteractableObjectBaseInit& init) {
    swallow(Handle(init)).forget();
}

// Takes a handle by value, because the thing can be destroyed while the coroutine is suspended and
// a reference would then dangle.
Task<> ObjectConsumerV2::swallow(Handle<InteractableObjectBaseInit> init) {
    _isBusy = true;
    // The picture has to go first: Kill shows the thing again, so that it can be seen being
    // carried in.
    if (const auto* running = _interactionsSubscriptions.find(init)) {
        (*running)->Kill();
    }
    // With no owner the arguments are empty. Nothing is destroyed then, but the active actions are
    // still invoked and _isBusy is cleared.
    const CommonArgs commonArgs = hasOwner() ? owner().maybeCommonArgs() : CommonArgs();
    // What the crumbs look like is read before the food starts to go.
    const Handle<IEdible> food = init ? init->GetProperty<IEdible>() : Handle<IEdible>();
    const Option<Color> crumbs = food ? Some(food->GetColor()) : None;
    float seconds = swallowSeconds;
    if (init && commonArgs) {
        if (const auto draggable = init->GetProperty<IDraggable>()) {
            _objectConsumptionAnimation->Animate(MovableAbstraction(draggable->GetTransform()), false, Vector3(0),
                                                 TargetData(*init));
            // A draggable thing goes in the time of its animation: with one of 0.6 seconds, 0.6
            // replaces the default of 0.25.
            seconds = _objectConsumptionAnimation->duration();
        }
        // The buffer comes first, so with one even food is kept and not eaten. Otherwise food is
        // eaten without waiting for the animation's time, and anything else shrinks away over it.
        if (_destructionBuffer) {
            co_await _destructionBuffer->DestroyWithBuffer(init, commonArgs, seconds);
        } else if (food && _canConsumeFood && _foodParticlesPosition) {
            const EatingSupport::Foods foods = EatingSupport::GetFoodListAndUnsnap(*init, owner().getTransform());
            EatingSupport::DestroyFoodItems(foods, *commonArgs, *_foodParticlesPosition,
                                            canConsumeAndShouldPlayParticles());
        } else {
            Spawning::Destroy(*init, *commonArgs->resolver, Spawning::DeletePurpose::Trashcan, seconds, DESTROY_SCALE);
            // Waits as long as the removal was given, so that the active actions do not start
            // before the thing has gone.
            co_await delay(seconds);
        }
        // Without a place for them, the crumbs are left out.
        if (_shouldPlayParticlesAtFood && crumbs && _foodParticlesPosition) {
            commonArgs->particlesPool()
                .PlayParticleAtTransform(MovableAbstraction(*_foodParticlesPosition), None, ParticleType::FoodParticles,
                                         1, crumbs)
                .forget();
        }
    }
    co_await _activeActions.InvokeAction(commonArgs);
    // Cleared only after the active actions have finished, so taps are refused during those too.
    _isBusy = false;
}

// The list is stored as JSON text inside a string, so it is parsed a second time here. A null list
// gives an empty buffer.
PropertySaveDataPtr ObjectConsumerV2SaveData::ReadFromJObject(const Json& obj) {
    const Json ids = Json::parse(obj.at(BUFFER_KEY).asString());
    return std::make_shared<ObjectConsumerV2SaveData>(ids.isNull() ? std::vector<IObjectId>() : readObjectIds(ids));
}

// Writes the list as text, not as a nested array, which is the form that ReadFromJObject expects.
// Change both together.
void ObjectConsumerV2SaveData::WriteToJObject(Json& obj) const {
    obj[BUFFER_KEY] = toJson(bufferedObjectsIds).write();
}

PropertySaveDataPtr ObjectConsumerV2SaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return std::make_shared<ObjectConsumerV2SaveData>(mapObjectIds(bufferedObjectsIds, mapper));
}

// The deferred step has its own copy of the ids, so it does not depend on this record still
// existing. It tests both handles again, since either object may have gone in the meantime.
void ObjectConsumerV2SaveData::restore(const PropertyRestore& restore) const {
    const auto consumer = restore.GetPropertyOrLog<ObjectConsumerV2>();
    const Handle<ObjectResolver> resolver = restore.commonArgs.resolver;
    if (!consumer || !resolver) {
        return;
    }
    // The parked objects are taken in once all of the load has been restored, so that their own records do not put
    // them back on a shelf afterwards.
    restore.defer("consumer's buffer", [consumer, resolver, ids = bufferedObjectsIds] {
        if (consumer && resolver) {
            consumer->SetStateFromSave(ids, *resolver);
        }
    });
}

} // namespace dv::game
