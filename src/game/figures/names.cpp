/*
 * Ties the records to the field names used in authored data, and defines how those that refer to
 * assets print and compare. Where a record can be filled in more than one way, as an enum case
 * with or without its type, the methods here reduce it to one meaning first, so that printing and
 * equality agree.
 */
#include "game/figures/names.h"

#include "core/types/type_builder.h"
#include "game/figures/asset_identity.h"

namespace dv::game {

void TovoSpineEnumCaseAsset::describe(TypeBuilder<TovoSpineEnumCaseAsset>& type) {
    type.field("_enumType", &TovoSpineEnumCaseAsset::_enumType).notNull();
}

void TovoSpineAnimationName::describe(TypeBuilder<TovoSpineAnimationName>& type) {
    // The name wrappers all fill the inherited `_name`; only the field name in the data differs
    // from kind to kind.
    type.field("_animationName", &TovoSpineAnimationName::_name);
}

void TovoSpineEventName::describe(TypeBuilder<TovoSpineEventName>& type) {
    type.field("_eventName", &TovoSpineEventName::_name);
}

void TovoSpineSlot::describe(TypeBuilder<TovoSpineSlot>& type) {
    type.field("_slotName", &TovoSpineSlot::_name);
}

void TovoAnimationTrigger::describe(TypeBuilder<TovoAnimationTrigger>& type) {
    type.field("_triggerName", &TovoAnimationTrigger::_name);
}

void TovoSpineFloat::describe(TypeBuilder<TovoSpineFloat>& type) {
    type.field("_variableName", &TovoSpineFloat::_name);
}

void TovoSpineAnimationSkeletonUtilityBone::describe(TypeBuilder<TovoSpineAnimationSkeletonUtilityBone>& type) {
    type.field("_entryName", &TovoSpineAnimationSkeletonUtilityBone::_name);
}

void TovoSpineBoolSerialized::describe(TypeBuilder<TovoSpineBoolSerialized>& type) {
    type.field("_asset", &TovoSpineBoolSerialized::asset).notNull();
}

std::string TovoSpineBoolSerialized::ToString() const {
    return format("`{}`", assetNameOr(asset, "NULL"));
}

void TovoSpineEnumType::describe(TypeBuilder<TovoSpineEnumType>& type) {
    type.field("_enumType", &TovoSpineEnumType::enumType).notNull();
}

void TovoSpineEnumCase::describe(TypeBuilder<TovoSpineEnumCase>& type) {
    // Not marked `notNull`, unlike the case below, since `enumType()` can get the type from the
    // case.
    type.field("_enumType", &TovoSpineEnumCase::_enumType);
    type.field("_enumCase", &TovoSpineEnumCase::_enumCase).notNull().shortForm();
}

Handle<TovoSpineEnumTypeAsset> TovoSpineEnumCase::enumType() const {
    // The case is asked only when no type is authored and a case exists. With both missing the
    // result is null, and nothing is dereferenced.
    return _enumType || !_enumCase ? _enumType : _enumCase->enumType();
}

std::string TovoSpineEnumCase::ToString() const {
    return format("`{}`.`{}`", assetNameOr(enumType(), "NULL"), assetNameOr(_enumCase, "NULL"));
}

bool TovoSpineEnumCase::operator==(const TovoSpineEnumCase& other) const {
    // Compares resolved types: a record with only case C equals one with C and C's own type
    // written out.
    return enumType() == other.enumType() && _enumCase == other._enumCase;
}

void TovoSpineSlotSeparatorTag::describe(TypeBuilder<TovoSpineSlotSeparatorTag>& type) {
    type.field("_beforeFirstSeparator", &TovoSpineSlotSeparatorTag::_beforeFirstSeparator);
    type.field("_asset", &TovoSpineSlotSeparatorTag::_asset).notNull().shortForm();
}

std::vector<std::string> TovoSpineSlotSeparatorTag::BlacklistedValidationFields() const {
    // `_asset` is registered as `notNull`, but a tag for the place before the first separator has
    // no use for one, so the field is exempted by its data name.
    return _beforeFirstSeparator ? std::vector<std::string>{"_asset"} : std::vector<std::string>();
}

std::string TovoSpineSlotSeparatorTag::ToString() const {
    return _beforeFirstSeparator ? "beforeFirst" : format("`{}`", assetNameOr(_asset, "null"));
}

bool TovoSpineSlotSeparatorTag::operator==(const TovoSpineSlotSeparatorTag& other) const {
    // Takes the same two fields as `GetHashCode`, so equal tags hash alike.
    return _beforeFirstSeparator == other._beforeFirstSeparator && _asset == other._asset;
}

} // namespace dv::game
