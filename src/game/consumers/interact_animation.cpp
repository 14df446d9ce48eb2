#include "game/consumers/interact_animation.h"

#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/body.h"
#include "engine/collision/collider.h"
#include "engine/loop/application.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/objects/interactable_object_holder.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

/// Fewer than this many seconds after a change of direction, the picture glides; then it jumps to its goal.
constexpr float JUMP_AFTER = 0.2f;
// Tolerance for both distance and scale within which a returning picture counts as home.
constexpr float ARRIVED = 0.01f;

// Inactive children are searched too, since a part left there could start working once its object
// is switched on.
template <class T>
void removeAll(SceneObject& object) {
    for (T* component : object.componentsInChildren<T>(Inactive::Include)) {
        component->destroyNow();
    }
}

// Lands exactly on the goal once it is within a step, so it never swings past: with goal 1 and
// step 0.2, 0.5 becomes 0.7, and 0.9 becomes 1.
float towards(float value, float goal, float step) {
    return std::abs(goal - value) <= step ? goal : value + (goal > value ? step : -step);
}

} // namespace

void ConsumerInteractAnimation::describe(TypeBuilder<ConsumerInteractAnimation>& type) {
    type.field("_targetPosition", &ConsumerInteractAnimation::_targetPosition);
    type.field("_targetScale", &ConsumerInteractAnimation::_targetScale);
    type.field("_step", &ConsumerInteractAnimation::_step);
}

ConsumerInteractAnimationInit::ConsumerInteractAnimationInit(const ConsumerInteractAnimation& setting,
                                                             SceneObject& hovering,
                                                             Handle<InteractableObjectBaseInit> key,
                                                             ConsumerInteractAnimation::Running& running)
    : _setting(setting), _hovering(hovering), _key(key), _running(&running) {
    // The picture is made before it wakes, without what would register it, answer touches or meet other things.
    Owned<SceneObject> detached = cloneDetached(hovering);
    removeAll<InteractableObjectHolder>(*detached);
    removeAll<TriggerForwarder>(*detached);
    removeAll<Collider>(*detached);
    removeAll<Body>(*detached);
    // Kept far off while the real renderers are still on; it moves over the thing only after they
    // are hidden.
    detached->transform().setPosition(Vector3(1000, 1000, 1000));
    detached->transform().setRotation(hovering.transform().rotation());
    // The clone has no parent to scale it, so it takes the world scale to look the same size.
    detached->transform().setLocalScale(hovering.transform().lossyScale());
    SceneObject& copy = hovering.scene() ? hovering.scene()->adopt(std::move(detached)) : *detached.release();
    _copy = copy;

    for (engine::Renderer* renderer : hovering.componentsInChildren<engine::Renderer>()) {
        const Handle<engine::Renderer> handle(*renderer);
        // Each renderer is noted once. A second entry would record the false set just below, and
        // Kill would then leave the renderer hidden.
        if (std::ranges::none_of(_renderers, [&](const auto& entry) { return entry.first == handle; })) {
            _renderers.emplace_back(handle, renderer->isEnabled());
            renderer->setEnabled(false);
        }
    }
    copy.transform().setPosition(hovering.transform().position());
    _animDispose = kit::ASync::EveryFrame([self = Handle(this)] { return self && self->stepFrame(); });
}

ConsumerInteractAnimationInit::~ConsumerInteractAnimationInit() = default;

// Like Exit, only sets the direction and restarts the clock for the jump. The picture carries on
// from wherever it is, so a quick change of mind does not make it start over.
void ConsumerInteractAnimationInit::Enter() {
    _entered = true;
    _lastTransitionChangeTime = clocks().gameTime();
}

void ConsumerInteractAnimationInit::Exit() {
    _entered = false;
    _lastTransitionChangeTime = clocks().gameTime();
}

// Returns whether to go on with the next frame. After Kill it has to return without touching a
// member, since the animation may have been destroyed.
bool ConsumerInteractAnimationInit::stepFrame() {
    if (!_hovering) {
        // The thing is gone: its picture goes too, and so does the consumer's entry.
        Kill();
        return false;
    }
    if (!_copy) {
        return false;
    }
    const float now = clocks().gameTime();
    const float dt = clocks().deltaTime();
    // True for the one frame that crosses the 0.2 s mark. With frames of 0.02 s, 0.21 s after a
    // change it holds, as the frame before was at 0.19 s; at 0.23 s it no longer does.
    const bool jump =
        now - _lastTransitionChangeTime >= JUMP_AFTER && now - dt - _lastTransitionChangeTime < JUMP_AFTER;
    const float step = jump ? 1000 : dt * _setting->step();
    Transform& copy = _copy->transform();
    Transform& hovering = _hovering->transform();

    // Starts true so that without a position target the scale alone decides.
    bool arrived = true;
    if (const Handle<Transform>& target = _setting->targetPosition()) {
        const Vector3 goal = _entered ? target->position() : hovering.position();
        const Vector2 from(copy.position());
        const Vector2 delta = Vector2(goal) - from;
        const float distance = glm::length(delta);
        // Taking the goal itself within a step also avoids dividing by a distance of zero.
        const Vector2 to = distance <= step ? Vector2(goal) : from + delta / distance * step;
        copy.setPosition(Vector3(to, target->position().z - 0.01f));
        // Never true while entered, so the picture waits at the target until Exit.
        arrived = !_entered && glm::length(Vector2(goal) - to) < ARRIVED;
    }
    if (const Option<float>& targetScale = _setting->targetScale()) {
        // The x scale stands for all three axes.
        const float goal = _entered ? *targetScale : hovering.localScale().x;
        const float scale = towards(copy.localScale().x, goal, step);
        copy.setLocalScale(Vector3(scale, scale, scale));
        if (!_entered && arrived && std::abs(scale - goal) < ARRIVED) {
            Kill();
            return false;
        }
    } else if (arrived) {
        // Without a scale target the position alone decides. With neither target set, the first
        // frame ends the animation, even while entered.
        Kill();
        return false;
    }
    return static_cast<bool>(_copy);
}

void ConsumerInteractAnimationInit::Kill() {
    // Makes a second call do nothing, so the renderers are restored only once.
    if (std::exchange(_killed, true)) {
        return;
    }
    _animDispose.Dispose();
    for (const auto& [renderer, enabled] : _renderers) {
        if (renderer) {
            renderer->setEnabled(enabled);
        }
    }
    if (_copy) {
        _copy->destroy();
    }
    // Last, since the entry owns this animation.
    if (_running) {
        // Held in a local because erasing the entry destroys this object. The entry is compared
        // with this first, so that another animation stored under the same key survives.
        ConsumerInteractAnimation::Running* running = std::exchange(_running, nullptr);
        if (const auto* entry = running->find(_key); entry && entry->get() == this) {
            running->erase(_key);
        }
    }
}

} // namespace dv::game
