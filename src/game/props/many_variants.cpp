/*
 * Gives an object several independent variants and moves each through its named states. Calls by
 * kind go through change to one Variant, and its stepping and random picks end in ActivateState,
 * which plays the effects and records the name. A restore only parks the saved names; PostLoadInit
 * applies them, or picks a first state when there are none, so the restore has to come before it.
 */
#include "game/props/many_variants.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/objects/type_assets.h"

namespace dv::game {

void ManyVariantsProperty::Variant::describe(TypeBuilder<Variant>& type) {
    type.field("_type", &Variant::_type).notNull();
    type.field("_variantEffectsV2", &Variant::_variantEffectsV2);
    type.field("_variantEffects", &Variant::_variantEffects);
}

// Must run before any state is activated, since ActivateState uses _running without a check.
void ManyVariantsProperty::Variant::Initialize(const ITracker& tracker) {
    // The plain looks are converted only if the newer field has no toggles, so authored V2 effects
    // win. This comes before Init, which has to be given the final effects.
    if (!_variantEffectsV2.hasStateToggles() && !_variantEffects.values().empty()) {
        _variantEffectsV2 = StateToggleStringRizirizid(std::move(_variantEffects));
    }
    _tracker = tracker;
    _running = StateToggleStringRizirizid::Init(_variantEffectsV2, tracker);
}

void ManyVariantsProperty::Variant::ActivateState(const std::string& state, bool isImmediate,
                                                  const TriggerActionsParams& args) {
    // A save may name a state that was never set or is no longer authored; there is nothing to show for it.
    if (Contains(states(), state)) {
        isImmediate ? _running->SetInstant(state, args) : _running->DoTransition(state, _tracker, args);
    }
    // Set even for an unknown name, so that the next save writes the same name back. Anyone
    // watching currentVariant is told after the effects have been started.
    _currentVariant.setValue(state);
}

// Wraps at both ends. With three states, a step on from index 2 gives (2 + 1 + 6) % 3 = 0, and a
// step back from 0 gives (0 - 1 + 6) % 3 = 2.
void ManyVariantsProperty::Variant::moveBy(int step, bool isImmediate, const TriggerActionsParams& args) {
    const std::vector<std::string> all = states();
    if (const auto count = std::ssize(all); count > 0) {
        const auto found = std::ranges::find(all, _currentVariant.value());
        // An unset or unknown name counts as -1, so one step forward lands on the first state.
        const auto current = found == all.end() ? -1 : found - all.begin();
        // In C++ the remainder of a negative number is not positive, and the sum can start as low
        // as -2. Adding the count twice covers even a single state: -1 - 1 + 2 = 0.
        ActivateState(all[(current + step + 2 * count) % count], isImmediate, args);
    }
}

void ManyVariantsProperty::Variant::RandomState(bool isImmediate, const TriggerActionsParams& args) {
    if (const std::vector<std::string> all = states(); !all.empty()) {
        // The draw does not leave out the current state, so the same one may come up again.
        ActivateState(all[rng().range(0, static_cast<int>(all.size()))], isImmediate, args);
    }
}

void ManyVariantsProperty::describe(TypeBuilder<ManyVariantsProperty>& type) {
    type.field("_variants", &ManyVariantsProperty::_variants);
}

void ManyVariantsProperty::Initialize(InteractableObjectBaseInit& init) {
    for (Variant& variant : _variants) {
        variant.Initialize(init.sceneObjectTracker());
    }
}

void ManyVariantsProperty::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Takes the names out of the member, so that they are applied once and a later call does not
    // bring them back.
    const Option<std::vector<std::string>> saved = std::exchange(_maybeSaveData, None);
    for (std::size_t index = 0; index < _variants.size(); ++index) {
        if (!saved) {
            // Nothing is current yet on a new object, so this selects the first state, without a
            // transition.
            _variants[index].NextState(true, commonArgs);
        } else if (index < saved->size()) {
            // Names are matched by position. Saved names beyond the last variant are ignored.
            _variants[index].ActivateState((*saved)[index], true, commonArgs);
        }
    }
}

// Compares the kinds themselves, not the handles, and acts on the first match only; a second
// variant of the same kind is out of reach here. The result tells whether a variant was found, not
// whether its state changed.
bool ManyVariantsProperty::change(const ManyVariantsType& kind, const std::function<void(Variant&)>& how) {
    const auto found = std::ranges::find_if(_variants, [&](const Variant& one) { return *one.variantType() == kind; });
    if (found != _variants.end()) {
        how(*found);
    }
    return found != _variants.end();
}

// True even for a state name the variant does not have, as long as the kind exists.
bool ManyVariantsProperty::ActivateSpecificState(const ManyVariantsType& kind, const std::string& state,
                                                 bool isImmediate, const TriggerActionsParams& args) {
    return change(kind, [&](Variant& variant) { variant.ActivateState(state, isImmediate, args); });
}

bool ManyVariantsProperty::NextState(const ManyVariantsType& kind, bool isImmediate, const TriggerActionsParams& args) {
    return change(kind, [&](Variant& variant) { variant.NextState(isImmediate, args); });
}

bool ManyVariantsProperty::PreviousState(const ManyVariantsType& kind, bool isImmediate,
                                         const TriggerActionsParams& args) {
    return change(kind, [&](Variant& variant) { variant.PreviousState(isImmediate, args); });
}

// Each variant draws for itself, so their states do not depend on each other.
void ManyVariantsProperty::RandomizeAllVariants(bool isImmediate, const TriggerActionsParams& args) {
    for (Variant& variant : _variants) {
        variant.RandomState(isImmediate, args);
    }
}

// Stores names, not indices, so reordering the states inside a variant keeps a save valid, while
// reordering the variants does not.
PropertySaveDataPtr ManyVariantsProperty::CreateSaveData() const {
    return makeShared<ManyVariantsSaveData>(
        ToVector(_variants, [](const Variant& variant) { return variant.currentVariant().value(); }));
}

PropertySaveDataPtr ManyVariantsSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<ManyVariantsSaveData>(
        ToVector(obj.at(VARIANT_STATES).elements(), [](const Json& state) { return state.asString(); }));
}

void ManyVariantsSaveData::WriteToJObject(Json& obj) const {
    obj[VARIANT_STATES] = Json::array({variantStates.begin(), variantStates.end()});
}

void ManyVariantsSaveData::restore(const PropertyRestore& restore) const {
    if (const auto property = restore.GetPropertyOrLog<ManyVariantsProperty>()) {
        // Hands over a copy, as the record's own list is const. No effect plays until
        // PostLoadInit.
        property->SetStateFromSave(variantStates);
    }
}

} // namespace dv::game
