#pragma once

#include "game/actions/action_kinds.h"
#include "game/characters/character.h"

// Many things that can be done to a character come as two kinds of action. Each is written once, as an `Effect`: a
// struct with `describeEffect(TypeBuilder<T>&)` for its fields and `apply(SpineCharacter&, const ActionRun&)`.

namespace dv::game {

/// For the character that the list runs for.
template <class Effect>
class ForThisCharacter : public TriggeredActionWithSpineCharacter, public Effect {
public:
    static void describe(TypeBuilder<ForThisCharacter>& type) {
        type.template base<TriggeredActionWithSpineCharacter>();
        Effect::describeEffect(type);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(Handle<SpineCharacter> target, ActionRun run) override {
        // A run goes on after its character is gone, as when a delayed step outlives it.
        if (target) {
            Effect::apply(*target, run);
        }
        return {};
    }
};

/// For a character that the action names itself, in the field `Effect::CHARACTER_FIELD`.
template <class Effect>
class ForNamedCharacter : public TriggeredAction, public Effect {
public:
    static void describe(TypeBuilder<ForNamedCharacter>& type) {
        type.template base<TriggeredAction>();
        type.field(Effect::CHARACTER_FIELD, &ForNamedCharacter::_character).notNull();
        Effect::describeEffect(type);
    }

    AnyHandle ObjectForLogging() const override { return _character; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // The character may be gone by the time a delayed step comes to it.
        if (const Handle<SpineCharacter> character = _character ? _character->GetProperty() : nullptr) {
            Effect::apply(*character, run);
        }
        return {};
    }

    Handle<SpineCharacterForwarder> _character;
};

/// What an effect has unless it says otherwise.
struct CharacterEffect {
    static constexpr std::string_view CHARACTER_FIELD = "_spineCharacter";

    static void describeEffect(auto& /*type*/) {}
};

} // namespace dv::game
