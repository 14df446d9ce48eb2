/*
 * Turns a request for a flight into a visible object on the canvas and moves it until it lands or
 * is cut short. A spawn first ends the flight before it, then copies the template, converts both
 * end points into the parent's local space and hands timing and completion to the flight object.
 * Each later update steps that flight and copies its position and scale to the particle. The
 * returned future also drives cleanup: its completion destroys the particle.
 */
#include "game/emotions_menu/particle_data.h"

#include "core/types/type_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace dv::game {

void ParticleData::describe(TypeBuilder<ParticleData>& type) {
    type.field("_particleTemplate", &ParticleData::_particleTemplate);
    type.field("_ease", &ParticleData::_ease);
    type.field("_duration", &ParticleData::_duration);
    type.field("_scaleEase", &ParticleData::_scaleEase);
    type.field("_particleLandingActions", &ParticleData::_particleLandingActions);
    type.field("_particleSpawnActions", &ParticleData::_particleSpawnActions);
    type.field("_particleLandingInMenuActions", &ParticleData::_particleLandingInMenuActions);
    type.field("_startScale", &ParticleData::_startScale);
    type.field("_endScale", &ParticleData::_endScale);
}

namespace {

// The two eases are read through a reference at each call, so the data must outlive the flight.
// Duration and scales are copied here, so changing them later has no effect on a flight object
// already built.
ParticleFlightSettings settingsOf(ParticleData& data) {
    return {.duration = data._duration.totalSeconds(),
            .ease = [&data](float t) { return data._ease(t); },
            .scaleEase = [&data](float t) { return data._scaleEase(t); },
            .startScale = data._startScale,
            .endScale = data._endScale};
}

void destroyIfThere(const Handle<SceneObject>& particle) {
    if (particle) {
        particle->destroy();
    }
}

} // namespace

EmotionsMenuParticles::EmotionsMenuParticles(ParticleData& data, Handle<engine::Canvas> canvas,
                                             Handle<SceneObject> fallbackParent,
                                             Handle<const PostLoadInitCommonArgs> commonArgs)
    : _data(data),
      _canvas(canvas),
      _fallbackParent(fallbackParent),
      _commonArgs(commonArgs),
      _alive(std::make_shared<bool>(true)),
      _flight(settingsOf(data)) {}

EmotionsMenuParticles::~EmotionsMenuParticles() {
    *_alive = false;
    _flight.Dispose();
    destroyIfThere(_particle);
}

// Goes from world to viewport through the main camera, then scales by the canvas size and drops
// the depth. Without a camera or a canvas rectangle the result is the zero point.
Vector3 EmotionsMenuParticles::canvasPointOfWorld(Vector3 world) const {
    const Handle<Camera> camera = Camera::main();
    const engine::UiRect* canvasRect = _canvas ? _canvas->sceneObject().component<engine::UiRect>() : nullptr;
    if (!camera || !canvasRect) {
        return {};
    }
    const Vector3 viewport = camera->worldToViewport(world);
    return Vector3(ViewportToCanvas(Vector2(viewport), canvasRect->size()), 0);
}

Vector3 EmotionsMenuParticles::canvasPointOfButton(const engine::UiRect& buttonRt) const {
    // Uses the same parent order as the spawn, canvas first, so the point fits the particle's
    // local position.
    const Transform* space =
        _canvas ? &_canvas->transform() : (_fallbackParent ? &_fallbackParent->transform() : nullptr);
    const Vector3 world = buttonRt.transform().position();
    return space ? space->inverseTransformPoint(world) : world;
}

void EmotionsMenuParticles::showPicture(SceneObject& particle, const IconPicture& icon) const {
    // Only one of the two images stays active, depending on the kind of picture. The search
    // includes inactive objects, as the template may have either one switched off.
    if (auto* image = particle.componentInChildren<engine::UiImage>(Inactive::Include)) {
        image->sceneObject().setActive(!icon.isTexture());
        image->setSprite(icon.sprite);
    }
    if (auto* raw = particle.componentInChildren<engine::RawImage>(Inactive::Include)) {
        raw->sceneObject().setActive(icon.isTexture());
        raw->setTexture(icon.texture);
    }
}

Future<FlightResult> EmotionsMenuParticles::Spawn(MenuParticleSpawn spawn) {
    _flight.Dispose();
    // The member is emptied before any check below, so a failed spawn leaves no old particle
    // behind in it.
    destroyIfThere(std::exchange(_particle, {}));

    const auto failed = [] {
        Log::Error("Emotion particle could not be spawned: set its template in the emotions menu's particle data");
        return Future<FlightResult>(FlightResult::CutShort);
    };
    if (!spawn.characterTr || !*spawn.characterTr) {
        Log::Error("Can't spawn the emotion particle: the character's transform is missing");
        return failed();
    }
    SceneObject* parent = _canvas ? &_canvas->sceneObject() : _fallbackParent.get();
    if (!_data._particleTemplate || !parent || !spawn.buttonRt) {
        return failed();
    }
    SceneObject& particle = engine::instantiate(*_data._particleTemplate, {.parent = parent});
    // The copy already hangs under the parent here, so it has to be destroyed before giving up.
    if (!particle.component<engine::UiRect>()) {
        particle.destroy();
        return failed();
    }
    particle.setActive(true);
    _particle = Handle(particle);

    // Copied because the landing callback runs after the spawn request is gone. The flight's end
    // point is fixed now, while the landing actions read the target's position again when they
    // start.
    const MovableAbstraction target = *spawn.characterTr;
    const TriggerActionsParams params = _commonArgs ? TriggerActionsParams(*_commonArgs) : TriggerActionsParams();
    // Nothing waits for these actions; the flight starts regardless of how long they take.
    _data._particleSpawnActions.InvokeAction(ActionTarget::Left(target.position3D()), params).forget();

    const Vector3 buttonPoint = canvasPointOfButton(*spawn.buttonRt);
    const Vector3 characterPoint = canvasPointOfWorld(target.position3D());
    const Vector3 start = spawn.towardsCharacter ? buttonPoint : characterPoint;
    const Vector3 end = spawn.towardsCharacter ? characterPoint : buttonPoint;
    showPicture(particle, spawn.icon);
    particle.transform().setLocalPosition(start);
    // Set at once, since the next scale comes only with an update and the template's own scale
    // would show until then.
    particle.transform().setLocalScale(Vector3(_data._startScale));

    const Handle<SceneObject> particleHandle = _particle;
    TriggeredActionsWithTarget* landingActions = spawn.particleLandingActions;
    ParticleFlight flight{
        .start = Vector2(start),
        .end = Vector2(end),
        .targetIsThere =
            [alive = std::weak_ptr<bool>(_alive), isThere = std::move(spawn.targetIsThere)] {
                // The weak pointer covers a flag that no longer exists, the value a menu that is
                // ending. Without a check from the caller, the target counts as there.
                const std::shared_ptr<bool> menu = alive.lock();
                return menu && *menu && (!isThere || isThere());
            },
        .landingActions = [particleHandle, landingActions, target, params]() -> Future<Unit> {
            // A particle that went with its scene lands without its actions.
            if (!particleHandle || !landingActions || !target) {
                return Future<Unit>();
            }
            return ToFuture(landingActions->InvokeAction(ActionTarget::Left(target.position3D()), params))
                .DiscardValue();
        },
    };
    const Future<FlightResult> result = _flight.Spawn(std::move(flight));
    // Captures this flight's own handle rather than the member, which may hold a newer particle by
    // then.
    result.nowAndOnComplete([particleHandle](const Option<FlightResult>& done) {
        if (done) {
            destroyIfThere(particleHandle);
        }
    });
    return result;
}

void EmotionsMenuParticles::Update(float deltaTime) {
    if (!_flight.isFlying()) {
        return;
    }
    _flight.Update(deltaTime);
    // Asked again because the step above may have ended the flight, and its completion destroys
    // the particle.
    if (_particle && _flight.isFlying()) {
        const Vector2 position = _flight.position();
        _particle->transform().setLocalPosition(Vector3(position, 0));
        _particle->transform().setLocalScale(Vector3(_flight.scale()));
    }
}

} // namespace dv::game
