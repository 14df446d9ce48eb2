#include "game/gravity_chamber/gravity_chamber.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "game/camera/camera_controller.h"
#include "game/characters/character.h"
#include "game/clickables/clickable_part.h"
#include "game/controls/joystick.h"
#include "game/culling/object_culling_manager.h"
#include "game/dragging/drag_traits.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/neighbours/character.h"
#include "game/neighbours/headgear.h"
#include "game/objects/init_parameters.h"
#include "game/objects/layers.h"
#include "game/saving/object_resolver.h"
#include "game/saving/record_json.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/touch/interactions.h"
#include "game/touch/layer_rules.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/placement.h"

namespace dv::game {
namespace {

constexpr float RESTING_SPEED = 0.025f;
constexpr float KICK_CHANCE = 0.03f;
constexpr float TORQUE_KICK = 0.1f;
constexpr float ROTATE_BACK_SECONDS = 0.25f;
constexpr float DRAW_IN_STOP_DISTANCE = 2;
constexpr float BOUNDS_CLAMP = 0.8f;
/// Between the glass and what is drawn smaller to fit within it, turned any way.
constexpr float FIT_MARGIN = 0.1f;
/// How much further than they reach when she is measured a character's moving arms and legs may reach.
constexpr float POSE_SLACK = 1.2f;
/// What has not landed by then is not watched any more.
constexpr float SETTLING_WATCH_SECONDS = 10;
/// How long what goes onto a stack stands still there before it has arrived: on its way it moves on every frame.
constexpr float STILL_SECONDS = 0.25f;

// Depth here is the order of drawing, which sorting changes as it likes: the boxes move in x and y, and only those
// two decide whether a box is inside.
bool inUnitBounds(Vector3 point) {
    return std::abs(point.x) <= 0.5f && std::abs(point.y) <= 0.5f;
}

Vector2 clampToUnitBounds(Vector3 point) {
    return glm::clamp(Vector2(point), Vector2(-0.5f), Vector2(0.5f));
}

/// How far from the middle of the glass, in the glass's own units, the middle of a box may lie whose corners reach
/// `reach` from it, so that all of the box stays within the glass however it turns. A box that starts out reaching
/// into a wall is not pushed back out of it, and what it carries stays half out of the glass.
Vector2 roomFor(const Transform& glass, float reach) {
    return glm::max(Vector2(0), Vector2(0.5f) - Vector2(reach) / glm::abs(XY(glass.lossyScale())));
}

/// A hat, glasses and the like that a neighbour wears stay on: they float with the one who wears them.
bool isWornHeadgear(InteractableObjectBaseInit& object) {
    if (!dynamic_cast<HeadgearInit*>(&object)) {
        return false;
    }
    const Handle<ICustomSnapper> snapper = object.GetProperty<ICustomSnapper>();
    const Option<SnapperData> data = snapper ? snapper->snapData().value() : None;
    return data && dynamic_cast<CharacterInit*>(data->holderObject().get());
}

} // namespace

void CollisionEnterForwarder::describe(TypeBuilder<CollisionEnterForwarder>& type) {
    type.base<Component>();
}

Observable<FloatingCollision> CollisionEnterForwarder::onCollisionEnter() const {
    const Handle<FloatingBody> body = sceneObject().component<FloatingBody>();
    return body ? body->onCollisionEnter() : Observable<FloatingCollision>();
}

void GravityChamber::describe(TypeBuilder<GravityChamber>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &GravityChamber::_properties).notNull();
    type.field("_template", &GravityChamber::_template).notNull();
    type.field("_triggerForwarder", &GravityChamber::_triggerForwarder).notNull();
    type.field("_joystick", &GravityChamber::_joystick).notNull();
    type.field("_objectSuckInSpeed", &GravityChamber::_objectSuckInSpeed);
    type.field("_onCollisionObjects", &GravityChamber::_onCollisionObjects);
    type.field("_colliderEffects", &GravityChamber::_colliderEffects);
    type.field("_forceMultiplier", &GravityChamber::_forceMultiplier);
    type.field("_randomForceMultiplier", &GravityChamber::_randomForceMultiplier);
    type.field("_zScale", &GravityChamber::_zScale);
    type.field("_torqueMultiplier", &GravityChamber::_torqueMultiplier);
    type.field("_canvas", &GravityChamber::_canvas);
    type.field("_boundsTr", &GravityChamber::_boundsTr).notNull();
    type.field("_2dObjectsParent", &GravityChamber::_2dObjectsParent).notNull();
    type.field("_unsnapSnapTypesBlackList", &GravityChamber::_unsnapSnapTypesBlackList);
}

Owned<InteractableObjectBase::Init> GravityChamber::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<GravityChamberInit>(*this, args);
}

GravityChamberInit::GravityChamberInit(GravityChamber& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    // The chamber stands for the host of what floats in it.
    useProperties(backing.properties(), *this);
    for (const Owned<ISerializedInteractable>& property : backing.properties()) {
        property->initializeFor(*this);
    }
    backing._triggerForwarder->Init(*this, false);
    backing._template->sceneObject().setActive(false);
    if (backing._canvas) {
        backing._canvas->setCamera(args.initParameters.gameCamera->MainCamera());
    }
    _directionRx = backing._joystick->direction().Map(
        [](Vector2 direction) { return Vector2(std::pow(direction.x, 5.f), std::pow(direction.y, 5.f)); });
    // A derived value follows its source only while somebody listens.
    const Handle<GravityChamberInit> self(*this);
    _directionRx.Subscribe(sceneObjectTracker(), [self](Vector2 push) {
        if (self) {
            self->_push = push;
        }
    });
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
    // The area meets whatever rests or is carried, dragged or not.
    if (TriggerForwarderType* roles =
            triggerForwardersToChange().find(Handle<TriggerForwarder>(backing._triggerForwarder))) {
        *roles |= TriggerForwarderType::Other;
    }
}

GravityChamberInit::~GravityChamberInit() = default;

Joystick& GravityChamberInit::joystick() const {
    return *_backing->_joystick;
}

void GravityChamberInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = CommonArgs(commonArgs);
    for (const Owned<ISerializedInteractable>& property : _backing->_properties) {
        property->PostLoadInit(commonArgs);
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
    _backing->_joystick->PostLoadInit(commonArgs);
    // A finger on the stick is the stick's, not the camera's or the object's below it.
    if (const Handle<RayCaster> caster =
            _backing->_canvas ? _backing->_canvas->sceneObject().component<RayCaster>() : nullptr) {
        const RxRef<std::vector<Handle<RayCaster>>>& list = commonArgs.initParameters->graphicRaycastersForUI;
        auto casters = list.value();
        casters.push_back(caster);
        list.setValue(std::move(casters));
        sceneObjectTracker().Track([caster, list] {
            auto casters = list.value();
            std::erase(casters, caster);
            list.setValue(std::move(casters));
        });
    }

    const auto* scene = objectLocation().GetObjectId().as<SceneObjectId>();
    if (!scene) {
        Log::Error("Gravity chamber id is not set");
        return;
    }
    _chamberId = *scene;

    const Handle<GravityChamberInit> self(*this);
    for (const auto& [forwarder, effect] : _backing->_colliderEffects) {
        if (!forwarder || !effect.hasActions()) {
            continue;
        }
        auto* list = const_cast<TriggeredActionsWithTarget*>(&effect);
        list->Initialize(*this);
        const Handle<FloatingBody> own = forwarder->sceneObject().component<FloatingBody>();
        forwarder->onCollisionEnter().Subscribe(sceneObjectTracker(), [self, list, own](const FloatingCollision& hit) {
            if (self) {
                self->runCollisionActions(*list, hit, own);
            }
        });
    }
    if (_backing->_onCollisionObjects.hasActions()) {
        _backing->_onCollisionObjects.Initialize(*this);
    }

    TriggerForwarder& area = *_backing->_triggerForwarder;
    area.GetTriggerObservableAndInitReInitParentIfNeeded(*this, false, sceneObjectTracker())
        .Subscribe(area.GetParentObjectTracker(sceneObjectTracker()), [self](const TriggerEventData& event) {
            if (self) {
                self->onTrigger(event);
            }
        });
    area.PostLoad();
    CollidersStateChange();
    // What is to go, eaten or thrown away, leaves the glass at once and does not fall. Let go only once it had shrunk
    // on its way to a mouth out of the area, it landed on the ground below, and went from there with the ground still
    // listing it.
    commonArgs.resolver->preObjectDestroy().Subscribe(sceneObjectTracker(),
                                                      [self](const Handle<InteractableObjectBaseInit>& going) {
                                                          if (self && going) {
                                                              self->letGoOfWhatGoes(going);
                                                          }
                                                      });
    // What falls by itself out of sight, as what a floor leaves in the air does when the floor is shown, is switched
    // off where it lands, and so is what a finger let go in sight when the view leaves it on its way down: the area
    // would meet it only when it came into view, or the location loaded again, and till then it would lie on the
    // ground inside, and be saved there.
    if (const auto& sorting = _commonArgs->sortingEventHandler) {
        sorting->onEndInteraction.Subscribe(sceneObjectTracker(), [self](const EndInteractionData& data) {
            if (self && data.init) {
                self->wakeIfLandedInside(*data.init);
            }
        });
        // What a finger lets go over a stack goes onto its top with no fall, and no request to put it down tells of
        // it. The view may move away meanwhile, and switch it off on its way, when the area meets it no more.
        sorting->onStacked.Subscribe(sceneObjectTracker(), [self](const Handle<InteractableObjectBaseInit>& stacked) {
            if (self && stacked) {
                self->watchUntilLanded(*stacked, true);
            }
        });
    }
    // What floats in it goes on drifting only once the location has loaded and a frame more: the kicks of the loading's
    // frames would move and turn a restored thing a little further at every restart.
    sceneObjectTracker().Track(commonArgs.initParameters->loadingIsCompleteFuture.Subscribe([self](const CommonArgs&) {
        if (!self) {
            return;
        }
        self->sceneObjectTracker().Track(ASync::NextFrame([self] {
            if (self) {
                ASync::onUpdate().Subscribe(self->sceneObjectTracker(), [self] {
                    if (self) {
                        self->judgeWhatLanded();
                    }
                    if (self) {
                        self->takeInWhatReachesInUnseen();
                    }
                    if (self) {
                        self->UpdateEntries();
                    }
                });
            }
        }));
    }));
    // Entries and draw-ins end with the chamber, and never move what it no longer holds.
    sceneObjectTracker().Track([self] {
        if (!self) {
            return;
        }
        for (auto& [init, animation] : self->runningSuckInAnimations) {
            animation.Unsubscribe();
        }
        self->runningSuckInAnimations.clear();
        self->_settling.clear();
        auto entries = std::exchange(self->objs, {});
        entries.clear();
        self->_contacts.clear();
    });
    _isPostLoaded = true;
}

void GravityChamberInit::runCollisionActions(TriggeredActionsWithTarget& actions, const FloatingCollision& collision,
                                             const Handle<FloatingBody>& own) {
    Vector3 point;
    if (collision.point) {
        point = Vector3(*collision.point, own ? own->transform().position().z : 0.f);
    } else if (collision.other) {
        point = collision.other->transform().position();
    }
    actions.InvokeAction(ActionTarget(point), TriggerActionsParams(_commonArgs)).forget();
}

void GravityChamberInit::onTrigger(const TriggerEventData& event) {
    const Handle<InteractableObjectBaseInit> other = event.otherObject;
    if (!other || other.get() == this || !sceneObject().isActiveInHierarchy()) {
        return;
    }
    const Handle<IDraggable> draggable = other->GetProperty<IDraggable>();
    if (!draggable || isGoing(*other)) {
        return;
    }
    if (event.otherForwarder && !countsForArea(*other, *event.otherForwarder)) {
        return;
    }
    // Another figure meets the area with its hands, head and body apart: it is inside while any of them is, and leaves
    // only with the last. Else a hand poking out would let the whole figure fall, and the next part in take it again.
    bool stillInside = false;
    if (event.triggerEnter) {
        _contacts[other].insert(event.otherForwarder);
    } else if (auto found = _contacts.find(other); found != _contacts.end()) {
        found->second.erase(event.otherForwarder);
        stillInside = !found->second.empty();
        if (!stillInside) {
            _contacts.erase(found);
        }
    }
    // Worn, it goes where its wearer goes, and is no thing of its own here.
    if (!objs.contains(other) && isWornHeadgear(*other)) {
        return;
    }
    if (!objs.contains(other)) {
        // Made before it is stored: making it may already unsnap what the object carries, and so report more.
        auto entry = std::make_unique<Entry>(*this, *other, *draggable);
        objs.insert(other, std::move(entry));
    }
    if (event.triggerEnter || stillInside) {
        return;
    }
    // Turned upright, unless its states turn it themselves. States that turn only a part of it, as a cup's tilt for
    // pouring, would leave it lying on its side at the angle it floated at, until a load stood it upright again, into
    // the area perhaps, where it would be taken in.
    const Handle<IHasDefaultRotation> rotation = other->GetProperty<IHasDefaultRotation>();
    if (!rotation || !rotation->HasDefaultRotation() || !rotation->SetsRotationOf(other->transform())) {
        tweenLocalRotation(other->transform(), {}, ROTATE_BACK_SECONDS).linkTo(other->sceneObject());
    }
    removeEntry(other);
}

bool GravityChamberInit::countsForArea(InteractableObjectBaseInit& object, const TriggerForwarder& forwarder) const {
    // A person is where her body is. Her hands and head swing with what she plays, a dance or a wave, and would take
    // in one who only stands beside the glass, or drop one who floats.
    const Handle<SpineCharacter> person = object.GetProperty<SpineCharacter>();
    return !person || !forwarder.sceneObject().isWithin(person->animationTransform().sceneObject());
}

bool GravityChamberInit::meetsArea(InteractableObjectBaseInit& object) const {
    const Handle<Collider>& area = _backing->_triggerForwarder->cachedCollider();
    if (!area) {
        return false;
    }
    const std::uint32_t partners = gameLayerMatrix().partnersOf(area->sceneObject().layer());
    const auto isSwitchedOn = [&object](const Collider& collider) {
        // Up to the object itself, which may be switched off for being out of sight.
        for (const SceneObject* at = &collider.sceneObject(); at && at != &object.sceneObject();) {
            if (!at->isActiveSelf()) {
                return false;
            }
            const Transform* parent = at->transform().parent();
            at = parent ? &parent->sceneObject() : nullptr;
        }
        return collider.isEnabled();
    };
    return std::ranges::any_of(object.triggerForwarders(), [&](const auto& entry) {
        const Handle<TriggerForwarder>& forwarder = entry.first;
        const Handle<Collider> collider = forwarder ? forwarder->cachedCollider() : Handle<Collider>();
        return collider && forwarder->parentObject() == &object && Layers::CheckLayer(forwarder->layer(), partners) &&
               countsForArea(object, *forwarder) && isSwitchedOn(*collider) && collider->overlaps(*area);
    });
}

const SceneObject* GravityChamberInit::hiddenFloor() const {
    if (!_commonArgs || !_commonArgs->floorManager || sceneObject().isActiveInHierarchy()) {
        return nullptr;
    }
    for (const Owned<FloorInit>& floor : _commonArgs->floorManager->floors()) {
        const SceneObject& root = floor->backing().sceneObject();
        if (root.isActiveInHierarchy()) {
            continue;
        }
        // Switched on itself, and all that lies between it and that floor.
        const SceneObject* object = &sceneObject();
        while (object && object != &root && object->isActiveSelf()) {
            const Transform* parent = object->transform().parent();
            object = parent ? &parent->sceneObject() : nullptr;
        }
        if (object == &root) {
            return &root;
        }
    }
    return nullptr;
}

void GravityChamberInit::wakeIfLandedInside(InteractableObjectBaseInit& init) {
    // The sorting has already placed what falls at once.
    if (!_commonArgs || &init == this || init.wasDestroyed() || init.hasSpecialLocation() || objs.contains(init)) {
        return;
    }
    // What is seen the area meets itself, on its way down as where it lands. But the view may leave it while it falls,
    // as the character editor does when it opens over every floor, and switch it off with its colliders before it
    // comes down inside: it would lie on the ground inside, be saved there, and float only after a load. So it is
    // judged where it lands.
    if (init.sceneObject().isActiveInHierarchy()) {
        if (const Handle<IDraggable> draggable = init.GetProperty<IDraggable>();
            draggable && !draggable->IsDragged() && draggable->isFalling()) {
            watchUntilLanded(init);
        }
        return;
    }
    // In the world though not drawn, as the culling tells: switched off only out of sight, or, with the chamber, on a
    // floor that is hidden. Off for anything else, it is not in the world, and the area meets it, if at all, once it
    // comes on.
    const bool hidden = !sceneObject().isActiveInHierarchy();
    const SceneObject* floor = hiddenFloor();
    if ((hidden && !floor) || !_commonArgs->cullingManager().IsOffOnlyOutOfView(init, floor)) {
        return;
    }
    const Handle<IDraggable> draggable = init.GetProperty<IDraggable>();
    if (!draggable || draggable->IsDragged()) {
        return;
    }
    // Switched off out of sight, it is out of the collision world on its way down as well, and the area cannot meet
    // it there: it is judged when its fall ends.
    if (!hidden && draggable->isFalling()) {
        watchUntilLanded(init);
        return;
    }
    // On a floor that is hidden the area meets nothing, since the floor's colliders are out of the world: what falls
    // there lands at once, unseen, and what lands inside is taken in here, where the area would take it in. Left on
    // the ground inside, it would be saved lying there, and float only once the floor was shown or loaded again.
    const Handle<InteractableObjectBaseInit> landed(init);
    if (hidden) {
        draggable->TryCompleteFall();
        if (!landed || landed->wasDestroyed() || landed->hasSpecialLocation() || draggable->IsDragged()) {
            return;
        }
    }
    // Taken in as the area takes in what lands in sight: when any of it that counts meets the area. It is taken in as
    // well when a load brings it back, or when it comes into sight, so a rule of its own here, as its middle being in
    // the glass, would leave lying on the ground inside what only reaches into the area until then.
    if (!meetsArea(init)) {
        return;
    }
    if (hidden) {
        takeIn(landed);
        return;
    }
    _commonArgs->cullingManager().UnregisterAllObjectsOnItRecursively(init,
                                                                      ObjectCullingManager::RemoveReason::Unregister);
}

void GravityChamberInit::watchUntilLanded(InteractableObjectBaseInit& init, bool stacked) {
    if (&init == this || init.wasDestroyed() || objs.contains(init)) {
        return;
    }
    _settling[Handle<InteractableObjectBaseInit>(init)] =
        Settling{.stacked = stacked, .lastPosition = init.position2D()};
}

void GravityChamberInit::judgeWhatLanded() {
    if (_settling.empty()) {
        return;
    }
    const float delta = clocks().deltaTime();
    std::vector<Handle<InteractableObjectBaseInit>> landed;
    std::vector<Handle<InteractableObjectBaseInit>> reached;
    for (auto it = _settling.begin(); it != _settling.end();) {
        const Handle<InteractableObjectBaseInit>& init = it->first;
        Settling& settling = it->second;
        const Handle<IDraggable> draggable = init && !init->wasDestroyed() ? init->GetProperty<IDraggable>() : nullptr;
        settling.watchedFor += delta;
        // What is taken away, taken in or picked up meanwhile is judged by whatever moves it on.
        if (!draggable || init->hasSpecialLocation() || objs.contains(init) || draggable->IsDragged() ||
            settling.watchedFor > SETTLING_WATCH_SECONDS) {
            it = _settling.erase(it);
            continue;
        }
        if (!settling.stacked) {
            if (draggable->isFalling()) {
                ++it;
                continue;
            }
            landed.push_back(init);
            it = _settling.erase(it);
            continue;
        }
        // In sight the area meets it wherever on its way it comes within reach. Switched off out of sight, with the
        // stack that it goes onto, it is judged there as the area would judge it, up to where it stops, as a load
        // judges it.
        const Vector2 now = init->position2D();
        settling.stillFor = now == settling.lastPosition ? settling.stillFor + delta : 0;
        settling.lastPosition = now;
        if (_commonArgs && _commonArgs->cullingManager().IsOffOnlyOutOfView(*init, hiddenFloor()) && meetsArea(*init)) {
            reached.push_back(init);
            it = _settling.erase(it);
        } else if (settling.stillFor >= STILL_SECONDS) {
            it = _settling.erase(it);
        } else {
            ++it;
        }
    }
    // Judged after the walk, since taking a thing in may unsnap and so move others that are watched.
    for (const Handle<InteractableObjectBaseInit>& init : landed) {
        if (init && !init->wasDestroyed()) {
            wakeIfLandedInside(*init);
        }
    }
    // Switching it on would take the stack along, which is not the chamber's to wake: it is taken in as the area takes
    // it in, and leaves the stack for the glass.
    for (const Handle<InteractableObjectBaseInit>& init : reached) {
        if (init && !init->wasDestroyed() && !init->hasSpecialLocation()) {
            takeIn(init);
        }
    }
}

void GravityChamberInit::takeInWhatReachesInUnseen() {
    // In sight the area meets what rests as well as what moves, whatever moves it: a thing that a running belt pushes
    // along until it reaches into the glass is taken in there. Out of sight the culling has it switched off, out of the
    // collision world, and often the belt with it, so the area never met it: it lay reaching into the glass, was saved
    // on the belt, and a load, whose first frames have every collider on, took it in and floated it. What lies so is
    // taken in here, where it lies, as the area would take it in: the view decides nothing of where it ends.
    if (!_commonArgs || !_commonArgs->resolver) {
        return;
    }
    // On a floor that is hidden the area meets nothing, and what lies on that floor is judged as it lies there.
    const SceneObject* floor = hiddenFloor();
    if (!sceneObject().isActiveInHierarchy() && !floor) {
        return;
    }
    std::vector<Handle<InteractableObjectBaseInit>> reaching;
    for (const auto& [init, holder] : _commonArgs->resolver->initToHolder()) {
        // What is on meets the area by itself.
        if (!init || init.get() == this || init->wasDestroyed() || init->sceneObject().isActiveInHierarchy() ||
            init->hasSpecialLocation() || objs.contains(init)) {
            continue;
        }
        // What is held or falls is judged by the drag or the landing that ends it.
        const Handle<IDraggable> draggable = init->GetProperty<IDraggable>();
        if (!draggable || draggable->IsDragged() || draggable->isFalling()) {
            continue;
        }
        if (_commonArgs->cullingManager().IsOffOnlyOutOfView(*init, floor) && meetsArea(*init)) {
            reaching.push_back(init);
        }
    }
    // Taking one in unsnaps what it carries, which may be among the others.
    for (const Handle<InteractableObjectBaseInit>& init : reaching) {
        if (init && !init->wasDestroyed() && !init->hasSpecialLocation()) {
            takeIn(init);
        }
    }
}

void GravityChamberInit::takeIn(const Handle<InteractableObjectBaseInit>& init) {
    const Handle<IDraggable> draggable = init ? init->GetProperty<IDraggable>() : nullptr;
    if (!draggable || objs.contains(init) || isWornHeadgear(*init) || isGoing(*init)) {
        return;
    }
    // Made before it is stored, as when the area meets it.
    auto entry = std::make_unique<Entry>(*this, *init, *draggable);
    objs.insert(init, std::move(entry));
}

void GravityChamberInit::removeEntry(const Handle<InteractableObjectBaseInit>& init) {
    if (auto* entry = objs.find(init)) {
        std::unique_ptr<Entry> gone = std::move(*entry);
        objs.erase(init);
        gone.reset();
    }
    stopDrawIn(init);
}

bool GravityChamberInit::isGoing(const InteractableObjectBaseInit& init) const {
    return _commonArgs && _commonArgs->resolver && _commonArgs->resolver->IsAnnouncedForDestruction(init);
}

void GravityChamberInit::letGoOfWhatGoes(const Handle<InteractableObjectBaseInit>& init) {
    // What floats in a chamber that goes itself goes with it, where it floats.
    if (isGoing(*this)) {
        return;
    }
    const Option<ItemPositionRuntime> place = init->maybeSpecialLocationRx().value();
    const bool floatsHere = place && _chamberId && place->AsGravityChamberId() == _chamberId;
    if (!floatsHere && !objs.contains(init) && !runningSuckInAnimations.contains(init) && !_contacts.contains(init)) {
        return;
    }
    // Without its place here its entry ends without letting it fall, and it shrinks from the size that it floated at.
    if (floatsHere) {
        init->maybeSpecialLocationRx().setValue(None);
    }
    _fits.erase(init);
    _restoredSmall.erase(init);
    _contacts.erase(init);
    removeEntry(init);
    // Restored afloat, it may go before the area has met it.
    if (init->getTransform() && init->transform().parent() == _backing->_2dObjectsParent.get()) {
        SetParentAdvanced(init->transform(), nullptr);
    }
}

const GravityChamberInit::Entry* GravityChamberInit::entryOf(const Handle<InteractableObjectBaseInit>& init) const {
    const auto* entry = objs.find(init);
    return entry ? entry->get() : nullptr;
}

std::size_t GravityChamberInit::floatingCount() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(objs, [](const auto& pair) { return pair.second && pair.second->floats(); }));
}

void GravityChamberInit::UpdateEntries() {
    if (!sceneObject().isActiveInHierarchy()) {
        return;
    }
    std::vector<Handle<InteractableObjectBaseInit>> gone;
    for (const auto& [init, entry] : objs) {
        if (!init || init->wasDestroyed()) {
            gone.push_back(init);
        }
    }
    for (const auto& init : gone) {
        removeEntry(init);
    }
    std::erase_if(_contacts, [](const auto& contact) { return !contact.first || contact.first->wasDestroyed(); });
    // A handler may change the map meanwhile: the entries of this frame are those at its start.
    std::vector<Handle<InteractableObjectBaseInit>> keys;
    keys.reserve(objs.size());
    for (const auto& [init, entry] : objs) {
        keys.push_back(init);
    }
    for (const auto& init : keys) {
        if (auto* entry = objs.find(init)) {
            (*entry)->update();
        }
    }
}

void GravityChamberInit::UnsnapEverything(InteractableObjectBaseInit& entering) {
    std::vector<Handle<InteractableObjectBaseInit>> collected;
    const auto& blackList = _backing->_unsnapSnapTypesBlackList;
    RunActionOnThisAndAllSnappedObjectsRecursive(entering, [&](InteractableObjectBaseInit& visited) {
        if (visited.objectGroupData() || isWornHeadgear(visited)) {
            return VisitResult::Continue;
        }
        if (const auto holder = visited.GetProperty<ICustomSnapperHolder>()) {
            const auto& types = holder->GetSnapperHolderDefaultSnapTypes_RuntimeCached();
            if (std::ranges::any_of(blackList, [&](const Handle<SnapType>& type) { return types.contains(type); })) {
                return VisitResult::Continue;
            }
        }
        collected.push_back(visited);
        return VisitResult::Continue;
    });
    for (const Handle<InteractableObjectBaseInit>& object : collected) {
        if (!object) {
            continue;
        }
        // Unsnapping would also end the drag of what a finger brings in, which has nothing else to leave.
        const Handle<IDraggable> draggable = object->GetProperty<IDraggable>();
        if (object.get() != &entering || !draggable || !draggable->IsDragged()) {
            SnappingExts::UnsnapThisFromEverything(*object, false, true);
        }
        if (const auto holder = object->GetProperty<ICustomSnapperHolder>()) {
            for (auto snapped = holder->TryGetSnappedInits(); !snapped.empty();
                 snapped = holder->TryGetSnappedInits()) {
                if (!snapped.front()) {
                    break;
                }
                SnappingExts::UnsnapThisFromEverything(*snapped.front(), false, true);
            }
        }
        if (object.get() == &entering) {
            continue;
        }
        if (_commonArgs && _commonArgs->interactedObjects) {
            _commonArgs->interactedObjects->TryRemoveTriggerForObject(*object);
            _commonArgs->interactedObjects->StopInteractionForObject(object);
        }
        startDrawIn(object);
    }
}

void GravityChamberInit::startDrawIn(const Handle<InteractableObjectBaseInit>& init) {
    stopDrawIn(init);
    const float speed = _backing->_objectSuckInSpeed.Random();
    const Vector2 target = XY(_backing->_boundsTr->position()) + rng().insideUnitCircle();
    const Handle<GravityChamberInit> self(*this);
    const auto slot = std::make_shared<Subscription>();
    *slot = ASync::onUpdate().Subscribe(sceneObjectTracker(), [self, init, speed, target, slot] {
        const auto stop = [&] {
            slot->Unsubscribe();
            if (self) {
                self->runningSuckInAnimations.erase(init);
            }
        };
        if (!self || !init || init->wasDestroyed()) {
            stop();
            return;
        }
        const Vector2 position = init->getTransform().position2D();
        const Vector2 toTarget = target - position;
        const float distance = glm::length(toTarget);
        const float step = speed * clocks().deltaTime();
        init->getTransform().SetPosition2D(distance <= step ? target : position + toTarget / distance * step);
        // Near its target the floating takes over, once the area has met it: stopped short of the area, as what is
        // carried in on top of a pile is, it would hang in the air above the chamber, with nothing to let it fall.
        if (distance <= step || (distance <= DRAW_IN_STOP_DISTANCE && self->objs.contains(init))) {
            stop();
            // On a hidden floor the area meets nothing: at its target it would hang there, in the air.
            if (distance <= step && self->hiddenFloor()) {
                self->takeIn(init);
            }
        }
    });
    runningSuckInAnimations.insert(init, *slot);
}

void GravityChamberInit::stopDrawIn(const Handle<InteractableObjectBaseInit>& init) {
    if (auto* animation = runningSuckInAnimations.find(init)) {
        animation->Unsubscribe();
        runningSuckInAnimations.erase(init);
    }
}

void GravityChamberInit::AddObjectFromSave(InteractableObjectBaseInit& init) {
    SetParentAdvanced(init.transform(), _backing->_2dObjectsParent.get());
    // Its saved place is where it floated at its smaller size, which it takes again when the area meets it and its
    // box is made, once its drawing has been built and can be measured.
    _restoredSmall.insert(Handle(init));
}

Option<GravityChamberInit::Fit> GravityChamberInit::measure(const InteractableObjectBaseInit& init) const {
    const SortingData& sorting = init.currentSortingData();
    const Vector2 centre = XY(sorting.localCollisionCenterOffset());
    Vector2 half = XY(sorting.collisionSize()) / 2.f;
    const Transform& own = init.transform();
    bool drawn = false;
    for (const Renderer* picture : init.sceneObject().componentsInChildren<Renderer>()) {
        // In its own space, so that it measures the same however it is turned.
        const Bounds seen = picture->localBounds();
        if (!picture->isActiveAndEnabled() || (seen.extents.x <= 0 && seen.extents.y <= 0)) {
            continue;
        }
        drawn = true;
        const Transform& place = picture->transform();
        for (const float x : {seen.min().x, seen.max().x}) {
            for (const float y : {seen.min().y, seen.max().y}) {
                const Vector3 corner = own.inverseTransformPoint(place.transformPoint({x, y, seen.center.z}));
                half = glm::max(half, glm::abs(XY(corner) - centre));
            }
        }
    }
    // A drawing that is still to be built, as in the first frames after a load, is measured once it is.
    if (!drawn) {
        return None;
    }
    if (init.isCharacter()) {
        half *= POSE_SLACK;
    }
    const Vector3 inside = _backing->_boundsTr->localScale();
    const float across = 2 * glm::length(half);
    Fit fit{.ownScale = own.localScale(), .halfSize = half};
    // It turns about its box's centre: a circle round all of it, no wider than the glass is high, fits within it
    // however it turns.
    if (across > 0) {
        fit.factor = std::min(1.f, (std::min(inside.x, inside.y) - FIT_MARGIN) / across);
    }
    return fit;
}

const GravityChamberInit::Fit* GravityChamberInit::fitToGlass(InteractableObjectBaseInit& init) {
    const Handle<InteractableObjectBaseInit> key(init);
    if (const auto found = _fits.find(key); found != _fits.end()) {
        return &found->second;
    }
    Option<Fit> fit = measure(init);
    if (!fit) {
        return nullptr;
    }
    if (fit->factor < 1) {
        Transform& own = init.transform();
        const Vector3 centre = init.currentSortingData().localCollisionCenterOffset();
        const Vector3 middle = own.transformPoint(centre);
        // What is on its way back to its own size, as what a finger has just taken out of the drawer is, takes that
        // size first. Its growing would go on over the smaller size, so that it floated at its own, reaching out of the
        // glass, and it would leave the glass at the size that it had when it was measured: left so beside the glass, a
        // neighbour lay clear of the area, which met her once a load had given her her own size back.
        if (const Handle<IDraggable> draggable = init.GetProperty<IDraggable>()) {
            draggable->FinishScaling();
            fit->ownScale = own.localScale();
        }
        fit->drawnSmaller = true;
        own.setLocalScale(fit->ownScale * Vector3(fit->factor, fit->factor, 1));
        // What floated here before a restart was saved where it lay at its smaller size; what comes in now keeps its
        // middle where it is.
        if (_restoredSmall.erase(key) == 0) {
            own.setPosition(own.position() + middle - own.transformPoint(centre));
        }
        // Something tall that reaches into the glass from above or beside has its middle out of it: made smaller about
        // that middle, it would no longer reach the area and would fall out again at once. Its middle is brought into
        // the glass, as its box would bring it, so that it stays where it was taken in; and as far in as its box, which
        // is as wide as the glass is high, needs to be wholly within the glass. Let go with her head in the middle of
        // the glass and her hips over its corner, the inventor floated on in that corner, her box reaching into two
        // walls, with her legs out over the glass's frame.
        const Transform& glass = *_backing->_boundsTr;
        const Vector3 now = own.transformPoint(centre);
        const Vector3 local = glass.inverseTransformPoint(now);
        const float reach = glm::length(fit->halfSize * fit->factor * glm::abs(XY(fit->ownScale)));
        const Vector2 room =
            inUnitBounds(local) ? roomFor(glass, reach) : glm::min(roomFor(glass, reach), Vector2(0.5f * BOUNDS_CLAMP));
        if (const Vector2 inside = glm::clamp(XY(local), -room, room); inside != XY(local)) {
            const Vector3 within = glass.transformPoint(Vector3(inside, local.z));
            own.setPosition(own.position() + Vector3(within.x - now.x, within.y - now.y, 0));
        }
    }
    _restoredSmall.erase(key);
    return &_fits.emplace(key, *fit).first->second;
}

void GravityChamberInit::restoreSize(const Handle<InteractableObjectBaseInit>& init) {
    const auto found = _fits.find(init);
    if (found == _fits.end()) {
        return;
    }
    const Fit fit = found->second;
    _fits.erase(found);
    if (fit.drawnSmaller && init && !init->wasDestroyed()) {
        init->transform().setLocalScale(fit.ownScale);
    }
}

void GravityChamberInit::SetStateFromSave(Vector2 direction) {
    _backing->_joystick->SetDataFromSave(direction);
}

std::vector<ClickableData> GravityChamberInit::GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) {
    std::vector<ClickableData> parts;
    for (const auto& property : HasProperties<IClickablePartSerializedInteractable>()) {
        std::ranges::move(property->GetActiveClickableParts(commonArgs), std::back_inserter(parts));
    }
    return parts;
}

SaveDataPtr GravityChamberInit::CreateSaveData() const {
    return makeShared<GravityChamberSaveData>(_backing->_joystick->direction().value(), objectLocation());
}

GravityChamberInit::Entry::Entry(GravityChamberInit& chamber, InteractableObjectBaseInit& init, IDraggable& draggable)
    : _chamber(chamber), _init(init), _draggable(init.GetProperty<IDraggable>()) {
    (void)draggable;
    Entry* self = this;
    const Handle<InteractableObjectBaseInit> object(init);
    _subscription = init.maybeSpecialLocationRx().Subscribe(
        NoOpDisposableTracker::instance(), [self, object](const Option<ItemPositionRuntime>& place) {
            if (!object) {
                return;
            }
            self->onMayFloat(!place || place->AsGravityChamberId().isSome());
        });
}

GravityChamberInit::Entry::~Entry() {
    _subscription.Unsubscribe();
    disposeProxy();
    if (_chamber) {
        _chamber->stopDrawIn(_init);
    }
    if (!_init || _init->wasDestroyed()) {
        return;
    }
    if (const auto place = _init->maybeSpecialLocationRx().value(); place && place->AsGravityChamberId()) {
        _init->maybeSpecialLocationRx().setValue(None);
        // What a hand or a holder has taken out of it stays there: it would land on the ground while still held.
        if ((!_draggable || !_draggable->IsDragged()) && !IsSnappedToSomething(*_init)) {
            _init->TryFalling({.fallIfNoDraggable = true, .ignoreCharacterSelection = true});
        }
    }
    _init->EnableInteractions(std::string(GravityChamber::DISABLE_INTERACTIONS_TAG));
}

void GravityChamberInit::Entry::onMayFloat(bool mayFloat) {
    if (_mayFloat == Some(mayFloat)) {
        return;
    }
    _mayFloat = Some(mayFloat);
    if (!_chamber || !_chamber->_chamberId) {
        return;
    }
    if (mayFloat) {
        _chamber->UnsnapEverything(*_init);
        _init->maybeSpecialLocationRx().setValue(Some(ItemPositionRuntime(*_chamber->_chamberId)));
        if (!_proxy) {
            createProxy();
        }
        _init->DisableInteractions(std::string(GravityChamber::DISABLE_INTERACTIONS_TAG));
    } else {
        if (const auto place = _init->maybeSpecialLocationRx().value(); place && place->AsGravityChamberId()) {
            _init->maybeSpecialLocationRx().setValue(None);
        }
        disposeProxy();
        _init->EnableInteractions(std::string(GravityChamber::DISABLE_INTERACTIONS_TAG));
    }
}

void GravityChamberInit::Entry::createProxy() {
    GravityChamber& backing = *_chamber->_backing;
    FloatingBody& original = *backing._template;
    Transform* parent = original.transform().parent();
    const Vector3 largest = backing._boundsTr->localScale();
    const Vector3 size = _init->currentSortingData().collisionSize();
    const float limit = std::max(largest.x, largest.y) - 0.1f;
    const float depthLimit = largest.z - 0.1f;

    SceneObject& copy = instantiate(original.sceneObject(), {.parent = parent ? &parent->sceneObject() : nullptr});
    copy.transform().setLocalScale(
        {std::min(size.x, limit), std::min(size.y, limit), std::min(size.x * backing._zScale, depthLimit)});
    const Vector2 p = _init->getTransform().position2D();
    const Vector3 c = _init->currentSortingData().localCollisionCenterOffset();
    const Vector3 l = _init->transform().lossyScale();
    // The box is turned as the object is, which a restored one was when it was saved; the box turns it from now on.
    const Vector3 upright = original.transform().eulerAngles();
    copy.transform().setEulerAngles({upright.x, upright.y, _init->transform().eulerAngles().z});
    const Vector3 centre = copy.transform().rotation() * Vector3(c.x * l.x, c.y * l.y, 0);
    copy.transform().setPosition({p.x + centre.x, p.y + centre.y, original.transform().position().z});
    copy.setActive(true);

    ColliderInstance proxy;
    proxy.rb = copy.component<FloatingBody>();
    if (!proxy.rb) {
        proxy.rb = copy.addComponent<FloatingBody>();
    }
    const Handle<GravityChamberInit> chamber = _chamber;
    if (backing._onCollisionObjects.hasActions()) {
        if (const Handle<CollisionEnterForwarder> forwarder = copy.component<CollisionEnterForwarder>()) {
            const Handle<FloatingBody> own = proxy.rb;
            proxy.collisionDisposable = forwarder->onCollisionEnter().Subscribe(
                NoOpDisposableTracker::instance(), [chamber, own](const FloatingCollision& hit) {
                    if (chamber) {
                        chamber->runCollisionActions(chamber->_backing->_onCollisionObjects, hit, own);
                    }
                });
        }
    }
    if (chamber->_commonArgs) {
        chamber->_commonArgs->cullingManager().UnregisterAllObjectsOnItRecursively(
            *_init, ObjectCullingManager::RemoveReason::Unregister);
    }
    proxy.lastPos = p;
    SetParentAdvanced(_init->transform(), backing._2dObjectsParent.get());
    _proxy = std::move(proxy);
}

void GravityChamberInit::Entry::disposeProxy() {
    if (!_proxy) {
        return;
    }
    ColliderInstance proxy = std::move(*_proxy);
    _proxy = None;
    proxy.collisionDisposable.Unsubscribe();
    if (proxy.rb) {
        proxy.rb->sceneObject().destroy();
    }
    _fitted = false;
    if (_chamber) {
        _chamber->restoreSize(_init);
    }
    if (!_init || _init->wasDestroyed()) {
        return;
    }
    SetParentAdvanced(_init->transform(), nullptr);
    if (_chamber && _chamber->_commonArgs) {
        _chamber->_commonArgs->cullingManager().RegisterAllObjectsOnItRecursively(*_init);
    }
}

void GravityChamberInit::Entry::fitToGlass() {
    const GravityChamberInit::Fit* fit = _chamber->fitToGlass(*_init);
    if (!fit) {
        return;
    }
    _fitted = true;
    // Its box holds all of its drawing at the size that it floats at, so that the walls keep all of it inside; it is
    // made around where the object lies now.
    GravityChamber& backing = *_chamber->_backing;
    Transform& proxy = _proxy->rb->transform();
    const Vector3 largest = backing._boundsTr->localScale();
    const float limit = std::max(largest.x, largest.y) - 0.1f;
    const Vector2 size = fit->halfSize * 2.f * fit->factor * glm::abs(XY(fit->ownScale));
    proxy.setLocalScale(
        {std::min(size.x, limit), std::min(size.y, limit), std::min(size.x * backing._zScale, largest.z - 0.1f)});
    const Vector3 middle = _init->transform().transformPoint(_init->currentSortingData().localCollisionCenterOffset());
    proxy.setPosition({middle.x, middle.y, proxy.position().z});
    // Its body takes the box's size as it starts.
    _proxy->rb->setEnabled(false);
    _proxy->rb->setEnabled(true);
}

void GravityChamberInit::Entry::update() {
    if (!_proxy || !_proxy->rb || !_init || !_draggable) {
        return;
    }
    GravityChamber& backing = *_chamber->_backing;
    FloatingBody& rb = *_proxy->rb;
    Transform& proxy = rb.transform();
    const float templateZ = backing._template->transform().position().z;
    const Vector3 centre = _init->currentSortingData().localCollisionCenterOffset();
    if (!_fitted && !_draggable->IsDragged() && !_chamber->isDrawingIn(_init) && !_draggable->isFalling()) {
        fitToGlass();
    }
    const Vector3 start = proxy.position();
    const Vector3 q = backing._boundsTr->inverseTransformPoint(start);
    const bool inside = inUnitBounds(q);
    const bool dragged = _draggable->IsDragged();

    if (!dragged && !_chamber->isDrawingIn(_init) && !_draggable->isFalling() && inside) {
        if (_proxy->lastPos) {
            const float force = backing._forceMultiplier;
            const Vector2 inertia = _draggable->inertia();
            rb.setVelocity({});
            rb.addImpulse({inertia.x * force, inertia.y * force, (templateZ - start.z) * force});
            rb.addTorque({0, 0, _draggable->torque() * backing._torqueMultiplier});
            _proxy->lastPos = None;
        }
        // Drawn at the chamber's front, where the floating things are: at the depth that it fell in with, or was
        // saved with, it could lie behind the wall once the chamber has been sorted nearer the wall.
        const Vector3 scale = _init->transform().lossyScale();
        const Vector3 world = start + proxy.rotation() * -Vector3(centre.x * scale.x, centre.y * scale.y, centre.z);
        const float depth =
            backing._2dObjectsParent ? backing._2dObjectsParent->position().z : _init->transform().position().z;
        _init->getTransform().SetPosition3D({world.x, world.y, depth});
        _init->transform().setLocalEulerAngles(proxy.localEulerAngles());

        const Vector3 velocity = rb.velocity();
        if (glm::dot(velocity, velocity) < RESTING_SPEED && rng().fraction() < KICK_CHANCE) {
            rb.addImpulse(Vector3(rng().range(-1.f, 1.f), rng().range(-1.f, 1.f), rng().range(-1.f, 1.f)) *
                          backing._randomForceMultiplier);
        }
        const Vector3 spin = rb.angularVelocity();
        if (glm::dot(spin, spin) < RESTING_SPEED && rng().fraction() < KICK_CHANCE) {
            rb.addTorqueImpulse({0, 0, rng().range(-TORQUE_KICK, TORQUE_KICK) * backing._randomForceMultiplier});
        }
        const Vector2 push = _chamber->_push;
        if (glm::dot(push, push) >= 1e-10f) {
            rb.addImpulse({push.x, push.y, 0});
        }
        return;
    }

    const Vector3 followed = _init->transform().transformPoint(centre);
    proxy.setPosition({followed.x, followed.y, templateZ});
    if (dragged || !inside) {
        const Vector3 local = backing._boundsTr->inverseTransformPoint(proxy.position());
        const Vector2 inside2D = clampToUnitBounds(local) * BOUNDS_CLAMP;
        proxy.setPosition(WithZ(XY(backing._boundsTr->transformPoint(Vector3(inside2D, local.z))), proxy.position().z));
    }
    _proxy->lastPos = _init->getTransform().position2D();
    rb.setAngularVelocity({});
    proxy.setLocalEulerAngles({0, 0, _init->transform().localEulerAngles().z});
}

SaveDataPtr GravityChamberSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<GravityChamberSaveData>(readVector2(obj.at(DIR)), IObjectLocation::read(obj.at(OBJECT_LOCATION)));
}

void GravityChamberSaveData::WriteToJObject(Json& obj) const {
    obj[DIR] = toJson(direction);
    obj[OBJECT_LOCATION] = _location.toJson();
}

SaveDataPtr GravityChamberSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<GravityChamberSaveData>(direction, _location.MapReferencedObjectIds(mapper));
}

void GravityChamberSaveData::restore(const RestoreArgs& args) const {
    if (expect<GravityChamberInit>(args.init, "GravityChamber")) {
        dynamic_cast<GravityChamberInit&>(args.init).SetStateFromSave(direction);
    }
}

std::string GravityChamberSaveData::ToString() const {
    return format("[dir={}, loc={}]", direction, _location.ToString());
}

} // namespace dv::game
