/*
 * Runs a beehive whose tap opens or closes the lid and stirs up the bees around it. Building the
 * hive starts a coroutine that makes the bees one at a time; each bee then chains random curves,
 * the end of one starting the next, and turns to face its flight every frame. A tap swaps the
 * hive's scene objects and hands a new zone and speed to the controller, which passes them to the
 * flying bees and keeps them for bees still to be made. Callbacks and the coroutine hold weak
 * pointers, so the hive's runtime alone keeps the swarm's runtime alive.
 */
#include "game/bees/bees.h"

#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"

namespace dv::game {

// One bee

void SingleBee::describe(TypeBuilder<SingleBee>& type) {
    type.base<Component>();
}

void SingleBee::onUpdate() {
    _onUpdateCall.Push(Unit{});
}

void SingleBee::onDestroy() {
    _disposeTracker.Dispose();
}

// Fly is started here and not in the constructor: weak_from_this gives an empty pointer until a
// shared_ptr owns the object, and the completion callback could then never start a second curve.
std::shared_ptr<SingleBeeInit> SingleBeeInit::Initialize(SingleBee& backing, const MinMaxVector3& zone, float speed) {
    auto bee = std::make_shared<SingleBeeInit>(backing, zone, speed);
    const std::weak_ptr<SingleBeeInit> weak = bee;
    backing.onUpdateCall().Subscribe(backing.disposeTracker(), [weak] {
        if (const auto self = weak.lock()) {
            self->Face();
        }
    });
    bee->Fly();
    return bee;
}

SingleBeeInit::SingleBeeInit(SingleBee& backing, const MinMaxVector3& zone, float speed)
    : _backing(backing), _currentZone(zone), _currentSpeed(speed), _oldPosition(backing.transform().localPosition()) {}

// Only stores the values, which Fly reads when it starts a curve; the curve in progress keeps its
// end and its speed.
void SingleBeeInit::SetIrritationData(const MinMaxVector3& zone, float speed) {
    _currentZone = zone;
    _currentSpeed = speed;
}

void SingleBeeInit::Fly() {
    // A bee that may not move, or that has gone, stays where it is; nothing starts it again.
    if (!_backing || _currentSpeed <= 0) {
        return;
    }
    // No start point is passed, so a bee sent to another zone flies there from where it is.
    const Vector3 end = _currentZone.Random();
    const Vector3 firstControl = _currentZone.Random();
    const Vector3 secondControl = _currentZone.Random();
    _destination = end;
    // The tween is a member of this object, so a callback holding a shared_ptr would make the bee
    // keep itself alive.
    const std::weak_ptr<SingleBeeInit> weak = weak_from_this();
    // The curve ends with the bee, and so does the next one that its end would start.
    _flight = engine::tweenLocalCurve(_backing->transform(), firstControl, secondControl, end, _currentSpeed)
                  .ease(engine::EaseKind::Linear)
                  .linkTo(_backing->sceneObject())
                  .onComplete([weak] {
                      if (const auto self = weak.lock()) {
                          self->Fly();
                      }
                  });
}

// Compares x with the last frame's and writes the scale only on a change of direction. Going from
// x 2.0 to 1.8 sets the x scale to -1 once; further steps left, or a purely vertical one, change
// nothing.
void SingleBeeInit::Face() {
    if (!_backing) {
        return;
    }
    Transform& transform = _backing->transform();
    const Vector3 position = transform.localPosition();
    if (position.x < _oldPosition.x && !_isToTheLeft) {
        transform.setLocalScale({-1, 1, 1});
        _isToTheLeft = true;
    } else if (position.x > _oldPosition.x && _isToTheLeft) {
        transform.setLocalScale({1, 1, 1});
        _isToTheLeft = false;
    }
    _oldPosition = position;
}

// The swarm

void BeeMovementController::describe(TypeBuilder<BeeMovementController>& type) {
    type.base<Component>();
    type.field("_defaultSpeed", &BeeMovementController::_defaultSpeed);
    type.field("_irritatedSpeed", &BeeMovementController::_irritatedSpeed);
    type.field("_defaultZone", &BeeMovementController::_defaultZone);
    type.field("_irritatedZone", &BeeMovementController::_irritatedZone);
    type.field("_bee", &BeeMovementController::_bee).notNull();
    type.field("_root", &BeeMovementController::_root).notNull();
}

// The caller must hold the result: the coroutine gets only a weak pointer, and stops making bees
// once that no longer locks.
std::shared_ptr<BeeMovementControllerInit> BeeMovementController::Initialize(int beeCount) {
    auto init = std::make_shared<BeeMovementControllerInit>(*this);
    const std::weak_ptr<BeeMovementControllerInit> weak = init;
    init->_watchDestruction = lifetime().onCancel([weak] {
        if (const auto controller = weak.lock()) {
            controller->_isDestroyed = true;
        }
    });
    CreateBees(init, beeCount).forget();
    return init;
}

Task<> BeeMovementController::CreateBees(std::weak_ptr<BeeMovementControllerInit> init, int beeCount) {
    if (beeCount <= 0) {
        co_return;
    }
    // Spreads the bees over less than a second: 4 bees give 1/5, so they appear at about 0, 0.2,
    // 0.4 and 0.6 s. The cast keeps the division from being a whole-number one.
    const float delaySeconds = 1.f / static_cast<float>(beeCount + 1);
    // Waiting on the component's life ends the making of bees with it.
    const CancellationToken token = lifetime();
    for (int counter = 0; counter < beeCount; ++counter) {
        {
            // Everything is checked again after each wait. The inner braces release this
            // shared_ptr before the wait, so that the suspended coroutine does not keep the
            // controller alive.
            const auto controller = init.lock();
            if (!controller || controller->_isDestroyed || !_bee || !_root) {
                co_return;
            }
            SingleBee& bee = engine::instantiate(*_bee, {.parent = &_root->sceneObject()});
            bee.transform().setLocalPosition({0, 0, 0});
            // Reads the controller's present values, so a bee made after the hive was opened
            // starts out irritated.
            controller->_bees.push_back(
                SingleBeeInit::Initialize(bee, controller->_currentZone, controller->_currentSpeed));
        }
        co_await engine::delay(delaySeconds, Clock::Game, token);
    }
}

BeeMovementControllerInit::BeeMovementControllerInit(BeeMovementController& backing)
    : _backing(backing), _currentZone(backing._defaultZone), _currentSpeed(backing._defaultSpeed) {}

// Stores the choice as well as passing it on, because bees may still be in the making when the
// hive is tapped.
void BeeMovementControllerInit::SetBeesIrritated(bool areIrritated) {
    if (!_backing) {
        return;
    }
    _currentZone = areIrritated ? _backing->_irritatedZone : _backing->_defaultZone;
    _currentSpeed = areIrritated ? _backing->_irritatedSpeed : _backing->_defaultSpeed;
    for (const std::shared_ptr<SingleBeeInit>& bee : _bees) {
        bee->SetIrritationData(_currentZone, _currentSpeed);
    }
}

// The hive

void BeeHiveBuilding::describe(TypeBuilder<BeeHiveBuilding>& type) {
    type.base<InteractableObjectBase>();
    type.field("_beeMovementController", &BeeHiveBuilding::_beeMovementController).notNull();
    type.field("_beeCount", &BeeHiveBuilding::_beeCount);
    type.field("_openedLid", &BeeHiveBuilding::_openedLid).notNull();
    type.field("_closedLid", &BeeHiveBuilding::_closedLid).notNull();
    type.field("_honeySpawner", &BeeHiveBuilding::_honeySpawner).notNull();
    type.field("_collider", &BeeHiveBuilding::_collider).notNull();
}

Owned<InteractableObjectBaseInit> BeeHiveBuilding::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<BeeHiveBuildingInit>(*this, args);
}

BeeHiveBuildingInit::BeeHiveBuildingInit(BeeHiveBuilding& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    // Without a controller the pointer stays null, and a tap moves only the hive's own parts.
    if (backing._beeMovementController) {
        _beeMovementController = backing._beeMovementController->Initialize(backing._beeCount);
    }
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

BeeHiveBuildingInit::~BeeHiveBuildingInit() = default;

void BeeHiveBuildingInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // The base post-load finishes the colliders' set-up and gives the hive its place in the draw order.
    InteractableObjectBaseInit::PostLoad(commonArgs);
    // Brings the scene objects in line with _isOpened, which starts as false.
    UpdateState(false);
}

// Changes the scene objects only; the caller keeps _isOpened in step. Each part is optional, and
// the collider moves up by one unit while the hive is open.
void BeeHiveBuildingInit::UpdateState(bool isOpened) {
    const BeeHiveBuilding& hive = *_backing;
    if (hive._openedLid) {
        hive._openedLid->setActive(isOpened);
    }
    if (hive._closedLid) {
        hive._closedLid->setActive(!isOpened);
    }
    if (hive._collider) {
        hive._collider->setOffset(isOpened ? Vector2(0, 1) : Vector2(0, 0));
    }
    if (hive._honeySpawner) {
        hive._honeySpawner->setActive(isOpened);
    }
}

void BeeHiveBuildingInit::SetBlockedState(const std::string& objectId, bool blocked) {
    Log::Error(format("BeeHiveBuilding: IClickable.SetBlockedState is not implemented! objectId: {}, blocked: {}",
                      objectId, blocked));
}

// The set is static because a reference to it is returned and must outlive the call.
const std::set<std::string>& BeeHiveBuildingInit::blockers() const {
    static const std::set<std::string> none;
    return none;
}

// Waits for nothing, so the lid and the bees change within one run of the task, and there are no
// running actions to report.
Task<bool> BeeHiveBuildingInit::InvokeAction(TriggerActionsParams, ClickOptions) {
    _isOpened = !_isOpened;
    UpdateState(_isOpened);
    if (_beeMovementController) {
        _beeMovementController->SetBeesIrritated(_isOpened);
    }
    co_return true;
}

SaveDataPtr BeeHiveBuildingInit::CreateSaveData() const {
    return makeShared<EmptySceneObjectSaveData>(objectLocation());
}

} // namespace dv::game
