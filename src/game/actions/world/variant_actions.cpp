/*
 * Changes which state a variant of an object shows. Two base classes find the variant, one through
 * a forwarder named in its own field and the other through the object that the list runs for, and
 * both then call change, in which a derived class picks the state. The choice is random, a step
 * that the variant makes by itself, or a step by a counter kept in the action. A variant that
 * cannot be found is logged, and change is not called.
 */
#include "core/validation/validation.h"
#include "core/values/unmatched_case.h"
#include "game/actions/action_kinds.h"
#include "game/actions/random_value.h"
#include "game/objects/type_assets.h"
#include "game/props/many_variants.h"

namespace dv::game {
namespace {

using Variant = ManyVariantsProperty::Variant;

enum class Direction { Next = 0, Previous = 1 };

/// Null when the property, which may be empty, has none of that kind.
Variant* findVariant(const Handle<ManyVariantsProperty>& property, const ManyVariantsType& kind) {
    // An empty property gives an empty span, so the loop is skipped. Variants without a type are
    // passed over, and of several of one kind the first wins. The result points at the property's
    // own variant and not at a copy, so a change through it takes effect.
    for (Variant& variant : property ? property->variants() : std::span<Variant>()) {
        if (variant.variantType() && *variant.variantType() == kind) {
            return &variant;
        }
    }
    return nullptr;
}

std::string notFoundText(const ManyVariantsType& kind, const std::string& path) {
    return "Variant type not found`" + kind.name() + "` in `" + path + "`";
}

/// Switches one kind of variant of an object that it names itself.
class NamedVariantAction : public TriggeredAction, public ICustomValidation {
public:
    AnyHandle ObjectForLogging() const final { return _target; }

    // Finds at validation what would otherwise only be logged when the action runs. An unfilled
    // target or type gives no error here, since describeVariant marks both as not null.
    ValidationErrors Validate() const final {
        if (!_target || !_type || findVariant(_target->GetProperty(), *_type)) {
            return {};
        }
        const SceneObject& object = _target->sceneObject();
        return {CustomErrorWithRef(notFoundText(*_type, object.path()),
                                   SceneObjectErrorRef{_target->sceneObject(), object.path()},
                                   ErrorCategory::TodoForRelease_BadSetupMightNotFullyWork)};
    }

protected:
    template <class T>
    static void describeVariant(TypeBuilder<T>& type) {
        type.template base<TriggeredAction>();
        type.field("_target", &NamedVariantAction::_target).notNull();
        type.field("_type", &NamedVariantAction::_type).notNull();
    }

    // Called only with a variant that was found, so there is no null to handle.
    virtual void change(Variant& variant, const ActionRun& run) = 0;

private:
    // Does not look at isInitialized, because the forwarder leads to the property without the
    // registry.
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) final {
        if (Variant* variant = findVariant(_target->GetProperty(), *_type)) {
            change(*variant, run);
        } else {
            Log::Error(notFoundText(*_type, _target->sceneObject().path()));
        }
        return {};
    }

    Handle<ManyVariantsPropertyForwarder> _target;
    Handle<ManyVariantsType> _type;
};

/// The same for the object that the list runs for.
class TargetVariantAction : public TriggeredActionWithTarget {
protected:
    template <class T>
    static void describeVariant(TypeBuilder<T>& type) {
        type.template base<TriggeredActionWithTarget>();
        type.field("_type", &TargetVariantAction::_type).notNull();
    }

    virtual void change(Variant& variant, const ActionRun& run) = 0;

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) final {
        // The object is looked up in the registry, which needs initialized arguments, so this
        // comes first.
        if (!run.args.isInitialized) {
            Log::Error(format("TriggerActionsParams is not initialized for `{}`", ToString(target)));
        } else if (const auto init = registeredObject(target, run)) {
            // The object may lack the property altogether. findVariant accepts that, and it is
            // reported like a missing kind.
            if (Variant* variant = findVariant(init->GetProperty<ManyVariantsProperty>(), *_type)) {
                change(*variant, run);
            } else {
                Log::Error(notFoundText(*_type, pathOf(*init)));
            }
        }
        return {};
    }

    Handle<ManyVariantsType> _type;
};

// Base decides how the variant is found. It has to offer describeVariant and the virtual change
// that is overridden here, as both bases above do.
template <class Base>
class RandomVariantAction : public Base, public RandomizedChoice {
public:
    static void describe(TypeBuilder<RandomVariantAction>& type) { Base::describeVariant(type); }

private:
    void change(Variant& variant, const ActionRun& run) override {
        // A variant without states is left as it is, and nothing is logged.
        const std::vector<std::string> states = variant.states();
        if (const std::string state = choose(states); !states.empty()) {
            variant.ActivateState(state, run.isImmediate, run.args);
        }
    }
};

class RandomizedManyVariantsProperty final : public RandomVariantAction<NamedVariantAction> {};
class RandomizedManyVariantsPropertyAt final : public RandomVariantAction<TargetVariantAction> {};

class ManyVariantsPropertyNextState final : public NamedVariantAction {
public:
    static void describe(TypeBuilder<ManyVariantsPropertyNextState>& type) {
        describeVariant(type);
        type.field("_direction", &ManyVariantsPropertyNextState::_direction);
    }

private:
    // The variant does the stepping, so no position is kept here, unlike in the class with a
    // counter below.
    void change(Variant& variant, const ActionRun& run) override {
        switch (_direction) {
        case Direction::Next:
            return variant.NextState(run.isImmediate, run.args);
        case Direction::Previous:
            return variant.PreviousState(run.isImmediate, run.args);
        }
        // The switch returns for both directions, so only a value outside the enum gets this far.
        throw UnmatchedCase(_direction);
    }

    Direction _direction = Direction::Next;
};

/// Counts by itself, so each object that it runs for gets the state after the last one's.
class ManyVariantsPropertyNextStateWithCounterAt final : public TargetVariantAction {
public:
    static void describe(TypeBuilder<ManyVariantsPropertyNextStateWithCounterAt>& type) {
        describeVariant(type);
        type.field("_direction", &ManyVariantsPropertyNextStateWithCounterAt::_direction);
    }

private:
    void change(Variant& variant, const ActionRun& run) override {
        const std::vector<std::string> states = variant.states();
        // Must come before the arithmetic: with no states, size() - 1 would wrap around and the
        // remainder would be a division by zero.
        if (states.empty()) {
            throw std::out_of_range("The variant has no states to count through.");
        }
        // Tested before the counter is touched, so a bad direction leaves the count as it was.
        if (_direction != Direction::Next && _direction != Direction::Previous) {
            throw UnmatchedCase(_direction);
        }
        // A step back is made as a step of size - 1 forward, which keeps the unsigned index from
        // going below zero. With four states, index 1 gives (1 + 3) % 4 = 0, and index 0 gives 3.
        const std::size_t step = _direction == Direction::Next ? 1 : states.size() - 1;
        // The remainder also fits the index to a variant with fewer states than the last one: from
        // index 4 a step forward among three states gives 5 % 3 = 2.
        _lastAppliedState = (_lastAppliedState + step) % states.size();
        variant.ActivateState(states[_lastAppliedState], run.isImmediate, run.args);
    }

    Direction _direction = Direction::Next;
    // Counts as applied from the start, so the first run forward gives state 1 and not 0: with
    // three states the order is 1, 2, 0. It belongs to the action and is shared by all objects
    // that it runs for.
    std::size_t _lastAppliedState = 0;
};

} // namespace

// Only the finished actions are listed; the bases that find the variant are not registered
// themselves.
void registerVariantActions(TypeRegistry& types) {
    addActions<RandomizedManyVariantsProperty, RandomizedManyVariantsPropertyAt, ManyVariantsPropertyNextState,
               ManyVariantsPropertyNextStateWithCounterAt>(types);
}

} // namespace dv::game
