#pragma once

#include "core/collections/ordered_map.h"
#include "core/reactive/ref.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "game/figures/names.h"
#include "game/states/frozen.h"

namespace dv::game::TovoSpineConditions {

/// One figure's bool, enum and float variables. None needs declaring: a bool starts false, an enum without a case and a
/// float at -1. It remembers which ones skins have read, and a change of one of those marks the skins dirty.
class VariablesStorage {
public:
    using Bools = FrozenSet<Handle<TovoSpineBoolAsset>>;
    using Enums = OrderedMap<Handle<TovoSpineEnumTypeAsset>, Handle<TovoSpineEnumCaseAsset>>;

    explicit VariablesStorage(Ref<bool> skinsDirty) : _skinsDirty(std::move(skinsDirty)) {}
    /// One that belongs to no figure.
    static VariablesStorage NoOp() { return VariablesStorage(Ref<bool>(false)); }

    void SetBool(const Handle<TovoSpineBoolAsset>& name, bool value);
    bool GetBool(const Handle<TovoSpineBoolAsset>& name) const { return getBools()->contains(name); }
    RxVal<bool> GetBoolIRxVal(Handle<TovoSpineBoolAsset> name) const;
    /// Those that are true.
    Bools getBools() const { return _boolsState.value(); }

    /// What goes wrong, such as a case without a type, is logged.
    void SetEnum(const Handle<TovoSpineEnumCaseAsset>& enumCase);
    std::vector<Handle<TovoSpineEnumCaseAsset>> getEnums() const;

    void SetFloat(const TovoSpineFloat& name, float value);
    RxVal<float> GetFloat(const TovoSpineFloat& name) { return floatNamed(name); }
    std::vector<std::pair<TovoSpineFloat, float>> getFloats() const;

    /// How conditions read.
    bool SampleBool(const Handle<TovoSpineBoolAsset>& name, bool isForSkin);
    bool SampleEnum(const Handle<TovoSpineEnumCaseAsset>& enumCase, bool isForSkin);

    RxVal<Bools> GetBoolState_Unsafe() const { return _boolsState; }
    const Enums& GetEnumState_Unsafe() const { return _enumsState; }

    /// After each real change of any variable.
    Observable<Unit> variablesChanged() const { return _variablesChanged; }
    /// Forgets everything, without `variablesChanged`.
    void Clear();

private:
    RxRef<float> floatNamed(const TovoSpineFloat& name);

    Ref<bool> _skinsDirty;
    RxRef<Bools> _boolsState;
    Enums _enumsState;
    OrderedMap<TovoSpineFloat, RxRef<float>> _floatsState;
    std::set<Handle<TovoSpineBoolAsset>> _boolsStateThatAffectsSkins;
    std::set<Handle<TovoSpineEnumCaseAsset>> _enumsStateThatAffectsSkins;
    Subject2<Unit> _variablesChanged;
};

} // namespace dv::game::TovoSpineConditions
