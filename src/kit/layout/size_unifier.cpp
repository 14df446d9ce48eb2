/*
 * Reads the size and pivot of a source rectangle and pushes them outward through `UpdateWithSize`:
 * to sprites and colliders, then to linked unifiers, which do the same for their own targets, and
 * last to particle limits and shapes. Particle systems may be restarted, so this happens only when
 * a figure changes. Enabling and disabling also keeps an application-wide reactive set of unifiers
 * current, which `allStatic` hands out.
 */
#include "kit/layout/size_unifier.h"

#include "core/async/task.h"
#include "core/reactive/rx_ref.h"
#include "core/types/type_builder.h"
#include "engine/collision/box_collider.h"
#include "engine/loop/application.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace dv::kit {

namespace {

struct EnabledUnifiers {
    RxRef<RectTransformSizeUnifier::Set> all;
};

// Switching the object off and on makes a system that plays on enable start over, so the new
// figures must be set before this call.
void restartIfAutomatic(ParticleSystem& system) {
    if (system.emission().playOnEnable) {
        system.sceneObject().setActive(false);
        system.sceneObject().setActive(true);
    }
}

} // namespace

void RectTransformSizeUnifier::ParticleSystemMaxCount::describe(TypeBuilder<ParticleSystemMaxCount>& type) {
    type.field("_particleSystem", &ParticleSystemMaxCount::_particleSystem).notNull();
    type.field("_areaMulti", &ParticleSystemMaxCount::_areaMulti);
}

void RectTransformSizeUnifier::ParticleSystemMaxCount::UpdateCount(Vector2 size) const {
    // Rounded up: 1.5 by 1.5 with a factor of 1 is 2.25, which gives 3.
    const int count = CeilToInt(size.x * size.y * _areaMulti);
    // `exchange` stores the new limit and returns the old one, so an unchanged limit does not
    // restart the system at each update.
    if (std::exchange(_particleSystem->emission().maxCount, count) != count) {
        restartIfAutomatic(*_particleSystem);
    }
}

void RectTransformSizeUnifier::describe(TypeBuilder<RectTransformSizeUnifier>& type) {
    using Self = RectTransformSizeUnifier;
    type.base<Component>();
    type.field("_rectTransform", &Self::_rectTransform);
    type.field("_linkedUnifiers", &Self::_linkedUnifiers);
    type.field("_spriteRenderers", &Self::_spriteRenderers).notNull();
    type.field("_boxColliders", &Self::_boxColliders).notNull();
    type.field("_shapeModules", &Self::_shapeModules).notNull();
    type.field("_particleSystemMaxCounts", &Self::_particleSystemMaxCounts);
    type.field("_shapeModulePadding", &Self::_shapeModulePadding);
    type.field("_interactableBottomOffsetCalculation", &Self::_interactableBottomOffsetCalculation);
    type.field("_updateInteractableObjectSortingDataSize", &Self::_updateInteractableObjectSortingDataSize);
    type.field("_keepRunningInPlayMode", &Self::_keepRunningInPlayMode);
}

RxVal<RectTransformSizeUnifier::Set> RectTransformSizeUnifier::allStatic() {
    return app().local<EnabledUnifiers>().all;
}

void RectTransformSizeUnifier::setListed(bool isListed) {
    const RxRef<Set> all = app().local<EnabledUnifiers>().all;
    Set unifiers = all.value();
    if (isListed) {
        unifiers.insert(this);
    } else {
        unifiers.erase(this);
    }
    all.setValue(std::move(unifiers));
}

void RectTransformSizeUnifier::onUpdate() {
    UpdateWithSize(source().size(), source().pivot());
    if (!_keepRunningInPlayMode) {
        destroy();
    }
}

void RectTransformSizeUnifier::UpdateWithSize(Vector2 size, Vector2 pivot) {
    // If A and B list each other, B finds this flag raised on A and skips it, which ends the
    // recursion. `Finally` lowers it even after an exception.
    _isUpdating = true;
    const Finally done([this] { _isUpdating = false; });

    _prevPivot = pivot;
    _prevSize = size;
    if (!_spriteRenderers) {
        const auto found = sceneObject().componentsInChildren<SpriteRenderer>();
        _spriteRenderers.emplace(found.begin(), found.end());
    }
    for (const Handle<SpriteRenderer>& renderer : *_spriteRenderers) {
        renderer->setSize(size);
    }
    for (const Handle<BoxCollider>& collider : _boxColliders) {
        collider->setSize(size);
        // Moves the box from the pivot to the rectangle's centre: 4 by 2 with pivot (0, 0.5) gives
        // (2, 0).
        collider->setOffset(size * (0.5f - pivot));
    }
    for (const Handle<RectTransformSizeUnifier>& linked : _linkedUnifiers) {
        // Unifiers may list each other.
        if (linked && !linked->_isUpdating) {
            // The linked source is resized too, else a linked unifier that keeps running would
            // apply its old size again in its own update.
            linked->source().setSize(size);
            linked->UpdateWithSize(size, pivot);
        }
    }
    for (const ParticleSystemMaxCount& limit : _particleSystemMaxCounts) {
        limit.UpdateCount(size);
    }
    for (const Handle<ParticleSystem>& system : _shapeModules) {
        fitShape(*system, size);
    }
}

void RectTransformSizeUnifier::fitShape(ParticleSystem& system, Vector2 size) const {
    ParticleShape& shape = system.shape();
    // Padding comes off both sides: 10 by 6 with 0.5 leaves 9 by 5.
    const Vector2 wanted = size - 2 * _shapeModulePadding;
    if (shape.kind == ParticleShape::Kind::Box && SqrMagnitude(wanted - shape.size) >= 1e-10f) {
        shape.size = wanted;
        restartIfAutomatic(system);
    }
}

} // namespace dv::kit
