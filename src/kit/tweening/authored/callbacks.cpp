/*
 * Registers the authored fields of the callbacks and carries out those that need more than a
 * single call. A particle callback is held to two standards: all its systems must exist for it to
 * enter a timeline, but one survivor is enough for it to fire later. The base class asks canInvoke
 * before it calls invoke, which then visits the systems one by one.
 */
#include "kit/tweening/authored/callbacks.h"

namespace dv::kit {

void ParticleSystemBase::describe(TypeBuilder<ParticleSystemBase>& type) {
    type.base<CallbackBase>();
    type.field("_particleSystems", &ParticleSystemBase::_particleSystems).nonEmpty().shortForm();
    type.field("_withChildren", &ParticleSystemBase::_withChildren);
}

bool ParticleSystemBase::isValid() const {
    return !_particleSystems.empty() &&
           std::ranges::all_of(_particleSystems, [](const auto& system) { return static_cast<bool>(system); });
}

// Stands for the whole list with its first system. canInvoke does not rely on it, so losing that
// one does not silence the rest.
Handle<Object> ParticleSystemBase::getTarget() const {
    return _particleSystems.empty() ? Handle<ParticleSystem>() : _particleSystems.front();
}

bool ParticleSystemBase::canInvoke() const {
    return std::ranges::any_of(_particleSystems, [](const auto& system) { return static_cast<bool>(system); });
}

void ParticleSystemBase::invoke() {
    for (const Handle<ParticleSystem>& system : _particleSystems) {
        // canInvoke promises one live system, not all of them, so each handle is checked before it
        // is dereferenced.
        if (system) {
            invoke(*system);
        }
    }
}

void ParticleSystemStop::describe(TypeBuilder<ParticleSystemStop>& type) {
    type.base<ParticleSystemBase>();
    type.field("_stopBehavior", &ParticleSystemStop::_stopBehavior);
}

void ChangeImageSprite::describe(TypeBuilder<ChangeImageSprite>& type) {
    type.base<CallbackBase>();
    type.field("_image", &ChangeImageSprite::_image).notNull();
    type.field("_sprite", &ChangeImageSprite::_sprite).notNull();
}

void EnableSceneObjectCallback::describe(TypeBuilder<EnableSceneObjectCallback>& type) {
    type.base<CallbackBase>();
    type.field("_sceneObject", &EnableSceneObjectCallback::_sceneObject).notNull();
    type.field("_state", &EnableSceneObjectCallback::_state);
}

void EnableSceneObjectCallback::invoke() {
    // Compares the object's own flag, and leaves an object that already has the wanted state
    // untouched.
    if (_sceneObject && _sceneObject->isActiveSelf() != _state) {
        _sceneObject->setActive(_state);
    }
}

void EnableBehaviourCallback::describe(TypeBuilder<EnableBehaviourCallback>& type) {
    type.base<CallbackBase>();
    type.field("_behaviour", &EnableBehaviourCallback::_behaviour).notNull();
    type.field("_state", &EnableBehaviourCallback::_state);
}

void EnableRendererCallback::describe(TypeBuilder<EnableRendererCallback>& type) {
    type.base<CallbackBase>();
    type.field("_renderer", &EnableRendererCallback::_renderer).notNull();
    type.field("_state", &EnableRendererCallback::_state);
}

} // namespace dv::kit
