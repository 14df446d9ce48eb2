#pragma once

// The particle of the menu as it shows on the HUD's canvas: an authored copy of a small picture that flies between
// the tapped icon and the character, with actions at its start and at its landing.

#include "game/actions/triggered_actions.h"
#include "game/emotions_menu/particle_flight.h"
#include "game/figures/forward.h"
#include "kit/tweening/serialized_ease.h"

namespace dv::engine {
class Canvas;
class Texture;
class UiRect;
} // namespace dv::engine

namespace dv::game {

/// An icon's picture: a sprite, or a rendered texture.
struct IconPicture {
    Handle<Sprite> sprite;
    Handle<engine::Texture> texture;

    bool isTexture() const { return static_cast<bool>(texture); }
};

/// How the particle looks and moves, authored with the menu.
struct ParticleData {
    static void describe(TypeBuilder<ParticleData>& type);

    /// A UI object with a rectangle, and among its children an image, a raw image, or both.
    Handle<SceneObject> _particleTemplate;
    SerializedEaseV2 _ease;
    Duration _duration = Duration(0.5f);
    SerializedEaseV2 _scaleEase;
    TriggeredActionsWithTarget _particleLandingActions;
    TriggeredActionsWithTarget _particleSpawnActions;
    TriggeredActionsWithTarget _particleLandingInMenuActions;
    float _startScale = 1;
    float _endScale = 1;

    TriggeredActionsWithTarget& particleLandingActions() { return _particleLandingActions; }
    TriggeredActionsWithTarget& particleSpawnActions() { return _particleSpawnActions; }
    TriggeredActionsWithTarget& particleLandingInMenuActions() { return _particleLandingInMenuActions; }
};

/// What one flight needs besides the authored data.
struct MenuParticleSpawn {
    /// What the particle flies to or from; none when the character has no transform.
    Option<MovableAbstraction> characterTr;
    /// Whether the character or held thing is still there. The menu's own end is checked as well.
    std::function<bool()> targetIsThere;
    Handle<engine::UiRect> buttonRt;
    IconPicture icon;
    bool towardsCharacter = true;
    /// Of the menu's particle data, which outlives every flight.
    TriggeredActionsWithTarget* particleLandingActions = nullptr;
};

/// The one particle of a menu that may be in flight, shown on its canvas and stepped by the menu's frame.
class EmotionsMenuParticles {
public:
    /// `canvas` may be null, as in a menu that lies under no canvas: then particles fly under `fallbackParent`.
    EmotionsMenuParticles(ParticleData& data, Handle<engine::Canvas> canvas, Handle<SceneObject> fallbackParent,
                          Handle<const PostLoadInitCommonArgs> commonArgs);
    /// A flight in the air is cut off, and what waited for it learns that the menu is gone.
    ~EmotionsMenuParticles();
    EmotionsMenuParticles(const EmotionsMenuParticles&) = delete;
    EmotionsMenuParticles& operator=(const EmotionsMenuParticles&) = delete;

    /// Cuts off the flight before. A flight that cannot start logs why and completes at once with `CutShort`, so
    /// that what it stands for happens now.
    Future<FlightResult> Spawn(MenuParticleSpawn spawn);
    void Update(float deltaTime);

    /// False from the menu's end on: what waits for a flight then does nothing.
    std::shared_ptr<const bool> alive() const { return _alive; }
    bool isFlying() const { return _flight.isFlying(); }
    /// The particle's object while one flies.
    Handle<SceneObject> particle() const { return _particle; }

private:
    Vector3 canvasPointOfWorld(Vector3 world) const;
    Vector3 canvasPointOfButton(const engine::UiRect& buttonRt) const;
    void showPicture(SceneObject& particle, const IconPicture& icon) const;

    ParticleData& _data;
    Handle<engine::Canvas> _canvas;
    Handle<SceneObject> _fallbackParent;
    Handle<const PostLoadInitCommonArgs> _commonArgs;
    std::shared_ptr<bool> _alive;
    SingleFlyingParticle _flight;
    Handle<SceneObject> _particle;
};

} // namespace dv::game
