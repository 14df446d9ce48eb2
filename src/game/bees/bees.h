#pragma once

#include "core/reactive/subject.h"
#include "core/reactive/tracker.h"
#include "core/values/min_max.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "game/clickables/clickable_interface.h"
#include "game/objects/interactable_object.h"
#include "game/objects/property.h"
#include "game/saving/save_data.h"

#include <memory>

namespace dv::engine {
class Collider;
}

namespace dv::game {

class BeeHiveBuildingInit;
class BeeMovementControllerInit;
class SingleBeeInit;

/// One bee. It tells its runtime of every frame, so that the bee can turn to face the way it flies.
class SingleBee final : public Component {
public:
    using Init = SingleBeeInit;

    static void describe(TypeBuilder<SingleBee>& type);

    Observable<Unit> onUpdateCall() const { return _onUpdateCall; }
    /// Ends with the bee.
    const ITracker& disposeTracker() const { return _disposeTracker; }

private:
    void onUpdate() override;
    void onDestroy() override;

    Subject2<Unit> _onUpdateCall;
    DisposableOneUseTracker _disposeTracker{DisposableOneUseTracker::LateUse::Expected};
};

/// A bee in flight: along one random curve after another through its box, at its speed.
class SingleBeeInit : public std::enable_shared_from_this<SingleBeeInit> {
public:
    /// The bee starts to fly at once.
    static std::shared_ptr<SingleBeeInit> Initialize(SingleBee& backing, const MinMaxVector3& zone, float speed);

    /// Takes effect from its next curve on.
    void SetIrritationData(const MinMaxVector3& zone, float speed);

    SingleBee& backing() const { return *_backing; }
    const MinMaxVector3& currentZone() const { return _currentZone; }
    float currentSpeed() const { return _currentSpeed; }
    bool isToTheLeft() const { return _isToTheLeft; }
    /// Where the curve that it flies now ends.
    Vector3 destination() const { return _destination; }

    SingleBeeInit(SingleBee& backing, const MinMaxVector3& zone, float speed);

private:
    void Fly();
    void Face();

    Handle<SingleBee> _backing;
    MinMaxVector3 _currentZone;
    float _currentSpeed;
    Vector3 _oldPosition{};
    Vector3 _destination{};
    bool _isToTheLeft = false;
    engine::Tween _flight;
};

/// Makes the hive's bees, one after another, and sends them calm or irritated about their boxes.
class BeeMovementController final : public Component {
public:
    using Init = BeeMovementControllerInit;

    static void describe(TypeBuilder<BeeMovementController>& type);

    /// Starts making the bees, without waiting for them.
    std::shared_ptr<BeeMovementControllerInit> Initialize(int beeCount);

private:
    friend class BeeMovementControllerInit;

    Task<> CreateBees(std::weak_ptr<BeeMovementControllerInit> init, int beeCount);

    float _defaultSpeed = 1;
    float _irritatedSpeed = 1;
    /// In the space of the bees' parent.
    MinMaxVector3 _defaultZone;
    MinMaxVector3 _irritatedZone;
    Handle<SingleBee> _bee;
    /// Where the bees are made.
    Handle<Transform> _root;
};

class BeeMovementControllerInit {
public:
    explicit BeeMovementControllerInit(BeeMovementController& backing);

    void SetBeesIrritated(bool areIrritated);

    const MinMaxVector3& currentZone() const { return _currentZone; }
    float currentSpeed() const { return _currentSpeed; }
    /// In the order they were made.
    const std::vector<std::shared_ptr<SingleBeeInit>>& bees() const { return _bees; }
    bool isDestroyed() const { return _isDestroyed; }

private:
    friend class BeeMovementController;

    Handle<BeeMovementController> _backing;
    MinMaxVector3 _currentZone;
    std::vector<std::shared_ptr<SingleBeeInit>> _bees;
    float _currentSpeed;
    bool _isDestroyed = false;
    CancellationRegistration _watchDestruction;
};

/// A beehive with a lid. A tap opens it, and its bees fly wider and faster while it is open; another tap closes it.
/// It keeps nothing but its place: every visit finds it closed.
class BeeHiveBuilding final : public InteractableObjectBase {
public:
    using Init = BeeHiveBuildingInit;

    static void describe(TypeBuilder<BeeHiveBuilding>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;

private:
    friend class BeeHiveBuildingInit;

    Handle<BeeMovementController> _beeMovementController;
    int _beeCount = 0;
    Handle<SceneObject> _openedLid;
    Handle<SceneObject> _closedLid;
    Handle<SceneObject> _honeySpawner;
    Handle<Collider> _collider;
};

/// Its collider need not be on its root: the hive is tapped wherever its collider is.
class BeeHiveBuildingInit final : public InteractableObjectBaseInit,
                                  public IClickable,
                                  public IAnswersTouchesOnAnyCollider {
public:
    BeeHiveBuildingInit(BeeHiveBuilding& backing, const Args& args);
    ~BeeHiveBuildingInit() override;

    /// Closes the hive; the bees are left as they are.
    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    void UpdateState(bool isOpened);

    bool isOpened() const { return _isOpened; }
    /// Null when the hive has no controller.
    BeeMovementControllerInit* beeMovementController() const { return _beeMovementController.get(); }

    bool AreTriggerActionsRunning() const override { return false; }
    void SetBlockedState(const std::string& objectId, bool blocked) override;
    const std::set<std::string>& blockers() const override;
    /// Opens a closed hive and closes an open one.
    Task<bool> InvokeAction(TriggerActionsParams args, ClickOptions options = {}) override;
    void SetToStateWithoutBeingInitialized(bool isOpened, const PostLoadInitCommonArgs& commonArgs) override {}
    bool allowClickingThroughWhenDragging() const override { return false; }

private:
    Handle<BeeHiveBuilding> _backing;
    std::shared_ptr<BeeMovementControllerInit> _beeMovementController;
    bool _isOpened = false;
};

} // namespace dv::game
