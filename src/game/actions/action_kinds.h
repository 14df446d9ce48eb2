#pragma once

// What the kinds of action have in common. The kinds themselves are reached only through authored data, so each lives
// in the source file of its family, in world/ or presentation/. docs/authoring/actions.md lists them all.

#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/actions/triggered_action.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"

namespace dv::game {

/// Gives each of these kinds its own class name in authored data.
template <class... Kinds>
void addActions(TypeRegistry& types) {
    (types.add<Kinds>(shortTypeName(typeid(Kinds))), ...);
}

Vector3 positionOf(const ActionTarget& target);
/// Empty for a place.
AnyHandle contextOf(const ActionTarget& target);
std::string pathOf(const InteractableObjectBaseInit& init);

/// The holder's object; empty, after the registry's error, when it is not registered.
Handle<InteractableObjectBaseInit> registeredObject(const InteractableObjectHolder& holder, const ActionRun& run);
/// The object that the target stands for; empty, after an error, when it stands for none.
Handle<InteractableObjectBaseInit> registeredObject(const ActionTarget& target, const ActionRun& run);

/// The fall of an object that an action has made or freed: with or without a draggable, and never into the drawer.
bool letFall(InteractableObjectBaseInit& init, bool immediately);

/// Works on the object's property `A`, if it has one.
template <class A>
class TriggeredActionWithInteractableObjectBaseInitProperty : public TriggeredActionWithInteractableObjectBaseInit {
public:
    virtual Task<> PlayAction_CallFromBaseOnly2(Handle<A> target, ActionRun run) = 0;

protected:
    Task<> PlayAction_CallFromBaseOnly(Handle<InteractableObjectBaseInit> target, ActionRun run) final {
        const Handle<A> property = target->GetProperty<A>();
        return property ? PlayAction_CallFromBaseOnly2(property, std::move(run)) : Task<>();
    }
};

/// Empty when all the lists are.
AnyHandle firstOf(const auto&... lists) {
    AnyHandle first;
    (void)(... || (!lists.empty() && (first = lists.front(), true)));
    return first;
}

} // namespace dv::game
