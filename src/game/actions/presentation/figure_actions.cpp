/*
 * Actions that act on a spine character: fire an animation trigger, write a bool or enum variable,
 * play a voice or an emotion for a while, or spawn particles in front of a body part. An effect
 * struct holds the serialized fields and an apply that does the work; the nearly empty classes
 * further down join it to a character base, so one effect can serve two actions. Triggers, voices
 * and emotions are skipped in an immediate run, while variables are still written. The particle
 * action works out a point and a depth, then leaves the spawning to SpawnParticleStatic.
 */
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "game/actions/character_action.h"
#include "game/actions/presentation/particle_actions.h"
#include "game/clothing/body_part.h"
#include "game/emotions/emotion.h"
#include "game/poses/character_runtime.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {
namespace {

struct FireTrigger : CharacterEffect {
    static void describeEffect(auto& type) { type.field("_trigger", &FireTrigger::trigger); }

    void apply(SpineCharacter& character, const ActionRun& run) const {
        // An immediate run sends no trigger, unlike the variable effects below, which have no such
        // test.
        if (!run.isImmediate) {
            character.OnTrigger(trigger);
        }
    }

    TovoAnimationTrigger trigger;
};

struct SetBoolVariable : CharacterEffect {
    static void describeEffect(auto& type) {
        type.field("_bool", &SetBoolVariable::variable);
        type.field("_value", &SetBoolVariable::value);
    }

    // The run is not consulted, so the variable ends up with the same value whether or not the run
    // is immediate.
    void apply(SpineCharacter& character, const ActionRun&) const { character.SetBool(variable.asset, value); }

    TovoSpineBoolSerialized variable;
    bool value = false;
};

struct SetEnumVariable : CharacterEffect {
    static void describeEffect(auto& type) { type.field("_enum", &SetEnumVariable::value); }

    void apply(SpineCharacter& character, const ActionRun&) const { character.SetEnum(value.enumCase()); }

    TovoSpineEnumCase value;
};

struct Speak : CharacterEffect {
    static void describeEffect(auto& type) {
        type.field("_soundType", &Speak::soundType);
        type.field("_duration", &Speak::duration);
        type.field("_loop", &Speak::loop);
    }

    void apply(SpineCharacter& character, const ActionRun& run) const {
        // A character without an emotion controller is passed over without a log.
        if (const auto controller = character.emotions(); controller && !run.isImmediate) {
            controller->PlayTempVoiceSound(soundType, duration, loop);
        }
    }

    SpineCharacterVoicesAsset::SoundType soundType = SpineCharacterVoicesAsset::SoundType::Positive;
    float duration = 0;
    bool loop = false;
};

struct ShowEmotionOnce : CharacterEffect {
    // apply dereferences the emotion without testing it, so it relies on the field being set.
    static void describeEffect(auto& type) { type.field("_emotion", &ShowEmotionOnce::emotion).notNull(); }

    void apply(SpineCharacter& character, const ActionRun& run) const {
        if (const auto controller = character.emotions(); controller && !run.isImmediate) {
            controller->PlayTemporaryEmotion(*emotion);
        }
    }

    Handle<TovoSpineCharacterEmotion> emotion;
};

class SpineAnimationTrigger final : public ForNamedCharacter<FireTrigger> {};
class SpineAnimationTriggerForThis final : public ForThisCharacter<FireTrigger> {};
class SpineAnimationBool final : public ForNamedCharacter<SetBoolVariable> {};
class SpineAnimationBoolForThis final : public ForThisCharacter<SetBoolVariable> {};
class SpineAnimationEnum final : public ForNamedCharacter<SetEnumVariable> {};
class SpineAnimationEnumForThis final : public ForThisCharacter<SetEnumVariable> {};
class PlayVoiceTemporarily final : public ForThisCharacter<Speak> {};

class PlayEmotionTemporarilyForThis final : public ForThisCharacter<ShowEmotionOnce> {
public:
    // The emotion is a field of ShowEmotionOnce, reached through the base template.
    AnyHandle ObjectForLogging() const override { return emotion; }
};

/// In front of the character and of all that it carries.
class SpawnParticlesAtSpineCharacterBodyPart final : public TriggeredActionWithSpineCharacter, public ParticleSpawn {
public:
    static void describe(TypeBuilder<SpawnParticlesAtSpineCharacterBodyPart>& type) {
        using Self = SpawnParticlesAtSpineCharacterBodyPart;
        type.base<TriggeredActionWithSpineCharacter>();
        type.field("_particleSystemPrefab", &Self::particleSystemPrefab).notNull();
        type.field("_bodyPart", &Self::_bodyPart);
        type.field("_offset", &Self::offset);
        describeSpawn(type);
        type.field("_useColorFromCode", &Self::useColorFromCode);
    }

    AnyHandle ObjectForLogging() const override { return particleSystemPrefab; }

private:
    Task<> PlayAction_CallFromBaseOnly(Handle<SpineCharacter> target, ActionRun run) override {
        const Handle<BodyPart> part = _bodyPart.GetBodyPart(*target);
        // A missing part, or a part without a forwarder, ends the action with nothing spawned.
        if (!part || !part->triggerForwarder()) {
            return {};
        }
        const Vector3 place = part->triggerForwarder()->transform().position();
        // Passing a position instead of an object gives makeCopy no parent to attach to, so the
        // copy does not follow the body part. x and y come from the part and z from the front of
        // the character: a part at (2, 3, 5) with a front of -1 gives (2, 3, -1). The part's own z
        // is kept when no front is found. The spawn offset is added later, on top of this point.
        return SpawnParticleStatic(ActionTarget::Left(WithZ(place, frontOf(*target).GetOrElse(place.z))), *this, run);
    }

    static Option<float> frontOf(const SpineCharacter& character) {
        // The init also covers what the character carries; the renderers are measured when there
        // is none.
        if (const auto init = character.interactableObjectInit()) {
            return init->FindMinZAfterAllObjectsInsideOfIt();
        }
        Option<float> front;
        const SceneObject& root = character.rootTransform().sceneObject();
        for (const Renderer* renderer : root.componentsInChildren<Renderer>(Inactive::Include)) {
            const float z = renderer->bounds().min().z;
            // The first renderer is compared with itself, so no starting value is needed: least z
            // values of 4, -1 and 2 take front through 4, -1 and -1. Without renderers it stays
            // empty.
            front = std::min(front.GetOrElse(z), z);
        }
        return front;
    }

    TovoSpineBodyPartTag _bodyPart;
};

} // namespace

void registerFigureActions(TypeRegistry& types) {
    addActions<SpineAnimationTrigger, SpineAnimationTriggerForThis, SpineAnimationBool, SpineAnimationBoolForThis,
               SpineAnimationEnum, SpineAnimationEnumForThis, PlayVoiceTemporarily, PlayEmotionTemporarilyForThis,
               SpawnParticlesAtSpineCharacterBodyPart>(types);
}

} // namespace dv::game
