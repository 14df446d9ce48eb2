/*
 * Keeps a figure's variables and tells listeners and skins about changes. The setters first
 * compare with the present value, then store the new one and signal. The `Sample` methods take
 * part in this: a read on behalf of a skin is remembered, and only bools and enum cases remembered
 * that way mark the skins dirty when they change.
 */
#include "game/figures/variables.h"

#include "core/collections/sequences.h"

namespace dv::game::TovoSpineConditions {
namespace {

constexpr float UNSET_FLOAT = -1;

} // namespace

void VariablesStorage::SetBool(const Handle<TovoSpineBoolAsset>& name, bool value) {
    // A bool that was never set counts as false, so setting it to false ends here.
    if (GetBool(name) == value) {
        return;
    }
    // The frozen set is not edited in place: a changed copy replaces it, and it is stored before
    // the signal, so listeners read the new value.
    std::set<Handle<TovoSpineBoolAsset>> bools = *getBools();
    value ? void(bools.insert(name)) : void(bools.erase(name));
    _boolsState.setValue(std::move(bools));
    _variablesChanged.Push();
    if (_boolsStateThatAffectsSkins.contains(name)) {
        _skinsDirty.setValue(true);
    }
}

RxVal<bool> VariablesStorage::GetBoolIRxVal(Handle<TovoSpineBoolAsset> name) const {
    return _boolsState.Map([name](const Bools& bools) { return bools->contains(name); });
}

void VariablesStorage::SetEnum(const Handle<TovoSpineEnumCaseAsset>& enumCase) {
    try {
        if (!enumCase->enumType()) {
            throw std::invalid_argument(format("The enum case `{}` has no type.", enumCase->name()));
        }
        const Handle<TovoSpineEnumCaseAsset> next = enumCase;
        // For a type seen for the first time, `[]` adds an empty entry, and `former` is empty.
        const Handle<TovoSpineEnumCaseAsset> former = std::exchange(_enumsState[next->enumType()], next);
        if (former == next) {
            return;
        }
        // Both cases matter. Going from A to B, a skin that asked only for A now gets a different
        // answer, as does one that asked only for B.
        if (_enumsStateThatAffectsSkins.contains(former)) {
            _skinsDirty.setValue(true);
        }
        _variablesChanged.Push();
        if (_enumsStateThatAffectsSkins.contains(next)) {
            _skinsDirty.setValue(true);
        }
    } catch (...) {
        // Nothing is thrown on to the caller. A failure after the exchange leaves the new case
        // stored.
        Log::Exception(std::current_exception());
    }
}

std::vector<Handle<TovoSpineEnumCaseAsset>> VariablesStorage::getEnums() const {
    return ToVector(_enumsState, [](const auto& entry) { return entry.second; });
}

RxRef<float> VariablesStorage::floatNamed(const TovoSpineFloat& name) {
    const RxRef<float>* known = _floatsState.find(name);
    // Added on first use, so that a float can be watched before it is set. The result is a copy
    // that must share its value with the stored one, since `SetFloat` writes through it.
    return known ? *known : _floatsState.set(name, RxRef<float>(UNSET_FLOAT));
}

void VariablesStorage::SetFloat(const TovoSpineFloat& name, float value) {
    if (const RxRef<float>* known = _floatsState.find(name); known && known->value() == value) {
        return;
    }
    floatNamed(name).setValue(value);
    _variablesChanged.Push();
}

std::vector<std::pair<TovoSpineFloat, float>> VariablesStorage::getFloats() const {
    return ToVector(_floatsState, [](const auto& entry) { return std::pair(entry.first, entry.second.value()); });
}

bool VariablesStorage::SampleBool(const Handle<TovoSpineBoolAsset>& name, bool isForSkin) {
    if (isForSkin) {
        // Remembered whatever the answer is, so that a later change in either direction is
        // noticed.
        _boolsStateThatAffectsSkins.insert(name);
    }
    return GetBool(name);
}

bool VariablesStorage::SampleEnum(const Handle<TovoSpineEnumCaseAsset>& enumCase, bool isForSkin) {
    if (isForSkin) {
        _enumsStateThatAffectsSkins.insert(enumCase);
    }
    // Uses `find`, not `[]`, so that asking adds no entry. A type without a case answers false.
    const Handle<TovoSpineEnumCaseAsset>* current = _enumsState.find(enumCase->enumType());
    return current && *current == enumCase;
}

void VariablesStorage::Clear() {
    _boolsState.setValue({});
    _enumsState.clear();
    // Values handed out by `GetFloat` earlier are cut off: the next `SetFloat` makes a new entry
    // that they do not follow.
    _floatsState.clear();
    // From here on changes leave the skins clean until conditions have been sampled for a skin
    // again.
    _boolsStateThatAffectsSkins.clear();
    _enumsStateThatAffectsSkins.clear();
}

} // namespace dv::game::TovoSpineConditions
