/*
 * Keeps the different kinds of name apart by type, so that one kind cannot be passed or compared
 * as another by mistake. Bools, enums and separators are identified by marker assets, which the
 * records refer to through handles; animations, events, slots, triggers, floats and utility bones
 * are plain strings in a shared base template. Each record's hash and equality look at the same
 * values, and have to be changed together if records are to work as keys. The `describe` methods
 * connect the records to authored data.
 */
#pragma once

// The assets and the small records by which authored data names a figure's variables, animations and parts.

#include "services/bundles/asset_marker.h"

namespace dv::game {

// Has no fields: which asset it is says everything.
class TovoSpineBoolAsset final : public AssetMarkerTypeWithAssetId<TovoSpineBoolAsset> {};

class TovoSpineEnumTypeAsset final : public AssetMarkerTypeWithAssetId<TovoSpineEnumTypeAsset> {};

// A case points to its type, while the type holds no list of its cases.
class TovoSpineEnumCaseAsset final : public AssetMarkerTypeWithAssetId<TovoSpineEnumCaseAsset> {
public:
    static void describe(TypeBuilder<TovoSpineEnumCaseAsset>& type);

    const Handle<TovoSpineEnumTypeAsset>& enumType() const { return _enumType; }
    // Enum case records without an authored type resolve through this value, so changing it
    // changes their hash and equality, and they must not be keys in a hash container at that
    // moment.
    void setEnumType(Handle<TovoSpineEnumTypeAsset> enumType) { _enumType = enumType; }

private:
    // Marked `notNull` in `describe`: a case is expected to belong to a type.
    Handle<TovoSpineEnumTypeAsset> _enumType;
};

/// Names a cut in a figure's draw order, at which other things can be sorted in.
class TovoSpineSlotSeparatorTagAsset final : public AssetMarkerTypeWithAssetId<TovoSpineSlotSeparatorTagAsset> {};

/// A name that equals only names of its own kind, `Self`.
template <class Self>
class TovoSpineAnimationStringWrapper {
public:
    TovoSpineAnimationStringWrapper() = default;
    // Explicit, so that a bare string does not turn into a name of some kind unnoticed.
    explicit TovoSpineAnimationStringWrapper(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    std::int32_t GetHashCode() const { return HashFields(_name); }
    // Takes `Self` on both sides, so comparing a slot with an event, for instance, does not
    // compile even if their texts match.
    friend bool operator==(const Self& a, const Self& b) { return a.name() == b.name(); }

protected:
    // Protected and not private, because each kind's `describe` takes its address, and
    // `TovoSpineFloat` prints it.
    std::string _name;
};

// The using declaration brings in the explicit string constructor, which a derived struct does not
// get by itself. A default-constructed name is empty.
struct TovoSpineAnimationName : TovoSpineAnimationStringWrapper<TovoSpineAnimationName> {
    using TovoSpineAnimationStringWrapper::TovoSpineAnimationStringWrapper;
    static void describe(TypeBuilder<TovoSpineAnimationName>& type);
};

struct TovoSpineEventName : TovoSpineAnimationStringWrapper<TovoSpineEventName> {
    using TovoSpineAnimationStringWrapper::TovoSpineAnimationStringWrapper;
    static void describe(TypeBuilder<TovoSpineEventName>& type);
};

struct TovoSpineSlot : TovoSpineAnimationStringWrapper<TovoSpineSlot> {
    using TovoSpineAnimationStringWrapper::TovoSpineAnimationStringWrapper;
    static void describe(TypeBuilder<TovoSpineSlot>& type);
};

struct TovoAnimationTrigger : TovoSpineAnimationStringWrapper<TovoAnimationTrigger> {
    using TovoSpineAnimationStringWrapper::TovoSpineAnimationStringWrapper;
    static void describe(TypeBuilder<TovoAnimationTrigger>& type);
};

struct TovoSpineFloat : TovoSpineAnimationStringWrapper<TovoSpineFloat> {
    using TovoSpineAnimationStringWrapper::TovoSpineAnimationStringWrapper;
    static void describe(TypeBuilder<TovoSpineFloat>& type);

    // Prints the field name used in the data, not the member's: "speed" gives
    // "TovoSpineFloat(_variableName: speed)".
    std::string ToString() const { return "TovoSpineFloat(_variableName: " + _name + ")"; }
};

/// A key of a figure's `overriddenTransforms`.
struct TovoSpineAnimationSkeletonUtilityBone : TovoSpineAnimationStringWrapper<TovoSpineAnimationSkeletonUtilityBone> {
    using TovoSpineAnimationStringWrapper::TovoSpineAnimationStringWrapper;
    static void describe(TypeBuilder<TovoSpineAnimationSkeletonUtilityBone>& type);
};

struct TovoSpineBoolSerialized {
    static void describe(TypeBuilder<TovoSpineBoolSerialized>& type);

    Handle<TovoSpineBoolAsset> asset;

    // Lets the record be passed where a handle is expected. The reference points into the record,
    // so it must not outlive it.
    operator const Handle<TovoSpineBoolAsset>&() const { return asset; }
    std::string ToString() const;
    std::int32_t GetHashCode() const { return HashFields(asset); }
    bool operator==(const TovoSpineBoolSerialized&) const = default;
};

struct TovoSpineEnumType {
    static void describe(TypeBuilder<TovoSpineEnumType>& type);

    Handle<TovoSpineEnumTypeAsset> enumType;

    std::int32_t GetHashCode() const { return HashFields(enumType); }
    bool operator==(const TovoSpineEnumType&) const = default;
};

// A case with an optional type beside it. Code that needs the type goes through `enumType()`, as
// the raw field may be null even when the type is known.
class TovoSpineEnumCase {
public:
    static void describe(TypeBuilder<TovoSpineEnumCase>& type);

    TovoSpineEnumCase() = default;
    TovoSpineEnumCase(Handle<TovoSpineEnumTypeAsset> enumType, Handle<TovoSpineEnumCaseAsset> enumCase)
        : _enumType(enumType), _enumCase(enumCase) {}

    /// The case's own type, unless one is authored.
    Handle<TovoSpineEnumTypeAsset> enumType() const;
    const Handle<TovoSpineEnumCaseAsset>& enumCase() const { return _enumCase; }

    std::string ToString() const;
    // Hashes the resolved type, as equality compares it. Hashing `_enumType` itself would give
    // equal records different hashes when only one has its type authored.
    std::int32_t GetHashCode() const { return HashFields(enumType(), _enumCase); }
    bool operator==(const TovoSpineEnumCase& other) const;

private:
    Handle<TovoSpineEnumTypeAsset> _enumType;
    Handle<TovoSpineEnumCaseAsset> _enumCase;
};

/// A place in a figure's draw order: behind everything, or at a separator.
class TovoSpineSlotSeparatorTag : public IValidationFieldsBlacklist {
public:
    static void describe(TypeBuilder<TovoSpineSlotSeparatorTag>& type);

    TovoSpineSlotSeparatorTag() = default;
    explicit TovoSpineSlotSeparatorTag(Handle<TovoSpineSlotSeparatorTagAsset> asset) : _asset(asset) {}
    // False gives the same as the default constructor: a tag for a separator whose asset is null.
    explicit TovoSpineSlotSeparatorTag(bool beforeFirstSeparator) : _beforeFirstSeparator(beforeFirstSeparator) {}
    virtual ~TovoSpineSlotSeparatorTag() = default;

    /// None for the place before the first separator.
    Option<Handle<TovoSpineSlotSeparatorTagAsset>> asset() const { return _beforeFirstSeparator ? None : Some(_asset); }

    std::vector<std::string> BlacklistedValidationFields() const override;
    std::string ToString() const;
    std::int32_t GetHashCode() const { return HashFields(_beforeFirstSeparator, _asset); }
    bool operator==(const TovoSpineSlotSeparatorTag& other) const;

private:
    // When set, `asset()` and `ToString` pass over `_asset`, and validation does not require it.
    bool _beforeFirstSeparator = false;
    Handle<TovoSpineSlotSeparatorTagAsset> _asset;
};

} // namespace dv::game
