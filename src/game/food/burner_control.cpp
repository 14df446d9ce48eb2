/*
 * Joins a knob's on/off state and a speed factor into one reactive heat value, which is None while
 * the knob is off. Initialization hands the object to the knob and then copies the configured
 * multiplier into the reactive speed, which SetSpeed can replace later. The record holds the
 * knob's state alone, so a speed set later is not saved.
 */
#include "game/food/burner_control.h"

#include "core/json/json.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"

namespace dv::game {
namespace {

constexpr std::string_view TOGGLE = "tgl";

} // namespace

void BurnerControl::describe(TypeBuilder<BurnerControl>& type) {
    type.field("_toggleClickable", &BurnerControl::_toggleClickable).notNull();
    type.field("_burnSpeedMultiplier", &BurnerControl::_burnSpeedMultiplier);
}

void BurnerControl::Initialize(InteractableObjectBaseInit& init) {
    _toggleClickable->initializeFor(init);
    // cookSpeed reads _speed, so the configured multiplier has no effect until it is copied here.
    SetSpeed(_burnSpeedMultiplier);
}

RxVal<bool> BurnerControl::isEnabled() const {
    return _toggleClickable->maybeToggleState().Map(
        [](const Option<IsToggleableEnabledCondition>& knob) { return knob && knob->enabled; });
}

RxVal<Option<float>> BurnerControl::cookSpeed() const {
    // Built at the first call and kept for later ones. With a speed of 2 it gives Some(2) while
    // the knob is on.
    if (!_cookSpeed) {
        _cookSpeed = Zip(isEnabled(), _speed, [](bool isOn, float speed) { return isOn ? Some(speed) : None; });
    }
    return *_cookSpeed;
}

PropertySaveDataPtr BurnerControl::CreateSaveData() const {
    return makeShared<BurnerControlSaveData>(_toggleClickable->CreateSaveData());
}

void BurnerControl::SetStateFromSave(const BurnerControlSaveData& saveData, const PostLoadInitCommonArgs& commonArgs) {
    _toggleClickable->SetStateFromSave(*saveData.toggleClickableSaveData, commonArgs);
}

BurnerControlSaveData::BurnerControlSaveData(const PropertySaveDataPtr& toggle)
    : toggleClickableSaveData(std::dynamic_pointer_cast<const ToggleClickableSaveData>(toggle)) {
    // The cast gives null for an empty pointer as well as for another kind, so SetStateFromSave
    // can dereference the result.
    if (!toggleClickableSaveData) {
        throw JsonError("The record of a burner's knob is not that of a toggle.");
    }
}

PropertySaveDataPtr BurnerControlSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<BurnerControlSaveData>(SerializedInteractableConverter::ReadJson(obj.at(TOGGLE)));
}

void BurnerControlSaveData::WriteToJObject(Json& obj) const {
    obj[TOGGLE] = SerializedInteractableConverter::WriteJson(toggleClickableSaveData);
}

void BurnerControlSaveData::restore(const PropertyRestore& restore) const {
    if (const auto burner = restore.GetProperty<BurnerControl>()) {
        burner->SetStateFromSave(*this, restore.commonArgs);
    }
}

} // namespace dv::game
