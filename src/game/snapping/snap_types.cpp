/*
 * Decides whether a snapper and a holder fit, and joins the two descriptors through which they do
 * into one pair value. There are two ways in: one walks the tables of both sides and returns the
 * first pair that fits, the other tests two given descriptors. Both end in the same two matchers,
 * one for each family, and these apply the collider restrictions. The resulting pair remembers its
 * family in a flag, which its accessors check before they cast the descriptors back. Besides this,
 * the descriptors register their fields and compare their keys here.
 */
#include "game/snapping/snap_types.h"

#include "core/types/type_builder.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/emotions_settings.h"
#include "game/motion/item_animation.h"
#include "game/snapping/can_snap_result.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/default_snap_types.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {
namespace {

// Takes the common asset base, so it serves snap types of both families. An empty handle gives
// "noType", so a generic character holder reads "CharacterHolderType(noType)".
std::string nameOf(const Handle<Asset>& snapType) {
    return snapType ? snapType->name() : "noType";
}

// Without a contact the collider restrictions are not looked at and the answer is true. With one,
// both sides have to accept their own half of it.
bool worksThrough(const ISnapperSnapType& snapperType, const IHolderSnapType& holderType,
                  const Option<SnapContact>& contact) {
    const auto accepts = [](const Handle<TriggerForwarder>& specific, const Handle<TriggerForwarder>& touching) {
        // An empty restriction accepts whatever touches, even an empty handle. If the holder names
        // collider A and the snapper names none, a contact with A on the holder's side passes
        // whatever the snapper's side is, and a contact with B fails.
        return specific.isEmpty() || specific == touching;
    };
    return !contact || (accepts(holderType.specificTriggerForwarder(), contact->holderSide) &&
                        accepts(snapperType.specificTriggerForwarder(), contact->snapperSide));
}

// Compares the snap types itself, because IsSnapperMatched comes here without a table lookup that
// would have paired them by key.
Option<IResolvedSnapTypePair> TryMatchDefault(DefaultSnapperType& snapperType, DefaultHolderType& holderType,
                                              const Option<SnapContact>& contact) {
    if (snapperType.snapType() != holderType.snapType() || !worksThrough(snapperType, holderType, contact)) {
        return None;
    }
    return IResolvedSnapTypePair(DefaultSnapPair{snapperType, holderType});
}

// Does not compare the character types. TryInteractSnapTypes has chosen the holder type by key
// before it calls this, and a caller that needs equal types has to do the same.
Option<IResolvedSnapTypePair> TryMatchCharacter(CharacterSnapperType& snapperType, CharacterHolderType& holderType,
                                                const Option<SnapContact>& contact) {
    if (!worksThrough(snapperType, holderType, contact)) {
        return None;
    }
    return IResolvedSnapTypePair(CharacterSnapPair{snapperType, holderType});
}

} // namespace

void SnapType::describe(TypeBuilder<SnapType>& type) {
    type.field("_isCutoutType", &SnapType::_isCutoutType);
}

void ISnapperSnapType::describe(TypeBuilder<ISnapperSnapType>& type) {
    type.field("_snapPointOverride", &ISnapperSnapType::_snapPointOverride);
    type.field("_specificTriggerForwarder", &ISnapperSnapType::_specificTriggerForwarder);
}

void IHolderSnapType::describe(TypeBuilder<IHolderSnapType>& type) {
    type.field("_specificTriggerForwarder", &IHolderSnapType::_specificTriggerForwarder);
    type.field("_customHolderSnapParent", &IHolderSnapType::_customHolderSnapParent);
    type.field("_snapOffsetOverride", &IHolderSnapType::_snapOffsetOverride);
    type.field("_customSnapAnimation", &IHolderSnapType::_customSnapAnimation);
    type.field("_customSizeRestriction", &IHolderSnapType::_customSizeRestriction);
    type.field("_customSimultaneouslySnappedLimit", &IHolderSnapType::_customSimultaneouslySnappedLimit);
    type.field("_customSnapTypesBlacklist", &IHolderSnapType::_customSnapTypesBlacklist).notNull();
}

void DefaultSnapperType::describe(TypeBuilder<DefaultSnapperType>& type) {
    // Brings in the fields that all snapper descriptors share, so only the additional ones are
    // listed below.
    type.base<ISnapperSnapType>();
    type.field("_snapType", &DefaultSnapperType::_snapType).notNull();
    type.field("_afterSnapBehaviour", &DefaultSnapperType::_afterSnapBehaviour);
    // The registered name has a leading underscore which the public member lacks, so the two are
    // not interchangeable.
    type.field("_onSnapActions", &DefaultSnapperType::onSnapActions);
    type.field("_onUnsnapActions", &DefaultSnapperType::onUnsnapActions);
    type.field("_snapOffset", &DefaultSnapperType::_snapOffset);
}

std::string DefaultSnapperType::AsString() const {
    return "DefaultSnapperType(" + nameOf(_snapType) + ")";
}

void DefaultHolderType::describe(TypeBuilder<DefaultHolderType>& type) {
    type.base<IHolderSnapType>();
    type.field("_snapType", &DefaultHolderType::_snapType).notNull();
    type.field("_forceFlipState", &DefaultHolderType::_forceFlipState);
    type.field("_onSnapActions", &DefaultHolderType::onSnapActions);
    type.field("_onUnsnapActions", &DefaultHolderType::onUnsnapActions);
    type.field("_onHoverActions", &DefaultHolderType::onHoverActions);
    type.field("_onUnHoverActions", &DefaultHolderType::onUnHoverActions);
}

std::string DefaultHolderType::AsString() const {
    return "DefaultHolderType(" + nameOf(_snapType) + ")";
}

// The cast keeps the families apart: a character holder type gives null and so false, even if both
// snap types are empty.
bool DefaultHolderType::hasSameKeyAs(const IHolderSnapType& other) const {
    const auto* same = dynamic_cast<const DefaultHolderType*>(&other);
    return same && same->_snapType == _snapType;
}

void CharacterSnapperType::describe(TypeBuilder<CharacterSnapperType>& type) {
    type.base<ISnapperSnapType>();
    type.field("_specificType", &CharacterSnapperType::_specificType);
}

std::string CharacterSnapperType::AsString() const {
    return "CharacterSnapperType(" + nameOf(_specificType) + ")";
}

void CharacterHolderType::SortedPart::describe(TypeBuilder<SortedPart>& type) {
    type.field("_part", &SortedPart::part);
    type.field("_tag", &SortedPart::tag);
}

void CharacterHolderType::describe(TypeBuilder<CharacterHolderType>& type) {
    type.base<IHolderSnapType>();
    type.field("_snapType", &CharacterHolderType::_snapType);
    type.field("_maybeSnapExpression", &CharacterHolderType::_maybeSnapExpression);
    type.field("_leftHandBusy", &CharacterHolderType::_leftHandBusy);
    type.field("_rightHandBusy", &CharacterHolderType::_rightHandBusy);
    type.field("_hasSpecialAnimation", &CharacterHolderType::_hasSpecialAnimation);
    type.field("_characterAnimation", &CharacterHolderType::_characterAnimation);
    type.field("_itemTransformsForEmotions", &CharacterHolderType::_itemTransformsForEmotions);
    type.field("_emotionsSet", &CharacterHolderType::_emotionsSet);
    type.field("_emotionSettings", &CharacterHolderType::_emotionSettings);
    type.field("_sortTransformsByCharacter", &CharacterHolderType::_sortTransformsByCharacter);
    type.field("_spineCharacterVariablesChange", &CharacterHolderType::_spineCharacterVariablesChange);
    type.field("_onSnapActions", &CharacterHolderType::_onSnapActions);
    type.field("_onUnsnapActions", &CharacterHolderType::_onUnsnapActions);
    type.field("_takesByTheFaceOverTheFront", &CharacterHolderType::_takesByTheFaceOverTheFront);
}

std::string CharacterHolderType::AsString() const {
    return "CharacterHolderType(" + nameOf(_snapType) + ")";
}

bool CharacterHolderType::hasSameKeyAs(const IHolderSnapType& other) const {
    const auto* same = dynamic_cast<const CharacterHolderType*>(&other);
    return same && same->_snapType == _snapType;
}

// This is not symmetric. A generic type, whose snap type is empty, counts objects snapped through
// any character type, while a specific one counts only its own. So generic.counts(sitting) is true
// and sitting.counts(generic) is false.
bool CharacterHolderType::counts(const IHolderSnapType& other) const {
    return _snapType.isEmpty() ? dynamic_cast<const CharacterHolderType*>(&other) != nullptr : hasSameKeyAs(other);
}

// The flag is set here and in the constructor below from the static type of the argument. The
// casts in asDefault and asCharacter rely on it, so a new constructor must set it to agree with
// the descriptors it stores.
IResolvedSnapTypePair::IResolvedSnapTypePair(DefaultSnapPair pair)
    : _snapperType(pair.snapper), _holderType(pair.holder), _isCharacterPair(false) {}

IResolvedSnapTypePair::IResolvedSnapTypePair(CharacterSnapPair pair)
    : _snapperType(pair.snapperType), _holderType(pair.holderType), _isCharacterPair(true) {}

Option<DefaultSnapPair> IResolvedSnapTypePair::asDefault() const {
    if (_isCharacterPair) {
        return None;
    }
    // The static casts need no check of their own, since a false flag means that the constructor
    // was given exactly these two types.
    return DefaultSnapPair{static_cast<DefaultSnapperType&>(*_snapperType),
                           static_cast<DefaultHolderType&>(*_holderType)};
}

Option<CharacterSnapPair> IResolvedSnapTypePair::asCharacter() const {
    if (!_isCharacterPair) {
        return None;
    }
    return CharacterSnapPair{static_cast<CharacterSnapperType&>(*_snapperType),
                             static_cast<CharacterHolderType&>(*_holderType)};
}

// The holder's override comes first, then the snapper's own offset, and a character pair without
// an override falls back to TransformCenter. With BottomOffset as override and CenterOffset on the
// snapper, the result is BottomOffset.
SnapOffset IResolvedSnapTypePair::snapOffset() const {
    const auto pair = asDefault();
    return _holderType->snapOffsetOverride().GetOrElse(pair ? pair->snapper.snapOffset() : SnapOffset::TransformCenter);
}

std::string IResolvedSnapTypePair::ToString() const {
    if (!_isCharacterPair) {
        return format("DefaultSnapPair(snapper: {}, holder: {})", _snapperType->AsString(), _holderType->AsString());
    }
    // The restriction comes as a pointer that is null when the holder type has none, so it is
    // turned into an option before it is formatted.
    const SizeRestriction* restriction = customSizeRestriction();
    return format("CharacterSnapPair(snapperType: {}, holderType: {}, snapOffset: {}, customSnapAnimation: {}, "
                  "customHolderSnapParent: {}, customSizeRestriction: {})",
                  _snapperType->AsString(), _holderType->AsString(), enumName(snapOffset()),
                  OptionA(customSnapAnimation()), OptionA(customHolderSnapParent()),
                  restriction ? Some(*restriction) : None);
}

// Compares which descriptors are meant, not what they contain: two separate descriptors of one
// snap type make different pairs. The family flag follows from the descriptors and needs no
// comparison.
bool IResolvedSnapTypePair::operator==(const IResolvedSnapTypePair& other) const {
    return _snapperType.handle() == other._snapperType.handle() && _holderType.handle() == other._holderType.handle();
}

// Builds the error without throwing it. Snapper::Validate collects it, while tablesOf puts its
// text into an exception.
CustomError duplicatedSnapTypeError(const Handle<Asset>& snapType) {
    return {format("Snap type `{}` is duplicated in snap types!", nameOf(snapType)),
            ErrorCategory::Critical_DuplicateIds};
}

// Walks the default types first and returns at once on a fit, so the character types are reached
// only when no default type fits. A type that fails on its collider does not end the search.
Option<IResolvedSnapTypePair> SnapTypes::TryInteractSnapTypes(const HolderTypeTables& holder,
                                                              const SnapperTypeTables& snapper,
                                                              const Option<SnapContact>& checkForTriggerForwarders) {
    // The holder's table is walked and the snapper's is only looked up. With holder order A, B and
    // snapper order B, A the result is A; if A is restricted to a collider other than the one
    // touched, it is B.
    for (const auto& [snapType, holderType] : holder.defaultTypes) {
        const auto* snapperType = snapper.defaultTypes.find(snapType);
        // The lookup yields a pointer to a handle, so a missing entry and an entry with an empty
        // handle are tested separately. The holder's handle may be empty as well.
        if (snapperType && *snapperType && holderType) {
            if (auto pair = TryMatchDefault(**snapperType, *holderType, checkForTriggerForwarders)) {
                return pair;
            }
        }
    }
    // The empty key finds the generic holder type. It is looked up once, as it stands in for every
    // character type of the snapper.
    const auto* generic = holder.characterTypes.find({});
    // Here the snapper's order decides, unlike above. A snapper type with an empty key has no such
    // wildcard role: without a generic holder type its lookup finds nothing.
    for (const auto& [snapType, snapperType] : snapper.characterTypes) {
        // The generic type replaces the specific ones rather than backing them up. If its collider
        // is not the one touched, a specific holder type that would accept the contact is still
        // not tried.
        const auto* holderType = generic ? generic : holder.characterTypes.find(snapType);
        if (holderType && *holderType && snapperType) {
            if (auto pair = TryMatchCharacter(*snapperType, **holderType, checkForTriggerForwarders)) {
                return pair;
            }
        }
    }
    return None;
}

// Reads the tables at the time of the call, so for a Snapper the types added or removed since
// loading are taken into account.
Option<IResolvedSnapTypePair> SnapTypes::TryInteractSnapTypes(const ICustomSnapperHolder& holder,
                                                              const ICustomSnapper& snapper,
                                                              const Option<SnapContact>& checkForTriggerForwarders) {
    return TryInteractSnapTypes(holder.snapTypeTables(), snapper.snapTypeTables(), checkForTriggerForwarders);
}

Option<IResolvedSnapTypePair> SnapTypes::IsSnapperMatched(ISnapperSnapType& snapperType, IHolderSnapType& holderType,
                                                          const Option<SnapContact>& checkForTriggerForwarders) {
    // The snapper's family decides which holder family is acceptable; a mix of the two gives None.
    if (auto* plain = dynamic_cast<DefaultSnapperType*>(&snapperType)) {
        auto* holder = dynamic_cast<DefaultHolderType*>(&holderType);
        return holder ? TryMatchDefault(*plain, *holder, checkForTriggerForwarders) : None;
    }
    auto* holder = dynamic_cast<CharacterHolderType*>(&holderType);
    // The holder is cast by pointer, so a wrong family is an ordinary None. The snapper is cast by
    // reference, which throws std::bad_cast for a descriptor of neither family, so a third family
    // would need its own branch.
    return holder
               ? TryMatchCharacter(dynamic_cast<CharacterSnapperType&>(snapperType), *holder, checkForTriggerForwarders)
               : None;
}

std::string CanSnapSomethingOnItResult::ToString() const {
    return enumName(_case);
}

} // namespace dv::game
